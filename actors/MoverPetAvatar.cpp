// The char kinds the character manager makes besides players and mobs.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiRangeLODData.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

namespace {

// Byte positions and widths in the pet rows: a view row starts with its 32-byte name, the display
// name follows at byte 32, and the main row names its view row at byte 4.
constexpr std::size_t kPetViewNameSize = 32;
constexpr std::size_t kPetViewDisplayName = 32;
constexpr std::size_t kPetMainViewName = 4;
constexpr std::uint8_t kAvatarKeepNumber = 255;
constexpr float kAvatarFarAway = 100000000.0f;

} // namespace

// ---- pets ------------------------------------------------------------------------------

DataRow FindPupViewRowByName(std::string_view name) {
    const PetViewTab* table = PetViewTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row && row.Text(0, kPetViewNameSize) == name) {
            return row;
        }
    }
    return {};
}

bool Pet::InitFromPetRecord(std::uint32_t petId, std::uint16_t handle, std::string_view name) {
    m_usHandle = handle;
    // Taken before the state and resting resets so that the check after them can tell whether they
    // moved the pet into or out of mode 45; only then is the appearance marked dirty.
    const bool wasInMode45 = IsInMode45();
    SetState(1);
    m_uiResting = 0;
    if (IsInMode45() != wasInMode45) {
        m_ucAppearanceDirty = 1;
    }
    m_uiPetId = petId;
    m_kShape.SetClassByte(0);
    m_ucPlayerType = 0;
    SetHP(1);
    m_ucReadyToShow = 1;
    // A given name is cut to 16 characters. An empty one goes from the pet id to the main row,
    // from its view name to the view row, and takes the display name there; if either row is
    // missing, the name stays as it was.
    if (!name.empty()) {
        SetName(name.substr(0, kPetNameSize));
    } else if (const DataRow main = FindPupMainRow(petId)) {
        if (const DataRow view = FindPupViewRowByName(main.Text(kPetMainViewName, kPetViewNameSize))) {
            SetName(view.Text(kPetViewDisplayName, kPetViewNameSize));
        }
    }
    SetSightRangeFromMap(FieldScene::Instance().GetMapName());
    return true;
}

bool Pet::LoadModel(bool reload, int) {
    m_akActionMgr[0].ClearAction();
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetPetActor(m_uiPetId) : nullptr;
    // Taking the manager makes the first action block its callback object with the
    // text-key callback registered, so the pet's text keys play their effects.
    SetActorManager(actor);
    m_akActionMgr[0].m_pkActionSet = ActionInfoSets::GetPetSet(static_cast<std::int32_t>(m_uiPetId));
    m_akActionMgr[0].SetOwner(this);
    // By now the manager (even a null one), the action set and the owner have been handed over, so
    // a false result does not mean the pet is unchanged.
    if (!actor) {
        return false;
    }
    return SetupActionSequences(reload);
}

// ---- preview actor ---------------------------------------------------------------------

int LODNodeInActivate::Visit(NiAVObject* pkObject, void*) {
    if (!pkObject) {
        return SKIP;
    }
    auto* node = NiDynamicCast<NiLODNode>(pkObject);
    auto* ranges = node ? NiDynamicCast<NiRangeLODData>(node->GetLODData()) : nullptr;
    if (!ranges) {
        return DESCEND;
    }
    for (unsigned int i = 0; i < ranges->GetRangeCount(); ++i) {
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        ranges->GetRange(i, nearDistance, farDistance);
        // The level starting at distance 0 is stretched over any distance, and the others get a
        // near end beyond their far end, which no distance can meet. Ranges 0-50 and 50-200 become
        // 0-100000000 and 1-0. Near ends stay 0 or 1 afterwards, so walking the same tree again
        // changes nothing.
        if (nearDistance == 0.0f) {
            ranges->SetRange(i, 0.0f, kAvatarFarAway);
        } else {
            ranges->SetRange(i, 1.0f, 0.0f);
        }
    }
    return DESCEND;
}

bool LODNodeInActivate::SwitchOff(NiNode* pkRoot) {
    LODNodeInActivate walk;
    return walk.Traverse(pkRoot, &NiAVObject::ms_RTTI, nullptr);
}

Avatar::Avatar() {
    m_spRoot->SetAppCulled(false);
}

bool Avatar::InitFromShape(const std::uint8_t* block, int mode) {
    if (!block) {
        return false;
    }
    m_kShape.SetShapeRecord(block + 4);
    // The class sits in bits 2 to 6 of byte 0; the mask drops bit 7 after the shift. For example
    // 0xAC >> 2 is 43, and 43 & 0x1F gives class 11.
    m_kShape.SetClassByte(static_cast<std::uint8_t>(block[0] >> 2 & 0x1F));
    m_ucPlayerType = 1;
    return ApplyAppearance(block, mode);
}

bool Avatar::ApplyAppearance(const std::uint8_t* record, int loadMode) {
    if (!record) {
        return false;
    }
    m_kShape.SetAppearanceBytes(record);
    const bool loaded = LoadModel(false, loadMode);
    // The walk has to follow the load, since a newly loaded model brings its own LOD ranges. It
    // runs after a failed load too, and its result is not passed on.
    LODNodeInActivate::SwitchOff(m_spRoot);
    return loaded;
}

bool Avatar::ApplyFace(const std::uint8_t* record) {
    if (!record) {
        return false;
    }
    // The face row's numbers for the record's class line and gender, read the way the
    // shape reads them (255 keeps a number).
    CharShape faces;
    // Numbers still at 255 after the record is read leave the preview's own in place; model and
    // texture are judged separately. Working on a scratch shape keeps the record's other values
    // out of m_kShape.
    faces.SetFaceModelNumber(kAvatarKeepNumber);
    faces.SetFaceTextureNumber(kAvatarKeepNumber);
    faces.SetAppearanceBytes(record);
    if (faces.GetFaceModelNumber() != kAvatarKeepNumber) {
        m_kShape.SetFaceModelNumber(faces.GetFaceModelNumber());
    }
    if (faces.GetFaceTextureNumber() != kAvatarKeepNumber) {
        m_kShape.SetFaceTextureNumber(faces.GetFaceTextureNumber());
    }
    m_kShape.ApplyFace();
    LODNodeInActivate::SwitchOff(m_spRoot);
    return true;
}

bool Avatar::ApplyHair(const std::uint8_t* record) {
    if (!record) {
        return false;
    }
    const HairInfoTab* hairs = HairInfoTab::GetInstance();
    const HairColorInfoTab* colours = HairColorInfoTab::GetInstance();
    bool known = false;
    // Hair id and colour are both checked before the shape is touched, so a refused record leaves
    // the preview as it was. A missing table also refuses it.
    for (std::uint32_t i = 0; hairs && !known && i < hairs->GetRowCount(); ++i) {
        known = hairs->GetRow(i).U8(0) == record[1];
    }
    if (!known || !colours || record[2] >= colours->GetRowCount()) {
        return false;
    }
    m_kShape.SetHair(record[1]);
    m_kShape.ApplyHairColor(record[2]);
    LODNodeInActivate::SwitchOff(m_spRoot);
    return true;
}

bool Avatar::ApplyHairColor(const std::uint8_t* record) {
    // The number is stored only after the shape has accepted the colour.
    if (!record || !m_kShape.ApplyHairColor(record[2])) {
        return false;
    }
    m_kShape.SetHairColor(record[2]);
    return true;
}

bool Avatar::RefreshShape() {
    m_kShape.LoadShapeRecordPreview();
    // The result is that of the LOD walk, not of the shape load before it.
    return LODNodeInActivate::SwitchOff(m_spRoot);
}

void Avatar::Update(float time) {
    UpdateRotation(time);
    if (!m_spActorManager || !m_spRoot) {
        return;
    }
    UpdateBlink();
    // The actor manager advances the animation first, so that the root's update carries this
    // frame's transforms down the tree.
    m_spActorManager->Update(time);
    m_spRoot->Update(time);
    UpdateBoneLod(time);
}

void Avatar::UpdateBoneLod(float) {
    if (NiBoneLODController* bones = m_spActorManager ? m_spActorManager->GetBoneLODController()
                                                      : nullptr) {
        // Level 0 is the full skeleton in Gamebryo's bone LOD. Update sets it each frame, so the
        // preview keeps its full bone detail.
        bones->SetBoneLOD(0);
    }
}

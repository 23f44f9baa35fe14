/*
 * Turns drop records into scene nodes and takes them away again. A record is decoded by
 * AddFromPacket and passed to Add, which has BuildModel clone a cached model, puts the icon on it
 * and attaches the node to the field scene. Init comes first if drops are to have glows and the
 * icon shader. Update hides or removes items by distance, and every removal goes through Remove,
 * so the item list and the scene stay in step.
 */
#include "world/DropItemManager.h"

#include "app/LittleEndian.h"
#include "app/ResourcePaths.h"
#include "data/ItemInfoTab.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "platform/Log.h"
#include "world/FieldScene.h"
#include "world/WdTourScene.h"

#include <cmath>

DropItemManager* DropItemManager::ms_pkInstance = nullptr;

std::optional<std::string_view> DropItem::GetName() const {
    const ItemInfo row = GetItemInfo(m_usItemId);
    if (!row) {
        return std::nullopt;
    }
    return row.GetName();
}

// The first manager publishes itself; a further one leaves the pointer alone, and the destructor
// clears it only if it is its own.
DropItemManager::DropItemManager() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

DropItemManager::~DropItemManager() {
    Release();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// After a failure, whatever did load is kept. Add does not ask for IsInitialized: BuildModel
// leaves out a glow that is null, and Add skips the icon shader if there is none.
bool DropItemManager::Init() {
    m_spShader = new DynaminUV;
    m_spLoopEffect = LoadGroundModel(kLoopEffect);
    if (m_spLoopEffect) {
        m_spOneShotEffect = LoadGroundModel(kOneShotEffect);
    }
    m_bInitialized = m_spLoopEffect && m_spOneShotEffect;
    return m_bInitialized;
}

void DropItemManager::Release() {
    Clear();
    m_kModels.clear();
    m_kIcons.clear();
    m_spLoopEffect = nullptr;
    m_spOneShotEffect = nullptr;
    m_spShader = nullptr;
    m_bInitialized = false;
}

// Each pass erases one item, so the loop ends. Going through Remove also detaches the node from
// the field scene, which clearing the vector would not do.
void DropItemManager::Clear() {
    while (!m_kItems.empty()) {
        Remove(m_kItems.back()->GetHandle());
    }
}

bool DropItemManager::AddFromPacket(const std::uint8_t* record, std::size_t size) {
    if (!record || size < kRecordSize) {
        return false;
    }
    // Little-endian fields at offsets 0, 2, 4 and 8, with the flags in byte 14: a flags byte of
    // 0x09 has bit 3 set and means a large drop, 0x07 does not.
    const std::uint16_t handle = LittleEndian::ReadU16(record);
    const std::uint16_t itemId = LittleEndian::ReadU16(record + 2);
    NiPoint3 point(static_cast<float>(LittleEndian::ReadU32(record + 4)),
                   static_cast<float>(LittleEndian::ReadU32(record + 8)), 0.0f);
    // Off the ground the item lies at height 0.
    float height = 0.0f;
    if (FieldScene::Instance().GetGroundHeight(point.x, point.y, height)) {
        point.z = height;
    }
    return Add(itemId, handle, (record[14] & kLargeDropFlag) != 0, point, false);
}

bool DropItemManager::Add(std::uint16_t itemId, std::uint16_t handle, bool large,
                          const NiPoint3& position, bool oneShot) {
    if (handle == kNoHandle) {
        return false;
    }
    const ItemViewInfo view = GetItemViewInfo(itemId);
    if (!view) {
        return false;
    }
    // Keeps handles unique, which the lookups rely on as they stop at the first match. The earlier
    // item goes before the new one is built, so if BuildModel then fails, neither is on the
    // ground.
    Remove(handle);
    // The large flag is passed as BuildModel's `loop`, so a one-shot glow appears only on a large
    // drop.
    NiNodePtr spNode = BuildModel(kGroundModel, view.GetIconName(), oneShot, large);
    if (!spNode) {
        return false;
    }
    // Child 0 is the ground model because BuildModel attaches it before the glows.
    if (m_spShader) {
        // The ground model shows the item's atlas cell; the glows keep their own look.
        NiAVObject* pkModel = spNode->GetArrayCount() > 0 ? spNode->GetAt(0) : nullptr;
        struct IconContext {
            DynaminUV* m_pkShader;
            std::int32_t m_iIcon;
        } kContext{m_spShader, static_cast<std::int32_t>(view.GetIconIndex())};
        // The static cast to NiGeometry holds because the walk is either started on a geometry
        // directly or filtered by NiGeometry's RTTI.
        Wd_TourScene kWalk([](NiAVObject* pkObject, void* pvContext) {
            auto* pkGeometry = static_cast<NiGeometry*>(pkObject);
            const auto& kIcon = *static_cast<IconContext*>(pvContext);
            if (!NiShaderFactory::ApplyShader(pkGeometry, kIcon.m_pkShader)) {
                pkGeometry->SetShader(kIcon.m_pkShader);
            }
            // Any entry already under this key is removed first, so that DynaminUV::ReadIcon finds
            // the number set here.
            pkGeometry->RemoveExtraData(DynaminUV::kIconExtraData);
            pkGeometry->AddExtraData(DynaminUV::kIconExtraData,
                                     new NiIntegerExtraData(kIcon.m_iIcon));
            return static_cast<int>(Wd_TourScene::DESCEND);
        });
        if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkModel)) {
            kWalk.Visit(pkGeometry, &kContext);
        } else if (auto* pkModelNode = NiDynamicCast<NiNode>(pkModel)) {
            kWalk.Traverse(pkModelNode, &NiGeometry::ms_RTTI, &kContext);
        }
    }
    // Only the size of the table's scale counts: -1.5 gives 1.5.
    spNode->SetScale(std::fabs(view.GetGroundScale()));
    auto item = std::make_unique<DropItem>(spNode, large);
    item->m_usItemId = itemId;
    item->m_usHandle = handle;
    m_kItems.push_back(std::move(item));
    // Placed first, so that the node's world data hold from the attach on.
    spNode->SetTranslate(position);
    FieldScene::Instance().AttachDropItemNode(spNode);
    return true;
}

// Destroys the DropItem, so pointers obtained from FindByHandle or FindByNode are invalid
// afterwards. The node is detached first, while the item still holds its reference.
bool DropItemManager::Remove(std::uint16_t handle) {
    for (auto it = m_kItems.begin(); it != m_kItems.end(); ++it) {
        if ((*it)->GetHandle() == handle) {
            FieldScene::Instance().DetachDropItemNode((*it)->GetNode());
            m_kItems.erase(it);
            return true;
        }
    }
    return false;
}

// The manager keeps ownership. The pointer survives other items being added or removed, since the
// vector holds unique_ptrs and moves only those.
DropItem* DropItemManager::FindByHandle(std::uint16_t handle) const {
    for (const auto& item : m_kItems) {
        if (item->GetHandle() == handle) {
            return item.get();
        }
    }
    return nullptr;
}

DropItem* DropItemManager::FindByNode(const NiAVObject* node) const {
    if (!node) {
        return nullptr;
    }
    for (const auto& item : m_kItems) {
        if (item->GetNode() == node) {
            return item.get();
        }
    }
    return nullptr;
}

void DropItemManager::Update(const NiPoint3& viewer, std::uint32_t viewDistance) {
    // Worked out in floats: a view distance below the margin hides everything in range
    // instead of wrapping round to show it.
    const float range = static_cast<float>(viewDistance);
    // Handles are collected here and removed after the loop, because Remove erases from the vector
    // being walked.
    std::vector<std::uint16_t> gone;
    for (const auto& item : m_kItems) {
        NiNode* pkNode = item->GetNode();
        const float distance = (pkNode->GetTranslate() - viewer).Length();
        // With a view distance of 5000, an item at 3999 is shown, one from 4000 to 5000 is hidden
        // but kept, and one beyond 5000 is removed.
        pkNode->SetAppCulled(!(distance < range - kHideMargin));
        if (distance > range) {
            gone.push_back(item->GetHandle());
        }
    }
    for (std::uint16_t handle : gone) {
        Remove(handle);
    }
}

NiNodePtr DropItemManager::LoadGroundModel(std::string_view name) const {
    const std::string path = std::string(GetResourcePath(ResourceFolder::Item)) + "GroundItem\\" +
                             std::string(name) + ".nif";
    NiNodePtr spModel = LoadNifObject(path.c_str());
    if (!spModel) {
        platform::Log(platform::LogLevel::Warning, "dropped items: %s cannot be loaded",
                      path.c_str());
    }
    return spModel;
}

// The cache holds the reference, so the raw pointer is good until Release. A failed load is not
// cached: the next request tries the file again and logs again.
NiNode* DropItemManager::GetModel(std::string_view name) {
    if (auto it = m_kModels.find(name); it != m_kModels.end()) {
        return it->second;
    }
    NiNodePtr spModel = LoadGroundModel(name);
    if (!spModel) {
        return nullptr;
    }
    return m_kModels.emplace(std::string(name), spModel).first->second;
}

// Cached like the models, with failures retried. A missing image converter takes the same path as
// an unreadable file, including the warning.
NiSourceTexture* DropItemManager::GetIcon(std::string_view name) {
    if (auto it = m_kIcons.find(name); it != m_kIcons.end()) {
        return it->second;
    }
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    const std::string path =
        std::string(GetResourcePath(ResourceFolder::Menu)) + "Icon\\" + std::string(name) + ".dds";
    NiPixelDataPtr spPixels =
        pkConverter ? pkConverter->ReadImageFile(path.c_str(), nullptr) : nullptr;
    if (!spPixels) {
        platform::Log(platform::LogLevel::Warning, "dropped items: %s cannot be read",
                      path.c_str());
        return nullptr;
    }
    NiSourceTexturePtr spTexture =
        NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs());
    if (!spTexture) {
        return nullptr;
    }
    return m_kIcons.emplace(std::string(name), spTexture).first->second;
}

NiNodePtr DropItemManager::BuildModel(std::string_view model, std::string_view icon, bool oneShot,
                                      bool loop) {
    NiNode* pkModel = GetModel(model);
    if (!pkModel) {
        return nullptr;
    }
    // The cached model stays a template; each drop gets a clone of its own to attach and scale.
    NiNodePtr spClone = NiDynamicCast<NiNode>(pkModel->Clone());
    NiSourceTexture* pkIcon = GetIcon(icon);
    if (!spClone || !pkIcon) {
        return nullptr;
    }
    NiAVObject* pkGeometry = nullptr;
    if (FindFirstGeometry(spClone, pkGeometry)) {
        auto* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkGeometry->GetProperty(NiProperty::TEXTURING));
        // A geometry without a texturing property is given one, so that the icon has a base map to
        // go into, which DynaminUV reads back when drawing.
        if (!pkTexturing) {
            pkTexturing = new NiTexturingProperty;
            pkGeometry->AddProperty(pkTexturing);
        }
        pkTexturing->SetBaseTexture(pkIcon);
    }
    NiNodePtr spNode = new NiNode;
    spNode->SetName(kNodeName);
    spNode->AttachChild(spClone);
    if (loop && m_spLoopEffect) {
        spNode->AttachChild(NiDynamicCast<NiNode>(m_spLoopEffect->Clone()));
        if (oneShot && m_spOneShotEffect) {
            spNode->AttachChild(NiDynamicCast<NiNode>(m_spOneShotEffect->Clone()));
        }
    }
    // These run once all children are attached, so that the model and the glows are covered by the
    // property, effect and transform updates.
    spNode->UpdateProperties();
    spNode->UpdateEffects();
    spNode->Update(0.0f);
    return spNode;
}

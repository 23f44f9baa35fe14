// The heavier pieces of the character shape: exchanging a skinned body part for the part
// of a body set on the actor's own skeleton, the sub items an item adds at other link
// points, the upgrade effects of weapons and armour and the marks of the mini monsters.
#include "actors/ActorModelCache.h"
#include "actors/BonePartitionReCreate.h"
#include "actors/CarToonShader.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/ItemViewDummyIndex.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinInstance.h"
#include "platform/Log.h"
#include "world/WdSceneSearch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPartsViewUpEffectKey = 278;
constexpr std::size_t kPartsTwoPartFlag = 240;
constexpr std::size_t kPartsDummyPositionKind = 33;
constexpr std::size_t kPartsDummyModel = 37;
constexpr std::size_t kPartsDummyTexture = 69;
// In an upgrade effect row this number means that the level has no effect, or no texture effect.
constexpr std::uint8_t kPartsNone = 255;

// Says which half of a sub-item model goes to a link: the children of its "Left" node, those of
// its "Right" node, or the model as it is.
enum PartsSplit : int { kPartsWhole = 0, kPartsLeft = 1, kPartsRight = 2 };

// Per sub-item position kind: up to two (link index, split) nodes; link -1 ends the list.
struct PartsSubItemPlace {
    int m_iLink;
    int m_iSplit;
};
struct PartsSubItemRow {
    int m_iPositionKind;
    PartsSubItemPlace m_akPlaces[2];
};
// Kind 11 puts the left half at link 9 and the right half at link 10, while 12 and 13 place just
// one of them. Kinds 26 to 28 share links 17 and 18: 26 splits one model over both, 27 and 28 hang
// a whole model at one. A kind without a row, such as 8, places nothing.
constexpr PartsSubItemRow kPartsSubItemTable[] = {
    {1, {{0, kPartsWhole}, {-1, 0}}},          {2, {{1, kPartsWhole}, {-1, 0}}},
    {3, {{2, kPartsWhole}, {-1, 0}}},          {4, {{3, kPartsWhole}, {-1, 0}}},
    {5, {{4, kPartsWhole}, {-1, 0}}},          {6, {{5, kPartsWhole}, {-1, 0}}},
    {7, {{7, kPartsWhole}, {-1, 0}}},          {9, {{15, kPartsWhole}, {-1, 0}}},
    {10, {{16, kPartsWhole}, {-1, 0}}},        {11, {{9, kPartsLeft}, {10, kPartsRight}}},
    {12, {{9, kPartsLeft}, {-1, 0}}},          {13, {{10, kPartsRight}, {-1, 0}}},
    {14, {{19, kPartsLeft}, {20, kPartsRight}}}, {15, {{19, kPartsLeft}, {-1, 0}}},
    {16, {{20, kPartsRight}, {-1, 0}}},        {17, {{14, kPartsRight}, {13, kPartsLeft}}},
    {18, {{13, kPartsLeft}, {-1, 0}}},         {19, {{14, kPartsRight}, {-1, 0}}},
    {20, {{21, kPartsLeft}, {22, kPartsRight}}}, {21, {{21, kPartsLeft}, {-1, 0}}},
    {22, {{22, kPartsRight}, {-1, 0}}},        {23, {{23, kPartsLeft}, {24, kPartsRight}}},
    {24, {{23, kPartsLeft}, {-1, 0}}},         {25, {{24, kPartsRight}, {-1, 0}}},
    {26, {{17, kPartsLeft}, {18, kPartsRight}}}, {27, {{17, kPartsWhole}, {-1, 0}}},
    {28, {{18, kPartsWhole}, {-1, 0}}},        {29, {{26, kPartsWhole}, {-1, 0}}},
};

// Finds a bone by exact name below the body root, never inside the equipment that hangs
// at a link node.
class FindBoneNode : public Wd_TourScene {
public:
    FindBoneNode(const std::array<NiNode*, CharShape::kLinkCount>& links, const char* name)
        : m_pcName(name) {
        for (NiNode* link : links) {
            if (link) {
                m_kExcluded.push_back(link);
            }
        }
    }
    int Visit(NiAVObject* object, void*) override {
        const char* name = object->GetName();
        if (!name || !*name) {
            return DESCEND;
        }
        // Tested before the name, so neither a link node nor anything under it can be the result.
        // A worn model may carry bones with the same names as the body's, and a skin bound to
        // those would follow the item.
        for (NiNode* link : m_kExcluded) {
            if (link == object) {
                return SKIP;
            }
        }
        if (m_pcName && std::strcmp(name, m_pcName) == 0) {
            m_pkResult = object;
            return STOP;
        }
        return DESCEND;
    }
    NiAVObject* GetResult() const { return m_pkResult; }

private:
    std::vector<NiNode*> m_kExcluded;
    // Not copied, so the text must outlive the search. SwapPart passes the name held by a bone of
    // the old skin.
    const char* m_pcName;
    NiAVObject* m_pkResult = nullptr;
};

// Every geometry below a node (nodes descended).
void PartsCollectGeometry(NiAVObject* object, std::vector<NiGeometry*>& out) {
    if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
        out.push_back(geometry);
        return;
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                PartsCollectGeometry(child, out);
            }
        }
    }
}

NiTexturingProperty* PartsTexturing(const NiAVObject* object) {
    return object ? static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING))
                  : nullptr;
}

// The key is the 16-bit number at the start of a row. The first match wins, and no match gives an
// empty row that tests false.
DataRow PartsFindUpEffect(std::uint16_t key) {
    const UpEffectTab* table = UpEffectTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U16(0) == key) {
            return row;
        }
    }
    return DataRow();
}

// The MinimonInfo kind of the item's name text, 0 without one.
std::uint32_t PartsMinimonKind(std::uint16_t itemId) {
    const ItemInfo info = GetItemInfo(itemId);
    return info ? FindMinimonKind(info.GetIndexName()) : 0;
}

// A temporary item of the id at the upgrade level: it only carries the level to the
// effects and goes (its last reference dropped) once they are placed.
NiPointer<Item> PartsLeveledItem(std::uint16_t id, std::uint8_t level) {
    ItemRecord record;
    record.SetItemId(id);
    record.m_aucBytes[2] = level;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&record));
}

float PartsEffectTime() {
    const EffectMgr* manager = EffectMgr::GetInstance();
    return manager ? manager->GetTime() : 0.0f;
}

// The manager hands the new effect back through its first argument; without a manager or a node
// the result stays null, which the remove and show helpers accept.
Effect* PartsAttachEffect(const char* name, NiNode* node) {
    EffectMgr* manager = EffectMgr::GetInstance();
    Effect* effect = nullptr;
    if (manager && node) {
        manager->AttachEffectToNode(effect, name, node, PartsEffectTime(), true);
    }
    return effect;
}

void PartsRemoveEffect(Effect* effect) {
    if (EffectMgr* manager = EffectMgr::GetInstance(); manager && effect) {
        manager->RemoveEffect(effect);
    }
}

void PartsShowEffect(Effect* effect, bool visible) {
    if (EffectMgr* manager = EffectMgr::GetInstance(); manager && effect) {
        manager->ShowEffect(effect, visible, true);
    }
}

} // namespace

// --- part exchange ----------------------------------------------------------------------

namespace {

// The body's bone level-of-detail controller (on the body root or a node below it), or
// null.
NiBoneLODController* PartsBoneLod(NiAVObject* object) {
    // Child slots of a node can be empty, and the recursion below passes them on unchecked.
    if (!object) {
        return nullptr;
    }
    // The object's own controllers are looked at before its children, so the controller nearest
    // the root along the first branch is the one found.
    for (NiTimeController* controller = object->GetControllers(); controller;
         controller = controller->GetNext()) {
        if (auto* levels = NiDynamicCast<NiBoneLODController>(controller)) {
            return levels;
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiBoneLODController* levels = PartsBoneLod(node->GetAt(i))) {
                return levels;
            }
        }
    }
    return nullptr;
}

// A body may draw its lowest level as one shape of all three parts (each part's level
// entry the same geometry; the demo bodies, whose levels stop no bones). Once a part is
// exchanged that shape no longer shows the body: the controller is given its levels again
// with the parts of level 1 at level 2, each exchanged on its own, and stays at its level.
void PartsSplitMergedLevel(NiAVObject* (&levelParts)[3][3], NiAVObject* bodyRoot) {
    NiAVObject* merged = levelParts[0][2];
    // The array is indexed by part, then level. The level is merged only if all three parts name
    // the same geometry at level 2; after one run they no longer do, so calling this again has no
    // effect.
    if (!merged || merged != levelParts[1][2] || merged != levelParts[2][2]) {
        return;
    }
    NiBoneLODController* levels = PartsBoneLod(bodyRoot);
    if (!levels || levels->GetNumberOfBoneLODs() != 3) {
        return;
    }
    std::vector<std::vector<NiBoneLODController::SkinInfo>> skins(3);
    std::vector<NiGeometry*> shapes;
    for (const auto& part : levelParts) {
        for (int level = 0; level < 2; ++level) {
            auto* shape = NiDynamicCast<NiGeometry>(part[level]);
            // Leaving here is harmless to the body, since only the local lists have been filled:
            // neither the level array nor the controller has changed yet.
            if (!shape) {
                return;
            }
            // Each of levels 0 and 1 ends up with three skins, one per part, and the shape list
            // with six geometries.
            skins[static_cast<std::size_t>(level)].push_back({shape, shape->GetSkinInstance()});
            shapes.push_back(shape);
        }
    }
    // Level 2 reuses the shapes of level 1. This copy has to be made before the lists are moved
    // into the controller.
    skins[2] = skins[1];
    for (auto& part : levelParts) {
        part[2] = part[1];
    }
    // Read before SetLevels gives the controller new lists, so that the level shown until now can
    // be chosen again at the end.
    const int shown = levels->GetBoneLOD();
    // The three empty node lists mean that no level stops any bones, as was the case before.
    levels->SetLevels(std::vector<std::vector<NiNode*>>(3), std::move(skins), std::move(shapes));
    // The merged shape is in none of the new lists, so the controller will not hide it any more
    // and it is hidden by hand.
    merged->SetAppCulled(true);
    levels->SetBoneLOD(shown);
}

} // namespace

bool CharShape::ReplaceBodyPart(CharSet* set) {
    return ReplacePart(PART_BODY, set);
}

bool CharShape::ReplaceLegPart(CharSet* set) {
    return ReplacePart(PART_LEGS, set);
}

bool CharShape::ReplaceShoesPart(CharSet* set) {
    return ReplacePart(PART_SHOES, set);
}

// Exchanges the part through SwapPart and then puts the same shape at the lower levels. Only level
// 0 of the set is used, and a missing set or one without levels becomes a null source, which
// SwapPart refuses.
bool CharShape::ReplacePart(int part, CharSet* set) {
    NiAVObject* source = set && set->GetLevelCount() > 0
                             ? set->GetPart(static_cast<CharSet::Part>(part), 0)
                             : nullptr;
    // Has to run before the lower shapes are read, since a merged level 2 would give the same
    // geometry for every part.
    PartsSplitMergedLevel(m_aapkLevelParts, m_pkBodyRoot);
    // Kept aside because the entries are cleared next, while the controller still has to be told
    // which shapes to replace.
    NiAVObject* lower[2] = {m_aapkLevelParts[part][1], m_aapkLevelParts[part][2]};
    for (NiAVObject*& level : m_aapkLevelParts[part]) {
        level = nullptr;
    }
    if (!SwapPart(part, source)) {
        return false;
    }
    // The exchanged part is worn at every level of detail: a distant figure keeps its
    // equipment, and the body's own lower levels of the part stay hidden.
    auto* worn = NiDynamicCast<NiGeometry>(m_apkCurrentParts[part]);
    // SwapPart has already replaced the shape worn until now; this covers the body's own shapes
    // for levels 1 and 2.
    if (NiBoneLODController* levels = PartsBoneLod(m_pkBodyRoot); levels && worn) {
        for (NiAVObject* level : lower) {
            if (auto* geometry = NiDynamicCast<NiGeometry>(level)) {
                levels->ReplaceShape(geometry, worn);
            }
        }
    }
    return true;
}

// Copies the node around the new geometry, binds the copy's skin to the body's bones by name and
// puts it where the old part's node hung. All the checks come before the first change to the
// body's tree, so a false result leaves the old part worn.
bool CharShape::SwapPart(int slot, NiAVObject* newPart) {
    ++m_uiTreeChanges;
    if (slot < 0 || slot >= 3) {
        return false;
    }
    NiAVObject* current = m_apkCurrentParts[slot];
    NiNode* currentParent = current ? current->GetParent() : nullptr;
    NiNode* sourceParent = newPart ? newPart->GetParent() : nullptr;
    NiNode* holder = currentParent ? currentParent->GetParent() : nullptr;
    auto* bodyRoot = NiDynamicCast<NiNode>(m_pkBodyRoot);
    // What gets exchanged is the parent node of the geometry, not the geometry itself. That is why
    // the old part needs both a parent and a grandparent, and the new one a parent.
    if (!bodyRoot || !current || !newPart || !sourceParent || !holder) {
        return false;
    }
    // Exact copying keeps the names as they are, so nodes in the copy can still be found by name.
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    NiNodePtr clone = NiDynamicCast<NiNode>(static_cast<NiObject*>(sourceParent->Clone()));
    if (!clone) {
        return false;
    }
    // The copy takes over the old node's place instead of the one it had in the set. The scale is
    // made positive: -1 becomes 1.
    clone->SetTranslate(currentParent->GetTranslate());
    clone->SetRotate(currentParent->GetRotate());
    clone->SetScale(std::abs(currentParent->GetScale()));
    NiAVObject* found = nullptr;
    FindFirstGeometry(clone, found);
    auto* geometry = NiDynamicCast<NiGeometry>(found);
    if (!geometry) {
        return false;
    }
    // The copy's texture is its own: the set in the cache keeps its texturing.
    if (NiPropertyPtr texturing = geometry->RemoveProperty(NiProperty::TEXTURING)) {
        geometry->AddProperty(static_cast<NiProperty*>(texturing->Clone()));
    }
    // This skin came along with the copy and still belongs to the set's skeleton. Its bone names
    // are needed to find the body's bones, while the worn part's skin supplies only the root
    // parent.
    auto* previous = NiDynamicCast<NiSkinInstance>(geometry->GetSkinInstance());
    auto* currentSkin = NiDynamicCast<NiSkinInstance>(
        NiDynamicCast<NiGeometry>(current) ? static_cast<NiGeometry*>(current)->GetSkinInstance()
                                           : nullptr);
    if (previous && previous->GetSkinData()) {
        NiSkinData* data = previous->GetSkinData();
        const std::vector<NiAVObject*>& oldBones = previous->GetBones();
        // The skin data refers to bones by position, so entry i must be the body's counterpart of
        // old bone i. The list is sized by the data and filled by index, never by appending.
        std::vector<NiAVObject*> bones(data->GetBoneCount(), nullptr);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const char* name = i < oldBones.size() && oldBones[i] ? oldBones[i]->GetName() : nullptr;
            if (name) {
                FindBoneNode finder(m_apkLinks, name);
                finder.Traverse(bodyRoot, &NiNode::ms_RTTI, nullptr);
                bones[i] = finder.GetResult();
            }
            // A skin with a bone missing cannot be drawn: the body keeps its part.
            if (!bones[i]) {
                platform::Log(platform::LogLevel::Warning,
                              "SwapPart: bone %zu (%s) is not in the body; part %d kept\n", i,
                              name ? name : "-", slot);
                return false;
            }
        }
        // The skin is computed relative to this object, so it must be the one the worn part used
        // and not the set's root.
        NiAVObject* rootParent = currentSkin ? currentSkin->GetRootParent() : m_pkBodyRoot;
        NiSkinInstancePtr skin = new NiSkinInstance(data, rootParent, std::move(bones));
        // The partition can be taken over because the order of the bones has not changed; only the
        // nodes behind the indices are different.
        skin->SetSkinPartition(previous->GetSkinPartition());
        geometry->SetSkinInstance(skin);
    }
    // The bone level-of-detail controller holds its shapes without a reference: the part
    // taken out leaves it, the new one takes its place at its levels.
    if (NiBoneLODController* levels = PartsBoneLod(m_pkBodyRoot)) {
        if (auto* old = NiDynamicCast<NiGeometry>(current)) {
            levels->ReplaceShape(old, geometry);
        }
    }
    // Never read again, but needed: the detach drops the holder's reference, and this one keeps
    // the old node and its geometry alive to the end of the function.
    NiAVObjectPtr keepCurrent = currentParent;
    holder->DetachChild(currentParent);
    CarToonShader::GetInstance().Apply(clone);
    // A character that is glowing at the moment must have the new part added too, or that part
    // alone would stay without the glow.
    if (m_kGlow.m_bGlowOn) {
        m_kGlow.AddNode(clone);
    }
    holder->AttachChild(clone);
    // The next exchange starts from this geometry and reaches the node to take out through its
    // parent.
    m_apkCurrentParts[slot] = geometry;
    geometry->UpdateProperties();
    geometry->UpdateEffects();
    geometry->Update(0.0f, true);
    return true;
}

// --- sub items --------------------------------------------------------------------------

void CharShape::AddSubItems(const ItemInfo& info, const ItemViewInfo& view) {
    if (!m_pkBodyRoot || !info || !view) {
        return;
    }
    int kind = static_cast<int>(info.GetEquipSlot());
    // Equip slot 1 is filed under 27, both as the key in m_kSubItems and in the node name, here
    // "_SubItem27". Removing those sub items therefore takes 27, not 1.
    if (kind == 1) {
        kind = 27;
    }
    // Done before the lookup, so an item without sub items of its own still clears those of the
    // item worn before.
    RemoveSubItems(kind);
    char nodeName[32];
    std::snprintf(nodeName, sizeof(nodeName), "_SubItem%02d", kind);
    const std::vector<ItemViewDummy>* records =
        ItemViewDummyIndex::Instance().Find(info.GetIndexName());
    if (!records) {
        return;
    }
    const std::uint8_t wanted = m_ucGender == 1 ? 1 : 0;
    for (const ItemViewDummy& record : *records) {
        // Records are marked 1 for gender 1 and 0 for the rest, and only the matching ones are
        // placed. Kind 17 ignores the mark and takes them all.
        if (kind == 17 || record.GetFlag() == wanted) {
            PlaceSubItem(kind, static_cast<int>(record.U32(kPartsDummyPositionKind)),
                         record.Text(kPartsDummyModel, 32), record.Text(kPartsDummyTexture, 32),
                         nodeName);
        }
    }
}

// Position kind 0 means that the record has no place. The result only tells that a place was asked
// for: true is also returned when the table has no such kind or the model could not be made.
bool CharShape::PlaceSubItem(int kind, int positionKind, std::string_view model,
                             std::string_view texture, const char* nodeName) {
    if (positionKind == 0) {
        return false;
    }
    for (const PartsSubItemRow& row : kPartsSubItemTable) {
        if (row.m_iPositionKind != positionKind) {
            continue;
        }
        for (const PartsSubItemPlace& place : row.m_akPlaces) {
            if (place.m_iLink >= 0) {
                MakeSubItemNode(kind, place.m_iLink, place.m_iSplit, model, texture, nodeName);
            }
        }
    }
    return true;
}

// Asks the cache for a model at each call, so a position kind with two links goes through here
// twice and each call takes its own half.
NiNode* CharShape::MakeSubItemNode(int kind, int link, int split, std::string_view modelName,
                                   std::string_view texture, const char* nodeName) {
    ++m_uiTreeChanges;
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiNode* target = GetLink(link);
    NiPointer<NiNode> model =
        cache && target ? cache->GetSubItemModel(modelName, m_ucClassId, m_ucGender, texture)
                        : nullptr;
    if (!model) {
        return nullptr;
    }
    NiPointer<NiNode> node = model;
    // For a half, a fresh node collects the children of the model's "Left" or "Right" node, and
    // the rest of the model is dropped when the function ends. If the model has no such node, the
    // fresh node stays empty but is still attached.
    if (split != kPartsWhole) {
        node = new NiNode();
        auto* side = NiDynamicCast<NiNode>(
            model->GetObjectByName(split == kPartsLeft ? "Left" : "Right"));
        while (side && side != model && side->GetArrayCount() > 0) {
            // Holds the child between leaving one parent and joining the other. Taking the last
            // child each time also lets the count fall to 0.
            NiAVObjectPtr child = side->DetachChildAt(side->GetArrayCount() - 1);
            if (child) {
                node->AttachChild(child);
            }
        }
    }
    node->SetName(nodeName);
    target->AttachChild(node);
    // One kind can own several nodes, such as the two halves of a pair, and RemoveSubItems takes
    // them all off together.
    m_kSubItems.emplace(kind, node);
    CarToonShader::GetInstance().Apply(node);
    target->UpdateProperties();
    target->Update(0.0f, true);
    return node;
}

void CharShape::RemoveSubItems(int kind) {
    const auto range = m_kSubItems.equal_range(kind);
    if (range.first == range.second || !m_pkBodyRoot) {
        return;
    }
    // A node may already have left its parent by other means, so the parent is checked first. The
    // entries are erased after the loop, which keeps the iterators valid.
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second && it->second->GetParent()) {
            it->second->GetParent()->DetachChild(it->second);
        }
    }
    m_kSubItems.erase(range.first, range.second);
}

// --- item effects -----------------------------------------------------------------------

void CharShape::SetItemEffectSlot(int slot, Effect* a, Effect* b) {
    if (slot < 0 || slot >= kEffectSlotCount) {
        // The function takes charge of both effects. With a slot that cannot hold them they are
        // removed at once, since no pointer to them would be left to do it later.
        PartsRemoveEffect(a);
        PartsRemoveEffect(b);
        return;
    }
    // The old pair has to go before its pointers are overwritten, or it would keep running with
    // nothing left to stop it.
    RemoveItemEffects(slot);
    m_akItemEffects[slot] = {a, b};
}

void CharShape::RemoveItemEffects(int slot) {
    if (slot < 0 || slot >= kEffectSlotCount) {
        return;
    }
    // Bound by reference, so the nulls written below land in m_akItemEffects and a second call
    // finds nothing to remove.
    auto& [a, b] = m_akItemEffects[slot];
    PartsRemoveEffect(a);
    PartsRemoveEffect(b);
    a = nullptr;
    b = nullptr;
}

void CharShape::ShowItemEffects(bool visible) {
    for (const auto& [a, b] : m_akItemEffects) {
        PartsShowEffect(a, visible);
        PartsShowEffect(b, visible);
    }
}

// Looks up the upgrade row through the item's view information, then adds up to two things for its
// level: effects at marked nodes of the model and a texture effect on its geometry. True means
// that a row and a level of at least 2 were found, even if both columns say there is nothing to
// add.
bool CharShape::PlaceItemEffects(const Item* item, NiNode* node, int slot) {
    if (!node || !item || !item->GetInfo() || !item->GetViewInfo()) {
        return false;
    }
    const DataRow row = PartsFindUpEffect(item->GetViewInfo().U16(kPartsViewUpEffectKey));
    const std::uint32_t level = item->GetUpgradeLevel();
    if (!row || level < 2) {
        return false;
    }
    // The column follows from the level: level 2 reads the effect number from byte 3 and, further
    // down, the texture level from byte 15.
    const std::uint8_t effectNumber = row.U8(level + 1);
    if (effectNumber != kPartsNone) {
        WdFindObjectByName finder;
        finder.Find(node, "WUP");
        if (finder.GetCount() > 0) {
            char name[32];
            // The number is padded to three digits, so effect 7 becomes "itemeffect007".
            std::snprintf(name, sizeof(name), "itemeffect%03d", effectNumber);
            Effect* a = nullptr;
            Effect* b = nullptr;
            for (unsigned int i = 0; i < finder.GetCount(); ++i) {
                auto* found = NiDynamicCast<NiNode>(finder.GetAt(i));
                const char* foundName = found ? found->GetName() : nullptr;
                // Only names of exactly five characters count, read as WUP and two digits: WUP01
                // supplies the first effect and WUP02 the second. Other numbers are passed over.
                if (!foundName || std::strlen(foundName) != 5) {
                    continue;
                }
                const int number = std::atoi(foundName + 3);
                if (number != 1 && number != 2) {
                    continue;
                }
                Effect*& target = number == 1 ? a : b;
                // A second node of the same number replaces the first one's effect.
                PartsRemoveEffect(target);
                target = PartsAttachEffect(name, found);
            }
            SetItemEffectSlot(slot, a, b);
        }
    }
    const std::uint8_t texLevel = row.U8(level + 13);
    if (texLevel != kPartsNone) {
        const std::uint32_t weaponClass = item->GetInfo().GetWeaponKind();
        static const char* const kTwoPartGroups[] = {"LODGroup02", "LODGroup03"};
        static const char* const kOneGroup[] = {"LODGroup01"};
        // Weapon kinds 17 and 18 have their geometry in two groups, so the texture effect goes to
        // both; other items use the single first group.
        if (weaponClass == 17 || weaponClass == 18) {
            ApplyUpgradeTexEffect(node, texLevel, kTwoPartGroups, 2);
        } else {
            ApplyUpgradeTexEffect(node, texLevel, kOneGroup, 1);
        }
    }
    // Hides the effects of every slot, not just the one filled here. They stay hidden until
    // ShowItemEffects is called with true.
    ShowItemEffects(false);
    return true;
}

// Copies the look of a prepared effect model onto the item: its dynamic effects go to the item's
// node, and its glow, dark and detail maps go to each geometry in the named groups. A named group
// that is not there is skipped and does not make the result false.
bool CharShape::ApplyUpgradeTexEffect(NiNode* node, std::uint8_t level, const char* const* names,
                                      int nameCount) {
    ActorModelCache* cache = ActorModelCache::GetInstance();
    auto* effect = NiDynamicCast<NiAVObject>(cache ? cache->GetUpgradeTexEffect(level) : nullptr);
    NiAVObject* effectGeometry = nullptr;
    if (!node || !effect || !FindFirstGeometry(effect, effectGeometry)) {
        return false;
    }
    NiTexturingProperty* source = PartsTexturing(effectGeometry);
    if (!source) {
        return false;
    }
    if (auto* effectNode = NiDynamicCast<NiNode>(effect->GetObjectByName("EffectNode"))) {
        const NiDynamicEffectList& lights = effectNode->GetEffectList();
        // The pointers are gathered first, so the walk through the list is over before any copying
        // and attaching starts.
        std::vector<NiDynamicEffect*> originals;
        for (auto pos = lights.GetHeadPos(); pos;) {
            originals.push_back(lights.GetNext(pos));
        }
        NiCloneContext::SetDefaultCopyType(COPY_EXACT);
        for (NiDynamicEffect* original : originals) {
            auto* clone = original ? NiDynamicCast<NiDynamicEffect>(
                                         static_cast<NiObject*>(original->Clone()))
                                   : nullptr;
            if (!clone) {
                continue;
            }
            // The node's tree holds the copy; the effect list only points at it.
            node->AttachChild(clone);
            // The tie is made from both sides: the effect learns which node it affects, and the
            // node lists the effect.
            clone->AddAffectedNode(node);
            node->AttachEffect(clone);
        }
        node->UpdateEffects();
    }
    // The order matters, because the last of these maps that the source has is the one the copied
    // controller will move. With a glow and a detail map it is the detail map.
    static constexpr unsigned int kSourceSlots[] = {NiTexturingProperty::GLOW_INDEX,
                                                    NiTexturingProperty::DARK_INDEX,
                                                    NiTexturingProperty::DETAIL_INDEX};
    auto* transform = NiDynamicCast<NiTextureTransformController>(
        source->GetController(&NiTextureTransformController::ms_RTTI));
    for (int n = 0; n < nameCount; ++n) {
        NiAVObject* group = names[n] ? node->GetObjectByName(names[n]) : nullptr;
        if (!group) {
            continue;
        }
        std::vector<NiGeometry*> geometries;
        PartsCollectGeometry(group, geometries);
        for (NiGeometry* geometry : geometries) {
            NiTexturingProperty* target = PartsTexturing(geometry);
            if (!target) {
                continue;
            }
            NiTexturingProperty::Map* last = nullptr;
            for (unsigned int slotIndex : kSourceSlots) {
                const NiTexturingProperty::Map* map = source->GetMap(slotIndex);
                if (!map) {
                    continue;
                }
                // Each geometry gets a map of its own, as the controller copied below changes the
                // map it is tied to.
                auto* copy = new NiTexturingProperty::Map(*map);
                target->SetMap(slotIndex, copy);
                target->UpdateHasMapsFlag(copy);
                last = copy;
            }
            // Without a copied map there is nothing for a controller to move, so none is made.
            if (transform && last) {
                NiCloneContext::SetDefaultCopyType(COPY_EXACT);
                auto* clone = NiDynamicCast<NiTextureTransformController>(
                    static_cast<NiObject*>(transform->Clone()));
                if (clone) {
                    // The copy still refers to the source's property and map, so both are pointed
                    // at this geometry's own.
                    clone->SetTarget(target);
                    clone->SetAffectedMap(last, target);
                }
            }
        }
    }
    return true;
}

// Shows the upgrade level of the item really worn on the costume that covers it. The level and the
// effect row come from the real item, and the node or links to decorate follow from the costume.
bool CharShape::ShowCostumeWeaponUpgrade(const ItemInfo& overlay, NiNode* model) {
    int position = POS_WEAPON;
    ItemInfo real = GetItemInfo(GetItemId(POS_WEAPON));
    // If the weapon position is empty or holds something without a weapon kind, the item at the
    // shield position is used, and the level is then read from there too.
    if (!real || real.GetWeaponKind() == 0) {
        position = POS_SHIELD;
        real = GetItemInfo(GetItemId(POS_SHIELD));
    }
    if (!real || !overlay) {
        return false;
    }
    const int kind = static_cast<int>(real.GetEquipSlot());
    // Only real items of equip slots 12 and 10 pass on their level; with any other slot the level
    // counts as 0 and nothing is shown.
    const std::uint8_t level = kind == 12 || kind == 10 ? GetUpgradeLevel(position) : 0;
    if (level == 0) {
        return false;
    }
    NiPointer<Item> item = PartsLeveledItem(real.GetId(), level);
    if (!item || item->GetInfo().GetWeaponKind() == 0) {
        return false;
    }
    const std::uint32_t overlayClass = overlay.GetWeaponKind();
    // Costumes of kinds 17 and 18 are held in both hands, so the effects go to the weapon and
    // shield links and not to the single model. The real item must have its two-part flag set for
    // this.
    if (overlayClass != 17 && overlayClass != 18) {
        return PlaceItemEffects(item, model, static_cast<int>(overlay.GetEquipSlot()));
    }
    if (item->GetInfo().U8(kPartsTwoPartFlag) == 0) {
        return false;
    }
    // Both results are stored before they are combined. Written as one expression, a success at
    // the weapon link would skip the call for the shield link.
    const bool weapon = PlaceItemEffects(item, GetLink(LINK_WEAPON), 12);
    const bool shield = PlaceItemEffects(item, GetLink(LINK_SHIELD), 10);
    return weapon || shield;
}

bool CharShape::ShowCostumeShieldUpgrade(const ItemInfo& overlay, NiNode* model) {
    const ItemInfo real = GetItemInfo(GetItemId(POS_SHIELD));
    // The shield position can also hold something that is not a shield; only equip slot 10 is
    // accepted here.
    if (!real || !overlay || real.GetEquipSlot() != 10) {
        return false;
    }
    const std::uint8_t level = GetUpgradeLevel(POS_SHIELD);
    if (level == 0) {
        return false;
    }
    // The real item supplies the effect and its level, while the costume's equip slot decides
    // which effect slot is filled.
    NiPointer<Item> item = PartsLeveledItem(real.GetId(), level);
    return item && PlaceItemEffects(item, model, static_cast<int>(overlay.GetEquipSlot()));
}

// --- mini monsters ----------------------------------------------------------------------

void CharShape::RemoveAutoEffect(Effect*& effect) {
    PartsRemoveEffect(effect);
    // The pointer is a reference to the caller's member, so clearing it here keeps that member
    // from naming a removed effect.
    effect = nullptr;
}

// Works for both automatic functions, which pass their own flag and effect by reference. The old
// effect always goes first, so repeated calls do not pile up. The flag is cleared when switching
// off but not set when switching on; that is left to the callers.
void CharShape::RefreshMiniMonsterEffect(bool on, std::uint32_t monsterKind, std::uint8_t& flag,
                                         Effect*& effect, const char* effectName) {
    RemoveAutoEffect(effect);
    if (!on) {
        flag = 0;
        return;
    }
    if (!IsSet(POS_MINI_CHEST) && !IsSet(POS_MINI_CHEST_R)) {
        return;
    }
    NiNode* link = nullptr;
    // The first chest position is preferred. The second is tried when the first holds another kind
    // of monster or has no link node.
    if (PartsMinimonKind(GetItemId(POS_MINI_CHEST)) == monsterKind && GetLink(LINK_CHEST)) {
        link = GetLink(LINK_CHEST);
    } else if (PartsMinimonKind(GetItemId(POS_MINI_CHEST_R)) == monsterKind &&
               GetLink(LINK_CHEST_R)) {
        link = GetLink(LINK_CHEST_R);
    }
    // The effect hangs at the node named "Mini" below the link. If there is none, the effect stays
    // null although the function is on.
    auto* mini = link ? NiDynamicCast<NiNode>(link->GetObjectByName("Mini")) : nullptr;
    if (mini) {
        effect = PartsAttachEffect(effectName, mini);
    }
}

void CharShape::RefreshAutoLootEffect(bool on) {
    RefreshMiniMonsterEffect(on, 1, m_ucAutoLootOn, m_pkAutoLootEffect, "MiniMon_Auto");
}

void CharShape::RefreshAutoUseEffect(bool on) {
    RefreshMiniMonsterEffect(on, 2, m_ucAutoUseOn, m_pkAutoUseEffect, "Minimon_AutoItemUse");
}

void CharShape::ShowAutoLootEffect(bool visible) {
    PartsShowEffect(m_pkAutoLootEffect, visible);
}

void CharShape::ShowAutoUseEffect(bool visible) {
    PartsShowEffect(m_pkAutoUseEffect, visible);
}

// The flags tell what is switched on, the effects only what is visible. After a change of monsters
// each effect is built anew from its flag, so it sits on the monster now worn.
void CharShape::OnMiniMonsterEquipped() {
    if (m_ucAutoLootOn) {
        RefreshAutoLootEffect(true);
    } else {
        RemoveAutoEffect(m_pkAutoLootEffect);
    }
    if (m_ucAutoUseOn) {
        RefreshAutoUseEffect(true);
    } else {
        // The play guide's step for the first mini monster waits for the game framework.
        RemoveAutoEffect(m_pkAutoUseEffect);
    }
}

void CharShape::OnMiniMonsterRemoved(int kind) {
    // Names the position that still holds a monster: when kind 25 is taken off, the one left is at
    // POS_MINI_CHEST_R.
    const int other = kind == 25 ? POS_MINI_CHEST_R : POS_MINI_CHEST;
    for (Effect** effect : {&m_pkAutoLootEffect, &m_pkAutoUseEffect}) {
        if (!*effect) {
            continue;
        }
        RemoveAutoEffect(*effect);
        // Both flags are cleared, and one is set again below if the remaining monster can take
        // over. Setting it by hand is needed because the refresh functions do not.
        m_ucAutoLootOn = 0;
        m_ucAutoUseOn = 0;
        const std::uint32_t monster = PartsMinimonKind(GetItemId(other));
        // Suppose both effects run and the remaining monster is of kind 2. The first pass removes
        // the loot effect and starts nothing, as the use effect still exists; the second removes
        // that one and starts it again on the remaining monster.
        if (monster == 1 && !m_pkAutoLootEffect) {
            m_ucAutoLootOn = 1;
            RefreshAutoLootEffect(true);
        } else if (monster == 2 && !m_pkAutoUseEffect) {
            m_ucAutoUseOn = 1;
            RefreshAutoUseEffect(true);
        }
    }
}

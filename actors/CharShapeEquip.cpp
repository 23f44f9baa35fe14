// Equipping and unequipping by equip kind: what each kind records and prepares, where its
// model hangs, the overlay hiding rules and the body-part exchanges.
#include "actors/ActorModelCache.h"
#include "actors/CarToonShader.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"

#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"

#include <cstring>

namespace {

// Equips and unequips a character's items by changing the shape record and the scene graph
// together. An item id becomes a temporary Item, EquipItem opens a change scope, and
// EquipItemModel has RecordAndPrepare write the position and decide whether the item shows. A
// shown item hangs its model on a link through AttachModel or exchanges a body part through
// ApplySetPart. Overlay positions cover ordinary ones, whose ids stay recorded so that unequipping
// the overlay can equip the covered item again. Since restores read the record, the moment at
// which a position is read, written or cleared matters.
constexpr std::size_t kEquipViewModelKind = 166;
// Offsets into the view row. Gender 1 takes the male set number, any other value the female one.
constexpr std::size_t kEquipViewMaleSet = 234;
constexpr std::size_t kEquipViewFemaleSet = 238;
constexpr std::size_t kEquipViewTypeIndex = 376;
// Values of the view row's model kind field: a model hung on a link, or a body part taken from a
// CharSet. With any other value the position is still recorded and prepared, but no new model or
// part is put in.
constexpr std::uint32_t kEquipModelAttached = 1;
constexpr std::uint32_t kEquipModelBodySet = 2;
constexpr std::uint16_t kEquipBareSet = 255;
constexpr std::uint8_t kEquipCostumeWeaponClass = 26;
constexpr std::uint8_t kEquipCostumeShieldClass = 37;
// Read from the item row, unlike the view row offsets above.
constexpr std::size_t kEquipTwoPartFlag = 240;

// Per body part: its armour kind, overlay kind, armour position and overlay position.
struct EquipPartKinds {
    int m_iArmour;
    int m_iOverlay;
    int m_iArmourPosition;
    int m_iOverlayPosition;
};
// The row index doubles as the part number: it also picks the hide byte in EquipHides, the entry
// in m_aucForcedBare and the CharSet part, so the order body, legs, shoes must be kept.
constexpr EquipPartKinds kEquipParts[3] = {
    {7, 8, CharShape::POS_BODY, CharShape::POS_BODY_OVERLAY},
    {19, 20, CharShape::POS_LEGS, CharShape::POS_LEG_OVERLAY},
    {21, 22, CharShape::POS_BOOTS, CharShape::POS_BOOT_OVERLAY},
};

// Both kinds of a pair give the same index: 19 and 20 both give 1. Other kinds give -1, so callers
// that index the table directly do so from switch cases limited to the six listed kinds.
int EquipPartOfKind(int kind) {
    for (int part = 0; part < 3; ++part) {
        if (kEquipParts[part].m_iArmour == kind || kEquipParts[part].m_iOverlay == kind) {
            return part;
        }
    }
    return -1;
}

// The ItemViewEquipTypeInfo row of a view row: hide flags (body, legs, shoes) and hat flags.
DataRow EquipTypeRow(const ItemViewInfo& view) {
    const ItemViewEquipTypeInfoTab* table = ItemViewEquipTypeInfoTab::GetInstance();
    // A missing table or an empty view gives an empty row, which EquipHides takes as hiding
    // nothing.
    return table && view ? table->GetRow(view.U32(kEquipViewTypeIndex)) : DataRow();
}

bool EquipHides(const DataRow& type, int part) {
    // Bytes 4, 5 and 6 of the row belong to parts 0, 1 and 2; byte 7 is the hat flags.
    return type && type.U8(4 + static_cast<std::size_t>(part)) != 0;
}

std::uint8_t EquipHatFlags(const ItemViewInfo& view) {
    return EquipTypeRow(view).U8(7);
}

bool EquipIsTwoPart(const ItemInfo& info) {
    return info && (info.GetWeaponKind() == 17 || info.GetWeaponKind() == 18);
}

// Takes the named child out of the model (its translation reset), for a link of its own.
NiNode* EquipTakeChild(NiNode* model, const char* name) {
    NiNode* child = model ? NiDynamicCast<NiNode>(model->GetObjectByName(name)) : nullptr;
    // The search can match the model itself, which is not a child to take. That case and a missing
    // name both give null, with which AttachToLink merely empties the link.
    if (!child || child == model) {
        return nullptr;
    }
    // The child stays under the model here; AttachToLink detaches it when it hangs it on its own
    // link.
    child->SetTranslate(NiPoint3(0, 0, 0));
    return child;
}

} // namespace

bool CharShape::LoadShapeRecord() {
    // The copy is needed because the reset and the equips below rewrite m_aucRecord while the ids
    // and levels are still being read.
    const std::array<std::uint8_t, kRecordSize> saved = m_aucRecord;
    ResetShapeRecord();
    const auto at = [&](int position) {
        // Two bytes per position, low byte first: position 3 is bytes 6 and 7, and 0x34, 0x12
        // there read as 0x1234.
        return static_cast<std::uint16_t>(saved[2 * position] | saved[2 * position + 1] << 8);
    };
    bool result = false;
    const auto equip = [&](int position, bool withLevel) {
        // Each call overwrites the result, so the method returns the outcome of the last position
        // equipped, not of the whole load.
        result = EquipItemById(at(position), withLevel ? GetRecordLevel(saved.data(), position) : 0);
    };
    equip(POS_HAT, false);
    equip(POS_BODY, true);
    equip(POS_SHIELD, true);
    equip(POS_WEAPON, true);
    equip(POS_LEGS, true);
    equip(POS_BOOTS, true);
    for (int position : {13, 14, 9, 8, 7}) {
        equip(position, false);
    }
    // Items whose equip slot is 25 are handled as kind 25 from here on and as kind 28 after the
    // next assignment; EquipItemModel reads this field to choose. The last value stays set when
    // the method ends.
    m_iMiniSlotKind = 25;
    for (int position : {18, 10, 12, 1}) {
        equip(position, false);
    }
    m_iMiniSlotKind = 28;
    for (int position : {11, 15, 16, 17, 19}) {
        equip(position, false);
    }
    return result;
}

// Works on the live record, without the copy and reset of LoadShapeRecord, so each id and level is
// read just before its own equip. The result is again that of the last position, here 17.
bool CharShape::LoadShapeRecordPreview() {
    bool result = false;
    const auto equip = [&](int position, bool withLevel) {
        result = EquipItemById(GetItemId(position), withLevel ? GetUpgradeLevel(position) : 0);
    };
    equip(POS_HAT, false);
    for (int position : {3, 5, 6}) {
        equip(position, true);
    }
    for (int position : {9, 8, 7}) {
        equip(position, false);
    }
    m_iMiniSlotKind = 25;
    for (int position : {18, 10, 12, 1}) {
        equip(position, false);
    }
    m_iMiniSlotKind = 28;
    for (int position : {11, 15, 16, 17}) {
        equip(position, false);
    }
    return result;
}

// Returns false for an id without item info. Callers that restore a covered item rely on this to
// fall back to a default part or an empty link.
bool CharShape::EquipItemById(std::uint16_t id, std::uint8_t level) {
    const ItemInfo info = GetItemInfo(id);
    if (!info) {
        return false;
    }
    ItemRecord record;
    record.SetItemId(id);
    // The level is written for item classes 5 to 8; for other classes the argument has no effect.
    if (info.GetItemClass() >= 5 && info.GetItemClass() <= 8) {
        record.m_aucBytes[2] = level;
    }
    // This hold on the item ends with the method. Later restores start again from the id and level
    // in the shape record.
    NiPointer<Item> item = ItemFactory::CreateFromInfo(&record);
    return item && EquipItem(item);
}

bool CharShape::EquipItemInfo(const ItemInfo* info) {
    return info && *info && EquipItemById(info->GetId(), 0);
}

bool CharShape::EquipItemInfoById(std::uint16_t id) {
    return EquipItemById(id, 0);
}

// True also covers an item that was recorded but is not shown. False means missing item data or a
// body set that could not be found.
bool CharShape::EquipItemModel(const Item* item) {
    if (!item || !item->GetInfo() || !item->GetViewInfo()) {
        return false;
    }
    const ItemInfo& info = item->GetInfo();
    const ItemViewInfo& view = item->GetViewInfo();
    const int readKind = static_cast<int>(info.GetEquipSlot());
    // With equip slot 25 and m_iMiniSlotKind 28 the item becomes kind 28 and goes to the right
    // chest position and link; with m_iMiniSlotKind 0 it stays kind 25.
    const int kind = readKind == 25 && m_iMiniSlotKind != 0 ? m_iMiniSlotKind : readKind;
    // The position is handled but something covers or hides the item, so the model stays as it is
    // and the call still counts as a success.
    if (!RecordAndPrepare(kind, *item, view)) {
        return true;
    }
    RemoveItemEffects(readKind);
    ActorModelCache* cache = ActorModelCache::GetInstance();
    const std::uint32_t modelKind = view.U32(kEquipViewModelKind);
    if (modelKind == kEquipModelAttached) {
        NiPointer<NiNode> model;
        // Kind 17 leaves the model null, so AttachModel clears its link instead of hanging a node
        // there.
        if (cache && kind != 17) {
            // These kinds ask the cache for a model by gender; the others pass 255 in place of a
            // gender.
            const bool gendered = kind == 1 || kind == 9 || kind == 18 || kind == 24 ||
                                  kind == 26 || kind == 27;
            model = cache->GetItemModel(view.GetId(), gendered ? m_ucGender : 255);
        }
        AddSubItems(info, view);
        AttachModel(kind, model, EquipIsTwoPart(info));
        // Effects go on after AttachModel, because AttachToLink removes the effects of the slot it
        // fills. The halves of a two-part model have moved to separate links, so their effects are
        // placed on the link nodes, under slots 12 and 10.
        if (EquipIsTwoPart(info)) {
            if (info.U8(kEquipTwoPartFlag) != 0) {
                PlaceItemEffects(item, GetLink(LINK_WEAPON), 12);
                PlaceItemEffects(item, GetLink(LINK_SHIELD), 10);
            }
        } else {
            PlaceItemEffects(item, model, readKind);
        }
        if (info.GetItemClass() == kEquipCostumeWeaponClass && (kind == 11 || kind == 13)) {
            ShowCostumeWeaponUpgrade(info, model);
        } else if (info.GetItemClass() == kEquipCostumeShieldClass && kind == 29) {
            ShowCostumeShieldUpgrade(info, model);
        }
        // Tests the slot as read, so it runs for an item treated as kind 25 and for one treated as
        // kind 28.
        if (readKind == 25) {
            OnMiniMonsterEquipped();
        }
    } else if (modelKind == kEquipModelBodySet) {
        const std::uint16_t number = view.U16(m_ucGender == 1 ? kEquipViewMaleSet : kEquipViewFemaleSet);
        CharSet* set = cache ? cache->GetCharSet(m_ucClassId, m_ucGender, number) : nullptr;
        // The position has already been recorded at this point, so a missing set leaves the id in
        // the record while the visible part stays unchanged.
        if (!set) {
            return false;
        }
        AddSubItems(info, view);
        ApplySetPart(kind, set, cache->GetSetTexture(m_ucClassId, m_ucGender, view.GetId()));
    }
    // While an item is worn here the link's extras stay hidden; unequipping kind 9 or 18 shows
    // them again.
    if (IsSet(POS_BACK)) {
        ShowLinkExtras(LINK_BACK, false);
    }
    if (IsSet(POS_TAIL)) {
        ShowLinkExtras(LINK_TAIL, false);
    }
    if (m_pkBodyRoot) {
        m_pkBodyRoot->UpdateEffects();
        m_pkBodyRoot->UpdateProperties();
    }
    return true;
}

// Writes the item into its position, clears what it displaces, and returns whether its model
// should be shown. False means that a covering or hiding state wins. Kinds without a case record
// nothing and return true.
bool CharShape::RecordAndPrepare(int kind, const Item& item, const ItemViewInfo& view) {
    const std::uint16_t id = item.GetItemId();
    const std::uint8_t level = static_cast<std::uint8_t>(item.GetUpgradeLevel());
    const auto record = [&](int position, bool withLevel) {
        SetItemAt(position, id);
        if (withLevel) {
            SetUpgradeLevel(position, level);
        }
    };
    switch (kind) {
    case 1:
        record(POS_HAT, false);
        // The hat is already recorded here, so it can come back once the overlay goes or the head
        // items are shown.
        if (m_ucHeadItemsHidden || IsSet(POS_HAT_OVERLAY)) {
            return false;
        }
        RemoveSubItems(27);
        AttachToLink(LINK_HAT, nullptr, 27);
        ApplyHatFlags(EquipHatFlags(view));
        return true;
    case 7:
    case 19:
    case 21: {
        const int part = EquipPartOfKind(kind);
        record(kEquipParts[part].m_iArmourPosition, true);
        // Recording comes first, so armour changed under an overlay or on a bared part is the one
        // RestorePart later equips.
        if (m_aucForcedBare[part] || IsSet(kEquipParts[part].m_iOverlayPosition)) {
            return false;
        }
        RemoveSubItems(kEquipParts[part].m_iOverlay);
        return true;
    }
    case 8:
    case 20:
    case 22: {
        const int part = EquipPartOfKind(kind);
        // Must run before the new id is recorded, because it reads the previous overlay from the
        // same position to find which parts that one was hiding.
        ApplyOverlayHiding(kind, view);
        record(kEquipParts[part].m_iOverlayPosition, false);
        RemoveSubItems(kEquipParts[part].m_iArmour);
        return true;
    }
    case 9:
        record(POS_BACK, false);
        RemoveSubItems(9);
        return true;
    case 10:
        record(POS_SHIELD, true);
        if (IsSet(POS_OFFHAND_OVERLAY)) {
            return false;
        }
        RemoveSubItems(11);
        return true;
    case 11:
        record(POS_OFFHAND_OVERLAY, false);
        RemoveSubItems(10);
        RemoveItemEffects(10);
        return true;
    case 12:
        if (!IsSet(POS_WEAPON_OVERLAY)) {
            RemoveSubItems(13);
        }
        // POS_WEAPON still holds the old weapon here. If that was two-part, its left half hangs on
        // the shield link and must go before the new weapon is recorded.
        if (IsTwoPartWeapon(POS_WEAPON)) {
            if (IsSet(POS_WEAPON_OVERLAY) && !IsTwoPartWeapon(POS_WEAPON_OVERLAY)) {
                AttachToLink(LINK_SHIELD, nullptr, 11);
            }
            AttachToLink(LINK_SHIELD, nullptr, 10);
        }
        record(POS_WEAPON, true);
        return !IsSet(POS_WEAPON_OVERLAY);
    case 13:
        record(POS_WEAPON_OVERLAY, false);
        RemoveSubItems(12);
        // The covered weapon stays recorded, but the left half of a two-part one would otherwise
        // remain visible on the shield link beside the overlay.
        if (IsTwoPartWeapon(POS_WEAPON)) {
            AttachToLink(LINK_SHIELD, nullptr, 10);
            RemoveItemEffects(10);
        }
        RemoveItemEffects(12);
        return true;
    case 17:
        record(POS_WORLD_COS, false);
        RemoveSubItems(17);
        return true;
    case 18:
        record(POS_TAIL, false);
        RemoveSubItems(18);
        return true;
    case 24:
        record(POS_MOUTH, false);
        RemoveSubItems(24);
        return true;
    case 25:
        record(POS_MINI_CHEST, false);
        RemoveSubItems(25);
        return true;
    case 26:
        record(POS_EYE, false);
        if (m_ucHeadItemsHidden) {
            return false;
        }
        RemoveSubItems(26);
        return true;
    case 27:
        if (m_ucHeadItemsHidden) {
            return false;
        }
        record(POS_HAT_OVERLAY, false);
        RemoveSubItems(27);
        ApplyHatFlags(EquipHatFlags(view));
        return true;
    case 28:
        record(POS_MINI_CHEST_R, false);
        RemoveSubItems(28);
        return true;
    case 29:
        record(POS_SHIELD_OVERLAY, false);
        RemoveSubItems(10);
        RemoveItemEffects(10);
        return true;
    default:
        return true;
    }
}

// Chooses the link and effect slot for a kind. Apart from kinds 12 and 13, a null model still
// reaches AttachToLink and empties the link.
void CharShape::AttachModel(int kind, NiNode* model, bool twoPart) {
    switch (kind) {
    case 1:
    case 27: AttachToLink(LINK_HAT, model, 27); break;
    case 4: AttachToLink(LINK_MOUTH, model, 4); break;
    case 9: AttachToLink(LINK_BACK, model, 9); break;
    case 10: AttachToLink(LINK_SHIELD, model, 10); break;
    case 11: AttachToLink(LINK_SHIELD, model, 11); break;
    case 12:
    case 13:
        if (!model) {
            break;
        }
        if (!twoPart) {
            AttachToLink(LINK_WEAPON, model, kind);
        } else if (kind == 12) {
            // Both halves are looked up before either is moved. The left one goes to the shield
            // link under slot 10, the slot a shield uses, so whichever is equipped later replaces
            // the other.
            NiPointer<NiNode> left = EquipTakeChild(model, "Left");
            NiPointer<NiNode> right = EquipTakeChild(model, "Right");
            AttachToLink(LINK_SHIELD, left, 10);
            AttachToLink(LINK_WEAPON, right, 12);
        } else {
            NiPointer<NiNode> right = EquipTakeChild(model, "Right");
            NiPointer<NiNode> left = EquipTakeChild(model, "Left");
            AttachToLink(LINK_WEAPON, right, 12);
            AttachToLink(LINK_SHIELD, left, 10);
        }
        break;
    case 14:
    case 22: {
        // One model for two links: each side shows its own copy.
        NiPointer<NiNode> second;
        if (model) {
            // A node has one parent, so hanging the same model on the second link would take it
            // off the first. The copy is made before the model is renamed and attached.
            NiCloneContext::SetDefaultCopyType(COPY_EXACT);
            second = static_cast<NiNode*>(model->Clone());
        }
        const bool bracelet = kind == 14;
        AttachToLink(bracelet ? LINK_LEFT_BRACELET : LINK_LEFT_SHOES, model, kind);
        AttachToLink(bracelet ? LINK_RIGHT_BRACELET : LINK_RIGHT_SHOES, second, kind);
        break;
    }
    case 17: AttachToLink(LINK_WORLD_COS, model, 17); break;
    case 18: AttachToLink(LINK_TAIL, model, 18); break;
    case 24: AttachToLink(LINK_MOUTH, model, 24); break;
    case 25:
        // Kind 25 drops the model's "Right" child and kind 28 its "Left" one, so one model serves
        // either chest link.
        DetachLinkChild(model, "Right");
        AttachToLink(LINK_CHEST, model, 25);
        break;
    case 26: AttachToLink(LINK_EYE, model, 26); break;
    case 28:
        DetachLinkChild(model, "Left");
        AttachToLink(LINK_CHEST_R, model, 28);
        break;
    case 29: AttachToLink(LINK_SHIELD, model, 29); break;
    default: break;
    }
}

// Replaces what hangs on a link; a null node just clears it. Returns false when the skeleton has
// no such link, in which case the effects of the slot are left alone.
bool CharShape::AttachToLink(int link, NiNode* node, int effectSlot) {
    ++m_uiTreeChanges;
    NiNode* target = GetLink(link);
    if (!target) {
        return false;
    }
    RemoveItemEffects(effectSlot);
    // The node may be held only by the model it is taken out of.
    NiPointer<NiNode> keep = node;
    // The old item is found by the name given below, so the two strings must match. The search may
    // return the link itself, which must not be detached.
    NiAVObject* equipped = target->GetObjectByName("EquipedNode");
    if (equipped && equipped != target && equipped->GetParent()) {
        equipped->GetParent()->DetachChild(equipped);
    }
    if (node) {
        CarToonShader::GetInstance().Apply(node);
        if (m_kGlow.m_bGlowOn) {
            m_kGlow.AddNode(node);
        }
        // A node on the hair link gets a different name, so the search above passes it over.
        node->SetName(link == LINK_HAIR ? "HairPartsNode" : "EquipedNode");
        if (node->GetParent()) {
            node->GetParent()->DetachChild(node);
        }
        target->AttachChild(node);
        target->UpdateProperties();
        target->UpdateEffects();
    }
    // Also needed when nothing was attached, so that the link's state follows the removal.
    target->Update(0.0f, true);
    return true;
}

// Bares the other parts that the new overlay hides and gives back those that just the old one hid.
// If the old overlay hid legs and shoes and the new one hides shoes, the shoes keep their flag and
// are skipped in the first loop, while the legs are restored in the second.
void CharShape::ApplyOverlayHiding(int kind, const ItemViewInfo& view) {
    const int own = EquipPartOfKind(kind);
    const DataRow type = EquipTypeRow(view);
    for (int part = 0; part < 3; ++part) {
        if (part == own || !EquipHides(type, part) || m_aucForcedBare[part]) {
            continue;
        }
        m_aucForcedBare[part] = 1;
        RemoveSubItems(kEquipParts[part].m_iArmour);
        ApplyBarePart(part);
    }
    const DataRow oldType = EquipTypeRow(GetItemViewInfo(GetItemId(kEquipParts[own].m_iOverlayPosition)));
    for (int part = 0; part < 3; ++part) {
        if (part != own && EquipHides(oldType, part) && !EquipHides(type, part)) {
            // The flag must be cleared before RestorePart, since RecordAndPrepare refuses to show
            // armour on a part still marked bare.
            m_aucForcedBare[part] = 0;
            RestorePart(part);
        }
    }
}

// Reads the overlay from the record, so it has to run before that position is cleared.
void CharShape::UndoOverlayHiding(int overlayPart) {
    const DataRow type =
        EquipTypeRow(GetItemViewInfo(GetItemId(kEquipParts[overlayPart].m_iOverlayPosition)));
    for (int part = 0; part < 3; ++part) {
        if (EquipHides(type, part)) {
            m_aucForcedBare[part] = 0;
            RestorePart(part);
        }
    }
}

// Gives the current part and its three level parts the same base map. Missing objects and objects
// without a texturing property are skipped; a null texture sets no base map.
void CharShape::SetPartTexture(int part, NiTexture* texture) {
    NiAVObject* objects[4] = {m_apkCurrentParts[part], m_aapkLevelParts[part][0],
                              m_aapkLevelParts[part][1], m_aapkLevelParts[part][2]};
    for (NiAVObject* object : objects) {
        if (auto* texturing = object ? static_cast<NiTexturingProperty*>(
                                           object->GetProperty(NiProperty::TEXTURING))
                                     : nullptr) {
            texturing->SetBaseTexture(texture);
        }
    }
}

bool CharShape::ApplySetPart(int kind, CharSet* set, NiTexture* texture) {
    const int part = kind == 7 || kind == 8 ? PART_BODY
                     : kind == 19 || kind == 20 ? PART_LEGS
                     : kind == 21 || kind == 22 ? PART_SHOES
                                                : -1;
    if (part < 0 || !ReplacePart(part, set)) {
        return false;
    }
    // Set after the exchange, so that the texture reaches the part objects the shape now holds.
    SetPartTexture(part, texture);
    return true;
}

bool CharShape::ApplyNumberedSetPart(int part, std::uint16_t setNumber) {
    // Class ids outside 1 to 27 have no part exchange and fail before the cache is asked.
    if (m_ucClassId < 1 || m_ucClassId > 27) {
        return false;
    }
    ActorModelCache* cache = ActorModelCache::GetInstance();
    CharSet* set = cache ? cache->GetCharSet(m_ucClassId, m_ucGender, setNumber) : nullptr;
    if (!set || !ReplacePart(part, set)) {
        return false;
    }
    // The set part's own base map, or none.
    NiAVObject* source = set->GetPart(static_cast<CharSet::Part>(part), 0);
    auto* texturing = static_cast<NiTexturingProperty*>(source->GetProperty(NiProperty::TEXTURING));
    SetPartTexture(part, texturing ? texturing->GetBaseTexture() : nullptr);
    return true;
}

bool CharShape::ApplyDefaultPart(int part) {
    return ApplyNumberedSetPart(
        part, ActorModelCache::FindBasicSet(ActorModelCache::GetBasicSetIndex(m_ucClassId), m_ucGender));
}

bool CharShape::ApplyBarePart(int part) {
    return ApplyNumberedSetPart(part, kEquipBareSet);
}

// Equips the recorded armour again. If that fails and no overlay covers the part, the class's
// basic part is put in; with an overlay worn, the part is left as it is. The return value is true
// in either case.
bool CharShape::RestorePart(int part) {
    const EquipPartKinds& kinds = kEquipParts[part];
    if (!EquipItemById(GetItemId(kinds.m_iArmourPosition), GetUpgradeLevel(kinds.m_iArmourPosition)) &&
        !IsSet(kinds.m_iOverlayPosition)) {
        ApplyDefaultPart(part);
    }
    return true;
}

void CharShape::ReequipHeadItems() {
    if (IsSet(POS_HAT)) {
        EquipItemInfoById(GetItemId(POS_HAT));
    }
    if (IsSet(POS_EYE)) {
        EquipItemInfoById(GetItemId(POS_EYE));
    }
}

void CharShape::RefreshSecondHand() {
    if (IsSet(POS_SHIELD) && !IsSet(POS_OFFHAND_OVERLAY)) {
        // The recorded level is passed along because equipping writes the level back; a 0 here
        // would overwrite it.
        EquipItemById(GetItemId(POS_SHIELD), GetUpgradeLevel(POS_SHIELD));
    }
}

// Takes the hand overlay off and puts it back on, so that what it covers is worked out afresh. The
// off-hand overlay is preferred when both are worn.
void CharShape::ReapplyHandOverlay() {
    const int position = IsSet(POS_OFFHAND_OVERLAY) ? POS_OFFHAND_OVERLAY
                         : IsSet(POS_WEAPON_OVERLAY) ? POS_WEAPON_OVERLAY
                                                     : -1;
    if (position < 0) {
        return;
    }
    // Must be read first, since UnequipItem clears the position.
    const std::uint16_t id = GetItemId(position);
    UnequipItem(GetPositionKind(position));
    EquipItemById(id, 0);
}

void CharShape::ReapplyShieldOverlay() {
    if (!IsSet(POS_SHIELD_OVERLAY)) {
        return;
    }
    const std::uint16_t id = GetItemId(POS_SHIELD_OVERLAY);
    RemoveSubItems(29);
    RemoveItemEffects(29);
    // Cleared before the shield is equipped, so the shield goes on as if uncovered; the overlay
    // then goes over it again.
    ClearPosition(POS_SHIELD_OVERLAY);
    if (!EquipItemById(GetItemId(POS_SHIELD), GetUpgradeLevel(POS_SHIELD))) {
        AttachToLink(LINK_SHIELD, nullptr, 10);
    }
    EquipItemById(id, 0);
}

// Clears the position of a kind and shows whatever should appear in its place: the covered item, a
// default part or an empty link. Kinds without a case return false, though their sub items and
// effects have been removed by then.
bool CharShape::UnequipItemModel(int kind) {
    RemoveSubItems(kind);
    RemoveItemEffects(kind);
    bool result = true;
    const auto restoreOffHand = [&]() {
        if (!EquipItemById(GetItemId(POS_SHIELD), GetUpgradeLevel(POS_SHIELD))) {
            AttachToLink(LINK_SHIELD, nullptr, 10);
        }
    };
    switch (kind) {
    case 1:
        ClearPosition(POS_HAT);
        result = false;
        // Under a hat overlay the visible hat belongs to the overlay, so just the record changes
        // and the result stays false.
        if (!IsSet(POS_HAT_OVERLAY)) {
            ApplyHatFlags(1);
            result = AttachToLink(LINK_HAT, nullptr, 1);
        }
        ShowLinkExtras(LINK_HAT, true);
        break;
    case 7:
    case 19:
    case 21: {
        const int part = EquipPartOfKind(kind);
        ClearPosition(kEquipParts[part].m_iArmourPosition);
        if (!m_aucForcedBare[part] && !IsSet(kEquipParts[part].m_iOverlayPosition)) {
            ApplyDefaultPart(part);
        }
        break;
    }
    case 8:
    case 20:
    case 22: {
        const int part = EquipPartOfKind(kind);
        // Comes before ClearPosition because it looks up the worn overlay. The clearing in turn
        // comes before the armour is equipped, or RecordAndPrepare would still find the part
        // covered.
        UndoOverlayHiding(part);
        ClearPosition(kEquipParts[part].m_iOverlayPosition);
        const int armour = kEquipParts[part].m_iArmourPosition;
        if (!EquipItemById(GetItemId(armour), GetUpgradeLevel(armour))) {
            ApplyDefaultPart(part);
        }
        break;
    }
    case 9:
        ClearPosition(POS_BACK);
        result = AttachToLink(LINK_BACK, nullptr, 9);
        ShowLinkExtras(LINK_BACK, true);
        break;
    case 10:
        ClearPosition(POS_SHIELD);
        if (!IsSet(POS_OFFHAND_OVERLAY)) {
            AttachToLink(LINK_SHIELD, nullptr, 10);
        }
        if (!IsSet(POS_SHIELD_OVERLAY)) {
            ReapplyHandOverlay();
        } else if (GetItemInfo(GetItemId(POS_SHIELD_OVERLAY)).GetEquipSlot() == 29) {
            ReapplyShieldOverlay();
        }
        break;
    case 11:
        ClearPosition(POS_OFFHAND_OVERLAY);
        restoreOffHand();
        break;
    case 12: {
        // Read before the position is cleared; afterwards the weapon could no longer be
        // identified.
        const bool twoPart = IsTwoPartWeapon(POS_WEAPON);
        ClearPosition(POS_WEAPON);
        if (!IsSet(POS_WEAPON_OVERLAY)) {
            AttachToLink(LINK_WEAPON, nullptr, 12);
        }
        const ItemInfo overlay = GetItemInfo(GetItemId(POS_WEAPON_OVERLAY));
        // A two-part weapon also fills the shield link, so that link and POS_SHIELD are emptied
        // with it, unless a weapon overlay of class 26 is worn.
        if (twoPart && (!IsSet(POS_WEAPON_OVERLAY) ||
                        overlay.GetItemClass() != kEquipCostumeWeaponClass)) {
            ClearPosition(POS_SHIELD);
            AttachToLink(LINK_SHIELD, nullptr, 10);
            RemoveItemEffects(10);
        }
        ReapplyHandOverlay();
        break;
    }
    case 13: {
        const bool twoPart = IsTwoPartWeapon(POS_WEAPON_OVERLAY);
        // While this position is set, equipping kind 12 records the weapon without showing it, so
        // it must be cleared before the covered weapon is put back.
        ClearPosition(POS_WEAPON_OVERLAY);
        if (!EquipItemById(GetItemId(POS_WEAPON), GetUpgradeLevel(POS_WEAPON))) {
            AttachToLink(LINK_WEAPON, nullptr, 12);
            if (twoPart) {
                AttachToLink(LINK_SHIELD, nullptr, 10);
                RemoveItemEffects(10);
            }
        }
        break;
    }
    case 17:
        ClearPosition(POS_WORLD_COS);
        result = AttachToLink(LINK_WORLD_COS, nullptr, 17);
        break;
    case 18:
        ClearPosition(POS_TAIL);
        result = AttachToLink(LINK_TAIL, nullptr, 18);
        ShowLinkExtras(LINK_TAIL, true);
        break;
    case 24:
        ClearPosition(POS_MOUTH);
        result = AttachToLink(LINK_MOUTH, nullptr, 24);
        break;
    case 25:
        ClearPosition(POS_MINI_CHEST);
        result = AttachToLink(LINK_CHEST, nullptr, 25);
        OnMiniMonsterRemoved(25);
        break;
    case 26:
        ClearPosition(POS_EYE);
        result = AttachToLink(LINK_EYE, nullptr, 26);
        break;
    case 27:
        ApplyHatFlags(1);
        result = AttachToLink(LINK_HAT, nullptr, 27);
        // The hat below is refused while this position is set, so it is cleared before POS_HAT is
        // equipped again.
        ClearPosition(POS_HAT_OVERLAY);
        ShowLinkExtras(LINK_HAT, true);
        if (IsSet(POS_HAT)) {
            EquipItemInfoById(GetItemId(POS_HAT));
        }
        break;
    case 28:
        ClearPosition(POS_MINI_CHEST_R);
        result = AttachToLink(LINK_CHEST_R, nullptr, 28);
        OnMiniMonsterRemoved(28);
        break;
    case 29:
        ClearPosition(POS_SHIELD_OVERLAY);
        // Equipping the shield is refused while the off-hand overlay is set, so both positions are
        // cleared before it is restored.
        ClearPosition(POS_OFFHAND_OVERLAY);
        restoreOffHand();
        break;
    default:
        return false;
    }
    return result;
}

// ---- change notice and the weapon trail's node -------------------------------------------

namespace {

// Counts the nested equips of one change; the outermost tells the char when it ends.
class EquipChangeScope {
public:
    EquipChangeScope(int& depth, const std::function<void()>& changed) : m_iDepth(depth), m_kChanged(changed) {
        ++m_iDepth;
    }
    ~EquipChangeScope() {
        if (--m_iDepth == 0 && m_kChanged) {
            m_kChanged();
        }
    }
    EquipChangeScope(const EquipChangeScope&) = delete;
    EquipChangeScope& operator=(const EquipChangeScope&) = delete;

private:
    int& m_iDepth;
    const std::function<void()>& m_kChanged;
};

// Searches depth first, testing an object before its children, and returns the first that carries
// text keys. Empty child slots arrive as null and are passed over.
NiAVObject* FirstWithTextKeys(NiAVObject* object) {
    if (!object) {
        return nullptr;
    }
    for (unsigned int i = 0; i < object->GetExtraDataCount(); ++i) {
        if (NiDynamicCast<NiTextKeyExtraData>(object->GetExtraDataAt(i))) {
            return object;
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* found = FirstWithTextKeys(node->GetAt(i))) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

// Entry point for equipping. EquipItemModel may come back here through EquipItemById to restore
// other parts, and those nested calls share this scope's notice.
bool CharShape::EquipItem(const Item* item) {
    const EquipChangeScope scope(m_iEquipDepth, m_kEquipmentChanged);
    return EquipItemModel(item);
}

bool CharShape::UnequipItem(int kind) {
    const EquipChangeScope scope(m_iEquipDepth, m_kEquipmentChanged);
    return UnequipItemModel(kind);
}

// Returns a borrowed pointer into the weapon link's subtree, or null when the link is absent or no
// item there has text keys. A later equip can detach that node.
NiAVObject* CharShape::FindWeaponTrailNode() const {
    NiNode* link = GetLink(LINK_WEAPON);
    if (!link) {
        return nullptr;
    }
    // The link's own keys (if any) are not an item's.
    for (unsigned int i = 0; i < link->GetArrayCount(); ++i) {
        if (NiAVObject* found = FirstWithTextKeys(link->GetAt(i))) {
            return found;
        }
    }
    return nullptr;
}

/*
 * Decodes and stores an actor's appearance bytes and shape record, binds plain pointers into its
 * body model, and shows or hides hair, face, eyes and link nodes. Storing a record here only
 * copies bytes; it changes nothing in the scene. The class id must be known before BindBody runs,
 * because it decides between the few links of a monster and the full player binding. Each bind
 * starts by forgetting the previous one, since the stored pointers do not keep the old model
 * alive.
 */
#include "actors/CharShape.h"

#include "actors/ActorModelCache.h"
#include "actors/CharSet.h"
#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "engine/core/NiNode.h"
#include "world/WdSceneSearch.h"

#include <cstring>

// Indexed by the Link enum, so the order is fixed: LINK_WEAPON is 12 and entry 12 is "Weapon".
const char* const CharShape::kLinkNames[kLinkCount] = {
    "HatAcc",        "HairLink",     "FaceLink",     "Eye",           "Mouth",
    "Chest",         "Chest_R",      "Back",         "TopLink",       "LeftShoulder",
    "RightShoulder", "Shield",       "Weapon",       "LeftBracelet",  "RightBracelet",
    "Belt",          "Tail",         "LeftShoesAcc", "RightShoesAcc", "LeftUpperArm",
    "RightUpperArm", "LeftThigh",    "RightThigh",   "LeftCalf",      "RightCalf",
    "World",         "World_Cos",
};

namespace {

// Equip kind of each record position.
constexpr int kShapePositionKinds[CharShape::kPositionCount] = {
    1, 24, 12, 7, 10, 19, 21, 22, 20, 8, 27, 28, 26, 11, 13, 9, 17, 18, 25, 29};

// Where a position's upgrade level lives: byte 40-42 and the high (true) or low nibble.
struct ShapeLevelSlot {
    int m_iPosition;
    std::size_t m_uiByte;
    bool m_bHigh;
};
constexpr ShapeLevelSlot kShapeLevelSlots[] = {
    {CharShape::POS_WEAPON, 40, true}, {CharShape::POS_BODY, 41, false},
    {CharShape::POS_SHIELD, 40, false}, {CharShape::POS_LEGS, 41, true},
    {CharShape::POS_BOOTS, 42, false},
};

const ShapeLevelSlot* ShapeFindLevelSlot(int position) {
    for (const ShapeLevelSlot& slot : kShapeLevelSlots) {
        if (slot.m_iPosition == position) {
            return &slot;
        }
    }
    return nullptr;
}

// FaceInfo.zrn: per class line (in this order) a male and a female pair of face model
// and face texture numbers from byte 34.
constexpr std::uint8_t kShapeFaceLines[6] = {1, 6, 11, 16, 21, 26};
constexpr std::size_t kShapeFaceFirst = 34;
constexpr std::uint8_t kShapeKeepNumber = 255;

// The seven links a monster or NPC model binds.
constexpr int kShapeMobLinks[] = {1, 5, 11, 12, 17, 18, 8};

} // namespace

// A record of zero bytes would read as item id 0 at each position, not as empty, so the reset has
// to write the empty ids.
CharShape::CharShape() {
    ResetShapeRecord();
}

// Only the effects need removing by hand: the links and body parts are plain pointers that the
// shape does not own, and the hair and face pointers release themselves.
CharShape::~CharShape() {
    for (int slot = 0; slot < kEffectSlotCount; ++slot) {
        RemoveItemEffects(slot);
    }
    RemoveAutoEffect(m_pkAutoLootEffect);
    RemoveAutoEffect(m_pkAutoUseEffect);
}

// Needs four readable bytes; null changes nothing. When the face row is missing or no face line
// matches the class line, the face model and texture numbers keep their earlier values.
void CharShape::SetAppearanceBytes(const std::uint8_t* bytes) {
    if (!bytes) {
        return;
    }
    std::memcpy(m_aucAppearance.data(), bytes, m_aucAppearance.size());
    // For a first byte of 0x84 the shift gives 33 and the mask leaves class 1, while bit 7 gives
    // gender 1.
    m_ucClassId = static_cast<std::uint8_t>(bytes[0] >> 2 & 0x1F);
    m_ucGender = static_cast<std::uint8_t>(bytes[0] >> 7 & 1);
    m_ucHairId = bytes[1];
    m_ucHairColor = bytes[2];
    m_ucFaceId = bytes[3];
    m_usMobId = 0xFFFF;
    const FaceInfoTab* faces = FaceInfoTab::GetInstance();
    const DataRow row = faces ? faces->GetRow(bytes[3]) : DataRow();
    const std::uint8_t line = ActorModelCache::GetClassLine(m_ucClassId);
    for (std::size_t i = 0; row && i < 6; ++i) {
        if (kShapeFaceLines[i] != line) {
            continue;
        }
        const std::size_t offset = kShapeFaceFirst + i * 4 + (m_ucGender == 1 ? 0 : 2);
        if (row.U8(offset) != kShapeKeepNumber) {
            m_ucFaceModelNumber = row.U8(offset);
        }
        if (row.U8(offset + 1) != kShapeKeepNumber) {
            m_ucFaceTextureNumber = row.U8(offset + 1);
        }
    }
}

// A copied record leaves the forced-bare flags and the mini slot kind as they were; only the null
// path clears those too.
void CharShape::SetShapeRecord(const std::uint8_t* record) {
    if (!record) {
        ResetShapeRecord();
        return;
    }
    std::memcpy(m_aucRecord.data(), record, kRecordSize);
}

void CharShape::ResetShapeRecord() {
    m_aucRecord.fill(0);
    // The ids fill bytes 0 to 39, so this loop leaves the zeroed level bytes 40 to 42 alone.
    for (int i = 0; i < kPositionCount; ++i) {
        m_aucRecord[2 * i] = 0xFF;
        m_aucRecord[2 * i + 1] = 0xFF;
    }
    m_aucForcedBare.fill(0);
    m_iMiniSlotKind = 0;
}

// Ids are stored low byte first: position 3 uses bytes 6 and 7, and 0x34, 0x12 there read as
// 0x1234.
std::uint16_t CharShape::GetItemId(int position) const {
    if (position < 0 || position >= kPositionCount) {
        return kNoItem;
    }
    return static_cast<std::uint16_t>(m_aucRecord[2 * position] |
                                      m_aucRecord[2 * position + 1] << 8);
}

void CharShape::SetItemAt(int position, std::uint16_t id) {
    if (position >= 0 && position < kPositionCount) {
        m_aucRecord[2 * position] = static_cast<std::uint8_t>(id);
        m_aucRecord[2 * position + 1] = static_cast<std::uint8_t>(id >> 8);
    }
}

std::uint8_t CharShape::GetUpgradeLevel(int position) const {
    return GetRecordLevel(m_aucRecord.data(), position);
}

std::uint8_t CharShape::GetRecordLevel(const std::uint8_t* record, int position) {
    const ShapeLevelSlot* slot = ShapeFindLevelSlot(position);
    if (!slot || !record) {
        return 0;
    }
    const std::uint8_t byte = record[slot->m_uiByte];
    // Two positions share a byte: 0x93 in byte 40 means weapon level 9 and shield level 3.
    return static_cast<std::uint8_t>(slot->m_bHigh ? byte >> 4 : byte & 0x0F);
}

// Positions without a level slot are ignored, which lets ClearPosition call this for any position.
// A level above 15 loses its upper bits, so 17 is stored as 1.
void CharShape::SetUpgradeLevel(int position, std::uint8_t level) {
    const ShapeLevelSlot* slot = ShapeFindLevelSlot(position);
    if (!slot) {
        return;
    }
    std::uint8_t& byte = m_aucRecord[slot->m_uiByte];
    const std::uint8_t nibble = static_cast<std::uint8_t>(level & 0x0F);
    // The neighbour's nibble must survive: setting weapon level 5 in 0x93 gives 0x53, with the
    // shield still at 3.
    byte = slot->m_bHigh ? static_cast<std::uint8_t>((byte & 0x0F) | nibble << 4)
                         : static_cast<std::uint8_t>((byte & 0xF0) | nibble);
}

int CharShape::GetPositionKind(int position) {
    return position >= 0 && position < kPositionCount ? kShapePositionKinds[position] : 0;
}

std::uint16_t CharShape::GetWeaponItem(std::uint8_t& level) const {
    level = GetUpgradeLevel(POS_WEAPON);
    return GetItemId(POS_WEAPON);
}

std::uint16_t CharShape::GetShieldItem(std::uint8_t& level) const {
    level = GetUpgradeLevel(POS_SHIELD);
    return GetItemId(POS_SHIELD);
}

std::int32_t CharShape::GetWeaponKind() const {
    // One overlay in either hand switches both lookups to the overlay positions, so the real
    // weapon under a lone off-hand overlay is not consulted.
    const bool plain = !IsSet(POS_OFFHAND_OVERLAY) && !IsSet(POS_WEAPON_OVERLAY);
    const ItemInfo weapon = GetItemInfo(GetItemId(plain ? POS_WEAPON : POS_WEAPON_OVERLAY));
    if (!weapon) {
        const ItemInfo shield = GetItemInfo(GetItemId(plain ? POS_SHIELD : POS_OFFHAND_OVERLAY));
        return shield && shield.GetWeaponKind() == 2 ? 30 : 0;
    }
    const std::uint32_t w = weapon.GetWeaponKind();
    const bool twoHanded = weapon.GetWeaponStyle() != 0;
    // The same class can give different results by style: class 5 yields 10 in one hand and 20 in
    // two, class 4 yields 10 or 70. Combinations that no test matches, such as a one-handed class
    // 16, end at 0.
    if (!twoHanded && (w == 1 || (w >= 4 && w <= 9) || w == 13)) {
        return 10;
    }
    if (twoHanded && (w == 1 || (w >= 5 && w <= 9) || w == 13 || w == 17 || w == 19 || w == 21)) {
        return 20;
    }
    if (w == 10) {
        return 40;
    }
    if (w == 3 || w == 11) {
        return 60;
    }
    if (twoHanded && w == 4) {
        return 70;
    }
    if (twoHanded && w == 16) {
        return 80;
    }
    return w == 18 ? 90 : 0;
}

bool CharShape::IsTwoPartWeapon(int position) const {
    const ItemInfo info = GetItemInfo(GetItemId(position));
    return info && (info.GetWeaponKind() == 17 || info.GetWeaponKind() == 18);
}

// --- body binding ---------------------------------------------------------------------

void CharShape::ForgetBinding() {
    m_pkBodyRoot = nullptr;
    // Plain pointers into the old model go with it.
    m_pkBodyFaceNode = nullptr;
    // The body eye node is not reset here; BindBody assigns it in both of its branches. The hair
    // parts and the face model are counted pointers and stay.
    m_pkFaceEyeNode = nullptr;
    m_apkLinks.fill(nullptr);
    m_apkCurrentParts.fill(nullptr);
    for (auto& part : m_aapkLevelParts) {
        for (NiAVObject*& level : part) {
            level = nullptr;
        }
    }
    // Clearing the map alone would drop only the shape's own references; the old tree would still
    // hold the nodes as children, so they are detached first.
    for (auto& [kind, node] : m_kSubItems) {
        if (node && node->GetParent()) {
            node->GetParent()->DetachChild(node);
        }
    }
    m_kSubItems.clear();
}

// A null root serves as an unbind: the links and parts come out null and the head height takes its
// default.
void CharShape::BindBody(NiAVObject* root) {
    ForgetBinding();
    m_pkBodyRoot = root;
    m_kGlow.SetTarget(root);
    const auto bindLink = [&](int index) {
        m_apkLinks[index] = root ? NiDynamicCast<NiNode>(root->GetObjectByName(kLinkNames[index]))
                                 : nullptr;
    };
    if (m_ucClassId == 0) {
        // The other links stay null from ForgetBinding, as do the body parts. Index 1 is
        // "HairLink", so the head height below also works for monsters.
        for (int index : kShapeMobLinks) {
            bindLink(index);
        }
        m_pkBodyEyeNode = nullptr;
    } else {
        for (int i = 0; i < kLinkCount; ++i) {
            bindLink(i);
        }
        if (auto* node = NiDynamicCast<NiNode>(root)) {
            WdFindObjectByName faces;
            faces.Find(node, "#Face");
            // Matches that are not nodes are skipped; the search ends at the first one that is.
            for (unsigned int i = 0; i < faces.GetCount() && !m_pkBodyFaceNode; ++i) {
                m_pkBodyFaceNode = NiDynamicCast<NiNode>(faces.GetAt(i));
            }
        }
        CharSet::PartTable parts{};
        // The level table is filled only when all levels bind. A partial result stays in the local
        // table, so GetLevelPart returns null for each part and level.
        if (CharSet::BindLevels(root, parts) == CharSet::kLevelCount) {
            for (int part = 0; part < 3; ++part) {
                for (int level = 0; level < 3; ++level) {
                    m_aapkLevelParts[part][level] = parts[part][level];
                }
                m_apkCurrentParts[part] = parts[part][0];
            }
        } else {
            // The result is not needed: a part that is not found simply leaves that current part
            // null.
            CharSet::BindWhole(root, parts);
            for (int part = 0; part < 3; ++part) {
                m_apkCurrentParts[part] = parts[part][0];
            }
        }
        m_pkBodyEyeNode = root ? NiDynamicCast<NiNode>(root->GetObjectByName("EyeShape")) : nullptr;
        if (m_pkBodyEyeNode) {
            m_pkBodyEyeNode->SetAppCulled(true);
        }
    }
    // World z is read once, so the value reflects the link's transform at the moment of binding
    // and does not follow later animation.
    m_fHeadHeight = m_apkLinks[LINK_HAIR] ? m_apkLinks[LINK_HAIR]->GetWorldTranslate().z
                                          : kDefaultHeadHeight;
}

void CharShape::SetHairPart(int index, NiAVObject* node) {
    if (index >= 0 && index < kHairPartCount) {
        m_aspHairParts[index] = node;
    }
}

void CharShape::SetFaceModel(NiAVObject* face, NiAVObject* faceEyeNode) {
    m_spFaceModel = face;
    m_pkFaceEyeNode = faceEyeNode;
}

// Bit 0 overrides the other bits and leaves the eye nodes untouched. Otherwise 0x84 shows hair
// part 1 and the face and hides the other hair parts and the eyes. The face-hidden flag is updated
// even when no face model is set.
void CharShape::ApplyHatFlags(std::uint8_t flags) {
    if (flags & 1) {
        for (NiAVObjectPtr& hair : m_aspHairParts) {
            if (hair) {
                hair->SetAppCulled(false);
            }
        }
        if (m_spFaceModel) {
            m_spFaceModel->SetAppCulled(false);
        }
        m_ucFaceHidden = 0;
        return;
    }
    for (int i = 0; i < kHairPartCount; ++i) {
        if (m_aspHairParts[i]) {
            m_aspHairParts[i]->SetAppCulled((flags & (1 << (i + 1))) == 0);
        }
    }
    for (NiAVObject* eye : {m_pkBodyEyeNode, m_pkFaceEyeNode}) {
        if (eye) {
            eye->SetAppCulled(true);
        }
    }
    if (flags & 0x80) {
        if (m_spFaceModel) {
            m_spFaceModel->SetAppCulled(false);
        }
        m_ucFaceHidden = 0;
    } else {
        if (m_spFaceModel) {
            m_spFaceModel->SetAppCulled(true);
        }
        m_ucFaceHidden = 1;
    }
}

void CharShape::SetLinkVisible(int index, bool visible) {
    if (NiNode* link = GetLink(index)) {
        link->SetAppCulled(!visible);
    }
}

void CharShape::ShowLinkExtras(int index, bool visible) {
    NiNode* link = GetLink(index);
    for (unsigned int i = 0; link && i < link->GetArrayCount(); ++i) {
        NiAVObject* child = link->GetAt(i);
        const char* name = child ? child->GetName() : nullptr;
        // Child slots can be empty, and a child without a name counts as an extra.
        if (child && !(name && std::strcmp(name, "EquipedNode") == 0)) {
            child->SetAppCulled(!visible);
        }
    }
}

void CharShape::DetachLinkChild(NiNode* node, const char* childName) {
    NiAVObject* child = node && childName ? node->GetObjectByName(childName) : nullptr;
    // The name search can return the start node itself, which must not be cut from its own parent.
    // A match may also lie deeper than a direct child, so it is detached from its actual parent.
    if (child && child != node && child->GetParent()) {
        child->GetParent()->DetachChild(child);
    }
}

// Equipment changes the server sends for a char: applied to the shape at once, held while
// an equipment hold lasts, or deferred while an attack or skill plays; and the mini-monster
// switches.
#include "actors/Char.h"
#include "data/Item.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"

namespace {

// The hands follow the weapon: a two-handed one or one of type 7 takes the second hand too.
constexpr std::uint32_t kEquipmentTypeRelink = 5;
constexpr std::uint32_t kEquipmentTypeSecondHand = 7;

// The groups during which ChangeEquipment defers a change; 300000 is the one the basic swings play
// in.
bool EquipmentIsAttackGroup(std::int32_t group) {
    return group == 300000 || group == 600000 || group == 700000;
}

} // namespace

// Gives the slot of a kind in the change sets, or -1 for a kind that is neither held nor deferred.
// Callers that loop over fixed kinds use the result unchecked, so those kinds must stay in kKinds.
int Char::EquipmentChangeSet::IndexOf(int kind) {
    for (int i = 0; i < 5; ++i) {
        if (kKinds[i] == kind) {
            return i;
        }
    }
    return -1;
}

void Char::EquipById(std::uint16_t id) {
    const ItemInfo info = GetItemInfo(id);
    if (info) {
        ChangeEquipment(static_cast<int>(info.GetEquipSlot()), id, 0, nullptr, false);
    }
}

void Char::EquipByIdWithUpgrade(std::uint16_t id, std::uint8_t value) {
    const ItemInfo info = GetItemInfo(id);
    if (info) {
        ChangeEquipment(static_cast<int>(info.GetEquipSlot()), id, value, nullptr, false);
    }
}

// The item itself reaches the shape only when the change is applied at once; a held or deferred
// change keeps just the id and the upgrade level.
void Char::EquipItem(const Item* item) {
    if (!item || !item->GetInfo()) {
        return;
    }
    const ItemInfo& info = item->GetInfo();
    const int kind = static_cast<int>(info.GetEquipSlot());
    ChangeEquipment(kind, item->GetItemId(), static_cast<std::uint8_t>(item->GetUpgradeLevel()),
                    item, false);
}

void Char::Unequip(int kind) {
    ChangeEquipment(kind, CharShape::kNoItem, 0, nullptr, true);
}

// The order of the checks decides where a change goes: a hold comes before the attack test, so a
// change made in a swing during a hold lands in set 0, not in set 1.
void Char::ChangeEquipment(int kind, std::uint16_t id, std::uint8_t value, const Item* item,
                           bool remove) {
    const int index = EquipmentChangeSet::IndexOf(kind);
    const auto record = [&](EquipmentChangeSet& set) {
        // Each kind has one entry, so the last change wins: an equip followed by a removal leaves
        // kNoItem with the remove flag set, and a later equip clears that flag again.
        set.m_ausIds[index] = remove ? CharShape::kNoItem : id;
        set.m_aucValues[index] = kind == 10 || kind == 12 ? value : 0;
        set.m_aucRemove[index] = remove ? 1 : 0;
        // A removal waits like an equip: otherwise it would never be applied.
        set.m_usPending = 1;
    };
    if (m_usEquipmentHold != 0xFFFF && index >= 0) {
        record(m_akEquipmentSets[0]);
        return;
    }
    // Kinds without a slot go straight to the shape, even during a hold or a swing, and the
    // current action is not replayed for them.
    if (index < 0) {
        if (remove) {
            m_kShape.UnequipItem(kind);
        } else {
            EquipNow(id, value, item);
        }
        return;
    }
    std::int32_t group = -1;
    GetActionCode(false, &group, nullptr);
    if (EquipmentIsAttackGroup(group)) {
        record(m_akEquipmentSets[1]);
        // A shield item keeps its value while deferred only when of a weapon-like type.
        const std::uint32_t type = item ? item->GetInfo().GetWeaponKind() : 0;
        if (item && kind == 10 && type != kEquipmentTypeRelink && type != kEquipmentTypeSecondHand) {
            m_akEquipmentSets[1].m_aucValues[index] = 0;
        }
        return;
    }
    if (remove) {
        m_kShape.UnequipItem(kind);
    } else {
        EquipNow(id, value, item);
        const ItemInfo info = GetItemInfo(id);
        if (kind == 10 || kind == 12) {
            if (info.GetWeaponStyle() != 0 || info.GetWeaponKind() == kEquipmentTypeSecondHand) {
                m_kShape.RefreshSecondHand();
            }
        } else if (kind == 29) {
            m_kShape.RefreshSecondHand();
        }
    }
    ReplayCurrentAction();
    // A weapon or shield still deferred from before is dropped, or ApplyDeferredEquipment would
    // later put it over the newer one.
    ClearDeferredHands();
}

void Char::EquipNow(std::uint16_t id, std::uint8_t value, const Item* item) {
    if (item) {
        m_kShape.EquipItem(item);
    } else {
        m_kShape.EquipItemById(id, value);
    }
}

void Char::ClearDeferredHands() {
    EquipmentChangeSet& set = m_akEquipmentSets[1];
    for (int kind : {10, 12}) {
        const int index = EquipmentChangeSet::IndexOf(kind);
        // The value may stay as it is, because an entry with kNoItem is skipped when the set is
        // applied.
        set.m_ausIds[index] = CharShape::kNoItem;
        set.m_aucRemove[index] = 0;
    }
    set.m_usPending = 0;
}

// Ends the hold: removals go first, then the recorded equips, and last the hold is released so
// that later changes reach the shape again. Without a hold, set 0 is left untouched.
void Char::ApplyHeldEquipment() {
    if (m_usEquipmentHold == 0xFFFF) {
        return;
    }
    EquipmentChangeSet& set = m_akEquipmentSets[0];
    for (int i = 0; i < 5; ++i) {
        if (set.m_aucRemove[i]) {
            m_kShape.UnequipItem(EquipmentChangeSet::kKinds[i]);
        }
        // Applied once: the next hold starts clean.
        set.m_aucRemove[i] = 0;
    }
    if (set.m_usPending == 1) {
        // Weapon (12) before shield (10), then the overlays 13, 11 and 29.
        for (int kind : {12, 10, 13, 11, 29}) {
            const int index = EquipmentChangeSet::IndexOf(kind);
            if (set.m_ausIds[index] != CharShape::kNoItem) {
                m_kShape.EquipItemById(set.m_ausIds[index], set.m_aucValues[index]);
            }
            set.m_ausIds[index] = CharShape::kNoItem;
            set.m_aucValues[index] = 0;
        }
    }
    set.m_usPending = 0;
    m_usEquipmentHold = 0xFFFF;
}

// Does not look at the playing action itself, so the caller has to choose the moment when the
// swing or skill is over.
void Char::ApplyDeferredEquipment() {
    EquipmentChangeSet& set = m_akEquipmentSets[1];
    if (!set.m_usPending) {
        return;
    }
    // All removals come before the first equip. A removed kind holds kNoItem, so the second loop
    // passes over it.
    for (int i = 0; i < 5; ++i) {
        if (set.m_aucRemove[i]) {
            m_kShape.UnequipItem(EquipmentChangeSet::kKinds[i]);
        }
    }
    for (int kind : {12, 10, 13, 11, 29}) {
        const int index = EquipmentChangeSet::IndexOf(kind);
        const std::uint16_t id = set.m_ausIds[index];
        if (id == CharShape::kNoItem) {
            continue;
        }
        m_kShape.EquipItemById(id, set.m_aucValues[index]);
        const ItemInfo info = GetItemInfo(id);
        // Weapons and kind 29 always refresh the second hand, a shield-slot item only when its
        // weapon kind is 5 or 7.
        if (kind == 12 || kind == 29 ||
            (kind == 10 && (info.GetWeaponKind() == kEquipmentTypeRelink ||
                            info.GetWeaponKind() == kEquipmentTypeSecondHand))) {
            m_kShape.RefreshSecondHand();
        }
    }
    // The loops leave the entries in place, so the whole set is replaced to keep them from being
    // applied again.
    set = EquipmentChangeSet();
}

// Plays the running action anew from its group and sub. Returns false and changes nothing without
// an actor manager, while riding, under an overlay code or when no group is set.
bool Char::ReplayCurrentAction() {
    if (!m_spActorManager || IsRiding()) {
        return false;
    }
    std::int32_t group = -1;
    std::int32_t sub = -1;
    GetActionCode(false, &group, &sub);
    if (m_iOverlayCode != kNoCode || group < 0) {
        return false;
    }
    // The full code is rebuilt the same way as in GetAttackCodeForKind: group 300000 with sub 1000
    // adds 301000 to the MakeActionCode part.
    return PlayAction(MakeActionCode(group, sub) + group + sub, false, false);
}

void Char::SetShapeToggleA(std::uint8_t value) {
    m_kShape.SetAutoLootFlag(value != 0);
    m_kShape.RefreshAutoLootEffect(value != 0);
}

void Char::SetShapeToggleB(std::uint8_t value) {
    m_kShape.SetAutoUseFlag(value != 0);
    m_kShape.RefreshAutoUseEffect(value != 0);
}

// Both options drive one shape toggle, so each setter looks at the two together: switching this
// one off while the other is 1 leaves the toggle on.
void Char::SetToggleOptionA(std::uint8_t value) {
    m_aucToggleOptions[0] = value;
    SetShapeToggleB(m_aucToggleOptions[0] != 0 || m_aucToggleOptions[1] != 0 ? 1 : 0);
}

void Char::SetToggleOptionB(std::uint8_t value) {
    m_aucToggleOptions[1] = value;
    SetShapeToggleB(m_aucToggleOptions[0] != 0 || m_aucToggleOptions[1] != 0 ? 1 : 0);
}

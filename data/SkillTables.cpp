/*
 * Gives the skill and item-action tables their indexes and the rest of the program free functions
 * to read them. LoadSkillTables fills the four skill tables, and the lookups then go through each
 * table's single instance, giving an empty row or 0 when there is none. Active skills are found by
 * id or through a name map, item actions through a map from id to row number, and active skill
 * views by scanning the rows for a name. Callers test the returned row before relying on its
 * fields.
 */
#include "data/SkillTables.h"

bool ActSkillInfoTab::BuildIndex() {
    if (!IIDTableBase::BuildIndex()) {
        return false;
    }
    m_kNames.clear();
    for (std::uint32_t i = 0; i < GetRowCount(); ++i) {
        const ActiveSkillInfo row = GetRow(i);
        // emplace leaves an existing key alone, so of two rows with the same name the earlier one
        // stays.
        m_kNames.emplace(std::string(row.GetIndexName()), row);
    }
    return true;
}

void ActSkillInfoTab::ClearIndex() {
    IIDTableBase::ClearIndex();
    m_kNames.clear();
}

ActiveSkillInfo ActSkillInfoTab::FindByName(std::string_view name) const {
    const auto found = m_kNames.find(std::string(name));
    return found == m_kNames.end() ? ActiveSkillInfo() : found->second;
}

namespace {

constexpr const char* kSkillTableFiles[] = {
    "ResSystem\\ActiveSkill.zrn",
    "ResSystem\\ActiveSkillView.zrn",
    "ResSystem\\PassiveSkill.zrn",
    "ResSystem\\PassiveSkillView.zrn",
};

} // namespace

std::span<const char* const> GetSkillTableFiles() {
    return kSkillTableFiles;
}

bool LoadSkillTables() {
    // The && chain stops at the first table that fails: the later ones are not read, and nothing
    // here unloads the earlier ones.
    return ActSkillInfoTab::Load(kSkillTableFiles[0]) &&
           ActSkillViewInfoTab::Load(kSkillTableFiles[1]) &&
           PasSkillInfoTab::Load(kSkillTableFiles[2]) &&
           PasSkillViewInfoTab::Load(kSkillTableFiles[3]);
}

ActiveSkillInfo GetActiveSkillInfo(std::uint16_t id) {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    return table ? table->GetRowById(id) : ActiveSkillInfo();
}

std::uint32_t GetActiveSkillRowCount() {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

ActiveSkillViewInfo FindActSkillViewInfoByName(std::string_view name) {
    const ActSkillViewInfoTab* table = ActSkillViewInfoTab::GetInstance();
    if (!table || name.empty()) {
        return {};
    }
    // A linear scan that compares strings, so each call costs up to the whole table.
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ActiveSkillViewInfo row = table->GetRow(i);
        // A row without a byte at offset 2 has no name to compare and is passed over.
        if (row.Has(2, 1) && row.GetIndexName() == name) {
            return row;
        }
    }
    return {};
}

SkillProjectileView ReadSkillProjectileView(const ActiveSkillViewInfo& row) {
    using View = SkillProjectileView;
    View view;
    if (!row) {
        return view;
    }
    // Just the value 1 marks a projectile; 0, 2 or -1 all give false.
    view.m_bProjectile = row.I32(View::kProjectile) == 1;
    view.m_uiSpeed = row.U32(View::kSpeed);
    view.m_kEffect = std::string(row.Text(View::kEffect, View::kNameSize));
    view.m_kSound = std::string(row.Text(View::kSound, View::kNameSize));
    view.m_kHitEffect = std::string(row.Text(View::kHitEffect, View::kNameSize));
    view.m_uiAimKind = row.U32(View::kAimKind);
    view.m_kHitSound = std::string(row.Text(View::kHitSound, View::kNameSize));
    return view;
}

bool IsMiniRoomSkill(std::uint16_t id) {
    const ActiveSkillViewInfo row = FindActSkillViewInfoByName("MiniRoomSkill");
    // The row is tested first, so a missing row matches no id, not even 0.
    return row && row.GetId() == id;
}

bool ItemActionTab::BuildIndex() {
    m_kIds.clear();
    for (std::uint32_t i = 0; i < GetRowCount(); ++i) {
        const ItemActionInfo row = GetRow(i);
        if (row.Has(0, 2)) {
            // The map keeps the row's position i, not a running count, so FindById still reaches
            // the right row after short rows were skipped.
            m_kIds.emplace(row.GetId(), i);
        }
    }
    return true;
}

void ItemActionTab::ClearIndex() {
    m_kIds.clear();
}

ItemActionInfo ItemActionTab::FindById(std::uint16_t id) const {
    const auto found = m_kIds.find(id);
    return found == m_kIds.end() ? ItemActionInfo() : GetRow(found->second);
}

ItemActionInfo FindItemAction(std::uint16_t id) {
    const ItemActionTab* table = ItemActionTab::GetInstance();
    return table ? table->FindById(id) : ItemActionInfo();
}

std::uint32_t GetItemActionRowCount() {
    const ItemActionTab* table = ItemActionTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

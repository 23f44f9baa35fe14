/*
 * Turns plain descriptions of abnormal states into the bytes of three related tables. Each
 * description of a state yields one row in the state table and one in the view table, while
 * sub-states come from a list of their own. The row makers place fields at fixed offsets and can
 * be used alone; the build function feeds their rows to one writer per table.
 */
#include "tools/zrn/AbStateTableWriter.h"

#include "data/AbStateRows.h"
#include "data/ItemTables.h"

namespace {
constexpr std::size_t kAbStateRowSize = 560;
constexpr std::size_t kAbStateViewRowSize = 564;
} // namespace

ZrnRowBuilder MakeAbStateRow(const AbStateDesc& desc) {
    ZrnRowBuilder row(kAbStateRowSize);
    // The 16-bit key is widened, as its field in the row takes 32 bits.
    row.U16(AbStateRow::kId, desc.m_usId)
        .Text(AbStateRow::kName, AbStateRow::kNameSize, desc.m_kName)
        .U32(AbStateRow::kKey, desc.m_usKey)
        .Text(AbStateRow::kSubName, AbStateRow::kNameSize, desc.m_kSubName)
        .U32(AbStateRow::kMessageKind, desc.m_uiMessageKind)
        .U32(AbStateRow::kSecondKind, desc.m_uiSecondKind)
        .U8(AbStateRow::kHide, desc.m_ucHide);
    return row;
}

ZrnRowBuilder MakeAbStateViewRow(const AbStateDesc& desc) {
    ZrnRowBuilder row(kAbStateViewRowSize);
    const std::size_t name = AbStateViewRow::kNameSize;
    // The state's name goes in twice, at the name field and again at offset 70. The last byte,
    // just behind the 32-bit display group, is a constant 1.
    row.U16(AbStateViewRow::kId, desc.m_usId)
        .Text(AbStateViewRow::kName, name, desc.m_kName)
        .Text(38, name, desc.m_kIcon)
        .Text(70, 32, desc.m_kName)
        .Text(AbStateViewRow::kStartEffect, name, desc.m_kStartEffect)
        .Text(AbStateViewRow::kKeepEffect, name, desc.m_kKeepEffect)
        .Text(AbStateViewRow::kEndEffect, name, desc.m_kEndEffect)
        .U8(AbStateViewRow::kRestart, desc.m_ucRestart)
        .U32(AbStateViewRow::kTint, desc.m_uiTint)
        .Text(AbStateViewRow::kAction, name, desc.m_kAction)
        .Text(AbStateViewRow::kCategory, AbStateViewRow::kCategorySize, desc.m_kCategory)
        .U8(AbStateViewRow::kViewFlag, '+')
        .U32(AbStateViewRow::kDisplayGroup, desc.m_uiDisplayGroup)
        .U8(AbStateViewRow::kDisplayGroup + 4, 1);
    return row;
}

ZrnRowBuilder MakeSubAbStateRow(std::uint16_t id, const SubAbStateDesc& desc) {
    ZrnRowBuilder row(SubAbStateRow::kRowSize);
    row.U16(0, id)
        .Text(SubAbStateRow::kName, SubAbStateRow::kNameSize, desc.m_kName)
        .I32(SubAbStateRow::kLevel, desc.m_iLevel)
        .U32(SubAbStateRow::kType, desc.m_uiType)
        .U32(SubAbStateRow::kDuration, desc.m_uiDurationMs)
        .U32(SubAbStateRow::kRate, 1000);
    std::size_t at = SubAbStateRow::kPairs;
    // Pairs beyond kPairCount are left out without an error. Each takes eight bytes, an unsigned
    // half and then a signed one, so the third starts at kPairs + 16.
    for (std::size_t i = 0; i < desc.m_kPairs.size() && i < SubAbStateRow::kPairCount; ++i) {
        row.U32(at, desc.m_kPairs[i].first).I32(at + 4, desc.m_kPairs[i].second);
        at += 8;
    }
    return row;
}

AbStateTables BuildAbStateTables(const std::vector<AbStateDesc>& states,
                                 const std::vector<SubAbStateDesc>& subStates) {
    ZrnWriter stateWriter(AbnormalStateInfoTab::kTableId);
    ZrnWriter viewWriter(AbnormalStateViewInfoTab::kTableId);
    ZrnWriter subWriter(SubAbStateInfoTab::kTableId);
    // One pass fills both tables, which keeps their rows in the same order.
    for (const AbStateDesc& desc : states) {
        stateWriter.AddRow(MakeAbStateRow(desc));
        viewWriter.AddRow(MakeAbStateViewRow(desc));
    }
    // Sub-state ids are positions in the list, counted from 1, so reordering the list renumbers
    // the rows.
    std::uint16_t id = 1;
    for (const SubAbStateDesc& desc : subStates) {
        subWriter.AddRow(MakeSubAbStateRow(id++, desc));
    }
    return {stateWriter.Build(), viewWriter.Build(), subWriter.Build()};
}

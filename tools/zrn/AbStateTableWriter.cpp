#include "tools/zrn/AbStateTableWriter.h"

#include "data/AbStateRows.h"
#include "data/ItemTables.h"

namespace {
constexpr std::size_t kAbStateRowSize = 560;
constexpr std::size_t kAbStateViewRowSize = 564;
} // namespace

ZrnRowBuilder MakeAbStateRow(const AbStateSpec& spec) {
    ZrnRowBuilder row(kAbStateRowSize);
    row.U16(AbStateRow::kId, spec.m_usId)
        .Text(AbStateRow::kName, AbStateRow::kNameSize, spec.m_kName)
        .U32(AbStateRow::kKey, spec.m_usKey)
        .Text(AbStateRow::kSubName, AbStateRow::kNameSize, spec.m_kSubName)
        .U32(AbStateRow::kMessageKind, spec.m_uiMessageKind)
        .U32(AbStateRow::kSecondKind, spec.m_uiSecondKind)
        .U8(AbStateRow::kHide, spec.m_ucHide);
    return row;
}

ZrnRowBuilder MakeAbStateViewRow(const AbStateSpec& spec) {
    ZrnRowBuilder row(kAbStateViewRowSize);
    const std::size_t name = AbStateViewRow::kNameSize;
    row.U16(AbStateViewRow::kId, spec.m_usId)
        .Text(AbStateViewRow::kName, name, spec.m_kName)
        .Text(38, name, spec.m_kIcon)
        .Text(70, 32, spec.m_kName)
        .Text(AbStateViewRow::kStartEffect, name, spec.m_kStartEffect)
        .Text(AbStateViewRow::kKeepEffect, name, spec.m_kKeepEffect)
        .Text(AbStateViewRow::kEndEffect, name, spec.m_kEndEffect)
        .U8(AbStateViewRow::kRestart, spec.m_ucRestart)
        .U32(AbStateViewRow::kTint, spec.m_uiTint)
        .Text(AbStateViewRow::kAction, name, spec.m_kAction)
        .Text(AbStateViewRow::kCategory, AbStateViewRow::kCategorySize, spec.m_kCategory)
        .U8(AbStateViewRow::kViewFlag, '+')
        .U32(AbStateViewRow::kDisplayGroup, spec.m_uiDisplayGroup)
        .U8(AbStateViewRow::kDisplayGroup + 4, 1);
    return row;
}

ZrnRowBuilder MakeSubAbStateRow(std::uint16_t id, const SubAbStateSpec& spec) {
    ZrnRowBuilder row(SubAbStateRow::kRowSize);
    row.U16(0, id)
        .Text(SubAbStateRow::kName, SubAbStateRow::kNameSize, spec.m_kName)
        .I32(SubAbStateRow::kLevel, spec.m_iLevel)
        .U32(SubAbStateRow::kType, spec.m_uiType)
        .U32(SubAbStateRow::kDuration, spec.m_uiDurationMs)
        .U32(SubAbStateRow::kRate, 1000);
    std::size_t at = SubAbStateRow::kPairs;
    for (std::size_t i = 0; i < spec.m_kPairs.size() && i < SubAbStateRow::kPairCount; ++i) {
        row.U32(at, spec.m_kPairs[i].first).I32(at + 4, spec.m_kPairs[i].second);
        at += 8;
    }
    return row;
}

AbStateTables BuildAbStateTables(const std::vector<AbStateSpec>& states,
                                 const std::vector<SubAbStateSpec>& subStates) {
    ZrnWriter stateWriter(AbnormalStateInfoTab::kTableId);
    ZrnWriter viewWriter(AbnormalStateViewInfoTab::kTableId);
    ZrnWriter subWriter(SubAbStateInfoTab::kTableId);
    for (const AbStateSpec& spec : states) {
        stateWriter.AddRow(MakeAbStateRow(spec));
        viewWriter.AddRow(MakeAbStateViewRow(spec));
    }
    std::uint16_t id = 1;
    for (const SubAbStateSpec& spec : subStates) {
        subWriter.AddRow(MakeSubAbStateRow(id++, spec));
    }
    return {stateWriter.Build(), viewWriter.Build(), subWriter.Build()};
}

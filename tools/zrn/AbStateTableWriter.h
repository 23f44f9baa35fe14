#pragma once
// Rows of the three abnormal-state tables (AbState.zrn, AbStateView.zrn, SubAbState.zrn)
// in the layout the client reads, for the demo data and the tests' fixtures.

#include "tools/zrn/ZrnWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct AbStateDesc {
    std::uint16_t m_usId = 0;
    std::uint16_t m_usKey = 0;
    std::string m_kName;
    // The sub-state name ("-" for none).
    std::string m_kSubName = "-";
    // The view: "BUFF", "DEBUFF" or another category; effects and action ("-" none).
    std::string m_kCategory = "BUFF";
    std::string m_kStartEffect = "-";
    std::string m_kKeepEffect = "-";
    std::string m_kEndEffect = "-";
    std::string m_kAction = "-";
    std::uint32_t m_uiTint = 0;
    std::uint8_t m_ucRestart = 0;
    std::uint32_t m_uiMessageKind = 0;
    std::uint32_t m_uiSecondKind = 0;
    std::uint8_t m_ucHide = 0;
    std::uint32_t m_uiDisplayGroup = 1;
    std::string m_kIcon = "AbState01";
};

struct SubAbStateDesc {
    std::string m_kName;
    std::int32_t m_iLevel = 1;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiDurationMs = 0;
    std::vector<std::pair<std::uint32_t, std::int32_t>> m_kPairs;
};

ZrnRowBuilder MakeAbStateRow(const AbStateDesc& desc);
ZrnRowBuilder MakeAbStateViewRow(const AbStateDesc& desc);
ZrnRowBuilder MakeSubAbStateRow(std::uint16_t id, const SubAbStateDesc& desc);

// The three tables' files, built.
struct AbStateTables {
    std::vector<std::uint8_t> m_kStates;
    std::vector<std::uint8_t> m_kViews;
    std::vector<std::uint8_t> m_kSubStates;
};
AbStateTables BuildAbStateTables(const std::vector<AbStateDesc>& states,
                                 const std::vector<SubAbStateDesc>& subStates);

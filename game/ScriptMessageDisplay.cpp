/*
 * Turns a script message row into a self-contained display plan, or into nothing when the row
 * cannot be shown. The refusals come before text, time and colour are filled in, so a returned
 * plan is complete for its kind. The row lookup scans the table from the start and gives an empty
 * row when the table is absent, which the planner refuses in turn.
 */
#include "game/ScriptMessageDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kScriptMsgRedAt = 550;
constexpr std::size_t kScriptMsgTimeAt = 554;

} // namespace

std::uint32_t ScriptMessagePlan::GetRgba() const {
    std::uint32_t uiRgba = 0;
    for (float fPart : m_afColour) {
        // Clamping keeps each part within one byte, so the shifts cannot mix channels. Rounding
        // takes 0.5 to 128, and {1, 0.5, 0, 1} packs to 0xFF8000FF.
        const auto uiByte = static_cast<std::uint32_t>(std::lround(std::clamp(fPart, 0.0f, 1.0f) * 255.0f));
        uiRgba = uiRgba << 8 | uiByte;
    }
    return uiRgba;
}

std::optional<ScriptMessagePlan> PlanScriptMessage(const ScriptMsg& kRow, const char* pcText,
                                                   std::uint16_t usHandle) {
    if (!kRow) {
        return std::nullopt;
    }
    ScriptMessagePlan kPlan;
    kPlan.m_uiKind = kRow.GetDisplayKind();
    if (kPlan.m_uiKind > ScriptMessagePlan::KIND_BOX_ANNOUNCE) {
        return std::nullopt;
    }
    if (kPlan.m_uiKind == ScriptMessagePlan::KIND_BALLOON && usHandle == ScriptMessagePlan::kNoHandle) {
        return std::nullopt;
    }
    if (kPlan.m_uiKind == ScriptMessagePlan::KIND_FACE_DIALOG) {
        const FaceCutMsg kFace = FindFaceCutMsgByName(kRow.GetIndexName());
        if (!kFace) {
            return std::nullopt;
        }
        kPlan.m_kFace = std::string(kFace.GetFaceName());
        kPlan.m_bFaceFlag = kFace.IsFlagSet();
    }
    kPlan.m_kText = pcText && *pcText ? std::string(pcText) : std::string(kRow.GetText());
    const std::uint32_t uiMs = kRow.U32(kScriptMsgTimeAt);
    // The division is on integers: 2500 gives 2.0 and 1 to 999 give 0.0; only an exact 0 selects
    // the long time.
    kPlan.m_fSeconds = static_cast<float>(uiMs == 0 ? ScriptMessagePlan::kForeverSeconds : uiMs / 1000);
    for (std::size_t i = 0; i < 3; ++i) {
        kPlan.m_afColour[i] = static_cast<float>(kRow.U8(kScriptMsgRedAt + i)) / 255.0f;
    }
    kPlan.m_afColour[3] = 1.0f;
    kPlan.m_bClear = kPlan.m_uiKind == ScriptMessagePlan::KIND_ANNOUNCE2;
    kPlan.m_usHandle = usHandle;
    return kPlan;
}

ScriptMsg FindScriptMsgById(std::uint16_t usId) {
    const ScriptMsgTab* pkTable = ScriptMsgTab::GetInstance();
    if (!pkTable) {
        return {};
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const ScriptMsg kRow = pkTable->GetRow(i);
        if (kRow && kRow.GetId() == usId) {
            return kRow;
        }
    }
    return {};
}

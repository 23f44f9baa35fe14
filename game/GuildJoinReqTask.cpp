/*
 * Runs one guild join request from name to answer. A name set with SetGuildName before the first
 * tick goes out straight from OnStart; otherwise OnStart opens an input box and OnMessage sends
 * what was entered. OnPacket looks the reply's code up in the row table and shows the matching
 * text. m_acName links these steps: it is both the request body and the name put into the answer
 * text.
 */
#include "game/GuildJoinReqTask.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"
#include "game/ItemServices.h"
#include "ui/DialogLayout.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"

#include <cstring>

namespace {

constexpr std::int32_t kBoxStyle = 1;

struct JoinRow {
    std::uint16_t m_usCode;
    GuildJoinReqTask::JoinAnswer m_kAnswer;
};

// 3282, for example, shows a table 1 text in a box with the guild name, 7122 a table 2 text as a
// plain system line.
constexpr JoinRow kJoinRows[] = {
    {3280, {1, 0x7DDDB5F7, true, false}}, {3281, {1, 0x7DDDB5F7, true, false}},
    {3283, {1, 0x7DDDB5F7, true, false}}, {3282, {1, 0x2A140234, true, true}},
    {3284, {1, 0xC4C9EA1F, true, false}}, {3285, {1, 0xBDBBBE16, true, true}},
    {3286, {1, 0xB1DBBE52, true, false}}, {6352, {2, 0x6ECEA7F9, true, true}},
    {7112, {2, 0xF68B4770, true, false}}, {7120, {2, 0x55F0B0D4, true, false}},
    {7122, {2, 0x08597E70, false, false}}, {7257, {2, 0x7FE7AEF4, false, false}},
    {7258, {2, 0xD388523C, false, false}},
};

} // namespace

GuildJoinReqTask::GuildJoinReqTask() = default;

GuildJoinReqTask::~GuildJoinReqTask() {
    // The box may outlive the task through another reference, so its link back is cleared.
    if (m_spInput) {
        m_spInput->SetParentTarget(nullptr);
    }
}

void GuildJoinReqTask::SetGuildName(const char* pcName) {
    m_acName.fill(0);
    if (pcName) {
        // The array has 21 bytes and at most 20 are copied, so the last one stays 0 and ends the
        // string.
        std::strncpy(m_acName.data(), pcName, kNameSize);
    }
}

GuildJoinReqTask::JoinAnswer GuildJoinReqTask::AnswerOf(std::uint16_t usCode) {
    for (const JoinRow& kRow : kJoinRows) {
        if (kRow.m_usCode == usCode) {
            return kRow.m_kAnswer;
        }
    }
    // Table 0 makes OnPacket show no text for an unknown code.
    return {};
}

void GuildJoinReqTask::SendJoin() {
    std::array<std::uint8_t, kNameSize> body{};
    std::memcpy(body.data(), m_acName.data(), kNameSize);
    NetMgr::Instance().SendToWorld(29, 9, body.data(), kNameSize);
}

void GuildJoinReqTask::OnStart() {
    if (m_acName[0] != '\0') {
        SendJoin();
        return;
    }
    InputBox* pkBox = InputBox::New();
    m_spInput = pkBox;
    if (pkBox) {
        pkBox->SetText(TextData::GetText(kPromptText));
        CenterOnScreen(pkBox);
        pkBox->SetParentTarget(this);
    }
}

void GuildJoinReqTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (uiId != InputBox::MSG_INPUT_ANSWER || !pvData) {
        return;
    }
    const auto& kAnswer = *static_cast<const InputBoxAnswer*>(pvData);
    // A nonzero result ends the task with nothing sent.
    if (kAnswer.m_iResult != 0) {
        SetState(STATE_DONE);
        return;
    }
    m_acName.fill(0);
    if (kAnswer.m_pcText) {
        std::strncpy(m_acName.data(), kAnswer.m_pcText, kEnteredMax);
    }
    SendJoin();
}

bool GuildJoinReqTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                const void* pvPayload) {
    if (iDepartment != 29 || iCommand != 10) {
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(pvPayload);
    // The code follows the 20 name bytes, so 22 bytes are needed; a shorter reply shows no text
    // but is still taken.
    if (p && iLength >= static_cast<std::int32_t>(kNameSize + 2)) {
        // Low byte first: D0 0C gives 0x0CD0 = 3280.
        const JoinAnswer kAnswer = AnswerOf(static_cast<std::uint16_t>(p[kNameSize] | p[kNameSize + 1] << 8));
        const char* pcText = kAnswer.m_ucTable == 1   ? TextData::GetText(kAnswer.m_uiText)
                             : kAnswer.m_ucTable == 2 ? TextData2::GetText(kAnswer.m_uiText)
                                                      : nullptr;
        if (pcText) {
            const std::string kText =
                kAnswer.m_bWithName ? FormatChecked(pcText, {m_acName.data()}) : std::string(pcText);
            if (kAnswer.m_bBox) {
                // The text goes in as an argument, so a percent sign in it is not read as a
                // format.
                ShowMsgBox(kBoxStyle, "%s", {kText.c_str()});
            } else if (GameFrameWork* pkGame = GameFrameWork::Find()) {
                pkGame->ShowSystemMessage(kText.c_str());
            }
        }
    }
    // The slot may be empty, and calling an empty std::function throws.
    const auto& inDice = GetItemServices().m_kIsInDiceGame;
    if (inDice && inDice()) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowSystemMessage(TextData::GetText(kDiceGameText));
        }
        // Returning before SetState keeps the task in the tree.
        return true;
    }
    SetState(STATE_DONE);
    return true;
}

// The academy's member list and the task that feeds the academy selection window.

#include "windows/guild/GuildAcademyTask.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildTask.h"

#include <cstring>

// These counted references keep the tasks alive; OnFinish clears the first and Release the second.
NiPointer<GuildAcademyMemberTask> GuildAcademyMemberTask::ms_spInstance;
NiPointer<GuildAcademySelectTask> GuildAcademySelectTask::ms_spInstance;

namespace {

constexpr std::uint16_t kMemberDepartment = 38;
constexpr std::uint16_t kMemberSelectListRequest = 11;
constexpr std::uint16_t kMemberListRequest = 13;
constexpr std::size_t kMemberNameSize = 20;

struct MemberResultText {
    std::int32_t m_iCommand;
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    bool m_bThird = false;
};
// A row matches on command and result together, and the flag sends the lookup to TextData3:
// command 139 with result 12718 shows 0x12E2E258 from there. A result without a row shows nothing.
constexpr MemberResultText kMemberResultTexts[] = {
    {34, 6065, 0x7DB6D5CB}, {34, 6066, 0x1D2F7C72}, {34, 6067, 0x0F0C3E24}, {34, 6068, 0x277C607E},
    {34, 6069, 0xCEF8D8D4}, {34, 6070, 0x38664AF3}, {34, 6071, 0x23542449},
    {139, 12713, 0x7DB6D5CB}, {139, 12714, 0x1D2F7C72}, {139, 12715, 0x0F0C3E24}, {139, 12716, 0x277C607E},
    {139, 12717, 0xCEF8D8D4}, {139, 12718, 0x12E2E258, true}, {139, 12719, 0x23542449},
    {139, 12720, 0x5C5D43D2, true}, {139, 12721, 0x68702AC6, true},
};
constexpr std::uint32_t kMemberJoinedText = 0xAAED2111;
constexpr std::uint32_t kMemberLeftText = 0xCCEDD5FF;
constexpr std::uint32_t kOwnLeftText = 0x7498906D;
constexpr std::uint32_t kRemovedText = 0xBC1932FF;
constexpr std::uint32_t kLoggedInText = 0x67DEDEC2;
// 38/35 and 38/140: name A at 0, name B at 20; the first text when B is the own name.
constexpr std::uint32_t kTwoNamesSelfText = 0xB8BEA83D;
constexpr std::uint32_t kTwoNamesText = 0x090E835F;
constexpr std::uint32_t kTwoNamesSelfText3 = 0x539D9A66;
constexpr std::uint32_t kTwoNamesText3 = 0x62F1DFAE;
constexpr std::uint32_t kSelectListFailedText = 0xCEF8D8D4;

const char* MemberText(std::uint32_t uiId, bool bThird = false) {
    const char* text = bThird ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return text ? text : "";
}

// Posts through the academy task, which is also named as the sender; without that task the message
// is dropped. The text is passed as a bare pointer, so the caller's string has to outlive the
// call.
void MemberPost(std::uint32_t uiMessage, const std::string* pkText = nullptr) {
    if (GuildAcademyTask* academy = GuildAcademyTask::GetInstance()) {
        academy->Dispatch(uiMessage, pkText ? const_cast<char*>(pkText->c_str()) : nullptr, academy);
    }
}

void MemberRefresh() {
    MemberPost(GuildAcademyTask::kPostAcademyChanged);
}

// Compares all 20 bytes, padding included, so names that read the same but differ after their
// terminating zero do not match. Both sides must have 20 readable bytes.
bool IsOwnName(const std::uint8_t* pucName) {
    return std::memcmp(pucName, Party::MainCharName().data(), kMemberNameSize) == 0;
}

// The selection window lists the academies and their sizes: a change of members asks
// for the list again while it is shown.
void RefreshSelectList() {
    if (GuildAcademySelectTask::IsSelectWinShown()) {
        NetMgr::Instance().SendToWorld(kMemberDepartment, kMemberSelectListRequest, nullptr, 0);
    }
}

std::string OwnGuildName() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild ? GuildFieldText(guild->GetRecord() + CGuild::kNameOffset, CGuild::kNameSize) : std::string();
}

} // namespace

// ---- GuildAcademyMemberTask ----------------------------------------------------------------

GuildAcademyMemberTask::GuildAcademyMemberTask(ITask* pkParent) : ITask(pkParent) {
    ms_spInstance = this;
}

GuildAcademyMemberTask::~GuildAcademyMemberTask() = default;

void GuildAcademyMemberTask::OnFinish() {
    // The constructor registers the newest task, so an older one that finishes later must not
    // clear its successor's entry.
    if (ms_spInstance == this) {
        ms_spInstance = nullptr;
    }
}

// The result says whether the command belongs to this task, not whether its body was usable: a 34
// with a body too short for its result is still taken, without a text.
bool GuildAcademyMemberTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                      const void* pvPayload) {
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    // A negative length or a null body becomes length 0, so the reader's range checks fail; cast
    // directly, -1 would become an enormous size.
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    const MessageReader reader(body, length);
    if (iDepartment == GuildAcademyTask::kLoginDepartment && iCommand == GuildAcademyTask::kLoginCommand) {
        std::uint32_t number = 0;
        // Only a nonzero number at the start of the login body asks for the member list.
        if (reader.U32(0, number) && number != 0) {
            NetMgr::Instance().SendToWorld(kMemberDepartment, kMemberListRequest, nullptr, 0);
        }
        return true;
    }
    if (iDepartment != kMemberDepartment) {
        return false;
    }
    switch (iCommand) {
    case 34:
    case 139: {
        std::uint16_t result = 0;
        if (reader.U16(0, result)) {
            for (const MemberResultText& row : kMemberResultTexts) {
                if (row.m_iCommand == iCommand && row.m_usResult == result) {
                    const std::string text = MemberText(row.m_uiText, row.m_bThird);
                    MemberPost(GuildAcademyTask::kPostText, &text);
                }
            }
        }
        return true;
    }
    case 35:
    case 140:
        // Both names together need 40 bytes, A in 0 to 19 and B in 20 to 39; a shorter body is
        // taken without a text.
        if (reader.Has(0, 2 * kMemberNameSize)) {
            const bool third = iCommand == 140;
            const std::string a = GuildFieldText(body, kMemberNameSize);
            // The argument count has to fit the chosen text: the self text takes only A, the other
            // takes A and then B. Command 140 uses the TextData3 pair, 35 the TextData pair.
            const std::string text =
                IsOwnName(body + kMemberNameSize)
                    ? FormatChecked(MemberText(third ? kTwoNamesSelfText3 : kTwoNamesSelfText, third), {FormatArg(a)})
                    : FormatChecked(MemberText(third ? kTwoNamesText3 : kTwoNamesText, third),
                                    {FormatArg(a), FormatArg(GuildFieldText(body + kMemberNameSize, kMemberNameSize))});
            MemberPost(GuildAcademyTask::kPostText, &text);
        }
        return true;
    default:
        return OnMemberChange(iCommand, body, length);
    }
}

// Applies one change to the member records, then announces it. The record methods get the raw body
// with its length, and where their result is tested, a refused change posts no text. Most branches
// post the refresh even then, but 14 does so only on success, and 99, 100 and 101 store their
// values without one. False is returned only for an unknown command.
bool GuildAcademyMemberTask::OnMemberChange(std::int32_t iCommand, const std::uint8_t* pucBody,
                                            std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    // Left empty when the body is under 20 bytes; the texts below take their member name from
    // here.
    const std::string name = reader.Has(0, kMemberNameSize) ? GuildFieldText(pucBody, kMemberNameSize) : std::string();
    switch (iCommand) {
    case 14:
        // A chunk that would end past record 50, or past its body, is refused whole.
        if (SetRange(pucBody, uiLength)) {
            MemberRefresh();
        }
        return true;
    case 19:
        // The selection list and the joined text depend on the member really being added; the
        // refresh after them does not.
        if (Add(pucBody, uiLength)) {
            RefreshSelectList();
            const std::string text = FormatChecked(MemberText(kMemberJoinedText), {FormatArg(name)});
            MemberPost(GuildAcademyTask::kPostText, &text);
        }
        MemberRefresh();
        return true;
    case 24:
        if (Remove(pucBody, uiLength)) {
            RefreshSelectList();
            // When the own character leaves, the whole academy state goes, not just one record:
            // membership, history and the count are cleared before NotifyAcademyWin, so the window
            // is told only once they are gone.
            if (IsOwnName(pucBody)) {
                // The academy's own name is never sent: the text names the own guild, as
                // the leave reply does.
                if (CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy()) {
                    academy->LeaveAcademy();
                    academy->ClearHistory();
                }
                const std::string text = FormatChecked(MemberText(kOwnLeftText), {FormatArg(OwnGuildName())});
                MemberPost(GuildAcademyTask::kPostText, &text);
                ClearCount();
                GuildAcademyTask::NotifyAcademyWin();
            } else {
                const std::string text = FormatChecked(MemberText(kMemberLeftText), {FormatArg(name)});
                MemberPost(GuildAcademyTask::kPostText, &text);
            }
        }
        MemberRefresh();
        return true;
    case 96:
        // Unlike 24, this branch makes no distinction for the own name: it posts the same text for
        // whoever was removed and leaves the client's academy state alone.
        if (RemoveByName(pucBody, uiLength)) {
            RefreshSelectList();
            const std::string text = FormatChecked(MemberText(kRemovedText), {FormatArg(name)});
            MemberPost(GuildAcademyTask::kPostText, &text);
        }
        MemberRefresh();
        return true;
    case 97:
        // SetLoggedIn has to stay first in this condition: behind the notice test, switching
        // notices off would also stop the login from being recorded. The own login is recorded but
        // not announced.
        if (SetLoggedIn(pucBody, uiLength) && GuildMenuWin::IsMemberNoticeOn() && !IsOwnName(pucBody)) {
            const std::string text = FormatChecked(MemberText(kLoggedInText), {FormatArg(name)});
            MemberPost(GuildAcademyTask::kPostText, &text);
        }
        MemberRefresh();
        return true;
    case 98:
        SetLoggedOut(pucBody, uiLength);
        MemberRefresh();
        return true;
    case 99:
        SetValuesFGH(pucBody, uiLength);
        return true;
    case 100:
        SetText(pucBody, uiLength);
        return true;
    case 101:
        SetByteE(pucBody, uiLength);
        return true;
    case 102:
        SetByteD(pucBody, uiLength);
        MemberRefresh();
        return true;
    case 103:
        SetByteC(pucBody, uiLength);
        MemberRefresh();
        return true;
    default:
        return false;
    }
}

// ---- GuildAcademySelectTask ----------------------------------------------------------------

GuildAcademySelectTask::GuildAcademySelectTask() = default;

GuildAcademySelectTask::~GuildAcademySelectTask() = default;

// There is one task at most: a second call returns the existing one and only points it at the
// given framework. The static keeps the reference, so the caller does not own the returned
// pointer.
GuildAcademySelectTask* GuildAcademySelectTask::New(IDirectMessenger* pkFrameWork) {
    if (!ms_spInstance) {
        ms_spInstance = new GuildAcademySelectTask();
    }
    ms_spInstance->SetParentTarget(pkFrameWork);
    return ms_spInstance;
}

void GuildAcademySelectTask::Release() {
    if (ms_spInstance) {
        // The tree is finished while the parent target is still set, and the static reference is
        // dropped last because it may be the one keeping the task alive.
        ITask::FinishTree(ms_spInstance);
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

GuildAcademySelectWin* GuildAcademySelectTask::GetSelectWin() {
    // The downcast holds because OnStart stores a GuildAcademySelectWin in this member. Null
    // without a task or before the window has been made.
    return ms_spInstance ? static_cast<GuildAcademySelectWin*>(static_cast<RkWin*>(ms_spInstance->m_spSelectWin))
                         : nullptr;
}

bool GuildAcademySelectTask::IsSelectWinShown() {
    return IsGuildWinShown(GetSelectWin());
}

// The window is made without an owner and then pointed at this task, so its posts arrive in
// OnMessage. New sets the framework as parent target beforehand; with a parent that is not a
// GameFrameWork, the window is simply not registered for walking away.
void GuildAcademySelectTask::OnStart() {
    m_spSelectWin = GuildAcademySelectWin::New(nullptr);
    if (m_spSelectWin) {
        m_spSelectWin->SetParentTarget(this);
        // The academy NPC's window: it closes when the character walks away from it.
        if (auto* game = dynamic_cast<GameFrameWork*>(GetParentTarget())) {
            game->AddWalkAwayWin(m_spSelectWin);
        }
    }
}

void GuildAcademySelectTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The window's system texts go on to the framework.
    if (pkFrom != this && uiId == GuildAcademyTask::kPostText && pvData) {
        Dispatch(uiId, pvData, this);
    }
}

// Takes only 38/12, the reply to the list request 11. A body too short for the result, or a result
// other than the two handled, is still consumed but changes nothing.
bool GuildAcademySelectTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                      const void* pvPayload) {
    if (iDepartment != kMemberDepartment || iCommand != 12) {
        return false;
    }
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    const MessageReader reader(body, length);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return true;
    }
    if (result == kListResult) {
        if (GuildAcademySelectWin* win = GetSelectWin()) {
            // The window gets the whole body, result included, and is filled before it opens, so
            // it appears with the new list. If it is already shown, only its contents are
            // replaced; without a window the list is dropped.
            win->TakeList(body, length);
            if (!IsGuildWinShown(win)) {
                OpenGameWin(win);
            }
        }
    } else if (result == 6313) {
        // The named string keeps the characters alive until Dispatch returns.
        const std::string text = MemberText(kSelectListFailedText);
        Dispatch(GuildAcademyTask::kPostText, const_cast<char*>(text.c_str()), this);
    }
    return true;
}

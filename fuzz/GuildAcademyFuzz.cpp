// The guild academy's messages (department 38, the login's 4/151, the storage results
// 12/48 and 12/50, the master's name 45/14) reach the academy task, its member task, the
// select task and the academy request tasks from the world manager: whatever the bytes,
// the member list stays within 50 records, the history and the war list within what the
// messages held, the academy list, hall of fame and ranking windows (standing open on
// the demo layouts) within the entries their messages held, and no message is read past
// its end. Between messages the list window sorts by a header and searches. The input is
// a run of framed messages, each a command byte (an index into the commands below), a
// 16-bit length and that many bytes.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "game/ITask.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace guild_academy_target {

using fuzzing::Check;

namespace {

struct AcademyCommand {
    std::int32_t m_iDepartment;
    std::int32_t m_iCommand;
};
constexpr AcademyCommand kCommands[] = {
    {4, 151},  {38, 8},   {38, 12},  {38, 14},  {38, 18},  {38, 19},  {38, 23},  {38, 24},  {38, 28},
    {38, 32},  {38, 34},  {38, 35},  {38, 37},  {38, 38},  {38, 50},  {38, 54},  {38, 58},  {38, 62},
    {38, 66},  {38, 70},  {38, 74},  {38, 78},  {38, 90},  {38, 91},  {38, 95},  {38, 96},  {38, 97},
    {38, 98},  {38, 99},  {38, 100}, {38, 101}, {38, 102}, {38, 103}, {38, 115}, {38, 117}, {38, 124},
    {38, 125}, {38, 126}, {38, 129}, {38, 131}, {38, 139}, {38, 140}, {38, 144}, {12, 48},  {12, 50},
    {45, 14},
};

// Entries a list message holds by its own length (count fields aside).
std::size_t Held(std::size_t size, std::size_t head, std::size_t entry) {
    return size > head ? (size - head) / entry : 0;
}

// The window manager over the demo data; once for the process.
RkWinMgr& AcademyWindows() {
    static RkWinMgr* mgr = fuzzing::MakeDemoWindowManager(); // lives for the process
    return *mgr;
}

// The request tasks, each waiting for its reply.
void StartRequestTasks() {
    GuildAcademyMemberVanishTask::GetInstance()->SetTarget("Member");
    GuildAcademyLeaveTask::GetInstance();
    GuildAcademyNotifyTask::GetInstance()->SetText("notice");
    GuildAcademyJoinReqTask::GetInstance();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AccountCharData::Instance().SetCharName("Me");
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    RkWinMgr& mgr = AcademyWindows();
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    GuildAcademyTask* academy = GuildAcademyTask::New(nullptr);
    GuildAcademySelectTask::New(nullptr);
    StartRequestTasks();
    TickTasks(0.0f);
    GuildAcademySelectWin* select = GuildAcademySelectTask::GetSelectWin();
    GuildAcademyHallOfFameWin* hall = academy->GetHallOfFameWin();
    GuildAcademyRankingWin* ranking = academy->GetRankingWin();
    Check(select && hall && ranking && GuildAcademyMemberTask::GetInstance());
    for (RkWin* win : {static_cast<RkWin*>(select), static_cast<RkWin*>(hall), static_cast<RkWin*>(ranking)}) {
        mgr.Open(win);
    }
    std::size_t academies = 0, characters = 0, places = 0, events = 0, wars = 0;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const AcademyCommand command = kCommands[selector % std::size(kCommands)];
        if (command.m_iDepartment == 38) {
            switch (command.m_iCommand) {
            case 12:
                academies += Held(body.size(), GuildAcademySelectWin::kEntriesAt, GuildAcademySelectWin::kEntrySize);
                break;
            case 74:
                characters +=
                    Held(body.size(), GuildAcademyHallOfFameWin::kEntriesAt, GuildAcademyHallOfFameWin::kEntrySize);
                break;
            case 78:
                places += Held(body.size(), GuildAcademyRankingWin::kEntriesAt, GuildAcademyRankingWin::kEntrySize);
                break;
            case 124:
                wars += Held(body.size(), 2, 5);
                break;
            case 125:
                wars += 1;
                break;
            case 144:
                events = Held(body.size(), 8, CClientGuildAcademy::kHistorySize);
                break;
            default:
                break;
            }
        }
        DispatchPacketToTasks(command.m_iDepartment, command.m_iCommand, static_cast<std::int32_t>(body.size()),
                              body.empty() ? nullptr : body.data());
        const CGuildAcademyMember* members = GuildAcademyMemberTask::GetClientGuildAcademyMember();
        Check(members && members->GetCount() <= CGuildAcademyMember::kCapacity);
        Check(members->CountOnline() <= members->GetCount());
        Check(academy->GetHistory().size() <= events);
        Check(academy->GetWarGuildCount() <= wars);
        Check(static_cast<std::size_t>(select->GetRowCount()) <= academies);
        Check(select->GetAllRows().size() <= academies);
        Check(static_cast<std::size_t>(hall->GetRowCount()) <= characters);
        Check(static_cast<std::size_t>(ranking->GetRowCount()) <= places);
        Check(academy->GetMasterName().size() <= CClientGuildAcademy::kMasterNameSize);
        Check(academy->GetNoticeText().size() < CGuild::kAcademySectionSize - CGuild::kAcademyTextOffset);
        // The list window sorts by a header and searches between messages.
        if (!body.empty()) {
            select->SortByHeader(body[0] % 5);
            hall->SortByHeader(body[0] % 5);
            ranking->SortByHeader(body[0] % 4);
            if (body[0] & 8) {
                const std::string text(body.begin(), body.begin() + std::min<std::size_t>(body.size(), 4));
                select->GetSearchBox()->SetText(text.c_str());
                select->Search();
            }
        }
    });
    mgr.CloseAll();
    GuildAcademyTask::Release();
    GuildAcademySelectTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    mgr.DestroyAll();
    return 0;
}

} // namespace guild_academy_target

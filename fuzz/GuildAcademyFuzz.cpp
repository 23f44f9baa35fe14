// The guild academy's messages (department 38, the login's 4/151, the storage results
// 12/48 and 12/50, the master's name 45/14) reach the academy task, its member task, the
// select task and the academy request tasks from the world manager: whatever the bytes,
// the member list stays within 50 records, the history and the war list within what the
// messages held, the academy list, hall of fame and ranking windows (standing open on
// the demo layouts) within the entries their messages held, and no message is read past
// its end. The reward lists (38/50, 38/54) reach the money and item reward windows, and
// the storage list (38/110) goes as the game framework hands it on: into the academy
// store (no more items than the list held, the money as sent), then to the reward window
// waiting for it or to the storage window; the reward and storage windows stand open and
// every open window runs a frame after each message. Between messages the list window
// sorts by a header and searches. The input is a run of framed messages, each a command
// byte (an index into the commands of GuildAcademyCommands.h), a 16-bit length and that
// many bytes.

#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/GuildAcademyStorage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GuildAcademyCommands.h"
#include "game/ITask.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildAcademyHallOfFameWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademyRewardWins.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace guild_academy_target {

using fuzzing::Check;

namespace {

// Entries a list message holds by its own length (count fields aside).
std::size_t Held(std::size_t size, std::size_t head, std::size_t entry) {
    return size > head ? (size - head) / entry : 0;
}

// The window manager over the demo data with its tables (the stored and rewarded items'
// rows); once for the process.
RkWinMgr& AcademyWindows() {
    static RkWinMgr* mgr = [] {
        RkWinMgr* made = fuzzing::MakeDemoWindowManager(); // lives for the process
        DataFileCheckList::Instance().Reset();
        LoadDataTables([](int) {});
        return made;
    }();
    return *mgr;
}

// The storage list's success and where its item records start (after the money and a
// count byte).
constexpr std::uint16_t kStorageListed = 6104;
constexpr std::size_t kStorageCountAt = 10;
constexpr std::size_t kStorageRecordsAt = 11;

// What the game framework does with the storage list (38/110): on success the store reads
// it, then the reward window that asked for it takes it, or the storage window opens.
void TakeStorageList(RkWinMgr& mgr, const std::vector<std::uint8_t>& body) {
    if (body.size() < kStorageRecordsAt || (body[0] | body[1] << 8) != kStorageListed) {
        return;
    }
    GuildAcademyStorage& store = GuildAcademyStorage::Instance();
    store.LoadList(body.data(), body.size());
    std::uint64_t money = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        money |= static_cast<std::uint64_t>(body[2 + i]) << (8 * i);
    }
    Check(static_cast<std::uint64_t>(store.GetMoney()) == money);
    std::size_t filled = 0;
    for (std::size_t slot = 0; slot < GuildAcademyStorage::kSlotCount; ++slot) {
        filled += store.IsSlotEmpty(slot) ? 0 : 1;
    }
    Check(filled <= body[kStorageCountAt] && filled <= body.size() - kStorageRecordsAt);
    if (RkWin* storage = GuildAcademyTask::StorageArrived()) {
        mgr.Open(storage);
    }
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
    RkWin* money = academy->GetMoneyRewardWin();
    RkWin* items = academy->GetItemRewardWin();
    RkWin* storage = academy->GetStorageWin();
    Check(select && hall && ranking && money && items && storage && GuildAcademyMemberTask::GetInstance());
    for (RkWin* win : {static_cast<RkWin*>(select), static_cast<RkWin*>(hall), static_cast<RkWin*>(ranking), money,
                       items, storage}) {
        mgr.Open(win);
    }
    float now = 0.0f;
    std::size_t academies = 0, characters = 0, places = 0, events = 0, wars = 0;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const AcademyCommand& command = kAcademyCommands[selector % std::size(kAcademyCommands)];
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
        if (command.m_iDepartment == 38 && command.m_iCommand == 110) {
            TakeStorageList(mgr, body);
        } else {
            DispatchPacketToTasks(command.m_iDepartment, command.m_iCommand, static_cast<std::int32_t>(body.size()),
                                  body.empty() ? nullptr : body.data());
        }
        // A frame of the open windows over what the message left.
        mgr.ProcessRequests();
        now += 1.0f;
        for (RkWin* win : mgr.GetOpenWindows()) {
            win->Update(now);
        }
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
    GuildAcademyStorage::Instance().Clear();
    GuildAcademyTask::Release();
    GuildAcademySelectTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    mgr.DestroyAll();
    return 0;
}

} // namespace guild_academy_target

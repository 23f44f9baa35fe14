// The guild messages reach the guild task and its member task, the guild list task and the
// guild request tasks (a grade change, removing a member, the academy master, leaving, the
// notice, dismissing) from the server: whatever the bytes, the member list stays within 400
// records, the guild list within what the messages held, the guild list task's entries
// within what its chunks held, a schedule name within 16 characters, and no message is
// read past its end. The invitations, the tournament, the academy's member messages and
// the NPC function and the emblem's answers come with them, and after each message a box answer (the body's first
// byte) reaches the guild and member tasks. The tournament's windows are made too: its
// storage contents fill the store, its request list, bracket, boards and dice follow the
// messages; the storage window shows the store and the team skills take clicks. Every
// request task lives from the input's
// start (without the window manager its questions show no box, so it waits for its
// reply). The guild NPC's windows stand open on the demo layouts while the messages
// come: the guild list (its rows never more than the entries the chunks held), the NPC
// menu with its founding dialog, the select window and the guild menu, and the founding
// dialog submits between messages. The input is a run of framed messages, each a command
// byte (an index into the guild commands below), a 16-bit length and that many bytes.

#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "game/GuildIdMap.h"
#include "game/ITask.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/guild/GuildFoundWin.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildListWin.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/guild/GuildTournamentWins.h"
#include "game/GuildTournamentStorage.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace guild_messages_target {

using fuzzing::Check;

namespace {

struct GuildCommand {
    std::int32_t m_iDepartment;
    std::int32_t m_iCommand;
    bool m_bTaken; // a task takes it (the request tasks' replies are only heard)
};
constexpr GuildCommand kCommands[] = {
    {4, 18, true},   {29, 25, true},  {29, 27, true},  {29, 37, true},  {29, 39, true},
    {29, 43, true},  {29, 44, true},  {29, 45, true},  {29, 46, true},  {29, 47, true},
    {29, 48, true},  {29, 50, true},  {29, 51, true},  {29, 52, true},  {29, 53, true},
    {29, 54, true},  {29, 55, true},  {29, 56, true},  {29, 57, true},  {29, 58, true},
    {29, 59, true},  {29, 60, true},  {29, 61, true},  {29, 62, true},  {29, 63, true},
    {29, 64, true},  {29, 65, true},  {29, 66, true},  {29, 119, true}, {29, 174, true},
    {29, 182, true}, {29, 266, true}, {29, 267, true}, {29, 4, true},   {29, 8, false},
    {29, 15, false}, {29, 17, false}, {29, 23, false}, {29, 29, false}, {38, 90, false},
    // From index 40: answers, invitations, the academy, the NPC function, the tournament.
    {29, 6, true},   {29, 10, true},  {29, 11, true},  {29, 13, true},  {29, 35, true},
    {29, 141, true}, {29, 155, true}, {29, 157, true}, {29, 173, true}, {29, 181, true},
    {29, 191, true}, {29, 194, true}, {29, 196, true}, {29, 248, true}, {29, 265, true},
    {38, 42, true},  {38, 43, true},  {38, 45, true},  {38, 46, true},  {15, 12, true},
    {12, 39, true},  {29, 123, true}, {29, 127, true}, {29, 128, true}, {29, 131, true},
    {29, 132, true}, {29, 144, true}, {29, 148, true}, {29, 203, true}, {29, 204, true},
    {29, 205, true}, {29, 206, true}, {29, 208, true}, {29, 209, true}, {29, 210, true},
    {29, 213, true}, {29, 214, true}, {29, 216, true}, {29, 221, true}, {29, 222, true},
    {29, 223, true}, {29, 224, true}, {29, 225, true}, {29, 226, true}, {29, 234, true},
    {29, 237, true}, {29, 240, true}, {29, 241, true}, {29, 242, true}, {29, 243, true},
    // From index 90: the emblem picker's answer and the emblem's result.
    {29, 258, true}, {29, 262, true},
    // Index 92: the tournament storage's contents, which the game's store reads.
    {29, 146, false},
};

// The window manager over the demo data, and the guild task's windows made as the
// client's window factory makes them; once for the process.
RkWinMgr& GuildWindows() {
    static RkWinMgr* mgr = [] {
        RkWinMgr* made = fuzzing::MakeDemoWindowManager(); // lives for the process
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::GuildNpcMenuWin:
                return GuildNpcMenuWin::New(request.m_pkOwner);
            case GameWinClass::GuildMenuWin:
                return GuildMenuWin::New(request.m_pkOwner);
            case GameWinClass::GuildSelectWin:
                return GuildSelectWin::New(request.m_pkOwner);
            case GameWinClass::GuildTournamentBaseWin:
                return GuildTournamentBaseWin::New(request.m_pkOwner);
            case GameWinClass::GuildTournamentScheduleWin:
                return GuildTournamentScheduleWin::New(request.m_pkOwner);
            case GameWinClass::GTTDiceWin:
                return GTTDiceWin::New(request.m_pkOwner);
            case GameWinClass::GTStatusWin:
                return GTStatusWin::New(request.m_pkOwner);
            case GameWinClass::GTStatusMiniWin:
                return GTStatusMiniWin::New(request.m_pkOwner);
            case GameWinClass::GTIFlagWin:
                return GTIFlagWin::New(request.m_pkOwner, request.m_iValue);
            case GameWinClass::GuildTournamentStorageWin:
                return GuildTournamentStorageWin::New(request.m_pkOwner);
            case GameWinClass::GTTSkillWin:
                return GTTSkillWin::New(request.m_pkOwner);
            case GameWinClass::GTTMiniSkillWin:
                return GTTMiniSkillWin::New(request.m_pkOwner);
            default:
                return nullptr;
            }
        };
        return made;
    }();
    return *mgr;
}

// The guild NPC's windows opened: the list (asked for), the NPC menu and its founding
// dialog with a name and password typed, the select window and the guild menu.
void OpenGuildWindows(RkWinMgr& mgr, GuildTask& guild) {
    if (GuildListTask* list = GuildListTask::FindInstance()) {
        list->OpenList();
    }
    for (RkWin* win : {static_cast<RkWin*>(guild.GetNpcMenuWin()), static_cast<RkWin*>(guild.GetGuildSelectWin()),
                       static_cast<RkWin*>(guild.GetGuildMenuWin())}) {
        mgr.Open(win);
    }
    if (GuildNpcMenuWin* menu = guild.GetNpcMenuWin()) {
        if (GuildFoundWin* found = menu->GetFoundWin()) {
            mgr.Open(found);
            found->GetNameEdit()->SetText("Tigers");
            found->GetPasswordEdit()->SetText("secret");
        }
    }
}

// The request tasks, each waiting for its reply.
void StartRequestTasks() {
    GuildListTask::New(nullptr);
    GuildMemberGradeSetupTask::GetInstance()->SetTarget("Member", 0, 10);
    GuildMemberVanishTask::GetInstance()->SetTarget("Member");
    GuildAcademyMasterAppointTask::GetInstance()->SetTarget("Member");
    GuildLeaveTask::GetInstance();
    GuildNotifyTask::GetInstance()->SetText("notice");
    const std::uint8_t name[GuildDismissTask::kGuildNameSize] = {'G', 'u', 'i', 'l', 'd'};
    GuildDismissTask::GetInstance()->SetGuildName(name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AccountCharData::Instance().SetCharName("Me");
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    RkWinMgr& mgr = GuildWindows();
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    GuildTask* guild = GuildTask::New();
    StartRequestTasks();
    TickTasks(0.0f);
    Check(GuildMemberTask::GetMemberList() != nullptr);
    OpenGuildWindows(mgr, *guild);
    const GuildListTask* listTask = GuildListTask::FindInstance();
    GuildListWin* listWin = listTask ? listTask->GetListWin() : nullptr;
    Check(listWin != nullptr && guild->GetNpcMenuWin() != nullptr);
    std::uint32_t listed = 0;
    std::size_t chunked = 0;
    std::size_t requested = 0;
    std::size_t fighters = 0;
    float now = 0.0f;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const GuildCommand command = kCommands[selector % std::size(kCommands)];
        const bool taken = DispatchPacketToTasks(command.m_iDepartment, command.m_iCommand,
                                                 static_cast<std::int32_t>(body.size()),
                                                 body.empty() ? nullptr : body.data());
        Check(taken || !command.m_bTaken);
        // The tournament: the store's slots, the request list's and the boards' rows never
        // more than the messages held; the windows take input between messages.
        if (command.m_iCommand == 146) {
            GuildTournamentStorage& store = GuildTournamentStorage::Instance();
            store.Load(body.data(), body.size());
            const std::int32_t free = store.FindEmptySlot();
            Check(free >= -1 && free < static_cast<std::int32_t>(GuildTournamentStorage::kSlotCount));
            Check(free == -1 || store.IsSlotEmpty(static_cast<std::size_t>(free)));
            if (GuildTournamentStorageWin* storage = guild->GetTournamentStorageWin()) {
                storage->RefreshItems();
                storage->Update(now);
                for (std::size_t slot = 0; slot < GuildTournamentStorageWin::kSlotCount; ++slot) {
                    const Item* shown = storage->GetSlot(slot)->GetItem();
                    Check(shown == nullptr || shown == store.GetItem(slot));
                }
            }
        }
        // The team skills: a click on a slot of either tab never reads past the tables.
        if (GTTSkillWin* skills = guild->GetTournamentSkillWin(); skills && !body.empty()) {
            skills->OnCommand(body[0] & 1 ? GTTSkillWin::CMD_FIRST_TAB : GTTSkillWin::CMD_SECOND_TAB, 0);
            skills->OnCommand(GTTSkillWin::CMD_USE, body[0] % 10);
        }
        if (command.m_iCommand == 234 && body.size() >= 9 && (body[0] | body[1] << 8) == 7240) {
            requested += (body.size() - 9) / GuildTournamentBaseWin::kRequestEntrySize;
        }
        if (command.m_iCommand == 221 && body.size() >= 17) {
            fighters += (body.size() - 17) / GTMemberStatus::kWireSize;
        }
        if (GuildTournamentBaseWin* base = GuildTask::GetTournamentBaseWin()) {
            if (GTRequestListWin* requests = base->GetRequestListWin()) {
                Check(requests->GetRequestEntries().GetCount() <= requested);
                Check(static_cast<std::size_t>(requests->GetList()->GetRowCount()) <=
                      requests->GetRequestEntries().GetCount());
            }
        }
        if (GTStatusWin* status = guild->GetTournamentStatusWin()) {
            Check(status->GetMembers().size() <= fighters);
            Check(status->GetRowNames().size() <= status->GetMembers().size());
            if (!body.empty()) {
                status->OnCommand(body[0] % 11, 0);
            }
        }
        if (GTTDiceWin* dice = guild->GetTournamentDiceWin()) {
            now += 0.35f;
            dice->Update(now);
            Check(dice->GetShownFace(false) >= 0 && dice->GetShownFace(false) <= 6);
        }
        if (GuildTournamentScheduleWin* schedule = guild->GetTournamentScheduleWin()) {
            for (std::size_t slot = 0; slot < GuildTournamentScheduleWin::kSlotCount; ++slot) {
                const char* text = schedule->GetSlotText(slot);
                Check(text != nullptr && std::strlen(text) <= 63);
            }
        }
        if (command.m_iCommand == 37 && body.size() >= 5) {
            listed += static_cast<std::uint32_t>((body.size() - 5) / CGuild::kListEntrySize);
        }
        const CGuildMember* members = GuildMemberTask::GetMemberList();
        Check(members && members->GetCount() <= CGuildMember::kCapacity);
        Check(guild->GetWarRecords().size() <= listed);
        Check(guild->GetGuildListTotal() <= listed);
        if (command.m_iCommand == GuildListTask::kReply && body.size() >= 7 &&
            (body[0] | body[1] << 8) == GuildListTask::kChunkResult) {
            chunked += (body.size() - 7) / GuildListEntry::kWireSize;
        }
        if (GuildListTask* list = GuildListTask::FindInstance()) {
            Check(list->GetEntries().GetCount() <= chunked);
            if (listWin) {
                Check(static_cast<std::size_t>(listWin->GetList()->GetRowCount()) <= list->GetEntries().GetCount());
            }
        }
        // The founding dialog submits (sent once until an answer) and the menus follow
        // whatever the guild became.
        if (GuildNpcMenuWin* menu = guild->GetNpcMenuWin(); menu && !body.empty() && (body[0] & 1)) {
            if (GuildFoundWin* found = menu->GetFoundWin()) {
                found->Submit();
            }
        }
        if (GuildMenuWin* menu = guild->GetGuildMenuWin(); menu && !body.empty() && (body[0] & 2)) {
            mgr.Close(menu);
            mgr.Open(menu);
        }
        // A box answered: the server's question, the tournament's end, an invitation.
        std::int32_t answer = body.empty() ? 0 : body[0] % 3;
        guild->OnMessage(GuildTask::kMsgBoxAnswer, &answer, nullptr);
        if (GuildMemberTask* memberTask = GuildMemberTask::FindInstance()) {
            for (RkWin* box : {memberTask->GetGuildInviteBox(), memberTask->GetAcademyInviteBox()}) {
                if (box) {
                    memberTask->OnMessage(GuildTask::kMsgBoxAnswer, &answer, box);
                }
            }
            if (const std::uint8_t* master = memberTask->FindMaster()) {
                Check(CGuildMember::GetGrade(master) == 0);
            }
            Check(memberTask->CountOnline() <= memberTask->GetCount());
        }
        const std::uint32_t opponent = guild->GetTournamentOpponent();
        if (const char* name = guild->FindScheduleName(opponent)) {
            Check(std::strlen(name) <= CGuild::kNameSize);
        }
        if (body.size() >= CGuild::kBreakdownSize) {
            Check(GuildTask::BreakdownText(body.data(), "%Y-%m-%d %H:%M:%S %A", 63).size() <= 63);
        }
        guild->IsMaster();
        guild->IsCurrentWarOpponent(1);
    });
    mgr.CloseAll();
    GuildTournamentStorage::Instance().Clear();
    GuildTask::Release();
    GuildListTask::Release();
    GuildIdMap::Destroy();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    mgr.DestroyAll();
    return 0;
}

} // namespace guild_messages_target

// The guild messages reach the guild task and its member task, the guild list task and the
// guild request tasks (a grade change, removing a member, the academy master, leaving, the
// notice, dismissing) from the server: whatever the bytes, the member list stays within 400
// records, the guild list within what the messages held, the guild list task's entries
// within what its chunks held, and no message is read past its end. Every request task
// lives from the input's start (without the window manager its questions show no box, so
// it waits for its reply). The input is a run of messages, each a command byte (an index
// into the guild commands below), a 16-bit length and that many bytes.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game/ITask.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildTask.h"

#include <cstdint>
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
};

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
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    GuildTask* guild = GuildTask::New();
    StartRequestTasks();
    TickTasks(0.0f);
    Check(GuildMemberTask::GetMemberList() != nullptr);
    std::size_t at = 0;
    std::uint32_t listed = 0;
    std::size_t chunked = 0;
    while (at + 3 <= size) {
        const GuildCommand command = kCommands[data[at] % std::size(kCommands)];
        const std::size_t length = data[at + 1] | (static_cast<std::size_t>(data[at + 2]) << 8);
        at += 3;
        const std::size_t available = size - at < length ? size - at : length;
        // The message in a buffer of its own size, so that a read past it is caught.
        const std::vector<std::uint8_t> body(data + at, data + at + available);
        at += available;
        const bool taken = DispatchPacketToTasks(command.m_iDepartment, command.m_iCommand,
                                                 static_cast<std::int32_t>(body.size()),
                                                 body.empty() ? nullptr : body.data());
        Check(taken || !command.m_bTaken);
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
        }
        guild->IsMaster();
        guild->IsCurrentWarOpponent(1);
    }
    GuildTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    return 0;
}

} // namespace guild_messages_target

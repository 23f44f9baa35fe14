// The guild messages reach the guild task and its member task from the server: whatever
// the bytes, the member list stays within 400 records, the guild list within what the
// messages held, and no message is read past its end. The input is a run of messages,
// each a command byte (an index into the guild commands below), a 16-bit length and that
// many bytes.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game/ITask.h"
#include "windows/guild/GuildTask.h"

#include <cstdint>
#include <iterator>
#include <vector>

using fuzzing::Check;

namespace {

struct GuildCommand {
    std::int32_t m_iDepartment;
    std::int32_t m_iCommand;
};
constexpr GuildCommand kCommands[] = {
    {4, 18},   {29, 25},  {29, 27},  {29, 37},  {29, 39},  {29, 43},  {29, 44},  {29, 45},
    {29, 46},  {29, 47},  {29, 48},  {29, 50},  {29, 51},  {29, 52},  {29, 53},  {29, 54},
    {29, 55},  {29, 56},  {29, 57},  {29, 58},  {29, 59},  {29, 60},  {29, 61},  {29, 62},
    {29, 63},  {29, 64},  {29, 65},  {29, 66},  {29, 119}, {29, 174}, {29, 182}, {29, 266},
    {29, 267},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AccountCharData::Instance().SetCharName("Me");
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    GuildTask* guild = GuildTask::New();
    TickTasks(0.0f);
    Check(GuildMemberTask::GetMemberList() != nullptr);
    std::size_t at = 0;
    std::uint32_t listed = 0;
    while (at + 3 <= size) {
        const GuildCommand command = kCommands[data[at] % std::size(kCommands)];
        const std::size_t length = data[at + 1] | (static_cast<std::size_t>(data[at + 2]) << 8);
        at += 3;
        const std::size_t available = size - at < length ? size - at : length;
        // The message in a buffer of its own size, so that a read past it is caught.
        const std::vector<std::uint8_t> body(data + at, data + at + available);
        at += available;
        Check(DispatchPacketToTasks(command.m_iDepartment, command.m_iCommand,
                                    static_cast<std::int32_t>(body.size()),
                                    body.empty() ? nullptr : body.data()));
        if (command.m_iCommand == 37 && body.size() >= 5) {
            listed += static_cast<std::uint32_t>((body.size() - 5) / CGuild::kListEntrySize);
        }
        const CGuildMember* members = GuildMemberTask::GetMemberList();
        Check(members && members->GetCount() <= CGuildMember::kCapacity);
        Check(guild->GetWarRecords().size() <= listed);
        Check(guild->GetGuildListTotal() <= listed);
        guild->IsMaster();
        guild->IsCurrentWarOpponent(1);
    }
    GuildTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    return 0;
}

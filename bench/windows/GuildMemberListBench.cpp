// The guild's member list filled from four 29/27 pages of 100 members and kept by 100
// member updates (grades, log-ins, levels), through the task tree as the messages arrive
// (goal: under 0.5 ms for all of it). A full guild's list arrives at every zone entry.

#include "data/ByteFields.h"
#include "data/CGuildMember.h"
#include "game/ITask.h"
#include "windows/guild/GuildTask.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Prepares every message body before the timed loop, so an iteration measures the dispatch and the
// member list's work, not the building of test data. Each iteration resets the list, sends the
// pages in order and then the updates, which name members the pages have just brought. The task
// tree is built once before the loop and taken down after the final count is read.
constexpr std::uint16_t kGuildBenchPages = 4;
constexpr std::uint16_t kGuildBenchPageSize = 100;
constexpr std::size_t kGuildBenchUpdates = 100;

// Pads to three digits, so 7 gives "Member007". Pages and updates both take their names from here,
// which is what makes an update match a listed member.
std::string GuildBenchName(std::size_t index) {
    char name[20];
    std::snprintf(name, sizeof(name), "Member%03zu", index);
    return name;
}

void BM_GuildMemberList400And100Updates(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> pages;
    for (std::uint16_t page = 0; page < kGuildBenchPages; ++page) {
        std::vector<std::uint8_t> body(6 + CGuildMember::kRecordSize * kGuildBenchPageSize, 0);
        // The index of the page's first member: 0, 100, 200 and 300.
        PutU16(body.data() + 2, static_cast<std::uint16_t>(page * kGuildBenchPageSize));
        PutU16(body.data() + 4, kGuildBenchPageSize);
        for (std::uint16_t i = 0; i < kGuildBenchPageSize; ++i) {
            const std::string name = GuildBenchName(page * kGuildBenchPageSize + i);
            std::uint8_t* record = body.data() + 6 + CGuildMember::kRecordSize * i;
            // Copies the name without its terminator; the zeroed body ends it.
            std::memcpy(record, name.data(), name.size());
            // Only Member000 gets grade 0; the other 399 get 4.
            record[CGuildMember::kGradeOffset] = i == 0 && page == 0 ? 0 : 4;
        }
        pages.push_back(std::move(body));
    }
    // Updates spread over the list: a grade, a log-in, a level, in turn.
    struct Update {
        std::int32_t m_iCommand;
        std::vector<std::uint8_t> m_kBody;
    };
    std::vector<Update> updates;
    for (std::size_t i = 0; i < kGuildBenchUpdates; ++i) {
        std::vector<std::uint8_t> body(21, 0);
        // Picks every fourth member, from Member003 to Member399 for i = 99, so no member is
        // updated twice and none falls outside the 400.
        const std::string name = GuildBenchName(i * 4 + 3);
        std::memcpy(body.data(), name.data(), name.size());
        body[20] = static_cast<std::uint8_t>(i % 5);
        // One body layout serves all three commands: the name, then one value byte at 20.
        const std::int32_t commands[] = {57, 61, 64};
        updates.push_back({commands[i % 3], body});
    }
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    GuildTask::New();
    TickTasks(0.0f);
    for (auto _ : state) {
        // Starts each iteration from a count of zero, so the pages fill the list again. This reset
        // is part of the measured time.
        GuildMemberTask::GetMemberList()->ClearCount();
        for (const auto& page : pages) {
            DispatchPacketToTasks(29, 27, static_cast<std::int32_t>(page.size()), page.data());
        }
        for (const Update& update : updates) {
            DispatchPacketToTasks(29, update.m_iCommand, static_cast<std::int32_t>(update.m_kBody.size()),
                                  update.m_kBody.data());
        }
        benchmark::DoNotOptimize(GuildMemberTask::GetMemberList()->GetCount());
    }
    // Must be read before the task is released. 400 is expected, as the updates only name members
    // already listed.
    state.counters["members"] = GuildMemberTask::GetMemberList()->GetCount();
    GuildTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
}
BENCHMARK(BM_GuildMemberList400And100Updates)->Unit(benchmark::kMicrosecond);

} // namespace

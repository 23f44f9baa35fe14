// The social messages that carry whole lists: the expedition's information (44/5, twenty
// entries), its member values (44/35, twenty entries) and the friend list (21/7, a hundred
// records), each handled by the game framework with a party and an expedition alive.
// Goals: 20 us for each expedition message, 100 us for the friend list; "goal_ratio" is
// the measured time over the goal (below 1 meets it) and "allocations" the heap
// allocations per message once the lists have their room (the goal is 0).

#include "bench/BenchAllocations.h"
#include "bench/BenchBrief.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using SocialBytes = std::vector<std::uint8_t>;

void PutSocialName(SocialBytes& kBody, const std::string& kName) {
    const std::size_t uiAt = kBody.size();
    kBody.resize(uiAt + 20, 0);
    std::memcpy(kBody.data() + uiAt, kName.data(), std::min<std::size_t>(kName.size(), 20));
}

SocialBytes RaidInfoMessage() {
    SocialBytes kBody;
    PutSocialName(kBody, "Me");
    for (int i = 0; i < 4; ++i) {
        PutSocialName(kBody, i == 0 ? "Sub" : "");
    }
    PutSocialName(kBody, "Me");
    kBody.push_back(1);
    kBody.push_back(2);
    for (int i = 0; i < 20; ++i) {
        PutSocialName(kBody, i == 0 ? std::string("Me") : "Member" + std::to_string(i));
        kBody.push_back(1);
    }
    return kBody;
}

SocialBytes RaidValuesMessage() {
    SocialBytes kBody = {20};
    for (int i = 0; i < 20; ++i) {
        const std::size_t uiAt = kBody.size();
        kBody.resize(uiAt + 58, 0);
        PutU16(kBody.data() + uiAt, 7);
        kBody[uiAt + 2] = static_cast<std::uint8_t>(i / 5);
        kBody[uiAt + 3] = static_cast<std::uint8_t>(i % 5);
        const std::string kName = i == 0 ? std::string("Me") : "Member" + std::to_string(i);
        std::memcpy(kBody.data() + uiAt + 4, kName.data(), kName.size());
        for (int j = 0; j < 8; ++j) {
            PutU32(kBody.data() + uiAt + 26 + 4 * j, static_cast<std::uint32_t>(100 + i + j));
        }
    }
    return kBody;
}

SocialBytes FriendListMessage() {
    SocialBytes kBody = {100};
    for (int i = 0; i < 100; ++i) {
        const std::size_t uiAt = kBody.size();
        kBody.resize(uiAt + 72, 0);
        const std::string kName = "Friend" + std::to_string(i);
        std::memcpy(kBody.data() + uiAt + 4, kName.data(), kName.size());
        kBody[uiAt + 25] = static_cast<std::uint8_t>(i);
    }
    return kBody;
}

void RunSocialMessage(benchmark::State& state, std::uint32_t uiDept, std::uint32_t uiCommand,
                      const SocialBytes& kMessage, double dGoalUs) {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    AccountCharData::Instance().SetCharName("Me");
    {
        Party kParty;
        RaidInfo kRaid;
        GameFrameWork kGame;
        const auto iLength = static_cast<std::int32_t>(kMessage.size());
        // The first message gives the lists their room.
        GameMessageTable::Route(kGame, uiDept, uiCommand, iLength, kMessage.data(), -1);
        std::size_t uiAllocations = 0;
        double dTotalUs = 0.0;
        for (auto _ : state) {
            bench::StartCountingAllocations();
            const auto kStart = std::chrono::steady_clock::now();
            GameMessageTable::Route(kGame, uiDept, uiCommand, iLength, kMessage.data(), -1);
            dTotalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - kStart).count();
            uiAllocations += bench::StopCountingAllocations();
        }
        const double dIterations = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["us"] = dTotalUs / dIterations;
        state.counters["goal_ratio"] = dTotalUs / dIterations / dGoalUs;
        state.counters["allocations"] = static_cast<double>(uiAllocations) / dIterations;
    }
    platform::SetLogSink(nullptr);
}

void BM_SocialRaidInfo(benchmark::State& state) {
    RunSocialMessage(state, 44, 5, RaidInfoMessage(), 20.0);
}
BENCHMARK(BM_SocialRaidInfo)->Iterations(BenchAmount(2000, 10));

void BM_SocialRaidMemberValues(benchmark::State& state) {
    RunSocialMessage(state, 44, 35, RaidValuesMessage(), 20.0);
}
BENCHMARK(BM_SocialRaidMemberValues)->Iterations(BenchAmount(2000, 10));

void BM_SocialFriendList(benchmark::State& state) {
    RunSocialMessage(state, 21, 7, FriendListMessage(), 100.0);
}
BENCHMARK(BM_SocialFriendList)->Iterations(BenchAmount(2000, 10));

} // namespace

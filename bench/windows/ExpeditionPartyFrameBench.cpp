// The expedition's windows over a full expedition on the demo data: four party windows of
// five members each, every member (the leader and nineteen players in sight) holding 30
// abnormal states and every row showing all five kinds of states, and the loot-master
// list, which is rebuilt every frame. One frame is each window's Update. The demo data
// has three displayable states (poison, blessing, stun); the other 27 of a member have no
// view row and are walked and skipped, as a crowded state list is. Goal: under 0.15 ms a
// frame; the "goal_ratio" counter is the measured time over the goal (below 1 meets it).

#include "actors/ActorModelCache.h"
#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/AccountCharData.h"
#include "data/CharName.h"
#include "data/DataFileCheckList.h"
#include "game/RaidInfo.h"
#include "ui/AbstateIcon.h"
#include "ui/SlideListWin.h"
#include "windows/social/ExpeditionLootSelectWin.h"
#include "windows/social/ExpeditionPartyWin.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr double kExpeditionFrameGoalUs = 150.0;
constexpr std::uint16_t kExpeditionStatesEach = 30;
// Every kind of state the filter names.
constexpr std::uint32_t kExpeditionAllKinds = 0x1F;

// A class-1 player with the handle and the name.
PlayerRecord ExpeditionBenchPlayer(std::uint16_t handle, const std::string& name) {
    std::uint8_t bytes[PlayerRecord::kSize] = {};
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    std::memcpy(bytes + 2, name.data(), name.size() < 20 ? name.size() : 20);
    bytes[31] = 1;
    bytes[32] = 1;
    bytes[33] = 1 << 2 | 0x80;
    std::memset(bytes + 37, 0xFF, 40);
    bytes[82] = bytes[83] = 0xFF;
    bytes[84] = 0xFF;
    bytes[233] = 2;
    PlayerRecord record;
    record.Decode(bytes, sizeof(bytes));
    return record;
}

// The demo's states first (poison, blessing, hidden, stun), then states without a view row.
void HoldBenchStates(Char& kChar) {
    for (std::uint16_t id = 1; id <= kExpeditionStatesEach; ++id) {
        const std::uint16_t state = id <= 4 ? id : static_cast<std::uint16_t>(1000 + id);
        kChar.AddAbState(state, 20.0f * static_cast<float>(id), true);
    }
}

struct ExpeditionBenchScreen : DemoWindowBenchScreen {
    ExpeditionBenchScreen() : DemoWindowBenchScreen("expedition_party_frame_bench") {
        DataFileCheckList::Instance().Reset();
        if (!LoadDataTables([](int) {}) || !TextData3::Load("ResSystem\\TextData3.zrn")) {
            m_pcError = "the demo tables";
            return;
        }
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        if (!m_pkChars->CreateMainChar()) {
            m_pcError = "the main character";
            return;
        }
        AccountCharData::Instance().SetCharName("Leader");
        m_kRaid.SetMaster(MakeCharName("Leader"));
        HoldBenchStates(*g_pkMainChar);
        for (std::uint32_t i = 0; i < RaidInfo::kPartyCount * RaidInfo::kSlotCount; ++i) {
            const std::uint32_t party = i / RaidInfo::kSlotCount;
            const std::uint32_t place = i % RaidInfo::kSlotCount;
            const std::string name = i == 0 ? "Leader" : "Member" + std::to_string(i);
            if (i != 0) {
                Char* member = m_pkChars->CreatePlayerChar(
                    ExpeditionBenchPlayer(static_cast<std::uint16_t>(2000 + i), name));
                if (!member) {
                    m_pcError = "a member";
                    return;
                }
                HoldBenchStates(*member);
            }
            m_kRaid.AddMember(static_cast<std::int16_t>(100 + party), party, place, MakeCharName(name));
            auto* record = m_kRaid.GetMemberAt(party, place);
            record->m_iHP = static_cast<std::int32_t>(50 + 40 * i);
            record->m_iMaxHP = 1000;
            record->m_ucClass = static_cast<std::uint8_t>(1 + 5 * (i % 6));
        }
        for (std::size_t party = 0; party < m_apParty.size(); ++party) {
            m_apParty[party] = ExpeditionPartyWin::New(nullptr, static_cast<std::int32_t>(party));
            if (!m_apParty[party]) {
                m_pcError = "a party window";
                return;
            }
            for (std::int32_t row = 0; row < static_cast<std::int32_t>(RaidInfo::kSlotCount); ++row) {
                m_apParty[party]->SetRowFilter(row, kExpeditionAllKinds);
            }
            m_kMgr.Open(m_apParty[party]);
        }
        m_pkSelect = ExpeditionLootSelectWin::New(nullptr);
        if (!m_pkSelect) {
            m_pcError = "the loot-master list";
            return;
        }
        m_kMgr.Open(m_pkSelect);
        m_kMgr.ProcessRequests();
    }
    ~ExpeditionBenchScreen() {
        m_kMgr.CloseAll();
        m_kMgr.DestroyAll();
        m_kRaid.Reset();
        m_pkChars.reset();
        m_pkCache.reset();
        AccountCharData::Instance().SetCharName("");
    }
    // One frame; the time of the party windows and of the list are added up apart.
    void Frame(float fTime) {
        const auto start = std::chrono::steady_clock::now();
        for (ExpeditionPartyWin* party : m_apParty) {
            party->Update(fTime);
        }
        const auto parties = std::chrono::steady_clock::now();
        m_pkSelect->Update(fTime);
        m_fPartiesUs += std::chrono::duration<double, std::micro>(parties - start).count();
        m_fListUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - parties).count();
    }

    const char* m_pcError = nullptr;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    RaidInfo m_kRaid;
    std::array<ExpeditionPartyWin*, RaidInfo::kPartyCount> m_apParty{};
    ExpeditionLootSelectWin* m_pkSelect = nullptr;
    double m_fPartiesUs = 0.0;
    double m_fListUs = 0.0;
};

void BM_ExpeditionFourFullPartiesAndTheLootMasterList(benchmark::State& state) {
    ExpeditionBenchScreen kScreen;
    if (kScreen.m_pcError) {
        state.SkipWithError(kScreen.m_pcError);
        return;
    }
    float fTime = 1.0f;
    kScreen.Frame(fTime);
    kScreen.m_fPartiesUs = kScreen.m_fListUs = 0.0;
    double frameUs = 0.0;
    for (auto _ : state) {
        fTime += 1.0f / 30.0f;
        const auto start = std::chrono::steady_clock::now();
        kScreen.Frame(fTime);
        frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    // Each row shows the three displayable states; the list every member.
    const AbstateIcon* last = kScreen.m_apParty[3]->GetStateIcon(4, 2);
    if (!last || !last->IsShown() || kScreen.m_pkSelect->GetList()->GetRowCount() != 20) {
        state.SkipWithError("the windows do not show the full expedition");
        return;
    }
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["frame_us"] = frameUs / runs;
    state.counters["parties_us"] = kScreen.m_fPartiesUs / runs;
    state.counters["list_us"] = kScreen.m_fListUs / runs;
    state.counters["goal_ratio"] = frameUs / runs / kExpeditionFrameGoalUs;
}
BENCHMARK(BM_ExpeditionFourFullPartiesAndTheLootMasterList)->Iterations(BenchAmount(300, 3));

} // namespace

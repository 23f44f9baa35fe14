// The game screen's trade (19), soul-stone (20), kingdom-quest (22), weapon-title (23),
// character-title (24) and server-text (25) messages: whatever command and body arrive,
// no handler reads outside the body, every message is taken whole (the result is its
// length; 22/50 answers 0 only without its windows, which the fuzzed game does not make),
// the models keep their bounds (at most 300 quests, 100 member names), and however many
// proposals arrive one time-out waits at most.
//
// Input: byte 0 picks the department and command (mod the count of the commands), the
// rest is the body.

#include "app/ITimer.h"
#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace trade_messages_target {

namespace {

// 22/29 with 300 quest records is the longest list.
constexpr std::size_t kTradeLongest = 2 + 300 * 141;

struct TradeCommand {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
};

constexpr TradeCommand kTradeCommands[] = {
    {19, 2},  {19, 4},  {19, 8},  {19, 9},  {19, 11}, {19, 12}, {19, 15}, {19, 16}, {19, 19},
    {19, 20}, {19, 24}, {19, 27}, {19, 28}, {19, 29}, {19, 30}, {19, 34}, {19, 35}, {19, 36},
    {20, 3},  {20, 4},  {20, 8},  {20, 10}, {20, 11}, {20, 12}, {22, 4},  {22, 6},  {22, 8},
    {22, 11}, {22, 18}, {22, 19}, {22, 20}, {22, 24}, {22, 28}, {22, 29}, {22, 30}, {22, 31},
    {22, 33}, {22, 34}, {22, 35}, {22, 36}, {22, 37}, {22, 38}, {22, 40}, {22, 41}, {22, 43},
    {22, 44}, {22, 45}, {22, 46}, {22, 47}, {22, 50}, {22, 53}, {22, 54}, {22, 56}, {22, 57},
    {22, 58}, {22, 60}, {22, 61}, {23, 2},  {23, 13}, {24, 2},  {24, 3},  {24, 4},  {25, 2}};

GameFrameWork& TradeFuzzGame() {
    static GameFrameWork* s_pkGame = [] {
        GameFrameWork* pkGame = fuzzing::MakeFuzzActors().m_pkGame;
        AccountCharData::Instance().SetCharName("Me");
        return pkGame;
    }();
    return *s_pkGame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kTradeLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    GameFrameWork& kGame = TradeFuzzGame();
    const TradeCommand& kCommand = kTradeCommands[data[0] % std::size(kTradeCommands)];
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 1, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult = kGame.OnPacket(kCommand.m_ucDepartment, kCommand.m_usCommand, iLength,
                                                kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == iLength || (kCommand.m_ucDepartment == 22 && kCommand.m_usCommand == 50 && iResult == 0));
    const KingdomQuestState& kQuests = kGame.GetKingdomQuests();
    fuzzing::Check(kQuests.m_kQuests.GetCount() <= static_cast<std::int32_t>(KingdomQuestPlayerList::kCapacity));
    fuzzing::Check(kQuests.m_kMemberNames.size() <= KingdomQuestState::kMemberNameCapacity);
    fuzzing::Check(GetArmedTimerCount() <= 1);
    fuzzing::EndGameInput(kGame);
    return 0;
}

} // namespace trade_messages_target

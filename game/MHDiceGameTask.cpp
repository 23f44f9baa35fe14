/*
 * Runs the player's side of a dice table for two houses, the mini-house playing for money and the
 * gamble house playing for coins. OnStart loads the outcome and rate tables, and joining stays
 * refused until the mini-house rates are complete. PlaceBet and CancelBet size a stake from the
 * chosen chip, the position's limit and the player's balance, then send it through
 * SendPendingRequest, which numbers and remembers it. Totals, share levels and tooltips are all
 * summed from m_kPlayers, keyed by character handle. m_iGameState picks the house, while m_iPhase
 * decides whether a bet or an exit may go out now.
 */
#include "game/MHDiceGameTask.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/AccountCharData.h"
#include "data/MiniHouseTables.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "game/DiceGameWinViews.h"
#include "game/GambleWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <limits>

namespace {

// The kDice commands go to kDepartment and the kGamble ones to kGambleDepartment, so a number has
// a meaning only together with its department.
constexpr std::uint32_t kDiceJoinCommand = 1;
constexpr std::uint32_t kDiceExitCommand = 5;
constexpr std::uint32_t kDiceRewardInfoCommand = 11;
constexpr std::uint32_t kDiceRewardCommand = 15;
constexpr std::uint32_t kDiceRankCommand = 22;
constexpr std::uint32_t kDiceBetCommand = 26;
constexpr std::uint32_t kDiceBetCancelCommand = 29;
constexpr std::uint32_t kGambleExitCommand = 104;
constexpr std::uint32_t kGambleRankFirstCommand = 107;
constexpr std::uint32_t kGambleRankSecondCommand = 111;
constexpr std::uint32_t kGambleBetCommand = 113;
constexpr std::uint32_t kGambleBetCancelCommand = 116;
constexpr std::int32_t kDiceYesNoBox = 2;
// The box message's data points to an int; OnMessage takes 0 as the confirming answer.
constexpr std::uint32_t kDiceBoxAnswered = 27;
// The byte of the mini-house dividend row that turns the triple rule on.
constexpr std::size_t kDiceTripleRuleOffset = 30;

// The chips' steps by index: the mini-house table in copper, the gamble house in coins. A
// step of 0 marks the chip that bets up to the limit.
constexpr std::array<std::uint64_t, MHDiceGameTask::kChipCount> kDiceHouseSteps = {100, 1000, 10000, 100000,
                                                                                  1000000, 0};
// Two chips have step 0 here, and GetBetAmount tells them apart by index: index 4 returns what the
// limit leaves at once, index 5 is also held to the coin balance.
constexpr std::array<std::uint64_t, MHDiceGameTask::kChipCount> kDiceGambleSteps = {100, 500, 1000, 10000, 0, 0};

// The coin unit (TextData2) and the money units (TextData), biggest first.
constexpr std::uint32_t kDiceCoinUnitText = 0x96A2F6DF;
// The order must match the parts array in FormatMoney, which pairs the two by index: gem, gold,
// silver, copper.
constexpr std::array<std::uint32_t, 4> kDiceMoneyUnitTexts = {0x475F9699, 0x47A395A3, 0x98B595EF, 0x88AF99F5};

// The tooltip lines of each bet group (TextData2): two description lines and the dividend
// line (0: none).
struct DiceTipGroup {
    // The highest bet position of the group. The table must stay in ascending order, because
    // GetBetTooltip takes the first group whose last kind is not below the position: position 12
    // passes 1, 3 and 9 and lands on 15.
    std::uint32_t m_uiLastKind;
    std::uint32_t m_uiLine1;
    std::uint32_t m_uiLine2;
    std::uint32_t m_uiDividend;
};
constexpr std::array<DiceTipGroup, 8> kDiceTipGroups = {{
    {1, 0x7495D5CE, 0xB8372813, 0xF2F81C2D},
    {3, 0x8F6E81D2, 0xD4B22325, 0xF2F81C2D},
    {9, 0x7D7870E5, 0xC2BC1238, 0xF2F8232D},
    {15, 0x354C7E7B, 0x79EED1C0, 0x222D1C2D},
    {16, 0x94A5C5C3, 0xD8471808, 0xF22C1D2D},
    {30, 0xDFD0BEE9, 0x3215028B, 0},
    {45, 0x2E507E74, 0x72F2D1B9, 0xF2F8202D},
    {51, 0x8DEAA2C7, 0x2F3DE70B, 0},
}};
// Each of these four formats is filled with a single string argument.
constexpr std::uint32_t kDiceTipDividendFormat = 0x30481A25;
constexpr std::uint32_t kDiceTipLimitFormat = 0xFAE5AB1B;
constexpr std::uint32_t kDiceTipOwnFormat = 0x33521D16;
constexpr std::uint32_t kDiceTipOthersFormat = 0x4E2EFD57;

// A missing text becomes an empty string, since building a std::string from null is undefined.
const char* DiceText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The first row of the table (missing rows skipped), empty when none.
template <class Table> DataRow FirstDividendRow() {
    const Table* table = Table::GetInstance();
    if (!table) {
        // An empty row tests false, which OnStart reads as "this house cannot be played".
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        if (const DataRow row = table->GetRow(i)) {
            return row;
        }
    }
    return {};
}

// The row's first 15 values into the rates, each loaded when the row holds it.
void ReadDiceRates(const DataRow& row, DiceRateTable& kRates) {
    // The reset comes first so that a row too short for every slot leaves no rate of an earlier
    // load behind; OnStart then asks IsComplete.
    kRates.Reset();
    for (std::uint32_t slot = 0; slot < DiceRateTable::kSlotCount; ++slot) {
        // Rates are 2-byte values packed from offset 0, so slot 3 is read from bytes 6 and 7. The
        // last of the 15 slots ends at byte 29, just before the triple-rule byte.
        if (row.Has(slot * 2, 2)) {
            kRates.SetRate(slot, row.U16(slot * 2));
        }
    }
}

// What is still free to stake. The comparison guards the unsigned subtraction: a balance of 300
// with 500 staked gives 0 instead of wrapping to a huge number.
std::uint64_t OwnStakeCap(std::uint64_t ullBalance, std::uint64_t ullStaked) {
    return ullBalance > ullStaked ? ullBalance - ullStaked : 0;
}

} // namespace

// The reference that keeps the single task alive. Release drops this one only, so a holder of
// another smart pointer can still keep the task.
NiPointer<MHDiceGameTask> MHDiceGameTask::ms_spInstance;

void MHDiceGameTask::Create(GameFrameWork* pkFramework) {
    // A second call keeps the existing task, and without a root task none is made.
    if (ms_spInstance || !GetRootTask()) {
        return;
    }
    ms_spInstance = new MHDiceGameTask();
    ms_spInstance->SetParentTarget(pkFramework);
    ms_spInstance->m_pkFramework = pkFramework;
}

void MHDiceGameTask::Release() {
    ms_spInstance = nullptr;
}

MHDiceGameTask::MHDiceGameTask() = default;

MHDiceGameTask::~MHDiceGameTask() = default;

// Sets the opening phase and loads both houses in turn. The mini-house comes first and is a
// condition for the rest: when its row is missing or its rates are incomplete, the gamble house's
// table is not read and m_bGambleEnabled is not touched.
void MHDiceGameTask::OnStart() {
    m_iPhase = kBetting;
    m_uiRoundFlag = 2;
    const DataRow house = FirstDividendRow<DiceDividIndTab>();
    if (!house) {
        m_bJoinEnabled = false;
        return;
    }
    // Both houses share this one outcome table, so the mini-house row's triple rule counts for the
    // gamble house as well.
    m_kOutcomes.Build(house.U8(kDiceTripleRuleOffset) != 0);
    ReadDiceRates(house, m_kRates);
    m_bJoinEnabled = m_kRates.IsComplete();
    if (!m_bJoinEnabled) {
        return;
    }
    m_iChipIndex = 0;
    const DataRow gamble = FirstDividendRow<GBDiceDividIndTab>();
    if (!gamble) {
        m_bGambleEnabled = false;
        return;
    }
    ReadDiceRates(gamble, m_kGambleRates);
    m_bGambleEnabled = m_kGambleRates.IsComplete();
    if (m_bGambleEnabled) {
        // Starts with no house joined and no walk target (handle -1). PlaceBet and CancelBet do
        // nothing in this state.
        m_iGameState = kStateNone;
        m_afWalkTarget = {};
        m_iWalkTargetHandle = -1;
        m_ucWalkTargetByte = 0;
    }
}

// ---- players and bets ----------------------------------------------------------------------------

std::uint16_t MHDiceGameTask::OwnHandle() const {
    // Without a main character the handle is 0, and OwnRecord then looks for a player under that
    // key.
    return g_pkMainChar ? g_pkMainChar->GetHandle() : 0;
}

// Null while the own character is not among the players. The pointer goes into the map's node, so
// it must not be kept after that entry is erased.
MHDiceGameTask::Player* MHDiceGameTask::OwnRecord() {
    const auto it = m_kPlayers.find(OwnHandle());
    return it == m_kPlayers.end() ? nullptr : &it->second;
}

const MHDiceGameTask::Player* MHDiceGameTask::OwnRecord() const {
    const auto it = m_kPlayers.find(OwnHandle());
    return it == m_kPlayers.end() ? nullptr : &it->second;
}

std::uint32_t MHDiceGameTask::GetOwnBet(std::uint32_t uiPosition) const {
    const Player* own = OwnRecord();
    // A character without a record and a position out of range both read as no stake.
    return own && uiPosition < kPositionCount ? own->m_auiBets[uiPosition] : 0;
}

std::uint64_t MHDiceGameTask::GetOwnTotal() const {
    // Summed in 64 bits, as several 32-bit stakes together can exceed 32 bits.
    std::uint64_t sum = 0;
    if (const Player* own = OwnRecord()) {
        for (std::uint32_t bet : own->m_auiBets) {
            sum += bet;
        }
    }
    return sum;
}

std::uint64_t MHDiceGameTask::GetTotalBet(std::uint32_t uiPosition) const {
    // Covers every player, the own character included; GetBetTooltip relies on that when it
    // subtracts the own stake.
    std::uint64_t sum = 0;
    if (uiPosition < kPositionCount) {
        for (const auto& [handle, player] : m_kPlayers) {
            sum += player.m_auiBets[uiPosition];
        }
    }
    return sum;
}

bool MHDiceGameTask::AnyBets() const {
    for (const auto& [handle, player] : m_kPlayers) {
        for (std::uint32_t bet : player.m_auiBets) {
            if (bet != 0) {
                return true;
            }
        }
    }
    return false;
}

std::uint64_t MHDiceGameTask::GetPositionLimit(std::uint32_t uiPosition) const {
    // 64-bit: bankroll * 100 in 32 bits would wrap for a bankroll above 42,949,672.
    return (IsGambleBoard() ? m_kGambleRates : m_kRates).GetMaxBet(uiPosition, m_ullBankroll);
}

std::uint64_t MHDiceGameTask::ChipStep(std::int32_t iChip, bool bGamble) {
    if (iChip < 0 || iChip >= static_cast<std::int32_t>(kChipCount)) {
        // An index out of range gives the same 0 as a limit chip, so the callers treat it as one.
        return 0;
    }
    return (bGamble ? kDiceGambleSteps : kDiceHouseSteps)[static_cast<std::size_t>(iChip)];
}

// How much one click adds: the chip's step, cut to what the limit leaves at this position, then to
// what the balance leaves after the stakes on all positions. With a limit of 5000, 4500 already
// staked here and nowhere else, and the 1000 chip, the limit leaves 500; a balance of 4800 then
// cuts it to 300.
std::uint64_t MHDiceGameTask::GetBetAmount(std::uint32_t uiPosition, std::uint64_t ullLimit) const {
    const std::uint64_t own = GetOwnBet(uiPosition);
    const std::uint64_t left = ullLimit > own ? ullLimit - own : 0;
    const bool gamble = IsGambleBoard();
    std::uint64_t step = ChipStep(m_iChipIndex, gamble);
    if (step == 0) {
        // The chip that bets up to the limit (the gamble house's last chip goes on to the
        // caps below).
        if (!gamble || m_iChipIndex != static_cast<std::int32_t>(kChipCount) - 1) {
            return left;
        }
        step = ullLimit;
    }
    // Ctrl held: as much as the limit allows.
    if (RkWin::ms_bCtrlDown) {
        step = ullLimit;
    }
    // Ctrl and the last gamble chip set the step to the full limit, so this line is what takes the
    // existing stake off it.
    step = std::min(step, left);
    const AccountCharData& account = AccountCharData::Instance();
    const std::uint64_t balance = gamble ? account.GetCoin() : account.GetMoney();
    return std::min(step, OwnStakeCap(balance, GetOwnTotal()));
}

// Sends a bet request when the phase and the house allow it. m_kPlayers is not changed here, so
// GetOwnBet still gives the old stake when this returns.
void MHDiceGameTask::PlaceBet(std::uint32_t uiPosition) {
    // Bets are asked for only before betting closes.
    if (uiPosition >= kPositionCount || (m_iPhase != kWaiting && m_iPhase != kBetting)) {
        return;
    }
    constexpr std::uint64_t kWireMost = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t amount = GetBetAmount(uiPosition, GetPositionLimit(uiPosition));
    if (m_iGameState == kStateMiniHouse) {
        // Needed for the mini-house's limit chip, which leaves GetBetAmount before the balance is
        // looked at.
        amount = std::min<std::uint64_t>(amount, AccountCharData::Instance().GetMoney());
    } else if (m_iGameState == kStateGambleDice) {
        // The coins noted at joining cap the stake while they fit the wire's 32 bits.
        if (m_ullGambleCoins <= kWireMost) {
            amount = std::min(amount, m_ullGambleCoins);
        }
    } else {
        return;
    }
    // Must stay ahead of the casts below, which would otherwise cut off the high bits and send a
    // different amount.
    amount = std::min(amount, kWireMost);
    if (amount == 0) {
        return;
    }
    if (m_iGameState == kStateMiniHouse) {
        SendBet(uiPosition, static_cast<std::uint32_t>(amount));
    } else {
        SendGambleBet(uiPosition, static_cast<std::uint32_t>(amount));
    }
}

// Takes back one chip's worth, but never more than is staked: with the 1000 chip, a stake of 2500
// asks for 1000 back and a stake of 700 asks for 700. The amount starts from a 32-bit stake and
// only shrinks, so the casts below lose nothing.
void MHDiceGameTask::CancelBet(std::uint32_t uiPosition) {
    const bool gamble = m_iGameState == kStateGambleDice;
    if (uiPosition >= kPositionCount || (m_iGameState != kStateMiniHouse && !gamble) ||
        (m_iPhase != kWaiting && m_iPhase != kBetting)) {
        return;
    }
    std::uint64_t amount = GetOwnBet(uiPosition);
    // The chips up to the limit take back the whole stake, and so does Ctrl held.
    if (!RkWin::ms_bCtrlDown && ChipStep(m_iChipIndex, gamble) != 0) {
        amount = std::min(amount, ChipStep(m_iChipIndex, gamble));
    }
    if (amount == 0) {
        return;
    }
    if (gamble) {
        SendGambleBetCancel(uiPosition, static_cast<std::uint32_t>(amount));
    } else {
        SendBetCancel(uiPosition, static_cast<std::uint32_t>(amount));
    }
}

void MHDiceGameTask::SendBet(std::uint32_t uiPosition, std::uint32_t uiAmount) {
    SendPendingRequest(kDepartment, kDiceBetCommand, uiPosition, uiAmount);
}

void MHDiceGameTask::SendBetCancel(std::uint32_t uiPosition, std::uint32_t uiAmount) {
    SendPendingRequest(kDepartment, kDiceBetCancelCommand, uiPosition, uiAmount);
}

void MHDiceGameTask::SendGambleBet(std::uint32_t uiKind, std::uint32_t uiAmount) {
    SendPendingRequest(kGambleDepartment, kGambleBetCommand, uiKind, uiAmount);
}

void MHDiceGameTask::SendGambleBetCancel(std::uint32_t uiKind, std::uint32_t uiAmount) {
    SendPendingRequest(kGambleDepartment, kGambleBetCancelCommand, uiKind, uiAmount);
}

// Common end of all four bet requests. The position and amount are stored under the request's
// number before sending, and the same number travels in the body, so an answer naming it can be
// matched to its bet.
void MHDiceGameTask::SendPendingRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                        std::uint32_t uiPosition, std::uint32_t uiAmount) {
    const std::uint16_t number = NextRequestNumber(m_usRequestCounter, m_kPending);
    m_kPending[number] = {uiPosition, uiAmount};
    // Layout: position in bytes 0-3, amount in 4-7, request number in 8-9.
    std::uint8_t body[10];
    PutU32(body, uiPosition);
    PutU32(body + 4, uiAmount);
    PutU16(body + 8, number);
    NetMgr::Instance().SendToZone(uiDepartment, uiCommand, body, sizeof(body));
}

// Hands out the next number that no unanswered request holds; the counter wraps from 65535 to 0.
// With the counter at 7 and requests 7 and 8 pending, it skips both, returns 9 and leaves the
// counter at 10.
std::uint16_t MHDiceGameTask::NextRequestNumber(std::uint16_t& usCounter,
                                                const std::map<std::uint16_t, PendingBet>& kPending) {
    // As many retries as there are pending entries are enough, because each entry can block only
    // one candidate.
    std::uint16_t number = usCounter++;
    // Every number pending (65536 unanswered requests) leaves the counter's own.
    for (std::size_t tries = 0; kPending.count(number) != 0 && tries < kPending.size(); ++tries) {
        number = usCounter++;
    }
    return number;
}

// Turns the share of players on a position into a level from 0 to 4 in steps of a fifth. A share
// equal to a bound belongs to the higher level: 1 of 4 players (0.25) gives 1, 4 of 5 (0.8) gives
// 4. With no players it answers 4, which also avoids the division by zero.
std::int32_t MHDiceGameTask::LevelOf(std::size_t uiCount, std::size_t uiPlayers) {
    if (uiPlayers == 0) {
        return 4;
    }
    const float ratio = static_cast<float>(uiCount) / static_cast<float>(uiPlayers);
    constexpr std::array<float, 4> kBounds = {0.2f, 0.4f, 0.6f, 0.8f};
    std::int32_t level = 0;
    while (level < 4 && !(ratio < kBounds[static_cast<std::size_t>(level)])) {
        ++level;
    }
    return level;
}

void MHDiceGameTask::RefreshBetLevel(std::uint32_t uiPosition, bool bSound) {
    IDiceBoardView* board = GetBoardView();
    if (!board || uiPosition >= kPositionCount) {
        return;
    }
    // Counts the players with a stake here, not the amounts, so one large bet weighs the same as
    // one small one.
    std::size_t count = 0;
    for (const auto& [handle, player] : m_kPlayers) {
        count += player.m_auiBets[uiPosition] != 0 ? 1 : 0;
    }
    if (count == 0) {
        // A position nobody bets on has its share hidden, and silently, whatever bSound says.
        board->SetBetShare(uiPosition, false, 0, false);
        return;
    }
    // The share is measured against m_usPopularity, not against the number of entries in
    // m_kPlayers.
    board->SetBetShare(uiPosition, true, LevelOf(count, m_usPopularity), bSound);
}

// Adds up the payouts of the stakes that win for the outcome index, then takes the fee, given in
// thousandths. Winnings of 10000 with a fee of 50 lose 500 and give 9500. The fee is rounded down,
// so small winnings may pay none: 15 with a fee of 50 stays 15. An index the outcome table does
// not know gives 0.
std::uint64_t MHDiceGameTask::ComputeWinnings(const DiceOutcomeTable& kOutcomes, const DiceRateTable& kRates,
                                              std::uint32_t uiIndex,
                                              const std::array<std::uint32_t, kPositionCount>& kBets,
                                              std::uint16_t usFee) {
    DiceWinningBets winners;
    if (!kOutcomes.GetWinningBets(uiIndex, &winners)) {
        return 0;
    }
    std::uint64_t sum = 0;
    for (std::uint8_t i = 0; i < winners.m_ucCount; ++i) {
        const auto& entry = winners.m_akEntries[i];
        // The kind is checked before it indexes kBets, so an entry outside the board is skipped.
        if (entry.m_uiKind < kPositionCount && kBets[entry.m_uiKind] != 0) {
            sum += kRates.GetPayout(entry.m_uiKind, entry.m_ucFaceCount, kBets[entry.m_uiKind]);
        }
    }
    // 64-bit: winnings * fee in 32 bits would wrap for winnings above about 4 million.
    return sum - sum * usFee / 1000;
}

// ---- texts ------------------------------------------------------------------------------------------

std::string MHDiceGameTask::FormatMoney(std::uint64_t ullAmount) const {
    // Zero gives an empty text, not "0"; the callers here test for zero first and leave out the
    // line.
    if (ullAmount == 0) {
        return {};
    }
    // Both gamble-house games count in coins, a single unit; every other state falls through to
    // the four money units.
    if (m_iGameState == kStateGambleDice || m_iGameState == kStateSlotMachine) {
        return std::to_string(ullAmount) + " " + DiceText2(kDiceCoinUnitText);
    }
    const std::array<std::uint64_t, 4> parts = {GetMoneyGem(ullAmount), GetMoneyGold(ullAmount),
                                                GetMoneySilver(ullAmount), GetMoneyCopper(ullAmount)};
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Units with a zero amount are left out, and the rest are joined without a separator.
        if (parts[i] != 0) {
            const char* unit = TextData::GetText(kDiceMoneyUnitTexts[i]);
            text += std::to_string(parts[i]) + (unit ? unit : "");
        }
    }
    return text;
}

std::string MHDiceGameTask::GetBetTooltip(std::uint32_t uiPosition) const {
    if (uiPosition >= kPositionCount) {
        return {};
    }
    // The last group is the fallback, so the pointer is valid even if the table stopped short of
    // the last position.
    const DiceTipGroup* group = &kDiceTipGroups.back();
    for (const DiceTipGroup& g : kDiceTipGroups) {
        if (uiPosition <= g.m_uiLastKind) {
            group = &g;
            break;
        }
    }
    std::string text = std::string(DiceText2(group->m_uiLine1)) + "\n" + DiceText2(group->m_uiLine2) + "\n";
    if (group->m_uiDividend != 0) {
        text += FormatChecked(DiceText2(kDiceTipDividendFormat), {DiceText2(group->m_uiDividend)}) + "\n";
    }
    const std::uint64_t limit = GetPositionLimit(uiPosition);
    if (limit != 0) {
        // The temporary string behind c_str() lives until the end of this full expression, so it
        // is still valid during the call. Moving the pointer into a variable of its own would
        // leave it dangling.
        text += FormatChecked(DiceText2(kDiceTipLimitFormat), {FormatMoney(limit).c_str()});
    }
    text += "\n";
    const std::uint64_t own = GetOwnBet(uiPosition);
    if (own != 0) {
        text += FormatChecked(DiceText2(kDiceTipOwnFormat), {FormatMoney(own).c_str()}) + "\n";
    }
    // Cannot wrap, because the own stake is part of the total it is taken from.
    const std::uint64_t others = GetTotalBet(uiPosition) - own;
    if (others != 0) {
        text += FormatChecked(DiceText2(kDiceTipOthersFormat), {FormatMoney(others).c_str()}) + "\n";
    }
    return text;
}

void MHDiceGameTask::ShowAnnounced(const char* pcText) {
    if (m_pkFramework && pcText) {
        m_pkFramework->ShowAnnounce(pcText, GetColorInfo(kAnnounceColourRow));
        // The announcement stands over the board.
        if (RkWinMgr* mgr = RkWinMgr::GetInstance()) {
            if (RkWin* announce = m_pkFramework->GetWin(GameWinSlot::AnnounceWin)) {
                mgr->BringToFront(announce);
            }
        }
    }
}

// ---- requests -------------------------------------------------------------------------------------

void MHDiceGameTask::SendRequest(std::uint32_t uiCommand, const void* pvBody, std::uint32_t uiLength) {
    NetMgr::Instance().SendToZone(kDepartment, uiCommand, pvBody, uiLength);
}

// True means the join was asked for or the player is already in the game, in which case nothing is
// sent; it does not mean the server has agreed.
bool MHDiceGameTask::RequestJoin() {
    if (!m_bJoinEnabled) {
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage("Initialize Failed. Join not enable");
        }
        return false;
    }
    if (!m_bInGame) {
        SendRequest(kDiceJoinCommand, nullptr, 0);
    }
    return true;
}

void MHDiceGameTask::RequestExit() {
    LeaveTable(false);
}

void MHDiceGameTask::RequestLeaveGambleDice() {
    LeaveTable(true);
}

// Decides how a wish to leave is carried out, and the order of the tests matters. Stakes on the
// table during betting bring up a question first; during the roll or the result the exit is put
// off to the round's end; a question still open is only brought to the front; otherwise the exit
// command goes out at once.
void MHDiceGameTask::LeaveTable(bool bGamble) {
    if (GetOwnTotal() != 0 && !m_spExitBox && m_iPhase == kBetting && !m_bLeaveHouse) {
        if (MsgBox* box = ShowMsgBox(kDiceYesNoBox, "%s", {DiceText2(kExitQuestionText)})) {
            // Directs the box's answer to OnMessage, which sends the exit command. Holding the box
            // in m_spExitBox keeps a second call from opening another.
            box->SetParentTarget(this);
            m_spExitBox = box;
        }
        return;
    }
    if (m_iPhase == kRolling || m_iPhase == kResult) {
        // No exit command is sent on this path; the wish is noted on the task and on the own
        // player's record.
        m_bLeavingAtRoundEnd = true;
        if (Player* own = OwnRecord()) {
            own->m_bLeaving = true;
        }
        const char* text = DiceText2(kLeaveAtRoundEndText);
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage(text);
        }
        ShowAnnounced(text);
        return;
    }
    if (m_spExitBox) {
        if (RkWinMgr* mgr = RkWinMgr::GetInstance()) {
            mgr->BringToFront(m_spExitBox);
        }
    } else if (bGamble) {
        NetMgr::Instance().SendToZone(kGambleDepartment, kGambleExitCommand, nullptr, 0);
    } else {
        SendRequest(kDiceExitCommand, nullptr, 0);
    }
}

void MHDiceGameTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (uiId != kDiceBoxAnswered || !pvData) {
        return;
    }
    const int answer = *static_cast<const int*>(pvData);
    // A confirmed info box is used up here, so its answer is not taken for consent to leave the
    // table.
    if (answer == 0 && m_spInfoBox) {
        m_spInfoBox = nullptr;
        return;
    }
    if (answer == 0) {
        if (IsInRound()) {
            NetMgr::Instance().SendToZone(kGambleDepartment, kGambleExitCommand, nullptr, 0);
        } else {
            SendRequest(kDiceExitCommand, nullptr, 0);
        }
    }
    // Reached for a refusal too: the box is forgotten without an exit, so the next attempt to
    // leave can ask again.
    m_spExitBox = nullptr;
}

void MHDiceGameTask::RequestRewardMoneyInfo(std::uint16_t usSlot) {
    std::uint8_t body[2];
    PutU16(body, usSlot);
    SendRequest(kDiceRewardInfoCommand, body, sizeof(body));
}

void MHDiceGameTask::SendRewardMoney(std::uint16_t usSlot) {
    std::uint8_t body[2];
    PutU16(body, usSlot);
    SendRequest(kDiceRewardCommand, body, sizeof(body));
}

void MHDiceGameTask::RequestRank() {
    // The two houses have separate rank commands, and only the gamble house has the second one
    // that RequestRankList sends.
    if (IsGambleBoard()) {
        NetMgr::Instance().SendToZone(kGambleDepartment, kGambleRankFirstCommand, nullptr, 0);
    } else {
        SendRequest(kDiceRankCommand, nullptr, 0);
    }
}

void MHDiceGameTask::RequestRankList() {
    NetMgr::Instance().SendToZone(kGambleDepartment, kGambleRankSecondCommand, nullptr, 0);
}

void MHDiceGameTask::EnableGambleWinControls(bool bEnable) {
    // The view is null without a framework or when the window offers none; the call then does
    // nothing.
    if (IGambleBalanceView* money = m_pkFramework ? m_pkFramework->GetView<IGambleBalanceView>(GameWinSlot::GambleWin)
                                                  : nullptr) {
        money->EnableLeave(bEnable);
    }
}

// ---- windows ------------------------------------------------------------------------------------

RkWin* MHDiceGameTask::GetBoardWin() const {
    if (!m_pkFramework) {
        return nullptr;
    }
    // IsInRound chooses the gamble house's board here, just as it chooses the gamble house's exit
    // command in OnMessage.
    return m_pkFramework->GetWin(IsInRound() ? GameWinSlot::GambleDiceGameWin : GameWinSlot::MiniHouseDiceGameWin);
}

IDiceBoardView* MHDiceGameTask::GetBoardView() const {
    // May be null, so callers check it as RefreshBetLevel does.
    return ViewOf<IDiceBoardView>(GetBoardWin());
}

void MHDiceGameTask::CloseWindow(RkWin* pkWin) {
    if (RkWinMgr* mgr = RkWinMgr::GetInstance(); mgr && pkWin) {
        mgr->Close(pkWin);
    }
}

namespace {

// A closed window is opened in either mode. For an open one, bToggle decides: true closes it,
// false brings it to the front.
void ShowDiceSideWin(RkWin* pkWin, bool bToggle) {
    RkWinMgr* mgr = RkWinMgr::GetInstance();
    if (!mgr || !pkWin) {
        return;
    }
    if (!mgr->IsOpen(pkWin)) {
        mgr->Open(pkWin);
    } else if (bToggle) {
        mgr->Close(pkWin);
    } else {
        mgr->BringToFront(pkWin);
    }
}

} // namespace

void MHDiceGameTask::ShowHelp() {
    ShowDiceSideWin(m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceHelpWin) : nullptr, false);
}

void MHDiceGameTask::ShowRateSheet() {
    ShowDiceSideWin(m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceRateSheetWin) : nullptr, false);
}

void MHDiceGameTask::ToggleHelpWin() {
    ShowDiceSideWin(m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceHelpWin) : nullptr, true);
}

void MHDiceGameTask::ToggleRateSheetWin() {
    ShowDiceSideWin(m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceRateSheetWin) : nullptr, true);
}

void MHDiceGameTask::ToggleMinimize() {
    RkWinMgr* mgr = RkWinMgr::GetInstance();
    RkWin* board = GetBoardWin();
    RkWin* minimized = m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHMinimizeDiceGameWin) : nullptr;
    // All three are needed before anything changes; otherwise the board could be closed with no
    // small window to bring it back.
    if (!mgr || !board || !minimized) {
        return;
    }
    if (mgr->IsOpen(board)) {
        mgr->Close(board);
        mgr->Open(minimized);
    } else {
        mgr->Close(minimized);
        mgr->Open(board);
    }
}

void MHDiceGameTask::UpdateGameWin(float fTime) {
    RkWin* board = GetBoardWin();
    // Only a board that is not shown is updated here, so its time goes on while it is hidden; a
    // shown board is left alone.
    if (board && !board->IsShown()) {
        board->Update(fTime);
    }
}

NiPointer<MHDiceGameTask> GetDiceGameTask() {
    // The smart pointer adds a reference, so the task stays alive for the caller even if Release
    // runs meanwhile.
    return NiPointer<MHDiceGameTask>(MHDiceGameTask::Find());
}

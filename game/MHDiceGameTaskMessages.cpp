// The dice tables' messages, taken from the task tree before the message table: the
// mini-house table's (department 43) and their twins at the gamble house (department 47,
// commands 101-129), one handler for each pair. Every routed command counts as taken,
// whatever its handler finds in it; a body too short for what it says is dropped whole.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActionViewTable.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/Item.h"
#include "data/TextData.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "data/AccountCharData.h"
#include "game/DiceGameWinViews.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "game/MiniHouseWinViews.h"
#include "game/QuestWinViews.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <limits>

// What a table's answers say, in its own result codes: a join (accepted, refused with its
// text announced, refused with the information box, refused with the code printed), an own
// stake and an own take-back (accepted, refused with its text, refused with the code
// printed), the close of betting and the roll. A printed code of 0 is no code.
struct MHDiceGameTask::TableCodes {
    // Read by HandleJoinAck, where it picks the board window, the game state, the coin cap and the
    // wording of the limit. The other handlers that take a TableCodes read only its codes.
    bool m_bGamble;
    std::uint16_t m_usJoinOk;
    std::uint16_t m_usJoinRefused;
    std::uint16_t m_usJoinInfo;
    // Unused places stay 0 and DiceCodeIn never matches 0. The gamble table fills two of the four
    // here (9749, 9751).
    std::array<std::uint16_t, 4> m_ausJoinPrinted;
    std::uint16_t m_usBetOk;
    std::uint16_t m_usBetRefused;
    std::array<std::uint16_t, 4> m_ausBetPrinted;
    std::uint16_t m_usCancelOk;
    std::uint16_t m_usCancelRefused;
    std::array<std::uint16_t, 4> m_ausCancelPrinted;
    // Compared only with the announced close (43/34 and 47/119). The answer to the player's own
    // close request, 43/33, has its own two codes below.
    std::uint16_t m_usClosed;
    std::uint16_t m_usResultOk;
};

namespace {

// Filled by position: the codes are all 16-bit numbers, so two swapped entries still compile and
// send an answer down the wrong branch. Keep the order of the struct's fields.
constexpr MHDiceGameTask::TableCodes kMiniHouseTable = {
    false, 7296, 7302, 7308, {7300, 7303, 7304, 7318}, 7344, 7354, {}, 7360, 7371, {7368, 7369, 7372}, 7392, 7400};
constexpr MHDiceGameTask::TableCodes kGambleTable = {
    true, 9744, 9755, 9754, {9749, 9751}, 9776, 9787, {9782, 9783, 9786}, 9792, 9802, {9799, 9800}, 9824, 9840};

// Result codes of the mini-house table's own messages.
constexpr std::uint16_t kDiceExitOk = 7312;
// This code and the refusal below belong to 43/33 alone; HandleBetClose looks at them only when
// bAck is set.
constexpr std::uint16_t kDiceBetCloseOk = 7376;
constexpr std::uint16_t kDiceBetCloseRefused = 7384;
constexpr std::uint16_t kDiceRewardInfoOk = 7424;
constexpr std::uint16_t kDiceRankOk = 7448;
// And of the gamble table's.
constexpr std::uint16_t kGambleLeftOk = 9760;
constexpr std::uint16_t kGambleRankFirstOk = 9872;
constexpr std::uint16_t kGambleRankSecondOk = 9888;

// Texts (TextData2).
constexpr std::uint32_t kDiceInfoBoxText = 0x236E0F79;
constexpr std::uint32_t kDiceStakeText = 0x7D8E7F83;
constexpr std::uint32_t kGambleLimitText = 0x620EE2AE;
constexpr std::uint32_t kDicePlayerJoinText = 0x7F90C3D5;
constexpr std::uint32_t kDiceLeftText = 0x47351B29;
constexpr std::uint32_t kDiceLastBetGoneText = 0x37452093;
constexpr std::uint32_t kDiceNoBetsText = 0x8AA5ACB9;
constexpr std::uint32_t kDiceWinnerText = 0x4746208A;
constexpr std::uint32_t kDiceRoundEndDealerText = 0x367E5072;
constexpr std::array<std::uint32_t, 3> kDiceRewardLineTexts = {0x8B877FCE, 0x32363030, 0xCBCFFE36};
constexpr std::uint32_t kDiceRewardLastLineText = 0xF7E91119;
constexpr std::uint32_t kDiceRewardCountText = 0x253F7F8A;

constexpr std::uint32_t kDiceConnectSound = 32;

// Sizes of the bodies.
constexpr std::int32_t kDiceJoinAckSize = 50;
// The information box shows the 16-bit value at offset 47, so a refusal of that kind needs 47 + 2
// = 49 bytes.
constexpr std::int32_t kDiceJoinInfoSize = 49;
// Three dice bytes a record, from offset 2: 2 + 7 * 3 = 23, which is where the phase starts.
constexpr std::size_t kDiceHistoryRecords = 7;
// A 16-bit player handle, a 32-bit bet kind and a 32-bit amount: 2 + 4 + 4.
constexpr std::int32_t kDiceBetEntrySize = 10;
// 20 bytes of name, then a 32-bit score.
constexpr std::int32_t kDiceRankEntrySize = 24;
// The first list has fixed room for 20 rows whatever its count says: 3 + 20 * 24 = 483. The second
// list's count sits there and its rows start one byte later.
constexpr std::int32_t kDiceRankSecondCount = 483;
constexpr std::int32_t kDiceRankSecondList = 484;
// A larger first count would read rows out of the second list's count and entries.
constexpr std::uint8_t kDiceRankListMax = 20;
constexpr std::int32_t kGambleRankList = 3;

// The department 47 commands the task takes: the dice table's (and the character action,
// which plays like the table's emotes), then the gamble house's.
constexpr std::array<std::int32_t, 19> kGambleDiceCommands = {
    30, 101, 102, 103, 105, 106, 110, 112, 114, 115, 117, 118, 119, 123, 124, 126, 127, 128, 129};
// The array size must equal the number of commands: a size too large fills up with zeros, and
// command 0 would then count as taken.
constexpr std::array<std::int32_t, 20> kGambleHouseCommands = {3,   4,   5,   12,  14,  16,  20,
                                                               24,  27,  28,  201, 203, 205, 207,
                                                               209, 210, 216, 218, 220, 221};

// A missing text becomes an empty one, so callers can hand the result to FormatChecked or to a
// window without a null check.
const char* DiceMsgText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// The test for 0 is needed because short code lists are padded with zeros; without it a result of
// 0 would match the padding and be printed.
template <std::size_t N> bool DiceCodeIn(std::uint16_t usCode, const std::array<std::uint16_t, N>& codes) {
    return usCode != 0 && std::find(codes.begin(), codes.end(), usCode) != codes.end();
}

// A stake grows by what the server confirmed; it stays at the most its 32 bits hold rather
// than wrap round to a small stake (or to none).
void AddStake(std::uint32_t& uiStake, std::uint32_t uiAmount) {
    // The amount is compared with the room left, since the sum itself could already have wrapped.
    // With a stake of 4294967290 the room is 5, so adding 10 gives 4294967295 and not 4.
    uiStake = uiAmount > std::numeric_limits<std::uint32_t>::max() - uiStake ? std::numeric_limits<std::uint32_t>::max()
                                                                            : uiStake + uiAmount;
}

// `count` hall-of-fame rows from `offset` (the caller has checked the body holds them).
std::vector<DiceRankEntry> ReadRankEntries(const std::uint8_t* p, std::int32_t offset, std::uint8_t count) {
    std::vector<DiceRankEntry> entries(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + offset + kDiceRankEntrySize * i;
        // The copy takes as many bytes as the array holds and looks for no terminator, so the
        // array must stay within the 20 bytes ahead of the score.
        std::copy_n(entry, entries[i].m_acName.size(), entries[i].m_acName.begin());
        entries[i].m_uiScore = GetU32(entry + 20);
    }
    return entries;
}

// Null when there is no character manager or no character with this handle. The callers then leave
// out the announcement but still update their own records.
const char* CharNameOf(std::uint16_t usHandle) {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* character = chars ? chars->FindByHandle(usHandle) : nullptr;
    return character ? character->GetName() : nullptr;
}

} // namespace

// Stops the whole interface sound group, not only the dice sounds. It runs on leaving, when the
// player's own close of betting is accepted, and when the countdown restarts.
void MHDiceGameTask::StopInterfaceSounds() {
    if (SoundMgr* sounds = SoundMgr::GetInstance(); sounds && sounds->GetInterfaceGroup()) {
        sounds->GetInterfaceGroup()->StopAll();
    }
}

bool MHDiceGameTask::IsGambleDiceCommand(std::int32_t iCommand) {
    return std::find(kGambleDiceCommands.begin(), kGambleDiceCommands.end(), iCommand) != kGambleDiceCommands.end();
}

// Includes the dice table's commands, so OnPacket has to pick those out first; otherwise they
// would go to the gamble house's handler.
bool MHDiceGameTask::IsGambleCommand(std::int32_t iCommand) {
    return IsGambleDiceCommand(iCommand) ||
           std::find(kGambleHouseCommands.begin(), kGambleHouseCommands.end(), iCommand) != kGambleHouseCommands.end();
}

// Routes in three steps: the gamble dice table, the rest of the gamble house, then the mini house.
// False leaves the message to others, and is returned for other departments and for department 43
// commands without a case here.
bool MHDiceGameTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                              const void* pvPayload) {
    const auto* p = static_cast<const std::uint8_t*>(pvPayload);
    // A null payload counts as length 0 and a negative length is raised to 0. The handlers' own
    // length checks therefore also keep them from reading through a null pointer.
    const std::int32_t length = p ? std::max(iLength, 0) : 0;
    if (iDepartment == static_cast<std::int32_t>(kGambleDepartment) && IsGambleDiceCommand(iCommand)) {
        return OnGambleDicePacket(iCommand, length, p);
    }
    if ((iDepartment == 4 && iCommand == 222) ||
        (iDepartment == static_cast<std::int32_t>(kGambleDepartment) && IsGambleCommand(iCommand))) {
        if (m_kGambleHandler) {
            m_kGambleHandler(iDepartment, iCommand, length, p);
        }
        // Taken even when no handler is set, so the message goes no further.
        return true;
    }
    if (iDepartment != static_cast<std::int32_t>(kDepartment)) {
        return false;
    }
    switch (iCommand) {
    case 2: HandleJoinAck(p, length, kMiniHouseTable); break;
    case 3: HandlePlayerJoin(p, length); break;
    case 4: HandleBetList(p, length); break;
    // The server's 43/5 goes through the same leave rules as the player's own wish to leave; the
    // body is not read.
    case 5: RequestExit(); break;
    case 6: HandleExitAck(p, length); break;
    case 7: HandlePlayerExit(p, length); break;
    case 8:
    case 9: break;
    case 10:
        // Leaves at once without reading a result code. The check keeps a player who is not seated
        // from getting the leaving texts and the music change.
        if (m_bInGame) {
            LeaveGame();
        }
        break;
    case 14: HandleRewardInfoAck(p, length); break;
    case 18: HandleRewardAck(); break;
    case 25: HandleRankAck(p, length); break;
    case 27: HandleBetAck(p, length, kMiniHouseTable); break;
    case 28: HandleOtherBet(p, length, false); break;
    case 30: HandleBetCancelAck(p, length, kMiniHouseTable); break;
    case 31: HandleOtherBet(p, length, true); break;
    // 33 answers the player's own request to close betting, 34 announces the close to the table.
    // The closed code passed here is not looked at while bAck is true.
    case 33: HandleBetClose(p, length, true, kMiniHouseTable.m_usClosed); break;
    case 34: HandleBetClose(p, length, false, kMiniHouseTable.m_usClosed); break;
    case 38: HandleResult(p, length, kMiniHouseTable.m_usResultOk); break;
    case 39: HandleAction(p, length, false); break;
    case 42: HandleWinners(p, length); break;
    case 43: HandleRoundEnd(p, length); break;
    case 44: HandleTimer(p, length); break;
    default: return false;
    }
    return true;
}

// The twin of the department 43 switch, with the gamble table's codes. It reports the message as
// taken in each case, since OnPacket only sends it commands from the dice list.
bool MHDiceGameTask::OnGambleDicePacket(std::int32_t iCommand, std::int32_t iLength, const std::uint8_t* p) {
    switch (iCommand) {
    case 30: HandleCharacterAction(p, iLength); break;
    case 101: HandleJoinAck(p, iLength, kGambleTable); break;
    case 102: HandlePlayerJoin(p, iLength); break;
    case 103: HandleBetList(p, iLength); break;
    case 105:
        // Another code leaves the player seated. LeaveGambleGame checks again that a gamble dice
        // game is running, so a stray answer cannot end a mini-house game.
        if (iLength >= 2 && GetU16(p) == kGambleLeftOk) {
            LeaveGambleGame();
        }
        break;
    case 106: HandlePlayerExit(p, iLength); break;
    // The gamble table sends its two hall-of-fame lists in separate messages; the last argument is
    // the tab each one fills.
    case 110: HandleGambleRankList(p, iLength, 1); break;
    case 112: HandleGambleRankList(p, iLength, 2); break;
    case 114: HandleBetAck(p, iLength, kGambleTable); break;
    case 115: HandleOtherBet(p, iLength, false); break;
    case 117: HandleBetCancelAck(p, iLength, kGambleTable); break;
    case 118: HandleOtherBet(p, iLength, true); break;
    case 119: HandleBetClose(p, iLength, false, kGambleTable.m_usClosed); break;
    case 123: HandleResult(p, iLength, kGambleTable.m_usResultOk); break;
    case 124: HandleAction(p, iLength, true); break;
    case 127: HandleWinners(p, iLength); break;
    case 128: HandleRoundEnd(p, iLength); break;
    case 129: HandleTimer(p, iLength); break;
    default: break; // 126: taken, nothing to do
    }
    return true;
}

// Refusals are sorted out first and leave the table's state alone. An accepted join is checked in
// full before anything is overwritten, then it rebuilds the players, times and board from the
// body: history from 2, phase at 23, times at 31 and 33, fee at 37, bankroll at 39, seated count
// at 49, handles from 50.
void MHDiceGameTask::HandleJoinAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes) {
    if (!m_pkFramework || iLength < 2) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    if (result == kCodes.m_usJoinRefused) {
        ShowAnnounced(GetErrorCodeText(result));
        return;
    }
    if (result == kCodes.m_usJoinInfo) {
        // One information box at a time: while m_spInfoBox holds one, a further refusal of this
        // kind opens no second.
        if (!m_spInfoBox && iLength >= kDiceJoinInfoSize) {
            if (MsgBox* box = ShowMsgBoxModal(1, DiceMsgText2(kDiceInfoBoxText), {GetU16(p + 47)})) {
                box->SetParentTarget(this);
                m_spInfoBox = box;
            }
        }
        return;
    }
    if (DiceCodeIn(result, kCodes.m_ausJoinPrinted)) {
        ShowCodeLine(result);
        return;
    }
    if (result != kCodes.m_usJoinOk || iLength < kDiceJoinAckSize) {
        return;
    }
    const std::uint8_t seated = p[49];
    const std::uint32_t phase = GetU32(p + 23);
    // A phase the board does not know, or a list of players past the body, is dropped; so
    // is a seat at one table while the player plays at another (or at the slot machine).
    const std::int32_t state = kCodes.m_bGamble ? kStateGambleDice : kStateMiniHouse;
    // Each seated player adds a 16-bit handle, so 4 players need 50 + 2 * 4 = 58 bytes. The phase
    // is compared unsigned, which also drops values that would be negative as an Phase. A repeated
    // join at the same table passes and starts the board afresh.
    if (phase > kResult || iLength < kDiceJoinAckSize + 2 * seated || (m_bInGame && m_iGameState != state)) {
        return;
    }
    m_uiRoundFlag = 0;
    // Zero starts the fade-in. The board is made transparent and disabled before it opens below,
    // so it neither flashes up at full strength nor takes clicks at that moment.
    m_fFade = 0.0f;
    RkWin* board = m_pkFramework->GetWin(kCodes.m_bGamble ? GameWinSlot::GambleDiceGameWin
                                                          : GameWinSlot::MiniHouseDiceGameWin);
    if (board) {
        board->SetAlpha(0.0f);
        board->Enable(false);
    }
    // Requests left from an earlier seat are forgotten too, so a late answer to one of them finds
    // nothing in TakePendingAck and changes no stake.
    m_kPlayers.clear();
    m_kPending.clear();
    m_iPhase = static_cast<std::int32_t>(phase);
    // Tenths of a second in the body, whole seconds here, with the rest dropped: 305 becomes 30.
    m_usBettingTime = static_cast<std::uint16_t>(GetU16(p + 31) / 10);
    m_usRemainingTime = static_cast<std::uint16_t>(GetU16(p + 33) / 10);
    m_ucSeatedAtJoin = seated;
    m_usFee = GetU16(p + 37);
    // Only 32 bits arrive; the member is 64 bits wide, which leaves room for the multiplication by
    // 100 in the limit of a bet kind.
    m_ullBankroll = GetU32(p + 39);
    if (kCodes.m_bGamble) {
        m_ullGambleCoins = AccountCharData::Instance().GetCoin();
    }

    IDiceBoardView* view = ViewOf<IDiceBoardView>(board);
    if (view) {
        view->AddHistory({0, 0, 0}, true);
        // Runs from record 6 down to 0, so the body's first record is added last, in the place
        // where HandleRoundEnd adds a round just played. The decrement inside the condition keeps
        // the unsigned index from wrapping below 0.
        for (std::size_t i = kDiceHistoryRecords; i-- > 0;) {
            const std::uint8_t* record = p + 2 + 3 * i;
            view->AddHistory({record[0], record[1], record[2]}, false);
        }
    }
    for (std::uint8_t i = 0; i < seated; ++i) {
        // A handle listed twice still gives one record with empty bets; the bets themselves come
        // later through HandleBetList.
        m_kPlayers.try_emplace(GetU16(p + kDiceJoinAckSize + 2 * i));
    }
    // The player's own record is needed for its bets and its leaving flag, so it is added whether
    // or not the list named it.
    m_kPlayers.try_emplace(OwnHandle());
    // The seated players plus this one: 4 in the list give 5 as the divisor for the popularity of
    // a bet kind.
    m_usPopularity = static_cast<std::uint16_t>(seated + 1);

    if (RkWinMgr* mgr = RkWinMgr::GetInstance(); mgr && board) {
        mgr->Open(board);
    }
    ResetPresentation();
    m_fElapsed = 0.0f;
    float progress = 0.0f;
    // A remaining time above the betting time counts as none of it passed.
    if (m_iPhase == kBetting && m_usBettingTime != 0 && m_usRemainingTime < m_usBettingTime) {
        // With 30 seconds of betting and 12 left, 18 have passed and the timer starts at 18 / 30 =
        // 0.6. The betting time is known not to be 0 here, so the division below holds.
        m_fElapsed = static_cast<float>(m_usBettingTime) - static_cast<float>(m_usRemainingTime);
        progress = m_fElapsed / static_cast<float>(m_usBettingTime);
    }
    if (view) {
        view->SetShownAmountTarget(0);
        view->SetTimerProgress(progress);
        // A bankroll of 0 leaves the stake text as it was.
        if (m_ullBankroll != 0) {
            // The mini-house table shows its stake as money, the gamble table its limit in
            // coins.
            view->SetStakeText(kCodes.m_bGamble
                                   ? FormatChecked(DiceMsgText2(kGambleLimitText), {GetU32(p + 39)}).c_str()
                                   : FormatChecked(DiceMsgText2(kDiceStakeText), {FormatMoney(m_ullBankroll).c_str()})
                                         .c_str());
        }
    }
    if (SoundMgr* sounds = SoundMgr::GetInstance()) {
        sounds->PlayInterfaceSound(kDiceConnectSound);
        // The map's music stays off while the player is seated; LeaveGame starts it again.
        sounds->StopBgm();
    }
    m_bLateJoin = m_iPhase == kRolling || m_iPhase == kResult;
    // The task's chip and the board's selected chip go to the first one together. They must agree,
    // because HandleBetAck throws the coin of the task's index.
    m_iChipIndex = 0;
    if (view) {
        view->ResetBoard();
        view->SelectChip(0);
        view->EnableChipsForLimit(m_ullBankroll);
        if (kCodes.m_bGamble) {
            view->UpdateResultLights(true, false, false);
        }
    }
    m_bLeavingAtRoundEnd = false;
    // Set last. GetBoardView and IsGambleBoard go by m_iGameState, which until here still holds
    // the old state, so the code above works with the board it fetched itself and with the table's
    // codes.
    m_bInGame = true;
    m_iGameState = state;
}

void MHDiceGameTask::HandlePlayerJoin(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 2) {
        return;
    }
    const std::uint16_t handle = GetU16(p);
    // A handle already present keeps its record and its bets.
    m_kPlayers.try_emplace(handle);
    if (const char* name = CharNameOf(handle); name && m_pkFramework) {
        const std::string text = FormatChecked(DiceMsgText2(kDicePlayerJoinText), {name});
        m_pkFramework->ShowSystemMessage(text.c_str());
        ShowAnnounced(text.c_str());
    }
    if (m_iPhase == kWaiting) {
        // The divisor for popularity moves only while the table waits for a first bet. Someone who
        // joins during a round is counted when HandleRoundEnd, or the loss of the last bet, sets
        // it again.
        m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
    }
}

void MHDiceGameTask::HandleBetList(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 3) {
        return;
    }
    const std::uint8_t flags = p[0];
    const std::uint16_t count = GetU16(p + 1);
    // The whole part is checked before the first entry is applied: 3 entries need 3 + 10 * 3 = 33
    // bytes.
    if (iLength < 3 + kDiceBetEntrySize * count) {
        return;
    }
    // A list comes in parts: the first (bit 0) opens it, the last (bit 1) closes it; a
    // part in between, or out of turn, is not applied.
    bool apply = false;
    if (!m_bReceivingBetList && (flags & 1) != 0) {
        apply = true;
        // A list in a single part carries both bits (flags 3): it is applied and the list stays
        // closed. Flags 1 applies the part and waits; flags 2 is then applied and closes the list,
        // but is dropped when no list is open.
        m_bReceivingBetList = (flags & 2) == 0;
    } else if (m_bReceivingBetList && (flags & 2) != 0) {
        apply = true;
        m_bReceivingBetList = false;
    }
    if (!apply) {
        return;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + 3 + kDiceBetEntrySize * i;
        const auto it = m_kPlayers.find(GetU16(entry));
        const std::uint32_t position = GetU32(entry + 2);
        const std::uint32_t amount = GetU32(entry + 6);
        // An entry for a player not at the table, or for a kind past 51, is skipped and the rest
        // of the list still counts. The kind is used as an array index below.
        if (it == m_kPlayers.end() || position >= kPositionCount) {
            continue;
        }
        if (amount != 0) {
            AddStake(it->second.m_auiBets[position], amount);
        }
        RefreshBetLevel(position);
    }
}

void MHDiceGameTask::HandleExitAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength >= 2 && GetU16(p) == kDiceExitOk) {
        LeaveGame();
    }
}

// The common end of a game at either table, reached from the leave answers and from 43/10. It
// clears the seat, closes the board with its side windows and gives sound and music back to the
// map.
void MHDiceGameTask::LeaveGame() {
    // Both values are taken while m_iGameState still names the table; it is reset further down,
    // and after that the gamble board could no longer be told from the mini house's.
    const bool gamble = IsGambleBoard();
    RkWin* board = GetBoardWin();
    m_bInGame = false;
    m_bLeavingAtRoundEnd = false;
    if (IDiceBoardView* view = ViewOf<IDiceBoardView>(board)) {
        view->ResetBoard();
        view->HideInnerNode();
    }
    m_kPlayers.clear();
    m_kPending.clear();
    CloseWindow(board);
    if (m_pkFramework) {
        for (GameWinSlot slot : {GameWinSlot::MHMinimizeDiceGameWin, GameWinSlot::MHDiceHelpWin,
                                 GameWinSlot::MHDiceRankWin, GameWinSlot::MHDiceRateSheetWin,
                                 GameWinSlot::DiceGameNpcDlgWin}) {
            CloseWindow(m_pkFramework->GetWin(slot));
        }
    }
    StopInterfaceSounds();
    if (SoundMgr* sounds = SoundMgr::GetInstance()) {
        sounds->StopBgm();
    }
    // Comes after StopBgm, which would otherwise silence the map's music as well.
    FieldScene::Instance().PlayMapMusic();
    m_iGameState = kStateNone;
    if (m_pkFramework) {
        const char* text = DiceMsgText2(kDiceLeftText);
        m_pkFramework->ShowSystemMessage(text);
        ShowAnnounced(text);
        if (gamble) {
            EnableGambleWinControls(true);
        } else if (m_bLeaveHouse) {
            // Cleared before the call, so a later leave does not take the player out of the house
            // a second time. Only the mini house uses this flag.
            m_bLeaveHouse = false;
            m_pkFramework->LeaveMiniHouse();
        }
    }
}

// Returns false and changes nothing unless the player sits at a gamble dice table, so it cannot
// close a mini-house game or a slot machine.
bool MHDiceGameTask::LeaveGambleGame() {
    if (!m_bInGame || m_iGameState != kStateGambleDice) {
        return false;
    }
    LeaveGame();
    return true;
}

void MHDiceGameTask::HandlePlayerExit(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 3) {
        return;
    }
    const std::uint16_t handle = GetU16(p + 1);
    const auto it = m_kPlayers.find(handle);
    if (it == m_kPlayers.end()) {
        return;
    }
    // A first byte other than 0 means the player leaves only at the round's end: the bets stay in
    // play and HandleRoundEnd removes the record.
    if (p[0] != 0) {
        it->second.m_bLeaving = true;
        return;
    }
    // Copied because erasing destroys the record, while its bets are still needed to know which
    // kinds changed. The levels are refreshed after the erase, so they no longer count this
    // player.
    const Player leaving = it->second;
    m_kPlayers.erase(it);
    if (m_iPhase == kBetting) {
        for (std::uint32_t position = 0; position < kPositionCount; ++position) {
            if (leaving.m_auiBets[position] != 0) {
                RefreshBetLevel(position);
            }
        }
    }
    if (AnyBets()) {
        return;
    }
    if (const char* name = CharNameOf(handle)) {
        ShowAnnounced(FormatChecked(DiceMsgText2(kDiceLastBetGoneText), {name}).c_str());
    }
    // No bet is left on the table, so it waits for a first bet again and the divisor is counted
    // anew from those still seated.
    m_iPhase = kWaiting;
    m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
}

void MHDiceGameTask::HandleRewardInfoAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 16 || GetU16(p) != kDiceRewardInfoOk || !m_pkFramework) {
        return;
    }
    RkWin* win = m_pkFramework->GetWin(GameWinSlot::MHDiceRewardMoneyWin2);
    IDiceRewardMoneyView* view = ViewOf<IDiceRewardMoneyView>(win);
    if (!view) {
        return;
    }
    std::string description;
    // Without the edit room's window or an item in it the description stays empty; the count and
    // the money are shown all the same.
    if (const IEditRoomView* edit = m_pkFramework->GetView<IEditRoomView>(GameWinSlot::MHEditRoomWin)) {
        if (const Item* item = edit->GetEditItem().m_pkItem) {
            const std::uint32_t value = GetU32(item->GetRecord().m_aucBytes + 5);
            // Three fields packed into one 32-bit value: bits 8-12 (up to 31), 13-18 and 19-24 (up
            // to 63 each). For 0xA14500 they come out as 5, 10 and 20. Each fills its own line of
            // text.
            const std::array<std::uint32_t, 3> fields = {value >> 8 & 0x1F, value >> 13 & 0x3F, value >> 19 & 0x3F};
            for (std::size_t i = 0; i < fields.size(); ++i) {
                description += FormatChecked(DiceMsgText2(kDiceRewardLineTexts[i]), {fields[i]}) + "\n";
            }
            description += DiceMsgText2(kDiceRewardLastLineText);
        }
    }
    view->SetMainText(description.c_str());
    view->SetSecondText(FormatChecked(DiceMsgText2(kDiceRewardCountText), {GetU32(p + 4)}).c_str());
    // A 64-bit amount in bytes 8 to 15, hence the least length of 16 checked above.
    view->SetMoney(GetU64(p + 8));
    if (RkWinMgr* mgr = RkWinMgr::GetInstance()) {
        mgr->Open(win);
    }
}

void MHDiceGameTask::HandleRewardAck() {
    if (m_pkFramework) {
        CloseWindow(m_pkFramework->GetWin(GameWinSlot::MHDiceRewardMoneyWin));
    }
}

// Opens the hall-of-fame window or brings it forward, and returns it to be filled. The callers
// call it only once the message has passed their checks, so a dropped message opens no window.
RkWin* MHDiceGameTask::ShowRankWin() {
    RkWin* win = m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceRankWin) : nullptr;
    if (RkWinMgr* mgr = RkWinMgr::GetInstance(); mgr && win) {
        if (mgr->IsOpen(win)) {
            mgr->BringToFront(win);
        } else {
            mgr->Open(win);
        }
    }
    return win;
}

void MHDiceGameTask::HandleRankAck(const std::uint8_t* p, std::int32_t iLength) {
    // The mini house's answer is taken only while seated there: IsInRound is true in the gamble
    // house's states. The body must reach the second list even when the first is short.
    if (iLength < kDiceRankSecondList || GetU16(p) != kDiceRankOk || !m_bInGame || IsInRound() || !m_pkFramework) {
        return;
    }
    const std::uint8_t first = p[2];
    const std::uint8_t second = p[kDiceRankSecondCount];
    // The first count is limited by its fixed room, the second only by the body: 20 rows there
    // need 484 + 24 * 20 = 964 bytes.
    if (first > kDiceRankListMax || iLength < kDiceRankSecondList + kDiceRankEntrySize * second) {
        return;
    }
    if (IDiceRankView* view = ViewOf<IDiceRankView>(ShowRankWin())) {
        view->SetAllEntries(ReadRankEntries(p, 3, first), ReadRankEntries(p, kDiceRankSecondList, second));
    }
}

void MHDiceGameTask::HandleGambleRankList(const std::uint8_t* p, std::int32_t iLength, std::int32_t iTab) {
    // Only while the player sits at a gamble table.
    if (iLength < kGambleRankList || GetU16(p) != (iTab == 1 ? kGambleRankFirstOk : kGambleRankSecondOk) ||
        !m_bInGame || m_iGameState != kStateGambleDice || !m_pkFramework) {
        return;
    }
    std::vector<DiceRankEntry> entries;
    // The list is read before the window is touched, so one that cannot be read leaves the window
    // as it is.
    if (!ReadRankList(p, iLength, kGambleRankList - 1, entries)) {
        return;
    }
    if (IDiceRankView* view = ViewOf<IDiceRankView>(ShowRankWin())) {
        view->ShowEntries(iTab, entries);
    }
}

bool MHDiceGameTask::TakePendingAck(const std::uint8_t* p, std::int32_t iLength, std::uint16_t& usResult,
                                    PendingBet& kPending) {
    // The result code, then the number of the request it answers; an answer to no pending
    // request (already answered, or never sent) is dropped.
    if (iLength < 4) {
        return false;
    }
    const auto it = m_kPending.find(GetU16(p + 2));
    if (it == m_kPending.end()) {
        return false;
    }
    usResult = GetU16(p);
    kPending = it->second;
    // Removed whatever the result code says: a refused request is settled too, and its number
    // becomes free for NextRequestNumber. The two outputs are written only when the function
    // returns true.
    m_kPending.erase(it);
    return true;
}

void MHDiceGameTask::HandleBetAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes) {
    std::uint16_t result = 0;
    PendingBet pending{};
    if (!TakePendingAck(p, iLength, result, pending)) {
        return;
    }
    if (result == kCodes.m_usBetOk) {
        Player* own = OwnRecord();
        if (own && pending.m_uiPosition < kPositionCount) {
            // The answer carries no amount, only the number of the request, so the stake grows by
            // what was noted when the request was sent.
            AddStake(own->m_auiBets[pending.m_uiPosition], pending.m_uiAmount);
            // An accepted bet starts the betting phase if the table was still waiting for one.
            m_iPhase = kBetting;
            if (IDiceBoardView* view = GetBoardView()) {
                if (own->m_auiBets[pending.m_uiPosition] != 0) {
                    view->SetBetButtonMode(pending.m_uiPosition, 1, false);
                }
                // The coin shown is the chip selected now, which may have changed since the
                // request was sent.
                view->ThrowCoin(pending.m_uiPosition, m_iChipIndex);
                view->SetShownAmountTarget(GetOwnTotal());
            }
        }
    } else if (result == kCodes.m_usBetRefused) {
        const char* text = GetErrorCodeText(result);
        if (m_pkFramework && text) {
            m_pkFramework->ShowSystemMessage(text);
        }
        ShowAnnounced(text);
    } else if (DiceCodeIn(result, kCodes.m_ausBetPrinted)) {
        ShowCodeLine(result);
    }
}

void MHDiceGameTask::HandleOtherBet(const std::uint8_t* p, std::int32_t iLength, bool bCancel) {
    if (iLength < 10) {
        return;
    }
    const std::uint16_t handle = GetU16(p);
    const std::uint32_t position = GetU32(p + 2);
    const std::uint32_t amount = GetU32(p + 6);
    const auto it = m_kPlayers.find(handle);
    // The player's own bets are skipped because HandleBetAck and HandleBetCancelAck book them;
    // taking them here as well would count them twice.
    if (handle == OwnHandle() || it == m_kPlayers.end() || position >= kPositionCount) {
        return;
    }
    std::uint32_t& bet = it->second.m_auiBets[position];
    if (bCancel) {
        // Never takes more than there is: a bet of 300 less 500 ends at 0, where a plain unsigned
        // subtraction would wrap to a huge stake.
        bet -= std::min(bet, amount);
        TableCheck(position);
        return;
    }
    if (amount != 0) {
        AddStake(bet, amount);
    }
    m_iPhase = kBetting;
    RefreshBetLevel(position);
}

// Runs after a take-back has been booked. When that was the last bet on the table, the round falls
// back to waiting with its countdown at zero; in either case the kind's popularity is redrawn.
void MHDiceGameTask::TableCheck(std::uint32_t uiPosition) {
    if (!AnyBets()) {
        const char* text = DiceMsgText2(kDiceNoBetsText);
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage(text);
        }
        ShowAnnounced(text);
        m_iPhase = kWaiting;
        m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
        // The passed time and the board's timer go back together, so the next first bet starts a
        // full countdown.
        m_fElapsed = 0.0f;
        if (IDiceBoardView* view = GetBoardView()) {
            view->SetTimerProgress(0.0f);
            // The gamble table's ring goes back to all lights on while it waits.
            if (IsGambleBoard()) {
                view->UpdateResultLights(true, false, false);
            }
        }
    }
    RefreshBetLevel(uiPosition);
}

void MHDiceGameTask::HandleBetCancelAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes) {
    std::uint16_t result = 0;
    PendingBet pending{};
    if (!TakePendingAck(p, iLength, result, pending)) {
        return;
    }
    if (result == kCodes.m_usCancelOk) {
        Player* own = OwnRecord();
        if (!own || pending.m_uiPosition >= kPositionCount) {
            return;
        }
        std::uint32_t& bet = own->m_auiBets[pending.m_uiPosition];
        bet -= std::min(bet, pending.m_uiAmount);
        if (IDiceBoardView* view = GetBoardView()) {
            // The button returns to its empty mode only when nothing is left on the kind; a
            // partial take-back keeps it marked.
            if (bet == 0) {
                view->SetBetButtonMode(pending.m_uiPosition, 0, false);
            }
            view->SetShownAmountTarget(GetOwnTotal());
        }
        // Must follow the subtraction, since TableCheck decides from the stored bets whether the
        // table is empty.
        TableCheck(pending.m_uiPosition);
    } else if (DiceCodeIn(result, kCodes.m_ausCancelPrinted)) {
        ShowCodeLine(result);
    } else if (result == kCodes.m_usCancelRefused) {
        ShowAnnounced(GetErrorCodeText(result));
    }
}

void MHDiceGameTask::HandleBetClose(const std::uint8_t* p, std::int32_t iLength, bool bAck, std::uint16_t usClosed) {
    if (iLength < 2) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    if (bAck && result == kDiceBetCloseOk) {
        // Tested before the phase changes below, so the sounds are cut only by the answer that
        // really ends betting, not by one that arrives once the dice already roll.
        if (m_iPhase == kBetting) {
            StopInterfaceSounds();
        }
        m_iPhase = kRolling;
    } else if (bAck && result == kDiceBetCloseRefused) {
        if (const char* text = GetErrorCodeText(result); text && m_pkFramework) {
            m_pkFramework->ShowSystemMessage(text);
        }
    } else if (!bAck && result == usClosed) {
        m_iPhase = kRolling;
    }
}

void MHDiceGameTask::HandleResult(const std::uint8_t* p, std::int32_t iLength, std::uint16_t usResultOk) {
    if (iLength < 5 || GetU16(p) != usResultOk) {
        return;
    }
    m_iPhase = kResult;
    const std::uint8_t dice[3] = {p[2], p[3], p[4]};
    std::uint32_t index = 0;
    // The index changes only when IndexOf accepts the three dice; it is what the windows read
    // through GetOutcomeIndex.
    if (DiceOutcomeTable::IndexOf(dice, index)) {
        m_uiOutcomeIndex = index;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The board is given each die times 100: a roll of 2, 4, 6 becomes 200, 400, 600.
        m_auiDiceCodes[i] = dice[i] * 100u;
    }
    if (IDiceBoardView* view = GetBoardView()) {
        view->ShowDiceThrow(m_auiDiceCodes);
    }
}

namespace {

// The character of the handle plays the action of the row (its first byte); false when
// the character is unknown.
bool PlayActionRow(std::uint16_t usHandle, const ActionViewInfo& kRow) {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* character = chars ? chars->FindByHandle(usHandle) : nullptr;
    if (!character) {
        return false;
    }
    // An empty row plays nothing but still returns true, so an unknown action skips one entry
    // while an unknown character ends HandleAction's list.
    if (kRow) {
        character->GetStanceCode(kRow.GetId());
    }
    return true;
}

} // namespace

void MHDiceGameTask::HandleAction(const std::uint8_t* p, std::int32_t iLength, bool bById) {
    // A count byte, then entries of a 16-bit handle and a 32-bit action: 2 entries need 1 + 6 * 2
    // = 13 bytes.
    if (iLength < 1 || iLength < 1 + 6 * p[0]) {
        return;
    }
    for (std::uint8_t i = 0; i < p[0]; ++i) {
        const std::uint8_t* entry = p + 1 + 6 * i;
        // The mini-house table names the action by its key, the gamble table by its id.
        const std::uint32_t value = GetU32(entry + 2);
        // An id above 65535 gives an empty row. Cut down to 16 bits it would name another action:
        // 65537 would play action 1.
        const ActionViewInfo row = !bById ? FindActionViewInfoByKey(static_cast<std::int32_t>(value))
                                   : value <= std::numeric_limits<std::uint16_t>::max()
                                       ? GetActionViewInfo(static_cast<std::uint16_t>(value))
                                       : ActionViewInfo();
        // An unknown character ends the list.
        if (!PlayActionRow(GetU16(entry), row)) {
            return;
        }
    }
}

void MHDiceGameTask::HandleCharacterAction(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 6) {
        return;
    }
    // One entry without a count byte. The action is named by its key, as at the mini-house table,
    // although the message belongs to department 47.
    if (const ActionViewInfo row = FindActionViewInfoByKey(static_cast<std::int32_t>(GetU32(p + 2)))) {
        PlayActionRow(GetU16(p), row);
    }
}

void MHDiceGameTask::HandleWinners(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 1 || iLength < 1 + 6 * p[0]) {
        return;
    }
    for (std::uint8_t i = 0; i < p[0]; ++i) {
        const std::uint8_t* entry = p + 1 + 6 * i;
        const std::uint32_t amount = GetU32(entry + 2);
        const char* name = CharNameOf(GetU16(entry));
        // An unknown character or a winning of 0 skips only that entry; the rest are still
        // announced, unlike in HandleAction.
        if (name && amount != 0) {
            ShowAnnounced(FormatChecked(DiceMsgText2(kDiceWinnerText), {name, FormatMoney(amount).c_str()}).c_str());
        }
    }
}

// Closes the round: the roll goes into the history, the bets are emptied, players marked as
// leaving are removed and the round's presentation is reset. The body is a 32-bit flag and the
// three dice, 7 bytes.
void MHDiceGameTask::HandleRoundEnd(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 7) {
        return;
    }
    m_uiRoundFlag = GetU32(p);
    IDiceBoardView* view = GetBoardView();
    if (view) {
        view->AddHistory({p[4], p[5], p[6]}, false);
    }
    for (auto& [handle, player] : m_kPlayers) {
        player.m_auiBets.fill(0);
    }
    if (view) {
        view->ResetBoard();
    }
    // Set, like the emptied bets, before LeaveTable may run below: in the waiting phase its rules
    // send the leave request at once, with no question and no further wait for a round's end.
    m_iPhase = kWaiting;
    const bool gamble = IsGambleBoard();
    if (gamble) {
        EnableGambleWinControls(true);
    }
    const std::uint16_t own = OwnHandle();
    for (auto it = m_kPlayers.begin(); it != m_kPlayers.end();) {
        if (!it->second.m_bLeaving) {
            ++it;
        } else if (it->first == own) {
            // The player's own leaving ends the work here. The record stays until the server's
            // answer brings LeaveGame, which clears the whole map, and the iterator is not used
            // after the call.
            LeaveTable(gamble);
            return;
        } else {
            it = m_kPlayers.erase(it);
        }
    }
    ShowDealerLine(kDiceRoundEndDealerText);
    // Counted after the leaving players are gone, so the next round's popularity is measured
    // against those who remain.
    m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
    // An answer that arrives after the round's end finds no request and is dropped, so it cannot
    // put a stake into the new round.
    m_kPending.clear();
    m_bLateJoin = false;
    m_fResultTimer = 0.0f;
    ResetPresentation();
}

void MHDiceGameTask::HandleTimer(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 1) {
        return;
    }
    if (p[0] != 0) {
        if (iLength >= 3) {
            // A first byte other than 0 only sets the length of betting, again from tenths to
            // whole seconds; the running countdown is not restarted.
            m_usBettingTime = static_cast<std::uint16_t>(GetU16(p + 1) / 10);
        }
        return;
    }
    // A first byte of 0 restarts the countdown. The two flags are cleared so that the clock and
    // alarm sounds can play again in it.
    m_bClockSoundPlayed = false;
    m_bAlarmSoundPlayed = false;
    m_fElapsed = 0.0f;
    if (IDiceBoardView* view = GetBoardView()) {
        view->SetTimerProgress(0.0f);
    }
    StopInterfaceSounds();
}

void MHDiceGameTask::ShowCodeLine(std::uint16_t usCode) {
    if (m_pkFramework) {
        m_pkFramework->ShowSystemMessage(std::to_string(usCode).c_str());
    }
}

// Has the dealer of the current table speak the line in the dialogue window. A text id of 0 gives
// an empty line.
void MHDiceGameTask::ShowDealerLine(std::uint32_t uiText) {
    if (!m_pkFramework) {
        return;
    }
    const std::string line = FormatChecked("%s", {uiText != 0 ? DiceMsgText2(uiText) : ""});
    if (INpcDialogView* dealer = m_pkFramework->GetView<INpcDialogView>(GameWinSlot::DiceGameNpcDlgWin)) {
        dealer->OpenForNpc(IsGambleBoard() ? kGambleDealerNpc : kDealerNpc, line.c_str(), false);
    }
}

// The dice table's messages (department 43), taken from the task tree before the message
// table: every routed command counts as taken, whatever its handler finds in it; a body
// too short for what it says is dropped whole.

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
#include "game/DiceGameWinViews.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "game/MiniHouseWinViews.h"
#include "game/QuestWinViews.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstdio>

namespace {

// Result codes.
constexpr std::uint16_t kDiceJoinOk = 7296;
constexpr std::uint16_t kDiceJoinRefused = 7302;
constexpr std::uint16_t kDiceJoinInfo = 7308;
constexpr std::array<std::uint16_t, 4> kDiceJoinPrintedCodes = {7300, 7303, 7304, 7318};
constexpr std::uint16_t kDiceExitOk = 7312;
constexpr std::uint16_t kDiceBetOk = 7344;
constexpr std::uint16_t kDiceBetRefused = 7354;
constexpr std::uint16_t kDiceCancelOk = 7360;
constexpr std::array<std::uint16_t, 3> kDiceCancelPrintedCodes = {7368, 7369, 7372};
constexpr std::uint16_t kDiceCancelRefused = 7371;
constexpr std::uint16_t kDiceBetCloseOk = 7376;
constexpr std::uint16_t kDiceBetCloseRefused = 7384;
constexpr std::uint16_t kDiceBetClosed = 7392;
constexpr std::uint16_t kDiceResultOk = 7400;
constexpr std::uint16_t kDiceRewardInfoOk = 7424;
constexpr std::uint16_t kDiceRankOk = 7448;

// Texts (TextData2).
constexpr std::uint32_t kDiceInfoBoxText = 0x236E0F79;
constexpr std::uint32_t kDiceStakeText = 0x7D8E7F83;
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
constexpr std::int32_t kDiceJoinInfoSize = 49;
constexpr std::size_t kDiceHistoryRecords = 7;
constexpr std::int32_t kDiceBetEntrySize = 10;
constexpr std::int32_t kDiceRankEntrySize = 24;
constexpr std::int32_t kDiceRankSecondCount = 483;
constexpr std::int32_t kDiceRankSecondList = 484;
constexpr std::uint8_t kDiceRankListMax = 20;

// The department 47 commands of the gamble house.
constexpr std::array<std::int32_t, 39> kGambleCommands = {
    3,   4,   5,   12,  14,  16,  20,  24,  27,  28,  30,  101, 102, 103, 105, 106, 110, 112, 114, 115,
    117, 118, 119, 123, 124, 126, 127, 128, 129, 201, 203, 205, 207, 209, 210, 216, 218, 220, 221};

const char* DiceMsgText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

template <std::size_t N> bool DiceCodeIn(std::uint16_t usCode, const std::array<std::uint16_t, N>& codes) {
    return std::find(codes.begin(), codes.end(), usCode) != codes.end();
}

const char* CharNameOf(std::uint16_t usHandle) {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* character = chars ? chars->FindByHandle(usHandle) : nullptr;
    return character ? character->GetName() : nullptr;
}

} // namespace

void MHDiceGameTask::StopInterfaceSounds() {
    if (SoundMgr* sounds = SoundMgr::GetInstance(); sounds && sounds->GetInterfaceGroup()) {
        sounds->GetInterfaceGroup()->StopAll();
    }
}

bool MHDiceGameTask::IsGambleCommand(std::int32_t iCommand) {
    return std::find(kGambleCommands.begin(), kGambleCommands.end(), iCommand) != kGambleCommands.end();
}

bool MHDiceGameTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                              const void* pvPayload) {
    const auto* p = static_cast<const std::uint8_t*>(pvPayload);
    const std::int32_t length = p ? std::max(iLength, 0) : 0;
    if ((iDepartment == 4 && iCommand == 222) ||
        (iDepartment == static_cast<std::int32_t>(kGambleDepartment) && IsGambleCommand(iCommand))) {
        if (m_kGambleHandler) {
            m_kGambleHandler(iDepartment, iCommand, length, p);
        }
        return true;
    }
    if (iDepartment != static_cast<std::int32_t>(kDepartment)) {
        return false;
    }
    switch (iCommand) {
    case 2: HandleJoinAck(p, length); break;
    case 3: HandlePlayerJoin(p, length); break;
    case 4: HandleBetList(p, length); break;
    case 5: RequestExit(); break;
    case 6: HandleExitAck(p, length); break;
    case 7: HandlePlayerExit(p, length); break;
    case 8:
    case 9: break;
    case 10:
        if (m_bInGame) {
            LeaveGame();
        }
        break;
    case 14: HandleRewardInfoAck(p, length); break;
    case 18: HandleRewardAck(); break;
    case 25: HandleRankAck(p, length); break;
    case 27: HandleBetAck(p, length); break;
    case 28: HandleOtherBet(p, length, false); break;
    case 30: HandleBetCancelAck(p, length); break;
    case 31: HandleOtherBet(p, length, true); break;
    case 33: HandleBetClose(p, length, true); break;
    case 34: HandleBetClose(p, length, false); break;
    case 38: HandleResult(p, length); break;
    case 39: HandleAction(p, length); break;
    case 42: HandleWinners(p, length); break;
    case 43: HandleRoundEnd(p, length); break;
    case 44: HandleTimer(p, length); break;
    default: return false;
    }
    return true;
}

void MHDiceGameTask::HandleJoinAck(const std::uint8_t* p, std::int32_t iLength) {
    if (!m_pkFramework || iLength < 2) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    if (result == kDiceJoinRefused) {
        ShowAnnounced(GetErrorCodeText(result));
        return;
    }
    if (result == kDiceJoinInfo) {
        if (!m_spInfoBox && iLength >= kDiceJoinInfoSize) {
            if (MsgBox* box = ShowMsgBoxModal(1, DiceMsgText2(kDiceInfoBoxText), {GetU16(p + 47)})) {
                box->SetParentTarget(this);
                m_spInfoBox = box;
            }
        }
        return;
    }
    if (DiceCodeIn(result, kDiceJoinPrintedCodes)) {
        char code[16];
        std::snprintf(code, sizeof(code), "%d", result);
        m_pkFramework->ShowSystemMessage(code);
        return;
    }
    if (result != kDiceJoinOk || iLength < kDiceJoinAckSize) {
        return;
    }
    const std::uint8_t seated = p[49];
    const std::uint32_t phase = GetU32(p + 23);
    // A phase the board does not know, or a list of players past the body, is dropped.
    if (phase > kResult || iLength < kDiceJoinAckSize + 2 * seated) {
        return;
    }
    m_uiRoundFlag = 0;
    m_fFade = 0.0f;
    RkWin* board = m_pkFramework->GetWin(GameWinSlot::MiniHouseDiceGameWin);
    if (board) {
        board->SetAlpha(0.0f);
        board->Enable(false);
    }
    m_kPlayers.clear();
    m_kPending.clear();
    m_iPhase = static_cast<std::int32_t>(phase);
    m_usBettingTime = static_cast<std::uint16_t>(GetU16(p + 31) / 10);
    m_usRemainingTime = static_cast<std::uint16_t>(GetU16(p + 33) / 10);
    m_ucSeatedAtJoin = seated;
    m_usFee = GetU16(p + 37);
    m_ullBankroll = GetU32(p + 39);

    IDiceBoardView* view = ViewOf<IDiceBoardView>(board);
    if (view) {
        view->AddHistory({0, 0, 0}, true);
        for (std::size_t i = kDiceHistoryRecords; i-- > 0;) {
            const std::uint8_t* record = p + 2 + 3 * i;
            view->AddHistory({record[0], record[1], record[2]}, false);
        }
    }
    for (std::uint8_t i = 0; i < seated; ++i) {
        m_kPlayers.try_emplace(GetU16(p + kDiceJoinAckSize + 2 * i));
    }
    m_kPlayers.try_emplace(OwnHandle());
    m_usPopularity = static_cast<std::uint16_t>(seated + 1);

    if (RkWinMgr* mgr = RkWinMgr::GetInstance(); mgr && board) {
        mgr->Open(board);
    }
    ResetPresentation();
    m_fElapsed = 0.0f;
    float progress = 0.0f;
    if (m_iPhase == kBetting && m_usBettingTime != 0) {
        m_fElapsed = static_cast<float>(m_usBettingTime) - static_cast<float>(m_usRemainingTime);
        progress = m_fElapsed / static_cast<float>(m_usBettingTime);
    }
    if (view) {
        view->SetShownAmountTarget(0);
        view->SetTimerProgress(progress);
        if (m_ullBankroll != 0) {
            view->SetStakeText(FormatChecked(DiceMsgText2(kDiceStakeText), {FormatMoney(m_ullBankroll).c_str()}).c_str());
        }
    }
    if (SoundMgr* sounds = SoundMgr::GetInstance()) {
        sounds->PlayInterfaceSound(kDiceConnectSound);
        sounds->StopBgm();
    }
    m_bLateJoin = m_iPhase == kRolling || m_iPhase == kResult;
    m_iChipIndex = 0;
    if (view) {
        view->ResetBoard();
        view->SelectChip(0);
        view->EnableChipsForLimit(m_ullBankroll);
    }
    m_bLeavingAtRoundEnd = false;
    m_bInGame = true;
    m_iGameState = kStateMiniHouse;
}

void MHDiceGameTask::HandlePlayerJoin(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 2) {
        return;
    }
    const std::uint16_t handle = GetU16(p);
    m_kPlayers.try_emplace(handle);
    if (const char* name = CharNameOf(handle); name && m_pkFramework) {
        const std::string text = FormatChecked(DiceMsgText2(kDicePlayerJoinText), {name});
        m_pkFramework->ShowSystemMessage(text.c_str());
        ShowAnnounced(text.c_str());
    }
    if (m_iPhase == kWaiting) {
        m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
    }
}

void MHDiceGameTask::HandleBetList(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 3) {
        return;
    }
    const std::uint8_t flags = p[0];
    const std::uint16_t count = GetU16(p + 1);
    if (iLength < 3 + kDiceBetEntrySize * count) {
        return;
    }
    // A list comes in parts: the first (bit 0) opens it, the last (bit 1) closes it; a
    // part in between, or out of turn, is not applied.
    bool apply = false;
    if (!m_bReceivingBetList && (flags & 1) != 0) {
        apply = true;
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
        if (it == m_kPlayers.end() || position >= kPositionCount) {
            continue;
        }
        if (amount != 0) {
            it->second.m_auiBets[position] += amount;
        }
        RefreshBetLevel(position);
    }
}

void MHDiceGameTask::HandleExitAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength >= 2 && GetU16(p) == kDiceExitOk) {
        LeaveGame();
    }
}

void MHDiceGameTask::LeaveGame() {
    m_bInGame = false;
    m_bLeavingAtRoundEnd = false;
    if (IDiceBoardView* view = GetBoardView()) {
        view->ResetBoard();
        view->HideInnerNode();
    }
    m_kPlayers.clear();
    m_kPending.clear();
    if (m_pkFramework) {
        for (GameWinSlot slot : {GameWinSlot::MHMinimizeDiceGameWin, GameWinSlot::MiniHouseDiceGameWin,
                                 GameWinSlot::MHDiceHelpWin, GameWinSlot::MHDiceRankWin,
                                 GameWinSlot::MHDiceRateSheetWin, GameWinSlot::DiceGameNpcDlgWin}) {
            CloseWindow(m_pkFramework->GetWin(slot));
        }
    }
    StopInterfaceSounds();
    if (SoundMgr* sounds = SoundMgr::GetInstance()) {
        sounds->StopBgm();
    }
    FieldScene::Instance().PlayMapMusic();
    m_iGameState = kStateNone;
    if (m_pkFramework) {
        const char* text = DiceMsgText2(kDiceLeftText);
        m_pkFramework->ShowSystemMessage(text);
        ShowAnnounced(text);
        if (m_bLeaveHouse) {
            m_bLeaveHouse = false;
            m_pkFramework->LeaveMiniHouse();
        }
    }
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
    if (p[0] != 0) {
        it->second.m_bLeaving = true;
        return;
    }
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
    if (const IEditRoomView* edit = m_pkFramework->GetView<IEditRoomView>(GameWinSlot::MHEditRoomWin)) {
        if (const Item* item = edit->GetEditItem().m_pkItem) {
            const std::uint32_t value = GetU32(item->GetRecord().m_aucBytes + 5);
            const std::array<std::uint32_t, 3> fields = {value >> 8 & 0x1F, value >> 13 & 0x3F, value >> 19 & 0x3F};
            for (std::size_t i = 0; i < fields.size(); ++i) {
                description += FormatChecked(DiceMsgText2(kDiceRewardLineTexts[i]), {fields[i]}) + "\n";
            }
            description += DiceMsgText2(kDiceRewardLastLineText);
        }
    }
    view->SetMainText(description.c_str());
    view->SetSecondText(FormatChecked(DiceMsgText2(kDiceRewardCountText), {GetU32(p + 4)}).c_str());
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

void MHDiceGameTask::HandleRankAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < kDiceRankSecondList || GetU16(p) != kDiceRankOk || !m_bInGame || IsInRound() ||
        !m_pkFramework) {
        return;
    }
    const std::uint8_t first = p[2];
    const std::uint8_t second = p[kDiceRankSecondCount];
    if (first > kDiceRankListMax || iLength < kDiceRankSecondList + kDiceRankEntrySize * second) {
        return;
    }
    const auto read = [p](std::int32_t offset, std::uint8_t count) {
        std::vector<DiceRankEntry> entries(count);
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = p + offset + kDiceRankEntrySize * i;
            std::copy_n(entry, entries[i].m_acName.size(), entries[i].m_acName.begin());
            entries[i].m_uiScore = GetU32(entry + 20);
        }
        return entries;
    };
    RkWin* win = m_pkFramework->GetWin(GameWinSlot::MHDiceRankWin);
    if (RkWinMgr* mgr = RkWinMgr::GetInstance(); mgr && win) {
        if (mgr->IsOpen(win)) {
            mgr->BringToFront(win);
        } else {
            mgr->Open(win);
        }
    }
    if (IDiceRankView* view = ViewOf<IDiceRankView>(win)) {
        view->SetAllEntries(read(3, first), read(kDiceRankSecondList, second));
    }
}

void MHDiceGameTask::HandleBetAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 4) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    const auto it = m_kPending.find(GetU16(p + 2));
    if (it == m_kPending.end()) {
        return;
    }
    const PendingBet pending = it->second;
    m_kPending.erase(it);
    if (result == kDiceBetOk) {
        Player* own = OwnRecord();
        if (own && pending.m_uiPosition < kPositionCount) {
            own->m_auiBets[pending.m_uiPosition] += pending.m_uiAmount;
            m_iPhase = kBetting;
            if (IDiceBoardView* view = GetBoardView()) {
                if (own->m_auiBets[pending.m_uiPosition] != 0) {
                    view->SetBetButtonMode(pending.m_uiPosition, 1, false);
                }
                view->ThrowCoin(pending.m_uiPosition, m_iChipIndex);
                view->SetShownAmountTarget(GetOwnTotal());
            }
        }
    } else if (result == kDiceBetRefused) {
        const char* text = GetErrorCodeText(result);
        if (m_pkFramework && text) {
            m_pkFramework->ShowSystemMessage(text);
        }
        ShowAnnounced(text);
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
    if (handle == OwnHandle() || it == m_kPlayers.end() || position >= kPositionCount) {
        return;
    }
    std::uint32_t& bet = it->second.m_auiBets[position];
    if (bCancel) {
        bet -= std::min(bet, amount);
        TableCheck(position);
        return;
    }
    bet += amount;
    m_iPhase = kBetting;
    RefreshBetLevel(position);
}

void MHDiceGameTask::TableCheck(std::uint32_t uiPosition) {
    if (!AnyBets()) {
        const char* text = DiceMsgText2(kDiceNoBetsText);
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage(text);
        }
        ShowAnnounced(text);
        m_iPhase = kWaiting;
        m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
        m_fElapsed = 0.0f;
        if (IDiceBoardView* view = GetBoardView()) {
            view->SetTimerProgress(0.0f);
        }
    }
    RefreshBetLevel(uiPosition);
}

void MHDiceGameTask::HandleBetCancelAck(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 4) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    const auto it = m_kPending.find(GetU16(p + 2));
    if (it == m_kPending.end()) {
        return;
    }
    const PendingBet pending = it->second;
    m_kPending.erase(it);
    if (result == kDiceCancelOk) {
        Player* own = OwnRecord();
        if (!own || pending.m_uiPosition >= kPositionCount) {
            return;
        }
        std::uint32_t& bet = own->m_auiBets[pending.m_uiPosition];
        bet -= std::min(bet, pending.m_uiAmount);
        if (IDiceBoardView* view = GetBoardView()) {
            if (bet == 0) {
                view->SetBetButtonMode(pending.m_uiPosition, 0, false);
            }
            view->SetShownAmountTarget(GetOwnTotal());
        }
        TableCheck(pending.m_uiPosition);
    } else if (DiceCodeIn(result, kDiceCancelPrintedCodes)) {
        char code[16];
        std::snprintf(code, sizeof(code), "%d", result);
        if (m_pkFramework) {
            m_pkFramework->ShowSystemMessage(code);
        }
    } else if (result == kDiceCancelRefused) {
        ShowAnnounced(GetErrorCodeText(result));
    }
}

void MHDiceGameTask::HandleBetClose(const std::uint8_t* p, std::int32_t iLength, bool bAck) {
    if (iLength < 2) {
        return;
    }
    const std::uint16_t result = GetU16(p);
    if (bAck && result == kDiceBetCloseOk) {
        if (m_iPhase == kBetting) {
            StopInterfaceSounds();
        }
        m_iPhase = kRolling;
    } else if (bAck && result == kDiceBetCloseRefused) {
        if (const char* text = GetErrorCodeText(result); text && m_pkFramework) {
            m_pkFramework->ShowSystemMessage(text);
        }
    } else if (!bAck && result == kDiceBetClosed) {
        m_iPhase = kRolling;
    }
}

void MHDiceGameTask::HandleResult(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 5 || GetU16(p) != kDiceResultOk) {
        return;
    }
    m_iPhase = kResult;
    const std::uint8_t dice[3] = {p[2], p[3], p[4]};
    std::uint32_t index = 0;
    if (DiceOutcomeTable::IndexOf(dice, index)) {
        m_uiOutcomeIndex = index;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m_auiDiceCodes[i] = dice[i] * 100u;
    }
    if (IDiceBoardView* view = GetBoardView()) {
        view->ShowDiceThrow(m_auiDiceCodes);
    }
}

void MHDiceGameTask::HandleAction(const std::uint8_t* p, std::int32_t iLength) {
    if (iLength < 1 || iLength < 1 + 6 * p[0]) {
        return;
    }
    CharacterManager* chars = CharacterManager::GetInstance();
    for (std::uint8_t i = 0; i < p[0]; ++i) {
        const std::uint8_t* entry = p + 1 + 6 * i;
        Char* character = chars ? chars->FindByHandle(GetU16(entry)) : nullptr;
        if (!character) {
            return;
        }
        if (const ActionViewInfo row = FindActionViewInfoByKey(static_cast<std::int32_t>(GetU32(entry + 2)))) {
            character->GetStanceCode(row.GetId());
        }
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
        if (name && amount != 0) {
            ShowAnnounced(FormatChecked(DiceMsgText2(kDiceWinnerText), {name, FormatMoney(amount).c_str()}).c_str());
        }
    }
}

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
    m_iPhase = kWaiting;
    const std::uint16_t own = OwnHandle();
    for (auto it = m_kPlayers.begin(); it != m_kPlayers.end();) {
        if (!it->second.m_bLeaving) {
            ++it;
        } else if (it->first == own) {
            RequestExit();
            return;
        } else {
            it = m_kPlayers.erase(it);
        }
    }
    ShowDealerLine(kDiceRoundEndDealerText);
    m_usPopularity = static_cast<std::uint16_t>(m_kPlayers.size());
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
            m_usBettingTime = static_cast<std::uint16_t>(GetU16(p + 1) / 10);
        }
        return;
    }
    m_bClockSoundPlayed = false;
    m_bAlarmSoundPlayed = false;
    m_fElapsed = 0.0f;
    if (IDiceBoardView* view = GetBoardView()) {
        view->SetTimerProgress(0.0f);
    }
    StopInterfaceSounds();
}

void MHDiceGameTask::ShowDealerLine(std::uint32_t uiText) {
    if (!m_pkFramework) {
        return;
    }
    const std::string line = FormatChecked("%s", {uiText != 0 ? DiceMsgText2(uiText) : ""});
    if (INpcDialogView* dealer = m_pkFramework->GetView<INpcDialogView>(GameWinSlot::DiceGameNpcDlgWin)) {
        dealer->OpenForNpc(IsGambleBoard() ? kGambleDealerNpc : kDealerNpc, line.c_str(), false);
    }
}

/*
 * Applies the server's gambling-house messages to the account's coin balances, the open windows
 * and the task's game state. HandleGambleHouseMessage takes the house's own commands and passes
 * the rest of its department to HandleSlotMessage; InstallGambleHouse hooks it into the task. A
 * known command counts as taken even when its body is too short or its result code is not the
 * expected one. The in-game flag and game state held by MHDiceGameTask decide which slot messages
 * apply, and StartSlotGame and EndSlotGame set and clear them together.
 */
#include "game/GambleHouseMessages.h"

#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "game/GambleSeat.h"
#include "game/GambleWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameMessageBody.h"
#include "game/MHDiceGameTask.h"
#include "world/FieldScene.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kGambleNoticeColourRow = 50;

// The commands of department 47 the house answers here.
enum GambleCommand : std::int32_t {
    kLeaveHouse = 3,
    kCoinBalance = 4,
    kGambleCoinBalance = 5,
    kOpenExchange = 12,
    kToggleCard = 14,
    kExchangeCoinAnswer = 16,
    kExchangeMoneyAnswer = 20,
    kSeatAssigned = 24,
    kGambleNumbers = 27,
    kCharacterTurns = 28,
    kSlotStart = 201,
    kSlotEnd = 203,
    kSlotSpinReply = 205,
    kSlotSymbols = 207,
    kSlotOutcome = 209,
    kSlotAck = 210,
    kSlotUnitAmounts = 216,
    kSlotRankFirst = 218,
    kSlotRankSecond = 220,
    kSlotNotice = 221,
};

// Result codes compared with a 16-bit field of the answer. A code that does not match leaves the
// message without effect, except for a spin reply, where the mismatch is passed to the machine as
// a refusal.
constexpr std::uint16_t kLeaveHouseOk = 10240;
constexpr std::uint16_t kSeatAssignedOk = 9728;
constexpr std::uint16_t kCardToggleOk = 10264;
constexpr std::uint16_t kExchangeCoinDone = 10253;
constexpr std::uint16_t kExchangeCoinShort = 10252;
constexpr std::uint16_t kExchangeMoneyDone = 10260;
constexpr std::uint16_t kSlotStartOk = 10432;
constexpr std::uint16_t kSlotEndOk = 10440;
constexpr std::uint16_t kSlotSpinOk = 10447;
constexpr std::uint16_t kSlotSymbolsOk = 10450;
constexpr std::uint16_t kSlotOutcomeOk = 10452;

// TextData2.
constexpr std::uint32_t kExchangeCoinDoneText = 0xC5CC491B;
constexpr std::uint32_t kExchangeCoinShortText = 0x0619A873;
constexpr std::uint32_t kExchangeMoneyDoneText = 0x768675A6;
constexpr std::uint32_t kGambleNumbersText = 0xDBE95533;
constexpr std::uint32_t kSlotNoticeText = 0x07344739;
constexpr std::uint32_t kSlotEndText = 0xd905313c;
constexpr std::uint32_t kSlotOpenSound = 54;

// A missing text becomes an empty string, because the result is also used as an snprintf format,
// which must not be null.
const char* GambleText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

void ShowSystemText(GameFrameWork* pkGame, std::uint32_t uiId) {
    if (pkGame) {
        pkGame->ShowSystemMessage(GambleText2(uiId));
    }
}

// The gamble window and the card window are refreshed on any balance change. The exchange window
// shows gamble coins, so callers ask for it only when that balance came with the message.
void RefreshBalances(GameFrameWork* pkGame, bool bExchange) {
    if (!pkGame) {
        return;
    }
    for (GameWinSlot eSlot : {GameWinSlot::GambleWin, GameWinSlot::GambleHouseCardWin}) {
        if (auto* pkView = pkGame->GetView<IGambleBalanceView>(eSlot)) {
            pkView->Refresh();
        }
    }
    if (auto* pkExchange = bExchange ? pkGame->GetView<ICoinExchangeView>(GameWinSlot::CoinExchangeWin) : nullptr) {
        pkExchange->ShowGambleCoins(static_cast<std::int64_t>(AccountCharData::Instance().GetGBCoin()));
    }
}

// Null without a framework or when the slot has no such view, so each caller tests the result
// before using it.
ISlotMachineView* SlotView(GameFrameWork* pkGame) {
    return pkGame ? pkGame->GetView<ISlotMachineView>(GameWinSlot::SlotMachineWin) : nullptr;
}

// Called once the server has accepted the start. The coin balance is noted first because the
// machine is started with that same figure.
void StartSlotGame(MHDiceGameTask& kTask, std::uint16_t usBetUnit) {
    GameFrameWork* pkGame = kTask.GetFrameWork();
    GambleHouseState& kState = kTask.GetGamble();
    kState.m_ulSlotCoins = AccountCharData::Instance().GetCoin();
    if (ISlotMachineView* pkSlot = SlotView(pkGame)) {
        // The window is made fully transparent before it opens, so it does not flash at full
        // strength before the fade-in begins.
        if (RkWin* pkWin = pkGame->GetWin(GameWinSlot::SlotMachineWin)) {
            pkWin->SetAlpha(0.0f);
        }
        pkGame->OpenSlot(GameWinSlot::SlotMachineWin);
        pkSlot->StartMachine(usBetUnit, kState.m_ulSlotCoins);
        kTask.StartFadeIn();
    }
    // These run even when the window is missing. The task then still counts as playing the slot
    // machine, and later rank lists and the end message are handled accordingly.
    kState.m_bSlotExitPending = false;
    kTask.SetInGame(true);
    kTask.SetGameState(MHDiceGameTask::kStateSlotMachine);
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kSlotOpenSound);
        pkSound->StopBgm();
        pkSound->PlayBgm("GB_SlotMachine.mp3");
    }
}

// Needs both the in-game flag and the dice state; either one alone does not hold back the slot
// machine's start or end.
bool AtDiceTable(const MHDiceGameTask& kTask) {
    return kTask.IsInGame() && kTask.GetGameState() == MHDiceGameTask::kStateGambleDice;
}

// Returns false only for a command it does not know. A bad body or a missing window still gives
// true, so the message is not offered elsewhere.
bool HandleSlotMessage(MHDiceGameTask& kTask, std::int32_t iCommand, std::int32_t iLength, const std::uint8_t* pucBody) {
    GameFrameWork* pkGame = kTask.GetFrameWork();
    switch (iCommand) {
    // The machine's start and end leave a game at the dice table alone (they would drop
    // its state with its board still up).
    case kSlotStart:
        // Here the bet unit comes first and the result code second, at offset 2, unlike the other
        // slot answers, which begin with the code.
        if (MessageBodyHolds("slot start", iLength, pucBody, 4) && BodyU16(pucBody + 2) == kSlotStartOk &&
            !AtDiceTable(kTask)) {
            StartSlotGame(kTask, BodyU16(pucBody));
        }
        return true;
    case kSlotEnd:
        if (MessageBodyHolds("slot end", iLength, pucBody, 2) && BodyU16(pucBody) == kSlotEndOk && !AtDiceTable(kTask)) {
            EndSlotGame(kTask);
        }
        return true;
    case kSlotSpinReply:
        if (MessageBodyHolds("slot spin", iLength, pucBody, 2)) {
            if (ISlotMachineView* pkSlot = SlotView(pkGame)) {
                // A refused spin is reported too, so the machine hears about either answer.
                pkSlot->OnSpinReply(BodyU16(pucBody) == kSlotSpinOk);
            }
        }
        return true;
    case kSlotSymbols:
        // Two bytes of result and nine symbols make the 11 bytes.
        if (MessageBodyHolds("slot symbols", iLength, pucBody, 11) && BodyU16(pucBody) == kSlotSymbolsOk) {
            std::uint8_t aucSymbols[9];
            std::memcpy(aucSymbols, pucBody + 2, sizeof(aucSymbols));
            if (ISlotMachineView* pkSlot = SlotView(pkGame)) {
                pkSlot->OnSymbols(aucSymbols);
            }
        }
        return true;
    case kSlotOutcome:
        // The code is at 0, a 32-bit value at 4 and two single bytes at 8 and 9. Bytes 2 and 3 are
        // not read.
        if (MessageBodyHolds("slot outcome", iLength, pucBody, 10) && BodyU16(pucBody) == kSlotOutcomeOk) {
            if (ISlotMachineView* pkSlot = SlotView(pkGame)) {
                pkSlot->OnOutcome(BodyU32(pucBody + 4), pucBody[8], pucBody[9]);
            }
        }
        return true;
    case kSlotUnitAmounts: {
        // The length is checked twice: first for the count byte, then for the entries it promises.
        // A count of 3 needs 1 + 3 * 6 = 19 bytes. Without the first check the count itself could
        // be read past the end.
        if (!MessageBodyHolds("slot amounts", iLength, pucBody, 1)) {
            return true;
        }
        const std::size_t uiCount = pucBody[0];
        if (!MessageBodyHolds("slot amounts", iLength, pucBody, 1 + uiCount * 6)) {
            return true;
        }
        ISlotMachineView* pkSlot = SlotView(pkGame);
        for (std::size_t i = 0; pkSlot && i < uiCount; ++i) {
            // Each 6-byte entry is a 16-bit key followed by its 32-bit amount.
            const std::uint8_t* pucEntry = pucBody + 1 + i * 6;
            pkSlot->SetUnitAmount(BodyU16(pucEntry), BodyU32(pucEntry + 2));
        }
        return true;
    }
    case kSlotNotice:
        if (MessageBodyHolds("slot notice", iLength, pucBody, 28) && pkGame) {
            // One byte more than the 20-byte name field, and zeroed, so a name that fills the
            // field still ends in a zero.
            char acName[21] = {};
            std::memcpy(acName, pucBody, 20);
            char acText[256];
            // The text is the format, so its placeholders must take a string and then two 32-bit
            // numbers, in this order. A longer result is cut to fit the buffer.
            std::snprintf(acText, sizeof(acText), GambleText2(kSlotNoticeText), acName, BodyU32(pucBody + 20),
                          BodyU32(pucBody + 24));
            pkGame->ShowSystemMessage(acText);
        }
        return true;
    case kSlotRankFirst:
    case kSlotRankSecond: {
        // The lists are the slot machine's only while the player plays at it.
        std::vector<DiceRankEntry> kEntries;
        // The state is tested before the body is read, so a list arriving outside the slot machine
        // is taken and dropped.
        if (kTask.GetGameState() != MHDiceGameTask::kStateSlotMachine || !pkGame ||
            !ReadRankList(pucBody, iLength, 0, kEntries)) {
            return true;
        }
        if (auto* pkRank = pkGame->GetView<IDiceRankView>(GameWinSlot::GBSlotRankWin)) {
            // The two commands share one layout and differ only in the list number, 1 or 2, given
            // to the window.
            pkRank->ShowEntries(iCommand == kSlotRankFirst ? 1 : 2, kEntries);
        }
        return true;
    }
    case kSlotAck:
        return true;
    default:
        return false;
    }
}

} // namespace

// Reads a count byte at uiCountAt and the 24-byte rows after it. The output is cleared first, so a
// failed read leaves it empty rather than holding an earlier list. Ten rows with the count at 0
// need 241 bytes.
bool ReadRankList(const std::uint8_t* pucBody, std::int32_t iLength, std::size_t uiCountAt,
                  std::vector<DiceRankEntry>& kOut) {
    constexpr std::size_t kRowSize = 24;
    kOut.clear();
    if (!MessageBodyHolds("hall of fame", iLength, pucBody, uiCountAt + 1)) {
        return false;
    }
    const std::size_t uiCount = pucBody[uiCountAt];
    if (!MessageBodyHolds("hall of fame", iLength, pucBody, uiCountAt + 1 + uiCount * kRowSize)) {
        return false;
    }
    kOut.resize(uiCount);
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucRow = pucBody + uiCountAt + 1 + i * kRowSize;
        // The size of m_acName sets both how much is copied and where the score is read, so name
        // and score together must fit the 24-byte row. The copy adds no terminator.
        std::memcpy(kOut[i].m_acName.data(), pucRow, kOut[i].m_acName.size());
        kOut[i].m_uiScore = BodyU32(pucRow + kOut[i].m_acName.size());
    }
    return true;
}

// Shows the same text twice, as a system message and as a coloured announcement. A null text shows
// neither.
void ShowGambleNotice(GameFrameWork* pkGame, const char* pcText) {
    if (!pkGame || !pcText) {
        return;
    }
    pkGame->ShowSystemMessage(pcText);
    pkGame->ShowAnnounce(pcText, GetColorInfo(kGambleNoticeColourRow));
}

void SendGambleRequest(std::uint32_t uiCommand, const void* pvBody, std::uint32_t uiLength) {
    NetMgr::Instance().SendToZone(kGambleDepartment, uiCommand, pvBody, uiLength);
}

// The handle is sent low byte first: 0x1234 goes out as 34 12.
void SendGambleObjectReached(std::uint16_t usObject) {
    constexpr std::uint32_t kObjectReachedCommand = 23;
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usObject), static_cast<std::uint8_t>(usObject >> 8)};
    SendGambleRequest(kObjectReachedCommand, aucBody, sizeof(aucBody));
}

// Undoes StartSlotGame. The machine is reset while its window is still open, then it and its
// companion windows close.
void EndSlotGame(MHDiceGameTask& kTask, bool bNotice) {
    GameFrameWork* pkGame = kTask.GetFrameWork();
    if (ISlotMachineView* pkSlot = SlotView(pkGame)) {
        pkSlot->ResetMachine();
    }
    if (pkGame) {
        for (GameWinSlot eSlot : {GameWinSlot::SlotMachineWin, GameWinSlot::GBSlotHelpWin, GameWinSlot::GBSlotRankWin,
                                  GameWinSlot::MiniSlotMachineWin}) {
            pkGame->CloseSlot(eSlot);
        }
    }
    // The state is cleared even without a framework, so a missing window cannot leave the task
    // stuck in the slot game.
    kTask.SetInGame(false);
    kTask.SetGameState(MHDiceGameTask::kStateNone);
    kTask.GetGamble().m_bSlotExitPending = false;
    // Interface sounds are released before the map music takes over from the machine's track.
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        if (SoundGroupInterface* pkGroup = pkSound->GetInterfaceGroup()) {
            pkGroup->ReleaseAll();
        }
    }
    if (pkGame) {
        FieldScene::Instance().PlayMapMusic();
        // The flag lets a caller end the game without the closing text; the rest of the clean-up
        // is the same.
        if (bNotice) {
            ShowGambleNotice(pkGame, GambleText2(kSlotEndText));
        }
    }
}

bool HandleGambleHouseMessage(MHDiceGameTask& kTask, std::int32_t iDepartment, std::int32_t iCommand,
                              std::int32_t iLength, const void* pvPayload) {
    const auto* pucBody = static_cast<const std::uint8_t*>(pvPayload);
    GameFrameWork* pkGame = kTask.GetFrameWork();
    // This message comes from another department, so it must be tested before the department check
    // below. Its 16 bytes hold both balances, coins first and gamble coins at 8, so the exchange
    // window is refreshed as well.
    if (iDepartment == 4 && iCommand == 222) {
        if (MessageBodyHolds("coin balances", iLength, pucBody, 16)) {
            AccountCharData::Instance().SetCoin(BodyU32(pucBody), BodyU32(pucBody + 4));
            AccountCharData::Instance().SetGBCoin(BodyU32(pucBody + 8), BodyU32(pucBody + 12));
            RefreshBalances(pkGame, true);
        }
        return true;
    }
    if (iDepartment != static_cast<std::int32_t>(kGambleDepartment)) {
        return false;
    }
    switch (iCommand) {
    case kLeaveHouse:
        if (MessageBodyHolds("leave house", iLength, pucBody, 2) && BodyU16(pucBody) == kLeaveHouseOk && pkGame) {
            pkGame->SwapGambleWin(true);
            pkGame->CloseSlot(GameWinSlot::CoinExchangeWin);
            // The slot game is ended before LeaveGambleGame, while the state still says which game
            // was being played. In any other state the slot clean-up would wrongly change the
            // music and windows.
            if (kTask.GetGameState() == MHDiceGameTask::kStateSlotMachine) {
                EndSlotGame(kTask);
            }
            kTask.LeaveGambleGame();
        }
        return true;
    case kCoinBalance:
    case kGambleCoinBalance:
        if (MessageBodyHolds("coin balance", iLength, pucBody, 8)) {
            if (iCommand == kCoinBalance) {
                AccountCharData::Instance().SetCoin(BodyU32(pucBody), BodyU32(pucBody + 4));
            } else {
                AccountCharData::Instance().SetGBCoin(BodyU32(pucBody), BodyU32(pucBody + 4));
            }
            // Plain coins do not appear in the exchange window, so only the gamble-coin command
            // asks for its refresh.
            RefreshBalances(pkGame, iCommand == kGambleCoinBalance);
        }
        return true;
    case kOpenExchange:
        if (pkGame) {
            pkGame->OpenCoinExchangeWin();
        }
        return true;
    case kToggleCard:
        if (MessageBodyHolds("gamble card", iLength, pucBody, 2) && BodyU16(pucBody) == kCardToggleOk && pkGame) {
            pkGame->ToggleGambleHouseCardWin();
        }
        return true;
    case kExchangeCoinAnswer:
        if (MessageBodyHolds("coin exchange", iLength, pucBody, 2)) {
            // Only the two known results show a text; any other code passes silently.
            const std::uint16_t usResult = BodyU16(pucBody);
            if (usResult == kExchangeCoinDone) {
                ShowSystemText(pkGame, kExchangeCoinDoneText);
            } else if (usResult == kExchangeCoinShort) {
                ShowSystemText(pkGame, kExchangeCoinShortText);
            }
        }
        return true;
    case kExchangeMoneyAnswer:
        if (MessageBodyHolds("money exchange", iLength, pucBody, 2) && BodyU16(pucBody) == kExchangeMoneyDone) {
            ShowSystemText(pkGame, kExchangeMoneyDoneText);
        }
        return true;
    case kSeatAssigned:
        // After the code come a 16-bit value at 2, a 32-bit value at 4 and one byte at 8, 9 bytes
        // in all, handed on unchanged to HandleGambleSeat.
        if (MessageBodyHolds("gamble seat", iLength, pucBody, 9) && BodyU16(pucBody) == kSeatAssignedOk) {
            HandleGambleSeat(kTask, BodyU16(pucBody + 2), BodyU32(pucBody + 4), pucBody[8]);
        }
        return true;
    case kCharacterTurns:
        // A 16-bit character handle and one heading byte. A handle that finds no character is
        // ignored.
        if (MessageBodyHolds("gamble turn", iLength, pucBody, 3)) {
            CharacterManager* pkManager = CharacterManager::GetInstance();
            if (Char* pkChar = pkManager ? pkManager->FindByHandle(BodyU16(pucBody)) : nullptr) {
                pkChar->SetHeading(GambleHeadingDirection(pucBody[2]));
            }
        }
        return true;
    case kGambleNumbers:
        if (MessageBodyHolds("gamble numbers", iLength, pucBody, 8) && pkGame) {
            char acText[256];
            // This text must take two 32-bit numbers, in the order they stand in the body.
            std::snprintf(acText, sizeof(acText), GambleText2(kGambleNumbersText), BodyU32(pucBody),
                          BodyU32(pucBody + 4));
            pkGame->ShowSystemMessage(acText);
        }
        return true;
    default:
        // Only here can a message of this department be reported as not taken, when the slot
        // machine does not know the command either.
        return HandleSlotMessage(kTask, iCommand, iLength, pucBody);
    }
}

void InstallGambleHouse(MHDiceGameTask& kTask) {
    MHDiceGameTask* pkTask = &kTask;
    // The handler keeps a plain pointer to the task, so it must not be called after the task is
    // gone. The handled-or-not result is dropped here, and a caller who needs it must call
    // HandleGambleHouseMessage directly.
    kTask.SetGambleHandler([pkTask](std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                    const std::uint8_t* pucBody) {
        HandleGambleHouseMessage(*pkTask, iDepartment, iCommand, iLength, pucBody);
    });
}

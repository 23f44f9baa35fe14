// The player's simple commands: walk and run, the stance, dropping the target, the quest
// and scenario answers, and the screen size presets.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/ByteFields.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "platform/KeyboardFocus.h"

namespace {

// The action code of standing still.
constexpr std::int32_t kCommandStandAction = 100000;
constexpr std::uint8_t kCommandPeaceState = 1;
constexpr std::uint8_t kCommandBattleState = 2;
constexpr std::uint32_t kCommandWalkMode = 0;
constexpr std::uint32_t kCommandRunMode = 1;
// Characters up to this level are shown the walk/run button while they walk.
constexpr std::uint32_t kCommandMoveModeWinLevel = 20;
constexpr std::int32_t kCommandMiniHouseActionState = 4;
constexpr std::uint32_t kCommandWalkingText = 0xACA48DFD; // TextData2

// The move mode of the main character and of the vehicle it steers; a character that is
// not standing still takes up its move animation in the new mode.
void SetMainCharMoveMode(std::uint32_t uiMode) {
    // The mode is set on the character first, then on its vehicle if it has one, so that both move
    // alike. The callers in this file have already checked g_pkMainChar, and a new caller must do
    // so too, since it is used here untested.
    MainChar* pkMain = g_pkMainChar;
    pkMain->SetMoveMode(uiMode);
    if (Char* pkVehicle = pkMain->GetVehicle()) {
        pkVehicle->SetMoveMode(uiMode);
    }
    if (!pkMain->MatchActionCode(kCommandStandAction)) {
        pkMain->PlayMoveAction();
    }
}

} // namespace

void GameFrameWork::SetRunMode() {
    // Acts just on a walking character. One that already runs is left alone, so its move animation
    // is not started again; SetWalkMode has no such test and applies the mode each time.
    if (g_pkMainChar && g_pkMainChar->GetMoveMode() == kCommandWalkMode) {
        SetMainCharMoveMode(kCommandRunMode);
    }
}

void GameFrameWork::SetWalkMode() {
    if (g_pkMainChar) {
        SetMainCharMoveMode(kCommandWalkMode);
    }
}

// The index runs opposite to the mode numbers: index 0 asks for running, which is mode 1, and
// index 1 for walking, which is mode 0. Other indices do nothing.
void GameFrameWork::SetMoveModeByIndex(std::int32_t iIndex) {
    if (iIndex == 0) {
        SetRunMode();
    } else if (iIndex == 1) {
        SetWalkMode();
    }
}

// A missing main character counts as refused, which is what lets ToggleWalkRun use g_pkMainChar
// without a test of its own. The null test has to stay first in the chain, because the later terms
// read through the pointer.
bool GameFrameWork::IsWalkRunRefused() const {
    const MainChar* pkMain = g_pkMainChar;
    return !pkMain || pkMain->GetHP() <= 0 || pkMain->GetQueuedCount() != 0 || pkMain->GetSkillCount() != 0 || pkMain->HasActionTarget() ||
           pkMain->IsInMode45() || pkMain->IsCollecting() || pkMain->IsProducing() ||
           platform::GetKeyboardFocus() != nullptr ||
           pkMain->GetActionState() == kCommandMiniHouseActionState;
}

bool GameFrameWork::IsMountHungry() const {
    const MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return false;
    }
    // On a vehicle that is a mover, the feed window's view alone decides and the riding pet is not
    // asked. Without that view the mount counts as not hungry.
    if (const Char* pkVehicle = pkMain->GetVehicle(); pkVehicle && pkVehicle->IsMover()) {
        const IFeedMoverView* pkFeed = GetView<IFeedMoverView>(GameWinSlot::FeedMoverWin);
        return pkFeed && pkFeed->IsMoverWalking();
    }
    // The riding pet's window is open from its mounting (8/63) to its dismount (8/66).
    const IRidePetView* pkRide = GetView<IRidePetView>(GameWinSlot::RidePetWin);
    return pkRide && IsOnScreen(GetWin(GameWinSlot::RidePetWin)) && pkRide->IsRideHungry();
}

void GameFrameWork::ToggleWalkRun() {
    if (IsWalkRunRefused()) {
        return;
    }
    MainChar* pkMain = g_pkMainChar;
    // The limit is inclusive: a level 20 character still gets the button, a level 21 one does not.
    const bool bLowLevel = AccountCharData::Instance().GetLevel() <= kCommandMoveModeWinLevel;
    if (pkMain->GetMoveMode() != kCommandWalkMode) {
        SetMainCharMoveMode(kCommandWalkMode);
        // When the character is not in its run action after the change, the move order is issued
        // again; otherwise the order under way is left as it is.
        if (!pkMain->IsRunAction()) {
            IssueMoveOrder(0.0f, 1);
        }
        if (bLowLevel) {
            ShowOnScreen(GetWin(GameWinSlot::MoveModeWin));
            ShowSystemMessage(TextData2::GetText(kCommandWalkingText));
        }
        return;
    }
    // A hungry mount stays in walk mode and no move order goes out.
    if (!IsMountHungry()) {
        SetMainCharMoveMode(kCommandRunMode);
        IssueMoveOrder(0.0f, 1);
    }
    if (bLowLevel) {
        CloseOnScreen(GetWin(GameWinSlot::MoveModeWin));
    }
}

void GameFrameWork::SendAct8(std::uint8_t ucState) {
    SendZoneMessage(8, 8, &ucState, 1);
}

void GameFrameWork::ToggleStance() {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return;
    }
    // State 1 becomes 2, and whatever else the state holds becomes 1, so the toggle cannot get
    // stuck on a third value.
    const std::uint8_t ucState =
        pkMain->GetState() == kCommandPeaceState ? kCommandBattleState : kCommandPeaceState;
    // The new state is set here at once and the same value is then sent; nothing waits for an
    // answer.
    pkMain->SetState(ucState);
    SendAct8(ucState);
    // Just a standing character restarts its idle animation for the new stance. One in another
    // action keeps that action.
    if (pkMain->MatchActionCode(kCommandStandAction)) {
        pkMain->PlayIdle();
    }
}

// Returns true when there was a target to drop, so a caller can tell whether the command did
// anything. Without one, no message is sent.
bool GameFrameWork::ClearTarget() {
    if (!g_pkMainChar || !g_pkMainChar->GetTargetChar()) {
        return false;
    }
    SendZoneMessage(9, 8, nullptr, 0);
    g_pkMainChar->SetTarget(nullptr);
    return true;
}

void GameFrameWork::PostMessage157() {
    // The question is not queued while something holds the keyboard focus, so typing does not
    // bring it up.
    if (!platform::GetKeyboardFocus()) {
        QueueMessage(kPrivateStoreQuestionMessage, 0, 0);
    }
}

void GameFrameWork::SendQuest7(std::uint16_t usQuest) {
    std::uint8_t aucBody[2];
    PutU16(aucBody, usQuest);
    SendZoneMessage(17, 7, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendQuest11(std::uint16_t usQuest) {
    std::uint8_t aucBody[2];
    PutU16(aucBody, usQuest);
    SendZoneMessage(17, 11, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendScenarioModeAck(bool bOn) {
    // The answer is carried by the message number itself, 23 for on and 24 for off, so there is no
    // body.
    SendZoneMessage(2, bOn ? 23 : 24, nullptr, 0);
}

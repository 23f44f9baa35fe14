// The framework's operations of the add-friend and holy-promise invitation windows, the
// whisper start, the party and expedition windows, the mystery vault and map-link gate
// windows, and the feed and mini-monster windows.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "platform/KeyboardFocus.h"
#include "script/Tutorial.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <string>
#include <utility>

namespace {

// Shows, closes and raises the social, party, vault, gate, feed and pet-name windows, filling in
// their content first where there is some. The static screen helpers carry most of the work: being
// on screen takes both an open entry in the window manager and the window's own shown state, and
// ShowOnScreen sets both. Views are asked for separately from windows, so a window lacking the
// expected view is often still shown, only without its content. The feed window is also entered in
// the HUD list while it is up, and showing and closing it must keep that list in step.
void RaiseWin(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->BringToFront(pkWin);
    }
}

void CentreAndShow(RkWin* pkWin) {
    // A window already visible, parents included, is left alone, so asking again does not pull it
    // back to the centre.
    if (!pkWin || (GameFrameWork::IsOnScreen(pkWin) && pkWin->IsShownWithParents())) {
        return;
    }
    pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    GameFrameWork::ShowOnScreen(pkWin);
}

constexpr std::uint32_t kPetSetNameText3 = 0x6EEAF3F3;
constexpr std::uint32_t kPetSetNameCancelText3 = 0xBC2C2C36;
constexpr std::uint32_t kPetNameQuestionText3 = 0x837B6C8E;

} // namespace

// Any holder of the keyboard focus counts; the code does not check that it is an edit field.
bool GameFrameWork::EditHasFocus() {
    return platform::GetKeyboardFocus() != nullptr;
}

void GameFrameWork::ShowOnScreen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Open(pkWin);
        // Opening alone is not enough for a window hidden earlier with Show(false), as
        // CloseFeedMoverWin does.
        pkWin->Show(true);
    }
}

void GameFrameWork::CloseOnScreen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

bool GameFrameWork::IsOnScreen(const RkWin* pkWin) {
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkWin && pkManager && pkManager->IsOpen(pkWin) && pkWin->IsShown();
}

void GameFrameWork::ToggleOnScreen(RkWin* pkWin) {
    // A window that is open but hidden is shown by the toggle, not closed.
    if (IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
    } else {
        ShowOnScreen(pkWin);
    }
}

// ---- add windows and whispers ---------------------------------------------------------------------

void GameFrameWork::OpenNamedAddWin(GameWinSlot eSlot) {
    RkWin* pkWin = GetWin(eSlot);
    if (!pkWin) {
        return;
    }
    // The target player's name is offered; a monster or NPC target offers nothing.
    if (const Char* pkTarget = g_pkMainChar ? g_pkMainChar->GetTargetChar() : nullptr;
        pkTarget && pkTarget->IsPlayerType()) {
        const CharName kName = MakeCharName(pkTarget->GetName());
        // The name is handed over before the window is shown. Without a player target the view is
        // not called, and the window opens with whatever name it already holds.
        if (INameRequestView* pkRequest = ViewOf<INameRequestView>(pkWin)) {
            pkRequest->SetRequestName(std::string(CharNameText(kName)).c_str());
        }
    }
    ShowOnScreen(pkWin);
}

void GameFrameWork::OpenFriendAddWin() {
    OpenNamedAddWin(GameWinSlot::FriendAddWin);
}

void GameFrameWork::OpenHolyPromiseAddWin() {
    OpenNamedAddWin(GameWinSlot::HolyPromiseAddWin);
}

void GameFrameWork::RaiseFriendAddWin() {
    RaiseWin(GetWin(GameWinSlot::FriendAddWin));
}

void GameFrameWork::CloseFriendAddWin() {
    CloseOnScreen(GetWin(GameWinSlot::FriendAddWin));
}

void GameFrameWork::RaiseHolyPromiseAddWin() {
    RaiseWin(GetWin(GameWinSlot::HolyPromiseAddWin));
}

void GameFrameWork::CloseHolyPromiseAddWin() {
    CloseOnScreen(GetWin(GameWinSlot::HolyPromiseAddWin));
}

void GameFrameWork::CloseChatBlockListWin() {
    CloseOnScreen(GetWin(GameWinSlot::ChatBlockListWin));
}

void GameFrameWork::StartWhisper(std::string_view kName) {
    const CharName kTarget = MakeCharName(kName); // at most 20 bytes
    // The shortened name goes to both the target list and the input line, so the two agree. The
    // target is recorded even if there is no chat window.
    AddWhisperTarget(kTarget);
    // For the name Rook the line becomes "/w Rook " and the closing space lets the player type the
    // message straight on.
    const std::string kInput = "/w " + std::string(CharNameText(kTarget)) + " ";
    if (IChatView* pkChat = GetView<IChatView>(GameWinSlot::ChatDisplayWin2)) {
        pkChat->OpenInput(kInput.c_str());
    }
}

// ---- party and expedition windows ---------------------------------------------------------------

void GameFrameWork::TogglePartyWinStyle() {
    // The party member windows switch between the large and the mini style together.
    if (IPartyView* pkParty = GetView<IPartyView>(GameWinSlot::PartyWin)) {
        pkParty->ToggleStyle();
    }
}

void GameFrameWork::TogglePartyWinStyleKey() {
    // While something has the keyboard focus the key belongs to the typing and must not switch the
    // style.
    if (!EditHasFocus()) {
        TogglePartyWinStyle();
    }
}

void GameFrameWork::ToggleExpeditionWin() {
    ToggleOnScreen(GetWin(GameWinSlot::ExpeditionWin));
}

void GameFrameWork::ShowExpeditionMemberAddWin() {
    CentreAndShow(GetWin(GameWinSlot::ExpeditionMemberAddWin));
}

void GameFrameWork::CloseExpeditionMemberAddWin() {
    CloseOnScreen(GetWin(GameWinSlot::ExpeditionMemberAddWin));
}

void GameFrameWork::ShowMysteryVaultWin() {
    // An enabled tutorial keeps the vault closed; having no tutorial object counts as not enabled.
    if (Tutorial* pkTutorial = Tutorial::GetInstance(); pkTutorial && pkTutorial->m_bEnabled) {
        return;
    }
    ShowOnScreen(GetWin(GameWinSlot::MysteryVaultWin));
}

void GameFrameWork::CloseMysteryVaultWin() {
    CloseOnScreen(GetWin(GameWinSlot::MysteryVaultWin));
}

void GameFrameWork::ShowMapLinkGateWin() {
    ShowOnScreen(GetWin(GameWinSlot::MapLinkGateWin));
}

void GameFrameWork::CloseMapLinkGateWin() {
    CloseOnScreen(GetWin(GameWinSlot::MapLinkGateWin));
}

// ---- feed and mini-monster windows ---------------------------------------------------------------

bool GameFrameWork::ShowFeedMoverWin(std::uint16_t usHandle, std::uint8_t ucGrade) {
    RkWin* pkWin = GetWin(GameWinSlot::FeedMoverWin);
    // If the window is already up, the call fails and the mover shown there stays, even when the
    // handle is a different one.
    if (!pkWin || IsOnScreen(pkWin)) {
        return false;
    }
    const CharacterManager* pkManager = CharacterManager::GetInstance();
    const Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    if (!pkActor) {
        return false;
    }
    // The cast is valid only after IsMover. Any other actor gives the id 0xFFFFFFFF, and the
    // window still opens.
    const auto* pkMover = pkActor->IsMover() ? static_cast<const Mover*>(pkActor) : nullptr;
    // The mover and the grade the boarding message gave; the window redraws.
    if (IFeedMoverView* pkFeed = ViewOf<IFeedMoverView>(pkWin)) {
        pkFeed->SetMover(pkMover ? pkMover->GetMoverId() : 0xFFFFFFFFu, ucGrade);
    }
    ShowOnScreen(pkWin);
    // Removing before adding keeps the window in the HUD list once, at the tail.
    m_kHudWins.RemoveValue(pkWin);
    m_kHudWins.AddTail(pkWin);
    return true;
}

void GameFrameWork::CloseFeedMoverWin() {
    RkWin* pkWin = GetWin(GameWinSlot::FeedMoverWin);
    // This also covers a missing window, which the Show call at the end relies on.
    if (!IsOnScreen(pkWin)) {
        return;
    }
    CloseOnScreen(pkWin);
    m_kHudWins.RemoveValue(pkWin);
    pkWin->Show(false);
}

void GameFrameWork::CloseMinimonAutoItemUseWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::MinimonAutoItemUseWin); IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
    }
}

bool GameFrameWork::AskPetName(std::uint16_t usHandle, std::int32_t a, std::int32_t b, std::int32_t c,
                               std::int32_t d) {
    const CharacterManager* pkManager = CharacterManager::GetInstance();
    const Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    const MobInfo* pkMob = pkActor ? pkActor->GetMobInfo() : nullptr;
    RkWin* pkDialog = GetWin(GameWinSlot::NpcDialogWin);
    // The actor needs a filled monster record whose id also has a row in the pet table; otherwise
    // no question is asked and no button is queued.
    if (!pkMob || !*pkMob || !FindPupMainRow(pkMob->GetId()) || !pkDialog) {
        return false;
    }
    // Two answers, each named for the window's answer to the framework.
    if (INpcDialogView* pkView = ViewOf<INpcDialogView>(pkDialog)) {
        // The buttons are queued before OpenPetFaceDialog closes any running dialog, so pending
        // buttons have to survive that close to appear with the question.
        pkView->AddPendingButton("PetSetName", TextData3::GetText(kPetSetNameText3));
        pkView->AddPendingButton("PetSetNameCancel", TextData3::GetText(kPetSetNameCancelText3));
    }
    // The four numbers fill the question text in the order a, b, c, d.
    const std::string kText = FormatChecked(TextData3::GetText(kPetNameQuestionText3), {a, b, c, d});
    OpenPetFaceDialog(pkMob->GetId(), kText.c_str());
    return true;
}

void GameFrameWork::OpenPetFaceDialog(std::uint32_t uiPetId, const char* pcText) const {
    RkWin* pkDialog = GetWin(GameWinSlot::NpcDialogWin);
    INpcDialogView* pkView = ViewOf<INpcDialogView>(pkDialog);
    if (!pkView) {
        return;
    }
    // An earlier conversation is ended first, then the new content is set, and only then is the
    // window opened.
    pkView->CloseDialog();
    const DataRow kPet = FindPupMainRow(uiPetId);
    // A pet without a row gives an empty face name and the dialog still opens with its text.
    const std::string kFace(kPet ? kPet.Text(4, 32) : std::string_view());
    pkView->OpenWithFace(kFace.c_str(), pcText, false);
    OpenGameWin(pkDialog);
}

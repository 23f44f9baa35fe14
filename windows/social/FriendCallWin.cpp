/*
 * Builds the call window from its layout and fills one list from the game's own copy of the call
 * friends. Create makes the list and its slide bar, RebuildList refills them when told to, and
 * OnCommand keeps the list in step with the bar. The window holds no friend data, so a rebuild
 * needs both the game and a list made by Create.
 */
#include "windows/social/FriendCallWin.h"

#include "data/FriendList.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialTexts.h"
#include "windows/social/SocialWinParts.h"

namespace {

constexpr std::uint32_t kCallHelpTexture = 4;

} // namespace

FriendCallWin* FriendCallWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<FriendCallWin>(pkOwner);
}

bool FriendCallWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Plane01", "FriendCallWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    // The panels are only backdrops, so they are disabled; a layout without one of them still
    // gives a working window.
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, nullptr);
    MakeSocialText(kBuilder, "WinTitle", kSocialTextCallTitle, NiColorA(1.0f, 1.0f, 0.0f, 1.0f), 5);
    MakeSocialText(kBuilder, "ColumnBox", kSocialTextCallGuide, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5);
    // The help button is optional: it is made only when the layout has its node.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr,
                           GetInterfaceTexture(kCallHelpTexture));
    }
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkNor", "OkOver", "OkClick", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkOk, kSocialTextCallOk, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 5);
    }
    // Row clicks carry no command the window answers.
    m_pListWin = MakeSocialList(kBuilder, nullptr, "ListBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                {"Column01"}, -1, -1);
    m_pSlideBar = MakeSocialSlideBar(kBuilder, "SlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

void FriendCallWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SCROLL:
        SocialList{m_pListWin, m_pSlideBar}.FollowBar();
        break;
    case CMD_CLOSE:
        PostEvent(this, EVENT_CLOSE, 0, 0);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("CallFrnd");
        }
        break;
    default:
        // CMD_OK: no request calls a friend.
        break;
    }
}

// Without a list or a game the old rows stay as they are, because the check comes before the rows
// are removed.
void FriendCallWin::RebuildList() {
    const GameFrameWork* pkGame = SocialGame(this);
    if (!m_pListWin || !pkGame) {
        return;
    }
    m_pListWin->RemoveAllRows();
    const FriendList& kFriends = pkGame->GetSocialLists().m_kCallFriends;
    // The index stays below GetCount, which is why the record is used without a null check; the
    // same index goes along with the row.
    for (std::uint32_t i = 0; i < kFriends.GetCount(); ++i) {
        AddFriendRow(*m_pListWin, *kFriends.GetRecord(i), static_cast<std::int32_t>(i));
    }
    SocialList{m_pListWin, m_pSlideBar}.Finish();
}

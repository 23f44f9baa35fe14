/*
 * Shows a fixed explanation with a table picture and closes itself through the window manager.
 * Nothing in it changes after Create, so the same window can be opened again and again.
 */
#include "windows/social/FriendPointTipMsg.h"

#include "ui/InterfaceTexture.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

namespace {

constexpr std::uint32_t kPointTipFrameTexture = 4;
constexpr std::uint32_t kPointTipTableTexture = 29;

} // namespace

FriendPointTipMsg* FriendPointTipMsg::New(IDirectMessenger*) {
    return NewWindow<FriendPointTipMsg>(nullptr);
}

bool FriendPointTipMsg::Create(IDirectMessenger*) {
    // The frame texture serves both the frame and the close button, so it is fetched first and its
    // absence ends the build.
    NiSourceTexture* pkFrame = GetInterfaceTexture(kPointTipFrameTexture);
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!pkFrame || !BeginSocialFrame(*this, kLayoutFile, "Panel01", nullptr, nullptr, kBuilder, spLayout, pkFrame)) {
        return false;
    }
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    if (RkWinBut* pkClose = kBuilder.CreateBut(0, "BtnNor01", "BtnClick01", "BtnOver01", nullptr, pkFrame)) {
        kBuilder.CreateCaption(pkClose, SocialText(kCloseText), kWhite, 5);
    }
    MakeSocialText(kBuilder, "Text00", SocialText(kLineText3, 3), kWhite, 4);
    // The second line's text id is the first one's plus 1, so the two ids must stay neighbours.
    MakeSocialText(kBuilder, "Text01", SocialText(kLineText3 + 1, 3), kWhite, 4);
    if (RkWinSpr* pkTable = kBuilder.CreateSpr("Table", GetInterfaceTexture(kPointTipTableTexture))) {
        pkTable->Enable(false);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void FriendPointTipMsg::OnCommand(std::int32_t iId, std::intptr_t) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The shown check keeps a repeated close command from closing the window twice.
    if (iId == 0 && pkManager && IsShown()) {
        pkManager->Close(this);
    }
}

/*
 * Runs the first death prompt: a question, a countdown line and two buttons, rebirth or decline.
 * Create builds the parts from the layout, and the caller supplies the countdown through
 * SetStartTime and one of the length setters. While the window is shown, Update works out the time
 * left from those two values and the application clock. A button reaches OnCommand, while Escape
 * is picked up in Update; both ways of declining meet in Decline, which hands over to the revive
 * menu.
 */
#include "windows/character/RebirthMenuWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/DeathCountdown.h"

namespace {

constexpr std::uint32_t kRebirthTexture = 4;
constexpr std::uint32_t kRebirthThemeTexture = 19;
constexpr std::uint32_t kRebirthCharDepartment = 4;
constexpr int kRebirthLineAlign = 1;
constexpr int kRebirthCaptionAlign = 5;
const NiColorA kRebirthWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

RebirthMenuWin* RebirthMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RebirthMenuWin>(pkOwner);
}

bool RebirthMenuWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kRebirthTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadCachedLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The panel's corner, read here into fx and fy, becomes the builder's origin below, so the
    // parts are placed relative to the frame.
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "RebirthMenuWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kRebirthThemeTexture))) {
        pkTheme->Enable(false);
    }
    RkFont* pkFont = GetFontByIndex(0);
    // Without a font the lines still get a height of 12, which puts them at y = 8, 21 and 34.
    const std::int32_t iLineH = pkFont ? pkFont->GetNominalHeight() : 12;
    // Leaves 8 pixels on each side, so a width of 200 gives 184. The test keeps a frame of 16 or
    // less from producing a zero or wrapped unsigned width.
    const std::uint32_t uiLineW = GetWidth() > 16 ? GetWidth() - 16 : GetWidth();
    for (int i = 0; i < kLineCount; ++i) {
        m_apkLines[i] = RkWinText::New(8, 8 + i * (iLineH + 1), uiLineW, static_cast<std::uint32_t>(iLineH),
                                       pkFont, this, nullptr, 0);
        if (m_apkLines[i]) {
            m_apkLines[i]->SetAlign(kRebirthLineAlign);
            m_apkLines[i]->Enable(false);
        }
    }
    if (m_apkLines[0]) {
        m_apkLines[0]->SetText(TextData2::GetText(kQuestionText));
    }
    const struct {
        const char* m_pcNor;
        const char* m_pcClick;
        const char* m_pcOver;
        std::uint32_t m_uiCaption;
    } kButtons[2] = {{"BtnNor02", "BtnClick02", "BtnOver02", kRebirthText},
                     {"BtnNor03", "BtnClick03", "BtnOver03", kDeclineText}};
    // The index doubles as the command id, so the table's order must match CMD_REBIRTH (0) and
    // CMD_DECLINE (1); swapping the rows would swap the answers.
    for (int i = 0; i < 2; ++i) {
        m_apkButtons[i] = kBuilder.CreateBut(i, kButtons[i].m_pcNor, kButtons[i].m_pcClick,
                                             kButtons[i].m_pcOver, nullptr, pkTexture);
        if (m_apkButtons[i]) {
            kBuilder.CreateCaption(m_apkButtons[i], TextData::GetText(kButtons[i].m_uiCaption), kRebirthWhite,
                                   kRebirthCaptionAlign);
        }
    }
    SetPrompt(true);
    PlaceOnScreen();
    return true;
}

void RebirthMenuWin::PlaceOnScreen() {
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.2f);
}

void RebirthMenuWin::OnOpen() {
    // Going back to the base place first keeps the shift from an earlier opening from adding up
    // with the new one.
    PlaceOnScreen();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        PlacePromptClearOfOthers(*pkMgr, *this);
    }
    RkWinFrame::OnOpen();
}

void RebirthMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    // With a length of 60, a start at 100 and a clock of 130, 30 seconds remain. The clock is
    // absolute, so time spent hidden counts too.
    const float fRemaining = m_fLength - (g_fAppTime - m_fStart);
    if (fRemaining <= 0.0f) {
        RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
        return;
    }
    if (m_apkLines[2]) {
        m_apkLines[2]->SetText(DeathCountdownText(fRemaining).c_str());
    }
    // Escape answers as the second button and goes no further.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (pkGame && pkGame->IsEscapeToGame()) {
        // Cleared before declining, otherwise the next frame could find the flag still set and
        // decline a second time.
        pkGame->SetEscapeToGame(false);
        Decline();
    }
}

void RebirthMenuWin::Decline() {
    // The close is only queued, so the rest of the method still runs on a live window. The revive
    // menu opens without waiting for the server's reply, and the request goes out even if the
    // owner is not a GameFrameWork.
    RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ShowReviveMenuWin(true);
    }
    NetMgr::Instance().SendToZone(kRebirthCharDepartment, kDeclineCommand, nullptr, 0);
}

void RebirthMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_REBIRTH:
        NetMgr::Instance().SendToZone(kRebirthCharDepartment, kRebirthCommand, nullptr, 0);
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->DimInventory(false);
        }
        break;
    case CMD_DECLINE:
        Decline();
        break;
    default:
        break;
    }
}

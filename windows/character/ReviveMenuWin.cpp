/*
 * Runs the death menu: a countdown and four buttons that turn into server requests. Create leaves
 * all four buttons off; SetButtonEnabled and SetRevivalItemCount switch them on as the options
 * become known. Update measures the time since m_fStart against m_fLength, and expiry and the
 * save-point button share m_bReturnSent so that only one of them sends the request. SetStartTime
 * clears that flag, so it has to be called for each new death. The countdown wording defined here
 * also serves the rebirth prompt.
 */
#include "windows/character/ReviveMenuWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/CheckedFormat.h"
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

constexpr std::uint32_t kReviveTexture = 4;
constexpr std::uint32_t kReviveThemeTexture = 19;
constexpr std::uint32_t kReviveThemeFallbackTexture = 20;
constexpr int kReviveCaptionAlign = 5;
const NiColorA kReviveEnabledColour(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kReviveDisabledColour(0.502f, 0.502f, 0.502f, 1.0f);

std::string ReviveItemCaption(std::int32_t iCount) {
    return FormatChecked(TextData2::GetText(ReviveMenuWin::kReviveItemText), {iCount});
}

} // namespace

std::string DeathCountdownText(float fRemaining) {
    // Fractions are cut off: 125.7 becomes 125 and shows 2 minutes 5 seconds, while 59.9 takes the
    // seconds form and shows 59.
    const int s = static_cast<int>(fRemaining);
    if (fRemaining >= 60.0f) {
        return FormatChecked(TextData::GetText(ReviveMenuWin::kMinutesText), {s / 60 % 60, s % 60});
    }
    return FormatChecked(TextData::GetText(ReviveMenuWin::kSecondsText), {s});
}

ReviveMenuWin* ReviveMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ReviveMenuWin>(pkOwner);
}

bool ReviveMenuWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kReviveTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "TextBox", tx, ty, tw, th) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ReviveMenuWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The extra offset of 3 and 1 applies to Panel01 alone; the origin is put back before the
    // other parts are created.
    kBuilder.SetOrigin(fx + 3, fy + 1);
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.SetOrigin(fx, fy);
    NiSourceTexture* pkTheme = GetInterfaceTexture(kReviveThemeTexture);
    // The second texture stands in when the first cannot be had. The sprite is optional, and
    // Create carries on without it.
    if (RkWinSpr* pkSpr =
            kBuilder.CreateSpr("Theme", pkTheme ? pkTheme : GetInterfaceTexture(kReviveThemeFallbackTexture))) {
        pkSpr->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", pkTexture);

    RkFont* pkFont = GetFontByIndex(0);
    const std::uint32_t uiLineH = pkFont ? static_cast<std::uint32_t>(pkFont->GetNominalHeight()) : 12;
    const std::uint32_t uiLineW = GetWidth() > 16 ? GetWidth() - 16 : GetWidth();
    // The first line follows the layout's text box, converted to frame coordinates: a frame at
    // 100, 50 and a box at 120, 60 give 14, 18. The second line has a fixed place.
    const std::int32_t aiX[2] = {tx - fx - 6, 8};
    const std::int32_t aiY[2] = {ty - fy + 8, 23};
    for (int i = 0; i < 2; ++i) {
        m_apkLines[i] = RkWinText::New(aiX[i], aiY[i], uiLineW, uiLineH, pkFont, this, nullptr, 0);
        if (m_apkLines[i]) {
            m_apkLines[i]->Enable(false);
        }
    }

    struct ButtonDef {
        const char* m_pcPrefix;
        // An owning string, because ReviveItemCaption returns a temporary; a bare pointer to it
        // would dangle by the time the loop reads it.
        std::string m_kCaption;
    };
    const ButtonDef kButtons[kButtonCount] = {{"Btn01", TextData2::GetText(kSavePointText)},
                                              {"Btn02", TextData::GetText(kItemMallText)},
                                              {"Btn03", ReviveItemCaption(0)},
                                              {"Btn04", TextData2::GetText(kReviveSkillText)}};
    // The row number is also the command id and the index into m_apkButtons and m_apkCaptions, so
    // the rows must stay in the order of the CMD_ constants.
    for (int i = 0; i < kButtonCount; ++i) {
        const std::string kPrefix = kButtons[i].m_pcPrefix;
        m_apkButtons[i] = kBuilder.CreateBut(i, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                             (kPrefix + "Over").c_str(), nullptr, pkTexture);
        if (!m_apkButtons[i]) {
            return false;
        }
        m_apkCaptions[i] = kBuilder.CreateCaption(m_apkButtons[i], kButtons[i].m_kCaption.c_str(),
                                                  kReviveDisabledColour, kReviveCaptionAlign);
    }
    SetButtonEnabled(kAllButtons, false);
    // The help button is optional: a layout without this node still builds, whereas a missing one
    // of the four main buttons makes Create fail.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    }
    SetPrompt(true);
    PlaceOnScreen();
    return true;
}

void ReviveMenuWin::PlaceOnScreen() {
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
}

void ReviveMenuWin::OnOpen() {
    PlaceOnScreen();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        PlacePromptClearOfOthers(*pkMgr, *this);
    }
    RkWinFrame::OnOpen();
}

bool ReviveMenuWin::IsButtonEnabled(int iIndex) const {
    // The range test comes first and guards the array access. A missing button and kAllButtons
    // itself both count as not enabled.
    return iIndex >= 0 && iIndex < kButtonCount && m_apkButtons[iIndex] && m_apkButtons[iIndex]->IsEnabled();
}

RkWinText* ReviveMenuWin::GetCaption(int iIndex) const {
    return iIndex >= 0 && iIndex < kButtonCount ? m_apkCaptions[iIndex] : nullptr;
}

void ReviveMenuWin::SetButtonEnabled(int iIndex, bool bEnabled) {
    // Keeps a button and its caption colour in step, skipping whichever of the two does not exist.
    const auto apply = [this](int i, bool bOn) {
        if (m_apkButtons[i]) {
            m_apkButtons[i]->Enable(bOn);
        }
        if (m_apkCaptions[i]) {
            m_apkCaptions[i]->SetColor(bOn ? kReviveEnabledColour : kReviveDisabledColour);
        }
    };
    // kAllButtons is 4, one past the last index, so it has to be handled before the range check
    // would reject it. This branch returns early, so switching everything off includes the item
    // mall.
    if (iIndex == kAllButtons) {
        for (int i = 0; i < kButtonCount; ++i) {
            apply(i, bEnabled);
        }
        return;
    }
    if (iIndex < 0 || iIndex >= kButtonCount) {
        return;
    }
    // For the item mall's own index, a request to disable is undone by the next call, so it ends
    // up enabled.
    apply(iIndex, bEnabled);
    // The item mall stays reachable whatever else changes.
    apply(CMD_ITEM_MALL, true);
}

void ReviveMenuWin::SetRevivalItemCount(std::int32_t iCount) {
    // A count of 3 enables the button, 0 disables it. While item revival is not allowed the button
    // keeps its state, but the caption below still shows the new count.
    if (m_ucItemReviveAllowed) {
        SetButtonEnabled(CMD_REVIVE_ITEM, iCount > 0);
    }
    if (m_apkCaptions[CMD_REVIVE_ITEM]) {
        m_apkCaptions[CMD_REVIVE_ITEM]->SetText(ReviveItemCaption(iCount).c_str());
    }
}

// Each pair holds the department first and the command second; taking a reference to an array of
// two lets the compiler reject other sizes.
void ReviveMenuWin::Send(const std::uint32_t (&kReq)[2], bool bWorld) const {
    if (bWorld) {
        NetMgr::Instance().SendToWorld(kReq[0], kReq[1], nullptr, 0);
    } else {
        NetMgr::Instance().SendToZone(kReq[0], kReq[1], nullptr, 0);
    }
}

void ReviveMenuWin::CloseSelf() {
    // Posting instead of closing on the spot lets OnCommand go on using the buttons after this
    // call.
    RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
}

void ReviveMenuWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    const float fElapsed = g_fAppTime - m_fStart;
    if (fElapsed >= m_fLength) {
        // Time is up: back to the save point, once, however many frames pass before the
        // close takes effect.
        if (!m_bReturnSent) {
            m_bReturnSent = true;
            Send(kSavePointReq);
        }
        CloseSelf();
        return;
    }
    const std::string kText = DeathCountdownText(m_fLength - fElapsed);
    // Both lines are blanked first, so a text that needs only one of them leaves nothing old in
    // the other.
    for (RkWinText* pkLine : m_apkLines) {
        if (pkLine) {
            pkLine->SetText("");
        }
    }
    if (m_apkLines[0] && m_apkLines[1]) {
        FitTextIntoWindows(m_apkLines, 2, kText.c_str());
    }
}

void ReviveMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SAVE_POINT:
        if (!m_bReturnSent) {
            m_bReturnSent = true;
            Send(kSavePointReq);
        }
        CloseSelf();
        // The window lives on until the posted close is handled; switching the buttons off stops
        // further clicks in between.
        SetButtonEnabled(kAllButtons, false);
        break;
    case CMD_ITEM_MALL:
        // The one request that goes to the world. The button stays enabled and the menu stays open
        // with its countdown running.
        Send(kItemMallReq, true);
        break;
    case CMD_REVIVE_ITEM:
        Send(kReviveItemReq);
        // Blocks a repeated request until SetRevivalItemCount or SetButtonEnabled switches the
        // button on again. The menu stays open meanwhile.
        SetButtonEnabled(CMD_REVIVE_ITEM, false);
        break;
    case CMD_REVIVE_SKILL:
        Send(kReviveSkillReq);
        SetButtonEnabled(CMD_REVIVE_SKILL, false);
        break;
    default:
        break;
    }
}

void ReviveMenuWin::OnClose() {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->DimInventory(false);
    }
    // The next opening therefore starts with every button off, as after Create, until the options
    // are set anew.
    SetButtonEnabled(kAllButtons, false);
    RkWinFrame::OnClose();
}

/*
 * Builds the common parts of a timer window and sets the text and colour of its time field. A
 * derived window calls CreateQuestTime, or CreateRewardTimer which adds a picture to it, and
 * afterwards passes ready-made text to ShowCountdown or ShowPlainTime. Both keep the chosen colour
 * in m_kTimeColour as well as putting it on the text.
 */
#include "windows/quest/QuestTimeBaseWin.h"

#include "effects/SoundMgr.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kQuestTimeTheme = 4;
constexpr int kQuestTimeTextAlign = 5;
constexpr int kQuestTimeFont = 6;

const NiColorA kQuestTimeWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kQuestTimeRed(1.0f, 0.0f, 0.0f, 1.0f);

} // namespace

bool QuestTimeBaseWin::CreateQuestTime(IDirectMessenger* pkOwner, const char* pcName, const char* pcInitial,
                                       std::int32_t iTop, bool bNeedTheme, NiNodePtr& spLayout, std::int32_t& fx,
                                       std::int32_t& fy) {
    NiSourceTexture* pkTheme = GetInterfaceTexture(kQuestTimeTheme);
    std::int32_t w = 0, h = 0;
    // The tests run in order and stop at the first failure. When bNeedTheme is false a null
    // texture gets past the first test and the frame is built with it.
    if ((bNeedTheme && !pkTheme) || !LoadLayout(kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, pcName, pkTheme)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // The text stands over the time's own rectangle, read before the build moves that
    // node's quad to its own corner.
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Time", tx, ty, tw, th)) {
        return false;
    }
    RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr);
    RkWinSpr* pkTime = kBuilder.CreateSpr("Time", pkTheme);
    if (!pkPanel || !pkTime) {
        return false;
    }
    pkPanel->Enable(false);
    pkTime->Enable(false);
    // Layout coordinates become window coordinates by taking off the frame's corner, with the text
    // 2 pixels lower: a frame at (800, 100) and a time node at (820, 130) put it at (20, 32). The
    // lower bound of 1 keeps a zero or negative size from turning into 0 or a huge unsigned value.
    m_pkTimeText = RkWinText::New(tx - fx, ty - fy + 2, static_cast<std::uint32_t>(std::max(tw, 1)),
                                  static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(kQuestTimeFont), this,
                                  nullptr, 0);
    if (!m_pkTimeText) {
        return false;
    }
    m_pkTimeText->SetAlign(kQuestTimeTextAlign);
    m_pkTimeText->SetText(pcInitial);
    m_pkTimeText->Enable(false);
    // At the right edge, `iTop` pixels down.
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 0.0f);
    // Keeps the x from the alignment and replaces only the y, so it has to follow that call.
    SetPos(GetX(), iTop);
    return true;
}

bool QuestTimeBaseWin::CreateRewardTimer(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iTop) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0;
    if (!CreateQuestTime(pkOwner, pcName, "00:00:00", iTop, true, spLayout, fx, fy)) {
        return false;
    }
    // CreateQuestTime's builder was local to it, so a second one is set up from the layout and
    // corner it handed back.
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    RkWinSpr* pkReward = kBuilder.CreateSpr("Reward", nullptr);
    if (!pkReward) {
        return false;
    }
    pkReward->Enable(false);
    return true;
}

// The last minute is tested first because its values are also below the red limit. So 300 is
// white, 299 and 60 are red, 59 is red, 58 is white and 0 is white.
void QuestTimeBaseWin::ShowCountdown(const char* pcText, std::uint32_t uiLeft) {
    if (uiLeft < kLastMinuteSeconds) {
        m_kTimeColour = uiLeft % 2 == 1 ? kQuestTimeRed : kQuestTimeWhite;
    } else if (uiLeft < kRedBelowSeconds) {
        m_kTimeColour = kQuestTimeRed;
    } else {
        m_kTimeColour = kQuestTimeWhite;
    }
    if (m_pkTimeText) {
        m_pkTimeText->SetText(pcText);
        m_pkTimeText->SetColor(m_kTimeColour);
    }
}

void QuestTimeBaseWin::ShowPlainTime(const char* pcText) {
    m_kTimeColour = kQuestTimeWhite;
    if (m_pkTimeText) {
        m_pkTimeText->SetText(pcText);
        m_pkTimeText->SetColor(m_kTimeColour);
    }
}

void QuestTimeBaseWin::PlayLastMinuteSound() {
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kLastMinuteSound);
    }
}

// Gives an empty string, not null, while there is no text window.
const char* QuestTimeBaseWin::GetTimeText() const {
    return m_pkTimeText ? m_pkTimeText->GetText() : "";
}

// Hours are dropped: 3725 seconds gives "02:05". Both fields stay below 60, so the text always
// fits the buffer.
void FormatMinutesSeconds(char (&acOut)[16], std::uint32_t uiSeconds) {
    std::snprintf(acOut, sizeof(acOut), "%02u:%02u", (uiSeconds / 60) % 60, uiSeconds % 60);
}

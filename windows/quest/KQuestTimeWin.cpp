/*
 * Shows a countdown with life icons and a kill counter, and drives all of it from Update.
 * SetRemainingTime loads the shared seconds and restarts the one-second timer; each tick then
 * takes one second off and refreshes the kill icon, while the time text is redrawn on every Update
 * that finds time left. SetLives and SetRemaining may come at any moment and only change what is
 * displayed, not the count. At zero the window hides itself but is not destroyed.
 */
#include "windows/quest/KQuestTimeWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kKQLifeTheme = 4;
constexpr int kKQKillAlign = 5;
constexpr int kKQKillFont = 1;
constexpr std::int32_t kKQTop = 200;
constexpr float kKQSecond = 1.0f;

const NiColorA kKQKillRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kKQKillYellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

// The value outlives any one window: a window built during a count shows the seconds left, though
// its timer and warned flag start afresh.
std::uint32_t KQuestTimeWin::ms_uiRemainingTime = 0;

KQuestTimeWin* KQuestTimeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<KQuestTimeWin>(pkOwner);
}

bool KQuestTimeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0;
    if (!CreateQuestTime(pkOwner, "KQuestTimeWin", "00:00", kKQTop, false, spLayout, fx, fy)) {
        return false;
    }
    // The kill-count icon: off, on and the reward picture, with the shared tooltip.
    std::int32_t ix = 0, iy = 0, iw = 0, ih = 0;
    std::int32_t lx = 0, ly = 0;
    // The frames must be added in the order off, on, reward, because kKillFrameOff, kKillFrameOn
    // and kKillFrameReward (0, 1, 2) select them by position.
    RkSprDataPtr spKill = CreateSprDataFromLayout(spLayout, "KillCount_Off", lx, ly);
    if (!spKill || !spKill->AddFrame(spLayout, "KillCount_On") || !spKill->AddFrame(spLayout, "Reward") ||
        !GetLayoutNodeRect(spLayout, "KillCount_Off", ix, iy, iw, ih)) {
        return false;
    }
    m_pkKillIcon = RkWinSpr::New(ix - fx, iy - fy, spKill, this, "KillCount_Off", 0);
    // The number covers the same rectangle as the icon. It is not made when the icon failed, so
    // the single check below covers both.
    m_pkKillText = m_pkKillIcon ? RkWinText::New(ix - fx, iy - fy, static_cast<std::uint32_t>(std::max(iw, 1)),
                                                 static_cast<std::uint32_t>(std::max(ih, 1)),
                                                 GetFontByIndex(kKQKillFont), this, nullptr, 0)
                                : nullptr;
    if (!m_pkKillText) {
        return false;
    }
    m_pkKillIcon->SetTooltipWin(GetSharedTooltipWin());
    m_pkKillIcon->SetTooltipText("-");
    m_pkKillText->SetAlign(kKQKillAlign);
    m_pkKillText->SetText("");
    m_pkKillText->Enable(false);

    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (int i = 0; i < kLifeIcons; ++i) {
        char acNode[16];
        // Nodes are numbered from one: index 0 is Life01 and index 4 is Life05.
        std::snprintf(acNode, sizeof(acNode), "Life%02d", i + 1);
        RkWinSpr* pkLife = kBuilder.CreateSpr(acNode, GetInterfaceTexture(kKQLifeTheme));
        if (!pkLife) {
            return false;
        }
        pkLife->Enable(false);
        pkLife->Show(false);
        m_apLives[static_cast<std::size_t>(i)] = pkLife;
    }
    SetMovable(true);
    m_kSecondTimer.m_fInterval = kKQSecond;
    SetLives(0);
    return true;
}

void KQuestTimeWin::SetRemainingTime(std::uint32_t uiSeconds, float fNow) {
    // This must be tested before the new value is stored. Going from 0 to 600 clears the flag;
    // going from 200 to 600 keeps it, so the notice is not repeated.
    if (ms_uiRemainingTime == 0) {
        m_bWarned = false;
    }
    ms_uiRemainingTime = uiSeconds;
    m_kSecondTimer.m_fInterval = kKQSecond;
    m_kSecondTimer.Restart(fNow);
}

void KQuestTimeWin::SetLives(int iLives) {
    // Out-of-range counts are clamped: 7 lights all five icons, -1 lights none.
    m_iLives = std::clamp(iLives, 0, kLifeIcons);
    for (int i = 0; i < kLifeIcons; ++i) {
        if (RkWinSpr* pkLife = m_apLives[static_cast<std::size_t>(i)]) {
            pkLife->Show(i < m_iLives);
        }
    }
}

bool KQuestTimeWin::IsLifeShown(int iIcon) const {
    return iIcon >= 0 && iIcon < kLifeIcons && m_apLives[static_cast<std::size_t>(iIcon)] &&
           m_apLives[static_cast<std::size_t>(iIcon)]->IsShown();
}

void KQuestTimeWin::SetRemaining(int iCount, bool bShown, const char* pcHint) {
    // A count that is not shown is stored as 0, so the next tick in Update also takes the branch
    // with the reward picture.
    m_iKillCount = bShown ? iCount : 0;
    if (m_pkKillText) {
        m_pkKillText->SetText(std::to_string(std::max(m_iKillCount, 0)).c_str());
        m_pkKillText->Show(m_iKillCount > 0);
    }
    if (m_pkKillIcon) {
        m_pkKillIcon->SetTooltipText(pcHint && *pcHint ? pcHint : "-");
    }
}

void KQuestTimeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Leaving at zero keeps the unsigned decrement below from wrapping. The tick that reaches zero
    // still draws the time; the window hides on the following Update.
    if (ms_uiRemainingTime == 0) {
        Show(false);
        return;
    }
    if (m_kSecondTimer.Update(fTime) > 0) {
        Show(true);
        --ms_uiRemainingTime;
        if (m_iKillCount > 0 && m_pkKillText && m_pkKillIcon) {
            // The number blinks yellow on the lit icon and red on the dark one.
            const bool bOdd = ms_uiRemainingTime % 2 == 1;
            // From 301, a tick leaves 300, which is even: dark icon and red number. The next
            // leaves 299: lit icon and yellow number.
            m_pkKillText->Show(true);
            m_pkKillIcon->SetFrame(bOdd ? kKillFrameOn : kKillFrameOff);
            m_kKillColour = bOdd ? kKQKillYellow : kKQKillRed;
            m_pkKillText->SetColor(m_kKillColour);
            if (RkTextGeometry* pkText = m_pkKillText->GetTextGeometry()) {
                pkText->SetShadow(1);
            }
        } else if (m_pkKillIcon) {
            m_pkKillIcon->SetFrame(kKillFrameReward);
        }
        // Tested only after a decrement, so a count that starts exactly at this value does not
        // play the sound.
        if (ms_uiRemainingTime == kLastMinuteSeconds) {
            PlayLastMinuteSound();
        }
    }
    char acTime[16];
    FormatMinutesSeconds(acTime, ms_uiRemainingTime);
    ShowCountdown(acTime, ms_uiRemainingTime);
    // This runs on every Update, and the value stays at 300 for about a second, so the flag is
    // what limits the notice to one. A count that starts at 299 gives no notice.
    if (!m_bWarned && ms_uiRemainingTime == kWarnSeconds) {
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            const char* pcText = TextData::GetText(kWarnText);
            pkGame->ShowSystemMessage(pcText ? pcText : "");
        }
        m_bWarned = true;
    }
}

const char* KQuestTimeWin::GetKillText() const {
    return m_pkKillText ? m_pkKillText->GetText() : "";
}

bool KQuestTimeWin::IsKillTextShown() const {
    return m_pkKillText && m_pkKillText->IsShown();
}

std::uint32_t KQuestTimeWin::GetKillFrame() const {
    return m_pkKillIcon ? static_cast<std::uint32_t>(m_pkKillIcon->GetFrame()) : 0;
}

const char* KQuestTimeWin::GetKillTooltip() const {
    return m_pkKillIcon && m_pkKillIcon->GetTooltipText() ? m_pkKillIcon->GetTooltipText() : "";
}

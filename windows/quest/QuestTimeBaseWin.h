#pragma once
// What the timer windows on the quest time layout ("Game\QuestTime.nif") share: the frame,
// its panel and the time field with its text, at the right edge of the screen; and the
// count-down's colours (white, red under five minutes, red and white by turns through the
// last minute) with the sound that marks the last minute.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinText;

class QuestTimeBaseWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\QuestTime.nif";
    static constexpr std::uint32_t kRedBelowSeconds = 300;
    static constexpr std::uint32_t kLastMinuteSeconds = 60;
    static constexpr std::uint32_t kLastMinuteSound = 25;

    const char* GetTimeText() const;
    const NiColorA& GetTimeColour() const { return m_kTimeColour; }
    // The text window that shows the time (null before Create).
    const RkWinText* GetTimeTextWin() const { return m_pkTimeText; }

protected:
    // The frame named `pcName` with the panel and the time field showing `pcInitial`,
    // placed at the right edge `iTop` pixels from the top. The layout and the frame's
    // place in it are handed back for the window's own parts. False when the layout, one
    // of its nodes or (when `bNeedTheme`) the interface texture is missing.
    bool CreateQuestTime(IDirectMessenger* pkOwner, const char* pcName, const char* pcInitial, std::int32_t iTop,
                         bool bNeedTheme, NiNodePtr& spLayout, std::int32_t& fx, std::int32_t& fy);
    // The dungeon and event timers: the frame with the time field showing "00:00:00" and
    // the reward picture, the interface texture required.
    bool CreateRewardTimer(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iTop);
    // The time text in the count-down's colour for `uiLeft` seconds.
    void ShowCountdown(const char* pcText, std::uint32_t uiLeft);
    // The time text in white.
    void ShowPlainTime(const char* pcText);
    static void PlayLastMinuteSound();

    RkWinText* m_pkTimeText = nullptr;
    NiColorA m_kTimeColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// "%02u:%02u" of the minutes (within the hour) and seconds.
void FormatMinutesSeconds(char (&acOut)[16], std::uint32_t uiSeconds);

#pragma once
// The short prompt shown first on some deaths ("Game\MessageWin.nif"): rebirth on the spot
// or go on to the revive menu. Escape answers as the second button; its countdown closes it
// without a request.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

class RebirthMenuWin : public RkWinFrame, public IRebirthMenuView {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::int32_t CMD_REBIRTH = 0;
    static constexpr std::int32_t CMD_DECLINE = 1;
    static constexpr int kLineCount = 3;
    // The question (second text table), the buttons' captions (first table).
    static constexpr std::uint32_t kQuestionText = 0x4C507573;
    static constexpr std::uint32_t kRebirthText = 0x4F5F499F;
    static constexpr std::uint32_t kDeclineText = 0x88A297E1;
    // 4/258 rebirth on the spot, 4/259 declined (empty bodies, zone).
    static constexpr std::uint32_t kRebirthCommand = 258;
    static constexpr std::uint32_t kDeclineCommand = 259;

    static RebirthMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    // Opens at its place on the screen, moved clear of the other prompts shown.
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void SetCountdownMinutes(std::uint8_t ucMinutes) { m_fLength = ucMinutes * 60.0f; }
    void SetCountdownSeconds(float fSeconds) override { m_fLength = fSeconds; }
    void SetStartTime(float fTime) override { m_fStart = fTime; }
    float GetLength() const { return m_fLength; }
    RkWinText* GetLine(int iIndex) const {
        return iIndex >= 0 && iIndex < kLineCount ? m_apkLines[iIndex] : nullptr;
    }
    RkWinBut* GetButton(int iIndex) const { return iIndex == 0 || iIndex == 1 ? m_apkButtons[iIndex] : nullptr; }

private:
    // Its own place: the middle (the revive menu) or the upper middle (the rebirth prompt).
    void PlaceOnScreen();
    void Decline();

    RkWinText* m_apkLines[kLineCount] = {};
    RkWinBut* m_apkButtons[2] = {};
    float m_fLength = 0.0f;
    float m_fStart = 0.0f;
};

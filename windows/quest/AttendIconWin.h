#pragma once
// The attendance button of the game screen: it opens the calendar and lights up (with its
// effect) while a reward can be claimed there. It shows only while the attendance runs for
// the character (the server's 4/237 or 4/246 makes it available).

#include "game/AttendanceViews.h"
#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <memory>

class IDirectMessenger;
class RkWinBut;
class SpriteEffect;

class AttendIconWin : public RkWinFrame, public IAttendIconView, public IAttendButtonView {
public:
    static constexpr std::int32_t kButtonCommand = 0;
    static constexpr const char* kLayoutFile = "Game\\AttendButton.nif";
    static constexpr const char* kButtonEffect = "AttendButtonEff";

    AttendIconWin();
    ~AttendIconWin() override;

    // Registered and built from its layout; null without it or the button's effect.
    static AttendIconWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Lit: the active button shows, the inert one hides; unlit the reverse.
    void SetActive(bool bActive) override;
    bool IsLit() const;
    bool IsAvailable() const override { return m_bAvailable; }
    void SetAvailable(bool bAvailable) override { m_bAvailable = bAvailable; }
    void ClearAvailable() override { m_bAvailable = false; }
    // The button toggles the calendar and goes out.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinBut* GetInertButton() const { return m_pkInert; }
    RkWinBut* GetActiveButton() const { return m_pkActive; }

private:
    RkWinBut* m_pkInert = nullptr;
    RkWinBut* m_pkActive = nullptr;
    std::unique_ptr<SpriteEffect> m_upEffect;
    bool m_bAvailable = false;
};

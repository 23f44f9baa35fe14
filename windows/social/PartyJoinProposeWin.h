#pragma once
// The question whether to join the party of the character who invited the player: one
// sentence with the inviter's name and two answers. The game makes one for each
// invitation it shows and arms its timer (15 seconds); the first of accept, decline,
// Escape and the time-out answers (14/4 or 14/5 with the inviter's name), the pending
// invitation is cleared and the window destroys itself.

#include "app/ITimer.h"
#include "engine/core/NiPointer.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"

#include <array>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class RkWinBut;

class PartyJoinProposeWin : public RkWinFrame, public ITimer, public IPartyJoinProposeView {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::int32_t CMD_ACCEPT = 0;
    static constexpr std::int32_t CMD_DECLINE = 1;
    // TextData: the sentence ("%s" the inviter) and the two captions.
    static constexpr std::uint32_t kMessageText = 0xD5EDEEEB;
    static constexpr std::uint32_t kAcceptCaption = 0xE7F0EDE7;
    static constexpr std::uint32_t kDeclineCaption = 0xE9F4EDEE;
    // The play-guide entry shown once after the first answer.
    static constexpr std::int32_t kGuideStep = 162;

    static PartyJoinProposeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The sentence over at most two lines: one line centred, two lines left-aligned.
    void SetMessage(const char* pcText);
    // Shows the invitation of the party model and arms the timer for `fSeconds`.
    void Start(float fSeconds) override;
    void Accept();
    void Decline();

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void OnTimer() override;

    RkWinText* GetLine(int i) const { return i >= 0 && i < 2 ? m_aspLine[static_cast<std::size_t>(i)] : nullptr; }
    RkWinBut* GetAcceptBut() const { return m_pAcceptBut; }
    RkWinBut* GetDeclineBut() const { return m_pDeclineBut; }
    bool IsAnswered() const { return m_bAnswered; }

private:
    // Both answers: the message, the invitation cleared, the window gone next step.
    void Answer(bool bAccept);
    GameFrameWork* Game() const;

    RkWinBut* m_pAcceptBut = nullptr;
    RkWinBut* m_pDeclineBut = nullptr;
    std::array<NiPointer<RkWinText>, 2> m_aspLine;
    bool m_bAnswered = false;
};

#pragma once
// The server's question window: up to five lines of a question and one, two or three
// answer buttons, each carrying the one-byte reply value the server chose. A button sends
// its value (15/2) and closes the window. A menu that belongs to an NPC is cancelled when
// the player walks out of its range (the window's own per-frame check, the only one) or
// while the navigator is crossing a gate away from a gate NPC; Escape and death cancel it
// too. The cancel value is the reply of button 3 when this menu put an answer there (a
// two-answer menu), else 0xFF: a value an earlier menu left behind is never sent.

#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

class ServerMenuWin : public RkWinFrame, public IServerMenuView {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr int kLineCount = 5;
    static constexpr int kButtonCount = 5;
    static constexpr std::uint16_t kNoNpc = 0xFFFF;
    static constexpr std::uint8_t kNoCancelValue = 0xFF;
    // The message (15/1): the question, the kind, the NPC, its range and the answers.
    static constexpr std::size_t kQuestionSize = 128;
    static constexpr std::size_t kKindAt = 128;
    static constexpr std::size_t kNpcAt = 129;
    static constexpr std::size_t kNpcXAt = 131;
    static constexpr std::size_t kNpcYAt = 135;
    static constexpr std::size_t kRangeAt = 139;
    static constexpr std::size_t kAnswerCountAt = 141;
    static constexpr std::size_t kFirstAnswerAt = 142;
    static constexpr std::size_t kAnswerSize = 33;
    static constexpr std::size_t kAnswerTextSize = 32;
    static constexpr std::size_t kMessageSize = kFirstAnswerAt + 3 * kAnswerSize;
    // The navigator's gate state in which a gate NPC's menu is dropped.
    static constexpr std::int32_t kGateRequested = 2;

    ~ServerMenuWin() override;
    static ServerMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The answers the body holds (at most 3, at most the count byte), or -1 for a body
    // too short for its head.
    static int AnswersHeld(const std::uint8_t* pucBody, std::size_t uiSize);
    // Fills the window from a server menu message; false (nothing changed) for a null
    // body or one shorter than its head.
    bool SetMenu(const std::uint8_t* pucBody, std::size_t uiSize);
    void FillServerMenu(std::int32_t iAnswers, const std::uint8_t* pucBody, std::size_t uiSize) override;
    void SetKind(std::uint8_t ucKind) { m_ucKind = ucKind; }
    std::uint8_t GetKind() const override { return m_ucKind; }
    // Sends the cancel value and closes the window.
    void AnswerCancel() override;
    std::uint8_t GetCancelValue() const;

    RkWinBut* GetButton(int i) const { return m_apButtons[static_cast<std::size_t>(i)]; }
    RkWinText* GetButtonLabel(int i) const { return m_apLabels[static_cast<std::size_t>(i)]; }
    RkWinText* GetLine(int i) const { return m_aspLines[static_cast<std::size_t>(i)]; }
    std::uint8_t GetReplyValue(int i) const { return m_aucReplies[static_cast<std::size_t>(i)]; }
    std::uint16_t GetNpcHandle() const { return m_usNpc; }
    std::uint16_t GetRange() const { return m_usRange; }

private:
    void Answer(std::uint8_t ucValue);
    void LayOutQuestion(const char* pcText);

    std::array<NiPointer<RkWinText>, kLineCount> m_aspLines;
    std::array<RkWinBut*, kButtonCount> m_apButtons{};
    std::array<RkWinText*, kButtonCount> m_apLabels{};
    std::array<std::uint8_t, kButtonCount> m_aucReplies{};
    std::uint8_t m_ucKind = 0;
    float m_fNpcX = 0.0f;
    float m_fNpcY = 0.0f;
    std::uint16_t m_usNpc = kNoNpc;
    std::uint16_t m_usRange = 0;
    // Whether the menu shown put an answer on button 3.
    bool m_bCancelSet = false;
};

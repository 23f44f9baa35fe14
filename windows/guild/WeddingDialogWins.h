#pragma once
// The four dialogs of the wedding flow, made and fed by the wedding task: the proposal
// input (8/78, sends 8/79 to the target), the answer to a received proposal (8/80, sends
// 8/81: it closes only by accepting or declining), the proposal's result (8/82) and the
// offer to enter the wedding (8/87, sends 8/88). Each loads its layout, binds its nodes by
// name and stands in the middle of the screen; the proposal and answer texts travel in
// 37-byte fields.

#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>

class EditWin;
class IDirectMessenger;
class RkWinText;

class WeddingProposeInputWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_SEND = 0, CMD_HELP = 1 };
    static constexpr std::uint32_t kNoTargetText = 0xE8F3BFE1;

    static WeddingProposeInputWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The proposal box starts empty.
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 8/79 to the main character's target with the filtered text; without a target the
    // framework shows why. An empty text sends nothing and leaves the window open.
    void SendProposal();

    EditWin* GetProposalEdit() const { return m_pkProposalEdit; }

private:
    EditWin* m_pkProposalEdit = nullptr;
};

class WeddingProposeOutputWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_ACCEPT = 0, CMD_DECLINE = 1, CMD_HELP = 2 };
    static constexpr std::size_t kAnswerLength = 20;

    static WeddingProposeOutputWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 8/80: the proposer (by handle), its text; the answer box empties.
    void SetProposal(const std::uint8_t* pucBody, std::size_t uiLength);
    void Accept() { Answer(true); }
    void Decline() { Answer(false); }

    std::uint16_t GetProposerHandle() const { return m_usProposer; }
    RkWinText* GetProposerLine() const { return m_pkProposerLine; }
    EditWin* GetProposalEdit() const { return m_pkProposalEdit; }
    EditWin* GetAnswerEdit() const { return m_pkAnswerEdit; }

private:
    // 8/81 with the answer text; an empty text sends nothing and leaves the window open.
    void Answer(bool bAccept);

    std::uint16_t m_usProposer = 0;
    RkWinText* m_pkProposerLine = nullptr;
    EditWin* m_pkProposalEdit = nullptr;
    EditWin* m_pkAnswerEdit = nullptr;
};

class WeddingProposeResultWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_CLOSE = 0, CMD_HELP = 1 };
    static constexpr std::uint32_t kAcceptedText = 0x1C624F72;
    static constexpr std::uint32_t kDeclinedText = 0xEE51F60D;

    static WeddingProposeResultWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 8/82: the answer text and the result naming the answerer (by handle).
    void SetResult(const std::uint8_t* pucBody, std::size_t uiLength);

    RkWinText* GetAnswerText() const { return m_pkAnswerText; }
    EditWin* GetMessageEdit() const { return m_pkMessageEdit; }

private:
    RkWinText* m_pkAnswerText = nullptr;
    EditWin* m_pkMessageEdit = nullptr;
};

class WeddingEntryWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_ENTER = 0, CMD_CANCEL = 1 };
    static constexpr int kValueCount = 4;

    static WeddingEntryWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 8/87 (checked by the task): the two names and the first two times.
    void SetEntry(const std::uint8_t* pucBody, std::size_t uiLength);

    RkWinText* GetValue(int iIndex) const {
        return iIndex >= 0 && iIndex < kValueCount ? m_apkValue[iIndex] : nullptr;
    }

private:
    RkWinText* m_apkValue[kValueCount] = {};
};

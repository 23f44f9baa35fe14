#pragma once
// The "Vote" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. It serves both sides of a kingdom-quest
// vote: proposal mode (1) for the player asking, voting mode (0) for the others.

#include "ui/RkWinFrame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

class IDirectMessenger;

class VoteWin : public RkWinFrame {
public:
    static constexpr int kVotingMode = 0;
    static constexpr int kProposalMode = 1;

    static VoteWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetNames(const char* pcProposer, const char* pcTarget) {
        m_kProposer = pcProposer ? pcProposer : "";
        m_kTarget = pcTarget ? pcTarget : "";
    }
    void SetVote(std::uint8_t ucKind, const char* pcReason, const std::uint8_t* pucStartTime) {
        m_ucKind = ucKind;
        m_kReason = pcReason ? pcReason : "";
        if (pucStartTime) {
            std::copy(pucStartTime, pucStartTime + m_aucStartTime.size(), m_aucStartTime.begin());
        }
    }
    // Proposal mode preselects kind 1 with the first reason's title and text.
    void SetMode(int iMode, const char* pcTitle = nullptr, const char* pcReason = nullptr) {
        m_iMode = iMode;
        m_iAnswer = 0;
        if (iMode == kProposalMode) {
            m_ucKind = 1;
            m_kTitle = pcTitle ? pcTitle : "";
            m_kReason = pcReason ? pcReason : "";
        }
    }
    // The answer sent (1 yes, 2 no), remembered for the server's reply.
    void SetAnswer(int iAnswer) { m_iAnswer = iAnswer; }

    int GetMode() const { return m_iMode; }
    int GetAnswer() const { return m_iAnswer; }
    std::uint8_t GetKind() const { return m_ucKind; }
    const std::string& GetProposer() const { return m_kProposer; }
    const std::string& GetTarget() const { return m_kTarget; }
    const std::string& GetReason() const { return m_kReason; }
    const std::string& GetTitle() const { return m_kTitle; }

private:
    std::string m_kProposer;
    std::string m_kTarget;
    std::string m_kReason;
    std::string m_kTitle;
    std::array<std::uint8_t, 36> m_aucStartTime{};
    std::uint8_t m_ucKind = 0;
    int m_iMode = kVotingMode;
    int m_iAnswer = 0;
};

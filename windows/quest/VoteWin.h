#pragma once
// The kingdom-quest vote window ("Game\KQVote.nif"). It serves both sides of a vote:
// in request mode the player who asks picks one of the four reasons of the vote table
// (a pull-down) and may write their own text before sending the request; in voting mode
// the others read who asks, against whom and why, with a count-down to the vote's end,
// and agree or refuse. Escape, the close button or the end of the count-down close it
// without a vote.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include "data/DataRow.h"
#include "game/KingdomQuestWinViews.h"

#include <array>
#include <cstdint>
#include <string>

class EditWin;
class GameFrameWork;
class IDirectMessenger;
class RkWinBut;
class RkWinText;
class VoteReasonWin;

class VoteWin : public RkWinFrame, public IKingdomQuestVoteView, public IVoteNamesView {
public:
    static constexpr const char* kLayoutFile = "Game\\KQVote.nif";
    static constexpr std::int32_t CMD_ACCEPT = 0;
    static constexpr std::int32_t CMD_REFUSE = 1;
    static constexpr std::int32_t CMD_REASON_LIST = 2;
    static constexpr std::int32_t CMD_REASON_EDIT = 3;
    static constexpr std::int32_t CMD_HELP = 4;
    static constexpr std::int32_t kReasonCount = 4;
    static constexpr std::int32_t kReasonChars = 120;
    static constexpr std::uint32_t kReasonBoxStyle = 0x50001004;
    // The answers sent in voting mode.
    static constexpr std::int32_t kNoAnswer = 0;
    static constexpr std::int32_t kAgreed = 1;
    static constexpr std::int32_t kRefused = 2;
    // Texts of the second table.
    static constexpr std::uint32_t kTitleText = 0x93958BA1;
    static constexpr std::uint32_t kUserLabelText = 0xE5F5C8E0;
    static constexpr std::uint32_t kTargetLabelText = 0x94B07FCD;
    static constexpr std::uint32_t kReasonTipText = 0xDAFAF0C3;
    static constexpr std::uint32_t kRequestAcceptText = 0xBAEAE224;
    static constexpr std::uint32_t kRequestRefuseText = 0xA6E6DFD7;
    static constexpr std::uint32_t kVotingAcceptText = 0x7999D1F1;
    static constexpr std::uint32_t kVotingRefuseText = 0xBFEDD632;
    static constexpr std::uint32_t kRemainingText = 0x89B7C9DC;

    // Registered and built from its layout; null when a node it needs or reason row 1 is
    // missing.
    static VoteWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;
    void Update(float fTime) override;

    // The names shown; both are kept while the window is open.
    void SetUserName(const char* pcName);
    void SetTargetName(const char* pcName);
    void SetVoteNames(const char* pcUser, const char* pcTarget) override {
        SetUserName(pcUser);
        SetTargetName(pcTarget);
    }
    void SetReasonIndex(std::int32_t iIndex);
    void SetReasonEditText(const char* pcText);
    // The vote's end as nine 32-bit calendar fields (36 bytes).
    void SetEndTime(const std::uint8_t* pucFields);
    // Request mode (true) for the player who asks, voting mode (false) for the others.
    void SetMode(bool bRequest);
    // Request mode: the request with the filtered reason; voting mode: agreed. Then closes.
    void Accept();
    // Voting mode: refused (request mode sends nothing). Then closes.
    void Refuse();
    void ToggleReasonList();
    // The reason box empties once for the player's own text.
    void ClearReasonEdit();
    // A reason of the pull-down: its short text over the reason button, its long text in
    // the box.
    void ChooseReason(std::int32_t iIndex);
    void Close();

    // What the game tells it (game/KingdomQuestWinViews.h). A vote notice keeps the box's
    // text when it has no reason text and starts no count-down without the 36-byte end.
    void ShowVote(const CharName& kProposer, const CharName& kTarget, std::int32_t iReason, const char* pcReason,
                  const std::uint8_t* pucEnd, std::size_t uiEndSize) override;
    void SetRequestMode(bool bRequest) override { SetMode(bRequest); }
    CharName GetVoteTarget() const override { return MakeCharName(GetTargetName()); }
    void EndVote() override { Close(); }
    // The count-down against the server's calendar time: at its end the window closes.
    void UpdateTimer(float fNow);

    bool IsRequest() const { return m_bRequest; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    bool HoldsTableText() const { return m_bEditHoldsTableText; }
    std::int32_t GetAnswerSent() const override { return m_iAnswerSent; }
    std::int32_t GetReasonIndex() const { return m_iReasonIndex; }
    std::string GetUserName() const;
    std::string GetTargetName() const;
    std::string GetReasonText() const;
    std::string GetReasonEditText() const;
    std::string GetRemainingText() const;
    RkWinText* GetAcceptCaption() const { return m_pkAcceptCaption; }
    RkWinText* GetRefuseCaption() const { return m_pkRefuseCaption; }
    VoteReasonWin* GetReasonList() const { return m_pkReasonList; }
    EditWin* GetReasonEdit() const { return m_pkReasonEdit; }

    // The first row of the vote table with the id (1-4); empty without one.
    static DataRow FindVoteReason(std::int32_t iId);

private:
    GameFrameWork* Game() const;
    bool IsOpenOnScreen() const;

    RkWinText* m_pkUserText = nullptr;
    RkWinText* m_pkTargetText = nullptr;
    RkWinText* m_pkTimerText = nullptr;
    RkWinText* m_pkReasonText = nullptr;
    RkWinText* m_pkAcceptCaption = nullptr;
    RkWinText* m_pkRefuseCaption = nullptr;
    RkWinBut* m_pkReasonListBut = nullptr;
    RkWinBut* m_pkReasonBut = nullptr;
    RkWinBut* m_pkReasonEditBut = nullptr;
    VoteReasonWin* m_pkReasonList = nullptr;
    EditWin* m_pkReasonEdit = nullptr;
    std::array<std::int32_t, 9> m_aiEndTime{};
    bool m_bTimerRunning = false;
    bool m_bRequest = true;
    bool m_bEditHoldsTableText = false;
    std::int32_t m_iAnswerSent = kNoAnswer;
    std::int32_t m_iReasonIndex = 0;
};

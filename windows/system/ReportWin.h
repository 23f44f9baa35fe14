#pragma once
// The report form: the reported character's name, a short reason and a text, sent (32/1)
// with the last lines of the chat as the log, or, for a report already made, its number,
// its state and the offer to withdraw it (32/3) while it waits. The player never opens it
// directly: the chat window's report button asks for the report's state (32/5), and the
// answer (32/6) opens it as a blank form or on the pending report.

#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class EditWin;
class IDirectMessenger;
class RkWinBut;
class RkWinText;

class ReportWin : public RkWinFrame, public IReportView {
public:
    enum Command : std::int32_t { CMD_OK = 10, CMD_CANCEL = 11, CMD_CLOSE = 12, CMD_HELP = 13 };
    enum Mode : std::int32_t { MODE_NEW = 0, MODE_SHOWN = 1 };
    static constexpr const char* kLayoutFile = "Game\\ReportWin.nif";
    static constexpr std::int32_t kNameChars = 14;
    static constexpr std::int32_t kTextChars = 256;
    static constexpr std::size_t kStoredTextSize = 128;
    // The texts (first text table).
    static constexpr std::uint32_t kTitleText = 0xED05F83B;
    static constexpr std::uint32_t kNameLabelText = 0xECF14A2E;
    static constexpr std::uint32_t kNumberLabelText = 0xE9444134;
    static constexpr std::uint32_t kExplanationText = 0x383F4141;
    static constexpr std::uint32_t kReasonLabelText = 0x9A8FD7D6;
    static constexpr std::uint32_t kTextLabelText = 0xF2F74733;
    static constexpr std::uint32_t kSendText = 0xE9013C3B;
    static constexpr std::uint32_t kWithdrawText = 0x31363B3B;
    static constexpr std::uint32_t kCancelText = 0xF0364B3C;
    static constexpr std::uint32_t kStateShownText = 0x49433B8F;
    static constexpr std::uint32_t kStateWaitingText = 0x2E525785;
    static constexpr std::uint32_t kStateTakenText = 0x343D8D8E;
    static constexpr std::uint32_t kStateHandledText = 0xE9F94832;
    static constexpr std::uint32_t kStateRefusedText = 0x8799869A;
    static constexpr std::uint32_t kNoNameText = 0x86888DE3;
    static constexpr std::uint32_t kNoReasonText = 0xB2D1E7DA;
    static constexpr std::uint32_t kNoReportText = 0xA0919B86;
    // The chat log a report carries at most.
    static constexpr std::size_t kLogBytes = 2048;

    ~ReportWin() override;
    static ReportWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnClose() override;

    void SetMode(std::int32_t iMode);
    std::int32_t GetMode() const { return m_iMode; }
    void SetNumber(std::uint32_t uiNumber);
    std::uint32_t GetNumber() const { return m_uiNumber; }
    void ShowOk(bool bShow);
    void ShowAccepted(std::uint32_t uiNumber);
    void ShowRejected();
    // OK: a new report (its boxes checked in order: name, reason, text) or the withdrawal.
    void Submit();
    void SetStateText(const char* pcText);
    void SetOkText(const char* pcText);
    void SetReportText(const char* pcText);

    // The game's replies.
    void ShowReportNumber(std::uint32_t uiNumber) override { ShowAccepted(uiNumber); }
    void ResetReport() override { ShowRejected(); }
    void ShowReportWithdrawn(std::uint32_t uiNumber) override;
    void ShowReportRegistered(std::uint8_t ucState, const std::uint8_t* pucText, std::size_t uiSize) override;
    void ShowReportWriting() override;

    EditWin* GetNameBox() const { return m_pkNameBox; }
    EditWin* GetReasonBox() const { return m_pkReasonBox; }
    EditWin* GetTextBox() const { return m_pkTextBox; }
    RkWinText* GetNameLabel() const { return m_pkNameLabel; }
    RkWinText* GetStateLine() const { return m_pkStateLine; }
    RkWinBut* GetOkButton() const { return m_pkOk; }
    RkWinText* GetOkLabel() const { return m_pkOkLabel; }

private:
    void SetNameLabel(std::uint32_t uiText);

    std::int32_t m_iMode = MODE_NEW;
    std::uint32_t m_uiNumber = 0;
    EditWin* m_pkNameBox = nullptr;
    EditWin* m_pkReasonBox = nullptr;
    EditWin* m_pkTextBox = nullptr;
    RkWinText* m_pkNameLabel = nullptr;
    RkWinText* m_pkStateLine = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinText* m_pkOkLabel = nullptr;
};

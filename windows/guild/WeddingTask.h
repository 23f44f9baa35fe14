#pragma once
// The wedding as the client sees it while the game screen runs: one task of the task tree
// keeping the character's wedding state and the four wedding dialogs (proposal, answer,
// result, entry). It takes the wedding messages of department 8 (8/78 to 8/93) and the
// state and details of department 4 (4/129, 4/148); the community panel's wedding tab
// (WeddingInfoWin) reads the state. Every caller accepts that there is no task.

#include "game/ITask.h"
#include "ui/RkWin.h"

#include <cstddef>
#include <cstdint>
#include <string>

class WeddingEntryWin;
class WeddingProposeInputWin;
class WeddingProposeOutputWin;
class WeddingProposeResultWin;

// The character's wedding state. The date packs, from bit 0, the year since 2000 (8 bits),
// the month (5), the day (6), the hour (6) and the minute (7).
struct WEDDING_INFO {
    static constexpr std::size_t kNameSize = 20;
    std::uint8_t m_ucStatus = 0; // 0 none, 1 may ask at the wedding NPC, 2 married, 3 further
    std::uint32_t m_uiDate = 0;
    std::uint8_t m_aucPartner[kNameSize] = {};
    std::int32_t m_iValue = -1;

    void Reset() { *this = WEDDING_INFO(); }
    // The partner's name up to its terminator (all 20 bytes when it has none).
    std::string PartnerName() const;
};

// The packed date through the strftime format in `uiLimit` bytes with the terminator;
// empty when a field is out of its range (month 1-12, day 1-31, hour 0-23, minute 0-59).
std::string FormatWeddingDate(std::uint32_t uiPacked, const char* pcFormat, std::size_t uiLimit);
// The 36-byte calendar time through the wedding's time format (TextData2, 31 characters
// at most); false for a time whose fields are out of range.
bool FormatWeddingTime(const std::uint8_t* pucTime, std::string& kText);
// The name of the character in view with the handle; empty when none is in view.
std::string WeddingCharName(std::uint16_t usHandle);
// A text field of the wedding messages (37 bytes): the text's first 37 bytes, NUL-padded.
void PutWeddingText(std::uint8_t* pucField, const char* pcText);
// The text of such a field of a message: up to its terminator, at most 37 bytes and never
// past `uiAvailable`.
std::string ReadWeddingText(const std::uint8_t* pucField, std::size_t uiAvailable);

class WeddingTask : public ITask {
public:
    static constexpr std::size_t kTextSize = 37;
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kMsgBoxAnswer = 27;
    // Results of department 8.
    static constexpr std::uint16_t kAnswerAccepted = 4800;
    static constexpr std::uint16_t kAnswerDeclined = 4810;
    static constexpr std::uint16_t kEntryOffered = 4928;
    static constexpr std::uint16_t kConfirmNotice = 4996;

    // Makes the one task when there is none (under the root task) and makes the framework
    // its messenger's target; the task.
    static WeddingTask* New(IDirectMessenger* pkFrameWork);
    // The task finishes and leaves the tree.
    static void Release();
    static WeddingTask* GetInstance() { return ms_spInstance; }
    // The state of the task; null without one.
    static WEDDING_INFO* FindWeddingInfo();
    // A system text through the task (nothing without it).
    static void PostText(const char* pcText);

    WeddingTask();
    ~WeddingTask() override;

    WEDDING_INFO& GetWeddingInfo() { return m_kInfo; }
    const WEDDING_INFO& GetWeddingInfo() const { return m_kInfo; }
    // A box of notice 4996 waits for its answer.
    bool IsConfirmPending() const { return m_uiConfirmPending != 0; }

    // The four dialogs.
    void OnStart() override;
    // The answer 0 of the notice box sends 8/94 once; a dialog's system text goes on.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    WeddingProposeInputWin* GetProposeInputWin() const;
    WeddingProposeOutputWin* GetProposeOutputWin() const;
    WeddingProposeResultWin* GetProposeResultWin() const;
    WeddingEntryWin* GetEntryWin() const;

private:
    void Post(std::uint32_t uiMessage, void* pvData = nullptr);
    void ShowText(const char* pcText);
    void ShowErrorText(std::uint16_t usResult);
    bool OnStateMessage(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    void OnDateNotice(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnEntry(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnNotice(std::uint16_t usResult);

    static NiPointer<WeddingTask> ms_spInstance;
    WEDDING_INFO m_kInfo;
    RkWinPtr m_spProposeInputWin;
    RkWinPtr m_spProposeOutputWin;
    RkWinPtr m_spProposeResultWin;
    RkWinPtr m_spEntryWin;
    std::uint32_t m_uiConfirmPending = 0;
    std::string m_kPostText;
};

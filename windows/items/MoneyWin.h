#pragma once
// The money entry dialog ("Game\Money.nif"): the player types an amount in the four coin
// fields (gem, gold, silver, copper) and OK hands it to the window that opened the dialog
// (a deposit, a withdrawal, a store price). The answer is a command to the owner: the OK
// command with a pointer to the 64-bit amount in copper as its data, or the cancel command
// without data. The game screen makes one and opens it for its users
// (GameFrameWork::OpenMoneyWin); storages may make their own.

#include "game/DialogWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class RkWinText;

class MoneyWin : public RkWinFrame, public IMoneyView {
public:
    static constexpr const char* kLayoutFile = "Game\\Money.nif";
    static constexpr std::int32_t kOkCommand = 0;
    static constexpr std::int32_t kCancelCommand = 1;
    // The focused field: none, then the coins.
    enum Field : std::int32_t { FIELD_NONE = 0, FIELD_COPPER, FIELD_SILVER, FIELD_GOLD, FIELD_GEM };
    static constexpr int kFieldCount = 4;
    // The digits each field takes (copper, silver, gold, gem).
    static constexpr std::int32_t kFieldDigits[kFieldCount] = {3, 3, 2, 3};
    // Texts of the first table: the message until one is set; the refusal of an amount of 0.
    static constexpr std::uint32_t kDefaultMessageText = 0x3B609389;
    static constexpr std::uint32_t kNoAmountText = 0x3BAFA08D;
    static constexpr std::int32_t kNoAmountBoxStyle = 1;

    MoneyWin();
    ~MoneyWin() override;

    // Registered and built from its layout; null (and unregistered) without interface
    // texture 4, the layout or its node "Plane01".
    static MoneyWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Sets the caption, remembers the owner and both commands, empties the fields, resets
    // the last entered amount and opens as the modal window.
    void Open(RkWin* pkOwner, std::int32_t iOkCommand, std::int32_t iCancelCommand,
              const char* pcCaption) override;
    void SetCaption(const char* pcText);
    void SetMessage(const char* pcText) override;
    // 0 takes the focus from every field; 1 to 4 give it to the copper, silver, gold or
    // gem field; other values do nothing.
    void SetFocusField(std::int32_t iField);
    // OK: the fields' amount to the owner (an amount of 0 is refused with a message box and
    // the dialog stays); Cancel: the cancel command to the owner. Both close the dialog.
    void Confirm();
    void Cancel();

    void Update(float fTime) override;
    void OnClose() override;
    // Enter or Tab in a field moves the focus on: gem, gold, silver, copper, gem.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::int32_t GetFocusField() const { return m_iFocusField; }
    std::int64_t GetAmount() const { return m_iAmount; }
    RkWin* GetOwnerWin() const { return m_spOwner; }
    std::int32_t GetOkCommand() const { return m_iOkCommand; }
    std::int32_t GetCancelCommand() const { return m_iCancelCommand; }
    // The field of a coin (FIELD_COPPER .. FIELD_GEM), or null.
    EditWin* GetField(std::int32_t iField) const;
    RkWinText* GetCaption() const { return m_spCaption; }
    RkWinText* GetMessage() const { return m_spMessage; }
    // The amount the last OK read (0 after each Open), whichever dialog read it.
    static std::int64_t GetLastEnteredAmount() { return ms_iLastEnteredAmount; }

private:
    // The four fields' amount in copper (an empty field counts 0).
    std::int64_t ReadAmount() const;

    NiPointer<EditWin> m_aspFields[kFieldCount];
    NiPointer<RkWinText> m_spCaption;
    NiPointer<RkWinText> m_spMessage;
    NiPointer<RkWin> m_spOwner;
    std::int32_t m_iOkCommand = 0;
    std::int32_t m_iCancelCommand = 0;
    std::int32_t m_iFocusField = FIELD_NONE;
    std::int64_t m_iAmount = 0;
    static std::int64_t ms_iLastEnteredAmount;
};

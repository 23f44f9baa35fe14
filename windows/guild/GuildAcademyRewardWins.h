#pragma once
// The academy's money and item reward windows. Both show the academy's member figures and
// the money of the academy storage, and let the academy master register or reset the
// rewards; the academy task holds them and hands them the reward lists (38/50, 38/54) and
// the resets (38/66, 38/70). A list that arrives asks for the storage contents (38/109)
// so that the storage reply can be told apart from an opening of the storage window.

#include "data/Item.h"
#include "ui/DropContents.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class EditWin;
class IDirectMessenger;
class MsgBox;
class RkWinText;
class UIUtil;

// What both reward windows share: the head of their layouts, the figures, the storage
// money, the storage request and its reply flag, the reset question and the close.
class GuildAcademyRewardWin : public RkWinFrame {
public:
    static constexpr std::uint16_t kDepartment = 38;
    static constexpr std::uint16_t kStorageRequest = 109;
    static constexpr std::uint16_t kStorageGiveUp = 111;
    static constexpr std::uint32_t kStatusText = 0xCF512932;
    static constexpr std::uint32_t kInfoText = 0xF54672A1;
    static constexpr std::uint32_t kNotMasterText = 0x186E6673;
    static constexpr std::uint32_t kResetAskText = 0x909494C4;
    static constexpr std::uint32_t kResetRefusedText = 0xC56E142E;
    static constexpr std::uint32_t kNoGuildText = 0x7290F5A0;
    static constexpr std::uint32_t kRegisterCaption = 0x9BF9F4F6;
    static constexpr std::uint32_t kResetCaption = 0x9005EDF9;
    static constexpr std::uint32_t kStorageCaption = 0x958A94C3;
    static constexpr std::uint32_t kAnswerMessage = 27;

    // The figures and the storage money, every frame.
    void Update(float fTime) override;
    // Gives the storage up (38/111 with the window's byte); no closing sound.
    void OnClose() override;
    // The reset question answered with the first button.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The status line (online, members, values B and A), the explanation and the four
    // money texts of the academy storage.
    void Refresh();
    bool IsStorageReplyPending() const { return m_bStorageReplyPending; }
    void SetStorageReplyPending(bool bPending) { m_bStorageReplyPending = bPending; }
    RkWinText* GetStatusText() const { return m_pkStatusText; }
    // Gem, gold, silver, copper.
    RkWinText* GetMoneyText(std::size_t i) const { return i < 4 ? m_apkMoneyText[i] : nullptr; }
    MsgBox* GetConfirmBox() const;

    // 38/109 with the asking window's byte (0 the storage window, 1 money, 2 items).
    static void RequestStorage(std::uint8_t ucAsker);

protected:
    struct RewardHead {
        const char* m_pcFile;
        const char* m_pcFrameName;
        std::uint32_t m_uiTitleText;
        std::int32_t m_iCloseCommand;
        std::int32_t m_iHelpCommand;
        // The money fields: "GemInput" + this, ...
        const char* m_pcMoneySuffix;
        // The first of the three buttons' commands.
        std::int32_t m_iFirstButtonCommand;
    };
    explicit GuildAcademyRewardWin(std::uint8_t ucAsker) : m_ucAsker(ucAsker) {}
    ~GuildAcademyRewardWin() override;

    // Loads the layout and builds the head, the figures and the money; false without the
    // layout, its "Frame", "WinTitle" or "GuildInfoText". The builder is left on the frame.
    bool BuildHead(const RewardHead& kHead, IDirectMessenger* pkOwner, UIUtil& kBuilder, NiNodePtr& spLayout);
    // "Btn01" to "Btn03": register, reset and storage.
    void BuildButtons(UIUtil& kBuilder, std::int32_t iFirstCommand);
    // A system text through the owner framework.
    void Tell(const char* pcText);
    void CloseWin();
    void ShowHelp(const char* pcGuide);
    // The master is asked whether to reset; anyone else is told no.
    void AskReset();
    // 38/109 with byte 0 for the storage window, unless it shows; outside a guild a text.
    void OpenStorage();
    // The reset request of the window (38/65 or 38/69).
    virtual void SendReset() = 0;
    // 38/109 with the window's byte, and the reply awaited.
    void AskForStorageContents();

    static bool IsMasterSelf();

private:
    std::uint8_t m_ucAsker;
    RkWinText* m_pkStatusText = nullptr;
    RkWinText* m_pkInfoText = nullptr;
    std::array<RkWinText*, 4> m_apkMoneyText{};
    RkWinPtr m_spConfirmBox;
    bool m_bStorageReplyPending = false;
};

// The money rewards: ten level brackets of gem, gold, silver and copper boxes.
class GuildAcademyMoneyRewardWin : public GuildAcademyRewardWin {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_REGISTER = 12,
        CMD_RESET = 13,
        CMD_STORAGE = 14,
        CMD_HELP = 15,
    };
    static constexpr std::size_t kRowCount = 10;
    static constexpr std::uint16_t kRegisterRequest = 57;
    static constexpr std::uint16_t kResetRequest = 65;
    static constexpr std::uint32_t kTitleText = 0x739A99BB;
    // The first and last level of each bracket.
    static constexpr std::uint8_t kBracketFirst[kRowCount] = {10, 16, 21, 26, 31, 36, 41, 46, 51, 56};
    static constexpr std::uint8_t kBracketLast[kRowCount] = {15, 20, 25, 30, 35, 40, 45, 50, 55, 60};

    GuildAcademyMoneyRewardWin() : GuildAcademyRewardWin(1) {}
    static GuildAcademyMoneyRewardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // 38/50 with result 6272: each entry of a bracket fills its row; then the storage
    // contents are asked for.
    void Fill(const std::uint8_t* pucBody, std::size_t uiLength);
    // The boxes may take the focus (the academy master) or not.
    void SetEditable(bool bEditable);
    // Every box empty (38/66 with 6480).
    void ClearInputs();
    // 38/57 with the ten rows (the master only).
    void Register();

    // Row r, unit u (0 gem ... 3 copper).
    EditWin* GetAmountBox(std::size_t uiRow, std::size_t uiUnit) const {
        return uiRow < kRowCount && uiUnit < 4 ? m_apkAmountBox[uiRow * 4 + uiUnit] : nullptr;
    }

protected:
    void SendReset() override;

private:
    std::array<EditWin*, kRowCount * 4> m_apkAmountBox{};
};

class GuildAcademyItemRewardWin;

// A slot of the item rewards: the reward item of one level, which reports clicks with its
// index and takes drops from the academy storage and the other slots.
class GuildAcademyItemRewardInvWin : public ItemIcon {
public:
    static GuildAcademyItemRewardInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    std::int32_t GetSlotIndex() const { return m_iSlotIndex; }
    // The item is no longer in the academy storage: drawn dimmed, clicks do nothing.
    void SetMissing(bool bMissing);
    bool IsMissing() const { return m_bMissing; }
    // The attribute byte the slot's reward carries (an equipment item's upgrade level).
    std::uint8_t GetAttribute() const { return m_ucAttribute; }
    void SetAttribute(std::uint8_t ucAttribute) { m_ucAttribute = ucAttribute; }

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;
    void FireCommand() override;
    void FireRightCommand() override;

private:
    std::int32_t m_iSlotIndex = -1;
    bool m_bMissing = false;
    bool m_bDimmed = false;
    std::uint8_t m_ucAttribute = 0;
};

// The item rewards: one reward item with a count for every level from 10 to 60.
class GuildAcademyItemRewardWin : public GuildAcademyRewardWin {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_SLOT = 12,
        CMD_REGISTER = 14,
        CMD_RESET = 15,
        CMD_STORAGE = 16,
        CMD_HELP = 17,
    };
    static constexpr std::size_t kSlotCount = 51;
    static constexpr std::uint8_t kFirstLevel = 10;
    static constexpr std::uint16_t kRegisterRequest = 61;
    static constexpr std::uint16_t kResetRequest = 69;
    static constexpr std::uint32_t kTitleText = 0xC605FF25;
    static constexpr std::uint32_t kWrongSourceText = 0x1D6C5880;
    static constexpr std::uint32_t kWholeStackText = 0x60915CF4;
    static constexpr std::uint32_t kOverStackText = 0xB9E7482C;
    // Drag sources: an academy storage slot and a reward slot.
    static constexpr std::int32_t kSourceStorage = 19;
    static constexpr std::int32_t kSourceReward = 20;
    static constexpr std::size_t kEntrySize = 16;

    GuildAcademyItemRewardWin() : GuildAcademyRewardWin(2) {}
    ~GuildAcademyItemRewardWin() override;
    static GuildAcademyItemRewardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // 38/54 with result 6280: each entry fills the slot of its level; then the storage
    // contents are asked for.
    void Fill(const std::uint8_t* pucBody, std::size_t uiLength);
    // Every slot empty (38/70 with 6552).
    void ClearInputs();
    void ClearSlot(std::size_t uiSlot);
    // Slots whose item the academy storage no longer holds are marked missing.
    void MarkMissingItems();
    // A drag dropped on slot s: true when the slot took the item.
    bool DropIntoSlot(const DropContents& kContents, std::int32_t iSlot);
    // The master picks up a slot's item.
    void PickUpSlot(std::int32_t iSlot);
    // 38/61 with the slots that show an item (the master only).
    void Register();

    GuildAcademyItemRewardInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apkSlot[i] : nullptr; }
    EditWin* GetCountBox(std::size_t i) const { return i < kSlotCount ? m_apkCountBox[i] : nullptr; }
    const DropContents& GetDragContents() const { return m_kDropContents; }

protected:
    void SendReset() override;

private:
    void ShowInSlot(std::size_t uiSlot, Item* pkItem, std::uint8_t ucAttribute);
    void DropAllFocus();

    RkWinDrop m_kDrop;
    DropContents m_kDropContents;
    std::array<GuildAcademyItemRewardInvWin*, kSlotCount> m_apkSlot{};
    std::array<EditWin*, kSlotCount> m_apkCountBox{};
};

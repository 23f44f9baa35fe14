#pragma once
// The trade reset window: the player gives up one trade. Using the "ProdReload01" item
// opens it (the game screen's message 67 with the item's 8-bit value, through the skill
// book); the player drops a trade from the book's production tab into the slot, confirms
// in a message box, and the window sends NC_SKILL 18/36 {8-bit value, 16-bit trade}.

#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class IconSlotWin;
class RkWinText;

class CSkillInitWin : public RkWinFrame, public DropContents {
public:
    static constexpr std::int32_t CMD_CONFIRM = 1;
    static constexpr std::int32_t CMD_CLOSE = 2;
    static constexpr std::int32_t CMD_HELP = 3;
    static constexpr std::uint32_t MSG_DROP = 22;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    static constexpr std::uint16_t kFirstTrade = 29100;
    static constexpr std::uint16_t kLastTrade = 29200;
    static constexpr std::uint32_t kNoValue = 255;
    static constexpr std::uint32_t kEmptySlotText = 0x7DEEC8DD; // TextData
    static constexpr std::uint32_t kConfirmText = 0x4DA87B87;   // TextData

    ~CSkillInitWin() override;

    // Registered and built from "Game\ProductSkillReload.nif"; null without the layout,
    // "Frame", "IconTxt01_" or "IconSlot01".
    static CSkillInitWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The value 67 brought (its low byte is sent).
    void SetValue(std::uint32_t uiValue) { m_uiValue = uiValue; }
    std::uint32_t GetValue() const { return m_uiValue; }
    bool IsPending() const { return m_bPending; }

    void Confirm();
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    IconSlotWin* GetSlot() const { return m_pkSlot; }
    RkWinText* GetSlotText() const { return m_pkSlotText; }
    EditWin* GetExplanation() const { return m_pkExplanation; }

private:
    void CloseSelf();

    RkWinText* m_pkSlotText = nullptr;
    IconSlotWin* m_pkSlot = nullptr;
    EditWin* m_pkExplanation = nullptr;
    std::uint32_t m_uiValue = kNoValue;
    bool m_bPending = false;
};

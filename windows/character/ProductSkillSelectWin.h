#pragma once
// The trade choice window: a character holds at most two trades among the five offered
// (29100, 29101, 29102, 29104, 29105). The two choice slots show the trades already held
// (fixed); the player drags an offered trade into a free slot (or right-clicks it),
// confirms, answers the confirmation box, and each newly chosen trade is asked for with
// NC_SKILL 18/34. The skill book makes it; its production tab and the game screen's
// message 55 open it.

#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>

class IconSlotWin;
class MsgBox;
class RkWinText;
class SkillIcon;

class ProductSkillSelectWin : public RkWinFrame, public DropContents {
public:
    static constexpr int kSlots = 2;
    static constexpr int kOffered = 5;
    static constexpr std::int32_t CMD_CONFIRM = 1;
    static constexpr std::int32_t CMD_CLOSE = 2;
    static constexpr std::int32_t CMD_OFFER_DRAG = 3;
    static constexpr std::int32_t CMD_OFFER_TAKE = 4;
    static constexpr std::int32_t CMD_HELP = 5;
    // Messages of the slots and of the confirmation box.
    static constexpr std::uint32_t MSG_SLOT_DRAG = 3;
    static constexpr std::uint32_t MSG_DROP = 22;
    static constexpr std::uint32_t MSG_ANSWER = 27;
    // The drag record's source kind: a trade from this window.
    static constexpr std::int32_t kDragSource = 12;
    static constexpr std::uint32_t kEmptySlotText = 0x7DEEC8DD; // TextData
    static constexpr std::uint32_t kConfirmText = 0x73B8DCE0;   // TextData
    static constexpr std::int32_t kPlayGuideStep = 172;
    static constexpr std::array<std::uint16_t, kOffered> kOfferedSkills = {29100, 29101, 29102, 29104, 29105};

    ~ProductSkillSelectWin() override;

    // Registered and built from "Game\ProductSkillSelect.nif"; null without the layout,
    // "Frame" or one of "IconSlot00" .. "IconSlot06".
    static ProductSkillSelectWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The trades held fill the slots (fixed); the others are free and empty.
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The confirmation box for the new choices (the window closes when there is none).
    void Confirm();
    // A right click on an offered trade: into the first free, empty slot.
    void TakeOffered(std::uint16_t usSkill);
    // A press on an offered trade: it becomes the drag.
    void BeginOfferDrag(std::uint16_t usSkill);
    // A drag out of a free slot that holds a trade.
    void BeginSlotDrag(int iSlot);

    IconSlotWin* GetSlot(int i) const { return InSlot(i) ? m_akSlots[static_cast<std::size_t>(i)].m_pkSlot : nullptr; }
    RkWinText* GetSlotText(int i) const { return InSlot(i) ? m_akSlots[static_cast<std::size_t>(i)].m_pkText : nullptr; }
    bool IsSlotFree(int i) const { return InSlot(i) && m_akSlots[static_cast<std::size_t>(i)].m_bFree; }
    MsgBox* GetConfirmBox() const { return m_pkBox; }
    RkWinDrop* GetDrag() { return &m_kDrag; }

    // The trade's ProduceView.zrn name ("" without a row).
    static std::string TradeName(std::uint16_t usSkill);

private:
    struct Slot {
        IconSlotWin* m_pkSlot = nullptr;
        RkWinText* m_pkText = nullptr;
        bool m_bFree = true;
    };
    static bool InSlot(int i) { return i >= 0 && i < kSlots; }
    int SlotOf(IDirectMessenger* pkFrom) const;
    void SetSlotText(int i, const char* pcText);
    void CloseSelf();

    std::array<Slot, kSlots> m_akSlots{};
    MsgBox* m_pkBox = nullptr;
    RkWinDrop m_kDrag;
};

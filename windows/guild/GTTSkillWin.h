#pragma once
// The guild tournament's team skills ("Game\GuildSkill.nif"): the skills of the tournament
// skill table on two tabs (kinds 10 and 9) of nine slots, each with its point cost under
// it, and the guild's points. A click on a skill the points pay for asks to use it
// (29/207); a confirmed use starts its cool time on the shown tab. The small form
// ("Game\GuildSkill_Min.nif") shows one icon and the points; a click on the icon opens the
// full window, and closing the full one returns to the small one. The guild task holds
// both, feeds the points (29/206) and the results (29/208) and closes both at a match's end.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;
class SkillInvWin;

class GTTSkillWin : public RkWinFrame {
public:
    static constexpr std::size_t kSlotCount = 9;
    // The two tabs' skill kinds.
    static constexpr std::uint32_t kFirstKind = 10;
    static constexpr std::uint32_t kSecondKind = 9;
    static constexpr std::uint16_t kUseCommand = 207;
    enum Command : std::int32_t {
        CMD_CLOSE = 11,
        CMD_USE = 12,        // left click on a slot's icon (data: the slot)
        CMD_RIGHT = 13,      // right click: nothing
        CMD_FIRST_TAB = 14,
        CMD_SECOND_TAB = 15,
        CMD_PREVIOUS = 16,   // one page only: nothing
        CMD_NEXT = 17,
        CMD_HELP = 18,
    };
    // TextData2.
    static constexpr std::uint32_t kTitleText2 = 0xBDF42A3A;
    static constexpr std::uint32_t kFirstTabText2 = 0xBAFECD34;
    static constexpr std::uint32_t kSecondTabText2 = 0xB6341543;
    static constexpr std::uint32_t kPointsLabelText2 = 0xC40ADCD2;

    // Registered and built from its layout; null without interface texture 4 or the
    // layout. The slots are filled once at creation.
    static GTTSkillWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetPoints(std::uint16_t usPoints);
    // Both icons of every slot cleared, the cost texts emptied.
    void ClearSlots();
    // The shown kind's skills in table order, one per slot; the slots after the last stay
    // empty.
    void FillSlots();
    // The skill of the slot on the shown tab, when the points pay for it: 29/207 with its id.
    void UseSkill(std::int32_t iSlot);
    // The icons of the shown tab that show the skill start its cool time (the row's
    // milliseconds); the hidden tab's icons get none.
    void StartCoolTime(std::uint16_t usSkillId);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::uint32_t GetKind() const { return m_uiKind; }
    std::int32_t GetPoints() const { return m_iPoints; }
    SkillInvWin* GetIcon(std::uint32_t uiKind, std::size_t uiSlot) const;
    const char* GetCostText(std::size_t uiSlot) const;
    const char* GetPointsText() const;
    const char* GetTabLabel(int iTab) const;

private:
    std::array<SkillInvWin*, kSlotCount>& Icons(std::uint32_t uiKind) {
        return uiKind == kSecondKind ? m_pKind9Icons : m_pKind10Icons;
    }
    void SelectTab(std::uint32_t uiKind);

    std::array<RkWinSpr*, 2> m_pTabOn{};
    std::array<SkillInvWin*, kSlotCount> m_pKind10Icons{};
    std::array<SkillInvWin*, kSlotCount> m_pKind9Icons{};
    std::array<RkWinText*, kSlotCount> m_pCostTexts{};
    std::array<RkWinText*, 2> m_pTabTexts{};
    RkWinText* m_pPointsText = nullptr;
    std::int32_t m_iPoints = 0;
    std::uint32_t m_uiKind = kFirstKind;
    std::int32_t m_iRowCursor = -1;
};

class GTTMiniSkillWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_EXPAND = 1 };

    static GTTMiniSkillWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetPoints(std::uint16_t usPoints);
    // A click on the icon: the small window closes and the full one opens.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::int32_t GetPoints() const { return m_iPoints; }
    const char* GetPointsText() const;

private:
    RkWinText* m_pPointsText = nullptr;
    std::int32_t m_iPoints = 0;
};

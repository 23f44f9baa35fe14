#pragma once
// The skill trainer's window ("Game\NPCSkill.nif"): the skill scrolls of the trainer's
// shop-open message (15/10), sorted into an active and a passive list per class line and
// one production list, 36 slots a page. Three kind tabs (active, passive, production) and
// six class-line tabs; it opens on the player's own class line. A right click buys the
// scroll for its money price (12/3, count 1); skills the player has already learned are
// shown greyed and can still be bought. The tutorial's skill-shop locks dim the slots and
// hold the tabs.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/character/SkillInvWin.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class RkWinSpr;
class RkWinText;
struct ShopMenuItem;

// One slot of the skill trainer: the scroll's skill icon, greyed when learned; its tooltip
// is the skill information panel in its for-sale form.
class NPCSkillInvWin : public SkillInvWin {
public:
    static NPCSkillInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    // The entry (null or an empty place: hidden, skill 0xFFFF) as a skill of the kind
    // (0 active or production, 1 passive); dimmed and disabled while `bLocked`.
    void SetSkillEntry(const ShopMenuItem* pkEntry, std::int32_t iKind, bool bLocked);
    const ShopMenuItem* GetShopEntry() const { return m_pkEntry; }
    std::uint16_t GetSkillId() const { return m_usSkill; }
    std::uint32_t GetPrice() const { return m_uiPrice; }
    bool IsGreyed() const { return m_bGreyed; }

    void FireCommand() override;
    void FireRightCommand() override;
    void ShowTooltip() override;

private:
    const ShopMenuItem* m_pkEntry = nullptr;
    std::uint16_t m_usSkill = 0xFFFF;
    std::uint32_t m_uiPrice = 0;
    std::int32_t m_iKind = 0;
    bool m_bGreyed = false;
};

class NPCSkillWin : public RkWinFrame, public INpcSkillView {
public:
    static constexpr std::size_t kSlotCount = 36;
    static constexpr std::size_t kClassLines = 6;
    enum Kind : std::int32_t { KIND_ACTIVE = 0, KIND_PASSIVE = 1, KIND_PRODUCTION = 2 };
    enum Command : std::int32_t {
        CMD_SLOT = 0,
        CMD_BUY = 1, // data: the slot
        CMD_ACTIVE = 2,
        CMD_PASSIVE = 3,
        CMD_PRODUCTION = 5,
        CMD_PREV_PAGE = 6,
        CMD_NEXT_PAGE = 7,
        CMD_CLASS_LINE = 8, // data: the tab 0..5
        CMD_CLOSE_OTHER = 9,
        CMD_CLOSE = 10,
        CMD_HELP = 11,
        CMD_SET_PAGE = 12, // data: the page
    };
    // The owner's message when the production tab is asked for without a trade.
    static constexpr std::uint32_t kNoTradeMessage = 55;
    static constexpr std::uint32_t kTitleText = 0x484D3C43;
    static constexpr std::uint32_t kActiveTabText = 0xD6F6F1FB;
    static constexpr std::uint32_t kPassiveTabText = 0xE5F8FB3F;
    static constexpr std::uint32_t kProductionTabText = 0xE7E5F043;
    static constexpr std::uint32_t kNoMoneyText = 0x5B531F00;

    ~NPCSkillWin() override;

    // Registered and built from "Game\NPCSkill.nif"; null without the layout, "WinTitle",
    // "Number01", a slot or a class-line tab.
    static NPCSkillWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;

    // The class-line tab of the job (1-5 the first ... 26-27 the sixth); other jobs change
    // nothing. Then shown anew.
    void SelectClassLineOfJob(std::int32_t iJob);
    // Tab 0..5: ignored above 5 or while the tutorial holds the tabs.
    void SelectClassLine(std::int32_t iTab);
    // The own class line selected (INpcSkillView: the trainer's window opens).
    void Refresh() override;
    void FillSlots();

    std::size_t GetEntryCount() const;
    std::int32_t GetPageCount() const;
    NPCSkillInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetClassLine() const { return m_iLine; }
    std::int32_t GetPage() const { return m_iPage; }

private:
    GameFrameWork* Game() const;
    void SelectKind(std::int32_t iKind);
    void Buy(std::size_t uiSlot);
    void WritePageText();

    std::array<NPCSkillInvWin*, kSlotCount> m_apSlots{};
    std::array<RkWinSpr*, kClassLines> m_apLineOn{};
    std::array<RkWinText*, kClassLines> m_apLineCaptions{};
    RkWinText* m_pkPageText = nullptr;
    std::int32_t m_iKind = KIND_ACTIVE;
    std::int32_t m_iLine = 0;
    std::int32_t m_iPage = 0;
};

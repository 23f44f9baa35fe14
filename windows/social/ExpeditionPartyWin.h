#pragma once
// One party of the expedition (the game keeps four, one per party): up to five rows with
// the member's name, an HP bar in the colour of the member's class and up to ten icons of
// the member's abnormal states, each row filtered by five check options of its own menu
// (opened from the game's name menu). The rows are rebuilt from the expedition model every
// frame; only the filters and the expanded state persist, and they are never sent.

#include "engine/core/NiPointer.h"
#include "game/SocialWinViews.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>

class AbstateIcon;
class Char;
class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinLRBut;
class RkWinSpr;

class ExpeditionPartyWin : public RkWinFrame, public IExpeditionPartyView {
public:
    static constexpr const char* kLayoutFile = "Game\\RaidPartyWin.nif";
    static constexpr const char* kStateLayoutFile = "Game\\BuffDeBuffWin.nif";
    static constexpr int kRows = 5;
    static constexpr int kStateColumns = 10;
    static constexpr int kFilterEntries = 5;
    static constexpr std::int32_t kFirstFilterEntry = 1015;
    // The column width of the state icons and the gap after the counted states.
    static constexpr std::int32_t kColumnWidth = 20;
    static constexpr std::int32_t kKindGap = 16;
    // A state with this many seconds left or more shows its name alone.
    static constexpr std::int32_t kLastingSeconds = 600001;
    enum Command : std::int32_t {
        CMD_TITLE = 0,
        CMD_CLOSE = 1,
        CMD_MAXIMISE = 2,
        CMD_MINIMISE = 3,
        CMD_ROW = 4,
        CMD_ROW_RIGHT = 5,
    };
    static constexpr std::int32_t kMemberMenuMessage = 128;
    static constexpr std::uint32_t kTitleText2 = 0x05F5D33E;
    static constexpr std::uint32_t kNotInSightText2 = 0x304B7C53;
    static constexpr std::uint32_t kStateTipText = 0xEC4E4530;
    static constexpr std::uint32_t kSecondsText = 0x98B2A8E5;
    static constexpr std::uint32_t kMinutesText = 0x9CACA8F0;

    // Party `iParty` (0-3); null when a layout, a node or interface texture 4 is missing.
    static ExpeditionPartyWin* New(IDirectMessenger* pkOwner, std::int32_t iParty);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iParty);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnDestroy() override;

    // The row's five filter bits (bit 0 kind 1, 1 kind 2, 2 kind 3, 3 kind 0, 4 kind 4),
    // with the menu's check marks.
    void SetRowFilter(std::int32_t iRow, std::uint32_t uiBits);
    std::uint32_t GetRowFilter(std::int32_t iRow) const;
    // The row's menu opens at the next update (while shown and none is pending).
    void OpenFilterMenu(std::int32_t iRow);
    // The ten boxes and icons of every row placed after the reference row's bar.
    void LayoutStateIcons(std::uint32_t uiCount, std::int32_t iReferenceRow);

    // The HP bar's width for the points (at least 1, at most the full width).
    static std::int32_t BarWidth(std::uint32_t uiHP, std::uint32_t uiMaxHP, std::int32_t iFullWidth);
    // A state's tooltip for its remaining seconds.
    static std::string StateTooltip(const char* pcName, float fRemaining);

    // IExpeditionPartyView
    void SetRaidSlot(std::uint8_t ucSlot, std::int32_t iValue) override {
        SetRowFilter(ucSlot, static_cast<std::uint32_t>(iValue));
    }
    void ClearRaidSlots() override;
    void RefreshRaidParty() override {}
    void SwapRaidSlot(std::uint8_t ucSlot, std::uint8_t ucOtherSlot, IExpeditionPartyView* pkOther) override;
    void OpenRaidFilterMenu(std::uint8_t ucSlot) override { OpenFilterMenu(ucSlot); }

    std::int32_t GetParty() const { return m_iParty; }
    bool IsExpanded() const { return m_bExpanded; }
    std::int32_t GetBarWidth() const { return m_iBarWidth; }
    RkWinSpr* GetPanel() const { return m_pPanel; }
    RkWinSpr* GetHpBar(int iRow) const { return m_pHpBars[static_cast<std::size_t>(iRow)]; }
    RkWinAbbreviateText* GetNameText(int iRow) const { return m_pNameTexts[static_cast<std::size_t>(iRow)]; }
    AbstateIcon* GetStateIcon(int iRow, int iColumn) const;
    RkWinSpr* GetStateBox(int iRow, int iColumn) const;
    PopupMenuWin* GetFilterMenu(int iRow) const { return m_pFilterMenus[static_cast<std::size_t>(iRow)]; }

private:
    bool CreateRows(NiNode* pkLayout, std::int32_t iOriginX, std::int32_t iOriginY);
    bool CreateStateIcons();
    // A frame first wants every row empty, the filled rows then want what they show, and
    // the frame ends by changing only what differs: hiding everything and showing it again
    // would lay the names out and bound the window anew every frame.
    void ClearRows();
    void ApplyRows();
    void FillRow(std::int32_t iRow, const void* pkMember);
    // The states of one kind into the row's next columns; the next free column after.
    std::uint32_t FillKind(std::int32_t iRow, const Char& kChar, std::uint32_t uiKind, std::uint32_t uiColumn);
    void ShowRows(bool bShow);

    std::array<RkWinLRBut*, kRows> m_pRowButs{};
    std::array<RkWinSpr*, kRows> m_pHpBars{};
    std::array<RkWinAbbreviateText*, kRows> m_pNameTexts{};
    std::array<RkWinSpr*, kRows * kStateColumns> m_pStateBoxes{};
    std::array<AbstateIcon*, kRows * kStateColumns> m_pStateIcons{};
    RkWinSpr* m_pPanel = nullptr;
    RkWinBut* m_pMinBut = nullptr;
    RkWinBut* m_pMaxBut = nullptr;
    bool m_bExpanded = true;
    std::uint32_t m_uiStateSlots = kStateColumns;
    std::int32_t m_iBarWidth = 0;
    std::int32_t m_iParty = 0;
    std::int32_t m_iMarkedRow = kRows;
    std::array<NiPointer<PopupMenuWin>, kRows> m_pFilterMenus{};
    bool m_bOpenFilterMenu = false;
    std::array<std::uint32_t, kRows> m_uiRowFilters{};
    // What this frame wants shown: each state column's box and icon, each bar, each name.
    std::array<bool, kRows * kStateColumns> m_abWantState{};
    std::array<bool, kRows> m_abWantBar{};
    std::array<std::string, kRows> m_akWantName;
};

#pragma once
// The list of the player's paid services: the active charged effects (as the server sends
// them, GetChargedEffectList) and then the time-limited items, four rows a page, each
// with its icon, name and period.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class ItemIcon;
class RkWinText;

class ChargedItemListWin : public RkWinFrame, public IChargedItemListView {
public:
    static constexpr std::size_t kRows = 4;
    enum Command : std::int32_t {
        CMD_CLOSE = 10,
        CMD_PREVIOUS = 11,
        CMD_NEXT = 12,
        CMD_HELP = 13,
    };
    static constexpr std::uint32_t kTitleText = 0x3D88677B;
    static constexpr std::uint32_t kPreviousTipText3 = 0x6A8A9870;
    static constexpr std::uint32_t kNextTipText3 = 0x25449D82;

    ~ChargedItemListWin() override;

    // Registered and built from "Game\ComItemWin.nif"; null without the layout or its
    // frame.
    static ChargedItemListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The page's rows drawn again (the page moves back when it lies past the last one).
    void RefreshPage() override;
    // Effects plus time-limited items; the pages they fill (at least one).
    static std::size_t CountEntries();
    static std::size_t CountPages(std::size_t uiEntries) { return uiEntries == 0 ? 1 : (uiEntries - 1) / kRows + 1; }

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;

    std::size_t GetPage() const { return m_uiPage; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    ItemIcon* GetRowIcon(std::size_t i) const { return i < kRows ? m_aRows[i].m_pkIcon : nullptr; }
    RkWinText* GetRowName(std::size_t i) const { return i < kRows ? m_aRows[i].m_pkName : nullptr; }
    RkWinText* GetRowPeriod(std::size_t i) const { return i < kRows ? m_aRows[i].m_pkPeriod : nullptr; }

private:
    struct Row {
        ItemIcon* m_pkIcon = nullptr;
        RkWinText* m_pkName = nullptr;
        RkWinText* m_pkPeriod = nullptr;
    };
    void ClearRow(Row& kRow);

    std::array<Row, kRows> m_aRows{};
    std::size_t m_uiPage = 0;
    RkWinText* m_pkPageText = nullptr;
    std::size_t m_uiEffectCount = 0;
};

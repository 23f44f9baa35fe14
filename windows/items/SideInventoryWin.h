#pragma once
// What the two side inventories of the inventory window share: a window without a frame of
// its own, laid out from the inventory's layout "Game\ChrInv.nif" so that its 24 icons
// cover the 24 bag slots, with the page buttons, the help button and the page number.
// The inventory attaches both as its children and shows one at a time in place of the bag
// page (ChargedItemInvenWin, CompensationInvWin).

#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <functional>

class ItemIcon;
class RkWinText;

class SideInventoryWin : public RkWin {
public:
    static constexpr std::int32_t kIcons = 24;
    enum Command : std::int32_t { CMD_PREV_PAGE = 1, CMD_NEXT_PAGE = 2, CMD_HELP = 3 };

    std::int32_t GetPage() const { return m_iPage; }
    void SetPage(std::int32_t iPage) { m_iPage = iPage; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    // The page number + 1 as "%d".
    void ShowPageNumber();
    // Asks the server for the page on display (12/32 or 12/44).
    virtual void RequestPage() = 0;
    // The previous page (not below 0) is asked for; help waits for the play guide.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

protected:
    // The icon n (0-23) at (x, y) under this window; null fails the creation.
    using IconMaker = std::function<ItemIcon*(std::int32_t n, std::int32_t x, std::int32_t y)>;
    // RkWin::Create at (0, 0), 1 x 1, no parent, the name; the layout; one icon per
    // "InvItemSlot%03d" node one pixel inside it (relative to "Frame"), with the item
    // information window as tooltip, marked, taking no drops; the page and help buttons; the page
    // text (font 2) over "PageNum" starting with the text. False without the layout.
    bool CreateSide(const char* pcName, const char* pcFirstPage, const IconMaker& kMakeIcon);

    std::int32_t m_iPage = 0;
    RkWinText* m_pkPageText = nullptr;
};

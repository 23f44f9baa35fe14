#pragma once
// The page strip under a paged card list: up to five page-number buttons for the current
// group of five pages, centred in the room of five, and First, Front, Next and Last. Every
// page change posts the strip's event (id, data) to the parent as a command; a click on
// the page already shown posts nothing, the four arrows always post.

#include "engine/core/NiNode.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>

class RkWinBut;
class RkWinText;

class CollectPageWin : public RkWin {
public:
    static constexpr std::uint32_t kPageButtons = 5;
    // The commands of the strip's own buttons.
    static constexpr std::int32_t kPageCommand = 0;
    static constexpr std::int32_t kArrowCommand = 1;

    CollectPageWin() = default;

    // The rectangle spans from the layout node "FirstPageNor" to the right edge of
    // "LastPageNor"; (x, y) is relative to the parent.
    static CollectPageWin* New(NiNode* pkLayout, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                               RkWin* pkParent);
    // The strip from the two nodes of the layout under the parent whose corner stands at
    // the layout point (ox, oy); null without the nodes.
    static CollectPageWin* NewFromLayout(NiNode* pkLayout, std::int32_t ox, std::int32_t oy, RkWin* pkParent);
    virtual bool Create(NiNode* pkLayout, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        RkWin* pkParent);

    void SetPages(std::uint32_t uiCurrent, std::uint32_t uiLast, std::int32_t iEventId, std::intptr_t eventData);
    void SetCurrentPage(std::uint32_t uiPage) { m_uiCurrent = uiPage; }
    std::uint32_t GetCurrentPage() const { return m_uiCurrent; }
    std::uint32_t GetLastPage() const { return m_uiLast; }
    std::intptr_t GetEventData() const { return m_eventData; }
    void Refresh();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinBut* GetPageButton(std::uint32_t i) const { return i < kPageButtons ? m_apkPages[i] : nullptr; }
    RkWinText* GetPageLabel(std::uint32_t i) const { return i < kPageButtons ? m_apkLabels[i] : nullptr; }

private:
    void PostPage();

    std::array<RkWinBut*, 4> m_apkArrows{};
    std::array<RkWinText*, kPageButtons> m_apkLabels{};
    std::array<RkWinBut*, kPageButtons> m_apkPages{};
    std::int32_t m_iFirstX = 0;
    std::int32_t m_iGap = 0;
    std::uint32_t m_uiCurrent = 0;
    std::uint32_t m_uiLast = 0;
    std::int32_t m_iEventId = 0;
    std::intptr_t m_eventData = 0;
};

#pragma once
// The production window. The production task (ProductTask) makes it and keeps it in a
// process-wide pointer; until that task and the window's layout are built nothing sets
// the pointer, and the skill messages' calls find no window.

#include "ui/RkWinFrame.h"

class ProductionWin : public RkWinFrame {
public:
    static ProductionWin* GetInstance() { return ms_pkInstance; }
    static void SetInstance(ProductionWin* pkWin) { ms_pkInstance = pkWin; }
    // A learned skill may open new products: the selected one is drawn again.
    void RefreshSelection() { ++m_uiSelectionRefreshes; }
    unsigned GetSelectionRefreshes() const { return m_uiSelectionRefreshes; }

private:
    static inline ProductionWin* ms_pkInstance = nullptr;
    unsigned m_uiSelectionRefreshes = 0;
};

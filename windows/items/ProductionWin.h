#pragma once
// The "Production" window of the game screen. The production task (ProductTask) makes it and
// goes on without it until its layout, controls and operations are built: until then its
// factory makes nothing, and the calls that reach it find no window.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class ProductionWin : public RkWinFrame {
public:
    static ProductionWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // A learned skill may open new products: the selected one is drawn again.
    void RefreshSelection() { ++m_uiSelectionRefreshes; }
    unsigned GetSelectionRefreshes() const { return m_uiSelectionRefreshes; }

private:
    unsigned m_uiSelectionRefreshes = 0;
};

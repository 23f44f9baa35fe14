/*
 * Builds a button with two optional overlay sprites and shows at most one of them, depending on
 * the reward's state. Create makes the button first, because the sprites are its children and are
 * placed from its own corner; SetRewardState then switches between them.
 */
#include "windows/quest/CollectRwItemWin.h"

#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"
#include "windows/quest/CollectLayout.h"

CollectRwItemWin* CollectRwItemWin::New(const CollectOrigin& kAt, const char* pcButton, const char* pcLocked,
                                        const char* pcDue, RkWin* pkParent, std::int32_t iCommand) {
    return NewRegisteredWindow<CollectRwItemWin>([&](CollectRwItemWin& kWin) {
        return kWin.Create(kAt, pcButton, pcLocked, pcDue, pkParent, iCommand);
    });
}

bool CollectRwItemWin::Create(const CollectOrigin& kAt, const char* pcButton, const char* pcLocked,
                              const char* pcDue, RkWin* pkParent, std::int32_t iCommand) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = kAt.m_pkLayout ? CreateSprDataFromLayout(kAt.m_pkLayout, pcButton, x, y) : nullptr;
    // Layout positions are absolute while the button needs one relative to its parent: an origin
    // of 100, 50 and a node at 130, 90 put it at 30, 40.
    if (!spData || !CreateBut(x - kAt.m_iX, y - kAt.m_iY, spData, pkParent, iCommand, pcButton, 0)) {
        return false;
    }
    // The marks are children of the button, so their origin is the button's layout position, not
    // the parent's.
    const CollectOrigin kOwn{kAt.m_pkLayout, x, y};
    m_pkLocked = CollectSprite(kOwn, pcLocked, this);
    m_pkDue = CollectSprite(kOwn, pcDue, this);
    HideMarks();
    SetTooltipWin(GetSharedTooltipWin());
    return true;
}

void CollectRwItemWin::HideMarks() {
    if (m_pkLocked) {
        m_pkLocked->Show(false);
    }
    if (m_pkDue) {
        m_pkDue->Show(false);
    }
}

void CollectRwItemWin::SetRewardState(std::uint32_t uiState) {
    // Hiding both first means a change from LOCKED to DUE cannot leave two marks showing.
    // RECEIVED, like an unknown value, shows neither.
    HideMarks();
    m_uiRewardState = uiState;
    if (uiState == LOCKED && m_pkLocked) {
        m_pkLocked->Show(true);
    } else if (uiState == DUE && m_pkDue) {
        m_pkDue->Show(true);
    }
}

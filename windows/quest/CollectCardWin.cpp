#include "windows/quest/CollectCardWin.h"

#include <algorithm>

void CollectCardWin::ShowCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial,
                              bool bUnidentified) {
    if (!m_bRolling && !m_bFlashing && IsShowingCard(uiCardId, uiSerial)) {
        return;
    }
    ClearCard();
    if (!m_bRolling) {
        m_uiCardId = uiCardId;
        m_uiSerial = uiSerial;
        m_uiStars = uiStars;
    }
    m_bUnidentifiedShown = bUnidentified;
    // An unidentified card shows its name and group only; a rolling one no stars.
    if (!bUnidentified && !m_bRolling) {
        m_uiShownStars = std::min(uiStars, kMaxStars);
    }
}

void CollectCardWin::ClearCard() {
    m_uiShownStars = 0;
    m_bUnidentifiedShown = false;
}

void CollectCardWin::Reset() {
    ClearCard();
    m_fRollTime = 0.0f;
    m_fLastSwitch = 0.0f;
    m_bRolling = false;
    m_bFlashing = false;
    m_uiRollCard = 0;
    m_fOverlayAlpha = 0.0f;
    SetMovable(true);
}

void CollectCardWin::StartFlash() {
    m_bRolling = false;
    m_bFlashing = true;
    m_fOverlayAlpha = 1.0f;
    SetMovable(false);
}

bool CollectCardWin::IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const {
    return IsShown() && m_uiCardId == uiCardId && m_uiSerial == uiSerial;
}

bool CollectCardWin::IsRolling() {
    if (!IsShown()) {
        m_bRolling = false;
    }
    return m_bRolling;
}

bool CollectCardWin::IsFlashing() {
    if (!IsShown()) {
        m_bFlashing = false;
    }
    return m_bFlashing || m_fOverlayAlpha > 0.0f;
}

#include "ui/RkImeCtrl.h"

#include "platform/KeyboardFocus.h"

#include <algorithm>
#include <cstring>

RkImeCtrl::RkImeCtrl() {
    Reset();
}

RkImeCtrl::~RkImeCtrl() = default;

void RkImeCtrl::SetAssociation(bool a, bool b) {
    const bool bWanted = !(a || b);
    // The input method's state belongs to the target, which may start associated, so the
    // wanted state is compared with the target's and not with the last one set here.
    if (!m_pkTarget || m_pkTarget->IsTextInputAssociated() == bWanted) {
        m_bAssociated = bWanted;
        return;
    }
    m_bAssociated = bWanted;
    m_pkTarget->SetTextInputAssociated(bWanted);
}

bool RkImeCtrl::OnImeMessage(std::uint32_t uiMessage, std::uintptr_t wparam,
                             std::intptr_t lparam) {
    switch (uiMessage) {
    case platform::WM_IME_STARTCOMPOSITION:
        Reset();
        return true;
    case platform::WM_IME_ENDCOMPOSITION:
        Reset();
        return false;
    case platform::WM_IME_COMPOSITION:
        ReadComposition(lparam);
        return false;
    case platform::WM_IME_NOTIFY:
        // The system reports no candidate list to read (changed or opened); a closed one
        // empties the record.
        if (wparam == platform::IMN_CLOSECANDIDATE) {
            ResetCandidates();
        }
        return true;
    default:
        return false;
    }
}

void RkImeCtrl::ReadComposition(std::intptr_t lparam) {
    const platform::ImeComposition& kComposition = platform::GetComposition();
    if (lparam & platform::GCS_COMPSTR) {
        const std::size_t uiLength =
            std::min<std::size_t>(kComposition.m_kText.size(), kCompositionSize - 1);
        if (uiLength > 0) {
            std::memcpy(m_acComposition, kComposition.m_kText.data(), uiLength);
            m_acComposition[uiLength] = '\0';
        }
    }
    if (lparam & platform::GCS_COMPATTR) {
        const std::size_t uiLength = std::strlen(m_acComposition);
        std::memset(m_aucAttributes, kAttrTargetConverted, uiLength);
        m_aucAttributes[uiLength] = 0;
    }
}

void RkImeCtrl::Cancel() {
    Reset();
    platform::CancelComposition();
}

void RkImeCtrl::Reset() {
    ResetCandidates();
    m_bAssociated = false;
    m_acComposition[0] = '\0';
    std::memset(m_aucAttributes, 0, sizeof(m_aucAttributes));
}

void RkImeCtrl::ResetCandidates() {
    m_kCandidates = RkImeCandidates();
}

int RkImeCtrl::GetCursorPos() const {
    const int iCursor = platform::GetComposition().m_iCursor;
    return std::clamp(iCursor, 0, static_cast<int>(std::strlen(m_acComposition)));
}

/*
 * Turns input method messages into a local copy of the composition and of one candidate page,
 * which the drawing code can read after the message is over. OnImeMessage picks the reader or the
 * reset, and its result tells the caller whether to go on with the message. Reset is the common
 * way back to the empty state, at the start and end of a composition and in Cancel.
 */
#include "ui/RkImeCtrl.h"

#include "platform/Cp949.h"
#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Primary languages of keyboard layouts, and the simplified Chinese layout.
constexpr std::uint32_t kLanguageJapanese = 0x11;
constexpr std::uint32_t kLanguageChinese = 0x04;
constexpr std::uint32_t kLayoutChineseSimplified = 0x0804;

} // namespace

RkImeCtrl::RkImeCtrl() {
    Reset();
}

RkImeCtrl::~RkImeCtrl() = default;

void RkImeCtrl::SetAssociation(bool a, bool b) {
    const bool bWanted = !(a || b);
    // The input method's state belongs to the target, which may start associated, so the
    // wanted state is compared with the target's and not with the last one set here.
    if (!m_pkTarget || m_pkTarget->IsTextInputAssociated() == bWanted) {
        // With no target, or one already as wanted, only the flag is recorded; a target bound
        // later is not switched until the next call.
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
        if (wparam == platform::IMN_CHANGECANDIDATE || wparam == platform::IMN_OPENCANDIDATE) {
            ReadCandidates();
        } else if (wparam == platform::IMN_CLOSECANDIDATE) {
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
    // Follows the text step because the number of attributes is the length of the text now in the
    // buffer. That is at most 255, so the closing 0 still lands inside the 256 bytes.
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
    // Only the record is cleared. The target keeps its own association, which is why
    // SetAssociation asks the target and not this flag.
    m_bAssociated = false;
    m_acComposition[0] = '\0';
    std::memset(m_aucAttributes, 0, sizeof(m_aucAttributes));
}

void RkImeCtrl::ResetCandidates() {
    m_kCandidates = RkImeCandidates();
}

void RkImeCtrl::ReadCandidates() {
    ReadCandidates(platform::GetImeCandidateList(), platform::GetImeKeyboardLayout());
}

void RkImeCtrl::ReadCandidates(const platform::ImeCandidateList* pkList, std::uint32_t uiLayout) {
    if (!pkList || pkList->m_uiCount == 0) {
        return; // an empty list leaves the record as it was
    }
    RkImeCandidates& kRecord = m_kCandidates;
    const std::uint32_t uiSelection = pkList->m_uiSelection;
    kRecord.m_uiCount = pkList->m_uiCount;
    kRecord.m_uiPageSize =
        std::min<std::uint32_t>(pkList->m_uiPageSize, RkImeCandidates::kPageRoom);
    const std::uint32_t uiLanguage = uiLayout & 0xFFu;
    // Here the page start is computed from the selection: page size 9 and selection 20 give page
    // 2, start 18, and so index 2 within the page.
    if (uiLanguage == kLanguageJapanese || uiLanguage == kLanguageChinese) {
        // A list of no page size has one page from its start.
        kRecord.m_uiPageStart =
            kRecord.m_uiPageSize == 0
                ? 0
                : kRecord.m_uiPageSize * (uiSelection / kRecord.m_uiPageSize);
    } else {
        kRecord.m_uiPageStart = pkList->m_uiPageStart;
    }
    // Simplified Chinese (0x0804) has the low byte 0x04, so its page start is computed as well,
    // but no entry is marked as selected.
    kRecord.m_iSelection = (uiLayout & 0xFFFFu) == kLayoutChineseSimplified
                               ? -1
                               : static_cast<std::int32_t>(uiSelection - kRecord.m_uiPageStart);
    // Slots that the loop does not reach, on a last page that is not full, must not keep
    // candidates of the page before.
    std::memset(kRecord.m_aacText, 0, sizeof(kRecord.m_aacText));
    for (std::uint32_t i = 0; i < kRecord.m_uiPageSize; ++i) {
        // The sum is made in 64 bits so that a huge page start cannot wrap round to a small,
        // valid-looking index.
        const std::uint64_t uiIndex = std::uint64_t{kRecord.m_uiPageStart} + i;
        if (uiIndex >= kRecord.m_uiCount) {
            break;
        }
        const std::string* pkText = pkList->Candidate(static_cast<std::uint32_t>(uiIndex));
        const std::string_view kText = pkText ? std::string_view(*pkText) : std::string_view();
        // The slot holds the text, one " " and the terminator: a longer text is cut before
        // the character that would not fit, never inside a two-byte character.
        std::size_t uiLength = 0;
        while (uiLength < kText.size()) {
            // A step of at least 1 keeps the loop moving even if the character length comes back
            // as 0.
            const std::size_t uiStep = std::max<std::size_t>(
                platform::Cp949CharLength(kText, uiLength), 1);
            if (uiLength + uiStep > RkImeCandidates::kTextSize - 2) {
                break;
            }
            uiLength += uiStep;
        }
        char* pcSlot = kRecord.m_aacText[i];
        if (uiLength > 0) {
            std::memcpy(pcSlot, kText.data(), uiLength);
        }
        // The length is at most 254, so the space and the terminator fit in bytes 254 and 255. A
        // missing candidate leaves a slot holding just the space.
        pcSlot[uiLength] = ' ';
        pcSlot[uiLength + 1] = '\0';
    }
    kRecord.m_ucOpen = 1;
}

int RkImeCtrl::GetCursorPos() const {
    const int iCursor = platform::GetComposition().m_iCursor;
    // The platform's cursor may lie past the local copy, which is cut at 255 bytes and emptied by
    // Reset; after a reset the answer is 0.
    return std::clamp(iCursor, 0, static_cast<int>(std::strlen(m_acComposition)));
}

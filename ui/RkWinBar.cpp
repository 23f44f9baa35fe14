/*
 * Makes gauge bars and cuts their sprite to the filled share of its length. Both factories build a
 * registered window and then store the direction. SetValue keeps a value and a maximum,
 * GetFilledLength turns them into pixels of the first frame's full length, and UpdateBar applies
 * that length to the width or the height. SetDirection only stores, so a bar turned later keeps
 * its old cut until UpdateBar runs again.
 */
#include "ui/RkWinBar.h"

#include "ui/RkWinFactory.h"

#include <cmath>

namespace {

// The direction is set once the bar is created and has had its OnCreate.
RkWinBar* WithDirection(RkWinBar* pkBar, std::uint32_t uiDirection) {
    // A failed creation arrives as null and is handed on as null, so the factories need no test of
    // their own.
    if (pkBar) {
        pkBar->SetDirection(uiDirection);
    }
    return pkBar;
}

} // namespace

RkWinBar::~RkWinBar() = default;

RkWinBar* RkWinBar::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        std::uint32_t uiDirection) {
    return WithDirection(NewRegisteredWindow<RkWinBar>([&](RkWinBar& kBar) {
                             return kBar.Create(x, y, pkData, pkParent, nullptr, 0);
                         }),
                         uiDirection);
}

RkWinBar* RkWinBar::NewFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                       std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                       std::uint32_t uiDirection) {
    return WithDirection(NewRegisteredWindow<RkWinBar>([&](RkWinBar& kBar) {
                             return kBar.CreateFromTextureRect(x, y, pkTexture, bBuildMask, tx, ty,
                                                               tw, th, pkParent, nullptr, 0);
                         }),
                         uiDirection);
}

void RkWinBar::SetValue(float fValue, float fMax) {
    // The stored pair starts as 100 of 100, so a first call with those numbers cuts nothing and
    // the whole picture stays.
    if (fValue == m_fValue && fMax == m_fMax) {
        return;
    }
    m_fValue = fValue;
    m_fMax = fMax;
    UpdateBar();
}

std::uint32_t RkWinBar::GetFullLength() const {
    RkSprData* pkData = GetSprData();
    const RkSprData::RkHitTester* pkTester = pkData ? pkData->GetHitTester(0) : nullptr;
    if (!pkTester) {
        return 0;
    }
    // The tester keeps the frame's uncut size; the shown size shrinks with every cut.
    switch (m_uiDirection) {
    case KEEP_RIGHT:
    case KEEP_LEFT:
        return pkTester->m_uiMaskWidth;
    case KEEP_BOTTOM:
    case KEEP_TOP:
        return pkTester->m_uiMaskHeight;
    default:
        return 0;
    }
}

std::uint32_t RkWinBar::GetFilledLength() const {
    const std::uint32_t uiFull = GetFullLength();
    // Comparisons written so that NaN fails them: a value or maximum that is not a
    // number shows nothing, as does a maximum that is not positive.
    if (!(m_fMax > 0.0f) || !(m_fValue > 0.0f)) {
        return 0;
    }
    // 30 of 40 with a full length of 200 gives 0.75 * 200 = 150. The cast below drops fractions: 1
    // of 3 over 100 pixels gives 33.
    const float fLength = m_fValue / m_fMax * static_cast<float>(uiFull);
    // A value above the maximum, or a quotient that is not a number, ends here as the full length,
    // which also keeps the cast below in range.
    if (!(fLength < static_cast<float>(uiFull))) {
        return uiFull;
    }
    return static_cast<std::uint32_t>(fLength);
}

void RkWinBar::UpdateBar() {
    if (m_uiDirection > KEEP_TOP) {
        return;
    }
    const std::uint32_t uiLength = GetFilledLength();
    switch (m_uiDirection) {
    case KEEP_RIGHT:
        SetSprWidthCut(uiLength, true);
        break;
    case KEEP_LEFT:
        SetSprWidthCut(uiLength, false);
        break;
    case KEEP_BOTTOM:
        SetSprHeightCut(uiLength, true);
        break;
    case KEEP_TOP:
        SetSprHeightCut(uiLength, false);
        break;
    default:
        break;
    }
}

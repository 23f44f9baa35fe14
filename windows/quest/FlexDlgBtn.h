#pragma once
// A dialogue menu button that stretches to its caption: a left, a middle and a right
// sprite (the middle one stretched) with a caption over them. The button's meaning rides
// on its node as dialogue button data (DialogButtonData.h).

#include "ui/RkWinBut.h"

#include <cstdint>

class RkSprData;
class RkWinSpr;
class RkWinText;

class FlexDlgBtn : public RkWinBut {
public:
    static constexpr int kCaptionFont = 2;
    static constexpr int kCaptionAlign = 5;
    // The narrowest middle part, in pixels.
    static constexpr std::int32_t kMinMiddle = 3;

    // Registered and created; null when all three sprite data are missing. Each button
    // needs sprite data of its own: the middle one is stretched in place.
    static FlexDlgBtn* New(std::int32_t x, std::int32_t y, RkSprData* pkLeft, RkSprData* pkRight,
                           RkSprData* pkMiddle, NiNode* pkParent, std::int32_t iCommandId);
    bool Create(std::int32_t x, std::int32_t y, RkSprData* pkLeft, RkSprData* pkRight, RkSprData* pkMiddle,
                NiNode* pkParent, std::int32_t iCommandId);

    // At least left + right + kMinMiddle wide; the middle stretches, the right end follows.
    void Layout(std::int32_t iWidth);
    // With relayout the button becomes as wide as both ends and the caption.
    void SetCaption(const char* pcText, bool bRelayout);
    void OnStateChanged(std::uint32_t uiState) override;
    // The button takes no window messages.
    void OnMessage(std::uint32_t, void*, IDirectMessenger*) override {}

    RkWinText* GetCaption() const { return m_pkCaption; }
    // The caption's width on one line (0 without a caption or font).
    std::int32_t CaptionWidth() const;
    std::int32_t GetTotalWidth() const { return m_iTotalWidth; }

private:
    std::int32_t m_iTotalWidth = 0;
    std::int32_t m_iLeftWidth = 0;
    std::int32_t m_iRightWidth = 0;
    RkWinSpr* m_pkLeft = nullptr;
    RkWinSpr* m_pkRight = nullptr;
    RkWinSpr* m_pkMiddle = nullptr;
    RkWinText* m_pkCaption = nullptr;
};

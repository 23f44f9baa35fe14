#pragma once
// A reply button inside a dialogue text: a small icon (three frames: normal, pressed,
// over) with a caption to its right. The button is as wide as both and as high as the
// caption's text; its meaning rides on its node as dialogue button data.

#include "ui/RkWinBut.h"

#include <cstdint>

class RkFont;
class RkSprData;
class RkWinSpr;
class RkWinText;

class TextBtn : public RkWinBut {
public:
    // Pixels between the icon and the caption.
    static constexpr std::int32_t kCaptionGap = 3;
    static constexpr int kCaptionAlign = 4;

    static TextBtn* New(std::int32_t x, std::int32_t y, RkSprData* pkSprite, RkFont* pkFont, NiNode* pkParent,
                        std::int32_t iCommandId);
    bool Create(std::int32_t x, std::int32_t y, RkSprData* pkSprite, RkFont* pkFont, NiNode* pkParent,
                std::int32_t iCommandId);

    // The caption; the button becomes icon + gap + text wide and as high as the text.
    void SetCaption(const char* pcText);
    void OnStateChanged(std::uint32_t uiState) override;

    RkWinText* GetCaption() const { return m_pkCaption; }
    RkWinSpr* GetIcon() const { return m_pkIcon; }
    std::int32_t GetIconWidth() const { return m_iIconWidth; }

private:
    RkWinSpr* m_pkIcon = nullptr;
    RkWinText* m_pkCaption = nullptr;
    std::int32_t m_iIconWidth = 0;
    std::int32_t m_iIconHeight = 0;
};

#pragma once
// A gauge bar: a sprite window whose picture is cut to the share of its full width or
// height that a value reaches (progress, experience and timer bars). The picture is cut,
// never squeezed: the bar shows the part of the image that its filled length covers.

#include "ui/RkWinSpr.h"

class RkWinBar : public RkWinSpr {
public:
    // Which end of the bar stays put while the rest is cut away.
    enum Direction : std::uint32_t {
        KEEP_RIGHT = 0,  // horizontal, the right end is kept
        KEEP_BOTTOM = 1, // vertical, the bottom end is kept
        KEEP_LEFT = 2,   // horizontal, the left end is kept
        KEEP_TOP = 3,    // vertical, the top end is kept
        // Any other value: the bar is never cut.
    };

    RkWinBar() = default;
    ~RkWinBar() override;

    // Factories in the manner of RkWinSpr::New (no name, id 0); null when there is no
    // manager or the sprite window cannot be made.
    static RkWinBar* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                         std::uint32_t uiDirection);
    static RkWinBar* NewFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                        bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                        std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                        std::uint32_t uiDirection);

    // Stores both and recuts the bar when either differs from the stored one.
    void SetValue(float fValue, float fMax);
    // Cuts the shown frame to value / max of the first frame's full length.
    void UpdateBar();
    // The filled length in pixels for the stored value: 0 when the maximum is not
    // positive or the value is not above 0, at most the full length.
    std::uint32_t GetFilledLength() const;

    std::uint32_t GetDirection() const { return m_uiDirection; }
    void SetDirection(std::uint32_t uiDirection) { m_uiDirection = uiDirection; }
    float GetValue() const { return m_fValue; }
    float GetMax() const { return m_fMax; }

protected:
    // The first frame's uncut width (horizontal bars) or height (vertical ones); 0 for
    // a bar that is never cut or has no sprite.
    std::uint32_t GetFullLength() const;

    std::uint32_t m_uiDirection = KEEP_LEFT;
    float m_fValue = 100.0f;
    float m_fMax = 100.0f;
};

NiSmartPointer(RkWinBar);

#pragma once
// A sprite window: a window that shows one frame of its sprite set at a time (a button's
// looks, a gauge's bar, a frame's background). Its size is the shown frame's size, and
// its hit test is the shown frame's: with a mask, transparent texels let the mouse through
// to the windows behind.

#include "ui/RkSpr.h"
#include "ui/RkWin.h"

class RkWinSpr : public RkWin {
public:
    RkWinSpr() = default;

    // Factories in the manner of RkWin::New: registered, created, OnCreate; null (nothing
    // registered) when there is no manager or the creation fails.
    static RkWinSpr* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                         const char* pcName, std::int32_t iId);
    static RkWinSpr* NewFromTexture(NiSourceTexture* pkTexture, std::int32_t x, std::int32_t y,
                                    std::int32_t w, std::int32_t h, NiNode* pkParent,
                                    const char* pcName, std::int32_t iId);
    static RkWinSpr* NewFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                        bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                        std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                        const char* pcName, std::int32_t iId);
    // A sprite window without any sprite (the base creation).
    static RkWinSpr* NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              NiNode* pkParent, const char* pcName, std::int32_t iId);

    // The shown frame's current size, unscaled; the base size without a shown frame.
    std::int32_t GetWidth() const override;
    std::int32_t GetHeight() const override;
    using RkWin::Create;
    bool IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const override;

    virtual void SetSprTexture(NiTexture* pkTexture);
    // The sprite data's texture; null without a sprite set.
    virtual NiSourceTexture* GetSpr() const;
    virtual std::int32_t GetSprWidth() const;
    virtual std::int32_t GetSprHeight() const;
    // Redraw the shown frame at a new size (texture coordinates kept, the picture is
    // squeezed); nothing without a shown frame.
    virtual void SetSprWidth(std::uint32_t w);
    virtual void SetSprHeight(std::uint32_t h);
    virtual void ResetSprWidth();
    virtual void ResetSprHeight();
    // Shows only part of the shown frame's picture, w pixels of it.
    virtual void SetSprWidthCut(std::uint32_t w, bool bFromRight);
    virtual void SetSprHeightCut(std::uint32_t h, bool bFromBottom);
    // Shows the frame; false (and no frame shown) for a frame that does not exist. True at
    // once for the frame already shown or without a sprite set.
    virtual bool SetFrame(std::uint32_t uiIndex);
    // The shown frame, -1 when none.
    virtual std::int32_t GetFrame() const { return m_iFrame; }
    virtual void ClearFrame();
    virtual bool CreateFromTextureRect(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                       std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                       const char* pcName, std::int32_t iId);
    // False without sprite data or without frames; otherwise the base creation at the
    // first frame's full size, a new sprite set, frame 0 shown.
    virtual bool Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        const char* pcName, std::int32_t iId);
    // The window stands at the texture rectangle's own coordinates.
    virtual bool CreateFromTexture(NiSourceTexture* pkTexture, std::int32_t x, std::int32_t y,
                                   std::int32_t w, std::int32_t h, NiNode* pkParent,
                                   const char* pcName, std::int32_t iId);

    RkSpr* GetSprSet() const { return m_spSpr; }
    RkSprData* GetSprData() const { return m_spSpr ? m_spSpr->GetSprData() : nullptr; }

protected:
    // The shown frame's tester, or null.
    RkSprData::RkHitTester* GetShownTester() const;
    // The subtree's update after a frame's geometry changed.
    void RefreshNode();
    // The point in unscaled client pixels; false when the scale is not positive.
    bool ToFramePoint(std::int32_t iScreenX, std::int32_t iScreenY, std::int32_t& x,
                      std::int32_t& y) const;

    RkSprPtr m_spSpr;
    std::int32_t m_iFrame = -1;
};

NiSmartPointer(RkWinSpr);

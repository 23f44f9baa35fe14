#pragma once
// A frame window drawn from one small frame texture cut into nine parts: four corners
// that keep their size, four edges that stretch along one axis and a centre that
// stretches along both, so the box takes any size. When its owner allows it, the player
// resizes it by dragging an edge; the box then tells its listeners with message 14 and
// leaves moving itself (for a left or top edge) to them.
//
// The parts, in their order in the geometry (W x H the box, bw x bh the borders):
//   0 top-left (0, 0, bw, bh)           1 top-right (W - bw, 0, bw, bh)
//   2 bottom-left (0, H - bh, bw, bh)   3 bottom-right (W - bw, H - bh, bw, bh)
//   4 top (bw, 0, W - 2bw, bh)          5 left (0, bh, bw, H - 2bh)
//   6 right (W - bw, bh, bw, H - 2bh)   7 bottom (bw, H - bh, W - 2bw, bh)
//   8 centre (bw, bh, W - 2bw, H - 2bh)
// Each part shows the same rectangle of the texture as it has at the texture's size.

#include "ui/RkWinFrame.h"

#include <cstdint>

class NiScreenElements;
class NiSourceTexture;

// The data of message 14, sent by a box resized by its edge.
struct FrameBoxResize {
    std::int32_t m_iMoveX = 0;
    std::int32_t m_iMoveY = 0;
    std::int32_t m_iGrowWidth = 0;
    std::int32_t m_iGrowHeight = 0;
};

class FrameBoxWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MSG_BOX_RESIZED = 14;
    // How far beyond its edges the box takes the mouse, and half the edge strips.
    static constexpr std::int32_t kEdgeMargin = 7;
    static constexpr int kPartCount = 9;

    FrameBoxWin();
    ~FrameBoxWin() override;

    // Registered, CreateBox, then OnCreate; null (and unregistered) when the creation fails.
    static FrameBoxWin* New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, std::int32_t x, std::int32_t y,
                            NiNode* pkParent, IDirectMessenger* pkOwner);

    // The edge drag, then the frame's own step (see the source).
    void ProcessInput(bool& bTook) override;
    // Inside the box or within 7 pixels of it.
    bool HitTestAt(std::int32_t x, std::int32_t y) override;

    // Nothing for the size the box has; a size below twice the border plus one (compared
    // as unsigned) is raised to it; the parts are placed again.
    virtual void SetBoxSize(std::int32_t iWidth, std::int32_t iHeight);
    // An empty frame under the parent with the owner, then the nine parts at the
    // texture's size; false without a texture or when twice a border is not below the
    // texture's size.
    virtual bool CreateBox(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                           std::int32_t iBorderWidth, std::int32_t x, std::int32_t y,
                           NiNode* pkParent, IDirectMessenger* pkOwner);

    // SetBoxSize with the size clamped to the drag limits.
    void SetBoxSizeClamped(std::int32_t iWidth, std::int32_t iHeight);
    // Which of the 14-pixel edge strips hold the mouse (left wins over right, top over
    // bottom); true when any does.
    bool HitTestEdges();

    std::int32_t GetBoxWidth() const { return m_iBoxWidth; }
    std::int32_t GetBoxHeight() const { return m_iBoxHeight; }
    std::int32_t GetBorderWidth() const { return m_iBorderWidth; }
    std::int32_t GetBorderHeight() const { return m_iBorderHeight; }
    NiScreenElements* GetParts() const;
    void SetResizable(bool bResizable) { m_bResizable = bResizable; }
    bool IsResizable() const { return m_bResizable; }
    bool IsResizing() const { return m_bResizing; }
    void SetWidthLimits(std::int32_t iMin, std::int32_t iMax);
    void SetHeightLimits(std::int32_t iMin, std::int32_t iMax);
    void SetIgnoreInput(bool bIgnore) { m_bIgnoreInput = bIgnore; }
    bool GetOverLeft() const { return m_bOverLeft; }
    bool GetOverRight() const { return m_bOverRight; }
    bool GetOverTop() const { return m_bOverTop; }
    bool GetOverBottom() const { return m_bOverBottom; }

protected:
    // The mouse position and the box's rectangle at this drag step.
    void NoteDragStep();
    // The edge drag of one frame while resizing (step 4 of the input step).
    void ResizeStep();
    // The nine rectangles for the current box size.
    void PlaceParts();

    std::int32_t m_iBoxWidth = 0;
    std::int32_t m_iBoxHeight = 0;
    std::int32_t m_iBorderHeight = 0;
    std::int32_t m_iBorderWidth = 0;
    NiPointer<NiScreenElements> m_spParts;
    bool m_bResizable = false;
    bool m_bResizing = false;
    std::int32_t m_iLastMouseX = 0;
    std::int32_t m_iLastMouseY = 0;
    std::int32_t m_iStepX = 0;
    std::int32_t m_iStepY = 0;
    std::int32_t m_iStepWidth = 0;
    std::int32_t m_iStepHeight = 0;
    std::int32_t m_iMinWidth = 100;
    std::int32_t m_iMaxWidth = 500;
    std::int32_t m_iMinHeight = 60;
    std::int32_t m_iMaxHeight = 300;
    bool m_bOverLeft = false;
    bool m_bOverRight = false;
    bool m_bOverTop = false;
    bool m_bOverBottom = false;
    bool m_bIgnoreInput = false;
};

NiSmartPointer(FrameBoxWin);

/*
 * Draws a box as nine textured rectangles and lets the mouse resize it by its edges. CreateBox
 * cuts the texture into corners, edges and a middle; SetBoxSize later moves only the rectangles,
 * so the corners keep their size while the rest stretches. In ProcessInput a press is tested by
 * HitTestEdges, whose edge flags stay in force for the drag, and the box takes the shared mouse
 * capture. ResizeStep then turns the mouse movement into a size within the limits and reports it
 * up the route.
 */
#include "ui/FrameBoxWin.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "ui/RkSprData.h"

#include <algorithm>
#include <array>

NiImplementRTTI(FrameBoxWin, RkWinFrame);

namespace {

struct FrameBoxPart {
    std::int32_t x, y, w, h;
};

// The nine parts of a W x H box with borders bw x bh, in the geometry's order.
std::array<FrameBoxPart, FrameBoxWin::kPartCount> FrameBoxParts(std::int32_t W, std::int32_t H,
                                                                std::int32_t bw,
                                                                std::int32_t bh) {
    // CreateBox and PlaceParts both walk this list, so its order ties each part to its polygon.
    // For a 100 by 60 box with borders of 5, the right corners start at x 95, the top edge is 90
    // wide and the middle is 90 by 50 at (5, 5).
    return {{
        {0, 0, bw, bh},
        {W - bw, 0, bw, bh},
        {0, H - bh, bw, bh},
        {W - bw, H - bh, bw, bh},
        {bw, 0, W - 2 * bw, bh},
        {0, bh, bw, H - 2 * bh},
        {W - bw, bh, bw, H - 2 * bh},
        {bw, H - bh, W - 2 * bw, bh},
        {bw, bh, W - 2 * bw, H - 2 * bh},
    }};
}

// The cut of a drag step along one axis: the size moves by `d` (grown at the far edge, or
// shrunk at the near edge when `bNear`), kept within [min, max]. Returns the new size and
// leaves in `d` the part of the step that was taken.
std::int32_t FrameBoxCutStep(std::int32_t iSize, std::int32_t& d, bool bNear, std::int32_t iMin,
                             std::int32_t iMax) {
    // Worked out in 64 bits so that a large step cannot overflow. If the limits are crossed, the
    // minimum wins, which also keeps the range valid for std::clamp.
    const std::int64_t wanted = bNear ? std::int64_t{iSize} - d : std::int64_t{iSize} + d;
    const auto size =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, iMin, std::max(iMin, iMax)));
    // Gives back the movement really made, so a near edge stops where the size does. Size 100,
    // near step 30 and minimum 80: 70 is wanted, 80 is returned and d becomes 20, which leaves the
    // far edge in place.
    d = bNear ? iSize - size : size - iSize;
    return size;
}

bool FrameBoxInStrip(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v < hi;
}

} // namespace

FrameBoxWin::FrameBoxWin() = default;
FrameBoxWin::~FrameBoxWin() = default;

FrameBoxWin* FrameBoxWin::New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                              std::int32_t iBorderWidth, std::int32_t x, std::int32_t y,
                              NiNode* pkParent, IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<FrameBoxWin>([&](FrameBoxWin& kBox) {
        return kBox.CreateBox(pkTexture, iBorderHeight, iBorderWidth, x, y, pkParent, pkOwner);
    });
}

NiScreenElements* FrameBoxWin::GetParts() const {
    return m_spParts;
}

bool FrameBoxWin::CreateBox(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, std::int32_t x, std::int32_t y,
                            NiNode* pkParent, IDirectMessenger* pkOwner) {
    if (!CreateEmpty(x, y, pkParent, pkOwner, nullptr, 0) || !pkTexture) {
        return false;
    }
    const auto iTexWidth = static_cast<std::int32_t>(pkTexture->GetWidth());
    const auto iTexHeight = static_cast<std::int32_t>(pkTexture->GetHeight());
    // The middle part must keep at least one texture pixel, so a border of 5 needs a texture of 11
    // or more. Doubling in 64 bits avoids overflow.
    if (2 * std::int64_t{iBorderWidth} >= iTexWidth ||
        2 * std::int64_t{iBorderHeight} >= iTexHeight) {
        return false;
    }
    m_iBorderHeight = iBorderHeight;
    m_iBorderWidth = iBorderWidth;
    m_iBoxWidth = iTexWidth;
    m_iBoxHeight = iTexHeight;

    // Sized for nine rectangles: four corners each make 36, two triangles each make 18.
    NiScreenElementsDataPtr spData = new NiScreenElementsData(
        false, true, 1, kPartCount, 1, 4 * kPartCount, 1, 2 * kPartCount, 1);
    const float fTexWidth = static_cast<float>(iTexWidth);
    const float fTexHeight = static_cast<float>(iTexHeight);
    for (const FrameBoxPart& kPart :
         FrameBoxParts(iTexWidth, iTexHeight, iBorderWidth, iBorderHeight)) {
        // PlaceParts counts handles up from 0 and so relies on the parts being inserted in this
        // order.
        const int iHandle = spData->InsertPolygon(4);
        spData->SetRectangle(iHandle, static_cast<float>(kPart.x), static_cast<float>(kPart.y),
                             static_cast<float>(kPart.w), static_cast<float>(kPart.h));
        // These coordinates stay fixed when the box is resized. With a texture 64 wide and a
        // border of 5, the right border spans 59/64 to 64/64.
        spData->SetTextureRectangle(iHandle, 0, static_cast<float>(kPart.x) / fTexWidth,
                                    static_cast<float>(kPart.y) / fTexHeight,
                                    static_cast<float>(kPart.x + kPart.w) / fTexWidth,
                                    static_cast<float>(kPart.y + kPart.h) / fTexHeight);
        // White leaves the texture's colours unchanged under the modulate mode set below.
        spData->SetColors(iHandle, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    spData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    spData->UpdateBound();
    m_spParts = new NiScreenElements(spData);
    m_spParts->AddProperty(NewBlendingAlphaProperty());
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(pkTexture);
    // Nearest filtering keeps texels on either side of a cut from blending when a part is
    // stretched.
    pkTexturing->SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spParts->AddProperty(pkTexturing);

    AttachChild(m_spParts);
    // Needed after the properties and the child are attached, so that the new geometry picks up
    // its rendering state.
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
    SetWidth(static_cast<std::uint32_t>(iTexWidth));
    SetHeight(static_cast<std::uint32_t>(iTexHeight));
    return true;
}

// Moves the rectangles to the current box size and leaves texture coordinates and colours alone.
// It does nothing before CreateBox has made the parts.
void FrameBoxWin::PlaceParts() {
    NiScreenElementsData* pkData = m_spParts ? m_spParts->GetScreenData() : nullptr;
    if (!pkData) {
        return;
    }
    int iHandle = 0;
    for (const FrameBoxPart& kPart :
         FrameBoxParts(m_iBoxWidth, m_iBoxHeight, m_iBorderWidth, m_iBorderHeight)) {
        pkData->SetRectangle(iHandle++, static_cast<float>(kPart.x), static_cast<float>(kPart.y),
                             static_cast<float>(kPart.w), static_cast<float>(kPart.h));
    }
    pkData->UpdateBound();
}

void FrameBoxWin::SetBoxSize(std::int32_t iWidth, std::int32_t iHeight) {
    if (iWidth == m_iBoxWidth && iHeight == m_iBoxHeight) {
        return;
    }
    // One pixel more than both borders together, so that the middle part does not vanish: a border
    // of 5 raises a width of 8 to 11.
    const auto uiMinWidth = static_cast<std::uint32_t>(2 * m_iBorderWidth + 1);
    const auto uiMinHeight = static_cast<std::uint32_t>(2 * m_iBorderHeight + 1);
    if (static_cast<std::uint32_t>(iWidth) < uiMinWidth) {
        iWidth = static_cast<std::int32_t>(uiMinWidth);
    }
    if (static_cast<std::uint32_t>(iHeight) < uiMinHeight) {
        iHeight = static_cast<std::int32_t>(uiMinHeight);
    }
    m_iBoxWidth = iWidth;
    m_iBoxHeight = iHeight;
    SetWidth(static_cast<std::uint32_t>(iWidth));
    SetHeight(static_cast<std::uint32_t>(iHeight));
    PlaceParts();
    NiAVObject::Update(0.0f, false);
}

void FrameBoxWin::SetBoxSizeClamped(std::int32_t iWidth, std::int32_t iHeight) {
    // A maximum below the minimum is lifted to it, since std::clamp needs ordered bounds.
    // SetBoxSize may still raise the result to fit the borders.
    SetBoxSize(std::clamp(iWidth, m_iMinWidth, std::max(m_iMinWidth, m_iMaxWidth)),
               std::clamp(iHeight, m_iMinHeight, std::max(m_iMinHeight, m_iMaxHeight)));
}

// Stores the limits only; the present size is not adjusted until the next SetBoxSizeClamped or
// edge drag.
void FrameBoxWin::SetWidthLimits(std::int32_t iMin, std::int32_t iMax) {
    m_iMinWidth = iMin;
    m_iMaxWidth = iMax;
}

void FrameBoxWin::SetHeightLimits(std::int32_t iMin, std::int32_t iMax) {
    m_iMinHeight = iMin;
    m_iMaxHeight = iMax;
}

bool FrameBoxWin::HitTestAt(std::int32_t x, std::int32_t y) {
    ScreenToClient(x, y);
    // Reaches past the box by the edge margin, so that the outer half of each edge strip from
    // HitTestEdges also counts as a hit.
    return x >= -kEdgeMargin && x < GetWidth() + kEdgeMargin && y >= -kEdgeMargin &&
           y < GetHeight() + kEdgeMargin;
}

bool FrameBoxWin::HitTestEdges() {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    GetScreenPos(X, Y);
    const std::int32_t W = GetWidth();
    const std::int32_t H = GetHeight();
    const std::int32_t mx = ms_iMouseX;
    const std::int32_t my = ms_iMouseY;
    const std::int32_t d = kEdgeMargin;
    // Each strip straddles its edge, reaching the margin to both sides, and also runs on past the
    // corners. Near a corner two flags are set together, which makes the drag diagonal.
    const bool bAlongY = FrameBoxInStrip(my, Y - d, Y + H + d);
    const bool bAlongX = FrameBoxInStrip(mx, X - d, X + W + d);
    m_bOverLeft = FrameBoxInStrip(mx, X - d, X + d) && bAlongY;
    m_bOverTop = bAlongX && FrameBoxInStrip(my, Y - d, Y + d);
    m_bOverRight = FrameBoxInStrip(mx, X + W - d, X + W + d) && bAlongY;
    m_bOverBottom = bAlongX && FrameBoxInStrip(my, Y + H - d, Y + H + d);
    // In a box narrower than twice the margin the two strips overlap. Left wins here, and top wins
    // below, so that a drag moves one side per axis.
    if (m_bOverLeft && m_bOverRight) {
        m_bOverRight = false;
    }
    if (m_bOverTop && m_bOverBottom) {
        m_bOverBottom = false;
    }
    return m_bOverLeft || m_bOverRight || m_bOverTop || m_bOverBottom;
}

void FrameBoxWin::NoteDragStep() {
    m_iLastMouseX = ms_iMouseX;
    m_iLastMouseY = ms_iMouseY;
    m_iStepX = GetX();
    m_iStepY = GetY();
    m_iStepWidth = GetWidth();
    m_iStepHeight = GetHeight();
}

void FrameBoxWin::ResizeStep() {
    std::int32_t dx = ms_iMouseX - m_iLastMouseX;
    std::int32_t dy = ms_iMouseY - m_iLastMouseY;
    // Must follow the two differences, because it overwrites the last mouse position. It also
    // reads the box position afresh, since the listener may have moved the box after the previous
    // step.
    NoteDragStep();

    std::int32_t iNewX = m_iStepX;
    std::int32_t iNewWidth = m_iStepWidth;
    if (m_bOverLeft || m_bOverRight) {
        // Movement past a limit is dropped, not saved up: at a minimum of 80, dragging the right
        // edge 20 to the left keeps 80, and moving 5 back gives 85 at once.
        iNewWidth = FrameBoxCutStep(m_iStepWidth, dx, m_bOverLeft, m_iMinWidth, m_iMaxWidth);
        if (m_bOverLeft) {
            iNewX = m_iStepX + dx;
        }
    }
    std::int32_t iNewY = m_iStepY;
    std::int32_t iNewHeight = m_iStepHeight;
    if (m_bOverTop || m_bOverBottom) {
        iNewHeight = FrameBoxCutStep(m_iStepHeight, dy, m_bOverTop, m_iMinHeight, m_iMaxHeight);
        if (m_bOverTop) {
            iNewY = m_iStepY + dy;
        }
    }
    FrameBoxResize kResize;
    // Growth and move are told separately. Dragging the left edge 10 to the left from width 100
    // gives growth 10 and move -10; the same growth at the right edge gives move 0. The message
    // goes out on every step, even when nothing changed.
    kResize.m_iGrowWidth = iNewWidth - m_iStepWidth;
    kResize.m_iGrowHeight = iNewHeight - m_iStepHeight;
    SetBoxSize(iNewWidth, iNewHeight);
    kResize.m_iMoveX = iNewX - m_iStepX;
    kResize.m_iMoveY = iNewY - m_iStepY;
    // The box does not move itself: the listener moves it for a left or top edge.
    Send(MSG_BOX_RESIZED, &kResize, ROUTE_UP);
}

void FrameBoxWin::ProcessInput(bool& bTook) {
    if (m_bIgnoreInput) {
        return;
    }
    RkWinFramePtr spHold = this; // a listener of message 14 may destroy the box
    Bool& kPressed = ms_kLButtonPressed;
    if (kPressed.IsSet()) {
        if (IsShown() && HitTestEdges()) {
            BringToFront();
            // The press is consumed even when no drag can start because the box is not resizable
            // or a window already holds the capture.
            kPressed.m_bMarker = false;
            kPressed.Consume();
            if (!m_bResizable || ms_pkCaptureWin) {
                m_bResizing = false;
            } else {
                ms_pkCaptureWin = this;
                if (!m_bResizing) {
                    m_bResizing = true;
                    // Takes the press as the starting point, so that the first ResizeStep, run
                    // later in this same call, sees no movement.
                    NoteDragStep();
                }
            }
        } else {
            m_bResizing = false;
        }
    } else if (ms_kLButtonReleased.IsSet()) {
        // Only the holder gives up the capture; a release must not end a drag that belongs to
        // another window.
        if (ms_pkCaptureWin == this) {
            ms_pkCaptureWin = nullptr;
            ResetDragState();
        }
        m_bResizing = false;
    }

    if (m_bResizing && ms_pkCaptureWin == this) {
        ResizeStep();
    }

    if (IsActive()) {
        // One extra count each, so that a press reaches both a child control and the frame
        // under it; taken back after the frame's own step.
        Bool* apkStates[] = {&ms_kLButtonPressed, &ms_kRButtonPressed};
        for (Bool* pkState : apkStates) {
            // A zero count is left alone, so that the extra count does not invent a press.
            if (pkState->m_iCount != 0) {
                ++pkState->m_iCount;
            }
        }
        RkWinFrame::ProcessInput(bTook);
        for (Bool* pkState : apkStates) {
            pkState->m_bMarker = false;
            pkState->Consume();
        }
    }
    // An edge drag holds the mouse wherever it goes: no other window takes this frame's
    // mouse, and the box does not run a second step in it.
    if (m_bResizing && ms_pkCaptureWin == this) {
        bTook = true;
    }
}

/*
 * Builds the bubble from layout sprites, stretches it and turns its arrow. Create has to succeed
 * first, because the other methods use the pieces without checking them. It also records the
 * layout size and the places of the right and bottom corners; SetBubbleWidth and SetBubbleHeight
 * compute from these fixed values, so repeated calls do not add up. UpdateArrow passes the stored
 * target to PointArrowAt, which picks a corner and lets ShowArrow swap it for one of its arrow
 * variants.
 */
#include "windows/social/SpeechBubbleWin.h"

#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>

namespace {

// The order must match the Piece enum, since the index in this table becomes the index in
// m_apkPieces. A swapped name would make the resizing move the wrong sprite.
constexpr const char* kSpeechBubblePieceNodes[SpeechBubbleWin::kPieceCount] = {
    "Corner01Nor", "Corner01ArrowUp",   "Corner01ArrowLeft01",  "Middle_Up",
    "Corner02Nor", "Corner02ArrowUp",   "Corner02ArrowRight01", "Middle_Left",
    "Corner03Nor", "Corner03ArrowDown", "Corner03ArrowLeft01",  "Middle_Down",
    "Corner04Nor", "Corner04ArrowDown", "Corner04ArrowRight01", "Middle_Right",
    "Center"};

bool SpeechBubbleIsArrow(int i) {
    using B = SpeechBubbleWin;
    return i == B::kCorner01Up || i == B::kCorner01Left || i == B::kCorner02Up || i == B::kCorner02Right ||
           i == B::kCorner03Down || i == B::kCorner03Left || i == B::kCorner04Down || i == B::kCorner04Right;
}

} // namespace

SpeechBubbleWin* SpeechBubbleWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SpeechBubbleWin>(pkOwner);
}

bool SpeechBubbleWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetInterfaceTexture(kThemeTexture) || !LoadLayout(kLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SpeechBubbleWin")) {
        return false;
    }
    // The layout's own size becomes the minimum, so it is read before anything resizes the frame.
    m_iMinWidth = GetWidth();
    m_iMinHeight = GetHeight();
    for (int i = 0; i < kPieceCount; ++i) {
        RkWinSpr* pkPiece = AddLayoutSprite(spLayout, kSpeechBubblePieceNodes[i], 0);
        if (!pkPiece) {
            return false;
        }
        // The sprites arrive in layout coordinates. With the frame at x 100, a piece at x 120
        // moves to 20 inside the bubble.
        pkPiece->SetPos(pkPiece->GetX() - fx, pkPiece->GetY() - fy);
        pkPiece->Enable(false);
        pkPiece->Show(!SpeechBubbleIsArrow(i));
        m_apkPieces[i] = pkPiece;
    }
    // One corner stands for its whole side: the resizing gives the plain corner and both arrow
    // variants this same coordinate.
    m_iRightX = m_apkPieces[kCorner02]->GetX();
    m_iBottomY = m_apkPieces[kCorner03]->GetY();
    m_pkText = RkWinText::New(0, 1, 300, 300, GetFontByIndex(0), this, nullptr, 0);
    // A missing text does not fail the creation, so users of GetText have to allow for null.
    if (m_pkText) {
        m_pkText->SetAlign(0);
        m_pkText->SetFont(GetFontByIndex(1));
        m_pkText->Enable(false);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.0f);
    return true;
}

// With a minimum width of 100 and the right corners at x 80, a width of 150 gives dx 50 and moves
// them to 130; a top edge starting at 20 then becomes 110 wide. A width of 60 is raised to 100,
// which restores the layout.
void SpeechBubbleWin::SetBubbleWidth(std::int32_t w) {
    const std::int32_t W = std::max(w, m_iMinWidth);
    const std::int32_t dx = W - m_iMinWidth;
    SetSprWidth(static_cast<std::uint32_t>(W));
    SetWidth(static_cast<std::uint32_t>(W));
    for (Piece e : {kCorner02, kCorner02Up, kCorner02Right, kCorner04, kCorner04Down, kCorner04Right}) {
        m_apkPieces[e]->SetX(m_iRightX + dx);
    }
    const std::int32_t right = m_apkPieces[kCorner02]->GetX();
    const std::int32_t upX = m_apkPieces[kMiddleUp]->GetX();
    // The edges are measured after the corners have moved. The floor of 0 keeps a corner lying
    // left of the edge's start from turning into a huge unsigned width.
    m_apkPieces[kMiddleUp]->SetSprWidth(static_cast<std::uint32_t>(std::max(right - upX, 0)));
    m_apkPieces[kMiddleDown]->SetSprWidth(
        static_cast<std::uint32_t>(std::max(m_apkPieces[kCorner04]->GetX() - m_apkPieces[kMiddleDown]->GetX(), 0)));
    m_apkPieces[kMiddleRight]->SetX(right);
    m_apkPieces[kCenter]->SetSprWidth(static_cast<std::uint32_t>(std::max(right - upX, 0)));
}

// The vertical counterpart of SetBubbleWidth. Width and height are independent and may be set in
// either order, as each moves and stretches along its own axis.
void SpeechBubbleWin::SetBubbleHeight(std::int32_t h) {
    const std::int32_t H = std::max(h, m_iMinHeight);
    const std::int32_t dy = H - m_iMinHeight;
    SetSprHeight(static_cast<std::uint32_t>(H));
    SetHeight(static_cast<std::uint32_t>(H));
    for (Piece e : {kCorner03, kCorner03Down, kCorner03Left, kCorner04, kCorner04Down, kCorner04Right}) {
        m_apkPieces[e]->SetY(m_iBottomY + dy);
    }
    const std::int32_t bottom = m_apkPieces[kCorner03]->GetY();
    const std::int32_t leftY = m_apkPieces[kMiddleLeft]->GetY();
    m_apkPieces[kMiddleLeft]->SetSprHeight(static_cast<std::uint32_t>(std::max(bottom - leftY, 0)));
    m_apkPieces[kMiddleDown]->SetY(bottom);
    m_apkPieces[kMiddleRight]->SetSprHeight(
        static_cast<std::uint32_t>(std::max(m_apkPieces[kCorner04]->GetY() - m_apkPieces[kMiddleRight]->GetY(), 0)));
    m_apkPieces[kCenter]->SetSprHeight(static_cast<std::uint32_t>(std::max(bottom - leftY, 0)));
}

void SpeechBubbleWin::UpdateArrow() {
    if (m_iTargetMode == kFixedPoint) {
        PointArrowAt(m_fTargetX, m_fTargetY);
    }
}

void SpeechBubbleWin::ResetArrows() {
    for (int i = 0; i < kPieceCount; ++i) {
        if (SpeechBubbleIsArrow(i)) {
            m_apkPieces[i]->Show(false);
        }
    }
    for (Piece e : {kCorner01, kCorner02, kCorner03, kCorner04}) {
        m_apkPieces[e]->Show(true);
    }
}

void SpeechBubbleWin::ShowArrow(Piece eCorner, Piece eArrow) {
    // Resetting first brings back the plain corner that the previous arrow had replaced; without
    // it that corner would stay hidden and two arrows could show.
    ResetArrows();
    m_apkPieces[eCorner]->Show(false);
    m_apkPieces[eArrow]->Show(true);
}

// The horizontal side is chosen first, then the height. For a bubble at (400, 300), 100 high, a
// target at (200, 100) passes 400 > 250 and 300 > 150 and gets the top left corner's upward arrow.
// A target at (200, 400) fails 300 > 450 but passes 250 < 450 and gets its left arrow. If neither
// side matches, the arrow shown last stays.
void SpeechBubbleWin::PointArrowAt(float a, float b) {
    std::int32_t ix = 0, iy = 0;
    GetScreenPos(ix, iy);
    const double x = ix;
    const double y = iy;
    const double W = GetWidth();
    const double H = GetHeight();
    // The top of a bubble less than half its height below the screen's top wraps as an
    // unsigned value: the middle test fails there and the bottom corners answer.
    const std::uint32_t uiHalf = static_cast<std::uint32_t>(GetHeight()) / 2;
    // With the top at 10 and a height of 100, 10 - 50 becomes 4294967256. A target at b 40 then
    // gets the bottom corner's sideways arrow (110 > 90), one at b 200 its downward arrow.
    const double yMid = static_cast<double>(static_cast<std::uint32_t>(iy) - uiHalf);
    const double yBottom = static_cast<double>(static_cast<std::uint32_t>(iy) + static_cast<std::uint32_t>(H));
    const double m = kArrowMargin;
    if (x > a + m) {
        if (y > b + m) {
            ShowArrow(kCorner01, kCorner01Up);
        } else if (yMid < b + m) {
            ShowArrow(kCorner01, kCorner01Left);
        } else if (yBottom > b + m) {
            ShowArrow(kCorner03, kCorner03Left);
        } else if (y < b + m) {
            ShowArrow(kCorner03, kCorner03Down);
        }
    } else if (x + W < a - m) {
        if (y > b + m) {
            ShowArrow(kCorner02, kCorner02Up);
        } else if (yMid < b + m) {
            ShowArrow(kCorner02, kCorner02Right);
        } else if (yBottom > b + m) {
            ShowArrow(kCorner04, kCorner04Right);
        } else if (y < b + m) {
            ShowArrow(kCorner04, kCorner04Down);
        }
    }
}

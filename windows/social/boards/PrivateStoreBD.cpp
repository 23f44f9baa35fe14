/*
 * Draws a store sign into its own cell of a shared page and keeps the quad over that cell above
 * the owner's head. SetText lays out, colours and writes the cell; Update places the quad, then
 * competes for the one highlight the manager holds. The manager must set the handle before SetText
 * and clear the highlight before each round of updates.
 */
#include "windows/social/boards/PrivateStoreBD.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "engine/core/NiCamera.h"
#include "platform/FontDC.h"
#include "ui/RkWin.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/BoardQuad.h"
#include "windows/social/boards/ScreenBoardManager.h"

#include <cmath>

namespace {

// The sign's top-left lies this far left of and above the projected point.
constexpr float kSignOffsetX = 114.0f;
constexpr float kSignOffsetY = 102.0f;

} // namespace

PrivateStoreBD::PrivateStoreBD(ScreenBoardManager& kOwner, int iCell, BoardPage* pkPage,
                               platform::TextBitmap* pkStaging)
    : m_kOwner(kOwner), m_iCell(iCell), m_pkPage(pkPage), m_pkStaging(pkStaging) {
    m_spQuad = MakeCellQuad(m_pkPage, CellX(), CellY(), kCellWidth, kCellHeight);
}

PrivateStoreBD::~PrivateStoreBD() {
    DetachBoardQuad(m_spQuad);
}

// Cells run row by row, four to a row: cell 6 starts at x 228 * 2 = 456 and y 81 * 1 = 81.
int PrivateStoreBD::CellX() const {
    return kCellWidth * (m_iCell % kCellsPerRow);
}

int PrivateStoreBD::CellY() const {
    return kCellHeight * (m_iCell / kCellsPerRow);
}

void PrivateStoreBD::SetText(std::string_view kText, const BoardFont& kFont) {
    if (kText.empty()) {
        // A layout without lines also makes ContainsMouse false, so an empty sign can't take the
        // highlight.
        m_kLayout = Layout{};
        m_kText.clear();
        return;
    }
    m_kText.assign(kText);
    m_kLayout = BoardBox::LayOut(m_kText, kFont, kCellWidth, kLineWidth, true);
    bool draw = true;
    if (m_kOwner.GetHighlightedSign() != this) {
        if (const Char* owner = FindBoardChar(m_usHandle)) {
            m_uiTextColour = owner->GetMode5Flag() != 0 ? kSellColour : kBuyColour;
        } else {
            // Without an owner the colour is unknown: the box keeps the size of the full text but
            // is drawn with no words.
            draw = false;
        }
    }
    if (m_pkPage && m_pkStaging) {
        BoardBox::Draw(*m_pkStaging, kCellWidth, kCellHeight, m_kLayout, draw ? m_kText : "",
                       kFont, 0x00FFFFFF, platform::ColourRefToPixel(m_uiTextColour));
        BoardBox::Compose(*m_pkStaging, kCellWidth, kCellHeight, m_kLayout, m_kTexels,
                          [](std::uint32_t pixel) { return 0xFF000000 | pixel; });
        m_pkPage->WriteRect(CellX(), CellY(), kCellWidth, kCellHeight, m_kTexels.data());
    }
    // Update redraws from this copy, at most 255 bytes long, when the highlight leaves.
    m_kTextCopy = m_kText.substr(0, kTextCopySize);
}

bool PrivateStoreBD::ContainsMouse(std::int32_t iX, std::int32_t iY) const {
    if (!m_bShown || m_kLayout.m_iLineCount == 0) {
        return false;
    }
    const auto x = static_cast<std::int32_t>(m_kScreen.x);
    const auto y = static_cast<std::int32_t>(m_kScreen.y);
    return iX > x + m_kLayout.m_iFrameLeft && iX < x + m_kLayout.m_iFrameRight &&
           iY > y + m_kLayout.m_iFrameTop && iY < y + m_kLayout.m_iFrameBottom;
}

void PrivateStoreBD::Update(float fTime, const NiCamera* pkCamera, const BoardFont& kFont) {
    const BoardAnchor anchor = ProjectOverChar(m_kOwner, m_usHandle, pkCamera);
    if (anchor.m_eState == BoardAnchor::kGone) {
        // Nothing sets this back to true; the manager removes the sign at the start of its next
        // pass.
        m_bAlive = false;
        return;
    }
    m_fAlpha = anchor.m_fAlpha;
    SetBoardQuadAlpha(m_spQuad, m_fAlpha);
    if (anchor.m_eState == BoardAnchor::kBehind) {
        m_bShown = false;
        HideBoardQuad(m_spQuad);
        return;
    }
    m_bShown = true;
    const NiPoint3& screen = anchor.m_kScreen;
    // Whole pixels: a projected point (514.6, 302.2) puts the corner at (400, 200), or at (400,
    // 192) for the main character.
    m_kScreen = NiPoint3(std::floor(screen.x - kSignOffsetX), std::floor(screen.y - kSignOffsetY),
                         screen.z);
    if (anchor.m_pkChar == g_pkMainChar) {
        m_kScreen.y -= CharScreenBoardBase::kMainCharLift;
    }
    PlaceBoardQuad(m_spQuad, m_kScreen.x, m_kScreen.y, fTime);
    const PrivateStoreBD* current = m_kOwner.GetHighlightedSign();
    // The smaller depth wins, and at equal depths the sign updated first keeps the highlight. The
    // test needs the position set just above.
    if (ContainsMouse(RkWin::ms_iMouseX, RkWin::ms_iMouseY) &&
        (!current || current->GetScreenPosition().z > m_kScreen.z)) {
        m_kOwner.SetHighlightedSign(this);
        m_bHighlighted = true;
    }
    if (m_bHighlighted && m_kOwner.GetHighlightedSign() != this) {
        m_bHighlighted = false;
        // No longer the highlighted sign, so SetText picks the selling or buying colour again.
        SetText(std::string(m_kTextCopy), kFont);
    }
}

#include "windows/social/boards/PrivateStoreBD.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiSceneHelpers.h"
#include "ui/RkWin.h"

#include <cmath>
#include "platform/FontDC.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/BoardQuad.h"
#include "windows/social/boards/ScreenBoardManager.h"

namespace {

// The sign's top-left lies this far left of and above the projected point.
constexpr float kSignOffsetX = 114.0f;
constexpr float kSignOffsetY = 102.0f;

} // namespace

PrivateStoreBD::PrivateStoreBD(ScreenBoardManager& kOwner, int iCell, BoardPage* pkPage,
                               platform::TextBitmap* pkStaging)
    : m_kOwner(kOwner), m_iCell(iCell), m_pkPage(pkPage), m_pkStaging(pkStaging) {
    if (m_pkPage && m_pkPage->IsValid()) {
        m_spQuad = MakeBoardQuad(m_pkPage->GetTexture(), m_pkPage->GetWidth(),
                                 m_pkPage->GetHeight(), {0.0f, 0.0f, kCellWidth, kCellHeight},
                                 {static_cast<float>(CellX()), static_cast<float>(CellY()),
                                  kCellWidth, kCellHeight},
                                 false);
        m_spQuad->SetAppCulled(true);
    }
}

PrivateStoreBD::~PrivateStoreBD() {
    if (m_spQuad) {
        if (NiNode* parent = m_spQuad->GetParent()) {
            parent->DetachChild(m_spQuad);
        }
    }
}

int PrivateStoreBD::CellX() const {
    return kCellWidth * (m_iCell % kCellsPerRow);
}

int PrivateStoreBD::CellY() const {
    return kCellHeight * (m_iCell / kCellsPerRow);
}

void PrivateStoreBD::SetText(std::string_view kText, const BoardFont& kFont) {
    if (kText.empty()) {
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
    const Char* owner = FindBoardChar(m_usHandle);
    if (!owner || !pkCamera) {
        m_bAlive = false;
        return;
    }
    const float d = m_kOwner.DistanceFromCamera(*owner->GetNodePosition(), pkCamera);
    if (d > CharScreenBoardBase::kFadeEnd) {
        m_bAlive = false;
        return;
    }
    m_fAlpha = BoardFadeAlpha(d);
    SetBoardQuadAlpha(m_spQuad, m_fAlpha);
    float width = 0.0f;
    float height = 0.0f;
    m_kOwner.GetScreenSize(width, height);
    NiPoint3 screen;
    if (!ProjectToScreen(pkCamera, width, height,
                         owner->GetNameBoardPosition() + NiPoint3(0.0f, 0.0f, 3.0f), screen)) {
        m_bShown = false;
        if (m_spQuad) {
            m_spQuad->SetAppCulled(true);
        }
        return;
    }
    m_bShown = true;
    m_kScreen = NiPoint3(std::floor(screen.x - kSignOffsetX), std::floor(screen.y - kSignOffsetY), screen.z);
    if (owner == g_pkMainChar) {
        m_kScreen.y -= CharScreenBoardBase::kMainCharLift;
    }
    if (m_spQuad) {
        m_spQuad->SetAppCulled(false);
        m_spQuad->SetTranslate(NiPoint3(m_kScreen.x, m_kScreen.y, 0.0f));
        m_spQuad->Update(fTime, false);
    }
    const PrivateStoreBD* current = m_kOwner.GetHighlightedSign();
    if (ContainsMouse(RkWin::ms_iMouseX, RkWin::ms_iMouseY) &&
        (!current || current->GetScreenPosition().z > m_kScreen.z)) {
        m_kOwner.SetHighlightedSign(this);
        m_bHighlighted = true;
    }
    if (m_bHighlighted && m_kOwner.GetHighlightedSign() != this) {
        m_bHighlighted = false;
        SetText(std::string(m_kTextCopy), kFont);
    }
}

#include "windows/social/boards/PrivateStoreBD.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiSceneHelpers.h"
#include "platform/Cp949.h"
#include "ui/RkWin.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/ScreenBoardManager.h"

namespace {

// The sign's top-left lies this far left of and above the projected point.
constexpr float kOffsetX = 114.0f;
constexpr float kOffsetY = 102.0f;

} // namespace

int PrivateStoreBD::SplitLines(std::string_view kText, const BoardFont& kFont, int iLimit,
                               std::size_t* puiStarts, std::size_t* puiLengths, int iMaxLines,
                               int& iWidest) {
    iWidest = 0;
    int lines = 0;
    std::size_t pos = 0;
    while (pos < kText.size() && lines < iMaxLines) {
        const std::size_t start = pos;
        int width = 0;
        while (pos < kText.size()) {
            if (kText[pos] == '\n') {
                ++pos;
                break;
            }
            const std::size_t bytes = platform::Cp949CharLength(kText, pos);
            int w = 0;
            int h = 0;
            kFont.MeasureChar(kText.substr(pos, bytes), w, h);
            // A character wider than a whole line still takes a line of its own.
            if (width + w > iLimit && pos > start) {
                break;
            }
            width += w;
            pos += bytes;
        }
        puiStarts[lines] = start;
        puiLengths[lines] = pos - start;
        if (width > iWidest) {
            iWidest = width;
        }
        ++lines;
    }
    return lines;
}

void PrivateStoreBD::SetText(std::string_view kText, const BoardFont& kFont) {
    m_kLayout = Layout{};
    if (kText.empty()) {
        m_kText.clear();
        return;
    }
    m_kText.assign(kText);
    int lineWidth = 0;
    kFont.MeasureChar("W", lineWidth, m_kLayout.m_iLineHeight);
    Layout& layout = m_kLayout;
    layout.m_iLineCount = SplitLines(m_kText, kFont, kLineWidth, layout.m_auiLineStart,
                                     layout.m_auiLineLength, kMaxLines, layout.m_iWidth);
    const int widest = layout.m_iWidth;
    const int textHeight = layout.m_iLineCount * (layout.m_iLineHeight + 1);
    layout.m_iTextX = static_cast<int>(static_cast<unsigned int>(kCellWidth - widest) / 2);
    layout.m_iTextY = 70 - textHeight;
    layout.m_iFrameLeft = layout.m_iTextX - 5;
    layout.m_iFrameRight = layout.m_iTextX + widest + 4;
    layout.m_iFrameTop = 65 - textHeight;
    layout.m_iFrameBottom = 73;
    layout.m_iWidth = widest + 9;
    layout.m_iBoxHeight = textHeight + 8;
    if (m_kOwner.GetHighlightedSign() != this) {
        if (const Char* owner = FindBoardChar(m_usHandle)) {
            m_uiTextColour = owner->GetMode5Flag() != 0 ? kSellColour : kBuyColour;
        }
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

void PrivateStoreBD::Update(float, const NiCamera* pkCamera, const BoardFont& kFont) {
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
    float width = 0.0f;
    float height = 0.0f;
    m_kOwner.GetScreenSize(width, height);
    NiPoint3 screen;
    if (!ProjectToScreen(pkCamera, width, height,
                         owner->GetNameBoardPosition() + NiPoint3(0.0f, 0.0f, 3.0f), screen)) {
        m_bShown = false;
        return;
    }
    m_bShown = true;
    m_kScreen = NiPoint3(screen.x - kOffsetX, screen.y - kOffsetY, screen.z);
    if (owner == g_pkMainChar) {
        m_kScreen.y -= CharScreenBoardBase::kMainCharLift;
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

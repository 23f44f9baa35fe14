#include "windows/social/boards/SpeechBD.h"

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/GameInfoTables.h"
#include "engine/core/NiCamera.h"
#include "platform/FontDC.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/BoardQuad.h"
#include "windows/social/boards/CharScreenBoard.h"
#include "windows/social/boards/ScreenBoardManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The bubble's top-left lies this far left of and above the projected point; a guild
// line takes more room above a guild member's name.
constexpr float kSpeechOffsetX = 74.0f;
constexpr float kSpeechOffsetY = 104.0f;
constexpr float kGuildLift = 21.0f;
// In the large style the boards near the camera need more room.
constexpr float kLargeLift = 40.0f;
constexpr float kLargeGuildLift = 60.0f;
constexpr float kLargeLiftDistance = 700.0f;
constexpr float kMaxLiftRatio = 0.7f;
// Black: the staging colour of the words, recoloured when composed.
constexpr std::uint32_t kTextStaging = 0x00000000;

// The RGB of a chat colour number; false for 0 and numbers without a row.
bool ChatColourRgb(std::uint8_t ucColour, std::uint32_t& uiRgb) {
    const ChatColorTab* table = ChatColorTab::GetInstance();
    if (ucColour == 0 || !table) {
        return false;
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row && row.U8(0) == ucColour) {
            uiRgb = static_cast<std::uint32_t>(row.U8(1)) << 16 |
                    static_cast<std::uint32_t>(row.U8(2)) << 8 | row.U8(3);
            return true;
        }
    }
    return false;
}

} // namespace

SpeechBD::SpeechBD(ScreenBoardManager& kOwner, int iCell, BoardPage* pkPage,
                   platform::TextBitmap* pkStaging)
    : m_kOwner(kOwner), m_iCell(iCell), m_pkPage(pkPage), m_pkStaging(pkStaging) {
    m_spQuad = MakeCellQuad(m_pkPage, CellX(), CellY(), kCellWidth, kCellHeight);
}

SpeechBD::~SpeechBD() {
    DetachBoardQuad(m_spQuad);
}

void SpeechBD::SetTextColor(std::uint8_t ucColour) {
    ChatColourRgb(ucColour, m_uiTextRgb);
}

void SpeechBD::SetFrameColor(std::uint8_t ucColour) {
    ChatColourRgb(ucColour, m_uiFrameRgb);
}

void SpeechBD::SetText(std::string_view kText, const BoardFont& kFont) {
    if (kText.empty()) {
        m_kText.clear();
        m_kLayout = Layout{};
        return;
    }
    m_kText.assign(kText);
    // Under this state the player cannot read what others say.
    if (g_pkMainChar && g_pkMainChar->GetSumB() > 0) {
        std::fill(m_kText.begin(), m_kText.end(), ' ');
    }
    m_kLayout = BoardBox::LayOut(m_kText, kFont, kCellWidth, kLineWidth, false);
    if (!m_pkPage || !m_pkStaging) {
        return;
    }
    // The frame is told from the words by its colour: words in the frame's colour would
    // be taken for frame, so they are drawn in black and recoloured.
    std::uint32_t frame = m_uiFrameRgb & 0x00FFFFFF;
    if (frame == kTextStaging || frame == BoardBox::kKeyPixel || frame == BoardBox::kShadowPixel) {
        frame ^= 0x000001;
    }
    BoardBox::Draw(*m_pkStaging, kCellWidth, kCellHeight, m_kLayout, m_kText, kFont, frame,
                   kTextStaging);
    const std::uint32_t text = 0xFF000000 | m_uiTextRgb;
    BoardBox::Compose(*m_pkStaging, kCellWidth, kCellHeight, m_kLayout, m_kTexels,
                      [frame, text](std::uint32_t pixel) {
                          return pixel == frame ? 0xFF000000 | pixel : text;
                      });
    m_pkPage->WriteRect(CellX(), CellY(), kCellWidth, kCellHeight, m_kTexels.data());
}

bool SpeechBD::IsAlive(float fTime) const {
    return m_bAlive && fTime - m_fCreationTime <= m_fLifetime;
}

void SpeechBD::Update(float fTime, const NiCamera* pkCamera) {
    const BoardAnchor anchor = ProjectOverChar(m_kOwner, m_usHandle, pkCamera);
    if (anchor.m_eState == BoardAnchor::kGone) {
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
    const bool guild = anchor.m_pkChar->GetGuildId() != 0;
    const NiPoint3& screen = anchor.m_kScreen;
    m_kScreen = NiPoint3(screen.x - kSpeechOffsetX, screen.y - kSpeechOffsetY, screen.z);
    if (guild) {
        m_kScreen.y -= kGuildLift;
    }
    if (m_kOwner.GetBoardStyle() == ScreenBoardManager::kLargeStyle) {
        const float r = std::min((pkCamera->GetWorldLocation() - anchor.m_kWorld).Length() /
                                     kLargeLiftDistance,
                                 kMaxLiftRatio);
        m_kScreen.y -= (1.0f - r) * (guild ? kLargeGuildLift : kLargeLift);
    }
    m_kScreen.x = std::floor(m_kScreen.x);
    m_kScreen.y = std::floor(m_kScreen.y);
    m_bShown = true;
    PlaceBoardQuad(m_spQuad, m_kScreen.x, m_kScreen.y, fTime);
}

/*
 * Builds a small kill counter from three child controls and keeps its text in step with two
 * numbers. Create makes the children and fails when one of them is missing. Setup picks the
 * monster, zeroes the count and sets the target, and AddKill then raises the count up to it. Both
 * end in ShowCount, which writes the text. Setup has to come first: with the initial target of 0,
 * AddKill can't move the count.
 */
#include "windows/quest/MobKillCountWin.h"

#include "actors/PortraitCache.h"
#include "engine/core/NiSceneHelpers.h"
#include "ui/FontSlots.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

namespace {

constexpr int kCountAlign = 5;
constexpr float kCountBoxAlpha = 0.5f;

} // namespace

MobKillCountWin* MobKillCountWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MobKillCountWin>(pkOwner);
}

bool MobKillCountWin::Create(IDirectMessenger* pkOwner) {
    if (!CreateEmpty(0, 0, nullptr, pkOwner, "MobKillCountWin", 0)) {
        return false;
    }
    NiSourceTexturePtr spTexture = CreateSolidColorTexture(0, 0, 0, 255);
    m_pkBox = spTexture ? RkWinSpr::NewFromTexture(spTexture, kBoxX, kBoxY, kBoxWidth, kBoxHeight,
                                                   this, nullptr, 0)
                        : nullptr;
    m_pkCountText = RkWinText::New(kBoxX, kBoxY, kBoxWidth, kBoxHeight, GetFontByIndex(kFontSlot),
                                   this, nullptr, 0);
    // Made from the picture of mob 0 (usually the no-portrait picture); each Setup puts
    // the counted monster's picture in.
    auto* pkPortrait = NiDynamicCast<NiSourceTexture>(GetMobPortraitTexture(0));
    m_pkPortrait = pkPortrait ? RkWinSpr::NewFromTexture(pkPortrait, 0, 0,
                                                         static_cast<std::int32_t>(pkPortrait->GetWidth()),
                                                         static_cast<std::int32_t>(pkPortrait->GetHeight()),
                                                         this, nullptr, 0)
                              : nullptr;
    if (!m_pkBox || !m_pkCountText || !m_pkPortrait) {
        return false;
    }
    m_pkPortrait->Enable(false);
    m_pkBox->SetAlpha(kCountBoxAlpha);
    m_pkBox->Enable(false);
    m_pkCountText->SetAlign(kCountAlign);
    m_pkCountText->Enable(false);
    // The window ends where the box ends: 20 + 100 = 120 wide and 5 + 30 = 35 high. A larger
    // portrait isn't counted in.
    SetWidth(kBoxX + kBoxWidth);
    SetHeight(kBoxY + kBoxHeight);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    return true;
}

void MobKillCountWin::Setup(std::uint32_t uiMobId, std::uint32_t uiTarget) {
    m_uiMobId = uiMobId;
    // The picture is looked up by the low 16 bits of the id, while m_uiMobId keeps all 32. Without
    // a picture the sprite keeps the one it has, and the count still starts again.
    if (NiTexture* pkPicture = GetMobPortraitTexture(static_cast<std::uint16_t>(uiMobId)); pkPicture && m_pkPortrait) {
        m_pkPortrait->SetSprTexture(pkPicture);
        // The no-portrait picture the sprite was made from may be of another size (the
        // 1 x 1 blank when even that file is missing): the monster's shows at its own.
        if (pkPicture->GetWidth() && pkPicture->GetHeight()) {
            m_pkPortrait->SetSprWidth(pkPicture->GetWidth());
            m_pkPortrait->SetSprHeight(pkPicture->GetHeight());
        }
    }
    m_uiCount = 0;
    m_uiTarget = uiTarget;
    ShowCount();
}

void MobKillCountWin::AddKill() {
    // With a target of 3, a fourth kill leaves "(3 / 3)". IsComplete tests for equality, so it
    // stays true only because the count stops here.
    if (m_uiCount < m_uiTarget) {
        ++m_uiCount;
    }
    ShowCount();
}

const char* MobKillCountWin::GetCountText() const {
    return m_pkCountText ? m_pkCountText->GetText() : nullptr;
}

void MobKillCountWin::ShowCount() {
    if (m_pkCountText) {
        m_pkCountText->SetTextFormat("(%d / %d)", static_cast<int>(m_uiCount),
                                     static_cast<int>(m_uiTarget));
    }
}

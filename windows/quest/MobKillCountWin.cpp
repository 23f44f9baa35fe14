#include "windows/quest/MobKillCountWin.h"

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
    if (!m_pkBox || !m_pkCountText) {
        return false;
    }
    m_pkBox->SetAlpha(kCountBoxAlpha);
    m_pkBox->Enable(false);
    m_pkCountText->SetAlign(kCountAlign);
    m_pkCountText->Enable(false);
    SetWidth(kBoxX + kBoxWidth);
    SetHeight(kBoxY + kBoxHeight);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, kPlaceX, kPlaceY);
    return true;
}

void MobKillCountWin::Setup(std::uint32_t uiMobId, std::uint32_t uiTarget) {
    m_uiMobId = uiMobId;
    m_uiCount = 0;
    m_uiTarget = uiTarget;
    ShowCount();
}

void MobKillCountWin::AddKill() {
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

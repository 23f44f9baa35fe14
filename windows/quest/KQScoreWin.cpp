/*
 * Builds a small frame from a layout file and shows two numbers in it, one per side. Create loads
 * the layout, makes the frame at the Panel01 node, then places sprites and texts at other named
 * nodes, taking off the frame's own corner because children are placed relative to it. It keeps
 * pointers to the two number texts; SetScores passes each value to SetScore, which writes into
 * them. ReleaseScoreTexts drops those pointers, after which writes do nothing and reads give an
 * empty string.
 */
#include "windows/quest/KQScoreWin.h"

#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <string>

namespace {

constexpr std::uint32_t kScoreThemeTexture = 19;
constexpr int kScoreAlign = 5;
constexpr int kScoreFont = 1;

const NiColorA kHeaderYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kSideColours[KQScoreWin::kSides] = {NiColorA(1.0f, 0.0f, 0.0f, 1.0f),
                                                   NiColorA(0.565f, 0.784f, 1.0f, 1.0f)};

// A disabled text over the node's rectangle, relative to the frame.
RkWinText* ScoreText(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, const char* pcText,
                     const NiColorA& kColour, RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // A missing node gives null, which Create turns into a failed build.
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // With the frame at x 100, a node at x 110 lands at 10. The size is raised to at least 1 by 1,
    // since a negative extent would become a huge number in the unsigned cast.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kScoreFont),
                                       pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kScoreAlign);
        pkText->SetColor(kColour);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

} // namespace

KQScoreWin* KQScoreWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<KQScoreWin>(pkOwner);
}

bool KQScoreWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "KQScoreWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // The first entry spells out the pair type so that the rest of the list can be plain braces.
    for (const auto& [pcNode, pkTheme] : {std::pair<const char*, NiSourceTexture*>{"Theme", GetInterfaceTexture(kScoreThemeTexture)},
                                          {"Panel02", nullptr},
                                          {"GuildName01", nullptr},
                                          {"GuildName02", nullptr}}) {
        RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, pkTheme);
        if (!pkSprite) {
            return false;
        }
        pkSprite->Enable(false);
    }
    if (!ScoreText(spLayout, "Text01", fx, fy, "Team", kHeaderYellow, this) ||
        !ScoreText(spLayout, "Text02", fx, fy, "Score", kHeaderYellow, this)) {
        return false;
    }
    m_apScores[0] = ScoreText(spLayout, "Score01", fx, fy, "", kSideColours[0], this);
    m_apScores[1] = ScoreText(spLayout, "Score02", fx, fy, "", kSideColours[1], this);
    if (!m_apScores[0] || !m_apScores[1]) {
        return false;
    }
    // At the right edge, halfway down.
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 0.5f);
    return true;
}

void KQScoreWin::ReleaseScoreTexts() {
    // Only the pointers are forgotten; nothing is deleted here.
    m_apScores.fill(nullptr);
}

void KQScoreWin::SetScore(int iSide, std::int32_t iValue) {
    // The range is checked before the cast, because -1 as a size_t would index far outside the
    // array.
    if (iSide < 0 || iSide >= kSides) {
        return;
    }
    if (RkWinText* pkText = m_apScores[static_cast<std::size_t>(iSide)]) {
        pkText->SetText(std::to_string(iValue).c_str());
    }
}

void KQScoreWin::SetScores(std::int32_t iSide0, std::int32_t iSide1) {
    SetScore(0, iSide0);
    SetScore(1, iSide1);
}

const char* KQScoreWin::GetScoreText(int iSide) const {
    if (iSide < 0 || iSide >= kSides || !m_apScores[static_cast<std::size_t>(iSide)]) {
        return "";
    }
    return m_apScores[static_cast<std::size_t>(iSide)]->GetText();
}

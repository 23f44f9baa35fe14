/*
 * Shows the score board of a two-team round from pictures placed by the layout. Create loads a
 * full set of digit and flag sprites for both teams, and the setters only show or hide them, so no
 * picture is made later. ShowTeamScore drives the setters from one message. The round mark gates
 * the flags and the round text, so it has to be set before the flags. Methods that change the
 * board rely on Create having succeeded, since they use the sprites without testing for null.
 */
#include "windows/quest/KDTeamScoreWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kFrameTexture = 4;
constexpr int kScoreAlignCentre = 1;

// The team's pictures: team 0 is always "Red", team 1 "Blue".
const char* TeamName(int iTeam) {
    return iTeam == 0 ? "Red" : "Blue";
}

// The round text of the data formats the round; a conversion it has beyond the round
// prints literally.
std::string RoundText(int iRound) {
    const char* format = TextData3::GetText(KDTeamScoreWin::kRoundText);
    // A missing or empty format falls back to the plain number.
    return FormatChecked(format && *format ? format : "%d", {iRound});
}

} // namespace

KDTeamScoreWin* KDTeamScoreWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<KDTeamScoreWin>(pkOwner);
}

bool KDTeamScoreWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "KDTeamScoreWin",
                               GetInterfaceTexture(kFrameTexture))) {
        return false;
    }
    RkWinSpr* theme = AddLayoutSprite(spLayout, "Theme", 0);
    RkWinSpr* panel = AddLayoutSprite(spLayout, "Panel00", 0);
    if (!theme || !panel) {
        return false;
    }
    panel->Enable(false);
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // Both rectangles are needed because layout positions are turned into positions inside the
    // frame.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !GetLayoutNodeRect(spLayout, "TextRound", x, y, w, h)) {
        return false;
    }
    // The frame's corner is subtracted: a text node at 340 in a frame at 300 lands at 40. Sizes
    // are raised to at least 1 before the unsigned cast.
    m_pkRoundText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                   static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(0),
                                   this, nullptr, 0);
    // The result line starts at the frame's corner and is given the frame's whole size, so its
    // alignment centres it across the board.
    m_pkResultText = RkWinText::New(0, 0, static_cast<std::uint32_t>(std::max(fw, 1)),
                                    static_cast<std::uint32_t>(std::max(fh, 1)), GetFontByIndex(0),
                                    this, nullptr, 0);
    if (!m_pkRoundText || !m_pkResultText) {
        return false;
    }
    m_pkRoundText->SetAlign(kScoreAlignCentre);
    m_pkRoundText->SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    m_pkRoundText->SetText(RoundText(1).c_str());
    m_pkRoundText->Enable(false);
    m_pkResultText->SetAlign(kScoreAlignCentre);
    m_pkResultText->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    m_pkResultText->SetText(TextData3::GetText(kResultText));
    m_pkResultText->Enable(false);
    for (int team = 0; team < 2; ++team) {
        const auto t = static_cast<std::size_t>(team);
        for (int n = 0; n < kDigitCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            // For team 0 and digit 3 the names are "RedOneNum3" and "RedTenNum3". The ten pictures
            // of a place are separate sprites, one of which is shown at a time.
            const std::string ones = std::string(TeamName(team)) + "OneNum" + std::to_string(n);
            const std::string tens = std::string(TeamName(team)) + "TenNum" + std::to_string(n);
            m_aapOnes[t][i] = AddLayoutSprite(spLayout, ones.c_str(), 0);
            m_aapTens[t][i] = AddLayoutSprite(spLayout, tens.c_str(), 0);
            // One missing picture fails the whole window, because SetScore and Reset call through
            // these pointers unchecked.
            if (!m_aapOnes[t][i] || !m_aapTens[t][i]) {
                return false;
            }
            m_aapOnes[t][i]->Enable(false);
            m_aapTens[t][i]->Enable(false);
        }
        for (int n = 0; n < kFlagCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            // Flags count from 0, so team 1 uses "BlueFlag00" to "BlueFlag04".
            const std::string flag = std::string(TeamName(team)) + "Flag0" + std::to_string(n);
            m_aapFlags[t][i] = AddLayoutSprite(spLayout, flag.c_str(), 0);
            if (!m_aapFlags[t][i]) {
                return false;
            }
            m_aapFlags[t][i]->Enable(false);
        }
    }
    // Can run only after the texts and sprites all exist, as it touches each digit, each flag and
    // the round text.
    Reset();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.0f);
    return true;
}

void KDTeamScoreWin::SetScore(int iTeam, int iScore) {
    if (!ValidTeam(iTeam)) {
        return;
    }
    // The clamp keeps both digits within 0 to 9: 120 is shown as 99 and a negative score as 00.
    const int score = std::clamp(iScore, 0, kMaxScore);
    const auto t = static_cast<std::size_t>(iTeam);
    for (int n = 0; n < kDigitCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Each picture is shown or hidden by its own test, so the old digit goes as the new one
        // comes. A score of 47 shows ones picture 7 and tens picture 4; a score of 5 shows 0 in
        // the tens.
        m_aapOnes[t][i]->Show(score % 10 == n);
        m_aapTens[t][i]->Show(score / 10 == n);
    }
}

void KDTeamScoreWin::SetFlags(int iTeam, int iCount) {
    // With the mark off the count is dropped, not remembered for later.
    if (!m_bRoundMark || !ValidTeam(iTeam)) {
        return;
    }
    const auto t = static_cast<std::size_t>(iTeam);
    for (int n = 0; n < kFlagCount; ++n) {
        // A count of 3 shows flags 0, 1 and 2. A count of 0 or less hides them all, and one above
        // kFlagCount simply shows all five.
        m_aapFlags[t][static_cast<std::size_t>(n)]->Show(n < iCount);
    }
}

void KDTeamScoreWin::SetRoundMark(bool bMark) {
    m_bRoundMark = bMark;
    m_pkRoundText->Show(bMark);
    // Turning the mark off hides both teams' flags. Turning it on brings back the round text but
    // no flags; those wait for the next SetFlags.
    if (!bMark) {
        for (auto& flags : m_aapFlags) {
            for (RkWinSpr* flag : flags) {
                flag->Show(false);
            }
        }
    }
}

void KDTeamScoreWin::SetRound(int iRound) {
    // Only the upper end is limited: round 12 is shown as 9, while smaller values pass through
    // unchanged.
    m_pkRoundText->SetText(RoundText(std::min(iRound, kMaxRound)).c_str());
}

void KDTeamScoreWin::SetResultText(const char* pcText) {
    m_pkResultText->SetText(pcText ? pcText : "");
}

void KDTeamScoreWin::ShowTeamScore(const KingdomQuestTeamScore& kScore) {
    // Must come first, since SetFlags ignores its count while the mark is off.
    SetRoundMark(kScore.m_bRoundMark);
    for (int iTeam = 0; iTeam < 2; ++iTeam) {
        SetScore(iTeam, kScore.m_aiScores[iTeam]);
        SetFlags(iTeam, kScore.m_aiFlags[iTeam]);
    }
    // A message without a round or a result line leaves the one already on the board.
    if (kScore.m_iRound != KingdomQuestTeamScore::kNoRound) {
        SetRound(kScore.m_iRound);
    }
    if (kScore.m_pcResult) {
        SetResultText(kScore.m_pcResult);
    }
}

// Hides all digits, so neither team shows even a zero until SetScore runs. The result line is not
// touched.
void KDTeamScoreWin::Reset() {
    for (int team = 0; team < 2; ++team) {
        const auto t = static_cast<std::size_t>(team);
        for (RkWinSpr* digit : m_aapOnes[t]) {
            digit->Show(false);
        }
        for (RkWinSpr* digit : m_aapTens[t]) {
            digit->Show(false);
        }
    }
    // Also hides the flags and the round text, so the round 1 set next stays unseen until the mark
    // is turned on.
    SetRoundMark(false);
    SetRound(1);
}

bool KDTeamScoreWin::IsOnesShown(int iTeam, int iDigit) const {
    // The range tests come before the array access and stop it for a bad team or digit, which
    // simply counts as not shown.
    return ValidTeam(iTeam) && iDigit >= 0 && iDigit < kDigitCount &&
           m_aapOnes[static_cast<std::size_t>(iTeam)][static_cast<std::size_t>(iDigit)]->IsShown();
}

bool KDTeamScoreWin::IsTensShown(int iTeam, int iDigit) const {
    return ValidTeam(iTeam) && iDigit >= 0 && iDigit < kDigitCount &&
           m_aapTens[static_cast<std::size_t>(iTeam)][static_cast<std::size_t>(iDigit)]->IsShown();
}

bool KDTeamScoreWin::IsFlagShown(int iTeam, int iFlag) const {
    return ValidTeam(iTeam) && iFlag >= 0 && iFlag < kFlagCount &&
           m_aapFlags[static_cast<std::size_t>(iTeam)][static_cast<std::size_t>(iFlag)]->IsShown();
}

const char* KDTeamScoreWin::GetRoundText() const {
    // Gives an empty string while the round text has not been made.
    return m_pkRoundText ? m_pkRoundText->GetText() : "";
}

/*
 * Builds a card window from a layout file, fills it from the data tables and runs two timed
 * effects over it through one white overlay. ShowCard clears the window and fills it again by card
 * id; the roll draws its random cards through the same method, with m_bRolling keeping them out of
 * the stored id, serial and stars. Update turns the frame time into a step and passes it to
 * StepRoll and then StepFlash. m_fWhiteWait joins the two effects: it starts when the roll has
 * turned white and runs until StartFlash stops it or the wait runs out, which resets and closes
 * the window.
 */
#include "windows/quest/CollectCardWin.h"

#include "app/GameFrameClock.h"
#include "app/ResourcePaths.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectTables.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCardLayoutFile = "Game\\Collect_BCard.nif";
constexpr const char* kCardFirstPicture = "Collect\\Max\\AncientStonie01.png";
// The order matters: a monster's attack type is used directly as the index here, and
// kCardAttackTips runs parallel to this list. The monster type names and tips below are paired in
// the same way.
constexpr const char* kCardAttackNodes[5] = {"AT_Normal", "AT_Chief", "AT_Boss", "AT_Hero", "AT_Elite"};
constexpr const char* kCardMonsterNodes[6] = {"MT_Human", "MT_Magiclife", "MT_Spirit",
                                              "MT_Beast", "MT_Elemental", "MT_Undead"};
constexpr std::uint32_t kCardAttackTips[5] = {0x023B3846, 0xFB2A3C41, 0xF0003D4D, 0xE606394C, 0xFF2B4B41};
constexpr std::uint32_t kCardMonsterTips[6] = {0xA9F5E9F8, 0xE134373B, 0xF8FBFAF4,
                                               0x99F5FBEC, 0xEE353644, 0xE6F5EDEF};
constexpr std::uint32_t kCardGroupText2 = 0xFEAD796C;
// MobInfo: inx name, attack type, monster type.
constexpr std::size_t kCardMobNameAt = 2;
constexpr std::size_t kCardMobNameSize = 32;
constexpr std::size_t kCardMobAttackAt = 95;
constexpr std::size_t kCardMobKindAt = 99;

// Layout parts may be null, so the show and hide calls for backs, stars and icons go through this
// check.
void ShowSprite(RkWinSpr* pkSprite, bool bShow) {
    if (pkSprite) {
        pkSprite->Show(bShow);
    }
}

} // namespace

CollectCardWin::CollectCardWin() = default;
CollectCardWin::~CollectCardWin() = default;

CollectCardWin* CollectCardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CollectCardWin>(pkOwner);
}

// Fails when the first picture, the layout, its Frame node or the window frame itself is not
// available. Parts created after that are optional: a missing one stays null and is checked for at
// each use.
bool CollectCardWin::Create(IDirectMessenger* pkOwner) {
    m_spPicture = ReadPictureFile(std::string(GetMenuResourcePath()) + kCardFirstPicture);
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!m_spPicture || !LoadLayout(kCardLayoutFile, spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh)) {
        return false;
    }
    RkSprDataPtr spData = CreateSprDataFromTexture(m_spPicture, false, 0, 0, static_cast<std::int32_t>(m_spPicture->GetWidth()),
                                                   static_cast<std::int32_t>(m_spPicture->GetHeight()));
    if (!spData || !CreateFrame(0, 0, spData, nullptr, pkOwner, "CollectCardWin", 0)) {
        return false;
    }
    // The window was created at the size of the picture; from here on it takes the size of the
    // layout's Frame node.
    SetSprWidth(static_cast<std::uint32_t>(fw));
    SetSprHeight(static_cast<std::uint32_t>(fh));
    SetWidth(static_cast<std::uint32_t>(fw));
    SetHeight(static_cast<std::uint32_t>(fh));
    const CollectOrigin kAt{spLayout, fx, fy};
    CollectSprite(kAt, "Panel01", this);
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        char acBack[16], acCard[16];
        std::snprintf(acBack, sizeof(acBack), "%sCardBack", kCollectGradeLetters[g]);
        std::snprintf(acCard, sizeof(acCard), "%sCard", kCollectGradeLetters[g]);
        m_apkBacks[g] = CollectSprite(kAt, acBack, this);
        std::int32_t bx = 0, by = 0;
        if (m_apkBacks[g] && CollectNodePos(spLayout, acBack, bx, by)) {
            // The card sprite is a child of its back, so it is placed against the back's own
            // layout position and not against the frame's.
            CollectSprite(CollectOrigin{spLayout, bx, by}, acCard, m_apkBacks[g]);
            m_apkBacks[g]->Show(false);
        }
    }
    for (std::uint32_t i = 0; i < kMaxStars; ++i) {
        char acStar[16];
        // Node names count from 1: index 0 gives Star01 and index 8 gives Star09.
        std::snprintf(acStar, sizeof(acStar), "Star%02u", i + 1);
        m_apkStars[i] = CollectSprite(kAt, acStar, this);
    }
    m_pkSerial = CollectNodeText(kAt, "SerialNumber", this, 0, 4, "");
    for (std::uint32_t i = 0; i < 5; ++i) {
        m_apkAttack[i] = CollectSprite(kAt, kCardAttackNodes[i], this, true);
        if (m_apkAttack[i]) {
            m_apkAttack[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkAttack[i]->SetTooltipText(TextData::GetText(kCardAttackTips[i]));
        }
    }
    for (std::uint32_t i = 0; i < 6; ++i) {
        m_apkMonster[i] = CollectSprite(kAt, kCardMonsterNodes[i], this, true);
        if (m_apkMonster[i]) {
            m_apkMonster[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkMonster[i]->SetTooltipText(TextData::GetText(kCardMonsterTips[i]));
        }
    }
    m_pkUnidentified = CollectSprite(kAt, "Unidentified", this);
    if (NiSourceTexture* pkWhite = CreateSolidColorTexture(255, 255, 255, 255)) {
        m_pkOverlay = RkWinSpr::NewFromTexture(pkWhite, 0, 0, fw, fh, this, "Overlay", 0);
        if (m_pkOverlay) {
            m_pkOverlay->Enable(false);
        }
    }
    SetOverlay(0.0f);
    m_pkTitle = CollectNodeText(kAt, "Title", this, 0, 5, "");
    m_pkDesc = CollectNodeText(kAt, "Text", this, 0, 5, "");
    ClearCard();
    CenterOnScreen(this);
    return true;
}

// The alpha is stored even when there is no overlay sprite, because the roll and flash steps read
// m_fOverlayAlpha to know when they are done.
void CollectCardWin::SetOverlay(float fAlpha) {
    m_fOverlayAlpha = fAlpha;
    if (m_pkOverlay) {
        m_pkOverlay->SetAlpha(fAlpha);
    }
}

// The result is stored whatever it is, so a picture that could not be read is not tried again for
// that id. The path matters only on the first call for an id.
NiSourceTexture* CollectCardWin::Picture(std::uint32_t uiCardId, const std::string& kPath) {
    auto it = m_kPictures.find(uiCardId);
    if (it == m_kPictures.end()) {
        ++m_uiPictureLoads;
        it = m_kPictures.emplace(uiCardId, ReadPictureFile(kPath)).first;
    }
    return it->second;
}

// Leaves the window's picture, the m_pkUnidentified sprite and the stored id, serial and stars as
// they are. ShowCard sets that sprite itself on each path that follows the clear.
void CollectCardWin::ClearCard() {
    if (m_pkTitle) {
        m_pkTitle->SetText("");
    }
    if (m_pkSerial) {
        m_pkSerial->SetText("");
    }
    if (m_pkDesc) {
        m_pkDesc->SetText("");
    }
    for (RkWinSpr* pkSprite : m_apkBacks) {
        ShowSprite(pkSprite, false);
    }
    for (RkWinSpr* pkSprite : m_apkStars) {
        ShowSprite(pkSprite, false);
    }
    for (RkWinSpr* pkSprite : m_apkAttack) {
        ShowSprite(pkSprite, false);
    }
    for (RkWinSpr* pkSprite : m_apkMonster) {
        ShowSprite(pkSprite, false);
    }
    m_uiShownStars = 0;
    m_bUnidentifiedShown = false;
}

void CollectCardWin::ShowCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial,
                              bool bUnidentified) {
    if (!m_bRolling && !m_bFlashing && IsShowingCard(uiCardId, uiSerial)) {
        return;
    }
    ClearCard();
    // Rolled cards arrive with serial 0 and no stars; storing them would overwrite the card the
    // window stands for.
    if (!m_bRolling) {
        m_uiCardId = uiCardId;
        m_uiSerial = uiSerial;
        m_uiStars = uiStars;
    }
    const DataRow kCard = FindCollectCard(uiCardId);
    const DataRow kView = kCard ? FindCollectCardView(uiCardId) : DataRow();
    // An id without a card row or without a view row ends here with the texts empty, and the
    // picture set earlier stays.
    if (!kView) {
        ShowSprite(m_pkUnidentified, false);
        return;
    }
    if (m_pkTitle) {
        m_pkTitle->SetText(
            std::string(kView.Text(CollectCardViewRow::kNameAt, CollectCardViewRow::kNameSize)).c_str());
    }
    m_bUnidentifiedShown = bUnidentified;
    ShowSprite(m_pkUnidentified, bUnidentified);
    // An unidentified card shows its title and the text of its card group, then stops: picture,
    // back, type icons, serial and stars are not set, so nothing more of the card is given away.
    if (bUnidentified) {
        const DataRow kGroup = FindCollectCardGroupDesc(kCard.U32(CollectCardRow::kGroupAt));
        const std::string kText = FormatChecked(
            TextData2::GetText(kCardGroupText2),
            {FormatArg(kGroup.Text(CollectGroupRow::kTextAt, CollectGroupRow::kTextSize))});
        if (m_pkDesc) {
            m_pkDesc->SetText(CollectWrapText(m_pkDesc, kText.c_str(), static_cast<std::uint32_t>(m_pkDesc->GetWidth())).c_str());
        }
        return;
    }
    if (NiSourceTexture* pkPicture = Picture(uiCardId, CollectPicturePath(kView, true))) {
        SetSprTexture(pkPicture);
        m_uiPictureCard = uiCardId;
    }
    const std::uint32_t uiGrade = kCard.U32(CollectCardRow::kGradeAt);
    if (uiGrade < kCollectGradeCount) {
        ShowSprite(m_apkBacks[uiGrade], true);
    }
    const std::string_view kMob = kView.Text(CollectCardViewRow::kMobAt, CollectCardViewRow::kMobSize);
    // The view row names its monster by text, so the monster's row is found by comparing names.
    // Without a match, or with a type beyond the icon arrays, the icons stay hidden as ClearCard
    // left them.
    if (const DataRow kMobRow = FirstTableRow<MobInfoTab>(
            [kMob](const DataRow& kRow) { return kRow.Text(kCardMobNameAt, kCardMobNameSize) == kMob; })) {
        const std::uint32_t uiAttack = kMobRow.U32(kCardMobAttackAt);
        const std::uint32_t uiKind = kMobRow.U32(kCardMobKindAt);
        if (uiAttack < m_apkAttack.size()) {
            ShowSprite(m_apkAttack[uiAttack], true);
        }
        if (uiKind < m_apkMonster.size()) {
            ShowSprite(m_apkMonster[uiKind], true);
        }
    }
    if (!m_bRolling) {
        if (m_pkSerial && uiGrade < kCollectGradeCount) {
            m_pkSerial->SetText(FormatCollectSerialLine(kView, uiGrade, uiSerial).c_str());
        }
        // Limits the loop to the star sprites there are: 12 stars draw 9, while m_uiStars keeps
        // 12.
        m_uiShownStars = std::min(uiStars, kMaxStars);
        for (std::uint32_t i = 0; i < m_uiShownStars; ++i) {
            ShowSprite(m_apkStars[i], true);
        }
    }
    if (m_pkDesc) {
        const std::string kDesc(kView.Text(CollectCardViewRow::kDescAt, CollectCardViewRow::kDescSize));
        m_pkDesc->SetText(
            CollectWrapText(m_pkDesc, kDesc.c_str(), static_cast<std::uint32_t>(m_pkDesc->GetWidth())).c_str());
    }
}

void CollectCardWin::Reset() {
    ClearCard();
    m_fRollTime = 0.0f;
    m_fLastSwitch = 0.0f;
    m_bRolling = false;
    m_bFlashing = false;
    m_uiRollCard = 0;
    m_fWhiteWait = -1.0f;
    SetOverlay(0.0f);
    SetMovable(true);
}

std::uint32_t CollectCardWin::NextRollCard(std::uint32_t uiCurrent) {
    // At least 1, so that the modulo below never divides by zero. With an empty table the index is
    // 0, no row is found and the result is id 1.
    const std::uint32_t uiRows = std::max<std::uint32_t>(CollectCardRowCount(), 1);
    // The ids of the table's rows, drawn at random; never the same card twice in a row.
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(m_kRandom() % uiRows);
    const DataRow kRow = CollectCardRowAt(uiIndex);
    std::uint32_t uiNext = kRow ? kRow.U16(CollectCardRow::kIdAt) : uiIndex + 1;
    // A repeated id is replaced by that of the following row, wrapping at the end: with 10 rows, a
    // repeat at index 9 takes row 0.
    if (uiNext == uiCurrent && uiRows > 1) {
        const DataRow kAfter = CollectCardRowAt((uiIndex + 1) % uiRows);
        uiNext = kAfter ? kAfter.U16(CollectCardRow::kIdAt) : uiNext + 1;
    }
    return uiNext;
}

void CollectCardWin::StartRoll() {
    m_fRollTime = 0.0f;
    m_bRolling = true;
    m_bFlashing = false;
    // StepRoll compares this with the time given to Update, so both must come from the same clock.
    // The first card appears once more than kSwitchSeconds have passed.
    m_fLastSwitch = g_fAppTime;
    SetOverlay(0.0f);
    m_uiRollCard = NextRollCard(0);
    SetMovable(false);
}

void CollectCardWin::StartFlash() {
    // Stops the wait for the reveal. If it kept running, Update would go on counting after the
    // fade and close the revealed card.
    m_fWhiteWait = -1.0f;
    m_bRolling = false;
    m_bFlashing = true;
    SetOverlay(1.0f);
    SetMovable(false);
}

bool CollectCardWin::IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const {
    return IsShown() && m_uiCardId == uiCardId && m_uiSerial == uiSerial;
}

bool CollectCardWin::IsRolling() {
    if (!IsShown()) {
        m_bRolling = false;
    }
    return m_bRolling;
}

bool CollectCardWin::IsFlashing() {
    if (!IsShown()) {
        m_bFlashing = false;
    }
    // The alpha test also covers the time between the end of the roll and the reveal, when neither
    // flag is set but the window is still white; IsBusy therefore stays true.
    return m_bFlashing || m_fOverlayAlpha > 0.0f;
}

void CollectCardWin::OnOpen() {
    // Removes white left over from an effect that was cut short, for example when the window was
    // hidden during a flash and IsFlashing dropped the flag.
    if (!m_bRolling && !m_bFlashing && m_fOverlayAlpha != 0.0f) {
        SetOverlay(0.0f);
    }
}

void CollectCardWin::StepRoll(float fNow, float fDt) {
    if (!m_bRolling) {
        return;
    }
    m_fRollTime += fDt;
    if (m_fRollTime > kRollSeconds) {
        // The white grows by 2 per second, so it takes half a second after the roll time: steps of
        // 0.25 s give 0.5 and then 1.0. Cards keep switching underneath until it is full.
        SetOverlay(std::min(1.0f, m_fOverlayAlpha + 2.0f * fDt));
        if (m_fOverlayAlpha >= 1.0f) {
            // The state is settled before the callbacks run, because they may start the flash.
            // Setting m_fWhiteWait afterwards would overwrite the -1 from StartFlash and restart
            // the wait.
            m_bRolling = false;
            m_fWhiteWait = 0.0f;
            if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
                pkGame->OnCollectCardRollFinished();
            }
            if (m_kRollFinished) {
                m_kRollFinished();
            }
            return;
        }
    }
    // At most one switch per step: with frames of 1/60 s the limit of 0.035 s is passed on the
    // third frame, at 0.05 s.
    if (fNow - m_fLastSwitch > kSwitchSeconds) {
        m_fLastSwitch = fNow;
        ShowCard(m_uiRollCard, 0, 0, false);
        m_uiRollCard = NextRollCard(m_uiRollCard);
    }
}

void CollectCardWin::StepFlash(float fDt) {
    if (!m_bFlashing) {
        return;
    }
    // Fades by 1 per second, so a full white is gone after one second; the window becomes movable
    // again only then.
    SetOverlay(std::max(0.0f, m_fOverlayAlpha - fDt));
    if (m_fOverlayAlpha <= 0.0f) {
        m_fRollTime = 0.0f;
        m_fLastSwitch = 0.0f;
        m_bFlashing = false;
        m_uiRollCard = 0;
        SetMovable(true);
    }
}

void CollectCardWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The step is 0 on the first update, when m_fLastUpdate is still -1, and when the clock goes
    // back: 5.0 to 5.25 gives 0.25, 5.0 to 3.0 gives 0.
    const float fDt = m_fLastUpdate < 0.0f || fTime < m_fLastUpdate ? 0.0f : fTime - m_fLastUpdate;
    m_fLastUpdate = fTime;
    StepRoll(fTime, fDt);
    StepFlash(fDt);
    if (m_fWhiteWait >= 0.0f && !m_bRolling && !m_bFlashing) {
        m_fWhiteWait += fDt;
        if (m_fWhiteWait > kRevealWaitSeconds) {
            // Reset sets m_fWhiteWait back to -1, so the close event is posted once and not on
            // each later frame.
            Reset();
            PostEvent(this, EVENT_CLOSE, 0, 0);
        }
    }
}

void CollectCardWin::ProcessInput(bool& bTook) {
    // Buttons and mouse position are read before the base handler runs, so the click test works on
    // the state the frame started with.
    const bool bPressedNow = ms_kLButtonPressed.IsSet();
    const bool bReleasedNow = ms_kLButtonReleased.IsSet();
    const bool bInside = IsInside(ms_iMouseX, ms_iMouseY);
    RkWinFrame::ProcessInput(bTook);
    if (m_bRolling || !IsActive()) {
        // Drops a press already begun, so that a release after the roll or after the window
        // becomes active again does not count as a click.
        m_bPressed = false;
        return;
    }
    if (bPressedNow && bInside && !m_bPressed) {
        m_bPressed = true;
        // Stores the window's position, not the mouse's: pressed at 100, 80 and released with the
        // window at 103, 80 is a drag, and the window stays open.
        m_iPressX = GetX();
        m_iPressY = GetY();
    } else if (bReleasedNow && m_bPressed) {
        m_bPressed = false;
        // A click (the window did not move since the press) closes it; a drag moved it.
        if (GetX() == m_iPressX && GetY() == m_iPressY) {
            // With id and serial 0, IsShowingCard no longer matches this card, so a later ShowCard
            // for it draws it again instead of returning early.
            m_uiCardId = 0;
            m_uiSerial = 0;
            m_iPressX = m_iPressY = 0;
            PostEvent(this, EVENT_CLOSE, 0, 0);
        }
    }
}

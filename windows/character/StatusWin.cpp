/*
 * Runs the player's own status panel: gauges, level, name, experience, portrait, party crown and
 * the two recovery stones. Create builds the child windows from the layout and must succeed before
 * Update runs, since Update uses the level and name texts unchecked. Each frame Update compares a
 * snapshot of the character's values with the one last drawn and redraws the gauges only when they
 * differ; the other parts are refreshed every frame. A click on a stone passes through UseStone,
 * which merely checks and sends a request. The cooldown starts when StartHPStoneCooldown or
 * StartSPStoneCooldown is called.
 */
#include "windows/character/StatusWin.h"

#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "ui/CSpFont.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinCircleGauge.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UiServices.h"
#include "windows/character/HudGauge.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kStatusKeyLabelAlign = 8;
// The class group for which Create builds the LP variant of the panel instead of the SP one.
constexpr std::uint8_t kStatusLPClassLine = 26;

// Without an installed message handler the text is dropped silently.
void StatusSystemLine(const char* pcText) {
    if (const auto& show = GetUiServices().m_kShowSystemMessage) {
        show(pcText);
    }
}

} // namespace

// Null when the owner is missing or is not a GameFrameWork, so callers test the result before use.
GameFrameWork* StatusWin::OwnerGame() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

StatusWin* StatusWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<StatusWin>(pkOwner);
}

// Fails when the layout cannot be built or when one of the four texts checked at the end is
// missing. Other nodes may be absent: their pointers are tested before they are used directly
// here.
bool StatusWin::Create(IDirectMessenger* pkOwner) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Frame", "StatusWin", pkOwner)) {
        return false;
    }
    // Settled once from the account's class and decides which widgets exist. CurrentValues prefers
    // the class of the live character, so the two can differ later; RefreshBars allows for that.
    m_bLP = GetClassGroup(AccountCharData::Instance().GetClass()) == kStatusLPClassLine;
    kLayout.Sprite("EventPanel");
    kLayout.Sprite("Face_panel");
    m_pkPortrait = NewHudPortrait(kLayout, "FaceCut_Mask", 0);
    m_pkMonsterPortrait = kLayout.Sprite("FaceCut_Mon");
    ShowWin(m_pkMonsterPortrait, false);
    kLayout.m_kBuilder.CreateButSized(kPortraitCommand, "Panel01");
    m_pkCrown = kLayout.Sprite("Chief_Party");
    ShowWin(m_pkCrown, false);
    m_pkLevelText = kLayout.Text("Num_Level", 2, kHudAlignCentre, kHudWhite, 0, -2);
    m_pkNameText = kLayout.Text("CharName", 2, kHudAlignCentre, kHudWhite, 0, -2);
    for (int i = 0; i < kExpSegments; ++i) {
        char acNode[32];
        // Node names count from 1: i = 0 looks up "Exp01". A missing segment is skipped here and
        // in the later loops.
        std::snprintf(acNode, sizeof(acNode), "Exp%02d", i + 1);
        m_apExp[static_cast<std::size_t>(i)] = kLayout.Sprite(acNode, true);
        if (RkWinSpr* pkSegment = m_apExp[static_cast<std::size_t>(i)]) {
            pkSegment->SetTooltipWin(GetSharedTooltipWin());
            pkSegment->SetTooltipText("");
        }
    }
    m_pkExpCircle = NewHudCircle(kLayout, "Fill_Exp");
    kLayout.Sprite("Panel05");
    kLayout.Sprite("Panel03");
    (m_bLP ? m_pkLPGround : m_pkSPGround) = kLayout.Sprite(m_bLP ? "LPground" : "SPground");
    m_kSPStone.m_pkButton = kLayout.m_kBuilder.CreateButSized(kSPStoneCommand, "SP_Panel");
    if (m_kSPStone.m_pkButton) {
        m_kSPStone.m_pkButton->SetTooltipWin(GetSharedTooltipWin());
        m_kSPStone.m_pkButton->SetTooltipText(HudText(kSPStoneTip));
    }
    m_kSPStone.m_pkLight = kLayout.Sprite(m_bLP ? "LPLight" : "SPLight");
    // The LP variant gets neither a circle nor a count on this stone, which is why Update skips
    // UpdateStone for it and StartSPStoneCooldown leaves the circle alone.
    if (!m_bLP) {
        m_kSPStone.m_pkCircle = NewHudCircle(kLayout, "SPCoolTime");
        ShowWin(m_kSPStone.m_pkCircle, false);
        m_kSPStone.m_pkCount = kLayout.Text("SP_Panel", 3, kHudAlignCentre, kHudWhite);
    }
    kLayout.Sprite("Panel04");
    m_kHPStone.m_pkButton = kLayout.m_kBuilder.CreateButSized(kHPStoneCommand, "HP_Panel");
    if (m_kHPStone.m_pkButton) {
        m_kHPStone.m_pkButton->SetTooltipWin(GetSharedTooltipWin());
        m_kHPStone.m_pkButton->SetTooltipText(HudText(kHPStoneTip));
    }
    m_kHPStone.m_pkLight = kLayout.Sprite("HPLight");
    ShowWin(m_kHPStone.m_pkLight, false);
    m_kHPStone.m_pkCircle = NewHudCircle(kLayout, "HPCoolTime");
    ShowWin(m_kHPStone.m_pkCircle, false);
    m_kHPStone.m_pkCount = kLayout.Text("HP_Panel", 3, kHudAlignCentre, kHudWhite);
    m_pkHPStoneText = m_kHPStone.m_pkCount;
    // The count's layout position is remembered so that UpdateStone can put it back. The light
    // flips once per 0.5 interval, so a full on and off cycle takes 1.0.
    for (Stone* pkStone : {&m_kHPStone, &m_kSPStone}) {
        if (pkStone->m_pkCount) {
            pkStone->m_pkCount->GetPos(pkStone->m_iCountX, pkStone->m_iCountY);
        }
        pkStone->m_kBlink.m_fInterval = 0.5f;
    }
    kLayout.Sprite("Panel02");
    m_kSP.m_pkEndCap = kLayout.Bar("Fill_SP_03", RkWinBar::KEEP_LEFT);
    m_kSP.m_pkStartCap = kLayout.Bar("Fill_SP_01", RkWinBar::KEEP_LEFT);
    m_kHP.m_pkStartCap = kLayout.Bar("Fill_HP_01", RkWinBar::KEEP_LEFT);
    m_kHP.m_pkEndCap = kLayout.Bar("Fill_HP_03", RkWinBar::KEEP_LEFT);
    m_kSP.m_pkBar = m_pkSPBar = kLayout.Bar("Fill_SP_02", RkWinBar::KEEP_LEFT);
    m_kHP.m_pkBar = m_pkHPBar = kLayout.Bar("Fill_HP_02", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkEndCap = kLayout.Bar("Fill_LP_03", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkStartCap = kLayout.Bar("Fill_LP_01", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkBar = m_pkLPBar = kLayout.Bar("Fill_LP_02", RkWinBar::KEEP_LEFT);
    for (const Gauge* pkGauge : {&m_kHP, &m_kSP, &m_kLP}) {
        ShowWin(pkGauge->m_pkStartCap, false);
        ShowWin(pkGauge->m_pkEndCap, false);
    }
    // The SP and LP texts share one node and would overlap, so RefreshBars shows just one of them
    // at a time.
    m_pkSPText = kLayout.Text("Num_SP", 2, kHudAlignCentre, kHudYellow);
    m_pkLPText = kLayout.Text("Num_SP", 2, kHudAlignCentre, kHudLPColour);
    m_pkHPText = kLayout.Text("Num_HP", 2, kHudAlignCentre, kHudYellow);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // Both reminder texts are placed relative to the HP stone and exist only if its node does. The
    // second one starts at the stone's right edge and is at least 120 wide: a node 40 wide still
    // gives 120, one 150 wide gives 150.
    if (kLayout.NodeRect("HP_Panel", x, y, w, h)) {
        m_pkKeyLabel = NewHudText(this, x, y, w, h, 6, kStatusKeyLabelAlign, kHudGreen);
        m_pkReminderText = NewHudText(this, x + w, y, std::max(w, 120), h, 8, kStatusKeyLabelAlign, kHudYellow,
                                      HudText2(kReminderText2));
        ShowWin(m_pkKeyLabel, false);
        ShowWin(m_pkReminderText, false);
    }
    m_kReminderTimer.m_fInterval = 1.0f;
    if (!m_pkLevelText || !m_pkNameText || !m_pkSPText || !m_pkHPText) {
        return false;
    }
    // Also stores the first snapshot, so the next Update redraws the gauges only if a value has
    // changed since.
    RefreshBars();
    return true;
}

// The start cap shows for a value above zero, the end cap only for a full gauge: 0 of 100 shows
// neither, 50 of 100 the start cap, 100 of 100 both.
void StatusWin::SetCaps(const Gauge& kGauge, std::uint32_t uiValue, std::uint32_t uiMax) {
    ShowWin(kGauge.m_pkStartCap, uiValue > 0);
    ShowWin(kGauge.m_pkEndCap, uiValue == uiMax);
}

// Showing a gauge shows both caps whatever its value, so SetCaps has to run afterwards to hide
// those that do not apply. The caps are also disabled, while the bar's enabled state is left
// alone.
void StatusWin::ShowGauge(const Gauge& kGauge, bool bShow) {
    for (RkWin* pkWin : {static_cast<RkWin*>(kGauge.m_pkBar), static_cast<RkWin*>(kGauge.m_pkStartCap),
                         static_cast<RkWin*>(kGauge.m_pkEndCap)}) {
        ShowWin(pkWin, bShow);
        if (pkWin && pkWin != kGauge.m_pkBar) {
            pkWin->Enable(false);
        }
    }
}

// The class is part of the snapshot as 0 or 1, so a class change alone makes Update redraw the
// gauges. Without a main character the class found by Create is used.
StatusWin::ShownValues StatusWin::CurrentValues() const {
    const AccountCharData& kData = AccountCharData::Instance();
    const bool bLP = g_pkMainChar ? IsLPJobClass(g_pkMainChar->GetClassId()) : m_bLP;
    return {kData.GetHP(), kData.GetMaxHP(), kData.GetSP(), kData.GetMaxSP(),
            kData.GetLP(), kData.GetMaxLP(), bLP ? 1u : 0u};
}

void StatusWin::RefreshBars() {
    m_kShown = CurrentValues();
    // The names are bound by position and must keep the order of the list returned by
    // CurrentValues.
    const auto [uiHP, uiMaxHP, uiSP, uiMaxSP, uiLP, uiMaxLP, uiLPClass] = m_kShown;
    SetGauge(m_kHP.m_pkBar, static_cast<float>(uiMaxHP), static_cast<float>(uiHP));
    SetGauge(m_kSP.m_pkBar, static_cast<float>(uiMaxSP), static_cast<float>(uiSP));
    SetGauge(m_kLP.m_pkBar, static_cast<float>(uiMaxLP), static_cast<float>(uiLP));
    SetValueText(m_pkHPText, uiHP, uiMaxHP);
    SetCaps(m_kHP, uiHP, uiMaxHP);
    const bool bLP = uiLPClass != 0;
    ShowGauge(m_kLP, bLP);
    ShowWin(m_pkLPText, bLP);
    ShowWin(m_pkLPGround, bLP);
    ShowGauge(m_kSP, !bLP);
    ShowWin(m_pkSPText, !bLP);
    ShowWin(m_pkSPGround, !bLP);
    // Hidden in one case only: the character now has an LP class but the panel was built with the
    // SP stone.
    ShowWin(m_kSPStone.m_pkButton, !bLP || m_bLP);
    // Caps come after ShowGauge, which has just shown both of them for the gauge in use.
    if (bLP) {
        SetCaps(m_kLP, uiLP, uiMaxLP);
        SetValueText(m_pkLPText, uiLP, uiMaxLP);
    } else {
        SetCaps(m_kSP, uiSP, uiMaxSP);
        SetValueText(m_pkSPText, uiSP, uiMaxSP);
    }
}

void StatusWin::RefreshPortrait() {
    if (g_pkMainChar && m_pkPortrait) {
        m_pkPortrait->SetTexture(GetCharIconTexture(*g_pkMainChar));
    }
    if (m_pkNameText) {
        m_pkNameText->SetText(std::string(AccountCharData::Instance().GetCharName()).c_str());
    }
}

// Not called by UseStone. The stamp set here is what the cooldown check and UpdateRecovery measure
// from, and showing the circle is what makes UpdateRecovery animate it.
void StatusWin::StartHPStoneCooldown() {
    m_kHPStone.m_fLastUse = g_fAppTime;
    if (m_kHPStone.m_pkCircle) {
        m_kHPStone.m_pkCircle->SetValue(1.0f, 0.0f);
        m_kHPStone.m_pkCircle->Show(true);
    }
}

void StatusWin::StartSPStoneCooldown() {
    // Stamped for the LP variant too, so the cooldown check in UseStone holds there even though no
    // circle shows it.
    m_kSPStone.m_fLastUse = g_fAppTime;
    if (!m_bLP && m_kSPStone.m_pkCircle) {
        m_kSPStone.m_pkCircle->SetValue(1.0f, 0.0f);
        m_kSPStone.m_pkCircle->Show(true);
    }
}

// True means that a request was sent, not that the stone took effect: neither the stone count nor
// the cooldown changes here. A dead character or a full gauge is refused silently, while a running
// cooldown or an empty stock is reported to the player.
bool StatusWin::UseStone(Stone& kStone, bool bHP) {
    const AccountCharData& kData = AccountCharData::Instance();
    if (g_pkMainChar && g_pkMainChar->MatchActionCode(kDeathAction)) {
        return false;
    }
    if (bHP ? kData.GetHP() >= kData.GetMaxHP() : kData.GetSP() >= kData.GetMaxSP()) {
        return false;
    }
    // A negative last use skips the check, so it stands for no use yet. Once exactly
    // kStoneCooldown has passed, the stone may be used again.
    if (kStone.m_fLastUse >= 0.0f && g_fAppTime - kStone.m_fLastUse < kStoneCooldown) {
        StatusSystemLine(HudText(bHP ? kHPCooldownText : kSPCooldownText));
        return false;
    }
    if ((bHP ? kData.GetHPStoneCount() : kData.GetSPStoneCount()) == 0) {
        StatusSystemLine(HudText(bHP ? kHPNoStoneText : kSPNoStoneText));
        return false;
    }
    NetMgr::Instance().SendToZone(kStoneDepartment, bHP ? kHPStoneUseCommand : kSPStoneUseCommand, nullptr, 0);
    return true;
}

bool StatusWin::UseHPStone() {
    return UseStone(m_kHPStone, true);
}

bool StatusWin::UseSPStone() {
    return UseStone(m_kSPStone, false);
}

void StatusWin::SetKeyLabel(const char* pcKeyName) {
    if (!m_pkKeyLabel || !m_pkReminderText) {
        return;
    }
    // The text must be set before it is measured, because the reminder is placed right after it: a
    // button 40 wide and a label 25 wide put the reminder at x = 65. A null key name is shown as
    // empty.
    m_pkKeyLabel->SetTextFormat(HudText2(kKeyLabelText2), pcKeyName ? pcKeyName : "");
    SpSize kSize{};
    m_pkKeyLabel->GetTextSize(kSize);
    const std::int32_t iButtonWidth = m_kHPStone.m_pkButton ? m_kHPStone.m_pkButton->GetWidth() : 0;
    m_pkReminderText->SetX(iButtonWidth + static_cast<std::int32_t>(kSize.cx));
}

void StatusWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case kHPStoneCommand:
        UseHPStone();
        break;
    case kSPStoneCommand:
        UseSPStone();
        break;
    case kPortraitCommand:
        if (GameFrameWork* pkGame = OwnerGame(); pkGame && g_pkMainChar) {
            pkGame->SelectActor(g_pkMainChar);
        }
        break;
    default:
        RkWinFrame::OnCommand(iId, data);
        break;
    }
}

void StatusWin::OnChildMouse(std::int32_t a, std::intptr_t b) {
    RkWinFrame::OnChildMouse(a, b);
    GameFrameWork* pkGame = OwnerGame();
    if (!pkGame || !g_pkMainChar) {
        return;
    }
    if (a == CHILD_RBUTTON_RELEASED) {
        // The message carries the pointer to the name, not the characters themselves.
        pkGame->QueueMessage(kNameMenuMessage, reinterpret_cast<std::intptr_t>(g_pkMainChar->GetName()), 0);
    } else if (a == CHILD_LBUTTON_RELEASED && m_pkPortrait && m_pkPortrait->IsInside(ms_iMouseX, ms_iMouseY)) {
        pkGame->SelectActor(g_pkMainChar);
    }
}

void StatusWin::ProcessInput(bool& bTook) {
    RkWinFrame::ProcessInput(bTook);
    if (!IsActive()) {
        return;
    }
    // Only the segment under the mouse gets a tooltip text; the others are blanked each time. The
    // percentage is the one computed by the last Update.
    for (RkWinSpr* pkSegment : m_apExp) {
        if (!pkSegment) {
            continue;
        }
        if (pkSegment->IsInside(ms_iMouseX, ms_iMouseY)) {
            char acTip[RkWinText::kTextBufferSize];
            std::snprintf(acTip, sizeof(acTip), HudText2(kExpTipText2), static_cast<int>(m_iExpPercent));
            pkSegment->SetTooltipText(acTip);
        } else {
            pkSegment->SetTooltipText("");
        }
    }
}

// Two modes: with 0 or 1 stones left the light and count blink, with 2 or more the count is steady
// and white. While blinking, the number is rewritten only on a timer tick, so a drop from 2 to 1
// appears with the next flip.
void StatusWin::UpdateStone(Stone& kStone, std::uint32_t uiCount, float fTime) {
    if (!kStone.m_pkCount) {
        return;
    }
    if (uiCount < 2) {
        // The timer is restarted only on entering the blink mode; doing so every frame would keep
        // pushing the next tick away.
        if (!kStone.m_bBlinking) {
            kStone.m_kBlink.Restart(fTime);
            kStone.m_bBlinking = true;
        }
        if (kStone.m_kBlink.Update(fTime) > 0) {
            kStone.m_bLightOn = !kStone.m_bLightOn;
            ShowWin(kStone.m_pkLight, kStone.m_bLightOn);
            kStone.m_pkCount->SetColor(kStone.m_bLightOn ? kHudRed : kHudYellow);
            kStone.m_pkCount->SetTextFormat("%u", uiCount);
        }
        return;
    }
    // Undoes everything the blinking changed. With the light flag cleared, the next blinking
    // starts by turning the light on.
    kStone.m_pkCount->SetColor(kHudWhite);
    kStone.m_pkCount->SetTextFormat("%u", uiCount);
    kStone.m_pkCount->SetPos(kStone.m_iCountX, kStone.m_iCountY);
    kStone.m_bBlinking = false;
    kStone.m_bLightOn = false;
    ShowWin(kStone.m_pkLight, false);
}

// The circle's visibility doubles as the running flag. It empties as time passes: a quarter of
// kStoneRecovery after the use it stands at 0.75, and beyond the full span it is hidden. The last
// use is a g_fAppTime stamp, so the time passed in has to be on the same clock.
void StatusWin::UpdateRecovery(Stone& kStone, float fTime) {
    if (!kStone.m_pkCircle || !kStone.m_pkCircle->IsShown()) {
        return;
    }
    const float fShare = (fTime - kStone.m_fLastUse) / kStoneRecovery;
    if (fShare <= 1.0f) {
        kStone.m_pkCircle->SetValue(1.0f, 1.0f - fShare);
    } else {
        kStone.m_pkCircle->Show(false);
    }
}

// Blinks the key hint for characters up to and including kReminderLevel while their HP is low. A
// maximum of 0 counts as full health, which avoids the division and keeps the hint off before
// values are known.
void StatusWin::UpdateReminder(float fTime) {
    const AccountCharData& kData = AccountCharData::Instance();
    if (kData.GetLevel() > kReminderLevel) {
        return;
    }
    // In the threshold's own precision: exactly 30 % is not below it.
    const float fRatio = kData.GetMaxHP() > 0
                             ? static_cast<float>(kData.GetHP()) / static_cast<float>(kData.GetMaxHP())
                             : 1.0f;
    if (fRatio < kReminderRatio) {
        if (!m_bReminderRunning) {
            m_kReminderTimer.Restart(fTime);
            m_bReminderRunning = true;
        }
        if (m_kReminderTimer.Update(fTime) > 0) {
            // Both texts start hidden and flip together, so they first appear one timer interval
            // after HP fell below the threshold.
            for (RkWinText* pkText : {m_pkKeyLabel, m_pkReminderText}) {
                if (pkText) {
                    pkText->Show(!pkText->IsShown());
                    if (m_bBringToFront) {
                        pkText->BringToFront();
                    }
                }
            }
        }
    } else if (m_bReminderRunning) {
        m_bReminderRunning = false;
        ShowWin(m_pkKeyLabel, false);
        ShowWin(m_pkReminderText, false);
    }
}

void StatusWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (CurrentValues() != m_kShown) {
        RefreshBars();
    }
    const AccountCharData& kData = AccountCharData::Instance();
    m_pkLevelText->SetTextFormat("%u", static_cast<unsigned>(kData.GetLevel()));
    // Experience: the share of this level's span, in whole percent.
    const std::int64_t iNeed = static_cast<std::int64_t>(kData.GetNextLevelExp() - kData.GetLevelStartExp());
    const std::int64_t iProgress = static_cast<std::int64_t>(kData.GetExp() - kData.GetLevelStartExp());
    // Integer division drops the fraction: 579 of 1000 gives 57. A span of zero gives 0 instead of
    // dividing by it.
    m_iExpPercent = iNeed != 0 ? iProgress * 100 / iNeed : 0;
    // One segment stands for ten percent and the circle for the rest: 57 lights five segments and
    // leaves 7 of 10 for the circle. The limit keeps the count within the existing segments, and
    // the clamp below keeps the circle within 0 to 10.
    const std::int64_t iFull = m_iExpPercent <= 0 ? 0 : std::min<std::int64_t>(m_iExpPercent / 10, kExpSegments);
    for (int i = 0; i < kExpSegments; ++i) {
        if (RkWinSpr* pkSegment = m_apExp[static_cast<std::size_t>(i)]) {
            pkSegment->SetAlpha(i < iFull ? 1.0f : 0.0f);
        }
    }
    if (m_pkExpCircle) {
        m_pkExpCircle->SetValue(10.0f, static_cast<float>(std::clamp<std::int64_t>(m_iExpPercent - 10 * iFull, 0, 10)));
    }
    if (g_pkMainChar) {
        NiTexture* pkIcon = GetCharIconTexture(*g_pkMainChar);
        const bool bMetamorphosed = g_pkMainChar->IsMetamorphosed();
        // Only the portrait about to be shown receives the icon; the hidden one keeps its old
        // texture until the character changes form again.
        if (bMetamorphosed && m_pkMonsterPortrait) {
            m_pkMonsterPortrait->SetSprTexture(pkIcon);
        } else if (!bMetamorphosed && m_pkPortrait) {
            m_pkPortrait->SetTexture(pkIcon);
        }
        ShowWin(m_pkMonsterPortrait, bMetamorphosed);
        ShowWin(m_pkPortrait, !bMetamorphosed);
    }
    m_pkNameText->SetText(std::string(kData.GetCharName()).c_str());
    UpdateStone(m_kHPStone, kData.GetHPStoneCount(), fTime);
    if (!m_bLP) {
        UpdateStone(m_kSPStone, kData.GetSPStoneCount(), fTime);
    }
    UpdateReminder(fTime);
    const Party* pkParty = Party::GetInstance();
    // Either the master flag is enough by itself, or the party must have members before the master
    // test is asked. Without a party the crown is hidden.
    ShowWin(m_pkCrown, pkParty && (pkParty->IsMainCharMasterFlag() ||
                                   (pkParty->GetMemberCount() > 0 && pkParty->IsMainCharMaster())));
    UpdateRecovery(m_kSPStone, g_fAppTime);
    UpdateRecovery(m_kHPStone, fTime);
}

/*
 * Builds the expedition window and handles its clicks: the numbered member cells, the two loot
 * rule menus, and the buttons that form, leave, invite to or inspect the expedition. Create fails
 * only without the layout or its frame; other parts may end up null, so later code tests them
 * before use. Update copies RaidInfo into the cells, while OnCommand and OnMessage turn clicks and
 * menu choices into requests sent through the GameFrameWork and leave RaidInfo itself alone. Pick,
 * CancelPick and Update share the pick state, in which cells count from 1 and 0 means nothing
 * picked.
 */
#include "windows/social/ExpeditionWin.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "login/AppearanceOptions.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/EntryIconWin.h"
#include "windows/social/PartyLootSetupWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kRaidThemeTexture = 19;
constexpr std::uint32_t kRaidHelpTexture = 4;
// A text id ending in 2 is read through RaidText2 and one ending in 3 through RaidText3. The ids
// belong to separate tables, so the suffix has to match the call.
constexpr std::uint32_t kRaidTitleText2 = 0xFDF7DB2E;
constexpr std::uint32_t kRaidInviteCaption2 = 0xFAF92532;
constexpr std::uint32_t kRaidFormCaption2 = 0xF2E8292C;
constexpr std::uint32_t kRaidLeaveCaption2 = 0x07E4D726;
constexpr std::uint32_t kRaidFormTip2 = 0xA885CBFC;
constexpr std::uint32_t kRaidPartyCaption2 = 0x05F5D33E;
constexpr std::uint32_t kRaidGainLabel3 = 0x949172F1;
constexpr std::uint32_t kLootOptionsCaption2 = 0xBC907078;
constexpr std::uint32_t kRaidGradeLabel3 = 0xCF47F72D;
constexpr int kRaidCentred = 1;
constexpr int kRaidCaptionAlign = 5;
constexpr int kRaidLeftMiddle = 4;
constexpr int kRaidInfoFont = 2;
constexpr int kRaidInfoLevelAlign = 6;
constexpr std::int32_t kRaidPanelBelowCursor = 5;
// Besides colouring the captions, white marks a member who is online; grey marks one who is
// offline, both in the cells and in the info panel.
const NiColorA kRaidWhite{1.0f, 1.0f, 1.0f, 1.0f};
const NiColorA kRaidGrey{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

// Turns a missing text into an empty string, so the result can go straight into captions, tooltips
// and FormatChecked without a null test.
const char* RaidText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

const char* RaidText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// The class sprite of a job class: fighter, cleric, archer, mage, joker, sentinel; -1
// for any other class.
int RaidClassFrame(std::uint8_t ucClass) {
    // The results index the class sprites, so they must keep the order in which Create lists the
    // sprite nodes for the info panel: ClassFighter is frame 0 and ClassSentinel is frame 5.
    switch (GetBaseClass(ucClass)) {
    case 1: return 0;
    case 6: return 1;
    case 11: return 2;
    case 16: return 3;
    case 21: return 4;
    case 26: return 5;
    default: return -1;
    }
}

// Maps a cell number, counted from 1, to the member in that place; null without raid data, for a
// number outside 1 to kIcons, or when GetMemberAt finds nobody. With five slots to a party, cell 7
// becomes flat index 6, which is party 1, slot 1, both counted from 0.
const RaidInfo::Member* RaidMemberOfIcon(std::int32_t iNumber) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!pkRaid || iNumber < 1 || iNumber > ExpeditionWin::kIcons) {
        return nullptr;
    }
    const auto uiFlat = static_cast<std::uint32_t>(iNumber - 1);
    return pkRaid->GetMemberAt(uiFlat / RaidInfo::kSlotCount, uiFlat % RaidInfo::kSlotCount);
}

// Makes a button from four layout nodes that differ only in their prefix: the stem "03" gives
// OKNor03, OKClick03, OKOver03 and OKDisable03. The caption is skipped when the button could not
// be made, and the caller then gets null.
RkWinBut* RaidCaptionedButton(UIUtil& kBuilder, std::int32_t iCommand, const std::string& kStem, const char* pcCaption) {
    RkWinBut* pkBut = kBuilder.CreateBut(iCommand, ("OKNor" + kStem).c_str(), ("OKClick" + kStem).c_str(),
                                         ("OKOver" + kStem).c_str(), ("OKDisable" + kStem).c_str(), nullptr);
    if (pkBut) {
        kBuilder.CreateCaption(pkBut, pcCaption, kRaidWhite, kRaidCaptionAlign);
    }
    return pkBut;
}

} // namespace

ExpeditionWin* ExpeditionWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ExpeditionWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so callers test the result before they send a
// request or open a window.
GameFrameWork* ExpeditionWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool ExpeditionWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t iX = 0, iY = 0, w = 0, h = 0;
    // iX and iY keep the frame's place in the layout. Node positions are in layout coordinates, so
    // they serve as the origin subtracted to place children inside the window.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", iX, iY, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "RaidWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(iX, iY);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kRaidThemeTexture))) {
        pkTheme->Enable(false);
    }
    kBuilder.CreateSpr("Plane", nullptr);
    kBuilder.CreateSpr("Plane01", nullptr);
    kBuilder.CreateTextAtNode("WinTitle", RaidText2(kRaidTitleText2), kRaidWhite, kRaidCentred);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    m_pInviteBut = RaidCaptionedButton(kBuilder, CMD_INVITE, "03", RaidText2(kRaidInviteCaption2));
    m_pCreateBut = RaidCaptionedButton(kBuilder, CMD_FORM, "01", RaidText2(kRaidFormCaption2));
    // The tooltip sprite takes the button's picture once the button is made: reading a
    // layout node as a sprite moves its corners to the origin, so the button read second
    // would stand at the window's corner.
    std::int32_t tx = 0, ty = 0;
    RkSprDataPtr spTip = CreateSprDataFromLayout(spLayout, "OKNor01", tx, ty);
    m_pLeaveBut = RaidCaptionedButton(kBuilder, CMD_LEAVE, "02", RaidText2(kRaidLeaveCaption2));
    if (m_pCreateBut) {
        m_pCreateBut->SetTooltipWin(GetSharedTooltipWin());
        m_pCreateBut->SetTooltipText(RaidText2(kRaidFormTip2));
        // The disabled button shows its tooltip through a clear sprite lying over it.
        if (spTip) {
            m_pCreateTip = RkWinSpr::New(m_pCreateBut->GetX(), m_pCreateBut->GetY(), spTip, this, nullptr, 0);
        }
        if (m_pCreateTip) {
            m_pCreateTip->SetTooltipWin(GetSharedTooltipWin());
            m_pCreateTip->SetTooltipText(RaidText2(kRaidFormTip2));
            m_pCreateTip->SetAlpha(0.0f);
            m_pCreateTip->Show(true);
        }
    }
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr,
                           GetInterfaceTexture(kRaidHelpTexture));
    }
    // The loot options per item row open from a button of their own where the layout has one.
    if (spLayout->GetObjectByName("RootOptionNor")) {
        if (RkWinBut* pkOptions =
                kBuilder.CreateBut(CMD_LOOT_OPTIONS, "RootOptionNor", "RootOptionClick", "RootOptionOver", nullptr, nullptr)) {
            kBuilder.CreateCaption(pkOptions, RaidText2(kLootOptionsCaption2), kRaidWhite, 5);
        }
    }
    kBuilder.CreateTextAtNode("GainMethod", RaidText3(kRaidGainLabel3), kRaidWhite, kRaidLeftMiddle);
    kBuilder.CreateTextAtNode("ItemGrade", RaidText3(kRaidGradeLabel3), kRaidWhite, kRaidLeftMiddle);
    m_pGainMethodBut = kBuilder.CreateBut(CMD_GAIN_MENU, "GainMethodNor", "GainMethodClick", "GainMethodOver",
                                          nullptr, nullptr);
    m_pItemGradeBut =
        kBuilder.CreateBut(CMD_GRADE_MENU, "ItemGradeNor", "ItemGradeClick", "ItemGradeOver", nullptr, nullptr);
    m_pGainMethodText = kBuilder.CreateTextAtNode("GainMethod_Text", PartyLootSetupWin::GainMethodText(0),
                                                  kRaidWhite, kRaidLeftMiddle);
    m_pItemGradeText = kBuilder.CreateTextAtNode("ItemGrade_Text", PartyLootSetupWin::ItemGradeText(0), kRaidWhite,
                                                 kRaidLeftMiddle);
    // Both rules start at 0 to agree with the texts just created from index 0. OnMessage sends
    // these values, so text and value should change together through ShowGainMethod and
    // ShowItemGrade.
    m_uiGainMethod = 0;
    m_uiItemGrade = 0;
    m_spGainMethodMenu = PartyLootSetupWin::NewRuleMenu(this, true);
    m_spItemGradeMenu = PartyLootSetupWin::NewRuleMenu(this, false);
    // Node names and captions count parties from 1, commands from 0: n = 2 reads Party02Nor and
    // its siblings, shows 2 in the caption and sends CMD_FIRST_PARTY + 1.
    for (int n = 1; n <= static_cast<int>(RaidInfo::kPartyCount); ++n) {
        char acNor[24], acClick[24], acOver[24];
        std::snprintf(acNor, sizeof(acNor), "Party%.2dNor", n);
        std::snprintf(acClick, sizeof(acClick), "Party%.2dClick", n);
        std::snprintf(acOver, sizeof(acOver), "Party%.2dOver", n);
        if (RkWinBut* pkParty = kBuilder.CreateBut(CMD_FIRST_PARTY + n - 1, acNor, acClick, acOver, nullptr, nullptr)) {
            kBuilder.CreateCaption(pkParty, FormatChecked(RaidText2(kRaidPartyCaption2), {n}).c_str(), kRaidWhite,
                                   kRaidCaptionAlign);
        }
    }
    // The info panel takes its pieces from a second copy of the layout: the cells use the
    // same nodes.
    NiNodePtr spPanelLayout;
    std::int32_t px = 0, py = 0;
    // The panel borrows the look of the first member cell. Failure here only leaves the panel
    // null; the window still opens and picking works without it.
    if (LoadLayout(kLayoutFile, spPanelLayout) && GetLayoutNodeRect(spPanelLayout, "Party01Member01", px, py, w, h)) {
        RkSprDataPtr spPanel = CreateSprDataFromLayout(spPanelLayout, "Party01Member01", px, py);
        m_pInfoPanel = spPanel ? RkWinSpr::New(px - iX, py - iY, spPanel, this, nullptr, 0) : nullptr;
    }
    if (m_pInfoPanel) {
        // The panel follows the mouse during a pick, so it starts hidden and is shown by
        // FillInfoPanel.
        m_pInfoPanel->Enable(false);
        m_pInfoPanel->Show(false);
        m_pInfoRoleMark =
            EntryIconWin::SpriteAtNode(spPanelLayout, "Chief01", {"Chief02"}, "Party01Member01Chief", px, py, m_pInfoPanel);
        m_pInfoLootMark = EntryIconWin::SpriteAtNode(spPanelLayout, "Rooter", {}, "Party01Member01Root", px, py, m_pInfoPanel);
        // The listed nodes become frames 0 to 5 of one sprite, in the order RaidClassFrame returns
        // them. Reordering them would show the wrong class.
        m_pInfoClassIcon = EntryIconWin::SpriteAtNode(spPanelLayout, "Party01Member01ClassFighter",
                                        {"Party01Member01ClassCleric", "Party01Member01ClassArcher",
                                         "Party01Member01ClassMage", "Party01Member01ClassJoker",
                                         "Party01Member01ClassSentinel"},
                                        "Party01Member01Level", px, py, m_pInfoPanel);
        std::int32_t x = 0, y = 0;
        if (GetLayoutNodeRect(spPanelLayout, "Party01Member01Level", x, y, w, h)) {
            // Positions are relative to the panel: a level node at x 130 in a panel at x 100 is
            // placed at 30. The size is held to at least 1 because a negative one would turn into
            // a huge unsigned number in the cast.
            m_pInfoLevel = RkWinText::New(x - px, y - py, static_cast<std::uint32_t>(std::max(w, 1)),
                                          static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kRaidInfoFont),
                                          m_pInfoPanel, nullptr, 0);
            if (m_pInfoLevel) {
                m_pInfoLevel->SetAlign(kRaidInfoLevelAlign);
                m_pInfoLevel->SetColor(kRaidWhite);
                m_pInfoLevel->Enable(false);
            }
        }
        if (GetLayoutNodeRect(spPanelLayout, "Party01Member01Name", x, y, w, h)) {
            m_pInfoName = RkWinAbbreviateText::New(
                x - px, y - py, static_cast<std::uint32_t>(std::max(w, 1)), static_cast<std::uint32_t>(std::max(h, 1)),
                GetFontByIndex(kRaidInfoFont), m_pInfoPanel, nullptr, 0, 0, false, nullptr,
                RkWinAbbreviateText::kDefaultWidthReserve);
            if (m_pInfoName) {
                m_pInfoName->SetAlign(kRaidLeftMiddle);
                m_pInfoName->Enable(false);
            }
        }
    }
    for (int p = 0; p < static_cast<int>(RaidInfo::kPartyCount); ++p) {
        for (int m = 0; m < static_cast<int>(RaidInfo::kSlotCount); ++m) {
            // Cells are stored from index 1, so party 0, slot 0 is cell 1 and party 1, slot 0 is
            // cell 6. Index 0 stays unfilled, which leaves 0 free to mean no pick.
            // RaidMemberOfIcon reverses this numbering, so the two must change together.
            m_apEntryIcons[static_cast<std::size_t>(p * 5 + m + 1)] =
                EntryIconWin::New(spLayout, p, m, this, CMD_ICON, CMD_ICON_RIGHT);
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.1f, 0.4f);
    return true;
}

// The menus are separate windows held by smart pointers, so each is sent its own destroy event.
// That has to happen before the pointer is cleared, since the event needs it as its target.
void ExpeditionWin::OnDestroy() {
    for (NiPointer<PopupMenuWin>* pspMenu : {&m_spGainMethodMenu, &m_spItemGradeMenu}) {
        if (*pspMenu) {
            PostEvent(*pspMenu, EVENT_DESTROY, 0, 0);
        }
        *pspMenu = nullptr;
    }
    RkWinFrame::OnDestroy();
}

// Accepts any number and answers null outside 1 to kIcons, so callers may pass an unset pick of 0
// or raw command data and need only test the result.
EntryIconWin* ExpeditionWin::GetIcon(int iNumber) const {
    return iNumber >= 1 && iNumber <= kIcons ? m_apEntryIcons[static_cast<std::size_t>(iNumber)] : nullptr;
}

// Shows and remembers the rule. A value of kRuleCount or more has no text, so the old text stays,
// but the value is still stored and is what OnMessage sends along with a newly chosen grade.
void ExpeditionWin::ShowGainMethod(std::uint32_t uiValue) {
    if (uiValue < PartyLootSetupWin::kRuleCount && m_pGainMethodText) {
        m_pGainMethodText->SetText(PartyLootSetupWin::GainMethodText(uiValue));
    }
    m_uiGainMethod = uiValue;
}

void ExpeditionWin::ShowItemGrade(std::uint32_t uiValue) {
    if (uiValue < PartyLootSetupWin::kRuleCount && m_pItemGradeText) {
        m_pItemGradeText->SetText(PartyLootSetupWin::ItemGradeText(uiValue));
    }
    m_uiItemGrade = uiValue;
}

// Drops a pick that is under way without sending a move: the first cell loses its highlight and
// the panel is hidden. The numbers and the attached party are reset even when nothing was being
// picked, so it may be called at any time.
void ExpeditionWin::CancelPick() {
    if (m_bPicking) {
        if (EntryIconWin* pkIcon = GetIcon(m_iFirstPick)) {
            pkIcon->SetSelected(false);
        }
        if (m_pInfoPanel) {
            m_pInfoPanel->Show(false);
        }
        m_bPicking = false;
    }
    m_iFirstPick = 0;
    m_iSecondPick = 0;
    m_iAttachedParty = kNoParty;
}

// Stops the opened party window from following the mouse, leaving it where Update last placed it.
// CancelPick also clears the party number, so both conditions that Update tests are off.
void ExpeditionWin::EndPartyWinAttachment() {
    m_bPartyWinAttached = false;
    CancelPick();
}

// Fills the panel for a cell and shows it. If the cell has no member, or the panel or icon is
// missing, it returns early and leaves the panel as it was.
void ExpeditionWin::FillInfoPanel(std::int32_t iNumber) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    const RaidInfo::Member* pkMember = RaidMemberOfIcon(iNumber);
    EntryIconWin* pkIcon = GetIcon(iNumber);
    if (!m_pInfoPanel || !pkRaid || !pkMember || !pkIcon) {
        return;
    }
    const bool bLeader = pkMember->m_kName == pkRaid->GetMaster();
    const bool bSub = pkRaid->IsSubMaster(pkMember->m_kName);
    if (m_pInfoRoleMark) {
        // Frame 0 marks the leader and frame 1 a sub leader. An ordinary member also gets frame 1,
        // but the mark is then hidden.
        m_pInfoRoleMark->SetFrame(bLeader ? 0 : 1);
        m_pInfoRoleMark->Show(bLeader || bSub);
    }
    if (m_pInfoLootMark) {
        // Being loot master is not enough: the mark shows only while the first loot rule is the
        // loot master rule.
        const bool bLoot =
            pkRaid->IsLootMaster(pkMember->m_kName) && pkRaid->GetFirstLootRule() == RaidInfo::kLootMasterRule;
        m_pInfoLootMark->SetAlpha(1.0f);
        m_pInfoLootMark->Show(bLoot);
    }
    if (m_pInfoClassIcon) {
        const int iFrame = RaidClassFrame(pkMember->m_ucClass);
        if (iFrame >= 0) {
            m_pInfoClassIcon->SetFrame(static_cast<std::uint32_t>(iFrame));
        }
        m_pInfoClassIcon->Show(iFrame >= 0);
    }
    const NiColorA& kColour = pkMember->m_ucOnline ? kRaidWhite : kRaidGrey;
    if (m_pInfoLevel) {
        m_pInfoLevel->SetColor(kColour);
        // Level and name are copied from the cell's own texts, so the panel shows what UpdateIcons
        // last wrote there, including "?" for level 0.
        m_pInfoLevel->SetText(pkIcon->GetLevelText() ? pkIcon->GetLevelText()->GetText() : "");
    }
    if (m_pInfoName) {
        m_pInfoName->SetColor(kColour);
        m_pInfoName->SetText(pkIcon->GetNameText() ? pkIcon->GetNameText()->GetText() : "");
    }
    m_pInfoPanel->Show(true);
}

// Handles a left click on a cell in two steps. Any player's click selects that member's character
// if it can be found; only the leader's clicks go on to pick a cell and then a target. The first
// pick needs a member, but the second cell may be empty, which allows a move into a free slot.
void ExpeditionWin::Pick(std::int32_t iNumber) {
    if (iNumber <= 0) {
        return;
    }
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (iNumber <= kIcons && pkRaid) {
        if (const RaidInfo::Member* pkMember = RaidMemberOfIcon(iNumber)) {
            Char* pkChar = nullptr;
            // The player's own character is taken from the global pointer; the others are looked
            // up by the 20 bytes of their name. A member whose character isn't found is simply not
            // selected, and the pick below still goes on.
            if (pkMember->m_kName == Party::MainCharName()) {
                pkChar = g_pkMainChar;
            } else if (const CharacterManager* pkManager = CharacterManager::GetInstance()) {
                char acKey[20] = {};
                std::memcpy(acKey, pkMember->m_kName.data(), sizeof(acKey));
                pkChar = pkManager->FindByNameKey(acKey);
            }
            if (pkChar && Game()) {
                Game()->SelectActor(pkChar);
            }
        }
    }
    // This test comes after the selection above, so members who don't lead can still select
    // characters but can't start a move.
    if (iNumber > kIcons || !pkRaid || !pkRaid->IsMainCharLeader()) {
        return;
    }
    // A first pick already set makes this click the target. Otherwise it is the start, and an
    // empty cell is refused before any state changes.
    if (m_iFirstPick != 0) {
        m_iSecondPick = iNumber;
    } else {
        if (!RaidMemberOfIcon(iNumber)) {
            return;
        }
        m_iFirstPick = iNumber;
        if (EntryIconWin* pkIcon = GetIcon(iNumber)) {
            pkIcon->SetSelected(true);
        }
        FillInfoPanel(iNumber);
    }
    // The first click ends here with m_bPicking set, which lets Update move the panel with the
    // mouse. The next click falls through to finish the pick.
    if (!m_bPicking) {
        m_bPicking = true;
        return;
    }
    // The second click: the same cell releases the pick, another asks for the move.
    m_bPicking = false;
    if (EntryIconWin* pkFirst = GetIcon(m_iFirstPick)) {
        pkFirst->SetSelected(false);
    }
    if (m_iFirstPick != m_iSecondPick && m_iFirstPick != 0 && m_iSecondPick != 0) {
        if (EntryIconWin* pkSecond = GetIcon(m_iSecondPick)) {
            pkSecond->SetSelected(false);
        }
        if (GameFrameWork* pkGame = Game()) {
            // The request counts from 0 while cells count from 1: clicking cell 3 and then cell 8
            // sends 2 and 7. The cells aren't swapped here; they change when RaidInfo does.
            pkGame->SendRaidMoveMemberReq(static_cast<std::uint32_t>(m_iFirstPick - 1),
                                          static_cast<std::uint32_t>(m_iSecondPick - 1));
        }
    }
    if (m_pInfoPanel) {
        m_pInfoPanel->Show(false);
    }
    m_iFirstPick = 0;
    m_iSecondPick = 0;
}

// Only the expedition leader can open the loot rule menus; for others the click does nothing.
void ExpeditionWin::ToggleMenu(PopupMenuWin* pkMenu, RkWinBut* pkButton) {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (pkRaid && pkRaid->IsMainCharLeader()) {
        PartyLootSetupWin::ToggleMenuUnder(pkMenu, pkButton, *this);
    }
}

void ExpeditionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    const bool bActive = pkRaid && pkRaid->IsActive();
    switch (iId) {
    case CMD_CLOSE:
    case CMD_CLOSE_TOO:
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    // Opens the options window only if it exists and is hidden, so a second click neither reopens
    // nor closes it.
    case CMD_LOOT_OPTIONS:
        if (RkWin* pkOptions = pkGame ? pkGame->GetWin(GameWinSlot::ExpeditionLootOptionWin) : nullptr;
            pkOptions && !pkOptions->IsShown() && RkWinMgr::GetInstance()) {
            RkWinMgr::GetInstance()->Open(pkOptions);
        }
        return;
    // An active expedition gives a message instead of a request. Otherwise the player must be
    // master of a party that has members, or the click is silently ignored.
    case CMD_FORM: {
        const Party* pkParty = Party::GetInstance();
        if (bActive) {
            if (pkGame) {
                pkGame->ShowSystemMessage(RaidText2(kAlreadyFormedText2));
            }
        } else if (pkGame && pkParty && pkParty->GetMemberCount() != 0 && pkParty->IsMainCharMaster()) {
            pkGame->SendRaidCreateReq();
        }
        return;
    }
    case CMD_LEAVE:
        if (bActive && pkGame) {
            pkGame->SendRaidLeaveReq();
        }
        return;
    case CMD_INVITE:
        if (!pkGame) {
            return;
        }
        // Leader and sub leaders may invite, the same rule by which Update enables the button;
        // anyone else gets the message.
        if (pkRaid && (pkRaid->IsMainCharLeader() || pkRaid->IsMainCharSubLeader())) {
            pkGame->ShowExpeditionMemberAddWin();
        } else {
            pkGame->ShowSystemMessage(RaidText2(kNotLeaderText2));
        }
        return;
    case CMD_ICON:
        Pick(static_cast<std::int32_t>(data));
        return;
    case CMD_ICON_RIGHT: {
        EntryIconWin* pkIcon = GetIcon(static_cast<int>(data));
        const char* pcName = pkIcon && pkIcon->GetNameText() ? pkIcon->GetNameText()->GetText() : nullptr;
        // UpdateIcons leaves the name text of an empty cell blank, so a right click there queues
        // no member menu.
        if (pcName && pcName[0] != 0 && IsShown() && pkGame) {
            pkGame->QueueMessage(kMemberMenuMessage, reinterpret_cast<std::intptr_t>(pcName), 0);
        }
        return;
    }
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("RaidWin");
        }
        return;
    case CMD_GAIN_MENU:
        ToggleMenu(m_spGainMethodMenu, m_pGainMethodBut);
        return;
    case CMD_GRADE_MENU:
        ToggleMenu(m_spItemGradeMenu, m_pItemGradeBut);
        return;
    default:
        if (iId >= CMD_FIRST_PARTY && iId < CMD_FIRST_PARTY + static_cast<std::int32_t>(RaidInfo::kPartyCount)) {
            // The party's window opens and follows the mouse until it is clicked.
            const auto uiParty = static_cast<std::uint32_t>(iId - CMD_FIRST_PARTY);
            RkWin* pkParty = pkGame ? pkGame->GetWin(GameWinSlot::ExpeditionPartyWin, uiParty) : nullptr;
            RkWinMgr* pkMgr = RkWinMgr::GetInstance();
            // A party window opens only when that party has members, its window is still hidden
            // and no pick is under way, since the info panel would be following the mouse at the
            // same time.
            if (!m_bPicking && pkRaid && pkRaid->GetPartySize(uiParty) != 0 && pkParty && !pkParty->IsShown() && pkMgr) {
                pkMgr->Open(pkParty);
                m_bPartyWinAttached = true;
                m_iAttachedParty = static_cast<std::int32_t>(uiParty);
            }
            return;
        }
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// Only a menu choice is handled here; other messages go to the base class. Both menus report here,
// and the entry's tag tells which one was used.
void ExpeditionWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != PopupMenu::MSG_CHOSEN) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
    GameFrameWork* pkGame = Game();
    if (!pkChoice || !pkGame) {
        return;
    }
    const std::int32_t iEntry = pkChoice->m_iTag;
    // Gain entries are looked up in a table, and the position found is the rule's value. Each
    // request carries both rules, grade first, so the one not chosen goes along with its current
    // value.
    for (std::uint32_t i = 0; i < PartyLootSetupWin::kRuleCount; ++i) {
        if (iEntry == PartyLootSetupWin::kGainEntries[i]) {
            pkGame->SendRaidLootRuleReq(static_cast<std::uint8_t>(m_uiItemGrade), static_cast<std::uint8_t>(i));
            return;
        }
    }
    // Grade entries are consecutive, so the difference from the first is the grade:
    // kFirstGradeEntry + 2 gives 2. A tag outside the range belongs to neither menu and is
    // ignored.
    const std::int32_t iGrade = iEntry - PartyLootSetupWin::kFirstGradeEntry;
    if (iGrade >= 0 && iGrade < static_cast<std::int32_t>(PartyLootSetupWin::kRuleCount)) {
        pkGame->SendRaidLootRuleReq(static_cast<std::uint8_t>(iGrade), static_cast<std::uint8_t>(m_uiGainMethod));
    }
}

// Blanks each cell before filling it, so a member who left or moved leaves no name, level or class
// sprite behind. Without raid data all cells end up blank.
void ExpeditionWin::UpdateIcons() {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    for (int n = 1; n <= kIcons; ++n) {
        EntryIconWin* pkIcon = GetIcon(n);
        if (!pkIcon) {
            continue;
        }
        if (pkIcon->GetNameText()) {
            pkIcon->GetNameText()->SetText("");
        }
        if (pkIcon->GetLevelText()) {
            pkIcon->GetLevelText()->SetText("");
        }
        for (int i = 0; i < EntryIconWin::kClassSprites; ++i) {
            if (RkWinSpr* pkClass = pkIcon->GetClassIcon(i)) {
                pkClass->Show(false);
            }
        }
        const RaidInfo::Member* pkMember = pkRaid ? RaidMemberOfIcon(n) : nullptr;
        if (!pkMember) {
            continue;
        }
        const NiColorA& kColour = pkMember->m_ucOnline ? kRaidWhite : kRaidGrey;
        if (RkWinText* pkLevel = pkIcon->GetLevelText()) {
            pkLevel->SetColor(kColour);
            // A level of 0 is shown as "?" rather than as a number.
            pkLevel->SetText(pkMember->m_uiLevel == 0 ? "?" : std::to_string(pkMember->m_uiLevel).c_str());
        }
        if (RkWinAbbreviateText* pkName = pkIcon->GetNameText()) {
            pkName->SetColor(kColour);
            pkName->SetText(std::string(CharNameText(pkMember->m_kName)).c_str());
        }
        // Only the sprite of the member's class is shown again, the others having been hidden
        // above. RaidClassFrame's -1 for other classes is passed on as it is, so GetClassIcon has
        // to accept it.
        if (RkWinSpr* pkClass = pkIcon->GetClassIcon(RaidClassFrame(pkMember->m_ucClass))) {
            pkClass->Show(true);
        }
    }
}

void ExpeditionWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    const Party* pkParty = Party::GetInstance();
    // The button states matter only while the window is visible, but the steps after this block
    // run on every update, so the cells stay current and an opened party window keeps following
    // the mouse even when this one is hidden.
    if (IsShown()) {
        const bool bActive = pkRaid && pkRaid->IsActive();
        const bool bCanForm = !bActive && pkParty && pkParty->IsMainCharMaster();
        if (m_pCreateBut) {
            m_pCreateBut->Enable(bCanForm);
        }
        if (m_pCreateTip) {
            // The clear sprite is switched opposite to the button, so exactly one of the two is
            // there to show the tooltip.
            m_pCreateTip->Enable(!bCanForm);
        }
        if (m_pInviteBut) {
            m_pInviteBut->Enable(pkRaid && (pkRaid->IsMainCharLeader() || pkRaid->IsMainCharSubLeader()));
        }
        if (m_pLeaveBut) {
            m_pLeaveBut->Enable(bActive);
        }
    }
    // Runs until EndPartyWinAttachment or CancelPick resets the party number to kNoParty. The
    // party window is placed at the mouse's own coordinates, with no offset from this window.
    if (m_bPartyWinAttached && m_iAttachedParty < kNoParty) {
        GameFrameWork* pkGame = Game();
        RkWin* pkParty = pkGame ? pkGame->GetWin(GameWinSlot::ExpeditionPartyWin, static_cast<std::size_t>(m_iAttachedParty))
                                : nullptr;
        if (pkParty && pkParty->IsShown()) {
            pkParty->SetPos(ms_iMouseX, ms_iMouseY);
        }
    }
    if (m_bPicking && m_pInfoPanel) {
        // The panel is a child, so the mouse position is made relative to this window: with the
        // mouse at y 300 and the window at y 200, the panel goes to y 105, just below the cursor.
        m_pInfoPanel->SetPos(ms_iMouseX - GetX(), ms_iMouseY - GetY() + kRaidPanelBelowCursor);
    }
    UpdateIcons();
}

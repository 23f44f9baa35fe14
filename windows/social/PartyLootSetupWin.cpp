/*
 * Shows the party's loot rules (gain method, item grade, loot master) and lets the party master
 * ask for a change through three drop-down menus. A button press goes through OnCommand to
 * ToggleMenu, which opens the matching menu; the choice comes back to OnMessage as an entry number
 * and becomes a request sent by the game framework. Choosing does not change the window itself:
 * the labels and stored rule values change when the setters are called. The window holds the three
 * menus from Create until OnDestroy, which posts their destruction.
 */
#include "windows/social/PartyLootSetupWin.h"

#include "data/CharName.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kLootThemeTexture = 19;
constexpr std::uint32_t kLootMenuTexture = 1;
constexpr std::uint32_t kLootHelpTexture = 4;
constexpr int kLootCentred = 1;
constexpr int kLootLeftMiddle = 4;
// The menu's box is this many pixels narrower than its button: a button 150 wide gives 128.
// ToggleMenuUnder keeps the result at 1 or more.
constexpr std::int32_t kLootMenuNarrower = 22;
const NiColorA kLootWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Gain methods 0 and 1 are in TextData, 2 and 3 in TextData2; grades in TextData3.
constexpr std::uint32_t kLootGainTexts[PartyLootSetupWin::kRuleCount] = {0xE54F4142, 0x78A8A1CF, 0x799878B4,
                                                                          0x2C518D68};
constexpr std::uint32_t kLootGradeTexts3[PartyLootSetupWin::kRuleCount] = {0x0D77667A, 0x0D78667A, 0x0D79667A,
                                                                            0x0D7A667A};

// Turns a missing text into an empty one, so the callers can pass the result on without a null
// test.
const char* LootText(const char* pcText) { return pcText ? pcText : ""; }

void LootAddEntry(PopupMenuWin* pkMenu, const char* pcText, std::int32_t iEntry) {
    if (PopupMenuText* pkItem = PopupMenuText::New(LootText(pcText), iEntry, nullptr, nullptr, 0)) {
        // The tag is how a choice is recognised later: OnMessage reads it back as m_iTag.
        pkItem->SetTag(iEntry);
        pkMenu->AddItem(pkItem);
    }
}

} // namespace

PartyLootSetupWin* PartyLootSetupWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PartyLootSetupWin>(pkOwner);
}

// The range test must come before the table lookup. A value outside the table gives an empty text,
// and the two text sources split at 2, as the table does.
const char* PartyLootSetupWin::GainMethodText(std::uint32_t uiValue) {
    if (uiValue >= kRuleCount) {
        return "";
    }
    return LootText(uiValue < 2 ? TextData::GetText(kLootGainTexts[uiValue])
                                : TextData2::GetText(kLootGainTexts[uiValue]));
}

const char* PartyLootSetupWin::ItemGradeText(std::uint32_t uiValue) {
    return uiValue < kRuleCount ? LootText(TextData3::GetText(kLootGradeTexts3[uiValue])) : "";
}

// Makes one hidden menu whose choices are reported to pkTarget. With bFill the entries are the
// gain methods or the grades, numbered so that OnMessage can tell them apart: method i gets
// kGainEntries[i], grade i gets kFirstGradeEntry + i. Without bFill the menu starts empty and
// bGainMethods has no effect. The result is null when the menu can't be made.
PopupMenuWin* PartyLootSetupWin::NewRuleMenu(RkWin* pkTarget, bool bGainMethods, bool bFill) {
    PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(kLootMenuTexture), 4, 4, nullptr);
    if (!pkMenu) {
        return nullptr;
    }
    pkMenu->SetParentTarget(pkTarget);
    for (std::uint32_t i = 0; bFill && i < kRuleCount; ++i) {
        if (bGainMethods) {
            LootAddEntry(pkMenu, GainMethodText(i), kGainEntries[i]);
        } else {
            LootAddEntry(pkMenu, ItemGradeText(i), kFirstGradeEntry + static_cast<std::int32_t>(i));
        }
    }
    pkMenu->FitToItems(0);
    pkMenu->Show(false);
    return pkMenu;
}

void PartyLootSetupWin::ToggleMenuUnder(PopupMenuWin* pkMenu, RkWinBut* pkButton, const RkWin& kWindow) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMenu || !pkButton || !pkMgr) {
        return;
    }
    // A second press on the button closes the menu. Both tests are needed, since a menu may be
    // marked as shown without being open in the manager.
    if (pkMenu->IsShown() && pkMgr->IsOpen(pkMenu)) {
        pkMgr->ClosePopups(pkMenu);
        return;
    }
    // The button's position is relative to its window, so the window's own position is added. With
    // the window at (300, 200) and a button at (120, 60) that is 20 high, the menu opens at (420,
    // 280), directly under the button.
    pkMenu->SetPos(pkButton->GetX() + kWindow.GetX(), kWindow.GetY() + pkButton->GetY() + pkButton->GetHeight());
    pkMenu->SetBoxSize(std::max(pkButton->GetWidth() - kLootMenuNarrower, 1), pkMenu->GetHeight());
    pkMenu->SetMovable(false);
    pkMenu->Show(true);
    pkMgr->OpenPopup(nullptr, pkMenu);
}

bool PartyLootSetupWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t iX = 0, iY = 0, w = 0, h = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", iX, iY, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PartyLootSetupWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The frame's corner becomes the origin, so that the nodes, placed in layout coordinates, land
    // correctly inside the window.
    kBuilder.SetOrigin(iX, iY);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kLootThemeTexture))) {
        pkTheme->Enable(false);
    }
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    kBuilder.CreateTextAtNode("WinTitle", LootText(TextData2::GetText(kTitleText2)), kLootWhite, kLootCentred);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateTextAtNode("GainMethod", LootText(TextData3::GetText(kGainLabelText3)), kLootWhite,
                              kLootLeftMiddle);
    kBuilder.CreateTextAtNode("ItemGrade", LootText(TextData3::GetText(kGradeLabelText3)), kLootWhite,
                              kLootLeftMiddle);
    kBuilder.CreateTextAtNode("RootSelect", LootText(TextData2::GetText(kMasterLabelText2)), kLootWhite,
                              kLootLeftMiddle);
    m_pGainMethodBut = kBuilder.CreateBut(CMD_GAIN_METHOD, "GainMethodNor", "GainMethodClick", "GainMethodOver",
                                          nullptr, nullptr);
    m_pItemGradeBut =
        kBuilder.CreateBut(CMD_ITEM_GRADE, "ItemGradeNor", "ItemGradeClick", "ItemGradeOver", nullptr, nullptr);
    m_pLootMasterBut = kBuilder.CreateBut(CMD_LOOT_MASTER, "RootSelectNor", "RootSelectClick", "RootSelectOver",
                                          nullptr, nullptr);
    m_pGainMethodText = kBuilder.CreateTextAtNode("GainMethod_Text", GainMethodText(0), kLootWhite, kLootLeftMiddle);
    m_pItemGradeText = kBuilder.CreateTextAtNode("ItemGrade_Text", ItemGradeText(0), kLootWhite, kLootLeftMiddle);
    m_pLootMasterText = kBuilder.CreateTextAtNode("RootSelect_Text", "", kLootWhite, kLootLeftMiddle);
    // Both values start at 0 to match the texts just put into the labels.
    m_uiGainMethod = 0;
    m_uiItemGrade = 0;
    // The help button is optional: a layout without this node still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kLootHelpTexture));
    }
    m_spGainMenu = NewRuleMenu(this, true);
    m_spItemGradeMenu = NewRuleMenu(this, false);
    // Left empty here because the names depend on the party; RebuildLootMasterMenu fills it each
    // time it is about to open.
    m_spLootMasterMenu = NewRuleMenu(this, false, false);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void PartyLootSetupWin::OnDestroy() {
    // The menus leave the manager after the window (the manager may be walking its windows).
    for (NiPointer<PopupMenuWin>* pspMenu : {&m_spGainMenu, &m_spItemGradeMenu, &m_spLootMasterMenu}) {
        if (*pspMenu) {
            PostEvent(*pspMenu, EVENT_DESTROY, 0, 0);
        }
        *pspMenu = nullptr;
    }
    RkWinFrame::OnDestroy();
}

// The label changes only for a value below kRuleCount, while the stored number follows the
// argument in any case. OnMessage sends that number along when the player picks a new grade.
void PartyLootSetupWin::SetGainMethod(std::uint32_t uiValue) {
    if (uiValue < kRuleCount && m_pGainMethodText) {
        m_pGainMethodText->SetText(GainMethodText(uiValue));
    }
    m_uiGainMethod = uiValue;
}

void PartyLootSetupWin::SetItemGrade(std::uint32_t uiValue) {
    if (uiValue < kRuleCount && m_pItemGradeText) {
        m_pItemGradeText->SetText(ItemGradeText(uiValue));
    }
    m_uiItemGrade = uiValue;
}

// pucName must point to at least 20 readable bytes, as that many are copied whatever the name's
// length. The larger zeroed buffer ends the text even when all 20 are used.
void PartyLootSetupWin::SetLootMasterText(const std::uint8_t* pucName) {
    if (!pucName || !m_pLootMasterText) {
        return;
    }
    char acName[24] = {};
    std::memcpy(acName, pucName, 20);
    m_pLootMasterText->SetText(acName);
}

// Refreshes the label and lists the candidates from the current party: the party master first,
// then at most kRuleCount members. A member's entry number is kFirstMemberEntry plus its index,
// from which OnMessage finds the member again.
void PartyLootSetupWin::RebuildLootMasterMenu() {
    PopupMenuWin* pkMenu = m_spLootMasterMenu;
    const Party* pkParty = Party::GetInstance();
    if (!pkMenu || !pkParty) {
        return;
    }
    pkMenu->RemoveAllItems();
    SetLootMasterText(pkParty->GetLootMasterName().data());
    char acName[24] = {};
    std::memcpy(acName, pkParty->GetMasterName().data(), 20);
    LootAddEntry(pkMenu, acName, kMasterEntry);
    for (std::uint32_t i = 0; i < pkParty->GetMemberCount() && i < kRuleCount; ++i) {
        if (const Party::Member* pkMember = pkParty->GetMember(i)) {
            std::memset(acName, 0, sizeof(acName));
            std::memcpy(acName, pkMember->m_kName.data(), 20);
            LootAddEntry(pkMenu, acName, kFirstMemberEntry + static_cast<std::int32_t>(i));
        }
    }
    pkMenu->FitToItems(0);
    pkMenu->Show(false);
}

void PartyLootSetupWin::ToggleMenu(PopupMenuWin* pkMenu, RkWinBut* pkButton) {
    const Party* pkParty = Party::GetInstance();
    // Only the party master may open the menus; for other players the buttons do nothing.
    if (!pkMenu || !pkParty || !pkParty->IsMainCharMaster()) {
        return;
    }
    const RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // Checked before the rebuild, because RebuildLootMasterMenu hides the menu. Rebuilding an open
    // one would make ToggleMenuUnder take it for closed and open it again instead of closing it.
    const bool bOpen = pkMgr && pkMenu->IsShown() && pkMgr->IsOpen(pkMenu);
    if (!bOpen && pkMenu == m_spLootMasterMenu) {
        RebuildLootMasterMenu();
    }
    ToggleMenuUnder(pkMenu, pkButton, *this);
}

void PartyLootSetupWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    case CMD_GAIN_METHOD:
        ToggleMenu(m_spGainMenu, m_pGainMethodBut);
        return;
    case CMD_ITEM_GRADE:
        ToggleMenu(m_spItemGradeMenu, m_pItemGradeBut);
        return;
    case CMD_LOOT_MASTER:
        ToggleMenu(m_spLootMasterMenu, m_pLootMasterBut);
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("PartyRootOption");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void PartyLootSetupWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != PopupMenu::MSG_CHOSEN) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkChoice || !pkGame) {
        return;
    }
    // The first matching group wins, so the entry numbers of gain methods, grades, party master
    // and members must not overlap.
    const std::int32_t iEntry = pkChoice->m_iTag;
    for (std::uint32_t i = 0; i < kRuleCount; ++i) {
        if (iEntry == kGainEntries[i]) {
            // A request carries both rules, so the one not chosen is filled in from the stored
            // value: picking method 1 while the grade is 2 sends (1, 2).
            pkGame->SendPartyLootSetupReq(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(m_uiItemGrade));
            return;
        }
    }
    if (iEntry >= kFirstGradeEntry && iEntry < kFirstGradeEntry + static_cast<std::int32_t>(kRuleCount)) {
        // The entry number less its base gives the grade: kFirstGradeEntry + 3 sends grade 3 with
        // the stored gain method.
        pkGame->SendPartyLootSetupReq(static_cast<std::uint8_t>(m_uiGainMethod),
                                      static_cast<std::uint8_t>(iEntry - kFirstGradeEntry));
        return;
    }
    const Party* pkParty = Party::GetInstance();
    if (!pkParty) {
        return;
    }
    if (iEntry == kMasterEntry) {
        pkGame->SendPartyLootMasterReq(pkParty->GetMasterName());
    } else if (iEntry >= kFirstMemberEntry && iEntry < kFirstMemberEntry + static_cast<std::int32_t>(kRuleCount)) {
        // The index is looked up in the party as it stands now; if GetMember finds nobody there,
        // no request goes out.
        if (const Party::Member* pkMember = pkParty->GetMember(static_cast<std::uint32_t>(iEntry - kFirstMemberEntry))) {
            pkGame->SendPartyLootMasterReq(pkMember->m_kName);
        }
    }
}

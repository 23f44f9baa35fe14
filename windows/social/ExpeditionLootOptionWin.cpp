/*
 * Runs the window in which the expedition leader sets how loot is shared out, with one row per
 * item grade. A click on a row remembers that row and opens a single shared menu under it; the
 * choice comes back through OnMessage and is sent to the server as a pair of row and method. The
 * captions do not follow the click: they change when SetRowGainMethod is called. A separate button
 * opens the loot master selection window, which is closed together with this one.
 */
#include "windows/social/ExpeditionLootOptionWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/social/PartyLootSetupWin.h"
#include "windows/social/SocialWinParts.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kLootOptionHelpTexture = 4;
constexpr std::uint32_t kLootOptionTitle2 = 0xBC907078;
constexpr std::uint32_t kLootOptionMasterCaption2 = 0x64462634;
// Indexed by row, so the order must match the row buttons: the same index is later sent as the
// item grade.
constexpr std::uint32_t kLootOptionRowTexts2[ExpeditionLootOptionWin::kRowButtons] = {
    0x5D49726B, 0x5544186E, 0x5549182E, 0x61406A86, 0x59986183};
const NiColorA kLootOptionWhite(1.0f, 1.0f, 1.0f, 1.0f);

bool IsExpeditionLeader() {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // Without a raid nobody is leader, so the leader's commands are refused.
    return pkRaid && pkRaid->IsMainCharLeader();
}

} // namespace

ExpeditionLootOptionWin* ExpeditionLootOptionWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ExpeditionLootOptionWin>(pkOwner);
}

bool ExpeditionLootOptionWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Frame", "ExpeditionRootOptionWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    MakeSocialText(kBuilder, "WinTitle", SocialText(kLootOptionTitle2, 2), kLootOptionWhite, 1);
    for (int i = 0; i < kRowButtons; ++i) {
        char acNode[32];
        // Layout nodes count from 01: row 0 is "RootItemText01".
        std::snprintf(acNode, sizeof(acNode), "RootItemText%02d", i + 1);
        MakeSocialText(kBuilder, acNode, SocialText(kLootOptionRowTexts2[i], 2), kLootOptionWhite, 1);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (RkWinBut* pkMaster = kBuilder.CreateBut(CMD_LOOT_MASTER, "BtnNor", "BtnClick", "BtnOver", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkMaster, SocialText(kLootOptionMasterCaption2, 2), kLootOptionWhite, 5);
    }
    for (int i = 0; i < kRowButtons; ++i) {
        char acNor[32], acClick[32], acOver[32];
        std::snprintf(acNor, sizeof(acNor), "RootItem%02dNor", i + 1);
        std::snprintf(acClick, sizeof(acClick), "RootItem%02dClick", i + 1);
        std::snprintf(acOver, sizeof(acOver), "RootItem%02dOver", i + 1);
        RkWinBut* pkRow = kBuilder.CreateBut(CMD_FIRST_ROW + i, acNor, acClick, acOver, nullptr, nullptr);
        m_pRowButs[static_cast<std::size_t>(i)] = pkRow;
        // Only the rows below kCaptionedRows show a method. The others have a button but no
        // caption, and GetRowCaption gives null for them.
        if (pkRow && i < kCaptionedRows) {
            m_pRowCaptions[static_cast<std::size_t>(i)] =
                kBuilder.CreateCaption(pkRow, PartyLootSetupWin::GainMethodText(0), kLootOptionWhite, 5);
        }
    }
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr,
                           GetInterfaceTexture(kLootOptionHelpTexture));
    }
    // One menu serves all the rows. It reports to this window, and OnDestroy has to take it down.
    m_pGainMethodMenu = PartyLootSetupWin::NewRuleMenu(this, true);
    m_pRootName = MakeSocialText(kBuilder, "RootName", "", kLootOptionWhite, 1);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.1f, 0.3f);
    return true;
}

void ExpeditionLootOptionWin::OnDestroy() {
    if (m_pGainMethodMenu) {
        // The menu is told to go by a posted event, and the pointer is dropped at once so that
        // nothing here uses the menu afterwards.
        PostEvent(m_pGainMethodMenu, EVENT_DESTROY, 0, 0);
    }
    m_pGainMethodMenu = nullptr;
    RkWinFrame::OnDestroy();
}

std::uint32_t ExpeditionLootOptionWin::GetRowGainMethod(int iRow) const {
    // A row out of range gives 0, which is also a valid method, so the result alone does not show
    // that the row was wrong.
    return iRow >= 0 && iRow < kCaptionedRows ? m_uiRowGainMethods[static_cast<std::size_t>(iRow)] : 0;
}

RkWinText* ExpeditionLootOptionWin::GetRowCaption(int iRow) const {
    return iRow >= 0 && iRow < kCaptionedRows ? m_pRowCaptions[static_cast<std::size_t>(iRow)] : nullptr;
}

void ExpeditionLootOptionWin::SetRowGainMethod(std::int32_t iRow, std::uint32_t uiValue) {
    // Row and value are both checked before anything changes, so a bad call leaves caption and
    // stored method in step.
    if (iRow < 0 || iRow >= kCaptionedRows || uiValue >= PartyLootSetupWin::kRuleCount) {
        return;
    }
    if (RkWinText* pkCaption = m_pRowCaptions[static_cast<std::size_t>(iRow)]) {
        pkCaption->SetText(PartyLootSetupWin::GainMethodText(uiValue));
    }
    // The method is stored even if the row's caption could not be built.
    m_uiRowGainMethods[static_cast<std::size_t>(iRow)] = uiValue;
}

void ExpeditionLootOptionWin::SetRootName(const char* pcText) {
    // Null leaves the shown name as it is; an empty string clears it.
    if (pcText && m_pRootName) {
        m_pRootName->SetText(pcText);
    }
}

void ExpeditionLootOptionWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Looked up once for all the commands. Any of the three can be null, so each case checks what
    // it uses.
    GameFrameWork* pkGame = SocialGame(this);
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    RkWin* pkSelect = pkGame ? pkGame->GetWin(GameWinSlot::ExpeditionLootSelectWin) : nullptr;
    switch (iId) {
    case CMD_CLOSE:
        if (pkMgr) {
            // The selection window is closed first, so that it does not stay behind without the
            // window it was opened from.
            if (pkSelect && pkSelect->IsShown()) {
                pkMgr->Close(pkSelect);
            }
            pkMgr->Close(this);
        }
        return;
    case CMD_NOTHING:
        return;
    case CMD_LOOT_MASTER:
        // Only this button tells a player who is not the leader why nothing happens; a click on a
        // row is ignored silently.
        if (!IsExpeditionLeader()) {
            if (pkGame) {
                pkGame->ShowSystemMessage(SocialText(kNotLeaderText2, 2));
            }
        } else if (pkSelect && !pkSelect->IsShown() && pkMgr) {
            // A selection window already shown is left where it is; a newly opened one is placed
            // kSelectBelow under this window's top edge.
            pkMgr->Open(pkSelect);
            pkSelect->SetPos(GetX(), GetY() + kSelectBelow);
        }
        return;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("RaidRootOption");
        }
        return;
    default:
        if (iId >= CMD_FIRST_ROW && iId < CMD_FIRST_ROW + kRowButtons) {
            RkWinBut* pkRow = m_pRowButs[static_cast<std::size_t>(iId - CMD_FIRST_ROW)];
            // A row click does nothing while the menu is up, so m_iMenuRow cannot change under an
            // open menu.
            if (!IsExpeditionLeader() || !m_pGainMethodMenu || m_pGainMethodMenu->IsShown() || !pkRow || !pkMgr) {
                return;
            }
            // The menu's choice carries a tag but no row, so the row has to be kept here for
            // OnMessage.
            m_iMenuRow = iId - CMD_FIRST_ROW;
            pkMgr->ClosePopups(nullptr);
            // The menu is placed in screen coordinates, at the row's lower left corner: a window
            // at y 300 with a row at 60 and 20 high puts it at 380.
            m_pGainMethodMenu->SetPos(GetX() + pkRow->GetX(), GetY() + pkRow->GetY() + pkRow->GetHeight());
            m_pGainMethodMenu->Show(true);
            pkMgr->OpenPopup(nullptr, m_pGainMethodMenu);
            return;
        }
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void ExpeditionLootOptionWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Everything but a menu choice belongs to the base class.
    if (uiId != PopupMenu::MSG_CHOSEN) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
    GameFrameWork* pkGame = SocialGame(this);
    if (!pkChoice || !pkGame) {
        return;
    }
    // The row is the item grade the method is for.
    for (std::uint32_t i = 0; i < PartyLootSetupWin::kRuleCount; ++i) {
        // The tag's position in kGainEntries is the method number: a tag found at position 2 for
        // row 3 sends 3 and 2. A tag that is not in the table sends nothing.
        if (pkChoice->m_iTag == PartyLootSetupWin::kGainEntries[i]) {
            pkGame->SendRaidLootRuleReq(static_cast<std::uint8_t>(m_iMenuRow), static_cast<std::uint8_t>(i));
        }
    }
}

/*
 * Offers the expedition's members in a scrolling list and turns a click on one into a request that
 * carries that member's name. Update runs the same cycle each frame: it notes the name on the
 * selected row, rebuilds the rows from RaidInfo and then follows the mouse wheel. Selection is
 * therefore carried by name in m_kSelectedName, since a row number means nothing after a rebuild.
 * The click itself arrives as CMD_ROW, which reads the selected row again, sends the name and
 * closes the window.
 */
#include "windows/social/ExpeditionLootSelectWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

#include <string>

namespace {

constexpr std::uint32_t kLootSelectTitle2 = 0x64462634;
const NiColorA kLootSelectWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

ExpeditionLootSelectWin* ExpeditionLootSelectWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ExpeditionLootSelectWin>(pkOwner);
}

// Fails when the frame, the member list or the slide bar cannot be made; a missing panel is
// tolerated.
bool ExpeditionLootSelectWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Frame", "ExpeditionRootSelectWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    MakeSocialText(kBuilder, "WinTitle", SocialText(kLootSelectTitle2, 2), kLootSelectWhite, 1);
    m_pMemberList = MakeSocialList(kBuilder, nullptr, "Textbox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                   {"Column"}, CMD_ROW, CMD_ROW);
    m_pSlideBar = MakeSocialSlideBar(kBuilder, "SlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    if (!m_pMemberList || !m_pSlideBar) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.7f, 0.1f);
    return true;
}

void ExpeditionLootSelectWin::RebuildList() {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    if (!m_pMemberList) {
        return;
    }
    m_pMemberList->RemoveAllRows();
    std::int32_t iSelect = -1;
    // Without a RaidInfo the loop does not run, so the list ends up empty and the kept name is
    // forgotten.
    for (std::uint32_t uiParty = 0; pkRaid && uiParty < RaidInfo::kPartyCount; ++uiParty) {
        for (std::uint32_t uiSlot = 0; uiSlot < pkRaid->GetPartySize(uiParty); ++uiSlot) {
            const RaidInfo::Member* pkMember = pkRaid->GetMemberAt(uiParty, uiSlot);
            if (!pkMember) {
                continue;
            }
            const std::string kName(CharNameText(pkMember->m_kName));
            const std::int32_t iRow = m_pMemberList->AddRow(kName.c_str());
            // A row the list refuses is skipped, so no cell is written at a negative index.
            if (iRow < 0) {
                continue;
            }
            m_pMemberList->SetCellText(iRow, 0, kName.c_str());
            if (pkRaid->IsLootMaster(pkMember->m_kName)) {
                m_pMemberList->SetCellColor(iRow, 0, 255, 255, 0);
            }
            // An empty kept name means that nothing is selected; without the first test it would
            // match a member whose name is empty.
            if (m_kSelectedName[0] != 0 && pkMember->m_kName == m_kSelectedName) {
                iSelect = iRow;
            }
        }
    }
    // The clicked row stays selected while its name is listed.
    if (iSelect >= 0) {
        m_pMemberList->SelectRow(iSelect);
    } else {
        // The name is no longer listed, so it is dropped and cannot select a row by itself if that
        // member returns later.
        m_kSelectedName = CharName{};
    }
    SocialList{m_pMemberList, m_pSlideBar}.Finish();
}

void ExpeditionLootSelectWin::ScrollList() {
    SocialList{m_pMemberList, m_pSlideBar}.FollowBar();
}

// The selected name must be read before RebuildList removes the rows. With no row selected, the
// name kept from before stays in place for the rebuild to look up.
void ExpeditionLootSelectWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The rebuild removes the rows: the clicked name is kept so that the row is selected
    // again when the queued click is handled.
    if (const std::int32_t iRow = m_pMemberList ? m_pMemberList->GetSelectedRow() : -1; iRow >= 0) {
        if (const char* pcName = m_pMemberList->GetCellText(iRow, 0); pcName && *pcName) {
            m_kSelectedName = MakeCharName(pcName);
        }
    }
    RebuildList();
    SocialList{m_pMemberList, m_pSlideBar}.ScrollByWheel();
}

void ExpeditionLootSelectWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    switch (iId) {
    case CMD_CLOSE:
        if (pkMgr) {
            pkMgr->Close(this);
        }
        return;
    case CMD_SCROLL:
        ScrollList();
        return;
    case CMD_ROW: {
        const std::int32_t iRow = m_pMemberList ? m_pMemberList->GetSelectedRow() : -1;
        const char* pcName = iRow >= 0 ? m_pMemberList->GetCellText(iRow, 0) : nullptr;
        // With no selected row, or an empty cell, nothing is sent and the window stays open.
        if (!pcName || !*pcName) {
            return;
        }
        m_kSelectedName = MakeCharName(pcName);
        if (GameFrameWork* pkGame = SocialGame(this)) {
            pkGame->SendRaid58(m_kSelectedName);
        }
        // Cleared only after the send, which takes its name from this field.
        m_kSelectedName = CharName{};
        if (pkMgr) {
            pkMgr->Close(this);
        }
        return;
    }
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

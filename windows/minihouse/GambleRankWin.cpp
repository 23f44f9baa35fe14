/*
 * Shows two ranking lists in one window, either as numbers or with medals on the top three ranks.
 * Lists arrive as server entries, are stored per tab, and Refresh turns the current tab's entries
 * into list rows through BuildRows. Refresh also keeps the medal limits that PlaceMedals reads on
 * each Update to lay sprites over the visible rows. Whether a gamble-house round runs decides both
 * the look of the ranks and whether a tab click switches at once or asks the server first.
 */
#include "windows/minihouse/GambleRankWin.h"

#include "app/NetMgr.h"
#include "game/MHDiceGameTask.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRankHeadFont = 2;
constexpr const char* kRankMedalNodes[3] = {"Rank_Gold", "Rank_Silver", "Rank_Bronze"};

// A tab from "JobTabOff0n" with the frame "JobTabOn0n" and its caption.
ColumnBut* MakeRankTab(UIUtil& kBuilder, RkWin& kWin, int iTab, std::int32_t iCommand, const char* pcCaption) {
    // Tab 1 looks for the nodes "JobTabOff01" and "JobTabOn01". The unselected picture is frame 0
    // and the selected one is added behind it, which is why ShowTab sets frame 0 on the tab it
    // turns off.
    char acOff[32], acOn[32];
    std::snprintf(acOff, sizeof(acOff), "JobTabOff%02d", iTab);
    std::snprintf(acOn, sizeof(acOn), "JobTabOn%02d", iTab);
    std::int32_t x = 0, y = 0, ox = 0, oy = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(kBuilder.GetLayout(), acOff, x, y);
    if (!spData || !spData->AddFrame(kBuilder.GetLayout(), acOn)) {
        return nullptr;
    }
    // Node positions are in layout coordinates; taking off the builder's origin makes them
    // relative to the window.
    kBuilder.GetOrigin(ox, oy);
    ColumnBut* pkTab = ColumnBut::New(x - ox, y - oy, spData, &kWin, iCommand, iCommand);
    if (pkTab) {
        if (RkWinText* pkCaption = RkWinText::New(0, 1, static_cast<std::uint32_t>(pkTab->GetWidth()),
                                                  static_cast<std::uint32_t>(pkTab->GetHeight()),
                                                  GetFontByIndex(dicewin::kTitleFont), pkTab, nullptr, 0)) {
            pkCaption->SetAlign(5);
            pkCaption->SetColor(dicewin::kWhite);
            pkCaption->SetText(pcCaption);
            // The caption covers the whole tab, so it is disabled to leave the input to the tab
            // beneath.
            pkCaption->Enable(false);
        }
    }
    return pkTab;
}

} // namespace

GambleRankWin::~GambleRankWin() = default;

bool GambleRankWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!dicewin::LoadFrame(*this, pkOwner, kLayoutFile, kLayoutFile, m_kSpec.m_pcWindowName,
                            {"Panel01", "Panel02", "Panel03", "Plane01"}, spLayout, kBuilder)) {
        return false;
    }
    if (!dicewin::MakeTitle(kBuilder, *this, kTitleText)) {
        return false;
    }
    dicewin::MakeButton(kBuilder, CMD_OK, "Btn01Nor", "Btn01Click", "Btn01Over", dicewin::Text1(kOkText));
    dicewin::MakeButton(kBuilder, CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr);
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "TextBox", {"ColumnBarNor", "ColumnBarOver"},
                                   {"Column01", "Column02", "Column03"}, 0);
    if (m_pkList) {
        m_pkList->SetAlignAll(0);
        m_pkList->Refresh();
    }
    m_pkBar = dicewin::MakeBar(kBuilder, CMD_SCROLL);
    if (m_pkBar && m_pkList) {
        m_pkBar->SetRange(m_pkList->GetRowCount());
    }
    // A tab that cannot be made is left null and does not fail the window; ShowTab checks both
    // pointers.
    m_pkTab1 = MakeRankTab(kBuilder, *this, 1, CMD_TAB1, dicewin::Text2(m_kSpec.m_uiTab1Text));
    m_pkTab2 = MakeRankTab(kBuilder, *this, 2, CMD_TAB2, dicewin::Text2(kTab2Text));
    if (!dicewin::TextOver(kBuilder, "Text01", kRankHeadFont, 5, dicewin::kWhite, dicewin::Text1(kHead1Text)) ||
        !dicewin::TextOver(kBuilder, "Text02", kRankHeadFont, 5, dicewin::kWhite, dicewin::Text1(kHead2Text))) {
        return false;
    }
    m_pkHead3 = dicewin::TextOver(kBuilder, "Text03", kRankHeadFont, 5, dicewin::kWhite,
                                  dicewin::Text2(m_kSpec.m_uiHead3Tab1Text));
    if (!m_pkHead3) {
        return false;
    }
    if (m_kSpec.m_bMedals) {
        for (std::size_t k = 0; k < 3; ++k) {
            // There are 20 sprites of each kind, one per possible visible row, because several
            // rows may share a rank and so need the same medal. They start hidden at the layout's
            // node, and PlaceMedals moves the ones it needs.
            for (RkWinSpr*& pkMedal : m_apkMedals[k]) {
                pkMedal = kBuilder.CreateSpr(kRankMedalNodes[k], nullptr);
                if (pkMedal) {
                    pkMedal->Enable(false);
                    pkMedal->Show(false);
                }
            }
        }
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    // This comes last because it works on the list, the bar, the tabs and the third heading made
    // above.
    ShowTab(1);
    return true;
}

RankRows GambleRankWin::BuildRows(const std::vector<RankEntry>& kEntries, bool bInRound, bool bMedals) {
    RankRows kOut;
    if (kEntries.empty()) {
        return kOut;
    }
    // Ranks come from comparing each score with the one before it, so the entries must already be
    // in descending order; they are not sorted here. Scores 900, 900, 700, 500, 400 get the ranks
    // 1, 1, 2, 3, 4.
    std::int32_t iRank = 1;
    std::uint32_t uiPrevious = kEntries.front().m_uiScore;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const RankEntry& kEntry = kEntries[i];
        if (kEntry.m_uiScore < uiPrevious) {
            ++iRank;
        }
        RankRows::Row kRow;
        char acText[32];
        if (bInRound || (bMedals && iRank > 3)) {
            std::snprintf(acText, sizeof(acText), "%d%s", iRank, "  ");
            kRow.m_kRank = acText;
        } else if (bMedals) {
            // Later rows of the same rank overwrite the entry, so it ends as the rank's last row,
            // counted from 1. The example above leaves 2, 3 and 4, and the fifth row gets the text
            // "4  ". During a round this branch is not reached and the limits stay 0.
            kOut.m_aiMedalRow[static_cast<std::size_t>(iRank - 1)] = static_cast<std::int32_t>(i + 1);
        }
        kRow.m_kName = kEntry.m_kName;
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(kEntry.m_uiScore));
        kRow.m_kScore = acText;
        kOut.m_kRows.push_back(std::move(kRow));
        uiPrevious = kEntry.m_uiScore;
    }
    return kOut;
}

RankEntry GambleRankWin::FromMessage(const DiceRankEntry& kEntry) {
    // The search stays inside the array, so a name that fills it without a terminator is taken
    // whole instead of being read past its end.
    const auto itEnd = std::find(kEntry.m_acName.begin(), kEntry.m_acName.end(), '\0');
    return {std::string(kEntry.m_acName.begin(), itEnd), kEntry.m_uiScore};
}

void GambleRankWin::SetEntries(std::int32_t iTab, std::vector<RankEntry> kEntries) {
    (iTab == 2 ? m_kEntries2 : m_kEntries1) = std::move(kEntries);
}

void GambleRankWin::SetAllEntries(const std::vector<DiceRankEntry>& kTab1, const std::vector<DiceRankEntry>& kTab2) {
    m_kEntries1.clear();
    m_kEntries2.clear();
    // The first list holds 20 at most.
    for (std::size_t i = 0; i < kTab1.size() && i < kMedalCount; ++i) {
        m_kEntries1.push_back(FromMessage(kTab1[i]));
    }
    for (const DiceRankEntry& kEntry : kTab2) {
        m_kEntries2.push_back(FromMessage(kEntry));
    }
    Refresh();
}

void GambleRankWin::ShowList(std::int32_t iTab, std::vector<RankEntry> kEntries) {
    dicewin::ShowOrFront(this);
    // The tab is switched before the new entries are stored, so ShowTab first redraws the old
    // ones; the Refresh at the end puts the new rows in.
    if (m_iCurrentTab != iTab) {
        ShowTab(iTab);
    }
    SetEntries(iTab, std::move(kEntries));
    Refresh();
}

void GambleRankWin::ShowTabList(std::int32_t iTab, const std::vector<DiceRankEntry>& kEntries) {
    std::vector<RankEntry> kRows;
    kRows.reserve(kEntries.size());
    for (const DiceRankEntry& kEntry : kEntries) {
        kRows.push_back(FromMessage(kEntry));
    }
    ShowList(iTab, std::move(kRows));
}

void GambleRankWin::ShowTab(std::int32_t iTab) {
    // Any value other than 2 means tab 1, the same reading as in GetTab, GetEntries and
    // SetEntries.
    m_iCurrentTab = iTab == 2 ? 2 : 1;
    ColumnBut* pkOn = GetTab(m_iCurrentTab);
    ColumnBut* pkOff = GetTab(m_iCurrentTab == 1 ? 2 : 1);
    if (pkOn) {
        pkOn->SetSelected(true);
        pkOn->SetState(ColumnBut::STATE_SELECTED);
    }
    if (pkOff) {
        pkOff->SetSelected(false);
        pkOff->SetState(RkWinBut::STATE_NORMAL);
        pkOff->SetFrame(0);
    }
    // The slot machine's third column names what its first tab ranks.
    if (m_pkHead3 && !m_kSpec.m_bMedals) {
        // The medal window is left out because its third heading stays as Create set it, whichever
        // tab shows.
        m_pkHead3->SetText(dicewin::Text2(m_iCurrentTab == 1 ? m_kSpec.m_uiHead3Tab1Text : kHead3Text));
    }
    Refresh();
}

void GambleRankWin::Refresh() {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    const RankRows kRows = BuildRows(GetEntries(m_iCurrentTab), IsInGambleRound(), m_kSpec.m_bMedals);
    // Kept for PlaceMedals, which runs on later frames when the built rows are gone.
    m_aiMedalRow = kRows.m_aiMedalRow;
    for (const RankRows::Row& kRow : kRows.m_kRows) {
        // AddRow fills column 0 with the rank, which may be empty; name and score go into columns
        // 1 and 2 of the row it returns.
        const std::int32_t iRow = m_pkList->AddRow(kRow.m_kRank.c_str());
        m_pkList->SetCellText(iRow, 1, kRow.m_kName.c_str());
        m_pkList->SetCellText(iRow, 2, kRow.m_kScore.c_str());
    }
    m_pkList->SetColumnAlign(1, 4);
    m_pkList->Refresh();
    if (m_pkBar) {
        m_pkBar->SetRange(0);
    }
}

int GambleRankWin::GetShownMedal(std::size_t uiRowControl) const {
    if (uiRowControl >= kMedalCount) {
        return 0;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const RkWinSpr* pkMedal = m_apkMedals[k][uiRowControl];
        if (pkMedal && pkMedal->IsShown()) {
            return static_cast<int>(k + 1);
        }
    }
    return 0;
}

void GambleRankWin::PlaceMedals() {
    if (!m_kSpec.m_bMedals || IsInGambleRound()) {
        return;
    }
    // All medals are hidden first, so that one placed for an earlier scroll position or list does
    // not stay behind.
    for (auto& kKind : m_apkMedals) {
        for (RkWinSpr* pkMedal : kKind) {
            if (pkMedal) {
                pkMedal->Show(false);
                pkMedal->Enable(false);
            }
        }
    }
    if (!m_pkList) {
        return;
    }
    // Medal limits count rows of the whole list, while controls count visible rows, hence the
    // shift by the first visible row.
    const auto iFirst = static_cast<std::int32_t>(m_pkList->GetFirstVisible());
    const std::size_t uiRows = std::min<std::size_t>(m_pkList->GetRowControlCount(), kMedalCount);
    for (std::size_t c = 0; c < uiRows; ++c) {
        const auto iControl = static_cast<std::int32_t>(c);
        std::size_t uiKind = 3;
        for (std::size_t k = 0; k < 3; ++k) {
            // The first limit above the control wins. With limits 2, 3, 4 and the list scrolled by
            // 1, control 0 is below 2 - 1 and gets gold, control 1 is below 3 - 1 and gets silver,
            // control 2 gets bronze and control 3 none. A rank without rows has limit 0 and
            // matches nothing.
            if (iControl < m_aiMedalRow[k] - iFirst) {
                uiKind = k;
                break;
            }
        }
        if (uiKind == 3) {
            continue;
        }
        if (RkWinSpr* pkMedal = m_apkMedals[uiKind][c]) {
            pkMedal->Show(true);
            // The medal sits in the rank column, whose text BuildRows left empty for these rows.
            pkMedal->SetPos(m_pkList->GetCellX(iControl, 0) + 10, m_pkList->GetCellY(iControl, 0));
        }
    }
}

void GambleRankWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    (void)data;
    switch (iId) {
    case CMD_TAB1:
    case CMD_TAB2: {
        const std::int32_t iTab = iId == CMD_TAB1 ? 1 : 2;
        if (IsInGambleRound()) {
            // In a round the click only asks for the tab's list; the shown tab stays until a list
            // is delivered through ShowList. The two request ids are indexed from 0, and the
            // single zero byte goes along only if the spec wants it.
            const std::uint8_t ucByte = 0;
            NetMgr::Instance().SendToZone(kGambleDepartment, m_kSpec.m_ausRequests[static_cast<std::size_t>(iTab - 1)],
                                          m_kSpec.m_bRequestByte ? &ucByte : nullptr, m_kSpec.m_bRequestByte ? 1 : 0);
        } else {
            ShowTab(iTab);
        }
        break;
    }
    case CMD_SCROLL:
        dicewin::SyncScroll(m_pkList, m_pkBar);
        break;
    case CMD_CLOSE:
    case CMD_OK:
        dicewin::Close(this);
        break;
    default:
        break;
    }
}

void GambleRankWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    dicewin::ScrollByWheel(m_pkList, m_pkBar);
    // Medals are placed after the wheel has been handled, so they follow the new scroll position
    // within the same frame.
    PlaceMedals();
}

void GambleRankWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
    // The selection is read after the base class has processed the message; -1 stands for a window
    // without a list.
    m_iSelectedRow = m_pkList ? m_pkList->GetSelectedRow() : -1;
}

bool GambleRankWin::IsInGambleRound() {
    // No task counts as no round.
    const MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    return pkTask && pkTask->IsInRound();
}

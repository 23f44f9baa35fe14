/*
 * Keeps one entry per player name in a vector, and sorts that vector in place both to number the
 * places and to suit the player's chosen column. New figures come in through PutRank and
 * AddOrUpdate, which renumber, restore the chosen order, refill the list and show the window. A
 * click on a column title only sorts and refills, so the places stay as last numbered. The list
 * control holds no data of its own: Refresh rebuilds its rows from the vector.
 */
#include "windows/character/PkRealTiemRankWin.h"

#include "data/AccountCharData.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kLiveRankSkin = 19;
constexpr std::uint32_t kLiveRankHelpTexture = 4;
constexpr int kLiveRankCentred = 5;
constexpr int kLiveRankNameAlign = 4;
// The buttons may end before their disabled look.
constexpr std::int32_t kLiveRankButtonGap = 3;
constexpr std::uint32_t kLiveRankTitleText2 = 0x9E876F93;
// Row colours run from 0 to 255, unlike the 0 to 1 of NiColorA. The own row matches the column
// titles: 102/255 is 0.4, 255/255 is 1 and 51/255 is 0.2.
constexpr std::int32_t kOwnRowColour[3] = {102, 255, 51};
constexpr std::int32_t kOtherRowColour[3] = {255, 255, 0};

const NiColorA kLiveRankYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kLiveRankTitleColour(0.4f, 1.0f, 0.2f, 1.0f);

// The column titles' captions: place (TextData), score and name (TextData2), none for the
// wins and losses columns, whose headings are pictures.
const char* LiveRankCaption(int iColumn) {
    switch (iColumn) {
    case 0:
        return TextData::GetText(0x91B1F3ED);
    case 1:
        return TextData2::GetText(0x98B19897);
    case 2:
        return TextData2::GetText(0x9EB18EEB);
    default:
        return nullptr;
    }
}

void CaptionOver(RkWinBut* pkButton, const char* pcText, const NiColorA& kColour) {
    // The caption is a child of the button and fills its whole area. It is disabled so that the
    // button stays the control that takes the click. A null text, as for wins and losses, becomes
    // an empty caption.
    RkWinText* pkCaption = RkWinText::New(0, 0, static_cast<std::uint32_t>(pkButton->GetWidth()),
                                          static_cast<std::uint32_t>(pkButton->GetHeight()), GetFontByIndex(0),
                                          pkButton, nullptr, 0);
    if (pkCaption) {
        pkCaption->Enable(false);
        pkCaption->SetAlign(kLiveRankCentred);
        pkCaption->SetColor(kColour);
        pkCaption->SetText(pcText ? pcText : "");
    }
}

} // namespace

PkRealTiemRankWin* PkRealTiemRankWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PkRealTiemRankWin>(pkOwner);
}

bool PkRealTiemRankWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PkRealTiemRankWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kLiveRankSkin));
    RkWinSpr* pkPlane = kBuilder.CreateSpr("Plane", nullptr);
    if (!pkTheme || !pkPlane) {
        return false;
    }
    pkTheme->Enable(false);
    pkPlane->Enable(false);
    const char* pcTitle = TextData2::GetText(kLiveRankTitleText2);
    m_pkTitle = kBuilder.CreateTextAtNode("WinTitle", pcTitle ? pcTitle : "", kLiveRankYellow, kLiveRankCentred);
    m_pkFold = kBuilder.CreateButByPrefix(CMD_FOLD, "Cls", nullptr, kLiveRankButtonGap);
    if (!m_pkTitle || !m_pkFold) {
        return false;
    }
    // The help button is optional: a layout without its node is accepted, but a node that is there
    // and cannot be built fails the window.
    if (spLayout->GetObjectByName("HelpLinkNor") &&
        !kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                            GetInterfaceTexture(kLiveRankHelpTexture))) {
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        char acPrefix[24];
        std::snprintf(acPrefix, sizeof(acPrefix), "Title%02d", i + 1);
        // Title01 to Title05 get commands 1 to 5, so the Command enum, the titles and the list
        // columns must keep the same order: place, score, name, wins, losses.
        RkWinBut* pkTitle = kBuilder.CreateButByPrefix(CMD_BY_PLACE + i, acPrefix, nullptr, kLiveRankButtonGap);
        if (!pkTitle) {
            return false;
        }
        CaptionOver(pkTitle, LiveRankCaption(i), kLiveRankTitleColour);
    }
    RkWinSpr* pkWin = kBuilder.CreateSpr("Win", nullptr);
    RkWinSpr* pkLose = kBuilder.CreateSpr("Lose", nullptr);
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "Plane01", {"ColumnBarNor"},
                                   {"Column01", "Column02", "Column03", "Column04", "Column05"}, 0);
    if (!pkWin || !pkLose || !m_pkList) {
        return false;
    }
    pkWin->Enable(false);
    pkLose->Enable(false);
    return true;
}

// Losses come before wins in these parameters, while Entry and PutRank have wins first. All are
// plain integers, so the compiler does not catch a swap.
void PkRealTiemRankWin::AddOrUpdate(const std::string& kName, std::int32_t iScore, std::int32_t iLosses,
                                    std::int32_t iWins) {
    bool bKnown = false;
    for (Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kName) {
            // The place is 0 only for the moment; the numbering below gives each entry its place
            // again.
            kEntry = Entry{kName, iScore, iWins, iLosses, 0};
            bKnown = true;
        }
    }
    if (!bKnown) {
        m_kEntries.push_back(Entry{kName, iScore, iWins, iLosses, 0});
    }
    // The places follow the scores; the player's own order is kept on top of them.
    SortByOrder(CMD_BY_SCORE);
    for (std::size_t i = 0; i < m_kEntries.size(); ++i) {
        m_kEntries[i].m_uiPlace = static_cast<std::uint32_t>(i + 1);
    }
    // With no column chosen yet, the order is 0 and the list stays sorted by score.
    if (m_iOrder != 0) {
        SortByOrder(m_iOrder);
    }
    Refresh();
    Show(true);
}

void PkRealTiemRankWin::PutRank(const CharName& kName, std::int32_t iWins, std::int32_t iLosses,
                                std::int32_t iScore) {
    AddOrUpdate(std::string(CharNameText(kName)), iScore, iLosses, iWins);
}

void PkRealTiemRankWin::SortByOrder(std::int32_t iOrder) {
    // The sort is stable, so ties keep their earlier order. After an update that is the score
    // order, because AddOrUpdate sorts by score first. Place and name run upwards, the figures
    // downwards; names compare by character code, so "Z" comes before "a". An unknown order
    // changes nothing.
    auto by = [this](auto less) { std::stable_sort(m_kEntries.begin(), m_kEntries.end(), less); };
    switch (iOrder) {
    case CMD_BY_PLACE:
        by([](const Entry& a, const Entry& b) { return a.m_uiPlace < b.m_uiPlace; });
        break;
    case CMD_BY_SCORE:
        by([](const Entry& a, const Entry& b) { return a.m_iScore > b.m_iScore; });
        break;
    case CMD_BY_NAME:
        by([](const Entry& a, const Entry& b) { return a.m_kName < b.m_kName; });
        break;
    case CMD_BY_WINS:
        by([](const Entry& a, const Entry& b) { return a.m_iWins > b.m_iWins; });
        break;
    case CMD_BY_LOSSES:
        by([](const Entry& a, const Entry& b) { return a.m_iLosses > b.m_iLosses; });
        break;
    default:
        break;
    }
}

void PkRealTiemRankWin::AddRow(const Entry& kEntry, bool bOwn) {
    // The place text fills column 0 as the row is made; the returned row index is then used for
    // columns 1 to 4.
    const std::int32_t iRow = m_pkList->AddRow(std::to_string(kEntry.m_uiPlace).c_str());
    m_pkList->SetCellText(iRow, 1, std::to_string(kEntry.m_iScore).c_str());
    m_pkList->SetCellText(iRow, 2, kEntry.m_kName.c_str());
    m_pkList->SetCellText(iRow, 3, std::to_string(kEntry.m_iWins).c_str());
    m_pkList->SetCellText(iRow, 4, std::to_string(kEntry.m_iLosses).c_str());
    const std::int32_t* piColour = bOwn ? kOwnRowColour : kOtherRowColour;
    m_pkList->SetRowColor(iRow, piColour[0], piColour[1], piColour[2]);
}

void PkRealTiemRankWin::Refresh() {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    const std::string kOwn(AccountCharData::Instance().GetCharName());
    // The own entry first, then the others of the first nine.
    for (const Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kOwn) {
            AddRow(kEntry, true);
            break;
        }
    }
    // The nine are the first in the current sort order, not places 1 to 9, so another column can
    // list other players. The own entry is skipped here: standing third, it leaves 8 others and 9
    // rows in all; standing twelfth, 9 others and 10 rows.
    const std::size_t uiFirst = std::min(kShownOthers, m_kEntries.size());
    for (std::size_t i = 0; i < uiFirst; ++i) {
        if (m_kEntries[i].m_kName != kOwn) {
            AddRow(m_kEntries[i], false);
        }
    }
    m_pkList->SetAlignAll(kLiveRankCentred);
    // Must follow SetAlignAll, which would otherwise overwrite the name column's own alignment.
    m_pkList->SetColumnAlign(2, kLiveRankNameAlign);
    m_pkList->Refresh();
}

void PkRealTiemRankWin::SetExpanded(bool bExpanded) {
    m_bExpanded = bExpanded;
    // Folded, only the title bar stays: the fold button and the title.
    std::int32_t index = 0;
    // GetNextChildWin moves the index on by itself, and a null child ends the walk. Parts added to
    // the window later fold along unless they are excluded here.
    while (RkWin* pkChild = GetNextChildWin(index)) {
        if (pkChild != m_pkFold && pkChild != m_pkTitle) {
            pkChild->Show(bExpanded);
        }
    }
}

void PkRealTiemRankWin::Clear() {
    // The chosen order and the fold state survive, so the next ranking is sorted and folded as the
    // player left it.
    m_kEntries.clear();
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
}

void PkRealTiemRankWin::ClearAndHide() {
    Clear();
    Show(false);
}

void PkRealTiemRankWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_FOLD:
        SetExpanded(!m_bExpanded);
        break;
    case CMD_BY_PLACE:
    case CMD_BY_SCORE:
    case CMD_BY_NAME:
    case CMD_BY_WINS:
    case CMD_BY_LOSSES:
        // The command id doubles as the sort order and is remembered, so later updates apply it
        // again. A second click on the same title sorts the same way and does not reverse it.
        m_iOrder = iId;
        SortByOrder(iId);
        Refresh();
        break;
    case CMD_HELP:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("KDScoreRealTime");
        }
        break;
    default:
        break;
    }
}

/*
 * Keeps two ranking lists in memory and shows one of them at a time in a single three-column slide
 * list. AddRank just stores entries; rows appear when ShowList rebuilds them from one of the
 * vectors, so entries have to be added before their list is shown. No member records which list is
 * visible: the toggle button's caption and command id carry that state. Opening posts the command
 * that shows the second list, and closing empties the rows and both vectors.
 */
#include "windows/quest/EventRankWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kRankSkinTexture = 19;
constexpr int kRankCentred = 5;
constexpr std::uint32_t kRankTitleText3 = 0xD72D2235;
constexpr std::uint32_t kRankHeaderTexts3[3] = {0x6AA4E1D5, 0x6AA0DBD4, 0x6CEAE8D6};
constexpr std::uint32_t kRankCloseText3 = 0x72DAFBE2;
constexpr std::int32_t kRankRowGap = 0;

const NiColorA kRankWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Turns a missing text into an empty string, so the window is still built when the table lacks an
// entry.
const char* RankText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// A button of the layout's three states with a centred caption of its size; the caption
// is handed back.
RkWinBut* CaptionedRankButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNormal, const char* pcOver,
                              const char* pcClick, const char* pcCaption, RkWinText** ppkCaption) {
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, pcNormal, pcClick, pcOver, nullptr, nullptr);
    if (!pkButton) {
        return nullptr;
    }
    // The caption is a child of the button, starts at its corner and has its full size, so
    // centring the text centres it on the button.
    RkWinText* pkCaption = RkWinText::New(0, 0, static_cast<std::uint32_t>(pkButton->GetWidth()),
                                          static_cast<std::uint32_t>(pkButton->GetHeight()), GetFontByIndex(0),
                                          pkButton, nullptr, 0);
    // A caption that could not be made does not fail the button. The caller then gets a button
    // with a null caption, which is why ShowList and GetToggleCaption test the caption separately.
    if (pkCaption) {
        pkCaption->Enable(false);
        pkCaption->SetAlign(kRankCentred);
        pkCaption->SetColor(kRankWhite);
        pkCaption->SetText(pcCaption);
    }
    if (ppkCaption) {
        *ppkCaption = pkCaption;
    }
    return pkButton;
}

} // namespace

EventRankWin* EventRankWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<EventRankWin>(pkOwner);
}

bool EventRankWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "EventRankWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kRankSkinTexture));
    RkWinSpr* pkPlane = kBuilder.CreateSpr("Plane", nullptr);
    if (!pkTheme || !pkPlane) {
        return false;
    }
    pkTheme->Enable(false);
    pkPlane->Enable(false);
    if (!kBuilder.CreateTextAtNode("WinTitle", RankText3(kRankTitleText3), kRankWhite, kRankCentred)) {
        return false;
    }
    const char* apcHeaders[3] = {"Text01", "Text02", "Text03"};
    for (int i = 0; i < 3; ++i) {
        if (!kBuilder.CreateTextAtNode(apcHeaders[i], RankText3(kRankHeaderTexts3[i]), kRankWhite, kRankCentred)) {
            return false;
        }
    }
    if (!kBuilder.CreateCloseBut("ClsNor", "ClsOver", "ClsClick") ||
        !kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, nullptr)) {
        return false;
    }
    // The toggle starts in the state that belongs to a visible second list, its caption and the
    // command for the first one, which matches what OnOpen asks for.
    m_pkToggle = CaptionedRankButton(kBuilder, CMD_SHOW_FIRST, "BtnNor01", "BtnOver01", "BtnClick01",
                                     RankText3(kSecondShownText3), &m_pkToggleCaption);
    if (!m_pkToggle || !CaptionedRankButton(kBuilder, CMD_CLOSE, "BtnNor02", "BtnOver02", "BtnClick02",
                                            RankText3(kRankCloseText3), nullptr)) {
        return false;
    }
    // The column order is fixed by AddRow: cell 0 takes the rank, cell 1 the name and cell 2 the
    // score.
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "TextBox02", {"ColumnBarNor"},
                                   {"Column01", "Column02", "Column03"}, kRankRowGap);
    if (!m_pkList) {
        return false;
    }
    m_pkList->SetAlignAll(kRankCentred);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void EventRankWin::AddFirstEntry(const Entry& kEntry) {
    m_kFirst.push_back(kEntry);
}

void EventRankWin::AddSecondEntry(const Entry& kEntry) {
    m_kSecond.push_back(kEntry);
}

void EventRankWin::AddRank(std::int32_t iList, std::uint8_t ucRank, std::uint32_t uiScore,
                           const std::uint8_t* pucName, std::size_t uiNameSize) {
    Entry kEntry;
    kEntry.m_ucRank = ucRank;
    kEntry.m_iScore = static_cast<std::int32_t>(uiScore);
    if (pucName) {
        // The name may fill its field without a terminating zero, so the length is bounded twice:
        // by the size passed in and by kNameSize. A 32-byte field is read up to 20 bytes at most,
        // and "Anna" followed by zeros gives 4 characters.
        const std::size_t uiSize = std::min(uiNameSize, kNameSize);
        const auto* pcName = reinterpret_cast<const char*>(pucName);
        kEntry.m_kName.assign(pcName, strnlen(pcName, uiSize));
    }
    // Entries for an index other than 0 or 1 are dropped.
    if (iList == 0) {
        AddFirstEntry(kEntry);
    } else if (iList == 1) {
        AddSecondEntry(kEntry);
    }
}

void EventRankWin::AddRow(const Entry& kEntry) {
    // The list's AddRow takes the first cell's text and returns the row index that the other cells
    // need. std::to_string promotes the one-byte rank to a number, so 7 becomes "7" and not a
    // control character. m_pkList is not tested here; ShowList does that before calling.
    const std::int32_t iRow = m_pkList->AddRow(std::to_string(kEntry.m_ucRank).c_str());
    m_pkList->SetCellText(iRow, 1, kEntry.m_kName.c_str());
    m_pkList->SetCellText(iRow, 2, std::to_string(kEntry.m_iScore).c_str());
    if (SlideListWin::ListItem* pkRow = m_pkList->GetRow(iRow)) {
        pkRow->SetAllAligns(kRankCentred);
    }
    m_pkList->Refresh();
}

void EventRankWin::ShowList(const std::vector<Entry>& kEntries, bool bSecond) {
    if (!m_pkList) {
        return;
    }
    // Old rows go first, so showing the same list twice does not double it. The vectors stay
    // untouched, which lets the toggle switch back and forth without new data.
    m_pkList->RemoveAllRows();
    for (const Entry& kEntry : kEntries) {
        AddRow(kEntry);
    }
    if (m_pkToggleCaption) {
        m_pkToggleCaption->SetText(RankText3(bSecond ? kSecondShownText3 : kFirstShownText3));
    }
    // The toggle always switches to the other list.
    if (m_pkToggle) {
        // For example, after the second list is shown the button sends CMD_SHOW_FIRST; OnCommand
        // then calls ShowFirstList, which sets the button to CMD_SHOW_SECOND.
        m_pkToggle->SetCommandId(bSecond ? CMD_SHOW_FIRST : CMD_SHOW_SECOND);
    }
}

void EventRankWin::ShowFirstList() {
    ShowList(m_kFirst, false);
}

void EventRankWin::ShowSecondList() {
    ShowList(m_kSecond, true);
}

void EventRankWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Goes through OnCommand like a press of the toggle, so rows, caption and command id are set
    // together.
    PostCommand(this, CMD_SHOW_SECOND, 0);
}

void EventRankWin::OnClose() {
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
    // Adding entries only appends, so without this the next ranking would be listed after the old
    // one.
    m_kFirst.clear();
    m_kSecond.clear();
    RkWinFrame::OnClose();
}

void EventRankWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_SHOW_SECOND:
        ShowSecondList();
        break;
    case CMD_SHOW_FIRST:
        ShowFirstList();
        break;
    case CMD_HELP:
        // The help needs the game screen as owner; with another owner the cast gives null and the
        // command does nothing.
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("RankingWin_Olympic");
        }
        break;
    default:
        break;
    }
}

const char* EventRankWin::GetToggleCaption() const {
    return m_pkToggleCaption ? m_pkToggleCaption->GetText() : "";
}

std::int32_t EventRankWin::GetToggleCommand() const {
    // -1 matches none of the window's commands, so it marks a missing button.
    return m_pkToggle ? m_pkToggle->GetCommandId() : -1;
}

std::size_t EventRankWin::GetEntryCount(int iList) const {
    return iList == 0 ? m_kFirst.size() : iList == 1 ? m_kSecond.size() : 0;
}

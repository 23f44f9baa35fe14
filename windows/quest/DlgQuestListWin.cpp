/*
 * Builds and runs the window that lists an NPC's quests. Create loads the layout and makes the
 * list and its scroll bar; SetNpcId has to come before Fill, which gathers the rows from the quest
 * manager, sorts them and writes text, colour and quest id into the list. The id stored with a row
 * is what a click later turns into the request to the server. The scroll position lives in the
 * bar, and SyncBar copies it to the list after a fill, a scroll command or a wheel step.
 */
#include "windows/quest/DlgQuestListWin.h"

#include "app/NetMgr.h"
#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "data/TextData.h"
#include "login/ZoneCharMessages.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t kQuestListThemeTexture = 19;
constexpr std::uint32_t kQuestListHelpTexture = 4;
constexpr int kQuestListTitleFont = 7;
constexpr int kQuestListTitleAlign = 1;
constexpr std::int32_t kQuestListCellAlign = 4;
constexpr std::int32_t kQuestListBarShift = 18;
const NiColorA kQuestListWhite(1.0f, 1.0f, 1.0f, 1.0f);

const char* QuestListText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Kinds 0-10 in the order the list shows them (lower first); other kinds last.
std::int32_t QuestListKindRank(std::uint8_t ucKind) {
    // The index is the kind: kind 3 has rank 0 and leads, kind 2 follows with 1, kinds 6, 7 and 8
    // share 2, and kinds 1, 4 and 10 share 11 with the kinds past the table.
    static constexpr std::array<std::int32_t, 11> kRanks = {5, 11, 1, 0, 11, 3, 2, 2, 2, 4, 11};
    return ucKind < kRanks.size() ? kRanks[ucKind] : 11;
}

// Lower ranks stand higher in the list: 8 first, then 5 and 20, then 6 and 7. Other statuses, 4
// and 9 among them, get 21 and go to the end.
std::int32_t QuestListStatusRank(std::uint32_t uiStatus) {
    switch (uiStatus) {
    case 8:
        return 0;
    case 5:
    case 20:
        return 1;
    case 6:
    case 7:
        return 2;
    default:
        return 21;
    }
}

} // namespace

std::vector<DlgQuestListWin::QuestListRow> DlgQuestListWin::BuildRows(CQuest& kQuests, std::uint16_t usNpcId) {
    std::vector<QuestListRow> kRows;
    // The count and the entries read below come from the list this call builds inside the manager,
    // so it has to run first.
    if (!kQuests.BuildNpcQuestList(usNpcId)) {
        return kRows;
    }
    const QuestInfoTable* pkTable = kQuests.GetQuestInfoTable();
    for (std::int32_t i = 0; i < kQuests.GetNpcQuestCount(); ++i) {
        const NpcQuestEntry* pkEntry = kQuests.GetNpcQuest(i);
        // An entry without its table row is skipped, because all row fields but the status are
        // taken from there.
        if (!pkEntry || !pkEntry->m_pkRow) {
            continue;
        }
        const QuestInfoRow& kInfo = *pkEntry->m_pkRow;
        QuestListRow kRow;
        kRow.m_usQuestId = kInfo.GetQuestId();
        // Without a quest table the row is kept, only with an empty name.
        kRow.m_kName = pkTable ? std::string(pkTable->GetQuestName(kRow.m_usQuestId)) : "";
        kRow.m_iLevel = kInfo.GetMinLevel();
        kRow.m_uiStatus = pkEntry->m_uiStatus;
        kRow.m_ucKind = kInfo.GetQuestKind();
        kRow.m_bStartItem = kInfo.GetRequiredItemSwitch() != 0;
        kRow.m_bPrerequisite = kInfo.GetPrerequisiteSwitch() != 0;
        kRow.m_bRepeatable = kInfo.IsRepeatable();
        kRows.push_back(std::move(kRow));
    }
    return kRows;
}

// A later pass outweighs the earlier ones, so moving a line changes the priorities. Two quests of
// status 5 with levels 30 and 20 tie in the last pass and stay as the level pass left them, 30
// first; a level 10 quest of status 8 still goes above both.
void DlgQuestListWin::SortRows(std::vector<QuestListRow>& kRows) {
    // A smaller key goes first. The flags therefore map to 0 when set, and the level is negated so
    // that higher levels lead. The sort must be stable, or a pass would destroy the order left by
    // the passes before it.
    const auto by = [&kRows](auto key) {
        std::stable_sort(kRows.begin(), kRows.end(),
                         [&key](const QuestListRow& a, const QuestListRow& b) { return key(a) < key(b); });
    };
    by([](const QuestListRow& r) { return QuestListKindRank(r.m_ucKind); });
    by([](const QuestListRow& r) { return r.m_bRepeatable ? 0 : 1; });
    by([](const QuestListRow& r) { return r.m_bStartItem ? 0 : 1; });
    by([](const QuestListRow& r) { return r.m_bPrerequisite ? 0 : 1; });
    by([](const QuestListRow& r) { return r.m_ucKind == 3 ? 0 : 1; });
    by([](const QuestListRow& r) { return -r.m_iLevel; });
    by([](const QuestListRow& r) { return QuestListStatusRank(r.m_uiStatus); });
}

std::string DlgQuestListWin::RowText(const QuestListRow& kRow) {
    // The dot stays for a status without a word: a level 25 quest of status 7 ends in "(.)".
    const char* pcStatus = ".";
    switch (kRow.m_uiStatus) {
    case 4:
    case 5:
    case 9:
    case 20:
        pcStatus = QuestListText(kAvailableText);
        break;
    case 6:
        pcStatus = QuestListText(kInProgressText);
        break;
    case 8:
        pcStatus = QuestListText(kReadyText);
        break;
    default:
        break;
    }
    return "(" + std::to_string(kRow.m_iLevel) + ")  " + kRow.m_kName + "  (" + pcStatus + ")";
}

void DlgQuestListWin::RowColour(std::uint32_t uiStatus, std::int32_t& r, std::int32_t& g, std::int32_t& b) {
    // White is set first, so statuses without a branch below, such as 7, 8 and 9, keep it.
    r = g = b = 255;
    if (uiStatus == 4 || uiStatus == 5 || uiStatus == 20) {
        b = 0;
    } else if (uiStatus == 6) {
        r = 0;
        g = 248;
        b = 240;
    }
}

DlgQuestListWin* DlgQuestListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<DlgQuestListWin>(pkOwner);
}

bool DlgQuestListWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The frame's corner is kept in fx and fy because node positions are in layout space, while
    // the children are placed relative to the window.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "DlgQuestListWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (NiSourceTexture* pkTheme = GetInterfaceTexture(kQuestListThemeTexture)) {
        if (RkWinSpr* pkThemeSpr = kBuilder.CreateSpr("Theme", pkTheme)) {
            pkThemeSpr->Enable(false);
        }
    }
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    for (const char* pcNode : {"IconSlot", "Title01Nor"}) {
        if (RkWinSpr* pkSpr = kBuilder.CreateSpr(pcNode, nullptr)) {
            pkSpr->Enable(false);
        }
    }
    const char* pcTitle = TextData2::GetText(kTitleText2);
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", pcTitle ? pcTitle : "", kQuestListWhite,
                                                       kQuestListTitleAlign)) {
        pkTitle->SetFont(GetFontByIndex(kQuestListTitleFont));
    }
    // The close button is required, unlike the panels, the title and the help link, which may be
    // missing without failing the creation.
    if (!kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr)) {
        return false;
    }
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateButByPrefix(CMD_HELP, "HelpLink", GetInterfaceTexture(kQuestListHelpTexture), 3);
    }
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = spLayout;
    pkRow->m_kNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarClick"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
    pkColumn->m_pkLayout = spLayout;
    pkColumn->m_kNames = {"Column01"};
    if (!kInfo.Resolve(nullptr)) {
        return false;
    }
    std::int32_t lx = 0, ly = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(spLayout, "SubText01", lx, ly);
    // Subtracting the frame's corner makes the position relative to the window: a box at x 340 in
    // a frame at x 300 goes to 40.
    m_pkList = spBox ? SlideListWin::New(lx - fx, ly - fy, spBox, this, kInfo, 1, false) : nullptr;
    if (!m_pkList) {
        return false;
    }
    m_pkList->SetSelectCommand(CMD_CHOOSE);
    m_pkList->SetAlignAll(kQuestListCellAlign);
    RenameNumberedSlideBarNodes(spLayout, "01");
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "SlideBar01", sx, sy);
    m_pkBar = spSlider ? SlideBar::New(spLayout, "SlideBar01", "SlideBar_UpBtn01", "SlideBar_DnBtn01", spSlider, 0, this)
                       : nullptr;
    // The bar is optional. A layout without it still gives a working window, so each later use
    // tests the pointer.
    if (m_pkBar) {
        m_pkBar->SetCommandId(CMD_SCROLL);
        // The negated corner takes the bar from layout space to window space, and the shift puts
        // it 18 further left.
        m_pkBar->SetPos(-fx - kQuestListBarShift, -fy);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void DlgQuestListWin::SendQuestChoice(std::uint16_t usNpcId, std::uint16_t usQuestId) {
    // The bytes are split off low first, whatever the machine's byte order: NPC 0x0102 and quest
    // 0x0304 are sent as 02 01 04 03.
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usNpcId), static_cast<std::uint8_t>(usNpcId >> 8),
                                     static_cast<std::uint8_t>(usQuestId), static_cast<std::uint8_t>(usQuestId >> 8)};
    NetMgr::Instance().SendToZone(17, 15, aucBody, sizeof(aucBody));
}

bool DlgQuestListWin::Fill() {
    if (!m_pkList) {
        return false;
    }
    // The old rows go before the checks below, so a failed fill leaves an empty list and not the
    // quests of the previous NPC.
    m_pkList->RemoveAllRows();
    CQuest* pkQuests = ZoneCharMessages::GetQuestManager();
    // The id starts at -1 until one is set; the cast below would turn that into 65535.
    if (!pkQuests || m_iNpcId < 0) {
        return false;
    }
    std::vector<QuestListRow> kRows = BuildRows(*pkQuests, static_cast<std::uint16_t>(m_iNpcId));
    if (kRows.empty()) {
        return false;
    }
    SortRows(kRows);
    for (const QuestListRow& kRow : kRows) {
        const std::int32_t iRow = m_pkList->AddRow(RowText(kRow).c_str());
        // When the list takes no more rows, those already added stay and the fill still counts as
        // successful.
        if (iRow < 0) {
            break;
        }
        m_pkList->SetRowData(iRow, kRow.m_usQuestId);
        std::int32_t r = 0, g = 0, b = 0;
        RowColour(kRow.m_uiStatus, r, g, b);
        m_pkList->SetRowColor(iRow, r, g, b);
    }
    // The general alignment comes first, as it would overwrite the one set for column 1.
    m_pkList->SetAlignAll(kQuestListCellAlign);
    m_pkList->SetColumnAlign(1, 5);
    m_pkList->Refresh();
    SyncBar();
    return true;
}

void DlgQuestListWin::SyncBar() {
    if (m_pkBar && m_pkList) {
        // The range depends on the number of rows, so it is renewed before the position is read
        // and handed to the list.
        m_pkBar->SetRange(m_pkList->GetScrollRange());
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkBar->GetScrollPos()));
        m_pkList->Refresh();
    }
}

void DlgQuestListWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    switch (iId) {
    case CMD_CHOOSE: {
        std::int32_t iQuest = 0;
        // Here data is the row index. A row without data or an unset NPC sends nothing, but the
        // window closes all the same.
        if (m_pkList && m_pkList->GetRowData(static_cast<std::int32_t>(data), iQuest) && m_iNpcId >= 0) {
            SendQuestChoice(static_cast<std::uint16_t>(m_iNpcId), static_cast<std::uint16_t>(iQuest));
        }
        if (pkManager) {
            pkManager->Close(this);
        }
        return;
    }
    case CMD_SCROLL:
        SyncBar();
        return;
    case CMD_CLOSE:
        if (pkManager) {
            pkManager->Close(this);
        }
        return;
    default:
        return;
    }
}

void DlgQuestListWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_pkBar && m_pkList && ms_iWheel != 0 && IsInside(ms_iMouseX, ms_iMouseY)) {
        // One step per update, whatever the size of the wheel value: from position 5, a value of
        // 120 leads to 4 and -120 to 6. SetPos with one argument sets the scroll position, while
        // the form with two in Create moves the bar itself.
        m_pkBar->SetPos(m_pkBar->GetScrollPos() - (ms_iWheel > 0 ? 1 : -1));
        SyncBar();
    }
}

/*
 * Builds and runs the three-tab academy page: information with the notice, members, and history.
 * Create makes the controls from a layout and registers the tab-bound ones in m_kTabOf, and
 * ShowTab uses that map to show one tab and hide the others. The contents are pulled from the
 * shared academy and member tasks on each Refresh, so the window keeps only row texts and borrowed
 * record pointers. Buttons, titles and bars arrive in OnCommand, popup choices and outside notices
 * in OnMessage. Member actions go through SelectedMember, which turns the selected row back into
 * its record.
 */
#include "windows/guild/GuildAcademyWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "platform/FontDC.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/AcademyCalendar.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/guild/GuildAcademyNoticeEditorWin.h"
#include "windows/guild/GuildAcademyRankingWin.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAcademyWinCentred = 5;
constexpr int kAcademyWinLeft = 4;
constexpr std::int32_t kAcademyWinUpToOver = 3;
constexpr std::size_t kAcademyWinNameSize = 20;
// The member record: presence word (bit 0 online), class, level, last login date.
constexpr std::size_t kAcademyPresenceAt = 85;
// These offsets count bytes from the start of a member record, whose first 20 bytes are the name.
// AddMemberRow reads class and level as single bytes, the presence word as 16 bits and the date as
// 32 bits.
constexpr std::size_t kAcademyClassAt = 89;
constexpr std::size_t kAcademyLevelAt = 90;
constexpr std::size_t kAcademyDateAt = 104;
constexpr std::uint32_t kAcademyMemberText = 0x1844307B;
constexpr std::uint32_t kAcademyPopupTexture = 1;
constexpr int kAcademyInfoBox = 1;
// The information lines (TextData3 but the last, TextData2).
constexpr std::uint32_t kAwInfoMasterText = 0x70B4C7CA;
constexpr std::uint32_t kAwInfoMembersText = 0x9DA4BDA3;
constexpr std::uint32_t kAwInfoValueAText = 0x00005F67;
constexpr std::uint32_t kAwInfoValueBText = 0x7C862DFC;
constexpr std::uint32_t kAwInfoPlayTimeText2 = 0xEFCFDD01;
// The notice rows (the title TextData3, the time format TextData2).
constexpr std::uint32_t kAcademyNoticeTitle3 = 0x0B454C62;
constexpr std::uint32_t kAcademyNoticeWriter = 0x8693CAE1;
constexpr std::uint32_t kAcademyNoticeTime = 0x83936495;
constexpr std::uint32_t kAcademyNoticeFormat2 = 0x1A2B4123;
constexpr std::uint32_t kAcademyNoticeBody = 0xE5E1C0D9;
constexpr std::uint32_t kAwNoNoticeRightText = 0x043C1E7A;
constexpr std::uint32_t kAwNotAcademyMasterText = 0x3D634B4E;
constexpr std::uint32_t kAwNoRowText = 0x8AA587D4;
constexpr std::uint32_t kAwNoGuildOrAcademyText = 0x1D2F7C72;
// History kinds 100-103 and their texts (TextData3).
constexpr std::uint32_t kAcademyHistoryTexts[] = {0x4C8D4E49, 0x4C3D0909, 0x5435FF50, 0x498B5859};
constexpr std::uint32_t kAcademyHistoryFirstKind = 100;

// One popup entry: the code it reports when chosen, its text key, and the flag handed to
// AcademyWinText as second argument, which selects TextData3 for the key.
struct AwAcademyMenuEntryText {
    std::int32_t m_iCode;
    std::uint32_t m_uiText;
    bool m_bThird;
};
// The order matters. Create stores entry i of this table in m_aspMenuEntry[i], while
// OpenMemberMenu finds an entry by its code minus MENU_WHISPER. Each code must therefore equal
// MENU_WHISPER plus its position here; a new entry in the middle moves the codes after it.
constexpr AwAcademyMenuEntryText kAwAcademyMenuTexts[5] = {
    {GuildAcademyWin::MENU_WHISPER, 0xBEEF0012, false}, {GuildAcademyWin::MENU_ASK_41, 0x2C517CA2, false},
    {GuildAcademyWin::MENU_ASK_33, 0xD7E44E28, false},  {GuildAcademyWin::MENU_ASK_138, 0x0F3D8756, true},
    {GuildAcademyWin::MENU_EXPEL, 0xA9A897DD, false},
};

// The own guild grade: 0-4, or -1 outside a guild or without the own record.
std::int32_t AwOwnGuildGrade() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (!guild || !guild->IsGuildActive() || !guild->FindOwnMember()) {
        return -1;
    }
    // The rights are tested from the strongest down and the first match wins, so a master who also
    // passes the later tests still gets 0.
    if (guild->IsMaster()) {
        return 0;
    }
    if (guild->MayUseMemberCommands()) {
        return 1;
    }
    // The result 3 never occurs here: a member without the academy menu right gets 4, which the
    // range tests in MenuEntriesFor treat as no right at all.
    return guild->MayUseAcademyMenu() ? 2 : 4;
}

// Either membership is enough, and either model may be absent, so both pointers are tested first.
// The information lines, the notice and the party invitation depend on this.
bool AwInGuildOrAcademy() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    return (guild && guild->IsGuildActive()) || (academy && academy->IsAcademyMember());
}

// The three bars come from one layout, so each has its own number suffix. For "02" the parts are
// looked up as "SlideBar02", "SlideBar_UpBtn02" and "SlideBar_DnBtn02", and the rename has to run
// before that lookup.
SlideBar* AwAcademyWinBar(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcNumber,
                        std::int32_t iCommand) {
    RenameNumberedSlideBarNodes(pkLayout, pcNumber);
    const std::string number(pcNumber);
    return MakeGuildBar(pkLayout, pkParent, fx, fy, ("SlideBar" + number).c_str(), ("SlideBar_UpBtn" + number).c_str(),
                        ("SlideBar_DnBtn" + number).c_str(), iCommand);
}

// The parts are joined without leading zeros: 2010, 5 and 7 give "2010-5-7".
std::string AwAcademyDateText(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay) {
    return std::to_string(uiYear) + "-" + std::to_string(uiMonth) + "-" + std::to_string(uiDay);
}

} // namespace

GuildAcademyWin::GuildAcademyWin() = default;
GuildAcademyWin::~GuildAcademyWin() {
    // The entries go last to first.
    for (auto it = m_aspMenuEntry.rbegin(); it != m_aspMenuEntry.rend(); ++it) {
        *it = nullptr;
    }
}

GuildAcademyWin* GuildAcademyWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyWin>(pkOwner);
}

// Binds a control to the tab on which it is visible. Null is ignored, so Create can pass on the
// result of a failed creation unchecked. A control that is never registered, such as a page
// button, stays visible on every tab.
void GuildAcademyWin::Register(RkWin* pkWin, std::int32_t iTab) {
    if (pkWin) {
        m_kTabOf[pkWin] = iTab;
    }
}

bool GuildAcademyWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The title node and the frame are the required parts of the layout; creation fails without
    // them. Most other parts may be missing, which is why later code tests the control pointers
    // before use.
    if (!LoadLayout("Game\\GuildAcademyWin.nif", spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildAcademyWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout nodes are placed in layout coordinates, while children are placed relative to this
    // window. The frame's corner (fx, fy) is the origin to subtract, here through the builder and
    // by hand for the tabs and information lines.
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* theme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(19))) {
        theme->Enable(false);
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(0xE3504941), kGuildTitleFont, 1);
    kBuilder.CreateButByPrefix(CMD_CLOSE, "Cls", nullptr, kAcademyWinUpToOver);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    // The panels lie under every control (the page buttons' strip at the bottom too).
    for (const char* node : {"Panel01", "Base"}) {
        if (RkWinSpr* panel = kBuilder.CreateSpr(node, nullptr)) {
            panel->Enable(false);
        }
    }
    // The tab numbers used throughout: 0 is information, 1 members, 2 history. The panel nodes
    // don't follow that order, so each is paired with its tab explicitly.
    const std::pair<const char*, std::int32_t> panels[] = {{"Panel02", 1}, {"Panel03", 2}, {"Panel04", 0}};
    for (const auto& [node, tab] : panels) {
        if (RkWinSpr* panel = kBuilder.CreateSpr(node, nullptr)) {
            panel->Enable(false);
            Register(panel, tab);
        }
    }
    MakeGuildText(kBuilder, "Text03", AcademyWinText(0x253B184C), kGuildPageFont, kAcademyWinCentred);
    MakeGuildText(kBuilder, "Category", AcademyWinText(0x2E4A1B0B, true), kGuildPageFont, kAcademyWinCentred);

    m_pkMemberList = MakeGuildList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                   {{"Column01", true}, "Column02", "Column03", "Column04", "Column05"});
    if (m_pkMemberList) {
        // A plain selection and the alternative one send different commands: the first only hides
        // the tooltip, the second opens the member menu on the selected row.
        m_pkMemberList->SetSelectCommand(CMD_MEMBER_CLICK);
        m_pkMemberList->SetAltSelectCommand(CMD_MEMBER_MENU);
        Register(m_pkMemberList, 1);
    }
    m_pkInfoList = MakeGuildList(spLayout, this, fx, fy, "SubText02", {"ColumnBarNor01"}, {"Column06"});
    Register(m_pkInfoList, 0);
    m_pkHistoryList = MakeGuildList(spLayout, this, fx, fy, "SubText03",
                                    {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"},
                                    {{"ColumnHis01", true}, {"ColumnHis02", true}, {"ColumnHis03", true}});
    Register(m_pkHistoryList, 2);
    m_pkMemberBar = AwAcademyWinBar(spLayout, this, fx, fy, "02", CMD_MEMBER_SCROLL);
    Register(m_pkMemberBar, 1);
    m_pkInfoBar = AwAcademyWinBar(spLayout, this, fx, fy, "01", CMD_NOTICE_SCROLL);
    Register(m_pkInfoBar, 0);
    m_pkHistoryBar = AwAcademyWinBar(spLayout, this, fx, fy, "03", CMD_HISTORY_SCROLL);
    Register(m_pkHistoryBar, 2);

    const std::uint32_t tabTexts[kTabCount] = {0x25581D98, 0x2CA1668B, 0x8BA56B9D};
    for (int i = 0; i < kTabCount; ++i) {
        const std::string tab = "Tab0" + std::to_string(i + 1);
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spTab = CreateSprDataFromLayout(spLayout, (tab + "_Off").c_str(), x, y, nullptr);
        // A tab button needs both its "_Off" and its "_On" picture. If either is missing the slot
        // is left without a new button, and the caption below is skipped as well.
        if (spTab && spTab->AddFrame(spLayout, (tab + "_On").c_str())) {
            m_apkTab[static_cast<std::size_t>(i)] = ColumnBut::New(x - fx, y - fy, spTab, this, CMD_INFO_TAB + i, 0);
        }
        if (ColumnBut* button = m_apkTab[static_cast<std::size_t>(i)]) {
            MakeGuildCaption(kBuilder, button, AcademyWinText(tabTexts[i], true), kGuildTitleFont, kAcademyWinCentred);
        }
    }
    const std::uint32_t titleTexts[5] = {0x4EA49695, 0x4A5F8BA3, 0x8BF7ED01, 0xB8E4BFEC, 0xEE01D3E7};
    // Title i sends CMD_SORT_FIRST + i, and SortMembers subtracts CMD_SORT_FIRST again to get the
    // column. The titles must therefore stand in the same order as the list's columns.
    for (int i = 0; i < 5; ++i) {
        const std::string prefix = "Title0" + std::to_string(i + 1);
        Register(MakeGuildButton(kBuilder, CMD_SORT_FIRST + i, prefix.c_str(), AcademyWinText(titleTexts[i]),
                                 kGuildTitleFont),
                 1);
    }
    const std::uint32_t historyTitles[3] = {0x8D927778, 0xE7C0CC1B, 0x9B957B82};
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        // The layouts spell the third frame "Titel".
        RkWinBut* title = kBuilder.CreateBut(0, ("TitleHis0" + number + "Nor").c_str(),
                                             ("TitleHis0" + number + "Click").c_str(),
                                             ("TitelHis0" + number + "Over").c_str(), nullptr, nullptr);
        if (title) {
            MakeGuildCaption(kBuilder, title, AcademyWinText(historyTitles[i], true), kGuildTitleFont,
                             kAcademyWinCentred);
            Register(title, 2);
        }
    }
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (GetLayoutNodeRect(spLayout, "Text01", tx, ty, tw, th)) {
        // The lines are spaced by a fifth of the node's height, cut to a whole number: a height of
        // 103 gives a step of 20 and offsets 0, 20, 40, 60 and so on. Each text keeps the full
        // node height, so the controls overlap and only their starting points differ.
        const std::int32_t step = static_cast<std::int32_t>(0.2 * th);
        for (int i = 0; i < kInfoLines; ++i) {
            RkWinText* line = RkWinText::New(tx - fx, ty - fy + i * step, static_cast<std::uint32_t>(std::max(tw, 1)),
                                             static_cast<std::uint32_t>(std::max(th, 1)),
                                             GetFontByIndex(kGuildTitleFont), this, nullptr, 0);
            if (line) {
                line->SetAlign(0);
                // The overlapping texts are disabled because they only display something.
                line->Enable(false);
                Register(line, 0);
            }
            m_apkInfoLine[static_cast<std::size_t>(i)] = line;
        }
    }
    MakeGuildButton(kBuilder, CMD_LIST, "Btn01", AcademyWinText(0xD0502C33), kGuildTitleFont);
    MakeGuildButton(kBuilder, CMD_MASTER_ACTION, "Btn02", AcademyWinText(0x26579485), kGuildTitleFont);
    MakeGuildButton(kBuilder, CMD_PARTY, "Btn03", AcademyWinText(0x2B3D9AB4), kGuildTitleFont);
    // The button starts hidden, as only the guild master may edit the notice. It is registered for
    // tab 0 as well, so Refresh has to decide its visibility again after each tab change.
    m_pkNoticeBtn = MakeGuildButton(kBuilder, CMD_NOTICE, "Btn05", AcademyWinText(0x92D1BCF5), kGuildTitleFont);
    if (m_pkNoticeBtn) {
        m_pkNoticeBtn->Show(false);
        Register(m_pkNoticeBtn, 0);
    }
    // One row per community page: the node prefix of its button, the node of its label, the
    // command and the text used for both tooltip and label. Prefix and label node are separate
    // since they can differ, as for "Master" and "HolyPromise".
    const struct {
        const char* m_pcPrefix;
        const char* m_pcLabel;
        std::int32_t m_iCommand;
        std::uint32_t m_uiText;
    } pages[] = {
        {"Friend", "Friend", CMD_FRIENDS, 0xDCF3EDF4},
        {"Guild", "Guild", CMD_GUILD, 0x9BEAF4F4},
        {"GuildAcademy", "GuildAcademy", CMD_OWN_PAGE, 0x253B184C},
        {"Master", "HolyPromise", CMD_MASTER, 0xF44C3A3C},
        {"Wedding", "Wedding", CMD_WEDDING, 0xC8F53F44},
        {"PartyMatch", "PartyMatch", CMD_PARTY_MATCH, 0x1C4B503E},
    };
    for (const auto& page : pages) {
        if (RkWinBut* button = kBuilder.CreateButByPrefix(page.m_iCommand, page.m_pcPrefix, nullptr,
                                                          kAcademyWinUpToOver)) {
            button->SetTooltipText(AcademyWinText(page.m_uiText));
            button->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    for (const auto& page : pages) {
        MakeGuildText(kBuilder, page.m_pcLabel, AcademyWinText(page.m_uiText), kGuildPageFont, 1);
    }
    if (m_apkTab[0]) {
        m_apkTab[0]->SetSelected(true);
    }
    if (m_pkMemberBar && m_pkMemberList) {
        m_pkMemberBar->SetRange(m_pkMemberList->GetScrollRange());
    }
    if (m_pkInfoBar && m_pkInfoList) {
        m_pkInfoBar->SetRange(m_pkInfoList->GetScrollRange());
    }
    m_pkMemberMenu = PopupMenuWin::New(GetInterfaceTexture(kAcademyPopupTexture), 4, 4, nullptr);
    if (m_pkMemberMenu) {
        // The popup is made without an owner, so this window is set as its target; the chosen
        // entry then comes back through OnMessage.
        m_pkMemberMenu->SetParentTarget(this);
        m_pkMemberMenu->Show(false);
        for (std::size_t i = 0; i < m_aspMenuEntry.size(); ++i) {
            const AwAcademyMenuEntryText& entry = kAwAcademyMenuTexts[i];
            if (PopupMenuText* item =
                    PopupMenuText::New(AcademyWinText(entry.m_uiText, entry.m_bThird), entry.m_iCode, nullptr, nullptr, 0)) {
                // The tag carries the same code as the entry itself, the value that
                // ChooseMenuEntry switches on.
                item->SetTag(entry.m_iCode);
                m_aspMenuEntry[i] = item;
            }
        }
    }
    // The editor's owner is this window's owner, not this window. It is only created here;
    // CMD_NOTICE opens it.
    m_pkNoticeEditor = GuildAcademyNoticeEditorWin::New(pkOwner);
    // Until ShowTab runs for the first time the window stands on the information tab, in line with
    // the tab button selected above.
    for (const auto& [control, tab] : m_kTabOf) {
        control->Show(tab == 0);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

// ---- opening, tabs and refresh --------------------------------------------------------------

void GuildAcademyWin::OnOpen() {
    // The request isn't waited for. ShowTab right after it draws whatever history the academy
    // model already holds.
    if (const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy()) {
        academy->RequestHistory();
    }
    ShowTab(m_iCurTab);
}

void GuildAcademyWin::ShowTab(std::int32_t iTab) {
    // A number outside the range is moved to the nearest tab, so -1 opens the information tab and
    // a number that is too large opens the last one.
    m_iCurTab = std::clamp(iTab, 0, kTabCount - 1);
    for (const auto& [control, tab] : m_kTabOf) {
        control->Show(tab == m_iCurTab);
    }
    // The refresh must come after the visibility loop, because RebuildMemberList does nothing
    // while its list is hidden. In the other order, switching to the member tab would leave the
    // old rows in place.
    Refresh();
    for (int i = 0; i < kTabCount; ++i) {
        if (ColumnBut* tab = m_apkTab[static_cast<std::size_t>(i)]) {
            tab->SetSelected(i == m_iCurTab);
            tab->SetState(i == m_iCurTab ? ColumnBut::STATE_SELECTED : RkWinBut::STATE_NORMAL);
        }
    }
}

// The member list decides for itself whether it is visible, the information and notice are filled
// only on tab 0, and the history rows are rebuilt on every call.
void GuildAcademyWin::Refresh() {
    RebuildMemberList();
    if (m_iCurTab == 0) {
        if (m_pkNoticeBtn) {
            // ShowTab has just shown this button together with the rest of tab 0; this line hides
            // it again for everyone but the guild master.
            m_pkNoticeBtn->Show(AwOwnGuildGrade() == 0);
        }
        FillInfoLines();
        FillNotice();
    }
    RebuildHistoryList();
}

void GuildAcademyWin::RebuildMemberList() {
    if (!m_pkMemberList || !m_pkMemberList->IsShown()) {
        return;
    }
    // Rows and m_kRowRecords are emptied together, since each row's data is an index into that
    // vector.
    m_pkMemberList->RemoveAllRows();
    m_kRowRecords.clear();
    if (const CGuildAcademyMember* members = GuildAcademyMemberTask::GetClientGuildAcademyMember()) {
        for (std::uint32_t i = 0; i < members->GetCount(); ++i) {
            AddMemberRow(members->GetRecord(i));
        }
    }
    // Filling follows the member store's order, so the last chosen sort column is applied again
    // after each rebuild.
    m_pkMemberList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
    m_pkMemberList->SetAlignAll(kAcademyWinLeft);
    for (std::uint32_t column = 0; column < 5; ++column) {
        m_pkMemberList->SetColumnAlign(column, kAcademyWinCentred);
    }
    m_pkMemberList->Refresh();
    if (m_pkMemberBar) {
        m_pkMemberBar->SetRange(m_pkMemberList->GetScrollRange());
    }
}

void GuildAcademyWin::AddMemberRow(const std::uint8_t* pucRecord) {
    if (!pucRecord || !m_pkMemberList) {
        return;
    }
    // A negative row means the list took no new row. The record is then not remembered either,
    // which keeps rows and records in step.
    const std::int32_t row = m_pkMemberList->AddRow(AcademyField(pucRecord, kAcademyWinNameSize).c_str());
    if (row < 0) {
        return;
    }
    m_pkMemberList->SetCellText(row, 1, std::string(GetClassNameText(pucRecord[kAcademyClassAt])).c_str());
    m_pkMemberList->SetCellText(row, 2, std::to_string(pucRecord[kAcademyLevelAt]).c_str());
    m_pkMemberList->SetCellText(row, 3, AcademyWinText(kAcademyMemberText));
    // The date word: bits 1-11 year, 12-15 month, 16-20 day.
    const std::uint32_t date = GetU32(pucRecord + kAcademyDateAt);
    // For example 0x115FB4 holds year 2010, month 5 and day 17: shifted by 1 and masked it gives
    // 2010, by 12 it gives 5, by 16 it gives 17. The cell then reads "2010-5-17".
    m_pkMemberList->SetCellText(
        row, 4, AwAcademyDateText((date >> 1) & 0x7FF, (date >> 12) & 0xF, (date >> 16) & 0x1F).c_str());
    // The size before the push is the index the record is about to get, so this line must stay
    // ahead of push_back. As the index travels with the row, sorting doesn't break the link to the
    // record.
    m_pkMemberList->SetRowData(row, static_cast<std::int32_t>(m_kRowRecords.size()));
    m_kRowRecords.push_back(pucRecord);
    m_pkMemberList->SetRowCellValue(row, 1);
    // Members online are shown in yellow, the others in grey.
    if (GetU16(pucRecord + kAcademyPresenceAt) & 1) {
        m_pkMemberList->SetRowColor(row, 255, 255, 0);
    } else {
        m_pkMemberList->SetRowColor(row, 200, 200, 200);
    }
}

// Gives the format whole hours and the minutes left over, and drops the seconds: 7384 becomes 2
// and 3. A missing format text is replaced by an empty one.
std::string GuildAcademyWin::PlayTimeText(std::uint32_t uiSeconds) {
    const char* format = TextData2::GetText(kAwInfoPlayTimeText2);
    return FormatChecked(format ? format : "", {FormatArg(uiSeconds / 3600), FormatArg((uiSeconds % 3600) / 60)});
}

void GuildAcademyWin::FillInfoLines() {
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    // The flag includes the academy pointer, so the code after the early return may use the
    // academy without testing it again.
    const bool shown = academy && AwInGuildOrAcademy();
    for (RkWinText* line : m_apkInfoLine) {
        if (line) {
            line->Show(shown);
        }
    }
    if (!shown) {
        return;
    }
    // The member task may be absent even when the academy exists; both counts are then shown as 0.
    const CGuildAcademyMember* members = GuildAcademyMemberTask::GetClientGuildAcademyMember();
    const std::string lines[kInfoLines] = {
        FormatChecked(AcademyWinText(kAwInfoMasterText, true), {FormatArg(academy->GetMasterName())}),
        FormatChecked(AcademyWinText(kAwInfoMembersText, true),
                      {FormatArg(int{members ? members->CountOnline() : 0}),
                       FormatArg(int{members ? members->GetCount() : 0})}),
        FormatChecked(AcademyWinText(kAwInfoValueAText, true), {FormatArg(academy->GetValue(0))}),
        FormatChecked(AcademyWinText(kAwInfoValueBText, true), {FormatArg(academy->GetValue(1))}),
        PlayTimeText(academy->GetValue(2)),
    };
    for (int i = 0; i < kInfoLines; ++i) {
        if (m_apkInfoLine[static_cast<std::size_t>(i)]) {
            m_apkInfoLine[static_cast<std::size_t>(i)]->SetText(lines[i].c_str());
        }
    }
}

void GuildAcademyWin::FillNotice() {
    if (!m_pkInfoList) {
        return;
    }
    m_pkInfoList->RemoveAllRows();
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    const std::string text = academy ? academy->GetNoticeText() : std::string();
    // A text that isn't empty can only have come from an existing academy, so the block uses the
    // pointer without a further test.
    if (AwInGuildOrAcademy() && !text.empty()) {
        std::string date;
        std::tm when{};
        const char* format = TextData2::GetText(kAcademyNoticeFormat2);
        // A time the server left empty or broken shows no date.
        if (ReadCalendarTime(academy->GetAcademySection() + CGuild::kAcademyNoticeTimeOffset, when) && format) {
            date = FormatCalendarTime(when, format, 31);
        }
        const std::string head[] = {
            "",
            AcademyWinText(kAcademyNoticeTitle3, true),
            "",
            FormatChecked("%s : %s", {FormatArg(AcademyWinText(kAcademyNoticeWriter)), FormatArg(academy->GetNoticeWriter())}),
            FormatChecked("%s : %s", {FormatArg(AcademyWinText(kAcademyNoticeTime)), FormatArg(date)}),
            "",
            FormatChecked("%s :", {FormatArg(AcademyWinText(kAcademyNoticeBody))}),
            "",
        };
        // The heading rows go in before the notice text, so that a row exists whose cell can be
        // measured for the wrapping below.
        for (const std::string& row : head) {
            m_pkInfoList->AddRow(row.c_str());
        }
        // The rows' width less a margin, measured in the rows' own font.
        ColumnBut* firstRow = m_pkInfoList->GetRowControl(0);
        RkWinAbbreviateText* cell = firstRow ? firstRow->GetColumnText(0) : nullptr;
        RkFont* font = cell ? cell->GetFont() : GetFontByIndex(kGuildTextFont);
        const platform::FontDC* dc = font ? font->GetDC() : nullptr;
        // The margin is 10, so a cell 310 wide leaves 300 for text. Without a cell the width of
        // the whole list is used, and the font falls back to the one for guild texts.
        const std::int32_t width = (cell ? cell->GetWidth() : static_cast<std::int32_t>(m_pkInfoList->GetWidth())) - 10;
        // Tells WrapNotice how much of the remaining text fits on one row. It answers 0 when there
        // is no font to measure with or no width left.
        const auto fit = [dc, width](const std::string& rest) -> std::size_t {
            char piece[RkWinText::kTextBufferSize] = {};
            return dc && width > 0 ? FitTextToWidth(piece, sizeof(piece), rest.c_str(), *dc,
                                                    static_cast<std::uint32_t>(width))
                                   : 0;
        };
        for (const std::string& row : WrapNotice(text, fit)) {
            m_pkInfoList->AddRow(row.c_str());
        }
    }
    m_pkInfoList->SetAlignAll(kAcademyWinLeft);
    m_pkInfoList->Refresh();
    // The range is taken last because it depends on the number of rows just added.
    if (m_pkInfoBar) {
        m_pkInfoBar->SetRange(m_pkInfoList->GetScrollRange());
    }
}

void GuildAcademyWin::RebuildHistoryList() {
    if (!m_pkHistoryList) {
        return;
    }
    m_pkHistoryList->RemoveAllRows();
    if (const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy()) {
        for (const CClientGuildAcademy::HistoryRecord& record : academy->GetHistory()) {
            const std::uint32_t kind = GetU32(record.data() + 28);
            // In a history record the year is a 16-bit value at byte 4, month and day are bytes 6
            // and 7, the 20-byte name starts at 8 and the kind at 28. Records of an unknown kind
            // are skipped, as the kind indexes the text table: 102 uses entry 2.
            if (kind < kAcademyHistoryFirstKind || kind >= kAcademyHistoryFirstKind + 4) {
                continue;
            }
            const std::int32_t row = m_pkHistoryList->AddRow(
                AwAcademyDateText(GetU16(record.data() + 4), record[6], record[7]).c_str());
            // When the list takes no more rows the loop ends, unlike for an unknown kind, which
            // only skips its own record.
            if (row < 0) {
                break;
            }
            m_pkHistoryList->SetCellText(row, 1, AcademyField(record.data() + 8, kAcademyWinNameSize).c_str());
            m_pkHistoryList->SetCellText(row, 2,
                                         AcademyWinText(kAcademyHistoryTexts[kind - kAcademyHistoryFirstKind], true));
            m_pkHistoryList->SetRowCellValue(row, 1);
        }
    }
    m_pkHistoryList->SetAlignAll(kAcademyWinLeft);
    m_pkHistoryList->SetColumnAlign(0, kAcademyWinCentred);
    m_pkHistoryList->Refresh();
}

// ---- commands and messages ------------------------------------------------------------------

void GuildAcademyWin::ProcessInput(bool& bTook) {
    AcademyFrameInput(*this, bTook);
}

void GuildAcademyWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The wheel is polled once per update for each list with its own bar. Only a list that was
    // turned is redrawn, through the same path as a dragged bar.
    if (TurnGuildListByWheel(m_pkInfoList, m_pkInfoBar)) {
        FollowBar(m_pkInfoList, m_pkInfoBar);
    }
    if (TurnGuildListByWheel(m_pkMemberList, m_pkMemberBar)) {
        FollowBar(m_pkMemberList, m_pkMemberBar);
    }
    if (TurnGuildListByWheel(m_pkHistoryList, m_pkHistoryBar)) {
        FollowBar(m_pkHistoryList, m_pkHistoryBar);
    }
}

// Makes the list follow its bar. The range is renewed first, then the position is read and becomes
// the first visible row; a negative position counts as 0.
void GuildAcademyWin::FollowBar(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar) {
        return;
    }
    pkBar->SetRange(pkList->GetScrollRange());
    pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, pkBar->GetScrollPos())));
    pkList->Refresh();
}

void GuildAcademyWin::Post(std::uint32_t uiId, void* pvData) {
    Dispatch(uiId, pvData, this);
}

void GuildAcademyWin::PostText(const char* pcText) {
    // The text is copied into a member, so the posted pointer stays valid after this call returns,
    // until the next PostText. Null is posted as an empty text.
    m_kPostText = pcText ? pcText : "";
    Post(kPostText, m_kPostText.data());
}

// Goes from the selected row to its stored index and from there to the record. The result is null
// without a selection, without row data or with an index outside m_kRowRecords. The pointer is
// borrowed, so use it at once and don't keep it across a rebuild.
const std::uint8_t* GuildAcademyWin::SelectedMember() const {
    std::int32_t index = -1;
    if (!m_pkMemberList || !m_pkMemberList->GetRowData(m_pkMemberList->GetSelectedRow(), index) || index < 0 ||
        static_cast<std::size_t>(index) >= m_kRowRecords.size()) {
        return nullptr;
    }
    return m_kRowRecords[static_cast<std::size_t>(index)];
}

void GuildAcademyWin::SortMembers(std::int32_t iCommand) {
    if (!m_pkMemberList) {
        return;
    }
    // The column is remembered because RebuildMemberList sorts by it again.
    m_iSortColumn = iCommand - CMD_SORT_FIRST;
    if (iCommand == CMD_SORT_LEVEL) {
        // Each click on the level title reverses the direction before sorting. The other titles
        // always sort with the flag off and leave the level direction as it was.
        m_bLevelSortDesc = !m_bLevelSortDesc;
        m_pkMemberList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), m_bLevelSortDesc, true);
    } else {
        m_pkMemberList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
    }
    m_pkMemberList->Refresh();
}

// The order of the result is the order in the menu. Grade 0 gets whisper, 33, 138, 41 and expel;
// grade 1 lacks expel; grade 2 gets whisper, 33 and 138; grade 4 and -1 get whisper alone.
std::vector<std::int32_t> GuildAcademyWin::MenuEntriesFor(std::int32_t iGuildGrade) {
    std::vector<std::int32_t> entries = {MENU_WHISPER};
    if (iGuildGrade >= 0 && iGuildGrade < 4) {
        entries.push_back(MENU_ASK_33);
        entries.push_back(MENU_ASK_138);
    }
    if (iGuildGrade >= 0 && iGuildGrade < 2) {
        entries.push_back(MENU_ASK_41);
    }
    if (iGuildGrade == 0) {
        entries.push_back(MENU_EXPEL);
    }
    return entries;
}

void GuildAcademyWin::OpenMemberMenu() {
    HideAcademyTooltip(this);
    const std::uint8_t* record = SelectedMember();
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (!record || !m_pkMemberMenu) {
        return;
    }
    // The popup is reused for every row, so the entries from the previous opening are removed
    // first.
    m_pkMemberMenu->RemoveAllItems();
    if (IsSameName(record, Party::MainCharName())) {
        // No menu on the own row, and none left open.
        if (manager) {
            manager->ClosePopups(m_pkMemberMenu);
        }
        return;
    }
    m_pkMemberMenu->SetPos(ms_iMouseX, ms_iMouseY);
    for (const std::int32_t code : MenuEntriesFor(AwOwnGuildGrade())) {
        const std::size_t index = static_cast<std::size_t>(code - MENU_WHISPER);
        // The entries are held as plain windows. The downcast relies on Create storing nothing but
        // PopupMenuText items here; an entry that couldn't be made is null and is left out.
        if (auto* entry = static_cast<PopupMenu*>(static_cast<RkWin*>(m_aspMenuEntry[index]))) {
            m_pkMemberMenu->AddItem(entry);
        }
    }
    if (m_pkMemberMenu->GetItemCount() == 0) {
        return;
    }
    // The size depends on the entries, so it is fitted after they are added and before the popup
    // opens.
    m_pkMemberMenu->FitToItems(0);
    if (manager) {
        manager->OpenPopup(nullptr, m_pkMemberMenu);
    }
    m_pkMemberMenu->Enable(true);
}

void GuildAcademyWin::ChooseMenuEntry(std::int32_t iCode) {
    // The action applies to the row selected now, and nothing happens if there is none.
    const std::uint8_t* record = SelectedMember();
    if (!record) {
        return;
    }
    const std::string name = AcademyField(record, kAcademyWinNameSize);
    switch (iCode) {
    case MENU_WHISPER:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->StartWhisper(name);
        }
        break;
    case MENU_ASK_41:
    case MENU_ASK_33:
    case MENU_ASK_138: {
        const std::uint16_t command = iCode == MENU_ASK_41 ? 41 : (iCode == MENU_ASK_33 ? 33 : 138);
        // The three requests differ only in the command number; the body is always the record's
        // 20-byte name field.
        NetMgr::Instance().SendToWorld(38, command, record, kAcademyWinNameSize);
        break;
    }
    case MENU_EXPEL:
        // Expelling sends nothing from here: the name is handed to a separate task as its target.
        ISingletonTask<GuildAcademyMemberVanishTask>::GetInstance()->SetTarget(name.c_str());
        break;
    default:
        break;
    }
}

void GuildAcademyWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (!SelectedMember()) {
        return;
    }
    if (uiId == kMouseDown || uiId == kRightMouseDown) {
        HideAcademyTooltip(this);
    } else if (uiId == kPopupChosen && pvData) {
        // The data of this message points to the code of the chosen entry, which is read at once.
        ChooseMenuEntry(*static_cast<const std::int32_t*>(pvData));
    } else if (uiId == kAcademyChanged) {
        Refresh();
    }
}

// Sort commands form a range and are handled before the switch, so every other command must lie
// outside CMD_SORT_FIRST to CMD_SORT_LAST.
void GuildAcademyWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Friends, guild, wedding, party match, holy promise.
    static constexpr std::int32_t kPages[] = {0, 1, 3, 2, 4};
    if (iId >= CMD_SORT_FIRST && iId <= CMD_SORT_LAST) {
        SortMembers(iId);
        return;
    }
    switch (iId) {
    case CMD_CLOSE:
        HideAcademyTooltip(this);
        if (GameFrameWork* game = GameFrameWork::Find()) {
            // With a running game the framework closes the whole community tab; the window manager
            // closes just this window only when there is no framework.
            game->CloseCommunityTab();
        } else if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Close(this);
        }
        break;
    case CMD_NOTICE:
        // The right is tested again although others don't see the button, because its visibility
        // dates from the last refresh.
        if (AwOwnGuildGrade() != 0) {
            ShowMsgBoxModal(kAcademyInfoBox, AcademyWinText(kAwNoNoticeRightText));
        } else if (RkWinMgr* manager = RkWinMgr::GetInstance(); manager && m_pkNoticeEditor) {
            manager->Open(m_pkNoticeEditor);
        }
        break;
    case CMD_LIST:
        // The request has no body. The list itself, 38/12, is taken by GuildAcademySelectTask and
        // not by this window.
        NetMgr::Instance().SendToWorld(38, 11, nullptr, 0);
        break;
    case CMD_MASTER_ACTION: {
        const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
        if (!academy || !academy->IsMasterSelf()) {
            PostText(AcademyWinText(kAwNotAcademyMasterText));
        } else if (const std::uint8_t* record = SelectedMember()) {
            // The name up to its terminator in a zeroed field.
            std::uint8_t body[kAcademyWinNameSize] = {};
            // The length is capped at the field size, so a name filling all 20 bytes is copied
            // whole without a terminator, while a 5-letter name is followed by 15 zeros.
            std::memcpy(body, record, strnlen(reinterpret_cast<const char*>(record), kAcademyWinNameSize));
            NetMgr::Instance().SendToWorld(38, 31, body, sizeof(body));
        }
        break;
    }
    case CMD_PARTY: {
        const std::uint8_t* record = SelectedMember();
        // The missing selection is reported before the missing membership, so only one text
        // appears when both apply.
        if (!record) {
            PostText(AcademyWinText(kAwNoRowText));
        } else if (!AwInGuildOrAcademy()) {
            PostText(AcademyWinText(kAwNoGuildOrAcademyText));
        } else if (GameFrameWork* game = GameFrameWork::Find()) {
            game->SendPartyInviteReq(CharNameAt(record));
        }
        break;
    }
    case CMD_MEMBER_SCROLL:
        FollowBar(m_pkMemberList, m_pkMemberBar);
        break;
    case CMD_NOTICE_SCROLL:
        FollowBar(m_pkInfoList, m_pkInfoBar);
        break;
    case CMD_HISTORY_SCROLL:
        FollowBar(m_pkHistoryList, m_pkHistoryBar);
        break;
    case CMD_MEMBER_MENU:
        OpenMemberMenu();
        break;
    case CMD_MEMBER_CLICK:
        HideAcademyTooltip(this);
        break;
    case CMD_FRIENDS:
    case CMD_GUILD:
    case CMD_WEDDING:
    case CMD_PARTY_MATCH:
    case CMD_MASTER:
        // The table is indexed by the distance from CMD_FRIENDS, so these five commands must stay
        // consecutive in the order of the table. The wedding command, at distance 2, posts page 3.
        // The number is kept in a member because its address is posted.
        m_iPostPage = kPages[iId - CMD_FRIENDS];
        Post(kPostPage, &m_iPostPage);
        break;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildAcademyWin");
        }
        break;
    case CMD_INFO_TAB:
    case CMD_MEMBER_TAB:
    case CMD_HISTORY_TAB:
        // The three tab commands are consecutive, so the difference is the tab number.
        ShowTab(iId - CMD_INFO_TAB);
        break;
    default:
        break;
    }
}

// ---- renamed and deleted characters ---------------------------------------------------------

void GuildAcademyWin::RemoveName(const CharName& kName) {
    if (!m_pkMemberList) {
        return;
    }
    GuildAcademyMemberTask* members = GuildAcademyMemberTask::GetInstance();
    // A name that isn't in the member list changes nothing. Without a member task there is nothing
    // to remove, but the page is still refreshed.
    if (!members || members->RemoveMember(kName)) {
        Refresh();
    }
}

void GuildAcademyWin::RenameName(const CharName& kOld, const CharName& kNew) {
    if (!m_pkMemberList) {
        return;
    }
    const std::string oldName(CharNameText(kOld));
    const std::string newName(CharNameText(kNew));
    if (const GuildAcademyTask* task = GuildAcademyTask::GetInstance()) {
        // The ranking window keeps master names of its own, so it is told about every rename,
        // whether or not the character belongs to this academy.
        if (GuildAcademyRankingWin* ranking = task->GetRankingWin()) {
            ranking->RenameMaster(oldName.c_str(), newName.c_str());
        }
    }
    GuildAcademyMemberTask* members = GuildAcademyMemberTask::GetInstance();
    // A renamed member needs only the rows rebuilt. Otherwise the name may be that of the
    // academy's master, which is kept in the academy model and checked below.
    if (members && members->RenameMember(kOld, kNew)) {
        RebuildMemberList();
        return;
    }
    RebuildMemberList();
    GuildAcademyTask* academy = GuildAcademyTask::GetInstance();
    // An empty new name never replaces the master's name.
    if (!newName.empty() && academy && academy->IsMaster(kOld.data())) {
        academy->SetMasterName(kNew.data());
        if (m_apkInfoLine[0]) {
            // The first information line is written directly, from the name just stored, so the
            // other lines and the notice needn't be filled again.
            m_apkInfoLine[0]->SetText(
                FormatChecked(AcademyWinText(kAwInfoMasterText, true), {FormatArg(academy->GetMasterName())}).c_str());
        }
    }
}

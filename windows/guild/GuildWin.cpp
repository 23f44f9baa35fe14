/*
 * Runs the guild window: it builds the controls from a layout file, shows one of three tabs (0
 * information and notice, 1 members, 2 history) and fills the lists from the records that the
 * guild tasks hold. Create enters controls in one map with their tab; ShowTab sets the current
 * tab, shows the controls that match it, then calls Refresh, whose fill methods read that tab.
 * Member rows keep pointers into the guild member list, so the rows have to be rebuilt when that
 * list changes. Button, scroll and tab commands arrive in OnCommand, guild changes and popup
 * choices in OnMessage. The emblem controls stay outside the map because they also depend on the
 * emblem's state.
 */
#include "windows/guild/GuildWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "game/Party.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/MsgBox.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildMemberMenu.h"
#include "windows/guild/GuildNoticeEditorWin.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildTournamentWins.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

const NiColorA kGuildWinWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kGuildWinCentred = 5;
constexpr int kGuildWinLeft = 4;
constexpr std::int32_t kGuildWinUpToOver = 3;
constexpr std::size_t kGuildWinNameSize = 20;
// Byte offsets in one member record, whose first 20 bytes are the name. The level and class are
// single bytes, the value is a 16-bit number at an odd offset and therefore read with GetU16, and
// only bit 0 of the presence byte is used.
constexpr std::size_t kGuildWinLevelAt = 96;
constexpr std::size_t kGuildWinClassAt = 95;
constexpr std::size_t kGuildWinValueAt = 25;
constexpr std::size_t kGuildWinPresenceAt = 91;
constexpr std::uint32_t kGuildWinNoNoticeRight = 0x043C1E7A;
// The emblem's tooltips (TextData3): a member's, waiting for approval, refused.
constexpr std::uint32_t kEmblemTooltip = 0x6E9EAD92;
constexpr std::uint32_t kEmblemWaitingTooltip = 0xC0EE4A29;
constexpr std::uint32_t kEmblemRefusedTooltip = 0x4FA1A77A;
constexpr std::uint32_t kEmblemIconSide = 64;
// The member list's class names are shortened past this many bytes (three double-byte
// characters), the full name in the tooltip.
constexpr std::int32_t kMemberClassBytes = 6;

// The seven information lines' texts.
constexpr std::uint32_t kInfoMaster = 0x171B0262;      // TextData3
constexpr std::uint32_t kInfoPropensity = 0xDDC9DF24;  // TextData
constexpr std::uint32_t kInfoCount = 0xC0D2B71E;       // TextData3
constexpr std::uint32_t kInfoWarPoints = 0xDADCD821;   // TextData3
constexpr std::uint32_t kInfoMembers = 0xCCA32130;     // TextData
constexpr std::uint32_t kInfoStorage = 0x809BDFE9;     // TextData2
// An offset into the guild's own record, unlike the member offsets above; a 16-bit number is read
// there.
constexpr std::size_t kGuildWinCountAt = 86;
// The notice rows' texts (TextData; the time format TextData2).
constexpr std::uint32_t kNoticeTitle = 0xDF3F2351;
constexpr std::uint32_t kNoticeWriter = 0x8693CAE1;
constexpr std::uint32_t kNoticeTime = 0x83936495;
constexpr std::uint32_t kNoticeTimeFormat = 0x1A2B4123;
constexpr std::uint32_t kNoticeBody = 0xE5E1C0D9;
// History kinds and their texts (TextData3); other kinds are left out.
constexpr std::pair<std::uint32_t, std::uint32_t> kHistoryTexts[] = {
    {0, 0x23184472},  {1, 0xDED84422},  {2, 0xD41F4C1A},  {3, 0x2D284170},
    {10, 0x676EA983}, {11, 0xBCC108C5}, {12, 0x6B7E9E7E}, {13, 0x766F9C79},
};

// The layouts name the numbered bars' step buttons with the number after the state.
SlideBar* GuildWinBar(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcNumber,
                      std::int32_t iCommand) {
    // The renaming comes first because the bar is then looked up by names that end in the number:
    // "02" gives SlideBar02, SlideBar_UpBtn02 and SlideBar_DnBtn02.
    RenameNumberedSlideBarNodes(pkLayout, pcNumber);
    const std::string number(pcNumber);
    return MakeGuildBar(pkLayout, pkParent, fx, fy, ("SlideBar" + number).c_str(), ("SlideBar_UpBtn" + number).c_str(),
                        ("SlideBar_DnBtn" + number).c_str(), iCommand);
}

} // namespace

GuildWin::GuildWin() = default;
GuildWin::~GuildWin() = default;

GuildWin* GuildWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildWin>(pkOwner);
}

// Accepts null, so Create can pass on a control that its layout did not yield without checking it.
// A control has one tab, and one that is never registered is left alone by ShowTab when the tab
// changes.
void GuildWin::Register(RkWin* pkWin, std::int32_t iTab) {
    if (pkWin) {
        m_TabControls[pkWin] = iTab;
    }
}

// Returns false only for the layout, the frame or the three required text nodes, all checked
// before any control is made. After that a missing piece just leaves a null member, which is why
// the other methods test their controls before use.
bool GuildWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\GuildWin.nif", spLayout) || !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildWin")) {
        return false;
    }
    for (const char* pcNode : {"WinTitle", "Text01", "Text02"}) {
        if (!spLayout->GetObjectByName(pcNode)) {
            return false;
        }
    }
    // The frame's owner hears what the window posts (a parent target too would hear it twice).
    m_pOwner = pkOwner;
    // Layout positions are turned into positions inside the window by subtracting the frame's
    // corner: a node at x 130 in a layout whose frame starts at 100 is placed at 30.
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);

    for (const char* pcSprite : {"Theme", "IconSlot", "Panel01", "Base"}) {
        if (RkWinSpr* pkSprite = kBuilder.CreateSpr(pcSprite, nullptr)) {
            pkSprite->Enable(false);
        }
    }
    // The panel numbers do not follow the tab numbers: Panel04 belongs to tab 0, Panel02 to tab 1
    // and Panel03 to tab 2.
    const std::pair<const char*, std::int32_t> kPanels[] = {{"Panel02", 1}, {"Panel03", 2}, {"Panel04", 0}};
    for (const auto& [pcPanel, iTab] : kPanels) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
            Register(pkPanel, iTab);
        }
    }
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(0xE3504941), kGuildTitleFont, 1);
    MakeGuildText(kBuilder, "Text04", TextData::GetText(0x9BEAF4F4), kGuildPageFont, kGuildWinCentred);
    MakeGuildText(kBuilder, "Category", TextData3::GetText(0x2E4A1B0B), kGuildPageFont, kGuildWinCentred);
    kBuilder.CreateButByPrefix(CMD_CLOSE, "Cls", nullptr, kGuildWinUpToOver);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }

    m_pMemberList = MakeGuildList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                 {{"Column01", true}, {"Column02", true, kMemberClassBytes}, "Column03",
                                  {"Column04", true}, "Column05"});
    if (m_pMemberList) {
        m_pMemberList->SetSelectCommand(CMD_MEMBER_CLICK);
        m_pMemberList->SetAltSelectCommand(CMD_MEMBER_MENU);
        Register(m_pMemberList, 1);
    }
    m_pNoticeList = MakeGuildList(spLayout, this, fx, fy, "SubText02", {"ColumnBarNor01"}, {"Column06"});
    Register(m_pNoticeList, 0);
    m_pHistoryList = MakeGuildList(spLayout, this, fx, fy, "SubText03",
                                  {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"},
                                  {"ColumnHis01", "ColumnHis02", "ColumnHis03"});
    Register(m_pHistoryList, 2);
    m_pMemberBar = GuildWinBar(spLayout, this, fx, fy, "02", CMD_MEMBER_SCROLL);
    Register(m_pMemberBar, 1);
    m_pNoticeBar = GuildWinBar(spLayout, this, fx, fy, "01", CMD_NOTICE_SCROLL);
    Register(m_pNoticeBar, 0);
    m_pHistoryBar = GuildWinBar(spLayout, this, fx, fy, "03", CMD_HISTORY_SCROLL);
    Register(m_pHistoryBar, 2);

    const std::uint32_t kTabTexts[] = {0x25581D98, 0x2CA1668B, 0x8BA56B9D};
    // Button i sends CMD_INFO_TAB + i and OnCommand subtracts CMD_INFO_TAB to get the tab back, so
    // the three tab commands have to stay consecutive and in tab order.
    for (int i = 0; i < kTabCount; ++i) {
        const std::string tab = "Tab0" + std::to_string(i + 1);
        // A tab keeps its "On" look while it is the shown one.
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spTab = CreateSprDataFromLayout(spLayout, (tab + "_Off").c_str(), x, y, nullptr);
        // The button is made only if the layout holds both looks; otherwise its array entry stays
        // null and ShowTab passes over it.
        if (spTab && spTab->AddFrame(spLayout, (tab + "_On").c_str())) {
            m_apTabBut[static_cast<std::size_t>(i)] = ColumnBut::New(x - fx, y - fy, spTab, this, CMD_INFO_TAB + i, 0);
        }
        if (RkWinBut* pkTab = m_apTabBut[static_cast<std::size_t>(i)]) {
            MakeGuildCaption(kBuilder, pkTab, TextData3::GetText(kTabTexts[i]), kGuildTitleFont, kGuildWinCentred);
        }
    }
    const std::uint32_t kTitleTexts[] = {0x4EA49695, 0x4A5F8BA3, 0x8BF7ED01, 0xB8E4BFEC, 0x398A90A7};
    // Title i sends CMD_SORT_FIRST + i, and OnCommand sorts by the column at that distance, so the
    // titles must keep the order of the list's columns.
    for (int i = 0; i < 5; ++i) {
        const std::string prefix = "Title0" + std::to_string(i + 1);
        Register(MakeGuildButton(kBuilder, CMD_SORT_FIRST + i, prefix.c_str(), TextData::GetText(kTitleTexts[i])), 1);
    }
    const std::uint32_t kHistoryTitles[] = {0x8D927778, 0xE7C0CC1B, 0x9B957B82};
    // These titles share command 0 instead of having one for each column; the history rows stay in
    // the order in which the guild task holds them.
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = "TitleHis0" + std::to_string(i + 1);
        RkWinBut* pkTitle = kBuilder.CreateBut(0, (prefix + "Nor").c_str(), (prefix + "Click").c_str(),
                                               ("TItleHis0" + std::to_string(i + 1) + "Over").c_str(), nullptr, nullptr);
        if (pkTitle) {
            kBuilder.CreateCaption(pkTitle, TextData3::GetText(kHistoryTitles[i]), kGuildWinWhite, kGuildWinCentred);
            Register(pkTitle, 2);
        }
    }

    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    GetLayoutNodeRect(spLayout, "Text01", tx, ty, tw, th);
    // The node's height is split evenly with the remainder dropped: 120 over seven lines gives 17
    // for each, so the last line ends at 119 and stays inside the node.
    const std::int32_t lineHeight = th / kInfoLines;
    for (int i = 0; i < kInfoLines; ++i) {
        RkWinText* pkLine = RkWinText::New(tx - fx, ty - fy + i * lineHeight, static_cast<std::uint32_t>(tw),
                                           static_cast<std::uint32_t>(lineHeight), GetFontByIndex(kGuildTitleFont), this,
                                           "InfoLine", 0);
        if (pkLine) {
            pkLine->Enable(false);
            Register(pkLine, 0);
        }
        m_apInfoLine[static_cast<std::size_t>(i)] = pkLine;
    }
    // The builder subtracts its offset: the first status line lies 190 right of and 17 below
    // the information lines.
    m_pStatusLine1 = MakeGuildText(kBuilder, "Text01", "", kGuildTitleFont, kGuildWinLeft, -190, -17);
    m_pStatusLine2 = MakeGuildText(kBuilder, "Text02", "", kGuildTitleFont, kGuildWinCentred);
    // Only the second status line follows tab 0. The first is not registered, so changing tabs
    // does not hide it.
    Register(m_pStatusLine2, 0);

    MakeGuildButton(kBuilder, CMD_WAR, "Btn01", TextData::GetText(0xC9253B46));
    MakeGuildButton(kBuilder, CMD_TOURNAMENT, "Btn02", TextData::GetText(0x2D8F829F));
    MakeGuildButton(kBuilder, CMD_MENU, "Btn03", TextData::GetText(0x848289E8));
    m_pNoticeBut = MakeGuildButton(kBuilder, CMD_NOTICE_EDIT, "Btn05", TextData::GetText(0x92D1BCF5));
    Register(m_pNoticeBut, 0);

    // The prefix names the nodes of a page's button and the label names its text node. They are
    // listed separately because they can differ, as Master and HolyPromise do; the same text
    // serves as caption and tooltip.
    const struct {
        const char* m_pcPrefix;
        const char* m_pcLabel;
        std::int32_t m_iCommand;
        std::uint32_t m_uiText;
    } kPages[] = {
        {"Friend", "Friend", CMD_FRIENDS, 0xDCF3EDF4},         {"Master", "HolyPromise", CMD_MASTER, 0xF44C3A3C},
        {"Guild", "Guild", CMD_OWN_PAGE, 0x9BEAF4F4},          {"GuildAcademy", "GuildAcademy", CMD_ACADEMY, 0x253B184C},
        {"Wedding", "Wedding", CMD_WEDDING, 0xC8F53F44},       {"PartyMatch", "PartyMatch", CMD_PARTY_MATCH, 0x1C4B503E},
    };
    for (const auto& page : kPages) {
        if (RkWinBut* pkPage = kBuilder.CreateButByPrefix(page.m_iCommand, page.m_pcPrefix, nullptr, kGuildWinUpToOver)) {
            pkPage->SetTooltipText(TextData::GetText(page.m_uiText));
        }
        MakeGuildText(kBuilder, page.m_pcLabel, TextData::GetText(page.m_uiText), kGuildPageFont, 1);
    }

    m_spNoticeEditor = GuildNoticeEditorWin::New(pkOwner);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    // Registered controls start hidden, and the first OnOpen shows those of the current tab
    // through ShowTab.
    for (const auto& [pkControl, iTab] : m_TabControls) {
        pkControl->Show(false);
    }
    CreateEmblemControls(spLayout, fx, fy);
    return true;
}

// Makes the button and the icon that take turns in the emblem's place; both send CMD_EMBLEM. They
// start hidden and disabled, and ShowEmblem and ShowEmblemState decide later which of them
// appears.
void GuildWin::CreateEmblemControls(NiNode* pkLayout, std::int32_t fx, std::int32_t fy) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, "GuildEmblemDis", x, y, nullptr);
    if (spData && spData->AddFrame(pkLayout, "GuildEmblemActive")) {
        m_pEmblemBut = ColumnBut::New(x - fx, y - fy, spData, this, CMD_EMBLEM, 0);
    }
    std::int32_t w = 0, h = 0;
    // Only the node's position is used; the icon's size is always 64 by 64, whatever the layout
    // says.
    if (GetLayoutNodeRect(pkLayout, "GuildEmblem", x, y, w, h)) {
        m_pEmblemIcon = GuildEmblemIcon::New(x - fx, y - fy, 0, this, this, kEmblemIconSide, kEmblemIconSide);
        if (m_pEmblemIcon) {
            m_pEmblemIcon->SetCommandId(CMD_EMBLEM);
        }
    }
    for (RkWin* pkControl : {static_cast<RkWin*>(m_pEmblemBut), static_cast<RkWin*>(m_pEmblemIcon)}) {
        if (pkControl) {
            pkControl->Show(false);
            pkControl->Enable(false);
        }
    }
}

// The window comes back on the tab it last showed, with its contents filled anew.
void GuildWin::OnOpen() {
    RkWinFrame::OnOpen();
    ShowTab(m_iTab);
}

void GuildWin::ShowTab(std::int32_t iTab) {
    // Set before anything else because Refresh and the emblem methods read m_iTab. Numbers outside
    // the range go to the nearest tab, so 7 would show tab 2.
    m_iTab = std::clamp(iTab, 0, kTabCount - 1);
    for (const auto& [pkControl, iControlTab] : m_TabControls) {
        pkControl->Show(iControlTab == m_iTab);
    }
    // Has to follow the loop: the loop shows every control of the tab, and Refresh then hides the
    // notice button from those without the right to edit and the information lines when there is
    // no active guild.
    Refresh();
    for (int i = 0; i < kTabCount; ++i) {
        if (ColumnBut* pkTab = m_apTabBut[static_cast<std::size_t>(i)]) {
            pkTab->SetSelected(i == m_iTab);
            pkTab->SetState(i == m_iTab ? ColumnBut::STATE_SELECTED : RkWinBut::STATE_NORMAL);
        }
    }
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (m_iTab != 0) {
        ShowEmblem(false);
    } else if (guild) {
        // Without an emblem this passes false, which on this tab does not just hide the icon: in
        // an active guild ShowEmblem then shows the button instead.
        ShowEmblem(m_bEmblemShown && guild->IsGuildActive());
        if (!guild->IsMaster()) {
            ShowMemberEmblemTooltip();
            // Takes back the selected look that ShowEmblemState gives the button for a master
            // without an emblem, so other members see it unselected.
            if (!m_bEmblemShown && m_pEmblemBut) {
                m_pEmblemBut->SetSelected(false);
            }
        }
    }
}

// When the wheel has turned a bar, its list follows through the same ScrollList that the bar's own
// command uses, so both ways of scrolling end in the same position.
void GuildWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (TurnGuildListByWheel(m_pNoticeList, m_pNoticeBar)) {
        ScrollList(m_pNoticeList, m_pNoticeBar);
    }
    if (TurnGuildListByWheel(m_pMemberList, m_pMemberBar)) {
        ScrollList(m_pMemberList, m_pMemberBar);
    }
    if (TurnGuildListByWheel(m_pHistoryList, m_pHistoryBar)) {
        ScrollList(m_pHistoryList, m_pHistoryBar);
    }
}

void GuildWin::Post(std::uint32_t uiId, void* pvData) {
    Dispatch(uiId, pvData, this);
}

void GuildWin::ScrollList(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar) {
        return;
    }
    // The range is set before the position is read, so the position belongs to the list's present
    // length. The lower bound of 0 matters because of the cast: -1 would become row 4294967295.
    pkBar->SetRange(pkList->GetScrollRange());
    pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, pkBar->GetScrollPos())));
    pkList->Refresh();
}

void GuildWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Static because Post hands out the address of an entry, which must still be valid if it is
    // read after this method has returned.
    static std::int32_t s_aiPages[] = {0, 2, 3, 4, 5};
    switch (iId) {
    case CMD_CLOSE:
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Close(this);
        }
        return;
    case CMD_WAR:
        Post(kPostWarWin, nullptr);
        return;
    case CMD_MENU:
        BroadcastMessage(kOpenGuildMenu, nullptr);
        return;
    case CMD_MEMBER_SCROLL:
        ScrollList(m_pMemberList, m_pMemberBar);
        return;
    case CMD_NOTICE_SCROLL:
        ScrollList(m_pNoticeList, m_pNoticeBar);
        return;
    case CMD_HISTORY_SCROLL:
        ScrollList(m_pHistoryList, m_pHistoryBar);
        return;
    case CMD_MEMBER_MENU:
        OpenMemberMenu();
        return;
    case CMD_NOTICE_EDIT: {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        // The right is asked for again at the click, since it may have changed after Refresh last
        // showed or hid the button.
        if (!guild || !guild->MayEditNotice()) {
            ShowMsgBoxModal(1, TextData::GetText(kGuildWinNoNoticeRight));
        } else if (RkWinMgr* manager = RkWinMgr::GetInstance(); manager && m_spNoticeEditor) {
            manager->Open(m_spNoticeEditor);
        }
        return;
    }
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildWin");
        }
        return;
    case CMD_TOURNAMENT:
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            if (RkWin* base = GuildTask::GetTournamentBaseWin()) {
                manager->Open(base);
            }
        }
        return;
    case CMD_EMBLEM:
        OnEmblemCommand();
        return;
    case CMD_FRIENDS:
    case CMD_PARTY_MATCH:
    case CMD_WEDDING:
    case CMD_MASTER:
    case CMD_ACADEMY:
        // The entry is picked by distance from CMD_FRIENDS, so the five page commands have to stay
        // consecutive and in the order of the array.
        Post(kPostPage, &s_aiPages[iId - CMD_FRIENDS]);
        return;
    case CMD_INFO_TAB:
    case CMD_MEMBER_TAB:
    case CMD_HISTORY_TAB:
        ShowTab(iId - CMD_INFO_TAB);
        return;
    default:
        break;
    }
    if (iId >= CMD_SORT_FIRST && iId <= CMD_SORT_LAST && m_pMemberList) {
        // The column is remembered so that FillMemberList can sort by it again after a rebuild;
        // otherwise each guild change would undo the player's choice.
        m_iSortColumn = iId - CMD_SORT_FIRST;
        m_pMemberList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
        m_pMemberList->Refresh();
    }
    (void)data;
}

void GuildWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (uiId == kGuildChanged) {
        Refresh();
        return;
    }
    // A popup choice counts only while a member row is selected, and the message's data must point
    // to a 32-bit command number.
    if (uiId == kPopupChosen && pvData && SelectedMember()) {
        ChooseMemberCommand(*static_cast<const std::int32_t*>(pvData));
    }
}

void GuildWin::Refresh() {
    // Called on every tab, because away from tab 1 it empties the member list and drops the record
    // pointers instead of leaving old ones behind.
    FillMemberList();
    if (m_iTab == 0) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        if (m_pNoticeBut) {
            m_pNoticeBut->Show(guild && guild->MayEditNotice());
        }
        FillInfoLines();
        FillNotice();
        // The master sees the state of the emblem's application; everyone else gets the general
        // tooltip.
        if (guild && guild->IsMaster()) {
            ShowEmblemState(m_byEmblemState);
        } else {
            ShowMemberEmblemTooltip();
        }
    }
    FillHistoryList();
}

void GuildWin::FillMemberList() {
    // Cleared before the early returns, so that no path leaves pointers to records of an earlier
    // member list.
    m_kRowRecords.clear();
    if (!m_pMemberList) {
        return;
    }
    m_pMemberList->RemoveAllRows();
    const CGuildMember* members = GuildMemberTask::GetMemberList();
    if (m_iTab != 1 || !members) {
        m_pMemberList->Refresh();
        return;
    }
    for (std::uint32_t i = 0; i < members->GetCount(); ++i) {
        const std::uint8_t* record = members->GetRecord(i);
        // A level of 0 marks a record that gets no row, so record numbers and row numbers can
        // differ.
        if (record[kGuildWinLevelAt] == 0) {
            continue;
        }
        const std::int32_t row = m_pMemberList->AddRow("");
        if (row < 0) {
            break;
        }
        const std::string name = GuildFieldText(record, kGuildWinNameSize);
        const std::string className(GetClassNameText(record[kGuildWinClassAt]));
        m_pMemberList->SetCellText(row, 0, name.c_str());
        m_pMemberList->SetCellText(row, 1, className.c_str());
        m_pMemberList->SetCellText(row, 2, std::to_string(record[kGuildWinLevelAt]).c_str());
        m_pMemberList->SetCellText(row, 3, GetGuildGradeText(CGuildMember::GetGrade(record)));
        m_pMemberList->SetCellText(row, 4, std::to_string(GetU16(record + kGuildWinValueAt)).c_str());
        // Each row keeps an index into m_kRowRecords, because sorting moves the rows afterwards.
        // With records A, a skipped one and B, B gets index 1, and its pointer is pushed as entry
        // 1 at the end of this pass. The two steps must stay in this order.
        m_pMemberList->SetRowData(row, static_cast<std::int32_t>(m_kRowRecords.size()));
        m_pMemberList->SetRowCellValue(row, 1);
        // Members with the presence bit set are yellow, the others grey.
        if (record[kGuildWinPresenceAt] & 1) {
            m_pMemberList->SetRowColor(row, 255, 255, 0);
        } else {
            m_pMemberList->SetRowColor(row, 200, 200, 200);
        }
        m_kRowRecords.push_back(record);
    }
    m_pMemberList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
    // Aligns the whole list to the left first; the loop then centres the five columns, which the
    // reverse order would undo.
    m_pMemberList->SetAlignAll(kGuildWinLeft);
    for (std::uint32_t column = 0; column < 5; ++column) {
        m_pMemberList->SetColumnAlign(column, kGuildWinCentred);
    }
    m_pMemberList->Refresh();
    if (m_pMemberBar) {
        m_pMemberBar->SetRange(m_pMemberList->GetRowCount());
    }
}

// Builds the texts from the guild's record and one pass over the members, which finds the master
// and counts those online. Without an active guild the lines are hidden and keep their old texts.
void GuildWin::FillInfoLines() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    const bool inGuild = guild && guild->IsGuildActive();
    for (RkWinText* line : m_apInfoLine) {
        if (line) {
            line->Show(inGuild);
        }
    }
    if (!inGuild) {
        return;
    }
    const std::uint8_t* record = guild->GetRecord();
    const CGuildMember* members = GuildMemberTask::GetMemberList();
    std::array<std::string, kInfoLines> texts;
    const std::uint32_t founded = GetU32(record + CGuild::kFoundingTimeOffset);
    const std::uint8_t* master = nullptr;
    std::uint32_t online = 0;
    for (std::uint32_t i = 0; members && i < members->GetCount(); ++i) {
        const std::uint8_t* member = members->GetRecord(i);
        // The master is the first record with grade 0; later ones do not replace it.
        if (!master && CGuildMember::GetGrade(member) == 0) {
            master = member;
        }
        online += member[kGuildWinPresenceAt] & 1;
    }
    // The first line needs both a master and a founding time; if either is missing its text stays
    // empty and clears what the line showed before.
    if (master && founded != 0) {
        const std::time_t time = founded;
        std::tm local{};
        localtime_r(&time, &local);
        char date[32] = {};
        std::strftime(date, sizeof(date), "%Y-%m-%d", &local);
        const std::string name = GuildFieldText(master, kGuildWinNameSize);
        texts[0] = FormatChecked(TextData3::GetText(kInfoMaster), {FormatArg(std::string_view(name)), FormatArg(date)});
    }
    const std::uint8_t first = record[CGuild::kPropensityOffset];
    const std::uint8_t second = record[CGuild::kSecondPropensityOffset];
    // Two bytes together choose the text. A second byte of 1 needs a first byte of 0 or 1; from 2
    // to 4 the second decides alone, so 3 takes entry 1 of the table. Other pairs leave 0, which
    // means no text.
    std::uint32_t propensity = 0;
    if (first == 0 && second == 1) {
        propensity = 0xA9E9BA32;
    } else if (first == 1 && second == 1) {
        propensity = 0x235C708D;
    } else if (second >= 2 && second <= 4) {
        constexpr std::uint32_t kBySecond[] = {0x5EA56BE6, 0x54B070D9, 0x6FAB679A};
        propensity = kBySecond[second - 2];
    }
    if (propensity != 0) {
        texts[1] = FormatChecked("%s : %s", {FormatArg(TextData::GetText(kInfoPropensity)),
                                             FormatArg(TextData::GetText(propensity))});
    }
    texts[2] = FormatChecked(TextData3::GetText(kInfoCount), {FormatArg(int{GetU16(record + kGuildWinCountAt)})});
    texts[3] = FormatChecked(TextData3::GetText(kInfoWarPoints),
                             {FormatArg(static_cast<unsigned int>(GetU32(record + CGuild::kWarPointsOffset)))});
    texts[4] = FormatChecked(TextData::GetText(kInfoMembers),
                             {FormatArg(int{members ? members->GetCount() : 0}), FormatArg(static_cast<unsigned int>(online))});
    texts[6] = FormatChecked(TextData2::GetText(kInfoStorage), {FormatArg(0), FormatArg(0)});
    for (int i = 0; i < kInfoLines; ++i) {
        if (m_apInfoLine[static_cast<std::size_t>(i)] && (i != 1 || propensity != 0) && i != 5) {
            m_apInfoLine[static_cast<std::size_t>(i)]->SetText(texts[static_cast<std::size_t>(i)].c_str());
        }
    }
}

// Cuts one row after another from the front of the text, each ending at a line feed or at the last
// whole character that fits the width. "abc\ndef" in a wide list gives "abc" and "def"; a feed at
// the very front gives an empty row. Null gives no rows.
std::vector<std::string> GuildWin::WrapNotice(const char* pcText, RkFont* pkFont, std::int32_t iWidth) {
    std::vector<std::string> rows;
    std::string rest = pcText ? pcText : "";
    const auto fits = [&](std::size_t length) {
        SpSize size;
        return pkFont && pkFont->GetTextExtent(rest.c_str(), static_cast<int>(length), size) && size.cx <= iWidth;
    };
    while (!rest.empty()) {
        // The widest prefix of whole characters that fits.
        std::size_t fitting = 0;
        for (std::size_t at = 0; at < rest.size() && rest[at] != '\n';) {
            // A byte from 0x81 up starts a double-byte character, so both bytes are taken together
            // and the width never cuts between them. Such a byte at the very end of the text
            // counts as one.
            const std::size_t step = (static_cast<std::uint8_t>(rest[at]) >= 0x81 && at + 1 < rest.size()) ? 2 : 1;
            if (!fits(at + step)) {
                break;
            }
            at += step;
            fitting = at;
        }
        const std::size_t feed = rest.find('\n');
        // Not even one character fits, or there is no font to measure with. Going on would remove
        // nothing and loop for ever, so the remaining text becomes a single row after the loop.
        if (fitting == 0 && feed != 0) {
            break;
        }
        const bool atFeed = feed != std::string::npos && feed <= fitting;
        const std::size_t length = std::min<std::size_t>(atFeed ? feed : fitting, 255);
        rows.push_back(rest.substr(0, length));
        // The feed is removed only when the row reached it. If 300 characters fit before a feed at
        // 300, the row stops at 255 and the feed stays; the next pass finds it at 45 and removes
        // it with that row.
        rest.erase(0, length + (atFeed && length == feed ? 1 : 0));
    }
    if (!rest.empty()) {
        rows.push_back(rest);
    }
    return rows;
}

void GuildWin::FillNotice() {
    if (!m_pNoticeList) {
        return;
    }
    m_pNoticeList->RemoveAllRows();
    const CClientGuild* guild = GuildTask::GetClientGuild();
    const std::uint8_t* record = guild ? guild->GetRecord() : nullptr;
    // A first text byte of 0 means there is no notice, and the list stays empty, without even its
    // headings.
    if (guild && guild->IsGuildActive() && record[CGuild::kNoticeTextOffset] != 0) {
        const std::string writer = GuildFieldText(record + CGuild::kNoticeWriterOffset, kGuildWinNameSize);
        std::tm when{};
        // Skips the first four bytes of the time field. Six 32-bit numbers follow and go into the
        // tm unchanged, so they have to follow its conventions: month 3 is April and year 124 is
        // 2024.
        const std::uint8_t* breakdown = record + CGuild::kNoticeTimeOffset + 4;
        when.tm_sec = static_cast<int>(GetU32(breakdown));
        when.tm_min = static_cast<int>(GetU32(breakdown + 4));
        when.tm_hour = static_cast<int>(GetU32(breakdown + 8));
        when.tm_mday = static_cast<int>(GetU32(breakdown + 12));
        when.tm_mon = static_cast<int>(GetU32(breakdown + 16));
        when.tm_year = static_cast<int>(GetU32(breakdown + 20));
        char time[32] = {};
        const char* format = TextData2::GetText(kNoticeTimeFormat);
        if (format && *format) {
            std::strftime(time, sizeof(time), format, &when);
        }
        const std::string rows[] = {
            "",
            TextData::GetText(kNoticeTitle),
            "",
            FormatChecked("%s : %s", {FormatArg(TextData::GetText(kNoticeWriter)), FormatArg(std::string_view(writer))}),
            FormatChecked("%s : %s", {FormatArg(TextData::GetText(kNoticeTime)), FormatArg(time)}),
            "",
            FormatChecked("%s :", {FormatArg(TextData::GetText(kNoticeBody))}),
            "",
        };
        for (const std::string& row : rows) {
            m_pNoticeList->AddRow(row.c_str());
        }
        const std::string text = GuildFieldText(record + CGuild::kNoticeTextOffset, CGuild::kNoticeTextSize);
        std::int32_t width = 200;
        // Leaves 10 pixels free beside the text, so a list 310 wide wraps at 300. The check keeps
        // the result above zero; narrower lists fall back to 200.
        if (m_pNoticeList->GetWidth() > 10) {
            width = static_cast<std::int32_t>(m_pNoticeList->GetWidth()) - 10;
        }
        for (const std::string& row : WrapNotice(text.c_str(), GetFontByIndex(2), width)) {
            m_pNoticeList->AddRow(row.c_str());
        }
    }
    m_pNoticeList->SetAlignAll(kGuildWinLeft);
    m_pNoticeList->Refresh();
    if (m_pNoticeBar) {
        m_pNoticeBar->SetRange(m_pNoticeList->GetRowCount());
    }
}

// Runs on every Refresh, whichever tab is shown, and works on the guild task's own history, so it
// needs no record pointers of its own.
void GuildWin::FillHistoryList() {
    if (!m_pHistoryList) {
        return;
    }
    m_pHistoryList->RemoveAllRows();
    const GuildTask* guild = GuildTask::GetInstance();
    if (guild) {
        for (const CClientGuild::HistoryRecord& record : guild->GetHistory()) {
            // In a history record the parts of the date lie at 4 (16 bits), 6 and 7, the 20-byte
            // name runs from 8 to 27, and the kind follows at 28.
            const std::uint32_t kind = GetU32(record.data() + 28);
            const auto text = std::find_if(std::begin(kHistoryTexts), std::end(kHistoryTexts),
                                           [kind](const auto& entry) { return entry.first == kind; });
            if (text == std::end(kHistoryTexts)) {
                continue;
            }
            const std::int32_t row = m_pHistoryList->AddRow("");
            if (row < 0) {
                break;
            }
            // The numbers are not padded: 2024, 3 and 7 give "2024-3-7".
            const std::string date = std::to_string(GetU16(record.data() + 4)) + "-" + std::to_string(record[6]) + "-" +
                                     std::to_string(record[7]);
            m_pHistoryList->SetCellText(row, 0, date.c_str());
            m_pHistoryList->SetCellText(row, 1, GuildFieldText(record.data() + 8, kGuildWinNameSize).c_str());
            m_pHistoryList->SetCellText(row, 2, TextData3::GetText(text->second));
        }
    }
    m_pHistoryList->SetAlignAll(kGuildWinLeft);
    m_pHistoryList->SetColumnAlign(0, kGuildWinCentred);
    m_pHistoryList->Refresh();
    if (m_pHistoryBar) {
        m_pHistoryBar->SetRange(m_pHistoryList->GetRowCount());
    }
}

// Goes from the selected row through its stored index to the record, since the row's position says
// nothing once the list is sorted. Returns null without a member list, a selection or a valid
// index. The pointer belongs to the member list and must not be kept beyond a change to it.
const std::uint8_t* GuildWin::SelectedMember() const {
    if (!m_pMemberList || !GuildMemberTask::GetMemberList()) {
        return nullptr;
    }
    std::int32_t index = -1;
    if (!m_pMemberList->GetRowData(m_pMemberList->GetSelectedRow(), index) || index < 0 ||
        static_cast<std::size_t>(index) >= m_kRowRecords.size()) {
        return nullptr;
    }
    return m_kRowRecords[static_cast<std::size_t>(index)];
}

void GuildWin::OpenMemberMenu() {
    // Emptied first, so that a call without a selected member or a guild leaves no commands from
    // an earlier row.
    m_kMenuCommands.clear();
    const std::uint8_t* record = SelectedMember();
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (!record || !guild) {
        return;
    }
    const CharName own = Party::MainCharName();
    // Compares all 20 bytes, including those after the name's end, so both names have to be filled
    // up in the same way to match.
    const bool ownRow = std::memcmp(record, own.data(), kGuildWinNameSize) == 0;
    m_kMenuCommands = GuildMemberMenu::Commands(*guild, ownRow, false);
}

void GuildWin::ChooseMemberCommand(std::int32_t iCommand) {
    const std::uint8_t* record = SelectedMember();
    const CClientGuild* guild = GuildTask::GetClientGuild();
    // A whisper is left out here and ends without a message.
    if (!record || !guild || iCommand == GuildMemberMenu::kWhisper) {
        return;
    }
    const std::string name = GuildFieldText(record, kGuildWinNameSize);
    const CharName own = Party::MainCharName();
    const std::string ownName = GuildFieldText(own.data(), kGuildWinNameSize);
    const GuildMemberMenu::Choice choice =
        GuildMemberMenu::Choose(iCommand, *guild, false, name.c_str(), CGuildMember::GetGrade(record),
                                record[kGuildWinLevelAt], ownName.c_str());
    if (choice.m_uiRefusalText != 0) {
        // Kept in a member because Post passes on only a pointer to the characters; a local string
        // would be gone once this method returns.
        m_kPostText = TextData::GetText(choice.m_uiRefusalText);
        Post(kPostText, m_kPostText.data());
    }
}

// Writes the second status line only, and null empties it; ClearStatusLines empties both.
void GuildWin::SetStatusLine(const char* pcText) {
    if (m_pStatusLine2) {
        m_pStatusLine2->SetText(pcText ? pcText : "");
    }
}

void GuildWin::ClearStatusLines() {
    for (RkWinText* line : {m_pStatusLine1, m_pStatusLine2}) {
        if (line) {
            line->SetText("");
        }
    }
}

// ---- renamed and deleted characters ---------------------------------------------------------

void GuildWin::RenameName(const CharName& kOld, const CharName& kNew) {
    // The name is changed in the shared member list first, and the rows are rebuilt from it only
    // if RenameMember reports success.
    CGuildMember* members = GuildMemberTask::GetMemberList();
    if (members && members->RenameMember(kOld, kNew)) {
        FillMemberList();
    }
}

// Stops only when there is a member list and the removal reports failure. After a removal the
// refresh is essential, because m_kRowRecords still points into the list as it was before.
void GuildWin::RemoveName(const CharName& kName) {
    CGuildMember* members = GuildMemberTask::GetMemberList();
    if (members && !members->RemoveMember(kName)) {
        return;
    }
    Refresh();
}

// ---- the emblem ---------------------------------------------------------------------------

void GuildWin::SetGuildEmblem(std::uint8_t ucNumber, std::uint8_t ucFrame, std::uint8_t ucState) {
    // The three values are stored even if the icon cannot show the emblem, because ShowEmblem,
    // Refresh and OnEmblemCommand read them later.
    m_byEmblemNo = ucNumber;
    m_byEmblemFrame = ucFrame;
    m_byEmblemState = ucState;
    m_bEmblemShown = m_pEmblemIcon && m_pEmblemIcon->SetEmblem(ucNumber, ucFrame, true);
    if (!m_bEmblemShown) {
        return;
    }
    // On another tab this passes false, so an emblem that arrives there stays hidden until ShowTab
    // returns to tab 0.
    ShowEmblem(m_iTab == 0);
}

void GuildWin::ClearGuildEmblem() {
    // Cleared before the call because ShowEmblem reads it: only with the flag off can the button
    // take the icon's place.
    m_bEmblemShown = false;
    ShowEmblem(false);
}

// True replaces the button with the icon and has no effect away from tab 0. False hides the icon
// and shows the button only on tab 0, in an active guild and without an emblem.
void GuildWin::ShowEmblem(bool bShow) {
    if (!m_pEmblemBut) {
        return;
    }
    if (bShow) {
        if (m_iTab != 0) {
            return;
        }
        m_pEmblemBut->Show(false);
        m_pEmblemBut->Enable(false);
        if (m_pEmblemIcon) {
            m_pEmblemIcon->SetEmblem(m_byEmblemNo, m_byEmblemFrame, true);
        }
        // Comes last because the state may change what was just set, such as dimming the icon
        // while it waits for approval or bringing the button back.
        ShowEmblemState(m_byEmblemState);
        return;
    }
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (!guild) {
        return;
    }
    const bool offer = m_iTab == 0 && guild->IsGuildActive() && !m_bEmblemShown;
    m_pEmblemBut->Show(offer);
    m_pEmblemBut->Enable(offer);
    if (m_pEmblemIcon) {
        m_pEmblemIcon->Show(false);
        m_pEmblemIcon->Enable(false);
    }
}

// Chooses tooltip, dimming and button for a state: 0 is the plain emblem, 1 waits for approval, 3
// was refused, and the two named states show the button instead. Any other value, such as 2,
// changes nothing.
void GuildWin::ShowEmblemState(std::uint8_t ucState) {
    if (!m_pEmblemBut || !m_pEmblemIcon) {
        return;
    }
    const auto hideButton = [this] {
        m_pEmblemBut->Show(false);
        m_pEmblemBut->Enable(false);
    };
    switch (ucState) {
    case 0:
        m_pEmblemIcon->SetTooltipText("");
        hideButton();
        SetEmblemDimmed(false);
        break;
    case 1:
        // Waiting is shown on the icon itself, so without a loaded emblem there is nothing to dim
        // and the button stays as it is.
        if (m_bEmblemShown) {
            m_pEmblemIcon->SetTooltipText(TextData3::GetText(kEmblemWaitingTooltip));
            SetEmblemDimmed(true);
            hideButton();
        }
        break;
    case 3:
        m_pEmblemIcon->SetTooltipText(TextData3::GetText(kEmblemRefusedTooltip));
        SetEmblemDimmed(false);
        hideButton();
        break;
    case kEmblemStart:
        m_pEmblemBut->SetTooltipText(TextData3::GetText(kEmblemWaitingTooltip));
        m_pEmblemBut->Show(true);
        m_pEmblemBut->Enable(true);
        m_pEmblemBut->SetSelected(false);
        break;
    case kEmblemNone:
        m_pEmblemIcon->SetTooltipText("");
        m_pEmblemBut->SetTooltipText("");
        m_pEmblemBut->Show(true);
        m_pEmblemBut->Enable(true);
        m_pEmblemBut->SetSelected(true);
        break;
    default:
        break;
    }
}

void GuildWin::SetEmblemDimmed(bool bDimmed) {
    if (m_pEmblemIcon) {
        SetDimmed(m_pEmblemIcon, bDimmed);
    }
    // Recorded even without an icon, because OnEmblemCommand reads the flag and ignores clicks
    // while it is set.
    m_bEmblemDimmed = bDimmed;
}

// Puts the tooltip on whichever of the two controls stands for the emblem now: the icon if one is
// loaded, otherwise the button.
void GuildWin::ShowMemberEmblemTooltip() {
    if (m_bEmblemShown) {
        if (m_pEmblemIcon) {
            m_pEmblemIcon->SetTooltipText(TextData3::GetText(kEmblemTooltip));
        }
    } else if (m_pEmblemBut) {
        m_pEmblemBut->SetTooltipText(TextData3::GetText(kEmblemTooltip));
    }
}

void GuildWin::OnEmblemCommand() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    // The request goes out only for the master, on tab 0, with nothing waiting for approval and in
    // state 0 or without an emblem. After a refusal, state 3, a click therefore sends nothing.
    if (guild && guild->IsMaster() && m_iTab == 0 && !m_bEmblemDimmed &&
        (m_byEmblemState == 0 || m_byEmblemState == kEmblemNone)) {
        NetMgr::Instance().SendToWorld(GuildTask::kDepartment, kEmblemRequest, nullptr, 0);
    }
}

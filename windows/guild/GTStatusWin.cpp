/*
 * Shows the state of a guild tournament match in two windows that swap with each other: a small
 * one with the guilds' names, scores and counts, and a full one with a sortable list of fighters.
 * Guild figures pass through ChooseGTStatusSide, which picks the side and colour. Fighter records
 * are merged by name into one vector, and ShowRows rebuilds the visible list from it after new
 * data, a sort or a tab change. GuildTask supplies the match, the watching state and the guild
 * names; the column toggles are shared by the whole file and outlive a window.
 */
#include "windows/guild/GTStatusWin.h"

#include "actors/MainChar.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/Party.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kStatusHelpTexture = 4;
constexpr std::uint32_t kStatusThemeTexture = 19;
constexpr int kStatusCentred = 5;
constexpr std::int32_t kStatusNameFont = 0;
constexpr std::int32_t kStatusUpToOver = 3;
// Index 0 is the left side and index 1 the right one in the name, score and count arrays.
constexpr std::size_t kStatusGuildNameSide = 2;

const NiColorA kStatusWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kStatusYellow(1.0f, 1.0f, 0.0f, 1.0f);
// A guild's name is red when it is the match's first guild and blue otherwise, on whichever side
// it stands.
const NiColorA kStatusRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kStatusBlue(62 / 255.0f, 158 / 255.0f, 1.0f, 1.0f);

constexpr std::uint32_t kStatusTitleText2 = 0x34A29797;
constexpr std::uint32_t kStatusMiniLabels2[3] = {0xDAEC3E0E, 0xDD4D411F, 0xCFDBDA42};
constexpr std::uint32_t kStatusTabLabels2[3] = {0x3A533D48, 0xEE604948, 0x33559A95};
// The entries are indexed by column, so their order must match the keys in StatusColumnOrder and
// the cells written by AddRow.
constexpr std::uint32_t kStatusColumnLabels2[GTStatusWin::kColumnCount] = {0x2F4F3F9A, 0x2F59888C, 0x80948CEC, 0xC1ECEAF0,
                                                                     0x89F4F4DD, 0x7C9FE4F5, 0xCFDBDA42};

// Row colours: the player's own row, the rows outside watching, the two sides watched.
constexpr std::array<std::int32_t, 3> kStatusOwnRow = {116, 245, 250};
constexpr std::array<std::int32_t, 3> kStatusPlainRow = {255, 255, 0};
// These are the red and blue of the guild names again, as the 0 to 255 components that SetRowColor
// is given here.
constexpr std::array<std::int32_t, 3> kStatusFirstSideRow = {255, 0, 0};
constexpr std::array<std::int32_t, 3> kStatusSecondSideRow = {62, 158, 255};

// The column toggles of the run: the first click of a column sorts descending.
bool s_abStatusToggles[GTStatusWin::kColumnCount] = {};

// A missing text becomes an empty string, so the callers can pass the result on without a null
// test.
const char* StatusText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// Without a main character the answer is 0, the value ChooseGTStatusSide treats as no guild.
std::uint32_t StatusOwnGuild() {
    return g_pkMainChar ? g_pkMainChar->GetGuildId() : 0;
}

// There is no separate watching flag: the match counts as watched while the guild task shows its
// quit panel.
bool StatusWatching() {
    const GuildTask* pkGuild = GuildTask::GetInstance();
    return pkGuild && pkGuild->IsQuitPanelShown();
}

std::string StatusScheduleName(std::uint32_t uiGuild) {
    GuildTask* pkGuild = GuildTask::GetInstance();
    return pkGuild ? pkGuild->ScheduleName(uiGuild) : std::string();
}

// The 64-bit parameter takes the 32-bit figures without loss, and negative ones keep their sign.
std::string StatusNumber(std::int64_t llValue) {
    return std::to_string(llValue);
}

// The ordering of a column (0 name ... 6 the fifth value), descending or ascending.
std::function<bool(const GTMemberStatus&, const GTMemberStatus&)> StatusColumnOrder(std::size_t uiColumn, bool bDescending) {
    // The lambda holds the column by value, so the returned ordering stays usable after this call,
    // as m_fnSort requires.
    const auto key = [uiColumn](const GTMemberStatus& kMember) -> std::int64_t {
        switch (uiColumn) {
        case 1:
            return kMember.m_iGrade;
        case 2:
            return kMember.m_iValue1;
        case 3:
            return static_cast<std::uint32_t>(kMember.m_iValue2);
        // Columns 4 and 5 hold value 4 and value 3, in that order; AddRow fills its cells the same
        // way, and a change must be made in both.
        case 4:
            return kMember.m_iValue4;
        case 5:
            return kMember.m_iValue3;
        // Column 6 ends up here, and so would any number without a case of its own.
        default:
            return kMember.m_iValue5;
        }
    };
    if (uiColumn == 0) {
        return [bDescending](const GTMemberStatus& a, const GTMemberStatus& b) {
            // Names are compared byte by byte, so capitals come before small letters: "Z" sorts
            // before "a".
            const int iCompare = a.m_strName.compare(b.m_strName);
            return bDescending ? iCompare > 0 : iCompare < 0;
        };
    }
    return [key, bDescending](const GTMemberStatus& a, const GTMemberStatus& b) {
        // Both directions use a strict comparison, so equal keys give false either way. Negating
        // the ascending test instead would break the ordering rule that std::sort depends on.
        return bDescending ? key(a) > key(b) : key(a) < key(b);
    };
}

} // namespace

// While watching, the first guild stands left in red and the second right in blue. Otherwise the
// own guild stands left and another guild right, and the colour still follows the match. With a
// match of 7 against 9 and own guild 9, guild 9 is left in blue and 7 right in red; a watcher sees
// 7 left in red and 9 right in blue.
GTStatusSide ChooseGTStatusSide(std::uint32_t uiGuild) {
    const GuildTask* pkGuild = GuildTask::GetInstance();
    const std::uint32_t uiFirst = pkGuild ? pkGuild->GetMatch().m_uiFirstGuild : 0;
    const std::uint32_t uiSecond = pkGuild ? pkGuild->GetMatch().m_uiSecondGuild : 0;
    GTStatusSide kSide;
    if (StatusWatching()) {
        // The test for 0 is needed because both match ids are 0 without a guild task, and guild 0
        // would then equal them. A guild outside the match is not shown to a watcher.
        if (uiGuild != 0 && (uiGuild == uiFirst || uiGuild == uiSecond)) {
            kSide.m_bShown = true;
            kSide.m_bLeft = uiGuild == uiFirst;
            kSide.m_bRed = uiGuild == uiFirst;
        }
        return kSide;
    }
    if (uiGuild == 0) {
        return kSide;
    }
    kSide.m_bShown = true;
    kSide.m_bLeft = uiGuild == StatusOwnGuild();
    kSide.m_bRed = uiGuild == uiFirst;
    return kSide;
}

// ---- GTStatusMiniWin -----------------------------------------------------------------------

GTStatusMiniWin* GTStatusMiniWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTStatusMiniWin>(pkOwner);
}

bool GTStatusMiniWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The conditions run in order, and the frame is created last, once the texture, the layout and
    // its "Frame" node are known to exist. The rectangle's corner becomes the builder's origin
    // below.
    if (!GetInterfaceTexture(kStatusHelpTexture) || !LoadLayout("Game\\GuildTBattleStatusMin.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GTStatusMiniWin")) {
        return false;
    }
    // The frame is made with a null owner; the real one is set here, after creation has succeeded.
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // A decoration the builder cannot make is left out and does not fail the window.
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kStatusThemeTexture))) {
        pkTheme->Enable(false);
    }
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateTextAtNode("WinTitle", StatusText2(kStatusTitleText2), kStatusWhite, kStatusCentred);
    for (int i = 0; i < 3; ++i) {
        const std::string kNode = "Text0" + std::to_string(i + 1);
        kBuilder.CreateSprWithText(kNode.c_str(), StatusText2(kStatusMiniLabels2[i]), 0, kStatusWhite, kStatusCentred, nullptr, 0, 0);
    }
    for (std::size_t i = 0; i < kStatusGuildNameSide; ++i) {
        // Index 0 uses the nodes ending in "01" and index 1 those ending in "02". The pointers are
        // stored unchecked, so each later use tests them for null.
        const std::string kSuffix = "0" + std::to_string(i + 1);
        m_pGuildNames[i] = kBuilder.CreateSprWithAbbrevText(("GuildName" + kSuffix).c_str(), "", 0, kStatusWhite, kStatusCentred,
                                                            nullptr, true);
        m_pScores[i] = kBuilder.CreateTextAtNode(("Score" + kSuffix).c_str(), "", kStatusWhite, kStatusCentred);
        m_pCounts[i] = kBuilder.CreateTextAtNode(("Flag" + kSuffix).c_str(), "", kStatusWhite, kStatusCentred);
    }
    kBuilder.CreateBut(CMD_MAXIMISE, "MaxNor", "MaxClick", "MaxOver", nullptr, nullptr);
    // The help button is optional: it is made when the layout has its node.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.8f, 0.4f);
    return true;
}

void GTStatusMiniWin::Clear() {
    for (std::size_t i = 0; i < kStatusGuildNameSide; ++i) {
        // The cast gives the braced list a single element type, since the name fields are of a
        // derived text class. The texts are emptied but the name colours stay until UpdateGuild
        // sets them again.
        for (RkWinText* pkText : {static_cast<RkWinText*>(m_pGuildNames[i]), m_pScores[i], m_pCounts[i]}) {
            if (pkText) {
                pkText->SetText("");
            }
        }
    }
}

void GTStatusMiniWin::UpdateGuild(const std::uint8_t* pucBody, std::size_t uiLength) {
    // The reads below reach byte 12, so kHeadSize must never be less than 13.
    if (!pucBody || uiLength < kHeadSize) {
        return;
    }
    // The body holds the guild at byte 1, the score at 5 and the count at 9, each 32 bits wide;
    // byte 0 is not read.
    const std::uint32_t uiGuild = GetU32(pucBody + 1);
    const GTStatusSide kSide = ChooseGTStatusSide(uiGuild);
    if (!kSide.m_bShown) {
        return;
    }
    const std::size_t i = kSide.m_bLeft ? 0 : 1;
    if (m_pGuildNames[i]) {
        // The name is not in the message; it is looked up by guild id in the guild task's
        // schedule.
        m_pGuildNames[i]->SetText(StatusScheduleName(uiGuild).c_str());
        m_pGuildNames[i]->SetColor(kSide.m_bRed ? kStatusRed : kStatusBlue);
    }
    if (m_pScores[i]) {
        m_pScores[i]->SetText(StatusNumber(static_cast<std::int32_t>(GetU32(pucBody + 5))).c_str());
    }
    if (m_pCounts[i]) {
        m_pCounts[i]->SetText(StatusNumber(static_cast<std::int32_t>(GetU32(pucBody + 9))).c_str());
    }
}

void GTStatusMiniWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_MAXIMISE) {
        // This window closes before the full one opens; CMD_MINIMISE in the full window does the
        // reverse.
        CloseGameWin(this);
        const GuildTask* pkGuild = GuildTask::GetInstance();
        OpenGameWin(pkGuild ? pkGuild->GetTournamentStatusWin() : nullptr);
    } else if (iId == CMD_HELP) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildTBattleStatusMin");
        }
    }
}

const char* GTStatusMiniWin::GetName(int iSide) const {
    // Side 0 is left and 1 is right; another side, or a field that was not made, gives null. The
    // range test must come first because it guards the array access.
    return iSide >= 0 && iSide < 2 && m_pGuildNames[iSide] ? m_pGuildNames[iSide]->GetText() : nullptr;
}
const char* GTStatusMiniWin::GetScore(int iSide) const {
    return iSide >= 0 && iSide < 2 && m_pScores[iSide] ? m_pScores[iSide]->GetText() : nullptr;
}
const char* GTStatusMiniWin::GetCount(int iSide) const {
    return iSide >= 0 && iSide < 2 && m_pCounts[iSide] ? m_pCounts[iSide]->GetText() : nullptr;
}

// ---- GTStatusWin ---------------------------------------------------------------------------

GTMemberStatus GTMemberStatus::FromWire(const std::uint8_t* pucRecord, std::uint32_t uiGuild) {
    // The record has no length check: the caller must supply 44 readable bytes, the name in front
    // and six 32-bit numbers from byte 20. The grade sits at 36, between values 4 and 5. The guild
    // is not part of the record and comes from the caller.
    GTMemberStatus kMember;
    kMember.m_strName = std::string(CharNameText(CharNameAt(pucRecord)));
    kMember.m_iValue1 = static_cast<std::int32_t>(GetU32(pucRecord + 20));
    kMember.m_iValue2 = static_cast<std::int32_t>(GetU32(pucRecord + 24));
    kMember.m_iValue3 = static_cast<std::int32_t>(GetU32(pucRecord + 28));
    kMember.m_iValue4 = static_cast<std::int32_t>(GetU32(pucRecord + 32));
    kMember.m_iGrade = static_cast<std::int32_t>(GetU32(pucRecord + 36));
    kMember.m_iValue5 = static_cast<std::int32_t>(GetU32(pucRecord + 40));
    kMember.m_iGuild = uiGuild;
    return kMember;
}

GTStatusWin::~GTStatusWin() = default;

GTStatusWin* GTStatusWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTStatusWin>(pkOwner);
}

void GTStatusWin::ResetToggles() {
    // The toggles belong to no single window, so a new window inherits the old directions unless
    // this is called; afterwards the first click on each column sorts descending again.
    std::fill(std::begin(s_abStatusToggles), std::end(s_abStatusToggles), false);
}

bool GTStatusWin::Create(IDirectMessenger* pkOwner) {
    // The starting order is value 1 descending, the same one AddMembers applies to the first
    // fighter.
    m_fnSort = StatusColumnOrder(2, true);
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetInterfaceTexture(kStatusHelpTexture) || !LoadLayout("Game\\GuildTBattleStatus.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GTStatusWin")) {
        return false;
    }
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kStatusThemeTexture))) {
        pkTheme->Enable(false);
    }
    for (const char* pcPanel : {"Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateTextAtNode("WinTitle", StatusText2(kStatusTitleText2), kStatusWhite, kStatusCentred);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string kTab = "Tab0" + std::to_string(i + 1);
        // Tab i sends command i, and SelectTab compares the same i with the chosen tab, so the
        // three tab commands must stay 0, 1 and 2. The first caption starts yellow as the chosen
        // one.
        if (RkWinBut* pkTab = kBuilder.CreateBut(static_cast<std::int32_t>(i), kTab.c_str(), (kTab + "Text").c_str(),
                                                 nullptr, nullptr, nullptr)) {
            m_pTabTexts[i] = kBuilder.CreateCaption(pkTab, StatusText2(kStatusTabLabels2[i]), i == 0 ? kStatusYellow : kStatusWhite, kStatusCentred);
        }
    }
    // The window can exist without its list, so the later uses of m_pList test it. The column
    // nodes are named in the order of the cell indexes.
    m_pList = MakeGuildList(spLayout, this, fx, fy, "SubText01",
                            {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"},
                            {"Column01", "Column02", "Column03", "Column04", "Column05", "Column06", "Column07"});
    if (m_pList) {
        m_pList->SetAlignAll(kStatusCentred);
    }
    m_pSlideBar = MakeGuildBar(spLayout, this, fx, fy, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_SCROLL);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        const std::string kPrefix = "Title0" + std::to_string(i + 1);
        // The title of column i sends CMD_SORT_FIRST + i, and OnCommand subtracts the base again
        // to find the column.
        MakeGuildButton(kBuilder, CMD_SORT_FIRST + static_cast<std::int32_t>(i), kPrefix.c_str(),
                        StatusText2(kStatusColumnLabels2[i]));
    }
    kBuilder.CreateButByPrefix(CMD_MINIMISE, "Min", nullptr, kStatusUpToOver);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    for (std::size_t i = 0; i < kStatusGuildNameSide; ++i) {
        const std::string kSuffix = "0" + std::to_string(i + 1);
        m_pGuildNames[i] = kBuilder.CreateTextAtNode(("GuildName" + kSuffix).c_str(), "", kStatusWhite, kStatusCentred);
        m_pScores[i] = kBuilder.CreateTextAtNode(("Score" + kSuffix).c_str(), "", kStatusWhite, kStatusCentred);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// The vector, the row colours and the visible rows are emptied together, because colour i
// describes row i.
void GTStatusWin::ClearMembers() {
    m_vecMembers.clear();
    m_kRowColours.clear();
    if (m_pList) {
        m_pList->RemoveAllRows();
        m_pList->Refresh();
    }
}

// False means a null record; replacing a known fighter counts as success just as adding a new one
// does.
bool GTStatusWin::AddMember(const std::uint8_t* pucRecord, std::uint32_t uiGuild) {
    if (!pucRecord) {
        return false;
    }
    AddMembers(pucRecord, 1, uiGuild);
    return true;
}

void GTStatusWin::AddMembers(const std::uint8_t* pucRecords, std::size_t uiCount, std::uint32_t uiGuild) {
    if (!pucRecords || uiCount == 0) {
        return;
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        // The records lie back to back, kWireSize bytes apart. Nothing here limits uiCount, so the
        // caller must have checked it against the length of the message.
        GTMemberStatus kMember = GTMemberStatus::FromWire(pucRecords + i * GTMemberStatus::kWireSize, uiGuild);
        // The name is the key: a second record of the same fighter replaces the first in place,
        // guild included, and the fighter keeps his position in the list.
        const auto it =
            std::find_if(m_vecMembers.begin(), m_vecMembers.end(),
                         [&kMember](const GTMemberStatus& kOld) { return kOld.m_strName == kMember.m_strName; });
        if (it != m_vecMembers.end()) {
            *it = std::move(kMember);
        } else {
            // Once m_bSorted is set, new fighters stand at the end until a column title is
            // clicked, those later in the same batch included.
            m_vecMembers.push_back(std::move(kMember));
        }
        // After a reset the first fighter puts the list in the default order once; the
        // current column order is not applied to new data.
        if (!m_bSorted) {
            std::stable_sort(m_vecMembers.begin(), m_vecMembers.end(), StatusColumnOrder(2, true));
            m_bSorted = true;
        }
    }
    // The rows are rebuilt once for the whole batch, after the last record has been merged.
    ShowRows();
}

void GTStatusWin::SetGuildScore(std::uint32_t uiGuild, std::uint32_t uiScore) {
    // The same side rule as in the small window keeps a guild on the same side in both. A guild
    // that is not shown leaves the texts alone.
    const GTStatusSide kSide = ChooseGTStatusSide(uiGuild);
    if (!kSide.m_bShown) {
        return;
    }
    const std::size_t i = kSide.m_bLeft ? 0 : 1;
    if (m_pGuildNames[i]) {
        m_pGuildNames[i]->SetText(StatusScheduleName(uiGuild).c_str());
        m_pGuildNames[i]->SetColor(kSide.m_bRed ? kStatusRed : kStatusBlue);
    }
    if (m_pScores[i]) {
        // The score is shown as a signed number: 0xFFFFFFFF appears as -1.
        m_pScores[i]->SetText(StatusNumber(static_cast<std::int32_t>(uiScore)).c_str());
    }
}

void GTStatusWin::AddRow(const GTMemberStatus& kMember, bool bOwnRow) {
    std::array<std::int32_t, 3> kColour = kStatusPlainRow;
    // The player's own row takes precedence, so it keeps its colour even where a side colour would
    // apply.
    if (bOwnRow) {
        kColour = kStatusOwnRow;
    } else if (StatusWatching() && m_iTab == CMD_TAB_ALL) {
        // StatusWatching, the two sides in their colours; a third guild's fighter, and every row
        // of the guild tabs, stays in the plain colour.
        const GuildTask* pkGuild = GuildTask::GetInstance();
        if (pkGuild && kMember.m_iGuild == pkGuild->GetMatch().m_uiFirstGuild) {
            kColour = kStatusFirstSideRow;
        } else if (pkGuild && kMember.m_iGuild == pkGuild->GetMatch().m_uiSecondGuild) {
            kColour = kStatusSecondSideRow;
        }
    }
    // The colour is recorded before the list is tested, so GetRowColour answers even in a window
    // without a list.
    m_kRowColours.push_back(kColour);
    if (!m_pList) {
        return;
    }
    const std::int32_t iRow = m_pList->AddRow(kMember.m_strName.c_str());
    // Only the low byte of the grade selects the text, so 258 (0x102) reads as grade 2. A grade
    // without a text leaves the cell empty.
    const char* pcGrade = GetGuildGradeText(static_cast<std::uint8_t>(kMember.m_iGrade & 0xFF));
    m_pList->SetCellText(iRow, 1, pcGrade ? pcGrade : "");
    // The order is that of the columns, with value 4 before value 3. Name and grade fill cells 0
    // and 1, so entry i goes to cell i + 2 and value 5 lands in cell 6.
    const std::int64_t allValues[] = {kMember.m_iValue1, kMember.m_iValue2, kMember.m_iValue4, kMember.m_iValue3,
                                      kMember.m_iValue5};
    for (std::size_t i = 0; i < std::size(allValues); ++i) {
        m_pList->SetCellText(iRow, static_cast<std::uint32_t>(i + 2), StatusNumber(allValues[i]).c_str());
    }
    m_pList->SetRowColor(iRow, kColour[0], kColour[1], kColour[2]);
}

void GTStatusWin::ShowRows() {
    m_kRowColours.clear();
    if (m_pList) {
        m_pList->RemoveAllRows();
    }
    const std::string kOwnName(CharNameText(Party::MainCharName()));
    const std::uint32_t uiOwnGuild = StatusOwnGuild();
    // The player's own row is put on top whatever the sort order: fighters B, Me, A appear as Me,
    // B, A. The tab of the other guild leaves it out.
    if (m_iTab == CMD_TAB_ALL || m_iTab == CMD_TAB_OWN) {
        for (const GTMemberStatus& kMember : m_vecMembers) {
            if (kMember.m_strName == kOwnName) {
                AddRow(kMember, true);
            }
        }
    }
    for (const GTMemberStatus& kMember : m_vecMembers) {
        // The own fighter was handled above; without this skip he would appear twice, or turn up
        // in the tab of the other guild.
        if (kMember.m_strName == kOwnName) {
            continue;
        }
        // Fighters are divided by the player's guild and not by the match, so the other tab takes
        // in each fighter of a different guild.
        const bool bOwn = kMember.m_iGuild == uiOwnGuild;
        if (m_iTab == CMD_TAB_ALL || (m_iTab == CMD_TAB_OWN && bOwn) || (m_iTab == CMD_TAB_OTHER && !bOwn)) {
            AddRow(kMember, false);
        }
    }
    if (m_pList) {
        m_pList->Refresh();
    }
}

void GTStatusWin::SelectTab(std::int32_t iTab) {
    // The tab must be stored before ShowRows, which reads it to choose the rows, as AddRow does
    // for the colours.
    m_iTab = iTab;
    ShowRows();
    for (std::size_t i = 0; i < m_pTabTexts.size(); ++i) {
        if (m_pTabTexts[i]) {
            m_pTabTexts[i]->SetColor(static_cast<std::int32_t>(i) == iTab ? kStatusYellow : kStatusWhite);
        }
    }
}

void GTStatusWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // A turn of the wheel is handled as a scroll command, so wheel and slide bar move the list
    // through the same code.
    if (TurnGuildListByWheel(m_pList, m_pSlideBar)) {
        OnCommand(CMD_SCROLL, 0);
    }
}

void GTStatusWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_TAB_ALL:
        SelectTab(iId);
        return;
    case CMD_TAB_OWN:
    case CMD_TAB_OTHER:
        // While the match is watched the two guild tabs do nothing and the current tab stays. The
        // tab with all fighters, the one in which AddRow colours the two sides, can still be
        // chosen.
        if (!StatusWatching()) {
            SelectTab(iId);
        }
        return;
    case CMD_SCROLL:
        if (m_pList && m_pSlideBar) {
            // The range is taken from the list at each scroll, since the number of rows may have
            // changed since the last one.
            m_pSlideBar->SetRange(m_pList->GetScrollRange());
            // A negative position is raised to 0 before the cast, which would turn -1 into
            // 4294967295.
            m_pList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pSlideBar->GetScrollPos())));
            m_pList->Refresh();
        }
        return;
    case CMD_MINIMISE: {
        CloseGameWin(this);
        const GuildTask* pkGuild = GuildTask::GetInstance();
        OpenGameWin(pkGuild ? pkGuild->GetTournamentStatusMiniWin() : nullptr);
        return;
    }
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildTBattleStatus");
        }
        return;
    default:
        break;
    }
    // The sort commands form a run of kColumnCount ids, so they are tested as a range here and not
    // as cases of the switch.
    if (iId >= CMD_SORT_FIRST && iId < CMD_SORT_FIRST + static_cast<std::int32_t>(kColumnCount)) {
        const auto uiColumn = static_cast<std::size_t>(iId - CMD_SORT_FIRST);
        // Each column remembers its own direction, and a click on another one does not reset it.
        // Clicking columns 1, 2 and 1 sorts descending, descending and then ascending.
        const bool bDescending = !s_abStatusToggles[uiColumn];
        s_abStatusToggles[uiColumn] = bDescending;
        m_fnSort = StatusColumnOrder(uiColumn, bDescending);
        // The vector itself is sorted, so the order survives a change of tab. std::sort does not
        // keep equal fighters in their previous order.
        std::sort(m_vecMembers.begin(), m_vecMembers.end(), m_fnSort);
        ShowRows();
    }
}

const char* GTStatusWin::GetName(int iSide) const {
    return iSide >= 0 && iSide < 2 && m_pGuildNames[iSide] ? m_pGuildNames[iSide]->GetText() : nullptr;
}
const char* GTStatusWin::GetScore(int iSide) const {
    return iSide >= 0 && iSide < 2 && m_pScores[iSide] ? m_pScores[iSide]->GetText() : nullptr;
}

std::vector<std::string> GTStatusWin::GetRowNames() const {
    std::vector<std::string> kNames;
    // The names are read back from the list, so they come in the order shown, own row first;
    // without a list the result is empty.
    for (std::int32_t i = 0; m_pList && i < m_pList->GetRowCount(); ++i) {
        const char* pcName = m_pList->GetCellText(i, 0);
        kNames.emplace_back(pcName ? pcName : "");
    }
    return kNames;
}

std::array<std::int32_t, 3> GTStatusWin::GetRowColour(std::size_t uiRow) const {
    // The index counts visible rows, not fighters in the vector. A row past the end gives 0, 0, 0.
    return uiRow < m_kRowColours.size() ? m_kRowColours[uiRow] : std::array<std::int32_t, 3>{};
}

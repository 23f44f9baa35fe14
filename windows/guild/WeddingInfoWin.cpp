/*
 * Builds the community panel's wedding page from its layout and keeps its six text lines in step
 * with the wedding task's state. The page holds no wedding data of its own: a refresh reads the
 * shared WEDDING_INFO through WeddingTask::FindWeddingInfo, while the partner, count, date and
 * place lines are filled only when a details message comes in. Opening the page and the poll in
 * Update send the request, and the task hands the answer to ShowDetails. Status 0 leaves the page
 * empty, status 2 is the only one that shows details, and 1 and 3 show their status text alone.
 * Deleting or renaming the partner writes straight into the shared state.
 */
#include "windows/guild/WeddingInfoWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/FontSlots.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/WeddingTask.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kDetailsRequestDepartment = 4;
constexpr std::uint32_t kDetailsRequestCommand = 147;
constexpr std::int32_t kInfoUpToOver = 3;
constexpr int kInfoLabelAlign = 4;
constexpr int kInfoCentred = 5;
// The four lines of "Text01_Field": from its top, 5 pixels in from its left.
constexpr std::int32_t kInfoLineTops[4] = {5, 22, 35, 47};
constexpr std::int32_t kInfoLineLeft = 5;
constexpr std::int32_t kInfoLineHeight = 14;
constexpr std::uint32_t kPartnerByteLimit = 30;
constexpr std::size_t kWeddingDateLimit = 64;
// 4/148.
constexpr std::size_t kDetailsCountAt = 6;
constexpr std::size_t kDetailsFlagAt = 7;
constexpr std::size_t kDetailsTimeAt = 8;
constexpr std::size_t kDetailsMapAt = 12;
// A map row's name follows its 14-byte head.
constexpr std::size_t kInfoMapNameAt = 14;
constexpr std::size_t kInfoMapNameSize = 32;

constexpr std::uint32_t kStatusTexts[4] = {0, 0xF60E213E, 0xFD10DFDA, 0xED0D2825};

// Gives an empty string for an unknown text, so callers can pass the result on without a null
// check. Table 3 is the only other table it reads; any other number means the first.
const char* InfoText(std::uint32_t uiId, int iTable = 1) {
    const char* text = iTable == 3 ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return text ? text : "";
}

// Without a wedding task the status reads 0, the same as a character with no wedding, so callers
// need only one test.
std::uint8_t WeddingStatus() {
    const WEDDING_INFO* pkInfo = WeddingTask::FindWeddingInfo();
    return pkInfo ? pkInfo->m_ucStatus : 0;
}

// The status comes from four bits and can reach 15, while the table ends at 3; the bound keeps
// larger values from reading past it. They show nothing, as does status 0.
const char* StatusText(std::uint8_t ucStatus) {
    return ucStatus < 4 && kStatusTexts[ucStatus] != 0 ? InfoText(kStatusTexts[ucStatus]) : "";
}

std::string WeddingDateText(std::uint32_t uiPacked) {
    return FormatWeddingDate(uiPacked, TextData2::GetText(WeddingInfoWin::kDateFormat2), kWeddingDateLimit);
}

// The community pages' buttons: node prefix, command, tooltip text.
struct InfoTab {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
};
constexpr InfoTab kInfoTabs[] = {
    {"Friend", WeddingInfoWin::CMD_FRIEND_TAB, 0xDCF3EDF4},
    {"Guild", WeddingInfoWin::CMD_GUILD_TAB, 0x9BEAF4F4},
    {"Master", WeddingInfoWin::CMD_HOLY_PROMISE_TAB, 0xF44C3A3C},
    {"Wedding", WeddingInfoWin::CMD_OWN_TAB, 0xC8F53F44},
    {"PartyMatch", WeddingInfoWin::CMD_PARTY_MATCH_TAB, 0x1C4B503E},
    {"GuildAcademy", WeddingInfoWin::CMD_ACADEMY_TAB, 0x253B184C},
};
// Kept apart from the buttons because the nodes are named differently: the button with the prefix
// "Master" has its label in "HolyPromise", and both use text 0xF44C3A3C.
constexpr std::pair<const char*, std::uint32_t> kInfoTabLabels[] = {
    {"Friend", 0xDCF3EDF4}, {"HolyPromise", 0xF44C3A3C}, {"Guild", 0x9BEAF4F4},
    {"GuildAcademy", 0x253B184C}, {"Wedding", 0xC8F53F44}, {"PartyMatch", 0x1C4B503E},
};

} // namespace

WeddingInfoWin* WeddingInfoWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WeddingInfoWin>(pkOwner);
}

// The required nodes are checked before any control is made, so a failed layout returns false
// early. Child controls are then placed relative to the frame's corner (fx, fy), not to the
// layout's origin.
bool WeddingInfoWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout("Game\\WeddingInfo.nif", spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "WeddingInfoWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcNode : {"Theme", "Plane", "IconSlot", "Base"}) {
        if (RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, nullptr)) {
            pkSprite->Enable(false);
        }
    }
    MakeGuildText(kBuilder, "WinTitle", InfoText(0xE3504941), kGuildTitleFont, 1);
    kBuilder.CreateButByPrefix(CMD_CLOSE, "Cls", nullptr, kInfoUpToOver);
    // The help button is optional: a layout without this node still gives a working page.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    MakeGuildText(kBuilder, "Text04", InfoText(0xC8F53F44), kGuildPageFont, kInfoCentred);
    MakeGuildText(kBuilder, "Category", InfoText(0x2E4A1B0B, 3), kGuildPageFont, kInfoCentred);
    for (const InfoTab& kTab : kInfoTabs) {
        if (RkWinBut* pkTab = kBuilder.CreateButByPrefix(kTab.m_iCommand, kTab.m_pcPrefix, nullptr, kInfoUpToOver)) {
            pkTab->SetTooltipWin(GetSharedTooltipWin());
            pkTab->SetTooltipText(InfoText(kTab.m_uiText));
        }
    }
    for (const auto& [pcNode, uiText] : kInfoTabLabels) {
        MakeGuildText(kBuilder, pcNode, InfoText(uiText), kGuildPageFont, 1);
    }
    MakeGuildText(kBuilder, "Text01", InfoText(0x3EC0776D), kGuildTextFont, kInfoLabelAlign);
    MakeGuildText(kBuilder, "Text02", InfoText(0xD912252F), kGuildTextFont, kInfoLabelAlign);
    MakeGuildText(kBuilder, "Text03", InfoText(0x2F5A867E), kGuildTextFont, kInfoLabelAlign);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (GetLayoutNodeRect(spLayout, "Text01_Field", x, y, w, h)) {
        // A field 200 wide gives lines of 190. A field 8 wide would give -2, which the cast would
        // turn into a huge unsigned width, hence the floor of 1.
        const auto uiWidth = static_cast<std::uint32_t>(std::max(1, w - 2 * kInfoLineLeft));
        RkFont* pkFont = GetFontByIndex(kGuildTextFont);
        const std::int32_t lx = x - fx + kInfoLineLeft;
        // Only the partner line can be abbreviated, as a name may outgrow the field; it gets the
        // shared tooltip window and is not disabled like the three plain lines below.
        m_apkLine[LINE_PARTNER] =
            RkWinAbbreviateText::New(lx, y - fy + kInfoLineTops[0], uiWidth, kInfoLineHeight, pkFont, this, nullptr, 0,
                                     kPartnerByteLimit, true, GetSharedTooltipWin(),
                                     RkWinAbbreviateText::kDefaultWidthReserve);
        // The loop index doubles as the Line value: 1, 2 and 3 are the count, date and place
        // lines, so the enum's order must match kInfoLineTops.
        for (int i = 1; i < 4; ++i) {
            m_apkLine[i] = RkWinText::New(lx, y - fy + kInfoLineTops[i], uiWidth, kInfoLineHeight, pkFont, this,
                                          nullptr, 0);
            if (m_apkLine[i]) {
                m_apkLine[i]->Enable(false);
            }
        }
        for (int i = 0; i < 4; ++i) {
            if (m_apkLine[i]) {
                m_apkLine[i]->SetAlign(0);
                SetGuildTextFont(m_apkLine[i], kGuildTextFont);
            }
        }
    }
    m_apkLine[LINE_STATUS] = MakeGuildText(kBuilder, "Text02_Field", "", kGuildTextFont, kInfoLabelAlign);
    m_apkLine[LINE_WEDDING_DATE] = MakeGuildText(kBuilder, "Text03_Field", "", kGuildTextFont, kInfoLabelAlign);
    m_kPollTimer.m_fInterval = kPollSeconds;
    m_kPollTimer.Restart(g_fAppTime);
    // Comes after the lines are made, since it writes into them; a wedding state that arrived
    // before the page existed shows at once.
    ShowStatus();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

const char* WeddingInfoWin::GetLineText(int iLine) const {
    const RkWinText* pkLine = GetLine(iLine);
    return pkLine && pkLine->GetText() ? pkLine->GetText() : "";
}

// A line whose node was missing, or an index out of range, is skipped through GetLine, so callers
// can write all lines without checking the layout.
void WeddingInfoWin::SetLine(int iLine, const char* pcText) {
    if (RkWinText* pkLine = GetLine(iLine)) {
        pkLine->SetText(pcText ? pcText : "");
    }
}

// Relies on the four detail lines standing first and together in the Line enum; a new line put
// between them would be emptied too.
void WeddingInfoWin::EmptyDetails() {
    for (int i = LINE_PARTNER; i <= LINE_PLACE; ++i) {
        SetLine(i, "");
    }
}

// The request has no body. Its answer, 4/148, reaches WeddingTask::OnStateMessage, which calls
// ShowDetails.
void WeddingInfoWin::RequestDetails() {
    NetMgr::Instance().SendToZone(kDetailsRequestDepartment, kDetailsRequestCommand, nullptr, 0);
}

void WeddingInfoWin::OnOpen() {
    RkWinFrame::OnOpen();
    // The polling counts from the opening, so that the first frame shown does not ask a
    // second time for the intervals that passed while the page was closed.
    m_kPollTimer.Restart(g_fAppTime);
    if (WeddingStatus() != 0) {
        RequestDetails();
    }
}

void WeddingInfoWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The timer must stay first in the condition: it then runs on while the page is hidden or has
    // no status, instead of saving up intervals. Several intervals passed in one frame still send
    // one request.
    if (m_kPollTimer.Update(fTime) > 0 && WeddingStatus() != 0 && IsGuildWinShown(this)) {
        RequestDetails();
    }
}

// The page number is passed by address, so it lives in a member rather than in a local that would
// be gone when this call returns.
void WeddingInfoWin::SelectTab(std::int32_t iPage) {
    m_iPostPage = iPage;
    Dispatch(kPostPage, &m_iPostPage, this);
}

// The tabs post pages 0, 1, 2, 4 and 5. Page 3 is this one, so CMD_OWN_TAB has no case and falls
// to the default.
void WeddingInfoWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CLOSE:
        HideAcademyTooltip(this);
        // With the game framework present the whole community panel closes; the window manager
        // closes this window alone only when there is no framework.
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->CloseCommunityTab();
        } else if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        break;
    case CMD_FRIEND_TAB:
        SelectTab(0);
        break;
    case CMD_GUILD_TAB:
        SelectTab(1);
        break;
    case CMD_PARTY_MATCH_TAB:
        SelectTab(2);
        break;
    case CMD_HOLY_PROMISE_TAB:
        SelectTab(4);
        break;
    case CMD_ACADEMY_TAB:
        SelectTab(5);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("WeddingInfo");
        }
        break;
    default:
        break;
    }
}

// With status 2 the details and the wedding date are left as they are, because the state message
// does not carry the details; ShowDetails fills them.
void WeddingInfoWin::ShowStatus() {
    const std::uint8_t ucStatus = WeddingStatus();
    if (ucStatus != 2) {
        SetLine(LINE_WEDDING_DATE, "");
        EmptyDetails();
    }
    SetLine(LINE_STATUS, StatusText(ucStatus));
}

// The shared state decides what is shown, not the message: the body is read only with status 2, so
// a late answer cannot fill the page after the status has changed.
void WeddingInfoWin::ShowDetails(const std::uint8_t* pucBody, std::size_t uiLength) {
    const WEDDING_INFO* pkInfo = WeddingTask::FindWeddingInfo();
    const std::uint8_t ucStatus = pkInfo ? pkInfo->m_ucStatus : 0;
    if (ucStatus == 0) {
        for (int i = 0; i < kLineCount; ++i) {
            SetLine(i, "");
        }
        return;
    }
    if (ucStatus != 2) {
        EmptyDetails();
        SetLine(LINE_STATUS, StatusText(ucStatus));
        SetLine(LINE_WEDDING_DATE, "");
        return;
    }
    const MessageReader kReader(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    std::uint8_t ucFlag = 0;
    std::uint32_t uiTime = 0;
    std::uint16_t usMap = 0;
    // All four fields are read before any line is written, so a body shorter than 14 bytes (map id
    // at 12, two bytes long) leaves the page untouched.
    if (!kReader.U8(kDetailsCountAt, ucCount) || !kReader.U8(kDetailsFlagAt, ucFlag) ||
        !kReader.U32(kDetailsTimeAt, uiTime) || !kReader.U16(kDetailsMapAt, usMap)) {
        return;
    }
    SetLine(LINE_PARTNER, FormatChecked(InfoText(0xA503DADA), {FormatArg(pkInfo->PartnerName())}).c_str());
    SetLine(LINE_COUNT, FormatChecked(InfoText(0xEF03E3DE), {FormatArg(static_cast<int>(ucCount))}).c_str());
    SetLine(LINE_STATUS, StatusText(ucStatus));
    SetLine(LINE_WEDDING_DATE, WeddingDateText(pkInfo->m_uiDate).c_str());
    // A set flag replaces the date with a fixed text and names the map; the packed time in the
    // message is then not used.
    if (ucFlag != 0) {
        SetLine(LINE_DATE, FormatChecked(InfoText(0x3B71153C), {FormatArg(InfoText(0xDF0C2F2B))}).c_str());
        const MapInfoTab* pkMaps = MapInfoTab::GetInstance();
        const DataRow kRow = pkMaps ? pkMaps->GetRowById(usMap) : DataRow();
        if (kRow) {
            const std::string kName(kRow.Text(kInfoMapNameAt, kInfoMapNameSize));
            SetLine(LINE_PLACE, FormatChecked(InfoText(0x41482147), {FormatArg(kName)}).c_str());
        }
        return;
    }
    // With the flag at 0 the date line shows the message's time and the place line is emptied,
    // removing a map name shown earlier.
    SetLine(LINE_DATE, FormatChecked(InfoText(0x3B71153C), {FormatArg(WeddingDateText(uiTime))}).c_str());
    SetLine(LINE_PLACE, "");
}

// Acts only when the name equals the partner's exactly, so deletions of other characters pass
// through without effect.
void WeddingInfoWin::OnCharDeleted(const char* pcName) {
    WEDDING_INFO* pkInfo = WeddingTask::FindWeddingInfo();
    if (!pkInfo || !pcName || pkInfo->PartnerName() != pcName) {
        return;
    }
    pkInfo->Reset();
    for (int i = 0; i < kLineCount; ++i) {
        SetLine(i, "");
    }
}

void WeddingInfoWin::OnCharRenamed(const char* pcOld, const char* pcNew) {
    WEDDING_INFO* pkInfo = WeddingTask::FindWeddingInfo();
    if (!pkInfo || !pcOld || !pcNew || pkInfo->PartnerName() != pcOld) {
        return;
    }
    // The field is zeroed first so that a shorter name leaves no tail: writing "Bob" over
    // "Alexander" alone would read "Bobxander". A name that fills the field has no terminator,
    // which PartnerName allows for.
    std::memset(pkInfo->m_aucPartner, 0, WEDDING_INFO::kNameSize);
    std::memcpy(pkInfo->m_aucPartner, pcNew, strnlen(pcNew, WEDDING_INFO::kNameSize));
    // This does not rewrite the partner line; with status 2 the new name appears when the next
    // details message is shown.
    ShowStatus();
}

// The temporary string supplies the terminator and lives until the call has returned, which is as
// long as OnCharDeleted needs the pointer.
void WeddingInfoWin::RemoveName(const CharName& kName) {
    OnCharDeleted(std::string(CharNameText(kName)).c_str());
}

void WeddingInfoWin::RenameName(const CharName& kOld, const CharName& kNew) {
    OnCharRenamed(std::string(CharNameText(kOld)).c_str(), std::string(CharNameText(kNew)).c_str());
}

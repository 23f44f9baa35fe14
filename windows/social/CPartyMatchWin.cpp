/*
 * Shows a paged list of party-match entries and lets the player register a message, withdraw it,
 * whisper to an entry or invite it. RequestPage asks for a page; entries are collected in
 * m_pEntries, and RebuildList turns them into rows and restarts the refresh timer that asks again.
 * Changing the entries alone does not alter the rows, so RebuildList has to follow. The selection
 * is remembered by name because rows are recreated each time. Register, unregister and invite each
 * have their own cool-down stamp, set in OnCommand and cleared in Update.
 */
#include "windows/social/CPartyMatchWin.h"

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/PartyMatchList.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "platform/Clock.h"
#include "ui/EditWin.h"
#include "ui/ImeEditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kMatchHelpTexture = 4;
constexpr std::uint32_t kMatchThemeTexture = 19;
constexpr std::int32_t kMatchMessageBoxStyle = 1;
// Upper bound for reading a record's message, which need not end in a zero byte.
constexpr std::size_t kMatchMessageBytes = 128;
constexpr std::int32_t kMatchCellLeftMiddle = 4;
const NiColorA kMatchYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kMatchWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The community tabs: nodes, command, tooltip and label text, label node, the page opened
// (-1: this one).
struct MatchTab {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    const char* m_pcLabel;
    std::int32_t m_iPage;
};
// Create builds a button and label from each row, and the default branch of OnCommand opens the
// page, so a new tab needs only a row here, provided its command is not already handled by a case
// there.
constexpr MatchTab kMatchTabs[] = {
    {"Friend", CPartyMatchWin::CMD_FRIEND_TAB, 0xDCF3EDF4, "Friend", 0},
    {"Guild", CPartyMatchWin::CMD_GUILD_TAB, 0x9BEAF4F4, "Guild", 1},
    {"Master", CPartyMatchWin::CMD_HOLY_PROMISE_TAB, 0xF44C3A3C, "HolyPromise", 4},
    {"Wedding", CPartyMatchWin::CMD_WEDDING_TAB, 0xC8F53F44, "Wedding", 3},
    {"PartyMatch", CPartyMatchWin::CMD_OWN_TAB, 0x1C4B503E, "PartyMatch", -1},
    {"GuildAcademy", CPartyMatchWin::CMD_ACADEMY_TAB, 0x253B184C, "GuildAcademy", 5},
};

// The four captioned buttons: prefix, command, caption, tooltip (TextData2; 0 none).
struct MatchButton {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiCaption;
    std::uint32_t m_uiTip2;
};
// The order must match apkButtons in Create, which stores the created buttons by position.
constexpr MatchButton kMatchButtons[] = {
    {"Btn01", CPartyMatchWin::CMD_REGISTER, CPartyMatchWin::kRegisterText, 0},
    {"Btn02", CPartyMatchWin::CMD_UNREGISTER, 0x748473A5, 0xDDF50F1C},
    {"Btn03", CPartyMatchWin::CMD_WHISPER, 0x32648786, 0},
    {"Btn04", CPartyMatchWin::CMD_INVITE, 0x353D9AAA, 0x0404C6D5},
};

// A cool-down started at `uiStart` (0: none) runs while fewer than 3000 ms have passed.
bool MatchCoolDownRuns(std::uint32_t uiStart, std::uint32_t uiNow) {
    // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFF00 and a
    // now of 0x100 give 0x200, or 512 ms.
    return uiStart != 0 && uiNow - uiStart <= CPartyMatchWin::kCoolDownMs;
}

// A time stamp never 0, which means "no cool-down".
std::uint32_t MatchNow() {
    const std::uint32_t uiNow = platform::TickMs();
    return uiNow != 0 ? uiNow : 1;
}

void EnableMatchBut(RkWinBut* pkBut, bool bEnable) {
    if (pkBut) {
        pkBut->Enable(bEnable);
    }
}

std::string MatchEntryName(const PartyMatchRecord& kRecord) {
    return std::string(CharNameText(kRecord.GetName()));
}

std::string MatchEntryMessage(const PartyMatchRecord& kRecord) {
    // The message lies directly behind the name in the record. strnlen stops at a zero byte or
    // after 128 bytes, so a message that fills the field is still read within bounds.
    const char* pcMessage = reinterpret_cast<const char*>(kRecord.Bytes() + PartyMatchRecord::kNameOffset + sizeof(CharName));
    return std::string(pcMessage, strnlen(pcMessage, kMatchMessageBytes));
}

} // namespace

CPartyMatchWin* CPartyMatchWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CPartyMatchWin>(pkOwner);
}

CPartyMatchWin::~CPartyMatchWin() = default;

bool CPartyMatchWin::Create(IDirectMessenger* pkOwner) {
    // Made before anything that can fail. The entry methods use m_pEntries without a null test, so
    // they may be called only after Create.
    m_pEntries = std::make_unique<PartyMatchList>();
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Frame", "FriendWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    for (const char* pcNode : {"Panel01", "Panel02", "IconSlot"}) {
        if (RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, nullptr)) {
            pkSprite->Enable(false);
        }
    }
    if (!MakeSocialText(kBuilder, "WinTitle", SocialText(0xE3504941), kMatchYellow, 1)) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The help button is optional: a layout without its node still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kMatchHelpTexture));
    }
    MakeSocialText(kBuilder, "Text02", SocialText(0x1C4B503E), kMatchWhite, 5);
    MakeSocialText(kBuilder, "Category", SocialText(0x2E4A1B0B, 3), kMatchWhite, 5);
    m_pList = MakeSocialList(kBuilder, nullptr, "Text01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                             {"CharName01", "Title01"}, CMD_ROW_LEFT, CMD_ROW_RIGHT);
    if (m_pList) {
        m_pList->SetRowTooltipWin(GetSharedTooltipWin());
    }
    kBuilder.CreateTextAtNodeOffset("CharName", SocialText(0x4EA49695), kMatchWhite, 5, 0, 1);
    kBuilder.CreateTextAtNodeOffset("Title", SocialText(0xE5E1C0D9), kMatchWhite, 5, 0, 1);
    if (RkWinSpr* pkBase = kBuilder.CreateSpr("Base", nullptr)) {
        pkBase->Enable(false);
    }
    // The tooltip and the visible label share one text. The label is made even when the tab's
    // button could not be created.
    for (const MatchTab& kTab : kMatchTabs) {
        if (RkWinBut* pkTab = kBuilder.CreateBut(kTab.m_iCommand, (std::string(kTab.m_pcPrefix) + "Nor").c_str(),
                                                 (std::string(kTab.m_pcPrefix) + "Click").c_str(),
                                                 (std::string(kTab.m_pcPrefix) + "Over").c_str(), nullptr, nullptr)) {
            pkTab->SetTooltipWin(GetSharedTooltipWin());
            pkTab->SetTooltipText(SocialText(kTab.m_uiText));
        }
        MakeSocialText(kBuilder, kTab.m_pcLabel, SocialText(kTab.m_uiText), kMatchWhite, 1);
    }
    kBuilder.CreateBut(CMD_PREVIOUS, "PrePageNor", "PrePageClick", "PrePageOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_NEXT, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, nullptr);
    MakeSocialText(kBuilder, "TextInput", SocialText(0xE3E7F54C), kMatchWhite, 5);
    // The message box is a required part, so a layout without its node fails the whole window.
    if (!spLayout->GetObjectByName("TextInput01")) {
        return false;
    }
    m_pTextInput = kBuilder.CreateImeEditBox("TextInput01", kMaxMessageChars, EditWin::STYLE_PLAIN,
                                             GetInterfaceTexture(kMatchThemeTexture), false);
    // Pointers to the members, in the row order of kMatchButtons: row 0 fills m_pRegisterBut, row
    // 3 m_pInviteBut. Swapping one list without the other would enable and disable the wrong
    // buttons.
    RkWinBut** const apkButtons[] = {&m_pRegisterBut, &m_pUnregisterBut, &m_pWhisperBut, &m_pInviteBut};
    for (std::size_t i = 0; i < std::size(kMatchButtons); ++i) {
        const MatchButton& kButton = kMatchButtons[i];
        RkWinText* pkCaption = nullptr;
        RkWinBut* pkBut = MakeSocialButton(kBuilder, nullptr, kButton.m_iCommand, kButton.m_pcPrefix,
                                           SocialText(kButton.m_uiCaption), 5, &pkCaption);
        if (pkBut && kButton.m_uiTip2) {
            pkBut->SetTooltipWin(GetSharedTooltipWin());
            pkBut->SetTooltipText(SocialText(kButton.m_uiTip2, 2));
        }
        *apkButtons[i] = pkBut;
        // Only this caption is kept, because SetPageInfo switches it between the registered and
        // unregistered texts.
        if (kButton.m_iCommand == CMD_REGISTER) {
            m_pRegisterCaption = pkCaption;
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

void CPartyMatchWin::OnOpen() {
    // Cool-downs are dropped on each opening, which is why the register and invite buttons are
    // enabled again below.
    m_uiRegisterTime = 0;
    m_uiUnregisterTime = 0;
    m_uiInviteTime = 0;
    m_iPage = 0;
    m_iPageCount = 0;
    m_bRegistered = false;
    // Also sets the register caption and disables the unregister button until a later call reports
    // a registration.
    SetPageInfo(0, 0, false);
    EnableMatchBut(m_pRegisterBut, true);
    EnableMatchBut(m_pInviteBut, true);
    EnableMatchBut(m_pWhisperBut, true);
    if (m_pList) {
        m_pList->RemoveAllRows();
        m_pList->Refresh();
    }
    // Has to come after m_iPage is reset, since the request carries that value. Until entries
    // arrive the list stays empty.
    RequestPage();
    if (m_pTextInput) {
        m_pTextInput->ClearAll();
        m_pTextInput->SetText(SocialText(kHintText2, 2));
    }
    // A name remembered from the last time must not be selected again in the new list.
    m_szSelectedName.clear();
    RkWinFrame::OnOpen();
}

void CPartyMatchWin::RequestPage() {
    if (GameFrameWork* pkGame = SocialGame(this)) {
        // Pages count from 0. Without a game nothing is sent and the list simply keeps its rows.
        pkGame->SendParty84(static_cast<std::uint16_t>(m_iPage), kRowsPerPage);
    }
}

void CPartyMatchWin::SetPageInfo(std::int32_t iPage, std::int32_t iPageCount, bool bRegistered) {
    // The page passed in replaces the one OnCommand stepped to, so the caller has the final word
    // on which page is current.
    m_iPage = iPage;
    m_iPageCount = iPageCount;
    m_bRegistered = bRegistered;
    if (m_pRegisterCaption) {
        m_pRegisterCaption->SetText(SocialText(bRegistered ? kRegisteredText : kRegisterText));
    }
    EnableMatchBut(m_pUnregisterBut, bRegistered);
}

void CPartyMatchWin::ClearEntries() {
    m_pEntries->Clear();
}

void CPartyMatchWin::PutEntry(const PartyMatchRecord& kRecord) {
    m_pEntries->AddOrUpdate(kRecord);
}

void CPartyMatchWin::AddMatchEntry(const std::uint8_t* pucEntry, std::size_t uiSize) {
    // A missing or short entry is dropped before FromBytes reads a full record from it.
    if (pucEntry && uiSize >= PartyMatchRecord::kSize) {
        PutEntry(PartyMatchRecord::FromBytes(pucEntry));
    }
}

void CPartyMatchWin::RemoveEntry(const CharName& kName) {
    m_pEntries->Remove(kName);
}

const PartyMatchRecord* CPartyMatchWin::FindEntryAt(std::int32_t iIndex) const {
    if (iIndex < 0) {
        return nullptr;
    }
    std::int32_t i = 0;
    // Walks the records in store order. The index is the position RebuildList saved as row data,
    // so it fits only until the store changes; rebuild the list after adding or removing entries.
    for (const PartyMatchRecord& kRecord : m_pEntries->GetRecords()) {
        if (i++ == iIndex) {
            return &kRecord;
        }
    }
    return nullptr;
}

bool CPartyMatchWin::IsOwnName(const std::string& kName) const {
    // An empty name is never the player's own, even while the account data has no character name.
    return !kName.empty() && kName == AccountCharData::Instance().GetCharName();
}

void CPartyMatchWin::FollowSelection(bool bOwnName) {
    // The player can neither whisper to nor invite themselves. Invite also stays off during its
    // cool-down, so clicking another row does not bring it back early.
    const bool bInviteCooling = MatchCoolDownRuns(m_uiInviteTime, platform::TickMs());
    EnableMatchBut(m_pWhisperBut, !bOwnName);
    EnableMatchBut(m_pInviteBut, !bOwnName && !bInviteCooling);
}

void CPartyMatchWin::RebuildList() {
    if (!m_pList) {
        return;
    }
    m_pList->RemoveAllRows();
    // Row numbers mean nothing after RemoveAllRows, so the old selection is looked up again by
    // name while the rows are added.
    const bool bRemembered = !m_szSelectedName.empty();
    std::int32_t iSelect = -1;
    std::int32_t i = 0;
    for (const PartyMatchRecord& kRecord : m_pEntries->GetRecords()) {
        // Entries beyond one page stay in the store but get no row.
        if (i >= kRowsPerPage) {
            break;
        }
        const std::string kName = MatchEntryName(kRecord);
        const std::string kMessage = MatchEntryMessage(kRecord);
        const std::int32_t iRow = m_pList->AddRow(kName.c_str());
        if (iRow >= 0) {
            if (bRemembered && kName == m_szSelectedName) {
                iSelect = iRow;
            }
            m_pList->SetCellText(iRow, 0, kName.c_str());
            m_pList->SetCellText(iRow, 1, kMessage.c_str());
            // Saves the entry's position, not the row number. They part when AddRow fails: if
            // entry 0 gets no row, entry 1 sits in row 0 but keeps the value 1, and SelectedEntry
            // still finds the right record.
            m_pList->SetRowData(iRow, i);
            m_pList->SetRowTooltipText(iRow, kMessage.c_str());
        }
        ++i;
    }
    // The remembered entry is not among the rows, so the name is forgotten and the buttons go back
    // to their state without a selection.
    if (iSelect < 0) {
        m_szSelectedName.clear();
        FollowSelection(false);
    } else {
        m_pList->SelectRow(iSelect);
        FollowSelection(IsOwnName(m_szSelectedName));
    }
    m_pList->SetColumnAlign(0, kMatchCellLeftMiddle);
    m_pList->SetColumnAlign(1, kMatchCellLeftMiddle);
    m_pList->Refresh();
    m_kRefreshTimer.m_fInterval = kRefreshSeconds;
    // Counting restarts with each rebuild, so the next automatic request comes a full interval
    // after the list was last filled.
    m_kRefreshTimer.Restart(g_fAppTime);
}

bool CPartyMatchWin::SelectedEntry(CharName& kName) const {
    std::int32_t iIndex = -1;
    // Goes from selected row to saved position to record. If any step fails, kName is left
    // untouched and the result is false.
    if (!m_pList || !m_pList->GetRowData(m_pList->GetSelectedRow(), iIndex)) {
        return false;
    }
    const PartyMatchRecord* pkRecord = FindEntryAt(iIndex);
    if (!pkRecord) {
        return false;
    }
    kName = pkRecord->GetName();
    return true;
}

void CPartyMatchWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // While hidden the window requests nothing and ends no cool-downs. The stamps are clock times,
    // so one that ran out meanwhile is cleared by the next visible update.
    if (!IsShown()) {
        return;
    }
    if (m_kRefreshTimer.Update(fTime) > 0) {
        RequestPage();
    }
    const std::uint32_t uiNow = platform::TickMs();
    if (m_uiRegisterTime != 0 && !MatchCoolDownRuns(m_uiRegisterTime, uiNow)) {
        m_uiRegisterTime = 0;
        EnableMatchBut(m_pRegisterBut, true);
    }
    if (m_uiUnregisterTime != 0 && !MatchCoolDownRuns(m_uiUnregisterTime, uiNow)) {
        m_uiUnregisterTime = 0;
        // Waiting is not enough here: without a registration there is nothing to withdraw and the
        // button stays off.
        EnableMatchBut(m_pUnregisterBut, m_bRegistered);
    }
    if (m_uiInviteTime != 0 && !MatchCoolDownRuns(m_uiInviteTime, uiNow)) {
        m_uiInviteTime = 0;
        EnableMatchBut(m_pInviteBut, true);
    }
}

void CPartyMatchWin::OnCommand(std::int32_t iId, std::intptr_t) {
    GameFrameWork* pkGame = SocialGame(this);
    const std::uint32_t uiNow = platform::TickMs();
    switch (iId) {
    case CMD_OWN_TAB:
        break;
    case CMD_CLOSE:
        HideSocialTooltipOf(this);
        if (pkGame) {
            pkGame->CloseCommunityTab();
        }
        break;
    case CMD_PREVIOUS:
    case CMD_NEXT:
        // Stops at both ends: with 3 pages, next works from pages 0 and 1 but not from 2. With a
        // count of 0, as after opening, next does nothing because 0 is not below -1.
        if (iId == CMD_PREVIOUS ? m_iPage > 0 : m_iPage < m_iPageCount - 1) {
            m_iPage += iId == CMD_PREVIOUS ? -1 : 1;
            RequestPage();
            if (m_pList) {
                // The old page's rows go at once, so they cannot be clicked as if they belonged to
                // the new page.
                m_pList->RemoveAllRows();
                m_pList->Refresh();
            }
        }
        break;
    case CMD_ROW_LEFT:
    case CMD_ROW_RIGHT: {
        CharName kName{};
        if (SelectedEntry(kName)) {
            // Kept as text so that RebuildList can find the same entry after a refresh. Left and
            // right clicks do the same here.
            m_szSelectedName = std::string(CharNameText(kName));
            FollowSelection(IsOwnName(m_szSelectedName));
        }
        break;
    }
    case CMD_REGISTER: {
        // The test is needed besides the disabled button, as the command itself must not send
        // twice within a cool-down.
        if (MatchCoolDownRuns(m_uiRegisterTime, uiNow) || !m_pTextInput) {
            break;
        }
        const char* pcText = m_pTextInput->GetText();
        if (!pcText || !*pcText) {
            ShowMsgBoxModal(kMatchMessageBoxStyle, "%s", {SocialText(kEmptyMessageText)});
            break;
        }
        const char* pcFiltered = FilterSlanderText(pcText);
        if (pkGame) {
            // Sends the filtered text, or the typed one when the filter returns null. This must
            // come before ClearAll, because pcText was obtained from the box being emptied.
            pkGame->SendParty80(pcFiltered ? pcFiltered : pcText);
        }
        m_pTextInput->ClearAll();
        m_uiRegisterTime = MatchNow();
        EnableMatchBut(m_pRegisterBut, false);
        break;
    }
    case CMD_UNREGISTER:
        // SetPageInfo can enable this button again while the cool-down runs, so the stamp decides
        // and not the button's state.
        if (MatchCoolDownRuns(m_uiUnregisterTime, uiNow)) {
            break;
        }
        if (pkGame) {
            pkGame->SendPartyMatchUnregisterReq();
        }
        m_uiUnregisterTime = MatchNow();
        EnableMatchBut(m_pUnregisterBut, false);
        break;
    case CMD_WHISPER:
    case CMD_INVITE: {
        CharName kName{};
        // Both actions need a selected entry. The check comes before the cool-down test, so a
        // click without a selection gets the message even while invitations are waiting.
        if (!SelectedEntry(kName)) {
            ShowMsgBoxModal(kMatchMessageBoxStyle, "%s", {SocialText(kNoSelectionText)});
            break;
        }
        if (iId == CMD_WHISPER) {
            if (pkGame) {
                pkGame->StartWhisper(CharNameText(kName));
            }
            break;
        }
        // Only invitations are limited; a whisper has already left the case above.
        if (MatchCoolDownRuns(m_uiInviteTime, uiNow)) {
            break;
        }
        if (pkGame) {
            pkGame->SendPartyInviteReq(kName);
        }
        m_uiInviteTime = MatchNow();
        EnableMatchBut(m_pInviteBut, false);
        break;
    }
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("PartyMatching");
        }
        break;
    default:
        for (const MatchTab& kTab : kMatchTabs) {
            // Rows with a page of -1 are skipped, since this window is already that page. The
            // Master tab, for example, opens page 4.
            if (kTab.m_iCommand == iId && kTab.m_iPage >= 0 && pkGame) {
                pkGame->OpenCommunityTab(kTab.m_iPage);
            }
        }
        break;
    }
}

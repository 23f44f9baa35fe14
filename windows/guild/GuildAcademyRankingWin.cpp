/*
 * Shows a ranking table that the server fills. The two kind buttons only send a request; the rows
 * change later, when the reply body is handed to Fill, which reads it at fixed offsets and adds
 * one row for each entry. The master column can also be rewritten in place when a character is
 * renamed. Building the list comes first in Create, since the later widgets use the builder it
 * prepares.
 */
#include "windows/guild/GuildAcademyRankingWin.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "game/GameFrameWork.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyButtons.h"

#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

const NiColorA kRankingWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kRankingCentred = 5;
// Widths of the two name fields in a reply entry. With a 32-bit number before and after them they
// make up kEntrySize: 4 + 16 + 20 + 4 = 44.
constexpr std::size_t kRankingNameSize = 16;
constexpr std::size_t kRankingMasterSize = 20;

} // namespace

GuildAcademyRankingWin* GuildAcademyRankingWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyRankingWin>(pkOwner);
}

bool GuildAcademyRankingWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    const ListLayout kLayout{"Game\\GuildAcademyRanking.nif",
                             "GuildAcademyRanking",
                             0x78ACC6BC,
                             CMD_CLOSE,
                             CMD_HELP,
                             "Panel02",
                             {"Column01", "Column02", "Column03", "Column04"},
                             CMD_SCROLL,
                             CMD_FIRST_HEADER,
                             {0x9BAADEE3, 0xD8ECE04D, 0x92B39CE7, 0xA4AD92A3},
                             {0, 3}};
    if (!BuildList(kLayout, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    if (RkWinText* label = kBuilder.CreateTextAtNode("FinalRecruitDate", AcademyWinText(0x13A97372), kRankingWhite, 0)) {
        label->Enable(false);
    }
    m_pkDateText = kBuilder.CreateSprWithText("Date", "", 0, kRankingWhite, kRankingCentred, nullptr, 0, 0);
    MakeAcademyButton(kBuilder, CMD_KIND0, "Btn01", AcademyWinText(0x5592667C));
    MakeAcademyButton(kBuilder, CMD_KIND1, "Btn02", AcademyWinText(0x4D937075));
    MakeAcademyButton(kBuilder, CMD_OK, "Btn03", AcademyWinText(0x4F5F499F));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

// Sends the kind as a four-byte number and returns at once. It is static, so no window is needed
// to ask.
void GuildAcademyRankingWin::RequestRanking(std::uint32_t uiKind) {
    std::uint8_t body[4] = {};
    PutU32(body, uiKind);
    NetMgr::Instance().SendToWorld(38, 77, body, sizeof(body));
}

void GuildAcademyRankingWin::Fill(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t flags = 0;
    std::uint32_t date = 0;
    std::uint32_t count = 0;
    // All three header fields are read before anything changes, so a body too short for them
    // leaves the old rows and date standing.
    if (!m_pkList || !reader.U8(2, flags) || !reader.U32(kDateAt, date) || !reader.U32(kCountAt, count)) {
        return;
    }
    // An empty ranking keeps the date already shown. The date counts seconds and is converted to
    // the player's local time zone; if that conversion fails the text becomes empty.
    if (count != 0 && m_pkDateText) {
        const std::time_t time = static_cast<std::time_t>(date);
        std::tm local{};
        char text[32] = {};
        if (localtime_r(&time, &local)) {
            std::strftime(text, sizeof(text), "%Y-%m-%d", &local);
        }
        m_pkDateText->SetText(text);
    }
    // Without bit 0 the entries are appended to the rows already there, so a ranking can arrive in
    // several messages.
    if (flags & 1) {
        m_pkList->RemoveAllRows();
    }
    // A count beyond the body stops at its end.
    for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
        // Inside an entry the rank is at 0, the academy at 4, the master at 20 and the figure at
        // 40. Entry 1, for example, begins at 51 + 44 = 95, so its master is at 115.
        const std::uint8_t* entry = pucBody + kEntriesAt + kEntrySize * i;
        const std::int32_t row = m_pkList->AddRow(std::to_string(GetU32(entry)).c_str());
        m_pkList->SetCellText(row, 1, AcademyField(entry + 4, kRankingNameSize).c_str());
        const std::string master = AcademyField(entry + 4 + kRankingNameSize, kRankingMasterSize);
        m_pkList->SetCellText(row, 2, master.c_str());
        m_pkList->SetCellText(row, 3, std::to_string(GetU32(entry + 40)).c_str());
        m_pkList->SetRowCellValue(row, 1);
        m_pkList->SetRowColor(row, 200, 255, 200);
    }
    // Sorted once after the loop, so that rows added to a kept list also take their place by rank.
    m_pkList->SortByColumn(0, false, true);
    FinishRows();
}

void GuildAcademyRankingWin::RenameMaster(const char* pcOldName, const char* pcNewName) {
    // The length is capped at the field width, because a name that fills all 20 bytes may come
    // without a closing zero.
    const std::string oldName = pcOldName ? std::string(pcOldName, strnlen(pcOldName, kRankingMasterSize)) : "";
    const std::string newName = pcNewName ? std::string(pcNewName, strnlen(pcNewName, kRankingMasterSize)) : "";
    if (oldName.empty() || newName.empty() || !m_pkList) {
        return;
    }
    for (std::int32_t row = 0; row < m_pkList->GetRowCount(); ++row) {
        // Column 2 holds the master. The loop goes on after a match, so several academies under
        // one name are all changed.
        if (strcasecmp(CellText(row, 2).c_str(), oldName.c_str()) == 0) {
            m_pkList->SetCellText(row, 2, newName.c_str());
        }
    }
    m_pkList->Refresh();
}

const char* GuildAcademyRankingWin::GetDate() const {
    return m_pkDateText ? m_pkDateText->GetText() : nullptr;
}

void GuildAcademyRankingWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId >= CMD_FIRST_HEADER && iId <= CMD_LAST_HEADER) {
        // Turns the command into a column index: 14 gives column 0 and 17 gives column 3.
        SortByHeader(iId - CMD_FIRST_HEADER);
        return;
    }
    switch (iId) {
    case CMD_CLOSE:
    case CMD_OK:
        CloseWin();
        break;
    case CMD_SCROLL:
        FollowScrollBar();
        break;
    case CMD_KIND0:
        RequestRanking(0);
        break;
    case CMD_KIND1:
        RequestRanking(1);
        break;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildAcademyRanking");
        }
        break;
    default:
        break;
    }
}

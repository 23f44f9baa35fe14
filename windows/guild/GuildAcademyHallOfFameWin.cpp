/*
 * Fills one window from a single kind of server message and lets the player sort and scroll the
 * result. Create has the base class build the frame and the five-column list, then adds three head
 * texts, which hold placeholders until Fill runs. Fill checks the message head, replaces the head
 * texts, adds one row per entry and sorts the list again. OnCommand passes header clicks and
 * scrolling to the base class, which shares the list and the sort column with Fill.
 */
#include "windows/guild/GuildAcademyHallOfFameWin.h"

#include "data/ByteFields.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyButtons.h"
#include "windows/guild/GuildTask.h"

namespace {

const NiColorA kHonorWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kHonorCentred = 5;
constexpr std::size_t kHonorNameSize = 16;
constexpr std::size_t kEntryNameSize = 20;
// These offsets count from the start of an entry, not of the body. The stretches from 26 to 62 and
// from 67 to the entry's end at 103 give each date 36 bytes, the same room the head's date has
// from 27 to 63.
constexpr std::size_t kEntryClassAt = 20;
constexpr std::size_t kEntryFirstDateAt = 26;
constexpr std::size_t kEntryFigureAt = 62;
constexpr std::size_t kEntrySecondDateAt = 67;
// With the year first and the month and day padded, text order is also date order, which the sort
// by texts needs: "2009-12-31" comes before "2010-01-05".
constexpr const char* kDateFormat = "%Y-%m-%d";
constexpr std::size_t kDateMax = 31;

// A label over its node, then the sprite of the value node.
void HonorLabel(UIUtil& kBuilder, const char* pcNode, std::uint32_t uiText) {
    if (RkWinText* label = kBuilder.CreateTextAtNode(pcNode, AcademyWinText(uiText), kHonorWhite, 0)) {
        label->Enable(false);
    }
}

} // namespace

GuildAcademyHallOfFameWin* GuildAcademyHallOfFameWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyHallOfFameWin>(pkOwner);
}

bool GuildAcademyHallOfFameWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    const ListLayout kLayout{"Game\\GuildAcademyHonor.nif",
                             "GuildAcademyRanking",
                             0x73F2C2B5,
                             CMD_CLOSE,
                             CMD_HELP,
                             "Panel02",
                             {"Column01", "Column02", "Column03", "Column04", "Column05"},
                             CMD_SCROLL,
                             CMD_FIRST_HEADER,
                             {0x4EA49695, 0x4A5F8BA3, 0x403E237F, 0x2445899E, 0xC6DFB9BB},
                             {2}};
    if (!BuildList(kLayout, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    HonorLabel(kBuilder, "Guild01", 0xD8ECE04D);
    // A node absent from the layout may leave any of the head texts null, so Fill and the getters
    // test each pointer before using it.
    m_pkAcademyNameText = kBuilder.CreateSprWithAbbrevText("Title1Desc", "-", 0, kHonorWhite, kHonorCentred, nullptr,
                                                           true);
    HonorLabel(kBuilder, "Guild02", 0x6F877BF6);
    m_pkDateText = kBuilder.CreateSprWithText("Title2Desc", "", 0, kHonorWhite, kHonorCentred, nullptr, 0, 0);
    HonorLabel(kBuilder, "Guild03", 0x3533398B);
    m_pkFigureText = kBuilder.CreateSprWithText("Title3Desc", "", 0, kHonorWhite, kHonorCentred, nullptr, 0, 0);
    MakeAcademyButton(kBuilder, CMD_OK, "Btn01", AcademyWinText(0x4F5F499F));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

void GuildAcademyHallOfFameWin::Fill(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t flags = 0;
    std::uint16_t figure = 0;
    std::uint16_t count = 0;
    // Every head field is checked before anything on screen changes, so a body too short for the
    // head leaves the window as it was. The count ends at byte 67, where the entries begin; a body
    // of 66 bytes is dropped whole.
    if (!reader.U8(2, flags) || !reader.Has(kNameAt, kHonorNameSize) || !reader.Has(kDateAt, CGuild::kBreakdownSize) ||
        !reader.U16(kFigureAt, figure) || !reader.U16(kCountAt, count)) {
        return;
    }
    if (m_pkAcademyNameText) {
        m_pkAcademyNameText->SetText(AcademyField(pucBody + kNameAt, kHonorNameSize).c_str());
    }
    if (m_pkDateText) {
        m_pkDateText->SetText(GuildTask::BreakdownText(pucBody + kDateAt, kDateFormat, kDateMax).c_str());
    }
    if (m_pkFigureText) {
        m_pkFigureText->SetText(std::to_string(figure).c_str());
    }
    if (!m_pkList) {
        return;
    }
    // Without this bit the new entries join the rows already there, so one list can be spread over
    // several messages.
    if (flags & 1) {
        m_pkList->RemoveAllRows();
        m_pkList->SetFirstVisible(0);
    }
    // This keeps the count the message states, not the rows added: a count of 10 with room for 4
    // entries stores 10 and adds 4.
    m_iRowCount = count;
    // A count beyond the body stops at its end.
    for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
        const std::uint8_t* entry = pucBody + kEntriesAt + kEntrySize * i;
        const std::int32_t row = m_pkList->AddRow(AcademyField(entry, kEntryNameSize).c_str());
        m_pkList->SetCellText(row, 1, std::string(GetClassNameText(entry[kEntryClassAt])).c_str());
        m_pkList->SetCellText(row, 2, std::to_string(entry[kEntryFigureAt]).c_str());
        m_pkList->SetCellText(row, 3, GuildTask::BreakdownText(entry + kEntryFirstDateAt, kDateFormat, kDateMax).c_str());
        m_pkList->SetCellText(row, 4, GuildTask::BreakdownText(entry + kEntrySecondDateAt, kDateFormat, kDateMax).c_str());
        m_pkList->SetRowCellValue(row, 1);
        m_pkList->SetRowColor(row, 255, 255, 255);
    }
    // New rows are appended at the end, so the whole list is sorted once after the last one.
    m_pkList->SortByColumn(static_cast<std::uint32_t>(m_iSortColumn), false, false);
    FinishRows();
}

const char* GuildAcademyHallOfFameWin::GetAcademyName() const {
    return m_pkAcademyNameText ? m_pkAcademyNameText->GetText() : nullptr;
}

const char* GuildAcademyHallOfFameWin::GetDate() const {
    return m_pkDateText ? m_pkDateText->GetText() : nullptr;
}

const char* GuildAcademyHallOfFameWin::GetFigure() const {
    return m_pkFigureText ? m_pkFigureText->GetText() : nullptr;
}

void GuildAcademyHallOfFameWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Header commands follow the column order, so command 16 gives column 2.
    if (iId >= CMD_FIRST_HEADER && iId <= CMD_LAST_HEADER) {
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
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildAcademyHonor");
        }
        break;
    default:
        break;
    }
}

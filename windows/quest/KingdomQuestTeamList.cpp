/*
 * Builds and runs the window that shows the two teams of a kingdom quest side by side. Participant
 * records enter through AddPlayer, which picks the list from the team byte; building rows, sorting
 * and choosing a name are left to shared list helpers that are handed the list concerned. A change
 * of team takes the same path, since MovePlayer turns the row back into a record, removes the row
 * and feeds the record to AddPlayer. The lists and marks are null until Create has made them, so
 * the methods that dereference them test them first.
 */
#include "windows/quest/KingdomQuestTeamList.h"

#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "game/GameFrameWork.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kTeamAlignCentre = 5;
const NiColorA kTeamWhite(1.0f, 1.0f, 1.0f, 1.0f);
const char* const kColumns0[3] = {"Column09", "Column07", "Column08"};
const char* const kColumns1[3] = {"Column10", "Column11", "Column12"};

// A missing text becomes an empty string, so the captions never receive a null pointer.
const char* TeamText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// The class whose display name the cell shows (the first of the 28 class rows); 0 when
// none has it.
std::uint8_t ClassByDisplayName(const char* pcName) {
    const CharClass* pkTable = CharClass::GetInstance();
    if (!pkTable || !pcName || !*pcName) {
        return 0;
    }
    // Both limits are needed: the first keeps the search to the leading class rows, the second
    // guards against a table with fewer rows. If two rows share a display name, the lower row
    // wins.
    for (std::uint32_t i = 0; i < CharClass::kScannedRows && i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.Text(21) == pcName) {
            return kRow.U8(0);
        }
    }
    return 0;
}

} // namespace

KingdomQuestTeamList* KingdomQuestTeamList::New(RkWin* pkParent, std::int32_t fx, std::int32_t fy) {
    return NewRegisteredWindow<KingdomQuestTeamList>(
        [&](KingdomQuestTeamList& kList) { return kList.Create(pkParent, fx, fy); });
}

bool KingdomQuestTeamList::Create(RkWin* pkParent, std::int32_t fx, std::int32_t fy) {
    UIUtil kBuilder;
    NiNode* pkLayout = nullptr;
    // This has to come first, because the buttons, marks and lists below are all made through the
    // builder it is given.
    if (!CreateBase(kLayoutFile, pkLayout, pkParent, fx, fy, "KingdomQuestTeamList", CMD_CLOSE, CMD_REFRESH,
                    kBuilder)) {
        return false;
    }
    NiSourceTexture* pkTheme = GetSprData() ? GetSprData()->GetTexture() : nullptr;
    RkWinBut* pkRed = kBuilder.CreateBut(CMD_RED, "RedNor", "RedClick", "RedOver", nullptr, pkTheme);
    RkWinBut* pkBlue = kBuilder.CreateBut(CMD_BLUE, "BlueNor", "BlueClick", "BlueOver", nullptr, pkTheme);
    m_pkRedMark = kBuilder.CreateSpr("Red_Select", pkTheme);
    m_pkBlueMark = kBuilder.CreateSpr("Blue_Select", pkTheme);
    // Six title buttons, three for each list; ToggleSort takes their values as 0 to 5.
    if (!pkRed || !pkBlue || !m_pkRedMark || !m_pkBlueMark || !MakeTitleButtons(kBuilder, CMD_SORT, 6)) {
        return false;
    }
    kBuilder.CreateCaption(pkRed, TeamText3(kRedLabel), kTeamWhite, kTeamAlignCentre);
    kBuilder.CreateCaption(pkBlue, TeamText3(kBlueLabel), kTeamWhite, kTeamAlignCentre);
    // The marks take no input and stay hidden until ShowTeamMark is called with a team.
    for (RkWinSpr* pkMark : {m_pkRedMark, m_pkBlueMark}) {
        pkMark->Enable(false);
        pkMark->Show(false);
    }
    m_apLists[0] = MakeParticipantList(kBuilder, "Object01", "02", kColumns0, CMD_ROW0, CMD_BAR0,
                                       "SlideBar_SlideBtnMiddle");
    m_apLists[1] = MakeParticipantList(kBuilder, "Object02", "03", kColumns1, CMD_ROW1, CMD_BAR1,
                                       "SlideBar_SlideBtnMiddle01");
    if (!m_apLists[0] || !m_apLists[1]) {
        return false;
    }
    Show(false);
    return true;
}

void KingdomQuestTeamList::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    switch (iId) {
    case CMD_CLOSE:
        Show(false);
        break;
    case CMD_BAR0:
        ScrollTo(m_apLists[0], iId);
        break;
    case CMD_BAR1:
        ScrollTo(m_apLists[1], iId);
        break;
    case CMD_RED:
    case CMD_BLUE:
        if (pkGame) {
            // Only the request goes out here. Rows and marks stay as they are until AddPlayer,
            // MovePlayer or ShowTeamMark is called.
            pkGame->SendKQTeamChoiceReq(iId == CMD_RED ? kRedTeam : kBlueTeam);
        }
        break;
    case CMD_ROW0:
        OnPlayerChosen(0);
        break;
    case CMD_ROW1:
        OnPlayerChosen(1);
        break;
    case CMD_REFRESH:
        RequestList();
        break;
    case CMD_SORT:
        ToggleSort(static_cast<std::int32_t>(data));
        break;
    default:
        break;
    }
}

void KingdomQuestTeamList::Clear() {
    for (SlideListWin* pkList : m_apLists) {
        if (pkList) {
            pkList->RemoveAllRows();
            pkList->Refresh();
        }
    }
    // -1 equals neither team value, so both marks go out.
    ShowTeamMark(-1);
}

void KingdomQuestTeamList::AddPlayer(const std::uint8_t* pucRecord) {
    if (!pucRecord || !m_apLists[0] || !m_apLists[1]) {
        return;
    }
    const std::uint8_t ucTeam = pucRecord[kTeamAt];
    if (ucTeam != kRedTeam && ucTeam != kBlueTeam) {
        return;
    }
    // A true result is the signal to mark the record's team as the own one; for other rows the
    // marks stay untouched.
    if (AddRecordRow(*m_apLists[ucTeam == kBlueTeam ? 0 : 1], pucRecord)) {
        ShowTeamMark(ucTeam);
    }
}

void KingdomQuestTeamList::MovePlayer(const char* pcName, std::uint8_t ucTeam) {
    if (!pcName) {
        return;
    }
    for (SlideListWin* pkList : m_apLists) {
        for (std::int32_t i = 0; pkList && i < pkList->GetRowCount(); ++i) {
            const char* pcCell = pkList->GetCellText(i, 2);
            if (!pcCell || std::strcmp(pcCell, pcName) != 0) {
                continue;
            }
            // Zeroed first, so a name shorter than its field is terminated and the bytes not set
            // below are 0.
            std::uint8_t aucRecord[kRecordSize] = {};
            const char* pcLevel = pkList->GetCellText(i, 0);
            aucRecord[kLevelAt] = static_cast<std::uint8_t>(pcLevel ? std::atoi(pcLevel) : 0);
            // The row holds only the class's display name, so the class number has to be looked up
            // again; a name that is not found gives 0.
            aucRecord[kClassAt] = ClassByDisplayName(pkList->GetCellText(i, 1));
            const std::size_t uiLength = std::strlen(pcCell);
            // The record keeps only a name that fits with its terminator to spare.
            if (uiLength < kNameBytes - 1) {
                std::memcpy(aucRecord + kNameAt, pcCell, uiLength);
            }
            aucRecord[kTeamAt] = ucTeam;
            // The cell texts were copied into the record above, so the row can go now. The index
            // is stale after the removal, which is why the method returns instead of searching on.
            pkList->RemoveRow(i);
            pkList->Refresh();
            AddPlayer(aucRecord);
            return;
        }
    }
}

void KingdomQuestTeamList::MoveMember(const CharName& kName, std::uint8_t ucTeam) {
    // The temporary string supplies the terminator that strcmp needs and lives until MovePlayer
    // returns.
    MovePlayer(std::string(CharNameText(kName)).c_str(), ucTeam);
}

void KingdomQuestTeamList::ShowTeamMark(std::int32_t iTeam) {
    if (m_pkRedMark) {
        m_pkRedMark->Show(iTeam == kRedTeam);
    }
    if (m_pkBlueMark) {
        m_pkBlueMark->Show(iTeam == kBlueTeam);
    }
}

void KingdomQuestTeamList::ToggleSort(std::int32_t iValue) {
    if (iValue < 0 || iValue >= 6) {
        return;
    }
    SlideListWin* pkList = m_apLists[iValue < 3 ? 0 : 1];
    if (pkList) {
        // Value 4, for example, sorts list 1 by column 1 and uses direction flag 4, so each column
        // of each list keeps its own direction.
        SortColumn(*pkList, static_cast<std::uint32_t>(iValue % 3), m_abSortDescending[static_cast<std::size_t>(iValue)]);
    }
}

void KingdomQuestTeamList::OnPlayerChosen(std::int32_t iList) {
    if (SlideListWin* pkList = GetList(iList)) {
        ChooseFrom(*pkList, kNameMenuMessage);
    }
}

/*
 * Implements the single-list form of the participant window on top of KingdomQuestListBase. Create
 * builds the window, three title buttons and one list, and leaves it hidden; OnCommand then routes
 * every button, row and bar command to the matching base operation. Closing only hides the window,
 * so its rows stay until Clear removes them.
 */
#include "windows/quest/KingdomQuestPlayerListWin.h"

#include "ui/RkWinFactory.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

namespace {

const char* const kColumns[3] = {"Column09", "Column07", "Column08"};

} // namespace

KingdomQuestPlayerListWin* KingdomQuestPlayerListWin::New(RkWin* pkParent, std::int32_t fx, std::int32_t fy) {
    return NewRegisteredWindow<KingdomQuestPlayerListWin>(
        [&](KingdomQuestPlayerListWin& kList) { return kList.Create(pkParent, fx, fy); });
}

bool KingdomQuestPlayerListWin::Create(RkWin* pkParent, std::int32_t fx, std::int32_t fy) {
    UIUtil kBuilder;
    NiNode* pkLayout = nullptr;
    // CreateBase has to come first, since it makes this window and sets the builder that the title
    // buttons and the list use.
    if (!CreateBase(kLayoutFile, pkLayout, pkParent, fx, fy, "KingdomQuestPlayerList", CMD_CLOSE, CMD_REFRESH,
                    kBuilder) ||
        !MakeTitleButtons(kBuilder, CMD_SORT, 3)) {
        return false;
    }
    m_pkList = MakeParticipantList(kBuilder, "Object01", "02", kColumns, CMD_ROW, CMD_BAR, "SlideBar_SlideBtnMiddle");
    if (!m_pkList) {
        return false;
    }
    Show(false);
    return true;
}

void KingdomQuestPlayerListWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        Show(false);
        break;
    case CMD_BAR:
        ScrollTo(m_pkList, iId);
        break;
    case CMD_REFRESH:
        RequestList();
        break;
    case CMD_SORT:
        // The data is the button index stored by MakeTitleButtons, here 0 to 2.
        ToggleSort(static_cast<std::int32_t>(data));
        break;
    case CMD_ROW:
        OnPlayerChosen();
        break;
    default:
        break;
    }
}

void KingdomQuestPlayerListWin::Clear() {
    if (m_pkList) {
        m_pkList->RemoveAllRows();
        m_pkList->Refresh();
    }
}

void KingdomQuestPlayerListWin::AddPlayer(const std::uint8_t* pucRecord) {
    if (m_pkList && pucRecord) {
        AddRecordRow(*m_pkList, pucRecord);
    }
}

void KingdomQuestPlayerListWin::ToggleSort(std::int32_t iColumn) {
    // The column is checked before it serves as an index. Each column has its own direction flag,
    // so sorting by one leaves the others' next direction alone.
    if (m_pkList && iColumn >= 0 && iColumn < 3) {
        SortColumn(*m_pkList, static_cast<std::uint32_t>(iColumn), m_abSortDescending[static_cast<std::size_t>(iColumn)]);
    }
}

void KingdomQuestPlayerListWin::OnPlayerChosen() {
    if (m_pkList) {
        ChooseFrom(*m_pkList, kNameMenuMessage);
    }
}

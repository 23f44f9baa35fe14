/*
 * Keeps a map from item id to expiry time and shows it as a list of item names with the expiry as
 * tooltip. While the page is shown, Update compares the map with the framework's record and
 * rebuilds the rows only after a change. The rows carry just the name, so tooltips and the
 * selection find their entry again by comparing names. OK and Cancel only send requests; the list
 * itself changes once the record does.
 */
#include "windows/minihouse/mhPortalListWin.h"

#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/MiniHouseRecord.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "world/FieldScene.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

const NiColorA kPortalLabelColour(1.0f, 1.0f, 1.0f, 1.0f);
constexpr std::uint32_t kPortalOkText = 0x4F5F499F;     // main table
constexpr std::uint32_t kPortalCancelText = 0x88B298A0; // main table

const MiniHousePageSpec kPortalPageSpec = {
    mhPortalListWin::kLayoutFile,  "mhPortalListWin",       {{"Panel01", "Panel02", "Panel03", "Panel04"}},
    0xD7F24143,                    mhPortalListWin::CMD_CLOSE, mhPortalListWin::CMD_HELP,
    "MiniHomePortalList",          mhPortalListWin::kOwnTab,
};

// An unknown item gives an empty name, which RebuildRows takes as a reason to leave the entry out
// of the list.
std::string PortalItemName(std::uint16_t usItemId) {
    const ItemInfo kRow = GetItemInfo(usItemId);
    return kRow ? std::string(kRow.GetName()) : std::string();
}

const char* PortalText(std::uint32_t uiId, bool bMainTable) {
    const char* pcText = bMainTable ? TextData::GetText(uiId) : TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

mhPortalListWin::~mhPortalListWin() = default;

mhPortalListWin* mhPortalListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhPortalListWin>(pkOwner);
}

bool mhPortalListWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!m_kPage.Build(*this, pkOwner, kPortalPageSpec, spLayout, kBuilder)) {
        return false;
    }
    m_pkList = MiniHousePage::MakeList(kBuilder, {"Column01"}, 0, CMD_ROW);
    if (m_pkList) {
        m_pkList->SetRowTooltipWin(GetSharedTooltipWin());
    }
    m_pkBar = MiniHousePage::MakeBar(kBuilder, CMD_SCROLL);
    MiniHousePage::FollowBar(m_pkList, m_pkBar);
    m_pkOk = kBuilder.CreateBut(CMD_OK, "OKBtnNor", "OKBTNClick", "OKBtnOver", nullptr, nullptr);
    m_pkOkLabel = kBuilder.CreateCaption(m_pkOk, PortalText(kPortalOkText, true), kPortalLabelColour, 5);
    m_pkCancel = kBuilder.CreateBut(CMD_CANCEL, "CancelBtnNor", "CancelBTNClick", "CancelBtnOver", nullptr, nullptr);
    m_pkCancelLabel = kBuilder.CreateCaption(m_pkCancel, PortalText(kPortalCancelText, true), kPortalLabelColour, 5);
    return true;
}

bool mhPortalListWin::AddPortal(const std::uint8_t* pucEntry) {
    // Reads two bytes of id and four of time, so the caller must supply at least six bytes. The
    // null test comes first and keeps the reads from running on a null entry.
    if (!pucEntry || !m_kEntries.emplace(GetU16(pucEntry), GetU32(pucEntry + 2)).second) {
        return false;
    }
    RebuildRows();
    return true;
}

bool mhPortalListWin::RemovePortal(std::uint16_t usItemId) {
    if (m_kEntries.erase(usItemId) == 0) {
        return false;
    }
    RebuildRows();
    return true;
}

void mhPortalListWin::FollowPortals(const std::map<std::uint16_t, MiniHousePortal>& kPortals) {
    std::map<std::uint16_t, std::uint32_t> kEntries;
    for (const auto& [usId, kPortal] : kPortals) {
        // Joins the two halves of the time, m_usB on top: 0x0001 and 0x0002 give 0x00010002. The
        // cast before the shift keeps the arithmetic unsigned, so a high bit in m_usB does not run
        // into a sign bit.
        kEntries.emplace(usId, static_cast<std::uint32_t>(kPortal.m_usB) << 16 | kPortal.m_usA);
    }
    // Update calls this on every shown frame; without the comparison the list would be emptied and
    // refilled each time. The new map is stored first because RebuildRows reads m_kEntries.
    if (kEntries != m_kEntries) {
        m_kEntries = std::move(kEntries);
        RebuildRows();
    }
}

void mhPortalListWin::RebuildRows() {
    if (!m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    // Rows follow the map's order, lowest id first. Since nameless items are left out, a row
    // number is no index into m_kEntries.
    for (const auto& kEntry : m_kEntries) {
        const std::string kName = PortalItemName(kEntry.first);
        if (!kName.empty()) {
            m_pkList->AddRow(kName.c_str());
        }
    }
    m_pkList->Refresh();
    UpdateRowTooltips();
}

std::string mhPortalListWin::ExpiryTooltip(std::uint32_t uiTime) {
    const char* pcNoExpiry = TextData2::GetText(kNoExpiryText);
    if (uiTime == 0) {
        return pcNoExpiry ? pcNoExpiry : "";
    }
    const std::time_t tTime = static_cast<std::time_t>(uiTime);
    std::tm kLocal{};
    // A time that cannot be turned into a local date is shown as having no expiry.
    if (!localtime_r(&tTime, &kLocal)) {
        return pcNoExpiry ? pcNoExpiry : "";
    }
    char acDate[64];
    // tm_year counts from 1900 and tm_mon from 0, so the values 100 and 0 print as 2000.01.
    std::snprintf(acDate, sizeof(acDate), "%04d.%02d.%02d %02d:%02d", kLocal.tm_year + 1900, kLocal.tm_mon + 1,
                  kLocal.tm_mday, kLocal.tm_hour, kLocal.tm_min);
    const char* pcFormat = TextData::GetText(kExpiryText);
    // Without the text from the table the bare date still serves as the tooltip.
    return pcFormat ? FormatChecked(pcFormat, {acDate}) : std::string(acDate);
}

std::map<std::uint16_t, std::uint32_t>::const_iterator mhPortalListWin::FindByName(const char* pcName) const {
    if (!pcName) {
        return m_kEntries.end();
    }
    const std::string_view kWanted(pcName);
    // The map runs by rising id, so of two items with the same name the lower id wins. With ids 5
    // and 9 sharing a name, both rows show the expiry of 5 and selecting either one gives 5.
    for (auto it = m_kEntries.begin(); it != m_kEntries.end(); ++it) {
        if (PortalItemName(it->first) == kWanted) {
            return it;
        }
    }
    return m_kEntries.end();
}

void mhPortalListWin::UpdateRowTooltips() {
    if (!m_pkList) {
        return;
    }
    MiniHousePage::FollowBar(m_pkList, m_pkBar);
    const std::int32_t iFirst = static_cast<std::int32_t>(m_pkList->GetFirstVisible());
    // Tooltips belong to the row controls on screen, not to the list's rows, so they have to be
    // set again after each scroll. With row 4 first in view, control 2 shows row 6.
    for (std::uint32_t i = 0; i < m_pkList->GetRowControlCount(); ++i) {
        const char* pcName = m_pkList->GetCellText(iFirst + static_cast<std::int32_t>(i), 0);
        if (!pcName) {
            continue;
        }
        const auto it = FindByName(pcName);
        // A name without an entry passes time 0 and so gets the no-expiry text.
        const std::string kTip = ExpiryTooltip(it == m_kEntries.end() ? 0 : it->second);
        m_pkList->SetRowTooltipText(static_cast<std::int32_t>(i), kTip.c_str());
    }
    m_pkList->Refresh();
}

std::uint16_t mhPortalListWin::GetSelectedItemId() const {
    if (!m_pkList) {
        return kNoItem;
    }
    // A null cell text counts as no match in FindByName and ends as kNoItem.
    const auto it = FindByName(m_pkList->GetCellText(m_pkList->GetSelectedRow(), 0));
    return it == m_kEntries.end() ? kNoItem : it->first;
}

void mhPortalListWin::Reset() {
    m_kEntries.clear();
    // Clearing the map alone would leave the old names in the list. If the record still holds
    // portals, the next shown Update brings them back.
    RebuildRows();
}

void mhPortalListWin::OnOpen() {
    RkWinFrame::OnOpen();
    // The role is read on opening only, so a change of role while the page is open does not alter
    // the buttons. Visitors still see the list.
    const bool bOwner = FieldScene::Instance().GetMiniHouse().GetRole() == MiniHouseRoom::kRoleOwner;
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkOk), static_cast<RkWin*>(m_pkCancel),
                         static_cast<RkWin*>(m_pkOkLabel), static_cast<RkWin*>(m_pkCancelLabel)}) {
        if (pkWin) {
            pkWin->Show(bOwner);
        }
    }
    // Fills the list at once, without waiting for the first Update.
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        FollowPortals(pkGame->GetMiniHouseRecord().m_kPortals);
    }
}

void mhPortalListWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    m_kPage.KeepTabLook();
    // When the helper reports that it took the Escape key, the rest of this frame's work is
    // dropped.
    if (MiniHousePage::TakeEscape(*this)) {
        return;
    }
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        FollowPortals(pkGame->GetMiniHouseRecord().m_kPortals);
    }
}

void mhPortalListWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // The ids from 0 up to kTabCount belong to the tabs and are handled before the switch, so a
    // new command must get an id outside that range or it never arrives there.
    if (iId >= 0 && iId < MiniHousePage::kTabCount) {
        m_kPage.PressOwnTab(false);
        MiniHousePage::SendPageTab(*this, iId);
        return;
    }
    GameFrameWork* pkGame = MiniHousePage::Game(*this);
    switch (iId) {
    case CMD_SCROLL:
        UpdateRowTooltips();
        return;
    case CMD_OK: {
        // The entry is worked out at the click, from the row selected now. No selection, or a name
        // that no longer matches an entry, gives kNoItem and nothing is sent.
        const std::uint16_t usItem = GetSelectedItemId();
        // While the portal stands no other is set up.
        if (pkGame && usItem != kNoItem &&
            !FieldScene::Instance().FindMiniHouseObject(MiniHouseRoom::kPortalObjectId)) {
            pkGame->SendPortalSet(usItem);
        }
        return;
    }
    case CMD_CANCEL:
        if (pkGame) {
            pkGame->SendPortalClear();
        }
        return;
    case CMD_CLOSE:
        MiniHousePage::Fold(*this);
        return;
    case CMD_HELP:
        MiniHousePage::ShowGuide(*this, "MiniHomePortalList");
        return;
    default:
        return;
    }
}

/*
 * Provides the common machinery of a participant list window. A derived class first calls
 * CreateBase, which makes this window and sets up the builder, then MakeTitleButtons and
 * MakeParticipantList, which need both. Member records come in through AddMember, which checks the
 * size and hands them to the derived AddPlayer; AddRecordRow turns one into a row. RequestList
 * asks the game for a new list only while the cooldown is ready, and Update ends the cooldown by
 * time. The game object is looked up through the parent windows at each use, so every user handles
 * null.
 */
#include "windows/quest/KingdomQuestListBase.h"

#include "data/AccountCharData.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/GameTrade.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kListAlignTop = 1;
constexpr int kListAlignCentre = 5;
constexpr std::int32_t kListRowGap = 1;
constexpr std::int32_t kListInsideKingdomQuest = 1;
const NiColorA kListWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kListYellow(1.0f, 1.0f, 0.0f, 1.0f);

const char* ListText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* ListText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

std::string ListRecordName(const std::uint8_t* pucRecord) {
    const auto* pcName = reinterpret_cast<const char*>(pucRecord + KingdomQuestListBase::kNameAt);
    // A name may fill all 20 bytes with no terminator, so the length search is bounded by the
    // field.
    return std::string(pcName, strnlen(pcName, KingdomQuestListBase::kNameBytes));
}

} // namespace

GameFrameWork* KingdomQuestListBase::Game() const {
    // The nearest frame above decides: if its owner is not a GameFrameWork the result is null, and
    // the search does not go on to outer frames.
    for (const RkWin* pkWin = GetParentWin(); pkWin; pkWin = pkWin->GetParentWin()) {
        if (const auto* pkFrame = dynamic_cast<const RkWinFrame*>(pkWin)) {
            return dynamic_cast<GameFrameWork*>(pkFrame->GetOwnerFrameWork());
        }
    }
    return nullptr;
}

bool KingdomQuestListBase::CreateBase(const char* pcLayout, NiNode*& pkLayout, RkWin* pkParent,
                                      std::int32_t fx, std::int32_t fy, const char* pcName,
                                      std::int32_t iClose, std::int32_t iRefresh, UIUtil& kBuilder) {
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadLayout(pcLayout, spLayout)) {
        return false;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spPanel = CreateSprDataFromLayout(spLayout, "Panel03", x, y);
    // The header node is checked before the window is made, so a layout without it fails early.
    if (!spPanel || !spLayout->GetObjectByName("JoinPlayerList") ||
        !RkWinSpr::Create(x - fx, y - fy, spPanel, pkParent, pcName, 0)) {
        return false;
    }
    NiSourceTexture* pkTheme = spPanel->GetTexture();
    // From here on the origin is the panel's own corner in the layout, not the parent's, so the
    // controls land relative to this window.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(x, y);
    RkWinBut* pkClose = kBuilder.CreateBut(iClose, "ClsNor01", "ClsClick01", "ClsOver01", nullptr, pkTheme);
    RkWinBut* pkRefresh = kBuilder.CreateBut(iRefresh, "BtnNor", "BtnClick", "BtnOver", nullptr, pkTheme);
    m_pkHeader = kBuilder.CreateTextAtNode("JoinPlayerList", "", kListYellow, kListAlignTop);
    if (!pkClose || !pkRefresh || !m_pkHeader) {
        return false;
    }
    m_pkHeader->Enable(false);
    pkRefresh->SetTooltipWin(GetSharedTooltipWin());
    pkRefresh->SetTooltipText(ListText2(kRefreshTip));
    kBuilder.CreateCaption(pkRefresh, ListText2(kRefreshLabel), kListWhite, kListAlignCentre);
    pkLayout = spLayout;
    // The layout lives on in the builder while the window is made; the caller's builder
    // keeps it.
    return true;
}

SlideListWin* KingdomQuestListBase::MakeParticipantList(UIUtil& kBuilder, const char* pcBox,
                                                        const char* pcNumber,
                                                        const char* const (&apcColumns)[3],
                                                        std::int32_t iRowCommand,
                                                        std::int32_t iBarCommand,
                                                        const char* pcSlider) {
    NiNode* pkLayout = kBuilder.GetLayout();
    std::int32_t ox = 0, oy = 0;
    kBuilder.GetOrigin(ox, oy);
    const std::string kNumber(pcNumber);
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    // The number is a suffix on the node names: "02" gives ColumnBarNor02, ColumnBarClick02 and
    // ColumnBarOver02.
    pkRow->m_kNames = {"ColumnBarNor" + kNumber, "ColumnBarClick" + kNumber, "ColumnBarOver" + kNumber};
    for (const char* pcColumn : apcColumns) {
        if (!pkLayout->GetObjectByName(pcColumn)) {
            return nullptr;
        }
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {pcColumn};
    }
    NiSourceTexture* pkTheme = GetSprData() ? GetSprData()->GetTexture() : nullptr;
    // The rows stand at the list's own top left.
    if (!kInfo.Resolve(pkTheme)) {
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, pcBox, x, y, pkTheme);
    SlideListWin* pkList = spBox ? SlideListWin::New(x - ox, y - oy, spBox, this, kInfo, kListRowGap, false) : nullptr;
    if (!pkList) {
        return nullptr;
    }
    pkList->SetAltSelectCommand(iRowCommand);
    pkList->SetRowTooltipWin(GetSharedTooltipWin());
    pkList->Refresh();
    // The nodes are renamed before the bar is made, because the bar is given the numbered names,
    // such as SlideBar_UpBtn02 for "02".
    RenameNumberedSlideBarNodes(pkLayout, pcNumber);
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, pcSlider, sx, sy);
    const std::string kTrack = "SlideBar" + kNumber;
    SlideBar* pkBar = spSlider ? SlideBar::New(pkLayout, kTrack.c_str(), ("SlideBar_UpBtn" + kNumber).c_str(),
                                               ("SlideBar_DnBtn" + kNumber).c_str(), spSlider, 0, this)
                               : nullptr;
    if (!pkBar) {
        return nullptr;
    }
    pkBar->SetCommandId(iBarCommand);
    // The bar finds its nodes in layout coordinates: bring it under the list's window.
    pkBar->SetPos(-ox, -oy);
    // ScrollTo and RefreshHeader find a list's bar through this pair; a list without an entry
    // would never follow its bar.
    m_kBars.push_back({pkList, pkBar});
    return pkList;
}

bool KingdomQuestListBase::MakeTitleButtons(UIUtil& kBuilder, std::int32_t iCommand, std::int32_t iCount) {
    NiSourceTexture* pkTheme = GetSprData() ? GetSprData()->GetTexture() : nullptr;
    for (std::int32_t i = 0; i < iCount; ++i) {
        char acPrefix[16] = {};
        // Numbering starts at 5: three buttons use Title05 to Title07, six go on to Title10.
        std::snprintf(acPrefix, sizeof(acPrefix), "Title%02d", 5 + i);
        RkWinBut* pkTitle = kBuilder.CreateButByPrefix(iCommand, acPrefix, pkTheme, 3);
        if (!pkTitle) {
            return false;
        }
        // The button carries its index from zero while the labels repeat every three, so index 4
        // carries the same label as index 1.
        pkTitle->SetCommandData(i);
        kBuilder.CreateCaption(pkTitle, ListText(kColumnLabels[i % 3]), kListWhite, kListAlignCentre);
    }
    return true;
}

bool KingdomQuestListBase::AddRecordRow(SlideListWin& kList, const std::uint8_t* pucRecord) {
    const std::string kName = ListRecordName(pucRecord);
    const std::string kOwn(AccountCharData::Instance().GetCharName());
    // The own name is cut to the record's 20 bytes, otherwise a longer one could never match.
    const bool bOwn = kName == kOwn.substr(0, kNameBytes);
    const std::int32_t iRow = bOwn ? kList.InsertRowAtTop("") : kList.AddRow("");
    // Without a row no cell is written, but the caller still learns whether the record was its own
    // character.
    if (iRow < 0) {
        return bOwn;
    }
    const std::string kLevel = std::to_string(pucRecord[kLevelAt]);
    const std::string kClass(GetClassNameText(pucRecord[kClassAt]));
    // Cell 2 must remain the name, because ChooseFrom and HasPlayer read it back from there.
    kList.SetCellText(iRow, 0, kLevel.c_str());
    kList.SetCellText(iRow, 1, kClass.c_str());
    kList.SetCellText(iRow, 2, kName.c_str());
    kList.SetRowColor(iRow, 255, 255, 255);
    kList.SetRowCellValue(iRow, 1);
    kList.SetRowTooltipText(iRow, ListText2(kRowTip));
    return bOwn;
}

void KingdomQuestListBase::SortColumn(SlideListWin& kList, std::uint32_t uiColumn, bool& bDescending) {
    // Column 0 holds levels and is compared as numbers; as text, "10" would sort before "9".
    kList.SortByColumn(uiColumn, bDescending, uiColumn == 0);
    kList.Refresh();
    // The caller keeps the flag, so the next sort with the same flag runs the other way.
    bDescending = !bDescending;
}

void KingdomQuestListBase::ChooseFrom(SlideListWin& kList, std::int32_t iKind) {
    const char* pcName = kList.GetCellText(kList.GetSelectedRow(), 2);
    // Without a name nothing is sent, and the last chosen name stays as it was.
    if (!pcName || !*pcName) {
        return;
    }
    m_acChosenName.fill(0);
    // The buffer has 21 bytes and was just zeroed, so a full 20-byte copy still ends in a
    // terminator.
    std::strncpy(m_acChosenName.data(), pcName, kNameBytes);
    if (GameFrameWork* pkGame = Game()) {
        // The message carries a pointer into this object, not a copy of the name. The buffer must
        // therefore stay a member; a local one would be gone by the time a queued message is read.
        pkGame->QueueMessage(iKind, reinterpret_cast<std::intptr_t>(m_acChosenName.data()), 0);
    }
}

void KingdomQuestListBase::ScrollTo(SlideListWin* pkList, std::int32_t) {
    for (const ListBar& kBar : m_kBars) {
        if (kBar.m_pkList == pkList && pkList) {
            // The range is brought up to date before the position is read, and that position
            // becomes the first visible row. The list alone picks the bar, so the id is not
            // needed.
            kBar.m_pkBar->SetRange(pkList->GetScrollRange());
            pkList->SetFirstVisible(static_cast<std::uint32_t>(kBar.m_pkBar->GetScrollPos()));
            pkList->Refresh();
        }
    }
}

void KingdomQuestListBase::RefreshHeader() {
    const GameFrameWork* pkGame = Game();
    // With no game object found, the header reads as outside a quest.
    const bool bInside = pkGame && pkGame->GetFieldRule() == kListInsideKingdomQuest;
    if (m_pkHeader) {
        m_pkHeader->SetText(ListText2(bInside ? kHeaderInside : kHeaderOutside));
    }
    for (SlideListWin* pkList : Lists()) {
        if (pkList) {
            for (const ListBar& kBar : m_kBars) {
                if (kBar.m_pkList == pkList) {
                    kBar.m_pkBar->SetRange(pkList->GetScrollRange());
                }
            }
            pkList->Refresh();
        }
    }
}

std::int32_t KingdomQuestListBase::GetTargetQuest() const {
    const GameFrameWork* pkGame = Game();
    // The stored id is unsigned, so 0xFFFFFFFF comes out as -1, the same value as for a missing
    // game, and RequestList treats both as no quest.
    return pkGame ? static_cast<std::int32_t>(pkGame->GetKingdomQuests().m_uiPlayerListQuest) : -1;
}

void KingdomQuestListBase::RequestList() {
    const std::int32_t iQuest = GetTargetQuest();
    if (iQuest == -1) {
        Clear();
        return;
    }
    // Sending leaves the cooldown untouched; it starts when the answer arrives through
    // TakeMemberListAnswer.
    if (GameFrameWork* pkGame = Game(); pkGame && m_bCooldownReady) {
        pkGame->SendKQMemberListReq(static_cast<std::uint32_t>(iQuest));
    }
}

void KingdomQuestListBase::AddMember(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // Shorter records are dropped, because the fields are read at fixed offsets up to byte 22 with
    // no further size check.
    if (pucRecord && uiSize >= kRecordSize) {
        AddPlayer(pucRecord);
    }
}

void KingdomQuestListBase::SetCooldownReady(bool bReady) {
    m_bCooldownReady = bReady;
    if (!bReady) {
        // The stamp is the time of the last Update, so it is on the same clock as the comparison
        // there.
        m_fCooldownStamp = m_fNow;
    }
}

bool KingdomQuestListBase::HasPlayer(const char* pcName) const {
    if (!pcName) {
        return false;
    }
    for (const SlideListWin* pkList : Lists()) {
        // The null test sits in the loop condition, so a list that was not made counts as having
        // no rows.
        for (std::int32_t i = 0; pkList && i < pkList->GetRowCount(); ++i) {
            const char* pcCell = pkList->GetCellText(i, 2);
            if (pcCell && std::strcmp(pcCell, pcName) == 0) {
                return true;
            }
        }
    }
    return false;
}

void KingdomQuestListBase::Update(float fTime) {
    m_fNow = fTime;
    // With a stamp of 100 and a table value of 10, the first Update at 110 or later makes the list
    // ready again. The table is read each time while waiting.
    if (!m_bCooldownReady &&
        static_cast<float>(SingleDataTable::GetValue("KQPlayerList_ResetListCoolTime")) <= fTime - m_fCooldownStamp) {
        m_bCooldownReady = true;
    }
    RkWinSpr::Update(fTime);
}

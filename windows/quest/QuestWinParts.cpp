/*
 * Supplies quest windows with their texts, list and bar controls, kind styling, target lookup and
 * description rows. FillQuestDescription is the main path: it empties a list, then adds title,
 * start NPC, goals, visits and story text in that order, using AppendQuestDialogText for the long
 * texts. Rows that name a target are reported through an optional callback with their row index. A
 * target id can be turned into a place by FindQuestTargetPlace, which StartQuestAutoRun uses to
 * begin navigation. The id 0xFFFF stands for no target throughout.
 */
#include "windows/quest/QuestWinParts.h"

#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/QuestInfoRow.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "game/MapNavigator.h"
#include "ui/ColumnBut.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkSprData.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/QuestHelperMgr.h"
#include "ui/RkFont.h"
#include "windows/quest/CClientQuest.h"
#include "world/FieldScene.h"

#include <set>

#include <cstring>

namespace {

constexpr std::int32_t kQuestPartsRowGap = 1;
// The map name fills bytes 4 to 15, then come x at 16 and y at 20, four bytes each, so a usable
// row holds at least 24 bytes.
constexpr std::size_t kQuestPlaceMapAt = 4;
constexpr std::size_t kQuestPlaceMapBytes = 12;
constexpr std::size_t kQuestPlaceXAt = 16;
constexpr std::size_t kQuestPlaceYAt = 20;

// Turns a null text into an empty one, because callers build std::string from the result, which a
// null pointer would break.
const char* QuestPartsText(const char* pcText) {
    return pcText ? pcText : "";
}

std::string QuestPlaceMap(const DataRow& kPlace) {
    return std::string(kPlace.Text(kQuestPlaceMapAt, kQuestPlaceMapBytes));
}

} // namespace

const char* QuestText1(std::uint32_t uiId) {
    return QuestPartsText(TextData::GetText(uiId));
}

const char* QuestText2(std::uint32_t uiId) {
    return QuestPartsText(TextData2::GetText(uiId));
}

const char* QuestText3(std::uint32_t uiId) {
    return QuestPartsText(TextData3::GetText(uiId));
}

// Colour, suffix and icon are three separate switches over the same kind. Kind 7 shares its colour
// and icon with 6 but its suffix with 5. A kind added to none of them gets yellow, no suffix and
// no icon.
QuestColour QuestKindColour(std::int32_t iKind) {
    switch (iKind) {
    case 6:
    case 7:
        return {255, 0, 255};
    case 9:
        return {252, 129, 236};
    case 10:
        return {68, 255, 142};
    default:
        return {255, 255, 0};
    }
}

std::string QuestKindSuffix(std::int32_t iKind) {
    switch (iKind) {
    case 5:
    case 7:
        return QuestText2(0x3C468CBB);
    case 8:
        return QuestText2(0x334635AB);
    case 9:
        return QuestText2(0x2B4D79B6);
    default:
        return {};
    }
}

QuestIcon QuestKindIcon(std::int32_t iKind, bool bDaily) {
    switch (iKind) {
    case 1:
    case 6:
    case 7:
        return {1, 0x8D9AE3ED};
    case 2:
        return {2, 0x89EBF3E5};
    case 3:
        return {3, 0x93EEEEE9};
    case 4:
    case 9:
        return {4, 0x85EBEFE5};
    case 10:
        return bDaily ? QuestIcon{5, 0xE4E5E4E9} : QuestIcon{};
    // Listed by number, not left to the default, so that an unknown kind gets slot -1 instead of
    // the normal icon.
    case 0:
    case 5:
    case 8:
        return {0, 0xD8E4EDF6};
    default:
        return {};
    }
}

// Either byte is enough on its own: a start item flag of 1 returns true even when the listing byte
// is set.
bool IsQuestKeptFromOffers(const QuestInfoRow& row) {
    return row.U8(kStartItemFlagAt) == 1 || row.U8(kListingByteAt) == 0;
}

// Describes the list as one row item holding the bar frames plus one item per column, then
// resolves that against the layout. Callers must handle null, which comes back for a missing
// column, a failed resolve or a missing box.
SlideListWin* MakeQuestList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcBox,
                            std::initializer_list<const char*> kBar, std::initializer_list<const char*> kColumns,
                            NiSourceTexture* pkTheme) {
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    pkRow->m_kNames.assign(kBar.begin(), kBar.end());
    for (const char* pcColumn : kColumns) {
        if (!pkLayout->GetObjectByName(pcColumn)) {
            return nullptr;
        }
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {pcColumn};
    }
    // The negated corner shifts the parts into the parent's coordinates, as the subtraction does
    // for the box: with the frame at (100, 50), a box at (130, 90) lands at (30, 40).
    kInfo.m_iOriginX = -fx;
    kInfo.m_iOriginY = -fy;
    if (!kInfo.Resolve(pkTheme)) {
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, pcBox, x, y, pkTheme);
    return spBox ? SlideListWin::New(x - fx, y - fy, spBox, pkParent, kInfo, kQuestPartsRowGap, false) : nullptr;
}

SlideBar* MakeQuestBar(NiNode* pkLayout, RkWin* pkParent, const char* pcTrack, const char* pcUp, const char* pcDown,
                       std::int32_t iCommand) {
    std::int32_t x = 0, y = 0;
    // The slider's node name is fixed here while the track and button names come from the caller,
    // so the layout must have a node of exactly this name or no bar is made.
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", x, y);
    SlideBar* pkBar = spSlider ? SlideBar::New(pkLayout, pcTrack, pcUp, pcDown, spSlider, 0, pkParent) : nullptr;
    if (pkBar) {
        // The parent tells this bar's messages apart by this id; QuestStartItemWin passes
        // CMD_SCROLL and handles it in its OnCommand.
        pkBar->SetCommandId(iCommand);
    }
    return pkBar;
}

RkWinSpr* MakeHiddenQuestSprite(UIUtil& kBuilder, const char* pcNode, NiSourceTexture* pkTheme) {
    // The node is looked up first, so CreateSpr is not called for a part the layout lacks.
    RkWinSpr* pkSprite = kBuilder.GetLayout() && kBuilder.GetLayout()->GetObjectByName(pcNode)
                             ? kBuilder.CreateSpr(pcNode, pkTheme)
                             : nullptr;
    if (pkSprite) {
        pkSprite->Show(false);
        pkSprite->Enable(false);
    }
    return pkSprite;
}

DataRow FindQuestTargetPlace(std::uint16_t usTarget) {
    if (usTarget == 0xFFFF) {
        return {};
    }
    const std::uint32_t uiIndex = FindMobCoordinateIndex(usTarget);
    // An index at or past the count means the target has no row, and an empty DataRow is returned
    // instead of reading beyond the table.
    return uiIndex < GetMobCoordinateCount() ? GetMobCoordinateRow(uiIndex) : DataRow();
}

void StartQuestAutoRun(std::uint16_t usTarget) {
    const DataRow kPlace = FindQuestTargetPlace(usTarget);
    const MapNavigatorPtr spNavigator = GetMapNavigator();
    // The size test covers the last field read, the four bytes of y at 20, so a shorter row is
    // refused before any coordinate is taken from it.
    if (!kPlace || kPlace.Size() < kQuestPlaceYAt + 4 || !spNavigator || !g_pkMainChar) {
        return;
    }
    const NiPoint3 kTarget(static_cast<float>(kPlace.U32(kQuestPlaceXAt)), static_cast<float>(kPlace.U32(kQuestPlaceYAt)),
                           0.0f);
    NiPoint3 kHere;
    g_pkMainChar->GetPosition(kHere);
    // Both map names are held in local strings so that the pointers passed to StartNavigation stay
    // valid during the call.
    const std::string kCurrent(FieldScene::Instance().GetMapName());
    const std::string kTargetMap = QuestPlaceMap(kPlace);
    spNavigator->StartNavigation(kHere, kTarget, kCurrent.c_str(), kTargetMap.c_str(), usTarget);
}

namespace {

constexpr std::uint32_t kQuestDescTitleHeading = 0x9AF8F4FF;
constexpr std::uint32_t kQuestDescStartNpcHeading2 = 0xEAF7DC4C;
constexpr std::uint32_t kQuestDescStartNpcText2 = 0x346578AA;
constexpr std::uint32_t kQuestDescGoalHeading = 0x7A95849C;
constexpr std::uint32_t kQuestDescKindTwoText = 0x3C497E96;
constexpr std::uint32_t kQuestDescKindThreeText = 0x8DECE4E2;
constexpr std::uint32_t kQuestDescPositionText = 0x39323D31;
constexpr std::uint32_t kQuestDescVisitText = 0xEE023049;
constexpr std::uint32_t kQuestDescTextHeading = 0xEEE74F4D;
constexpr std::size_t kQuestDescTextAt = 12;
constexpr int kQuestDescAlignLeft = 4;
constexpr float kQuestDescWidthShare = 1.05f;
constexpr std::uint16_t kQuestDescNoTarget = 0xFFFF;

std::string QuestDescMobName(std::uint16_t usMob) {
    return std::string(GetMobInfo(usMob).GetDisplayName());
}

std::string QuestDescHeading(const char* pcText) {
    return FormatChecked("<%s>", {pcText});
}

// The monster whose drop entry gives the item; none when no entry names it.
std::uint16_t QuestDescDropper(const QuestInfoRow& row, std::uint16_t usItem) {
    // The first entry for the item wins, and an entry whose first byte is 0 ends the list early.
    // Within an entry the item is a 32-bit value at byte 12 and the monster a 16-bit id at byte 4.
    for (std::size_t i = 0; i < QuestHelperMgr::DropCount(row); ++i) {
        const std::uint8_t* pucDrop = row.Data() + QuestHelperMgr::kDropsAt + i * QuestHelperMgr::kDropBytes;
        if (pucDrop[0] == 0) {
            break;
        }
        if (GetU32(pucDrop + 12) == usItem) {
            return GetU16(pucDrop + 4);
        }
    }
    return kQuestDescNoTarget;
}

} // namespace

// The list is emptied before the quest manager is checked, so without a manager the old text goes
// and the list stays empty.
void FillQuestDescription(SlideListWin& kList, const QuestInfoRow& row, const QuestDescOptions& kOptions) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    kList.RemoveAllRows();
    if (!pkQuests) {
        return;
    }
    const auto addRow = [&kList](const std::string& kText) { return kList.AddRow(kText.c_str()); };
    const auto target = [&kOptions](std::int32_t iRow, std::uint16_t usTarget, QuestDescTarget eKind) {
        if (kOptions.m_kTargetRow) {
            kOptions.m_kTargetRow(iRow, usTarget, eKind);
        }
    };
    // More than spacing: after the emptying this becomes row 0, whose cell supplies the font that
    // AppendQuestDialogText measures with.
    addRow("");
    addRow(QuestDescHeading(QuestText1(kQuestDescTitleHeading)));
    AppendQuestDialogText(kList, row.GetNameDialogId(), nullptr);
    addRow("");
    if (kOptions.m_kBeforeStartNpc) {
        kOptions.m_kBeforeStartNpc();
    }
    // Both must hold: the caller asks for the block, and the row's byte does not say that the
    // quest is accepted without an NPC.
    if (kOptions.m_bStartNpc && row.U8(kAcceptWithoutNpcAt) == 0) {
        kList.SetRowColor(addRow(QuestDescHeading(QuestText2(kQuestDescStartNpcHeading2))), 255, 255, 0);
        const std::int32_t iNpcRow = addRow(std::string(QuestText2(kQuestDescStartNpcText2)) +
                                            FormatChecked("   %s", {QuestDescMobName(row.GetStartNpc()).c_str()}));
        kList.SetRowColor(iNpcRow, 255, 255, 0);
        target(iNpcRow, row.GetStartNpc(), QuestDescTarget::StartNpc);
        addRow("");
    }
    addRow(QuestDescHeading(QuestText1(kQuestDescGoalHeading)));
    if (row.GetLevelGoalSwitch() != 0) {
        addRow(FormatChecked("Level : %d", {static_cast<int>(row.GetGoalLevel())}));
    }
    // May be null when the quest has no record; the kill counters then read 0.
    const QuestRecord* pkRecord = pkQuests->FindQuestRecord(row.GetQuestId());
    std::set<std::uint16_t> kVisits;
    // The first unused slot ends the goals, so they must be stored without gaps. The item goals
    // below follow the same rule.
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount && row.GetGoalUsed(j) != 0; ++j) {
        const std::uint16_t usTarget = row.GetGoalTarget(j);
        std::string kText;
        switch (row.GetGoalKind(j)) {
        case 0:
            // Visit goals get no row of their own; they are gathered for the single row below. The
            // set sorts them and drops repeats: targets 30, 12, 30 become 12, 30.
            kVisits.insert(usTarget);
            continue;
        case 1: {
            const int iCounter = kOptions.m_bCounters && pkRecord ? pkRecord->GetGoalCounter(j) : 0;
            // Goal entries are 8 bytes apart, so the selector byte for j = 2 is at 0x72.
            const std::string kName = CClientQuest::MobNameBySelector(usTarget, row.U8(0x62 + 8 * j));
            kText = FormatChecked("%s %d/%d", {kName.c_str(), iCounter, static_cast<int>(row.GetGoalCount(j))});
            break;
        }
        case 2:
        case 3:
            kText = FormatChecked(QuestText1(row.GetGoalKind(j) == 2 ? kQuestDescKindTwoText : kQuestDescKindThreeText),
                                  {"", QuestDescMobName(usTarget).c_str()});
            break;
        default:
            continue;
        }
        target(addRow(kText), usTarget, QuestDescTarget::Goal);
    }
    for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount && row.GetItemGoalUsed(j) != 0; ++j) {
        const std::uint16_t usItem = row.GetItemGoalItem(j);
        const std::string kName(GetItemInfo(usItem).GetName());
        // The amount held is counted in the item container, not read from the quest record, so
        // m_bCounters has no effect on it.
        const std::int32_t iItemRow =
            addRow(FormatChecked("%s %d/%d", {kName.c_str(), ItemContainer::Instance().CountItemsById(usItem),
                                              static_cast<int>(row.GetItemGoalCount(j))}));
        const std::uint16_t usDropper = QuestDescDropper(row, usItem);
        // A dropper is reported only if it has a place to go to; one without a coordinate row
        // counts as no target.
        target(iItemRow, FindQuestTargetPlace(usDropper) ? usDropper : kQuestDescNoTarget, QuestDescTarget::Item);
    }
    if (row.GetLocationGoalSwitch() != 0) {
        addRow(FormatChecked(QuestText1(kQuestDescPositionText), {""}));
    }
    std::string kVisitRow = QuestText1(kQuestDescVisitText);
    for (std::uint16_t usNpc : kVisits) {
        kVisitRow += FormatChecked("   %s", {QuestDescMobName(usNpc).c_str()});
    }
    // This row is added even when there is nobody to visit, then with 0xFFFF. With several NPCs
    // the target is the lowest id, the first in the set.
    target(addRow(kVisitRow), kVisits.empty() ? kQuestDescNoTarget : *kVisits.begin(), QuestDescTarget::Visit);
    addRow("");
    addRow(QuestDescHeading(QuestText1(kQuestDescTextHeading)));
    AppendQuestDialogText(kList, row.U32(kQuestDescTextAt), nullptr);
    addRow("");
    // Runs once the text rows are in; the rows added after it are blank, so their alignment does
    // not show.
    kList.SetAlignAll(kQuestDescAlignLeft);
    for (std::int32_t i = 0; i < kOptions.m_iTrailingRows; ++i) {
        addRow("");
    }
}

// Adds rows at the end and leaves the existing ones alone. Without a quest manager or a font to
// measure with, it adds nothing.
void AppendQuestDialogText(SlideListWin& kList, std::uint32_t uiDialog, const char* pcPrefix) {
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    // The first cell's font measures the lines.
    ColumnBut* pkFirstRow = kList.GetRowControlCount() != 0 ? kList.GetRowControl(0) : nullptr;
    RkWinAbbreviateText* pkCell = pkFirstRow ? pkFirstRow->GetColumnText(0) : nullptr;
    RkFont* pkFont = pkCell ? pkCell->GetFont() : kList.GetFont();
    if (!pkQuests || !pkFont) {
        return;
    }
    // Each run between line feeds is broken into the lines that fit.
    const std::string kText(pkQuests->GetQuestInfoTable()->FindDialogText(uiDialog));
    // Wraps a little short of the list's full width: a list 420 wide breaks its lines at 400.
    const int iWidth = static_cast<int>(static_cast<float>(kList.GetWidth()) / kQuestDescWidthShare);
    const char* pcLine = kText.c_str();
    const char* pcEnd = pcLine + kText.size();
    while (pcLine < pcEnd) {
        const char* pcNext = pkFont->FindLineEnd(pcLine, iWidth, false);
        // Takes the rest of the text as one line when no break is found, or when the break would
        // not move forward or lies past the end. Each pass therefore advances, and the loop must
        // end.
        if (!pcNext || pcNext <= pcLine || pcNext > pcEnd) {
            pcNext = pcEnd;
        }
        std::string kLine(pcLine, pcNext);
        // Line ends are cut from the row's text but still count as consumed, so a run holding only
        // a line feed becomes a blank row.
        while (!kLine.empty() && (kLine.back() == '\n' || kLine.back() == '\r')) {
            kLine.pop_back();
        }
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for AddRow to read it.
        kList.AddRow(pcPrefix ? (std::string(pcPrefix) + kLine).c_str() : kLine.c_str());
        pcLine = pcNext;
    }
}

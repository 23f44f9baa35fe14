// The full map's tracked quests: the quest list beside the map (each quest's title with
// its number ball, then its lines), a numbered mark at each quest target of the shown map
// with the monster's area, and the quest window's way to the map of a quest. Marks and
// list are rebuilt as a whole when the map opens or another map is shown; choosing a line
// shows that line's target alone.

#include "windows/system/FullMapWin.h"

#include "data/TextData.h"
#include "platform/Cp949.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"
#include "windows/system/MiniMapMarkWin.h"
#include "windows/system/QuestMapSource.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t kQuestListTip2 = 0xEDF9B63E;
constexpr std::uint32_t kAreaTexture = 21;
constexpr std::int32_t kQuestListFont = 9;
constexpr std::int32_t kQuestListShift = 25;
constexpr std::int32_t kQuestListAlign = 4;
// The title and line texts go to column 1; PlaceQuestNumbers sets the number balls by the cells of
// column 0.
constexpr std::uint32_t kQuestTextColumn = 1;
// A list row that names no target.
constexpr std::int32_t kNoRowValue = -1;
// Scale from world units to map units, divided by the transform's m_fK and multiplied by its axis
// scale when area sizes are worked out. With all of those at 1, a range of 5000 becomes 100
// pixels.
constexpr float kQuestWorldToMap = 0.02f;
// The place row's fields.
constexpr std::size_t kPlaceMobAt = 2;
constexpr std::size_t kPlaceMapAt = 4;
constexpr std::size_t kPlaceMapBytes = 12;
constexpr std::size_t kPlaceXAt = 16;
constexpr std::size_t kPlaceYAt = 20;
constexpr std::size_t kPlaceRangeXAt = 24;
constexpr std::size_t kPlaceRangeYAt = 28;
constexpr std::size_t kPlaceRadiusAt = 32;
// End of the last field, 32 + 4. HasPlace checks this length once, so the readers of single fields
// need no check of their own.
constexpr std::size_t kPlaceBytes = 36;

// The source comes from a hook that may not be set, and the hook may itself answer null; callers
// treat both as no quest data.
QuestMapSource* FullMapQuestSource() {
    const auto& source = GetMapMarkHooks().m_kQuestSource;
    return source ? source() : nullptr;
}

std::uint16_t PlaceMob(const DataRow& kPlace) {
    return kPlace.U16(kPlaceMobAt);
}

std::string PlaceMap(const DataRow& kPlace) {
    return std::string(kPlace.Text(kPlaceMapAt, kPlaceMapBytes));
}

// Has to hold before PlaceMob, PlaceMap or a direct field read is used on a target; the callers
// put it first in their conditions for that reason.
bool HasPlace(const QuestMapTarget& kTarget) {
    return kTarget.m_kPlace && kTarget.m_kPlace.Has(0, kPlaceBytes);
}

// A map distance in pixels, held to what a window's size holds; at least the minimum.
std::int32_t AreaSide(double dPixels) {
    constexpr double kLargest = FullMapWin::kPictureSize * 4.0;
    // A transform with m_fK at 0 makes the size infinite or NaN, and converting such a value to an
    // integer is undefined, so it becomes the minimum size instead.
    if (!std::isfinite(dPixels)) {
        return FullMapWin::kAreaMinSize;
    }
    return static_cast<std::int32_t>(std::clamp(dPixels, double{FullMapWin::kAreaMinSize}, kLargest));
}

// Passes missing picture data on as a null sprite, so the arrays filled from it may have gaps and
// their users test each entry.
RkWinSpr* HiddenSprite(RkSprData* pkData, RkWin* pkParent) {
    RkWinSpr* pkSprite = pkData ? RkWinSpr::New(0, 0, pkData, pkParent, nullptr, 0) : nullptr;
    if (pkSprite) {
        pkSprite->Enable(false);
        pkSprite->Show(false);
    }
    return pkSprite;
}

// A point far off the map stays far off, within what whole-pixel places hold.
float HeldPixel(float v) {
    constexpr float kFar = 100000.0f;
    // The finite test stands before the clamp because clamp lets a NaN through, and the result is
    // later cast to an integer.
    return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : kFar;
}

} // namespace

// Shortens a text without splitting a two-byte character. With a limit of 5, "Wolf" stays whole,
// while "Slime" already reaches the limit and becomes "Slime...". The limit counts bytes before
// the dots, and a limit of 0 turns every text into "...".
std::string FullMapWin::CutText(std::string_view kText, std::size_t uiBytes) {
    if (kText.size() < uiBytes) {
        return std::string(kText);
    }
    std::string kCut;
    for (std::size_t i = 0; i < kText.size() && kCut.size() < uiBytes;) {
        if (platform::IsCp949Lead(kText[i])) {
            if (i + 1 >= kText.size()) {
                break; // a lead byte without its pair is no character
            }
            // Both bytes go in together, so the cut may pass the limit by one: four single bytes
            // and then a pair make 6 bytes under a limit of 5.
            kCut.append(kText.substr(i, 2));
            i += 2;
        } else {
            kCut += kText[i++];
        }
    }
    return kCut + "...";
}

// ---- creation -------------------------------------------------------------------------------

void FullMapWin::BuildQuestList(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, NiSourceTexture* pkTheme) {
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    const auto makePanel = [&](const char* pcNode) {
        // The layout is asked for the node first; a layout without it leaves the member null,
        // which ShowQuestList accepts.
        RkWinSpr* pkPanel = pkLayout->GetObjectByName(pcNode) ? kBuilder.CreateSpr(pcNode, nullptr) : nullptr;
        if (pkPanel) {
            pkPanel->Show(false);
            pkPanel->Enable(false);
        }
        return pkPanel;
    };
    m_pkPanel03 = makePanel("Panel03");
    m_pkPanel04 = makePanel("Panel04");
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    pkRow->m_kNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"};
    // The order matters: Column03 comes first and Column01 second, matching text in column 1 and
    // number balls placed by column 0.
    for (const char* pcColumn : {"Column03", "Column01"}) {
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {pcColumn};
    }
    // Layout places are relative to the screen layout while children are relative to this window,
    // so the window's origin is taken off, as in x - fx for the list and -fx for the slide bar.
    kInfo.m_iOriginX = -fx;
    kInfo.m_iOriginY = -fy;
    std::int32_t x = 0, y = 0;
    // The list is made only when both column nodes exist and the row pictures resolve; otherwise
    // m_pkQuestList stays null, and the methods that use it test for that.
    if (pkLayout->GetObjectByName("Column01") && pkLayout->GetObjectByName("Column03") && kInfo.Resolve(pkTheme)) {
        // This call also sets x and y, which the next statement uses as the list's place, so the
        // two must stay in this order.
        if (RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, "SubText01", x, y, pkTheme)) {
            m_pkQuestList = SlideListWin::NewWithFont(x - fx + kQuestListShift, y - fy, spBox, this,
                                                      GetFontByIndex(kQuestListFont), kInfo, 0, false);
        }
    }
    if (m_pkQuestList) {
        m_pkQuestList->SetSelectCommand(CMD_QUEST_ROW);
        // Everything built here starts hidden and disabled; ShowQuestList decides later what
        // appears.
        m_pkQuestList->Enable(false);
        m_pkQuestList->Show(false);
    }
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", x, y);
    m_pkQuestBar = spSlider && pkLayout->GetObjectByName("SlideBar")
                       ? SlideBar::New(pkLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0, this)
                       : nullptr;
    if (m_pkQuestBar) {
        m_pkQuestBar->SetPos(-fx, -fy);
        m_pkQuestBar->SetCommandId(CMD_QUEST_LIST_SCROLL);
        m_pkQuestBar->Show(false);
    }
    const char* pcTip = TextData2::GetText(kQuestListTip2);
    if (pkLayout->GetObjectByName("ExBtn_R_Nor")) {
        // The open and close buttons carry the same command. ShowQuestList keeps just one of them
        // visible and enabled, so the command works as a toggle.
        m_pkQuestListOpen = kBuilder.CreateBut(CMD_QUEST_LIST, "ExBtn_R_Nor", "ExBtn_R_Click", "ExBtn_R_Over", nullptr, nullptr);
    }
    if (pkLayout->GetObjectByName("ExBtn_R_Nor01")) {
        m_pkQuestListClose =
            kBuilder.CreateBut(CMD_QUEST_LIST, "ExBtn_R_Nor01", "ExBtn_R_Click01", "ExBtn_R_Over01", nullptr, nullptr);
    }
    for (RkWinBut* pkButton : {m_pkQuestListOpen, m_pkQuestListClose}) {
        if (pkButton) {
            if (pcTip) {
                pkButton->SetTooltipText(pcTip);
            }
            pkButton->Show(false);
            pkButton->Enable(false);
        }
    }
    m_spQuestBall = CreateSprDataFromLayout(pkLayout, "QuestListNumBall", x, y);
    char acName[32];
    for (int i = 0; i < kQuestNumberCount; ++i) {
        // Layout names count from 01 while the arrays count from 0: index 0 loads
        // "QuestListNum01".
        std::snprintf(acName, sizeof(acName), "QuestListNum%02d", i + 1);
        m_aspQuestNumbers[static_cast<std::size_t>(i)] = CreateSprDataFromLayout(pkLayout, acName, x, y);
        // The balls all share one picture, which is fine because they are never resized or changed
        // one by one here.
        m_apListBalls[static_cast<std::size_t>(i)] = HiddenSprite(m_spQuestBall, this);
        // Each list number has its own copy of the picture.
        RkSprDataPtr spNumber = CreateSprDataFromLayout(pkLayout, acName, x, y);
        m_apListNumbers[static_cast<std::size_t>(i)] = HiddenSprite(spNumber, this);
    }
    // Each area stretches a picture of its own.
    if (NiSourceTexture* pkAreaTexture = GetInterfaceTexture(kAreaTexture);
        pkAreaTexture && pkLayout->GetObjectByName("MobRange")) {
        // Without the texture or the node the vector stays empty, and RebuildQuestMarks then makes
        // number marks but no areas.
        m_kAreaPictures.reserve(kAreaPictureCount);
        for (int i = 0; i < kAreaPictureCount; ++i) {
            m_kAreaPictures.push_back(CreateSprDataFromLayout(pkLayout, "MobRange", x, y, pkAreaTexture));
        }
    }
}

// ---- the marks ------------------------------------------------------------------------------

void FullMapWin::ClearQuestMarks() {
    // The numbers are windows of their own beside the marks, so they are detached and destroyed
    // separately. All three lists are emptied, since their pointers are dead afterwards.
    for (RkWinSpr* pkNumber : m_kQuestMarkNumbers) {
        if (NiNode* pkParent = pkNumber->GetParent()) {
            pkParent->DetachChild(pkNumber);
        }
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Destroy(pkNumber);
        }
    }
    m_kQuestMarkNumbers.clear();
    for (QuestHelperMarkWin* pkMark : m_kQuestMarks) {
        DestroyMark(pkMark);
    }
    m_kQuestMarks.clear();
    for (MobAreaMarkWin* pkMark : m_kAreaMarks) {
        DestroyMark(pkMark);
    }
    m_kAreaMarks.clear();
}

// Throws the old marks away and walks the source's targets in order, making a numbered mark for
// each new quest and monster pair and an area for each target. The walk compares a target only
// with the one before it, so it relies on the targets of one quest standing together.
void FullMapWin::RebuildQuestMarks() {
    ClearQuestMarks();
    QuestMapSource* pkSource = FullMapQuestSource();
    if (!pkSource || !m_pkMapArea) {
        // FillQuestList clears the rows before it asks for the source, so this leaves an empty
        // list and not the rows of an earlier map.
        FillQuestList();
        ShowQuestList(false);
        return;
    }
    pkSource->ForgetHoveredMob();
    std::vector<QuestMapTarget> kTargets;
    pkSource->GetTargets(kTargets);
    std::int32_t iLastQuest = -1;
    std::int32_t iLastMob = -1;
    std::size_t uiNumber = 0;
    std::size_t uiCounted = 0;
    // The common part of the size calculation; the axis scales are applied per side below.
    const double dToPixels = kQuestWorldToMap / static_cast<double>(m_kTransform.m_fK);
    for (const QuestMapTarget& kTarget : kTargets) {
        // A target without a full place row, one that is left off, or one on another map is
        // skipped and uses up neither a number nor an area picture.
        if (!HasPlace(kTarget) || kTarget.m_bLeftOff || PlaceMap(kTarget.m_kPlace) != m_kShownMap) {
            continue;
        }
        const DataRow& kPlace = kTarget.m_kPlace;
        const std::uint16_t usMob = PlaceMob(kPlace);
        const auto fx = static_cast<float>(kPlace.U32(kPlaceXAt));
        const auto fy = static_cast<float>(kPlace.U32(kPlaceYAt));
        if (kTarget.m_usQuest != iLastQuest || usMob != iLastMob) {
            // Every target of one quest shows the quest's number.
            if (kTarget.m_usQuest == iLastQuest && uiNumber > 0) {
                // Steps back to the number just used. Quest A with monsters 1 and 2 and then quest
                // B with monster 3 take the indices 0, 0 and 1.
                --uiNumber;
            }
            // Past the prepared numbers a target gets no mark (each mark has its number).
            QuestHelperMarkWin* pkMark =
                uiNumber < m_aspQuestNumbers.size() && m_aspQuestNumbers[uiNumber]
                    ? QuestHelperMarkWin::New(0.0f, 0.0f, m_spQuestBall, m_pkMapArea, MarkSprite("AutoRunTarget"))
                    : nullptr;
            RkWinSpr* pkNumber =
                pkMark ? RkWinSpr::New(0, 0, m_aspQuestNumbers[uiNumber], m_pkMapArea, nullptr, 0) : nullptr;
            // Mark and number are kept together or not at all, so that the same index in both
            // lists means the same target; PlaceQuestMarks pairs them that way.
            if (pkMark && pkNumber) {
                pkMark->SetQuest(kTarget.m_usQuest);
                pkMark->SetMob(usMob);
                pkMark->SetPoint(fx, fy);
                pkMark->Show(false);
                const std::string kTip = pkSource->GetTargetText(kTarget.m_usQuest, usMob);
                if (RkWinSpr* pkSprite = pkMark->GetSprite(); pkSprite && !kTip.empty()) {
                    pkSprite->SetTooltipText(kTip.c_str());
                }
                m_kQuestMarks.push_back(pkMark);
                pkNumber->Enable(false);
                pkNumber->Show(true);
                m_kQuestMarkNumbers.push_back(pkNumber);
                ++uiNumber;
            } else {
                DestroyMark(pkMark);
            }
            // Remembered even when no mark was made, so further targets of the same quest and
            // monster add areas without trying for a mark again.
            iLastQuest = kTarget.m_usQuest;
            iLastMob = usMob;
        }
        // The picture is chosen by the count of targets handled so far, so no two areas share one;
        // each is stretched to its own size.
        RkSprData* pkArea = uiCounted < m_kAreaPictures.size() ? m_kAreaPictures[uiCounted].Get() : nullptr;
        if (MobAreaMarkWin* pkMark = pkArea ? MobAreaMarkWin::New(0.0f, 0.0f, pkArea, m_pkMapArea) : nullptr) {
            pkMark->SetPoint(fx, fy);
            pkMark->SetMob(usMob);
            pkMark->SetQuest(kTarget.m_usQuest);
            pkMark->Show(false);
            pkMark->Enable(false);
            const double a = kPlace.U32(kPlaceRangeXAt) * dToPixels * m_kTransform.m_fSx;
            const double b = kPlace.U32(kPlaceRangeYAt) * dToPixels * m_kTransform.m_fSy;
            const double c = kPlace.U32(kPlaceRadiusAt) * dToPixels * m_kTransform.m_fSx;
            // With both ranges at 0 the radius field gives both sides. A radius of 1000 with m_fK
            // and m_fSx at 1 gives 1000 * 0.02 = 20, so 20 by 20 unless the minimum is larger. One
            // nonzero range is enough to use the two ranges.
            if (a == 0.0 && b == 0.0) {
                pkMark->SetAreaSize(AreaSide(c), AreaSide(c));
            } else {
                pkMark->SetAreaSize(AreaSide(a), AreaSide(b));
            }
            m_kAreaMarks.push_back(pkMark);
        }
        // Counts the targets on this map, not the areas made, so the walk ends after
        // kAreaPictureCount of them and uiCounted stays a valid picture index.
        if (++uiCounted >= static_cast<std::size_t>(kAreaPictureCount)) {
            break;
        }
    }
    FillQuestList();
    RefreshQuestList();
    // Comes after the filling because showing the list also places the number balls, which reads
    // the rows. Without a single mark the list stays closed.
    ShowQuestList(!m_kQuestMarks.empty());
    PlaceQuestMarks();
}

void FullMapWin::PlaceQuestMarks() {
    for (MobAreaMarkWin* pkMark : m_kAreaMarks) {
        float mx = 0.0f, my = 0.0f;
        WorldToMap(pkMark->GetPointX(), pkMark->GetPointY(), mx, my);
        const auto w = static_cast<float>(pkMark->GetWidth() / 2);
        const auto h = static_cast<float>(pkMark->GetHeight() / 2);
        // An area is centred on its point: one 40 pixels wide starts 20 to the left of it.
        pkMark->MoveTo(HeldPixel(mx) - w, HeldPixel(my) - h);
    }
    std::vector<std::pair<float, float>> kPlaced;
    // The shorter length guards the paired access by index.
    const std::size_t n = std::min(m_kQuestMarks.size(), m_kQuestMarkNumbers.size());
    for (std::size_t i = 0; i < n; ++i) {
        QuestHelperMarkWin* pkMark = m_kQuestMarks[i];
        RkWinSpr* pkNumber = m_kQuestMarkNumbers[i];
        float mx = 0.0f, my = 0.0f;
        WorldToMap(pkMark->GetPointX(), pkMark->GetPointY(), mx, my);
        mx = HeldPixel(mx);
        my = HeldPixel(my);
        // A mark on top of an earlier one moves to its right.
        for (const auto& [px, py] : kPlaced) {
            if (std::fabs(px - mx) < kQuestMarkSpacing && std::fabs(py - my) < kQuestMarkSpacing) {
                // Each shift is measured against the following earlier marks too. Three marks at x
                // 100 with a width of 20 end at 100, 120 and 140, because the third first moves to
                // 120 and then meets the second one there.
                mx = px + static_cast<float>(pkMark->GetWidth());
            }
        }
        pkMark->MoveTo(mx, my);
        // A fixed offset from the shifted place, so the number moves along with its ball.
        pkNumber->SetPos(static_cast<std::int32_t>(mx) - 5, static_cast<std::int32_t>(my) - 7);
        pkNumber->Enable(false);
        pkNumber->Show(true);
        kPlaced.emplace_back(mx, my);
        // Later marks draw above earlier ones.
        for (RkWin* pkWin : {static_cast<RkWin*>(pkMark), static_cast<RkWin*>(pkNumber)}) {
            m_pkMapArea->DetachChild(pkWin);
            m_pkMapArea->AttachChildWin(pkWin);
        }
    }
    // Has to stay last, as every attach above put a quest mark over the player's own marks.
    RaiseMainCharMarks();
}

void FullMapWin::ShowQuestTargetMarks(std::uint16_t usQuest, std::uint16_t usMob) {
    for (MobAreaMarkWin* pkMark : m_kAreaMarks) {
        pkMark->Show(pkMark->GetQuest() == usQuest && pkMark->GetMob() == usMob);
    }
    for (QuestHelperMarkWin* pkMark : m_kQuestMarks) {
        pkMark->Show(pkMark->GetQuest() == usQuest && pkMark->GetMob() == usMob);
    }
}

void FullMapWin::ShowQuestOnMap(std::uint16_t usQuest) {
    FieldScene& kScene = FieldScene::Instance();
    // The current field is the fallback: a quest without an open target opens the map on the place
    // where the player is.
    std::string kCandidate(kScene.GetMapName());
    QuestMapSource* pkSource = FullMapQuestSource();
    if (!pkSource) {
        return;
    }
    std::vector<QuestMapTarget> kTargets;
    pkSource->GetTargets(kTargets);
    // The first open target's map, unless an open target lies on the map on show; the
    // marks shown are those of the chosen target's monster.
    std::int32_t iMob = -1;
    for (const QuestMapTarget& kTarget : kTargets) {
        if (kTarget.m_usQuest != usQuest || !HasPlace(kTarget) ||
            !pkSource->IsTargetOpen(usQuest, PlaceMob(kTarget.m_kPlace))) {
            continue;
        }
        const std::string kMap = PlaceMap(kTarget.m_kPlace);
        // The first open target is taken at once and is replaced only by one on the shown map.
        // With targets on maps A and B while B is shown, the result is B, and the break then keeps
        // that target's monster.
        if (iMob < 0 || kMap == m_kShownMap) {
            iMob = PlaceMob(kTarget.m_kPlace);
            kCandidate = kMap;
        }
        if (kMap == m_kShownMap) {
            break;
        }
    }
    // Set before the rebuild, because RebuildQuestMarks and FillQuestList keep only the targets on
    // m_kShownMap.
    m_kShownMap = kCandidate;
    LoadMapPicture(LoadShownMapTexture());
    RebuildQuestMarks();
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Open(this);
    }
    // Comes last, since the rebuild makes new marks and would undo the choice. Without an open
    // target iMob is still -1 and turns into 65535, so only a mark with that id could match.
    ShowQuestTargetMarks(usQuest, static_cast<std::uint16_t>(iMob));
}

// ---- the list -------------------------------------------------------------------------------

void FullMapWin::FillQuestList() {
    if (!m_pkQuestList) {
        return;
    }
    m_pkQuestList->RemoveAllRows();
    QuestMapSource* pkSource = FullMapQuestSource();
    if (!pkSource) {
        return;
    }
    std::vector<QuestMapTarget> kTargets;
    pkSource->GetTargets(kTargets);
    std::int32_t iLastQuest = -1;
    std::uint32_t uiNumber = 0;
    // Adds an empty row, puts the text in its text column and ties a value to it. That value tells
    // the other methods what the row is: a title, a monster's line or neither.
    const auto addRow = [this](const std::string& kText, std::int32_t iValue) {
        const std::int32_t iRow = m_pkQuestList->AddRow("");
        m_pkQuestList->SetCellText(iRow, kQuestTextColumn, kText.c_str());
        m_pkQuestList->SetRowData(iRow, iValue);
        return iRow;
    };
    for (const QuestMapTarget& kTarget : kTargets) {
        // The same conditions as in RebuildQuestMarks, so the list speaks of the same targets as
        // the marks.
        if (!HasPlace(kTarget) || kTarget.m_bLeftOff || PlaceMap(kTarget.m_kPlace) != m_kShownMap) {
            continue;
        }
        if (kTarget.m_usQuest == iLastQuest) {
            continue; // one entry for a run of the quest's targets
        }
        iLastQuest = kTarget.m_usQuest;
        QuestMapLines kLines;
        pkSource->GetLines(kTarget.m_usQuest, kLines);
        // A quest without a name gets no rows and does not advance the number.
        if (kLines.m_kName.empty()) {
            continue;
        }
        // The title's row value carries the quest's number: the third title gets kTitleRowValue +
        // 2, and PlaceQuestNumbers subtracts the base again to pick the ball.
        const std::int32_t iTitle =
            addRow(CutText(kLines.m_kName, kQuestTitleBytes), static_cast<std::int32_t>(kTitleRowValue + uiNumber));
        m_pkQuestList->SetCellColor(iTitle, kQuestTextColumn, 255, 255, 0);
        for (const QuestMapLine& kLine : kLines.m_kLines) {
            // A cut of 0 means the line is shown in full.
            const std::int32_t iRow =
                addRow(kLine.m_uiCut ? CutText(kLine.m_kText, kLine.m_uiCut) : kLine.m_kText,
                       kLine.m_uiValue == QuestMapLine::kNoValue ? kNoRowValue : static_cast<std::int32_t>(kLine.m_uiValue));
            m_pkQuestList->SetCellColor(iRow, kQuestTextColumn, 255, 255, 255);
        }
        // An empty row between quests; its value of -1 keeps it from being taken for a title or a
        // target.
        addRow("\n", kNoRowValue);
        ++uiNumber;
    }
    // Runs after the rows have been added, so that they all take the alignment.
    m_pkQuestList->SetAlignAll(kQuestListAlign);
}

bool FullMapWin::IsQuestListShown() const {
    return m_pkQuestList && m_pkQuestList->IsShown();
}

// Switches the panels, the list and its bar together, and gives the two buttons opposite states so
// that the one fitting the next step is offered.
void FullMapWin::ShowQuestList(bool bShow) {
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkPanel03), static_cast<RkWin*>(m_pkPanel04),
                         static_cast<RkWin*>(m_pkQuestList), static_cast<RkWin*>(m_pkQuestBar)}) {
        mapwin::ShowWin(pkWin, bShow);
    }
    if (m_pkQuestList) {
        m_pkQuestList->Enable(bShow);
    }
    if (m_pkQuestListOpen) {
        m_pkQuestListOpen->Enable(!bShow);
        m_pkQuestListOpen->Show(!bShow);
    }
    if (m_pkQuestListClose) {
        m_pkQuestListClose->Enable(bShow);
        m_pkQuestListClose->Show(bShow);
    }
    // The list's own visibility is already set at this point; PlaceQuestNumbers checks it and
    // would place nothing on a list that is still hidden.
    bShow ? PlaceQuestNumbers() : HideQuestNumbers();
}

void FullMapWin::HideQuestNumbers() {
    for (std::size_t i = 0; i < m_apListBalls.size(); ++i) {
        for (RkWinSpr* pkSprite : {m_apListBalls[i], m_apListNumbers[i]}) {
            if (pkSprite) {
                pkSprite->Enable(false);
                pkSprite->Show(false);
            }
        }
    }
}

// Hides every ball first and then shows those whose title row is in view, so a title that was
// scrolled away leaves no ball behind.
void FullMapWin::PlaceQuestNumbers() {
    HideQuestNumbers();
    if (m_kQuestMarks.empty() || !m_pkQuestList || !m_pkQuestList->IsShown()) {
        return;
    }
    const auto uiFirst = static_cast<std::int32_t>(m_pkQuestList->GetFirstVisible());
    const auto iControls = static_cast<std::int32_t>(m_pkQuestList->GetRowControlCount());
    for (std::int32_t i = 0; i < iControls; ++i) {
        std::int32_t iValue = kNoRowValue;
        // Titles are the rows with values from kTitleRowValue up; a spacer's -1 and the values of
        // target lines below that base are passed over.
        if (!m_pkQuestList->GetRowData(uiFirst + i, iValue) || iValue < static_cast<std::int32_t>(kTitleRowValue)) {
            continue;
        }
        const auto n = static_cast<std::size_t>(iValue - static_cast<std::int32_t>(kTitleRowValue));
        // Title numbers grow down the list, so once one has no mark or no ball, the ones below it
        // have none either.
        if (n >= m_kQuestMarks.size() || n >= m_apListBalls.size()) {
            break;
        }
        // Cells are addressed by their place on screen and row data by the row itself: with row 4
        // first in view, control 2 shows row 6.
        const std::int32_t x = m_pkQuestList->GetCellX(i, 0);
        const std::int32_t y = m_pkQuestList->GetCellY(i, 0);
        if (RkWinSpr* pkBall = m_apListBalls[n]) {
            pkBall->SetPos(x, y - 5);
            pkBall->Show(true);
        }
        if (RkWinSpr* pkNumber = m_apListNumbers[n]) {
            pkNumber->SetPos(x + 6, y);
            pkNumber->Show(true);
        }
    }
}

void FullMapWin::RefreshQuestList() {
    // The bar is followed first because it settles which row is first in view, and the balls are
    // placed from that.
    FollowSlideBar(m_pkQuestList, m_pkQuestBar);
    PlaceQuestNumbers();
}

void FullMapWin::OnQuestListScrolled() {
    RefreshQuestList();
}

void FullMapWin::OnQuestRowSelected(std::int32_t iRow) {
    ShowQuestRowMarks(iRow);
    RefreshQuestList();
}

// Rows store only a monster id, so the quest is found by counting: first the titles above the row,
// then the same number of quests in the mark list. Both have to match, as two quests may name the
// same monster.
void FullMapWin::ShowQuestRowMarks(std::int32_t iRow) {
    if (!m_pkQuestList) {
        return;
    }
    // The row's quest: its number is how many later quests' titles come before the row.
    std::size_t uiQuest = 0;
    for (std::int32_t i = 0; i < iRow; ++i) {
        std::int32_t iValue = kNoRowValue;
        // The first title equals kTitleRowValue exactly and is not counted, so rows under it give
        // 0. With titles at rows 0 and 3, row 4 gives 1.
        if (m_pkQuestList->GetRowData(i, iValue) && iValue > static_cast<std::int32_t>(kTitleRowValue)) {
            ++uiQuest;
        }
    }
    std::int32_t iQuest = -1;
    std::int32_t iLast = -1;
    std::size_t uiSeen = 0;
    for (const QuestHelperMarkWin* pkMark : m_kQuestMarks) {
        if (pkMark->GetQuest() != iLast) {
            iLast = pkMark->GetQuest();
            // Marks of one quest stand together and count once. For uiQuest 1 the first quest
            // makes uiSeen 1, which is not enough, and the second makes it 2 and is taken.
            if (++uiSeen > uiQuest) {
                iQuest = iLast;
                break;
            }
        }
    }
    std::int32_t iValue = kNoRowValue;
    // A spacer, a line without a target or the first title leaves the marks as they are.
    if (!m_pkQuestList->GetRowData(iRow, iValue) || iValue == kNoRowValue ||
        iValue == static_cast<std::int32_t>(kTitleRowValue)) {
        return;
    }
    for (MobAreaMarkWin* pkMark : m_kAreaMarks) {
        pkMark->Show(pkMark->GetMob() == iValue && pkMark->GetQuest() == iQuest);
    }
    for (QuestHelperMarkWin* pkMark : m_kQuestMarks) {
        pkMark->Show(pkMark->GetMob() == iValue && pkMark->GetQuest() == iQuest);
    }
}

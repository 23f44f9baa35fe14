/*
 * Turns the table rows of quests in progress into a list of tracked rows, a process-wide list of
 * monster places and a list of monster group names, and builds the progress texts from them.
 * Rebuild and AddQuest both go through Track, which fills the three lists together; RemoveQuest
 * and Clear empty them together. The lists hold pointers into the client quest table, so its rows
 * have to outlive them. The Append functions add to a string of the caller, and BuildQuestText and
 * BuildMobTooltip chain them and leave the result in one shared buffer.
 */
#include "windows/quest/QuestHelperMgr.h"

#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/QuestInfoRow.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "windows/quest/CClientQuest.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t kHelperKindTwoText = 0x3C497E96;
constexpr std::uint32_t kHelperKindThreeText = 0x8DECE4E2;
constexpr std::uint32_t kHelperPositionText = 0x39323D31;
// Objectives and drop entries with this name selector are the ones AddMobGroups records, so that a
// monster can be matched by its group name.
constexpr std::uint8_t kHelperGroupSelector = 2;
constexpr std::size_t kHelperGroupNameAt = 181 + 32; // the second alternative name
constexpr std::size_t kHelperNameBytes = 32;

// A function static, made on first use. DestroyInstance only empties the pointer, so a later
// GetInstance makes a fresh tracker.
std::unique_ptr<QuestHelperMgr>& HelperInstance() {
    static std::unique_ptr<QuestHelperMgr> s_spHelper;
    return s_spHelper;
}

// Kept outside the instance, so the static GetLinks can answer even when no tracker exists.
std::vector<QuestHelperMgr::QuestMC>& HelperLinks() {
    static std::vector<QuestHelperMgr::QuestMC> s_kLinks;
    return s_kLinks;
}

// A missing text becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string HelperText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Start of drop entry i; the caller keeps i below DropCount. Entry 2 starts at 196 + 2 * 32 = 260.
// Within an entry the code reads the in-use flag at byte 0, the monster id at 4, the item id at 12
// and the name selector at 28.
const std::uint8_t* HelperDrop(const QuestInfoRow& row, std::size_t i) {
    return row.Data() + QuestHelperMgr::kDropsAt + i * QuestHelperMgr::kDropBytes;
}

// The selectors lie eight bytes apart, one for each objective: objective 0 has its own at 0x62,
// objective 2 at 0x62 + 16 = 0x72.
std::uint8_t HelperNameSelector(const QuestInfoRow& row, std::size_t j) {
    return row.U8(0x62 + 8 * j);
}

std::string HelperGroupName(std::uint16_t usMob) {
    const MobViewInfo kView = FindMobViewInfo(usMob);
    // The name field ends at byte 181 + 32 + 32 = 245. A shorter row gives an empty name, which
    // FindMobGroupName never matches.
    if (!kView || kView.Size() < kHelperGroupNameAt + kHelperNameBytes) {
        return {};
    }
    return std::string(kView.Text(kHelperGroupNameAt, kHelperNameBytes));
}

CClientQuest* HelperQuests() {
    return CClientQuest::GetInstance();
}

} // namespace

QuestHelperMgr* QuestHelperMgr::GetInstance() {
    auto& spHelper = HelperInstance();
    if (!spHelper) {
        spHelper = std::make_unique<QuestHelperMgr>();
    }
    return spHelper.get();
}

void QuestHelperMgr::DestroyInstance() {
    HelperInstance().reset();
}

const std::vector<QuestHelperMgr::QuestMC>& QuestHelperMgr::GetLinks() {
    return HelperLinks();
}

std::size_t QuestHelperMgr::DropCount(const QuestInfoRow& row) {
    // The count comes from the row, so it is capped to keep every loop inside the ten entries: a
    // stored 12 is read as 10, and the last entry ends at 196 + 320 = 516.
    return std::min<std::size_t>(row.U8(kDropCountAt), kMaxDrops);
}

bool QuestHelperMgr::IsQuestDone(std::uint16_t usQuest) {
    CClientQuest* pkQuests = HelperQuests();
    return pkQuests && pkQuests->GetQuestStatus(usQuest) == 8;
}

// Adds to what is already tracked and clears nothing, so call Clear first or the quests are listed
// twice. Without a quest manager or a table the loop does not run.
void QuestHelperMgr::Rebuild() {
    CClientQuest* pkQuests = HelperQuests();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetCount(); ++i) {
        const QuestInfoRow* pkRow = pkTable->GetByIndex(i);
        if (pkRow && pkQuests->IsQuestInProgress(pkRow->GetQuestId())) {
            Track(*pkRow);
        }
    }
}

void QuestHelperMgr::AddQuest(std::uint16_t usQuest) {
    CClientQuest* pkQuests = HelperQuests();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    if (const QuestInfoRow* pkRow = pkTable ? pkTable->Find(usQuest) : nullptr) {
        Track(*pkRow);
    }
}

// The one way into the three lists. All links of a quest are pushed in one go and so lie next to
// each other, which BuildMobTooltip relies on to drop repeats.
void QuestHelperMgr::Track(const QuestInfoRow& row) {
    m_kTracked.push_back(&row);
    LinkQuestMobs(row);
    AddMobGroups(row);
}

void QuestHelperMgr::RemoveQuest(std::uint16_t usQuest) {
    const auto it = std::find_if(m_kTracked.begin(), m_kTracked.end(),
                                 [usQuest](const QuestInfoRow* pkRow) { return pkRow->GetQuestId() == usQuest; });
    if (it != m_kTracked.end()) {
        m_kTracked.erase(it);
    }
    // The quest id is read through the borrowed row, so a quest has to be removed while its row
    // still exists.
    std::erase_if(HelperLinks(), [usQuest](const QuestMC& kLink) { return kLink.m_pkQuest->GetQuestId() == usQuest; });
    std::erase_if(m_kGroups, [usQuest](const ProgressQuestMobGroup& kGroup) { return kGroup.m_usQuest == usQuest; });
}

void QuestHelperMgr::Clear() {
    m_kTracked.clear();
    HelperLinks().clear();
    // The groups go with their quests (a rebuild after a clear makes them again).
    m_kGroups.clear();
    // No 16-bit handle equals -1, so the next hover builds its tooltip again from the new lists.
    m_iLastHandle = -1;
}

const QuestInfoRow* QuestHelperMgr::FindQuest(std::uint16_t usQuest) const {
    for (const QuestInfoRow* pkRow : m_kTracked) {
        if (pkRow->GetQuestId() == usQuest) {
            return pkRow;
        }
    }
    return nullptr;
}

bool QuestHelperMgr::HasLinksOf(std::uint16_t usQuest) const {
    return std::any_of(HelperLinks().begin(), HelperLinks().end(),
                       [usQuest](const QuestMC& kLink) { return kLink.m_pkQuest->GetQuestId() == usQuest; });
}

// True for a quest that only sends the player to someone else: the second objective and all item
// objectives are unused, and the first target is not the starting NPC. With start NPC 10 and
// target 20 it is true; with target 10 it is false.
bool QuestHelperMgr::SkipsFirstObjective(const QuestInfoRow& row) {
    if (row.GetGoalUsed(1) != 0) {
        return false;
    }
    for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
        if (row.GetItemGoalUsed(j) != 0) {
            return false;
        }
    }
    return row.GetStartNpc() != row.GetGoalTarget(0);
}

void QuestHelperMgr::LinkQuestMobs(const QuestInfoRow& row) {
    // Collects each monster id once, objectives before drops. A monster that is both a kill target
    // and an item source would otherwise have all its places linked twice.
    std::vector<std::uint16_t> kIds;
    const auto add = [&kIds](std::uint16_t usId) {
        if (std::find(kIds.begin(), kIds.end(), usId) == kIds.end()) {
            kIds.push_back(usId);
        }
    };
    // A level goal switches the skip off, so the first objective is then linked like the others if
    // it is used.
    const bool bSkipFirst = row.GetLevelGoalSwitch() == 0 && SkipsFirstObjective(row);
    for (std::size_t j = bSkipFirst ? 1 : 0; j < QuestInfoRow::kGoalCount; ++j) {
        if (row.GetGoalUsed(j) != 0) {
            add(row.GetGoalTarget(j));
        }
    }
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        if (pucDrop[0] != 0) {
            add(GetU16(pucDrop + 4));
        }
    }
    for (std::uint16_t usId : kIds) {
        AddMobCoordinates(row, usId);
    }
}

void QuestHelperMgr::AddMobCoordinates(const QuestInfoRow& row, std::uint16_t usMob) {
    const std::uint32_t uiCount = GetMobCoordinateCount();
    std::uint32_t i = FindMobCoordinateIndex(usMob);
    if (i >= uiCount) {
        // A monster without a known place still gets one link with an empty row. BuildMobTooltip
        // walks the links, so without it the quest could be missing from that monster's tooltip.
        // Readers must test the place before using it.
        HelperLinks().push_back({&row, DataRow()});
        return;
    }
    // Reads on from the found index while the rows name the same monster, so the rows of one
    // monster have to stand together in the table. The first row that is empty, too short or of
    // another monster ends the run.
    for (; i < uiCount; ++i) {
        const DataRow kPlace = GetMobCoordinateRow(i);
        if (!kPlace || kPlace.Size() < 4 || kPlace.U16(2) != usMob) {
            break;
        }
        HelperLinks().push_back({&row, kPlace});
    }
}

void QuestHelperMgr::AddMobGroups(const QuestInfoRow& row) {
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        const std::uint16_t usMob = row.GetGoalTarget(j);
        if (row.GetGoalUsed(j) != 0 && HelperNameSelector(row, j) == kHelperGroupSelector && FindMobViewInfo(usMob)) {
            m_kGroups.push_back({row.GetQuestId(), usMob, HelperGroupName(usMob)});
        }
    }
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        const std::uint16_t usMob = GetU16(pucDrop + 4);
        // The entry must be in use, select the group name and name a real monster; 0xFFFF stands
        // for none, as in ItemSourceMob.
        if (pucDrop[0] != 0 && pucDrop[28] == kHelperGroupSelector && usMob != 0xFFFF && FindMobViewInfo(usMob)) {
            m_kGroups.push_back({row.GetQuestId(), usMob, HelperGroupName(usMob)});
        }
    }
}

const QuestHelperMgr::ProgressQuestMobGroup* QuestHelperMgr::FindMobGroupName(std::uint16_t usQuest,
                                                                               std::string_view kName) const {
    for (const ProgressQuestMobGroup& kGroup : m_kGroups) {
        // An empty name matches nothing. Otherwise a hovered monster without a group name would
        // match any recorded group whose name is also empty.
        if (kGroup.m_usQuest == usQuest && !kName.empty() && kGroup.m_kGroupName == kName) {
            return &kGroup;
        }
    }
    return nullptr;
}

// Asks only whether the row names the monster in a used drop entry or objective, whatever the
// progress; QuestStillNeedsMob looks at the counters.
bool QuestHelperMgr::QuestNeedsMob(const QuestInfoRow& row, std::uint16_t usMob) {
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        if (pucDrop[0] != 0 && GetU16(pucDrop + 4) == usMob) {
            return true;
        }
    }
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        if (row.GetGoalUsed(j) != 0 && row.GetGoalTarget(j) == usMob) {
            return true;
        }
    }
    return false;
}

bool QuestHelperMgr::QuestStillNeedsMob(const QuestInfoRow& row, std::uint16_t usMob) {
    // Level quests and quests that only send the player to an NPC have no counter to compare here,
    // so they count as still needing the monster whatever their status.
    if (row.GetLevelGoalSwitch() != 0 || SkipsFirstObjective(row)) {
        return true;
    }
    CClientQuest* pkQuests = HelperQuests();
    if (!pkQuests || pkQuests->GetQuestStatus(row.GetQuestId()) != 6) {
        return false;
    }
    const QuestRecord* pkRecord = pkQuests->FindQuestRecord(row.GetQuestId());
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        // A quest without a record counts as zero kills, so any goal of one or more is still open.
        // With a goal of 10, a counter of 9 is open and 10 is met.
        const std::uint8_t ucCounter = pkRecord ? pkRecord->GetGoalCounter(j) : 0;
        if (row.GetGoalUsed(j) != 0 && row.GetGoalTarget(j) == usMob && ucCounter < row.GetGoalCount(j)) {
            return true;
        }
    }
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        if (pucDrop[0] == 0 || GetU16(pucDrop + 4) != usMob) {
            continue;
        }
        for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
            if (row.GetItemGoalItem(j) == GetU32(pucDrop + 12)) {
                return ItemContainer::Instance().CountItemsById(row.GetItemGoalItem(j)) < row.GetItemGoalCount(j);
            }
        }
    }
    return false;
}

void QuestHelperMgr::AppendTitle(const QuestInfoRow& row, std::string& kText) {
    CClientQuest* pkQuests = HelperQuests();
    const std::string kName(pkQuests ? pkQuests->GetQuestInfoTable()->GetQuestName(row.GetQuestId()) : "");
    // Adds no line feed, as the title opens a quest's text. The other Append functions put a line
    // feed before each line instead, so a text never ends in an empty line.
    kText += "{color,yellow," + kName + "}";
}

void QuestHelperMgr::AppendLevelLine(const QuestInfoRow& row, std::string& kText) {
    if (row.GetLevelGoalSwitch() != 0) {
        kText += "\n" + FormatChecked("- Level : %d", {static_cast<int>(row.GetGoalLevel())});
    }
}

std::string QuestHelperMgr::ObjectiveLine(const QuestInfoRow& row, std::size_t j) {
    if (j >= QuestInfoRow::kGoalCount || row.GetGoalUsed(j) == 0) {
        return {};
    }
    const std::uint16_t usTarget = row.GetGoalTarget(j);
    switch (row.GetGoalKind(j)) {
    case 1: {
        const std::string kName = CClientQuest::MobNameBySelector(usTarget, HelperNameSelector(row, j));
        if (kName.empty()) {
            return {};
        }
        CClientQuest* pkQuests = HelperQuests();
        const QuestRecord* pkRecord = pkQuests ? pkQuests->FindQuestRecord(row.GetQuestId()) : nullptr;
        return FormatChecked("- %d/%d %s", {pkRecord ? static_cast<int>(pkRecord->GetGoalCounter(j)) : 1,
                                            static_cast<int>(row.GetGoalCount(j)), kName.c_str()});
    }
    case 2:
    case 3: {
        const MobInfo kMob = GetMobInfo(usTarget);
        if (!kMob) {
            return {};
        }
        const std::string kName(kMob.GetDisplayName());
        // The client text is the format string here: the empty string goes in as its first
        // argument and the monster name as its second.
        return "- " + FormatChecked(HelperText(row.GetGoalKind(j) == 2 ? kHelperKindTwoText : kHelperKindThreeText),
                                    {"", kName.c_str()});
    }
    default:
        return {};
    }
}

void QuestHelperMgr::AppendObjectiveLines(const QuestInfoRow& row, std::string& kText, std::uint16_t usKey,
                                          bool bFilter) {
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        // The filter picks kill counters only; the one-line objectives show whatever it is.
        if (row.GetGoalKind(j) == 1 && bFilter && row.GetGoalTarget(j) != usKey) {
            continue;
        }
        const std::string kLine = ObjectiveLine(row, j);
        if (!kLine.empty()) {
            kText += "\n" + kLine;
        }
    }
}

std::string QuestHelperMgr::ItemLine(const QuestInfoRow& row, std::size_t j) {
    if (j >= QuestInfoRow::kItemGoalCount || row.GetItemGoalUsed(j) == 0) {
        return {};
    }
    const std::uint16_t usItem = row.GetItemGoalItem(j);
    const ItemInfo kInfo = GetItemInfo(usItem);
    if (!kInfo) {
        return {};
    }
    const std::string kName(kInfo.GetName());
    // The held amount is counted at the moment of the call and not capped at the goal: 3 held of 5
    // reads 3/5, and 7 held reads 7/5.
    return FormatChecked("- %d/%d %s", {ItemContainer::Instance().CountItemsById(usItem),
                                        static_cast<int>(row.GetItemGoalCount(j)), kName.c_str()});
}

void QuestHelperMgr::AppendItemLines(const QuestInfoRow& row, std::string& kText, std::uint32_t uiItem, bool bFilter) {
    for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
        // uiItem matters only with the filter on, which is why BuildQuestText can pass 0 to get
        // every item line.
        if (bFilter && row.GetItemGoalItem(j) != uiItem) {
            continue;
        }
        const std::string kLine = ItemLine(row, j);
        if (!kLine.empty()) {
            kText += "\n" + kLine;
        }
    }
}

std::uint16_t QuestHelperMgr::ItemSourceMob(const QuestInfoRow& row, std::uint16_t usItem) {
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        // The row stores the item id in 32 bits, so a stored id above 65535 never equals the
        // 16-bit usItem.
        if (pucDrop[0] != 0 && GetU32(pucDrop + 12) == usItem) {
            return GetU16(pucDrop + 4);
        }
    }
    return 0xFFFF;
}

void QuestHelperMgr::AppendPositionLine(const QuestInfoRow& row, std::string& kText) {
    if (row.GetLocationGoalSwitch() != 0) {
        kText += "\n- " + FormatChecked(HelperText(kHelperPositionText), {""});
    }
}

bool QuestHelperMgr::AppendMobQuestText(std::uint16_t usKey, const QuestInfoRow& row, std::string& kText) {
    // Checked before anything is written, so on false kText is unchanged and the caller does not
    // note the quest as shown.
    if (!QuestStillNeedsMob(row, usKey)) {
        return false;
    }
    // The line feed goes between quests: the first one starts the tooltip directly.
    if (!kText.empty()) {
        kText += "\n";
    }
    AppendTitle(row, kText);
    for (std::size_t i = 0; i < DropCount(row); ++i) {
        const std::uint8_t* pucDrop = HelperDrop(row, i);
        if (pucDrop[0] != 0 && GetU16(pucDrop + 4) == usKey) {
            AppendItemLines(row, kText, GetU32(pucDrop + 12), true);
        }
    }
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        if (row.GetGoalUsed(j) != 0 && row.GetGoalTarget(j) == usKey) {
            AppendObjectiveLines(row, kText, usKey, true);
        }
    }
    return true;
}

// usKey picks the kill objectives to show, while all item lines are listed. The result replaces
// the buffer that BuildMobTooltip also returns, and the remembered handle stays as it was, so call
// ForgetHoveredMob when the same monster's tooltip has to be built again.
const std::string& QuestHelperMgr::BuildQuestText(const QuestInfoRow& row, std::uint16_t usKey) {
    std::string kText;
    AppendTitle(row, kText);
    AppendLevelLine(row, kText);
    AppendObjectiveLines(row, kText, usKey, true);
    AppendItemLines(row, kText, 0, false);
    AppendPositionLine(row, kText);
    m_kText = std::move(kText);
    return m_kText;
}

const std::string& QuestHelperMgr::BuildMobTooltip(std::uint16_t usHandle, std::uint16_t usMob) {
    // For the handle of the last build the buffer is returned as it stands, so progress made
    // meanwhile shows only after ForgetHoveredMob or a hover over another handle.
    if (static_cast<std::int32_t>(usHandle) == m_iLastHandle) {
        return m_kText;
    }
    m_kText.clear();
    // Leaves before the handle is stored, so the same monster is looked at again once links exist.
    if (HelperLinks().empty()) {
        return m_kText;
    }
    std::string kTooltip;
    std::uint16_t usKey = usMob;
    const std::string kKeyGroup = HelperGroupName(usMob);
    std::int32_t iLastKey = -1;
    std::int32_t iLastQuest = -1;
    for (const QuestMC& kLink : HelperLinks()) {
        const QuestInfoRow& row = *kLink.m_pkQuest;
        const std::int32_t iQuest = row.GetQuestId();
        // QuestNeedsMob tests the whole quest and not this link's place, so every link of a
        // matching quest passes. A quest with three places for one monster and two for another has
        // five links; the first writes its text and the remembered key and quest skip the other
        // four.
        if (row.GetLevelGoalSwitch() != 0 || (iLastKey == usKey && iLastQuest == iQuest) ||
            !QuestNeedsMob(row, usKey)) {
            continue;
        }
        if (const ProgressQuestMobGroup* pkGroup = FindMobGroupName(row.GetQuestId(), kKeyGroup)) {
            usKey = pkGroup->m_usMob;
        }
        if (AppendMobQuestText(usKey, row, kTooltip)) {
            iLastKey = usKey;
            iLastQuest = iQuest;
        }
    }
    m_iLastHandle = usHandle;
    m_kText = std::move(kTooltip);
    return m_kText;
}

/*
 * Answers questions about quest goals from the quest helper's links and the quest rows. GetTargets
 * turns each link into a place to mark, and GetLines builds the text lines of one quest, each with
 * a value and a cut length. The calls that take a quest id look its row up through MapSourceQuest
 * and give an empty or false answer when there is none.
 */
#include "windows/quest/QuestHelperMapSource.h"

#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestHelperMgr.h"

namespace {

constexpr std::uint8_t kMapSourceDoneStatus = 8;

// The manager's own lookup comes first; the links are searched only when it finds nothing. Null
// when neither knows the quest.
const QuestInfoRow* MapSourceQuest(std::uint16_t usQuest) {
    if (const QuestInfoRow* pkRow = QuestHelperMgr::GetInstance()->FindQuest(usQuest)) {
        return pkRow;
    }
    for (const QuestHelperMgr::QuestMC& kLink : QuestHelperMgr::GetLinks()) {
        if (kLink.m_pkQuest && kLink.m_pkQuest->GetQuestId() == usQuest) {
            return kLink.m_pkQuest;
        }
    }
    return nullptr;
}

// A quest that only sends the player to an NPC (no level objective).
bool MapSourceSendsToNpc(const QuestInfoRow& row) {
    return row.GetLevelGoalSwitch() == 0 && QuestHelperMgr::SkipsFirstObjective(row);
}

// The text a helper's appending operation made, without its leading line feed.
std::string MapSourceLine(void (*append)(const QuestInfoRow&, std::string&), const QuestInfoRow& row) {
    std::string kText;
    append(row, kText);
    // Drops one line feed at most. An operation that appended nothing gives an empty text, which
    // GetLines leaves out.
    return kText.starts_with('\n') ? kText.substr(1) : kText;
}

} // namespace

QuestHelperMapSource& QuestHelperMapSource::Instance() {
    static QuestHelperMapSource s_kSource;
    return s_kSource;
}

void QuestHelperMapSource::GetTargets(std::vector<QuestMapTarget>& kTargets) const {
    kTargets.clear();
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    // One target per link, so a quest with several links appears several times. Links without a
    // quest are skipped.
    for (const QuestHelperMgr::QuestMC& kLink : QuestHelperMgr::GetLinks()) {
        if (!kLink.m_pkQuest) {
            continue;
        }
        const QuestInfoRow& row = *kLink.m_pkQuest;
        QuestMapTarget kTarget;
        kTarget.m_usQuest = row.GetQuestId();
        kTarget.m_kPlace = kLink.m_kPlace;
        // A quest at status 8 is marked unless it merely sends the player to an NPC. Without the
        // quest object nothing is marked.
        kTarget.m_bLeftOff = pkQuests && pkQuests->GetQuestStatus(row.GetQuestId()) == kMapSourceDoneStatus &&
                             !MapSourceSendsToNpc(row);
        kTargets.push_back(kTarget);
    }
}

void QuestHelperMapSource::GetLines(std::uint16_t usQuest, QuestMapLines& kLines) const {
    // Reset before the lookups, so an unknown quest or a missing table leaves empty lines, not
    // those of an earlier call.
    kLines = QuestMapLines();
    const QuestInfoRow* pkRow = MapSourceQuest(usQuest);
    CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    if (!pkRow || !pkTable) {
        return;
    }
    const QuestInfoRow& row = *pkRow;
    kLines.m_kName = std::string(pkTable->GetQuestName(usQuest));
    // Skips empty texts, so the steps below can pass their result on without testing it.
    const auto add = [&kLines](std::string kText, std::uint32_t uiValue, std::size_t uiCut) {
        if (!kText.empty()) {
            kLines.m_kLines.push_back({std::move(kText), uiValue, uiCut});
        }
    };
    if (MapSourceSendsToNpc(row)) {
        // An NPC without a row still gets its line, with an empty name.
        const std::uint16_t usNpc = row.GetGoalTarget(0);
        const MobInfo kNpc = GetMobInfo(usNpc);
        const std::string kName = kNpc ? std::string(kNpc.GetDisplayName()) : std::string();
        add(FormatChecked("- NPC %s", {kName.c_str()}), usNpc, 0);
    }
    // Stops at the first unused objective; used ones after a gap would not be listed.
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount && row.GetGoalUsed(j) != 0; ++j) {
        add(QuestHelperMgr::ObjectiveLine(row, j), row.GetGoalTarget(j), kTargetLineBytes);
    }
    // Declared outside the loop because the level line needs the count. After two item objectives
    // it takes the target of index 2, the third; a count of kGoalCount or more gives kNoValue
    // instead of reading past the objectives.
    std::size_t uiItems = 0;
    for (; uiItems < QuestInfoRow::kItemGoalCount && row.GetItemGoalUsed(uiItems) != 0; ++uiItems) {
        // Chosen, the line shows where the monster that drops the item lives.
        add(QuestHelperMgr::ItemLine(row, uiItems),
            QuestHelperMgr::ItemSourceMob(row, row.GetItemGoalItem(uiItems)), kItemLineBytes);
    }
    // The level line names the objective after as many as there were item objectives.
    add(MapSourceLine(&QuestHelperMgr::AppendLevelLine, row),
        uiItems < QuestInfoRow::kGoalCount ? row.GetGoalTarget(uiItems) : QuestMapLine::kNoValue, 0);
    add(MapSourceLine(&QuestHelperMgr::AppendPositionLine, row), QuestMapLine::kNoValue, kLastLineBytes);
}

std::string QuestHelperMapSource::GetTargetText(std::uint16_t usQuest, std::uint16_t usMob) const {
    const QuestInfoRow* pkRow = MapSourceQuest(usQuest);
    return pkRow ? QuestHelperMgr::GetInstance()->BuildQuestText(*pkRow, usMob) : std::string();
}

bool QuestHelperMapSource::IsTargetOpen(std::uint16_t usQuest, std::uint16_t usMob) const {
    const QuestInfoRow* pkRow = MapSourceQuest(usQuest);
    // An unknown quest counts as not open.
    return pkRow && QuestHelperMgr::QuestStillNeedsMob(*pkRow, usMob);
}

void QuestHelperMapSource::ForgetHoveredMob() {
    QuestHelperMgr::GetInstance()->ForgetHoveredMob();
}

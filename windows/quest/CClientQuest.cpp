/*
 * Answers the quest model's questions about the own character and turns its callbacks into
 * messages and refresh flags. One static manager serves all callers, and GetInstance hands it out
 * only once both tables are loaded. Kill and item progress is formatted, flagged for the NPC marks
 * and the quest window, and announced. A finished quest produces system messages for its name and
 * rewards, using up the choice stored earlier with StoreRewardChoice. All output goes through the
 * linked framework and is dropped while none is linked, but the flags are set regardless.
 */
#include "windows/quest/CClientQuest.h"

#include "actors/Char.h"
#include "data/AbStateRows.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/ByteFields.h"
#include "data/CharacterTitleTable.h"
#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTable.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/QuestUiTriggers.h"
#include "game/ServerCalendar.h"
#include "windows/items/InventoryWin.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr std::uint32_t kClientQuestAnnounceColour = 50;
constexpr std::uint32_t kClientQuestFinishedText = 0x52210D1B;
constexpr std::uint32_t kClientQuestMoneyText = 0x52210D7D;
constexpr std::uint32_t kClientQuestItemText = 0x5A181220;
constexpr std::uint32_t kClientQuestStateText = 0x616B5459;
constexpr std::uint32_t kClientQuestNumberText = 0x5220FF1D;
constexpr std::uint32_t kClientQuestHouseText = 0xA97656B1;
constexpr std::uint32_t kClientQuestTitleText = 0x59270770;
// Gem, gold, silver and copper units.
constexpr std::uint32_t kClientQuestCoinTexts[4] = {0x475F9699, 0x47A395A3, 0x98B595EF, 0x88AF99F5};
// The four alternative names of a MobViewInfo row.
constexpr std::size_t kClientQuestAltNamesAt = 181;
// Selectors 1 to 4 start at bytes 181, 213, 245 and 277, so a row needs 309 bytes to hold all four
// names.
constexpr std::size_t kClientQuestAltNameBytes = 32;

// A missing text becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string ClientQuestText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The server's calendar time as local time; the local clock when none was received.
std::int64_t ClientQuestServerTime() {
    const ServerCalendar& kCalendar = ServerCalendar::Instance();
    if (!kCalendar.IsSet()) {
        return static_cast<std::int64_t>(std::time(nullptr));
    }
    const auto& aiFields = kCalendar.GetFields();
    std::tm kTime{};
    kTime.tm_sec = aiFields[0];
    kTime.tm_min = aiFields[1];
    kTime.tm_hour = aiFields[2];
    kTime.tm_mday = aiFields[3];
    kTime.tm_mon = aiFields[4];
    // The fields are copied unchanged, so they must already follow the tm conventions: months from
    // 0, years since 1900.
    kTime.tm_year = aiFields[5];
    // -1 lets mktime work out itself whether daylight saving time applies.
    kTime.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&kTime));
}

} // namespace

// The base keeps the table's address only; the table is built before any use of it.
CClientQuest::CClientQuest() : CQuest(&m_kTable), m_kTable(&m_kDialog) {}

// Built on the first call and kept until the program ends. Unload empties the object instead of
// destroying it, so a manager pointer stays valid across it.
CClientQuest& CClientQuest::Manager() {
    static CClientQuest manager;
    return manager;
}

// The condition covers the whole "or" expression: LoadTables runs only while the loaded flag is
// unset.
CClientQuest* CClientQuest::GetInstance() {
    CClientQuest& manager = Manager();
    return manager.m_bLoaded || manager.LoadTables() ? &manager : nullptr;
}

// Quest row pointers, such as the one in an NpcMarker, must not be kept across this call. The
// framework link and the stored reward choices are left as they are.
void CClientQuest::Unload() {
    CClientQuest& manager = Manager();
    manager.m_kTable.FreeRows();
    manager.m_kDialog.FreeData();
    manager.ReserveRecords(0);
    manager.m_bLoaded = false;
}

bool CClientQuest::LoadTables() {
    // The loaded flag is set only after both loads succeed. If the second one fails, the next
    // GetInstance starts again with the first.
    if (!m_kDialog.Load(kDialogPath) || !m_kTable.Load(kQuestPath, QuestInfoTable::kLoadWhole)) {
        return false;
    }
    ReserveRecords(static_cast<std::int32_t>(m_kTable.GetCount()));
    m_bLoaded = true;
    return true;
}

CClientQuest::NpcMarker CClientQuest::FindNpcMarker(std::uint16_t npcId, std::int32_t preferred, std::int32_t level,
                                                    std::int32_t) {
    // The entry carries the NPC id into the model's search and brings the chosen status, row and
    // minimum level back out.
    NpcQuestEntry entry;
    entry.m_usNpcId = npcId;
    SelectNpcQuestMark(entry, static_cast<std::uint32_t>(preferred), level);
    NpcMarker marker;
    marker.m_iKind = static_cast<std::int32_t>(entry.m_uiStatus);
    marker.m_pkQuest = entry.m_pkRow;
    marker.m_iLevel = entry.m_iMinLevel;
    return marker;
}

// The flag is kept by Char as static state, so it can be set and read without loading the quest
// tables.
void CClientQuest::NoteQuestChanged() {
    Char::SetQuestMarksStale(true);
}

bool CClientQuest::IsQuestChanged() {
    return Char::AreQuestMarksStale();
}

std::int32_t CClientQuest::TakeRewardChoice(std::uint16_t usQuest) {
    const auto it = m_kRewardChoices.find(usQuest);
    if (it == m_kRewardChoices.end()) {
        return -1;
    }
    const std::int32_t iChoice = it->second;
    // Erased on reading, so a choice serves one finish report and cannot carry over to a later one
    // of the same quest.
    m_kRewardChoices.erase(it);
    return iChoice;
}

std::string CClientQuest::FormatProgress(std::string_view kName, std::uint32_t uiCount, std::uint32_t uiTarget) {
    // Multiplied in 64 bits, because a count of 50,000,000 times 100 no longer fits in 32. The
    // division rounds down, so 2 of 3 gives 66, and a count above the target gives more than 100.
    const std::uint32_t uiPercent =
        uiCount != 0 && uiTarget != 0 ? static_cast<std::uint32_t>(std::uint64_t{uiCount} * 100 / uiTarget) : 0;
    const std::string kNameText(kName);
    return FormatChecked("%s %d/%d %d%%", {kNameText.c_str(), static_cast<int>(uiCount), static_cast<int>(uiTarget),
                                            static_cast<int>(uiPercent)});
}

std::string CClientQuest::MobNameBySelector(std::uint16_t usMob, std::uint8_t ucSelector) {
    const MobInfo kMob = GetMobInfo(usMob);
    if (!kMob) {
        return {};
    }
    if (ucSelector == 0) {
        return std::string(kMob.GetDisplayName());
    }
    const MobViewInfo kView = FindMobViewInfo(usMob);
    // Selector 0 has already returned, so the subtraction cannot wrap. Selector 2 gives 181 + 32 =
    // 213 and needs a row of at least 245 bytes; the next check rejects selectors above 4 and rows
    // too short before anything is read.
    const std::size_t uiAt = kClientQuestAltNamesAt + (ucSelector - 1u) * kClientQuestAltNameBytes;
    if (ucSelector > 4 || !kView || kView.Size() < uiAt + kClientQuestAltNameBytes) {
        return {};
    }
    return std::string(kView.Text(uiAt, kClientQuestAltNameBytes));
}

// Byte 1 picks the kind of reward and the values follow from byte 4 on. Byte 0 is not looked at
// here; RewardLines uses it to decide whether the entry is shown.
std::string CClientQuest::RewardLine(const std::uint8_t* pucEntry) {
    switch (pucEntry[1]) {
    case 1: {
        // The parts must come in the order of the coin texts: gem, gold, silver, copper. Units of
        // zero are left out, so parts 0, 2, 0, 5 become "2" with the gold text and "5" with the
        // copper text.
        const auto aiParts = InventoryWin::SplitMoney(GetU32(pucEntry + 4));
        std::string kAmount;
        for (std::size_t i = 0; i < aiParts.size(); ++i) {
            if (aiParts[i] != 0) {
                kAmount += std::to_string(aiParts[i]) + ClientQuestText(kClientQuestCoinTexts[i]);
            }
        }
        return FormatChecked(ClientQuestText(kClientQuestMoneyText), {kAmount.c_str()});
    }
    case 2: {
        const std::string kName(GetItemInfo(GetU16(pucEntry + 4)).GetName());
        // The count is passed before the name, so the stored text must take its arguments in that
        // order.
        return FormatChecked(ClientQuestText(kClientQuestItemText),
                             {static_cast<int>(GetU16(pucEntry + 6)), kName.c_str()});
    }
    case 3: {
        const DataRow kState = GetAbState(GetU16(pucEntry + 8));
        // An unknown state still produces its line, with an empty name.
        const std::string kName(kState ? kState.Text(AbStateRow::kName, AbStateRow::kNameSize) : std::string_view());
        return FormatChecked(ClientQuestText(kClientQuestStateText), {kName.c_str()});
    }
    case 4:
        return FormatChecked(ClientQuestText(kClientQuestNumberText), {static_cast<int>(GetU32(pucEntry + 4))});
    case 6: {
        std::string kName;
        if (const MiniHouseTable* pkHouses = MiniHouseTable::GetInstance()) {
            // The reward holds a house id, not a row number, so the rows are searched for it. The
            // name shown is that of the item found by the house's index name; without a match it
            // stays empty.
            for (std::uint32_t i = 0; i < pkHouses->GetRowCount(); ++i) {
                const MiniHouseInfo kHouse = pkHouses->GetRow(i);
                if (kHouse && kHouse.GetId() == pucEntry[4]) {
                    kName = GetItemInfoByName(kHouse.GetIndexName()).GetName();
                    break;
                }
            }
        }
        return FormatChecked(ClientQuestText(kClientQuestHouseText), {kName.c_str()});
    }
    case 7: {
        const std::string kName(CharacterTitleTable::Instance().GetTitleName(pucEntry[4], pucEntry[5]));
        return FormatChecked(ClientQuestText(kClientQuestTitleText), {kName.c_str()});
    }
    default:
        return {};
    }
}

std::vector<std::string> CClientQuest::RewardLines(const QuestInfoRow& row, std::int32_t iChoice) {
    std::vector<std::string> kLines;
    for (std::size_t i = 0; i < QuestInfoRow::kRewardCount; ++i) {
        const std::uint8_t* pucEntry = row.GetRewardEntry(i);
        // The choice is the position among all reward entries, not among the selectable ones. With
        // entries 0 and 1 fixed and 2 and 3 selectable, a choice of 3 shows entries 0, 1 and 3.
        const bool bShown = pucEntry[0] == QuestInfoRow::kRewardFixed ||
                            (pucEntry[0] == QuestInfoRow::kRewardSelectable && static_cast<std::int32_t>(i) == iChoice);
        if (bShown) {
            std::string kLine = RewardLine(pucEntry);
            if (!kLine.empty()) {
                kLines.push_back(std::move(kLine));
            }
        }
    }
    return kLines;
}

void CClientQuest::ShowProgress(const std::string& kText) {
    // Both flags are set before the framework check, so marks and quest window refresh even when
    // nothing can be announced.
    NoteQuestChanged();
    SetQuestWinChanged(true);
    if (m_pkGame) {
        m_pkGame->ShowAnnounce(kText.c_str(), GetColorInfo(kClientQuestAnnounceColour));
    }
}

void CClientQuest::ShowSystemText(const std::string& kText) {
    if (m_pkGame) {
        m_pkGame->ShowSystemMessage(kText.c_str());
    }
}

void CClientQuest::SendQuestRequest(std::uint16_t usCode) {
    if (m_pkGame) {
        m_pkGame->SendQuest11(usCode);
    }
}

void CClientQuest::OnMobKillProgress(std::uint16_t questId, std::uint16_t mobId, std::uint8_t count,
                                     std::uint8_t goalCount) {
    // Each objective of this monster names it by its own selector.
    std::string kName;
    const QuestInfoRow* pkRow = FindRow(questId);
    for (std::size_t j = 0; pkRow && j < QuestInfoRow::kGoalCount; ++j) {
        // Goal entries lie 8 bytes apart, so the selectors are read at 0x62, 0x6A and so on.
        // Without a row or a matching goal the name stays empty and the numbers are still shown.
        if (pkRow->GetGoalTarget(j) == mobId) {
            kName = MobNameBySelector(mobId, pkRow->U8(0x62 + 8 * j));
        }
    }
    ShowProgress(FormatProgress(kName, count, goalCount));
}

void CClientQuest::OnItemProgress(std::uint16_t, std::uint16_t itemId, std::uint16_t count, std::uint16_t goalCount) {
    ShowProgress(FormatProgress(GetItemInfo(itemId).GetName(), count, goalCount));
}

// Marks the NPC marks and the quest window for refresh without announcing anything.
void CClientQuest::OnQuestListChanged(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {
    NoteQuestChanged();
    SetQuestWinChanged(true);
}

// This callback and the similar ones below refresh only the NPC marks; the quest window's flag is
// left alone.
void CClientQuest::OnQuestChanged(std::uint16_t, std::uint8_t, std::uint8_t) { NoteQuestChanged(); }
void CClientQuest::OnLocationReached(std::uint16_t, std::uint16_t) { NoteQuestChanged(); }
void CClientQuest::GetTriggerMgr(std::uint16_t, std::uint16_t) { QuestUiTriggerMgr::GetInstance(); }
void CClientQuest::OnRaceGoalReached(std::uint16_t, std::uint8_t) { NoteQuestChanged(); }
void CClientQuest::OnClassGoalReached(std::uint16_t, std::uint8_t) { NoteQuestChanged(); }
void CClientQuest::OnTimerTick(std::uint16_t, std::uint16_t, std::uint16_t) { NoteQuestChanged(); }
void CClientQuest::OnQuestCompletable(QuestRecord&, const QuestInfoRow&) { NoteQuestChanged(); }
void CClientQuest::OnQuestStatus7(QuestRecord&, const QuestInfoRow&) { NoteQuestChanged(); }
void CClientQuest::OnQuestIncomplete(QuestRecord&, const QuestInfoRow&) { NoteQuestChanged(); }

void CClientQuest::OnQuestMessage(QuestRecord& record, const QuestInfoRow& row) {
    const std::string kName(m_kTable.GetQuestName(row.GetQuestId()));
    ShowSystemText(FormatChecked(ClientQuestText(kClientQuestFinishedText), {kName.c_str()}));
    // The choice is used up even while nothing is shown.
    const std::int32_t iChoice = TakeRewardChoice(row.GetQuestId());
    if (m_pkGame) {
        for (const std::string& kLine : RewardLines(row, iChoice)) {
            ShowSystemText(kLine);
        }
    }
    // Set whether or not a framework is linked, so the record gets its finish time even when no
    // message was shown.
    record.SetFinishTime(ClientQuestServerTime());
}

std::uint8_t CClientQuest::GetPlayerLevel() {
    return AccountCharData::Instance().GetLevel();
}

std::uint16_t CClientQuest::GetItemCount(std::uint16_t itemId) {
    const int count = ItemContainer::Instance().CountItemsById(itemId);
    // Clamped before narrowing: 70000 items report as 65535, where a plain cast would wrap to
    // 4464.
    return static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
}

std::uint8_t CClientQuest::GetPlayerRace() {
    // The race is derived from the class, so both answers rest on the same character field.
    return GetRaceOfClass(AccountCharData::Instance().GetClass());
}

std::uint8_t CClientQuest::GetPlayerClass() {
    return AccountCharData::Instance().GetClass();
}

std::uint8_t CClientQuest::GetPlayerGender() {
    return AccountCharData::Instance().GetGender();
}

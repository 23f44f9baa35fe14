#include "windows/quest/CClientQuest.h"

#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/UseClassType.h"

#include <algorithm>

// The base keeps the table's address only; the table is built before any use of it.
CClientQuest::CClientQuest() : CQuest(&m_kTable), m_kTable(&m_kDialog) {}

CClientQuest& CClientQuest::Manager() {
    static CClientQuest manager;
    return manager;
}

CClientQuest* CClientQuest::GetInstance() {
    CClientQuest& manager = Manager();
    return manager.m_bLoaded || manager.LoadTables() ? &manager : nullptr;
}

void CClientQuest::Unload() {
    CClientQuest& manager = Manager();
    manager.m_kTable.FreeRows();
    manager.m_kDialog.FreeData();
    manager.ReserveRecords(0);
    manager.m_bLoaded = false;
}

bool CClientQuest::LoadTables() {
    if (!m_kDialog.Load(kDialogPath) || !m_kTable.Load(kQuestPath, QuestInfoTable::kLoadWhole)) {
        return false;
    }
    ReserveRecords(static_cast<std::int32_t>(m_kTable.GetCount()));
    m_bLoaded = true;
    return true;
}

CClientQuest::NpcMarker CClientQuest::FindNpcMarker(std::uint16_t npcId, std::int32_t preferred, std::int32_t level,
                                                    std::int32_t) {
    NpcQuestEntry entry;
    entry.m_usNpcId = npcId;
    SelectNpcQuestMark(entry, static_cast<std::uint32_t>(preferred), level);
    NpcMarker marker;
    marker.m_iKind = static_cast<std::int32_t>(entry.m_uiStatus);
    marker.m_pkQuest = entry.m_pkRow;
    marker.m_iLevel = entry.m_iMinLevel;
    return marker;
}

std::uint8_t CClientQuest::GetPlayerLevel() {
    return AccountCharData::Instance().GetLevel();
}

std::uint16_t CClientQuest::GetItemCount(std::uint16_t itemId) {
    const int count = ItemContainer::Instance().CountItemsById(itemId);
    return static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
}

std::uint8_t CClientQuest::GetPlayerRace() {
    return GetRaceOfClass(AccountCharData::Instance().GetClass());
}

std::uint8_t CClientQuest::GetPlayerClass() {
    return AccountCharData::Instance().GetClass();
}

std::uint8_t CClientQuest::GetPlayerGender() {
    return AccountCharData::Instance().GetGender();
}

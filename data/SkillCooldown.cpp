/*
 * Tracks cooldowns of skills and item actions in one shared record list and mirrors them on the
 * icons. The start functions find or append a record, store a length and a start time, and spread
 * the same times over the cooldown group. Remaining time is not stored: it is worked out from the
 * clock at each query, so changing a cooldown means changing its length or start. Ended records
 * stay in the list until ExpireSkillCooldowns removes them, so the queries compare times instead
 * of relying on a record's absence.
 */
#include "data/SkillCooldown.h"

#include "data/DataServices.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"

namespace {

// Seconds taken off the length in the two "is over" queries: a 2 s cooldown counts as over once
// 1.7 s have passed.
constexpr double kEarlyReady = 0.3;

void ShowOnSkillIcons(std::uint16_t skillId, double now, double length, double elapsed) {
    const DataServices& services = GetDataServices();
    // 0xFFFF marks a record without a skill, so callers may pass the field of an item-action
    // record unchecked.
    if (services.m_kSetIconCoolTimeByKey && skillId != 0xFFFF) {
        services.m_kSetIconCoolTimeByKey(skillId, static_cast<float>(now),
                                         static_cast<float>(length), static_cast<float>(elapsed));
    }
}

void ShowOnItemActionIcons(std::uint16_t itemActionId, double now, double length, double elapsed) {
    const DataServices& services = GetDataServices();
    if (services.m_kSetIconCoolTimeByGroup && itemActionId != 0xFFFF) {
        services.m_kSetIconCoolTimeByGroup(itemActionId, static_cast<float>(now),
                                           static_cast<float>(length), static_cast<float>(elapsed));
    }
}

SkillUseRecord* FindSkillRecord(std::uint16_t skillId) {
    // GetNext returns the current record and moves pos on; the oldest matching record wins when
    // there are several.
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        if (record->m_usSkillId == skillId) {
            return record;
        }
    }
    return nullptr;
}

SkillUseRecord* FindItemActionRecord(std::uint16_t itemActionId) {
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        if (record->m_usItemActionId == itemActionId) {
            return record;
        }
    }
    return nullptr;
}

SkillUseRecord* AppendRecord() {
    auto* record = new SkillUseRecord();
    GetSkillCooldownList().AddTail(record);
    return record;
}

template <class Predicate> void RemoveRecordsIf(Predicate remove) {
    SkillCooldownList& list = GetSkillCooldownList();
    for (auto pos = list.GetHeadPos(); pos;) {
        // RemovePos takes the place of the step forward, so pos is advanced by hand only past
        // records that stay.
        if (remove(*list.GetAt(pos))) {
            list.RemovePos(pos);
        } else {
            pos = list.GetNextPos(pos);
        }
    }
}

} // namespace

SkillCooldownList& GetSkillCooldownList() {
    static SkillCooldownList list;
    return list;
}

int GetSkillCooldownCount() {
    return static_cast<int>(GetSkillCooldownList().GetSize());
}

void StartSkillCooldown(std::uint16_t skillId, float now, float elapsed, float length) {
    const ActiveSkillInfo row = GetActiveSkillInfo(skillId);
    if (!row) {
        return;
    }
    SkillUseRecord* record = FindSkillRecord(row.GetId());
    if (!record) {
        record = AppendRecord();
    }
    record->m_usSkillId = row.GetId();
    record->m_uiGroup = row.GetCooldownGroup();
    double seconds = length;
    // The table value is in milliseconds, while records and the length parameter are in seconds.
    if (length <= 0.0f) {
        seconds = GetEmpoweredCooldown(skillId) / 1000.0;
    }
    record->m_dLength = seconds;
    // The start is moved back by the time already spent: now 100 and elapsed 4 give start 96, so a
    // 10 s cooldown ends at 106.
    record->m_dStart = static_cast<double>(now) - elapsed;
    ShowOnSkillIcons(record->m_usSkillId, now, seconds, elapsed);
    if (row.GetGroupShareFlag() == 0) {
        return;
    }
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    // Group members take the length and start of the skill that was used, not the cooldown of
    // their own rows, so the whole group ends together.
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ActiveSkillInfo other = table->GetRow(i);
        // The skill itself already has its record and must not get a second one here.
        if (other.GetId() == row.GetId() || other.GetCooldownGroup() != row.GetCooldownGroup()) {
            continue;
        }
        SkillUseRecord* member = AppendRecord();
        member->m_usSkillId = other.GetId();
        member->m_uiGroup = row.GetCooldownGroup();
        member->m_dLength = seconds;
        member->m_dStart = record->m_dStart;
        ShowOnSkillIcons(member->m_usSkillId, now, seconds, elapsed);
    }
}

void StartItemActionCooldown(std::uint16_t itemActionId, float now, float elapsed, float length) {
    const ItemActionInfo row = FindItemAction(itemActionId);
    if (!row) {
        return;
    }
    SkillUseRecord* record = FindItemActionRecord(itemActionId);
    if (!record) {
        record = AppendRecord();
    }
    record->m_usItemActionId = itemActionId;
    record->m_uiGroup = row.GetCooldownGroup();
    // Unlike skills, item actions take the row's cooldown as it is, with no empower reduction.
    const double seconds = length > 0.0f ? length : row.GetCooldownMs() / 1000.0;
    record->m_dLength = seconds;
    record->m_dStart = static_cast<double>(now) - elapsed;
    ShowOnItemActionIcons(itemActionId, now, seconds, elapsed);
    // Group 0 means no group; without this exit, all item actions with group 0 would start
    // together.
    if (row.GetCooldownGroup() == 0) {
        return;
    }
    // Members are found by asking for ids 0, 1, 2, ... until an id has no row.
    const std::uint32_t count = GetItemActionRowCount();
    for (std::uint32_t id = 0; id < count && id < 0xFFFF; ++id) {
        const ItemActionInfo other = FindItemAction(static_cast<std::uint16_t>(id));
        if (!other) {
            break;
        }
        if (other.GetId() == itemActionId || other.GetCooldownGroup() != row.GetCooldownGroup()) {
            continue;
        }
        SkillUseRecord* member = AppendRecord();
        member->m_usItemActionId = other.GetId();
        member->m_uiGroup = row.GetCooldownGroup();
        member->m_dLength = seconds;
        member->m_dStart = record->m_dStart;
        ShowOnItemActionIcons(member->m_usItemActionId, now, seconds, elapsed);
    }
}

void SetSkillCooldownRemaining(std::uint16_t skillId, float seconds) {
    const double now = GetApplicationTime();
    SkillUseRecord* record = FindSkillRecord(skillId);
    if (!record) {
        // A length of 0 would take the row's full cooldown: a skill the server reports
        // ready must stay ready.
        if (seconds > 0.0f) {
            StartSkillCooldown(skillId, static_cast<float>(now), 0.0f, seconds);
        }
        return;
    }
    // The start stays and only the length changes: with 4 s elapsed and 3 s left the length
    // becomes 7, which ends 3 s from now. Only the first record found is changed, not those of
    // other group members.
    record->m_dLength = record->GetElapsed(now) + seconds;
    ShowOnSkillIcons(skillId, now, record->m_dLength, record->GetElapsed(now));
}

void SetItemActionCooldownRemaining(std::uint16_t itemActionId, float seconds) {
    const double now = GetApplicationTime();
    SkillUseRecord* record = FindItemActionRecord(itemActionId);
    if (record) {
        record->m_dLength = record->GetElapsed(now) + seconds;
        ShowOnItemActionIcons(itemActionId, now, record->m_dLength, record->GetElapsed(now));
        return;
    }
    const ItemActionInfo row = FindItemAction(itemActionId);
    if (!row) {
        return;
    }
    // Passing length 0 makes the start use the row's full cooldown, so the time left is expressed
    // as time spent: a 10 s row with 3 s left starts with 7 s elapsed. If more is left than the
    // row's length, elapsed is negative and the start lies in the future, but the end is still
    // right.
    const float length = static_cast<float>(row.GetCooldownMs() / 1000.0);
    StartItemActionCooldown(itemActionId, static_cast<float>(now), length - seconds, 0.0f);
}

void StopSkillCooldown(std::uint16_t skillId) {
    RemoveRecordsIf([skillId](const SkillUseRecord& r) { return r.m_usSkillId == skillId; });
}

void EndSkillCooldowns() {
    const double now = GetApplicationTime();
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        if (record->m_usSkillId != 0xFFFF) {
            // A length equal to the elapsed time leaves 0 s remaining. The record itself is kept,
            // so no icon is updated here.
            record->m_dLength = record->GetElapsed(now);
        }
    }
}

void ExpireSkillCooldowns(float now) {
    // Removal comes before the icons are redrawn, so a cooldown that has just run out is not shown
    // again.
    RemoveRecordsIf([now](const SkillUseRecord& r) { return r.m_dLength <= now - r.m_dStart; });
    const DataServices& services = GetDataServices();
    if (services.m_kClearIconCoolingMarks && services.m_kClearIconCoolingMarks() > 0) {
        UpdateSkillCooldowns();
    }
}

void ClearSkillCooldowns() {
    GetSkillCooldownList().RemoveAll();
}

bool IsSkillCooldownOver(std::uint16_t skillId) {
    const ActiveSkillInfo row = GetActiveSkillInfo(skillId);
    if (!row) {
        // An unknown skill counts as ready, whereas an unknown item action counts as not ready in
        // IsItemActionCooldownOver.
        return true;
    }
    const double now = GetApplicationTime();
    // A skill can hold several records, because a group start appends one to each other member
    // without looking for an old one. All are checked, and one that still runs is enough to block
    // the skill.
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        const SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        if (record->m_usSkillId == row.GetId() &&
            record->GetElapsed(now) < record->m_dLength - kEarlyReady) {
            return false;
        }
    }
    return true;
}

bool IsItemActionCooldownOver(std::uint16_t itemActionId) {
    const ItemActionInfo row = FindItemAction(itemActionId);
    if (!row) {
        return false;
    }
    const double now = GetApplicationTime();
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        const SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        // Only item-action records share a group number with an item action, and group
        // 0 means the item action's own record alone.
        if (record->m_usItemActionId == 0xFFFF) {
            continue;
        }
        // Within a group, a running record of any member blocks the item action, even if it has no
        // record of its own.
        const bool sameGroup = row.GetCooldownGroup() != 0
                                   ? record->m_uiGroup == row.GetCooldownGroup()
                                   : record->m_usItemActionId == itemActionId;
        if (sameGroup && record->GetElapsed(now) < record->m_dLength - kEarlyReady) {
            return false;
        }
    }
    return true;
}

float GetSkillCooldownRemaining(std::uint16_t skillId) {
    const SkillUseRecord* record = FindSkillRecord(skillId);
    if (!record) {
        return 0.0f;
    }
    // The result is below 0 for a record that has run out but has not been removed yet; callers
    // that need a duration have to clamp it.
    return static_cast<float>(record->m_dLength - record->GetElapsed(GetApplicationTime()));
}

float GetItemActionCooldownRemaining(std::uint16_t itemActionId) {
    const SkillUseRecord* record = FindItemActionRecord(itemActionId);
    if (!record) {
        return 0.0f;
    }
    return static_cast<float>(record->m_dLength - record->GetElapsed(GetApplicationTime()));
}

void UpdateSkillCooldowns() {
    const double now = GetApplicationTime();
    for (auto pos = GetSkillCooldownList().GetHeadPos(); pos;) {
        const SkillUseRecord* record = GetSkillCooldownList().GetNext(pos);
        // Both calls are made for each record; the id left at 0xFFFF makes the one that does not
        // apply do nothing.
        ShowOnSkillIcons(record->m_usSkillId, now, record->m_dLength, record->GetElapsed(now));
        ShowOnItemActionIcons(record->m_usItemActionId, now, record->m_dLength,
                              record->GetElapsed(now));
    }
}

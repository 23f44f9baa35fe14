// The initialisers of a Char and the rules of its state, hit points, level gap, relation,
// ranges, stand action, random mob idle, armour type and death.

#include "actors/ActorRecords.h"
#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "effects/DecalMgr.h"
#include "data/ActorTables.h"
#include "data/CDataReader.h"
#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "data/SkillTables.h"
#include "engine/core/RandomMath.h"

#include <cstring>

namespace {

// Marks for a 16-bit counter that starts over. A number below the low mark counts as newer only
// when the last one taken was above the high mark.
constexpr std::uint32_t kCharSequenceWrapHigh = 60000;
constexpr std::uint32_t kCharSequenceWrapLow = 10000;

bool IsCharGatherType(std::int32_t type) {
    return type == 8 || type == 9 || type == 10 || type == 21 || type == 22;
}

// The class line of class 11 (the archers): their body radius reaches further while they
// hold a drawn action.
bool IsCharArcherLine(std::uint8_t classId) {
    return classId >= 11 && classId <= 15;
}

// Turns a mob row's size into a reach. Size 1000 gives 50, the same value the range methods use
// when there is no mob row. Multiplying first matters for whole-number sizes: dividing first would
// turn each size below 1000 into 0.
float CharSizeRange(const MobInfo& row) {
    return static_cast<float>(row.GetSize() * 50 / 1000);
}

} // namespace

// ---- initialisers --------------------------------------------------------------------

void Char::SetSightRangeFromMap(std::string_view mapName) {
    // A map without a row leaves the sight range as it was.
    const DataRow row = FindMapInfoRow(mapName);
    if (row) {
        m_fSightRange = static_cast<float>(row.U32(72));
    }
}

// Fills the char from a record, without loading a model. On false the char may already be half
// filled, since the class check comes after the name, speeds and state are set, so the caller has
// to throw it away, as CreatePlayerChar does.
bool Char::InitFromPlayerRecord(const PlayerRecord* record) {
    m_ucSavedClass = 0;
    if (!record) {
        return false;
    }
    m_usHandle = record->GetHandle();
    SetName(record->GetName());
    m_fWalkSpeed = ms_fDefaultWalkSpeed;
    SetRunSpeed(ms_fDefaultRunSpeed);
    SetState(record->GetState());
    m_ucModeByte = record->GetModeByte();
    m_usVehicleHandle = record->GetVehicleHandle();
    m_iSeat = record->GetSeat();
    m_ucTeam = record->GetTeam();
    m_kShape.SetClassByte(record->GetClassByte());
    // With no number taken yet, TakeSequenceNumber accepts the first one that arrives, whatever
    // its value.
    m_uiHPSequence = kNoSequence;
    m_uiTargetHPSequence = kNoSequence;
    m_ucReadyToShow = 1;
    if (const auto& mapName = GetServices().m_kMapName) {
        SetSightRangeFromMap(mapName());
    }
    // A record whose appearance says another class than its class byte is refused as it
    // stands: the caller's message bytes are not rewritten.
    if (record->GetAppearanceClass() != record->GetClassByte()) {
        return false;
    }
    SetShapeData(record->GetAppearance(), nullptr);
    // The state decides which part of the record is read. States 4 and 5 read a mode model, and 5
    // also the mode data; every other state reads the equipment and guild instead, with the ride
    // value for state 6 only.
    const std::uint8_t state = record->GetState();
    if (state == 4 || state == 5) {
        m_usModeModelId = record->GetModeModelId();
        if (state == 5) {
            std::int32_t data[PlayerRecord::kModeDataCount];
            for (int i = 0; i < PlayerRecord::kModeDataCount; ++i) {
                data[i] = record->GetModeData(i);
            }
            SetModeData(data, record->GetMode5Byte(), record->GetMode5Flag() != 0);
        }
    } else {
        ResetRide();
        if (state == 6) {
            m_kShape.SetRideValue(record->GetRideValue());
        }
        SetShapeData(nullptr, record->GetEquipment());
        m_uiGuildId = record->GetGuildId();
    }
    return true;
}

// Fills the char from its mob row, without loading a model. The row is looked up before anything
// is written, so an unknown id returns false and leaves the char untouched.
bool Char::InitFromMobInfo(std::uint16_t mobId, std::uint16_t handle) {
    const MobInfo row = ::GetMobInfo(mobId);
    if (!row) {
        return false;
    }
    m_usHandle = handle;
    SetName(row.GetDisplayName());
    SetMaxHP(row.GetMaxHP());
    SetWalkSpeed(static_cast<float>(row.GetWalkSpeed()));
    SetRunSpeed(static_cast<float>(row.GetRunSpeed()));
    SetState(1);
    m_kShape.SetClassByte(0);
    SetMobId(mobId);
    m_uiHPSequence = kNoSequence;
    m_uiTargetHPSequence = kNoSequence;
    m_ucReadyToShow = 1;
    if (const auto& mapName = GetServices().m_kMapName) {
        SetSightRangeFromMap(mapName());
    }
    m_ucPlayerType = 0;
    return true;
}

// Fills the char from a selection entry and returns true in every case, so a true result does not
// tell that a shape was read. The speeds and the state are set before the length test so that a
// short entry still leaves a usable char.
bool Char::InitFromPreview(const std::uint8_t* entry, std::size_t size) {
    constexpr std::size_t kMapNameOffset = 27;
    constexpr std::size_t kAppearanceOffset = 44;
    constexpr std::size_t kEquipmentOffset = 48;
    m_fWalkSpeed = ms_fDefaultWalkSpeed;
    SetRunSpeed(ms_fDefaultRunSpeed);
    SetState(1);
    m_uiResting = 0;
    if (!entry || size < kEquipmentOffset + CharShape::kRecordSize) {
        // An entry too short to hold the shape keeps the defaults.
        return true;
    }
    const char* mapName = reinterpret_cast<const char*>(entry + kMapNameOffset);
    // The name field may fill its 12 bytes without a terminator, so the length is bounded. Bytes
    // 27 to 38 lie inside the size tested above.
    SetSightRangeFromMap(std::string_view(mapName, strnlen(mapName, 12)));
    SetShapeData(entry + kAppearanceOffset, entry + kEquipmentOffset);
    // The model is chosen by the class byte, which the entry's appearance carries.
    m_kShape.SetClassByte(static_cast<std::uint8_t>(entry[kAppearanceOffset] >> 2 & 0x1F));
    m_uiHPSequence = kNoSequence;
    m_uiTargetHPSequence = kNoSequence;
    return true;
}

// ---- state and hit points ------------------------------------------------------------

void Char::SetState(std::uint8_t state) {
    // Asked before the state changes, because only a difference between the two answers marks the
    // appearance for renewal.
    const bool wasMode45 = IsInMode45();
    m_ucState = state;
    if (state == 2) {
        m_uiResting = 1;
    } else {
        // The new state is already stored when the cleanup runs. Setting state 3 on a char that
        // has it runs the cleanup again.
        if (state == 3) {
            RunDeathCleanup();
        }
        m_uiResting = 0;
    }
    if (wasMode45 != IsInMode45()) {
        m_ucAppearanceDirty = 1;
    }
}

// Switching off leads to state 1, whatever state is passed. Unlike SetState, this marks the
// appearance dirty even when the state stays the same.
void Char::ChangeState(bool on, std::uint8_t state) {
    SetState(on ? state : 1);
    m_ucAppearanceDirty = 1;
}

// Ends what a living char was doing: riding, its current activity, changed speeds and its target.
// SetState(3) runs it, so callers need not do so themselves.
void Char::RunDeathCleanup() {
    // Off the ride pet; a vehicle seat stays until the vehicle releases it.
    Dismount();
    StopAndClear();
    RemoveAll(true);
    m_fWalkSpeed = ms_fDefaultWalkSpeed;
    SetRunSpeed(ms_fDefaultRunSpeed);
    m_usTargetHandle = 0xFFFF;
}

// Stores the hit points together with the value they changed from. Going from 80 to 50 leaves 50
// with a previous value of 80. While an action of group 500000 plays, the call is dropped.
void Char::SetHP(std::int32_t hp) {
    std::int32_t group = 0;
    GetActionCode(false, &group, nullptr);
    if (group == 500000) {
        return;
    }
    const bool local = g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this;
    // The local player's maximum is kept in the account data, other chars carry their own.
    const std::int64_t full = local ? AccountCharData::Instance().GetMaxHP() : GetMaxHP();
    // At zero, or when a full char is set to full again, both values become equal, so no
    // difference is left between them.
    if (hp == 0 || (hp == full && m_iHP == full)) {
        m_iPreviousHP = hp;
    } else if (hp == m_iHP) {
        // A repeated value must not overwrite the previous one, which still belongs to the last
        // real change.
        return;
    } else {
        m_iPreviousHP = m_iHP;
    }
    m_iHP = hp;
}

// Accepts a number only if it is newer than the last, and stores it only then. After 500, 501 is
// taken while 500 and 499 are refused. After 65000, 5 is taken as a restart; after 50000 it is
// refused as old.
bool Char::TakeSequenceNumber(std::uint32_t& last, std::uint16_t number) {
    const bool taken = last == kNoSequence ||
                       (last > kCharSequenceWrapHigh && number < kCharSequenceWrapLow) ||
                       number > last;
    if (taken) {
        last = number;
    }
    return taken;
}

// Applies hit points that carry a sequence number. A late or repeated message is dropped whole, so
// it cannot bring back an older value. For the local player the account data is updated as well.
void Char::SetSyncCounter(std::uint16_t sequence, std::int32_t hp) {
    if (!TakeSequenceNumber(m_uiHPSequence, sequence)) {
        return;
    }
    if (g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this) {
        AccountCharData::Instance().SetHP(static_cast<std::uint32_t>(hp));
    }
    SetHP(hp);
}

// Value 7 has a counter of its own, so its messages and those of SetSyncCounter do not make each
// other look old.
void Char::SetStatusValue7Synced(std::uint16_t sequence, std::int32_t value) {
    if (TakeSequenceNumber(m_uiTargetHPSequence, sequence)) {
        SetStatusValue(7, value);
    }
}

// ---- comparisons and ranges ----------------------------------------------------------

std::int32_t Char::GetLevelGapGrade(std::int32_t otherLevel) const {
    // The limits fall, and the first one reached gives the grade. Another char 4 levels higher
    // misses 6 but reaches 3, giving grade 1; an equal level gives 2, and 3 levels lower gives 3.
    // Grade 5 is left for gaps below -150.
    static constexpr std::int32_t kThresholds[] = {6, 3, -2, -5, -150};
    const std::int32_t own = IsPlayerType() ? GetLevel() : GetMobLevel();
    // Widened before subtracting, so that extreme levels cannot overflow.
    const std::int64_t gap = static_cast<std::int64_t>(otherLevel) - own;
    for (std::int32_t i = 0; i < 5; ++i) {
        if (gap >= kThresholds[i]) {
            return i;
        }
    }
    return 5;
}

bool Char::IsInRelation(std::int32_t kind) const {
    const Services& services = GetServices();
    // A service that is not set counts as having no party.
    const std::uint32_t members = services.m_kPartyMemberCount ? services.m_kPartyMemberCount() : 0;
    const bool inParty = members > 0 && services.m_kIsPartyMember &&
                         services.m_kIsPartyMember(m_usHandle);
    const bool local = g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this;
    switch (kind) {
    case 1:
    case 5:
        if (!IsPlayerType()) {
            return true;
        }
        return !local && (members > 0 ? inParty : !inParty);
    case 2:
    case 6: return inParty || local;
    default: return true;
    }
}

// An archer with a drawn action adds 450 to a mob's reach, so a mob of size 1000 gives 500.
// Against a target without a mob row the 450 replaces the usual 50 and is not added to it.
// Gathering objects give 10 for everyone, archers included.
float Char::GetBodyRadius(const Char* target) const {
    if (!target) {
        return 50.0f;
    }
    const MobInfo* row = target->IsMob() ? target->GetMobInfo() : nullptr;
    if (row && IsCharGatherType(row->GetType())) {
        return 10.0f;
    }
    // The last two digits of the action code tell whether something is drawn: codes ending in 00
    // or 80 do not count, one ending in 12 does.
    const std::int32_t sub = GetActionCode(false, nullptr, nullptr) % 100;
    const bool drawn = IsCharArcherLine(GetClassId()) && sub != 0 && sub != 80;
    if (row) {
        const float r = CharSizeRange(*row);
        return drawn ? r + 450.0f : r;
    }
    return drawn ? 450.0f : 50.0f;
}

float Char::GetAttackRange(const Char* target) const {
    const MobInfo* row = target && target->IsMob() ? target->GetMobInfo() : nullptr;
    return row ? CharSizeRange(*row) : 50.0f;
}

// Adds the target's own reach to the skill's range. A range of 300 gives 400 against a mob of size
// 2000 and 350 against a player. Without a target, or for a mob without a row, the bare range is
// returned; an unknown skill gives 50.
float Char::GetSkillRange(const Char* target, std::uint16_t skillId) const {
    const ActiveSkillInfo skill = GetActiveSkillInfo(skillId);
    if (!skill) {
        return 50.0f;
    }
    const float range = static_cast<float>(skill.GetRange());
    if (!target) {
        return range;
    }
    if (!target->IsMob()) {
        return range + 50.0f;
    }
    const MobInfo* row = target->GetMobInfo();
    return row ? CharSizeRange(*row) + range : range;
}

// Type 1 is the answer wherever a row is lacking, for a mob as well as for an item.
std::int32_t Char::GetArmorType() const {
    if (IsMob()) {
        return m_pkMobInfo ? m_pkMobInfo->GetArmorType() : 1;
    }
    constexpr int kBodyArmourSlot = 7;
    const auto& equipment = GetServices().m_kOwnEquipment;
    const ItemInfo row = GetItemInfo(equipment ? equipment(kBodyArmourSlot) : 0xFFFF);
    return row ? row.I32(236) : 1;
}

// Picks one of the idle codes listed for this mob's name, or 0 if there is none. Each matching row
// has its own place in the draw, so a code listed twice comes up twice as often as one listed
// once.
std::int32_t Char::PickRandomMobEntry() const {
    if (!m_pkMobInfo) {
        return 0;
    }
    const MobRandomIdleAniTab* table = MobRandomIdleAniTab::GetInstance();
    if (!table) {
        return 0;
    }
    std::vector<std::int32_t> codes;
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Text(0, mob_anim_rows::kRandomIdleNameSize) == m_pkMobInfo->GetIdName()) {
            codes.push_back(row.I32(mob_anim_rows::kRandomIdleCode));
        }
    }
    // The remainder below divides by the number of codes, so an empty list has to leave here.
    if (codes.empty()) {
        return 0;
    }
    return codes[static_cast<std::size_t>(ProjectRand()) % codes.size()];
}

void Char::PlayStandAction() {
    if (IsRiding() && m_bHasRideModel) {
        PlayPetSitEmotion();
        return;
    }
    const bool npcLike = IsNpc() || m_ucAlwaysShown != 0 ||
                         (m_pkMobInfo && m_pkMobInfo->GetType() == 24);
    if (GetClassId() != 0) {
        if (IsPlayerType()) {
            // The second variant is tried only if the first did not play and the char is
            // metamorphosed.
            if (!PlayActionGroup(100000, 1000) && IsMetamorphosed()) {
                PlayActionGroup(100000, 2000);
            }
        } else if (npcLike) {
            PlayActionGroup(100000, 1000);
        } else {
            PlayRideIdle();
        }
        return;
    }
    // Without a class, mode byte 4 also selects the plain stand action. Mob type 24 has no effect
    // here, unlike in the branch above.
    if (m_ucModeByte == 4 || (IsMob() && IsNpc()) || m_ucAlwaysShown != 0) {
        PlayActionGroup(100000, 1000);
    } else {
        PlayRideIdle();
    }
}

// Takes the char from whatever it is doing to dead. Running and jumping are ended first, then
// state 1 is passed through on the way to 3, which runs the death cleanup. The dead action is
// played last so that none of the stopping steps replaces it.
void Char::Die() {
    std::int32_t group = 0;
    GetActionCode(false, &group, nullptr);
    if ((IsRunAction() && group != 500000) || m_kJump.IsJumping()) {
        PlayIdle();
    }
    ChangeState(false, 1);
    StopAndClear();
    SetState(3);
    SetHP(0);
    StopMoving(1);
    PlayDead();
    // A ground decal kept under the char's handle (a skill area, a marker) goes with it.
    DecalMgr::Instance().RemoveDecalById(GetHandle());
}

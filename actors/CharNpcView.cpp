// NPCs with an NPC view row: drawn as a person of a class (the view's looks and items) or
// as another mob, and playing the view's idle action every interval unless the server
// drives them by script.

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "engine/animation/NiActorManager.h"

#include <array>

namespace {

// The MobViewInfo row's NPC view id.
constexpr std::size_t kCharNpcViewId = 174;
// The class lines of the view kinds 0-3; everything that is no person takes class 64.
constexpr std::uint8_t kCharNpcViewLines[4] = {1, 6, 11, 16};
// Also the return value by which ApplyNpcAppearance says it left the shape alone; 64 lies above
// the five-bit range 0-31, so it matches no class the function can apply.
constexpr std::uint8_t kCharNpcNoClass = 64;

} // namespace

// A char without a MobViewInfo row gets a default NpcViewInfo, which tests false. GetNpcViewFlag
// and PlayNpcIdleAction read the result without that test, so they rely on the empty row answering
// its getters.
NpcViewInfo Char::GetNpcView() const {
    const MobViewInfo* view = GetMobViewInfo();
    return view ? FindNpcViewInfo(view->U16(kCharNpcViewId)) : NpcViewInfo();
}

bool Char::HasNpcView() const {
    return IsNpc() && static_cast<bool>(GetNpcView());
}

bool Char::HasIdleNpcView() const {
    const MobInfo* info = GetMobInfo();
    return IsMob() && info && !info->IsNpc() && static_cast<bool>(GetNpcView());
}

std::uint8_t Char::GetNpcViewFlag() const {
    return GetNpcView().GetFlags();
}

// Returns the class it applied, or 64 with the shape unchanged: for a kind above 4, and for kind 4
// while there is no main character to copy. Kinds 0-3 take their looks from the row, kind 4 from
// the main character.
std::uint8_t Char::ApplyNpcAppearance(const NpcViewInfo& row) {
    const std::uint32_t kind = row.GetKind();
    std::uint8_t classCode = kCharNpcNoClass;
    std::uint8_t gender = row.GetGender() & 1;
    std::array<std::uint8_t, 4> looks = {0, row.GetHairId(), row.GetHairColor(), row.GetFaceId()};
    if (kind < 4) {
        classCode = kCharNpcViewLines[kind];
    } else if (kind == 4) {
        if (!g_pkMainChar) {
            return kCharNpcNoClass;
        }
        const CharShape& own = g_pkMainChar->GetShape();
        classCode = own.GetClassByte() & 0x1F;
        gender = own.GetGender() & 1;
        looks = {0, own.GetHairId(), own.GetHairColor(), own.GetFaceId()};
    } else {
        return kCharNpcNoClass;
    }
    // The first byte packs gender into bit 7 and class into bits 2-6, leaving bits 0-1 zero.
    // Gender 1 with kind 2 (class 11) gives 128 | 44 = 172.
    looks[0] = static_cast<std::uint8_t>(gender << 7 | (classCode & 0x1F) << 2);
    // Read before the appearance bytes are written and put back after them, so the char keeps its
    // mob id whatever those four bytes replace.
    const std::uint16_t mobId = m_kShape.GetMobId();
    m_kShape.SetAppearanceBytes(looks.data());
    m_kShape.SetMobId(mobId);
    m_kShape.SetClassByte(classCode);
    return classCode;
}

// Kind 4 copies the main character's whole record; without a main character it falls through to
// the row's item names like the other kinds.
void Char::ApplyNpcEquipment(const NpcViewInfo& row) {
    if (row.GetKind() == 4 && g_pkMainChar) {
        m_kShape.SetShapeRecord(g_pkMainChar->GetShape().GetShapeRecord());
        return;
    }
    std::array<std::uint8_t, CharShape::kRecordSize> record{};
    for (int i = 0; i < CharShape::kPositionCount; ++i) {
        // Stays the result for positions past the row's item names; an empty or unknown name ends
        // in the same value.
        std::uint16_t id = CharShape::kNoItem;
        if (i < NpcViewInfo::kItemNameCount) {
            const std::string_view name = row.GetItemName(i);
            const ItemInfo item = name.empty() ? ItemInfo() : GetItemInfoByName(name);
            id = item ? item.GetId() : CharShape::kNoItem;
        }
        // Each position takes two bytes, low byte first: id 0x1234 at position 3 puts 0x34 in byte
        // 6 and 0x12 in byte 7.
        record[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(id & 0xFF);
        record[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>(id >> 8);
    }
    m_kShape.SetShapeRecord(record.data());
}

// False means the view's idle code was not used, and UpdateNpcIdle then falls back to PlayIdle.
// True does not promise a fresh start, as the action may already be playing.
bool Char::PlayNpcIdleAction(bool force) {
    const std::int32_t code = GetNpcView().GetIdleCode();
    if (code == 0 || PickRandomMobEntry() != 0) {
        return false;
    }
    NiActorManager* manager = GetActorManager();
    const bool current =
        manager && manager->GetTargetSequenceID() == static_cast<std::uint32_t>(code);
    if (!current || force) {
        // A fresh start returns to state 0, the only state in which UpdateNpcIdle counts the
        // interval.
        m_fNpcIdleTimer = 0.0f;
        m_ucNpcIdleState = 0;
        PlayAction(code, false, false);
    } else if (manager->GetSequence(static_cast<std::uint32_t>(code)) && !SyncActionSequence()) {
        PlayAction(code, false, true);
    }
    return true;
}

void Char::ResumeNpcIdle() {
    if (m_ucNpcIdleState == 0 || m_ucNpcIdleState == 1) {
        PlayNpcIdleAction(false);
    } else if (m_ucNpcIdleState == 2 && m_ucNpcIdleValue != 0) {
        PlayNpcIdleAction(false);
        m_ucNpcIdleValue = 0;
    }
}

bool Char::HasNpcIdleAction() const {
    return !IsPlayerType() && IsMob() && GetNpcView().GetIdleCode() != 0;
}

void Char::UpdateNpcIdle(float clock) {
    const NpcViewInfo view = GetNpcView();
    if (!view || view.GetIdleCode() == 0) {
        return;
    }
    // The first call has no earlier clock to compare with, so it counts as no time passed.
    const float elapsed = m_fNpcIdleClock == kNotStarted ? 0.0f : clock - m_fNpcIdleClock;
    m_fNpcIdleClock = clock;
    if (SyncActionSequence()) {
        // Stays true for a scripted action with value 0, so PlayIdle does not replace it either.
        bool played = true;
        if (m_ucNpcIdleState == 0 || m_ucNpcIdleState == 1) {
            played = PlayNpcIdleAction(false);
        } else if (m_ucNpcIdleState == 2 && m_ucNpcIdleValue != 0) {
            played = PlayNpcIdleAction(false);
            m_ucNpcIdleValue = 0;
        }
        if (!played) {
            PlayIdle();
        }
    }
    if (m_ucNpcIdleState == 0) {
        m_fNpcIdleTimer += elapsed;
        // The timer is in seconds and the interval in milliseconds: 5000 fires once the timer
        // passes 5.0. State 1 then stops the count until PlayNpcIdleAction sets state 0 again.
        if (static_cast<float>(view.GetIdleInterval()) < m_fNpcIdleTimer * 1000.0f) {
            m_fNpcIdleTimer = 0.0f;
            m_ucNpcIdleState = 1;
            PlayAction(view.GetIdleCode(), false, false);
        }
    }
}

// State 2 keeps the interval from firing. A repeat of the action already targeted returns early
// and leaves the earlier value in place.
void Char::PlayNpcScriptedAction(std::int32_t code, std::uint8_t value) {
    NiActorManager* manager = GetActorManager();
    if (manager && manager->GetTargetSequenceID() == static_cast<std::uint32_t>(code)) {
        return;
    }
    m_fNpcIdleTimer = 0.0f;
    m_ucNpcIdleState = 2;
    m_ucNpcIdleValue = value;
    PlayAction(code, false, false);
}

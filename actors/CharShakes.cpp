// The shake events an action's text keys ask for (the camera, or the char's own body),
// fired once each as the action passes their time, and the question the death messages
// ask of the pending damage.

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kShakeKeyTolerance = 0.0001f;
constexpr int kShakeKindCount = 9;
constexpr int kShakeBodyKind = 8;
// The damage records whose death or sight the pending damage answers for.
constexpr std::uint32_t kPendingShownMask = 0x4080FFFFu;

const NiControllerSequence* ShakeSequence(const Char& kChar, std::int32_t code) {
    return code == Char::kNoCode ? nullptr
                                 : const_cast<Char&>(kChar).FindActionSequence(static_cast<std::uint32_t>(code));
}

void ShakeCamera(const DataRow& kRow) {
    FieldScene::Instance().StartCameraShake(kRow);
}

bool ShakeCameraRunning() {
    return FieldScene::Instance().GetCameraShake().HasDuration();
}

} // namespace

// Reads the number from the first key within the tolerance of `time` whose text is exactly two
// characters long: at time 0.5 a key "07" at 0.50005 gives 7. Zero comes out for no such key, a
// null list or a text that does not start with a number.
int Char::GetShakeParam(const NiTextKey* keys, unsigned int count, float time) {
    for (unsigned int i = 0; keys && i < count; ++i) {
        const char* text = keys[i].GetText();
        if (text && std::strlen(text) == 2 && std::fabs(keys[i].GetTime() - time) <= kShakeKeyTolerance) {
            return std::atoi(text);
        }
    }
    return 0;
}

void Char::OnActionStarted() {
    if (!GetActorManager()) {
        return;
    }
    const NiControllerSequence* sequence = ShakeSequence(*this, GetActionCode(false, nullptr, nullptr));
    if (!sequence) {
        return;
    }
    // Cleared before the text keys are looked at, so an action without keys also drops the times
    // left by the previous action, which would otherwise be compared with the new sequence's
    // clock.
    ClearShakeEvents();
    const NiTextKeyExtraData* keys = sequence->GetTextKeys();
    if (!keys) {
        return;
    }
    for (int kind = 0; kind < kShakeKindCount; ++kind) {
        ShakeTimes* times = GetShakeTimes(kind);
        const std::string_view name = GetOscillationName(kind);
        if (!times || name.empty()) {
            continue;
        }
        for (unsigned int i = 0; i < keys->GetNumKeys(); ++i) {
            const NiTextKey& key = keys->GetKeys()[i];
            if (key.GetText() && name == key.GetText()) {
                // The shake name and its number are separate keys at nearly the same time. Without
                // a number key the event is still entered, with id 0.
                const int id = GetShakeParam(keys->GetKeys(), keys->GetNumKeys(), key.GetTime());
                (*times)[key.GetTime()] = static_cast<std::int16_t>(id);
            }
        }
    }
}

void Char::DoOscillation() {
    // Most chars of a crowd wait for no shake: nothing to look up for them each frame.
    if (!HasShakeEvents() || GetSystemOptions().m_ucCameraShake == 0 || !GetActorManager()) {
        return;
    }
    const NiControllerSequence* sequence = ShakeSequence(*this, GetActionCode(false, nullptr, nullptr));
    if (!sequence || sequence->GetState() != NiControllerSequence::ANIMATING) {
        return;
    }
    const float now = sequence->GetLastScaledTime();
    if (now == NiControllerSequence::INVALID_TIME) {
        return;
    }
    const bool local = g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this;
    for (int kind = 0; kind < kShakeKindCount; ++kind) {
        ShakeTimes* times = GetShakeTimes(kind);
        // One long frame can pass several keys: with 0.2 and 0.3 waiting and `now` at 0.35, both
        // fire here. The test relies on the earliest time being at the front.
        while (times && !times->empty() && times->begin()->first <= now) {
            const DataRow row = FindShakeInfo(times->begin()->second);
            // Erased before the kind is examined, so a shake that the conditions below reject is
            // dropped and not tried again next frame. The id has to be read first, while the entry
            // exists.
            times->erase(times->begin());
            switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (IsInRelation(kind)) {
                    ShakeCamera(row);
                }
                break;
            case 4:
                // A mob starts this shake only while no camera shake runs and the relation holds;
                // for other chars only the local player's own action counts, whatever is running.
                if (IsMob() ? !ShakeCameraRunning() && IsInRelation(kind) : local) {
                    ShakeCamera(row);
                }
                break;
            case 5:
            case 6:
            case 7:
                // Unlike kinds 0 to 3, these yield to a camera shake already running.
                if (!ShakeCameraRunning() && IsInRelation(kind)) {
                    ShakeCamera(row);
                }
                break;
            case kShakeBodyKind:
                m_kOscillation.StartFromRecord(row, FrameTime());
                break;
            default:
                platform::Log(platform::LogLevel::Debug, "Char::DoOscillation: unknown shake kind %d", kind);
                break;
            }
        }
    }
}

// True is also the answer when no attack or skill holds a deciding record. Attacks are searched
// before skills, so a deciding attack record settles it whatever the skill records hold.
bool Char::HasPendingDamageFor(std::uint16_t handle) {
    // The first record aimed at the handle that decides: one already killing defers the
    // death; a shown one lets it happen when the victim is still there.
    int answer = -1;
    const auto decide = [handle, &answer](const DamageInfo& record) {
        if (record.m_usTarget != handle) {
            return false;
        }
        // The sign test looks at bit 31 and comes before the mask: flags 0x80000001 answer 0
        // although their lowest bit is in kPendingShownMask.
        if (static_cast<std::int32_t>(record.m_uiFlags) < 0) {
            answer = 0;
            return true;
        }
        if (record.m_uiFlags & kPendingShownMask) {
            answer = FindChar(handle) ? 1 : 0;
            return true;
        }
        return false;
    };
    for (const auto& attack : m_kAttacks) {
        if (attack->m_kDamage.AnyOf(decide)) {
            return answer == 1;
        }
    }
    for (const auto& skill : m_kSkills) {
        if (skill->m_kDamage.AnyOf(decide)) {
            return answer == 1;
        }
    }
    return true;
}

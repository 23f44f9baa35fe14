/*
 * Turns application time into a controller's key time, and keeps controllers linked to their
 * target objects through starting, loading, saving and cloning. ShouldSkipUpdate is the gate for
 * an update: it calls ComputeScaledTime, which adds up scaled time steps, folds the sum into the
 * key range by cycle type and shares its last answer through one locked cache. Controllers of an
 * object form a chain through their next links, and the target pointer leads back to that object.
 * Loading reads the fields, then resolves the two links, then checks that chain and target agree.
 */
#include "engine/core/NiTimeController.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiStream.h"

#include <cmath>
#include <mutex>

NiImplementRTTI(NiTimeController, NiObject);

namespace {

// Many controllers of one animation share their key range and are updated with the
// same time: one remembered answer spares them the remainder computation.
struct ScaledTimeCache {
    // Guards the fields below. They are read and written as a group, since a result is right only
    // for the exact inputs stored beside it.
    std::mutex m_kMutex;
    // False until the first result is stored, so the initial zeros are not taken for an answer.
    bool m_bValid = false;
    float m_fHigh = 0.0f;
    float m_fLow = 0.0f;
    float m_fTime = 0.0f;
    NiTimeController::CycleType m_eCycle = NiTimeController::LOOP;
    bool m_bBackwards = false;
    float m_fResult = 0.0f;
};

// One cache serves all controllers. The local static is built on the first call, which the
// language makes thread-safe.
ScaledTimeCache& Cache() {
    static ScaledTimeCache cache;
    return cache;
}

float CycleTime(float t, float low, float high, NiTimeController::CycleType cycle) {
    // Without both bounds there is no range to fold into, so the time is handed back as it came.
    if (high == NiTimeController::UNSET_HIGH || low == NiTimeController::UNSET_LOW) {
        return t;
    }
    const float span = high - low;
    switch (cycle) {
    case NiTimeController::LOOP: {
        // A remainder by zero would give NaN, and a range of one point has only one answer.
        if (span == 0.0f) {
            return low;
        }
        // With a range of 1 to 3, time 6 gives fmod(5, 2) + 1 = 2. fmod keeps the sign of its
        // first argument, so time 0 gives -1 + 1 = 0, which is below the range and is moved up by
        // the span to 2.
        float r = std::fmod(t - low, span) + low;
        if (r < low) {
            r += span;
        }
        return r;
    }
    case NiTimeController::REVERSE: {
        if (span == 0.0f) {
            return low;
        }
        // The remainder is taken of t itself, not of t - low.
        float m = std::fmod(t, 2.0f * span);
        // A full cycle is there and back, twice the span. With a range of 0 to 2, time -1 leaves
        // -1 and becomes 3, which the next step folds.
        if (m < 0.0f) {
            m += 2.0f * span;
        }
        // The second half runs backwards: with a range of 0 to 2, a remainder of 3 becomes 4 - 3 =
        // 1.
        if (m > span) {
            m = 2.0f * span - m;
        }
        return m + low;
    }
    // The clamping cycle needs no folding; ComputeScaledTime limits the result to the key range
    // afterwards.
    default:
        return t;
    }
}

// Only files of exactly this version hold the play-backwards setting as a separate value after the
// other fields.
constexpr std::uint32_t kPlayBackwardsByteVersion = NiStream::GetVersion(10, 0, 1, 1);

} // namespace

NiTimeController::~NiTimeController() = default;

void NiTimeController::Start(float time) {
    SetActive(true);
    // Here UNSET_HIGH means that no update has happened yet, so the next ComputeScaledTime takes
    // its first-update branch.
    m_fLastTime = UNSET_HIGH;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = time;
    }
}

void NiTimeController::Stop() {
    SetActive(false);
    m_fLastTime = UNSET_HIGH;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = UNSET_HIGH;
    }
}

float NiTimeController::ComputeScaledTime(float time) {
    if (m_fStartTime == UNSET_HIGH) {
        m_fStartTime = time;
    }
    float delta = 0.0f;
    // On the first update an APP_INIT controller starts from zero with no step, so its time begins
    // at the phase. Otherwise the whole given time is the step.
    if (m_fLastTime == UNSET_HIGH) {
        if (GetAnimType() == APP_INIT) {
            m_fAccumulatedTime = 0.0f;
        } else {
            delta = time;
        }
    } else {
        delta = time - m_fLastTime;
    }
    // Adding up steps, rather than multiplying the total time, lets a changed frequency act only
    // from now on. With frequency 2, a sum of 3 and a step of 0.5, the new sum is 4.
    m_fAccumulatedTime = m_fFrequency * delta + m_fAccumulatedTime;
    const float t = m_fAccumulatedTime + m_fPhase;
    m_fLastTime = time;

    ScaledTimeCache& cache = Cache();
    std::lock_guard lock(cache.m_kMutex);
    // The key holds all the inputs of the calculation below and is compared exactly, so a hit
    // gives the same result. The accumulated time has already moved on by now, hit or miss.
    if (cache.m_bValid && cache.m_fHigh == m_fHiKeyTime && cache.m_fLow == m_fLoKeyTime &&
        cache.m_fTime == t && cache.m_eCycle == GetCycleType() &&
        cache.m_bBackwards == GetPlayBackwards()) {
        return cache.m_fResult;
    }
    float r = CycleTime(t, m_fLoKeyTime, m_fHiKeyTime, GetCycleType());
    // This does the work for the clamping cycle, and for the others it catches results that
    // rounding pushed just past an end.
    if (r > m_fHiKeyTime) {
        r = m_fHiKeyTime;
    } else if (r < m_fLoKeyTime) {
        r = m_fLoKeyTime;
    }
    if (GetPlayBackwards()) {
        // Mirrors the time within the range: for 1 to 3, a time of 1.5 becomes 3 - 0.5 = 2.5.
        r = m_fHiKeyTime - (r - m_fLoKeyTime);
    }
    cache.m_bValid = true;
    cache.m_fHigh = m_fHiKeyTime;
    cache.m_fLow = m_fLoKeyTime;
    cache.m_fTime = t;
    cache.m_eCycle = GetCycleType();
    cache.m_bBackwards = GetPlayBackwards();
    cache.m_fResult = r;
    return r;
}

bool NiTimeController::ShouldSkipUpdate(float time) {
    if (!GetActive()) {
        return true;
    }
    // A repeated call with the same time is skipped, unless a forced update is pending.
    if (time == m_fLastTime && !m_bForceUpdate) {
        return true;
    }
    if (m_bComputeScaledTime) {
        const float scaled = ComputeScaledTime(time);
        // A clamped animation that has passed its end keeps giving the same scaled time, so its
        // updates stop here. ComputeScaledTime has still recorded the new time.
        if (scaled == m_fLastScaledTime && !m_bForceUpdate) {
            return true;
        }
        m_fLastScaledTime = scaled;
    }
    // A forced update lasts for one pass. An inactive controller returns earlier and keeps the
    // request until it is active again.
    m_bForceUpdate = false;
    return false;
}

void NiTimeController::SetTarget(NiObjectNET* target) {
    if (target == m_pkTarget) {
        return;
    }
    // The old target's chain may hold the last reference to this controller, so removal from it
    // could delete the object in the middle of this method.
    NiTimeControllerPtr self = this;
    if (m_pkTarget && m_pkTarget->GetControllers()) {
        m_pkTarget->RemoveController(this);
    }
    // Set before the new chain is changed, so that a nested call with the same target would return
    // at the top.
    m_pkTarget = target;
    if (target) {
        bool present = false;
        for (NiTimeController* walk = target->GetControllers(); walk; walk = walk->GetNext()) {
            present = present || walk == this;
        }
        // Adding a controller that is already in the chain would link it in twice and could close
        // the chain into a loop.
        if (!present) {
            target->PrependController(this);
        }
        if (IsVertexController()) {
            MarkTargetDataVolatile();
        }
    }
}

void NiTimeController::MarkTargetDataVolatile() {
    // Vertex controllers rewrite their geometry's data every frame.
    if (auto* geometry = NiDynamicCast<NiGeometry>(m_pkTarget)) {
        if (NiGeometryData* data = geometry->GetModelData()) {
            data->SetConsistency(NiGeometryData::VOLATILE);
        }
    }
}

// Starts the controllers of the object, then those of its properties, then goes down through the
// children, all with the same time. Empty child slots arrive as null and end at the first check.
void NiTimeController::StartAnimations(NiObjectNET* object, float time) {
    if (!object) {
        return;
    }
    for (NiTimeController* walk = object->GetControllers(); walk; walk = walk->GetNext()) {
        walk->Start(time);
    }
    if (auto* avObject = NiDynamicCast<NiAVObject>(object)) {
        for (const NiPropertyPtr& property : avObject->GetPropertyList()) {
            if (property && property->GetControllers()) {
                StartAnimations(property, time);
            }
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            StartAnimations(node->GetAt(i), time);
        }
    }
}

unsigned int NiTimeController::CountChain(const NiTimeController* controller) {
    unsigned int count = 0;
    for (; controller; controller = controller->GetNext()) {
        ++count;
    }
    return count;
}

// --- stream ---------------------------------------------------------------------------

bool NiTimeController::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint16_t flags = 0;
    // Two links are read, the next controller before the fields and the target after them.
    // ResolveLinks must take them in that order.
    if (!NiObject::LoadBinary(stream) || !stream.ReadLinkId() || !in.ReadUInt16(flags) ||
        !in.ReadFloat(m_fFrequency) || !in.ReadFloat(m_fPhase) || !in.ReadFloat(m_fLoKeyTime) ||
        !in.ReadFloat(m_fHiKeyTime) || !stream.ReadLinkId()) {
        return false;
    }
    const std::uint32_t version = stream.GetFileVersion();
    // Moves the bits from 4 up one place higher and leaves bit 4 clear: 0x1C keeps its low 0xC,
    // its upper 1 becomes 0x20, and the result is 0x2C.
    if (version < NiStream::GetVersion(10, 0, 1, 1)) {
        flags = static_cast<std::uint16_t>(((flags >> 4) << 5) | (flags & 0xFu));
    }
    if (version < NiStream::GetVersion(10, 0, 1, 2)) {
        // The stream gets the full flags before they are cut to the low five bits, because the
        // upper bits are lost to this object afterwards. In the example 0x2C is passed on and 0x0C
        // remains.
        stream.SetLastObjectFlags(flags);
        flags &= 0x1Fu;
    }
    if (version < NiStream::GetVersion(10, 1, 0, 109)) {
        flags &= static_cast<std::uint16_t>(~0x20u);
    }
    m_usFlags = flags;
    // This must follow the assignment of the flags, which would otherwise overwrite the setting.
    if (version == kPlayBackwardsByteVersion) {
        bool backwards = false;
        if (!stream.ReadBool(backwards)) {
            return false;
        }
        SetPlayBackwards(backwards);
    }
    return true;
}

void NiTimeController::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* next = stream.TakeNextLinkedObject();
    m_spNext = NiDynamicCast<NiTimeController>(next);
    // A chain is walked by every update: a next link that leads back here would never
    // end. Links resolve one by one, so the link that closes a loop finds it.
    for (const NiTimeController* walk = m_spNext; walk; walk = walk->m_spNext) {
        if (walk == this) {
            m_spNext = nullptr;
            stream.MarkDamaged("controller chain loops");
            break;
        }
    }
    NiObject* target = stream.TakeNextLinkedObject();
    m_pkTarget = NiDynamicCast<NiObjectNET>(target);
    // A link that was null in the file is fine; one that was set but could not be kept marks the
    // stream as damaged.
    if ((next && !m_spNext) || (target && !m_pkTarget)) {
        stream.MarkDamaged("controller link to another kind of object");
    }
    if (stream.GetFileVersion() < NiStream::GetVersion(10, 0, 1, 16) && IsVertexController()) {
        MarkTargetDataVolatile();
    }
}

void NiTimeController::AfterResolveLinks(NiStream& stream) {
    NiObject::AfterResolveLinks(stream);
    // A chain belongs to one object. A next link to a controller of another object joins
    // two chains, and a controller reached from both (a manager whose sequences hold a
    // controller whose chain reaches the manager) keeps the whole group alive for ever.
    if (m_spNext && m_spNext->m_pkTarget && m_spNext->m_pkTarget != m_pkTarget) {
        stream.Warn("controller chain reaches another object's controller: the chain ends here");
        m_spNext = nullptr;
    }
    if (!m_pkTarget) {
        return;
    }
    // A target must reach this controller through its own chain. The walk needs the links of the
    // target and of the other controllers, so it cannot be done while links are still being
    // resolved.
    for (const NiTimeController* walk = m_pkTarget->GetControllers(); walk; walk = walk->m_spNext) {
        if (walk == this) {
            return;
        }
    }
    stream.Warn("controller's target does not hold it: the target is dropped");
    OnTargetDestroyed();
}

bool NiTimeController::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    // Each controller registers the next, so one call covers the rest of the chain. The target is
    // not registered from here.
    if (m_spNext) {
        m_spNext->RegisterForSaving(stream);
    }
    return true;
}

bool NiTimeController::SaveBinary(NiStream& stream) {
    NiTimeController* next = m_spNext;
    // Controllers that cannot be saved are left out of the written chain: if the middle one of
    // three is not streamable, the first is linked directly to the third. With none left, the link
    // is null.
    while (next && !next->IsStreamable()) {
        next = next->GetNext();
    }
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiObject::SaveBinary(stream) && stream.SaveLinkID(next) && out.WriteUInt16(m_usFlags) &&
           out.WriteFloat(m_fFrequency) && out.WriteFloat(m_fPhase) &&
           out.WriteFloat(m_fLoKeyTime) && out.WriteFloat(m_fHiKeyTime) &&
           stream.SaveLinkID(m_pkTarget);
}

bool NiTimeController::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* controller = static_cast<const NiTimeController*>(other);
    // Targets are compared only by presence, so equal controllers on two different objects still
    // match. Start, last and accumulated time belong to a running animation and are left out.
    return m_usFlags == controller->m_usFlags && m_fFrequency == controller->m_fFrequency &&
           m_fPhase == controller->m_fPhase && m_fLoKeyTime == controller->m_fLoKeyTime &&
           m_fHiKeyTime == controller->m_fHiKeyTime &&
           (m_pkTarget == nullptr) == (controller->m_pkTarget == nullptr);
}

void NiTimeController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTimeController"));
    strings.push_back(NiMakeDebugFloat("m_fFrequency", m_fFrequency));
    strings.push_back(NiMakeDebugFloat("m_fPhase", m_fPhase));
    strings.push_back(NiMakeDebugFloat("m_fLoKeyTime", m_fLoKeyTime));
    strings.push_back(NiMakeDebugFloat("m_fHiKeyTime", m_fHiKeyTime));
    strings.push_back(NiMakeDebugFloat("m_fStartTime", m_fStartTime));
    strings.push_back(NiMakeDebugFloat("m_fLastTime", m_fLastTime));
    strings.push_back(NiMakeDebugPointer("m_pTarget", m_pkTarget));
    strings.push_back(GetAnimType() == APP_TIME ? "anim type = APP_TIME" : "anim type = APP_INIT");
    static const char* const kCycles[] = {"cycle type = LOOP", "cycle type = REVERSE",
                                          "cycle type = CLAMP"};
    const unsigned int cycle = GetCycleType();
    // Values past the table are shown as clamp, in line with CycleTime, which treats them the same
    // way.
    strings.push_back(cycle < 3 ? kCycles[cycle] : "cycle type = CLAMP");
    strings.push_back(NiMakeDebugBool("Active", GetActive()));
    strings.push_back(NiMakeDebugBool("Play Backwards", GetPlayBackwards()));
}

// --- cloning --------------------------------------------------------------------------

void NiTimeController::CopyFieldsInto(NiTimeController* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_fFrequency = m_fFrequency;
    clone->m_fPhase = m_fPhase;
    clone->m_fLoKeyTime = m_fLoKeyTime;
    clone->m_fHiKeyTime = m_fHiKeyTime;
    // The running times are copied too, so the clone goes on from the point the original has
    // reached.
    clone->m_fStartTime = m_fStartTime;
    clone->m_fLastTime = m_fLastTime;
    clone->m_fAccumulatedTime = m_fAccumulatedTime;
    NiObject* targetClone = nullptr;
    // The clone gets a target only if the target has already been cloned as the same type. The
    // pointer is set directly, since SetTarget would also add the clone to the target's chain.
    if (m_pkTarget && context.m_kCloneMap.Lookup(m_pkTarget, targetClone) &&
        targetClone->GetTypeObject() == m_pkTarget->GetTypeObject()) {
        clone->m_pkTarget = static_cast<NiObjectNET*>(targetClone);
    }
    // Cloning the next controller clones the one after it in turn, so the whole remaining chain is
    // copied in its order.
    if (m_spNext) {
        clone->m_spNext = static_cast<NiTimeController*>(m_spNext->MakeClone(context));
    }
}

void NiTimeController::FinishClone(NiCloneContext& context) {
    NiObject::FinishClone(context);
    // Passes the call along the chain, just as the copying went.
    if (m_spNext) {
        m_spNext->FinishClone(context);
    }
}

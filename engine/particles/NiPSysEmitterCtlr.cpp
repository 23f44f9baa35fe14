// The emitter controller: which particles fall due in an update, and how old they are.

#include "engine/particles/NiPSysEmitterCtlr.h"

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <strings.h>

// Turns the time between two updates into lists of particle ages for one emitter. Update picks the
// interpolators that drive the birth rate and the active state and settles which time to go by; it
// works out the windows itself when the active state is a posed value and leaves keyed states to
// EmitOverActiveKeys. Both routes end in EmitForInterval, which counts particles and calls the
// emitter. m_fLastEmissionTime links one update to the next, and Stop or a step back in time sets
// it to kNoEmission. The other methods serve the two interpolator channels and carry the active
// interpolator through loading, saving, cloning and comparison.
NiImplementRTTI(NiPSysEmitterCtlr, NiPSysModifierCtlr);

namespace {

// Stands for "no time yet", both for the last emission and for a blend entry's time, and is tested
// by exact comparison. It must stay equal to the initial value of m_fLastEmissionTime in the
// header. Being the lowest finite float, it never makes a later time look like a loop back.
constexpr float kNoEmission = -FLT_MAX;

// The index of the particle due last by a time: the value truncated towards zero (values
// past the 32-bit range are held at its ends).
std::int64_t ParticleIndexOf(float value) {
    // Only NaN differs from itself. std::clamp would hand it through unchanged, and converting it
    // to an integer is undefined.
    if (!(value == value)) {
        return 0;
    }
    // Clamped as a double because a float cannot hold 2147483647 exactly. A value of 3e9 gives
    // 2147483647, while 2.9 gives 2.
    const double held = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return static_cast<std::int32_t>(held);
}

// When the interpolator is a blend, the entry that drives it (its only one, or the
// heaviest) takes its place and `time` becomes that entry's time; a blend without an
// entry leaves no interpolator and no time. False for an interpolator that is no blend.
bool TakeDrivingEntry(NiInterpolator*& interpolator, float& time) {
    auto* blend = NiDynamicCast<NiBlendInterpolator>(interpolator);
    if (!blend) {
        return false;
    }
    // A lone entry drives the blend whatever its weight, so no weights are computed for it.
    if (blend->GetInterpCount() == 1) {
        interpolator = blend->GetSingleInterpolator();
        time = blend->GetSingleTime();
        return true;
    }
    blend->ComputeNormalizedWeights();
    const unsigned char index = blend->GetHighestWeightIndex();
    interpolator =
        index == NiBlendInterpolator::INVALID_INDEX ? nullptr : blend->GetInterpolator(index);
    time = index == NiBlendInterpolator::INVALID_INDEX ? kNoEmission : blend->GetTime(index);
    return true;
}

// The on/off keys of the emitter-active interpolator.
class ActiveKeys {
public:
    // Borrows the interpolator's key array without owning it, so an instance must not outlive
    // those keys or be kept across a change to them.
    explicit ActiveKeys(const NiBoolInterpolator& active)
        : m_pkKeys(active.GetKeyArray(0)), m_uiCount(active.GetKeyCount(0)),
          m_eType(active.GetKeyType(0)), m_ucStride(active.GetKeyStride(0)) {}

    unsigned int Count() const { return m_pkKeys ? m_uiCount : 0; }
    float Time(unsigned int i) const { return Key(i).m_fTime; }
    bool On(unsigned int i) const { return Key(i).m_bValue; }
    // Without keys the state is off; the count is tested first so that the key lookup never sees a
    // null array.
    bool ValueAt(float time) const {
        return Count() && NiBoolKey::ValueAt(time, m_pkKeys, m_eType, m_uiCount, m_ucStride);
    }

private:
    // Steps through the array by the interpolator's stride rather than by the size of NiBoolKey,
    // so plain array indexing must not replace it.
    const NiBoolKey& Key(unsigned int i) const {
        return *static_cast<const NiBoolKey*>(NiAnimKey::GetKeyAt(m_pkKeys, i, m_ucStride));
    }

    const NiAnimKey* m_pkKeys;
    unsigned int m_uiCount;
    NiKeyType m_eType;
    unsigned char m_ucStride;
};

// A posed channel answers with its pose at every time, and only a value of exactly 1 counts as on;
// otherwise the keys decide.
bool ActiveAt(const NiBoolInterpolator& active, float time) {
    if (active.IsChannelPosed(0)) {
        return active.GetPoseValue() == 1;
    }
    return ActiveKeys(active).ValueAt(time);
}

} // namespace

NiPSysEmitterCtlr::~NiPSysEmitterCtlr() = default;

NiObject* NiPSysEmitterCtlr::CreateObject() {
    return new NiPSysEmitterCtlr;
}

// Casts on each call instead of caching, and yields null when the modifier is not an emitter;
// Update and EmitForInterval both give up in that case.
NiPSysEmitter* NiPSysEmitterCtlr::GetEmitter() const {
    return NiDynamicCast<NiPSysEmitter>(m_pkModifier);
}

bool NiPSysEmitterCtlr::ModifierIsCorrectType(const NiPSysModifier* modifier) const {
    return NiDynamicCast<const NiPSysEmitter>(modifier) != nullptr;
}

// Clearing the time means that the next update over active keys only records its position, so the
// time spent stopped produces no particles there.
void NiPSysEmitterCtlr::Stop() {
    m_fLastEmissionTime = kNoEmission;
    NiPSysModifierCtlr::Stop();
}

// An interpolator that yields no value counts as a rate of 0, which EmitForInterval turns down, so
// nothing is born.
float NiPSysEmitterCtlr::BirthRateAt(NiInterpolator& birthRate, float time) {
    float rate = 0.0f;
    return birthRate.UpdateFloat(time, GetTarget(), rate) ? rate : 0.0f;
}

// --- the update -------------------------------------------------------------------------

void NiPSysEmitterCtlr::Update(float time) {
    if (time < GetLastTime()) {
        // Time went backwards: start emitting afresh rather than emit a backlog.
        m_fLastEmissionTime = kNoEmission;
    }
    auto* system = NiDynamicCast<NiParticleSystem>(GetTarget());
    if (!system || !GetEmitter()) {
        return;
    }
    // Clears the scaled time left from the last update before ShouldSkipUpdate runs, so that a
    // stale value is not taken for the current time below.
    if (GetManagerControlled()) {
        m_fLastScaledTime = kNoEmission;
    }
    if (ShouldSkipUpdate(time) || !m_spInterpolator || !m_spEmitterActiveInterpolator) {
        return;
    }
    NiInterpolator* birthRate = m_spInterpolator;
    NiInterpolator* activeSource = m_spEmitterActiveInterpolator;
    float birthTime = kNoEmission;
    float activeTime = kNoEmission;
    // Both calls may swap the local pointer for a blend's entry; the members keep the blends
    // themselves.
    const bool birthBlended = TakeDrivingEntry(birthRate, birthTime);
    const bool activeBlended = TakeDrivingEntry(activeSource, activeTime);
    auto* active = NiDynamicCast<NiBoolInterpolator>(activeSource);
    if (!birthRate || !active || !birthRate->IsFloatValueSupported()) {
        return;
    }
    float t = m_fLastScaledTime;
    // An entry's own time takes precedence over the scaled time, since its keys are laid out in
    // that time. The birth rate's entry is asked first, then the active state's.
    if (birthBlended && birthTime != kNoEmission) {
        t = birthTime;
    } else if (activeBlended && activeTime != kNoEmission) {
        t = activeTime;
    }
    // Times of two sequences cannot be compared: going from 5.0 in one to 0.2 in the next would
    // look like a loop and emit particles for it. The pointer serves only to notice the change.
    if (GetManagerControlled() && birthRate != m_pkLastBirthRateInterpolator) {
        // Another sequence took over: take up its time without emitting.
        m_fLastEmissionTime = t;
        m_bLastActiveState = ActiveAt(*active, t);
        m_pkLastBirthRateInterpolator = birthRate;
        return;
    }
    m_pkLastBirthRateInterpolator = birthRate;
    const float systemTime = system->GetLastUpdateTime();
    // Keyed active states are handled entirely by EmitOverActiveKeys; a channel with neither pose
    // nor keys emits nothing.
    if (!active->IsChannelPosed(0)) {
        if (ActiveKeys(*active).Count()) {
            EmitOverActiveKeys(*active, *birthRate, t, systemTime);
        }
        return;
    }
    if (active->GetPoseValue() != 1) {
        return;
    }
    float last = m_fLastEmissionTime;
    m_fLastEmissionTime = t;
    auto* keyed = NiDynamicCast<NiKeyBasedInterpolator>(birthRate);
    // A constant rate has no key range to loop over, so its stretch is taken to start at time 0.
    // If time has fallen below the last emission, only the part from 0 to t is emitted.
    if (keyed && keyed->IsChannelPosed(0)) {
        float elapsed = t - last;
        if (last > t) {
            last = 0.0f;
            elapsed = t;
        }
        EmitForInterval(systemTime + elapsed, t, last, 0.0f, t, BirthRateAt(*birthRate, t));
        return;
    }
    float firstKey = 0.0f;
    float lastKey = 0.0f;
    birthRate->GetActiveTimeRange(firstKey, lastKey);
    float looped = 0.0f;
    // With keys from 0 to 2, a last emission at 1.75 and t at 0.25, this emits (1.75, 2] at system
    // time + 0.25. The second call then covers (0, 0.25] at system time + 0.5, as looped adds the
    // 0.25 already passed.
    if (t < last) {
        // The rate's keys looped: first the rest of the last run.
        EmitForInterval(systemTime + (lastKey - last), lastKey, last, firstKey, lastKey,
                        BirthRateAt(*birthRate, (last + lastKey) * 0.5f));
        looped = lastKey - last;
        last = firstKey;
    }
    // The rate is sampled once, in the middle of the window, and held over all of it, so a rate
    // that changes within one update is only approximated.
    EmitForInterval(systemTime + (t - last) + looped, t, last, firstKey, t,
                    BirthRateAt(*birthRate, (last + t) * 0.5f));
}

// Walks through the active stretches between the last emission and this update, giving each a
// window of its own. The keys must not be empty, as the first and last are read unconditionally;
// Update checks this.
void NiPSysEmitterCtlr::EmitOverActiveKeys(const NiBoolInterpolator& active,
                                           NiInterpolator& birthRate, float time,
                                           float systemTime) {
    const ActiveKeys keys(active);
    const bool activeNow = keys.ValueAt(time);
    if (m_fLastEmissionTime == kNoEmission) {
        // The first update only records where it stands.
        m_fLastEmissionTime = time;
        m_bLastActiveState = activeNow;
        return;
    }
    // The old state is copied before the members are overwritten, so that every return below
    // leaves the controller at the new time.
    float previous = m_fLastEmissionTime;
    bool wasActive = m_bLastActiveState;
    m_fLastEmissionTime = time;
    m_bLastActiveState = activeNow;
    const unsigned int count = keys.Count();
    const float firstKeyTime = keys.Time(0);
    const float lastKeyTime = keys.Time(count - 1);
    // Each pass handles one active stretch; key sets that end switched on would otherwise
    // keep finding the same stretch behind them.
    for (unsigned int pass = 0; pass < count + 2; ++pass) {
        // Update clears the emission time when the controller's own time goes back, so a smaller
        // time here means that the keys looped.
        const bool wrapped = previous > time;
        unsigned int start = count;
        if (wasActive) {
            // The stretch began after the last switch-off at or before the previous time.
            start = 0;
            // With keys on at 0, off at 1, on at 2 and off at 3, a previous time of 2.5 passes the
            // switch-off at 1 and gives start = 2.
            for (unsigned int i = 0; i < count && keys.Time(i) <= previous; ++i) {
                if (!keys.On(i)) {
                    start = i + 1;
                }
            }
        } else {
            // Looks for the next switch-on strictly after the previous time. In a looped update it
            // may lie anywhere up to the last key, and failing that the search goes on from the
            // first key up to the new time.
            for (unsigned int i = 0; i < count; ++i) {
                if (keys.Time(i) > previous && keys.On(i) && (wrapped || keys.Time(i) <= time)) {
                    start = i;
                    break;
                }
            }
            if (start == count && wrapped) {
                for (unsigned int i = 0; i < count && keys.Time(i) < time; ++i) {
                    if (keys.On(i)) {
                        start = i;
                        break;
                    }
                }
            }
        }
        if (start >= count) {
            return;
        }
        // A stretch without a switch-off is taken to end at the last key.
        unsigned int end = count - 1;
        for (unsigned int i = start; i < count; ++i) {
            if (!keys.On(i)) {
                end = i;
                break;
            }
        }
        const float on = keys.Time(start);
        const float off = keys.Time(end);
        float windowStart = previous;
        float windowEnd = time;
        float stretchEnd = off;
        float rate = 0.0f;
        // The stretch ended within this update, so the window closes at its switch-off and the
        // rate comes from the stretch's middle. In the next case it still runs at the new time,
        // and the rate is read there.
        if (!wrapped && off < time) {
            windowEnd = off;
            rate = BirthRateAt(birthRate, (on + off) * 0.5f);
        } else if (!wrapped) {
            rate = BirthRateAt(birthRate, time);
        } else if (off > previous) {
            windowEnd = lastKeyTime;
            rate = BirthRateAt(birthRate, (on + off) * 0.5f);
        } else {
            windowStart = firstKeyTime;
            stretchEnd = std::min(off, time);
            rate = BirthRateAt(birthRate, (on + stretchEnd) * 0.5f);
        }
        float emissionTime = systemTime + (time - previous);
        // Adds the length of one run to undo the jump back. With a range of 0 to 4, a previous
        // time of 3.5 and a time of 0.5, the step is 0.5 - 3.5 + 4 = 1.
        if (wrapped) {
            emissionTime += GetEndKeyTime() - GetBeginKeyTime();
        }
        EmitForInterval(emissionTime, windowEnd, windowStart, on, stretchEnd, rate);
        // A stretch that ends at or after the new time is the last one handled.
        if (!(time > off)) {
            return;
        }
        // The next pass starts where this window closed. If the same stretch is found again, its
        // window starts at its own end and EmitForInterval rejects it.
        previous = windowEnd;
        wasActive = keys.ValueAt(previous);
    }
}

void NiPSysEmitterCtlr::EmitForInterval(float a, float b, float c, float d, float e, float f) {
    NiPSysEmitter* emitter = GetEmitter();
    // Turns down a stretch that is empty, starts at or after the window's end or is over by the
    // window's start. Written as a negated test so that a NaN rate or time is rejected too.
    if (!emitter || !(f > 0.0f && e > d && b > d && c < e)) {
        return;
    }
    const float end = b <= e ? b : e;
    const float span = end - d;
    const float before = d <= c ? c - d : 0.0f;
    // The count is taken as a 16-bit number, as files expect of a window; the ages come
    // from the full index, so a stretch that has run past 65,535 particles (a torch burning
    // for half an hour) still ages its new particles right instead of finding them all
    // long dead.
    const std::int64_t first = ParticleIndexOf(before * f);
    const auto count = static_cast<std::uint16_t>(ParticleIndexOf(span * f) - first);
    // Particle k of the stretch fell due at d + k / f; its age is measured at the end.
    m_kAges.clear();
    // In that example the particles numbered 3, 4 and 5 get the ages 0.2, 0.1 and 0, so the list
    // runs from oldest to youngest.
    for (std::uint32_t k = 0; k < count; ++k) {
        m_kAges.push_back(span - static_cast<float>(first + 1 + k) / f);
    }
    // The ages are only lent for the call: the next window clears and refills the same buffer. The
    // call is made even when the count is 0.
    emitter->EmitParticles(a, count, m_kAges.data());
}

// --- interpolator channels ----------------------------------------------------------------

const char* NiPSysEmitterCtlr::GetInterpolatorID(unsigned short index) const {
    switch (index) {
    case BIRTH_RATE_INDEX:
        return "BirthRate";
    case EMITTER_ACTIVE_INDEX:
        return "EmitterActive";
    default:
        return nullptr;
    }
}

unsigned short NiPSysEmitterCtlr::GetInterpolatorIndex(const char* id) const {
    if (id && strcasecmp(id, "BirthRate") == 0) {
        return BIRTH_RATE_INDEX;
    }
    if (id && strcasecmp(id, "EmitterActive") == 0) {
        return EMITTER_ACTIVE_INDEX;
    }
    return INVALID_INDEX;
}

NiInterpolator* NiPSysEmitterCtlr::GetInterpolator(unsigned short index) const {
    switch (index) {
    case BIRTH_RATE_INDEX:
        return m_spInterpolator;
    case EMITTER_ACTIVE_INDEX:
        return m_spEmitterActiveInterpolator;
    default:
        return nullptr;
    }
}

void NiPSysEmitterCtlr::SetInterpolator(NiInterpolator* interpolator, unsigned short index) {
    if (index == BIRTH_RATE_INDEX) {
        m_spInterpolator = interpolator;
    } else if (index == EMITTER_ACTIVE_INDEX) {
        m_spEmitterActiveInterpolator = interpolator;
    }
}

// Under a manager the range is left alone. Otherwise the union is written after the base class has
// run, replacing its result; EmitOverActiveKeys uses this range as the length of one run.
void NiPSysEmitterCtlr::ResetTimeExtrema() {
    if (GetManagerControlled()) {
        return;
    }
    NiInterpController::ResetTimeExtrema();
    bool any = false;
    float low = 0.0f;
    float high = 0.0f;
    for (const NiInterpolator* interpolator : {GetInterpolator(0), GetInterpolator(1)}) {
        if (!interpolator) {
            continue;
        }
        float start = 0.0f;
        float end = 0.0f;
        interpolator->GetActiveTimeRange(start, end);
        // The first range found is taken as it is, so the initial zeros do not widen the union: 1
        // to 2 and 3 to 4 give 1 to 4, not 0 to 4.
        low = any ? std::min(low, start) : start;
        high = any ? std::max(high, end) : end;
        any = true;
    }
    if (any) {
        SetBeginKeyTime(low);
        SetEndKeyTime(high);
    }
}

// The starting poses are a rate of 0 and switched off, so a fresh pair emits nothing until both
// are set.
NiInterpolatorPtr NiPSysEmitterCtlr::CreatePoseInterpolator(unsigned short index) {
    if (index == BIRTH_RATE_INDEX) {
        return new NiFloatInterpolator(0.0f);
    }
    if (index == EMITTER_ACTIVE_INDEX) {
        return new NiBoolInterpolator(false);
    }
    return nullptr;
}

void NiPSysEmitterCtlr::SynchronizePoseInterpolator(NiInterpolator*, unsigned short) {}

// The unnamed flag, accumulate in the header, has no effect on either channel.
NiBlendInterpolatorPtr NiPSysEmitterCtlr::CreateBlendInterpolator(unsigned short index,
                                                                  bool managerControlled, bool,
                                                                  float weightThreshold,
                                                                  unsigned char arraySize) const {
    if (index == BIRTH_RATE_INDEX) {
        return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
    }
    if (index == EMITTER_ACTIVE_INDEX) {
        return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
    }
    return nullptr;
}

void NiPSysEmitterCtlr::GuaranteeTimeRange(float start, float end) {
    for (NiInterpolator* interpolator : {GetInterpolator(0), GetInterpolator(1)}) {
        if (interpolator) {
            interpolator->GuaranteeTimeRange(start, end);
        }
    }
}

// Accepts what Update can work with: a plain interpolator of the channel's kind or a blend of that
// kind, which TakeDrivingEntry resolves.
bool NiPSysEmitterCtlr::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                  unsigned short index) const {
    if (index == BIRTH_RATE_INDEX) {
        return NiDynamicCast<NiFloatInterpolator>(interpolator) ||
               NiDynamicCast<NiBlendFloatInterpolator>(interpolator);
    }
    if (index == EMITTER_ACTIVE_INDEX) {
        return NiDynamicCast<NiBoolInterpolator>(interpolator) ||
               NiDynamicCast<NiBlendBoolInterpolator>(interpolator);
    }
    return false;
}

// --- stream, cloning, equality ------------------------------------------------------------

NiObject* NiPSysEmitterCtlr::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysEmitterCtlr;
    CopyFieldsInto(clone, context);
    if (m_spEmitterActiveInterpolator) {
        clone->m_spEmitterActiveInterpolator =
            static_cast<NiInterpolator*>(m_spEmitterActiveInterpolator->GetClone(context));
    }
    return clone;
}

bool NiPSysEmitterCtlr::LoadBinary(NiStream& stream) {
    return NiPSysModifierCtlr::LoadBinary(stream) && stream.ReadLinkId();
}

// Links must be taken in the order in which LoadBinary read their ids: the base class's first,
// then this one. The file's age decides whether it leads to an interpolator or to a key data
// object.
void NiPSysEmitterCtlr::ResolveLinks(NiStream& stream) {
    NiPSysModifierCtlr::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    if (!NiIsLegacyDataFile(stream)) {
        m_spEmitterActiveInterpolator = NiDynamicCast<NiInterpolator>(linked);
        if (linked && !m_spEmitterActiveInterpolator) {
            stream.MarkDamaged("emitter controller links an active state of another kind");
        }
        return;
    }
    auto* data = NiDynamicCast<NiPSysEmitterCtlrData>(linked);
    if (linked && !data) {
        stream.MarkDamaged("emitter controller links key data of another kind");
        return;
    }
    // Older files keep both key sets in one object: each becomes an interpolator.
    NiPointer<NiFloatInterpolator> birthRate = new NiFloatInterpolator;
    NiPointer<NiBoolInterpolator> active = new NiBoolInterpolator;
    // A null link is not damage: both interpolators are still made, only without keys.
    if (data) {
        data->HandBirthRateKeysTo(*birthRate);
        data->HandEmitterActiveKeysTo(*active);
    }
    // The members take their references before the local pointers release theirs, which keeps the
    // new interpolators alive.
    m_spInterpolator = birthRate.Get();
    m_spEmitterActiveInterpolator = active.Get();
}

bool NiPSysEmitterCtlr::RegisterForSaving(NiStream& stream) {
    if (!NiPSysModifierCtlr::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spEmitterActiveInterpolator) {
        m_spEmitterActiveInterpolator->RegisterForSaving(stream);
    }
    return true;
}

// The link is written after the base class's data, matching the order in LoadBinary.
bool NiPSysEmitterCtlr::SaveBinary(NiStream& stream) {
    return NiPSysModifierCtlr::SaveBinary(stream) &&
           stream.SaveLinkID(m_spEmitterActiveInterpolator);
}

bool NiPSysEmitterCtlr::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifierCtlr::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned down objects of another class. Emission
    // progress plays no part in equality here.
    const NiInterpolator* theirs =
        static_cast<const NiPSysEmitterCtlr*>(other)->m_spEmitterActiveInterpolator;
    if (!m_spEmitterActiveInterpolator || !theirs) {
        return !m_spEmitterActiveInterpolator && !theirs;
    }
    return m_spEmitterActiveInterpolator->EqualsObject(theirs);
}

void NiPSysEmitterCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifierCtlr::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysEmitterCtlr"));
    if (m_spEmitterActiveInterpolator) {
        m_spEmitterActiveInterpolator->GetDebugStrings(strings);
    }
}

void NiPSysEmitterCtlr::FinishClone(NiCloneContext& context) {
    NiPSysModifierCtlr::FinishClone(context);
    if (m_spEmitterActiveInterpolator) {
        m_spEmitterActiveInterpolator->FinishClone(context);
    }
}

/*
 * Fills a clip's channels and plays them: an absolute time becomes a time inside the key range and
 * goes, with a weight and an ease factor, into the blend interpolators. Update is the hub: it
 * resolves a pending offset and ramp, lets AdvanceState move the state on, picks the input time
 * and sends it through ComputeScaledTime to SetBlendEntries. The calls that start or stop playback
 * take or release blend slots and leave states and INVALID_TIME marks for the next Update to
 * resolve. Channels need their blends before activation, because AttachToBlends skips those
 * without one.
 */
#include "engine/animation/NiControllerSequence.h"

#include "engine/animation/NiTextKeyMatch.h"

#include <cmath>
#include <cstring>
#include <string>

NiImplementRTTI(NiControllerSequence, NiObject);

namespace {

constexpr const char kSequenceMorphPrefix[] = "morph:";
// The array holds 7 bytes with its terminator; taking 1 off leaves the 6 characters that strncmp
// must compare for a prefix match.
constexpr std::size_t kSequenceMorphPrefixLength = sizeof(kSequenceMorphPrefix) - 1;

bool IsMorphKey(const NiTextKey& key) {
    return key.GetText() &&
           std::strncmp(key.GetText(), kSequenceMorphPrefix, kSequenceMorphPrefixLength) == 0;
}

// Two null texts count as equal, a null and a real text do not; strcmp is reached with two real
// texts only.
bool SameText(const char* a, const char* b) {
    return a && b ? std::strcmp(a, b) == 0 : a == b;
}

// The first key of `keys` whose text equals `text`; null when none has it.
const NiTextKey* FindKeyWithText(const NiTextKeyExtraData* keys, const char* text) {
    if (!keys || !text) {
        return nullptr;
    }
    for (unsigned int i = 0; i < keys->GetNumKeys(); ++i) {
        if (SameText(keys->GetKeys()[i].GetText(), text)) {
            return &keys->GetKeys()[i];
        }
    }
    return nullptr;
}

// Every "morph:" key of `from` has a key of the same text in `in`, and there is one.
bool MorphKeysFoundIn(const NiTextKeyExtraData* from, const NiTextKeyExtraData* in) {
    // Stays false when `from` has no morph key at all, so two sequences without such keys do not
    // count as corresponding.
    bool any = false;
    for (unsigned int i = 0; i < from->GetNumKeys(); ++i) {
        const NiTextKey& key = from->GetKeys()[i];
        if (!IsMorphKey(key)) {
            continue;
        }
        if (!FindKeyWithText(in, key.GetText())) {
            return false;
        }
        any = true;
    }
    return any;
}

} // namespace

// --- IDTag ------------------------------------------------------------------------------

void NiControllerSequence::IDTag::SetNames(const char* object, const char* property,
                                           const char* controllerType, const char* controllerID,
                                           const char* interpolatorID) {
    if (!m_spPalette) {
        m_spPalette = new NiStringPalette;
    }
    m_uiObjectName = m_spPalette->AddString(object);
    m_uiPropertyType = m_spPalette->AddString(property);
    m_uiCtlrType = m_spPalette->AddString(controllerType);
    m_uiCtlrID = m_spPalette->AddString(controllerID);
    m_uiInterpolatorID = m_spPalette->AddString(interpolatorID);
}

bool NiControllerSequence::IDTag::operator==(const IDTag& other) const {
    // The offsets below mean the same names only when the palettes have equal content, so the
    // palettes are compared first. Two tags without a palette also pass this step.
    const bool palettes = m_spPalette && other.m_spPalette
                              ? m_spPalette->EqualsObject(other.m_spPalette)
                              : !m_spPalette && !other.m_spPalette;
    return palettes && m_uiObjectName == other.m_uiObjectName &&
           m_uiPropertyType == other.m_uiPropertyType && m_uiCtlrType == other.m_uiCtlrType &&
           m_uiCtlrID == other.m_uiCtlrID && m_uiInterpolatorID == other.m_uiInterpolatorID;
}

// --- construction and content -----------------------------------------------------------

NiControllerSequence::NiControllerSequence() = default;

NiControllerSequence::NiControllerSequence(const char* name, unsigned int size, unsigned int growBy,
                                           NiStringPalette* palette)
    : m_kName(name), m_uiArrayGrowBy(growBy), m_spStringPalette(palette) {
    // Four items with no palette given make one of 4 * 320 = 1280 bytes. This must come before
    // ResizeArrays, which hands the palette to each new tag.
    if (size > 0 && !m_spStringPalette) {
        m_spStringPalette = new NiStringPalette(size * PALETTE_BYTES_PER_ITEM);
    }
    ResizeArrays(size);
}

NiControllerSequence::~NiControllerSequence() = default;

// Builds new arrays and moves over the items that fit; when shrinking, the items past `size` are
// released with the old arrays. m_uiArraySize keeps the old size until the end because the loop
// uses it to tell moved items from new ones.
void NiControllerSequence::ResizeArrays(unsigned int size) {
    std::unique_ptr<InterpItem[]> items(size ? new InterpItem[size] : nullptr);
    std::unique_ptr<IDTag[]> tags(size ? new IDTag[size] : nullptr);
    for (unsigned int i = 0; i < size; ++i) {
        if (i < m_uiArraySize) {
            items[i] = std::move(m_pkInterpArray[i]);
            tags[i] = std::move(m_pkIDTagArray[i]);
        } else {
            tags[i].m_spPalette = m_spStringPalette;
        }
    }
    m_pkInterpArray = std::move(items);
    m_pkIDTagArray = std::move(tags);
    m_uiArraySize = size;
}

const NiControllerSequence::InterpItem* NiControllerSequence::GetItemAt(unsigned int index) const {
    return index < m_uiArraySize ? &m_pkInterpArray[index] : nullptr;
}

const NiControllerSequence::IDTag* NiControllerSequence::GetIDTagAt(unsigned int index) const {
    return index < m_uiArraySize ? &m_pkIDTagArray[index] : nullptr;
}

NiInterpolator* NiControllerSequence::GetInterpolatorAt(unsigned int index) const {
    return index < m_uiArraySize ? m_pkInterpArray[index].m_spInterpolator.Get() : nullptr;
}

void NiControllerSequence::SetControllerAt(unsigned int index, NiInterpController* controller) {
    if (index < m_uiArraySize) {
        m_pkInterpArray[index].m_spController = controller;
    }
}

// A grow-by of 0 makes the size fixed, which is how AddInterpolator comes to answer -1.
bool NiControllerSequence::GrowItems() {
    if (m_uiArrayGrowBy == 0) {
        return false;
    }
    ResizeArrays(m_uiArraySize + m_uiArrayGrowBy);
    return true;
}

// An item is free while its interpolator is null, so storing a null interpolator leaves the item
// free for the next add.
int NiControllerSequence::AddInterpolator(NiInterpolator* interpolator, const IDTag& tag) {
    unsigned int index = 0;
    while (index < m_uiArraySize && m_pkInterpArray[index].m_spInterpolator) {
        ++index;
    }
    // After growing, `index` still equals the old size and so names the first new item: with 3
    // used items and a grow-by of 1 it is 3.
    if (index == m_uiArraySize && !GrowItems()) {
        return -1;
    }
    m_pkInterpArray[index].m_spInterpolator = interpolator;
    m_pkIDTagArray[index] = tag;
    return static_cast<int>(index);
}

bool NiControllerSequence::AddController(const char* description, NiTimeController* controller) {
    auto* interpController = NiDynamicCast<NiInterpController>(controller);
    if (!description || !interpController) {
        return false;
    }
    // The mask keeps the low two bits of the stored cycle type. These settings go to the
    // controller before its channels are added and stay there even if adding them fails.
    interpController->SetCycleType(static_cast<NiTimeController::CycleType>(m_uiCycleType & 3u));
    interpController->SetFrequency(m_fFrequency);
    interpController->SetPlayBackwards(false);
    return AddControllerInterps(description, interpController);
}

bool NiControllerSequence::AddControllerInterps(const char* description,
                                                NiInterpController* controller) {
    if (!description || !controller) {
        return false;
    }
    // "object\nmarker\nproperty": the property counts only behind the marker "PROP".
    const std::string text = description;
    // "Door\nPROP\nGlow" gives object "Door" and property "Glow". Without a line break the whole
    // text is the object; "Door\nPROP" has no second break and so gives no property.
    const std::size_t first = text.find('\n');
    const std::string object = text.substr(0, first);
    std::string property;
    bool hasProperty = false;
    if (first != std::string::npos) {
        const std::size_t second = text.find('\n', first + 1);
        const std::string marker = text.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (marker == "PROP" && second != std::string::npos) {
            property = text.substr(second + 1);
            hasProperty = true;
        }
    }
    if (!m_spStringPalette) {
        m_spStringPalette = new NiStringPalette;
    }
    // The tags share the sequence's palette. If the arrays cannot grow part way through, the
    // channels added so far remain and the answer is false.
    for (unsigned short i = 0; i < controller->GetInterpolatorCount(); ++i) {
        IDTag tag(m_spStringPalette);
        // Null, not an empty text, is passed when there is no property, so that the tag holds
        // NO_STRING for it.
        tag.SetNames(object.c_str(), hasProperty ? property.c_str() : nullptr,
                     controller->GetTypeObject()->GetName(), controller->GetControllerID(),
                     controller->GetInterpolatorID(i));
        const int index = AddInterpolator(controller->GetInterpolator(i), tag);
        if (index < 0) {
            return false;
        }
        // AddInterpolator stores just the interpolator and the tag. The item is reached by index
        // because adding may have replaced the array.
        m_pkInterpArray[index].m_spController = controller;
    }
    return true;
}

// --- time ---------------------------------------------------------------------------------

float NiControllerSequence::ComputeScaledTime(float time, bool remember) {
    // Only the step since the last remembered time is scaled, so a changed frequency affects later
    // steps and causes no jump. With frequency 2, last time 1.0 and 2.0 accumulated, time 1.5
    // gives 2 * 0.5 + 2.0 = 3.0.
    const float accumulated = m_fLastTime != INVALID_TIME
                                  ? m_fFrequency * (time - m_fLastTime) + m_fScaledAccumTime
                                  : m_fFrequency * time;
    float scaled = accumulated;
    if (m_uiCycleType == LOOP) {
        const float span = m_fHiKeyTime - m_fLoKeyTime;
        // fmod by a zero span would give NaN, so a range of one point answers that point.
        if (span == 0.0f) {
            scaled = m_fLoKeyTime;
        } else if (scaled != m_fHiKeyTime) {
            // In a range of 1 to 3, 6.5 becomes fmod(5.5, 2) + 1 = 2.5. fmod keeps the sign of its
            // first argument, so 0 gives fmod(-1, 2) + 1 = 0, which lies below the range and is
            // lifted by one span to 2.
            scaled = std::fmod(scaled - m_fLoKeyTime, span) + m_fLoKeyTime;
            if (scaled < m_fLoKeyTime) {
                scaled += span;
            }
        }
    }
    if (scaled < m_fLoKeyTime) {
        scaled = m_fLoKeyTime;
    } else if (scaled > m_fHiKeyTime) {
        scaled = m_fHiKeyTime;
    }
    // The unwrapped, unclamped sum is what gets stored, so the next step continues from it. With
    // `remember` false nothing changes, which lets the key and morph searches ask for a time
    // without disturbing playback.
    if (remember) {
        m_fScaledAccumTime = accumulated;
        m_fLastTime = time;
        m_fLastSeqTime = scaled;
    }
    return scaled;
}

float NiControllerSequence::GetTextKeyTime(const char* keyText) const {
    if (!keyText) {
        return INVALID_TIME;
    }
    NiTextKeyMatch match(keyText);
    return GetTextKeyTime(match);
}

float NiControllerSequence::GetTextKeyTime(NiTextKeyMatch& match) const {
    if (!m_spTextKeys) {
        return INVALID_TIME;
    }
    for (unsigned int i = 0; i < m_spTextKeys->GetNumKeys(); ++i) {
        const NiTextKey& key = m_spTextKeys->GetKeys()[i];
        if (match.IsKeyMatch(key.GetText())) {
            return key.GetTime();
        }
    }
    return INVALID_TIME;
}

float NiControllerSequence::FindNextKeyTime(const char* keyText, float time) {
    if (!keyText) {
        return INVALID_TIME;
    }
    NiTextKeyMatch match(keyText);
    return FindNextKeyTime(match, time);
}

// Works out how far the key lies from the present sequence time and divides by the frequency to
// get back to absolute time. The first match at or after `now` in key order wins, so it is the
// nearest one only when the keys are in rising time order.
float NiControllerSequence::FindNextKeyTime(NiTextKeyMatch& match, float time) {
    const float now = ComputeScaledTime(time + m_fTimeOffset, false);
    if (!m_spTextKeys || m_spTextKeys->GetNumKeys() == 0) {
        return INVALID_TIME;
    }
    bool matched = false;
    float earlier = INVALID_TIME;
    for (unsigned int i = 0; i < m_spTextKeys->GetNumKeys(); ++i) {
        const NiTextKey& key = m_spTextKeys->GetKeys()[i];
        if (!match.IsKeyMatch(key.GetText())) {
            continue;
        }
        if (key.GetTime() >= now) {
            // With `now` at 0.5, a key at 1.5 and frequency 2, the key is reached 0.5 after
            // `time`.
            return time + (key.GetTime() - now) / m_fFrequency;
        }
        // Keeps the first matching key of the cycle, as that is the one a loop meets first after
        // wrapping.
        if (!matched && m_uiCycleType == LOOP) {
            earlier = key.GetTime();
        }
        matched = true;
    }
    if (!matched) {
        return INVALID_TIME;
    }
    // Passed already: a loop meets it again in the next cycle.
    const float next =
        m_uiCycleType == LOOP ? earlier + (m_fHiKeyTime - m_fLoKeyTime) : m_fLoKeyTime;
    // For a loop over 0 to 2 with its key at 0.5 and `now` at 1.5, `next` is 2.5; at frequency 1
    // the answer is time + 1.
    return time + (next - now) / m_fFrequency;
}

// Finds the two morph keys around the source's time and how far it is between them, then takes the
// same fraction between the keys of equal text in this sequence. Neither sequence's remembered
// time changes.
float NiControllerSequence::FindMorphFrame(NiControllerSequence* source, float time) {
    const float b = source->ComputeScaledTime(time, false);
    const NiTextKeyExtraData* keys = source->m_spTextKeys;
    const NiTextKey* first = nullptr;
    const NiTextKey* last = nullptr;
    const NiTextKey* previous = nullptr;
    const NiTextKey* next = nullptr;
    for (unsigned int i = 0; keys && i < keys->GetNumKeys(); ++i) {
        const NiTextKey& key = keys->GetKeys()[i];
        if (!IsMorphKey(key)) {
            continue;
        }
        first = first ? first : &key;
        last = &key;
        // A key exactly at `b` counts as the next one, so the fraction becomes 1 and the result
        // lands on its counterpart.
        if (key.GetTime() < b) {
            previous = &key;
        } else if (!next) {
            next = &key;
        }
    }
    if (!first) {
        return b; // nothing to match against
    }
    const float sourceSpan = source->m_fHiKeyTime - source->m_fLoKeyTime;
    float base = 0.0f;
    float segment = 0.0f;
    bool wrapped = false;
    // Before the first key, the previous key is the last one moved back a cycle. For a source
    // range of 0 to 2 with keys at 0.5 and 1.5, a `b` of 0.2 gives base -0.5, segment 1.0 and u =
    // 0.7.
    if (next) {
        if (!previous) {
            previous = last;
            base = source->m_fLoKeyTime - source->m_fHiKeyTime + last->GetTime();
        } else {
            base = previous->GetTime();
        }
        segment = next->GetTime() - base;
    } else {
        // Past the last key, the next key is the first one of the following cycle: in the same
        // range a `b` of 1.8 gives base 1.5, segment 2 + 0.5 - 1.5 = 1.0 and u = 0.3.
        base = previous->GetTime();
        segment = sourceSpan + first->GetTime() - base;
        next = first;
        wrapped = true;
    }
    // Two keys at the same time leave no distance to divide by; the fraction is then 0.
    const float u = segment != 0.0f ? (b - base) / segment : 0.0f;

    const float span = m_fHiKeyTime - m_fLoKeyTime;
    const NiTextKey* from = FindKeyWithText(m_spTextKeys, previous->GetText());
    const NiTextKey* to = FindKeyWithText(m_spTextKeys, next->GetText());
    float a = from ? from->GetTime() : 0.0f;
    float c = to ? to->GetTime() : 0.0f;
    // With one morph key both ends are the same key, so one end is moved by a cycle to give the
    // interpolation a full cycle to cross: the later end after the key, the earlier end before it.
    if (from == to) {
        if (wrapped) {
            c += span;
        } else {
            a -= span;
        }
    } else if (c < a) {
        // The cycle end lies between the two keys. In a range of 0 to 4 with a = 3 and c = 1, c
        // becomes 5; u = 0.7 then gives 4.4, which the check below brings back to 0.4.
        c += span;
    }
    float result = a + (c - a) * u;
    if (result < m_fLoKeyTime) {
        result += span;
    } else if (result > m_fHiKeyTime) {
        result -= span;
    }
    return result;
}

bool NiControllerSequence::CanSyncTo(const NiControllerSequence* other) const {
    if (!other || !m_spTextKeys || !other->m_spTextKeys || other->m_spTextKeys->GetNumKeys() == 0 ||
        m_spTextKeys->GetNumKeys() == 0) {
        return false;
    }
    // Both directions are needed, since a text present in just one sequence would leave
    // FindMorphFrame without a counterpart. Texts alone are compared, not key times or order.
    return MorphKeysFoundIn(other->m_spTextKeys, m_spTextKeys) &&
           MorphKeysFoundIn(m_spTextKeys, other->m_spTextKeys);
}

// --- playback -------------------------------------------------------------------------------

bool NiControllerSequence::NotInSyncChain(const NiControllerSequence* other) const {
    // The walk starts at what `other` follows, so `other` itself is for the caller to check. It
    // ends at null because AcceptSync refuses a link that would close a ring.
    for (const NiControllerSequence* walk = other->m_pkSyncSequence; walk;
         walk = walk->m_pkSyncSequence) {
        if (walk == this) {
            return false;
        }
    }
    return true;
}

// `other` must not be null. The callers clear the old link first, so after a refusal this sequence
// follows nothing.
bool NiControllerSequence::AcceptSync(NiControllerSequence* other) {
    // A sequence cannot follow itself, nor one that (through others) follows it.
    if (other == this || !NotInSyncChain(other) || !CanSyncTo(other)) {
        return false;
    }
    m_pkSyncSequence = other;
    return true;
}

// The weight and ease factor of the moment are not known here; SetBlendEntries writes them during
// Update. The returned index is kept because that method and DetachFromBlends find the slot by it.
void NiControllerSequence::AttachToBlends(signed char priority) {
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        InterpItem& item = m_pkInterpArray[i];
        if (item.m_spInterpolator && item.m_pkBlendInterp) {
            item.m_ucBlendIdx =
                item.m_pkBlendInterp->AddInterpItem(item.m_spInterpolator, 0.0f, priority, 1.0f);
        }
    }
}

// Gives back the slots through the stored indices. The blend pointers stay, so a later activation
// can attach again without a new binding.
void NiControllerSequence::DetachFromBlends() {
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        InterpItem& item = m_pkInterpArray[i];
        if (item.m_pkBlendInterp) {
            item.m_pkBlendInterp->RemoveInterpItem(item.m_ucBlendIdx);
        }
    }
}

void NiControllerSequence::SetBlendEntries(float weight, float easeSpinner, float time) {
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const InterpItem& item = m_pkInterpArray[i];
        NiBlendInterpolator* blend = item.m_pkBlendInterp;
        if (!blend) {
            continue;
        }
        // When this channel is the blend's single entry, just its time is passed on; its weight
        // and ease factor stay as they were.
        if (blend->GetInterpCount() == 1 && blend->GetSingleIdx() == item.m_ucBlendIdx) {
            blend->SetSingleTime(time);
            continue;
        }
        blend->SetWeight(item.m_ucBlendIdx, weight);
        blend->SetEaseSpinner(item.m_ucBlendIdx, easeSpinner);
        blend->SetTime(item.m_ucBlendIdx, time);
    }
}

// The start of the ramp is unknown until the next Update, so m_fRampEnd holds the duration for
// now. A duration of 0.5 first updated at 10.0 becomes a ramp from 10.0 to 10.5.
void NiControllerSequence::BeginRamp(AnimState rampState, float duration) {
    m_eState = rampState;
    m_fRampStart = INVALID_TIME;
    m_fRampEnd = duration;
}

bool NiControllerSequence::Activate(signed char priority, bool startOver, float weight,
                                    float easeInTime, NiControllerSequence* timeSync,
                                    bool transition) {
    if (m_eState != INACTIVE) {
        return false;
    }
    m_pkSyncSequence = nullptr;
    // Tested before any slot is taken, so a refused sync leaves the sequence inactive and
    // unattached.
    if (timeSync && !AcceptSync(timeSync)) {
        return false;
    }
    AttachToBlends(priority);
    m_fWeight = weight;
    if (easeInTime > 0.0f) {
        BeginRamp(transition ? TRANSDEST : EASINGIN, easeInTime);
    } else {
        m_eState = ANIMATING;
    }
    // The next Update turns the unset offset into minus its own time, making the first input 0.
    // Otherwise the offset left by Deactivate is used.
    if (startOver) {
        m_fTimeOffset = INVALID_TIME;
    }
    return true;
}

bool NiControllerSequence::Deactivate(float easeOutTime, bool transition) {
    if (m_eState == INACTIVE) {
        return false;
    }
    // Asking for a fade just starts the ramp; the sequence stays active and attached until
    // AdvanceState finds the ramp over and calls this again with 0.
    if (easeOutTime > 0.0f) {
        BeginRamp(transition ? TRANSSOURCE : EASINGOUT, easeOutTime);
        return true;
    }
    // A later activation without starting over goes on as though the clip had kept
    // playing since this update.
    if (m_fLastTime != INVALID_TIME) {
        // Makes the input at the last update equal to accumulated time over frequency. With
        // frequency 2, 3.0 accumulated, last time 1.0 and offset -10 (absolute time 11), the new
        // offset is -9.5; at 11 the input is 1.5, which scales to 3.0 again. It must run before
        // m_fLastTime is cleared below.
        m_fTimeOffset = m_fScaledAccumTime / m_fFrequency - m_fLastTime + m_fTimeOffset;
    }
    m_eState = INACTIVE;
    m_pkSyncSequence = nullptr;
    m_fTargetFrame = INVALID_TIME;
    // A clip that stood at its high key keeps its last times, which lets StartTransition hold that
    // end frame. For others the accumulation begins afresh from the offset.
    if (m_fLastSeqTime != m_fHiKeyTime) {
        m_fLastSeqTime = INVALID_TIME;
        m_fLastTime = INVALID_TIME;
    }
    DetachFromBlends();
    return true;
}

bool NiControllerSequence::AdvanceState(float time, float& weight, float& ease) {
    weight = 1.0f;
    ease = 1.0f;
    const float start = m_fRampStart;
    const float end = m_fRampEnd;
    switch (m_eState) {
    case EASINGIN:
        if (time < end) {
            ease = (time - start) / (end - start);
        } else {
            m_eState = ANIMATING;
        }
        break;
    case EASINGOUT:
        if (time < end) {
            ease = (end - time) / (end - start);
        } else {
            // This has released the blend slots, so false tells Update to write nothing more.
            Deactivate(0.0f, false);
            return false;
        }
        break;
    case TRANSDEST:
        if (time < end) {
            weight = (time - start) / (end - start);
        } else {
            // The held frame becomes an offset, so play goes on from it without a jump: frame 0.5
            // at time 12 gives -11.5, and at 12.1 the input is 0.6.
            if (m_fTargetFrame != INVALID_TIME) {
                m_fTimeOffset = m_fTargetFrame - time;
                m_fTargetFrame = INVALID_TIME;
            }
            m_eState = ANIMATING;
        }
        break;
    case MORPHSOURCE:
        // The target starts at the frame that corresponds to where this one is.
        if (m_pkSyncSequence) {
            const float frame = m_pkSyncSequence->FindMorphFrame(this, time + m_fTimeOffset);
            // The division undoes the scaling by the target's frequency: frame 3 at frequency 2
            // and time 20 gives offset -18.5, hence input 1.5 and scaled time 3.
            m_pkSyncSequence->m_fTimeOffset = frame / m_pkSyncSequence->m_fFrequency - time;
        }
        // Changing the state makes the alignment happen once; falling through starts the fade in
        // the same update.
        m_eState = TRANSSOURCE;
        [[fallthrough]];
    case TRANSSOURCE:
        if (time < end) {
            weight = (end - time) / (end - start);
        } else {
            Deactivate(0.0f, true);
            return false;
        }
        break;
    default:
        break;
    }
    return true;
}

void NiControllerSequence::Update(float time, bool updateInterpolators) {
    if (m_eState == INACTIVE) {
        return;
    }
    if (m_fTimeOffset == INVALID_TIME) {
        m_fTimeOffset = -time;
    }
    // Turns the stored duration into an absolute end. A state without a ramp does not read either
    // value.
    if (m_fRampStart == INVALID_TIME) {
        m_fRampStart = time;
        m_fRampEnd = time + m_fRampEnd;
    }
    float weight = 1.0f;
    float ease = 1.0f;
    // Must come before the input is chosen, since it may change the offset, drop the held frame or
    // deactivate the sequence.
    if (!AdvanceState(time, weight, ease) || !updateInterpolators) {
        return;
    }
    float input = time + m_fTimeOffset;
    // A held frame takes precedence over the followed sequence, and that over the sequence's own
    // offset.
    if (m_fTargetFrame != INVALID_TIME) {
        input = m_fTargetFrame;
    } else if (NiControllerSequence* sync = m_pkSyncSequence) {
        // The followed sequence has not played this time yet, so its offset, ramp and state are
        // brought up to date first; false keeps it from writing to its blends.
        if (time + sync->m_fTimeOffset != sync->m_fLastTime) {
            sync->Update(time, false);
        }
        // ComputeScaledTime multiplies by the frequency, so the frame is divided by it beforehand.
        input = FindMorphFrame(sync, time + sync->m_fTimeOffset) / m_fFrequency;
    }
    const float scaled = ComputeScaledTime(input, true);
    SetBlendEntries(m_fWeight * weight, ease, scaled);
}

bool NiControllerSequence::StartTransition(NiControllerSequence* target, float duration,
                                           float targetFrame, signed char priority,
                                           float sourceWeight, float targetWeight,
                                           NiControllerSequence* timeSync) {
    if (!target || target == this) {
        return false;
    }
    // Ends whatever was running, so that the channels can be attached again with the new priority.
    Deactivate(0.0f, true);
    if (m_eState != INACTIVE) {
        return false;
    }
    m_pkSyncSequence = nullptr;
    AttachToBlends(priority);
    m_fWeight = sourceWeight;
    // Deactivate ignores an inactive sequence, so the state must be set before the fade-out is
    // asked for below. If the target is refused in between, this sequence stays attached and
    // animating at `sourceWeight`.
    m_eState = ANIMATING;

    if (target->m_eState != INACTIVE) {
        return false;
    }
    target->m_pkSyncSequence = nullptr;
    if (timeSync && !target->AcceptSync(timeSync)) {
        return false;
    }
    target->AttachToBlends(priority);
    target->m_fWeight = targetWeight;
    // A ramp above 0 is needed even for an instant change, because the end of TRANSDEST is where
    // the target's held frame turns into its offset.
    const float ramp = duration > 0.0f ? duration : MIN_TRANSITION;
    target->BeginRamp(TRANSDEST, ramp);

    Deactivate(ramp, true);
    // This one plays on with its own time unless it stood at its end; dividing the
    // unset time by a frequency would make it a frame to hold.
    m_fTargetFrame = m_fLastSeqTime != INVALID_TIME ? m_fLastSeqTime / m_fFrequency : INVALID_TIME;
    // Stored as an input time: frame 3 at frequency 2 is held as 1.5, which scales back to 3.
    target->m_fTargetFrame = targetFrame / target->m_fFrequency;
    return true;
}

bool NiControllerSequence::StartTransitionAtKey(NiControllerSequence* target, float duration,
                                                const char* keyText, signed char priority,
                                                float sourceWeight, float targetWeight,
                                                NiControllerSequence* timeSync) {
    if (!target) {
        return false;
    }
    float frame = target->GetTextKeyTime(keyText);
    // The unset mark must not be passed on as a frame, so a missing key means frame 0.
    if (frame == INVALID_TIME) {
        frame = 0.0f;
    }
    return StartTransition(target, duration, frame, priority, sourceWeight, targetWeight, timeSync);
}

bool NiControllerSequence::StartMorph(NiControllerSequence* target, float duration,
                                      signed char priority, float sourceWeight,
                                      float targetWeight) {
    if (!target || target == this) {
        return false;
    }
    Deactivate(0.0f, true);
    if (m_eState != INACTIVE) {
        return false;
    }
    m_pkSyncSequence = nullptr;
    // The fading sequence follows the target, not the reverse. A refusal comes before attaching
    // and leaves this one inactive.
    if (!AcceptSync(target)) {
        return false;
    }
    AttachToBlends(priority);
    m_fWeight = sourceWeight;
    // Without a duration the fade-out ends at the first update.
    BeginRamp(ANIMATING, duration > 0.0f ? duration : 0.0f);

    if (target->m_eState != INACTIVE) {
        return false;
    }
    target->m_pkSyncSequence = nullptr;
    target->AttachToBlends(priority);
    target->m_fWeight = targetWeight;
    if (duration > 0.0f) {
        target->BeginRamp(TRANSDEST, duration);
    } else {
        target->m_eState = ANIMATING;
    }
    // Provisional: this sequence's first update as MORPHSOURCE replaces it with the offset of the
    // matching frame.
    target->m_fTimeOffset = INVALID_TIME;
    // Set last, once the target has been accepted; until then the state is ANIMATING, which
    // ignores the ramp already stored.
    m_eState = MORPHSOURCE;
    return true;
}

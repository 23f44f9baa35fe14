// NIF files of key data objects (float, colour, UV, transform, rotation, position and
// bool keys), of the key-based, blend and B-spline interpolators, of text keys and of
// string palettes, of any readable version: the load either fails with an error and no
// objects, or gives objects whose keys evaluate, insert, range-copy and compare, whose
// interpolators update, collapse and make sequence copies, whose blends add, remove and
// reweigh their items, whose texts and palette strings are found again, and that save,
// load back and save again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiRotKey.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextKeyMatch.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVData.h"
#include "engine/core/NiMainLibrary.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>
#include <cstring>

namespace key_data_target {

namespace {

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(10, 1, 0, 103),
    NiStream::GetVersion(10, 1, 0, 104), NiStream::GetVersion(20, 0, 0, 4),
    NiStream::GetVersion(10, 1, 0, 108), NiStream::GetVersion(10, 1, 0, 110),
};

constexpr float kTimes[] = {-1.0f, 0.0f, 0.25f, 1.0f, 2.5f, 1e6f};

void Evaluate(const NiKeyChannel& channel) {
    NiAnimKey* keys = channel.GetKeys();
    const unsigned int count = channel.GetNumKeys();
    const NiKeyType type = channel.GetType();
    const unsigned char size = channel.GetKeySize();
    unsigned int last = 0;
    for (float time : kTimes) {
        switch (channel.GetContent()) {
        case KC_FLOAT:
            NiFloatKey::InterpolateAt(time, keys, type, count, last, size);
            NiFloatKey::ValueAt(time, keys, type, count, size);
            break;
        case KC_POS:
            NiPosKey::InterpolateAt(time, keys, type, count, last, size);
            NiPosKey::ValueAt(time, keys, type, count, size);
            break;
        case KC_ROT:
            NiRotKey::InterpolateAt(time, keys, type, count, last, size);
            NiRotKey::ValueAt(time, keys, type, count, size);
            break;
        case KC_COLOR:
            NiColorKey::InterpolateAt(time, keys, type, count, last, size);
            NiColorKey::ValueAt(time, keys, type, count, size);
            break;
        default:
            NiBoolKey::InterpolateAt(time, keys, type, count, last, size);
            break;
        }
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(channel.GetContent(), type);
    if (keys && kind.m_pfnCurvature) {
        kind.m_pfnCurvature(keys, count);
    }
}

template <class T> void CheckRangeCopy(T* data) {
    NiPointer<T> copy = data->CreateRangeCopy(0.0f, 2.0f);
    fuzzing::Check(copy && copy.Get() != data);
    copy->InsertBoundaryKeys(0.0f, 2.0f);
    copy->EqualsObject(data);
}

// Every value kind at every time (twice, for the same-time answer), the channel queries,
// then a sequence copy, boundary keys and collapse on the copy.
void Play(NiInterpolator* interp) {
    for (float time : kTimes) {
        for (int again = 0; again < 2; ++again) {
            NiQuatTransform transform;
            NiColorA color;
            NiPoint3 point;
            NiQuaternion quat;
            float value = 0;
            bool flag = false;
            interp->UpdateTransform(time, nullptr, transform);
            interp->UpdateColor(time, nullptr, color);
            interp->UpdatePoint3(time, nullptr, point);
            interp->UpdateQuaternion(time, nullptr, quat);
            interp->UpdateFloat(time, nullptr, value);
            interp->UpdateBool(time, nullptr, flag);
        }
    }
    float start = 0;
    float end = 0;
    interp->GetActiveTimeRange(start, end);
    if (auto* keyed = NiDynamicCast<NiKeyBasedInterpolator>(interp)) {
        for (unsigned short channel = 0; channel <= keyed->GetChannelCount(); ++channel) {
            keyed->IsChannelPosed(channel);
            keyed->GetKeyContent(channel);
            const unsigned int count = keyed->GetKeyCount(channel);
            fuzzing::Check(count == 0 || keyed->GetKeyAt(count - 1, channel) != nullptr);
        }
    }
    if (auto* spline = NiDynamicCast<NiBSplineInterpolator>(interp)) {
        for (unsigned short channel = 0; channel <= spline->GetChannelCount(); ++channel) {
            spline->IsChannelPosed(channel);
            spline->GetAllocatedSize(channel);
        }
    }
    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(0.0f, 2.0f);
    // B-spline interpolators are not cut into sequence copies.
    fuzzing::Check(!copy == (NiDynamicCast<NiBSplineInterpolator>(interp) != nullptr) &&
                   copy.Get() != interp);
    if (copy) {
        copy->GuaranteeTimeRange(0.0f, 2.0f);
        copy->Collapse();
        float value = 0;
        copy->UpdateFloat(1.0f, nullptr, value);
    }
    NiPointer<NiObject> clone = interp->Clone();
    clone->EqualsObject(interp);
}

// A removed item can always be added again (into a freed slot); the single state
// follows the slots.
void Reweigh(NiBlendInterpolator* blend) {
    blend->ComputeNormalizedWeights();
    const unsigned char heaviest = blend->GetHighestWeightIndex();
    fuzzing::Check(heaviest == NiBlendInterpolator::INVALID_INDEX ||
                   heaviest < blend->GetArraySize());
    for (unsigned char i = 0; i < blend->GetArraySize(); ++i) {
        const float weight = blend->GetWeight(i);
        NiInterpolatorPtr interp = blend->RemoveInterpItem(i);
        if (interp) {
            fuzzing::Check(blend->AddInterpItem(interp, weight + 1.0f, 1, 0.5f) <= i);
        }
    }
    fuzzing::Check(blend->GetInterpCount() != 1 ||
                   blend->GetSingleInterpolator() == blend->GetInterpolator(blend->GetSingleIdx()));
    blend->SetManagerControlled(!blend->GetManagerControlled());
    for (unsigned char i = 0; i < blend->GetArraySize(); ++i) {
        blend->SetTime(i, 0.5f);
    }
    blend->SetSingleTime(0.25f);
    Play(blend);
    if (auto* accum = NiDynamicCast<NiBlendAccumTransformInterpolator>(blend)) {
        NiQuatTransform transform;
        accum->GetAccumulatedTransform(transform);
    }
}

// Every key text is found again by a match of the same text.
void MatchTexts(const NiTextKeyExtraData* keys) {
    for (unsigned int i = 0; i < keys->GetNumKeys(); ++i) {
        const char* text = keys->GetKeys()[i].GetText();
        NiTextKeyMatchPtr match = new NiTextKeyMatch(text);
        fuzzing::Check(match->IsKeyMatch(text) == (text != nullptr));
    }
}

// Every string of the palette ends inside it and is found at its own offset (or at an
// earlier equal one).
void FindStrings(NiStringPalette* palette) {
    const std::uint32_t used = palette->GetUsedLength();
    for (std::uint32_t offset = 0; offset < used;) {
        const char* text = palette->GetString(offset);
        const std::size_t length = strnlen(text, used - offset);
        fuzzing::Check(length < used - offset);
        std::uint32_t found = 0;
        fuzzing::Check(palette->Find(text, found) && found <= offset);
        fuzzing::Check(palette->AddString(text) == found && palette->GetUsedLength() == used);
        offset += static_cast<std::uint32_t>(length) + 1;
    }
    palette->AddString("fuzz");
}

void Exercise(NiObject* object) {
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
    object->EqualsObject(object); // NaN keys make an object unequal even to itself
    if (auto* floats = NiDynamicCast<NiFloatData>(object)) {
        Evaluate(floats->GetChannel());
        CheckRangeCopy(floats);
    } else if (auto* colors = NiDynamicCast<NiColorData>(object)) {
        Evaluate(colors->GetChannel());
        CheckRangeCopy(colors);
    } else if (auto* uv = NiDynamicCast<NiUVData>(object)) {
        for (unsigned int i = 0; i < NiUVData::NUM_CHANNELS; ++i) {
            Evaluate(uv->GetChannel(static_cast<NiUVData::Channel>(i)));
        }
    } else if (auto* transform = NiDynamicCast<NiTransformData>(object)) {
        Evaluate(transform->GetRotChannel());
        Evaluate(transform->GetPosChannel());
        Evaluate(transform->GetScaleChannel());
        CheckRangeCopy(transform);
    } else if (auto* rotations = NiDynamicCast<NiRotData>(object)) {
        Evaluate(rotations->GetChannel());
        CheckRangeCopy(rotations);
    } else if (auto* positions = NiDynamicCast<NiPosData>(object)) {
        Evaluate(positions->GetChannel());
        CheckRangeCopy(positions);
    } else if (auto* bools = NiDynamicCast<NiBoolData>(object)) {
        Evaluate(bools->GetChannel());
        CheckRangeCopy(bools);
    } else if (auto* blend = NiDynamicCast<NiBlendInterpolator>(object)) {
        Play(blend);
        Reweigh(blend);
    } else if (auto* interp = NiDynamicCast<NiInterpolator>(object)) {
        Play(interp);
    } else if (auto* keys = NiDynamicCast<NiTextKeyExtraData>(object)) {
        MatchTexts(keys);
    } else if (auto* palette = NiDynamicCast<NiStringPalette>(object)) {
        FindStrings(palette);
    }
}

} // namespace

// Longest input: a file of many objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool registered = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiMainInit();
        NiAnimationInit();
        return true;
    }();
    (void)registered;
    fuzzing::LoadSaveReload(kVersions, data, size, &Exercise);
    return 0;
}

} // namespace key_data_target

// NIF files of controllers and sequences (interpolator, transform and multi-target
// controllers, the property, extra-data, light, vertex and bone level-of-detail
// controllers, keyframe managers, legacy and controller sequences, controller managers)
// of any readable version: the load either fails with an error and no objects, or gives
// objects that play: sequences map times, find their keys, activate, ramp, transition,
// morph and deactivate; managers bind and cross-fade their sequences; controllers write
// their targets; clones compare. What loaded saves and loads back; from the second save on,
// saving and loading keep the size (binding orders a sequence's channels by where their
// blends live in memory, so the bytes may differ).
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiMainLibrary.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>
#include <cstring>

namespace controller_data_target {

namespace {

constexpr std::uint32_t kControllerFuzzVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(10, 1, 0, 103),
    NiStream::GetVersion(10, 1, 0, 104), NiStream::GetVersion(10, 1, 0, 108),
    NiStream::GetVersion(10, 1, 0, 110), NiStream::GetVersion(10, 1, 0, 113),
    NiStream::GetVersion(20, 0, 0, 4),
};

constexpr float kControllerFuzzTimes[] = {-1.0f, 0.0f, 0.25f, 1.0f, 2.5f, 1e6f};

// A free sequence: times, text keys, and every state it can pass through on its own.
void ControllerFuzzPlay(NiControllerSequence* sequence) {
    if (sequence->GetOwner()) {
        return; // its manager plays it
    }
    const NiTextKeyExtraData* keys = sequence->GetTextKeys();
    for (float time : kControllerFuzzTimes) {
        sequence->ComputeScaledTime(time, false);
        sequence->FindMorphFrame(sequence, time);
        for (unsigned int i = 0; keys && i < keys->GetNumKeys(); ++i) {
            sequence->GetTextKeyTime(keys->GetKeys()[i].GetText());
            sequence->FindNextKeyTime(keys->GetKeys()[i].GetText(), time);
        }
    }
    sequence->CanSyncTo(sequence);
    if (sequence->Activate(1, true, 1.0f, 0.5f, nullptr, false)) {
        for (float time : kControllerFuzzTimes) {
            sequence->Update(time, true);
        }
        sequence->Deactivate(0.25f, false);
        sequence->Update(2.0f, true);
        sequence->Update(3.0f, true);
        sequence->Deactivate(0.0f, false);
    }
    NiObjectPtr clone = sequence->Clone();
    clone->EqualsObject(sequence);
}

// Every pair of the manager's sequences through each kind of passage, then updates.
void ControllerFuzzManage(NiControllerManager* manager) {
    const unsigned int count = manager->GetSequenceCount();
    float time = 0.0f;
    for (unsigned int i = 0; i < count && i < 4; ++i) {
        NiControllerSequence* from = manager->GetSequenceAt(i);
        NiControllerSequence* to = manager->GetSequenceAt((i + 1) % count);
        if (!from || !to) {
            continue;
        }
        from->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        manager->Update(time += 0.5f);
        const NiTextKeyExtraData* keys = to->GetTextKeys();
        const char* key = keys && keys->GetNumKeys() ? keys->GetKeys()[0].GetText() : nullptr;
        switch (i % 3) {
        case 0:
            manager->CrossFade(from, to, 0.5f);
            break;
        case 1:
            manager->BlendFromSequence(from, to, 0.5f, key);
            break;
        default:
            manager->Morph(from, to, 0.5f);
            break;
        }
        for (int step = 0; step < 3; ++step) {
            manager->Update(time += 0.3f);
            if (NiTimeController* next = manager->GetNext()) {
                next->Update(time);
            }
        }
        from->Deactivate(0.0f, false);
        to->Deactivate(0.0f, false);
    }
}

void ControllerFuzzExercise(NiObject* object) {
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
    object->EqualsObject(object);
    if (auto* sequence = NiDynamicCast<NiControllerSequence>(object)) {
        ControllerFuzzPlay(sequence);
    } else if (auto* legacy = NiDynamicCast<NiSequence>(object)) {
        NiControllerSequencePtr converted = NiControllerSequence::CreateFromLegacy(legacy);
        ControllerFuzzPlay(converted);
    } else if (auto* keyframes = NiDynamicCast<NiKeyframeManager>(object)) {
        fuzzing::Check(keyframes->GetSequence(nullptr) == nullptr);
    } else if (auto* manager = NiDynamicCast<NiControllerManager>(object)) {
        ControllerFuzzManage(manager);
    } else if (auto* multi = NiDynamicCast<NiMultiTargetTransformController>(object)) {
        for (unsigned short i = 0; i < multi->GetNumInterps(); ++i) {
            const char* id = multi->GetInterpolatorID(i);
            fuzzing::Check(!id || multi->GetInterpolatorIndex(id) <= i);
            NiInterpolatorPtr pose = multi->CreatePoseInterpolator(i);
        }
        multi->ResetTimeExtrema();
        multi->Update(1.0f);
    } else if (auto* controller = NiDynamicCast<NiInterpController>(object)) {
        for (unsigned short i = 0; i < controller->GetInterpolatorCount() && i < 4; ++i) {
            NiInterpolatorPtr pose = controller->CreatePoseInterpolator(i);
            controller->SynchronizePoseInterpolator(pose, i);
        }
        controller->ResetTimeExtrema();
        for (float time : kControllerFuzzTimes) {
            controller->Update(time);
        }
    }
    if (auto* controller = NiDynamicCast<NiTimeController>(object)) {
        // Vertex controllers do their work when their geometry is drawn.
        if (controller->IsVertexController()) {
            controller->Update(0.75f);
            controller->DeferredUpdate();
        }
    }
    if (auto* lod = NiDynamicCast<NiBoneLODController>(object)) {
        for (int level : {2, -1, 0, 7, -2, 1}) {
            lod->SetBoneLOD(level);
        }
    }
    if (auto* scene = NiDynamicCast<NiAVObject>(object)) {
        scene->Update(0.5f);
    }
    if (NiDynamicCast<NiTimeController>(object) || NiDynamicCast<NiControllerSequence>(object) ||
        NiDynamicCast<NiAVObject>(object)) {
        NiObjectPtr clone = object->Clone();
        clone->EqualsObject(object);
    }
}

// Loads saved bytes again and saves what loaded; false when either step fails.
bool ControllerFuzzReload(const std::unique_ptr<unsigned char[]>& block, unsigned int size,
                          std::unique_ptr<unsigned char[]>& saved, unsigned int& savedSize) {
    NiStream reloaded;
    return reloaded.LoadFromMemory(block.get(), size) &&
           fuzzing::SaveObjects(reloaded, saved, savedSize);
}

// The shared round trip with one more pass: a first reload settles what a file may hold
// but a save cannot say again (a name that is empty in its first byte, a channel no
// longer bound), after which saving and loading keep the size.
void ControllerFuzzRoundTrip(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    std::unique_ptr<unsigned char[]> first;
    unsigned int firstSize = 0;
    const std::uint32_t version =
        kControllerFuzzVersions[data[0] % std::size(kControllerFuzzVersions)];
    {
        VersionedStream stream(version);
        if (!stream.LoadFromMemory(data + 1, static_cast<unsigned int>(size - 1))) {
            fuzzing::Check(stream.GetObjectCount() == 0);
            fuzzing::Check(stream.GetLastError() != NiStream::STREAM_OKAY);
            return;
        }
        fuzzing::Check(fuzzing::SaveObjects(stream, first, firstSize));
        for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
            if (NiObject* object = stream.GetObjectAt(i)) {
                ControllerFuzzExercise(object);
            }
        }
    }
    if (fuzzing::SavedAsBody(first.get(), firstSize, version, data + 1, size - 1)) {
        return; // each reload would load the input again, and save what the first save did
    }
    std::unique_ptr<unsigned char[]> second;
    unsigned int secondSize = 0;
    fuzzing::Check(ControllerFuzzReload(first, firstSize, second, secondSize));
    std::unique_ptr<unsigned char[]> third;
    unsigned int thirdSize = 0;
    fuzzing::Check(ControllerFuzzReload(second, secondSize, third, thirdSize));
    fuzzing::Check(secondSize == thirdSize);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool registered = [] {
        // Files the objects name (sequences, textures) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiMainInit();
        NiAnimationInit();
        return true;
    }();
    (void)registered;
    ControllerFuzzRoundTrip(data, size);
    return 0;
}

} // namespace controller_data_target

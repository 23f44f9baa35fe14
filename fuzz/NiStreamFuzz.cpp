// NIF files come from the data folder: whatever their bytes, a load either succeeds or
// fails cleanly, and what it yields can be updated, cloned and saved again.
//
// The first input byte picks how the rest is read: as a whole file, or as the body of
// a file of one of the older versions (its header skipped), so the old-file branches of
// every class are reached too. The animation, particle and audio libraries are registered
// as the client has them, so scene files' controllers, particle systems and sound blocks
// load, and older files' legacy controllers are converted.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/devices/NiAudioLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "fuzz/FuzzTarget.h"
#include "tests/engine/core/VersionedStream.h"

#include <cstdint>
#include <memory>

namespace nif_stream_target {

namespace {

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(3, 3, 0, 13),  NiStream::GetVersion(4, 0, 0, 2),
    NiStream::GetVersion(4, 1, 0, 11),  NiStream::GetVersion(4, 2, 2, 0),
    NiStream::GetVersion(5, 0, 0, 1),   NiStream::GetVersion(5, 0, 0, 13),
    NiStream::GetVersion(10, 0, 1, 1),  NiStream::GetVersion(10, 1, 0, 106),
    NiStream::GetVersion(20, 0, 0, 3),
};

void Exercise(NiStream& stream) {
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        NiObjectPtr object = stream.GetObjectAt(i);
        if (!object) {
            continue;
        }
        if (auto* scene = NiDynamicCast<NiAVObject>(object.Get())) {
            scene->Update(0.5f);
            bool selective = false;
            bool rigid = true;
            scene->SetPartialUpdateFlags(selective, false, rigid);
            scene->UpdateSelected(1.0f);
        }
        NiObjectPtr clone = object->Clone();
        NiDebugStringArray strings;
        object->GetDebugStrings(strings);
    }
    NiStream saver;
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        saver.InsertObject(stream.GetObjectAt(i));
    }
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    saver.SaveToMemory(block, size);
}

} // namespace

// Longest input: a file of many objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool started = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiAnimationInit();
        NiCollisionInit();
        // Particle files name meshes to emit from.
        NiGeometryInit();
        NiParticleInit();
        NiAudioInit();
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const auto* body = data + 1;
    const auto length = static_cast<unsigned int>(size - 1);
    if (mode < sizeof(kVersions) / sizeof(kVersions[0])) {
        VersionedStream stream(kVersions[mode]);
        if (stream.LoadFromMemory(body, length)) {
            Exercise(stream);
        }
    } else {
        NiStream stream;
        if (stream.LoadFromMemory(body, length)) {
            Exercise(stream);
        }
    }
    return 0;
}

} // namespace nif_stream_target

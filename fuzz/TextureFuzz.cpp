// NIF files of textures, pixel data, palettes, texturing properties, lights and texture
// effects, of any readable version: the load either fails with an error and no objects,
// or gives objects whose every pixel can be read and whose render states can be built,
// and that save, load back and save again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/core/NiFile.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>

namespace texture_stream_target {

namespace {

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(3, 1, 0, 0),   NiStream::GetVersion(4, 0, 0, 2),
    NiStream::GetVersion(4, 1, 0, 12),  NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(5, 0, 0, 17),  NiStream::GetVersion(10, 0, 1, 4),
    NiStream::GetVersion(10, 0, 1, 10), NiStream::GetVersion(10, 1, 0, 103),
    NiStream::GetVersion(10, 3, 0, 3),  NiStream::GetVersion(10, 3, 0, 5),
    NiStream::GetVersion(20, 0, 0, 4),
};

// Reads every byte of every level of every face, as an uploading renderer would.
unsigned int TouchPixels(const NiPixelData& data) {
    unsigned int sum = 0;
    for (std::uint32_t face = 0; face < data.GetNumFaces(); ++face) {
        for (std::uint32_t level = 0; level < data.GetNumMipmapLevels(); ++level) {
            const std::uint8_t* pixels = data.GetPixels(level, face);
            for (std::uint32_t i = 0; i < data.GetSizeInBytes(level); ++i) {
                sum += pixels[i];
            }
        }
    }
    return sum;
}

void Exercise(NiObject* object) {
    if (auto* data = NiDynamicCast<NiPixelData>(object)) {
        volatile unsigned int sum = TouchPixels(*data);
        (void)sum;
    }
    if (auto* texture = NiDynamicCast<NiSourceTexture>(object)) {
        if (const NiPixelData* data = texture->GetSourcePixelData()) {
            volatile unsigned int sum = TouchPixels(*data);
            (void)sum;
        }
    }
    if (auto* scene = NiDynamicCast<NiAVObject>(object)) {
        scene->Update(0.5f);
        scene->UpdateProperties();
        scene->UpdateEffects();
    }
    NiObjectPtr clone = object->Clone();
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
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
        // None is ever there: saying so at once spares the path resolver a fresh listing
        // of the folder for every name it misses (most of what an input cost).
        NiFile::SetCanOpenFunction([](const char*, unsigned int) { return false; });
        NiRegisterMainLibrary();
        NiMainInit();
        return true;
    }();
    (void)started;
    fuzzing::LoadSaveReload(kVersions, data, size, Exercise);
    return 0;
}

} // namespace texture_stream_target

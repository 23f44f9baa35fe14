// NIF files of extra data, of any readable version: the load either fails with an error
// and no objects, or gives objects that save, load back and save again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>

namespace extra_data_target {

namespace {

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(4, 0, 0, 2),  NiStream::GetVersion(4, 2, 2, 0),
    NiStream::GetVersion(5, 0, 0, 1),  NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(5, 0, 0, 11), NiStream::GetVersion(5, 0, 0, 13),
    NiStream::GetVersion(5, 0, 0, 14), NiStream::GetVersion(5, 0, 0, 15),
    NiStream::GetVersion(10, 0, 1, 0), NiStream::GetVersion(10, 1, 0, 113),
    NiStream::GetVersion(20, 0, 0, 4),
};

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
        return true;
    }();
    (void)registered;
    fuzzing::LoadSaveReload(kVersions, data, size, [](NiObject*) {});
    return 0;
}

} // namespace extra_data_target

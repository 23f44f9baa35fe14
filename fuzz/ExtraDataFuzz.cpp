// NIF files of extra data, of any readable version: the load either fails with an error
// and no objects, or gives objects that save, load back and save again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "tests/engine/core/VersionedStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(4, 0, 0, 2),  NiStream::GetVersion(4, 2, 2, 0),
    NiStream::GetVersion(5, 0, 0, 1),  NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(5, 0, 0, 11), NiStream::GetVersion(5, 0, 0, 13),
    NiStream::GetVersion(5, 0, 0, 14), NiStream::GetVersion(5, 0, 0, 15),
    NiStream::GetVersion(10, 0, 1, 0), NiStream::GetVersion(10, 1, 0, 113),
    NiStream::GetVersion(20, 0, 0, 4),
};

bool SaveTopObjects(const NiStream& from, std::unique_ptr<unsigned char[]>& block,
                    unsigned int& size) {
    NiStream saver;
    for (unsigned int i = 0; i < from.GetObjectCount(); ++i) {
        if (NiObject* object = from.GetObjectAt(i)) {
            saver.InsertObject(object);
        }
    }
    return saver.SaveToMemory(block, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool registered = [] {
        NiMainInit();
        return true;
    }();
    (void)registered;
    if (size == 0) {
        return 0;
    }
    const std::uint32_t version = kVersions[data[0] % std::size(kVersions)];
    VersionedStream stream(version);
    if (!stream.LoadFromMemory(data + 1, static_cast<unsigned int>(size - 1))) {
        Check(stream.GetObjectCount() == 0);
        Check(stream.GetLastError() != NiStream::STREAM_OKAY);
        return 0;
    }

    std::unique_ptr<unsigned char[]> first;
    unsigned int firstSize = 0;
    Check(SaveTopObjects(stream, first, firstSize));
    NiStream reloaded;
    Check(reloaded.LoadFromMemory(first.get(), firstSize));
    std::unique_ptr<unsigned char[]> second;
    unsigned int secondSize = 0;
    Check(SaveTopObjects(reloaded, second, secondSize));
    Check(firstSize == secondSize && std::memcmp(first.get(), second.get(), firstSize) == 0);
    return 0;
}

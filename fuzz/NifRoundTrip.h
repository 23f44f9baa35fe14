// What the NIF fuzz targets share: the input layout (one byte choosing the file version,
// then the file after its header) and the round trip every good load must survive.

#pragma once

#include "engine/core/NiStream.h"
#include "fuzz/FuzzCheck.h"
#include "tests/engine/core/VersionedStream.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace fuzzing {

inline bool SaveObjects(const NiStream& from, std::unique_ptr<unsigned char[]>& block,
                        unsigned int& size) {
    NiStream saver;
    for (unsigned int i = 0; i < from.GetObjectCount(); ++i) {
        if (NiObject* object = from.GetObjectAt(i)) {
            saver.InsertObject(object);
        }
    }
    return saver.SaveToMemory(block, size);
}

// Whether a saved file is the header this version writes followed by exactly `body`: the
// file then loads as `body` just did, so loading and saving it again would only repeat
// that load and the save that made it.
inline bool SavedAsBody(const unsigned char* saved, unsigned int savedSize, std::uint32_t version,
                        const std::uint8_t* body, size_t bodySize) {
    if (version != NiStream::GetCurrentVersion()) {
        return false;
    }
    // The header line, then the version, the byte order and the user version.
    const auto* newline = static_cast<const unsigned char*>(std::memchr(saved, '\n', savedSize));
    if (!newline) {
        return false;
    }
    const size_t headerSize = static_cast<size_t>(newline - saved) + 1 + 9;
    if (savedSize != headerSize + bodySize) {
        return false;
    }
    // The input's bodies were read in the little-endian order this version's header names.
    std::uint32_t savedVersion = 0;
    std::memcpy(&savedVersion, newline + 1, sizeof(savedVersion));
    return savedVersion == version && newline[5] == NiStream::LITTLE_ENDIAN_ORDER &&
           std::memcmp(saved + headerSize, body, bodySize) == 0;
}

// Loads the input as the version its first byte picks. A failed load must say so and
// leave no objects. A good load is saved first, then each object is handed to `exercise`
// while the stream still holds it; the saved bytes must load back, and after at most one
// settling reload save again to the same bytes, once the first stream is gone. A save
// that gives back the input itself (a file of the current version in the saver's own
// order) has proven that already.
template <class Exercise>
void LoadSaveReload(std::span<const std::uint32_t> versions, const std::uint8_t* data, size_t size,
                    Exercise&& exercise) {
    if (size == 0 || versions.empty()) {
        return;
    }
    std::unique_ptr<unsigned char[]> first;
    unsigned int firstSize = 0;
    const std::uint32_t version = versions[data[0] % versions.size()];
    {
        VersionedStream stream(version);
        if (!stream.LoadFromMemory(data + 1, static_cast<unsigned int>(size - 1))) {
            Check(stream.GetObjectCount() == 0);
            Check(stream.GetLastError() != NiStream::STREAM_OKAY);
            return;
        }
        Check(SaveObjects(stream, first, firstSize));
        for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
            if (NiObject* object = stream.GetObjectAt(i)) {
                exercise(object);
            }
        }
    }
    if (SavedAsBody(first.get(), firstSize, version, data + 1, size - 1)) {
        return;
    }
    // One reload settles what a file may hold but a save cannot say again: a name whose
    // first byte is zero loads as a present, empty name and saves as no name, which an
    // extra data in a list is then named for. From then on a save loads back and saves
    // the same bytes.
    const auto reload = [](const std::unique_ptr<unsigned char[]>& bytes, unsigned int size,
                           std::unique_ptr<unsigned char[]>& saved, unsigned int& savedSize) {
        NiStream reloaded;
        Check(reloaded.LoadFromMemory(bytes.get(), size));
        Check(SaveObjects(reloaded, saved, savedSize));
    };
    std::unique_ptr<unsigned char[]> second;
    unsigned int secondSize = 0;
    reload(first, firstSize, second, secondSize);
    if (secondSize == firstSize && std::memcmp(first.get(), second.get(), firstSize) == 0) {
        return;
    }
    std::unique_ptr<unsigned char[]> third;
    unsigned int thirdSize = 0;
    reload(second, secondSize, third, thirdSize);
    Check(secondSize == thirdSize && std::memcmp(second.get(), third.get(), secondSize) == 0);
}

} // namespace fuzzing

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

// Loads the input as the version its first byte picks. A failed load must say so and
// leave no objects. A good load is saved first, then each object is handed to `exercise`
// while the stream still holds it; the saved bytes must load back and save again to the
// same bytes once the first stream is gone.
template <class Exercise>
void LoadSaveReload(std::span<const std::uint32_t> versions, const std::uint8_t* data, size_t size,
                    Exercise&& exercise) {
    if (size == 0 || versions.empty()) {
        return;
    }
    std::unique_ptr<unsigned char[]> first;
    unsigned int firstSize = 0;
    {
        VersionedStream stream(versions[data[0] % versions.size()]);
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
    NiStream reloaded;
    Check(reloaded.LoadFromMemory(first.get(), firstSize));
    std::unique_ptr<unsigned char[]> second;
    unsigned int secondSize = 0;
    Check(SaveObjects(reloaded, second, secondSize));
    Check(firstSize == secondSize && std::memcmp(first.get(), second.get(), firstSize) == 0);
}

} // namespace fuzzing

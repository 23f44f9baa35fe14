// Compressed data comes from files and messages: whatever the bytes, inflating them (from
// memory into the growing buffer, or from a file into the fixed result area) ends with
// success or a zlib error, never hands out more than it produced, and what it inflated
// deflates and inflates back to the same bytes.
//
// Input: one byte choosing the reader (even: from memory; odd: from a file of the private
// data folder into the result area), then the compressed bytes.

#include "data/ZlibUtil.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fuzzing::Check;

const char* const kZlibFile = "packed.z";

// Deflates the bytes and inflates them again: the same bytes come back.
void CheckRoundTrip(const std::uint8_t* bytes, std::uint32_t size) {
    zlibUtil2 packer;
    const std::uint8_t* packed = nullptr;
    std::uint32_t packedSize = 0;
    Check(packer.Compress(bytes, size, packed, packedSize, 6) == Z_OK);
    zlibUtil2 unpacker;
    const std::uint8_t* unpacked = nullptr;
    std::uint32_t unpackedSize = 0;
    Check(unpacker.Decompress(packed, packedSize, unpacked, unpackedSize) == Z_OK);
    Check(unpackedSize == size && (size == 0 || std::memcmp(unpacked, bytes, size) == 0));
}

void InflateFromMemory(const std::uint8_t* data, std::size_t size) {
    zlibUtil2 inflater;
    const std::uint8_t* out = nullptr;
    std::uint32_t outSize = 0;
    const int result =
        inflater.Decompress(size ? data : nullptr, static_cast<std::uint32_t>(size), out, outSize);
    Check(result == inflater.GetResultCode());
    if (result != Z_OK) {
        Check(out == nullptr && outSize == 0);
        return;
    }
    Check(outSize <= inflater.GetCapacity());
    CheckRoundTrip(out, outSize);
}

void InflateFromFile(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / kZlibFile, data, size);
    ZlibUtil inflater;
    const int result = inflater.DecompressFileToMemory(kZlibFile);
    Check(result == inflater.GetLastResult());
    Check(inflater.GetOutputCount() <= ZlibUtil::kChunkSize);
    if (result != Z_OK) {
        Check(inflater.GetOutputCount() == 0);
        return;
    }
    CheckRoundTrip(inflater.GetResult(), inflater.GetOutputCount());
}

} // namespace

// Longest input: a compressed block of a few tens of kilobytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 32768);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        InflateFromMemory(data + 1, size - 1);
    } else {
        InflateFromFile(data + 1, size - 1);
    }
    return 0;
}

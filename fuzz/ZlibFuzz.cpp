// Compressed data comes from files and messages: whatever the bytes, inflating them (from
// memory into the growing buffer, from a file into the fixed result area, or from a file
// into a file) ends with success or a zlib error, never hands out more than it produced,
// leaves no output file when it fails, and what it inflated deflates and inflates back
// to the same bytes.
//
// Input: one byte choosing the reader (modulo 3: from memory; from a file of the private
// data folder into the result area; from that file into another), then the compressed
// bytes.

#include "data/ZlibUtil.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zlib_data_target {

namespace {

using fuzzing::Check;

const char* const kZlibFile = "packed.z";
const char* const kZlibOutputFile = "unpacked.bin";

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

void InflateFileToFile(const std::uint8_t* data, std::size_t size) {
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / kZlibFile, data, size);
    const std::filesystem::path output = fuzzing::PrivateDataRoot() / kZlibOutputFile;
    std::filesystem::remove(output);
    ZlibUtil inflater;
    const int result = inflater.DecompressFile(kZlibFile, kZlibOutputFile);
    Check(result == inflater.GetLastResult());
    std::filesystem::path temporary = output;
    temporary += ".tmp";
    Check(!std::filesystem::exists(temporary));
    if (result != Z_OK) {
        Check(!std::filesystem::exists(output)); // a failed inflation leaves no file
        return;
    }
    std::ifstream in(output, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    CheckRoundTrip(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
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
    switch (data[0] % 3) {
    case 0:
        InflateFromMemory(data + 1, size - 1);
        break;
    case 1:
        InflateFromFile(data + 1, size - 1);
        break;
    default:
        InflateFileToFile(data + 1, size - 1);
        break;
    }
    return 0;
}

} // namespace zlib_data_target

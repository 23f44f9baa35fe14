// Enciphered files (the game's font files) are read from the data folder and deciphered
// where they were read: whatever the file and the key, reading it either fails (a missing
// or empty file, an empty key, a check byte that is not the sum of the others) or gives
// one byte less than the file, the same bytes as deciphering the file in memory, and
// bytes that enciphered and written again make the file once more.
//
// Input: the key's length (0-31), the key, then the file.

#include "app/Encrypt.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace encrypted_file_target {

namespace {

using fuzzing::Check;

const char* const kEncryptedFileName = "ResSystem\\Enciphered.ttf";

} // namespace

// Longest input: a small font file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::vector<std::uint8_t> file(data + 1 + keyLength, data + size);
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "ResSystem" / "Enciphered.ttf", file.data(),
                       file.size());

    const Encrypt::EncryptMethodXor cipher(key);
    Encrypt::Stream decoded;
    const bool read = Encrypt::DecodeFromFile(decoded, kEncryptedFileName, cipher);
    Encrypt::Stream inMemory;
    const bool deciphered = cipher.Decode(Encrypt::Stream(file), inMemory);
    Check(read == deciphered);
    if (!read) {
        Check(decoded.GetSize() == 0);
        return 0;
    }
    Check(decoded.GetBytes() == inMemory.GetBytes());
    Check(decoded.GetSize() + 1 == file.size());

    const std::string again = (fuzzing::PrivateFolder() / "again.ttf").string();
    if (decoded.GetSize() == 0) {
        Check(!Encrypt::EncodeToFile(decoded, again, cipher));
        return 0;
    }
    Check(Encrypt::EncodeToFile(decoded, again, cipher));
    Encrypt::FileStream written;
    Check(written.ReadFile(again));
    Check(written.GetBytes() == file);
    return 0;
}

} // namespace encrypted_file_target

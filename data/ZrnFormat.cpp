#include "data/ZrnFormat.h"

namespace zrn {

// Each byte is XORed with the key byte of its position in a key-sized block, then the
// block number (mod 256) is added. The loops work block by block so that the compiler
// can vectorise them: the transform must cost little next to the digest of the file.

void ScrambleBody(std::uint8_t* body, std::size_t size, const std::vector<std::uint8_t>& key) {
    const std::size_t width = key.size();
    if (width == 0) {
        return;
    }
    std::size_t block = 0;
    for (std::size_t start = 0; start < size; start += width, ++block) {
        const std::size_t count = size - start < width ? size - start : width;
        const auto add = static_cast<std::uint8_t>(block);
        std::uint8_t* bytes = body + start;
        for (std::size_t j = 0; j < count; ++j) {
            bytes[j] = static_cast<std::uint8_t>((bytes[j] ^ key[j]) + add);
        }
    }
}

void UnscrambleBody(std::uint8_t* body, std::size_t size, const std::vector<std::uint8_t>& key) {
    const std::size_t width = key.size();
    if (width == 0) {
        return;
    }
    const std::uint8_t* keyBytes = key.data();
    std::size_t block = 0;
    for (std::size_t start = 0; start < size; start += width, ++block) {
        const std::size_t count = size - start < width ? size - start : width;
        const auto sub = static_cast<std::uint8_t>(block);
        std::uint8_t* bytes = body + start;
        for (std::size_t j = 0; j < count; ++j) {
            bytes[j] = static_cast<std::uint8_t>((bytes[j] - sub) ^ keyBytes[j]);
        }
    }
}

} // namespace zrn

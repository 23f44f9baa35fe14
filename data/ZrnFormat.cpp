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

namespace {

// Blocks [first, last) of `Width` bytes each, the width known to the compiler so that a
// whole block is a few vector operations.
template <std::size_t Width>
void UnscrambleWholeBlocks(std::uint8_t* body, std::size_t first, std::size_t last,
                           const std::uint8_t* keyBytes) {
    for (std::size_t block = first; block < last; ++block) {
        const auto sub = static_cast<std::uint8_t>(block);
        std::uint8_t* bytes = body + block * Width;
        for (std::size_t j = 0; j < Width; ++j) {
            bytes[j] = static_cast<std::uint8_t>((bytes[j] - sub) ^ keyBytes[j]);
        }
    }
}

} // namespace

void UnscrambleBody(std::uint8_t* body, std::size_t size, const std::vector<std::uint8_t>& key) {
    const std::size_t width = key.size();
    if (width == 0) {
        return;
    }
    const std::uint8_t* keyBytes = key.data();
    std::size_t block = 0;
    // The shipped key's width goes through the fixed-width loop; any other, and the
    // last part block, through the general one.
    if (width == 32) {
        block = size / width;
        UnscrambleWholeBlocks<32>(body, 0, block, keyBytes);
    }
    for (std::size_t start = block * width; start < size; start += width, ++block) {
        const std::size_t count = size - start < width ? size - start : width;
        const auto sub = static_cast<std::uint8_t>(block);
        std::uint8_t* bytes = body + start;
        for (std::size_t j = 0; j < count; ++j) {
            bytes[j] = static_cast<std::uint8_t>((bytes[j] - sub) ^ keyBytes[j]);
        }
    }
}

} // namespace zrn

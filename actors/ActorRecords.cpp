/*
 * Copies the fixed-size actor records out of message bytes and reads their little-endian fields.
 * After Decode fills a record, the getters in the header call U16, U32 and Text with offsets that
 * must lie inside it.
 */
#include "actors/ActorRecords.h"

#include <cstring>

namespace actor_records {

template <std::size_t Size>
bool FixedRecord<Size>::Decode(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < Size) {
        return false;
    }
    std::memcpy(m_aucBytes.data(), bytes, Size);
    return true;
}

template <std::size_t Size> std::uint16_t FixedRecord<Size>::U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(m_aucBytes[offset] | m_aucBytes[offset + 1] << 8);
}

template <std::size_t Size> std::uint32_t FixedRecord<Size>::U32(std::size_t offset) const {
    // Each byte is widened to unsigned first, because a promoted int shifted left by 24 could
    // reach its sign bit.
    return static_cast<std::uint32_t>(m_aucBytes[offset]) |
           static_cast<std::uint32_t>(m_aucBytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(m_aucBytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(m_aucBytes[offset + 3]) << 24;
}

template <std::size_t Size>
std::string_view FixedRecord<Size>::Text(std::size_t offset, std::size_t fieldSize) const {
    // The returned view points into this record, so it must not outlive it.
    const char* start = reinterpret_cast<const char*>(m_aucBytes.data() + offset);
    const void* nul = std::memchr(start, 0, fieldSize);
    return {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start)
                       : fieldSize};
}

// The members are defined only in this source file, so each record size needs an instantiation
// here.
template class FixedRecord<PlayerRecord::kSize>;
template class FixedRecord<MobRecord::kSize>;
template class FixedRecord<ObjectMobRecord::kSize>;
template class FixedRecord<MoverRecord::kSize>;
template class FixedRecord<PetRecord::kSize>;

} // namespace actor_records

bool IsAbStateBitSet(const std::uint8_t* bits, std::uint32_t state) {
    // State 10 is bit 2 of byte 1 (10 / 8 = 1, 10 % 8 = 2).
    return bits && state < kAbStateBitCount && (bits[state / 8] >> (state % 8) & 1) != 0;
}

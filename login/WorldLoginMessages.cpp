/*
 * Packs the login body into a zeroed fixed-size array and unpacks the character list as a view
 * into the payload, which must outlive the result.
 */
#include "login/WorldLoginMessages.h"

#include <algorithm>

namespace WorldLogin {

std::array<std::uint8_t, kLoginSize> MakeLogin(std::string_view name,
                                               std::span<const std::uint8_t, kKeySize> key) {
    std::array<std::uint8_t, kLoginSize> body{};
    const std::size_t n = std::min(name.size(), kNameSize);
    std::copy_n(name.begin(), n, body.begin());
    std::copy(key.begin(), key.end(), body.begin() + kKeyOffset);
    return body;
}

std::optional<CharList> ReadCharList(std::span<const std::uint8_t> payload) {
    if (payload.size() < kCharListHeaderSize) {
        return std::nullopt;
    }
    CharList list;
    list.m_usSession = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
    list.m_ucCount = payload[2];
    const std::size_t size = std::size_t{list.m_ucCount} * kCharRecordSize;
    // The header check above keeps this subtraction from wrapping. A count of 2 needs 260 bytes
    // after the header, so a 262-byte payload is refused.
    if (payload.size() - kCharListHeaderSize < size) {
        return std::nullopt;
    }
    list.m_kRecords = payload.subspan(kCharListHeaderSize, size);
    return list;
}

} // namespace WorldLogin

/*
 * Packs the outgoing login requests into fixed-size byte arrays and unpacks the server's answers
 * from raw payloads. Each builder starts from a zero-filled array and copies its texts through one
 * helper, so padding needs no extra step and a long text is cut instead of running into the next
 * field. Nothing here keeps state, so the calls depend on no order.
 */
#include "login/AccountLoginMessages.h"

#include <algorithm>
#include <cstring>

namespace AccountLogin {

namespace {

// Copies at most `size` bytes of the text into the field at `offset` (already zero).
template <std::size_t N>
void AccountLoginPutText(std::array<std::uint8_t, N>& out, std::size_t offset, std::size_t size,
                         std::string_view text) {
    // Only the text length is bounded here; offset plus size must fit in N, as 260 + 36 and 296 +
    // 20 do in the 316-byte login.
    const std::size_t n = std::min(size, text.size());
    if (n > 0) {
        std::memcpy(out.data() + offset, text.data(), n);
    }
}

} // namespace

std::array<std::uint8_t, kBuildStampSize> MakeBuildStamp(std::string_view stamp) {
    std::array<std::uint8_t, kBuildStampSize> out{};
    AccountLoginPutText(out, 0, kBuildStampSize - 1, stamp);
    return out;
}

std::array<std::uint8_t, kLoginSize> MakeLogin(std::string_view name, std::string_view digest,
                                               std::string_view channel) {
    std::array<std::uint8_t, kLoginSize> out{};
    AccountLoginPutText(out, 0, kNameSize, name);
    AccountLoginPutText(out, kDigestOffset, kDigestSize, digest);
    AccountLoginPutText(out, kChannelOffset, kChannelSize, channel);
    return out;
}

std::array<std::uint8_t, kLoginSize> MakeLauncherLogin(std::string_view token,
                                                       std::string_view channel) {
    // Without a semicolon, find gives npos, so the whole token becomes the name and the digest
    // stays empty. "ann;12ab,x" gives the name "ann" and the digest "12ab".
    const std::size_t semicolon = token.find(';');
    const std::string_view name = token.substr(0, semicolon);
    std::string_view digest;
    if (semicolon != std::string_view::npos) {
        digest = token.substr(semicolon + 1);
        digest = digest.substr(0, digest.find(','));
    }
    return MakeLogin(name, digest, channel);
}

std::array<std::uint8_t, kVersionSize> MakeVersion(std::string_view version) {
    std::array<std::uint8_t, kVersionSize> out{};
    out[0] = static_cast<std::uint8_t>(kVersionTextSize);
    AccountLoginPutText(out, 1, kVersionTextSize - 1, version);
    return out;
}

std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    // Low byte first: the bytes 0x83 0x06 give 0x0683, which is 1667.
    return static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
}

std::optional<WorldAddress> ReadWorldAddress(std::span<const std::uint8_t> payload) {
    if (payload.size() < kWorldAddressSize) {
        return std::nullopt;
    }
    WorldAddress address;
    address.m_ucResult = payload[0];
    const char* text = reinterpret_cast<const char*>(payload.data() + 1);
    // The address field may fill all 16 bytes without a zero, so the scan must stop there; the
    // port follows at 17 and the key at 19.
    address.m_kAddress.assign(text, strnlen(text, 16));
    address.m_usPort = static_cast<std::uint16_t>(payload[17] | (payload[18] << 8));
    std::memcpy(address.m_aucKey.data(), payload.data() + 19, kWorldKeySize);
    return address;
}

std::string FormatConnectWorldInfo(std::span<const char> name) {
    std::string text = "WorldName [ ";
    for (std::size_t i = 0; i < name.size() && i < 16 && name[i] != '\0'; ++i) {
        // Unsigned, so bytes from 0x80 up do not turn negative and count as control characters.
        const auto byte = static_cast<unsigned char>(name[i]);
        text += byte < 0x20 || byte == 0x7F ? '?' : name[i];
    }
    text += " ]";
    return text;
}

} // namespace AccountLogin

/*
 * Translates between the byte payloads of the character select messages and plain values. The
 * readers test the length before touching the bytes and return an empty optional when the fixed
 * part is cut short; surplus bytes are ignored. Option blocks and shortcut lists come back as
 * spans into the payload, without a copy, so they are valid only as long as its buffer.
 */
#include "login/CharSelectMessages.h"

#include <algorithm>
#include <cstring>

namespace CharSelectMsg {

namespace {

// Low byte first: the bytes 0x48, 0x01 give 0x0148, which is 328. The offset is not checked, so
// callers must have tested the size.
std::uint16_t CharSelectU16(std::span<const std::uint8_t> payload, std::size_t offset) {
    return static_cast<std::uint16_t>(payload[offset] | payload[offset + 1] << 8);
}

} // namespace

std::size_t BlockSize(OptionBlock block) {
    switch (block) {
    case OptionBlock::BarLayout:
        return kBarLayoutSize;
    case OptionBlock::WindowLayout:
        return kWindowLayoutSize;
    case OptionBlock::GameOptions:
        return kGameOptionsSize;
    case OptionBlock::KeyMap:
        return kKeyMapSize;
    }
    return 0;
}

std::array<std::uint8_t, kRenameSize> MakeRename(std::uint8_t slot, const CharName& name) {
    std::array<std::uint8_t, kRenameSize> body{};
    body[0] = slot;
    // The slot takes byte 0 and the name starts at byte 1; std::copy does not check the room, so
    // kRenameSize must be at least the name's size plus one.
    std::copy(name.begin(), name.end(), body.begin() + 1);
    return body;
}

std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    return CharSelectU16(payload, 0);
}

std::optional<ZoneAddress> ReadZoneAddress(std::span<const std::uint8_t> payload) {
    if (payload.size() < kZoneAddressSize) {
        return std::nullopt;
    }
    ZoneAddress address;
    std::memcpy(address.m_acAddress, payload.data(), kAddressSize);
    address.m_usPort = CharSelectU16(payload, kAddressSize);
    return address;
}

std::optional<BackAnswer> ReadBackAnswer(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    BackAnswer answer;
    answer.m_usResult = CharSelectU16(payload, 0);
    // Only this result carries a key, and a key that is cut short rejects the whole answer.
    if (answer.m_usResult == kBackWithRelogin) {
        if (payload.size() < 2 + kReloginKeySize) {
            return std::nullopt;
        }
        answer.m_bHasKey = true;
        std::copy_n(payload.begin() + 2, kReloginKeySize, answer.m_aucKey.begin());
    }
    return answer;
}

std::optional<std::uint8_t> ReadSlot(std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        return std::nullopt;
    }
    return payload[0];
}

std::optional<RenameAnswer> ReadRenamed(std::span<const std::uint8_t> payload) {
    if (payload.size() < kRenameAnswerSize) {
        return std::nullopt;
    }
    RenameAnswer answer;
    answer.m_ucSlot = payload[0];
    answer.m_kName = CharNameAt(payload.data() + 1);
    answer.m_usResult = CharSelectU16(payload, 21);
    return answer;
}

std::optional<RenameAnswer> ReadForcedRenamed(std::span<const std::uint8_t> payload) {
    if (payload.size() < kRenameAnswerSize) {
        return std::nullopt;
    }
    RenameAnswer answer;
    // The same fields as in ReadRenamed but ordered result, slot, name, so the two readers cannot
    // replace each other.
    answer.m_usResult = CharSelectU16(payload, 0);
    answer.m_ucSlot = payload[2];
    answer.m_kName = CharNameAt(payload.data() + 3);
    return answer;
}

std::optional<OptionBlockBody> ReadOptionBlock(std::span<const std::uint8_t> payload,
                                               OptionBlock block) {
    if (payload.empty()) {
        return std::nullopt;
    }
    OptionBlockBody body;
    const std::size_t size = BlockSize(block);
    // A set flag with too few bytes behind it counts as an absent block, not as an error.
    if (payload[0] != 0 && payload.size() >= 1 + size) {
        body.m_bPresent = true;
        body.m_kBlock = payload.subspan(1, size);
    }
    return body;
}

std::optional<OptionBlockBody> ReadShortCuts(std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        return std::nullopt;
    }
    OptionBlockBody body;
    body.m_bPresent = payload[0] != 0;
    // The empty test above keeps size minus one from wrapping. A payload of one non-zero byte
    // gives a present but empty block.
    body.m_kBlock = payload.subspan(1, std::min(payload.size() - 1, kShortCutDataLimit));
    return body;
}

std::optional<std::span<const std::uint8_t>> ReadShortCutList(std::span<const std::uint8_t> payload,
                                                               std::uint16_t& count) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    count = CharSelectU16(payload, 0);
    const std::size_t bytes = static_cast<std::size_t>(count) * kShortCutEntrySize;
    // The size is known to be at least 2, so the subtraction cannot wrap. count is already set
    // when this test fails, so it means something only together with a result.
    if (payload.size() - 2 < bytes) {
        return std::nullopt;
    }
    return payload.subspan(2, bytes);
}

std::optional<PrisonState> ReadPrison(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    PrisonState state;
    state.m_usCode = CharSelectU16(payload, 0);
    // Only this code is followed by a value, so it needs 4 bytes where other codes need 2.
    if (state.m_usCode == kImprisoned) {
        if (payload.size() < 4) {
            return std::nullopt;
        }
        state.m_usValue = CharSelectU16(payload, 2);
    }
    return state;
}

} // namespace CharSelectMsg

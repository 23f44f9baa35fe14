/*
 * Packs the creation request and unpacks the answers to it as plain byte work, with no state kept
 * between calls. MakeCreateRequest copies the name and the looks as they are, so CheckName has to
 * run before it. What CheckName and RefusalText return is a text id, with 0 for nothing to show.
 */
#include "login/CharCreateMessages.h"

#include "data/TextFilterTable.h"
#include "login/NameRules.h"

#include <algorithm>
#include <string>

namespace CharCreate {

std::array<std::uint8_t, kCreateSize> MakeCreateRequest(std::int32_t slot, const CharName& name,
                                                        const ShapeBytes& shape) {
    std::array<std::uint8_t, kCreateSize> body{};
    body[0] = static_cast<std::uint8_t>(slot & 0xFF);
    std::copy(name.begin(), name.end(), body.begin() + kCreateNameOffset);
    std::copy(shape.begin(), shape.end(), body.begin() + kCreateShapeOffset);
    return body;
}

std::optional<std::span<const std::uint8_t, kSlotRecordSize>>
ReadCreated(std::span<const std::uint8_t> payload) {
    if (payload.size() < kCreatedSize) {
        return std::nullopt;
    }
    return payload.subspan<1, kSlotRecordSize>();
}

std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload) {
    if (payload.size() < 2) {
        return std::nullopt;
    }
    // The low byte comes first: the bytes 0x81 0x01 give 0x81 | 0x100 = 385, one of the codes
    // RefusalText knows.
    return static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
}

std::uint32_t CheckName(std::string_view name) {
    if (name.empty()) {
        return kNoNameText;
    }
    if (name.size() < kMinNameBytes) {
        return kShortNameText;
    }
    // IsBadName takes a C string, and a string_view need not end in a zero byte, hence the copy.
    const std::string terminated(name);
    if (IsNameWithForeignWideChar(name) || IsNameWithSymbol(name) ||
        IsBadName(terminated.c_str()) || IsNameNotAlnum(name)) {
        return kBadNameText;
    }
    return 0;
}

std::uint32_t RefusalText(std::uint16_t code) {
    switch (code) {
    case 130:
        return 0xCEFE072F;
    case 131:
        return 0xCBCCB516;
    case 132:
        return 0xA9BFDEC5;
    case 133:
        return 0x0C896A91;
    case 385:
        return 0xC6C2C0D7;
    default:
        return 0;
    }
}

} // namespace CharCreate

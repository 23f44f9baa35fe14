/*
 * Translates between the server's record lists and the client's option bytes and key bindings. On
 * the way in, ListSize checks that the whole list is present before any record is applied, so a
 * list cut short changes nothing. On the way out, the two writers build the same record forms from
 * the current values. The byte count returned by the Apply functions tells the caller how much of
 * the message the list took.
 */
#include "app/ServerOptions.h"

#include "app/KeyBinding.h"
#include "app/LittleEndian.h"
#include "app/OptionFiles.h"

namespace {

// Record offset of the byte each server key sets; 0 = none. Keys 2 and 21 share a byte;
// byte 15 belongs to no key.
constexpr std::uint8_t kKeyOffsets[kServerGameOptionKeys] = {
    6,  7,  8,  9,  10, 11, 12, 13, 14, 51, // keys 0-9
    52, 53, 16, 17, 18, 19, 20, 21, 50, 46, // keys 10-19
    47, 8,  48, 49, 0,  0,  0,  54,         // keys 20-27
};

constexpr std::size_t kListHeaderSize = 2;
constexpr std::size_t kOptionRecordSize = 3;  // u16 key, u8 value
constexpr std::size_t kBindingRecordSize = 4; // u16 action id, u8 modifier, u8 key

// The bytes a list occupies, or 0 when its records do not fit in `size`.
std::size_t ListSize(const std::uint8_t* data, std::size_t size, std::size_t recordSize,
                     std::uint16_t& count) {
    // A result of 0 always means refusal, since even an empty list occupies its 2 header bytes.
    // Three option records give 2 + 3 x 3 = 11.
    if (!data || size < kListHeaderSize) {
        return 0;
    }
    count = LittleEndian::ReadU16(data);
    const std::size_t total = kListHeaderSize + static_cast<std::size_t>(count) * recordSize;
    return total <= size ? total : 0;
}

} // namespace

std::size_t GetServerGameOptionOffset(std::uint16_t key) {
    return key < kServerGameOptionKeys ? kKeyOffsets[key] : 0;
}

std::size_t ApplyServerGameOptions(const std::uint8_t* data, std::size_t size,
                                   GameOptionRecord& record) {
    std::uint16_t count = 0;
    const std::size_t total = ListSize(data, size, kOptionRecordSize, count);
    // A list that is too long but complete still returns its size, so the caller can step over it:
    // 29 records change nothing and return 89.
    if (total == 0 || count == 0 || count > kMaxServerGameOptions) {
        return total;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + kListHeaderSize + i * kOptionRecordSize;
        // Keys without a byte arrive here as offset 0, and a null result skips the record. Records
        // are applied in order, so when keys 2 and 21 are both present, the later one decides
        // their shared byte.
        std::uint8_t* flag = record.FlagAt(GetServerGameOptionOffset(LittleEndian::ReadU16(entry)));
        if (flag) {
            *flag = entry[2] != 0 ? 1 : 0;
        }
    }
    return total;
}

std::size_t ApplyServerGameOptions(const std::uint8_t* data, std::size_t size) {
    return ApplyServerGameOptions(data, size, GetGameOptions());
}

std::size_t ApplyServerKeyBindings(const std::uint8_t* data, std::size_t size) {
    std::uint16_t count = 0;
    const std::size_t total = ListSize(data, size, kBindingRecordSize, count);
    // There is no upper limit on the count here, unlike for game options; an empty list simply
    // returns 2.
    if (total == 0) {
        return 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + kListHeaderSize + i * kBindingRecordSize;
        KeyBinding* binding = FindKeyBinding(LittleEndian::ReadU16(entry));
        if (binding) {
            binding->m_ucModifier = entry[2];
            binding->m_ucKey = entry[3];
        }
    }
    return total;
}

std::vector<std::uint8_t> WriteServerKeyBindings(std::span<const std::uint16_t> entries) {
    // The header is reserved as zeros and filled in last, because skipped entries make the count
    // known only after the loop. Two known entries and one unknown give 10 bytes and a count of 2.
    std::vector<std::uint8_t> body(kListHeaderSize, 0);
    std::uint16_t count = 0;
    for (std::uint16_t entry : entries) {
        const KeyBinding* binding = FindKeyBinding(entry);
        // The second test keeps the count within its 16-bit field.
        if (!binding || count == 0xFFFF) {
            continue;
        }
        const std::size_t at = body.size();
        body.resize(at + kBindingRecordSize);
        LittleEndian::WriteU16(body.data() + at, entry);
        body[at + 2] = binding->m_ucModifier;
        body[at + 3] = binding->m_ucKey;
        ++count;
    }
    LittleEndian::WriteU16(body.data(), count);
    return body;
}

std::vector<std::uint8_t> WriteServerGameOptions(const GameOptionRecord& record) {
    std::vector<std::uint8_t> body(kListHeaderSize + kServerGameOptionKeys * kOptionRecordSize, 0);
    LittleEndian::WriteU16(body.data(), kServerGameOptionKeys);
    for (std::uint16_t key = 0; key < kServerGameOptionKeys; ++key) {
        // Each key has a fixed place at 2 + 3 x key, so unreported keys still take up a record.
        // Key 27 starts at byte 83 and ends the body at 86.
        std::uint8_t* entry = body.data() + kListHeaderSize + key * kOptionRecordSize;
        LittleEndian::WriteU16(entry, key);
        // Key 18's byte and keys 23-26 are not reported.
        const bool reported = key != 18 && (key < 23 || key > 26);
        // Keys 18 and 23 do have a byte, which ApplyServerGameOptions sets, yet they go out as 0
        // here. The other values are copied as stored, not reduced to 0 or 1.
        const std::uint8_t* flag = record.FlagAt(GetServerGameOptionOffset(key));
        entry[2] = reported && flag ? *flag : 0;
    }
    return body;
}

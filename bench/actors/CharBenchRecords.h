#pragma once
// The player record the actor benchmarks make their crowds from.

#include "actors/ActorRecords.h"

#include <cstdint>

// A class-1 male player with the handle, a one-letter name after it and no emote.
inline PlayerRecord CharBenchPlayerRecord(std::uint16_t handle) {
    std::uint8_t bytes[PlayerRecord::kSize] = {};
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[2] = static_cast<std::uint8_t>('A' + handle % 26);
    bytes[31] = 1;
    bytes[32] = 1;             // class 1
    bytes[33] = 1 << 2 | 0x80; // class 1, male
    bytes[84] = 0xFF;          // no emote
    PlayerRecord record;
    record.Decode(bytes, sizeof(bytes));
    return record;
}

#pragma once
// The 128-bit block cipher SEED (16 rounds, 128-bit key), as the launcher hand-over uses
// it: the standard cipher with one difference in byte order. Each 32-bit word of the key
// and of a block is read from and written to memory least significant byte first, where
// the standard takes the most significant byte first; reversing the bytes of every
// 4-byte group of the key, the input and the output turns one into the other.

#include <array>
#include <cstdint>

// The 32 round-key words: two per round.
using SeedRoundKeys = std::array<std::uint32_t, 32>;

SeedRoundKeys SeedKeySchedule(const std::uint8_t key[16]);
// Enciphers or deciphers one 16-byte block in place.
void SeedEncryptBlock(std::uint8_t block[16], const SeedRoundKeys& roundKeys);
void SeedDecryptBlock(std::uint8_t block[16], const SeedRoundKeys& roundKeys);

#pragma once
// Money: unsigned 64-bit counts of the smallest unit (copper), shown as gem, gold, silver
// and copper. 1 silver = 1000 copper, 1 gold = 1000 silver, 1 gem = 100 gold.

#include <cstdint>

inline std::uint64_t GetMoneyGem(std::uint64_t amount) {
    return amount / 100000000ull;
}
inline std::uint64_t GetMoneyGold(std::uint64_t amount) {
    return amount / 1000000ull % 100;
}
inline std::uint64_t GetMoneySilver(std::uint64_t amount) {
    return amount / 1000ull % 1000;
}
inline std::uint64_t GetMoneyCopper(std::uint64_t amount) {
    return amount % 1000;
}

inline std::uint64_t MakeMoney(std::uint64_t copper, std::uint64_t silver, std::uint64_t gold,
                               std::uint64_t gem) {
    return copper + 1000 * (silver + 1000 * (gold + 100 * gem));
}

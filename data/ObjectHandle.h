#pragma once
// The server names every object of a zone by a 16-bit handle taken from fixed ranges, one
// range per kind of object. The handler that takes an object out of view classifies it.

#include <cstdint>

constexpr std::uint8_t kObjectKindNone = 0xFF;
constexpr std::uint16_t kObjectIndexNone = 0xFFFF;

// The kind of object of the handle, with its index within the kind's range in `index`;
// kObjectKindNone with index kObjectIndexNone for handles outside every range.
std::uint8_t ClassifyObjectHandle(std::uint16_t handle, std::uint16_t& index);

/*
 * Turns a handle into a kind and an index by scanning a fixed table of inclusive ranges.
 */
#include "data/ObjectHandle.h"

namespace {

struct HandleRange {
    std::uint16_t m_usFirst;
    std::uint16_t m_usLast;
    std::uint8_t m_ucKind;
};

// The ranges don't overlap, so their order is free; 23138-23637 and everything above 25137 match
// none.
constexpr HandleRange kRanges[] = {
    {0, 7999, 5},       {8000, 9499, 2},   {9500, 10499, 3},   {10500, 13499, 1},
    {13500, 17083, 0},  {17084, 17339, 4}, {17340, 19387, 8},  {19388, 20387, 9},
    {20388, 20637, 6},  {20638, 21637, 7}, {21638, 22137, 10}, {22138, 23137, 11},
    {23638, 25137, 12},
};

} // namespace

std::uint8_t ClassifyObjectHandle(std::uint16_t handle, std::uint16_t& index) {
    for (const HandleRange& range : kRanges) {
        if (handle >= range.m_usFirst && handle <= range.m_usLast) {
            // Handle 8003 lies in 8000-9499, so it gives kind 2, index 3.
            index = static_cast<std::uint16_t>(handle - range.m_usFirst);
            return range.m_ucKind;
        }
    }
    index = kObjectIndexNone;
    return kObjectKindNone;
}

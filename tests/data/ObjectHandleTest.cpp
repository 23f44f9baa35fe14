/*
 * Checks how a 16-bit handle is split into a kind and an index, at the edges of the ranges and in
 * the gaps between them.
 */
#include "data/ObjectHandle.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectHandle, RangeEdges) {
    // The index is the handle minus its range's start: 9499 - 8000 = 1499. Handles in no range
    // give 0xFF and 0xFFFF.
    const struct {
        std::uint16_t handle;
        std::uint8_t kind;
        std::uint16_t index;
    } cases[] = {
        {0, 5, 0},        {7999, 5, 7999},   {8000, 2, 0},          {9499, 2, 1499},
        {9500, 3, 0},     {10500, 1, 0},     {13499, 1, 2999},      {13500, 0, 0},
        {17083, 0, 3583}, {17084, 4, 0},     {17339, 4, 255},       {17340, 8, 0},
        {19388, 9, 0},    {20388, 6, 0},     {20638, 7, 0},         {21638, 10, 0},
        {22138, 11, 0},   {23137, 11, 999},  {23138, 0xFF, 0xFFFF}, {23637, 0xFF, 0xFFFF},
        {23638, 12, 0},   {25137, 12, 1499}, {25138, 0xFF, 0xFFFF}, {65535, 0xFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        // No case expects 12345, so an index left unwritten shows.
        std::uint16_t index = 12345;
        EXPECT_EQ(ClassifyObjectHandle(c.handle, index), c.kind) << c.handle;
        EXPECT_EQ(index, c.index) << c.handle;
    }
}

} // namespace

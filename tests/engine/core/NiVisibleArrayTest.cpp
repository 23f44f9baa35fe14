/*
 * Checks how the array grows by a fixed step, cuts off its tail and starts again from no storage.
 */
#include "engine/core/NiVisibleArray.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The array only stores addresses; any suitably aligned object stands in for geometry.
struct alignas(std::max_align_t) FakeGeometrySlot {};
NiGeometry& Fake(FakeGeometrySlot& slot) {
    return reinterpret_cast<NiGeometry&>(slot);
}

TEST(NiVisibleArray, GrowsByItsStepAndShrinksByDroppingTheTail) {
    FakeGeometrySlot objects[5] = {};
    NiVisibleArray array(2, 2);
    for (FakeGeometrySlot& object : objects) {
        array.Add(Fake(object));
    }
    EXPECT_EQ(array.GetCount(), 5u);
    // Five adds from a size of 2 with a step of 2 go 2, 4, 6, which leaves one slot free.
    EXPECT_EQ(array.GetAllocatedSize(), 6u);
    EXPECT_EQ(&array.GetAt(4), &Fake(objects[4]));

    array.SetAllocatedSize(3);
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(&array.GetAt(2), &Fake(objects[2]));
    array.SetAllocatedSize(0);
    EXPECT_EQ(array.GetCount(), 0u);
    array.Add(Fake(objects[0])); // grows again from nothing
    EXPECT_EQ(array.GetCount(), 1u);
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    // One step up from 0 gave 2 slots, and RemoveAll keeps them.
    EXPECT_EQ(array.GetAllocatedSize(), 2u);
}

} // namespace

/*
 * Fills small sets and checks the index, the capacity and the packed array after each kind of
 * change. Elements sit next to each other from GetBase on, so the order they end up in shows how a
 * removal closed its gap. The last test stores counted objects to follow references through
 * growth, removal and shrinking.
 */
#include "engine/core/NiTSet.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

template <class T> std::vector<T> SetContents(const NiTSet<T>& set) {
    return std::vector<T>(set.GetBase(), set.GetBase() + set.GetSize());
}

TEST(NiTSet, FindOnAnEmptySetIsMinusOne) {
    NiTSet<std::uint32_t> set;
    EXPECT_EQ(set.Find(0), -1);
    EXPECT_EQ(set.GetBase(), nullptr);
    set.Add(5);
    set.Add(6);
    // Find gives the index of the first match, so the repeated 5 is still found at 0.
    set.Add(5);
    EXPECT_EQ(set.Find(5), 0);
    EXPECT_EQ(set.Find(6), 1);
    EXPECT_EQ(set.Find(7), -1);
}

TEST(NiTSet, CapacityDoublesFromOne) {
    NiTSet<std::uint16_t> set;
    std::vector<unsigned int> capacities;
    for (std::uint16_t i = 0; i < 9; ++i) {
        EXPECT_EQ(set.Add(i), i);
        capacities.push_back(set.GetAllocationSize());
    }
    EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
}

TEST(NiTSet, RemoveAtMovesTheLastElementIn) {
    NiTSet<int> set;
    for (int i : {10, 11, 12, 13}) {
        set.Add(i);
    }
    // The last element, 13, fills slot 0, so the order changes without shifting the rest.
    // OrderedRemoveAt then shifts 11 and 12 down instead.
    set.RemoveAt(0);
    EXPECT_EQ(SetContents(set), (std::vector<int>{13, 11, 12}));
    set.OrderedRemoveAt(0);
    EXPECT_EQ(SetContents(set), (std::vector<int>{11, 12}));
    set.RemoveAt(5); // out of range: nothing
    // Two elements are left, so 2 is the first index out of range.
    set.OrderedRemoveAt(2);
    EXPECT_EQ(set.GetSize(), 2u);
}

TEST(NiTSet, ReallocKeepsWhatFits) {
    NiTSet<int> set;
    for (int i = 0; i < 5; ++i) {
        set.Add(i);
    }
    set.Realloc(20);
    EXPECT_EQ(set.GetAllocationSize(), 20u);
    EXPECT_EQ(SetContents(set), (std::vector<int>{0, 1, 2, 3, 4}));
    set.SetCapacity(3); // smaller than the count: the tail is dropped
    EXPECT_EQ(SetContents(set), (std::vector<int>{0, 1, 2}));
    set.SetCapacity(0);
    EXPECT_EQ(set.GetSize(), 0u);
    EXPECT_EQ(set.GetBase(), nullptr);
    EXPECT_EQ(set.Add(9), 0u);
}

using NiTSetRefs = LiveObjectTest;

TEST_F(NiTSetRefs, ElementsHoldOneReference) {
    NiTSet<CountedObjectPtr> set;
    auto* a = new CountedObject(1);
    set.AddRef(a);
    set.AddRef(a);
    for (int i = 0; i < 5; ++i) {
        set.AddRef(new CountedObject(i)); // regrowth moves references, never doubles them
    }
    EXPECT_EQ(a->GetRefCount(), 2u);
    // The last object added moves into slot 0, which leaves it and the second entry of a at the
    // front. Those are the two that survive the cut to a capacity of 2.
    set.RemoveAt(0);
    EXPECT_EQ(a->GetRefCount(), 1u);
    set.SetCapacityRef(2);
    EXPECT_EQ(Live(), 2u);
    set.RemoveAll();
    EXPECT_EQ(Live(), 0u);
    set.AddRef(new CountedObject(9)); // released by the destructor
}

} // namespace

#include "engine/core/NiTArray.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Sizes {
    unsigned int allocated;
    unsigned int used;
    unsigned int effective;
};

template <class T> Sizes SizesOf(const NiTArray<T>& array) {
    return {array.GetAllocatedSize(), array.GetSize(), array.GetEffectiveSize()};
}

#define EXPECT_SIZES(array, a, u, e)                                                               \
    do {                                                                                           \
        const Sizes sizes = SizesOf(array);                                                        \
        EXPECT_EQ(sizes.allocated, a);                                                             \
        EXPECT_EQ(sizes.used, u);                                                                  \
        EXPECT_EQ(sizes.effective, e);                                                             \
    } while (0)

int g_values[8];
int* P(int i) {
    return &g_values[i];
}

TEST(NiTArray, AddGrowsByTheGrowStepWhenFull) {
    NiTArray<int*> array(2, 1);
    EXPECT_EQ(array.Add(P(0)), 0u);
    EXPECT_EQ(array.Add(P(1)), 1u);
    EXPECT_SIZES(array, 2u, 2u, 2u);
    EXPECT_EQ(array.Add(P(2)), 2u);
    EXPECT_SIZES(array, 3u, 3u, 3u);
    EXPECT_EQ(array.GetAt(2), P(2));

    // Add stores at the used size even when earlier slots are empty.
    array.SetAt(1, nullptr);
    array.SetGrowBy(5);
    EXPECT_EQ(array.Add(P(3)), 3u);
    EXPECT_SIZES(array, 8u, 4u, 3u);
}

TEST(NiTArray, SetAtTracksUsedAndEffectiveSizes) {
    struct Step {
        unsigned int index;
        int* element;
        bool stored;
        unsigned int used;
        unsigned int effective;
    };
    const Step steps[] = {
        {2, P(2), true, 3, 1},    // past the used size: used becomes index + 1
        {0, P(0), true, 3, 2},    // empty slot below the used size gets an element
        {0, P(1), true, 3, 2},    // replacing an element
        {2, nullptr, true, 3, 1}, // null into the last used slot keeps the used size
        {1, nullptr, true, 3, 1}, // null into an empty slot
        {4, P(4), false, 3, 1},   // not below the allocated size: ignored
        {3, nullptr, true, 4, 1}, // null past the used size still moves it
    };
    NiTArray<int*> array(4, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        EXPECT_EQ(array.SetAt(step.index, step.element), step.stored);
        EXPECT_EQ(array.GetSize(), step.used);
        EXPECT_EQ(array.GetEffectiveSize(), step.effective);
    }
    EXPECT_EQ(array.GetAt(0), P(1));
    EXPECT_EQ(array.GetAt(9), nullptr); // past the used size: empty
}

TEST(NiTArray, AddInFirstFreeSlotFillsHolesThenAppends) {
    NiTArray<int*> holes(3, 1);
    holes.SetAt(0, P(0));
    holes.SetAt(2, P(2)); // [x, empty, y]
    EXPECT_EQ(holes.AddInFirstFreeSlotRef(P(1)), 1u);
    EXPECT_SIZES(holes, 3u, 3u, 3u);

    NiTArray<int*> full(2, 4);
    full.Add(P(0));
    full.Add(P(1)); // [x, y]
    EXPECT_EQ(full.AddInFirstFreeSlot(P(2)), 2u);
    EXPECT_SIZES(full, 6u, 3u, 3u);

    EXPECT_EQ(full.AddInFirstFreeSlot(nullptr), NiTArray<int*>::INVALID_INDEX);
    EXPECT_SIZES(full, 6u, 3u, 3u);
}

TEST(NiTArray, FullArrayWithoutGrowStepStoresNothing) {
    NiTArray<int*> array(2, 0);
    array.Add(P(0));
    array.Add(P(1));
    EXPECT_EQ(array.AddInFirstFreeSlot(P(2)), 2u); // the used size, not a slot
    EXPECT_EQ(array.Add(P(2)), 2u);
    EXPECT_SIZES(array, 2u, 2u, 2u);
    EXPECT_EQ(array.GetAt(2), nullptr);

    NiTArray<int*> empty; // no storage at all
    EXPECT_EQ(empty.Add(P(0)), 0u);
    EXPECT_SIZES(empty, 1u, 1u, 1u);
}

TEST(NiTArray, RemoveAtLeavesHolesAndShrinksOnlyFromTheEnd) {
    NiTArray<int*> array(4, 1);
    for (int i = 0; i < 4; ++i) {
        array.Add(P(i));
    }
    EXPECT_EQ(array.RemoveAt(1), P(1));
    EXPECT_SIZES(array, 4u, 4u, 3u);
    EXPECT_EQ(array.RemoveAt(3), P(3)); // the last slot: used size falls by one
    EXPECT_SIZES(array, 4u, 3u, 2u);
    EXPECT_EQ(array.RemoveAt(3), nullptr); // past the used size
    EXPECT_EQ(array.RemoveEnd(), P(2));
    EXPECT_SIZES(array, 4u, 2u, 1u);
    EXPECT_EQ(array.RemoveEnd(), nullptr); // slot 1 is a hole: only one step
    EXPECT_SIZES(array, 4u, 1u, 1u);
    array.RemoveAll();
    EXPECT_SIZES(array, 4u, 0u, 0u);
    EXPECT_EQ(array.RemoveEnd(), nullptr);
}

TEST(NiTArray, SetAllocatedSizeKeepsWhatFits) {
    NiTArray<unsigned int> array(2, 1);
    array.Add(10);
    array.Add(0); // a plain value 0 is an empty slot
    array.Add(30);
    EXPECT_SIZES(array, 3u, 3u, 2u);

    array.SetAllocatedSize(8);
    EXPECT_SIZES(array, 8u, 3u, 2u);
    EXPECT_EQ(array.GetAt(2), 30u);

    array.SetAllocatedSize(1);
    EXPECT_SIZES(array, 1u, 1u, 1u);
    EXPECT_EQ(array.GetAt(0), 10u);

    array.SetAllocatedSize(0);
    EXPECT_SIZES(array, 0u, 0u, 0u);
    EXPECT_EQ(array.Add(5), 0u); // grows again from nothing
}

using NiTArrayRefs = LiveObjectTest;

TEST_F(NiTArrayRefs, SlotsHoldOneReferenceEach) {
    NiTArray<CountedObjectPtr> array(2, 2);
    auto* a = new CountedObject(1);
    auto* b = new CountedObject(2);
    array.SetAtRef(0, a);
    array.SetAtRef(0, a); // the same object again changes nothing
    EXPECT_EQ(a->GetRefCount(), 1u);
    array.Add(a);
    EXPECT_EQ(a->GetRefCount(), 2u);

    array.SetAtRef(1, b); // replacing releases the old element
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);

    CountedObjectPtr taken = array.RemoveAtRef(1); // the reference moves to the caller
    EXPECT_EQ(b->GetRefCount(), 1u);
    taken = nullptr;
    EXPECT_EQ(Live(), 1u);

    array.AddInFirstFreeSlotRef(new CountedObject(3));
    array.RemoveAllRef();
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(array.GetAllocatedSize(), 2u);
}

TEST_F(NiTArrayRefs, MovedElementsPassTheirReference) {
    NiTArray<CountedObjectPtr> array(2, 1);
    CountedObjectPtr first = new CountedObject(1);
    array.SetAt(1, std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(array.GetAt(1)->GetRefCount(), 1u);
    EXPECT_SIZES(array, 2u, 2u, 1u);

    CountedObjectPtr second = new CountedObject(2);
    array.SetAt(1, std::move(second)); // replacing releases the old element
    EXPECT_EQ(Live(), 1u);
    EXPECT_EQ(array.GetAt(1)->m_iId, 2);
    EXPECT_EQ(array.GetAt(1)->GetRefCount(), 1u);
    EXPECT_SIZES(array, 2u, 2u, 1u);

    EXPECT_FALSE(array.SetAt(2, CountedObjectPtr(new CountedObject(3)))); // past the storage
    EXPECT_EQ(Live(), 1u);
    array.SetAt(1, CountedObjectPtr()); // an empty element empties the slot
    EXPECT_EQ(Live(), 0u);
    EXPECT_SIZES(array, 2u, 2u, 0u);
}

TEST_F(NiTArrayRefs, ShrinkingAndFreeingReleaseDroppedSlots) {
    NiTArray<CountedObjectPtr> array(4, 1);
    for (int i = 0; i < 4; ++i) {
        array.Add(new CountedObject(i));
    }
    array.SetSize(2);
    EXPECT_EQ(Live(), 2u);
    EXPECT_SIZES(array, 2u, 2u, 2u);
    EXPECT_EQ(array.GetAt(1)->m_iId, 1);

    array.SetAllocatedSize(0);
    EXPECT_EQ(Live(), 0u);
    EXPECT_SIZES(array, 0u, 0u, 0u);
}

TEST_F(NiTArrayRefs, DestructionReleasesFromLastToFirst) {
    std::vector<int> order;
    {
        NiTArray<CountedObjectPtr> array(3, 1);
        for (int i = 0; i < 3; ++i) {
            auto* object = new CountedObject(i);
            object->m_kOnDestroy = [&order, i] { order.push_back(i); };
            array.Add(object);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(NiTArrayRefs, AddingAnElementOfTheSameArrayWhileGrowing) {
    NiTArray<CountedObjectPtr> array(1, 1);
    array.Add(new CountedObject(7));
    array.Add(array.GetAt(0)); // the slot it reads from moves when the array grows
    EXPECT_EQ(array.GetAt(1)->m_iId, 7);
    EXPECT_EQ(array.GetAt(0)->GetRefCount(), 2u);
}

TEST_F(NiTArrayRefs, RemoveAllRefCopyEmptiesBeforeReleasing) {
    NiTArray<CountedObjectPtr> array(3, 1);
    std::vector<unsigned int> sizesSeen;
    for (int i = 0; i < 3; ++i) {
        auto* object = new CountedObject(i);
        object->m_kOnDestroy = [&] {
            sizesSeen.push_back(array.GetSize());
            sizesSeen.push_back(array.GetEffectiveSize());
        };
        array.Add(object);
    }
    array.RemoveAllRefCopy();
    EXPECT_EQ(sizesSeen, (std::vector<unsigned int>(6, 0u)));
    EXPECT_EQ(array.GetAllocatedSize(), 3u);
}

} // namespace

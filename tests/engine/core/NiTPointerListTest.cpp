/*
 * Builds small lists, edits them through positions and values, and compares the contents with
 * hand-worked sequences. A position is the handle that the calls share: null marks the end of a
 * walk, and the walking and removing calls take it by reference and move it on. The first tests
 * run once for each of the two list types with plain integers, where 0 stands for the empty
 * element. The later ones store counted objects, so a reference count or the number of live
 * objects shows who owns an element after each step.
 */
#include "engine/core/NiTPointerList.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GetNext returns the element at pos and then moves pos to the following node, so the loop has no
// step of its own. An empty list has a null head position and gives an empty vector.
template <class List> std::vector<unsigned int> ListContents(const List& list) {
    std::vector<unsigned int> values;
    for (auto pos = list.GetHeadPos(); pos;) {
        values.push_back(list.GetNext(pos));
    }
    return values;
}

// Walks the backward links by themselves. An insert or removal that mended only the forward links
// would pass ListContents and fail here.
template <class List> std::vector<unsigned int> ContentsBackwards(const List& list) {
    std::vector<unsigned int> values;
    for (auto pos = list.GetTailPos(); pos;) {
        values.push_back(list.GetPrev(pos));
    }
    return values;
}

// Both allocator kinds must behave alike.
template <class List> class ListKinds : public ::testing::Test {};
using ListKindTypes = ::testing::Types<NiTPointerList<unsigned int>, NiTList<unsigned int>>;
TYPED_TEST_SUITE(ListKinds, ListKindTypes);

TYPED_TEST(ListKinds, AddsInsertsAndWalksBothWays) {
    TypeParam list;
    list.AddTail(2);
    list.AddHead(1);
    auto three = list.AddTail(3);
    // The list is 1, 2, 3 at this point, and three still names the node of 3 after each insert: 25
    // goes in front of it and 4 behind it, giving 1, 2, 25, 3, 4.
    list.InsertBefore(three, 25);
    list.InsertAfter(three, 4);
    list.InsertBefore(list.GetHeadPos(), 0);
    list.InsertBefore(nullptr, 5); // null: after the tail
    list.InsertAfter(nullptr, 99); // null: before the head

    using V = std::vector<unsigned int>;
    EXPECT_EQ(ListContents(list), (V{99, 0, 1, 2, 25, 3, 4, 5}));
    EXPECT_EQ(ContentsBackwards(list), (V{5, 4, 3, 25, 2, 1, 0, 99}));
    EXPECT_EQ(list.GetSize(), 8u);
    EXPECT_EQ(list.GetHead(), 99u);
    EXPECT_EQ(list.GetTail(), 5u);

    V ranged;
    for (unsigned int value : list) {
        ranged.push_back(value);
    }
    EXPECT_EQ(ranged, ListContents(list));
}

TYPED_TEST(ListKinds, RemovePosHandlesHeadMiddleAndTailAndAdvances) {
    TypeParam list;
    for (unsigned int v : {1u, 2u, 3u, 4u}) {
        list.AddTail(v);
    }
    auto pos = list.GetHeadPos();
    // RemovePos returns the removed element and leaves pos on its successor. From 1, 2, 3, 4 the
    // head goes and pos lands on 2; one step on, 3 goes and pos lands on 4; removing 4 leaves pos
    // null.
    EXPECT_EQ(list.RemovePos(pos), 1u); // head
    EXPECT_EQ(pos, list.GetHeadPos());
    pos = list.GetNextPos(pos);
    EXPECT_EQ(list.RemovePos(pos), 3u); // middle
    EXPECT_EQ(list.GetAt(pos), 4u);
    EXPECT_EQ(list.RemovePos(pos), 4u); // tail
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(ListContents(list), std::vector<unsigned int>{2});
    EXPECT_EQ(list.GetHeadPos(), list.GetTailPos());
    EXPECT_EQ(list.RemovePos(pos), 0u); // null position: nothing
    EXPECT_EQ(list.GetSize(), 1u);
}

TYPED_TEST(ListKinds, FindAndRemoveByValue) {
    TypeParam list;
    for (unsigned int v : {7u, 8u, 7u}) {
        list.AddTail(v);
    }
    EXPECT_EQ(list.FindPos(7), list.GetHeadPos());
    EXPECT_EQ(list.FindPos(9), nullptr);
    // A caller can't tell from the result whether anything was removed, since the argument comes
    // back either way. The size shows it.
    EXPECT_EQ(list.RemoveValue(9), 9u); // absent: the element back, list unchanged
    EXPECT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list.RemoveValue(7), 7u); // only the first
    EXPECT_EQ(ListContents(list), (std::vector<unsigned int>{8, 7}));
}

TYPED_TEST(ListKinds, EmptyListRemovalsGiveEmptyElements) {
    TypeParam list;
    EXPECT_EQ(list.RemoveHead(), 0u);
    EXPECT_EQ(list.RemoveTail(), 0u);
    EXPECT_EQ(list.GetHead(), 0u);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(1);
    // Taking out the single node has to clear both end positions. A stale one would make the next
    // AddHead link to a node that is gone.
    EXPECT_EQ(list.RemoveTail(), 1u);
    EXPECT_EQ(list.GetHeadPos(), nullptr);
    EXPECT_EQ(list.GetTailPos(), nullptr);
    list.AddHead(2); // still sound after emptying
    EXPECT_EQ(ListContents(list), std::vector<unsigned int>{2});
}

TEST(NiTList, HoldsElementsLargerThanAPoolNode) {
    NiTList<std::string> list;
    list.AddTail(std::string(100, 'x'));
    list.AddHead("short");
    EXPECT_EQ(list.RemoveTail(), std::string(100, 'x'));
    EXPECT_EQ(list.GetHead(), "short");
}

TEST(NiTPointerList, HoldsFloats) {
    NiTPointerList<float> list;
    list.AddTail(1.5f);
    list.AddTail(-2.0f);
    EXPECT_EQ(list.RemoveHead(), 1.5f);
    EXPECT_EQ(list.GetHead(), -2.0f);
}

using NiTPointerListRefs = LiveObjectTest;

TEST_F(NiTPointerListRefs, ListHoldsOneReferencePerNode) {
    NiTPointerList<CountedObjectPtr> list;
    auto* a = new CountedObject(1);
    auto* b = new CountedObject(2);
    // The list holds a, b, a. The same object in two nodes counts twice, and the raw pointers a
    // and b add nothing to the counts.
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(a);
    EXPECT_EQ(a->GetRefCount(), 2u);
    EXPECT_EQ(b->GetRefCount(), 1u);

    // RemoveHead hands the list's reference to the caller.
    CountedObjectPtr head = list.RemoveHead();
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->GetRefCount(), 2u);
    head = nullptr;
    EXPECT_EQ(a->GetRefCount(), 1u);

    // RemoveValueRef with a raw pointer: the object survives while the result is held.
    CountedObjectPtr removed = list.RemoveValueRef(b);
    EXPECT_EQ(removed, b);
    EXPECT_EQ(b->GetRefCount(), 1u);
    removed = nullptr;
    EXPECT_EQ(Live(), 1u);

    auto pos = list.GetHeadPos();
    // The second node of a is the last one left, and no smart pointer holds the object any more.
    list.RemovePos(pos); // result dropped: the last reference goes
    EXPECT_EQ(Live(), 0u);
}

TEST_F(NiTPointerListRefs, RemoveAllAndDestructionReleaseEveryElement) {
    {
        NiTList<CountedObjectPtr> list;
        for (int i = 0; i < 5; ++i) {
            list.AddTail(new CountedObject(i));
        }
        EXPECT_EQ(Live(), 5u);
        list.RemoveAll();
        EXPECT_EQ(Live(), 0u);
        for (int i = 0; i < 5; ++i) {
            list.AddHead(new CountedObject(i));
        }
    }
    EXPECT_EQ(Live(), 0u);
}

TEST_F(NiTPointerListRefs, ReleasedElementSeesTheListAlreadyEmpty) {
    NiTPointerList<CountedObjectPtr> list;
    std::vector<unsigned int> sizesSeen;
    for (int i = 0; i < 3; ++i) {
        auto* object = new CountedObject(i);
        // The callback captures list and sizesSeen by reference. sizesSeen is destroyed before
        // list at the end of the test, so the objects have to be gone by then, which RemoveAll
        // sees to.
        object->m_kOnDestroy = [&] { sizesSeen.push_back(list.GetSize()); };
        list.AddTail(object);
    }
    list.RemoveAll();
    // Three zeros mean that the size was reset before the first element was released. Releasing
    // while still counting down would record larger sizes.
    EXPECT_EQ(sizesSeen, (std::vector<unsigned int>{0, 0, 0}));
}

} // namespace

/*
 * Checks the hash map in its two forms, with heap entries and with pooled entries, running the
 * same typed tests on both where they must agree. A key's unsigned value modulo the bucket count
 * picks its bucket, new entries go to the bucket's front, and a walk visits the buckets in rising
 * order, so the tests can predict exact sequences. Many keys collide on purpose: with 37 buckets,
 * 1, 38, 75 and 112 all land in bucket 1. The last tests store counted objects and follow their
 * reference counts.
 */
#include "engine/core/NiTMap.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Shows the bucket a map's own hash operation picks.
template <class Map, class K> class MapBucketProbe : public Map {
public:
    using Map::Map;
    // The base class depends on a template parameter, so without this-> the compiler would not
    // look for BucketOf there.
    unsigned int Bucket(const K& key) const { return this->BucketOf(key); }
};

TEST(NiTMapHash, NumberKeysUseTheirUnsignedValueModTheBucketCount) {
    EXPECT_EQ((MapBucketProbe<NiTMap<unsigned int, int>, unsigned int>(37).Bucket(75)), 1u);
    EXPECT_EQ((MapBucketProbe<NiTMap<int, int>, int>(37).Bucket(-1)), 0xFFFFFFFFu % 37);
    // A negative key is converted at its own width, not widened to unsigned int first: -1 as a
    // short is 65535, and 65535 % 37 = 8. As a signed char it is 255, which gives 33.
    EXPECT_EQ((MapBucketProbe<NiTMap<short, int>, short>(37).Bucket(-1)), 0xFFFFu % 37);
    EXPECT_EQ((MapBucketProbe<NiTMap<std::uint16_t, int>, std::uint16_t>(59).Bucket(0xFFFF)),
              0xFFFFu % 59);
    EXPECT_EQ((MapBucketProbe<NiTMap<signed char, int>, signed char>(37).Bucket(-1)), 255u % 37);
    EXPECT_EQ((MapBucketProbe<NiTMap<unsigned char, int>, unsigned char>(7).Bucket(200)), 200u % 7);

    int object = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&object);
    EXPECT_EQ((MapBucketProbe<NiTPointerMap<int*, int>, int*>(37).Bucket(&object)), address % 37);
}

TEST(NiTMapHash, ZeroBucketsActsAsOne) {
    NiTMap<unsigned int, int> map(0);
    EXPECT_EQ(map.GetHashSize(), 1u);
    // Both keys share the single bucket, so finding 5 means passing the newer entry 6 and
    // comparing keys.
    map.SetAt(5, 1);
    map.SetAt(6, 2);
    int value = 0;
    EXPECT_TRUE(map.Lookup(5, value));
    EXPECT_EQ(value, 1);
}

// Collects the entries in walk order. The position tests false at the end, or at once for an empty
// map, and GetNext moves it on, so the loop needs no step of its own.
template <class Map> std::vector<std::pair<unsigned int, int>> Walk(const Map& map) {
    std::vector<std::pair<unsigned int, int>> entries;
    unsigned int key = 0;
    int value = 0;
    for (auto pos = map.GetFirstPos(); pos;) {
        map.GetNext(pos, key, value);
        entries.emplace_back(key, value);
    }
    return entries;
}

// Heap entries and pooled entries must behave alike.
template <class Map> class MapKinds : public ::testing::Test {};
using MapKindTypes = ::testing::Types<NiTMap<unsigned int, int>, NiTPointerMap<unsigned int, int>>;
TYPED_TEST_SUITE(MapKinds, MapKindTypes);

using Entries = std::vector<std::pair<unsigned int, int>>;

TYPED_TEST(MapKinds, WalksInBucketOrderNewestFirst) {
    TypeParam map(37);
    map.SetAt(2, 20);   // bucket 2
    map.SetAt(1, 10);   // bucket 1
    map.SetAt(38, 380); // bucket 1, newer
    map.SetAt(36, 360); // bucket 36
    EXPECT_EQ(Walk(map), (Entries{{38, 380}, {1, 10}, {2, 20}, {36, 360}}));
    EXPECT_EQ(map.GetCount(), 4u);
}

TYPED_TEST(MapKinds, SetAtOnAnExistingKeyReplacesInPlace) {
    TypeParam map(37);
    map.SetAt(1, 10);
    map.SetAt(38, 380);
    map.SetAt(75, 750);
    // Key 38 sits between 75 and 1 in bucket 1. Only its value changes: the entry neither moves to
    // the front nor raises the count.
    map.SetAt(38, -1);
    EXPECT_EQ(map.GetCount(), 3u);
    EXPECT_EQ(Walk(map), (Entries{{75, 750}, {38, -1}, {1, 10}}));
}

TYPED_TEST(MapKinds, LookupMissLeavesTheOutValue) {
    TypeParam map;
    map.SetAt(4, 40);
    int value = 123;
    EXPECT_FALSE(map.Lookup(41, value)); // bucket 4, other key
    EXPECT_FALSE(map.Lookup(5, value));
    EXPECT_EQ(value, 123);
    EXPECT_TRUE(map.Lookup(4, value));
    EXPECT_EQ(value, 40);
}

TYPED_TEST(MapKinds, RemoveAtUnlinksFromAnyPlaceInTheBucket) {
    TypeParam map(37);
    // Added in this order, the bucket reads 112, 75, 38, 1 from the front, which fixes what the
    // removals below hit.
    for (unsigned int key : {1u, 38u, 75u, 112u}) {
        map.SetAt(key, static_cast<int>(key));
    }
    // 149 % 37 is 1 too, so this miss has to pass every entry of the filled bucket.
    EXPECT_FALSE(map.RemoveAt(149));
    EXPECT_TRUE(map.RemoveAt(75));  // middle
    EXPECT_TRUE(map.RemoveAt(112)); // head
    EXPECT_TRUE(map.RemoveAt(1));   // last
    EXPECT_FALSE(map.RemoveAt(1));
    EXPECT_EQ(map.GetCount(), 1u);
    EXPECT_EQ(Walk(map), (Entries{{38, 38}}));
}

TYPED_TEST(MapKinds, RemovingTheEntryJustReturnedKeepsTheWalkGoing) {
    TypeParam map(5);
    for (unsigned int key = 0; key < 40; ++key) {
        map.SetAt(key, 1);
    }
    unsigned int key = 0;
    int value = 0;
    unsigned int visited = 0;
    // GetNext has already moved pos past the entry it returns, so removing that entry leaves pos
    // usable. With 40 keys in 5 buckets, each chain has 8 entries, and the walk crosses both links
    // and bucket ends.
    for (auto pos = map.GetFirstPos(); pos;) {
        map.GetNext(pos, key, value);
        EXPECT_TRUE(map.RemoveAt(key));
        ++visited;
    }
    EXPECT_EQ(visited, 40u);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.GetFirstPos());
}

TYPED_TEST(MapKinds, RemoveAllEmptiesEveryBucket) {
    TypeParam map(7);
    for (unsigned int key = 0; key < 30; ++key) {
        map.SetAt(key, 1);
    }
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_TRUE(Walk(map).empty());
    // This bucket held 3, 10, 17 and 24 before, so a link left behind would show up in the walk.
    map.SetAt(3, 3);
    EXPECT_EQ(Walk(map), (Entries{{3, 3}}));
}

enum class Color : std::uint8_t { Red = 1, Blue = 200 };

TEST(NiTMap, EnumAndPointerKeys) {
    NiTMap<Color, int> colors;
    colors.SetAt(Color::Blue, 2);
    int value = 0;
    EXPECT_TRUE(colors.Lookup(Color::Blue, value));
    EXPECT_FALSE(colors.Lookup(Color::Red, value));

    int a = 0;
    int b = 0;
    NiTPointerMap<int*, bool> seen;
    seen.SetAt(&a, true);
    bool flag = false;
    EXPECT_TRUE(seen.Lookup(&a, flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(seen.Lookup(&b, flag));
}

// Reference-counted values, through both entry kinds.
template <class Map> class MapRefs : public LiveObjectTest {};
using RefKinds = ::testing::Types<NiTMap<unsigned int, CountedObjectPtr>,
                                  NiTPointerMap<unsigned int, CountedObjectPtr>>;
TYPED_TEST_SUITE(MapRefs, RefKinds);

TYPED_TEST(MapRefs, EntriesHoldExactlyOneReference) {
    TypeParam map(37);
    auto* a = new CountedObject(1);
    auto* b = new CountedObject(2);
    map.SetAtRef(1, a);
    // Storing the value already held must neither add a reference nor drop the only one, which
    // would destroy the object.
    map.SetAtRef(1, a); // the same value again
    EXPECT_EQ(a->GetRefCount(), 1u);
    map.SetAtRef(38, a);
    EXPECT_EQ(a->GetRefCount(), 2u);

    map.SetAtRef(38, b); // replacing releases the map's reference to the old value
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);

    CountedObjectPtr out;
    EXPECT_TRUE(map.LookupRef(38, out));
    // The map holds one reference and out the other; walked adds the third below.
    EXPECT_EQ(b->GetRefCount(), 2u);
    EXPECT_FALSE(map.LookupRef(75, out));
    EXPECT_EQ(out, b); // untouched by the miss

    unsigned int key = 0;
    CountedObjectPtr walked;
    // Bucket 1 is the first one filled, and 38 is newer there than 1, so the walk starts with 38.
    auto pos = map.GetFirstPos();
    map.GetNextRef(pos, key, walked);
    EXPECT_EQ(key, 38u);
    EXPECT_EQ(b->GetRefCount(), 3u);
    // Both locals let go first, so that the map has the last reference to b and RemoveAt destroys
    // it, leaving only a alive.
    walked = nullptr;
    out = nullptr;

    EXPECT_TRUE(map.RemoveAt(38));
    EXPECT_EQ(this->Live(), 1u);
    map.SetAtRef(2, new CountedObject(3));
    map.RemoveAll();
    EXPECT_EQ(this->Live(), 0u);
}

TYPED_TEST(MapRefs, DestructionReleasesEveryValue) {
    {
        // Three buckets for ten keys give chains of 3 or 4 entries, so destruction must follow
        // links as well as buckets.
        TypeParam map(3);
        for (unsigned int key = 0; key < 10; ++key) {
            map.SetAtRef(key, new CountedObject(static_cast<int>(key)));
        }
        EXPECT_EQ(this->Live(), 10u);
    }
    EXPECT_EQ(this->Live(), 0u);
}

} // namespace

/*
 * Checks how string keys are hashed, compared and stored, and who frees them. A map made with key
 * copying owns a private copy of each key; one made without it keeps the caller's pointer, so
 * later changes to that memory show through. Keys are placed by a hash of their text, and several
 * tests pick keys by bucket number to put entries in a known order. The last test follows the
 * references held by stored values.
 */
#include "engine/core/NiTStringMap.h"

#include "tests/engine/core/CountedObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Deriving from the map gives the test access to BucketOf, and the inherited constructors let it
// choose the bucket count. The call needs this-> because the base class depends on the template
// parameter.
template <class Map> class StringMapBucketProbe : public Map {
public:
    using Map::Map;
    unsigned int Bucket(const char* key) const { return this->BucketOf(key); }
};

TEST(NiTStringMapHash, BucketsFollowTheSignedByteHash) {
    struct Case {
        const char* key;
        unsigned int buckets;
        unsigned int bucket;
    };
    // Each byte is added to 33 times the hash so far: "AB" gives 65 * 33 + 66 = 2211. The byte E9
    // counts as -23, which wraps to 4294967273 as an unsigned value, and that modulo 37 is 21. The
    // cast in the table is needed for this, as a signed -23 % 37 would stay -23.
    const Case cases[] = {
        {"NiNode", 37, 29},
        {"NiNode", 59, 54},
        {"AB", 37, 2211 % 37},
        {"AB", 59, 2211 % 59},
        {"AB", 1000, 211},
        {"\xE9", 37, static_cast<unsigned int>(-23) % 37}, // a byte above 127 adds -23
        {"A\xE9", 59, (65 * 33 - 23) % 59},
        {"", 37, 0},
        {nullptr, 37, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "(null)");
        EXPECT_EQ(StringMapBucketProbe<NiTStringMap<int>>(c.buckets).Bucket(c.key), c.bucket);
        EXPECT_EQ(StringMapBucketProbe<NiTStringPointerMap<int>>(c.buckets).Bucket(c.key),
                  c.bucket);
    }
    EXPECT_EQ(NiTStringHash("AB"), 2211u);
    EXPECT_EQ(NiTStringHash("\xE9"), 0xFFFFFFE9u);
}

TEST(NiTStringMap, KeysCompareByteForByteAndCaseSensitively) {
    NiTStringMap<int> map;
    std::string key = "Key";
    map.SetAt(key.c_str(), 1);
    map.SetAt("key", 2);
    EXPECT_EQ(map.GetCount(), 2u);
    int value = 0;
    EXPECT_TRUE(map.Lookup(std::string("Key").c_str(), value)); // another pointer, same text
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(map.Lookup("KEY", value));
    map.SetAt(nullptr, 3); // a null key is a key of its own
    EXPECT_TRUE(map.Lookup(nullptr, value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(map.RemoveAt(nullptr));
    EXPECT_EQ(map.GetCount(), 2u);
}

// A caller that reuses its key buffer: only the non-copying map sees the change.
TEST(NiTStringMap, CopyKeysDecidesWhetherAReusedBufferIsSeen) {
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy);
        NiTStringMap<int> map(37, copy);
        EXPECT_EQ(map.GetCopyKeys(), copy);
        char buffer[16];
        std::strcpy(buffer, "alpha");
        map.SetAt(buffer, 1);
        // The entry was filed under the hash of "alpha". Without a copy its key now reads "omega",
        // so looking up "alpha" reaches the right bucket but fails the comparison.
        std::strcpy(buffer, "omega");

        const char* key = nullptr;
        int value = 0;
        auto pos = map.GetFirstPos();
        map.GetNext(pos, key, value);
        EXPECT_EQ(key == buffer, !copy);
        EXPECT_STREQ(key, copy ? "alpha" : "omega");
        EXPECT_EQ(map.Lookup("alpha", value), copy);
    }
}

TEST(NiTStringMap, AWalkEndsEvenWhenANonCopiedKeyChanged) {
    NiTStringMap<int> map(37, false);
    char moved[8] = "NiNode"; // bucket 29, after "a" (23) and "b" (24)
    map.SetAt("a", 1);
    map.SetAt(moved, 2);
    map.SetAt("b", 3);
    std::strcpy(moved, "z"); // now hashes to bucket 11, before the others
    std::vector<int> values;
    const char* key = nullptr;
    int value = 0;
    // The walk meets "a", "b" and then the changed key in bucket 29. Hashing that key again to
    // find the next bucket would jump back to 11 and repeat all three, so the limit of 10 keeps a
    // failing walk from running forever.
    for (auto pos = map.GetFirstPos(); pos && values.size() < 10;) {
        map.GetNext(pos, key, value);
        values.push_back(value);
    }
    EXPECT_EQ(values.size(), 3u);
}

// Each key copy is freed exactly once: replacing, removing, emptying and destruction
// (AddressSanitizer reports a double free or a leak).
TEST(NiTStringMap, CopiedKeysAreFreedOnce) {
    auto map = std::make_unique<NiTStringPointerMap<int>>(7, true);
    std::string key = "first";
    map->SetAt(key.c_str(), 1);
    map->SetAt("first", 2); // replaced: the old copy goes, a new one is made
    EXPECT_EQ(map->GetCount(), 1u);

    const char* stored = nullptr;
    int value = 0;
    auto pos = map->GetFirstPos();
    map->GetNext(pos, stored, value);
    EXPECT_NE(stored, key.c_str());
    EXPECT_EQ(value, 2);
    // Replacing an entry frees its old key, which here is also the argument, so the new copy has
    // to be made first. stored is not used after this call.
    map->SetAt(stored, 3); // the map's own copy as the key
    EXPECT_TRUE(map->Lookup("first", value));
    EXPECT_EQ(value, 3);

    // Nine keys in seven buckets force some to share: "a" (97) and "h" (104) both fall in bucket
    // 6. The destructor then has chains to free as well as single entries.
    for (const char* k : {"a", "b", "c", "d", "e", "f", "g", "h", "i"}) {
        map->SetAt(k, 0);
    }
    EXPECT_TRUE(map->RemoveAt("c"));
    map.reset();

    NiTStringMap<int> emptied;
    emptied.SetAt("x", 1);
    emptied.RemoveAll();
    emptied.SetAt("y", 1);
}

TEST(NiTStringMap, NonCopyingMapFreesNoKey) {
    static const char constantKey[] = "static";
    auto map = std::make_unique<NiTStringMap<int>>(37, false);
    map->SetAt(constantKey, 1); // freeing it would crash
    map->SetAt(constantKey, 2);
    map->RemoveAll();
    map->SetAt(constantKey, 3);
    map.reset();
}

using NiTStringPointerMapRefs = LiveObjectTest;

TEST_F(NiTStringPointerMapRefs, ValuesHoldOneReference) {
    NiTStringPointerMap<CountedObjectPtr> map(59);
    auto* node = new CountedObject(1);
    map.SetAtRef("NiNode", node);
    // The map holds the only reference to node, so it has to take the new one before it drops the
    // old one, or the object would be destroyed halfway.
    map.SetAtRef("NiNode", node);
    EXPECT_EQ(node->GetRefCount(), 1u);
    map.SetAtRef("NiNode", new CountedObject(2));
    EXPECT_EQ(Live(), 1u);
    CountedObjectPtr found;
    EXPECT_TRUE(map.LookupRef("NiNode", found));
    EXPECT_EQ(found->m_iId, 2);
    // While found holds object 2, removing the entry would not destroy it and the live count below
    // would be 2.
    found = nullptr;
    map.SetAtRef("other", new CountedObject(3));
    EXPECT_TRUE(map.RemoveAt("NiNode"));
    EXPECT_EQ(Live(), 1u);
}

} // namespace

// Streaming of key records: the layout of every kind, round trips, the Euler layout of
// older files, and refusal of records the data does not hold.

#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

// Exercises the table that maps a content and a type to a key kind, and the load, save, fill and
// equality functions that the kind carries. The tests take a kind from the table, feed its
// functions from a KeyArray or from hand-written bytes through a KeyStream, and compare bytes,
// keys or the number of bytes left unread. Loading goes in steps: m_pfnLoad hands back a key
// pointer, the test sets the count, and Fill() then completes the keys. A refused load has to
// leave the pointer null.
TEST(KeyTypeTable, TwentyOneKindsWithTheirSizes) {
    struct Slot {
        NiKeyContent m_eContent;
        NiKeyType m_eType;
        std::size_t m_uiSize;
    };
    // These are sizes of keys in memory, not in a stream. A TCB float key takes 28 bytes here but
    // 20 when saved, and a TCB rotation key 64 against 32. The numbers are written out so that a
    // changed key layout shows up as a failure; the Euler key alone goes by sizeof.
    const Slot slots[] = {
        {KC_FLOAT, NOINTERPKEY, 8},
        {KC_FLOAT, LINKEY, 8},
        {KC_FLOAT, BEZKEY, 16},
        {KC_FLOAT, TCBKEY, 28},
        {KC_FLOAT, STEPKEY, 8},
        {KC_POS, NOINTERPKEY, 16},
        {KC_POS, LINKEY, 16},
        {KC_POS, BEZKEY, 64},
        {KC_POS, TCBKEY, 76},
        {KC_POS, STEPKEY, 16},
        {KC_ROT, NOINTERPKEY, 20},
        {KC_ROT, LINKEY, 20},
        {KC_ROT, BEZKEY, 36},
        {KC_ROT, TCBKEY, 64},
        {KC_ROT, EULERKEY, sizeof(NiRotKeyEuler)},
        {KC_ROT, STEPKEY, 20},
        {KC_COLOR, NOINTERPKEY, 20},
        {KC_COLOR, LINKEY, 20},
        {KC_COLOR, STEPKEY, 20},
        {KC_BOOL, NOINTERPKEY, 8},
        {KC_BOOL, STEPKEY, 8},
    };
    // Counts registrations over content and type values 0 to 7, 64 pairs in all, so a kind
    // registered beyond the list above fails too. The list holds 5 float, 5 position, 6 rotation,
    // 3 colour and 2 bool kinds, which makes 21.
    unsigned int registered = 0;
    for (unsigned int content = 0; content < 8; ++content) {
        for (unsigned int type = 0; type < 8; ++type) {
            registered += NiKeyTypeTable::IsRegistered(static_cast<NiKeyContent>(content),
                                                       static_cast<NiKeyType>(type));
        }
    }
    EXPECT_EQ(registered, 21u);
    for (const Slot& slot : slots) {
        EXPECT_EQ(NiKeyTypeTable::GetKeySize(slot.m_eContent, slot.m_eType), slot.m_uiSize)
            << slot.m_eContent << "/" << slot.m_eType;
    }
    // Get() also answers for pairs that are not registered, with an entry whose functions are
    // null, so callers have to test the pointer. The last line shows that even a registered kind,
    // linear colour, may have no fill function.
    EXPECT_EQ(NiKeyTypeTable::Get(KC_FLOAT, EULERKEY).m_pfnLoad, nullptr);
    EXPECT_EQ(NiKeyTypeTable::Get(KC_COLOR, BEZKEY).m_pfnInterpolate, nullptr);
    EXPECT_EQ(NiKeyTypeTable::Get(KC_COLOR, LINKEY).m_pfnFill, nullptr);
}

namespace {

// Saves the array, checks the byte count, loads it back and compares key by key.
void ExpectRoundTrip(const KeyArray& keys, std::size_t bytesPerKey) {
    SCOPED_TRACE(testing::Message() << keys.m_eContent << "/" << keys.m_eType);
    KeyStream saver;
    ASSERT_TRUE(keys.Kind().m_pfnSave(saver, keys.m_pkKeys, keys.m_uiCount));
    // The saved bytes are the keys alone, with no count or type in front: two TCB float keys give
    // exactly 40 bytes. Whoever loads them must already know the content, the type and the count.
    EXPECT_EQ(saver.Written().size(), bytesPerKey * keys.m_uiCount);

    KeyStream loader(NiStream::GetCurrentVersion(), saver.Written());
    KeyArray loaded(keys.m_eContent, keys.m_eType);
    ASSERT_TRUE(keys.Kind().m_pfnLoad(loader, keys.m_uiCount, loaded.m_pkKeys));
    // The load function is handed the pointer but not the array's count, so the count is set by
    // hand before Fill() works on the array.
    loaded.m_uiCount = keys.m_uiCount;
    loaded.Fill();
    // Catches a loader that takes fewer bytes than the saver wrote, which comparing the keys might
    // not reveal.
    EXPECT_EQ(loader.Unread(), 0u);
    for (unsigned int i = 0; i < keys.m_uiCount; ++i) {
        EXPECT_TRUE(keys.Kind().m_pfnEqual(*keys.At(i), *loaded.At(i))) << "key " << i;
    }
}

} // namespace

// The second argument is the size of one key in the stream. A linear float key is a time and a
// value, 8 bytes; a position adds three floats to the time, 16 bytes; a rotation or a colour adds
// four, 20 bytes.
TEST(KeyStreaming, RoundTripOfEveryKind) {
    ExpectRoundTrip(KeyArray(KC_FLOAT, LINKEY, {FloatKey(0, 1), FloatKey(1, -2)}), 8);
    ExpectRoundTrip(KeyArray(KC_FLOAT, STEPKEY, {FloatKey<NiFloatKeyStep>(0, 1)}), 8);
    ExpectRoundTrip(KeyArray(KC_FLOAT, BEZKEY, {FloatBez(0, 1, 2, 3), FloatBez(1, 4, 5, 6)}), 16);
    // Five floats are saved: time, value and the three TCB parameters. The remaining 8 of the 28
    // bytes in memory are not streamed.
    ExpectRoundTrip(KeyArray(KC_FLOAT, TCBKEY, {FloatTCB(0, 1, 0.1f, 0.2f, 0.3f), FloatTCB(2, 3)}),
                    20);
    ExpectRoundTrip(KeyArray(KC_POS, LINKEY, {PosKey(0, NiPoint3(1, 2, 3))}), 16);
    ExpectRoundTrip(KeyArray(KC_POS, STEPKEY, {PosKey<NiPosKeyStep>(0, NiPoint3(1, 2, 3))}), 16);
    // Ten floats per key: the time, the position and two tangent vectors. The key is 64 bytes in
    // memory, so 24 of them do not reach the stream.
    ExpectRoundTrip(KeyArray(KC_POS, BEZKEY,
                             {PosBez(0, NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3(7, 8, 9)),
                              PosBez(1, NiPoint3(0, 1, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1))}),
                    40);
    ExpectRoundTrip(KeyArray(KC_POS, TCBKEY,
                             {PosTCB(0, NiPoint3(1, 2, 3), 0.5f), PosTCB(1, NiPoint3(3, 2, 1))}),
                    28);
    ExpectRoundTrip(KeyArray(KC_ROT, LINKEY, {RotKey(0, AboutZ(30)), RotKey(1, AboutZ(60))}), 20);
    ExpectRoundTrip(KeyArray(KC_ROT, STEPKEY, {RotKey<NiRotKeyStep>(0, AboutZ(30))}), 20);
    // A Bezier rotation key streams the same 20 bytes as a linear one, although it is 16 bytes
    // larger in memory.
    ExpectRoundTrip(
        KeyArray(KC_ROT, BEZKEY,
                 {RotKey<NiRotKeyBez>(0, AboutZ(30)), RotKey<NiRotKeyBez>(1, AboutZ(60))}),
        20);
    ExpectRoundTrip(
        KeyArray(KC_ROT, TCBKEY, {RotTCB(0, AboutZ(30), 0, 0.5f), RotTCB(1, AboutZ(60))}), 32);
    ExpectRoundTrip(KeyArray(KC_COLOR, LINKEY, {ColorKey(0, NiColorA(0.1f, 0.2f, 0.3f, 0.4f))}),
                    20);
    ExpectRoundTrip(KeyArray(KC_COLOR, STEPKEY, {ColorKey<NiColorKeyStep>(0, NiColorA::WHITE)}),
                    20);
    // A four-byte time and a single byte for the flag, without padding, while the key in memory
    // takes 8 bytes.
    ExpectRoundTrip(KeyArray(KC_BOOL, STEPKEY, {BoolKey(0, true), BoolKey(1, false)}), 5);
}

TEST(KeyStreaming, LayoutsAsWritten) {
    KeyArray bez(KC_FLOAT, BEZKEY, {FloatBez(0.5f, 1, 2, 3)});
    KeyStream saver;
    bez.Kind().m_pfnSave(saver, bez.m_pkKeys, 1);
    // Pins the order of the four floats, which a round trip cannot do: a saver and a loader that
    // swapped the same two fields would still agree with each other.
    EXPECT_EQ(FloatsOf(saver.Written()), (std::vector<float>{0.5f, 1, 2, 3}));

    // Quaternion components within 1e-8 of zero are written as zero.
    KeyArray rot(KC_ROT, LINKEY, {RotKey(2, NiQuaternion(1, 5e-9f, -2e-9f, 0.5f))});
    KeyStream rotSaver;
    rot.Kind().m_pfnSave(rotSaver, rot.m_pkKeys, 1);
    // The vector comparison treats 0 and -0 as equal, so the sign of the snapped third component
    // is not pinned here.
    EXPECT_EQ(FloatsOf(rotSaver.Written()), (std::vector<float>{2, 1, 0, 0, 0.5f}));

    // Bools are one byte each, saved as 0 or 1, read as non-zero.
    KeyArray flags(KC_BOOL, STEPKEY, {BoolKey(1, true)});
    KeyStream boolSaver;
    flags.Kind().m_pfnSave(boolSaver, flags.m_pkKeys, 1);
    // The flag follows the four-byte time, so it is the last byte written.
    EXPECT_EQ(boolSaver.Written().back(), 1);
    KeyStream boolLoader(NiStream::GetCurrentVersion(), KeyBytes().F(1).U8(7).m_kBytes);
    KeyArray loaded(KC_BOOL, STEPKEY);
    ASSERT_TRUE(loaded.Kind().m_pfnLoad(boolLoader, 1, loaded.m_pkKeys));
    loaded.m_uiCount = 1;
    EXPECT_TRUE(loaded.As<NiBoolKeyStep>(0).m_bValue);
}

TEST(KeyStreaming, NoInterpolationKindsStreamNothing) {
    for (NiKeyContent content : {KC_FLOAT, KC_POS, KC_ROT, KC_COLOR, KC_BOOL}) {
        KeyStream loader(NiStream::GetCurrentVersion(), KeyBytes().F(1).F(2).m_kBytes);
        // The pointer starts out non-null on purpose, so that the null check below proves the
        // loader wrote to it. The address is not meant to be read through.
        NiAnimKey* keys = reinterpret_cast<NiAnimKey*>(&loader);
        EXPECT_TRUE(NiKeyTypeTable::Get(content, NOINTERPKEY).m_pfnLoad(loader, 2, keys));
        EXPECT_EQ(keys, nullptr);
        // Both floats offered to the loader are still there: it reports success for two keys
        // without reading a byte.
        EXPECT_EQ(loader.Unread(), 8u);
    }
}

// Counts larger than the data fail at the end of the data, without a matching
// allocation; a huge count cannot overflow the size computation.
TEST(KeyStreaming, CountsBeyondTheDataAreRefused) {
    // Sixteen bytes, enough for two linear float keys. Four is a count that fails for each kind
    // below, even the smallest: four bool keys need 20 bytes, whereas three would fit in 15.
    const std::vector<unsigned char> twoKeys = KeyBytes().F(0).F(1).F(1).F(2).m_kBytes;
    for (unsigned int count : {4u, 1000000u, std::numeric_limits<unsigned int>::max()}) {
        for (auto [content, type] : {std::pair{KC_FLOAT, LINKEY}, std::pair{KC_POS, BEZKEY},
                                     std::pair{KC_ROT, TCBKEY}, std::pair{KC_BOOL, STEPKEY}}) {
            KeyStream loader(NiStream::GetCurrentVersion(), twoKeys);
            NiAnimKey* keys = nullptr;
            EXPECT_FALSE(NiKeyTypeTable::Get(content, type).m_pfnLoad(loader, count, keys));
            EXPECT_EQ(keys, nullptr);
        }
    }
}

namespace {

// An Euler key body: x with two linear keys, y empty, z with one TCB key.
KeyBytes EulerBody(bool oldLeadingValue) {
    // Builds the bytes axis by axis: a count, then a type and the keys. With the old leading value
    // in front, a loader that took 0xDEADBEEF for the x key count would run far past the data.
    KeyBytes bytes;
    if (oldLeadingValue) {
        bytes.U32(0xDEADBEEF);
    }
    bytes.U32(2).U32(LINKEY).F(0).F(0).F(1).F(1.5f);
    // An axis without keys is a zero count alone; no type word follows it.
    bytes.U32(0);
    bytes.U32(1).U32(TCBKEY).F(0).F(2).F(0).F(0).F(0);
    return bytes;
}

} // namespace

TEST(KeyStreaming, EulerKeysOfOldAndCurrentFiles) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bLeadingValue;
    };
    const Case cases[] = {
        {NiStream::GetVersion(10, 1, 0, 103), true},
        {NiStream::GetVersion(10, 1, 0, 104), false},
        {NiStream::GetVersion(20, 0, 0, 4), false},
    };
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_ROT, EULERKEY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiVersion);
        KeyStream loader(c.m_uiVersion, EulerBody(c.m_bLeadingValue).m_kBytes);
        KeyArray euler(KC_ROT, EULERKEY);
        ASSERT_TRUE(kind.m_pfnLoad(loader, 1, euler.m_pkKeys));
        euler.m_uiCount = 1;
        euler.Fill();
        EXPECT_EQ(loader.Unread(), 0u);
        const NiRotKeyEuler& key = euler.As<NiRotKeyEuler>(0);
        EXPECT_EQ(key.GetNumKeys(0), 2u);
        EXPECT_EQ(key.GetNumKeys(1), 0u);
        EXPECT_EQ(key.GetType(2), TCBKEY);
        EXPECT_EQ(key.GetKeySize(2), sizeof(NiFloatKeyTCB));

        // Saving writes the current layout, which loads back equal.
        KeyStream saver;
        ASSERT_TRUE(kind.m_pfnSave(saver, euler.m_pkKeys, 1));
        // The old body was loaded with its leading value, yet it is saved without it, so the
        // expected bytes are the same for the three versions.
        EXPECT_EQ(saver.Written(), EulerBody(false).m_kBytes);
    }
}

TEST(KeyStreaming, MalformedEulerKeysAreRefused) {
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_ROT, EULERKEY);
    struct Case {
        const char* m_pcWhat;
        unsigned int m_uiCount;
        std::vector<unsigned char> m_kBytes;
    };
    // The first body is well formed and fails on the count alone, since an Euler rotation is a
    // single key. The truncated axis promises five linear keys, 40 bytes, and supplies 8. The last
    // body ends after an empty x axis, before the counts of y and z.
    const Case cases[] = {
        {"two Euler keys", 2, EulerBody(false).m_kBytes},
        {"unknown axis type", 1, KeyBytes().U32(1).U32(9).F(0).F(0).m_kBytes},
        {"Euler axis type", 1, KeyBytes().U32(1).U32(EULERKEY).F(0).F(0).m_kBytes},
        {"truncated axis", 1, KeyBytes().U32(5).U32(LINKEY).F(0).F(0).m_kBytes},
        {"missing axes", 1, KeyBytes().U32(0).m_kBytes},
    };
    for (const Case& c : cases) {
        KeyStream loader(NiStream::GetCurrentVersion(), c.m_kBytes);
        NiAnimKey* keys = nullptr;
        EXPECT_FALSE(kind.m_pfnLoad(loader, c.m_uiCount, keys)) << c.m_pcWhat;
        EXPECT_EQ(keys, nullptr) << c.m_pcWhat;
    }
}

// Keys loaded from a saved file are the keys that were saved: loading snaps what saving
// snaps, and the fill clamps w before it walks the hemispheres, so out-of-range values
// from a damaged file settle after one load.
TEST(KeyStreaming, RotationKeysSettleAfterOneLoad) {
    // Three keys of five floats: a time, then the quaternion with w first. The w of 5 shows why
    // the clamp must come before the hemisphere walk. Against the third key, (5, 0, 0, 1) gives a
    // dot product of -5 + 3 = -2 and a sign flip; clamped to (1, 0, 0, 1) it gives -1 + 3 = 2 and
    // none. Walking first would therefore flip the third key on one load and flip it back on the
    // next.
    const std::vector<unsigned char> raw = KeyBytes()
                                               .F(0)
                                               .F(1)
                                               .F(0)
                                               .F(0)
                                               .F(3e-9f)
                                               .F(1)
                                               .F(5)
                                               .F(0)
                                               .F(0)
                                               .F(1)
                                               .F(2)
                                               .F(-1)
                                               .F(-4e-9f)
                                               .F(0)
                                               .F(3)
                                               .m_kBytes;
    // The same raw bytes serve the three types because each streams 20 bytes per key.
    for (NiKeyType type : {LINKEY, BEZKEY, STEPKEY}) {
        const NiKeyKind& kind = NiKeyTypeTable::Get(KC_ROT, type);
        std::vector<unsigned char> bytes = raw;
        std::vector<std::vector<unsigned char>> saved;
        // The second pass loads what the first one saved. The raw bytes themselves are not
        // expected to come back; the two saved results have to agree.
        for (int pass = 0; pass < 2; ++pass) {
            KeyStream loader(NiStream::GetCurrentVersion(), bytes);
            KeyArray keys(KC_ROT, type);
            ASSERT_TRUE(kind.m_pfnLoad(loader, 3, keys.m_pkKeys));
            keys.m_uiCount = 3;
            keys.Fill();
            KeyStream saver;
            ASSERT_TRUE(kind.m_pfnSave(saver, keys.m_pkKeys, 3));
            bytes = saver.Written();
            saved.push_back(bytes);
        }
        EXPECT_EQ(saved[0], saved[1]) << type;
    }
}

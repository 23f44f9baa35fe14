// Inserting keys, boundary keys, range copies, key copies and equality.

#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the operations that change or duplicate key arrays: inserting a key, adding keys at the
// ends of a range, cutting out a range, and copying and comparing single keys. The insertion tests
// for curves sample the array first and compare afterwards, because the edit works on the same
// KeyArray. Where keys are created by hand, the pointer and count are set before the keys are
// reached by index, and Fill derives tangents or controls once times and values are in place.
// Euler rotations differ from the other kinds: the array holds one key, and the edits act on the
// float keys of its axes.
float FloatAt(const KeyArray& keys, float time) {
    return NiFloatKey::ValueAt(time, keys.m_pkKeys, keys.m_eType, keys.m_uiCount, keys.Size());
}

// Reads the times in stored order, so comparing the result with a list checks the number of keys
// and their sorting at once.
std::vector<float> EditTimes(const KeyArray& keys) {
    std::vector<float> times;
    for (unsigned int i = 0; i < keys.m_uiCount; ++i) {
        times.push_back(keys.At(i)->m_fTime);
    }
    return times;
}

} // namespace

// Splitting a Bezier segment keeps the curve: the new key takes the value there and the
// tangents are divided between the two halves.
TEST(KeyInsert, BezierCurvesKeepTheirShape) {
    KeyArray bez(KC_FLOAT, BEZKEY,
                 {FloatBez(0, 0, 0, 4), FloatBez(2, 1, -3, 1), FloatBez(3, 5, 2, 0)});
    // The samples must be taken before the first Insert, since the unsplit curve is gone
    // afterwards. The 31 samples run from 0 to 3 and so cover both segments.
    std::vector<float> before;
    for (int i = 0; i <= 30; ++i) {
        before.push_back(FloatAt(bez, i * 0.1f));
    }
    // 0.7 falls 35% into the segment from 0 to 2, and 2.5 falls halfway into the one from 2 to 3,
    // so an uneven and an even split are both tried.
    ASSERT_TRUE(bez.Insert(0.7f));
    ASSERT_TRUE(bez.Insert(2.5f));
    EXPECT_EQ(EditTimes(bez), (std::vector<float>{0, 0.7f, 2, 2.5f, 3}));
    for (int i = 0; i <= 30; ++i) {
        EXPECT_NEAR(FloatAt(bez, i * 0.1f), before[i], 1e-4f) << "t = " << i * 0.1f;
    }

    KeyArray path(KC_POS, BEZKEY,
                  {PosBez(0, NiPoint3::ZERO, NiPoint3::ZERO, NiPoint3(3, 0, 1)),
                   PosBez(1, NiPoint3(1, 1, 0), NiPoint3(0, 3, 2), NiPoint3::ZERO)});
    std::vector<NiPoint3> points;
    for (int i = 0; i <= 10; ++i) {
        points.push_back(
            NiPosKey::ValueAt(i * 0.1f, path.m_pkKeys, BEZKEY, path.m_uiCount, path.Size()));
    }
    // 0.35 lies between the samples at 0.3 and 0.4, so the loop below reads points on both halves
    // of the split segment.
    ASSERT_TRUE(path.Insert(0.35f));
    for (int i = 0; i <= 10; ++i) {
        const NiPoint3 p =
            NiPosKey::ValueAt(i * 0.1f, path.m_pkKeys, BEZKEY, path.m_uiCount, path.Size());
        EXPECT_NEAR(p.x, points[i].x, 1e-4f);
        EXPECT_NEAR(p.y, points[i].y, 1e-4f);
        EXPECT_NEAR(p.z, points[i].z, 1e-4f);
    }
}

TEST(KeyInsert, ValuesAtTheEndsAndDuplicates) {
    KeyArray lin(KC_FLOAT, LINKEY, {FloatKey(1, 10), FloatKey(2, 20)});
    // A key already sits at time 1, so the insert is refused and the count stays at 2.
    EXPECT_FALSE(lin.Insert(1));
    EXPECT_EQ(lin.m_uiCount, 2u);
    // Outside the keys the new key takes the nearest end value instead of following the line: 10
    // at time 0, not 0, and 20 at time 5, not 50. Inside, 1.25 gives 10 + 0.25 * 10 = 12.5.
    ASSERT_TRUE(lin.Insert(0));
    ASSERT_TRUE(lin.Insert(1.25f));
    ASSERT_TRUE(lin.Insert(5));
    EXPECT_EQ(EditTimes(lin), (std::vector<float>{0, 1, 1.25f, 2, 5}));
    const float values[] = {10, 10, 12.5f, 20, 20};
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(lin.As<NiFloatKey>(i).m_fValue, values[i]);
    }

    // A TCB key comes in with no tension, continuity or bias and the array is refilled.
    KeyArray tcb(KC_FLOAT, TCBKEY, {FloatTCB(0, 0, 0.5f), FloatTCB(2, 4, 0.5f)});
    ASSERT_TRUE(tcb.Insert(1));
    // The reference is taken after the insert, when index 1 is the new key. With the neighbours'
    // tension of 0.5 its tangent would be 1 instead of 2.
    const NiFloatKeyTCB& inserted = tcb.As<NiFloatKeyTCB>(1);
    EXPECT_EQ(inserted.m_fTension, 0.0f);
    EXPECT_FLOAT_EQ(inserted.m_fValue, 2);
    EXPECT_FLOAT_EQ(inserted.m_fDS, 2); // (0.5 * 2 + 0.5 * 2) with equal intervals
}

TEST(KeyInsert, RotationsStayOnTheirCurve) {
    for (NiKeyType type : {LINKEY, BEZKEY, TCBKEY, STEPKEY}) {
        SCOPED_TRACE(type);
        KeyArray rot(KC_ROT, type);
        const NiKeyKind& kind = rot.Kind();
        // The kind's own create function is used because the key class changes with the type in
        // each pass of the loop.
        rot.m_pkKeys = kind.m_pfnCreate(3);
        rot.m_uiCount = 3;
        const float angles[] = {0, 60, 150};
        for (unsigned int i = 0; i < 3; ++i) {
            rot.At(i)->m_fTime = static_cast<float>(i);
            static_cast<NiRotKey*>(rot.At(i))->m_kQuat = AboutZ(angles[i]);
        }
        // Fill has to follow the times and quaternions, because the Bezier and TCB controls are
        // derived from them and the evaluation below needs them.
        rot.Fill();
        // Read before the insert, from the array with three keys. A step array gives the 60
        // degrees of its key at time 1 here.
        const NiQuaternion expected = NiRotKey::ValueAt(1.5f, rot.m_pkKeys, type, 3, rot.Size());
        ASSERT_TRUE(rot.Insert(1.5f));
        // The times are now 0, 1, 1.5 and 2, which puts the new key at index 2.
        EXPECT_EQ(static_cast<NiRotKey*>(rot.At(2))->m_kQuat, expected);
    }
}

TEST(KeyInsert, EulerKeysInsertIntoTheirAxes) {
    KeyArray euler(KC_ROT, EULERKEY);
    // An empty Euler array gets its key, but no axis has keys to take the new one.
    EXPECT_FALSE(euler.Insert(1));
    ASSERT_EQ(euler.m_uiCount, 1u);

    auto* x = new NiFloatKeyLin[2]{FloatKey(0, 0), FloatKey(2, 1)};
    const unsigned int counts[3] = {2, 0, 0};
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, NOINTERPKEY};
    NiAnimKey* arrays[3] = {x, nullptr, nullptr};
    // This reference is used across both edits below, so the test relies on them changing the axes
    // inside the existing Euler key and leaving that key where it is.
    NiRotKeyEuler& key = euler.As<NiRotKeyEuler>(0);
    key.SetAxisKeys(counts, types, arrays);
    EXPECT_TRUE(euler.Insert(1));
    EXPECT_EQ(key.GetNumKeys(0), 3u);
    // The array behind x had room for two keys, so the grown axis is read again through GetKeys
    // and not through x. Halfway from 0 to 1 the new value is 0.5.
    EXPECT_FLOAT_EQ(
        static_cast<NiFloatKey*>(NiAnimKey::GetKeyAt(key.GetKeys(0), 1, key.GetKeySize(0)))
            ->m_fValue,
        0.5f);
    EXPECT_EQ(key.GetNumKeys(1), 0u);

    // The x axis has keys at 0, 1 and 2, none of them at -1 or 4, so it gains two. An axis without
    // keys stays empty.
    NiAnimKey::InsertBoundaryKeys(KC_ROT, EULERKEY, euler.m_pkKeys, euler.m_uiCount, -1, 4);
    EXPECT_EQ(key.GetNumKeys(0), 5u);
    EXPECT_EQ(key.GetNumKeys(1), 0u);
}

TEST(KeyInsert, BoundaryKeys) {
    struct Case {
        const char* m_pcWhat;
        std::vector<float> m_kTimes;
        float m_fStart, m_fEnd;
        std::vector<float> m_kExpected;
    };
    // A lone key on the start time gets no partner at the end, while a lone key elsewhere gets
    // both boundaries. A boundary that already has a key is not doubled.
    const Case cases[] = {
        {"single key at the start", {1}, 1, 3, {1}},
        {"single key elsewhere", {2}, 1, 3, {1, 2, 3}},
        {"keys inside", {1.5f, 2.5f}, 1, 3, {1, 1.5f, 2.5f, 3}},
        {"keys already there", {1, 3}, 1, 3, {1, 3}},
    };
    for (const Case& c : cases) {
        KeyArray keys(KC_FLOAT, LINKEY);
        keys.m_pkKeys = keys.Kind().m_pfnCreate(static_cast<unsigned int>(c.m_kTimes.size()));
        keys.m_uiCount = static_cast<unsigned int>(c.m_kTimes.size());
        for (unsigned int i = 0; i < keys.m_uiCount; ++i) {
            keys.At(i)->m_fTime = c.m_kTimes[i];
        }
        // The call updates the pointer and the count passed to it, which is why the longer array
        // can be read back through the same KeyArray.
        NiAnimKey::InsertBoundaryKeys(KC_FLOAT, LINKEY, keys.m_pkKeys, keys.m_uiCount, c.m_fStart,
                                      c.m_fEnd);
        EXPECT_EQ(EditTimes(keys), c.m_kExpected) << c.m_pcWhat;
    }
}

TEST(KeyRange, CopiesTheKeysInRangeRelativeToItsStart) {
    KeyArray keys(KC_FLOAT, BEZKEY,
                  {FloatBez(0, 0, 0, 0), FloatBez(1, 1, 1, 1), FloatBez(1.5f, 2, 2, 2),
                   FloatBez(2, 3, 3, 3), FloatBez(3, 4, 4, 4)});
    KeyArray copy(KC_FLOAT, BEZKEY);
    // Both ends of the range are included, so the keys at 1, 1.5 and 2 are taken and their times
    // are shifted by -1.
    NiAnimKey::CopyKeyRange(KC_FLOAT, BEZKEY, keys.m_pkKeys, keys.m_uiCount, 1, 2, copy.m_pkKeys,
                            copy.m_uiCount);
    EXPECT_EQ(EditTimes(copy), (std::vector<float>{0, 0.5f, 1}));
    // The tangents travel with the key: index 2 is the former key at time 2, whose outgoing
    // tangent is 3.
    EXPECT_EQ(copy.As<NiFloatKeyBez>(2).m_fOutTan, 3);

    KeyArray none(KC_FLOAT, BEZKEY);
    // No key lies between 2.2 and 2.8. The result is a null array with count 0, and no keys are
    // made up for the range ends.
    NiAnimKey::CopyKeyRange(KC_FLOAT, BEZKEY, keys.m_pkKeys, keys.m_uiCount, 2.2f, 2.8f,
                            none.m_pkKeys, none.m_uiCount);
    EXPECT_EQ(none.m_pkKeys, nullptr);
    EXPECT_EQ(none.m_uiCount, 0u);
    EXPECT_EQ(EditTimes(keys), (std::vector<float>{0, 1, 1.5f, 2, 3}));
}

TEST(KeyCopy, EulerKeysAreCopiedDeeply) {
    KeyArray euler(KC_ROT, EULERKEY);
    euler.m_pkKeys = euler.Kind().m_pfnCreate(1);
    euler.m_uiCount = 1;
    auto* y = new NiFloatKeyTCB[3]{FloatTCB(0, 0), FloatTCB(1, 1), FloatTCB(3, -1)};
    const unsigned int counts[3] = {0, 3, 0};
    const NiKeyType types[3] = {NOINTERPKEY, TCBKEY, NOINTERPKEY};
    NiAnimKey* arrays[3] = {nullptr, y, nullptr};
    euler.As<NiRotKeyEuler>(0).SetAxisKeys(counts, types, arrays);
    // Derives the TCB tangents of the y axis before the copy, so that they are part of what is
    // copied and compared.
    euler.Fill();

    KeyArray copy(KC_ROT, EULERKEY);
    copy.m_pkKeys = copy.Kind().m_pfnCreate(1);
    copy.m_uiCount = 1;
    copy.Kind().m_pfnCopy(copy.m_pkKeys, euler.m_pkKeys);
    const NiRotKeyEuler& copied = copy.As<NiRotKeyEuler>(0);
    EXPECT_NE(copied.GetKeys(1), euler.As<NiRotKeyEuler>(0).GetKeys(1));
    EXPECT_EQ(copied.GetKeySize(1), sizeof(NiFloatKeyTCB));
    EXPECT_TRUE(copy.Kind().m_pfnEqual(*copy.m_pkKeys, *euler.m_pkKeys));
    for (float time : {0.5f, 2.0f}) {
        EXPECT_EQ(copied.Evaluate(time), euler.As<NiRotKeyEuler>(0).Evaluate(time));
    }
    // The copy stands on its own.
    euler.Reset();
    // At time 1 the y angle is 1 radian, and a quaternion holds the sine of half the angle. The
    // source has been reset, so this reads the copy's own axis keys.
    EXPECT_NEAR(copied.Evaluate(1).m_fY, std::sin(0.5f), 1e-6f);

    KeyArray range(KC_ROT, EULERKEY);
    // The range applies to the axis keys and not to the Euler key itself: one Euler key comes out,
    // with the y keys from times 1 and 3.
    NiAnimKey::CopyKeyRange(KC_ROT, EULERKEY, copy.m_pkKeys, 1, 1, 3, range.m_pkKeys,
                            range.m_uiCount);
    ASSERT_EQ(range.m_uiCount, 1u);
    EXPECT_EQ(range.As<NiRotKeyEuler>(0).GetNumKeys(1), 2u);
    EXPECT_EQ(range.As<NiRotKeyEuler>(0).GetNumKeys(0), 0u);
}

// Equality looks at every field, derived ones included, and stops at the first difference.
TEST(KeyCopy, EqualityComparesEveryField) {
    KeyArray a(KC_POS, TCBKEY, {PosTCB(0, NiPoint3(1, 2, 3)), PosTCB(1, NiPoint3(2, 2, 2))});
    KeyArray b(KC_POS, TCBKEY, {PosTCB(0, NiPoint3(1, 2, 3)), PosTCB(1, NiPoint3(2, 2, 2))});
    const NiKeyKind& kind = a.Kind();
    EXPECT_TRUE(kind.m_pfnEqual(*a.At(0), *b.At(0)));
    // m_kDD is a derived tangent, so this difference shows up although time, position and
    // parameters still match.
    b.As<NiPosKeyTCB>(0).m_kDD.y += 1;
    EXPECT_FALSE(kind.m_pfnEqual(*a.At(0), *b.At(0)));
    // Assigning the original value restores it exactly, where subtracting 1 could leave a rounding
    // error. The bias is then the one field that differs.
    b.As<NiPosKeyTCB>(0).m_kDD = a.As<NiPosKeyTCB>(0).m_kDD;
    b.As<NiPosKeyTCB>(0).m_fBias = 0.5f;
    EXPECT_FALSE(kind.m_pfnEqual(*a.At(0), *b.At(0)));

    NiBoolKey t, f;
    t.m_bValue = true;
    EXPECT_FALSE(NiKeyTypeTable::Get(KC_BOOL, NOINTERPKEY).m_pfnEqual(t, f));
}

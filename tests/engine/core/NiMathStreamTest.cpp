/*
 * Checks how the math value types are saved to and loaded from a binary stream, using an in-memory
 * byte vector as the stream. CheckRoundTrip saves a value, compares the floats with an expected
 * layout, and reads them back plain, byte-swapped and cut short. The remaining tests pin down what
 * a failed read leaves in its target and which types replace tiny entries by zero when saved. That
 * replacement changes the saved object itself, so expected values have to be prepared with it in
 * mind.
 */
#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPlane.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"
#include "engine/core/NiTransform.h"

#include "tests/engine/core/ByteVectorStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The little-endian float32 values of a byte run.
std::vector<float> MathFloats(const std::vector<unsigned char>& bytes) {
    // The division rounds down, so one to three trailing bytes would be dropped. The copy keeps
    // the host's byte order, which gives the right values on a little-endian machine.
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

NiTransform SampleTransform() {
    NiTransform t;
    // The axis has unit length: 0.36 + 0.64 = 1.
    t.m_kRotate.MakeRotation(0.5f, NiPoint3(0.0f, 0.6f, 0.8f));
    t.m_kTranslate = NiPoint3(1.0f, -2.0f, 3.5f);
    t.m_fScale = 1.25f;
    return t;
}

// Saves `value`, checks the float layout, reads it back (plain and byte-swapped) and
// checks that a stream one byte short fails.
template <class T>
void CheckRoundTrip(T value, const std::vector<float>& layout, const char* name) {
    SCOPED_TRACE(name);
    // Copied before saving, because SaveBinary may change the value it is called on.
    const T original = value;
    ByteVectorStream out;
    ASSERT_TRUE(value.SaveBinary(out));
    EXPECT_EQ(MathFloats(out.m_bytes), layout);

    ByteVectorStream in(out.m_bytes);
    T loaded;
    ASSERT_TRUE(loaded.LoadBinary(in));
    EXPECT_TRUE(loaded == original);
    // The load must consume exactly what the save produced; leftover bytes would shift whatever
    // follows in a real stream.
    EXPECT_EQ(in.m_position, in.m_bytes.size());

    // A byte-swapped stream reverses every 4-byte component and reads back the same.
    ByteVectorStream swapped;
    swapped.SetEndianSwap(true);
    ASSERT_TRUE(value.SaveBinary(swapped));
    ASSERT_EQ(swapped.m_bytes.size(), out.m_bytes.size());
    for (size_t i = 0; i < out.m_bytes.size(); i += 4) {
        // The reverse iterator starts at the last byte of the same component and walks down. With
        // 12 bytes and i = 4 it is rbegin + 4, which visits bytes 7, 6, 5, 4.
        EXPECT_TRUE(std::equal(out.m_bytes.begin() + i, out.m_bytes.begin() + i + 4,
                               swapped.m_bytes.rbegin() + (swapped.m_bytes.size() - i - 4)));
    }
    ByteVectorStream swappedIn(swapped.m_bytes);
    // The reader needs the same swap setting as the writer, or each float would come back with its
    // bytes reversed.
    swappedIn.SetEndianSwap(true);
    T swappedLoaded;
    ASSERT_TRUE(swappedLoaded.LoadBinary(swappedIn));
    EXPECT_TRUE(swappedLoaded == original);

    // One byte short: the read fails.
    std::vector<unsigned char> shortBytes = out.m_bytes;
    // Only the last float becomes incomplete; the ones before it are still whole.
    shortBytes.pop_back();
    ByteVectorStream shortIn(shortBytes);
    T partial;
    EXPECT_FALSE(partial.LoadBinary(shortIn));
}

TEST(NiMathStream, ValuesRoundTripInTheirFileLayouts) {
    CheckRoundTrip(NiPoint2(1.5f, -2.0f), {1.5f, -2.0f}, "NiPoint2");
    CheckRoundTrip(NiPoint3(1.0f, 2.0f, -3.0f), {1.0f, 2.0f, -3.0f}, "NiPoint3");
    CheckRoundTrip(NiColor(0.25f, 0.5f, 1.0f), {0.25f, 0.5f, 1.0f}, "NiColor");
    CheckRoundTrip(NiColorA(0.25f, 0.5f, 1.0f, 0.75f), {0.25f, 0.5f, 1.0f, 0.75f}, "NiColorA");
    CheckRoundTrip(NiQuaternion(0.5f, -0.5f, 0.5f, 0.5f), {0.5f, -0.5f, 0.5f, 0.5f},
                   "NiQuaternion");
    // Nine different entries make a transposed layout fail.
    CheckRoundTrip(NiMatrix3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f),
                   {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}, "NiMatrix3 row by row");
    CheckRoundTrip(NiBound(NiPoint3(1.0f, 2.0f, 3.0f), 4.0f), {1.0f, 2.0f, 3.0f, 4.0f}, "NiBound");
    CheckRoundTrip(NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), -7.0f), {0.0f, 1.0f, 0.0f, -7.0f},
                   "NiPlane");

    NiTransform transform = SampleTransform();
    // Snapped before the layout is built, because saving snaps the rotation too and the exact
    // comparison would otherwise see different tiny entries. The layout is nine rotation floats by
    // row, three of translation, then the scale: 13 floats, 52 bytes.
    transform.m_kRotate.SnapToZero();
    const NiMatrix3& r = transform.m_kRotate;
    CheckRoundTrip(transform,
                   {r.GetEntry(0, 0), r.GetEntry(0, 1), r.GetEntry(0, 2), r.GetEntry(1, 0),
                    r.GetEntry(1, 1), r.GetEntry(1, 2), r.GetEntry(2, 0), r.GetEntry(2, 1),
                    r.GetEntry(2, 2), 1.0f, -2.0f, 3.5f, 1.25f},
                   "NiTransform");
}

TEST(NiMathStream, ShortReadsKeepWhatWasReadAndZeroTheRest) {
    ByteVectorStream out;
    ASSERT_TRUE(NiPoint3(1.0f, 2.0f, 3.0f).SaveBinary(out));
    // Eight of the twelve bytes remain, so x and y are whole and z is missing.
    out.m_bytes.resize(8);
    ByteVectorStream in(out.m_bytes);
    // Starting from 9 shows that the missing z is actively set to 0 and not just left alone.
    NiPoint3 p(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(p.LoadBinary(in));
    EXPECT_EQ(p, NiPoint3(1.0f, 2.0f, 0.0f));

    // A bound whose radius is missing.
    ByteVectorStream boundIn(std::vector<unsigned char>(out.m_bytes.begin(), out.m_bytes.end()));
    // Zeros extend the 8 bytes to 12, which completes the centre and leaves nothing for the
    // radius.
    boundIn.m_bytes.resize(12, 0);
    NiBound bound(NiPoint3(5.0f, 5.0f, 5.0f), 5.0f);
    EXPECT_FALSE(bound.LoadBinary(boundIn));
    EXPECT_EQ(bound.GetRadius(), 0.0f);

    // An empty stream fails every reader.
    ByteVectorStream empty;
    // Starts as the identity so that the zero matrix expected afterwards can only come from the
    // failed read.
    NiMatrix3 m = NiMatrix3::IDENTITY;
    EXPECT_FALSE(m.LoadBinary(empty));
    EXPECT_EQ(m, NiMatrix3::ZERO);
    NiTransform t;
    EXPECT_FALSE(t.LoadBinary(empty));
    NiQuaternion q = NiQuaternion::IDENTITY;
    EXPECT_FALSE(q.LoadBinary(empty));
    NiPlane plane;
    EXPECT_FALSE(plane.LoadBinary(empty));
    NiColorA c;
    EXPECT_FALSE(c.LoadBinary(empty));
}

TEST(NiMathStream, SavingSnapsMatricesAndQuaternionsButNotColours) {
    // The entries straddle the threshold: 5e-9 and -1e-8 become 0, while 2e-8 survives.
    NiMatrix3 m(1.0f, 5e-9f, 0.0f, 0.0f, 1.0f, -1e-8f, 0.0f, 2e-8f, 1.0f);
    ByteVectorStream out;
    ASSERT_TRUE(m.SaveBinary(out));
    EXPECT_EQ(MathFloats(out.m_bytes),
              (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 2e-8f, 1.0f}));
    EXPECT_EQ(m.GetEntry(0, 1), 0.0f); // the matrix itself was snapped
    EXPECT_EQ(m.GetEntry(1, 2), 0.0f);

    NiQuaternion q(1.0f, 5e-9f, -2e-9f, 0.5f);
    ByteVectorStream quaternion;
    ASSERT_TRUE(q.SaveBinary(quaternion));
    EXPECT_EQ(MathFloats(quaternion.m_bytes), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));

    NiTransform t = SampleTransform();
    // Row 2, column 0 is float 2 x 3 + 0 = 6 of the saved transform, the index checked below.
    t.m_kRotate.SetEntry(2, 0, 1e-9f);
    ByteVectorStream transform;
    ASSERT_TRUE(t.SaveBinary(transform));
    EXPECT_EQ(MathFloats(transform.m_bytes)[6], 0.0f);

    // A const colour can be saved, and its 1e-9 reaches the stream unchanged.
    const NiColorA colour(1e-9f, 0.0f, 0.0f, 1.0f);
    ByteVectorStream colourOut;
    ASSERT_TRUE(colour.SaveBinary(colourOut));
    EXPECT_EQ(MathFloats(colourOut.m_bytes)[0], 1e-9f);
}

} // namespace

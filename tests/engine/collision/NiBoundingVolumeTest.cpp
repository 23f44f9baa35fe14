/*
 * These tests pin down how the collision volumes are built, copied, compared, moved into world
 * space and written to a stream and read back. A table of sample volumes feeds the round-trip and
 * truncation tests, so a volume kind added there is put through both. Other tests lay out records
 * byte by byte, which lets them describe data that a save would not produce, such as a false child
 * count or excessive nesting. A null result from the stream reader does not by itself mean damage:
 * an unknown kind also gives null, and only the stream's damage flag tells the two apart.
 */
#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiTransform.h"
#include "platform/Log.h"
#include "tests/engine/collision/CollisionTestSupport.h"
#include "tests/engine/collision/VolumeStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Takes the list by value and moves the children out of it, so the returned union is their sole
// owner.
std::unique_ptr<NiUnionBV>
MakeVolumeUnion(std::vector<std::unique_ptr<NiBoundingVolume>> children) {
    auto group = std::make_unique<NiUnionBV>();
    for (auto& child : children) {
        group->AddBoundingVolume(std::move(child));
    }
    return group;
}

// A braced initializer list gives only const access to its elements, so unique_ptrs cannot be
// moved out of one. Pushing the two pointers one by one avoids that.
std::vector<std::unique_ptr<NiBoundingVolume>> VolumeList(std::unique_ptr<NiBoundingVolume> a,
                                                          std::unique_ptr<NiBoundingVolume> b) {
    std::vector<std::unique_ptr<NiBoundingVolume>> list;
    list.push_back(std::move(a));
    list.push_back(std::move(b));
    return list;
}

// One volume of every kind, with contents that differ from the defaults.
struct VolumeCase {
    const char* m_pcName;
    // A factory instead of a finished volume, because the table is filled from an initializer
    // list, which copies its entries, and a unique_ptr member could not be copied.
    std::function<std::unique_ptr<NiBoundingVolume>()> m_kMake;
    size_t m_uiRecordSize; // kind code included
};

std::vector<VolumeCase> VolumeCases() {
    // Sizes are in bytes and written as sums that follow the record layout: 4 for the kind code,
    // then the contents. A sphere holds four floats (centre and radius), hence 4 + 16. Changing
    // the stored layout of a kind means changing its sum here and in the unions that contain it.
    return {
        {"sphere", [] { return std::make_unique<NiSphereBV>(NiPoint3(1, 2, 3), 4.5f); }, 4 + 16},
        {"box",
         [] {
             return std::make_unique<NiBoxBV>(CollisionBox(NiPoint3(1, -2, 3),
                                                           CollisionRotation(0.7f, {1, 2, 3}),
                                                           NiPoint3(0.5f, 1.5f, 2.5f)));
         },
         4 + 60},
        {"capsule",
         [] {
             return std::make_unique<NiCapsuleBV>(NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), 3.0f, 0.5f);
         },
         4 + 32},
        {"half-space",
         [] { return std::make_unique<NiHalfSpaceBV>(NiPoint3(0, 0, 2), NiPoint3(0, 0, 3)); },
         4 + 28},
        {"union",
         [] {
             // A union stores its kind, a 4-byte child count and then its children as full records
             // with their own kind codes: 4 + 4 + 20 + 64 = 92 bytes.
             return MakeVolumeUnion(
                 VolumeList(std::make_unique<NiSphereBV>(NiPoint3(1, 0, 0), 1.0f),
                            std::make_unique<NiBoxBV>()));
         },
         4 + 4 + 20 + 64},
        {"nested union",
         [] {
             // The inner union is itself a child record of 4 + 4 + 36 + 32 = 76 bytes, so the
             // whole comes to 8 + 76 + 20 = 104.
             return MakeVolumeUnion(
                 VolumeList(MakeVolumeUnion(VolumeList(std::make_unique<NiCapsuleBV>(),
                                                       std::make_unique<NiHalfSpaceBV>())),
                            std::make_unique<NiSphereBV>()));
         },
         4 + 4 + (4 + 4 + 36 + 32) + 20},
    };
}

// g++ 12's optimiser reports the values copied past the end of the vector, which is made
// large enough for them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
std::vector<std::uint8_t> VolumeBytes(std::int32_t kind, const std::vector<float>& values) {
    // Builds a raw record: the kind code, then the floats in memory order. Four values give 4 + 16
    // = 20 bytes, the size of a sphere record. With no values the result is a bare kind code,
    // which the union tests extend with a child count.
    std::vector<std::uint8_t> bytes(4 + 4 * values.size());
    std::memcpy(bytes.data(), &kind, 4);
    // An empty vector may return a null data pointer, and memcpy must not be given null even for
    // zero bytes.
    if (!values.empty()) {
        std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    }
    return bytes;
}
#pragma GCC diagnostic pop

TEST(NiBoundingVolume, EveryKindStreamsAndReadsBackEqual) {
    for (const VolumeCase& c : VolumeCases()) {
        SCOPED_TRACE(c.m_pcName);
        const std::unique_ptr<NiBoundingVolume> volume = c.m_kMake();
        const std::vector<std::uint8_t> bytes = VolumeStream::Save(*volume);
        // ASSERT and not EXPECT, since the memcpy below reads four bytes and must not run on a
        // shorter buffer. A failure here ends the whole test, so the later kinds are not tried.
        ASSERT_EQ(bytes.size(), c.m_uiRecordSize);
        std::int32_t kind = -1;
        std::memcpy(&kind, bytes.data(), 4);
        EXPECT_EQ(kind, volume->Type());

        VolumeStream in(bytes);
        const std::unique_ptr<NiBoundingVolume> read = CreateBoundingVolumeFromStream(in);
        ASSERT_TRUE(read);
        EXPECT_FALSE(in.IsDamaged());
        // The reader has to stop exactly at the end of the record: inside a union the next child
        // starts where the previous one ended.
        EXPECT_EQ(in.GetReadPosition(), bytes.size());
        EXPECT_TRUE(*read == *volume);
        // Comparing the bytes as well catches stored values that operator== ignores, such as the
        // reference point of a half-space.
        EXPECT_EQ(VolumeStream::Save(*read), bytes);
    }
}

TEST(NiBoundingVolume, ReadCapsuleAndHalfSpaceKeepWhatIsDerivedOrUncompared) {
    const NiCapsuleBV capsule(NiPoint3(1, 1, 1), NiPoint3(0, 1, 0), 2.0f, 0.5f);
    // The extent reaches from the centre to the tip of the cap, so the segment's half length is
    // extent minus radius: 2 - 0.5 = 1.5. It starts at y = 1 - 1.5 = -0.5 and runs 2 * 1.5 = 3
    // along the axis.
    EXPECT_EQ(capsule.GetSegment().m_kOrigin, NiPoint3(1, -0.5f, 1));
    EXPECT_EQ(capsule.GetSegment().m_kDirection, NiPoint3(0, 3, 0));
    VolumeStream capsuleIn(VolumeStream::Save(capsule));
    auto read = CreateBoundingVolumeFromStream(capsuleIn);
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<const NiCapsuleBV&>(*read).GetSegment(), capsule.GetSegment());

    // The reference point is not compared, but it is stored.
    const NiHalfSpaceBV half(NiPoint3(4, 5, 6), NiPoint3(0, 2, 0));
    // The normal passed in has length 2 and is normalised. The constant is the unit normal dotted
    // with the point: (0, 1, 0) . (4, 5, 6) = 5.
    EXPECT_EQ(half.GetPlane().GetNormal(), NiPoint3(0, 1, 0));
    EXPECT_FLOAT_EQ(half.GetPlane().GetConstant(), 5.0f);
    VolumeStream halfIn(VolumeStream::Save(half));
    read = CreateBoundingVolumeFromStream(halfIn);
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<const NiHalfSpaceBV&>(*read).GetCenter(), NiPoint3(4, 5, 6));
}

// A segment of zero length leaves only the points within the radius of one centre, which is a
// sphere.
TEST(NiBoundingVolume, DefaultCapsuleIsAUnitSphere) {
    const NiCapsuleBV capsule;
    EXPECT_EQ(capsule.GetSegment().m_kOrigin, NiPoint3::ZERO);
    EXPECT_EQ(capsule.GetSegment().m_kDirection, NiPoint3::ZERO);
    EXPECT_EQ(capsule.GetRadius(), 1.0f);
}

TEST(NiBoundingVolume, LegacyRecordIsASphereWithTheTwelfthFloatAsRadius) {
    std::vector<float> values;
    // Distinct values 1 to 12 show which float ends up where: the first three become the centre,
    // the twelfth the radius, and 4 to 11 leave no trace in the sphere.
    for (int i = 1; i <= 12; ++i) {
        values.push_back(static_cast<float>(i));
    }
    VolumeStream in(VolumeBytes(NiBoundingVolume::LEGACY_BV, values));
    const std::unique_ptr<NiBoundingVolume> read = CreateBoundingVolumeFromStream(in);
    ASSERT_TRUE(read);
    // All twelve floats are consumed although only four are used; otherwise whatever follows the
    // record would be read from the wrong place.
    EXPECT_EQ(in.GetReadPosition(), 4u + 48u);
    EXPECT_TRUE(*read == NiSphereBV(NiPoint3(1, 2, 3), 12.0f));
    // It is saved in the current form.
    EXPECT_EQ(VolumeStream::Save(*read), VolumeBytes(NiBoundingVolume::SPHERE_BV, {1, 2, 3, 12}));
}

TEST(NiBoundingVolume, UnknownKindsGiveNoVolumeWithoutDamage) {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int; negating it would give a wider type and the list would no longer have a single element
    // type.
    for (std::int32_t kind : {-1, 6, 100, -2147483647 - 1}) {
        VolumeStream in(VolumeBytes(kind, {1, 2, 3, 4}));
        EXPECT_FALSE(CreateBoundingVolumeFromStream(in)) << kind;
        EXPECT_FALSE(in.IsDamaged()) << kind;
        // Only the kind code has been consumed. The 16 bytes after it stay unread, as the length
        // of an unknown record cannot be known.
        EXPECT_EQ(in.GetReadPosition(), 4u) << kind;
    }
}

TEST(NiBoundingVolume, ShortOrOverNestedRecordsAreRefused) {
    // Each refusal warns once per stream; the warnings are expected here.
    const platform::LogSink previous =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    for (const VolumeCase& c : VolumeCases()) {
        const std::vector<std::uint8_t> bytes = VolumeStream::Save(*c.m_kMake());
        // The cuts leave no data, half a kind code, a kind code without contents, and a record
        // that lacks its last byte. For the sphere the last one is 19 of 20 bytes.
        for (size_t cut : {size_t{0}, size_t{2}, size_t{4}, bytes.size() - 1}) {
            VolumeStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
            EXPECT_FALSE(CreateBoundingVolumeFromStream(in)) << c.m_pcName << " cut at " << cut;
            EXPECT_TRUE(in.IsDamaged()) << c.m_pcName << " cut at " << cut;
        }
    }

    // A count larger than the data ends at the first short child.
    std::vector<std::uint8_t> huge = VolumeBytes(NiBoundingVolume::UNION_BV, {});
    // The record claims 4294967295 children but carries one complete sphere. The first child reads
    // well, and the second finds no bytes left.
    const std::uint32_t count = 0xFFFFFFFFu;
    huge.insert(huge.end(), reinterpret_cast<const std::uint8_t*>(&count),
                reinterpret_cast<const std::uint8_t*>(&count) + 4);
    const std::vector<std::uint8_t> child = VolumeBytes(NiBoundingVolume::SPHERE_BV, {0, 0, 0, 1});
    huge.insert(huge.end(), child.begin(), child.end());
    VolumeStream hugeIn(huge);
    EXPECT_FALSE(CreateBoundingVolumeFromStream(hugeIn));
    EXPECT_TRUE(hugeIn.IsDamaged());

    // Unions inside unions: as deep as the limit allows, and no deeper.
    auto nested = [](int depth) {
        // Writes the nesting from the outside in: 8 bytes per union (kind and a child count of 1),
        // then one 20-byte sphere, so a depth of 2 gives 36 bytes. Building it in a flat loop lets
        // the test reach great depths without recursing itself.
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < depth; ++i) {
            const std::vector<std::uint8_t> head = VolumeBytes(NiBoundingVolume::UNION_BV, {});
            const std::uint32_t one = 1;
            bytes.insert(bytes.end(), head.begin(), head.end());
            bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&one),
                         reinterpret_cast<const std::uint8_t*>(&one) + 4);
        }
        const std::vector<std::uint8_t> leaf =
            VolumeBytes(NiBoundingVolume::SPHERE_BV, {0, 0, 0, 1});
        bytes.insert(bytes.end(), leaf.begin(), leaf.end());
        return bytes;
    };
    // The depth counts unions only. The sphere at the bottom does not use up a level, so the
    // maximum number of unions around it is still accepted.
    VolumeStream deepest(nested(kMaxBoundingVolumeNesting));
    EXPECT_TRUE(CreateBoundingVolumeFromStream(deepest));
    EXPECT_FALSE(deepest.IsDamaged());
    VolumeStream tooDeep(nested(kMaxBoundingVolumeNesting + 1));
    EXPECT_FALSE(CreateBoundingVolumeFromStream(tooDeep));
    EXPECT_TRUE(tooDeep.IsDamaged());
    // About 800 kB of nested headers. The limit has to be applied on the way down, because
    // recursing through all 100000 levels could exhaust the stack.
    VolumeStream farTooDeep(nested(100000));
    EXPECT_FALSE(CreateBoundingVolumeFromStream(farTooDeep));
    // The sink is global state and would stay silent for the tests that run later. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached; an ASSERT
    // could return before it.
    platform::SetLogSink(previous);
}

TEST(NiUnionBV, ChildrenKeepTheirOrderAndOwnership) {
    auto first = std::make_unique<NiSphereBV>(NiPoint3(1, 0, 0), 1.0f);
    // Kept so that the child can be identified by address after its unique_ptr has been moved
    // away.
    NiSphereBV* firstPointer = first.get();
    NiUnionBV group;
    group.AddBoundingVolume(nullptr);
    group.AddBoundingVolume(std::move(first));
    group.AddBoundingVolume(std::make_unique<NiBoxBV>());
    // The same volume again is not added twice (and stays owned once).
    group.AddBoundingVolume(std::unique_ptr<NiBoundingVolume>(firstPointer));
    // Four adds leave two children: the null and the repeated sphere are dropped. The ASSERT
    // protects the indexed reads that follow.
    ASSERT_EQ(group.GetSize(), 2u);
    EXPECT_EQ(group.GetBoundingVolume(0), firstPointer);
    EXPECT_EQ(group.GetBoundingVolume(1)->Type(), NiBoundingVolume::BOX_BV);
    EXPECT_EQ(group.GetHitChildIndex(), 0u);

    // Saved and read back in the same order; the same children in the other order are
    // another union.
    VolumeStream in(VolumeStream::Save(group));
    const auto read = CreateBoundingVolumeFromStream(in);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == group);
    auto swapped = MakeVolumeUnion(VolumeList(std::make_unique<NiBoxBV>(),
                                              std::make_unique<NiSphereBV>(NiPoint3(1, 0, 0), 1)));
    EXPECT_FALSE(*swapped == group);
    EXPECT_TRUE(*swapped != group);
}

TEST(NiUnionBV, CopyAndCloneAreDeepAndCopyIntoItselfIsHarmless) {
    auto group = MakeVolumeUnion(VolumeList(std::make_unique<NiSphereBV>(NiPoint3(1, 2, 3), 2.0f),
                                            std::make_unique<NiCapsuleBV>()));
    const std::unique_ptr<NiBoundingVolume> clone = group->Clone();
    EXPECT_TRUE(*clone == *group);
    // Equal contents at a different address: the clone has its own children and does not share
    // them.
    EXPECT_NE(static_cast<NiUnionBV&>(*clone).GetBoundingVolume(0), group->GetBoundingVolume(0));

    NiUnionBV copy;
    // Gives the target a child of its own, so the comparison below fails if Copy appends to the
    // old children instead of replacing them.
    copy.AddBoundingVolume(std::make_unique<NiBoxBV>());
    copy.Copy(*group);
    EXPECT_TRUE(copy == *group);
    // A Copy that cleared its children before reading the source would end up empty here.
    copy.Copy(copy);
    EXPECT_TRUE(copy == *group);
    copy.Copy(NiSphereBV()); // another kind leaves it as it is
    EXPECT_TRUE(copy == *group);

    // CreateEmpty keeps the structure, with the same child kinds in the same order, but gives the
    // children default contents: the sphere at (1, 2, 3) with radius 2 comes back as a default
    // sphere.
    const std::unique_ptr<NiBoundingVolume> empty = group->CreateEmpty();
    const auto& emptyGroup = static_cast<const NiUnionBV&>(*empty);
    ASSERT_EQ(emptyGroup.GetSize(), 2u);
    EXPECT_TRUE(*emptyGroup.GetBoundingVolume(0) == NiSphereBV());
    EXPECT_TRUE(*emptyGroup.GetBoundingVolume(1) == NiCapsuleBV());
}

TEST(NiBoundingVolume, WorldUpdateOfEveryKind) {
    NiTransform world;
    world.m_kRotate.MakeZRotation(1.5707964f); // (1, 0, 0) -> (0, -1, 0)
    world.m_kTranslate = NiPoint3(10, 20, 30);
    world.m_fScale = 2.0f;
    // Scale comes first, then rotation, then translation: (1, 2, 3) becomes (2, 4, 6), then (4,
    // -2, 6), then (14, 18, 36).
    const NiPoint3 centerWorld = world * NiPoint3(1, 2, 3);

    NiSphereBV sphere;
    sphere.UpdateWorldData(NiSphereBV(NiPoint3(1, 2, 3), 1.5f), world);
    EXPECT_TRUE(CollisionNear(sphere.GetCenter(), centerWorld, 1e-5f));
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 3.0f);

    NiBoxBV box;
    box.UpdateWorldData(CollisionAxisBox(NiPoint3(1, 2, 3), NiPoint3(1, 2, 3)), world);
    EXPECT_TRUE(CollisionNear(box.GetCenter(), centerWorld, 1e-5f));
    // The axes are only rotated and keep unit length. The scale goes into the extents, so the
    // third one becomes 3 * 2 = 6.
    EXPECT_TRUE(CollisionNear(box.GetAxis(0), NiPoint3(0, -1, 0), 1e-6f));
    EXPECT_TRUE(CollisionNear(box.GetAxis(1), NiPoint3(1, 0, 0), 1e-6f));
    EXPECT_FLOAT_EQ(box.GetExtent(2), 6.0f);

    NiCapsuleBV capsule;
    capsule.UpdateWorldData(NiCapsuleBV(NiPoint3(1, 2, 3), NiPoint3(1, 0, 0), 2.0f, 0.5f), world);
    EXPECT_TRUE(CollisionNear(capsule.GetAxis(), NiPoint3(0, -1, 0), 1e-6f));
    EXPECT_FLOAT_EQ(capsule.GetExtent(), 4.0f);
    EXPECT_FLOAT_EQ(capsule.GetRadius(), 1.0f);
    // The segment follows from the scaled values: its half length is 4 - 1 = 3, and it starts that
    // far behind the centre. With the axis now (0, -1, 0), behind means +3 in y.
    EXPECT_TRUE(
        CollisionNear(capsule.GetSegment().m_kOrigin, centerWorld + NiPoint3(0, 3, 0), 1e-5f));
    EXPECT_TRUE(CollisionNear(capsule.GetSegment().m_kDirection, NiPoint3(0, -6, 0), 1e-5f));

    // The plane moves with the transform; the reference point stays where it was.
    NiHalfSpaceBV half(NiPoint3(7, 7, 7), NiPoint3(1, 0, 0));
    half.UpdateWorldData(NiHalfSpaceBV(NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)), world);
    EXPECT_TRUE(CollisionNear(half.GetPlane().GetNormal(), NiPoint3(0, -1, 0), 1e-6f));
    // The model point (1, 0, 0) moves to (10, 18, 30), and its dot product with the normal (0, -1,
    // 0) is -18.
    EXPECT_NEAR(half.GetPlane().GetConstant(), -20.0f + 2.0f, 1e-4f);
    EXPECT_EQ(half.GetCenter(), NiPoint3(7, 7, 7));
    // The world plane holds the transformed model point.
    EXPECT_NEAR(half.GetPlane().Distance(world * NiPoint3(1, 0, 0)), 0.0f, 1e-4f);

    auto model = MakeVolumeUnion(VolumeList(std::make_unique<NiSphereBV>(NiPoint3(1, 2, 3), 1.5f),
                                            std::make_unique<NiBoxBV>()));
    // CreateEmpty supplies a world union whose children match the model's in kind and order, so
    // each child can be updated from its counterpart. A plain new union would have no children to
    // update.
    const std::unique_ptr<NiBoundingVolume> worldUnion = model->CreateEmpty();
    worldUnion->UpdateWorldData(*model, world);
    // Exact equality is expected because the child gets the same model sphere and transform as the
    // single sphere above.
    EXPECT_TRUE(*static_cast<NiUnionBV&>(*worldUnion).GetBoundingVolume(0) == sphere);

    // A model of another kind changes nothing.
    const NiSphereBV before = sphere;
    sphere.UpdateWorldData(NiBoxBV(), world);
    EXPECT_TRUE(sphere == before);
}

TEST(NiBoundingVolume, CopyCloneAndEqualityPerKind) {
    NiSphereBV sphere;
    sphere.Copy(NiSphereBV(NiPoint3(1, 1, 1), 3));
    EXPECT_TRUE(sphere == NiSphereBV(NiPoint3(1, 1, 1), 3));
    EXPECT_FALSE(sphere == NiSphereBV(NiPoint3(1, 1, 1), 3.5f));
    EXPECT_FALSE(sphere == NiCapsuleBV());
    sphere.Copy(NiBoxBV());
    EXPECT_TRUE(sphere == NiSphereBV(NiPoint3(1, 1, 1), 3));

    const NiBoxBV box =
        CollisionBox(NiPoint3(1, 2, 3), CollisionRotation(0.3f, {0, 1, 1}), NiPoint3(1, 2, 3));
    NiBoxBV boxCopy;
    boxCopy.Copy(box);
    EXPECT_TRUE(boxCopy == box);
    // A change in one extent, from 3 to 3.5, is enough to make two boxes unequal.
    boxCopy.SetExtent(2, 3.5f);
    EXPECT_FALSE(boxCopy == box);
    EXPECT_TRUE(*box.Clone() == box);

    const NiCapsuleBV capsule(NiPoint3(1, 2, 3), NiPoint3(0, 0, 1), 4.0f, 1.0f);
    NiCapsuleBV capsuleCopy;
    capsuleCopy.Copy(capsule);
    // The segment is checked directly, so a Copy that took over the other values but left the old
    // segment in place would be noticed.
    EXPECT_EQ(capsuleCopy.GetSegment(), capsule.GetSegment());
    EXPECT_TRUE(*capsule.Clone() == capsule);

    // Copy takes the plane (renormalised) and keeps the old reference point; Clone takes
    // the source's point.
    NiHalfSpaceBV source(NiPoint3(1, 2, 3), NiPoint3(0, 0, 1));
    // Deliberately not a unit normal. Dividing by its length 2 turns (0, 0, 2) with constant 6
    // into (0, 0, 1) with constant 3, which describes the same plane.
    source.SetPlane(NiPlane(NiPoint3(0, 0, 2), 6.0f));
    NiHalfSpaceBV copied(NiPoint3(9, 9, 9), NiPoint3(1, 0, 0));
    copied.Copy(source);
    EXPECT_EQ(copied.GetPlane(), NiPlane(NiPoint3(0, 0, 1), 3.0f));
    EXPECT_EQ(copied.GetCenter(), NiPoint3(9, 9, 9));
    const std::unique_ptr<NiBoundingVolume> cloned = source.Clone();
    EXPECT_EQ(static_cast<NiHalfSpaceBV&>(*cloned).GetPlane(), NiPlane(NiPoint3(0, 0, 1), 3.0f));
    EXPECT_EQ(static_cast<NiHalfSpaceBV&>(*cloned).GetCenter(), NiPoint3(1, 2, 3));
    // Equal planes with different reference points are equal.
    EXPECT_TRUE(copied == *cloned);
}

TEST(NiBoundingVolume, DebugStringsNameTheKindAndCutTheRadius) {
    NiDebugStringArray strings;
    NiSphereBV(NiPoint3(1, 2, 3), 1.239f).AddDebugStrings("m_pkModelABV", strings);
    // The radius is cut after two decimals, not rounded: 1.239 prints as 1.23, where rounding
    // would give 1.24.
    EXPECT_EQ(strings, (NiDebugStringArray{"m_pkModelABV = SPHERE_BV", "     center = (1,2,3)",
                                           "     radius = 1.23"}));

    strings.clear();
    auto group =
        MakeVolumeUnion(VolumeList(std::make_unique<NiBoxBV>(), std::make_unique<NiHalfSpaceBV>()));
    group->AddDebugStrings("abv", strings);
    // A union lists its direct children by index and kind, without their contents.
    EXPECT_EQ(strings, (NiDebugStringArray{"abv = UNION_BV", "   child 0 = BOX_BV",
                                           "   child 1 = HALFSPACE_BV"}));
    strings.clear();
    NiCapsuleBV().AddDebugStrings("c", strings);
    EXPECT_EQ(strings, NiDebugStringArray{"c = CAPSULE_BV"});
}

TEST(NiBoundingVolume, SpheresFromBounds) {
    const NiBound bound(NiPoint3(1, 2, 3), 4.0f);
    NiSphereBV* shared = MakeStaticSphereFromBound(bound);
    EXPECT_TRUE(*shared == NiSphereBV(NiPoint3(1, 2, 3), 4.0f));
    // Both calls return the same object, so the second one overwrites what the first returned. A
    // caller that needs the sphere beyond the next call has to copy it.
    EXPECT_EQ(MakeStaticSphereFromBound(NiBound(NiPoint3(), 1.0f)), shared);
    EXPECT_TRUE(*shared == NiSphereBV(NiPoint3(), 1.0f));
    EXPECT_TRUE(*MakeSphereFromBound(bound) == NiSphereBV(NiPoint3(1, 2, 3), 4.0f));
}

// Every point lies in the box (within a tolerance).
testing::AssertionResult BoxHoldsAll(const NiBoxBV& box, const std::vector<NiPoint3>& points) {
    // Projects the offset from the box centre onto each axis and compares it with the extent on
    // that axis, which relies on the axes having unit length. It stops at the first point outside;
    // an empty list passes.
    for (const NiPoint3& p : points) {
        for (unsigned int k = 0; k < 3; ++k) {
            const float c = box.GetAxis(k).Dot(p - box.GetCenter());
            // The points tested are corners that lie right on the faces, so rounding alone could
            // push them slightly past the extent.
            if (std::fabs(c) > box.GetExtent(k) + 1e-4f) {
                return testing::AssertionFailure() << "point outside along axis " << k;
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(NiBoundingVolume, MakeBoxFromPoints) {
    // Without points there is no box: a zero count or a null array gives null, whichever of the
    // two is missing.
    EXPECT_FALSE(MakeBoxFromPoints(0, nullptr));
    const NiPoint3 one(1, 2, 3);
    EXPECT_FALSE(MakeBoxFromPoints(0, &one));
    EXPECT_FALSE(MakeBoxFromPoints(3, nullptr));

    // Flat in z: axis-aligned, the zero thickness becomes 0.1.
    const std::vector<NiPoint3> flat = {{0, 0, 2}, {4, 0, 2}, {4, 2, 2}, {1, 1, 2}};
    auto box = MakeBoxFromPoints(static_cast<std::uint16_t>(flat.size()), flat.data());
    ASSERT_TRUE(box);
    // The centre is the middle of the range on each axis, not the mean of the points: x runs from
    // 0 to 4 and gives 2, while the mean of x would be 2.25.
    EXPECT_EQ(box->GetCenter(), NiPoint3(2, 1, 2));
    EXPECT_EQ(box->GetAxis(0), NiPoint3::UNIT_X);
    EXPECT_EQ(box->GetAxis(2), NiPoint3::UNIT_Z);
    EXPECT_FLOAT_EQ(box->GetExtent(0), 2.0f);
    EXPECT_FLOAT_EQ(box->GetExtent(1), 1.0f);
    EXPECT_FLOAT_EQ(box->GetExtent(2), 0.1f);

    // The corners of a rotated box with three different extents give that box back:
    // axes along its edges (in some order and sign), the same extents and centre.
    const NiMatrix3 rotation = CollisionRotation(0.9f, {1, -2, 0.5f});
    const NiPoint3 center(3, -1, 2);
    const float extents[3] = {0.5f, 1.5f, 3.0f};
    std::vector<NiPoint3> corners;
    // The three bits of i choose the side along the three axes, so 0 to 7 covers all corners. For
    // example i = 5 (binary 101) gives +0.5, -1.5 and +3.
    for (int i = 0; i < 8; ++i) {
        NiPoint3 p = center;
        for (unsigned int k = 0; k < 3; ++k) {
            p += ((i >> k) & 1 ? extents[k] : -extents[k]) * rotation.GetCol(k);
        }
        corners.push_back(p);
    }
    box = MakeBoxFromPoints(8, corners.data());
    ASSERT_TRUE(box);
    EXPECT_TRUE(CollisionNear(box->GetCenter(), center, 1e-4f));
    for (unsigned int k = 0; k < 3; ++k) {
        bool matched = false;
        for (unsigned int m = 0; m < 3; ++m) {
            // Two unit vectors are parallel or opposite when their dot product is 1 or -1. Taking
            // the absolute value accepts both signs, and the inner loop accepts any order of axes.
            if (std::fabs(std::fabs(box->GetAxis(k).Dot(rotation.GetCol(m))) - 1.0f) < 1e-4f) {
                EXPECT_NEAR(box->GetExtent(k), extents[m], 1e-4f);
                matched = true;
            }
        }
        // Without this check, an axis that is parallel to no edge would skip the extent comparison
        // and go unnoticed.
        EXPECT_TRUE(matched) << "axis " << k;
    }
    EXPECT_TRUE(BoxHoldsAll(*box, corners));

    // A rotated cube: its corners' spread is the same in every direction, so any frame
    // fits; the box still holds every corner.
    std::vector<NiPoint3> cube;
    // Same corner numbering as above, with extents of 1 and the centre at the origin.
    for (int i = 0; i < 8; ++i) {
        NiPoint3 p;
        for (unsigned int k = 0; k < 3; ++k) {
            p += ((i >> k) & 1 ? 1.0f : -1.0f) * rotation.GetCol(k);
        }
        cube.push_back(p);
    }
    box = MakeBoxFromPoints(8, cube.data());
    ASSERT_TRUE(box);
    EXPECT_TRUE(BoxHoldsAll(*box, cube));
}

} // namespace

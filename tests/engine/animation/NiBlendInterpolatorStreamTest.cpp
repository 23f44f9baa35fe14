// The file layouts of the blend interpolators: the layouts before 10.1.0.108, 10.1.0.110
// and 10.1.0.112 and the current one load the same blend and survive a save in the
// current layout; manager-controlled blends store no items; accumulation records round
// trip; damaged counts, slots and links fail the load.

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/BlendTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Hand-built byte bodies, one per layout version, are loaded through LoadObjects and judged
// against blends made in code. Expected supplies the reference for the float blend, and
// ExpectRoundTrip closes several of the tests by saving what was loaded and reading it back. Links
// inside a body are positions in the list of objects passed to LoadObjects, so the order of that
// list is part of each test. The remaining tests start from blends made in code and save those, or
// pass bodies that must be refused.
class BlendStream : public AnimationTest {
protected:
    // The blend the layouts hold, made in code.
    static NiBlendFloatInterpolatorPtr Expected(std::uint32_t version) {
        // Threshold, array size, weight, priority and ease must match what BlendBody writes, or
        // the comparison fails for every layout.
        NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(false, 0.125f, 2);
        blend->AddInterpItem(new NiFloatInterpolator(2.5f), 0.75f, 3, 1.0f);
        // A loaded blend has its shares already computed, so the reference needs them too before
        // the two are compared.
        blend->ComputeNormalizedWeights();
        // Only layouts from kBlendSingleLink on are expected to yield the single time 0.5; for the
        // oldest one the reference keeps the time it already has.
        if (version >= kBlendSingleLink) {
            blend->SetSingleTime(0.5f);
        }
        float value = 0;
        blend->UpdateFloat(0, nullptr, value); // the typed member: 2.5
        return blend;
    }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, and
    // the calling test goes on.
    static void ExpectRoundTrip(NiObject* loaded) {
        NiObjectPtr again = RoundTrip(loaded);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->EqualsObject(loaded));
        // Comparing the bytes as well catches a difference in stored state that EqualsObject might
        // not look at.
        EXPECT_EQ(Save({loaded}), Save({again}));
    }
};

TEST_F(BlendStream, EveryLayoutLoadsTheSameBlend) {
    for (std::uint32_t version :
         {kBlendOldest, kBlendSingleLink, kBlendByteFields, kBlendPacked, kBlendCurrent}) {
        SCOPED_TRACE(version);
        NifBytes blend = BlendBody(version);
        // BlendBody ends before the typed value, which the float blend stores after the shared
        // fields.
        blend.F32(2.5f);
        NiObjectPtr loaded =
            LoadObjects(version, {{"NiBlendFloatInterpolator", blend.Bytes()},
                                  {"NiFloatInterpolator", BlendFloatBody(version, 2.5f).Bytes()}});
        ASSERT_TRUE(loaded);
        auto* floats = NiDynamicCast<NiBlendFloatInterpolator>(loaded.Get());
        ASSERT_TRUE(floats);
        EXPECT_TRUE(floats->EqualsObject(Expected(version)));
        // With one item there is a highest priority but no second one.
        EXPECT_EQ(floats->GetNextHighestPriority(), NiBlendInterpolator::NO_PRIORITY);
        EXPECT_EQ(floats->GetSingleInterpolator(), floats->GetInterpolator(0));
        float value = 0;
        ASSERT_TRUE(floats->UpdateFloat(1, nullptr, value));
        EXPECT_EQ(value, 2.5f);
        ExpectRoundTrip(loaded);
    }
}

// The transform blend of files before 10.1.0.110 carries a transform of its own, read
// and dropped (with its validity bytes).
TEST_F(BlendStream, OldTransformBlendsDropTheirTransform) {
    for (std::uint32_t version : {kBlendOldest, kBlendSingleLink, kBlendByteFields}) {
        SCOPED_TRACE(version);
        NifBytes blend = BlendBody(version);
        // The dropped transform is translation (1, 2, 3), the identity rotation with w first,
        // scale 1 and three validity bytes. It differs from the item's pose below, so taking the
        // wrong one would show in the checks.
        if (version < kBlendByteFields) {
            blend.F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(1).U8(1).U8(1).U8(1);
        }
        NifBytes interp = ObjectBody(version);
        interp.F32(4).F32(5).F32(6).F32(1).F32(0).F32(0).F32(0).F32(2);
        if (version <= NiStream::GetVersion(10, 1, 0, 109)) {
            interp.U8(1).U8(1).U8(1);
        }
        // Without a data object the interpolator answers with its stored pose, (4, 5, 6) at scale
        // 2, which the blend must pass on.
        interp.Link(NiStream::NULL_LINKID);
        NiObjectPtr loaded = LoadObjects(version, {{"NiBlendTransformInterpolator", blend.Bytes()},
                                                   {"NiTransformInterpolator", interp.Bytes()}});
        ASSERT_TRUE(loaded);
        NiQuatTransform value;
        ASSERT_TRUE(static_cast<NiInterpolator*>(loaded.Get())->UpdateTransform(0, nullptr, value));
        EXPECT_EQ(value.GetTranslate(), NiPoint3(4, 5, 6));
        EXPECT_EQ(value.GetScale(), 2);
        ExpectRoundTrip(loaded);
    }
}

TEST_F(BlendStream, ManagerControlledBlendsStoreNoItems) {
    NiBlendQuaternionInterpolatorPtr blend = new NiBlendQuaternionInterpolator;
    blend->SetManagerControlled(true);
    blend->AddInterpItem(new NiQuaternionInterpolator(NiQuaternion::IDENTITY), 1, 0,
                         1); // not saved
    const std::vector<std::uint8_t> bytes = Save({blend});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    // A count of one shows that the item was left out of the file altogether, not merely unlinked.
    ASSERT_EQ(loader.GetObjectCount(), 1u);
    auto* loaded = NiDynamicCast<NiBlendQuaternionInterpolator>(loader.GetObjectAt(0));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->GetManagerControlled());
    // The array keeps its size although its slots come back empty.
    EXPECT_EQ(loaded->GetArraySize(), blend->GetArraySize());
    EXPECT_EQ(loaded->GetInterpCount(), 0);
    EXPECT_EQ(loaded->GetInterpolator(0), nullptr);
    EXPECT_EQ(loaded->GetValue(), NiQuaternion::INVALID_QUATERNION);

    // The body: flags, array size, threshold and the quaternion, nothing else.
    NifBytes body = ObjectBody(kBlendCurrent);
    // The array size of 2 is followed by no slot data, so the load succeeds only if the flags make
    // the reader skip the items. The quaternion is written w first, hence the identity below.
    body.U8(1).U8(2).F32(0.5f).F32(1).F32(0).F32(0).F32(0);
    NiObjectPtr fromBody =
        LoadObjects(kBlendCurrent, {{"NiBlendQuaternionInterpolator", body.Bytes()}});
    ASSERT_TRUE(fromBody);
    auto* quats = static_cast<NiBlendQuaternionInterpolator*>(fromBody.Get());
    EXPECT_EQ(quats->GetArraySize(), 2);
    EXPECT_EQ(quats->GetWeightThreshold(), 0.5f);
    EXPECT_EQ(quats->GetValue(), NiQuaternion::IDENTITY);
    ExpectRoundTrip(fromBody);
}

// Shares are saved current: a load clears the recompute mark, so a blend saved before its
// first update must still blend by its weights once loaded.
TEST_F(BlendStream, SavedSharesAreCurrent) {
    NiBlendFloatInterpolatorPtr blend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    blend->AddInterpItem(new NiFloatInterpolator(0.0f), 1, 0, 1);
    blend->AddInterpItem(new NiFloatInterpolator(4.0f), 3, 0, 1);
    // No update or ComputeNormalizedWeights call comes before this, so the save itself has to
    // bring the shares up to date.
    NiObjectPtr loaded = RoundTrip(blend);
    ASSERT_TRUE(loaded);
    auto* floats = static_cast<NiBlendFloatInterpolator*>(loaded.Get());
    EXPECT_TRUE(floats->EqualsObject(blend));
    // Weights 1 and 3 give shares 1/4 and 3/4, and the blended value is 0 * 0.25 + 4 * 0.75 = 3.
    EXPECT_FLOAT_EQ(floats->GetNormalizedWeight(1), 0.75f);
    float value = 0;
    ASSERT_TRUE(floats->UpdateFloat(0, nullptr, value));
    EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(BlendStream, BoolAndAccumulatedBlendsRoundTrip) {
    NiBlendBoolInterpolatorPtr flags = new NiBlendBoolInterpolator(false, 0.0f, 1);
    flags->AddInterpItem(new NiBoolInterpolator(true), 1, 0, 1);
    NiObjectPtr loadedFlags = RoundTrip(flags);
    ASSERT_TRUE(loadedFlags);
    EXPECT_TRUE(loadedFlags->EqualsObject(flags));

    NiBlendAccumTransformInterpolatorPtr accum =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    accum->AddInterpItem(
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 1)),
        1, 0, 1);
    accum->AddInterpItem(
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(3, 2, 1), NiQuaternion::IDENTITY, 1)),
        1, 0, 1);
    NiQuatTransform value;
    // Both slots hold constant poses of equal weight, so the result is their average, ((1 + 3) /
    // 2, (2 + 2) / 2, (3 + 1) / 2) = (2, 2, 2), and the second update adds no motion.
    ASSERT_TRUE(accum->UpdateTransform(0, nullptr, value));
    ASSERT_TRUE(accum->UpdateTransform(1, nullptr, value));
    NiObjectPtr loaded = RoundTrip(accum);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->EqualsObject(accum));
    EXPECT_EQ(Save({accum}), Save({loaded})); // records included
    // The loaded blend is not updated before this call, so the transform can come only from the
    // stored records.
    NiQuatTransform accumulated;
    ASSERT_TRUE(static_cast<NiBlendAccumTransformInterpolator*>(loaded.Get())
                    ->GetAccumulatedTransform(accumulated));
    EXPECT_EQ(accumulated.GetTranslate(), NiPoint3(2, 2, 2));
}

TEST_F(BlendStream, DamagedBlendsFailTheLoad) {
    // Each case spoils one field. The objects below are numbered 0 for the blend, 1 and 2 for the
    // float interpolators and 3 for the NiFloatData. Link 3 therefore meets an object of the wrong
    // kind, link 0 the blend itself, and 9 lies past the four objects. The single link 2 names a
    // real interpolator, but not the one in the slot.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        NifBytes m_kBlend;
    } cases[] = {
        {"a count the slots do not have", kBlendCurrent, BlendBody(kBlendCurrent, 1, 2)},
        {"a single slot that is free", kBlendCurrent, BlendBody(kBlendCurrent, 1, 1, 1)},
        {"a single slot past the array", kBlendOldest, BlendBody(kBlendOldest, 1, 1, 7)},
        {"a single link to another object", kBlendByteFields,
         BlendBody(kBlendByteFields, 1, 1, 0, 2)},
        {"an item that is no interpolator", kBlendCurrent, BlendBody(kBlendCurrent, 3)},
        {"an item that is a blend", kBlendCurrent, BlendBody(kBlendCurrent, 0, 1, 0, 0)},
        {"an item past the objects", kBlendCurrent, BlendBody(kBlendCurrent, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NifBytes blend = c.m_kBlend;
        // The typed value completes the body, so a case cannot fail merely because its data is too
        // short.
        blend.F32(0);
        NifBytes data = ObjectBody(c.m_uiVersion);
        data.U32(0);
        EXPECT_FALSE(LoadObjects(c.m_uiVersion,
                                 {{"NiBlendFloatInterpolator", blend.Bytes()},
                                  {"NiFloatInterpolator", BlendFloatBody(c.m_uiVersion, 1).Bytes()},
                                  {"NiFloatInterpolator", BlendFloatBody(c.m_uiVersion, 2).Bytes()},
                                  {"NiFloatData", data.Bytes()}}));
    }
    // Cut short anywhere, the current layout fails.
    const NifBytes whole = BlendBody(kBlendCurrent);
    // The typed value is left off, so even the longest prefix is incomplete. Steps of 3 make the
    // cuts fall inside four-byte fields as well as between them.
    for (std::size_t size = 0; size < whole.Bytes().size(); size += 3) {
        const std::vector<std::uint8_t> cut(whole.Bytes().begin(), whole.Bytes().begin() + size);
        EXPECT_FALSE(LoadObjects(
            kBlendCurrent, {{"NiBlendFloatInterpolator", cut},
                            {"NiFloatInterpolator", BlendFloatBody(kBlendCurrent, 1).Bytes()}}))
            << size;
    }
}

} // namespace

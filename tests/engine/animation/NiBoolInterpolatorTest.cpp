// Bool data and the bool and timeline interpolators: values of step keys, the timeline
// rule that reports a change passed over between two updates (also across a loop's
// restart), poses and the invalid value, the same-time cache, collapse, ranges, copies,
// and the file layouts of old and current files.

#include "engine/animation/NiBoolInterpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <utility>

namespace {

NiBoolDataPtr BoolData(const std::vector<std::pair<float, bool>>& keys) {
    if (keys.empty()) {
        return new NiBoolData;
    }
    auto* array = new NiBoolKeyStep[keys.size()];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        array[i] = BoolKey(keys[i].first, keys[i].second);
    }
    NiBoolDataPtr data = new NiBoolData;
    data->ReplaceKeys(array, static_cast<unsigned int>(keys.size()), STEPKEY);
    return data;
}

std::vector<bool> Play(NiBoolInterpolator& interp, const std::vector<float>& times) {
    std::vector<bool> values;
    for (float time : times) {
        bool value = false;
        EXPECT_TRUE(interp.UpdateBool(time, nullptr, value)) << time;
        values.push_back(value);
    }
    return values;
}

} // namespace

TEST_F(AnimationTest, TimelineReportsChangesPassedBetweenUpdates) {
    const struct {
        const char* m_pcWhat;
        std::vector<std::pair<float, bool>> m_kKeys;
        std::vector<float> m_kTimes;
        std::vector<bool> m_kPlain;
        std::vector<bool> m_kTimeline;
    } cases[] = {
        {"a short on phase between two updates",
         {{0, false}, {1, true}, {1.1f, false}},
         {0.5f, 1.5f, 1.6f},
         {false, false, false},
         {false, true, false}},
        {"a short off phase",
         {{0, true}, {1, false}, {1.1f, true}},
         {0.5f, 1.5f},
         {true, true},
         {true, false}},
        {"a real change is reported as it is",
         {{0, false}, {1, true}, {2, false}},
         {0.5f, 1.5f, 2.5f},
         {false, true, false},
         {false, true, false}},
        {"a loop restart passes keys at the end",
         {{0, false},
          {0.05f, true},
          {0.08f, false},
          {1, false},
          {1.95f, true},
          {1.97f, false},
          {2, false}},
         {0.01f, 1.9f, 0.1f, 0.2f},
         {false, false, false, false},
         {false, true, true, false}},
        {"a loop restart passes keys at the start",
         {{0, false}, {0.05f, true}, {0.08f, false}, {1, false}, {2, false}},
         {0.01f, 1.9f, 0.1f},
         {false, false, false},
         {false, true, true}},
        {"a loop restart that passes nothing",
         {{0, false}, {0.5f, true}, {0.6f, false}, {1, false}, {2, false}},
         {0.01f, 1.9f, 0.1f},
         {false, false, false},
         {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        NiBoolDataPtr data = BoolData(c.m_kKeys);
        NiBoolInterpolatorPtr plain = new NiBoolInterpolator(data);
        NiBoolTimelineInterpolatorPtr timeline = new NiBoolTimelineInterpolator(data);
        EXPECT_EQ(Play(*plain, c.m_kTimes), c.m_kPlain);
        EXPECT_EQ(Play(*timeline, c.m_kTimes), c.m_kTimeline);
    }
}

TEST_F(AnimationTest, BoolValuesPosesAndTheCache) {
    NiBoolDataPtr data = BoolData({{0, false}, {1, true}});
    NiBoolInterpolatorPtr interp = new NiBoolInterpolator(data);
    EXPECT_FALSE(interp->IsChannelPosed(0));
    // Step keys switch exactly at the next key's time; before the first key the first
    // value holds.
    EXPECT_EQ(Play(*interp, {-1, 0.99f, 1, 5}), (std::vector<bool>{false, false, true, true}));
    // The same time answers from the stored value without reading the changed keys.
    data->ReplaceKeys(KeyArrayOf({BoolKey(0, false)}), 1, STEPKEY);
    EXPECT_EQ(Play(*interp, {5}), (std::vector<bool>{true}));
    EXPECT_EQ(Play(*interp, {6}), (std::vector<bool>{false}));

    // Nothing to say: false is written and answered, at a new time and at the last time.
    NiBoolInterpolatorPtr none = new NiBoolInterpolator;
    bool value = true;
    EXPECT_FALSE(none->UpdateBool(1, nullptr, value));
    EXPECT_FALSE(value);
    value = true;
    EXPECT_FALSE(none->UpdateBool(-FLT_MAX, nullptr, value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(none->IsChannelPosed(0));
    none->SetPoseValue(true);
    EXPECT_TRUE(none->UpdateBool(1, nullptr, value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(none->IsChannelPosed(0));
    // A pose set on a keyed interpolator drops the keys.
    interp->SetPoseValue(false);
    EXPECT_EQ(interp->GetBoolData(), nullptr);
    EXPECT_EQ(interp->GetKeyContent(0), KC_BOOL);
}

TEST_F(AnimationTest, BoolCollapse) {
    const struct {
        const char* m_pcWhat;
        std::vector<std::pair<float, bool>> m_kKeys;
        bool m_bPosed;
        unsigned char m_ucValue;
    } cases[] = {
        {"all false", {{0, false}, {1, false}, {2, false}}, true, 0},
        {"all true", {{0, true}, {1, true}}, true, 1},
        {"true then false", {{0, true}, {1, false}}, false, NiInterpolator::INVALID_BOOL},
        {"one key", {{3, true}}, true, 1},
        {"no keys", {}, true, NiInterpolator::INVALID_BOOL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        NiBoolTimelineInterpolatorPtr interp = new NiBoolTimelineInterpolator(BoolData(c.m_kKeys));
        interp->Collapse();
        EXPECT_EQ(interp->GetBoolData() == nullptr, c.m_bPosed);
        EXPECT_EQ(interp->GetPoseValue(), c.m_ucValue);
        EXPECT_EQ(interp->IsChannelPosed(0),
                  c.m_bPosed && c.m_ucValue != NiInterpolator::INVALID_BOOL);
    }
}

TEST_F(AnimationTest, BoolRangesCopiesAndClones) {
    NiBoolDataPtr data = BoolData({{0, false}, {3, true}, {4, false}, {6, true}});
    NiBoolTimelineInterpolatorPtr interp = new NiBoolTimelineInterpolator(data);
    float start = 0;
    float end = 0;
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 6.0f);

    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(2, 5);
    auto* part = NiDynamicCast<NiBoolTimelineInterpolator>(copy.Get());
    ASSERT_TRUE(part && part->GetBoolData());
    EXPECT_EQ(KeyTimes(part->GetBoolData()->GetChannel()), (std::vector<float>{1, 2}));
    EXPECT_EQ(data->GetNumKeys(), 4u);

    interp->GuaranteeTimeRange(1, 4);
    EXPECT_EQ(KeyTimes(data->GetChannel()), (std::vector<float>{0, 1, 3, 4, 6}));
    EXPECT_FALSE(NiBoolKey::ValueAt(1, data->GetKeys(), STEPKEY, 5, data->GetKeySize()));

    NiBoolInterpolatorPtr clone = static_cast<NiBoolInterpolator*>(interp->Clone());
    EXPECT_TRUE(IsExactKindOf(&NiBoolTimelineInterpolator::ms_RTTI, clone.Get()));
    EXPECT_EQ(clone->GetBoolData(), data.Get());
    EXPECT_TRUE(clone->EqualsObject(interp));
    EXPECT_FALSE(clone->EqualsObject(NiBoolInterpolatorPtr(new NiBoolInterpolator(data))));
    NiDebugStringArray strings;
    clone->GetDebugStrings(strings);
    EXPECT_NE(std::find(strings.begin(), strings.end(), "m_bBoolValue = 2"), strings.end());
}

TEST_F(AnimationTest, BoolDataAndInterpolatorsInFiles) {
    const std::uint32_t versions[] = {NiStream::GetVersion(10, 1, 0, 103),
                                      NiStream::GetVersion(10, 1, 0, 104),
                                      NiStream::GetCurrentVersion()};
    for (std::uint32_t version : versions) {
        SCOPED_TRACE(version);
        const bool typed = version >= NiStream::GetVersion(10, 1, 0, 104);
        NifBytes interp = ObjectBody(version);
        interp.U8(1).Link(1);
        NifBytes data = ObjectBody(version);
        data.U32(2);
        if (typed) {
            data.U32(STEPKEY);
        }
        data.F32(0).U8(0).F32(1).U8(5);
        for (const char* dataName : {"NiBoolData", "NiVisData"}) {
            for (const char* interpName : {"NiBoolInterpolator", "NiBoolTimelineInterpolator"}) {
                SCOPED_TRACE(std::string(interpName) + " " + dataName);
                NiObjectPtr loaded =
                    LoadObjects(version, {{interpName, interp.Bytes()}, {dataName, data.Bytes()}});
                auto* bools = NiDynamicCast<NiBoolInterpolator>(loaded.Get());
                ASSERT_TRUE(bools);
                EXPECT_STREQ(bools->GetTypeObject()->GetName(), interpName);
                EXPECT_EQ(bools->GetPoseValue(), 1);
                ASSERT_TRUE(bools->GetBoolData());
                EXPECT_EQ(bools->GetKeyType(0), STEPKEY);
                EXPECT_EQ(bools->GetKeyCount(0), 2u);
                bool value = false;
                EXPECT_TRUE(bools->UpdateBool(1, nullptr, value));
                EXPECT_TRUE(value);
                NiObjectPtr again = RoundTrip(bools);
                ASSERT_TRUE(again);
                EXPECT_TRUE(again->EqualsObject(bools));
            }
        }
    }
    // An empty bool data block is its count alone; any non-zero value byte but 2 is true.
    NiObjectPtr posed = LoadObjects(NiStream::GetCurrentVersion(),
                                    {{"NiBoolInterpolator", NifBytes().U8(9).Link(1).Bytes()},
                                     {"NiBoolData", NifBytes().U32(0).Bytes()}});
    auto* posedBools = NiDynamicCast<NiBoolInterpolator>(posed.Get());
    ASSERT_TRUE(posedBools);
    EXPECT_EQ(posedBools->GetPoseValue(), 1);
    EXPECT_EQ(posedBools->GetKeyCount(0), 0u);

    const struct {
        const char* m_pcWhat;
        std::vector<HandObject> m_kObjects;
    } damaged[] = {
        {"linear bool keys", {{"NiBoolData", NifBytes().U32(1).U32(LINKEY).F32(0).U8(1).Bytes()}}},
        {"count past the data",
         {{"NiBoolData", NifBytes().U32(1000).U32(STEPKEY).F32(0).U8(1).Bytes()}}},
        {"data of another kind",
         {{"NiBoolInterpolator", NifBytes().U8(0).Link(1).Bytes()},
          {"NiFloatData", NifBytes().U32(0).Bytes()}}},
        {"missing link", {{"NiBoolTimelineInterpolator", NifBytes().U8(0).Bytes()}}},
    };
    for (const auto& c : damaged) {
        EXPECT_FALSE(LoadObjects(NiStream::GetCurrentVersion(), c.m_kObjects)) << c.m_pcWhat;
    }
}

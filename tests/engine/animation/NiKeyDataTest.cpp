// Key data objects: holding, replacing, streaming, comparing and range-copying keys.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiUVData.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

namespace {

// Copies the keys into a new array of their real type, which passes to whoever takes the returned
// pointer. The pointer has the base type, so the array must be walked by key size and deleted as
// an array of K.
template <class K> NiAnimKey* NewKeys(std::initializer_list<K> keys) {
    K* array = new K[keys.size()];
    unsigned int i = 0;
    for (const K& key : keys) {
        array[i++] = key;
    }
    return array;
}

// Linear float keys at the given times, each valued by its time.
NiFloatDataPtr FloatDataAt(std::initializer_list<float> times) {
    NiFloatDataPtr data = new NiFloatData;
    auto* keys = new NiFloatKeyLin[times.size()];
    unsigned int i = 0;
    for (float time : times) {
        // The value is ten times the time, so a key at 1.5 holds 15 and a value cannot be mistaken
        // for a time.
        keys[i++] = FloatKey(time, time * 10);
    }
    data->ReplaceKeys(keys, i, LINKEY);
    return data;
}

// Reads the key times through the channel, so one helper serves float, colour, position and scale
// curves. An empty channel gives an empty list without its key pointer being used.
std::vector<float> DataTimes(const NiKeyChannel& channel) {
    std::vector<float> times;
    for (unsigned int i = 0; i < channel.GetNumKeys(); ++i) {
        // The keys are stored back to back in their real type, so indexing the base pointer would
        // use the wrong stride; GetKeyAt steps by the channel's key size.
        times.push_back(NiAnimKey::GetKeyAt(channel.GetKeys(), i, channel.GetKeySize())->m_fTime);
    }
    return times;
}

// A transform curve of every channel: Euler rotation, Bezier position, TCB scale.
NiTransformDataPtr FullTransformData() {
    NiTransformDataPtr data = new NiTransformData;
    // Euler rotation is a single key that holds three float curves of its own, one per axis, so
    // the rotation count is 1 however many keys the axes have.
    auto* euler = new NiRotKeyEuler[1];
    const unsigned int counts[3] = {2, 0, 1};
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, STEPKEY};
    // An empty axis is a null pointer with count 0 and type NOINTERPKEY. The axes in use have
    // different kinds, so each needs its own type and stride.
    NiAnimKey* axes[3] = {NewKeys({FloatKey(0, 0), FloatKey(2, 1)}), nullptr,
                          NewKeys({FloatKey<NiFloatKeyStep>(1, 0.5f)})};
    euler->SetAxisKeys(counts, types, axes);
    data->ReplaceRotKeys(euler, 1, EULERKEY);
    data->ReplacePosKeys(
        NewKeys({PosBez(0, NiPoint3(1, 2, 3), NiPoint3::UNIT_X, NiPoint3::UNIT_Y),
                 PosBez(1, NiPoint3(4, 5, 6), NiPoint3::UNIT_Z, NiPoint3::UNIT_X)}),
        2, BEZKEY);
    data->ReplaceScaleKeys(NewKeys({FloatTCB(0, 1, 0.5f), FloatTCB(3, 2)}), 2, TCBKEY);
    // Runs the fill function of the key kind over the stored array, with its count and stride. It
    // has to come after the replace, since it works on the keys the data object now holds.
    NiKeyTypeTable::Get(KC_POS, BEZKEY).m_pfnFill(data->GetPosKeys(), 2, data->GetPosKeySize());
    NiKeyTypeTable::Get(KC_FLOAT, TCBKEY)
        .m_pfnFill(data->GetScaleKeys(), 2, data->GetScaleKeySize());
    return data;
}

} // namespace

TEST(KeyData, ReplaceAndSetTakeOrRefuseTheKeys) {
    NiFloatDataPtr floats = new NiFloatData;
    floats->ReplaceKeys(NewKeys({FloatKey(0, 1)}), 1, LINKEY);
    EXPECT_EQ(floats->GetNumKeys(), 1u);
    EXPECT_EQ(floats->GetKeySize(), sizeof(NiFloatKeyLin));
    // Type 0 empties a float curve; the array handed in stays the caller's.
    NiAnimKey* keys = NewKeys({NiFloatKey()});
    floats->ReplaceKeys(keys, 1, NOINTERPKEY);
    EXPECT_EQ(floats->GetNumKeys(), 0u);
    EXPECT_EQ(floats->GetKeys(), nullptr);
    EXPECT_EQ(floats->GetType(), NOINTERPKEY);
    EXPECT_EQ(floats->GetKeySize(), 0);
    // Since the curve did not take the array, it is freed here, through the type it was allocated
    // with.
    delete[] static_cast<NiFloatKey*>(keys);

    // A colour curve keeps keys of type 0, with that kind's size.
    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(NewKeys({NiColorKey()}), 1, NOINTERPKEY);
    EXPECT_EQ(colors->GetNumKeys(), 1u);
    // Five floats of four bytes: the time and the four colour parts.
    EXPECT_EQ(colors->GetKeySize(), 20);
    // Without an array the count of 3 is ignored, so the count cannot promise keys that do not
    // exist.
    colors->ReplaceKeys(nullptr, 3, LINKEY);
    EXPECT_EQ(colors->GetNumKeys(), 0u);

    // Set hands over without freeing: the keys now belong to another owner.
    NiTransformDataPtr from = new NiTransformData;
    NiTransformDataPtr to = new NiTransformData;
    from->ReplacePosKeys(NewKeys({PosKey(0, NiPoint3::UNIT_X)}), 1, LINKEY);
    // Both objects point to the same array until the next line. Letting go must be done with Set:
    // a Replace on the old owner would free the keys that the new one holds.
    to->ReplacePosKeys(from->GetPosKeys(), 1, LINKEY);
    from->SetPosKeys(nullptr, 0, NOINTERPKEY);
    EXPECT_EQ(from->GetNumPosKeys(), 0u);
    EXPECT_EQ(to->GetNumPosKeys(), 1u);

    // A clone shares the data object itself.
    NiObjectPtr clone = to->Clone();
    // Changing the data through a clone therefore changes it for all its holders.
    EXPECT_EQ(clone.Get(), to.Get());
}

TEST(KeyData, BoundaryKeysAndRangeCopies) {
    NiFloatDataPtr single = FloatDataAt({1});
    // A curve with fewer than two keys has nothing to interpolate between and is left as it is,
    // and so is the empty one below.
    single->InsertBoundaryKeys(1, 3);
    EXPECT_EQ(single->GetNumKeys(), 1u);
    NiFloatDataPtr empty = new NiFloatData;
    empty->InsertBoundaryKeys(0, 1);
    EXPECT_EQ(empty->GetNumKeys(), 0u);

    NiFloatDataPtr data = FloatDataAt({0, 1, 1.5f, 2, 3});
    // A key is added at 0.5, between 0 and 1. The end 3 already has a key and does not get a
    // second one.
    data->InsertBoundaryKeys(0.5f, 3);
    EXPECT_EQ(DataTimes(data->GetChannel()), (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 3}));
}

TEST_F(AnimationTest, RangeCopiesAreNewObjects) {
    NiFloatDataPtr data = FloatDataAt({0, 1, 1.5f, 2, 3});
    NiFloatDataPtr copy = data->CreateRangeCopy(1, 2);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), data.Get());
    // The keys at 1, 1.5 and 2 are taken, both ends included, and moved back by the start time 1.
    EXPECT_EQ(DataTimes(copy->GetChannel()), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(copy->GetType(), LINKEY);
    EXPECT_EQ(DataTimes(data->GetChannel()), (std::vector<float>{0, 1, 1.5f, 2, 3}));
    // No key lies between 2.2 and 2.8, and the copy does not make up keys at the ends of the
    // range; InsertBoundaryKeys is the call that does.
    NiFloatDataPtr between = data->CreateRangeCopy(2.2f, 2.8f);
    EXPECT_EQ(between->GetNumKeys(), 0u);

    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(NewKeys({ColorKey(0, NiColorA::WHITE), ColorKey(4, NiColorA::BLACK)}), 2,
                        LINKEY);
    // The range may reach past the last key. The key at 4 becomes 4 - 2 = 2.
    EXPECT_EQ(DataTimes(colors->CreateRangeCopy(2, 5)->GetChannel()), (std::vector<float>{2}));

    NiTransformDataPtr transform = FullTransformData();
    NiTransformDataPtr part = transform->CreateRangeCopy(1, 3);
    EXPECT_EQ(part->GetNumRotKeys(), 1u); // one Euler key whose axes were range-copied
    const auto* euler = static_cast<const NiRotKeyEuler*>(part->GetRotKeys());
    // The first axis has keys at 0 and 2, and only the one at 2 lies in the range 1 to 3. The
    // third axis keeps its single key at 1.
    EXPECT_EQ(euler->GetNumKeys(0), 1u);
    EXPECT_EQ(euler->GetNumKeys(2), 1u);
    EXPECT_EQ(DataTimes(part->GetPosChannel()), (std::vector<float>{0}));
    EXPECT_EQ(DataTimes(part->GetScaleChannel()), (std::vector<float>{2}));
}

TEST_F(AnimationTest, EveryKeyDataClassSurvivesAFile) {
    NiFloatDataPtr floats = FloatDataAt({0, 1, 2});
    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(NewKeys({ColorKey<NiColorKeyStep>(0, NiColorA(0.5f, 0.25f, 1, 1))}), 1,
                        STEPKEY);
    NiUVDataPtr uv = new NiUVData;
    uv->ReplaceVOffsetKeys(NewKeys({FloatBez(0, 1, 2, 3), FloatBez(1, 2, 0, 0)}), 2, BEZKEY);
    uv->ReplaceUTilingKeys(NewKeys({FloatKey(0, 1)}), 1, LINKEY);
    // These values are run-time state: they are not written to the file, and the equality checks
    // below hold although the loaded object has other ones.
    uv->SetApplied(0.5f, 0.5f, 2, 2);
    NiTransformDataPtr transform = FullTransformData();

    for (NiObject* object : std::initializer_list<NiObject*>{floats, colors, uv, transform}) {
        SCOPED_TRACE(object->GetTypeObject()->GetName());
        NiObjectPtr loaded = RoundTrip(object);
        ASSERT_TRUE(loaded);
        // Compared in both directions, so that neither side can overlook something the other has.
        EXPECT_TRUE(loaded->EqualsObject(object));
        EXPECT_TRUE(object->EqualsObject(loaded));
    }
    NiUVDataPtr reloaded = static_cast<NiUVData*>(RoundTrip(uv).Get());
    // The reloaded object starts with offset 0 and tiling 1, not with the 0.5 and 2 set above.
    EXPECT_EQ(reloaded->GetAppliedUOffset(), 0.0f);
    EXPECT_EQ(reloaded->GetAppliedUTiling(), 1.0f);
    EXPECT_EQ(reloaded->GetNumVOffsetKeys(), 2u);
    EXPECT_EQ(reloaded->GetNumUOffsetKeys(), 0u);
}

TEST_F(AnimationTest, EqualityLooksAtLayoutThenKeys) {
    EXPECT_TRUE(NiTransformDataPtr(new NiTransformData)
                    ->EqualsObject(NiTransformDataPtr(new NiTransformData)));
    NiTransformDataPtr lin = new NiTransformData;
    NiTransformDataPtr step = new NiTransformData;
    lin->ReplaceScaleKeys(NewKeys({FloatKey(0, 1)}), 1, LINKEY);
    step->ReplaceScaleKeys(NewKeys({FloatKey<NiFloatKeyStep>(0, 1)}), 1, STEPKEY);
    // Time and value are the same, so it is the key type alone that makes the curves differ.
    EXPECT_FALSE(lin->EqualsObject(step));
    NiTransformDataPtr other = new NiTransformData;
    other->ReplaceScaleKeys(NewKeys({FloatKey(0, 2)}), 1, LINKEY);
    EXPECT_FALSE(lin->EqualsObject(other));
    // An object of another class is unequal and must not be read as transform data.
    EXPECT_FALSE(lin->EqualsObject(FloatDataAt({0})));
}

namespace {

// A float data body of `version`: the object-group index where the version has one.
NifBytes FloatBody(std::uint32_t version) {
    NifBytes body;
    if (version >= NiStream::GetVersion(5, 0, 0, 6) &&
        version <= NiStream::GetVersion(10, 1, 0, 113)) {
        body.U32(0);
    }
    return body;
}

} // namespace

TEST_F(AnimationTest, BodiesOfOldAndCurrentFiles) {
    for (std::uint32_t version :
         {NiStream::GetVersion(4, 2, 2, 0), NiStream::GetVersion(10, 1, 0, 103),
          NiStream::GetVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(version);
        NifBytes body = FloatBody(version);
        // Two linear keys, value 1 at time 0 and 3 at time 1, so halfway the value is 1 + 0.5 * 2
        // = 2.
        body.U32(2).U32(LINKEY).F32(0).F32(1).F32(1).F32(3);
        NiObjectPtr object = LoadBody(version, "NiFloatData", body.Bytes());
        auto* data = NiDynamicCast<NiFloatData>(object.Get());
        ASSERT_TRUE(data);
        EXPECT_FLOAT_EQ(NiFloatKey::ValueAt(0.5f, data->GetKeys(), LINKEY, 2, data->GetKeySize()),
                        2);

        // "NiKeyframeData" is the transform data of older files; empty channels are one
        // count each, and an old Euler key carries its leading value before 10.1.0.104.
        NifBytes transform = FloatBody(version);
        transform.U32(1).U32(EULERKEY);
        if (version < NiStream::GetVersion(10, 1, 0, 104)) {
            transform.U32(0);
        }
        // The first axis has one linear key. The four zeros are the counts of the other two axes,
        // the positions and the scales; no type follows a count of 0.
        transform.U32(1).U32(LINKEY).F32(0).F32(1.5f).U32(0).U32(0).U32(0).U32(0);
        NiObjectPtr keyframes = LoadBody(version, "NiKeyframeData", transform.Bytes());
        auto* keyframeData = NiDynamicCast<NiTransformData>(keyframes.Get());
        ASSERT_TRUE(keyframeData);
        EXPECT_EQ(keyframeData->GetRotType(), EULERKEY);
        EXPECT_EQ(keyframeData->GetNumPosKeys(), 0u);
        EXPECT_EQ(keyframeData->GetNumScaleKeys(), 0u);
    }
}

TEST_F(AnimationTest, DamagedBodiesFailTheLoad) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    struct Case {
        const char* m_pcWhat;
        const char* m_pcClass;
        NifBytes m_kBody;
    };
    // Key kinds are checked against the channel: Euler suits rotations and not floats, and colours
    // have no Bezier kind. The large count would need 0x10000000 * 8 bytes, or 2 GB, from a body
    // that holds a single key. The UV body stops after the count of its second channel. The
    // transform body announces two positions of 16 bytes each and holds 12 bytes.
    Case cases[] = {
        {"unknown key type", "NiFloatData", NifBytes().U32(1).U32(7).F32(0).F32(0)},
        {"Euler float keys", "NiFloatData", NifBytes().U32(1).U32(EULERKEY).F32(0).F32(0)},
        {"Bezier colour keys", "NiColorData",
         NifBytes().U32(1).U32(BEZKEY).F32(0).F32(0).F32(0).F32(0).F32(0)},
        {"count past the data", "NiFloatData",
         NifBytes().U32(0x10000000).U32(LINKEY).F32(0).F32(0)},
        {"missing type", "NiUVData", NifBytes().U32(0).U32(3)},
        {"truncated channel", "NiTransformData",
         NifBytes().U32(0).U32(2).U32(LINKEY).F32(0).F32(1).F32(2)},
    };
    for (const Case& c : cases) {
        // A failed load shows as a null object, so no half-read data gets out.
        EXPECT_FALSE(LoadBody(version, c.m_pcClass, c.m_kBody.Bytes())) << c.m_pcWhat;
    }
    // A kind without interpolation streams no records: the channel stays empty.
    NiObjectPtr object =
        LoadBody(version, "NiFloatData", NifBytes().U32(3).U32(NOINTERPKEY).Bytes());
    ASSERT_TRUE(object);
    EXPECT_EQ(static_cast<NiFloatData*>(object.Get())->GetNumKeys(), 0u);
}

TEST_F(AnimationTest, EmptyChannelsAreOneCountEach) {
    NiUVDataPtr uv = new NiUVData;
    NiTransformDataPtr transform = new NiTransformData;
    const std::vector<std::uint8_t> empty = Save({uv});
    uv->ReplaceUOffsetKeys(NewKeys({FloatKey(0, 1)}), 1, LINKEY);
    // The count is already in the empty file, so one key adds four bytes for the type and eight
    // for its time and value.
    EXPECT_EQ(Save({uv}).size(), empty.size() + 12); // type and one 8-byte key
    NiDebugStringArray strings;
    uv->GetDebugStrings(strings);
    // Takes the last five strings, because the base classes add theirs in front of them.
    const std::vector<std::string> tail(strings.end() - 5, strings.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"--- NiUVData ---", "m_uiNumUOffsetKeys = 1",
                                              "m_uiNumUTilingKeys = 0", "m_uiNumVOffsetKeys = 0",
                                              "m_uiNumVTilingKeys = 0"}));
}

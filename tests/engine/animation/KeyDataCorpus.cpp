// Writes the seed corpus of the key-data fuzz target with this system's own writers
// when KEY_DATA_CORPUS names a folder (a test that does nothing otherwise):
//   KEY_DATA_CORPUS=fuzz/corpus/key_data build/tests/engine/animation/test_engine_animation
// Each file is one byte choosing the fuzz target's file version, then the file after its
// header as that version lays it out.

#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVData.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/engine/animation/BlendTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Copies the listed keys into a new array and returns it as a plain NiAnimKey pointer, which drops
// both the length and the key class. Callers must therefore pass the matching count and NiKeyType
// beside it: three FloatTCB records go with 3 and TCBKEY. The array isn't freed here, and the
// elements must share one class or K can't be deduced.
template <class K> NiAnimKey* Keys(std::initializer_list<K> keys) {
    K* array = new K[keys.size()];
    unsigned int i = 0;
    for (const K& key : keys) {
        array[i++] = key;
    }
    return array;
}

// The body an object writes, as a file of `version` lays it out.
std::vector<std::uint8_t> BodyOf(NiObject* object, std::uint32_t version) {
    // The stream keeps its default version, so the object always writes the current layout. The
    // code below then patches those bytes into the older layout instead of asking the object to
    // write it, which means a new layout difference needs a patch of its own.
    KeyStream stream;
    EXPECT_TRUE(object->SaveBinary(stream));
    std::vector<std::uint8_t> body;
    if (version >= NiStream::GetVersion(5, 0, 0, 6) &&
        version <= NiStream::GetVersion(10, 1, 0, 113)) {
        body.resize(4, 0); // object group: none
    }
    // Remembers where the object's own bytes begin, so that offsets into them stay right whether
    // or not a group index was put in front.
    const std::size_t start = body.size();
    body.insert(body.end(), stream.Written().begin(), stream.Written().end());
    // Euler keys of files before 10.1.0.104 carry one more value after count and type.
    auto* transform = NiDynamicCast<NiTransformData>(object);
    if (transform && transform->GetRotType() == EULERKEY &&
        version < NiStream::GetVersion(10, 1, 0, 104)) {
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(start + 8), 4, 0);
    }
    return body;
}

} // namespace

// Builds five key-data objects that between them use linear, Bezier, TCB, step and Euler keys,
// then writes each in three versions, giving 15 files such as NiFloatData_0. Two more files
// follow: one holding all the objects and one whose key count doesn't match its data.
TEST_F(AnimationTest, WritesTheKeyDataSeedCorpus) {
    const char* folder = std::getenv("KEY_DATA_CORPUS");
    if (!folder) {
        GTEST_SKIP() << "KEY_DATA_CORPUS not set";
    }
    NiFloatDataPtr floats = new NiFloatData;
    floats->ReplaceKeys(
        Keys({FloatTCB(0, 0, 0.5f), FloatTCB(1, 3), FloatTCB(2, 1, 0, 0.5f, -0.5f)}), 3, TCBKEY);
    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(
        Keys({ColorKey(0, NiColorA::WHITE), ColorKey(1.5f, NiColorA(0, 0.5f, 1, 0))}), 2, LINKEY);
    NiUVDataPtr uv = new NiUVData;
    // The two channels get different key types, Bezier for the U offset and step for the V tiling.
    // The remaining channels stay as the constructor left them, so one file mixes filled and
    // unfilled channels.
    uv->ReplaceUOffsetKeys(Keys({FloatBez(0, 0, 1, 1), FloatBez(2, 1, 0, 0)}), 2, BEZKEY);
    uv->ReplaceVTilingKeys(Keys({FloatKey<NiFloatKeyStep>(0, 1), FloatKey<NiFloatKeyStep>(1, 2)}),
                           2, STEPKEY);
    NiTransformDataPtr quats = new NiTransformData;
    // The turn from 120 to 350 degrees is 230, more than half a circle. Quaternions use half
    // angles, so these two have a dot product of cos(115°), about -0.42: the pair passed in lies
    // on opposite signs, a case that two nearby rotations wouldn't give.
    quats->ReplaceRotKeys(
        Keys({RotTCB(0, AboutZ(0)), RotTCB(1, AboutZ(120), 0.2f), RotTCB(2, AboutZ(350))}), 3,
        TCBKEY);
    quats->ReplacePosKeys(Keys({PosBez(0, NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y),
                                PosBez(1, NiPoint3(1, 1, 1), NiPoint3::UNIT_Z, NiPoint3::UNIT_X)}),
                          2, BEZKEY);
    quats->ReplaceScaleKeys(Keys({FloatKey(0, 1), FloatKey(1, 2)}), 2, LINKEY);
    NiTransformDataPtr euler = new NiTransformData;
    // An Euler rotation is a single key object that holds three separate key arrays, one for each
    // axis. That is why the array has one element and ReplaceRotKeys below gets a count of 1,
    // however many keys the axes have.
    auto* key = new NiRotKeyEuler[1];
    // The three arrays run in parallel, indexed by axis. Axis 0 has two linear keys, axis 1 has
    // none and so pairs count 0 with NOINTERPKEY and a null pointer, and axis 2 has one TCB key.
    // Changing one array means changing the others at the same index.
    const unsigned int counts[3] = {2, 0, 1};
    const NiKeyType types[3] = {LINKEY, NOINTERPKEY, TCBKEY};
    NiAnimKey* axes[3] = {Keys({FloatKey(0, 0), FloatKey(1, 1)}), nullptr, Keys({FloatTCB(0, 2)})};
    key->SetAxisKeys(counts, types, axes);
    euler->ReplaceRotKeys(key, 1, EULERKEY);
    euler->ReplacePosKeys(Keys({PosTCB(0, NiPoint3::UNIT_X), PosTCB(1, NiPoint3::UNIT_Y, 0, 1)}), 2,
                          TCBKEY);

    // These are raw pointers, kept valid by the smart pointers above, which live until the test
    // ends. The Euler object is also an NiTransformData but goes out under the name
    // NiKeyframeData, so that type name is covered with the same body layout.
    const std::pair<const char*, NiObject*> objects[] = {
        {"NiFloatData", floats},    {"NiColorData", colors},   {"NiUVData", uv},
        {"NiTransformData", quats}, {"NiKeyframeData", euler},
    };
    // Index into the fuzz target's version list, and the version.
    const std::pair<std::uint8_t, std::uint32_t> versions[] = {
        {0, NiStream::GetVersion(4, 2, 2, 0)},
        {2, NiStream::GetVersion(10, 1, 0, 104)},
        {3, NiStream::GetVersion(20, 0, 0, 4)},
    };
    for (const auto& [name, object] : objects) {
        for (const auto& [index, version] : versions) {
            // The braces matter: they make a vector with one element whose value is the index.
            // With parentheses, an index of 3 would give three zero bytes and the version choice
            // would be lost.
            std::vector<std::uint8_t> file{index};
            const std::vector<std::uint8_t> body =
                BuildFileBody(version, {{name, BodyOf(object, version)}}, {0});
            file.insert(file.end(), body.begin(), body.end());
            // An ofstream doesn't create directories, so the named folder has to exist before the
            // test runs. Binary mode keeps bytes equal to a newline from being translated on
            // platforms that do so.
            std::ofstream out(std::string(folder) + "/" + name + "_" + std::to_string(index),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()),
                      static_cast<std::streamsize>(file.size()));
        }
    }
    // All five in one file, and a count far past the data.
    std::vector<HandObject> all;
    std::vector<std::uint32_t> top;
    for (const auto& [name, object] : objects) {
        // Taken before the push, so the size is the index the object is about to get: 0 for the
        // first, 4 for the last. Doing it after the push would list 1 to 5 and leave out the first
        // object.
        top.push_back(static_cast<std::uint32_t>(all.size()));
        all.push_back({name, BodyOf(object, NiStream::GetCurrentVersion())});
    }
    std::vector<std::uint8_t> file{3};
    const std::vector<std::uint8_t> body = BuildFileBody(NiStream::GetCurrentVersion(), all, top);
    file.insert(file.end(), body.begin(), body.end());
    std::ofstream(std::string(folder) + "/all_kinds", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::vector<std::uint8_t> lying{3};
    // The body claims 2147483647 linear keys but holds just one, with time 0 and value 1. At eight
    // bytes a key the claimed count would need about 16 GiB. The file is written directly, without
    // a check that it loads.
    const std::vector<std::uint8_t> lyingBody = BuildFileBody(
        NiStream::GetCurrentVersion(),
        {{"NiFloatData", NifBytes().U32(0x7FFFFFFF).U32(LINKEY).F32(0).F32(1).Bytes()}}, {0});
    lying.insert(lying.end(), lyingBody.begin(), lyingBody.end());
    std::ofstream(std::string(folder) + "/lying_count", std::ios::binary)
        .write(reinterpret_cast<const char*>(lying.data()),
               static_cast<std::streamsize>(lying.size()));
}

namespace {

// The body of an interpolator whose last field is its data link, pointing at object 1.
std::vector<std::uint8_t> InterpolatorBodyOf(NiObject* interp, std::uint32_t version) {
    // The bytes come from an object saved by itself, so the link it wrote has no meaning in the
    // file being built. The last four bytes are overwritten with 1, which is right only if the
    // caller places the data object second, straight after the interpolator.
    std::vector<std::uint8_t> body = BodyOf(interp, version);
    const std::uint32_t link = 1;
    std::memcpy(body.data() + body.size() - 4, &link, 4);
    // Transforms of files up to 10.1.0.109 carry three validity bytes before the link.
    if (NiDynamicCast<NiTransformInterpolator>(interp) &&
        version <= NiStream::GetVersion(10, 1, 0, 109)) {
        body.insert(body.end() - 4, {1, 1, 1});
    }
    return body;
}

} // namespace

// Writes each of seven keyed interpolators together with its data object in two versions, 14 files
// in all, then one file of bool data in an older form. Every file has the interpolator or the bool
// data as object 0 and as its only root.
TEST_F(AnimationTest, WritesTheInterpolatorSeedCorpus) {
    const char* folder = std::getenv("KEY_DATA_CORPUS");
    if (!folder) {
        GTEST_SKIP() << "KEY_DATA_CORPUS not set";
    }
    NiFloatDataPtr floats = new NiFloatData;
    floats->ReplaceKeys(Keys({FloatKey(0, 0), FloatKey(1, 2), FloatKey(2, 2)}), 3, LINKEY);
    NiColorDataPtr colors = new NiColorData;
    colors->ReplaceKeys(Keys({ColorKey<NiColorKeyStep>(0, NiColorA::WHITE),
                              ColorKey<NiColorKeyStep>(1, NiColorA(0, 0, 0, 0.5f))}),
                        2, STEPKEY);
    NiTransformDataPtr transform = new NiTransformData;
    transform->ReplacePosKeys(Keys({PosKey(0, NiPoint3::UNIT_X), PosKey(1.5f, NiPoint3::UNIT_Z)}),
                              2, LINKEY);
    transform->ReplaceRotKeys(Keys({RotKey(0, AboutZ(0)), RotKey(1, AboutZ(170))}), 2, LINKEY);
    NiRotDataPtr rotations = new NiRotData;
    rotations->ReplaceKeys(
        Keys({RotTCB(0, AboutZ(0)), RotTCB(1, AboutZ(90), 0.3f), RotTCB(2, AboutZ(200))}), 3,
        TCBKEY);
    NiPosDataPtr positions = new NiPosData;
    positions->ReplaceKeys(Keys({PosBez(0, NiPoint3::ZERO, NiPoint3::UNIT_Y, NiPoint3::UNIT_X),
                                 PosBez(2, NiPoint3(1, 1, 1), NiPoint3::UNIT_X, NiPoint3::UNIT_Z)}),
                           2, BEZKEY);
    NiBoolDataPtr bools = new NiBoolData;
    // The keys alternate and are unevenly spaced: the value turns true at 1 and false again at
    // 1.1, then true at 1.9. Both bool interpolators below share this data.
    bools->ReplaceKeys(
        Keys({BoolKey(0, false), BoolKey(1, true), BoolKey(1.1f, false), BoolKey(1.9f, true)}), 4,
        STEPKEY);

    NiFloatInterpolatorPtr floatInterp = new NiFloatInterpolator(floats);
    floatInterp->SetPoseValue(1);
    // The data is given again after the pose value is set, so that the interpolator ends up with
    // both. The loop below asks for this data and stops the test if it is null.
    floatInterp->SetFloatData(floats);
    NiQuatTransform pose;
    pose.SetScale(2);
    NiTransformInterpolatorPtr transformInterp = new NiTransformInterpolator(pose);
    transformInterp->SetTransformData(transform);
    // Holds smart pointers, unlike the raw table of the first test, because several interpolators
    // are created inside the initializer and have no other owner. Raw pointers would be left
    // dangling once those temporaries were gone.
    const std::pair<const char*, NiObjectPtr> interps[] = {
        {"NiFloatInterpolator", floatInterp},
        {"NiColorInterpolator", NiColorInterpolatorPtr(new NiColorInterpolator(colors))},
        {"NiTransformInterpolator", transformInterp},
        {"NiQuaternionInterpolator",
         NiQuaternionInterpolatorPtr(new NiQuaternionInterpolator(rotations))},
        {"NiPoint3Interpolator", NiPoint3InterpolatorPtr(new NiPoint3Interpolator(positions))},
        {"NiBoolInterpolator", NiBoolInterpolatorPtr(new NiBoolInterpolator(bools))},
        {"NiBoolTimelineInterpolator",
         NiBoolTimelineInterpolatorPtr(new NiBoolTimelineInterpolator(bools))},
    };
    const std::pair<std::uint8_t, std::uint32_t> versions[] = {
        {2, NiStream::GetVersion(10, 1, 0, 104)},
        {3, NiStream::GetVersion(20, 0, 0, 4)},
    };
    const auto write = [&](const std::string& name, std::uint8_t index,
                           const std::vector<std::uint8_t>& body) {
        std::vector<std::uint8_t> file{index};
        file.insert(file.end(), body.begin(), body.end());
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    };
    for (const auto& [name, interpPtr] : interps) {
        NiObject* interp = interpPtr;
        // Finds the data object through the getter of whichever class the interpolator casts to.
        // NiBoolTimelineInterpolator has no branch of its own and relies on passing the
        // NiBoolInterpolator cast. A new interpolator kind in the table needs a branch here unless
        // it derives from one already listed.
        NiObject* data = nullptr;
        if (auto* keyed = NiDynamicCast<NiFloatInterpolator>(interp)) {
            data = keyed->GetFloatData();
        } else if (auto* color = NiDynamicCast<NiColorInterpolator>(interp)) {
            data = color->GetColorData();
        } else if (auto* xform = NiDynamicCast<NiTransformInterpolator>(interp)) {
            data = xform->GetTransformData();
        } else if (auto* quat = NiDynamicCast<NiQuaternionInterpolator>(interp)) {
            data = quat->GetQuaternionData();
        } else if (auto* point = NiDynamicCast<NiPoint3Interpolator>(interp)) {
            data = point->GetPoint3Data();
        } else if (auto* flag = NiDynamicCast<NiBoolInterpolator>(interp)) {
            data = flag->GetBoolData();
        }
        // Stops the whole test at an interpolator that matched no branch or has no data, since the
        // pointer is dereferenced below for its type name.
        ASSERT_TRUE(data);
        for (const auto& [index, version] : versions) {
            // The order of the two objects is fixed: the interpolator is object 0 and the data is
            // object 1, the number InterpolatorBodyOf wrote as the link. The data's type name is
            // read from the object, so it can't drift from the body it labels.
            write(std::string(name) + "_" + std::to_string(index), index,
                  BuildFileBody(version,
                                {{name, InterpolatorBodyOf(interp, version)},
                                 {data->GetTypeObject()->GetName(), BodyOf(data, version)}},
                                {0}));
        }
    }
    // Bool data of a 10.1.0.103 file under its older name: no key type.
    const std::uint32_t old = NiStream::GetVersion(10, 1, 0, 103);
    std::vector<std::uint8_t> visBody = BodyOf(bools, old);
    // Offset 8 is right only because this version gets the four-byte group index: bytes 0 to 3 are
    // the group, 4 to 7 the count and 8 to 11 the type. In a version without a group index the
    // type would start at 4.
    visBody.erase(visBody.begin() + 8, visBody.begin() + 12); // group index, count, [type]
    write("NiVisData_1", 1, BuildFileBody(old, {{"NiVisData", visBody}}, {0}));
}

namespace {

// A saved file without its header (line, version, byte order, user version): the fuzz
// target's input after its version byte, for the current version.
std::vector<std::uint8_t> WithoutHeader(const std::vector<std::uint8_t>& file) {
    // Finds the end of the text line, then skips the newline itself and nine bytes: four of
    // version, one of byte order and four of user version. The input must be a complete saved
    // file, because the arithmetic relies on the newline and those nine bytes being present.
    const auto line = std::find(file.begin(), file.end(), std::uint8_t('\n'));
    return std::vector<std::uint8_t>(line + 1 + 4 + 1 + 4, file.end());
}

// Writes a seed after checking that it loads as the version its index picks.
void WriteSeed(const char* folder, const std::string& name, std::uint8_t index,
               const std::vector<std::uint8_t>& body) {
    const std::uint32_t versions[] = {
        NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(10, 1, 0, 103),
        NiStream::GetVersion(10, 1, 0, 104), NiStream::GetVersion(20, 0, 0, 4),
        NiStream::GetVersion(10, 1, 0, 108), NiStream::GetVersion(10, 1, 0, 110)};
    VersionedStream stream(versions[index]);
    // A failed load marks the test as failed and reports the stream's message, but EXPECT_TRUE
    // doesn't return, so the file is still written.
    EXPECT_TRUE(stream.LoadBody(body)) << name << ": " << stream.GetLastErrorMessage();
    std::vector<std::uint8_t> file{index};
    file.insert(file.end(), body.begin(), body.end());
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// Makes an interpolator that has a pose but no key data: a shift of x along the x axis, a turn
// about z and a scale of 1. The angle is in radians, unlike the degrees AboutZ takes, so 0.5 is
// about 28.6 degrees.
NiTransformInterpolatorPtr CorpusStanding(float x, float angle) {
    NiQuaternion rotate;
    rotate.FromAngleAxis(angle, NiPoint3::UNIT_Z);
    return new NiTransformInterpolator(NiQuatTransform(NiPoint3(x, 0, 0), rotate, 1));
}

} // namespace

// Objects that can be built in memory are saved whole in the current layout and stripped of their
// header; the older blend layouts are assembled by hand. Everything goes through WriteSeed, so
// each seed is loaded once before it is written.
TEST_F(AnimationTest, WritesTheTextKeyBlendAndBSplineSeedCorpus) {
    const char* folder = std::getenv("KEY_DATA_CORPUS");
    if (!folder) {
        GTEST_SKIP() << "KEY_DATA_CORPUS not set";
    }
    constexpr std::uint8_t kCurrentIndex = 3;
    NiTextKeyExtraDataPtr keys = new NiTextKeyExtraData;
    keys->SetName("walk");
    // Two keys share the time 0.5 and one of them has a null text, so the seed covers both a
    // repeated time and a key without a string.
    keys->SetKeys(
        {{0, "start"}, {0.5f, "foot"}, {0.5f, nullptr}, {1, "morph:walk"}, {1.2f, "end"}});
    WriteSeed(folder, "NiTextKeyExtraData_3", kCurrentIndex, WithoutHeader(Save({keys})));

    NiStringPalettePtr palette = new NiStringPalette(8);
    // The names include an empty one, a repeated one and one that begins with another: "Bip01
    // Head" starts with "Bip01".
    for (const char* name : {"Bip01", "Bip01 Head", "", "NiTransformController", "Bip01"}) {
        palette->AddString(name);
    }
    WriteSeed(folder, "NiStringPalette_3", kCurrentIndex, WithoutHeader(Save({palette})));

    // Blends of every kind in the current layout.
    NiRotDataPtr rotations = new NiRotData;
    rotations->ReplaceKeys(Keys({RotKey(0, AboutZ(0)), RotKey(1, AboutZ(120))}), 2, LINKEY);
    NiBlendFloatInterpolatorPtr floats = new NiBlendFloatInterpolator(false, 0.1f, 2);
    floats->AddInterpItem(new NiFloatInterpolator(1.0f), 1, 2, 0.5f);
    floats->AddInterpItem(new NiFloatInterpolator(3.0f), 2, 1, 1);
    floats->AddInterpItem(new NiFloatInterpolator, 1, 0, 1);
    NiBlendTransformInterpolatorPtr transforms = new NiBlendTransformInterpolator(false, 0, 2);
    transforms->AddInterpItem(CorpusStanding(1, 0.5f), 1, 0, 1);
    transforms->AddInterpItem(CorpusStanding(3, -0.5f), 1, 0, 1);
    NiBlendAccumTransformInterpolatorPtr accum = new NiBlendAccumTransformInterpolator(false, 0, 2);
    accum->AddInterpItem(CorpusStanding(2, 1), 1, 0, 1);
    accum->AddInterpItem(CorpusStanding(-2, 0), 1, 0, 1);
    NiQuatTransform transform;
    // Evaluates the blend at times 0 and 1 before it is saved, so that the seed holds the state
    // left by two updates and not that of a new object. The resulting transform itself isn't used.
    accum->UpdateTransform(0, nullptr, transform);
    accum->UpdateTransform(1, nullptr, transform);
    NiBlendQuaternionInterpolatorPtr quats = new NiBlendQuaternionInterpolator;
    quats->AddInterpItem(new NiQuaternionInterpolator(rotations), 1, 0, 1);
    quats->AddInterpItem(new NiQuaternionInterpolator(AboutZ(200)), 1, 0, 1);
    NiBlendPoint3InterpolatorPtr points = new NiBlendPoint3Interpolator(false, 0, 1);
    points->AddInterpItem(new NiPoint3Interpolator(NiPoint3(1, 2, 3)), 1, 0, 1);
    NiBlendColorInterpolatorPtr colors = new NiBlendColorInterpolator(true, 0, 2);
    colors->AddInterpItem(new NiColorInterpolator(NiColorA::WHITE), 1, 0, 1);
    NiBlendBoolInterpolatorPtr bools = new NiBlendBoolInterpolator(false, 0, 2);
    bools->SetOnlyUseHighestWeight(true);
    bools->AddInterpItem(new NiBoolInterpolator(true), 0.4f, 0, 1);
    bools->AddInterpItem(new NiBoolInterpolator(false), 0.6f, 0, 1);
    const std::pair<const char*, NiObjectPtr> blends[] = {
        {"NiBlendFloatInterpolator", floats},         {"NiBlendTransformInterpolator", transforms},
        {"NiBlendAccumTransformInterpolator", accum}, {"NiBlendQuaternionInterpolator", quats},
        {"NiBlendPoint3Interpolator", points},        {"NiBlendColorInterpolator", colors},
        {"NiBlendBoolInterpolator", bools},
    };
    for (const auto& [name, blend] : blends) {
        WriteSeed(folder, std::string(name) + "_3", kCurrentIndex, WithoutHeader(Save({blend})));
    }

    // The older layouts by hand: 10.1.0.104, 10.1.0.108 and 10.1.0.110 (target indexes 2,
    // 4 and 5).
    const std::pair<std::uint8_t, std::uint32_t> old[] = {
        {2, kBlendOldest}, {4, kBlendSingleLink}, {5, kBlendByteFields}};
    // For each older version, writes a float blend and a transform blend, each followed by one
    // interpolator as object 1. The blend is the only root.
    for (const auto& [index, version] : old) {
        NifBytes blend = BlendBody(version);
        blend.F32(2.5f);
        WriteSeed(folder, "NiBlendFloatInterpolator_" + std::to_string(index), index,
                  BuildFileBody(version,
                                {{"NiBlendFloatInterpolator", blend.Bytes()},
                                 {"NiFloatInterpolator", BlendFloatBody(version, 2.5f).Bytes()}},
                                {0}));
        NifBytes transformBlend = BlendBody(version);
        if (version < kBlendByteFields) {
            transformBlend.F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(1).U8(1).U8(0).U8(
                1);
        }
        NifBytes interp = ObjectBody(version);
        interp.F32(4).F32(5).F32(6).F32(1).F32(0).F32(0).F32(0).F32(2);
        if (version < kBlendByteFields) {
            interp.U8(1).U8(1).U8(1);
        }
        // The null link means no key data, so this interpolator has only the pose written above.
        interp.Link(NiStream::NULL_LINKID);
        WriteSeed(folder, "NiBlendTransformInterpolator_" + std::to_string(index), index,
                  BuildFileBody(version,
                                {{"NiBlendTransformInterpolator", transformBlend.Bytes()},
                                 {"NiTransformInterpolator", interp.Bytes()}},
                                {0}));
    }

    // B-spline interpolators of every class sharing one data and one basis object.
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(5);
    // The basis has five control points, so a channel starting at handle h uses h + 5 × its
    // components. The colour at 0 with four components and the point at 5 with three both end
    // exactly at 20, and the float at 2 ends at 7. Raising a handle or the basis size needs more
    // values here.
    const float values[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    data->AddControlPoints(values, 20, 1);
    float offset = 0;
    float halfRange = 0;
    // Fills offset and halfRange, which the compact interpolators below need to turn the packed
    // values back into floats. It must run before the SetCompactRange calls, which would otherwise
    // pass on the zeros.
    data->AddCompactControlPoints(values, 20, 1, offset, halfRange);
    NiBSplineCompTransformInterpolatorPtr compTransform = new NiBSplineCompTransformInterpolator(
        data, 0, 0, NiBSplineInterpolator::INVALID_HANDLE, basis);
    // Only ranges 0 and 1 are set, because the third channel was given INVALID_HANDLE and has no
    // control points to unpack.
    compTransform->SetCompactRange(0, offset, halfRange);
    compTransform->SetCompactRange(1, offset, halfRange);
    NiBSplineCompPoint3InterpolatorPtr compPoints =
        new NiBSplineCompPoint3Interpolator(data, 5, basis);
    compPoints->SetCompactRange(0, offset, halfRange);
    NiBSplineFloatInterpolatorPtr splineFloats = new NiBSplineFloatInterpolator(data, 2, basis);
    NiBSplineTransformInterpolatorPtr splineTransform =
        new NiBSplineTransformInterpolator(data, 0, 0, 7, basis);
    splineTransform->SetPoseValue(NiQuatTransform(NiPoint3::ZERO, NiQuaternion::IDENTITY, 1));
    NiBSplineColorInterpolatorPtr splineColors = new NiBSplineColorInterpolator(data, 0, basis);
    std::vector<NiObject*> splines = {compTransform, compPoints, splineFloats, splineTransform,
                                      splineColors};
    for (NiObject* spline : splines) {
        // The cast is unchecked, so everything put in this list must derive from
        // NiBSplineInterpolator.
        static_cast<NiBSplineInterpolator*>(spline)->SetTimeRange(0.25f, 2);
    }
    WriteSeed(folder, "NiBSplineInterpolators_3", kCurrentIndex, WithoutHeader(Save(splines)));
}

// Writes the legacy-animation seeds of the NIF-stream fuzz target with this system's own
// writers when NIF_STREAM_CORPUS names a folder (a test that does nothing otherwise):
//   NIF_STREAM_CORPUS=fuzz/corpus/nif_stream build/tests/engine/animation/test_engine_animation
// Each seed is the fuzz target's mode byte, then a whole file or a body: scenes of
// 10.1.0.103 with look-at, roll and path controllers (converted after loading), the
// oldest keyframe root (a 4.0.0.2 body), and a current scene with path and look-at
// interpolators.

#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/LegacySceneBodies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The fuzz target reads a whole file for any mode byte past its version list; mode 1
// reads the body of a 4.0.0.2 file (whole files that old are refused by the header).
constexpr std::uint8_t kLegacyCorpusWholeFile = 9;
constexpr std::uint8_t kLegacyCorpus4_0_0_2 = 1;

// Writes one seed; the file must load, so the seed reaches past the header.
void LegacyCorpusWrite(const char* folder, const std::string& name,
                       const std::vector<std::uint8_t>& file,
                       std::uint8_t mode = kLegacyCorpusWholeFile) {
    std::unique_ptr<NiStream> check = mode == kLegacyCorpusWholeFile
                                          ? std::make_unique<NiStream>()
                                          : std::make_unique<VersionedStream>(NiStream::GetVersion(4, 0, 0, 2));
    EXPECT_TRUE(check->LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())))
        << name << ": " << check->GetLastErrorMessage();
    std::vector<std::uint8_t> seed{mode};
    seed.insert(seed.end(), file.begin(), file.end());
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

TEST_F(AnimationTest, WritesTheLegacyAnimationNifStreamSeeds) {
    const char* folder = std::getenv("NIF_STREAM_CORPUS");
    if (!folder) {
        GTEST_SKIP() << "NIF_STREAM_CORPUS not set";
    }
    const std::uint32_t old = NiStream::GetVersion(10, 1, 0, 103);
    // Look-at, keyframe and roll controllers on the eye.
    LegacyCorpusWrite(
        folder, "legacy_lookat_roll_10_1_0_103",
        WholeFile(old, LegacySceneObjects(
                           old, kLegacyFirstController,
                           {LegacyLookAtObject(old, 4),
                            {"NiKeyframeController", LegacyKeyframeBody(old, 5, kLegacyEye, 6).Bytes()},
                            LegacyRollObject(old, NiStream::NULL_LINKID, 7),
                            {"NiTransformData", LegacyTransformDataBody(old).Bytes()},
                            {"NiFloatData", LegacyFloatDataBody(old, 1.0f).Bytes()}})));
    // An animated keyframe controller, then a path controller.
    LegacyCorpusWrite(
        folder, "legacy_path_10_1_0_103",
        WholeFile(old, LegacySceneObjects(
                           old, kLegacyFirstController,
                           {{"NiKeyframeController", LegacyKeyframeBody(old, 4, kLegacyEye, 5).Bytes()},
                            LegacyPathObject(old, NiStream::NULL_LINKID, 6, 7),
                            {"NiTransformData", LegacyTransformDataBody(old).Bytes()},
                            {"NiPosData", LegacyPathDataBody(old).Bytes()},
                            {"NiFloatData", LegacyFloatDataBody(old, 1.0f).Bytes()}})));

    // The oldest keyframe root: text keys and a name string as extra data, one keyframe
    // controller.
    const std::uint32_t oldest = NiStream::GetVersion(4, 0, 0, 2);
    NifBytes helper = ObjectBody(oldest);
    helper.Str("walk").Link(1).Link(3);
    NifBytes keys = ObjectBody(oldest);
    keys.Link(2).U32(0).U32(1).F32(0.5f).Str("start");
    NifBytes label = ObjectBody(oldest);
    label.Link(NiStream::NULL_LINKID).U32(0).Str("Spine");
    NifBytes keyframe = ObjectBody(oldest);
    keyframe.Link(NiStream::NULL_LINKID).U16(0x0A).F32(1).F32(0).F32(0).F32(2).Link(0).Link(4);
    LegacyCorpusWrite(folder, "legacy_stream_helper_4_0_0_2",
                      BuildFileBody(oldest,
                                    {{"NiSequenceStreamHelper", helper.Bytes()},
                                     {"NiTextKeyExtraData", keys.Bytes()},
                                     {"NiStringExtraData", label.Bytes()},
                                     {"NiKeyframeController", keyframe.Bytes()},
                                     {"NiKeyframeData", LegacyTransformDataBody(oldest).Bytes()}},
                                    {0}),
                      kLegacyCorpus4_0_0_2);

    // The current layout: a path interpolator and a look-at interpolator in one scene.
    NiNodePtr root = new NiNode;
    root->SetName("Root");
    NiNodePtr eye = new NiNode;
    eye->SetName("Eye");
    NiNodePtr ball = new NiNode;
    ball->SetName("Ball");
    root->AttachChild(eye);
    root->AttachChild(ball);
    NiPosDataPtr points = new NiPosData;
    points->ReplaceKeys(KeyArrayOf({PosKey(0.0f, NiPoint3()), PosKey(0.5f, NiPoint3(2, 1, 0)),
                                    PosKey(1.0f, NiPoint3(4, 0, 1))}),
                        3, LINKEY);
    NiFloatDataPtr percent = new NiFloatData;
    percent->ReplaceKeys(KeyArrayOf({FloatKey(0.0f, 0.0f), FloatKey(2.0f, 1.0f)}), 2, LINKEY);
    NiPathInterpolatorPtr path = new NiPathInterpolator(points, percent);
    path->GetPath().SetFlags(0x003E); // open, curve frame, bank, constant velocity, follow
    path->GetPath().SetMaxBankAngle(0.5f);
    path->GetPath().SetSmoothing(0.2f);
    NiTransformControllerPtr moves = new NiTransformController(path);
    moves->SetTarget(ball);
    NiLookAtInterpolatorPtr look = new NiLookAtInterpolator(ball, NiLookAtInterpolator::X, true);
    look->SetRollInterpolator(new NiFloatInterpolator(percent));
    NiTransformControllerPtr turns = new NiTransformController(look);
    turns->SetTarget(eye);
    LegacyCorpusWrite(folder, "path_lookat_current", Save({root}));
}

} // namespace

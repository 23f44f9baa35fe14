// End to end: a model file and a KF file written by our writers are loaded from the data
// folder, the sequence is added to a controller manager on the model's root and played,
// and the nodes reach the keyed local transforms at sampled times (looping included);
// the file's text keys answer where the clip will be.

#include "engine/core/NiStream.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using KfPlaybackTest = ControllerTest;

constexpr float kKfHalfPi = 1.5707963f;

NiQuaternion KfPlaybackTurn(float angle) {
    NiQuaternion q;
    q.FromAngleAxis(angle, NiPoint3::UNIT_Z);
    return q;
}

void ExpectRotationAbout(const NiMatrix3& rotation, float angle, float tolerance) {
    NiMatrix3 expected;
    KfPlaybackTurn(angle).ToRotation(expected);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(rotation.GetEntry(row, column), expected.GetEntry(row, column), tolerance)
                << "angle " << angle << " at " << row << "," << column;
        }
    }
}

TEST_F(KfPlaybackTest, AModelFollowsItsKfFile) {
    TestDataRoot root("kf_playback");
    std::filesystem::create_directories(root.Root() / "Char");
    platform::PathResolver::Instance().ForgetListings();

    // The model: "Scene Root" > "Bip01" > "Arm", saved as a NIF file.
    {
        TestSkeleton skeleton;
        NiStream stream;
        stream.InsertObject(skeleton.m_spRoot);
        ASSERT_TRUE(stream.Save("Char/model.nif"));
    }
    // The clip: Bip01 rises and falls and turns a quarter; the arm grows.
    {
        KfWriter writer("wave");
        KfWriter::TransformChannel bip;
        bip.m_kObjectName = "Bip01";
        bip.m_kTranslations = {{0, NiPoint3(0, 0, 0)}, {1, NiPoint3(0, 0, 2)}, {2, NiPoint3(0, 0, 0)}};
        bip.m_kRotations = {{0, KfPlaybackTurn(0)}, {2, KfPlaybackTurn(kKfHalfPi)}};
        writer.AddChannel(bip);
        KfWriter::TransformChannel arm;
        arm.m_kObjectName = "Arm";
        arm.m_kScales = {{0, 1.0f}, {2, 3.0f}};
        writer.AddChannel(arm);
        writer.AddTextKey(0.0f, "start");
        writer.AddTextKey(0.5f, "footstep");
        writer.AddTextKey(2.0f, "end");
        ASSERT_TRUE(writer.Write("Char/wave.kf"));
    }

    NiStream model;
    ASSERT_TRUE(model.Load("char\\MODEL.nif"));
    NiNodePtr scene = NiDynamicCast<NiNode>(model.GetObjectAt(0));
    ASSERT_NE(scene, nullptr);
    NiControllerSequencePtr wave = NiControllerSequence::LoadFromFile("Char\\wave.kf");
    ASSERT_NE(wave, nullptr);
    NiControllerManagerPtr manager = new NiControllerManager(scene, false);
    ASSERT_TRUE(manager->AddSequence(wave));
    ASSERT_TRUE(wave->Activate(0, true, 1.0f, 0.0f, nullptr, false));

    auto* bip = static_cast<NiAVObject*>(scene->GetObjectByName("Bip01"));
    auto* arm = static_cast<NiAVObject*>(scene->GetObjectByName("Arm"));
    ASSERT_NE(bip, nullptr);
    ASSERT_NE(arm, nullptr);
    const NiPoint3 armAt = arm->GetTranslate(); // not animated

    struct Sample {
        float time;     // absolute
        float height;   // Bip01's z
        float angle;    // Bip01's turn about z
        float armScale;
    };
    const Sample samples[] = {
        {10.0f, 0.0f, 0.0f, 1.0f},
        {10.5f, 1.0f, kKfHalfPi / 4, 1.5f},
        {11.0f, 2.0f, kKfHalfPi / 2, 2.0f},
        {11.5f, 1.0f, kKfHalfPi * 3 / 4, 2.5f},
        {12.0f, 0.0f, kKfHalfPi, 3.0f}, // the end of the clip itself
        {12.5f, 1.0f, kKfHalfPi / 4, 1.5f}, // looped
    };
    for (const Sample& sample : samples) {
        scene->Update(sample.time);
        EXPECT_NEAR(bip->GetTranslate().z, sample.height, 1e-5f) << sample.time;
        EXPECT_NEAR(bip->GetTranslate().x, 0.0f, 1e-6f);
        // Linear rotation keys use the fast approximate slerp.
        ExpectRotationAbout(bip->GetRotate(), sample.angle, 2e-3f);
        EXPECT_NEAR(arm->GetScale(), sample.armScale, 1e-5f) << sample.time;
        EXPECT_EQ(arm->GetTranslate(), armAt);
        // World transforms follow in the same update.
        EXPECT_NEAR(arm->GetWorldScale(), sample.armScale, 1e-5f);
    }

    // The text keys, rounded to four decimals on loading, tell where the clip will be.
    EXPECT_FLOAT_EQ(wave->GetTextKeyTime("footstep"), 0.5f);
    EXPECT_FLOAT_EQ(wave->FindNextKeyTime("footstep", 12.75f), 14.5f);
    EXPECT_FLOAT_EQ(wave->FindNextKeyTime("end", 12.75f), 14.0f);
    EXPECT_EQ(wave->FindNextKeyTime("jump", 12.75f), NiControllerSequence::INVALID_TIME);
}

} // namespace

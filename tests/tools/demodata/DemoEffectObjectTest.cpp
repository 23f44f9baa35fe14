// The demo's effect object: its file loads with a particle system that emits, the sound
// cue the effect manager reads and the ground mark's "#Decal" node; its cue row and the
// hit-sound table are there.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <gtest/gtest.h>

namespace {

// Copies the effect file's bytes out of the demo file list, loads them from memory with the engine
// libraries running, then checks the scene by node name and by playing it. The cue and mark checks
// need only the loaded tree, while the particle check needs the updates before it.
TEST(DemoEffectObjectTest, TheEffectObjectCarriesParticlesACueAndAGroundMark) {
    std::vector<std::uint8_t> bytes;
    bool hitSounds = false;
    for (const DemoFile& file : DemoDataFiles()) {
        if (file.m_kPath == "ResEffect/DemoEffectObject.nif") {
            bytes = file.m_kBytes;
        }
        // Or-ing keeps the flag set once the sound has been met, whatever files follow it in the
        // list.
        hitSounds = hitSounds || file.m_kPath == "ResSound/DemoHit.wav";
    }
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(hitSounds);
    NiMainInit();
    NiAnimationInit();
    NiCollisionInit();
    NiGeometryInit();
    NiParticleInit();
    {
        // The stream lives in an inner block so that it is destroyed before the libraries shut
        // down.
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())))
            << stream.GetLastErrorMessage();
        auto* root = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(root, nullptr);
        NiAVObject* cues = root->GetObjectByName("AEEffNode");
        ASSERT_NE(cues, nullptr);
        // The cast gives null for another type, so the text keys must be the node's first extra
        // data.
        auto* keys = NiDynamicCast<NiTextKeyExtraData>(cues->GetExtraDataAt(0));
        ASSERT_NE(keys, nullptr);
        ASSERT_EQ(keys->GetNumKeys(), 1u);
        EXPECT_STREQ(keys->GetKeys()[0].GetText(), "AE00001");
        EXPECT_NE(root->GetObjectByName("#Decal"), nullptr);
        NiParticleSystem* system = FindParticleSystem(root);
        ASSERT_NE(system, nullptr);
        // Update takes the running time, not a step length: 1/30 s, 2/30 s and so on up to 60/30 =
        // 2 s.
        for (int step = 1; step <= 60; ++step) {
            root->Update(static_cast<float>(step) / 30.0f);
        }
        EXPECT_GT(system->GetPSysData()->GetActiveVertexCount(), 10);
    }
    NiParticleShutdown();
    NiGeometryShutdown();
    NiCollisionShutdown();
    NiAnimationShutdown();
    NiMainShutdown();
}

} // namespace

// The demo fountain file loads into a particle system with the modifiers of a fountain,
// and it plays: particles rise, age, fall onto the floor and die.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/core/RandomMath.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Loads the fountain from the demo file list, checks which modifiers its particle system holds,
// then plays it and looks at the live particles. The list of modifiers is checked before the first
// update, and the particle counts only after the last one.
TEST(DemoFountainTest, TheFountainFileLoadsAndPlays) {
    std::vector<std::uint8_t> bytes;
    for (const DemoFile& file : DemoDataFiles()) {
        if (file.m_kPath == "ResEffect/DemoFountain.nif") {
            bytes = file.m_kBytes;
        }
    }
    ASSERT_FALSE(bytes.empty());
    NiMainInit();
    NiAnimationInit();
    NiCollisionInit();
    NiGeometryInit();
    NiParticleInit();
    {
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())))
            << stream.GetLastErrorMessage();
        auto* root = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        NiParticleSystem* system = FindParticleSystem(root);
        ASSERT_NE(system, nullptr);
        // A set of type names makes the check blind to order and repeats, and further modifiers do
        // not fail it.
        std::set<std::string> kinds;
        for (const NiPSysModifierPtr& modifier : system->GetModifiers()) {
            kinds.insert(modifier->GetTypeObject()->GetName());
            if (auto* manager = NiDynamicCast<NiPSysColliderManager>(modifier.Get())) {
                // Runs only when a collider manager is met; a system without one is caught by the
                // name check below.
                ASSERT_NE(NiDynamicCast<NiPSysPlanarCollider>(manager->GetColliders()), nullptr);
            }
        }
        for (const char* kind :
             {"NiPSysAgeDeathModifier", "NiPSysGravityModifier", "NiPSysColorModifier",
              "NiPSysGrowFadeModifier", "NiPSysColliderManager", "NiPSysPositionModifier",
              "NiPSysBoundUpdateModifier"}) {
            EXPECT_TRUE(kinds.count(kind)) << kind;
        }
        // A fixed seed makes the random births repeat from run to run, so the count limits below
        // give a steady result.
        ProjectSeedRand(1);
        // 150 steps of 1/30 s play 5 s, over three times the 1.4 s of births alive at once, so the
        // count has levelled off by the end.
        for (int step = 1; step <= 150; ++step) {
            root->Update(static_cast<float>(step) / 30.0f);
        }
        // Births and deaths balance: about 1.4 s of births live at once, none below the
        // floor.
        NiPSysData& data = *system->GetPSysData();
        // With 1.4 s of births alive, the two limits allow roughly 57 to 114 births a second (80 /
        // 1.4 and 160 / 1.4).
        EXPECT_GT(data.GetActiveVertexCount(), 80);
        EXPECT_LT(data.GetActiveVertexCount(), 160);
        // Only the active count bounds the loop, so entries past the live particles are not
        // judged.
        for (std::uint16_t i = 0; i < data.GetActiveVertexCount(); ++i) {
            EXPECT_GT(data.GetVertices()[i].z, -0.85f);
        }
    }
    // Libraries close in the reverse order of their start, after the block above has released the
    // stream.
    NiParticleShutdown();
    NiGeometryShutdown();
    NiCollisionShutdown();
    NiAnimationShutdown();
    NiMainShutdown();
}

} // namespace

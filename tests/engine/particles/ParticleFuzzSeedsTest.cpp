// The particle seeds of the NIF-stream fuzz target, made by the particle-scene writer
// (whole files) and by hand for the older layouts (a leading byte choosing the version).
// Each must load as the fuzz target loads it. With PARTICLE_FUZZ_SEED_DIR set the seeds
// are written there (fuzz/corpus/nif_stream).

#include "tests/engine/particles/ParticleTestSupport.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <cstdlib>
#include <fstream>

namespace {

// Positions in the fuzz target's version table; a byte past the table reads a whole file.
constexpr std::uint8_t kVersion10_0_1_1 = 6;
constexpr std::uint8_t kWholeFile = 0xFF;

// The first byte of m_kBytes selects how the rest is read: as a whole file or as a body of a given
// version. The name doubles as the file name when the seeds are written out.
struct Seed {
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
};

// Keeps no state of its own. The static helpers build the whole list of seeds, and the test then
// loads them one after the other.
class ParticleFuzzSeedsTest : public ParticleTest {
protected:
    // Writes the scene as a complete file and puts kWholeFile in front of it. A failed write is
    // reported as a test failure, but a seed is still returned, so the remaining seeds are built
    // and checked too.
    static Seed FromDesc(const std::string& name, const ParticleSceneDesc& desc) {
        std::vector<std::uint8_t> file;
        std::string error;
        EXPECT_TRUE(WriteParticleSceneNif(desc, file, error)) << error;
        Seed seed{name, {kWholeFile}};
        seed.m_kBytes.insert(seed.m_kBytes.end(), file.begin(), file.end());
        return seed;
    }

    // Five seeds come from scene descriptions and two from hand-written bytes. Each block has its
    // own description, so a setting made for one seed cannot carry over into the next.
    static std::vector<Seed> MakeSeeds() {
        std::vector<Seed> seeds;
        {
            ParticleSceneDesc desc;
            desc.m_usMaxParticles = 8;
            seeds.push_back(FromDesc("particles_box", desc));
        }
        {
            ParticleSceneDesc desc;
            desc.m_usMaxParticles = 8;
            desc.m_eVolume = ParticleSceneDesc::SPHERE;
            desc.m_bMeshParticles = true;
            // Two pools of two make four places, fewer than the limit of eight particles set
            // above.
            desc.m_uiPoolCount = 2;
            desc.m_uiPoolSize = 2;
            // Activity goes on at 0, off at 1 and on again at 2, all inside the span from 0 to 3
            // that the birth-rate keys cover.
            desc.m_kActiveKeys = {{0.0f, true}, {1.0f, false}, {2.0f, true}};
            desc.m_kBirthRateKeys = {{0.0f, 2.0f}, {3.0f, 6.0f}};
            desc.m_bLoop = true;
            seeds.push_back(FromDesc("particles_mesh_keyed", desc));
        }
        {
            ParticleSceneDesc desc;
            desc.m_usMaxParticles = 4;
            desc.m_eVolume = ParticleSceneDesc::CYLINDER;
            desc.m_bWorldSpace = false;
            desc.m_bEmitterObject = false;
            desc.m_bEveryController = true;
            seeds.push_back(FromDesc("particles_every_controller", desc));
        }
        {
            // A fountain: ageing with spawning, gravity, colours, grow-fade, a floor,
            // motion and a bound update.
            ParticleSceneDesc desc;
            desc.m_usMaxParticles = 16;
            desc.m_fSpeed = 3.0f;
            desc.m_fDeclinationVar = 0.3f;
            desc.m_fLifeSpan = 1.0f;
            desc.m_bAgeDeath = true;
            desc.m_bSpawnOnDeath = true;
            desc.m_fGravity = 2.0f;
            desc.m_kColorKeys = {{0.0f, NiColorA(1, 1, 1, 1)}, {1.0f, NiColorA(0, 0, 1, 0)}};
            desc.m_fGrowTime = 0.25f;
            desc.m_fFadeTime = 0.25f;
            desc.m_bFloor = true;
            desc.m_fFloorZ = -0.5f;
            desc.m_bMove = true;
            desc.m_bBoundUpdate = true;
            desc.m_sUpdateSkip = -1;
            seeds.push_back(FromDesc("particles_fountain", desc));
        }
        {
            // One modifier of every kind, mesh particles, a reset-on-loop controller.
            ParticleSceneDesc desc;
            desc.m_usMaxParticles = 8;
            desc.m_bMeshParticles = true;
            desc.m_bAgeDeath = true;
            desc.m_bEveryModifier = true;
            desc.m_bEveryController = true;
            desc.m_fSpeed = 1.0f;
            desc.m_fLifeSpan = 0.75f;
            seeds.push_back(FromDesc("particles_every_modifier", desc));
        }
        {
            // The older gravity (no turbulence), rotation (one speed) and sphere (no
            // radius) layouts.
            const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 1);
            // The bytes must follow the exact read order of this version. Both modifiers here
            // begin with the same base: a zero, the name, the order value, a null link and one
            // byte.
            NifBytes gravity;
            gravity.U32(0).Str("G").U32(2).Link(NiStream::NULL_LINKID).U8(1);
            gravity.Link(NiStream::NULL_LINKID).F32(0).F32(0).F32(-1).F32(0).F32(1).U32(0);
            NifBytes rotation;
            rotation.U32(0).Str("R").U32(3).Link(NiStream::NULL_LINKID).U8(1);
            rotation.F32(1.5f).U8(1).F32(1).F32(0).F32(0);
            // Unlike the two modifiers, this record has no name and no order value after its
            // leading zero.
            NifBytes sphere;
            sphere.U32(0).F32(0.5f).U8(0).U8(1).Link(NiStream::NULL_LINKID);
            sphere.Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
            sphere.Link(NiStream::NULL_LINKID);
            // None of the three objects links to another, so each has to be listed as a root: 0, 1
            // and 2.
            const std::vector<std::uint8_t> body =
                BuildFileBody(version,
                              {{"NiPSysGravityModifier", gravity.Bytes()},
                               {"NiPSysRotationModifier", rotation.Bytes()},
                               {"NiPSysSphericalCollider", sphere.Bytes()}},
                              {0, 1, 2});
            Seed seed{"particles_old_modifiers", {kVersion10_0_1_1}};
            seed.m_kBytes.insert(seed.m_kBytes.end(), body.begin(), body.end());
            seeds.push_back(seed);
        }
        {
            // An old emitter controller with its key data, and an old box emitter.
            const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 1);
            NifBytes controller;
            controller.U32(0).Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2);
            // Files of exactly this version say whether the controller plays backwards.
            controller.Link(NiStream::NULL_LINKID).U8(0).Str("E").Link(1);
            NifBytes data;
            // Two float keys with the key type 1 in front: value 1 at time 0 and value 5 at time
            // 2.
            data.U32(0).U32(2).U32(1).F32(0).F32(1).F32(2).F32(5);
            // The second list has a count but no key type. Its two keys are a time and one byte
            // each: 0 at time 0 and 1 at time 1.
            data.U32(2).F32(0).U8(0).F32(1).U8(1);
            NifBytes box;
            // Carries the same name, E, that the controller above refers to.
            box.U32(0).Str("E").U32(3).Link(NiStream::NULL_LINKID).U8(1);
            box.F32(1).F32(0.5f).F32(0.25f).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(1);
            box.F32(2).F32(3).F32(0.5f).Link(NiStream::NULL_LINKID).F32(4).F32(5).F32(6);
            // The key data is object 1 and is reached through the controller's last link, so only
            // the controller, 0, and the emitter, 2, are roots.
            const std::vector<std::uint8_t> body =
                BuildFileBody(version,
                              {{"NiPSysEmitterCtlr", controller.Bytes()},
                               {"NiPSysEmitterCtlrData", data.Bytes()},
                               {"NiPSysBoxEmitter", box.Bytes()}},
                              {0, 2});
            Seed seed{"particles_old_controller", {kVersion10_0_1_1}};
            seed.m_kBytes.insert(seed.m_kBytes.end(), body.begin(), body.end());
            seeds.push_back(seed);
        }
        return seeds;
    }
};

TEST_F(ParticleFuzzSeedsTest, SeedsLoadAsTheFuzzTargetReadsThem) {
    // Null when the variable is not set; the seeds are then loaded but not written.
    const char* dir = std::getenv("PARTICLE_FUZZ_SEED_DIR");
    for (const Seed& seed : MakeSeeds()) {
        SCOPED_TRACE(seed.m_kName);
        // The selector byte belongs to the fuzz target and not to the NIF data, so loading starts
        // one byte in and the size is one less.
        const auto* body = seed.m_kBytes.data() + 1;
        const auto size = static_cast<unsigned int>(seed.m_kBytes.size() - 1);
        if (seed.m_kBytes[0] == kWholeFile) {
            NiStream stream;
            EXPECT_TRUE(stream.LoadFromMemory(body, size)) << stream.GetLastErrorMessage();
        } else {
            // Both hand-written seeds are bodies of version 10.0.1.1. A seed for another version
            // would need its own case here, because the selector's value is not looked up.
            VersionedStream stream(NiStream::GetVersion(10, 0, 1, 1));
            EXPECT_TRUE(stream.LoadFromMemory(body, size)) << stream.GetLastErrorMessage();
        }
        if (dir) {
            // Writes the selector byte too, since the fuzz target reads it first. The directory
            // has to exist already, as ofstream does not create one, and a file of the same name
            // is replaced.
            std::ofstream out(std::string(dir) + "/" + seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
        }
    }
}

} // namespace

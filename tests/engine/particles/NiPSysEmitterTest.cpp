// Emitters: the order and rounding of their random draws, what they skip and where they
// stop, and the frame their particles are born in.

#include "engine/core/NiNode.h"
#include "engine/core/RandomMath.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "tests/engine/particles/ParticleTestSupport.h"

#include <cmath>

namespace {

// Calls a box emitter's EmitParticles directly and checks the particles it writes, then does the
// same for sphere and cylinder emitters. Each call takes the emission time, a count and one age
// per particle, and fills the slots behind the live particles. The fixture's system has eight
// slots with none live, and a watcher modifier in it records which slots were prepared. Placement
// depends on world transforms, so the scene has to be updated after nodes are attached or moved
// and before anything is emitted.
class NiPSysEmitterTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        m_spRoot = new NiNode;
        m_spSystem = MakeSystem(8, 0);
        m_spRoot->AttachChild(m_spSystem);
        m_spEmitter = new NiPSysBoxEmitter;
        m_spEmitter->SetName("box");
        m_spEmitter->SetLifeSpan(10.0f);
        m_spEmitter->SetSpeed(2.0f);
        m_spSystem->AddModifier(m_spEmitter);
        m_spWatcher = new TestModifier("watcher", 1);
        m_spSystem->AddModifier(m_spWatcher);
        // Brings the world transforms up to date before a test emits.
        m_spRoot->Update(0.0f);
    }
    void TearDown() override {
        // The parts are released before the root, and all of them before the base class tears
        // down.
        m_spWatcher = nullptr;
        m_spEmitter = nullptr;
        m_spSystem = nullptr;
        m_spRoot = nullptr;
        ParticleTest::TearDown();
    }
    NiPSysData& Data() { return *m_spSystem->GetPSysData(); }

    NiNodePtr m_spRoot;
    NiParticleSystemPtr m_spSystem;
    NiPSysBoxEmitterPtr m_spEmitter;
    TestModifierPtr m_spWatcher;
};

// Maps 0 to 0 and 32767 to 1, both ends included. The outer cast rounds the quotient to float even
// where the compiler works with more precision, which exact comparisons need.
float Unit(std::int32_t r) {
    return static_cast<float>(static_cast<float>(r) / 32767.0f);
}

TEST_F(NiPSysEmitterTest, DrawsFollowTheirOrderForAFixedSeed) {
    // Each variance and each box side is non-zero, so every one of the eight draws leaves its mark
    // on the particle.
    m_spEmitter->SetLifeSpanVar(2.0f);
    m_spEmitter->SetSpeedVar(1.0f);
    m_spEmitter->SetDeclination(0.5f);
    m_spEmitter->SetDeclinationVar(0.25f);
    m_spEmitter->SetPlanarAngle(1.0f);
    m_spEmitter->SetPlanarAngleVar(0.5f);
    m_spEmitter->SetInitialRadius(1.0f);
    m_spEmitter->SetRadiusVar(0.5f);
    m_spEmitter->SetWidth(4.0f);
    m_spEmitter->SetHeight(2.0f);
    m_spEmitter->SetDepth(1.0f);

    ProjectSeedRand(7);
    // The draws are stored first, so the order in which the expressions below use them has no
    // effect on which value is which.
    std::int32_t r[8];
    for (std::int32_t& value : r) {
        value = ProjectRand();
    }
    // The same draws, in the emitter's order: life span, speed, declination, planar
    // angle, the box's three, radius.
    const float life = (Unit(r[0]) - 0.5f) * 2.0f + 10.0f;
    // Life span and speed spread by half their variance to each side: speed runs from 1.5 to 2.5.
    // For the life span, draw 61 gives (0.00186 - 0.5) * 2 + 10 = 9.0037.
    const float speed = (Unit(r[1]) - 0.5f) * 1.0f + 2.0f;
    // The angles and the radius spread by the whole variance to each side, so the declination runs
    // from 0.25 to 0.75.
    const float declination = (Unit(r[2]) * 2.0f - 1.0f) * 0.25f + 0.5f;
    const float planar = (Unit(r[3]) * 2.0f - 1.0f) * 0.5f + 1.0f;
    // The box draws depth first, then height, then width, so x uses the last of its three draws.
    // With 30152 that is (0.9202 - 0.5) * 4 = 1.681.
    const NiPoint3 position((Unit(r[6]) - 0.5f) * 4.0f, (Unit(r[5]) - 0.5f) * 2.0f,
                            (Unit(r[4]) - 0.5f) * 1.0f);
    const float radius = (Unit(r[7]) * 2.0f - 1.0f) * 0.5f + 1.0f;

    // The same seed again, so the emitter meets the same eight values.
    ProjectSeedRand(7);
    const float age = 0.25f;
    m_spEmitter->EmitParticles(3.0f, 1, &age);
    ASSERT_EQ(Data().GetNumAddedParticles(), 1);
    const ParticleRecord& record = Data().GetParticleInfo()[0];
    EXPECT_FLOAT_EQ(record.m_fLifeSpan, life);
    // Declination tilts the direction away from z and the planar angle turns it about z; the
    // result is a unit vector times the speed.
    EXPECT_FLOAT_EQ(record.m_kVelocity.x, std::cos(planar) * std::sin(declination) * speed);
    EXPECT_FLOAT_EQ(record.m_kVelocity.y, std::sin(planar) * std::sin(declination) * speed);
    EXPECT_FLOAT_EQ(record.m_kVelocity.z, std::cos(declination) * speed);
    EXPECT_FLOAT_EQ(Data().GetVertices()[0].x, position.x);
    EXPECT_FLOAT_EQ(Data().GetVertices()[0].y, position.y);
    EXPECT_FLOAT_EQ(Data().GetVertices()[0].z, position.z);
    EXPECT_FLOAT_EQ(Data().GetRadii()[0], radius);
    EXPECT_EQ(Data().GetColors()[0], NiColorA(1, 1, 1, 1));
    EXPECT_EQ(Data().GetSizes()[0], 1.0f);
    EXPECT_EQ(record.m_fAge, 0.25f);
    EXPECT_EQ(record.m_usGeneration, 0);
    // The birth time lies the age before the emission.
    EXPECT_EQ(record.m_fLastUpdate, 2.75f);
    // The other modifiers were told of the new particle once, with its slot.
    EXPECT_EQ(m_spWatcher->m_kPrepared, (std::vector<std::uint16_t>{0}));
    // The same particle as a table for seed 7 (draws 61, 17422, 15215, 7040, 15521, 6516,
    // 30152, 11794), so a change of generator or of draw order shows.
    EXPECT_EQ((std::vector<std::int32_t>(r, r + 8)),
              (std::vector<std::int32_t>{61, 17422, 15215, 7040, 15521, 6516, 30152, 11794}));
    const float table[] = {9.00372314f, 0.711466789f,  0.617551565f,   1.80006206f,
                           1.68077636f, -0.602282763f, -0.0263222158f, 0.859935284f};
    const float drawn[] = {record.m_fLifeSpan,        record.m_kVelocity.x,
                           record.m_kVelocity.y,      record.m_kVelocity.z,
                           Data().GetVertices()[0].x, Data().GetVertices()[0].y,
                           Data().GetVertices()[0].z, Data().GetRadii()[0]};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(drawn[i], table[i]) << "value " << i;
    }
    // Eight values and no more were drawn.
    ProjectSeedRand(7);
    for (int i = 0; i < 8; ++i) {
        ProjectRand();
    }
    // The ninth value after the seed, which must come next if the emitter has taken eight.
    const std::int32_t next = ProjectRand();
    ProjectSeedRand(7);
    // The first particle fills slot 0 of eight, so there is still room and this emission draws in
    // full.
    m_spEmitter->EmitParticles(3.0f, 1, &age);
    EXPECT_EQ(ProjectRand(), next);
}

TEST_F(NiPSysEmitterTest, AParticleOlderThanItsLifeIsSkippedAndOneAsOldAsItIsNot) {
    m_spEmitter->SetLifeSpan(1.0f);
    // With a life span of 1, an age of exactly 1 is kept and 1.5 is dropped.
    const float ages[] = {1.0f, 1.5f};
    m_spEmitter->EmitParticles(2.0f, 2, ages);
    EXPECT_EQ(Data().GetNumAddedParticles(), 1);
    EXPECT_EQ(Data().GetParticleInfo()[0].m_fAge, 1.0f);
}

TEST_F(NiPSysEmitterTest, AFullDataStopsTheEmission) {
    // Six of eight slots are taken, so two of the five particles fit.
    Data().SetActiveVertexCount(6);
    const float ages[5] = {};
    m_spEmitter->EmitParticles(1.0f, 5, ages);
    EXPECT_EQ(Data().GetNumAddedParticles(), 2);
    // New particles go right behind the live ones, and the three without a slot are never
    // prepared.
    EXPECT_EQ(m_spWatcher->m_kPrepared, (std::vector<std::uint16_t>{6, 7}));
}

TEST_F(NiPSysEmitterTest, NoDeclinationEmitsAlongTheEmittersZ) {
    NiNodePtr place = new NiNode;
    m_spRoot->AttachChild(place);
    m_spEmitter->SetEmitterObject(place);
    // Gives the newly attached node its world transform.
    m_spRoot->Update(0.0f);
    const float age = 0.0f;
    m_spEmitter->EmitParticles(1.0f, 1, &age);
    // The node is not rotated, so its z is the system's z. With both angles at 0 the velocity is
    // exactly the speed along it, which allows an exact comparison.
    EXPECT_EQ(Data().GetParticleInfo()[0].m_kVelocity, NiPoint3(0.0f, 0.0f, 2.0f));
}

TEST_F(NiPSysEmitterTest, TheEmitterObjectPlacesTheVolumeInTheSystemsFrame) {
    // A local-space system moved to x = 10.
    NiParticleSystemPtr local = MakeSystem(8, 0, false);
    // The offset lets a result in the local frame be told from one in the world frame.
    local->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    m_spRoot->AttachChild(local);
    NiPSysBoxEmitterPtr emitter = new NiPSysBoxEmitter;
    emitter->SetLifeSpan(1.0f);
    local->AddModifier(emitter);
    NiNodePtr place = new NiNode;
    place->SetTranslate(NiPoint3(12.0f, 3.0f, 0.0f));
    m_spRoot->AttachChild(place);
    // Needed before emitting, because both the system's and the node's world places enter the
    // result.
    m_spRoot->Update(0.0f);

    const float age = 0.0f;
    // Without an emitter object the volume sits at the system's own origin; a box of
    // size 0 emits at that origin.
    emitter->EmitParticles(1.0f, 1, &age);
    EXPECT_EQ(local->GetPSysData()->GetVertices()[0], NiPoint3(0.0f, 0.0f, 0.0f));
    emitter->SetEmitterObject(place);
    emitter->EmitParticles(1.0f, 1, &age);
    // World place less the system's own: (12, 3, 0) - (10, 0, 0). It is slot 1, since the first
    // emission took slot 0.
    EXPECT_EQ(local->GetPSysData()->GetVertices()[1], NiPoint3(2.0f, 3.0f, 0.0f));
    // A world-space system gets the object's world place.
    m_spEmitter->SetEmitterObject(place);
    m_spEmitter->SetWidth(0.0f);
    m_spEmitter->EmitParticles(1.0f, 1, &age);
    // The fixture's system keeps its particles in world space, so nothing is subtracted.
    EXPECT_EQ(Data().GetVertices()[0], NiPoint3(12.0f, 3.0f, 0.0f));
}

TEST_F(NiPSysEmitterTest, SpheresAndCylindersStayInsideTheirVolumes) {
    NiPSysSphereEmitterPtr sphere = new NiPSysSphereEmitter;
    sphere->SetRadius(2.0f);
    sphere->SetLifeSpan(1.0f);
    NiPSysCylinderEmitterPtr cylinder = new NiPSysCylinderEmitter;
    cylinder->SetRadius(1.0f);
    cylinder->SetHeight(4.0f);
    cylinder->SetLifeSpan(1.0f);
    NiParticleSystemPtr spheres = MakeSystem(64, 0);
    NiParticleSystemPtr cylinders = MakeSystem(64, 0);
    spheres->AddModifier(sphere);
    cylinders->AddModifier(cylinder);
    // EmitParticles is given a count of 64 and reads its ages through a bare pointer, so the
    // vector must hold one age for each particle.
    const std::vector<float> ages(64, 0.0f);
    sphere->EmitParticles(1.0f, 64, ages.data());
    cylinder->EmitParticles(1.0f, 64, ages.data());
    for (int i = 0; i < 64; ++i) {
        const NiPoint3 s = spheres->GetPSysData()->GetVertices()[i];
        // The slack allows for rounding at the very surface.
        EXPECT_LE(s.Length(), 2.0f + 1e-5f);
        const NiPoint3 c = cylinders->GetPSysData()->GetVertices()[i];
        // The cylinder's axis is z: the radius limits x and y together.
        EXPECT_LE(std::sqrt(c.x * c.x + c.y * c.y), 1.0f + 1e-5f);
        // The height of 4 is centred on the origin, 2 to each side.
        EXPECT_LE(std::fabs(c.z), 2.0f);
    }
}

} // namespace

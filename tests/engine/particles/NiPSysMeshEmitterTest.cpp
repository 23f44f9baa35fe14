// The mesh emitter: vertices, face and edge centres, lines, the velocity types, a skinned
// mesh, and emitting without a mesh.

#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

constexpr float kSpeed = 4.0f;

class NiPSysMeshEmitterTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        m_spSystem = MakeSystem(8, 0);
        m_spEmitter = new NiPSysMeshEmitter;
        m_spEmitter->SetName("mesh emitter");
        m_spEmitter->SetLifeSpan(5.0f);
        m_spEmitter->SetSpeed(kSpeed);
        m_spSystem->AddModifier(m_spEmitter);
    }
    void TearDown() override {
        m_spSystem = nullptr;
        m_spEmitter = nullptr;
        ParticleTest::TearDown();
    }
    // The triangle (0,0,0), (3,0,0), (0,3,0), facing +z when asked.
    static NiPointer<NiTriShape> Triangle(bool normals) {
        auto* positions = new NiPoint3[3]{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
        auto* faces = normals ? new NiPoint3[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}} : nullptr;
        auto* list = new std::uint16_t[3]{0, 1, 2};
        return new NiTriShape(
            new NiTriShapeData(3, positions, faces, nullptr, nullptr, 0, 0, 1, list));
    }
    // Emits one particle; its place and velocity.
    std::pair<NiPoint3, NiPoint3> EmitOne() {
        NiPSysData& data = *m_spSystem->GetPSysData();
        const float ages[] = {0.0f};
        m_spEmitter->EmitParticles(1.0f, 1, ages);
        data.FoldInAddedParticles();
        const std::uint16_t slot = static_cast<std::uint16_t>(data.GetActiveVertexCount() - 1);
        return {data.GetVertices()[slot], data.GetParticleInfo()[slot].m_kVelocity};
    }

    NiParticleSystemPtr m_spSystem;
    NiPointer<NiPSysMeshEmitter> m_spEmitter;
};

TEST_F(NiPSysMeshEmitterTest, FaceCentresAndLineEdgesAreWhereTheRulesPutThem) {
    NiPointer<NiTriShape> triangle = Triangle(true);
    m_spEmitter->AddGeometryEmitter(triangle);
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    ExpectNear(EmitOne().first, NiPoint3(1, 1, 0));
    // The emitter keeps the arrays it reads after upload.
    EXPECT_EQ(triangle->GetModelData()->GetKeepFlags() & NiGeometryData::KEEP_FOR_COLLISION,
              NiGeometryData::KEEP_FOR_COLLISION);
    // A random point of the face stays on it.
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    for (int i = 0; i < 4; ++i) {
        const NiPoint3 place = EmitOne().first;
        EXPECT_GE(place.x, 0.0f);
        EXPECT_GE(place.y, 0.0f);
        EXPECT_LE(place.x + place.y, 3.0f + 1e-5f);
    }

    // Lines have only edges: the face rule takes an edge too.
    auto* ends = new NiPoint3[2]{{0, 0, 0}, {2, 0, 0}};
    NiPointer<NiLines> line = new NiLines(new NiLinesData(2, ends, nullptr, nullptr, 0, nullptr));
    NiPointer<NiPSysMeshEmitter> lines = new NiPSysMeshEmitter;
    m_spEmitter = lines;
    m_spSystem = MakeSystem(8, 0);
    m_spSystem->AddModifier(lines);
    lines->SetLifeSpan(5.0f);
    lines->AddGeometryEmitter(line);
    for (std::uint32_t type : {NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER,
                               NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER}) {
        lines->SetEmissionType(type);
        ExpectNear(EmitOne().first, NiPoint3(1, 0, 0));
    }
}

TEST_F(NiPSysMeshEmitterTest, VelocityTypesAndTheMeshesPlace) {
    NiPointer<NiTriShape> triangle = Triangle(true);
    NiTransform place;
    place.m_kTranslate = NiPoint3(10, 0, 0);
    triangle->SetWorldTransform(place);
    m_spEmitter->AddGeometryEmitter(triangle);
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    // Normals: the drawn speed along the face's normal.
    m_spEmitter->SetDeclination(1.5707964f);
    auto [position, velocity] = EmitOne();
    ExpectNear(position, NiPoint3(11, 1, 0));
    ExpectNear(velocity, NiPoint3(0, 0, kSpeed));
    // Direction and random draw a speed of their own.
    m_spEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    m_spEmitter->SetEmissionAxis(NiPoint3(0, 2, 0));
    ExpectNear(EmitOne().second, NiPoint3(0, kSpeed, 0));
    m_spEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM);
    EXPECT_NEAR(EmitOne().second.Length(), kSpeed, 1e-4f);

    // Without normals the emitter's own direction stays (turned into the system).
    NiPointer<NiTriShape> bare = Triangle(false);
    NiPointer<NiPSysMeshEmitter> plain = new NiPSysMeshEmitter;
    m_spSystem = MakeSystem(8, 0);
    m_spSystem->AddModifier(plain);
    m_spEmitter = plain;
    plain->SetLifeSpan(5.0f);
    plain->SetSpeed(kSpeed);
    plain->SetDeclination(1.5707964f);
    plain->AddGeometryEmitter(bare);
    ExpectNear(EmitOne().second, NiPoint3(kSpeed, 0, 0), 1e-4f);
}

TEST_F(NiPSysMeshEmitterTest, ASkinnedMeshEmitsFromWhereItsBoneHasMovedIt) {
    NiPointer<NiTriShape> triangle = Triangle(true);
    NiNodePtr root = new NiNode;
    NiNodePtr bone = new NiNode;
    std::vector<NiSkinData::BoneData> bones(1);
    bones[0].SetWeights({{0, 1.0f}, {1, 1.0f}, {2, 1.0f}});
    NiSkinDataPtr skinData = new NiSkinData(NiTransform(), std::move(bones));
    triangle->SetSkinInstance(new NiSkinInstance(skinData, root, {bone}));
    m_spEmitter->AddGeometryEmitter(triangle);
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    ExpectNear(EmitOne().first, NiPoint3(1, 1, 0));
    bone->SetWorldTransform(Placed(NiPoint3(0, 0, 5)));
    ExpectNear(EmitOne().first, NiPoint3(1, 1, 5));
    // The vertex rule follows the bone too.
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES);
    EXPECT_EQ(EmitOne().first.z, 5.0f);
}

// Decision: with nothing to emit from, a particle starts at the system's origin.
TEST_F(NiPSysMeshEmitterTest, WithoutAUsableMeshParticlesStartAtTheSystemsOrigin) {
    NiPSysData& data = *m_spSystem->GetPSysData();
    for (std::uint16_t i = 0; i < 8; ++i) {
        data.GetVertices()[i] = NiPoint3(7, 7, 7);
    }
    EXPECT_EQ(EmitOne().first, NiPoint3());
    // A mesh without vertices is no better.
    m_spEmitter->AddGeometryEmitter(new NiTriShape(
        new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)));
    EXPECT_EQ(EmitOne().first, NiPoint3());
}

TEST_F(NiPSysMeshEmitterTest, MeshesSurviveARoundTripAndACloneWithTheirScene) {
    NiNodePtr root = new NiNode;
    NiPointer<NiTriShape> triangle = Triangle(true);
    triangle->SetName("surface");
    root->AttachChild(triangle);
    root->AttachChild(m_spSystem);
    m_spEmitter->AddGeometryEmitter(triangle);
    m_spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
    m_spEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    NiObjectPtr loaded = RoundTrip(root);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(root));

    NiNodePtr copy = NiDynamicCast<NiNode>(root->Clone());
    auto* system = FindParticleSystem(copy);
    ASSERT_NE(system, nullptr);
    auto* emitter = NiDynamicCast<NiPSysMeshEmitter>(system->GetModifierByName("mesh emitter"));
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->GetGeometryEmitterCount(), 1u);
    EXPECT_EQ(emitter->GetGeometryEmitter(0), copy->GetAt(0));
    EXPECT_EQ(emitter->GetEmissionType(), NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
}

} // namespace

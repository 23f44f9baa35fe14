// Lines, particles and mesh particles, additional vertex streams, the screen-element
// pool, screen polygons and the screen-space camera.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiGeometryGroupManager.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiScreenSpaceCamera.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <cstring>

namespace {

// The helpers serve the particle tests and the saving test; the other tests build their own small
// objects. Results are held in smart pointers, since MakeParticles returns a plain pointer to a
// new object.
class GeometryKindsTest : public GeometryTest {
protected:
    static NiParticlesData* MakeParticles(std::uint16_t count) {
        auto* data = new NiParticlesData;
        auto* positions = new NiPoint3[count];
        auto* radii = new float[count];
        for (std::uint16_t i = 0; i < count; ++i) {
            // Position and radius both carry the particle's index, so a test can tell which
            // particle ended up in a slot: index 3 has x = 3 and radius 3.5.
            positions[i] = NiPoint3(float(i), 0, 0);
            radii[i] = float(i) + 0.5f;
        }
        data->ReplaceArrays(count, positions, nullptr, nullptr, nullptr, 0, 0);
        data->ReplaceRadii(radii);
        // Comes after ReplaceArrays because the active count is capped at the number of vertices
        // the arrays hold.
        data->SetActiveVertexCount(count);
        return data;
    }
    // Where `bytes` occurs in `haystack`, or npos.
    static std::size_t Find(const std::vector<std::uint8_t>& haystack, const NifBytes& bytes) {
        const auto& needle = bytes.Bytes();
        auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
        // A vector has no npos of its own, so the string constant stands for "not found" and
        // callers compare against it.
        return it == haystack.end() ? std::string::npos : std::size_t(it - haystack.begin());
    }
};

// Active particles stay packed at the front of the arrays. Removing one therefore copies the last
// active one over it instead of shifting the rest, which means that particle order is not
// preserved.
TEST_F(GeometryKindsTest, RemovingAParticleMovesTheLastActiveOneIntoItsSlot) {
    NiParticlesDataPtr data = MakeParticles(4);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
    // Asking for more than the four existing vertices is capped to 4.
    data->SetActiveVertexCount(9);
    EXPECT_EQ(data->GetActiveVertexCount(), 4);
    data->RemoveParticle(1);
    EXPECT_EQ(data->GetActiveVertexCount(), 3);
    // Slot 1 now holds former particle 3, and its radius moved along with its position. An array
    // left out of the move would pair one particle's position with another's radius.
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(3, 0, 0));
    EXPECT_EQ(data->GetRadii()[1], 3.5f);
    data->RemoveParticle(2); // the last active one: only the count drops
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    // Slot 2 is beyond the active count now, but the array has not shrunk, so the old value can
    // still be read.
    EXPECT_EQ(data->GetVertices()[2], NiPoint3(2, 0, 0));
}

TEST_F(GeometryKindsTest, ParticlesAlwaysDrawVolatileAndThroughThePointOperation) {
    NiPointer<GeometryRenderer> renderer = new GeometryRenderer;
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, renderer);
    NiParticlesPtr particles = new NiParticles(MakeParticles(2));
    particles->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    // Two ways of asking for another consistency, directly on the data and through the geometry,
    // must both leave it VOLATILE, since particle data is expected to change from frame to frame.
    particles->SetDefaultConsistency(false);
    EXPECT_EQ(particles->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    NiLinesPtr lines =
        new NiLines(new NiLinesData(2, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}}), nullptr, nullptr,
                                    0, NewArray<std::uint8_t>({1, 0})));
    // Drawing happens inside a frame and with a render target group in use; the two are closed in
    // reverse order afterwards.
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(group, 0));
    particles->RenderImmediate(renderer);
    lines->RenderImmediate(renderer);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    // The test renderer records the geometry it was given, in drawing order.
    EXPECT_EQ(renderer->m_kDrawn, (std::vector<const void*>{particles.Get(), lines.Get()}));
    // Two objects were drawn but the point operation ran once, for the particles; the lines took
    // another path.
    EXPECT_EQ(renderer->Count("DoRenderPoints"), 1);
    group = nullptr;
}

// Shapes receive the complete effect state, while lines under a projected shadow get a reduced one
// that keeps the light and drops the texture effects.
TEST_F(GeometryKindsTest, LinesAndParticlesKeepOnlyTheLightsOfAShadowedState) {
    NiNodePtr root = new NiNode;
    NiLinesPtr lines = new NiLines(new NiLinesData(2, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}}),
                                                   nullptr, nullptr, 0, nullptr));
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(lines);
    root->AttachChild(shape);
    NiPointer<NiPointLight> light = new NiPointLight;
    NiPointer<NiTextureEffect> shadow = new NiTextureEffect;
    shadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    root->AttachEffect(light);
    root->AttachEffect(shadow);
    // Attaching or detaching an effect does not by itself settle the children's states; they are
    // checked after UpdateEffects has run, here and again after the detach.
    root->UpdateEffects();
    ASSERT_NE(lines->GetEffectState(), nullptr);
    EXPECT_EQ(lines->GetEffectState()->GetLightCount(), 1u);
    EXPECT_FALSE(lines->GetEffectState()->HasTextureEffects());
    EXPECT_TRUE(shape->GetEffectState()->HasTextureEffects()); // shapes keep the whole state
    root->DetachEffect(shadow);
    root->UpdateEffects();
    // Compares pointers: with no shadow to filter out, the lines use the very same state object as
    // the shape and need no copy.
    EXPECT_EQ(lines->GetEffectState(), shape->GetEffectState()); // shared without shadows
}

// Child i of the container node is the mesh of particle i. Update copies each particle's position
// and size to its mesh, and RemoveParticle keeps the two lists in step.
TEST_F(GeometryKindsTest, MeshParticlesPlaceTheirMeshesAndCullThem) {
    NiParticleMeshesDataPtr data = new NiParticleMeshesData;
    data->ReplaceArrays(2, NewArray<NiPoint3>({{1, 0, 0}, {0, 2, 0}}), nullptr, nullptr, nullptr, 0,
                        0);
    // The negative size is deliberate. The second mesh gets the scale |-3 * 1| = 3, so a size
    // cannot mirror the mesh.
    data->ReplaceSizes(NewArray<float>({2.0f, -3.0f}));
    data->SetActiveVertexCount(2);
    NiTriShapePtr first = new NiTriShape(MakeQuadData());
    NiTriShapePtr second = new NiTriShape(MakeQuadData());
    data->GetContainerNode()->AttachChild(first);
    data->GetContainerNode()->AttachChild(second);
    // Tells the next Update that the container's meshes were replaced; Update clears the flag once
    // it has dealt with them.
    data->SetMeshesChanged(true);
    NiParticleMeshesPtr meshes = new NiParticleMeshes(data);
    meshes->SetTranslate(NiPoint3(0, 0, 5));
    meshes->Update(0.0f);
    EXPECT_EQ(second->GetTranslate(), NiPoint3(0, 2, 0));
    EXPECT_EQ(second->GetScale(), 3.0f); // |size x radius|, radius 1 without radii
    // The particle's place (0, 2, 0) is local to the geometry, whose own translation (0, 0, 5) is
    // added to give the world position.
    EXPECT_EQ(second->GetWorldTranslate(), NiPoint3(0, 2, 5));
    EXPECT_FALSE(data->GetMeshesChanged());

    NiVisibleArray visible(0, 4);
    NiCullingProcess culler(&visible);
    meshes->OnVisible(culler);
    // The meshes enter the visible array one by one, so two particles give two entries and not one
    // for the whole object.
    EXPECT_EQ(visible.GetCount(), 2u);

    data->RemoveParticle(0); // the last particle's mesh moves into slot 0
    // The mesh follows the same rule as the particle data: the last one takes the freed slot and
    // the child count drops. If the container kept its old order, slot 0 would draw the removed
    // particle's mesh.
    EXPECT_EQ(data->GetContainerNode()->GetAt(0), second.Get());
    EXPECT_EQ(data->GetContainerNode()->GetChildCount(), 1u);
}

// Two streams share one block of 104 bytes: a covers 0 to 39 and b covers 64 to 103. The 24 bytes
// between them belong to neither, so the file stores two runs with their offsets.
TEST_F(GeometryKindsTest, AdditionalStreamsWithAGapSaveAsTwoRuns) {
    NiAdditionalGeometryDataPtr extra = new NiAdditionalGeometryData(10);
    NiAdditionalGeometryData::NiAGDDataStream a;
    a.m_uiType = NiAdditionalGeometryData::AGD_NITYPE_FLOAT1;
    a.m_uiUnitSize = 4;
    a.m_uiTotalSize = 40;
    a.m_uiStride = 4;
    // Copies the unit size, total size and stride, which also fit b: ten vertices of four bytes
    // each.
    NiAdditionalGeometryData::NiAGDDataStream b = a;
    b.m_uiType = 14; // SHORT2: two 2-byte components, 40 bytes over 10 vertices
    b.m_uiBlockOffset = 64;
    extra->SetStreams({a, b});
    std::uint8_t* block = extra->SetBlock(0, 104);
    for (int i = 0; i < 104; ++i) {
        // The gap (40 to 63) holds nothing a file keeps.
        block[i] = (i < 40 || i >= 64) ? static_cast<std::uint8_t>(i) : 0;
    }
    const std::vector<std::uint8_t> bytes = Save({extra});
    // Block size, number of runs, then the offsets of the runs, 0 and 64.
    EXPECT_NE(Find(bytes, NifBytes().U32(104).U32(2).U32(0).U32(64)), std::string::npos);
    // 64 and 65 are the first two bytes of stream b, so this finds the place where the second
    // run's data begins.
    EXPECT_NE(Find(bytes, NifBytes().U32(2).U32(2).U32(2).U8(64).U8(65)), std::string::npos);

    std::vector<NiObjectPtr> loaded = RoundTrip({extra});
    auto* copy = NiDynamicCast<NiAdditionalGeometryData>(loaded[0].Get());
    ASSERT_NE(copy, nullptr);
    void* data = nullptr;
    std::uint32_t type = 0, total = 0, unit = 0, stride = 0;
    std::uint16_t vertices = 0;
    ASSERT_TRUE(copy->GetDataStream(1, data, type, vertices, total, unit, stride));
    EXPECT_EQ(type, 14u);
    EXPECT_EQ(vertices, 10);
    // The returned pointer already includes the stream's block offset, so its first byte is the
    // one from offset 64.
    EXPECT_EQ(static_cast<std::uint8_t*>(data)[0], 64);
    // The gap between the runs is not stored.
    EXPECT_EQ(copy->GetBlock(0)->m_pucDataBlock[50], 0);
}

// GetDataStream returns false when the type is invalid, the block does not exist, the stream
// reaches past its block or the index is out of range. Its output arguments may have been written
// even then, so callers must go by the return value.
TEST_F(GeometryKindsTest, DataStreamsRefuseMissingBlocksAndInvalidTypes) {
    NiAdditionalGeometryDataPtr extra = new NiAdditionalGeometryData(2);
    // Left as constructed; its default type is the invalid one.
    NiAdditionalGeometryData::NiAGDDataStream invalid;
    NiAdditionalGeometryData::NiAGDDataStream elsewhere;
    elsewhere.m_uiType = NiAdditionalGeometryData::AGD_NITYPE_FLOAT1;
    elsewhere.m_uiTotalSize = 8;
    elsewhere.m_uiBlockIndex = 1; // == the number of blocks
    NiAdditionalGeometryData::NiAGDDataStream tooLong = elsewhere;
    tooLong.m_uiBlockIndex = 0;
    // The block holds 8 bytes, but this stream would end at 4 + 8 = 12.
    tooLong.m_uiBlockOffset = 4;
    extra->SetStreams({invalid, elsewhere, tooLong});
    extra->SetBlock(0, 8);
    void* data = nullptr;
    // type starts at 99 so that the 0 expected below must have been written by the call.
    std::uint32_t type = 99, total = 0, unit = 0, stride = 0;
    std::uint16_t vertices = 0;
    EXPECT_FALSE(extra->GetDataStream(0, data, type, vertices, total, unit, stride));
    EXPECT_EQ(type, 0u);
    EXPECT_FALSE(extra->GetDataStream(1, data, type, vertices, total, unit, stride));
    EXPECT_EQ(total, 8u); // the sizes are written before the block checks
    EXPECT_FALSE(extra->GetDataStream(2, data, type, vertices, total, unit, stride));
    // Three streams were set, so index 3 is the first one past the end.
    EXPECT_FALSE(extra->GetDataStream(3, data, type, vertices, total, unit, stride));

    NiDebugStringArray strings;
    extra->GetDebugStrings(strings);
    EXPECT_NE(std::find(strings.begin(), strings.end(), "        m_uiType = AGD_NITYPE_INVALID"),
              strings.end());
    // A type number without a name gives a fixed text instead of reading beyond the name table.
    EXPECT_STREQ(NiAdditionalGeometryData::GetTypeName(40), "UNKNOWN!!!");
}

TEST_F(GeometryKindsTest, ScreenElementPoolGrowsByDoublingBlocks) {
    NiScreenGeometryData::ElementPool& pool = NiScreenGeometryData::ElementPool::Get();
    // The pool is shared by all screen geometry data, so it is reset first; the counts below hold
    // only from a fresh start.
    ASSERT_TRUE(pool.Reset());
    NiScreenGeometryDataPtr data = new NiScreenGeometryData;
    // Nine elements are one more than the first block of 8 holds. The ninth forces a second block
    // of 16, which makes 8 + 16 = 24, and the next block would be 32.
    for (std::uint32_t i = 0; i < 9; ++i) {
        data->SetElement(i, 1, false, 0);
    }
    EXPECT_EQ(pool.GetAllocated(), 24u); // 8, then 16 more
    EXPECT_EQ(pool.GetGrowBy(), 32u);
    EXPECT_EQ(data->GetElementCount(), 9u);
    data = nullptr;
    // Releasing the data gives its nine elements back to the pool, but the pool keeps its blocks:
    // all 24 are free again and ready for reuse.
    EXPECT_EQ(pool.GetFree(), 24u);
}

// A clone copies what belongs to the polygon itself, the vertex array and the property state, so
// changing one polygon's vertices leaves the other alone.
TEST_F(GeometryKindsTest, ScreenPolygonClonesOwnTheirArraysAndShareProperties) {
    const NiPoint3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    NiScreenPolygonPtr polygon = new NiScreenPolygon(3, vertices, nullptr, nullptr);
    NiPointer<TestProperty> material = new TestProperty(NiProperty::MATERIAL);
    polygon->SetProperty(material);
    NiScreenPolygonPtr clone = static_cast<NiScreenPolygon*>(polygon->Clone());
    EXPECT_NE(clone->GetVertices(), polygon->GetVertices());
    EXPECT_EQ(clone->GetVertices()[2], NiPoint3(1, 1, 0));
    EXPECT_NE(clone->GetPropertyStateOfPolygon(), polygon->GetPropertyStateOfPolygon());
    // The state object is new, but the property inside it is the same one, so a change to the
    // material shows in both polygons.
    EXPECT_EQ(clone->GetPropertyStateOfPolygon()->GetProperty(NiProperty::MATERIAL),
              material.Get());
}

// The projection is orthographic without any setup. Cloning the camera also clones the polygons it
// holds, so the two cameras can alter theirs separately.
TEST_F(GeometryKindsTest, ScreenSpaceCameraIsOrthographicAndClonesItsPolygons) {
    NiScreenSpaceCameraPtr camera = new NiScreenSpaceCamera;
    EXPECT_TRUE(camera->GetViewFrustum().m_bOrtho);
    const NiPoint3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    camera->GetScreenPolygons().Add(new NiScreenPolygon(3, vertices, nullptr, nullptr));
    NiScreenSpaceCameraPtr clone = static_cast<NiScreenSpaceCamera*>(camera->Clone());
    ASSERT_EQ(clone->GetScreenPolygons().GetSize(), 1u);
    EXPECT_NE(clone->GetScreenPolygons().GetAt(0), camera->GetScreenPolygons().GetAt(0));
}

// Constructing a manager makes it the global one, replacing any earlier manager, and after both
// are destroyed none is left registered.
TEST_F(GeometryKindsTest, TheLastGroupManagerMadeIsTheGlobalOne) {
    // A minimal manager whose overrides just report success; group creation and the empty check
    // below run the base class's code.
    class Manager : public NiGeometryGroupManager {
    public:
        bool AddObjectToGroup(NiGeometryGroup*, NiGeometryData*) override { return true; }
        bool RemoveObjectFromGroup(NiGeometryData*, void*) override { return true; }
    };
    // Needs a clean start: a manager still alive from elsewhere would make this fail.
    EXPECT_EQ(NiGeometryGroupManager::GetManager(), nullptr);
    {
        Manager first;
        Manager second;
        EXPECT_EQ(NiGeometryGroupManager::GetManager(), &second);
        EXPECT_EQ(first.CreateGroup(NiGeometryGroupManager::STATIC), nullptr);
        // A null group counts as empty, so callers may pass on a null result from CreateGroup.
        EXPECT_TRUE(first.IsGroupEmpty(nullptr));
    }
    // The second manager is destroyed before the first, as locals go in reverse order. The global
    // pointer must end up null and not refer to either of them.
    EXPECT_EQ(NiGeometryGroupManager::GetManager(), nullptr);
}

} // namespace

// Shapes, strips, skinned partitions, batches, particles and lines drawn through the
// default shader on the null device, and the bone-matrix layouts.

#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "engine/shaders/NiSCMExtraData.h"
#include "tests/engine/renderer_dx9/GeometryTestSupport.h"

#include <cmath>

namespace {

using namespace geometry_test;

// Checks the renderer from the outside: a test builds geometry with the shared helpers, calls the
// renderer, then compares logged Direct3D calls as text, tracked render states and packed vertex
// bytes. CreateAndBegin leaves a frame open for drawing, while tests that call only Create open
// the frame themselves. StreamBytes copies stream 0 back and At picks values out of it by byte
// offset. A missing chip or a failed lock leaves the copy filled with zeros, so zeros can mean
// that nothing was read. The log accumulates, so a test clears it before measuring a second draw.
std::vector<std::uint8_t> StreamBytes(const NiDX9GeometryBufferData* buffer, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    const NiVBChip* chip = buffer->GetVBChip(0);
    void* data = nullptr;
    if (chip && chip->m_pkVB->Lock(chip->m_uiOffset, size, &data, D3DLOCK_READONLY) == D3D_OK) {
        std::memcpy(bytes.data(), data, size);
        chip->m_pkVB->Unlock();
    }
    return bytes;
}

// Copies the value out instead of casting the pointer, so neither alignment nor aliasing rules
// matter. There is no range check: offset + sizeof(T) must stay within the bytes that StreamBytes
// was asked for.
template <class T> T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The logged arguments are primitive type, base vertex, lowest index, vertex count, start index
// and primitive count. Both strips share one buffer of 5 + 4 = 9 vertices. A strip of n vertices
// gives n - 2 triangles, so the first draws 3 from index 0 and the second draws 2 from index 5.
TEST_F(DrawTest, StripsOfFiveAndFourDrawTwice) {
    CreateAndBegin();
    NiPointer<NiTriStrips> strips = MakeStrips({5, 4});
    ASSERT_TRUE(m_spRenderer->RenderTristrips(strips, m_spProperties, nullptr));
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(5, 0, 0, 9, 0, 3) -> D3D_OK");
    EXPECT_EQ(draws[1], "DrawIndexedPrimitive(5, 0, 0, 9, 5, 2) -> D3D_OK");
}

TEST_F(DrawTest, AShapeSetsItsStreamsTransformAndDrawsItsList) {
    CreateAndBegin();
    NiPointer<NiTriShape> shape = MakeShape(4, 2);
    NiTransform world;
    world.m_kTranslate = NiPoint3(1.0f, 2.0f, 3.0f);
    shape->SetWorldTransform(world);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(Logged("SetStreamSource(0, "));
    EXPECT_TRUE(Logged("SetIndices(object)"));
    // 256 is the Direct3D 9 number of world matrix 0; blend matrix n is 256 + n, which the
    // skinning tests rely on.
    EXPECT_TRUE(Logged("SetTransform(256)"));
    // Direct3D multiplies row vectors, so the translation lies in the fourth row: _42 is the y of
    // (1, 2, 3).
    EXPECT_EQ(m_spRenderer->GetD3DWorld()._42, 2.0f);
    EXPECT_EQ(m_spRenderer->GetD3DWorld()._44, 1.0f); // the last column stays (0, 0, 0, 1)
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2) -> D3D_OK");

    // Drawn again unchanged: nothing is packed again.
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(Lines("VertexBuffer::Lock").empty());
    EXPECT_EQ(Draws().size(), 1u);
}

// The whole log is compared, not just the draws, so a shape with nothing active must not even set
// a stream or a transform. RenderShape still reports success.
TEST_F(DrawTest, ZeroActiveVerticesIssueNoCall) {
    CreateAndBegin();
    NiPointer<NiTriShape> shape = MakeShape(4, 2, 0);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(m_spLog->GetLines().empty());
}

TEST_F(DrawTest, TheGeometrysOwnShaderDrawsEveryPassAndARefusalDrawsNothing) {
    CreateAndBegin();
    NiPointer<NiTriShape> shape = MakeShape(4, 2);
    // Two passes over one shape give two draw calls, which tells the shape's own shader from a
    // default that draws once.
    NiD3DShaderPtr twoPasses = MakeTestShader(m_spRenderer, nullptr, 2);
    shape->SetShader(twoPasses);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_EQ(Draws().size(), 2u);

    m_spLog->Clear();
    // This shader never has Initialize called, so it has to be refused at the draw. The refusal
    // shows only in the missing draw call, because RenderShape still returns true.
    NiD3DShaderPtr uninitialised = new NiD3DShader;
    shape->SetShader(uninitialised);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(Draws().empty());

    m_spLog->Clear();
    // Initialised but given no pass: the pass loop has nothing to run, so again no draw is issued.
    NiD3DShaderPtr empty = new NiD3DShader;
    empty->Initialize(m_spRenderer);
    shape->SetShader(empty);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(Draws().empty());
}

TEST_F(DrawTest, ASixBonePartitionIsSkippedUnderTheDefaultShader) {
    CreateAndBegin();
    ASSERT_EQ(m_spRenderer->GetMaxBlendMatrices(), 4u);
    // Each pair is the number of bones in a partition and the number of weights per vertex. Six
    // bones exceed the four blend matrices asserted above, while two fit.
    SkinnedShape skinned(6, {{6, 4}, {2, 2}});
    ASSERT_TRUE(m_spRenderer->RenderShape(skinned.m_spShape, m_spProperties, nullptr));
    EXPECT_EQ(
        Traces("DrawSkinnedPrimitive>"),
        std::vector<std::string>{
            "DrawSkinnedPrimitive> Cannot render partition with 6 bones without a shader!\n"});
    // Only the two-bone partition is drawn, with its two blend matrices.
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 3, 0, 1) -> D3D_OK");
    EXPECT_TRUE(Logged("SetTransform(256)"));
    EXPECT_TRUE(Logged("SetTransform(257)"));
    EXPECT_FALSE(Logged("SetTransform(258)"));
    // D3DVBF_1WEIGHTS blends two matrices: one weight is stored per vertex and Direct3D takes the
    // second as 1 minus the first.
    EXPECT_EQ(State()->GetRenderState(D3DRS_VERTEXBLEND), std::uint32_t{D3DVBF_1WEIGHTS});
}

TEST_F(DrawTest, WithoutVertexBlendingSkinnedMeshesAreDeformedInSoftware) {
    // Has to be set before CreateAndBegin, since the capability flags checked below are settled
    // when the renderer is created.
    m_bNoVertexBlending = true;
    CreateAndBegin();
    ASSERT_FALSE(m_spRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING);
    SkinnedShape skinned(2, {{2, 2}});
    ASSERT_TRUE(m_spRenderer->RenderShape(skinned.m_spShape, m_spProperties, nullptr));
    EXPECT_TRUE(Traces("DrawSkinnedPrimitive>").empty());
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // No second world matrix may be set: the vertices have already been moved by their bones on
    // the CPU, and blending them again would apply the bones twice.
    EXPECT_FALSE(Logged("SetTransform(257)"));
    // Vertex 0 is weighed by bone 0, which sits at the origin; vertex 1 by bone 1 at x = 1.
    auto* buffer =
        static_cast<NiDX9GeometryBufferData*>(skinned.m_spShape->GetModelData()->GetRendererData());
    ASSERT_NE(buffer, nullptr);
    // The position is the first element of a vertex, so vertex n starts at n * stride and its x is
    // the float found there.
    const std::uint32_t stride = buffer->GetVertexStride(0);
    const std::vector<std::uint8_t> bytes = StreamBytes(buffer, 3 * stride);
    EXPECT_FLOAT_EQ(At<float>(bytes, 0), 0.0f);
    EXPECT_FLOAT_EQ(At<float>(bytes, stride), 2.0f); // (1, 0, 0) moved by 1
}

// The screen reach of a hardware-skinned partition follows its bones as they stand at the
// draw: every posed vertex lies inside it, whatever the pose, and it stays near the figure
// instead of the whole skin's sphere.
TEST_F(DrawTest, ASkinnedPartitionReachesWhereItsBonesCarryItsVertices) {
    CreateAndBegin();
    SkinnedShape skinned(2, {{2, 2}});
    NiSkinPartition::Partition& part = skinned.m_spSkin->GetSkinPartition()->GetPartition(0);
    // Vertices 0 and 1 follow palette bone 0; vertex 2 is shared half and half with bone 1.
    part.m_pfWeights[4] = 0.5f;
    part.m_pfWeights[5] = 0.5f;
    part.m_pucBonePalette[5] = 1;
    // The palette holds slots of this partition, and m_pusBones maps a slot to a bone of the skin:
    // slot 1 becomes skin bone 1, the one the poses move.
    part.m_pusBones[1] = 1;
    ASSERT_TRUE(m_spRenderer->RenderShape(skinned.m_spShape, m_spProperties, nullptr));
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(part.m_pvRendererData);
    ASSERT_NE(buffer, nullptr);
    // One box for each of the partition's two bones. SkinReach moves these by the current bone
    // transforms, so the poses below need no new draw or packing.
    ASSERT_EQ(buffer->GetBoneBoxes().size(), 2u);

    const NiPoint3* skinSpace = skinned.m_spShape->GetModelData()->GetVertices();
    struct Pose {
        const char* m_pcName;
        NiPoint3 m_kMove;
        float m_fTurn;
        float m_fScale;
    };
    // The poses move bone 1 only; bone 0 stays put. Together they cover translation, rotation and
    // a scale other than 1, each of which could push a vertex out of a box that was carried over
    // wrongly.
    const Pose poses[] = {{"still", NiPoint3(1.0f, 0.0f, 0.0f), 0.0f, 1.0f},
                          {"moved", NiPoint3(4.0f, -3.0f, 2.0f), 0.0f, 1.0f},
                          {"turned", NiPoint3(1.0f, 0.0f, 0.0f), 1.2f, 1.0f},
                          {"scaled", NiPoint3(-2.0f, 5.0f, 0.0f), 2.5f, 3.0f}};
    const NiTransform world;
    const NiBound bound;
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.m_pcName);
        NiTransform t;
        t.m_kTranslate = pose.m_kMove;
        t.m_kRotate.MakeZRotation(pose.m_fTurn);
        t.m_fScale = pose.m_fScale;
        skinned.m_kBones[1]->SetWorldTransform(t);
        // The reach is computed directly from the bones' world transforms just set, with an
        // identity root transform. The bound is passed only as the fallback and must outlive the
        // result, which may point to it.
        const NiDX9Renderer::DrawReach reach =
            m_spRenderer->SkinReach(skinned.m_spSkin, part, *buffer, world, bound);
        ASSERT_TRUE(reach.m_bBox);
        const NiTransform& still = skinned.m_kBones[0]->GetWorldTransform();
        // Where the vertices are drawn, and where the shared one is under each bone alone.
        const NiPoint3 points[5] = {still * skinSpace[0], still * skinSpace[1],
                                    (still * skinSpace[2] + t * skinSpace[2]) * 0.5f,
                                    still * skinSpace[2], t * skinSpace[2]};
        const auto axis = [](const NiPoint3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
        for (int k = 0; k < 3; ++k) {
            float low = axis(points[0], k);
            float high = low;
            for (const NiPoint3& p : points) {
                // Containment is tested point by point while low and high collect the tight extent
                // of the same points; the checks after the loop then limit how loose the reach may
                // be.
                EXPECT_LE(reach.m_afLow[k], axis(p, k));
                EXPECT_GE(reach.m_afHigh[k], axis(p, k));
                low = std::min(low, axis(p, k));
                high = std::max(high, axis(p, k));
            }
            // Only a small margin beyond the bones' own reach.
            const float margin = 0.05f * pose.m_fScale * 10.0f;
            EXPECT_GE(reach.m_afLow[k], low - margin);
            EXPECT_LE(reach.m_afHigh[k], high + margin);
        }
    }

    // Boxes not known (a buffer packed before they were kept): the skin's bound stands.
    buffer->GetBoneBoxes().clear();
    const NiDX9Renderer::DrawReach fallback =
        m_spRenderer->SkinReach(skinned.m_spSkin, part, *buffer, world, bound);
    EXPECT_FALSE(fallback.m_bBox);
    // Compares addresses: the result refers to the caller's bound and holds no copy of it.
    EXPECT_EQ(fallback.m_pkBound, &bound);
    EXPECT_TRUE(fallback.m_bSkinned);
}

TEST_F(DrawTest, ABatchDrawsEveryShapeInOnePassLoop) {
    CreateAndBegin();
    NiPointer<NiTriShape> a = MakeShape(4, 2);
    NiPointer<NiTriShape> b = MakeShape(3, 1);
    NiPointer<NiTriShape> none = MakeShape(3, 1, 0);
    // DoBatchRenderShape only collects shapes; the device sees no draw until DoEndBatch, which
    // draws them in the order they were added. The shape with no active vertices may sit between
    // two others without stopping the batch.
    m_spRenderer->DoBeginBatch(m_spProperties, nullptr);
    m_spRenderer->DoBatchRenderShape(a);
    m_spRenderer->DoBatchRenderShape(none);
    m_spRenderer->DoBatchRenderShape(b);
    EXPECT_TRUE(Draws().empty());
    m_spRenderer->DoEndBatch();
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2) -> D3D_OK");
    EXPECT_EQ(draws[1], "DrawIndexedPrimitive(4, 0, 0, 3, 0, 1) -> D3D_OK");
    // An empty batch draws nothing.
    m_spLog->Clear();
    // No new DoBeginBatch comes first, so this also shows that the previous DoEndBatch emptied the
    // list; shapes left in it would be drawn a second time.
    m_spRenderer->DoEndBatch();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(DrawTest, ParticlesAreCameraFacingQuads) {
    CreateAndBegin();
    NiPointer<NiParticles> plain = MakeParticles(2, false, false);
    ASSERT_TRUE(m_spRenderer->RenderPoints(plain));
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Two particles make 2 * 4 = 8 vertices and 2 * 2 = 4 triangles, all in one call.
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4) -> D3D_OK");
    EXPECT_TRUE(Logged("SetFVF(0x152)")); // XYZ | NORMAL | DIFFUSE | TEX1

    auto* buffer = static_cast<NiDX9GeometryBufferData*>(plain->GetModelData()->GetRendererData());
    // A vertex takes 36 bytes: position 12, normal 12, colour 4 and texture coordinates 8. Four
    // corners make a quad of 144 bytes, so particle 1 starts at byte 144, and within a vertex the
    // normal is at 12, the colour at 24 and u and v at 28 and 32.
    const std::vector<std::uint8_t> noRotation = StreamBytes(buffer, 2 * 144);
    // The default camera looks down +x with right (0, 0, 1) and up (0, 1, 0); particle 1
    // sits at (3, 0, 0) with half-size 0.5: its first corner is P - 0.5 (R + U).
    EXPECT_FLOAT_EQ(At<float>(noRotation, 144 + 0), 3.0f);
    EXPECT_FLOAT_EQ(At<float>(noRotation, 144 + 4), -0.5f);
    EXPECT_FLOAT_EQ(At<float>(noRotation, 144 + 8), -0.5f);
    EXPECT_EQ(At<std::uint32_t>(noRotation, 24), 0xFFFFFFFFu); // no colours: white
    EXPECT_FLOAT_EQ(At<float>(noRotation, 28), 0.0f);          // u of the first corner
    EXPECT_FLOAT_EQ(At<float>(noRotation, 32), 1.0f);          // v
    // The normal is R x U.
    EXPECT_FLOAT_EQ(At<float>(noRotation, 12), -1.0f);

    // These particles have colours and rotation angles. The angles are zero, so the corners must
    // match those of the unrotated quads; only the three position floats of each corner are
    // compared, since the colours differ.
    NiPointer<NiParticles> rotated = MakeParticles(2, true, true);
    ASSERT_TRUE(m_spRenderer->RenderPoints(rotated));
    auto* rotatedBuffer =
        static_cast<NiDX9GeometryBufferData*>(rotated->GetModelData()->GetRendererData());
    const std::vector<std::uint8_t> zeroRotation = StreamBytes(rotatedBuffer, 2 * 144);
    for (std::size_t quad = 0; quad < 2; ++quad) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const std::size_t offset = quad * 144 + corner * 36;
            for (std::size_t f = 0; f < 3; ++f) {
                EXPECT_FLOAT_EQ(At<float>(zeroRotation, offset + 4 * f),
                                At<float>(noRotation, offset + 4 * f));
            }
        }
    }
    // The colour is packed as ARGB bytes: alpha 1 gives FF, red 1 gives FF, green 0.5 * 255 =
    // 127.5 rounds to 80 and blue 0 gives 00.
    EXPECT_EQ(At<std::uint32_t>(zeroRotation, 24), 0xFFFF8000u); // (1, 0.5, 0, 1)
}

TEST_F(DrawTest, ARotatedParticleTurnsItsCorners) {
    CreateAndBegin();
    NiPointer<NiParticles> particles = MakeParticles(1, false, true);
    // The angle is written before RenderPoints because the corners are worked out when the quads
    // are packed.
    static_cast<NiParticlesData*>(particles->GetModelData())->GetRotationAngles()[0] =
        0.78539816f; // a quarter of a half turn
    ASSERT_TRUE(m_spRenderer->RenderPoints(particles));
    auto* buffer =
        static_cast<NiDX9GeometryBufferData*>(particles->GetModelData()->GetRendererData());
    const std::vector<std::uint8_t> bytes = StreamBytes(buffer, 144);
    // A = (sin a + cos a) h = sqrt(2) / 2, B = 0: S1 = A R, the first corner is P - A R.
    EXPECT_NEAR(At<float>(bytes, 4), 0.0f, 1e-6f);
    EXPECT_NEAR(At<float>(bytes, 8), -0.70710678f, 1e-6f);
}

TEST_F(DrawTest, LinesDrawTheirJoinedPairs) {
    CreateAndBegin();
    // A flag joins its vertex to the next one: 0-1 and 1-2 are joined and the last flag is clear.
    // That makes two lines over three vertices, drawn as a line list (type 2).
    auto* flags = new std::uint8_t[3]{1, 1, 0};
    auto* colors = new NiColorA[3];
    NiPointer<NiLines> lines =
        new NiLines(new NiLinesData(3, Positions(3), colors, nullptr, 0, flags));
    ASSERT_TRUE(m_spRenderer->RenderLines(lines));
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(2, 0, 0, 3, 0, 2) -> D3D_OK");
    EXPECT_TRUE(Logged("SetFVF(0x42)")); // XYZ | DIFFUSE
}

class BoneMatrixTest : public DrawTest {};

TEST_F(BoneMatrixTest, LayoutsHoldTheScaledRotationAndTranslation) {
    CreateAndBegin();
    SkinnedShape skinned(2, {{2, 2}});
    NiTransform bone;
    bone.m_kRotate.MakeZRotation(0.5f);
    bone.m_kTranslate = NiPoint3(4.0f, 5.0f, 6.0f);
    bone.m_fScale = 2.0f;
    skinned.m_kBones[1]->SetWorldTransform(bone);
    NiSkinInstance* skin = skinned.m_spSkin;
    const NiTransform world;

    // Fixed-function: a Direct3D world matrix per bone.
    m_spRenderer->CalculateBoneMatrices(skin, world, false, 4, false);
    const auto* matrices = static_cast<const float*>(skin->GetRendererSkinData().m_pvBoneMatrices);
    ASSERT_NE(matrices, nullptr);
    // Bone 1 starts after the 16 floats of bone 0. Bone 0 keeps its default transform and would
    // not show a transposed rotation.
    const float* m = matrices + 16;
    for (unsigned int row = 0; row < 3; ++row) {
        for (unsigned int col = 0; col < 3; ++col) {
            // Row and column are swapped on purpose: NiTransform multiplies column vectors and
            // Direct3D row vectors, so the rotation is stored transposed, with the scale
            // multiplied in.
            EXPECT_FLOAT_EQ(m[row * 4 + col], 2.0f * bone.m_kRotate.GetEntry(col, row));
        }
        EXPECT_FLOAT_EQ(m[row * 4 + 3], 0.0f);
    }
    EXPECT_FLOAT_EQ(m[12], 4.0f);
    EXPECT_FLOAT_EQ(m[14], 6.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // The scale of 2 turns normalisation on.
    EXPECT_TRUE(State()->GetNormalizeOverride());

    // Computed once per frame: a second call keeps the old layout.
    m_spRenderer->CalculateBoneMatrices(skin, world, true, 3, false);
    EXPECT_EQ(skin->GetRendererSkinData().m_uiMatrixLayout, 4u);

    // Next frame, constant layout with three registers: rows of s R with t at their end.
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    m_spRenderer->CalculateBoneMatrices(skin, world, true, 3, false);
    EXPECT_EQ(skin->GetRendererSkinData().m_uiMatrixLayout, 3u);
    // Three registers of four floats make 12 floats per bone, so bone 1 now starts at 12 and not
    // at 16.
    const float* c = static_cast<const float*>(skin->GetRendererSkinData().m_pvBoneMatrices) + 12;
    const float t[3] = {4.0f, 5.0f, 6.0f};
    for (unsigned int row = 0; row < 3; ++row) {
        for (unsigned int col = 0; col < 3; ++col) {
            // Not transposed this time: each register holds one row of the scaled rotation, with
            // the matching translation component in its fourth float.
            EXPECT_FLOAT_EQ(c[row * 4 + col], 2.0f * bone.m_kRotate.GetEntry(row, col));
        }
        EXPECT_FLOAT_EQ(c[row * 4 + 3], t[row]);
    }
    // Purging frees the block and puts the layout back to its default of 4, so a stale 3 cannot
    // outlive the matrices it described.
    m_spRenderer->PurgeSkinInstanceRendererData(skin);
    EXPECT_EQ(skin->GetRendererSkinData().m_pvBoneMatrices, nullptr);
    EXPECT_EQ(skin->GetRendererSkinData().m_uiMatrixLayout, 4u);
}

TEST_F(BoneMatrixTest, WorldSpaceBonesLeaveTheRootInItsOwnMatrix) {
    CreateAndBegin();
    SkinnedShape skinned(1, {{1, 1}});
    NiTransform world;
    world.m_kTranslate = NiPoint3(10.0f, 0.0f, 0.0f);
    // The last argument keeps the root transform out of the bone matrices. In this layout the x
    // translation is the fourth float, so block[3] would be 10 if the root had been multiplied in.
    m_spRenderer->CalculateBoneMatrices(skinned.m_spSkin, world, true, 4, true);
    const auto* block =
        static_cast<const float*>(skinned.m_spSkin->GetRendererSkinData().m_pvBoneMatrices);
    ASSERT_NE(block, nullptr);
    // Bone 0 sits at the origin: its matrix carries no root translation.
    EXPECT_FLOAT_EQ(block[3], 0.0f);
    EXPECT_FLOAT_EQ(block[15], 1.0f);
    // The root matrix follows the bones, in row-vector layout.
    EXPECT_FLOAT_EQ(block[16 + 12], 10.0f);
    EXPECT_FLOAT_EQ(block[16 + 15], 1.0f);
    EXPECT_FALSE(State()->GetNormalizeOverride());
}

} // namespace

namespace {

TEST_F(DrawTest, ScreenTexturesDrawPixelRectanglesWrappedOntoTheTarget) {
    CreateAndBegin();
    const std::uint32_t width = m_spRenderer->GetDefaultRenderTargetGroup()->GetWidth(0);
    NiSourceTexturePtr texture = MakeTexture(64, 32, false);
    NiPointer<NiScreenTexture> screen = new NiScreenTexture(texture);
    NiScreenTexture::ScreenRect rect;
    // A negative left edge counts from the right side of the target. Only the starting position
    // wraps; the rectangle keeps its width of 20 and runs past the right edge.
    rect.m_sPixLeft = -10;
    rect.m_sPixTop = 4;
    rect.m_usPixWidth = 20;
    rect.m_usPixHeight = 8;
    rect.m_usTexLeft = 16;
    rect.m_usTexTop = 8;
    rect.m_kColor = NiColorA(1.0f, 0.0f, 0.0f, 0.5f);
    screen->AddScreenRect(rect);
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->RenderScreenTexture(screen));
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2) -> D3D_OK");
    EXPECT_TRUE(Logged("SetFVF(0x144)")); // XYZRHW | DIFFUSE | TEX1
    // The rectangle is drawn over whatever is there: no depth test, and blending on so that the
    // alpha of 0.5 takes effect.
    EXPECT_EQ(State()->GetRenderState(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(State()->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    // The current states are the caller's again.
    EXPECT_EQ(m_spRenderer->GetCurrentPropertyState(), m_spProperties.Get());

    auto* buffer = static_cast<NiDX9GeometryBufferData*>(screen->GetRendererData());
    ASSERT_NE(buffer, nullptr);
    const std::uint32_t stride = buffer->GetVertexStride(0);
    // A transformed position takes 16 bytes, the colour 4 and the texture coordinates 8, which
    // puts the colour at 16 and u and v at 20 and 24.
    ASSERT_EQ(stride, 28u);
    const std::vector<std::uint8_t> bytes = StreamBytes(buffer, 4 * stride);
    // x = -10 wraps to width - 10; corners sit half a pixel up and left.
    EXPECT_FLOAT_EQ(At<float>(bytes, 0), float(width) - 10.5f);
    EXPECT_FLOAT_EQ(At<float>(bytes, 4), 3.5f);
    EXPECT_FLOAT_EQ(At<float>(bytes, stride + 4), 11.5f);               // j = 1: bottom
    EXPECT_FLOAT_EQ(At<float>(bytes, 2 * stride), float(width) + 9.5f); // j = 2: right
    EXPECT_EQ(At<std::uint32_t>(bytes, 16), 0x80FF0000u);
    EXPECT_FLOAT_EQ(At<float>(bytes, 20), 16.0f / 64.0f);
    // Vertex 3 is the bottom right corner. The texture area has the same size in texels as the
    // rectangle in pixels: u = (16 + 20) / 64 and v = (8 + 8) / 32.
    EXPECT_FLOAT_EQ(At<float>(bytes, 3 * stride + 20), 36.0f / 64.0f);
    EXPECT_FLOAT_EQ(At<float>(bytes, 3 * stride + 24), 16.0f / 32.0f);

    // Unchanged: not packed again.
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->RenderScreenTexture(screen));
    EXPECT_TRUE(Lines("VertexBuffer::Lock").empty());
    EXPECT_EQ(Draws().size(), 1u);
}

} // namespace

namespace {

using namespace geometry_test;

TEST_F(ShaderTest, PrecacheQueuesStaticGeometryAndDropsWhatItNeedNotKeep) {
    // Only Create is called here, because BeginFrame is what packs the queue and the test has to
    // look at the queue before that happens.
    Create();
    NiD3DShaderPtr shader = MakeTestShader(m_spRenderer, nullptr);
    m_spRenderer->SetDefaultShader(shader);
    NiPointer<NiTriShape> shape = MakeShape(4, 2);
    NiGeometryData* data = shape->GetModelData();
    data->SetConsistency(NiGeometryData::STATIC);
    // With these flags the vertices survive packing, while the normals and the triangle list are
    // released. Code that still needs those arrays on the CPU must ask to keep them before the
    // geometry is packed.
    data->SetKeepFlags(0x01);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(shape));
    EXPECT_EQ(m_spRenderer->GetPrecacheQueueLength(), 1u);

    // A volatile geometry is not queued.
    NiPointer<NiTriShape> moving = MakeShape(4, 2);
    moving->GetModelData()->SetConsistency(NiGeometryData::VOLATILE);
    // True does not mean queued: a volatile geometry is accepted, but it gets neither a queue
    // entry nor renderer data.
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(moving));
    EXPECT_EQ(m_spRenderer->GetPrecacheQueueLength(), 1u);
    EXPECT_EQ(moving->GetModelData()->GetRendererData(), nullptr);

    ASSERT_TRUE(m_spRenderer->BeginFrame()); // packs the queue
    EXPECT_EQ(m_spRenderer->GetPrecacheQueueLength(), 0u);
    EXPECT_NE(data->GetVertices(), nullptr);
    EXPECT_EQ(data->GetNormals(), nullptr);
    EXPECT_EQ(static_cast<NiTriShapeData*>(data)->GetTriList(), nullptr);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->IsValid());
    EXPECT_NE(buffer->GetIB(), nullptr);

    // The packed buffer draws without the dropped arrays.
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    NiPointer<NiPropertyState> properties = new NiPropertyState;
    m_spLog->Clear();
    // The triangle list is gone by now, so the indices can only come from the index buffer filled
    // during packing.
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, properties, nullptr));
    EXPECT_EQ(Lines("DrawIndexedPrimitive("),
              std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 2) -> D3D_OK"});
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
}

TEST_F(ShaderTest, PurgingQueuedGeometryTakesItOffTheQueue) {
    Create();
    NiPointer<NiTriShape> shape = MakeShape(4, 2);
    shape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(shape));
    ASSERT_EQ(m_spRenderer->GetPrecacheQueueLength(), 1u);
    // Purging has to remove the queue entry along with the renderer data; otherwise the next
    // BeginFrame would still pack geometry that its owner has given up.
    m_spRenderer->PurgeGeometryData(shape->GetModelData());
    EXPECT_EQ(m_spRenderer->GetPrecacheQueueLength(), 0u);
    EXPECT_EQ(shape->GetModelData()->GetRendererData(), nullptr);
    ASSERT_TRUE(m_spRenderer->BeginFrame()); // nothing left to pack
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
}

} // namespace

namespace {

using namespace geometry_test;

// A shader whose geometry can never be prepared.
class UnpreparableShader : public NiD3DShader {
public:
    // Returning null makes the renderer abandon the draw after the shader has been set up, which
    // is the point where saved states could be left unrestored.
    NiDX9GeometryBufferData* PrepareGeometry(NiGeometry*, NiSkinPartition::Partition*,
                                             NiDX9GeometryBufferData*, NiPropertyState*) override {
        return nullptr;
    }
};

TEST_F(DrawTest, AnAbandonedSkinnedDrawStillRestoresTheSavedStates) {
    CreateAndBegin();
    NiPointer<UnpreparableShader> shader = new UnpreparableShader;
    NiD3DPass* pass = NiD3DPass::CreateFromPool();
    shader->SetPass(0, pass);
    pass->DecRefCount();
    NiD3DRenderStateGroup* group = NiD3DRenderStateGroup::CreateFromPool();
    // The last argument asks for the old value to be saved, so that it can be restored after the
    // draw.
    group->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
    shader->SetRenderStateGroup(group);
    ASSERT_TRUE(shader->Initialize(m_spRenderer));
    const std::uint32_t cull = State()->GetRenderState(D3DRS_CULLMODE);
    // The state must differ from what the shader sets; if culling were already off, the
    // comparisons below would pass without any restore.
    ASSERT_NE(cull, std::uint32_t{D3DCULL_NONE});

    // Two partitions, so the refusal also happens while another partition is still waiting to be
    // drawn.
    SkinnedShape skinned(2, {{2, 2}, {2, 2}});
    skinned.m_spShape->SetShader(shader);
    ASSERT_TRUE(m_spRenderer->RenderShape(skinned.m_spShape, m_spProperties, nullptr));
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(State()->GetRenderState(D3DRS_CULLMODE), cull);

    // The same shader on an unskinned shape takes the other drawing path, which must restore the
    // state as well.
    NiPointer<NiTriShape> shape = MakeShape(4, 2);
    shape->SetShader(shader);
    ASSERT_TRUE(m_spRenderer->RenderShape(shape, m_spProperties, nullptr));
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(State()->GetRenderState(D3DRS_CULLMODE), cull);
}

} // namespace

namespace {

using namespace geometry_test;

// A constant map of fixed entries: (key, register, flags).
class ListedConstantMap : public NiD3DShaderConstantMap {
public:
    struct Entry {
        // Only the pointer is kept, so the key text must outlive the map; the test passes string
        // literals.
        const char* m_pcKey;
        std::uint32_t m_uiRegister;
        std::uint32_t m_uiFlags;
    };
    explicit ListedConstantMap(std::vector<Entry> entries) : m_kEntries(std::move(entries)) {}
    std::uint32_t GetEntryCount() const override {
        return static_cast<std::uint32_t>(m_kEntries.size());
    }
    // An index past the end returns false and leaves the three outputs untouched.
    bool GetEntry(std::uint32_t index, const char*& key, std::uint32_t& shaderRegister,
                  std::uint32_t& flags) const override {
        if (index >= m_kEntries.size()) {
            return false;
        }
        key = m_kEntries[index].m_pcKey;
        shaderRegister = m_kEntries[index].m_uiRegister;
        flags = m_kEntries[index].m_uiFlags;
        return true;
    }

private:
    std::vector<Entry> m_kEntries;
};

TEST_F(ShaderTest, SetupGeometryCachesTheAttributeConstantsItFinds) {
    Create();
    NiD3DShaderPtr shader = MakeTestShader(m_spRenderer, nullptr, 2);
    // Only entries flagged 0x30000000 count as attributes looked up on the geometry. The second
    // "Tint" has other flags and is ignored, although the shape does carry extra data of that
    // name.
    NiPointer<ListedConstantMap> map = new ListedConstantMap(
        {{"Tint", 5, 0x30000000}, {"Missing", 6, 0x30000000}, {"Tint", 7, 0x10000000}});
    shader->SetVertexConstantMap(map);
    shader->GetPass(0)->SetPixelConstantMap(map);
    NiPointer<NiTriShape> shape = MakeShape(3, 1);
    NiPointer<NiExtraData> tint = new NiIntegerExtraData(3);
    shape->AddExtraData("Tint", tint);
    // Puts a record of another type under the name reserved for the cache, so SetupGeometry has to
    // replace it and not treat it as its own.
    shape->AddExtraData(NiD3DShader::SCM_EXTRA_DATA_NAME, new NiIntegerExtraData(0));

    ASSERT_TRUE(shader->SetupGeometry(shape));
    auto* cache =
        NiDynamicCast<NiSCMExtraData>(shape->GetExtraData(NiD3DShader::SCM_EXTRA_DATA_NAME));
    ASSERT_NE(cache, nullptr); // the old record was replaced
    // Two attribute entries of the shader-wide map for each of two passes; the pass's own
    // pixel map once.
    EXPECT_EQ(cache->GetVertexCapacity(), 4u);
    EXPECT_EQ(cache->GetPixelCapacity(), 2u);
    ASSERT_EQ(cache->GetVertexCursor(), 2u); // "Missing" gets no slot
    // The low half of the key is the register, 5. An item from the shader-wide map has 0x00FF
    // above it, while the pixel item from pass 0's own map has 0 there.
    EXPECT_EQ(cache->GetVertexItem(0)->m_uiKey, 0x00FF0005u);
    EXPECT_EQ(cache->GetVertexItem(0)->m_spExtraData, tint);
    ASSERT_EQ(cache->GetPixelCursor(), 1u);
    EXPECT_EQ(cache->GetPixelItem(0)->m_uiKey, 5u);

    // A shader without attribute entries leaves no record.
    NiD3DShaderPtr plain = MakeTestShader(m_spRenderer, nullptr);
    // Runs on the same shape, so the record cached for the previous shader has to be removed, not
    // merely left unused.
    ASSERT_TRUE(plain->SetupGeometry(shape));
    EXPECT_EQ(shape->GetExtraData(NiD3DShader::SCM_EXTRA_DATA_NAME), nullptr);
}

TEST_F(DrawTest, BatchedPartitionsOfTooManyBonesAreSkippedUnderTheDefaultShader) {
    CreateAndBegin();
    SkinnedShape skinned(6, {{6, 4}, {2, 2}});
    NiPointer<NiTriShape> plain = MakeShape(4, 2);
    m_spRenderer->DoBeginBatch(m_spProperties, nullptr);
    m_spRenderer->DoBatchRenderShape(skinned.m_spShape);
    m_spRenderer->DoBatchRenderShape(plain);
    m_spRenderer->DoEndBatch();
    // The bone limit holds in a batch too, under its own trace prefix. Only the six-bone partition
    // is dropped; the other partition and the plain shape queued after it are still drawn, in that
    // order.
    EXPECT_EQ(Traces("EndBatch>"),
              std::vector<std::string>{
                  "EndBatch> Cannot render partition with 6 bones without a shader!\n"});
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "DrawIndexedPrimitive(4, 0, 0, 3, 0, 1) -> D3D_OK");
    EXPECT_EQ(draws[1], "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2) -> D3D_OK");
}

} // namespace

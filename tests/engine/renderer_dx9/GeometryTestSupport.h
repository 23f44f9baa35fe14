/*
 * Builds small geometry whose every index and weight can be worked out by hand, and opens a frame
 * in which it can be drawn. The makers allocate raw arrays, fill them by a simple rule and hand
 * them to the engine's data objects, without freeing them here. A drawing test calls
 * CreateAndBegin first, which creates the renderer, installs a default shader and clears the log,
 * then draws and looks at the log through Draws. TearDown closes the frame if it is still open.
 */
#pragma once
// Geometry for the drawing tests: shapes, strips, skinned shapes with partitions,
// particles and lines, and a renderer inside a frame with its default group in use.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticles.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "tests/engine/renderer_dx9/ShaderTestSupport.h"

#include <algorithm>

namespace geometry_test {

// Lays the vertices out in two columns, so that three consecutive ones form a real triangle: with
// spacing 1 the first four are (0,0), (1,0), (0,1) and (1,1).
inline NiPoint3* Positions(std::uint16_t n, float spacing = 1.0f) {
    auto* positions = new NiPoint3[n];
    for (std::uint16_t i = 0; i < n; ++i) {
        positions[i] = NiPoint3(spacing * (i % 2), spacing * (i / 2), 0.0f);
    }
    return positions;
}

inline NiPoint3* Normals(std::uint16_t n) {
    auto* normals = new NiPoint3[n];
    std::fill(normals, normals + n, NiPoint3(0.0f, 0.0f, 1.0f));
    return normals;
}

// With an active vertex count the data is dynamic (only those vertices are drawn).
inline NiPointer<NiTriShape> MakeShape(std::uint16_t vertices, std::uint16_t triangles,
                                       int active = -1) {
    auto* list = new std::uint16_t[3u * triangles];
    for (std::uint32_t i = 0; i < 3u * triangles; ++i) {
        // Indices wrap round the vertices: four vertices and two triangles give 0, 1, 2, 3, 0, 1.
        // The vertex count must not be zero when there are triangles, as it is the divisor.
        list[i] = static_cast<std::uint16_t>(i % vertices);
    }
    // Zero counts as an active count and gives dynamic data with no active vertex; a negative
    // value selects the static kind.
    if (active >= 0) {
        return new NiTriShape(new NiTriShapeDynamicData(
            vertices, Positions(vertices), Normals(vertices), nullptr, nullptr, 0, 0, triangles,
            list, static_cast<std::uint16_t>(active), triangles));
    }
    auto* data = new NiTriShapeData(vertices, Positions(vertices), Normals(vertices), nullptr,
                                    nullptr, 0, 0, triangles, list);
    return new NiTriShape(data);
}

// Strips of the given lengths over consecutive vertices.
inline NiPointer<NiTriStrips> MakeStrips(std::initializer_list<std::uint16_t> lengths) {
    // Strips share no vertices, so the sum of the lengths is both the vertex count and the index
    // count. Lengths {4, 3} give seven vertices, the second strip using 4, 5 and 6.
    std::uint16_t total = 0;
    for (const std::uint16_t length : lengths) {
        total = static_cast<std::uint16_t>(total + length);
    }
    auto* lengthArray = new std::uint16_t[lengths.size()];
    std::copy(lengths.begin(), lengths.end(), lengthArray);
    auto* lists = new std::uint16_t[total];
    for (std::uint16_t i = 0; i < total; ++i) {
        lists[i] = i;
    }
    auto* data =
        new NiTriStripsData(total, Positions(total), Normals(total), nullptr, nullptr, 0, 0,
                            static_cast<std::uint16_t>(lengths.size()), lengthArray, lists);
    return new NiTriStrips(data);
}

// A skinned shape of `bones` bones (each weighing one vertex fully) with the partitions
// given as (bone count, bones per vertex) over its own three vertices each.
struct SkinnedShape {
    // Builds the bones first, then the skin instance over them, then the partitions and last the
    // shape that carries the skin. With any bones there must be at least one partition, because
    // the vertex count is used as a divisor below.
    SkinnedShape(std::uint16_t bones,
                 std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> partitions) {
        const auto count = static_cast<std::uint16_t>(3 * partitions.size());
        m_spRoot = new NiNode;
        std::vector<NiSkinData::BoneData> boneData(bones);
        std::vector<NiAVObject*> boneObjects;
        for (std::uint16_t b = 0; b < bones; ++b) {
            NiNodePtr node = new NiNode;
            NiTransform world;
            // Bone b stands at x = b, so that each bone has a transform of its own.
            world.m_kTranslate = NiPoint3(float(b), 0.0f, 0.0f);
            node->SetWorldTransform(world);
            // The smart pointer here keeps the node alive once the loop's local is gone;
            // boneObjects holds plain pointers to the same nodes.
            m_kBones.push_back(node);
            boneObjects.push_back(node);
            // Bones take vertices in turn: with five bones and three vertices, bones 3 and 4 go
            // back to vertices 0 and 1.
            boneData[b].SetWeights({{static_cast<std::uint16_t>(b % count), 1.0f}});
        }
        m_spSkin = new NiSkinInstance(new NiSkinData(NiTransform(), std::move(boneData)), m_spRoot,
                                      boneObjects);
        NiSkinPartitionPtr partition = new NiSkinPartition;
        std::vector<NiSkinPartition::Partition> parts;
        std::uint16_t first = 0;
        for (const auto& [boneCount, perVertex] : partitions) {
            NiSkinPartition::Partition part;
            part.m_usVertices = 3;
            part.m_usTriangles = 1;
            part.m_usBones = boneCount;
            part.m_usBonesPerVertex = perVertex;
            part.m_pusBones.reset(new std::uint16_t[boneCount]);
            for (std::uint16_t b = 0; b < boneCount; ++b) {
                // A partition may list more bones than the skin has; the list then repeats, so
                // four entries over two bones read 0, 1, 0, 1.
                part.m_pusBones[b] = static_cast<std::uint16_t>(b % bones);
            }
            // Maps the partition's local vertices to the shape's: the second partition maps 0, 1,
            // 2 to 3, 4, 5. Its triangle list below uses the local numbers.
            part.m_pusVertexMap.reset(
                new std::uint16_t[3]{first, std::uint16_t(first + 1), std::uint16_t(first + 2)});
            part.m_pfWeights.reset(new float[3u * perVertex]());
            for (std::uint32_t v = 0; v < 3; ++v) {
                // The first weight of each vertex is one and the rest stay zero. With four bones
                // per vertex the ones are at 0, 4 and 8 of twelve. perVertex must be at least one.
                part.m_pfWeights[v * perVertex] = 1.0f;
            }
            // Zero-filled, so each influence refers to the first entry of the partition's bone
            // list.
            part.m_pucBonePalette.reset(new std::uint8_t[3u * perVertex]());
            part.m_pusTriList.reset(new std::uint16_t[3]{0, 1, 2});
            parts.push_back(std::move(part));
            first = static_cast<std::uint16_t>(first + 3);
        }
        partition->SetPartitions(std::move(parts));
        m_spSkin->SetSkinPartition(partition);
        auto* list = new std::uint16_t[count];
        for (std::uint16_t i = 0; i < count; ++i) {
            list[i] = i;
        }
        // The unpartitioned shape covers the same vertices, with one triangle for each partition.
        auto* data = new NiTriShapeData(count, Positions(count), Normals(count), nullptr, nullptr,
                                        0, 0, static_cast<std::uint16_t>(count / 3), list);
        m_spShape = new NiTriShape(data);
        m_spShape->SetSkinInstance(m_spSkin);
    }

    NiNodePtr m_spRoot;
    std::vector<NiNodePtr> m_kBones;
    NiSkinInstancePtr m_spSkin;
    NiPointer<NiTriShape> m_spShape;
};

inline NiPointer<NiParticles> MakeParticles(std::uint16_t count, bool colors, bool rotations) {
    auto* data = new NiParticlesData;
    NiColorA* colorArray = nullptr;
    if (colors) {
        colorArray = new NiColorA[count];
        std::fill(colorArray, colorArray + count, NiColorA(1.0f, 0.5f, 0.0f, 1.0f));
    }
    // Spacing 3 against a radius of 0.5 keeps neighbouring particles apart.
    data->ReplaceArrays(count, Positions(count, 3.0f), nullptr, colorArray, nullptr, 0, 0);
    data->SetActiveVertexCount(count);
    auto* radii = new float[count];
    std::fill(radii, radii + count, 0.5f);
    data->ReplaceRadii(radii);
    if (rotations) {
        // The angles are zeros: the array is present but turns nothing.
        auto* angles = new float[count]();
        data->ReplaceRotationAngles(angles);
    }
    return new NiParticles(data);
}

} // namespace geometry_test

// A renderer with a one-pass default shader, inside a frame with the default group.
class DrawTest : public ShaderTest {
protected:
    // Call it once at the start of a test. A failed ASSERT returns from this helper alone, so the
    // test body still runs on unless it checks for the failure.
    void CreateAndBegin(const char* profile = "modern") {
        UseProfile(profile);
        if (m_bNoVertexBlending) {
            // The changed caps must be installed before the renderer is created, since it is
            // created against them.
            m_kProfile.m_kCaps.MaxVertexBlendMatrices = 0;
            Install();
        }
        ASSERT_NE(CreateWindowed(), nullptr) << NiDX9Renderer::GetLastErrorString();
        m_spDefault = MakeTestShader(m_spRenderer, nullptr);
        m_spRenderer->SetDefaultShader(m_spDefault);
        m_spProperties = new NiPropertyState;
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 0));
        m_spRenderer->SetCurrentStates(m_spProperties, nullptr);
        // Cleared last, so that the set-up calls don't show among the draws a test looks for.
        m_spLog->Clear();
    }
    void TearDown() override {
        // A test that ended its own frame, or whose renderer was not created, skips this part. The
        // render target group is closed before the frame, the reverse of how they were opened.
        if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        // The shader reference is let go before the base class tears down the rest.
        m_spDefault = nullptr;
        ShaderTest::TearDown();
    }
    // The parenthesis in the search text keeps longer call names such as DrawIndexedPrimitiveUP
    // out.
    std::vector<std::string> Draws() const { return Lines("DrawIndexedPrimitive("); }

    NiD3DShaderPtr m_spDefault;
    NiPointer<NiPropertyState> m_spProperties;
    // Has an effect only if set before CreateAndBegin.
    bool m_bNoVertexBlending = false;
};

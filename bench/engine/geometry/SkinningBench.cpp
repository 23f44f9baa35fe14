// Software skinning of a 10,000-vertex mesh with four bones per vertex (positions and
// normals, packed and interleaved), reported as vertices per millisecond; and turning
// triangle strips into triangles, by walking the strips and by building a list.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriStripsData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Must stay within 16 bits, because the loops and the bone weights index vertices with
// std::uint16_t.
constexpr std::uint16_t kVertices = 10000;
constexpr std::uint32_t kBones = 16;

// Owns what the skin works on. The skin instance receives the bones as plain pointers, so counted
// pointers are kept beside it; members are destroyed in reverse order, the skin pointer before the
// bones and the root.
struct SkinnedMesh {
    std::vector<NiPoint3> m_kPositions;
    std::vector<NiPoint3> m_kNormals;
    NiNodePtr m_spRoot;
    std::vector<NiNodePtr> m_kBones;
    NiSkinInstancePtr m_spSkin;
};

SkinnedMesh MakeMesh() {
    SkinnedMesh mesh;
    mesh.m_spRoot = new NiNode;
    std::vector<std::vector<NiSkinData::BoneVertData>> weights(kBones);
    for (std::uint16_t v = 0; v < kVertices; ++v) {
        // The vertices wind round a unit circle, up to 9.999 radians, a little over one and a half
        // turns. The normal is the same radial direction, already of unit length.
        const float a = 0.001f * v;
        mesh.m_kPositions.emplace_back(std::cos(a), std::sin(a), 0.01f * (v % 100));
        mesh.m_kNormals.emplace_back(std::cos(a), std::sin(a), 0.0f);
        // Four neighbouring bones per vertex, weights 0.4, 0.3, 0.2, 0.1.
        for (std::uint32_t k = 0; k < 4; ++k) {
            // The bone index wraps round: vertex 14 goes to bones 14, 15, 0 and 1. The four
            // weights add up to 1, and each bone ends up with 10,000 x 4 / 16 = 2,500 entries.
            weights[(v + k) % kBones].push_back({v, 0.4f - 0.1f * k});
        }
    }
    std::vector<NiSkinData::BoneData> bones(kBones);
    std::vector<NiAVObject*> boneObjects;
    for (std::uint32_t b = 0; b < kBones; ++b) {
        NiNodePtr bone = new NiNode;
        NiTransform world;
        world.m_kRotate.MakeZRotation(0.1f * b);
        world.m_kTranslate = NiPoint3(0.1f * b, 0, 0);
        // The bones are neither attached to the root nor updated, so their world transforms are
        // written directly.
        bone->SetWorldTransform(world);
        mesh.m_kBones.push_back(bone);
        boneObjects.push_back(bone);
        // The opposite of the bone's world translation. For bone 5 a point is moved by -0.5,
        // turned by 0.5 radians and moved back by 0.5, so the bone turns the mesh about its own
        // position.
        bones[b].m_kSkinToBone.m_kTranslate = NiPoint3(-0.1f * b, 0, 0);
        bones[b].SetWeights(weights[b]);
    }
    mesh.m_spSkin = new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)),
                                       mesh.m_spRoot, std::move(boneObjects));
    return mesh;
}

// A rate counter of (count / 1000) per second is a count per millisecond; the library
// still prints it with its "/s" suffix.
void SetVerticesPerMs(benchmark::State& state, double perIteration) {
    // Call this after the timing loop, when the iteration count is final. For 10,000 vertices and
    // 500 iterations in 0.1 s the value is 5,000, and dividing by the time gives 50,000 vertices
    // per millisecond.
    state.counters["vertices_per_ms"] =
        benchmark::Counter(perIteration * static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate);
}

void BM_DeformPacked(benchmark::State& state) {
    SkinnedMesh mesh = MakeMesh();
    std::vector<NiPoint3> positions(kVertices);
    std::vector<NiPoint3> normals(kVertices);
    for (auto _ : state) {
        // The last argument is the distance in bytes between output vertices; here the results lie
        // back to back.
        mesh.m_spSkin->Deform(mesh.m_kPositions.data(), mesh.m_kNormals.data(), kVertices,
                              positions.data(), normals.data(), nullptr, nullptr, sizeof(NiPoint3));
        benchmark::DoNotOptimize(positions.data());
        // Makes the compiler treat the written arrays as read, so the stores of each iteration are
        // kept.
        benchmark::ClobberMemory();
    }
    SetVerticesPerMs(state, kVertices);
}
BENCHMARK(BM_DeformPacked)->Unit(benchmark::kMicrosecond);

void BM_DeformInterleaved(benchmark::State& state) {
    // The layout of a vertex buffer: position, normal, colour and two texture coordinates.
    struct Vertex {
        NiPoint3 m_kPosition;
        NiPoint3 m_kNormal;
        float m_afRest[6];
    };
    SkinnedMesh mesh = MakeMesh();
    std::vector<Vertex> buffer(kVertices);
    for (auto _ : state) {
        // The input arrays stay packed; only the output steps by a whole Vertex, passing over
        // m_afRest.
        mesh.m_spSkin->Deform(mesh.m_kPositions.data(), mesh.m_kNormals.data(), kVertices,
                              &buffer[0].m_kPosition, &buffer[0].m_kNormal, nullptr, nullptr,
                              sizeof(Vertex));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    SetVerticesPerMs(state, kVertices);
}
BENCHMARK(BM_DeformInterleaved)->Unit(benchmark::kMicrosecond);

// 200 strips of 102 indices (100 triangles each) over a grid of vertices.
NiTriStripsDataPtr MakeStrips() {
    constexpr std::uint16_t kStrips = 200;
    constexpr std::uint16_t kLength = 102;
    // 402 vertices in two columns of 201 rows: vertex 5 lies at (1, 2).
    auto* vertices = new NiPoint3[kStrips * 2 + 2];
    for (int i = 0; i < kStrips * 2 + 2; ++i) {
        vertices[i] = NiPoint3(float(i % 2), float(i / 2), 0.0f);
    }
    auto* lengths = new std::uint16_t[kStrips];
    auto* lists = new std::uint16_t[kStrips * kLength];
    for (std::uint16_t s = 0; s < kStrips; ++s) {
        lengths[s] = kLength;
        for (std::uint16_t k = 0; k < kLength; ++k) {
            // Each strip starts one vertex after the one before: strip 0 runs from 0 to 101, strip
            // 199 from 199 to 300. Any three neighbouring indices differ, so no triangle is
            // degenerate.
            lists[s * kLength + k] = static_cast<std::uint16_t>((s + k) % (kStrips * 2 + 2));
        }
    }
    return new NiTriStripsData(kStrips * 2 + 2, vertices, nullptr, nullptr, nullptr, 0, 0, kStrips,
                               lengths, lists);
}

void BM_StripWalk(benchmark::State& state) {
    NiTriStripsDataPtr data = MakeStrips();
    for (auto _ : state) {
        std::uint32_t sum = 0;
        // The 16-bit counter is enough for 200 x 100 = 20,000 triangles. Summing the indices gives
        // every lookup a result that is used.
        for (std::uint16_t t = 0; t < data->GetTriangleCount(); ++t) {
            std::uint16_t a = 0, b = 0, c = 0;
            data->GetTriangleIndices(t, a, b, c);
            sum += a + b + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Scaled as in SetVerticesPerMs: thousands of triangles per second equal triangles per
    // millisecond.
    state.counters["triangles_per_ms"] =
        benchmark::Counter(double(data->GetTriangleCount()) * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StripWalk)->Unit(benchmark::kMicrosecond);

void BM_StripsToList(benchmark::State& state) {
    NiTriStripsDataPtr data = MakeStrips();
    for (auto _ : state) {
        // The caller owns the returned array, so allocating and freeing the list are both part of
        // the time, a cost the strip walk does not have.
        std::unique_ptr<std::uint16_t[]> list(data->MakeTriangleList());
        benchmark::DoNotOptimize(list.get());
    }
    state.counters["triangles_per_ms"] =
        benchmark::Counter(double(data->GetTriangleCount()) * double(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StripsToList)->Unit(benchmark::kMicrosecond);

} // namespace

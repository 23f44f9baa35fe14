// The seeds of the geometry fuzz target, made by the writer: saved scenes of every
// geometry kind (header dropped, a leading byte choosing the version) and older layouts.
// Each must load as the fuzz target loads it. With GEOMETRY_FUZZ_SEED_DIR set the seeds
// are written there (fuzz/corpus/geometry_stream).

#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiSkinInstance.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <cstdlib>
#include <fstream>

namespace {

// Positions in the fuzz target's version table.
constexpr std::uint8_t kVersion10_0_1_0 = 3;
constexpr std::uint8_t kVersion20_0_0_4 = 7;

struct Seed {
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
};

class GeometryFuzzSeedsTest : public GeometryTest {
protected:
    // g++ 12's optimiser takes the vector for the size it had before the bytes were added and
    // reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    // The saved file without its header line, version, byte order and user version.
    static Seed FromScene(const std::string& name, const std::vector<NiObject*>& top) {
        const std::vector<std::uint8_t> file = Save(top);
        const auto newline = std::find(file.begin(), file.end(), '\n');
        Seed seed{name, {kVersion20_0_0_4}};
        seed.m_kBytes.insert(seed.m_kBytes.end(), newline + 1 + 9, file.end());
        return seed;
    }
#pragma GCC diagnostic pop

    // g++ 12's optimiser takes the vector for the size it had before the bytes were added and
    // reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    static std::vector<Seed> MakeSeeds() {
        std::vector<Seed> seeds;
        {
            NiNodePtr root = new NiNode;
            NiTriShapeDataPtr data = MakeQuadData();
            NiAdditionalGeometryDataPtr extra = new NiAdditionalGeometryData(4);
            NiAdditionalGeometryData::NiAGDDataStream stream;
            stream.m_uiType = 2;
            stream.m_uiUnitSize = 8;
            stream.m_uiTotalSize = 32;
            stream.m_uiStride = 8;
            extra->SetStreams({stream});
            extra->SetBlock(0, 32);
            data->SetAdditionalGeometryData(extra);
            NiTriShapePtr shape = new NiTriShape(data);
            root->AttachChild(shape);
            NiNodePtr bone = new NiNode;
            root->AttachChild(bone);
            NiSkinData::BoneData boneData;
            boneData.SetWeights({{0, 1}, {1, 1}, {2, 0.5f}, {3, 1}});
            std::vector<NiSkinData::BoneData> bones;
            bones.push_back(std::move(boneData));
            NiSkinInstancePtr skin =
                new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), root, {bone});
            NiSkinPartitionPtr partition = new NiSkinPartition;
            partition->MakePartitions(*data, *skin->GetSkinData(), 4, 2, true);
            skin->SetSkinPartition(partition);
            shape->SetSkinInstance(skin);
            root->AttachChild(new NiTriStrips(new NiTriStripsData(
                4, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr,
                nullptr, nullptr, 0, 0, 2, NewArray<std::uint16_t>({4, 3}),
                NewArray<std::uint16_t>({0, 1, 2, 3, 1, 2, 3}))));
            seeds.push_back(FromScene("skinned_shape_and_strips", {root}));
        }
        {
            NiNodePtr root = new NiNode;
            NiScreenElementsDataPtr elements =
                new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
            elements->SetRectangle(elements->InsertPolygon(4), 0, 0, 1, 1);
            root->AttachChild(new NiScreenElements(elements));
            NiScreenGeometryDataPtr screen = new NiScreenGeometryData;
            screen->SetElement(1, 2, true, 1);
            root->AttachChild(new NiScreenGeometry(screen));
            root->AttachChild(
                new NiLines(new NiLinesData(2, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}}), nullptr,
                                            nullptr, 0, NewArray<std::uint8_t>({1, 0}))));
            NiParticleMeshesDataPtr meshes = new NiParticleMeshesData;
            meshes->ReplaceArrays(1, NewArray<NiPoint3>({{0, 0, 0}}), nullptr, nullptr, nullptr, 0,
                                  0);
            meshes->SetActiveVertexCount(1);
            meshes->GetContainerNode()->AttachChild(new NiTriShape(MakeQuadData()));
            root->AttachChild(new NiParticleMeshes(meshes));
            seeds.push_back(FromScene("screen_lines_particles", {root}));
        }
        {
            NifBytes body;
            body.U32(1); // one object
            body.U16(1).Str("NiParticlesData").U16(0).U32(0);
            body.U32(0).U16(2).U8(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).U16(0).U8(0);
            body.F32(0.5f).F32(0.5f).F32(0).F32(1).U8(0).U16(0).F32(0.25f).U16(2).U8(0);
            body.U8(1).F32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0);
            body.TopObjects({0});
            Seed seed{"particles_10_0_1_0", {kVersion10_0_1_0}};
            seed.m_kBytes.insert(seed.m_kBytes.end(), body.Bytes().begin(), body.Bytes().end());
            seeds.push_back(seed);
        }
        return seeds;
    }
#pragma GCC diagnostic pop
};

TEST_F(GeometryFuzzSeedsTest, SeedsLoadAsTheFuzzTargetReadsThem) {
    const std::vector<Seed> seeds = MakeSeeds();
    const std::uint32_t versions[] = {0, 0, 0, NiStream::GetVersion(10, 0, 1, 0),
                                      0, 0, 0, NiStream::GetVersion(20, 0, 0, 4)};
    const char* dir = std::getenv("GEOMETRY_FUZZ_SEED_DIR");
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.m_kName);
        VersionedStream stream(versions[seed.m_kBytes[0]]);
        EXPECT_TRUE(stream.LoadFromMemory(seed.m_kBytes.data() + 1,
                                          static_cast<unsigned int>(seed.m_kBytes.size() - 1)))
            << stream.GetLastErrorMessage();
        if (dir) {
            std::ofstream out(std::string(dir) + "/" + seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
        }
    }
}

} // namespace

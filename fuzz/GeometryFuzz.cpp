// NIF files of geometry, model data, skins, partitions, screen elements, particles and
// additional vertex streams, of any readable version: the load either fails with an
// error and no objects, or gives objects whose every triangle, skin weight, partition
// entry and vertex stream lies inside its arrays, that deform, partition, draw their
// elements and clone, and that save, load back and save again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiSkinInstance.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace geometry_stream_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(4, 0, 0, 2),   NiStream::GetVersion(4, 1, 0, 12),
    NiStream::GetVersion(5, 0, 0, 6),   NiStream::GetVersion(10, 0, 1, 0),
    NiStream::GetVersion(10, 0, 1, 10), NiStream::GetVersion(10, 1, 0, 103),
    NiStream::GetVersion(10, 3, 0, 5),  NiStream::GetVersion(20, 0, 0, 4),
};

void TouchData(NiGeometryData& data) {
    const std::uint16_t count = data.GetVertexCount();
    if (auto* tri = NiDynamicCast<NiTriBasedGeomData>(&data)) {
        for (std::uint16_t t = 0; t < tri->GetTriangleCount(); ++t) {
            std::uint16_t a = 0, b = 0, c = 0;
            if (tri->GetTriangleIndices(t, a, b, c)) {
                Check(a < count && b < count && c < count);
            }
        }
        tri->CalculateNormals();
    }
    if (auto* screen = NiDynamicCast<NiScreenElementsData>(&data)) {
        const int handle = screen->InsertPolygon(4);
        screen->SetRectangle(handle, 0, 0, 1, 1);
        screen->SetTextureRectangle(handle, 0, 0, 0, 1, 1);
        screen->SetColors(0, NiColorA(1, 1, 1, 1));
        screen->UpdateBound();
    }
    if (auto* particles = NiDynamicCast<NiParticlesData>(&data)) {
        while (particles->GetActiveVertexCount() > 0) {
            particles->RemoveParticle(0);
        }
    }
    if (auto* extra = NiDynamicCast<NiAdditionalGeometryData>(data.GetAdditionalGeometryData())) {
        for (std::uint32_t s = 0; s < extra->GetDataStreamCount(); ++s) {
            void* bytes = nullptr;
            std::uint32_t type = 0, total = 0, unit = 0, stride = 0;
            std::uint16_t vertices = 0;
            if (extra->GetDataStream(s, bytes, type, vertices, total, unit, stride)) {
                volatile std::uint8_t sum = 0;
                for (std::uint32_t i = 0; i < total; ++i) {
                    sum = sum + static_cast<std::uint8_t*>(bytes)[i];
                }
            }
        }
    }
}

void TouchGeometry(NiGeometry& geometry) {
    NiGeometryData* data = geometry.GetModelData();
    auto* skin = NiDynamicCast<NiSkinInstance>(geometry.GetSkinInstance());
    if (data && skin) {
        const std::uint16_t count = data->GetVertexCount();
        std::vector<NiPoint3> positions(count), normals(count);
        if (data->GetVertices()) {
            skin->Deform(data->GetVertices(), data->GetNormals(), count, positions.data(),
                         normals.data(), nullptr, nullptr, sizeof(NiPoint3));
        }
        auto* tri = NiDynamicCast<NiTriBasedGeomData>(data);
        if (tri && skin->GetSkinData()) {
            NiSkinPartitionPtr partition = new NiSkinPartition;
            partition->MakePartitions(*tri, *skin->GetSkinData(), 4, 4, true);
            Check(partition->FitsModelData(count, skin->GetSkinData()->GetBoneCount()));
        }
    }
    if (data) {
        TouchData(*data);
    }
}

void Walk(NiAVObject* object, int depth) {
    if (!object || depth > 64) {
        return;
    }
    if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
        TouchGeometry(*geometry);
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            Walk(node->GetAt(i), depth + 1);
        }
    }
}

void Exercise(NiObject* object) {
    if (auto* scene = NiDynamicCast<NiAVObject>(object)) {
        scene->Update(0.5f);
        scene->UpdateProperties();
        scene->UpdateEffects();
        Walk(scene, 0);
    } else if (auto* data = NiDynamicCast<NiGeometryData>(object)) {
        TouchData(*data);
    }
    NiObjectPtr clone = object->Clone();
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
}

} // namespace

// Longest input: a file of many objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool started = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        return true;
    }();
    (void)started;
    fuzzing::LoadSaveReload(kVersions, data, size, Exercise);
    return 0;
}

} // namespace geometry_stream_target

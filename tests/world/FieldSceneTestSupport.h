#pragma once
// A data folder for field scenes: the three ground markers written by our decal-model
// writer (one can be left out), the demo hill terrain for a map, and a field scene that
// is released when the test ends.

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiStream.h"
#include "tests/engine/collision/CollisionMeshes.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/FieldMarkerFiles.h"
#include "tests/world/DecalGround.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CWorldConfig.h"
#include "world/FieldScene.h"
#include "world/WorldServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class FieldSceneData : public TestDataRoot {
public:
    explicit FieldSceneData(const char* pcName, const char* pcSkippedMarker = nullptr)
        : TestDataRoot(pcName) {
        InitDecalEngine();
        CWorldConfig::RegisterClassDesc();
        EXPECT_TRUE(WriteFieldMarkers(*this, pcSkippedMarker));
    }
    // Saves the object as one NIF file below the data folder.
    void WriteNif(const std::string& relative, NiObject* object) const {
        NiStream stream;
        stream.InsertObject(object);
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        ASSERT_TRUE(stream.SaveToMemory(block, size));
        WriteBytes(relative, std::vector<std::uint8_t>(block.get(), block.get() + size));
    }
    // The demo hill (17 x 17 points 100 apart, 200 high in the middle, 0 at the edges) as
    // the terrain of the kind-0 map `map`.
    void WriteHillTerrain(const std::string& map) {
        const std::string description = "ResMap/field/" + map + "/" + map + ".ini";
        for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles(description)) {
            WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
    }
};

// A node of the picks' targets: a child spans the cube of the half-extent, so that the
// node's bound holds its collision volume.
inline NiNode* MakeBoundedTarget(float fExtent) {
    auto* node = new NiNode;
    node->AttachChild(MakeCollisionTriangle(NiPoint3(-fExtent, -fExtent, -fExtent),
                                            NiPoint3(fExtent, fExtent, fExtent),
                                            NiPoint3(fExtent, -fExtent, fExtent)));
    return node;
}

// A node whose collision sphere (centre at its origin) the volume picks meet.
inline NiNode* MakeSphereTarget(const char* pcName, const NiPoint3& kAt, float fRadius) {
    NiNode* node = MakeBoundedTarget(fRadius);
    node->SetName(pcName);
    node->SetTranslate(kAt);
    auto* data = new NiCollisionData(node);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 0), fRadius));
    return node;
}

// A node whose collision box (half-extent `extent`, turned by `degrees` about the y
// axis) the volume picks meet; box hits carry the face's normal.
inline NiNode* MakeBoxTarget(const char* pcName, const NiPoint3& kAt, float fExtent,
                             float fDegrees = 0.0f) {
    NiNode* node = MakeBoundedTarget(fExtent);
    node->SetName(pcName);
    node->SetTranslate(kAt);
    const float a = fDegrees * 3.14159265f / 180.0f;
    auto* data = new NiCollisionData(node);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        NiPoint3(0, 0, 0), NiPoint3(std::cos(a), 0, -std::sin(a)), NiPoint3(0, 1, 0),
        NiPoint3(std::sin(a), 0, std::cos(a)), NiPoint3(fExtent, fExtent, fExtent)));
    return node;
}

// A field scene released when it goes, also after a failed assertion.
class TestFieldScene : public FieldScene {
public:
    ~TestFieldScene() override { Release(); }
};

// Puts the world's service slots back when a test that filled some of them ends.
struct WorldServicesReset {
    ~WorldServicesReset() { GetWorldServices() = WorldServices(); }
};

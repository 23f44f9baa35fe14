#pragma once
// Support for the geometry tests: a fixture that starts the main and geometry libraries,
// a renderer that records every kind of drawing, small meshes, and a save-load-save
// round trip that checks the bytes of the second save against the first.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GeometryRenderer : public RecordingRenderer {
public:
    std::vector<const void*> m_kDrawn;

protected:
    bool DoRenderShape(NiTriShape* shape) override {
        m_kDrawn.push_back(shape);
        Record("DoRenderShape");
        return true;
    }
    bool DoRenderTristrips(NiTriStrips* strips) override {
        m_kDrawn.push_back(strips);
        Record("DoRenderTristrips");
        return true;
    }
    bool DoRenderPoints(NiParticles* particles) override {
        m_kDrawn.push_back(particles);
        Record("DoRenderPoints");
        return true;
    }
    bool DoRenderLines(NiLines* lines) override {
        m_kDrawn.push_back(lines);
        Record("DoRenderLines");
        return true;
    }
};

class GeometryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NiGeometryInit();
    }
    void TearDown() override {
        NiGeometryShutdown();
        EngineTest::TearDown();
    }

    // Saves the objects, loads the bytes back, saves the loaded top objects again and
    // expects the same bytes; every loaded top object equals its source.
    static std::vector<NiObjectPtr> RoundTrip(const std::vector<NiObject*>& top) {
        const std::vector<std::uint8_t> first = Save(top);
        NiStream loader;
        EXPECT_TRUE(loader.LoadFromMemory(first.data(), static_cast<unsigned int>(first.size())))
            << loader.GetLastErrorMessage();
        std::vector<NiObjectPtr> loaded;
        std::vector<NiObject*> again;
        for (unsigned int i = 0; i < loader.GetObjectCount(); ++i) {
            loaded.push_back(loader.GetObjectAt(i));
            again.push_back(loader.GetObjectAt(i));
        }
        EXPECT_EQ(loaded.size(), top.size());
        for (std::size_t i = 0; i < loaded.size() && i < top.size(); ++i) {
            EXPECT_TRUE(top[i]->EqualsObject(loaded[i])) << top[i]->GetTypeObject()->GetName();
        }
        EXPECT_EQ(Save(again), first);
        return loaded;
    }

    // Loads hand-made object bodies of `version`; null top objects when the load fails.
    static std::vector<NiObjectPtr> LoadHandMade(std::uint32_t version,
                                                 const std::vector<HandObject>& objects,
                                                 const std::vector<std::uint32_t>& top,
                                                 bool* loaded = nullptr) {
        VersionedStream stream(version);
        const bool ok = stream.LoadBody(BuildFileBody(version, objects, top));
        if (loaded) {
            *loaded = ok;
        }
        std::vector<NiObjectPtr> result;
        for (unsigned int i = 0; ok && i < stream.GetObjectCount(); ++i) {
            result.push_back(stream.GetObjectAt(i));
        }
        return result;
    }
};

template <class T> T* NewArray(std::initializer_list<T> values) {
    T* array = new T[values.size()];
    std::copy(values.begin(), values.end(), array);
    return array;
}

// A unit quad in the z = 0 plane: vertices (0,0) (1,0) (1,1) (0,1), normals +z, colours,
// one texture set and two triangles.
inline NiTriShapeData* MakeQuadData() {
    return new NiTriShapeData(
        4, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
        NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
        NewArray<NiColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}),
        NewArray<NiPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, 0, 2,
        NewArray<std::uint16_t>({0, 1, 2, 0, 2, 3}));
}

#pragma once
// The ground of the decal tests: flat grids ("houses") that carry collision data, as the
// map's static geometry does, and the engine libraries their streams and tests need.

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/engine/collision/CollisionMeshes.h"

inline void InitDecalEngine() {
    NiMainInit();
    NiGeometryInit();
    NiCollisionInit();
}

// A flat grid of cols x rows cells from its origin, tested by its triangles in the given
// collision mode, placed at the translation with the scale.
inline NiTriShape* MakeDecalHouse(unsigned int cols, unsigned int rows, float cell,
                                  const NiPoint3& at, float scale = 1.0f,
                                  int mode = NiCollisionData::USE_OBB) {
    NiTriShape* house = MakeCollisionGrid(cols, rows, cell, true);
    auto* data = new NiCollisionData(house);
    data->SetCollisionMode(mode);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    house->SetTranslate(at);
    house->SetScale(scale);
    return house;
}

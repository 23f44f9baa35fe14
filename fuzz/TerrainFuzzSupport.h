#pragma once
// What the terrain targets share: the engine parts a terrain load needs (scene objects,
// geometry, the image converter for its layer images), made once per process.

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"

namespace fuzzing {

inline void InitTerrainEngine() {
    NiMainInit();
    NiGeometryInit();
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
}

} // namespace fuzzing

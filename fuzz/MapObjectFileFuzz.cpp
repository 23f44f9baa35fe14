// A map's object file ("zrmd") comes from the data folder: whatever its bytes, the reader
// stops at a fault without reading past the text, keeps no more instances than a block
// announced, and what it takes whole our writer writes back into a file that reads the
// same. The reload's fog scan takes the same bytes.
//
// Input: the map-object file.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "world/MapObjectFile.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace map_objects_target {

namespace {

using fuzzing::Check;

bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameColor(const NiColor& a, const NiColor& b) {
    return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b);
}

mapgen::Rgb ToRgb(const NiColor& color) {
    return {color.r, color.g, color.b};
}

// The records as our writer takes them.
mapgen::MapObjectSpec ToSpec(const MapObjectFile& file) {
    mapgen::MapObjectSpec spec;
    if (file.m_iSkyCount != 0) {
        spec.m_kSky = file.m_kSky;
    }
    spec.m_kWater = file.m_kWater;
    spec.m_kGroundObjects = file.m_kGroundObjects;
    spec.m_kGlobalLight = ToRgb(file.m_kGlobalLight);
    spec.m_fFogDepth = file.m_fFogDepth;
    spec.m_kFogColor = ToRgb(file.m_kFogColor);
    spec.m_kBackgroundColor = ToRgb(file.m_kBackgroundColor);
    spec.m_fFrustum = file.m_fFrustum;
    for (const MapObjectFile::DataObject& block : file.m_kDataObjects) {
        mapgen::MapObjectBlock written{block.m_kModel, {}};
        for (const MapObjectFile::Instance& instance : block.m_kInstances) {
            mapgen::MapObjectPlacement placement;
            placement.m_afTranslation = {instance.m_kTranslation.x, instance.m_kTranslation.y,
                                         instance.m_kTranslation.z};
            placement.m_afRotation = {instance.m_kRotation.m_fX, instance.m_kRotation.m_fY,
                                      instance.m_kRotation.m_fZ, instance.m_kRotation.m_fW};
            placement.m_fScale = instance.m_fScale;
            written.m_kPlacements.push_back(placement);
        }
        spec.m_kDataObjects.push_back(std::move(written));
    }
    spec.m_bEndLine = file.m_bEndLine;
    if (file.m_bHasAmbient) {
        spec.m_kAmbient = ToRgb(file.m_kAmbient);
    }
    if (file.m_bHasDiffuse) {
        spec.m_kDiffuse = ToRgb(file.m_kDiffuse);
    }
    return spec;
}

void CheckSame(const MapObjectFile& a, const MapObjectFile& b) {
    Check((a.m_iSkyCount != 0) == (b.m_iSkyCount != 0) && a.m_kSky == b.m_kSky);
    Check(a.m_kWater == b.m_kWater && a.m_kGroundObjects == b.m_kGroundObjects);
    Check(SameColor(a.m_kGlobalLight, b.m_kGlobalLight) && Same(a.m_fFogDepth, b.m_fFogDepth));
    Check(SameColor(a.m_kFogColor, b.m_kFogColor));
    Check(SameColor(a.m_kBackgroundColor, b.m_kBackgroundColor));
    Check(Same(a.m_fFrustum, b.m_fFrustum) && a.m_bEndLine == b.m_bEndLine);
    Check(a.m_kDataObjects.size() == b.m_kDataObjects.size());
    for (std::size_t i = 0; i < a.m_kDataObjects.size(); ++i) {
        const auto& x = a.m_kDataObjects[i];
        const auto& y = b.m_kDataObjects[i];
        Check(x.m_kModel == y.m_kModel && x.m_kInstances.size() == y.m_kInstances.size());
        for (std::size_t k = 0; k < x.m_kInstances.size(); ++k) {
            const auto& p = x.m_kInstances[k];
            const auto& q = y.m_kInstances[k];
            Check(Same(p.m_kTranslation.x, q.m_kTranslation.x) &&
                  Same(p.m_kTranslation.y, q.m_kTranslation.y) &&
                  Same(p.m_kTranslation.z, q.m_kTranslation.z));
            Check(Same(p.m_kRotation.m_fX, q.m_kRotation.m_fX) &&
                  Same(p.m_kRotation.m_fY, q.m_kRotation.m_fY) &&
                  Same(p.m_kRotation.m_fZ, q.m_kRotation.m_fZ) &&
                  Same(p.m_kRotation.m_fW, q.m_kRotation.m_fW) && Same(p.m_fScale, q.m_fScale));
        }
    }
    Check(a.m_bHasAmbient == b.m_bHasAmbient && a.m_bHasDiffuse == b.m_bHasDiffuse);
    Check(!a.m_bHasAmbient || SameColor(a.m_kAmbient, b.m_kAmbient));
    Check(!a.m_bHasDiffuse || SameColor(a.m_kDiffuse, b.m_kDiffuse));
}

} // namespace

// Longest input: a small map's file of some hundred placed objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past it is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);
    MapObjectFile file;
    const MapObjectFile::Result result = file.Read(text);
    Check(result.Ok() == result.m_kError.empty());
    Check(result.Ok() == (result.m_uiLine == 0));
    for (const MapObjectFile::DataObject& block : file.m_kDataObjects) {
        Check(block.m_iCount >= 0 || block.m_kInstances.empty());
        Check(block.m_kInstances.size() <=
              static_cast<std::size_t>(block.m_iCount < 0 ? 0 : block.m_iCount));
    }
    Check(file.GetViewDistance() <= MapObjectFile::kMaxViewDistance);
    if (result.Ok() && (file.m_bHasAmbient || !file.m_bHasDiffuse)) {
        // A diffuse line right after the blocks would take the ambient line's place.
        const std::string written = mapgen::WriteMapObjectFile(ToSpec(file));
        Check(!written.empty());
        MapObjectFile again;
        Check(again.Read(written).Ok());
        CheckSame(file, again);
    }
    // Every depth follows a "Fog" token of three bytes and a separator.
    Check(MapObjectFile::ScanFogDepths(text).size() <= size / 4);
    return 0;
}

} // namespace map_objects_target

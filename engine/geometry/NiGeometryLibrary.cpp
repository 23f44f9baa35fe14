#include "engine/geometry/NiGeometryLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiScreenPolygon.h"
#include "engine/geometry/NiScreenSpaceCamera.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"

namespace {

struct ClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// Older particle names load as the classes that replaced them.
const ClassLoader kClassLoaders[] = {
    {"NiAdditionalGeometryData", &NiAdditionalGeometryData::CreateObject},
    {"NiAutoNormalParticles", &NiParticles::CreateObject},
    {"NiAutoNormalParticlesData", &NiParticlesData::CreateObject},
    {"NiLines", &NiLines::CreateObject},
    {"NiLinesData", &NiLinesData::CreateObject},
    {"NiParticleMeshes", &NiParticleMeshes::CreateObject},
    {"NiParticleMeshesData", &NiParticleMeshesData::CreateObject},
    {"NiParticles", &NiParticles::CreateObject},
    {"NiParticlesData", &NiParticlesData::CreateObject},
    {"NiRotatingParticles", &NiParticles::CreateObject},
    {"NiRotatingParticlesData", &NiParticlesData::CreateRotatingObject},
    {"NiScreenElements", &NiScreenElements::CreateObject},
    {"NiScreenElementsData", &NiScreenElementsData::CreateObject},
    {"NiSkinData", &NiSkinData::CreateObject},
    {"NiSkinInstance", &NiSkinInstance::CreateObject},
    {"NiSkinPartition", &NiSkinPartition::CreateObject},
    {"NiTriShape", &NiTriShape::CreateObject},
    {"NiTriShapeData", &NiTriShapeData::CreateObject},
    {"NiTriShapeDynamicData", &NiTriShapeDynamicData::CreateObject},
    {"NiTriStrips", &NiTriStrips::CreateObject},
    {"NiTriStripsData", &NiTriStripsData::CreateObject},
    {"NiScreenSpaceCamera", &NiScreenSpaceCamera::CreateObject},
    {"NiScreenGeometry", &NiScreenGeometry::CreateObject},
    {"NiScreenGeometryData", &NiScreenGeometryData::CreateObject},
    {"NiScreenPolygon", &NiScreenPolygon::CreateObject},
};

// A skin instance loaded as a top object that no geometry of the file accepted keeps
// no borrowed bones: nothing in the file keeps them alive for it.
void DropUncheckedSkinLinks(NiStream&, NiObject* top) {
    if (auto* skin = NiDynamicCast<NiSkinInstance>(top)) {
        skin->DropUncheckedLinks();
    }
}

} // namespace

void NiGeometryInit() {
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    NiStream::AddPostProcessFunction(&DropUncheckedSkinLinks);
}

void NiGeometryShutdown() {
    NiStream::RemovePostProcessFunction(&DropUncheckedSkinLinks);
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}

void NiRegisterGeometryLibrary() {
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiGeometryInit, &NiGeometryShutdown);
    (void)registered;
}

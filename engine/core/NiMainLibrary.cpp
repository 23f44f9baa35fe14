
/*
 * Starts and stops the engine's main library. NiRegisterMainLibrary hands NiMainInit and
 * NiMainShutdown to the static data registry. Start-up creates the default properties, the
 * registry that maps class names to factories, and the image converter, then prepares the math
 * helpers; shut-down undoes the registrations, releases the defaults and ends with the list pool.
 * One table of names and factories drives both registering and unregistering, so a new streamable
 * class of this library needs one row there.
 */
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiBillboardNode.h"
#include "engine/core/NiBSPNode.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPalette.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiRendererSpecificProperty.h"
#include "engine/core/NiScreenLODData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiSwitchNode.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiTListPool.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "platform/Log.h"

namespace {

// Pairs a class name as it stands in files with the static CreateObject that makes an empty
// object. Two rows may share a factory, as "NiClusterAccumulator" and "NiAlphaAccumulator" do, but
// the names must differ because loaders are unregistered by name. An abstract base such as
// NiLODData has no row; its concrete kinds, such as NiRangeLODData, do.
struct MainClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// The NIF class names of the main library, in registration order. Some old names load
// as the newer class that replaced them ("NiCollisionSwitch" is a plain node).
const MainClassLoader kMainClassLoaders[] = {
    {"NiAlphaAccumulator", &NiAlphaAccumulator::CreateObject},
    {"NiAlphaProperty", &NiAlphaProperty::CreateObject},
    {"NiAmbientLight", &NiAmbientLight::CreateObject},
    {"NiBillboardNode", &NiBillboardNode::CreateObject},
    {"NiBinaryExtraData", &NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", &NiBooleanExtraData::CreateObject},
    {"NiBSPNode", &NiBSPNode::CreateObject},
    {"NiCamera", &NiCamera::CreateObject},
    {"NiClusterAccumulator", &NiAlphaAccumulator::CreateObject},
    {"NiCollisionSwitch", &NiNode::CreateObject},
    {"NiColorExtraData", &NiColorExtraData::CreateObject},
    {"NiDefaultAVObjectPalette", &NiDefaultAVObjectPalette::CreateObject},
    {"NiDirectionalLight", &NiDirectionalLight::CreateObject},
    {"NiDitherProperty", &NiDitherProperty::CreateObject},
    {"NiExtraData", &NiExtraData::CreateObject},
    {"NiFloatExtraData", &NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", &NiFloatsExtraData::CreateObject},
    {"NiFogProperty", &NiFogProperty::CreateObject},
    {"NiIntegerExtraData", &NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", &NiIntegersExtraData::CreateObject},
    {"NiLODNode", &NiLODNode::CreateObject},
    {"NiMaterialProperty", &NiMaterialProperty::CreateObject},
    {"NiNode", &NiNode::CreateObject},
    {"NiPalette", &NiPalette::CreateObject},
    {"NiPixelData", &NiPixelData::CreateObject},
    {"NiPointLight", &NiPointLight::CreateObject},
    {"NiRangeLODData", &NiRangeLODData::CreateObject},
    {"NiRendererSpecificProperty", &NiRendererSpecificProperty::CreateObject},
    {"NiScreenLODData", &NiScreenLODData::CreateObject},
    {"NiScreenTexture", &NiScreenTexture::CreateObject},
    {"NiShadeProperty", &NiShadeProperty::CreateObject},
    {"NiSortAdjustNode", &NiSortAdjustNode::CreateObject},
    {"NiSourceTexture", &NiSourceTexture::CreateObject},
    {"NiSourceCubeMap", &NiSourceCubeMap::CreateObject},
    {"NiSpecularProperty", &NiSpecularProperty::CreateObject},
    {"NiSpotLight", &NiSpotLight::CreateObject},
    {"NiStencilProperty", &NiStencilProperty::CreateObject},
    {"NiStringExtraData", &NiStringExtraData::CreateObject},
    {"NiStringsExtraData", &NiStringsExtraData::CreateObject},
    {"NiSwitchNode", &NiSwitchNode::CreateObject},
    {"NiSwitchStringExtraData", &NiSwitchStringExtraData::CreateObject},
    {"NiTextureEffect", &NiTextureEffect::CreateObject},
    {"NiTexturingProperty", &NiTexturingProperty::CreateObject},
    {"NiVectorExtraData", &NiVectorExtraData::CreateObject},
    {"NiVertexColorProperty", &NiVertexColorProperty::CreateObject},
    {"NiVertWeightsExtraData", &NiVertWeightsExtraData::CreateObject},
    {"NiWireframeProperty", &NiWireframeProperty::CreateObject},
    {"NiZBufferProperty", &NiZBufferProperty::CreateObject},
};

// True from the start of NiMainInit to the start of NiMainShutdown; it makes a repeated call of
// either do nothing.
bool g_bMainInitialized = false;
// Counts the calls of NiRegisterMainLibrary and does not go down at shut-down, so the two
// functions are handed over once per run.
unsigned int g_uiMainRegistrations = 0;

} // namespace

void NiRegisterMainLibrary() {
    // The old value is tested: the first call sees 0 and registers, the second sees 1 and just
    // counts.
    if (g_uiMainRegistrations++ == 0) {
        NiStaticDataRegistry::SetMainLibrary(&NiMainInit, &NiMainShutdown);
    }
}

void NiMainInit() {
    if (g_bMainInitialized) {
        return;
    }
    // Set before the work, so that a call from inside one of the steps below returns at once.
    g_bMainInitialized = true;
    NiPropertyState::CreateDefaultProperties();
    // The registry has to exist before the loop below adds to it.
    NiStream::CreateLoaderRegistry();
    for (const MainClassLoader& loader : kMainClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    // NiMainShutdown takes this converter out again by setting null.
    NiImageConverter::SetImageConverter(new NiImageConverter);
    NiPixelData::SetProceduralFormat(NiPixelFormat::RGBA32);
    // Called for its effect at start-up; the returned table is not needed here.
    NiGetFastSqrtTable();
    NiInitTransformFunctions();
}

void NiMainShutdown() {
    if (!g_bMainInitialized) {
        return;
    }
    // With the flag cleared, a later NiMainInit runs all its steps again.
    g_bMainInitialized = false;
    // Must come before DestroyLoaderRegistry, since it works on the registry. It walks the same
    // table as NiMainInit, so loaders registered under other names are not touched.
    for (const MainClassLoader& loader : kMainClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
    NiPropertyState::ReleaseDefaultProperties();
    NiStream::DestroyLoaderRegistry();
    NiImageConverter::SetImageConverter(nullptr);
    NiPixelData::ReleaseProceduralImages();
    // Comes last, after the steps that release objects, so that list nodes they give back no
    // longer count as in use. A false result does not stop the shut-down: it is logged with the
    // number of nodes still held.
    if (!NiTListPool::Shutdown()) {
        platform::Log(platform::LogLevel::Warning,
                      "engine shut-down: %u list nodes are still in use; their blocks stay",
                      NiTListPool::GetUsedCount());
    }
}

#include "engine/core/NiMainLibrary.h"

#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiBSPNode.h"
#include "engine/core/NiBillboardNode.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiScreenLODData.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiSwitchNode.h"
#include "engine/core/NiTListPool.h"
#include "platform/Log.h"

namespace {

struct ClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// The NIF class names of the main library, in registration order. Some old names load
// as the newer class that replaced them ("NiCollisionSwitch" is a plain node).
const ClassLoader kClassLoaders[] = {
    {"NiBillboardNode", &NiBillboardNode::CreateObject},
    {"NiBinaryExtraData", &NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", &NiBooleanExtraData::CreateObject},
    {"NiBSPNode", &NiBSPNode::CreateObject},
    {"NiCamera", &NiCamera::CreateObject},
    {"NiCollisionSwitch", &NiNode::CreateObject},
    {"NiColorExtraData", &NiColorExtraData::CreateObject},
    {"NiDefaultAVObjectPalette", &NiDefaultAVObjectPalette::CreateObject},
    {"NiExtraData", &NiExtraData::CreateObject},
    {"NiFloatExtraData", &NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", &NiFloatsExtraData::CreateObject},
    {"NiIntegerExtraData", &NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", &NiIntegersExtraData::CreateObject},
    {"NiLODNode", &NiLODNode::CreateObject},
    {"NiNode", &NiNode::CreateObject},
    {"NiRangeLODData", &NiRangeLODData::CreateObject},
    {"NiScreenLODData", &NiScreenLODData::CreateObject},
    {"NiStringExtraData", &NiStringExtraData::CreateObject},
    {"NiStringsExtraData", &NiStringsExtraData::CreateObject},
    {"NiSwitchNode", &NiSwitchNode::CreateObject},
    {"NiSwitchStringExtraData", &NiSwitchStringExtraData::CreateObject},
    {"NiVectorExtraData", &NiVectorExtraData::CreateObject},
    {"NiVertWeightsExtraData", &NiVertWeightsExtraData::CreateObject},
};

bool g_bMainInitialized = false;
unsigned int g_uiRegistrations = 0;

} // namespace

void NiRegisterMainLibrary() {
    if (g_uiRegistrations++ == 0) {
        NiStaticDataRegistry::SetMainLibrary(&NiMainInit, &NiMainShutdown);
    }
}

void NiMainInit() {
    if (g_bMainInitialized) {
        return;
    }
    g_bMainInitialized = true;
    NiStream::CreateLoaderRegistry();
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    NiGetFastSqrtTable();
    NiInitTransformFunctions();
}

void NiMainShutdown() {
    if (!g_bMainInitialized) {
        return;
    }
    g_bMainInitialized = false;
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
    NiStream::DestroyLoaderRegistry();
    if (!NiTListPool::Shutdown()) {
        platform::Log(platform::LogLevel::Warning,
                      "engine shut-down: %u list nodes are still in use; their blocks stay",
                      NiTListPool::GetUsedCount());
    }
}

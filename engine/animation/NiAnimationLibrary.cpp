#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiUVData.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"

namespace {

struct ClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// The NIF class names of the animation library, in registration order. The older name
// "NiKeyframeData" loads as the transform data that replaced it.
const ClassLoader kClassLoaders[] = {
    {"NiColorData", &NiColorData::CreateObject},
    {"NiFloatData", &NiFloatData::CreateObject},
    {"NiKeyframeData", &NiTransformData::CreateObject},
    {"NiTransformData", &NiTransformData::CreateObject},
    {"NiUVData", &NiUVData::CreateObject},
};

bool g_bAnimationInitialized = false;

} // namespace

void NiAnimationInit() {
    if (g_bAnimationInitialized) {
        return;
    }
    g_bAnimationInitialized = true;
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
}

void NiAnimationShutdown() {
    if (!g_bAnimationInitialized) {
        return;
    }
    g_bAnimationInitialized = false;
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}

void NiRegisterAnimationLibrary() {
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiAnimationInit, &NiAnimationShutdown);
    (void)registered;
}

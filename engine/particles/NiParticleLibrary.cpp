#include "engine/particles/NiParticleLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVolumeEmitter.h"

#include <array>

namespace {

struct ParticleClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// The library's classes in its registration order. The abstract bases (modifier, emitter, volume
// emitter, field modifier, collider and the three modifier-controller bases) have no loader.
constexpr ParticleClassLoader kParticleClassLoaders[] = {
    {"NiMeshParticleSystem", &NiMeshParticleSystem::CreateObject},
    {"NiMeshPSysData", &NiMeshPSysData::CreateObject},
    {"NiParticleSystem", &NiParticleSystem::CreateObject},
    {"NiPSysAirFieldAirFrictionCtlr", &NiPSysAirFieldAirFrictionCtlr::CreateObject},
    {"NiPSysAirFieldInheritVelocityCtlr", &NiPSysAirFieldInheritVelocityCtlr::CreateObject},
    {"NiPSysAirFieldSpreadCtlr", &NiPSysAirFieldSpreadCtlr::CreateObject},
    {"NiPSysBoxEmitter", &NiPSysBoxEmitter::CreateObject},
    {"NiPSysCylinderEmitter", &NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", &NiPSysData::CreateObject},
    {"NiPSysEmitterCtlr", &NiPSysEmitterCtlr::CreateObject},
    {"NiPSysEmitterCtlrData", &NiPSysEmitterCtlrData::CreateObject},
    {"NiPSysEmitterDeclinationCtlr", &NiPSysEmitterDeclinationCtlr::CreateObject},
    {"NiPSysEmitterDeclinationVarCtlr", &NiPSysEmitterDeclinationVarCtlr::CreateObject},
    {"NiPSysEmitterInitialRadiusCtlr", &NiPSysEmitterInitialRadiusCtlr::CreateObject},
    {"NiPSysEmitterLifeSpanCtlr", &NiPSysEmitterLifeSpanCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleCtlr", &NiPSysEmitterPlanarAngleCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleVarCtlr", &NiPSysEmitterPlanarAngleVarCtlr::CreateObject},
    {"NiPSysEmitterSpeedCtlr", &NiPSysEmitterSpeedCtlr::CreateObject},
    {"NiPSysFieldAttenuationCtlr", &NiPSysFieldAttenuationCtlr::CreateObject},
    {"NiPSysFieldMagnitudeCtlr", &NiPSysFieldMagnitudeCtlr::CreateObject},
    {"NiPSysFieldMaxDistanceCtlr", &NiPSysFieldMaxDistanceCtlr::CreateObject},
    {"NiPSysGravityStrengthCtlr", &NiPSysGravityStrengthCtlr::CreateObject},
    {"NiPSysInitialRotAngleCtlr", &NiPSysInitialRotAngleCtlr::CreateObject},
    {"NiPSysInitialRotAngleVarCtlr", &NiPSysInitialRotAngleVarCtlr::CreateObject},
    {"NiPSysInitialRotSpeedCtlr", &NiPSysInitialRotSpeedCtlr::CreateObject},
    {"NiPSysInitialRotSpeedVarCtlr", &NiPSysInitialRotSpeedVarCtlr::CreateObject},
    {"NiPSysModifierActiveCtlr", &NiPSysModifierActiveCtlr::CreateObject},
    {"NiPSysResetOnLoopCtlr", &NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysSphereEmitter", &NiPSysSphereEmitter::CreateObject},
    {"NiPSysUpdateCtlr", &NiPSysUpdateCtlr::CreateObject},
};

constexpr auto kParticleClassNames = [] {
    std::array<const char*, std::size(kParticleClassLoaders)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = kParticleClassLoaders[i].m_pcName;
    }
    return names;
}();

bool g_bParticleLibraryInitialized = false;

} // namespace

void NiParticleInit() {
    if (g_bParticleLibraryInitialized) {
        return;
    }
    g_bParticleLibraryInitialized = true;
    for (const ParticleClassLoader& loader : kParticleClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
}

void NiParticleShutdown() {
    if (!g_bParticleLibraryInitialized) {
        return;
    }
    g_bParticleLibraryInitialized = false;
    for (const ParticleClassLoader& loader : kParticleClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}

void NiRegisterParticleLibrary() {
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiParticleInit, &NiParticleShutdown);
    (void)registered;
}

std::span<const char* const> NiParticleClassNames() {
    return kParticleClassNames;
}

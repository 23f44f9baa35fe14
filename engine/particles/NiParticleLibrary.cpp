/*
 * Connects the particle classes to the stream's loader registry through one table of names and
 * factory functions. NiRegisterParticleLibrary hands the init and shutdown functions to the
 * engine's library registry; init then walks the table to register the loaders, and shutdown walks
 * it again to remove them. A shared flag pairs the two, so a repeated init or a shutdown without
 * an init does nothing. The public name list is derived from the same table at compile time, which
 * keeps it in step with what is registered.
 */
#include "engine/particles/NiParticleLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"

#include <array>

namespace {

// One row of the table: the name a loader is registered under and the function that creates an
// empty object of that class. Init, shutdown and the name list all read these rows, so a new
// concrete class needs a single new row and no other change in this code. The name is a string
// literal and stays valid for the whole run.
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
    {"NiPSysAirFieldModifier", &NiPSysAirFieldModifier::CreateObject},
    {"NiPSysAirFieldSpreadCtlr", &NiPSysAirFieldSpreadCtlr::CreateObject},
    {"NiPSysAgeDeathModifier", &NiPSysAgeDeathModifier::CreateObject},
    {"NiPSysBombModifier", &NiPSysBombModifier::CreateObject},
    {"NiPSysBoundUpdateModifier", &NiPSysBoundUpdateModifier::CreateObject},
    {"NiPSysBoxEmitter", &NiPSysBoxEmitter::CreateObject},
    {"NiPSysColliderManager", &NiPSysColliderManager::CreateObject},
    {"NiPSysColorModifier", &NiPSysColorModifier::CreateObject},
    {"NiPSysCylinderEmitter", &NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", &NiPSysData::CreateObject},
    {"NiPSysDragFieldModifier", &NiPSysDragFieldModifier::CreateObject},
    {"NiPSysDragModifier", &NiPSysDragModifier::CreateObject},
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
    {"NiPSysGravityModifier", &NiPSysGravityModifier::CreateObject},
    {"NiPSysGravityFieldModifier", &NiPSysGravityFieldModifier::CreateObject},
    {"NiPSysGravityStrengthCtlr", &NiPSysGravityStrengthCtlr::CreateObject},
    {"NiPSysGrowFadeModifier", &NiPSysGrowFadeModifier::CreateObject},
    {"NiPSysInitialRotAngleCtlr", &NiPSysInitialRotAngleCtlr::CreateObject},
    {"NiPSysInitialRotAngleVarCtlr", &NiPSysInitialRotAngleVarCtlr::CreateObject},
    {"NiPSysInitialRotSpeedCtlr", &NiPSysInitialRotSpeedCtlr::CreateObject},
    {"NiPSysInitialRotSpeedVarCtlr", &NiPSysInitialRotSpeedVarCtlr::CreateObject},
    {"NiPSysMeshEmitter", &NiPSysMeshEmitter::CreateObject},
    {"NiPSysMeshUpdateModifier", &NiPSysMeshUpdateModifier::CreateObject},
    {"NiPSysModifierActiveCtlr", &NiPSysModifierActiveCtlr::CreateObject},
    {"NiPSysPlanarCollider", &NiPSysPlanarCollider::CreateObject},
    {"NiPSysPositionModifier", &NiPSysPositionModifier::CreateObject},
    {"NiPSysRadialFieldModifier", &NiPSysRadialFieldModifier::CreateObject},
    {"NiPSysResetOnLoopCtlr", &NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysRotationModifier", &NiPSysRotationModifier::CreateObject},
    {"NiPSysSpawnModifier", &NiPSysSpawnModifier::CreateObject},
    {"NiPSysSphereEmitter", &NiPSysSphereEmitter::CreateObject},
    {"NiPSysSphericalCollider", &NiPSysSphericalCollider::CreateObject},
    {"NiPSysTurbulenceFieldModifier", &NiPSysTurbulenceFieldModifier::CreateObject},
    {"NiPSysUpdateCtlr", &NiPSysUpdateCtlr::CreateObject},
    {"NiPSysVortexFieldModifier", &NiPSysVortexFieldModifier::CreateObject},
};

// The names are copied into an array of their own because a span needs its elements side by side,
// while in the table a function pointer sits between one name and the next. The array takes its
// size from the table, so it can't fall out of step when a row is added.
constexpr auto kParticleClassNames = [] {
    std::array<const char*, std::size(kParticleClassLoaders)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = kParticleClassLoaders[i].m_pcName;
    }
    return names;
}();

// True from the start of an init until the next shutdown. It is a plain bool without a lock, so
// init and shutdown rely on not being run by two threads at once.
bool g_bParticleLibraryInitialized = false;

} // namespace

// Registers the loaders in table order. After a shutdown the flag is clear again, so the library
// can be started anew in the same process.
void NiParticleInit() {
    if (g_bParticleLibraryInitialized) {
        return;
    }
    g_bParticleLibraryInitialized = true;
    for (const ParticleClassLoader& loader : kParticleClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
}

// Removes by name exactly the loaders that init put in, walking the same table. Without a
// preceding init it returns at once and leaves the stream's registry untouched.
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
    // A function-local static is initialised on the first call alone, and the language makes that
    // hold across threads too. Later calls skip AddLibrary, so the pair of functions is not added
    // twice. The result is kept merely to give the static something to hold; a false from
    // AddLibrary is neither reported nor tried again.
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiParticleInit, &NiParticleShutdown);
    (void)registered;
}

// The span points into a constant with static storage, so it stays valid and can be read before
// init or after shutdown.
std::span<const char* const> NiParticleClassNames() {
    return kParticleClassNames;
}

// The rows of the program's type tree for particles, effects and the game windows.

#include "client/TypeObjectRows.h"

#include "effects/AfterImgEff.h"
#include "effects/ArrowEff.h"
#include "effects/AttachEff.h"
#include "effects/CAfterImageEffect.h"
#include "effects/CDepthOfFieldEffect.h"
#include "effects/CGlowScreenEffect.h"
#include "effects/CHazeScreenEffect.h"
#include "effects/CPostProcessEffect.h"
#include "effects/CScreenEffect.h"
#include "effects/Effect.h"
#include "effects/HazeAccumulator.h"
#include "effects/QuestPigeonEffect.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysCollider.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysFieldModifier.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiPSysModifierCtlr.h"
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
#include "engine/particles/NiParticleSystem.h"
#include "windows/items/InvWin.h"

namespace type_objects {

// Supplies one part of the type tree as constant data: rows that pair a class name with its base's
// name, a subsystem number and the address of its type object. Three type objects are defined here
// because no class in the included headers is used to supply them; the other rows borrow a class's
// own ms_RTTI. TypeObjectRowsEffects hands the array out as a view, and GetTypeObjectTable copies
// it behind the engine and animation rows. FindTypeObject then searches the joined list by name
// and returns the pointer stored here, so the address in a row is what kind tests end up
// comparing.
extern const NiRTTI kExpEffect;
// A const object at namespace scope has internal linkage unless an earlier declaration says
// extern. These declarations give the three objects external linkage, so another source file that
// declares the same name in type_objects reaches the same object. Without them a reference from
// elsewhere would not link.
extern const NiRTTI kStretchEffect;
extern const NiRTTI kWeddingEffect;

// The constructor receives the address of the base's type object, not its contents, so it does not
// matter whether Effect::ms_RTTI has been initialized yet. constinit makes the compiler reject the
// definition if it would need code at startup, which keeps the object usable from the initializers
// of other files.
constinit const NiRTTI kExpEffect("ExpEffect", &Effect::ms_RTTI);
// The text passed here and the name in the matching row are separate literals, as are the base
// pointer and the row's base name. When renaming or moving a class in the tree, change both
// places, since the compiler does not compare them.
constinit const NiRTTI kStretchEffect("StretchEffect", &Effect::ms_RTTI);
// When one of these classes gets its own type object, its row has to point to that one and the
// object here has to go. Two objects with the same name would still be two addresses, and a test
// by identity would treat them as different types.
constinit const NiRTTI kWeddingEffect("WeddingEffect", &Effect::ms_RTTI);

} // namespace type_objects

using namespace type_objects;

namespace {

// Bases are given by name, so a row may precede its base or name one held in another table.
// NiPSysBoxEmitter, for example, leads to NiPSysVolumeEmitter, NiPSysEmitter, NiPSysModifier and
// then NiObject, whose row is among the engine rows. Effect and CPostProcessEffect are separate
// roots with a null base: CGlowScreenEffect goes through CScreenEffect to CPostProcessEffect and
// never meets Effect. Within a subsystem the rows are in alphabetical order, ignoring case. The
// lookup is a linear scan and does not need that order, but it does need a name that is not null
// in each row.
constexpr TypeObjectRow kEffectsRows[] = {
    // subsystem 15
    {"NiMeshParticleSystem", "NiParticleSystem", 15, &NiMeshParticleSystem::ms_RTTI},
    {"NiMeshPSysData", "NiPSysData", 15, &NiMeshPSysData::ms_RTTI},
    {"NiParticleSystem", "NiParticles", 15, &NiParticleSystem::ms_RTTI},
    {"NiPSysAgeDeathModifier", "NiPSysModifier", 15, &NiPSysAgeDeathModifier::ms_RTTI},
    {"NiPSysAirFieldAirFrictionCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysAirFieldAirFrictionCtlr::ms_RTTI},
    {"NiPSysAirFieldInheritVelocityCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysAirFieldInheritVelocityCtlr::ms_RTTI},
    {"NiPSysAirFieldModifier", "NiPSysFieldModifier", 15, &NiPSysAirFieldModifier::ms_RTTI},
    {"NiPSysAirFieldSpreadCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysAirFieldSpreadCtlr::ms_RTTI},
    {"NiPSysBombModifier", "NiPSysModifier", 15, &NiPSysBombModifier::ms_RTTI},
    {"NiPSysBoundUpdateModifier", "NiPSysModifier", 15, &NiPSysBoundUpdateModifier::ms_RTTI},
    {"NiPSysBoxEmitter", "NiPSysVolumeEmitter", 15, &NiPSysBoxEmitter::ms_RTTI},
    {"NiPSysCollider", "NiObject", 15, &NiPSysCollider::ms_RTTI},
    {"NiPSysColliderManager", "NiPSysModifier", 15, &NiPSysColliderManager::ms_RTTI},
    {"NiPSysColorModifier", "NiPSysModifier", 15, &NiPSysColorModifier::ms_RTTI},
    {"NiPSysCylinderEmitter", "NiPSysVolumeEmitter", 15, &NiPSysCylinderEmitter::ms_RTTI},
    {"NiPSysData", "NiParticlesData", 15, &NiPSysData::ms_RTTI},
    {"NiPSysDragFieldModifier", "NiPSysFieldModifier", 15, &NiPSysDragFieldModifier::ms_RTTI},
    {"NiPSysDragModifier", "NiPSysModifier", 15, &NiPSysDragModifier::ms_RTTI},
    {"NiPSysEmitter", "NiPSysModifier", 15, &NiPSysEmitter::ms_RTTI},
    {"NiPSysEmitterCtlr", "NiPSysModifierCtlr", 15, &NiPSysEmitterCtlr::ms_RTTI},
    {"NiPSysEmitterCtlrData", "NiObject", 15, &NiPSysEmitterCtlrData::ms_RTTI},
    {"NiPSysEmitterDeclinationCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterDeclinationCtlr::ms_RTTI},
    {"NiPSysEmitterDeclinationVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterDeclinationVarCtlr::ms_RTTI},
    {"NiPSysEmitterInitialRadiusCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterInitialRadiusCtlr::ms_RTTI},
    {"NiPSysEmitterLifeSpanCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterLifeSpanCtlr::ms_RTTI},
    {"NiPSysEmitterPlanarAngleCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterPlanarAngleCtlr::ms_RTTI},
    {"NiPSysEmitterPlanarAngleVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterPlanarAngleVarCtlr::ms_RTTI},
    {"NiPSysEmitterSpeedCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysEmitterSpeedCtlr::ms_RTTI},
    {"NiPSysFieldAttenuationCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysFieldAttenuationCtlr::ms_RTTI},
    {"NiPSysFieldMagnitudeCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysFieldMagnitudeCtlr::ms_RTTI},
    {"NiPSysFieldMaxDistanceCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysFieldMaxDistanceCtlr::ms_RTTI},
    {"NiPSysFieldModifier", "NiPSysModifier", 15, &NiPSysFieldModifier::ms_RTTI},
    {"NiPSysGravityFieldModifier", "NiPSysFieldModifier", 15, &NiPSysGravityFieldModifier::ms_RTTI},
    {"NiPSysGravityModifier", "NiPSysModifier", 15, &NiPSysGravityModifier::ms_RTTI},
    {"NiPSysGravityStrengthCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysGravityStrengthCtlr::ms_RTTI},
    {"NiPSysGrowFadeModifier", "NiPSysModifier", 15, &NiPSysGrowFadeModifier::ms_RTTI},
    {"NiPSysInitialRotAngleCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotAngleCtlr::ms_RTTI},
    {"NiPSysInitialRotAngleVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotAngleVarCtlr::ms_RTTI},
    {"NiPSysInitialRotSpeedCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotSpeedCtlr::ms_RTTI},
    {"NiPSysInitialRotSpeedVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotSpeedVarCtlr::ms_RTTI},
    {"NiPSysMeshEmitter", "NiPSysEmitter", 15, &NiPSysMeshEmitter::ms_RTTI},
    {"NiPSysMeshUpdateModifier", "NiPSysModifier", 15, &NiPSysMeshUpdateModifier::ms_RTTI},
    {"NiPSysModifier", "NiObject", 15, &NiPSysModifier::ms_RTTI},
    {"NiPSysModifierActiveCtlr", "NiPSysModifierBoolCtlr", 15, &NiPSysModifierActiveCtlr::ms_RTTI},
    {"NiPSysModifierBoolCtlr", "NiPSysModifierCtlr", 15, &NiPSysModifierBoolCtlr::ms_RTTI},
    {"NiPSysModifierCtlr", "NiSingleInterpController", 15, &NiPSysModifierCtlr::ms_RTTI},
    {"NiPSysModifierFloatCtlr", "NiPSysModifierCtlr", 15, &NiPSysModifierFloatCtlr::ms_RTTI},
    {"NiPSysPlanarCollider", "NiPSysCollider", 15, &NiPSysPlanarCollider::ms_RTTI},
    {"NiPSysPositionModifier", "NiPSysModifier", 15, &NiPSysPositionModifier::ms_RTTI},
    {"NiPSysRadialFieldModifier", "NiPSysFieldModifier", 15, &NiPSysRadialFieldModifier::ms_RTTI},
    {"NiPSysResetOnLoopCtlr", "NiTimeController", 15, &NiPSysResetOnLoopCtlr::ms_RTTI},
    {"NiPSysRotationModifier", "NiPSysModifier", 15, &NiPSysRotationModifier::ms_RTTI},
    {"NiPSysSpawnModifier", "NiPSysModifier", 15, &NiPSysSpawnModifier::ms_RTTI},
    {"NiPSysSphereEmitter", "NiPSysVolumeEmitter", 15, &NiPSysSphereEmitter::ms_RTTI},
    {"NiPSysSphericalCollider", "NiPSysCollider", 15, &NiPSysSphericalCollider::ms_RTTI},
    {"NiPSysTurbulenceFieldModifier", "NiPSysFieldModifier", 15,
     &NiPSysTurbulenceFieldModifier::ms_RTTI},
    {"NiPSysUpdateCtlr", "NiTimeController", 15, &NiPSysUpdateCtlr::ms_RTTI},
    {"NiPSysVolumeEmitter", "NiPSysEmitter", 15, &NiPSysVolumeEmitter::ms_RTTI},
    {"NiPSysVortexFieldModifier", "NiPSysFieldModifier", 15, &NiPSysVortexFieldModifier::ms_RTTI},
    // subsystem 16
    {"AfterImgEff", "Effect", 16, &AfterImgEff::ms_RTTI},
    {"ArrowEff", "Effect", 16, &ArrowEff::ms_RTTI},
    {"AttachEff", "Effect", 16, &AttachEff::ms_RTTI},
    {"CAfterImageEffect", "CScreenEffect", 16, &CAfterImageEffect::ms_RTTI},
    {"CDepthOfFieldEffect", "CScreenEffect", 16, &CDepthOfFieldEffect::ms_RTTI},
    {"CGlowScreenEffect", "CScreenEffect", 16, &CGlowScreenEffect::ms_RTTI},
    {"CHazeScreenEffect", "CScreenEffect", 16, &CHazeScreenEffect::ms_RTTI},
    {"CPostProcessEffect", nullptr, 16, &CPostProcessEffect::ms_RTTI},
    {"CScreenEffect", "CPostProcessEffect", 16, &CScreenEffect::ms_RTTI},
    {"Effect", nullptr, 16, &Effect::ms_RTTI},
    {"ExpEffect", "Effect", 16, &kExpEffect},
    {"HazeAccumulator", "NiAccumulator", 16, &HazeAccumulator::ms_RTTI},
    {"QuestPigeonEffect", "Effect", 16, &QuestPigeonEffect::ms_RTTI},
    {"StretchEffect", "Effect", 16, &kStretchEffect},
    {"WeddingEffect", "Effect", 16, &kWeddingEffect},
    // subsystem 18
    {"InvWin", "RkWin", 18, &InvWin::ms_RTTI},
};

} // namespace

// GetTypeObjectTable calls this inside the initializer of a static local, and places these rows
// last in the joined table. FindTypeObject stops at the first match, so a name that also appeared
// in an earlier part would hide the row here. Names should therefore stay unique across the parts,
// not just within this array.
std::span<const TypeObjectRow> TypeObjectRowsEffects() {
    // The span takes its length from the array type, so a new row is picked up with no count to
    // adjust here; only the total quoted in TypeObjects.h has to follow. The array has static
    // storage, which keeps the view valid for the whole run and lets callers hold it without
    // owning anything.
    return kEffectsRows;
}

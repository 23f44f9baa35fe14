/*
 * Turns a ParticleSceneDesc into a graph of engine objects and saves that graph to bytes in
 * memory. BuildParticleScene makes the root and the particle system, adds the emitter and the
 * other modifiers, then targets the controllers at the system; the helpers above it each build one
 * part from the description. Controllers refer to modifiers by name, so the names used in the
 * different helpers have to agree. The spawn modifier made with the ageing one is handed on to the
 * colliders, which fixes the order of those two steps.
 */
#include "tools/particlescene/ParticleSceneWriter.h"

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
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

#include <memory>

namespace {

// Makes the emitter for the chosen volume, then sets the values that all volumes share. The
// meaning of m_afVolume depends on the volume: {2, 5, 1} is a cylinder of radius 2 and height 5, a
// sphere of radius 2, or a box 2 wide, 5 high and 1 deep.
NiPSysVolumeEmitterPtr MakeSceneEmitter(const ParticleSceneDesc& desc) {
    NiPSysVolumeEmitterPtr emitter;
    switch (desc.m_eVolume) {
    case ParticleSceneDesc::SPHERE: {
        auto* sphere = new NiPSysSphereEmitter;
        sphere->SetRadius(desc.m_afVolume[0]);
        emitter = sphere;
        break;
    }
    case ParticleSceneDesc::CYLINDER: {
        auto* cylinder = new NiPSysCylinderEmitter;
        cylinder->SetRadius(desc.m_afVolume[0]);
        cylinder->SetHeight(desc.m_afVolume[1]);
        emitter = cylinder;
        break;
    }
    // BOX and any value outside the enum end up here, so emitter is set in every case before the
    // shared calls below use it.
    default: {
        auto* box = new NiPSysBoxEmitter;
        box->SetWidth(desc.m_afVolume[0]);
        box->SetHeight(desc.m_afVolume[1]);
        box->SetDepth(desc.m_afVolume[2]);
        emitter = box;
        break;
    }
    }
    // The controllers are built with this same string from the description; a different name here
    // would leave them without their emitter.
    emitter->SetName(desc.m_kEmitterName.c_str());
    emitter->SetSpeed(desc.m_fSpeed);
    emitter->SetSpeedVar(desc.m_fSpeedVar);
    emitter->SetDeclination(desc.m_fDeclination);
    emitter->SetDeclinationVar(desc.m_fDeclinationVar);
    emitter->SetLifeSpan(desc.m_fLifeSpan);
    emitter->SetLifeSpanVar(desc.m_fLifeSpanVar);
    emitter->SetInitialRadius(desc.m_fRadius);
    emitter->SetRadiusVar(desc.m_fRadiusVar);
    emitter->SetInitialColor(desc.m_kColor);
    return emitter;
}

// Keys win over the constant: if there are any, m_fBirthRate is not read. They are interpolated
// linearly, so (0, 10) and (2, 30) give 20 particles per second at time 1. The keys are copied in
// the order given and not sorted.
NiInterpolatorPtr MakeBirthRate(const ParticleSceneDesc& desc) {
    if (desc.m_kBirthRateKeys.empty()) {
        return new NiFloatInterpolator(desc.m_fBirthRate);
    }
    auto* keys = new NiFloatKeyLin[desc.m_kBirthRateKeys.size()];
    for (std::size_t i = 0; i < desc.m_kBirthRateKeys.size(); ++i) {
        keys[i].m_fTime = desc.m_kBirthRateKeys[i].first;
        keys[i].m_fValue = desc.m_kBirthRateKeys[i].second;
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(desc.m_kBirthRateKeys.size()), LINKEY);
    return new NiFloatInterpolator(data);
}

// Uses step keys because on and off have nothing between them: a value holds until the next key.
// (0, true) and (3, false) emit for the first three seconds. Without keys the emitter stays on.
NiInterpolatorPtr MakeEmitterActive(const ParticleSceneDesc& desc) {
    if (desc.m_kActiveKeys.empty()) {
        return new NiBoolInterpolator(true);
    }
    auto* keys = new NiBoolKeyStep[desc.m_kActiveKeys.size()];
    for (std::size_t i = 0; i < desc.m_kActiveKeys.size(); ++i) {
        keys[i].m_fTime = desc.m_kActiveKeys[i].first;
        keys[i].m_bValue = desc.m_kActiveKeys[i].second;
    }
    NiBoolDataPtr data = new NiBoolData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(desc.m_kActiveKeys.size()), STEPKEY);
    return new NiBoolInterpolator(data);
}

// Gives a controller the scene's common time range. With a range of 0 to 10, time 12 is read as 2
// when looping and as 10 when clamped.
void KeyRangeOf(const ParticleSceneDesc& desc, NiTimeController& controller) {
    controller.SetBeginKeyTime(desc.m_fBeginKeyTime);
    controller.SetEndKeyTime(desc.m_fEndKeyTime);
    controller.SetCycleType(desc.m_bLoop ? NiTimeController::LOOP : NiTimeController::CLAMP);
}

// Ties a constant float to one property of the modifier called modifierName; the Controller type
// decides which property. SetTarget hands the controller to the system, since no other reference
// is left once the local pointer goes.
template <class Controller>
void AddFloatController(NiParticleSystem& system, const ParticleSceneDesc& desc,
                        const char* modifierName, float value) {
    NiPointer<Controller> controller = new Controller(modifierName);
    controller->SetInterpolator(new NiFloatInterpolator(value));
    KeyRangeOf(desc, *controller);
    controller->SetTarget(&system);
}

// One controller of every modifier-controller kind, the modifiers named after their kind.
void AddEveryController(NiParticleSystem& system, const ParticleSceneDesc& desc) {
    // The emitter's name can be chosen, so it comes from the description. The other names are
    // fixed strings: "Gravity" is given in AddLifeModifiers, and "Rotation", "Field" and "Wind" in
    // AddEveryOtherModifier. Renaming a modifier there means changing it here as well.
    const char* emitter = desc.m_kEmitterName.c_str();
    AddFloatController<NiPSysEmitterSpeedCtlr>(system, desc, emitter, desc.m_fSpeed);
    AddFloatController<NiPSysEmitterDeclinationCtlr>(system, desc, emitter, desc.m_fDeclination);
    AddFloatController<NiPSysEmitterDeclinationVarCtlr>(system, desc, emitter,
                                                        desc.m_fDeclinationVar);
    AddFloatController<NiPSysEmitterPlanarAngleCtlr>(system, desc, emitter, 0.0f);
    AddFloatController<NiPSysEmitterPlanarAngleVarCtlr>(system, desc, emitter, 0.0f);
    AddFloatController<NiPSysEmitterInitialRadiusCtlr>(system, desc, emitter, desc.m_fRadius);
    AddFloatController<NiPSysEmitterLifeSpanCtlr>(system, desc, emitter, desc.m_fLifeSpan);
    AddFloatController<NiPSysInitialRotSpeedCtlr>(system, desc, "Rotation", 1.0f);
    AddFloatController<NiPSysInitialRotSpeedVarCtlr>(system, desc, "Rotation", 0.5f);
    AddFloatController<NiPSysInitialRotAngleCtlr>(system, desc, "Rotation", 0.25f);
    AddFloatController<NiPSysInitialRotAngleVarCtlr>(system, desc, "Rotation", 0.125f);
    AddFloatController<NiPSysGravityStrengthCtlr>(system, desc, "Gravity", 9.8f);
    AddFloatController<NiPSysFieldMagnitudeCtlr>(system, desc, "Field", 2.0f);
    AddFloatController<NiPSysFieldAttenuationCtlr>(system, desc, "Field", 0.5f);
    AddFloatController<NiPSysFieldMaxDistanceCtlr>(system, desc, "Field", 3.0f);
    AddFloatController<NiPSysAirFieldAirFrictionCtlr>(system, desc, "Wind", 0.5f);
    AddFloatController<NiPSysAirFieldInheritVelocityCtlr>(system, desc, "Wind", 0.25f);
    AddFloatController<NiPSysAirFieldSpreadCtlr>(system, desc, "Wind", 0.75f);
    // The active state is a bool, so this controller needs a bool interpolator and cannot go
    // through AddFloatController.
    NiPointer<NiPSysModifierActiveCtlr> active = new NiPSysModifierActiveCtlr(emitter);
    active->SetInterpolator(new NiBoolInterpolator(true));
    KeyRangeOf(desc, *active);
    active->SetTarget(&system);
    // This one acts on the system as a whole, so it takes neither a modifier name nor an
    // interpolator.
    NiPointer<NiPSysResetOnLoopCtlr> reset = new NiPSysResetOnLoopCtlr;
    KeyRangeOf(desc, *reset);
    reset->SetTarget(&system);
}

// Run order of the modifiers a scene holds: births, deaths, forces, looks, collisions,
// motion, then the meshes and the bound.
enum SceneOrder : std::uint32_t {
    // Lower numbers run first. The wide gaps leave room to place a modifier between two steps
    // without renumbering the rest.
    ORDER_SPAWN = 500,
    ORDER_AGE = 1000,
    ORDER_FORCE = 2000,
    ORDER_LOOK = 3000,
    ORDER_COLLIDE = 4000,
    ORDER_MOVE = 5000,
    // Has to stay above ORDER_MOVE, so that the bound is taken from the positions the particles
    // have moved to.
    ORDER_BOUND = 7000,
};

// Makes a modifier with its name and run order set. It belongs to no system until the caller
// passes it to AddModifier.
template <class Modifier> NiPointer<Modifier> Named(const char* name, std::uint32_t order) {
    NiPointer<Modifier> modifier = new Modifier;
    modifier->SetName(name);
    modifier->SetOrder(order);
    return modifier;
}

// Makes an empty node that serves only as a position for a force or a collider. Attaching it to
// the root puts it in the saved scene and makes place relative to the root.
NiNodePtr PlaceNode(NiNode& root, const char* name, const NiPoint3& place) {
    NiNodePtr node = new NiNode;
    node->SetName(name);
    node->SetTranslate(place);
    root.AttachChild(node);
    return node;
}

// The caller checks that there are colour keys. Times are fractions of a particle's life: between
// green 0.9 at 0.4 and green 0.3 at 1.0, a particle at 0.7 has green 0.6.
NiColorDataPtr MakeColorKeys(const ParticleSceneDesc& desc) {
    auto* keys = new NiColorKeyLin[desc.m_kColorKeys.size()];
    for (std::size_t i = 0; i < desc.m_kColorKeys.size(); ++i) {
        keys[i].m_fTime = desc.m_kColorKeys[i].first;
        keys[i].m_kColor = desc.m_kColorKeys[i].second;
    }
    NiColorDataPtr data = new NiColorData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(desc.m_kColorKeys.size()), LINKEY);
    return data;
}

// The fountain's modifiers the description asks for.
void AddLifeModifiers(NiNode& root, NiParticleSystem& system, const ParticleSceneDesc& desc,
                      NiPSysSpawnModifier*& spawn) {
    // Spawning depends on ageing. Without m_bAgeDeath no spawn modifier is made, whatever the
    // other flags say, and spawn keeps the null it came with.
    if (desc.m_bAgeDeath) {
        NiPointer<NiPSysAgeDeathModifier> age = Named<NiPSysAgeDeathModifier>("Age", ORDER_AGE);
        // With m_bEveryModifier alone the spawn modifier is made and linked, but deaths by age do
        // not use it; the spherical collider does.
        if (desc.m_bSpawnOnDeath || desc.m_bEveryModifier) {
            NiPointer<NiPSysSpawnModifier> spawner =
                Named<NiPSysSpawnModifier>("Spawn", ORDER_SPAWN);
            spawner->SetLifeSpan(desc.m_fChildLifeSpan);
            spawner->SetMinNumToSpawn(1);
            spawner->SetMaxNumToSpawn(2);
            spawner->SetSpawnDirChaos(0.25f);
            system.AddModifier(spawner);
            // The plain pointer outlives this block because the system now holds a reference to
            // the modifier.
            spawn = spawner;
            age->SetSpawnOnDeath(desc.m_bSpawnOnDeath);
            age->SetSpawnModifier(spawner);
        }
        system.AddModifier(age);
    }
    if (desc.m_fGravity != 0.0f) {
        NiPointer<NiPSysGravityModifier> gravity =
            Named<NiPSysGravityModifier>("Gravity", ORDER_FORCE);
        gravity->SetGravityObject(PlaceNode(root, "GravityObject", NiPoint3::ZERO));
        // The axis points down, so a positive strength pulls along -z and a negative one, which
        // the test above lets through, pushes up.
        gravity->SetGravityAxis(NiPoint3(0.0f, 0.0f, -1.0f));
        gravity->SetStrength(desc.m_fGravity);
        system.AddModifier(gravity);
    }
    if (!desc.m_kColorKeys.empty()) {
        NiPointer<NiPSysColorModifier> color = Named<NiPSysColorModifier>("Color", ORDER_LOOK);
        color->SetColorData(MakeColorKeys(desc));
        system.AddModifier(color);
    }
    // One of the two times is enough. With a grow time of 0.15, a fade time of 0.4 and a life of
    // 1.4 seconds, a particle has its full size from 0.15 to 1.0 seconds.
    if (desc.m_fGrowTime != 0.0f || desc.m_fFadeTime != 0.0f) {
        NiPointer<NiPSysGrowFadeModifier> growFade =
            Named<NiPSysGrowFadeModifier>("GrowFade", ORDER_LOOK);
        growFade->SetGrowTime(desc.m_fGrowTime);
        growFade->SetFadeTime(desc.m_fFadeTime);
        system.AddModifier(growFade);
    }
}

// Runs after AddLifeModifiers, which supplies spawn; null is allowed and means that no collision
// spawns. Collisions are ordered before motion, so a particle's path is tested before the particle
// is moved along it.
void AddCollidersAndMotion(NiNode& root, NiParticleSystem& system, const ParticleSceneDesc& desc,
                           NiPSysSpawnModifier* spawn) {
    // m_bEveryModifier brings in the floor even when m_bFloor is off, because the sphere is
    // reached through it.
    if (desc.m_bFloor || desc.m_bEveryModifier) {
        NiPointer<NiPSysPlanarCollider> floor = new NiPSysPlanarCollider;
        floor->SetColliderObject(
            PlaceNode(root, "FloorObject", NiPoint3(0.0f, 0.0f, desc.m_fFloorZ)));
        floor->SetWidth(desc.m_fFloorSize);
        floor->SetHeight(desc.m_fFloorSize);
        floor->SetBounce(desc.m_fFloorBounce);
        if (desc.m_bEveryModifier) {
            NiPointer<NiPSysSphericalCollider> sphere = new NiPSysSphericalCollider;
            sphere->SetColliderObject(PlaceNode(root, "SphereObject", NiPoint3(0, 0, 2)));
            sphere->SetRadius(0.5f);
            // Flag and pointer go together: the sphere is told to spawn only if there is a
            // modifier to do it.
            sphere->SetSpawnOnCollide(spawn != nullptr);
            sphere->SetSpawnModifier(spawn);
            sphere->SetDieOnCollide(true);
            // Colliders form a chain. The manager below is given only the floor and gets to the
            // sphere through this link.
            floor->SetNext(sphere);
        }
        NiPointer<NiPSysColliderManager> manager =
            Named<NiPSysColliderManager>("Colliders", ORDER_COLLIDE);
        manager->SetColliders(floor);
        system.AddModifier(manager);
    }
    if (desc.m_bMove || desc.m_bEveryModifier) {
        system.AddModifier(Named<NiPSysPositionModifier>("Move", ORDER_MOVE));
    }
    if (desc.m_bBoundUpdate || desc.m_bEveryModifier) {
        NiPointer<NiPSysBoundUpdateModifier> bound =
            Named<NiPSysBoundUpdateModifier>("Bound", ORDER_BOUND);
        bound->SetUpdateSkip(desc.m_sUpdateSkip);
        system.AddModifier(bound);
    }
}

// One triangle with normals, for the mesh emitter and the mesh update modifier.
NiPointer<NiTriShape> MakeTriangle(const char* name) {
    // The corners run counter-clockwise seen from +z, so the face points the same way as its
    // normals. The arrays come from new and are not deleted here, because the geometry data takes
    // them over.
    auto* positions = new NiPoint3[3]{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
    auto* normals = new NiPoint3[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    auto* list = new std::uint16_t[3]{0, 1, 2};
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(3, positions, normals, nullptr, nullptr, 0, 0, 1, list));
    shape->SetName(name);
    return shape;
}

// One modifier of every kind the fountain does not use, the names the controllers of
// AddEveryController look for where they fit.
void AddEveryOtherModifier(NiNode& root, NiParticleSystem& system, const ParticleSceneDesc& desc) {
    // The drag, the bomb and the six fields share this node, so moving it moves the centre of all
    // of them.
    NiNodePtr place = PlaceNode(root, "FieldObject", NiPoint3(0.0f, 0.0f, 1.0f));
    NiPointer<NiPSysDragModifier> drag = Named<NiPSysDragModifier>("Drag", ORDER_FORCE);
    drag->SetDragObject(place);
    drag->SetRange(2.0f);
    drag->SetRangeFalloff(4.0f);
    system.AddModifier(drag);
    NiPointer<NiPSysBombModifier> bomb = Named<NiPSysBombModifier>("Bomb", ORDER_FORCE);
    bomb->SetBombObject(place);
    bomb->SetDecay(3.0f);
    bomb->SetDeltaV(1.0f);
    bomb->SetDecayType(NiPSysBombModifier::DECAY_LINEAR);
    system.AddModifier(bomb);
    // At ORDER_MOVE + 1 the rotation runs just after the position modifier and well before the
    // bound update.
    NiPointer<NiPSysRotationModifier> rotation =
        Named<NiPSysRotationModifier>("Rotation", ORDER_MOVE + 1);
    rotation->SetInitialRotSpeed(1.0f);
    system.AddModifier(rotation);

    // Named "Field" and not after its kind, because the magnitude, attenuation and maximum
    // distance controllers name that modifier. The other fields have names of their own, so those
    // three controllers mean this one only.
    NiPointer<NiPSysVortexFieldModifier> vortex =
        Named<NiPSysVortexFieldModifier>("Field", ORDER_FORCE);
    vortex->SetDirection(NiPoint3(0.0f, 0.0f, 1.0f));
    NiPointer<NiPSysTurbulenceFieldModifier> turbulence =
        Named<NiPSysTurbulenceFieldModifier>("Turbulence", ORDER_FORCE);
    turbulence->SetFrequency(2.0f);
    NiPointer<NiPSysRadialFieldModifier> radial =
        Named<NiPSysRadialFieldModifier>("Radial", ORDER_FORCE);
    radial->SetRadialType(1.0f);
    NiPointer<NiPSysGravityFieldModifier> pull =
        Named<NiPSysGravityFieldModifier>("GravityField", ORDER_FORCE);
    pull->SetDirection(NiPoint3(0.0f, 0.0f, -1.0f));
    NiPointer<NiPSysDragFieldModifier> damp =
        Named<NiPSysDragFieldModifier>("DragField", ORDER_FORCE);
    damp->SetUseDirection(true);
    damp->SetDirection(NiPoint3(1.0f, 0.0f, 0.0f));
    NiPointer<NiPSysAirFieldModifier> wind = Named<NiPSysAirFieldModifier>("Wind", ORDER_FORCE);
    wind->SetDirection(NiPoint3(1.0f, 0.0f, 0.0f));
    wind->SetAirFriction(0.5f);
    wind->SetEnableSpread(true);
    wind->SetSpread(0.5f);
    // The settings common to all fields are made in one loop through the base class. The plain
    // pointers stay valid because the smart pointers above live until the function ends.
    NiPSysFieldModifier* fields[] = {vortex, turbulence, radial, pull, damp, wind};
    for (NiPSysFieldModifier* field : fields) {
        field->SetFieldObject(place);
        field->SetMagnitude(0.5f);
        field->SetUseMaxDistance(true);
        field->SetMaxDistance(5.0f);
        system.AddModifier(field);
    }

    // The emitter takes its births from this surface, so the triangle is attached to the root and
    // has a place in the scene.
    NiPointer<NiTriShape> surface = MakeTriangle("EmitterMesh");
    root.AttachChild(surface);
    // Order 0 puts it ahead of every step in SceneOrder, so its particles exist before the forces
    // and the motion of the same update.
    NiPointer<NiPSysMeshEmitter> meshEmitter = Named<NiPSysMeshEmitter>("MeshEmitter", 0);
    meshEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    meshEmitter->SetLifeSpan(desc.m_fLifeSpan);
    meshEmitter->AddGeometryEmitter(surface);
    system.AddModifier(meshEmitter);
    // Needs the mesh data and the mesh system, which BuildParticleScene makes under this same
    // flag.
    if (desc.m_bMeshParticles) {
        NiPointer<NiPSysMeshUpdateModifier> meshes =
            Named<NiPSysMeshUpdateModifier>("Meshes", NiPSysMeshUpdateModifier::MESH_UPDATE_ORDER);
        // This triangle is not attached to the root: it is the shape given to particles and not an
        // object of its own in the scene.
        meshes->SetMeshAt(0, MakeTriangle("ParticleMesh"));
        system.AddModifier(meshes);
    }
}

} // namespace

// Starts from the defaults of ParticleSceneDesc and sets only what differs; the emitter name, the
// box volume and the clamped cycle are left as they are.
ParticleSceneDesc DemoFountainDesc() {
    ParticleSceneDesc desc;
    desc.m_kRootName = "DemoFountain";
    desc.m_kSystemName = "Fountain";
    // Has to cover the particles alive at one time. 80 births per second over 1.4 seconds give
    // about 112, and even lives of 1.6 seconds give 128, so 160 leaves some room. Check this again
    // when the rate or the life span changes.
    desc.m_usMaxParticles = 160;
    desc.m_afVolume[0] = 0.1f;
    desc.m_afVolume[1] = 0.1f;
    // With no depth the box is a flat square, 0.1 on each side.
    desc.m_afVolume[2] = 0.0f;
    desc.m_kEmitterTranslate = NiPoint3(0.0f, 0.0f, -0.7f);
    desc.m_fSpeed = 2.2f;
    desc.m_fSpeedVar = 0.3f;
    desc.m_fDeclinationVar = 0.35f;
    desc.m_fLifeSpan = 1.4f;
    desc.m_fLifeSpanVar = 0.2f;
    desc.m_fRadius = 0.035f;
    desc.m_fRadiusVar = 0.01f;
    desc.m_fBirthRate = 80.0f;
    // About eleven and a half days in place of the default 10 seconds, so a demo left running
    // stays inside the key range.
    desc.m_fEndKeyTime = 1.0e6f;
    desc.m_bAgeDeath = true;
    desc.m_fGravity = 2.0f;
    // Alpha reaches 0 at the end of life, so particles vanish smoothly instead of popping out. The
    // middle key at 0.4 falls at 0.56 seconds of a 1.4 second life.
    desc.m_kColorKeys = {{0.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)},
                         {0.4f, NiColorA(0.4f, 0.9f, 1.0f, 0.9f)},
                         {1.0f, NiColorA(0.1f, 0.3f, 1.0f, 0.0f)}};
    desc.m_fGrowTime = 0.15f;
    desc.m_fFadeTime = 0.4f;
    desc.m_bFloor = true;
    // 0.1 below the emitter at -0.7. The floor is 2 wide and so reaches 1 to each side of the
    // centre.
    desc.m_fFloorZ = -0.8f;
    desc.m_fFloorSize = 2.0f;
    desc.m_fFloorBounce = 0.4f;
    desc.m_bMove = true;
    desc.m_bBoundUpdate = true;
    desc.m_sUpdateSkip = -1;
    return desc;
}

// The returned pointer owns the whole scene: once the local pointers go, the nodes, the system and
// everything added to it are held through the root.
NiNodePtr BuildParticleScene(const ParticleSceneDesc& desc) {
    NiNodePtr root = new NiNode;
    root->SetName(desc.m_kRootName.c_str());

    NiParticleSystemPtr system;
    // Data and system have to be of the same kind, so both are chosen together here. The pool
    // values are set before the system receives the data.
    if (desc.m_bMeshParticles) {
        auto* data = new NiMeshPSysData(desc.m_usMaxParticles, true, true, true, false, false);
        data->SetDefaultPoolSize(desc.m_uiPoolSize);
        data->SetNumGenerations(desc.m_uiPoolCount);
        system = new NiMeshParticleSystem(data, desc.m_bWorldSpace);
    } else {
        system = new NiParticleSystem(
            new NiPSysData(desc.m_usMaxParticles, true, true, true, false, false),
            desc.m_bWorldSpace);
    }
    system->SetName(desc.m_kSystemName.c_str());
    // Particles show their own colours, unlit.
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    system->AddProperty(colours);

    NiPSysVolumeEmitterPtr emitter = MakeSceneEmitter(desc);
    // The node hangs from the root and not from the system, so it gives the volume a place without
    // moving the system itself.
    if (desc.m_bEmitterObject) {
        NiNodePtr place = new NiNode;
        place->SetName("EmitterObject");
        place->SetTranslate(desc.m_kEmitterTranslate);
        root->AttachChild(place);
        emitter->SetEmitterObject(place);
    }
    system->AddModifier(emitter);
    // Has to start as null: AddLifeModifiers sets it only when it makes a spawn modifier, and
    // AddCollidersAndMotion reads null as none.
    NiPSysSpawnModifier* spawn = nullptr;
    AddLifeModifiers(*root, *system, desc, spawn);
    AddCollidersAndMotion(*root, *system, desc, spawn);
    if (desc.m_bEveryModifier) {
        AddEveryOtherModifier(*root, *system, desc);
    }

    NiPointer<NiPSysEmitterCtlr> emission = new NiPSysEmitterCtlr(desc.m_kEmitterName.c_str());
    // This controller holds two interpolators, so each call names its slot: a float for the rate
    // and a bool for the active state.
    emission->SetInterpolator(MakeBirthRate(desc), NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    emission->SetInterpolator(MakeEmitterActive(desc), NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    KeyRangeOf(desc, *emission);
    // The modifiers are all in the system by now, so the one this controller names is there to be
    // found.
    emission->SetTarget(system);
    if (desc.m_bEveryController) {
        AddEveryController(*system, desc);
    }
    // Last in the chain: every other controller runs before the system's update.
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    update->SetTarget(system);

    root->AttachChild(system);
    // Comes after the system is attached, because the update walks down from the root and would
    // otherwise not reach the system and its colour property.
    root->UpdateProperties();
    return root;
}

// Searches depth first in child order, so a system inside an earlier child is found before one
// that hangs directly from the root further on. The root itself is not tested. The result is a
// plain pointer and is valid only while the scene lives.
NiParticleSystem* FindParticleSystem(NiNode* root) {
    if (!root) {
        return nullptr;
    }
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i) {
        NiAVObject* child = root->GetAt(i);
        if (auto* system = NiDynamicCast<NiParticleSystem>(child)) {
            return system;
        }
        // An empty slot or a child that is not a node casts to null, and the test at the top turns
        // that into nothing found. Keep that test when changing the search.
        if (auto* found = FindParticleSystem(NiDynamicCast<NiNode>(child))) {
            return found;
        }
    }
    return nullptr;
}

// On failure error holds the reason and bytes keeps its old content; on success error is not
// touched.
bool WriteParticleSceneNif(const ParticleSceneDesc& desc, std::vector<std::uint8_t>& bytes,
                           std::string& error) {
    NiNodePtr root = BuildParticleScene(desc);
    NiStream stream;
    // Inserting the root is enough, since the stream follows its links to all the other objects.
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        error =
            std::string("the particle scene could not be saved: ") + stream.GetLastErrorMessage();
        return false;
    }
    // Replaces what bytes held before. The copy is needed because block frees its memory when the
    // function returns.
    bytes.assign(block.get(), block.get() + size);
    return true;
}

#pragma once
// Writes particle scenes through the engine's own stream, for tests, fuzz seeds and the
// demo data: a top node holding one particle system (point or mesh particles) with a
// volume emitter, an emitter controller (a constant or keyed birth rate, an always-on or
// keyed active state) and the update controller, drawn in its vertex colours. On request
// it carries the modifiers that make a fountain (ageing with spawning on death, gravity,
// colour keys, grow and fade, a floor collider, motion and a bound update), one controller
// of every modifier-controller kind with a reset-on-loop controller, and one modifier of
// every other kind, so a file holds every class of the particle library that streams.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class NiParticleSystem;

struct ParticleSceneDesc {
    enum Volume : std::uint8_t { BOX, SPHERE, CYLINDER };

    std::string m_kRootName = "ParticleScene";
    std::string m_kSystemName = "Particles";
    std::string m_kEmitterName = "Emitter";
    std::uint16_t m_usMaxParticles = 64;
    bool m_bWorldSpace = true;
    // Mesh particles: the data holds a mesh node and pools of spare meshes (this many
    // generations, each pool of this capacity) instead of drawing points.
    bool m_bMeshParticles = false;
    std::uint32_t m_uiPoolCount = 1;
    std::uint32_t m_uiPoolSize = 8;

    Volume m_eVolume = BOX;
    // Box: width, height, depth; sphere: radius; cylinder: radius, height.
    float m_afVolume[3] = {1.0f, 1.0f, 0.0f};
    // The emitter object's place; without one the system's own frame places the volume.
    bool m_bEmitterObject = true;
    NiPoint3 m_kEmitterTranslate;

    float m_fSpeed = 0.0f;
    float m_fSpeedVar = 0.0f;
    float m_fDeclination = 0.0f;
    float m_fDeclinationVar = 0.0f;
    float m_fLifeSpan = 10.0f;
    float m_fLifeSpanVar = 0.0f;
    float m_fRadius = 0.05f;
    float m_fRadiusVar = 0.0f;
    NiColorA m_kColor{1.0f, 0.5f, 0.125f, 1.0f};

    // Particles per second: one value, or (time, rate) keys.
    float m_fBirthRate = 20.0f;
    std::vector<std::pair<float, float>> m_kBirthRateKeys;
    // Emitting always, or (time, on) keys.
    std::vector<std::pair<float, bool>> m_kActiveKeys;
    // The controllers' key range and cycle (loop when true, else clamp).
    float m_fBeginKeyTime = 0.0f;
    float m_fEndKeyTime = 10.0f;
    bool m_bLoop = false;

    // One controller of every modifier-controller kind (they name modifiers the system
    // may not have) and a reset-on-loop controller.
    bool m_bEveryController = false;

    // Ageing: particles die past their life span, and with spawning on death each makes
    // children (one generation) of this life span.
    bool m_bAgeDeath = false;
    bool m_bSpawnOnDeath = false;
    float m_fChildLifeSpan = 0.5f;
    // Gravity along -z of this strength (0: none), from a "GravityObject" node.
    float m_fGravity = 0.0f;
    // Colour keys over a particle's life (0 birth, 1 end); none: colours stay.
    std::vector<std::pair<float, NiColorA>> m_kColorKeys;
    // Grow and fade times in seconds (both 0: no grow-fade modifier).
    float m_fGrowTime = 0.0f;
    float m_fFadeTime = 0.0f;
    // A square floor particles bounce off, at this height (placed by a "FloorObject"
    // node), this wide, with this bounce.
    bool m_bFloor = false;
    float m_fFloorZ = 0.0f;
    float m_fFloorSize = 4.0f;
    float m_fFloorBounce = 0.5f;
    // The position modifier moves particles by their velocities.
    bool m_bMove = false;
    // A bound update modifier with this update skip.
    bool m_bBoundUpdate = false;
    std::int16_t m_sUpdateSkip = 0;
    // One modifier of every other kind: drag, bomb and rotation, the six force fields, a
    // spherical collider after the floor, a mesh emitter over a small triangle and, for
    // mesh particles, a mesh update modifier.
    bool m_bEveryModifier = false;
};

// The demo fountain (z up): a jet from a small box, pulled down by gravity, white turning
// to blue as it ages, growing in and fading out, bouncing off a floor just below the
// nozzle; ageing, motion and a bound update keep it going.
ParticleSceneDesc DemoFountainDesc();

// The scene: the root node holding the emitter object (when asked) and the system.
NiNodePtr BuildParticleScene(const ParticleSceneDesc& desc);
// The first particle system below the root, or null.
NiParticleSystem* FindParticleSystem(NiNode* root);
bool WriteParticleSceneNif(const ParticleSceneDesc& desc, std::vector<std::uint8_t>& bytes,
                           std::string& error);

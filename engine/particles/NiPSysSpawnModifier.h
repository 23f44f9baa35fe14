#pragma once
// Creates child particles from a parent particle when it dies (the age-and-death
// modifier) or hits a collider: how many, with what speed, direction and life span, and of
// which generation. It does nothing in the update pass; the children go into this
// modifier's own system, the parent may live in another.

#include "engine/particles/NiPSysModifier.h"

#include <cstdint>

class NiMatrix3;
class NiPoint3;

class NiPSysSpawnModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysSpawnModifier() = default;
    static NiObject* CreateObject();

    std::uint16_t GetNumSpawnGenerations() const { return m_usNumSpawnGenerations; }
    void SetNumSpawnGenerations(std::uint16_t count) { m_usNumSpawnGenerations = count; }
    float GetPercentageSpawned() const { return m_fPercentageSpawned; }
    void SetPercentageSpawned(float share) { m_fPercentageSpawned = share; }
    std::uint16_t GetMinNumToSpawn() const { return m_usMinNumToSpawn; }
    void SetMinNumToSpawn(std::uint16_t count) { m_usMinNumToSpawn = count; }
    std::uint16_t GetMaxNumToSpawn() const { return m_usMaxNumToSpawn; }
    void SetMaxNumToSpawn(std::uint16_t count) { m_usMaxNumToSpawn = count; }
    float GetSpawnSpeedChaos() const { return m_fSpawnSpeedChaos; }
    void SetSpawnSpeedChaos(float chaos) { m_fSpawnSpeedChaos = chaos; }
    float GetSpawnDirChaos() const { return m_fSpawnDirChaos; }
    void SetSpawnDirChaos(float chaos) { m_fSpawnDirChaos = chaos; }
    float GetLifeSpan() const { return m_fChildLifeSpan; }
    void SetLifeSpan(float seconds) { m_fChildLifeSpan = seconds; }
    float GetLifeSpanVar() const { return m_fChildLifeSpanVar; }
    void SetLifeSpanVar(float seconds) { m_fChildLifeSpanVar = seconds; }

    // Nothing: the modifier acts only when asked to spawn.
    void Update(float time, NiPSysData* data) override;

    // Children of the particle in `parentSlot` of `parentSystem` (which must still hold
    // it), born at `spawnTime` and aged to `time`.
    virtual void SpawnChildren(float time, float spawnTime, std::uint16_t parentSlot,
                               NiParticleSystem* parentSystem);
    // One child; none when this system's data is full.
    virtual void SpawnChild(float time, float spawnTime, std::uint16_t parentSlot,
                            NiParticleSystem* parentSystem);

    // How many children a spawning parent gets for the unit draw `u`: the minimum, plus
    // (max - min) u rounded (a fraction above one half rounds up), never 0.
    static std::uint16_t ChildCount(std::uint16_t minimum, std::uint16_t maximum, float u);
    // The rotation that turns +Z onto the direction of `velocity` (the identity, or a half
    // turn about x, when the velocity lies along the z axis or is zero).
    static NiMatrix3 TurnZOnto(const NiPoint3& velocity);

    // The plain links other objects (the age-and-death modifier, colliders) keep to a spawn
    // modifier: taken from the stream (another kind marks the file damaged), kept after the
    // load only when a system holds the modifier (nothing else would keep it alive),
    // remapped to the clone made in the same cloning, and compared whole.
    static NiPSysSpawnModifier* TakeLinked(NiStream& stream, const char* what);
    static NiPSysSpawnModifier* KeptAfterLoad(NiPSysSpawnModifier* modifier);
    static NiPSysSpawnModifier* Cloned(NiCloneContext& context, NiPSysSpawnModifier* modifier);
    static bool Same(const NiPSysSpawnModifier* a, const NiPSysSpawnModifier* b);

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint16_t m_usNumSpawnGenerations = 1;
    float m_fPercentageSpawned = 1.0f;
    std::uint16_t m_usMinNumToSpawn = 1;
    std::uint16_t m_usMaxNumToSpawn = 1;
    float m_fSpawnSpeedChaos = 0.0f;
    float m_fSpawnDirChaos = 0.0f;
    float m_fChildLifeSpan = 0.0f;
    float m_fChildLifeSpanVar = 0.0f;
};

NiSmartPointer(NiPSysSpawnModifier);

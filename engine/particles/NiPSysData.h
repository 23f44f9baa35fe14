#pragma once
// The particle data of a particle system: the arrays of the particle-data base (positions,
// colours, radii, sizes, rotations) plus one record per slot and the bookkeeping that
// lets modifiers add particles in the middle of an update. Particles 0 to the active
// count - 1 are alive; their order carries no meaning. Particles added during an update
// go into slots past the live range (the other modifiers walk only the live range) and
// are folded into it at the start of the next update.
//
// Every array is sized once to the maximum count: births and deaths never allocate.

#include "engine/geometry/NiParticles.h"

#include <cstdint>

// The state of one particle (28 bytes in files).
struct ParticleRecord {
    NiPoint3 m_kVelocity;             // in the system's simulation frame, units per second
    float m_fAge = 0.0f;              // seconds since birth
    float m_fLifeSpan = 0.0f;         // seconds the particle lives
    float m_fLastUpdate = 0.0f;       // time up to which the particle has been advanced
    std::uint16_t m_usGeneration = 0; // 0 for emitted particles, higher for spawned ones
    std::uint16_t m_usCode = 0;       // carried with the particle and saved with it

    bool operator==(const ParticleRecord& other) const {
        return m_kVelocity == other.m_kVelocity && m_fAge == other.m_fAge &&
               m_fLifeSpan == other.m_fLifeSpan && m_fLastUpdate == other.m_fLastUpdate &&
               m_usGeneration == other.m_usGeneration && m_usCode == other.m_usCode;
    }
};

class NiPSysData : public NiParticlesData {
    NiDeclareRTTI;

public:
    // The slot AddParticle gives when the data is full.
    static constexpr std::uint16_t INVALID_PARTICLE = 0xFFFF;

    NiPSysData();
    // Room for `maximum` particles: positions and records (zeroed), and the optional
    // arrays asked for. None are alive.
    NiPSysData(std::uint16_t maximum, bool colors, bool radii, bool sizes, bool rotations,
               bool rotationSpeeds);
    ~NiPSysData() override;

    static NiObject* CreateObject();

    std::uint16_t GetMaxParticleCount() const { return m_usVertices; }
    ParticleRecord* GetParticleInfo() const { return m_pkParticleInfo; }
    float* GetRotationSpeeds() const { return m_pfRotationSpeeds; }
    // Frees the old speeds and takes the new ones (maximum-count entries, or null).
    void ReplaceRotationSpeeds(float* speeds);
    std::uint16_t GetNumAddedParticles() const { return m_usNumAddedParticles; }
    std::uint16_t GetAddedParticlesBase() const { return m_usAddedParticlesBase; }
    // Empties the added window (the system's reset).
    void ClearAddedParticles() {
        m_usNumAddedParticles = 0;
        m_usAddedParticlesBase = 0;
    }

    // Reserves the slot of one new particle past the live range; INVALID_PARTICLE when
    // the data is full.
    std::uint16_t AddParticle();
    // The last live particle's arrays and record move into the slot; the live count drops
    // by one. Slots outside the live range are ignored.
    void RemoveParticle(std::uint16_t particle) override;
    // Makes the particles added since the last call live, filling the holes that
    // removals left below them.
    virtual void FoldInAddedParticles();

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The deep copy of the data part into a fresh clone.
    void CopyDataInto(NiPSysData* clone, NiCloneContext& context) const;

    ParticleRecord* m_pkParticleInfo = nullptr;
    float* m_pfRotationSpeeds = nullptr;
    std::uint16_t m_usNumAddedParticles = 0;
    std::uint16_t m_usAddedParticlesBase = 0;
};

NiSmartPointer(NiPSysData);

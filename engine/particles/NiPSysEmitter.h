#pragma once
// Emitters create particles. An emitter does nothing in the system's modifier pass: the
// emitter controller (NiPSysEmitterCtlr) decides how many particles are born in an update
// and how old each already is, and calls EmitParticles with that list of ages. The
// emitter draws each particle's life span, speed, direction and radius from its
// parameters with the project generator; the kind of emitter places it.

#include "engine/core/NiColor.h"
#include "engine/particles/NiPSysModifier.h"

#include <cstdint>

class NiPoint3;
struct ParticleRecord;

class NiPSysEmitter : public NiPSysModifier {
    NiDeclareRTTI;

public:
    ~NiPSysEmitter() override;

    // Nothing: emitters act through EmitParticles.
    void Update(float time, NiPSysData* data) override;
    // Creates up to `count` particles in the system at `time`, the k-th `ages[k]` old
    // already; stops at once when the data is full.
    virtual void EmitParticles(float time, std::uint16_t count, const float* ages);
    // Writes the birth position into `position` and turns the record's velocity (given
    // in the emitter's frame) into the system's frame.
    virtual void ComputeInitialPositionAndVelocity(NiPoint3& position, ParticleRecord& record) = 0;

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float value) { m_fSpeed = value; }
    float GetSpeedVar() const { return m_fSpeedVar; }
    void SetSpeedVar(float value) { m_fSpeedVar = value; }
    float GetDeclination() const { return m_fDeclination; }
    void SetDeclination(float value) { m_fDeclination = value; }
    float GetDeclinationVar() const { return m_fDeclinationVar; }
    void SetDeclinationVar(float value) { m_fDeclinationVar = value; }
    float GetPlanarAngle() const { return m_fPlanarAngle; }
    void SetPlanarAngle(float value) { m_fPlanarAngle = value; }
    float GetPlanarAngleVar() const { return m_fPlanarAngleVar; }
    void SetPlanarAngleVar(float value) { m_fPlanarAngleVar = value; }
    const NiColorA& GetInitialColor() const { return m_kInitialColor; }
    void SetInitialColor(const NiColorA& value) { m_kInitialColor = value; }
    float GetInitialRadius() const { return m_fInitialRadius; }
    void SetInitialRadius(float value) { m_fInitialRadius = value; }
    float GetRadiusVar() const { return m_fRadiusVar; }
    void SetRadiusVar(float value) { m_fRadiusVar = value; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float value) { m_fLifeSpan = value; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float value) { m_fLifeSpanVar = value; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiPSysEmitter() = default;
    void CopyFieldsInto(NiPSysEmitter* clone, NiCloneContext& context) const;

    float m_fSpeed = 0.0f;
    float m_fSpeedVar = 0.0f;
    float m_fDeclination = 0.0f;
    float m_fDeclinationVar = 0.0f;
    float m_fPlanarAngle = 0.0f;
    float m_fPlanarAngleVar = 0.0f;
    NiColorA m_kInitialColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fInitialRadius = 1.0f;
    float m_fRadiusVar = 0.0f;
    float m_fLifeSpan = 0.0f;
    float m_fLifeSpanVar = 0.0f;
};

NiSmartPointer(NiPSysEmitter);

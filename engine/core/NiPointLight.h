/*
 * Declares two lights whose setters and world updates raise a revision number, so a change can be
 * noticed without comparing the fields. NiSpotLight builds on NiPointLight, running its transform,
 * stream and comparison steps before its own, and adds a direction that follows the world
 * rotation.
 */
#pragma once
// Point lights (constant, linear and quadratic attenuation, 0, 1, 0 at construction) and
// spot lights, which also shine along column 0 of their world rotation within a spot
// angle (stored as loaded; the renderer gives it its unit).

#include "engine/core/NiLight.h"

class NiPointLight : public NiLight {
    NiDeclareRTTI;

public:
    NiPointLight() = default;
    static NiObject* CreateObject();

    int GetEffectType() const override { return POINT_LIGHT; }

    float GetConstantAttenuation() const { return m_fAtten0; }
    // The revision rises even when the value equals the one already held.
    void SetConstantAttenuation(float value) {
        m_fAtten0 = value;
        IncRevision();
    }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float value) {
        m_fAtten1 = value;
        IncRevision();
    }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float value) {
        m_fAtten2 = value;
        IncRevision();
    }

    void ComputeWorldTransform() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // Protected so that NiSpotLight::MakeClone can reuse it for the inherited fields.
    void CopyFieldsInto(NiPointLight* clone, NiCloneContext& context) const;

private:
    // In the usual formula 1 / (constant + linear * d + quadratic * d * d) these defaults give 1 /
    // d, a quarter of the light at distance 4.
    float m_fAtten0 = 0.0f;
    float m_fAtten1 = 1.0f;
    float m_fAtten2 = 0.0f;
};

NiSmartPointer(NiPointLight);

class NiSpotLight : public NiPointLight {
    NiDeclareRTTI;

public:
    NiSpotLight() = default;
    static NiObject* CreateObject();

    int GetEffectType() const override { return SPOT_LIGHT; }

    // The direction as of the last ComputeWorldTransform; a rotation set since then does not show
    // yet.
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fSpotAngle; }
    void SetSpotAngle(float angle) {
        m_fSpotAngle = angle;
        IncRevision();
    }
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float exponent) {
        m_fSpotExponent = exponent;
        IncRevision();
    }

    // The point light's step, then the direction (each step raises the revision).
    void ComputeWorldTransform() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Has no setter: ComputeWorldTransform and cloning write it. It starts as column 0 of an
    // identity rotation.
    NiPoint3 m_kWorldDir = NiPoint3::UNIT_X;
    float m_fSpotAngle = 0.0f;
    float m_fSpotExponent = 1.0f;
};

NiSmartPointer(NiSpotLight);

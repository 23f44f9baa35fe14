#pragma once
// The base of the force fields: a modifier anchored at a scene object (the field object,
// which places and turns the field), with a magnitude, an attenuation and an optional
// distance limit. Each field gives the values its own meaning.

#include "engine/particles/NiPSysModifier.h"

class NiAVObject;

class NiPSysFieldModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiAVObject* GetFieldObject() const { return m_pkFieldObject; }
    // Not counted: the scene holds the object.
    void SetFieldObject(NiAVObject* object) { m_pkFieldObject = object; }
    float GetMagnitude() const { return m_fMagnitude; }
    void SetMagnitude(float magnitude) { m_fMagnitude = magnitude; }
    float GetAttenuation() const { return m_fAttenuation; }
    void SetAttenuation(float attenuation) { m_fAttenuation = attenuation; }
    bool GetUseMaxDistance() const { return m_bUseMaxDistance; }
    void SetUseMaxDistance(bool use) { m_bUseMaxDistance = use; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    float GetMaxDistanceSqr() const { return m_fMaxDistanceSqr; }
    // Stores the limit and its square.
    void SetMaxDistance(float distance);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiPSysFieldModifier() = default;
    void CopyFieldsInto(NiPSysFieldModifier* clone, NiCloneContext& context) const;

    NiAVObject* m_pkFieldObject = nullptr;
    float m_fMagnitude = 0.0f;
    float m_fAttenuation = 0.0f;
    bool m_bUseMaxDistance = false;
    float m_fMaxDistance = 0.0f;
    float m_fMaxDistanceSqr = 0.0f;
};

NiSmartPointer(NiPSysFieldModifier);

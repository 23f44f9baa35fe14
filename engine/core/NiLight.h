#pragma once
// Lights: a dimmer and ambient, diffuse and specular colours (all white, dimmer 1, at
// construction). The ambient light has nothing more; the directional light shines along
// column 0 of its world rotation. Point and spot lights are in NiPointLight.h.

#include "engine/core/NiColor.h"
#include "engine/core/NiDynamicEffect.h"

class NiLight : public NiDynamicEffect {
    NiDeclareRTTI;

public:
    NiLight() = default;

    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float dimmer) {
        m_fDimmer = dimmer;
        IncRevision();
    }
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& color) {
        m_kAmb = color;
        IncRevision();
    }
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& color) {
        m_kDiff = color;
        IncRevision();
    }
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& color) {
        m_kSpec = color;
        IncRevision();
    }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiLight* clone, NiCloneContext& context) const;

private:
    float m_fDimmer = 1.0f;
    NiColor m_kAmb = NiColor::WHITE;
    NiColor m_kDiff = NiColor::WHITE;
    NiColor m_kSpec = NiColor::WHITE;
};

NiSmartPointer(NiLight);

class NiAmbientLight : public NiLight {
    NiDeclareRTTI;

public:
    NiAmbientLight() = default;
    static NiObject* CreateObject();

    int GetEffectType() const override { return AMBIENT_LIGHT; }

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiAmbientLight);

class NiDirectionalLight : public NiLight {
    NiDeclareRTTI;

public:
    NiDirectionalLight() = default;
    static NiObject* CreateObject();

    int GetEffectType() const override { return DIR_LIGHT; }
    // Column 0 of the world rotation, as of the last world update.
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }

    void ComputeWorldTransform() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kWorldDir = NiPoint3::UNIT_X;
};

NiSmartPointer(NiDirectionalLight);

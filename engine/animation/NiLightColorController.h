#pragma once
// The controllers that animate a light: its dimmer (NiLightDimmerController) or, from a
// 3-vector interpolator read as red, green, blue, its ambient or its diffuse colour
// (NiLightColorController).

#include "engine/animation/NiSingleInterpController.h"

#include <cstdint>

class NiLightDimmerController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    NiLightDimmerController() = default;
    ~NiLightDimmerController() override;
    static NiObject* CreateObject() { return new NiLightDimmerController; }

    // Through the update gate, the value becomes the light's dimmer (not clamped).
    void Update(float time) override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    void GetTargetFloatValue(float& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiLightDimmerController);

class NiLightColorController : public NiPoint3InterpController {
    NiDeclareRTTI;

public:
    // Flag bit 0: set animates the ambient colour, clear the diffuse one.
    static constexpr std::uint16_t AMBIENT_BIT = 0x0001;

    NiLightColorController() = default;
    ~NiLightColorController() override;
    static NiObject* CreateObject() { return new NiLightColorController; }

    bool GetAmbient() const { return (m_usFlags & AMBIENT_BIT) != 0; }
    void SetAmbient(bool ambient) {
        m_usFlags = static_cast<std::uint16_t>(ambient ? (m_usFlags | AMBIENT_BIT)
                                                       : (m_usFlags & ~AMBIENT_BIT));
    }

    // Through the update gate, each component clamped to [0, 1]. Ambient mode: ambient
    // becomes the colour, diffuse and specular black; diffuse mode: diffuse and specular
    // become the colour, ambient black.
    void Update(float time) override;
    // "Ambient" or "Diffuse".
    const char* GetControllerID() const override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    void GetTargetPoint3Value(NiPoint3& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // The flags (older files keep them in bits 5-10 of the controller's flag word), then
    // in older files the link of position data, made an interpolator when linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint16_t m_usFlags = 0;
};

NiSmartPointer(NiLightColorController);

#pragma once
// Animates one colour of its target material (ambient, diffuse, specular or emissive)
// from a 3-vector interpolator read as red, green, blue.

#include "engine/animation/NiSingleInterpController.h"

#include <cstdint>

class NiMaterialColorController : public NiPoint3InterpController {
    NiDeclareRTTI;

public:
    enum Field : std::uint16_t { AMB = 0, DIFF = 1, SPEC = 2, SELF_ILLUM = 3 };
    // A selector with this bit set selects no colour.
    static constexpr std::uint16_t NO_FIELD_BIT = 4;

    NiMaterialColorController() = default;
    static NiObject* CreateObject() { return new NiMaterialColorController; }

    std::uint16_t GetSelector() const { return m_usSelector; }
    void SetSelector(std::uint16_t selector) { m_usSelector = selector; }

    // Through the update gate, each component clamped to [0, 1] becomes the selected
    // colour (the material's revision grows); nothing when no colour is selected.
    void Update(float time) override;
    // "AMB", "DIFF", "SPEC" or "SELF_ILLUM"; none when no colour is selected.
    const char* GetControllerID() const override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    void GetTargetPoint3Value(NiPoint3& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // The selector (older files keep it in bits 5-12 of the controller's flag word), then
    // in older files the link of position data, made an interpolator when linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint16_t m_usSelector = AMB;
};

NiSmartPointer(NiMaterialColorController);

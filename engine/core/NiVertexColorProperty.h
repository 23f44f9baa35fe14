#pragma once
// Where vertex colours go: ignored, as emissive, or as ambient and diffuse; and which
// lighting terms apply.

#include "engine/core/NiProperty.h"

#include <cstdint>

class NiVertexColorProperty : public NiProperty {
    NiDeclareRTTI;

public:
    enum SourceVertexMode : std::uint32_t {
        SOURCE_IGNORE = 0,
        SOURCE_EMISSIVE = 1,
        SOURCE_AMB_DIFF = 2,
    };
    enum LightingMode : std::uint32_t {
        LIGHTING_E = 0,
        LIGHTING_E_A_D = 1,
    };

    NiVertexColorProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return VERTEX_COLOR; }

    // The flags word is kept and saved but carries no meaning.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    std::uint32_t GetSourceMode() const { return m_eSource; }
    void SetSourceMode(std::uint32_t mode) { m_eSource = mode; }
    std::uint32_t GetLightingMode() const { return m_eLighting; }
    void SetLightingMode(std::uint32_t mode) { m_eLighting = mode; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint16_t m_usFlags = 0;
    std::uint32_t m_eSource = SOURCE_IGNORE;
    std::uint32_t m_eLighting = LIGHTING_E_A_D;
};

NiSmartPointer(NiVertexColorProperty);

#pragma once
// Fog: a flags word (bit 0 on, bits 1-2 the fog function), the fog depth and its colour.

#include "engine/core/NiColor.h"
#include "engine/core/NiProperty.h"

#include <cstdint>

class NiFogProperty : public NiProperty {
    NiDeclareRTTI;

public:
    enum FogFunction : std::uint32_t {
        FOG_Z_LINEAR = 0,
        FOG_RANGE_SQ = 1,
        FOG_VERTEX_ALPHA = 2,
    };

    NiFogProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return FOG; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetFog() const { return (m_usFlags & 0x0001) != 0; }
    void SetFog(bool on) {
        m_usFlags = static_cast<std::uint16_t>(on ? (m_usFlags | 0x0001) : (m_usFlags & ~0x0001));
    }
    FogFunction GetFogFunction() const { return FogFunction((m_usFlags & 0x0006) >> 1); }
    void SetFogFunction(FogFunction function) {
        m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~0x0006) | ((function << 1) & 0x0006));
    }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float depth) { m_fDepth = depth; }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& color) { m_kColor = color; }

    // The flags of a file before 10.0.1.2 from its legacy word: from 5.0.0.22 its low three
    // bits; before, fog on from bit 1 and the function from bits 3-4.
    static std::uint16_t ConvertLegacyFlags(std::uint16_t legacy, std::uint32_t version);

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint16_t m_usFlags = 0;
    float m_fDepth = 1.0f;
    NiColor m_kColor;
};

NiSmartPointer(NiFogProperty);

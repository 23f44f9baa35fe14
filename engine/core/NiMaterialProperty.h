#pragma once
// Material colours: ambient, diffuse, specular, emissive, shininess and alpha. Every
// material gets its own index from a process-wide counter; a renderer may keep data per
// material, which it drops when the material is destroyed.

#include "engine/core/NiColor.h"
#include "engine/core/NiProperty.h"

#include <cstdint>

class NiMaterialProperty : public NiProperty {
    NiDeclareRTTI;

public:
    NiMaterialProperty();
    ~NiMaterialProperty() override;
    static NiObject* CreateObject();

    int GetType() const override { return MATERIAL; }

    const NiColor& GetAmbientColor() const { return m_amb; }
    void SetAmbientColor(const NiColor& color) {
        m_amb = color;
        ++m_uiRevisionID;
    }
    const NiColor& GetDiffuseColor() const { return m_diff; }
    void SetDiffuseColor(const NiColor& color) {
        m_diff = color;
        ++m_uiRevisionID;
    }
    const NiColor& GetSpecularColor() const { return m_spec; }
    void SetSpecularColor(const NiColor& color) {
        m_spec = color;
        ++m_uiRevisionID;
    }
    const NiColor& GetEmittance() const { return m_emit; }
    void SetEmittance(const NiColor& color) {
        m_emit = color;
        ++m_uiRevisionID;
    }
    float GetShineness() const { return m_fZarun; }
    void SetShineness(float shininess) {
        m_fZarun = shininess;
        ++m_uiRevisionID;
    }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float alpha) {
        m_fAlpha = alpha;
        ++m_uiRevisionID;
    }

    // Unique per material (not saved, not cloned).
    std::uint32_t GetIndex() const { return m_uiIndex; }
    // Changes with every value set (1 at construction), so the renderer refills its copy;
    // and the renderer's data.
    std::uint32_t GetRevisionID() const { return m_uiRevisionID; }
    void SetRevisionID(std::uint32_t revision) { m_uiRevisionID = revision; }
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* data) { m_pvRendererData = data; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint32_t m_uiIndex;
    NiColor m_amb{0.5f, 0.5f, 0.5f};
    NiColor m_diff{0.5f, 0.5f, 0.5f};
    NiColor m_spec;
    NiColor m_emit;
    float m_fZarun = 4.0f;
    float m_fAlpha = 1.0f;
    std::uint32_t m_uiRevisionID = 1;
    void* m_pvRendererData = nullptr;
};

NiSmartPointer(NiMaterialProperty);

/*
 * Lets a test find out by name which shader the shading code chose for a geometry. The factory
 * installs itself as the engine's shader factory when constructed, so it must exist before the
 * shading code looks a shader up. Lookups are answered from its map, applying only records the
 * shader on the geometry, and ToonShaderName reads that record back. MakeToonGeometry supplies the
 * input, with its skin and texture maps chosen by ToonMaps bits.
 */
#pragma once
// Shading fixtures of the actor tests: a shader factory holding named shaders, and
// geometry with or without skin and with the texture maps a case asks for.

#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <map>
#include <string>
#include <vector>

// A shader factory holding shaders by name; applying stores the shader on the geometry.
class ToonShadingFactory : public NiShaderFactory {
public:
    explicit ToonShadingFactory(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            m_kShaders[name] = new NiShader(name.c_str(), 0);
        }
        SetShaderFactory(this);
    }
    // A name that is not in the map gives nullptr, which lets a case play a folder lacking that
    // shader. A null name is looked up as the empty string, and the other two arguments play no
    // part.
    NiShader* RetrieveShader(const char* name, std::uint32_t, bool) override {
        const auto it = m_kShaders.find(name ? name : "");
        return it == m_kShaders.end() ? nullptr : it->second.Get();
    }
    bool DoApplyShader(NiGeometry* geometry, NiShader* shader) override {
        geometry->SetShader(shader);
        return true;
    }
    bool RemoveShaderFromGeometry(NiGeometry* geometry) override {
        geometry->SetShader(nullptr);
        return true;
    }
    // The smart pointers hold a reference to each shader, while RetrieveShader hands out plain
    // pointers.
    std::map<std::string, NiPointer<NiShader>> m_kShaders;
};

inline const std::vector<std::string> kToonAllShaders = {
    "FxSkinningBaseMapWithOutLine", "FxSkinningDMWithOutLine", "FxSkinningBaseMap",
    "FxSkinningHairDetailMap",      "FxSkinning_SpactralGlow", "FxNoSkinning_SpactralGlow"};

// Bits to be joined with |, so TOON_BASE | TOON_DETAIL is 3. TOON_NO_TEXTURING overrides the map
// bits: no texturing property is added at all.
enum ToonMaps : unsigned {
    TOON_BASE = 1,
    TOON_DETAIL = 2,
    TOON_GLOW = 4,
    TOON_BUMP = 8,
    TOON_EMPTY_BASE = 16, // a base map without texture
    TOON_NO_TEXTURING = 32,
};

inline NiPointer<NiTriShape> MakeToonGeometry(const char* name, bool skinned, unsigned maps) {
    NiPointer<NiTriShape> shape = new NiTriShape;
    shape->SetName(name);
    if (skinned) {
        auto* skin = new NiSkinInstance;
        skin->SetSkinPartition(new NiSkinPartition);
        shape->SetSkinInstance(skin);
    }
    if (!(maps & TOON_NO_TEXTURING)) {
        auto* texturing = new NiTexturingProperty;
        const auto map = [](bool textured) {
            return new NiTexturingProperty::Map(textured ? new NiSourceTexture : nullptr, 0);
        };
        if (maps & (TOON_BASE | TOON_EMPTY_BASE)) {
            // TOON_EMPTY_BASE wins over TOON_BASE: with both set (17) the base map exists but its
            // texture is null.
            texturing->SetBaseMap(map(!(maps & TOON_EMPTY_BASE)));
        }
        if (maps & TOON_DETAIL) {
            texturing->SetDetailMap(map(true));
        }
        if (maps & TOON_GLOW) {
            texturing->SetGlowMap(map(true));
        }
        if (maps & TOON_BUMP) {
            auto* bump = new NiTexturingProperty::BumpMap;
            bump->SetTexture(new NiSourceTexture);
            texturing->SetBumpMap(bump);
        }
        shape->AddProperty(texturing);
    }
    return shape;
}

inline std::string ToonShaderName(const NiGeometry* geometry) {
    const NiShader* shader = geometry->GetShader();
    return shader ? shader->GetName() : "";
}

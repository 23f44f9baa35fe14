#pragma once
// Which textures an object is drawn with, in which slot each is used, how it is sampled
// and how the texture colour combines with the lit colour. Slots: 0 base, 1 dark,
// 2 detail, 3 gloss, 4 glow, 5 bump (always a BumpMap), 6 and later decal maps (decal i
// in slot 6 + i). Shader maps are a second, separate array. The property owns its maps.

#include "engine/core/NiProperty.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTexture.h"
#include "engine/core/NiTextureTransform.h"

#include <cstdint>
#include <memory>

class NiTexturingProperty : public NiProperty {
    NiDeclareRTTI;

public:
    enum ApplyMode : std::uint32_t {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2,
    };
    enum ClampMode : std::uint32_t {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
    };
    enum FilterMode : std::uint32_t {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
    };
    enum MapSlot : unsigned int {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        DECAL_BASE = 6,
    };

    class Map {
    public:
        Map() = default;
        Map(NiTexture* texture, std::uint32_t textureCoordinateSet,
            std::uint32_t clamp = WRAP_S_WRAP_T, std::uint32_t filter = FILTER_BILERP);
        // The texture is referenced again, the transform duplicated.
        Map(const Map& other);
        Map& operator=(const Map&) = delete;
        virtual ~Map();

        // Texture link, clamp, filter, coordinate set, and the transform when the file
        // marks one; the texture itself is taken at link time.
        virtual bool LoadBinary(NiStream& stream);
        virtual bool SaveBinary(NiStream& stream) const;

        NiTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(NiTexture* texture) { m_spTexture = texture; }
        std::uint32_t GetClampMode() const { return m_eClampMode; }
        void SetClampMode(std::uint32_t clamp) { m_eClampMode = clamp; }
        std::uint32_t GetFilterMode() const { return m_eFilterMode; }
        void SetFilterMode(std::uint32_t filter) { m_eFilterMode = filter; }
        std::uint32_t GetTextureIndex() const { return m_uiMapIndex; }
        void SetTextureIndex(std::uint32_t index) { m_uiMapIndex = index; }
        NiTextureTransform* GetTextureTransform() const { return m_pkTextureTransform.get(); }
        // The map owns the transform.
        void SetTextureTransform(NiTextureTransform* transform) {
            m_pkTextureTransform.reset(transform);
        }

        // Textures both null, or the first's equal to the second's (by the texture's own
        // equality); clamp, filter and set equal; transforms both absent or equal.
        bool IsEqual(const Map& other) const;

    protected:
        NiTexturePtr m_spTexture;
        std::uint32_t m_eClampMode = WRAP_S_WRAP_T;
        std::uint32_t m_eFilterMode = FILTER_BILERP;
        std::uint32_t m_uiMapIndex = 0;
        std::unique_ptr<NiTextureTransform> m_pkTextureTransform;
    };

    class BumpMap : public Map {
    public:
        BumpMap() = default;
        BumpMap(const BumpMap& other) = default;
        bool LoadBinary(NiStream& stream) override;
        bool SaveBinary(NiStream& stream) const override;
        bool IsEqual(const BumpMap& other) const;

        float m_fLumaScale = 1.0f;
        float m_fLumaOffset = 0.0f;
        float m_fBumpMat00 = 0.5f;
        float m_fBumpMat01 = 0.0f;
        float m_fBumpMat10 = 0.0f;
        float m_fBumpMat11 = 0.5f;
    };

    class ShaderMap : public Map {
    public:
        ShaderMap() = default;
        ShaderMap(const ShaderMap& other) = default;
        bool LoadBinary(NiStream& stream) override;
        bool SaveBinary(NiStream& stream) const override;
        std::uint32_t GetID() const { return m_uiID; }
        void SetID(std::uint32_t id) { m_uiID = id; }

        std::uint32_t m_uiID = 0;
    };

    using NiMapArray = NiTArray<Map*>;
    using NiShaderMapArray = NiTArray<ShaderMap*>;

    // Seven empty map slots, apply mode modulate.
    NiTexturingProperty();
    // With a base map whose texture is made from the image file (default preferences).
    explicit NiTexturingProperty(const char* imageFileName);
    ~NiTexturingProperty() override;
    static NiObject* CreateObject();

    int GetType() const override { return TEXTURING; }

    std::uint32_t GetApplyMode() const { return m_eApplyMode; }
    void SetApplyMode(std::uint32_t mode) { m_eApplyMode = mode; }
    // Whether a map is present in slot 1 or later.
    bool IsMultiTexture() const { return m_bMultiTexture; }
    const NiMapArray& GetMaps() const { return m_kMaps; }
    Map* GetMap(unsigned int slot) const { return m_kMaps.GetAt(slot); }
    // Stores a map (the property takes it; the old one is deleted).
    void SetMap(unsigned int slot, Map* map);

    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseMap(Map* map) { SetMap(BASE_INDEX, map); }
    Map* GetDarkMap() const { return GetMap(DARK_INDEX); }
    void SetDarkMap(Map* map) { SetMap(DARK_INDEX, map); }
    Map* GetDetailMap() const { return GetMap(DETAIL_INDEX); }
    void SetDetailMap(Map* map) { SetMap(DETAIL_INDEX, map); }
    Map* GetGlossMap() const { return GetMap(GLOSS_INDEX); }
    void SetGlossMap(Map* map) { SetMap(GLOSS_INDEX, map); }
    Map* GetGlowMap() const { return GetMap(GLOW_INDEX); }
    void SetGlowMap(Map* map) { SetMap(GLOW_INDEX, map); }
    BumpMap* GetBumpMap() const { return dynamic_cast<BumpMap*>(GetMap(BUMP_INDEX)); }
    void SetBumpMap(BumpMap* map) { SetMap(BUMP_INDEX, map); }

    // The base map is made (empty) when missing.
    NiTexture* GetBaseTexture() const;
    void SetBaseTexture(NiTexture* texture);
    void SetBaseFilterMode(std::uint32_t filter);
    void SetBaseClampMode(std::uint32_t clamp);

    std::uint32_t GetDecalMapCount() const { return m_uiDecalCount; }
    Map* GetDecalMap(unsigned int index) const { return GetMap(DECAL_BASE + index); }
    // Stores into slot 6 + index (the property takes the map), adjusting the decal count.
    void SetDecalMap(unsigned int index, Map* map);
    // The flag: true for a non-null map, else whether any slot from 1 on holds a map.
    void UpdateHasMapsFlag(const Map* map);

    // Null when there is no shader-map array or the index is past it.
    ShaderMap* GetShaderMap(unsigned int index) const;
    // The property takes the map; storing null past the end does nothing.
    void SetShaderMap(unsigned int index, ShaderMap* map);
    unsigned int GetShaderArrayCount() const {
        return m_pkShaderMaps ? m_pkShaderMaps->GetSize() : 0;
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Stores into a slot, growing the array; returns the map that was there.
    static Map* StoreSlot(NiMapArray& maps, unsigned int slot, Map* map);
    static ShaderMap* StoreShaderSlot(NiShaderMapArray& maps, unsigned int slot, ShaderMap* map);
    void RecountDecals();
    void DeleteMaps();

    std::uint32_t m_eApplyMode = APPLY_MODULATE;
    bool m_bMultiTexture = false;
    NiMapArray m_kMaps;
    std::uint32_t m_uiDecalCount = 0;
    std::unique_ptr<NiShaderMapArray> m_pkShaderMaps;
};

NiSmartPointer(NiTexturingProperty);

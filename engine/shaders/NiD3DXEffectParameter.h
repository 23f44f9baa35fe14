#pragma once
// One top-level parameter of an effect file, classified by the parser
// (NiD3DXEffectParser) into a kind that says where its value comes from each frame: the
// renderer's transforms and the skin's bones (predefined mappings), a light or texture
// effect (object mappings), a global shader constant, the geometry's extra data of the
// parameter's name (attributes), or a texture (the texturing property's maps, a texture
// effect, or an image file). Attributes are published in the file's attribute list;
// globals register a global shader constant for as long as the parameter lives.
//
// SetParameter puts the current value into the effect and answers a result code: 0, or
// 0x80000010 (no value), 0x80000050 (value refused) or 0x80000060 (object defaults sent).

#include "engine/core/NiPointer.h"
#include "engine/core/NiTransform.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/shaders/NiD3DXEffectParser.h"
#include "engine/shaders/NiShaderAttributeDesc.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <string>
#include <vector>

class ID3DXBaseEffect;
class ID3DXEffect;
class NiBound;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTexture;
class NiTexturingProperty;

using D3DXHANDLE = const void*;
using NiD3DXEffectAttributeList = std::vector<NiPointer<NiShaderAttributeDesc>>;

// Texture map codes: bits 24-27 the class (1 decal, 2 shader map) with the index in bits
// 0-15; with class 0, bits 20-23 a fixed map (2 base ... 7 bump).
inline constexpr std::uint32_t NI_D3DXEFFECT_MAP_BASE = 0x00200000;
inline constexpr std::uint32_t NI_D3DXEFFECT_MAP_DECAL = 0x01000000;
inline constexpr std::uint32_t NI_D3DXEFFECT_MAP_SHADER = 0x02000000;

inline constexpr std::uint32_t NI_D3DXEFFECT_OK = 0;
inline constexpr std::uint32_t NI_D3DXEFFECT_NO_VALUE = 0x80000010u;
inline constexpr std::uint32_t NI_D3DXEFFECT_REFUSED = 0x80000050u;
inline constexpr std::uint32_t NI_D3DXEFFECT_DEFAULTS_SENT = 0x80000060u;

// What one geometry's draw offers the parameters.
struct NiD3DXEffectDrawInputs {
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiGeometry* m_pkGeometry = nullptr;
    NiSkinInstance* m_pkSkin = nullptr;
    NiSkinPartition::Partition* m_pkPartition = nullptr;
    NiDX9GeometryBufferData* m_pkBuffer = nullptr;
    NiPropertyState* m_pkProperties = nullptr;
    NiDynamicEffectState* m_pkEffects = nullptr;
    const NiTransform* m_pkWorld = nullptr;
    const NiBound* m_pkWorldBound = nullptr;
    std::uint32_t m_uiPass = 0;
};

class NiD3DXEffectParameter {
public:
    NiD3DXEffectParameter() = default;
    ~NiD3DXEffectParameter();
    NiD3DXEffectParameter(const NiD3DXEffectParameter&) = delete;
    NiD3DXEffectParameter& operator=(const NiD3DXEffectParameter&) = delete;

    // False for an unknown kind. Attributes go into the list (a name already there, any
    // letter case, is not added again; the parameter is kept).
    bool Initialize(const NiD3DXEffectParameterDesc& desc, NiD3DXEffectAttributeList& attributes);
    void LinkToEffect(ID3DXBaseEffect* effect);
    void ReleaseFileTexture();

    std::uint32_t SetParameter(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    bool SetPredefinedValue(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    std::uint32_t SetObjectValue(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    // The device texture of a map code of the property (null when the map is missing).
    IDirect3DBaseTexture9* GetMapTexture(NiDX9Renderer* renderer, NiTexturingProperty* texturing,
                                         std::uint32_t mapCode) const;

    const char* GetName() const { return m_kName.c_str(); }
    std::uint32_t GetKind() const { return m_uiKind; }
    bool IsGlobal() const { return m_bGlobal; }
    std::uint32_t GetPredefinedMapping() const { return m_uiPredefinedMapping; }
    std::uint32_t GetObjectMapping() const { return m_uiObjectMapping; }
    std::uint32_t GetElementCount() const { return m_uiElementCount; }
    std::uint32_t GetPredefinedElementCount() const { return m_uiPredefinedElements; }
    std::uint32_t GetIndex() const { return m_uiIndex; }
    std::uint32_t GetTextureMap() const { return m_uiTextureMap; }
    std::uint32_t GetTextureType() const { return m_uiTextureType; }
    std::uint32_t GetObjectType() const { return m_uiObjectType; }
    const std::string& GetTextureName() const { return m_kTextureName; }
    D3DXHANDLE GetHandle() const { return m_pkHandle; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool used) { m_bUsed = used; }
    bool HasFileTexture() const { return m_spFileTexture != nullptr || m_pkVolumeTexture; }

    // Frees the shared bone-matrix scratch (library shut-down).
    static void ReleaseBoneScratch();

private:
    std::uint32_t SetTextureFromScene(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    std::uint32_t SetTextureFromFile(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    // Volume files are made straight on the renderer's device: the texture system keeps
    // 2D images and cube maps only.
    std::uint32_t SetVolumeFromFile(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    std::uint32_t SetGlobalValue(ID3DXEffect* effect);
    std::uint32_t SetAttributeValue(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs);
    // Sends `size` bytes of array values shaped like the effect's parameter.
    std::uint32_t SendArray(ID3DXEffect* effect, const float* values, std::uint32_t floatCount);
    bool SendBones(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& inputs, bool threeRows);

    D3DXHANDLE m_pkHandle = nullptr;
    std::string m_kName;
    bool m_bGlobal = false;
    std::uint32_t m_uiPredefinedMapping = 0;
    std::uint32_t m_uiObjectMapping = 0;
    std::uint32_t m_uiKind = NID3DXEFFECTPARAM_NONE;
    std::uint32_t m_uiTextureType = NID3DXEFFECTTEX_2D;
    std::uint32_t m_uiElementCount = 1;
    std::uint32_t m_uiPredefinedElements = 1;
    std::uint32_t m_uiIndex = 0;
    std::string m_kTextureName; // file or procedural function
    std::string m_kTarget;
    std::uint32_t m_uiTextureMap = 0;
    NiPointer<NiTexture> m_spFileTexture;
    IDirect3DVolumeTexture9* m_pkVolumeTexture = nullptr; // one reference, ours
    std::uint32_t m_uiColumns = 0;
    std::uint32_t m_uiRows = 0;
    std::uint32_t m_uiObjectType = NID3DXEFFECTOBJ_NONE;
    bool m_bUsed = false;
};

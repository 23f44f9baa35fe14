#pragma once
// Animates one member of a texture map's texture transform (translation, rotation or
// scale along one axis) from a float interpolator: scrolling, turning and pulsing
// textures. The map is a base map or a shader map of the target texturing property.

#include "engine/animation/NiSingleInterpController.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiTexturingProperty.h"

#include <cstdint>

class NiTextureTransformController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    enum TransformMember : std::uint32_t {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4,
    };

    NiTextureTransformController() = default;
    ~NiTextureTransformController() override;
    static NiObject* CreateObject() { return new NiTextureTransformController; }

    bool GetShaderMap() const { return m_bShaderMap; }
    std::uint32_t GetMapIndex() const { return m_uiMapIndex; }
    std::uint32_t GetAffectedMember() const { return m_eMember; }
    // Chooses the map and member by hand (the cached map and the id are found again).
    void SetAffectedMap(bool shaderMap, std::uint32_t index, std::uint32_t member);
    // Takes a map of the target (or, without a target, of `property`, which becomes the
    // target): its slot among the base maps, else among the shader maps. A null map
    // forgets the id and answers true; a map in neither array stays cached and answers
    // false, as does a call with neither a property nor a target.
    bool SetAffectedMap(NiTexturingProperty::Map* map, NiTexturingProperty* property);
    // The cached map, else the target's map at the index (cached); null without one.
    NiTexturingProperty::Map* FindAffectedMap();

    // Through the update gate, the value becomes the member; a map without a transform
    // gets one first (identity, centred at (0.5, 0.5)).
    void Update(float time) override;
    void SetTarget(NiObjectNET* target) override;
    // "<shader map 0/1>-<index>-TT_<member>", built on first request.
    const char* GetControllerID() const override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    // The member of the map's transform (0 when the map has none).
    void GetTargetFloatValue(float& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Shader-map byte, map index, member; older files follow with the link of float data.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiTexturingProperty::Map* m_pkCachedMap = nullptr;
    bool m_bShaderMap = false;
    std::uint32_t m_uiMapIndex = 0;
    std::uint32_t m_eMember = TT_TRANSLATE_U;
    mutable NiHeapString m_kControllerID;
    // Kept, copied and compared; nothing else reads it.
    std::uint32_t m_uiReserved = 0;
};

NiSmartPointer(NiTextureTransformController);

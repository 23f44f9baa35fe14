#pragma once
// A flip book: shows one of its textures in a map of the target texturing property, the
// frame number coming from a float interpolator. Map indexes below 1024 are base-map
// slots; from 1024 on they count shader maps (1024 is shader map 0).

#include "engine/animation/NiSingleInterpController.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTexture.h"

#include <cstdint>

class NiFlipController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t SHADER_MAP_BASE = 1024;

    NiFlipController();
    ~NiFlipController() override;
    static NiObject* CreateObject() { return new NiFlipController; }

    unsigned int GetTextureCount() const { return m_kTextures.GetSize(); }
    NiTexture* GetTextureAt(unsigned int index) const {
        return index < m_kTextures.GetSize() ? m_kTextures.GetAt(index).Get() : nullptr;
    }
    void AddTexture(NiTexture* texture) { m_kTextures.Add(texture); }
    std::uint32_t GetAffectedMap() const { return m_uiAffectedMap; }
    void SetAffectedMap(std::uint32_t index) {
        m_uiAffectedMap = index;
        m_kControllerID.Set(nullptr);
    }
    std::uint32_t GetCurrentFrame() const { return m_uiCurrentFrame; }

    // Through the update gate: the frame is the value + 0.01 truncated (at most the last
    // texture), and that texture goes into the affected map when the map exists.
    void Update(float time) override;
    // The affected map index as decimal text.
    const char* GetControllerID() const override;
    // A float blend that takes only the heaviest sequence's frame: frame numbers of
    // different sequences must not be averaged.
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    // The current frame index.
    void GetTargetFloatValue(float& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Map index, then the texture links; older files put the start time and the seconds
    // per frame before the links, from which step keys of the frames are made.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiTArray<NiTexturePtr> m_kTextures;
    std::uint32_t m_uiCurrentFrame = 0;
    std::uint32_t m_uiAffectedMap = 0;
    mutable NiHeapString m_kControllerID;
    // Older files: the frame timing, turned into keys once the texture count is known.
    float m_fStartTime = 0.0f;
    float m_fSecondsPerFrame = 0.0f;
};

NiSmartPointer(NiFlipController);

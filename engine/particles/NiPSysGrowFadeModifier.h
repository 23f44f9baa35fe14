#pragma once
// Sizes particles so that new ones grow in over the grow time and dying ones shrink away
// over the fade time, each only for its own generation. Sizes never reach 0.

#include "engine/particles/NiPSysModifier.h"

class NiPSysGrowFadeModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysGrowFadeModifier() = default;
    static NiObject* CreateObject();

    float GetGrowTime() const { return m_fGrowTime; }
    void SetGrowTime(float seconds) { m_fGrowTime = seconds; }
    std::uint16_t GetGrowGeneration() const { return m_usGrowGeneration; }
    void SetGrowGeneration(std::uint16_t generation) { m_usGrowGeneration = generation; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
    std::uint16_t GetFadeGeneration() const { return m_usFadeGeneration; }
    void SetFadeGeneration(std::uint16_t generation) { m_usFadeGeneration = generation; }

    // The size of a particle of that age, life span and generation.
    float SizeOf(float age, float lifeSpan, std::uint16_t generation) const;

    // Data without sizes is left alone: there is nothing to write the sizes to.
    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fGrowTime = 0.0f;
    std::uint16_t m_usGrowGeneration = 0;
    float m_fFadeTime = 0.0f;
    std::uint16_t m_usFadeGeneration = 0;
};

NiSmartPointer(NiPSysGrowFadeModifier);

#pragma once
// Line sets: vertices joined in order, a flag per vertex telling whether the line goes on
// from it to the next one.

#include "engine/core/NiGeometry.h"

#include <cstdint>

class NiLinesData : public NiGeometryData {
    NiDeclareRTTI;

public:
    NiLinesData() = default;
    // Takes the arrays and the flags (one per vertex) over.
    NiLinesData(std::uint16_t vertexCount, NiPoint3* vertices, NiColorA* colors, NiPoint2* textures,
                std::uint16_t textureSets, std::uint8_t* flags);
    ~NiLinesData() override;

    static NiObject* CreateObject();

    std::uint8_t* GetFlags() const { return m_pkFlags; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint8_t* m_pkFlags = nullptr;
};

NiSmartPointer(NiLinesData);

// The effect state of lines and particles: lights only. A state with texture effects is
// replaced by a state holding just its lights.
NiDynamicEffectStatePtr NiLightsOnlyEffectState(NiDynamicEffectState* state);

class NiLines : public NiGeometry {
    NiDeclareRTTI;

public:
    NiLines() = default;
    explicit NiLines(NiLinesData* data) : NiGeometry(data) {}

    static NiObject* CreateObject();

    void RenderImmediate(NiRenderer* renderer) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    bool AcceptsModelData(const NiGeometryData* data) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiLines);

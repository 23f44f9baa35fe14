#pragma once
// The only way particles are born: a time controller on the particle system that drives
// one emitter of it (found by name) from two interpolators, the birth rate (channel 0,
// "BirthRate", particles per second) and the emitter-active state (channel 1,
// "EmitterActive"). Each update works out which particles fell due since the last
// emission and how old each is, and hands their ages to the emitter. Counts are measured
// from the start of the current active stretch, so fractions of a particle carry over
// between updates without a stored remainder.
//
// Files before 10.1.0.104 keep the two key sets in an NiPSysEmitterCtlrData, which the
// link step turns into the two interpolators.

#include "engine/particles/NiPSysModifierCtlr.h"

#include <cfloat>
#include <vector>

class NiBoolInterpolator;
class NiPSysEmitter;

class NiPSysEmitterCtlr : public NiPSysModifierCtlr {
    NiDeclareRTTI;

public:
    enum : unsigned short { BIRTH_RATE_INDEX = 0, EMITTER_ACTIVE_INDEX = 1 };

    NiPSysEmitterCtlr() = default;
    explicit NiPSysEmitterCtlr(const char* emitterName) : NiPSysModifierCtlr(emitterName) {}
    ~NiPSysEmitterCtlr() override;
    static NiObject* CreateObject();

    NiInterpolator* GetBirthRateInterpolator() const { return m_spInterpolator; }
    NiInterpolator* GetEmitterActiveInterpolator() const { return m_spEmitterActiveInterpolator; }
    NiPSysEmitter* GetEmitter() const;
    float GetLastEmissionTime() const { return m_fLastEmissionTime; }

    void Update(float time) override;
    // Forgets the last emission, so the next update starts afresh.
    void Stop() override;
    // Emits the particles due in one window: those of the active stretch (d, e] at rate f
    // that fall in (c, b], aged at the smaller of b and e, at emission time a.
    void EmitForInterval(float a, float b, float c, float d, float e, float f);

    unsigned short GetInterpolatorCount() const override { return 2; }
    const char* GetInterpolatorID(unsigned short index) const override;
    // Without regard to case; INVALID_INDEX for another name.
    unsigned short GetInterpolatorIndex(const char* id) const override;
    NiInterpolator* GetInterpolator(unsigned short index = 0) const override;
    void SetInterpolator(NiInterpolator* interpolator, unsigned short index = 0) override;
    // Without a manager: the union of both interpolators' ranges.
    void ResetTimeExtrema() override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    void GuaranteeTimeRange(float start, float end) override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    bool ModifierIsCorrectType(const NiPSysModifier* modifier) const override;

private:
    // The keyed emitter-active form of the update (step by step over active stretches).
    void EmitOverActiveKeys(const NiBoolInterpolator& active, NiInterpolator& birthRate, float time,
                            float systemTime);
    float BirthRateAt(NiInterpolator& birthRate, float time);

    NiInterpolatorPtr m_spEmitterActiveInterpolator;
    // Only compared, never followed: which birth-rate interpolator the last update used.
    const NiInterpolator* m_pkLastBirthRateInterpolator = nullptr;
    float m_fLastEmissionTime = -FLT_MAX;
    bool m_bLastActiveState = false;
    std::vector<float> m_kAges;
};

NiSmartPointer(NiPSysEmitterCtlr);

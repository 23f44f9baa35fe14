#pragma once
// Base of every animation controller. A controller sits in a singly linked chain owned
// by its target and turns application time into its own key time (ComputeScaledTime):
// frequency and phase, then loop, reverse or clamp within the key range.

#include "engine/core/NiObject.h"

#include <cfloat>
#include <cstdint>

class NiObjectNET;
NiSmartPointer(NiTimeController);

class NiTimeController : public NiObject {
    NiDeclareRTTI;

public:
    enum AnimType : std::uint16_t { APP_TIME = 0, APP_INIT = 1 };
    enum CycleType : std::uint16_t { LOOP = 0, REVERSE = 1, CLAMP = 2 };

    // The "unset" markers of the key times and of the start and last times.
    static constexpr float UNSET_LOW = FLT_MAX;
    static constexpr float UNSET_HIGH = -FLT_MAX;

    NiTimeController() = default;
    ~NiTimeController() override;

    virtual void Start(float time);
    virtual void Stop();
    virtual void Update(float time) = 0;
    virtual void SetTarget(NiObjectNET* target);
    virtual bool IsTransformController() const { return false; }
    virtual bool IsVertexController() const { return false; }
    virtual float ComputeScaledTime(float time);
    // Work done once per frame before drawing (morph and texture-coordinate controllers).
    virtual void DeferredUpdate() {}
    virtual bool IsStreamable() const { return true; }
    virtual bool TargetIsRequiredType() const = 0;
    // The target is being destroyed while this controller lives on (something else holds
    // it): the controller forgets the target, and whatever else of it it points at. The
    // target is half destroyed: it must not be touched.
    virtual void OnTargetDestroyed() { m_pkTarget = nullptr; }

    // The update gate of the controllers: true when the controller should not update now
    // (inactive, or the same time or scaled time as last time without a forced update).
    // On false GetLastScaledTime holds the time to evaluate at.
    bool ShouldSkipUpdate(float time);
    // The next update runs even when the time has not changed (cleared by the gate).
    void SetForceUpdate(bool force) { m_bForceUpdate = force; }
    bool GetForceUpdate() const { return m_bForceUpdate; }

    // Starts every controller of a subtree: the object's chain, its properties' chains
    // and, for a node, each child's.
    static void StartAnimations(NiObjectNET* object, float time);
    // Controllers in the chain that begins with `controller`.
    static unsigned int CountChain(const NiTimeController* controller);

    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & 1u); }
    void SetAnimType(AnimType type) { SetBits(1u, 0, type); }
    CycleType GetCycleType() const { return static_cast<CycleType>((m_usFlags >> 1) & 3u); }
    void SetCycleType(CycleType type) { SetBits(3u, 1, type); }
    bool GetActive() const { return (m_usFlags & 8u) != 0; }
    void SetActive(bool active) { SetBits(1u, 3, active ? 1u : 0u); }
    bool GetPlayBackwards() const { return (m_usFlags & 16u) != 0; }
    void SetPlayBackwards(bool backwards) { SetBits(1u, 4, backwards ? 1u : 0u); }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float phase) { m_fPhase = phase; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetBeginKeyTime(float time) { m_fLoKeyTime = time; }
    void SetEndKeyTime(float time) { m_fHiKeyTime = time; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }

    // Whether the update gate computes and compares a scaled time.
    bool GetComputesScaledTime() const { return m_bComputeScaledTime; }
    void SetComputeScaledTime(bool compute) { m_bComputeScaledTime = compute; }

    NiObjectNET* GetTarget() const { return m_pkTarget; }
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* next) { m_spNext = next; }

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    // A target whose chain does not hold the controller never tells it when it goes (and
    // may go with the load itself): the controller forgets such a target.
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    // The shared part of every controller's copy step.
    void CopyFieldsInto(NiTimeController* clone, NiCloneContext& context) const;
    // Marks the target geometry's data as rewritten every frame.
    void MarkTargetDataVolatile();

    float m_fLastScaledTime = UNSET_HIGH;
    // The base only keeps this; the controller classes give it meaning.
    std::uint32_t m_uiSubclassValue = 0;
    // Whether the update gate computes and compares a scaled time (controllers that do not
    // scale time turn it off).
    bool m_bComputeScaledTime = true;
    bool m_bForceUpdate = false;

private:
    void SetBits(unsigned int mask, unsigned int shift, unsigned int value) {
        m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~(mask << shift)) | ((value & mask) << shift));
    }

    std::uint16_t m_usFlags = 12; // APP_TIME, CLAMP, active
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fLoKeyTime = UNSET_LOW;
    float m_fHiKeyTime = UNSET_HIGH;
    float m_fStartTime = UNSET_HIGH;
    float m_fLastTime = UNSET_HIGH;
    float m_fAccumulatedTime = 0.0f;
    NiObjectNET* m_pkTarget = nullptr;
    NiTimeControllerPtr m_spNext;
};

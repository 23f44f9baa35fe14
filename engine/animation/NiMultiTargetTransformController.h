#pragma once
// Drives the local transforms of many scene objects from one controller: one transform
// blend per target slot. A controller sequence builds one on an animated model's root in
// place of the animated nodes' own transform controllers and feeds its interpolators
// into the slots' blends; it sits just after the controller manager in the root's chain.
// Only targets that take part in selective updates are written.
//
// The blends belong to the controller and are never streamed: a loaded or cloned
// controller starts with fresh blends. A clone's targets are the clones of the source's
// targets made in the same cloning; targets that were not cloned leave the slot empty.

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiInterpController.h"

#include <memory>

class NiAVObject;

class NiMultiTargetTransformController : public NiInterpController {
    NiDeclareRTTI;

public:
    NiMultiTargetTransformController() = default;
    explicit NiMultiTargetTransformController(unsigned short slots) { SetNumInterps(slots); }
    ~NiMultiTargetTransformController() override;
    static NiObject* CreateObject() { return new NiMultiTargetTransformController; }

    // Fresh blends and empty targets for `count` slots (what the slots held is dropped).
    void SetNumInterps(unsigned short count);
    unsigned short GetNumInterps() const { return m_usNumInterps; }
    // The target of a slot; null for an empty slot or past the slots.
    NiAVObject* GetTargetAt(unsigned short index) const;
    // False past the slots.
    bool SetTargetAt(unsigned short index, NiAVObject* target);
    // The slot whose target is `target`; INVALID_INDEX when none holds it.
    unsigned short FindTarget(const NiAVObject* target) const;
    // The first slot without a target; INVALID_INDEX when all are taken.
    unsigned short FindFreeSlot() const;
    // Whether an object can take a slot: the controller's own target or an object below
    // it (the model keeps those alive; the slots do not).
    bool CanTarget(const NiAVObject* object) const;

    // Every target that takes part in selective updates gets its slot's blend value.
    void Update(float time) override;
    // It writes transforms: objects below the model root take part in selective
    // transform updates once it is there.
    bool IsTransformController() const override { return true; }
    bool TargetIsRequiredType() const override;

    unsigned short GetInterpolatorCount() const override { return m_usNumInterps; }
    // The name of the slot's target; null for an empty slot.
    const char* GetInterpolatorID(unsigned short index) const override;
    // The first slot whose target bears exactly this name (letter case counts).
    unsigned short GetInterpolatorIndex(const char* id) const override;
    NiInterpolator* GetInterpolator(unsigned short index) const override;
    // The slots' blends cannot be replaced.
    void SetInterpolator(NiInterpolator*, unsigned short) override {}
    void ResetTimeExtrema() override;
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator*, unsigned short) override {}
    // The slot's own blend: nothing is created.
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    void GuaranteeTimeRange(float start, float end) override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    // After the controller part: the slot count and a link per target.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    // Slots of a file whose targets lie outside the model are emptied.
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;
    // The model goes, and every slot's target with it.
    void OnTargetDestroyed() override;

private:
    std::unique_ptr<NiBlendTransformInterpolatorPtr[]> m_pkBlendInterps;
    // Not counted: the scene holds its objects.
    std::unique_ptr<NiAVObject*[]> m_ppkTargets;
    unsigned short m_usNumInterps = 0;
};

NiSmartPointer(NiMultiTargetTransformController);

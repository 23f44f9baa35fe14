#pragma once
// Drives the local transform of one scene object from an interpolator that yields
// transforms. Only the valid parts of a value are written (the scale as its absolute
// value); world transforms follow in the scene update. A manager-controlled controller
// updates every frame and lets its blend interpolator pick each sequence's time.

#include "engine/animation/NiSingleInterpController.h"

class NiAVObject;
class NiQuatTransform;

class NiTransformController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    NiTransformController() = default;
    explicit NiTransformController(NiInterpolator* interpolator) { SetInterpolator(interpolator); }
    ~NiTransformController() override;
    static NiObject* CreateObject() { return new NiTransformController; }

    void Update(float time) override;
    bool IsTransformController() const override { return true; }

    // A transform interpolator holding the target's local transform, without keys.
    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    // An accumulating blend for the accumulation root, a plain one otherwise.
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;

    // Writes the valid parts of a transform into an object's local transform.
    static void ApplyTransform(NiAVObject* target, const NiQuatTransform& transform);
    // The object's local transform as an animation value.
    static NiQuatTransform PoseOf(const NiAVObject* target);

    NiObject* MakeClone(NiCloneContext& context) override;
    // Files before 10.1.0.104 follow with the link of the transform data, from which the
    // link step makes the interpolator. The save writes the newer layout.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiTransformController);

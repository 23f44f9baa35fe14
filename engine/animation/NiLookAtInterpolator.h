#pragma once
// Turns an object so that one of its local axes lies along the line to another object
// (optionally rolled about that axis), with optional translation, roll and scale
// sub-interpolators. The looked-at object is reached by pointer (not held: the scene
// holds it) or, in a sequence's copy, by name until the sequence binds it. There is no
// time cache: the object turns whenever either object moves.

#include "engine/animation/NiInterpolator.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiMatrix3.h"

#include <cstdint>

class NiAVObject;
class NiNode;

class NiLookAtInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    enum : std::uint16_t { FLIP_MASK = 0x0001, AXIS_MASK = 0x0006, AXIS_SHIFT = 1 };
    enum Axis : std::uint16_t { X = 0, Y = 1, Z = 2 };

    NiLookAtInterpolator() = default;
    NiLookAtInterpolator(NiAVObject* lookAt, Axis axis, bool flip);
    ~NiLookAtInterpolator() override;
    static NiObject* CreateObject() { return new NiLookAtInterpolator; }

    // The local rotation that aims `axis` of an object at `position` (in its parent's
    // space) along the line to `lookAt` (world space): away from it, or at it with
    // `flip`. False, with the identity, when the two are closer than about 0.0316.
    static bool ComputeRotation(const NiPoint3& lookAt, const NiPoint3& position,
                                const NiNode* parent, unsigned int axis, bool flip,
                                NiMatrix3& rotation);

    // Whether two looked-at objects count as the same in a comparison: both absent, or
    // both present of one class and name. Not a deep comparison: the looked-at object
    // may hold the looking one (a camera aimed at its scene's root), and comparing it
    // deeply would come back here without end.
    static bool SameLookAt(const NiAVObject* a, const NiAVObject* b);

    // Whether the looked-at object of a loaded file is held once the load ends: it must
    // sit in the scene of one of the load's top objects, or it dies with the load's
    // object list and a pointer to it would dangle.
    static bool IsHeldAfterLoad(const NiStream& stream, const NiAVObject* lookAt);
    // What a clone looks at: the clone of the looked-at object when the same operation
    // cloned it, else the object itself.
    static NiAVObject* ClonedLookAt(NiCloneContext& context, NiAVObject* lookAt);

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    void SetFlip(bool flip);
    Axis GetAxis() const { return static_cast<Axis>((m_usFlags & AXIS_MASK) >> AXIS_SHIFT); }
    void SetAxis(Axis axis);
    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* lookAt) { m_pkLookAt = lookAt; }
    const char* GetLookAtName() const { return m_kLookAtName.Get(); }
    // A heap copy (null clears).
    void SetLookAtName(const char* name) { m_kLookAtName.Set(name); }
    const NiQuatTransform& GetTransformValue() const { return m_kTransformValue; }

    NiInterpolator* GetTranslateInterpolator() const { return m_aspInterps[TRANSLATE]; }
    NiInterpolator* GetRollInterpolator() const { return m_aspInterps[ROLL]; }
    NiInterpolator* GetScaleInterpolator() const { return m_aspInterps[SCALE]; }
    // Each holds the new one and lets the old go; null clears.
    void SetTranslateInterpolator(NiInterpolator* interp) { m_aspInterps[TRANSLATE] = interp; }
    void SetRollInterpolator(NiInterpolator* interp) { m_aspInterps[ROLL] = interp; }
    void SetScaleInterpolator(NiInterpolator* interp) { m_aspInterps[SCALE] = interp; }

    // Translation (with a translation interpolator), rotation and scale (with a scale
    // interpolator) of `target`, whose parent's world transform is read.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    // The widest span of the sub-interpolators that have one; (0, 0) when none has.
    void GetActiveTimeRange(float& start, float& end) const override;
    void GuaranteeTimeRange(float start, float end) override;
    // A clone whose sub-interpolators are their own sequence copies.
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;
    // Binds the named object of the palette; false when the palette has none.
    bool ResolveObjectReferences(NiAVObjectPalette* palette) override;
    // Names the bound object instead of pointing at it; false when it has no name.
    bool PrepareObjectReferences() override;
    bool NeedsConstantUpdate() const override { return true; }

    NiObject* MakeClone(NiCloneContext& context) override;
    // Flags, the looked-at object's link, its name, the transform value and the links of
    // the translation, roll and scale interpolators (all resolved as they are read).
    void AppendHeldInterpolators(std::vector<NiInterpolator*>& held) const override;
    bool LoadBinary(NiStream& stream) override;
    // A looked-at object the load does not hold is named instead of pointed at.
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    enum { TRANSLATE = 0, ROLL = 1, SCALE = 2, INTERP_COUNT = 3 };

    std::uint16_t m_usFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;
    NiHeapString m_kLookAtName;
    NiQuatTransform m_kTransformValue;
    NiInterpolatorPtr m_aspInterps[INTERP_COUNT];
};

NiSmartPointer(NiLookAtInterpolator);

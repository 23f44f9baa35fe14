#pragma once
// The older controller form of path animation (see NiPathCurve): writes its target's
// local translation and, when following, its local rotation itself. Files before
// 10.1.0.104 have it replaced by a path interpolator on a transform controller after
// loading; it stays loadable and runnable.

#include "engine/animation/NiPathCurve.h"
#include "engine/core/NiTimeController.h"

class NiPathController : public NiTimeController {
    NiDeclareRTTI;

public:
    NiPathController() = default;
    ~NiPathController() override;
    static NiObject* CreateObject() { return new NiPathController; }

    NiPathCurve& GetPath() { return m_kPath; }
    const NiPathCurve& GetPath() const { return m_kPath; }

    void Update(float time) override;
    bool IsTransformController() const override { return true; }
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Files before 10.0.1.2 keep the path flags in the controller flags (bits 5 and up).
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPathCurve m_kPath;
};

NiSmartPointer(NiPathController);

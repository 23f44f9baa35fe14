#pragma once
// The older controller form of look-at animation: turns its target (rotation only) so
// that one of its axes lies along the line to another object. Its flags are the look-at
// interpolator's (flip, axis). It does not scale time: it runs whenever it is active.
// Files before 10.1.0.104 have it replaced by a look-at interpolator after loading.

#include "engine/core/NiTimeController.h"

#include <cstdint>

class NiAVObject;

class NiLookAtController : public NiTimeController {
    NiDeclareRTTI;

public:
    NiLookAtController();
    ~NiLookAtController() override;
    static NiObject* CreateObject() { return new NiLookAtController; }

    std::uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }
    void SetLookAtFlags(std::uint16_t flags) { m_usLookAtFlags = flags; }
    bool GetFlip() const { return (m_usLookAtFlags & 1u) != 0; }
    unsigned int GetAxis() const { return (m_usLookAtFlags >> 1) & 3u; }
    // Not held: the scene holds it.
    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* lookAt) { m_pkLookAt = lookAt; }

    void Update(float time) override;
    bool IsTransformController() const override { return true; }
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Files before 10.0.1.2 keep the look-at flags in bits 5 to 12 of the controller
    // flags; then the looked-at object's link.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    // A looked-at object the load does not hold is let go (see
    // NiLookAtInterpolator::IsHeldAfterLoad).
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    std::uint16_t m_usLookAtFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;
};

NiSmartPointer(NiLookAtController);

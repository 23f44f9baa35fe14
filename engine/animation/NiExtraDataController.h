#pragma once
// The base of the controllers that animate an extra data object of their target, found
// by name. The extra data follows the target: it is looked up again whenever the target
// changes and after a file is linked. The name is also the controller's id, which tells
// two such controllers of one target apart when a sequence binds.

#include "engine/animation/NiSingleInterpController.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiHeapString.h"

class NiExtraDataController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    ~NiExtraDataController() override;

    const char* GetExtraDataName() const { return m_kExtraDataName.Get(); }
    // Keeps a copy; the extra data is looked up again on the next target change.
    void SetExtraDataName(const char* name) { m_kExtraDataName.Set(name); }
    NiExtraData* GetExtraData() const { return m_spExtraData; }

    // Takes the target's extra data of that name: the exact name, else one that differs
    // only in letter case; null when there is none.
    void FindExtraData();

    void SetTarget(NiObjectNET* target) override;
    const char* GetControllerID() const override { return m_kExtraDataName.Get(); }
    // True only when the target carries extra data of exactly this name (letter case
    // counts).
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;

    // After the single-interpolator part: the extra data name.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiExtraDataController() = default;
    explicit NiExtraDataController(const char* extraDataName) : m_kExtraDataName(extraDataName) {}
    // The name is copied; the extra data is not (FinishClone or the next target finds it).
    void CopyFieldsInto(NiExtraDataController* clone, NiCloneContext& context) const;

    NiHeapString m_kExtraDataName;
    NiExtraDataPtr m_spExtraData;
};

NiSmartPointer(NiExtraDataController);

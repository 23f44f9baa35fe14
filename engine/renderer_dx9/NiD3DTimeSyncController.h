#pragma once
// Time for shaders that animate: NiD3DTimeSyncController, attached to a geometry like any
// time controller, writes the time of every update into the geometry's float extra data
// "NDL_UpdateTime", where the constant maps' time mappings read it. It is never written
// to a NIF file (the controllers after it in the chain are). NiD3DController is the base
// of the renderer's shader controllers: it spans every possible time.

#include "engine/core/NiExtraData.h"
#include "engine/core/NiTimeController.h"

class NiFloatExtraData;

class NiD3DController : public NiTimeController {
    NiDeclareRTTI;

public:
    NiD3DController();
    ~NiD3DController() override;
};

class NiD3DTimeSyncController : public NiD3DController {
    NiDeclareRTTI;

public:
    static constexpr const char* TIME_EXTRA_DATA_NAME = "NDL_UpdateTime";

    NiD3DTimeSyncController();
    ~NiD3DTimeSyncController() override;

    // The target's "NDL_UpdateTime" float extra data is taken when it has one, else one
    // (value 0) is added to it.
    void SetTarget(NiObjectNET* target) override;
    // Writes the time into the extra data unless the update is skipped.
    void Update(float time) override;
    bool IsStreamable() const override { return false; }
    // Only geometry carries shader time.
    bool TargetIsRequiredType() const override;

    NiFloatExtraData* GetTimeExtraData() const;

    // The clone of a geometry's controller takes the cloned geometry's time.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream&) override { return true; }
    void ResolveLinks(NiStream&) override {}
    bool SaveBinary(NiStream&) override { return true; }
    // Registers only the controllers after it; it is never saved itself.
    bool RegisterForSaving(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    void TakeTimeExtraData(NiObjectNET* target);

    NiExtraDataPtr m_spTimeExtraData;
};

NiSmartPointer(NiD3DTimeSyncController);

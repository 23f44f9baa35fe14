#pragma once
// Obsolete vertex weights. Old files still carry them, so the class can be created and
// read; its values are dropped, and owners remove it from their extra data after a load.

#include "engine/core/NiExtraData.h"

class NiVertWeightsExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiVertWeightsExtraData() = default;
    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& context) override;
    // Files up to 5.0.0.15: after the base, a uint32 count and that many uint32 values,
    // read and dropped. Later files hold the base only, which is also all that is saved.
    bool LoadBinary(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiVertWeightsExtraData);

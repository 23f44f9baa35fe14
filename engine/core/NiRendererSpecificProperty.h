#pragma once
// A property kind with no members: it exists so that files can carry it.

#include "engine/core/NiProperty.h"

class NiRendererSpecificProperty : public NiProperty {
    NiDeclareRTTI;

public:
    NiRendererSpecificProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return RENDERER_SPECIFIC; }

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiRendererSpecificProperty);

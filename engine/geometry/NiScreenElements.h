#pragma once
// A screen element: a triangle-list geometry over polygon data, drawn in screen space.
// Every sprite, frame, text box and full-screen quad of the program is one.

#include "engine/geometry/NiScreenElementsData.h"
#include "engine/geometry/NiTriBasedGeom.h"

class NiScreenElements : public NiTriShape {
    NiDeclareRTTI;

public:
    NiScreenElements() = default;
    explicit NiScreenElements(NiScreenElementsData* data) : NiTriShape(data) {}

    static NiObject* CreateObject();

    NiScreenElementsData* GetScreenData() const {
        return static_cast<NiScreenElementsData*>(GetModelData());
    }
    // Draws at once as a triangle list, inside a frame with a render target group in use.
    void Draw(NiRenderer* renderer) { RenderImmediate(renderer); }

    bool AcceptsModelData(const NiGeometryData* data) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiScreenElements);

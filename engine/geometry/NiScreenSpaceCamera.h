#pragma once
// An orthographic camera that holds the screen polygons and screen textures drawn with
// it. The arrays are not stored in files.

#include "engine/core/NiCamera.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/core/NiTArray.h"
#include "engine/geometry/NiScreenPolygon.h"

class NiScreenSpaceCamera : public NiCamera {
    NiDeclareRTTI;

public:
    NiScreenSpaceCamera();
    ~NiScreenSpaceCamera() override;

    static NiObject* CreateObject();

    NiTArray<NiScreenPolygonPtr>& GetScreenPolygons() { return m_kScreenPolygons; }
    NiTArray<NiPointer<NiScreenTexture>>& GetScreenTextures() { return m_kScreenTextures; }

    NiObject* MakeClone(NiCloneContext& context) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiTArray<NiScreenPolygonPtr> m_kScreenPolygons{5, 5};
    NiTArray<NiPointer<NiScreenTexture>> m_kScreenTextures{5, 5};
};

NiSmartPointer(NiScreenSpaceCamera);

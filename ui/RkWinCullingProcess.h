#pragma once
// The culling of screen layers drawn with a window camera: every object that is not hidden
// is drawn, without testing its bound against the camera (screen quads carry bounds in
// their own pixel units, which the orthographic frustum test would misjudge).

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCullingProcess.h"

class RkWinCullingProcess : public NiCullingProcess {
public:
    explicit RkWinCullingProcess(NiVisibleArray* pkVisible) : NiCullingProcess(pkVisible) {}
    void TestObject(NiAVObject* pkObject) override {
        if (pkObject) {
            pkObject->OnVisible(*this);
        }
    }
};

#pragma once
// A directional light shining along +z (column 0 of its rotation), towards geometry in
// front of a camera that looks down +z, with no ambient part.

#include "engine/core/NiLight.h"

inline NiPointer<NiDirectionalLight> LightTowardsZ(const NiColor& diffuse) {
    NiMatrix3 towardsZ;
    towardsZ.SetCol(0, NiPoint3(0.0f, 0.0f, 1.0f));
    towardsZ.SetCol(1, NiPoint3(0.0f, 1.0f, 0.0f));
    towardsZ.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    light->SetDiffuseColor(diffuse);
    light->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    light->SetRotate(towardsZ);
    light->Update(0.0f);
    return light;
}

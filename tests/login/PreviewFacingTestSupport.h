#pragma once
// Whether a room's preview character shows the room's camera its face: the demo figure's
// eyes stand in front of its head, so the eyes must be nearer the camera, across the
// floor, than the model's own root.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "tools/demodata/CharModelWriter.h"

#include <gtest/gtest.h>

inline void ExpectPreviewFacesTheCamera(NiAVObject* pkModelRoot, NiAVObject* pkScene,
                                        NiCamera* pkCamera) {
    ASSERT_NE(pkModelRoot, nullptr);
    ASSERT_NE(pkCamera, nullptr);
    pkScene->Update(0.0f);
    NiAVObject* pkEyes = pkModelRoot->GetObjectByName(charmodel::kEyeNode);
    ASSERT_NE(pkEyes, nullptr);
    const NiPoint3 kFront = pkEyes->GetWorldTranslate() - pkModelRoot->GetWorldTranslate();
    const NiPoint3 kToCamera = pkCamera->GetWorldTranslate() - pkModelRoot->GetWorldTranslate();
    EXPECT_GT(kFront.x * kToCamera.x + kFront.y * kToCamera.y, 0.0f)
        << "the preview turns its back to the camera";
}

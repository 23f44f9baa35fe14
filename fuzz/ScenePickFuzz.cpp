// NIF files of scenes with geometry and collision data, of any readable version, picked
// through by the world's bounding-volume picker (triangles with every interpolated datum,
// collision volumes, the first hit only) along rays from outside and inside, and faded
// by a fade node wrapped around a clone. Results come back sorted with finite, non-negative
// distances; a fade gives every geometry back its own properties.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"
#include "world/WdABVPicking.h"
#include "world/WdFadeNode.h"

#include <cmath>
#include <cstdint>

namespace scene_pick_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kScenePickVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(10, 0, 1, 0),   NiStream::GetVersion(10, 0, 1, 10),
    NiStream::GetVersion(10, 1, 0, 103), NiStream::GetVersion(20, 0, 0, 4),
};

void CheckScenePickResults(const WdABVPicking& kPicker) {
    for (unsigned int i = 0; i < kPicker.GetResultCount(); ++i) {
        const float fDistance = kPicker.GetResultDistance(i);
        Check(kPicker.GetResultObject(i) != nullptr);
        Check(!(fDistance < 0.0f));
        if (i > 0 && std::isfinite(fDistance) && std::isfinite(kPicker.GetResultDistance(i - 1))) {
            Check(kPicker.GetResultDistance(i - 1) <= fDistance);
        }
    }
}

void ExerciseScenePick(NiObject* pkObject) {
    auto* pkScene = NiDynamicCast<NiAVObject>(pkObject);
    if (!pkScene) {
        return;
    }
    pkScene->Update(0.0f);
    WdABVPicking kPicker;
    kPicker.SetTarget(pkScene);
    kPicker.m_bWantNormal = true;
    kPicker.m_bWantTexture = true;
    kPicker.m_bWantColor = true;
    kPicker.m_fBoxMargin = 0.5f;
    const NiPoint3 akRays[][2] = {
        {NiPoint3(0, 0, 1000), NiPoint3(0, 0, -1)},
        {NiPoint3(0.25f, 0.5f, 0), NiPoint3(0.3f, -1, 0.2f)},
        {NiPoint3(-500, 3, 2), NiPoint3(1, 0, 0)},
        {pkScene->GetWorldBound().GetCenter(), NiPoint3(0, 1, 0)},
    };
    for (const auto& kRay : akRays) {
        for (bool bSmooth : {false, true}) {
            kPicker.m_bSmoothNormal = bSmooth;
            kPicker.m_bFrontFacesOnly = !bSmooth;
            kPicker.m_iCoordinateType = bSmooth ? 0 : 1;
            kPicker.PickByBound(kRay[0], kRay[1]);
            CheckScenePickResults(kPicker);
        }
        kPicker.PickByCollisionData(kRay[0], kRay[1]);
        CheckScenePickResults(kPicker);
        kPicker.PickFirst(kRay[0], kRay[1]);
        Check(kPicker.GetResultCount() <= 1);
    }

    // A fade over a clone: in, then out, each to its end.
    NiObjectPtr spClone = pkScene->Clone();
    auto* pkCloneScene = NiDynamicCast<NiAVObject>(spClone.Get());
    if (!pkCloneScene) {
        return;
    }
    NiPointer<WdFadeNode> spFade = new WdFadeNode(false);
    spFade->AttachChild(pkCloneScene);
    spFade->Update(0.0f);
    spFade->StartFade(0.0f, false);
    for (float fTime : {0.0f, 1.0f, 2.5f, 2.6f}) {
        spFade->Update(fTime);
    }
    spFade->StartFade(3.0f, true);
    for (float fTime : {3.0f, 4.0f, 5.5f, 5.6f}) {
        spFade->Update(fTime);
    }
    Check(spFade->GetFadeState() == WdFadeNode::FADE_NONE);
    for (unsigned int i = 0; i < spFade->GetGeometryCount(); ++i) {
        NiProperty* pkMaterial = spFade->GetGeometry(i)->GetProperty(NiProperty::MATERIAL);
        Check(!pkMaterial || pkMaterial != static_cast<NiProperty*>(spFade->GetFadeMaterial()));
    }
}

} // namespace

// Longest input: scenes of a few hundred objects and triangles.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool started = [] {
        // Files the objects name (sequences, textures) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        return true;
    }();
    (void)started;
    fuzzing::LoadSaveReload(kScenePickVersions, data, size, ExerciseScenePick);
    return 0;
}

} // namespace scene_pick_target

// Effect scenes come from the effect folder: whatever their bytes, the effect manager
// loads the file or refuses it, and an effect made of it reads its cue keys ("AEEffNode"
// sound cues, "CamEffNode" shake cues), plays, hangs its decal, follows a node, and leaves
// the manager when it ends; a free-standing decal takes the scene's "#Decal" node, and the
// "SizeBound" scale is a number. Nothing of an input survives into the next.
//
// Input: the effect's NIF file.

#include "data/WorldTables.h"
#include "effects/AttachEff.h"
#include "effects/DecalMgr.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstdint>

namespace effect_scenes_target {

namespace {

using fuzzing::Check;

constexpr std::size_t kLongestInput = 64 * 1024;

void WriteTable(const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = fuzzing::PrivateDataRoot() / "ResSystem" / name;
    fuzzing::WriteFile(path, bytes.data(), bytes.size());
}

// Once per process: the libraries, the field scene's nodes and the cue tables (sound
// cues 1 and 17, shakes 1 and 12).
void Prepare() {
    static const bool prepared = [] {
        NiMainInit();
        NiAnimationInit();
        NiCollisionInit();
        NiGeometryInit();
        NiParticleInit();
        FieldScene::Instance().BuildSceneGraph();
        ZrnWriter actions(ActionEffectInfoTab::kTableId);
        for (const std::uint16_t id : {1, 17}) {
            actions.AddRow(ZrnRowBuilder(92).U16(0, id).Text(56, 32, "Cue"));
        }
        WriteTable("ActionEffectInfo.zrn", actions.Build());
        ZrnWriter shakes(ShakeEffectViewInfoTab::kTableId);
        for (const std::uint16_t id : {1, 12}) {
            shakes.AddRow(ZrnRowBuilder(18).U16(0, id).U32(2, 200).U32(6, 5).U32(10, 50));
        }
        WriteTable("EffectViewInfo.zrn", shakes.Build());
        ActionEffectInfoTab::Load("ResSystem\\ActionEffectInfo.zrn");
        ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn");
        return true;
    }();
    static_cast<void>(prepared);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kLongestInput);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const std::filesystem::path path = fuzzing::PrivateDataRoot() / "ResEffect" / "Fuzzed.nif";
    fuzzing::WriteFile(path, data, size);
    {
        EffectMgr manager; // a fresh cache: the file is read again
        manager.Initialize();
        NiNode* scene = manager.GetEffectNif("Fuzzed");
        if (!scene) {
            return 0;
        }
        Effect* effect =
            manager.CreateEffectByName("Fuzzed", NiPoint3(1, 2, 3), NiMatrix3::IDENTITY);
        Check(effect != nullptr && manager.GetLiveCount() == 1);
        for (int kind : Effect::kShakeKinds) {
            Check(effect->GetShakeKeys(kind) != nullptr);
        }
        effect->SetDecalActive(true);
        effect->SetLifeTime(2.0f);
        manager.AttachToScene(effect);
        effect->Start(0.0f);
        NiNodePtr followed = new NiNode;
        Effect* attached = nullptr;
        Check(manager.AttachEffectToNode(attached, "Fuzzed", followed, 0.0f, false));
        static_cast<AttachEff*>(attached)->SetLifeTime(1.0f);
        for (float time : {0.0f, 0.5f, 1.5f, 3.0f}) {
            manager.Update(time);
        }
        Check(!manager.IsLive(effect) && !manager.IsLive(attached));

        const float scale = EffectMgr::ComputeSizeBoundScale(scene, scene);
        Check(scale == 1.0f || std::isnan(scale)); // a marker against itself
        DecalMgr& decals = DecalMgr::Instance();
        const NiAVObjectPtr model = static_cast<NiAVObject*>(scene->Clone());
        Check(decals.AddDecal(model) != nullptr);
        decals.UpdateDecals(1.0f);
        decals.RemoveAll();
        manager.Shutdown();
    }
    Check(FieldScene::Instance().GetEffectRoot()->GetChildCount() == 0);
    return 0;
}

} // namespace effect_scenes_target

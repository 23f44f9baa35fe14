// NIF files whose objects carry collision data, of any readable version: the load either
// fails with an error and no objects, or gives scenes whose collision data holds together
// under use: each scene is tested in a collision group against a fixed probe scene
// (volumes of every kind, a triangle grid tested by its tree and one tested triangle by
// triangle), every triangle geometry's tree is built and walked by rays, the scene is
// cloned and given wireframe displays; contact times lie within the step. Everything
// saves, loads back and saves again to the same bytes.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/collision/NiBoundingVolumeGeometry.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiPickResultSink.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"
#include "tests/engine/collision/CollisionMeshes.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace collision_stream_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kCollisionFuzzVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(10, 0, 1, 0),   NiStream::GetVersion(10, 0, 1, 10),
    NiStream::GetVersion(10, 1, 0, 103), NiStream::GetVersion(20, 0, 0, 4),
};
constexpr float kCollisionFuzzStep = 0.5f;
// Scenes are walked this deep at most.
constexpr int kCollisionFuzzDepth = 64;

// Takes nothing: rays only have to run.
class CollisionFuzzSink : public NiPickResultSink {
public:
    bool GetCullBackFaces() const override { return false; }
    bool GetWantsNormals() const override { return true; }
    void AddPick(const NiPick& pick) override { Check(pick.m_pkObject != nullptr); }
};

int CollisionFuzzContact(NiCollisionGroup::Intersect& intersect) {
    // Contacts of scenes of ordinary size lie within the step; huge or broken values
    // (which rounding or NaN can carry anywhere) are not held to it.
    const NiPoint3& p = intersect.kPoint;
    if (std::fabs(p.x) < 1e3f && std::fabs(p.y) < 1e3f && std::fabs(p.z) < 1e3f) {
        Check(!(intersect.fTime < -1e-2f) && !(intersect.fTime > kCollisionFuzzStep + 1e-2f));
    }
    Check(intersect.pkObject0 != nullptr && intersect.pkObject1 != nullptr);
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

// The probe scene every loaded scene is tested against.
NiNode* MakeCollisionFuzzProbe() {
    auto* root = new NiNode;
    auto give = [](NiAVObject* object, int mode, std::unique_ptr<NiBoundingVolume> volume,
                   const NiPoint3& velocity) {
        auto* data = new NiCollisionData(object);
        data->SetCollisionMode(mode);
        data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        data->SetWorldVelocity(velocity);
        data->SetCollideCallback(&CollisionFuzzContact);
        data->SetLocalBoundingVolume(std::move(volume));
    };
    auto* sphere = new NiNode;
    give(sphere, NiCollisionData::USE_ABV, std::make_unique<NiSphereBV>(NiPoint3::ZERO, 2.0f),
         NiPoint3(1, 0, 0));
    root->AttachChild(sphere);
    auto* box = new NiNode;
    box->SetTranslate(NiPoint3(1, 1, 0));
    give(box, NiCollisionData::USE_ABV,
         std::make_unique<NiBoxBV>(NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                                   NiPoint3::UNIT_Z, NiPoint3(1, 2, 3)),
         NiPoint3(0, -1, 0));
    root->AttachChild(box);
    auto* capsule = new NiNode;
    give(capsule, NiCollisionData::USE_NIBOUND,
         std::make_unique<NiCapsuleBV>(NiPoint3::ZERO, NiPoint3::UNIT_Z, 2.0f, 0.5f),
         NiPoint3(0, 0, 1));
    root->AttachChild(capsule);
    // Tilted, so that it crosses flat scenes rather than lying in them.
    NiTriShape* tree = MakeCollisionGrid(3, 3, 1.5f, false);
    NiMatrix3 tilt;
    tilt.MakeXRotation(0.7f);
    tree->SetRotate(tilt);
    tree->SetTranslate(NiPoint3(-2, -1, -1));
    give(tree, NiCollisionData::USE_OBB, nullptr, NiPoint3(0, 0, 1));
    root->AttachChild(tree);
    NiTriShape* triangles = MakeCollisionGrid(2, 2, 1.0f, false);
    give(triangles, NiCollisionData::USE_TRI, nullptr, NiPoint3::ZERO);
    root->AttachChild(triangles);
    root->Update(0.0f);
    return root;
}

void CollisionFuzzWalk(NiAVObject* object, int depth) {
    if (!object || depth > kCollisionFuzzDepth) {
        return;
    }
    if (auto* data = NiDynamicCast<NiCollisionData>(object->GetCollisionObject())) {
        Check(!data->GetModelABV() || data->GetWorldABV());
        if (data->MakeOBBTree(*object, 1)) {
            data->RefreshWorldVertices(*object);
            NiOBBRoot* root = data->GetOBBRoot();
            root->UpdateWorldTransform(object->GetWorldTransform());
            CollisionFuzzSink sink;
            bool hit = false;
            const NiPoint3 origins[2] = {NiPoint3(0, 0, 50), NiPoint3(-40, 3, 1)};
            const NiPoint3 directions[2] = {NiPoint3(0.1f, 0.2f, -1), NiPoint3(1, 0, 0)};
            for (int i = 0; i < 2; ++i) {
                root->FindRayIntersections(origins[i], directions[i], sink, &hit, object,
                                           root->GetChangeCount());
            }
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            CollisionFuzzWalk(node->GetAt(i), depth + 1);
        }
    }
}

void CollisionFuzzExercise(NiObject* object, NiNode* probe) {
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
    auto* scene = NiDynamicCast<NiAVObject>(object);
    if (!scene) {
        NiObjectPtr clone = object->Clone();
        return;
    }
    scene->Update(0.25f);
    NiCollisionGroup group;
    group.AddCollider(scene, false, -1, 1);
    group.AddCollidee(probe, false, -1, 1);
    group.FindCollisions(kCollisionFuzzStep);
    CollisionFuzzWalk(scene, 0);

    // The clone builds trees of its own; it meets the probe box by box.
    NiPointer<NiAVObject> clone = static_cast<NiAVObject*>(scene->Clone());
    clone->Update(0.5f);
    group.RemoveAll();
    group.AddCollider(clone, false, 0, 3);
    group.AddCollidee(probe, false, 0, 3);
    group.FindCollisions(kCollisionFuzzStep);
    AttachBoundingVolumeGeometry(clone, NiColor(0, 0, 1), 1.0f, "WireABVTemp", true);
}

} // namespace

// Longest input: scenes of a few hundred objects and triangles.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiNode* const probe = [] {
        // Files the objects name (sequences, textures) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        auto* scene = MakeCollisionFuzzProbe();
        scene->IncRefCount(); // kept for the whole run
        return scene;
    }();
    fuzzing::LoadSaveReload(kCollisionFuzzVersions, data, size,
                            [](NiObject* object) { CollisionFuzzExercise(object, probe); });
    return 0;
}

} // namespace collision_stream_target

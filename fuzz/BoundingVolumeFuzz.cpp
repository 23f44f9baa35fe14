// Bounding volumes as NIF collision data carries them, read through the engine's
// stream: a record either reads cleanly or is refused (short, too deeply nested), never
// read past its data; what it reads saves and reads back to the same bytes, copies,
// moves to world space, and goes through the pair tests against one volume of every
// kind and a triangle, with contact times inside the step.
// Input: one volume record (int32 kind code, then the kind's fields).

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiTransform.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tests/engine/collision/VolumeStream.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bounding_volumes_target {

namespace {

using fuzzing::Check;

// Pair tests are run only for records up to this size, so a long union stays quick.
constexpr size_t kVolumeFuzzPairLimit = 512;
constexpr float kVolumeFuzzStep = 1.5f;

struct VolumeFuzzProbes {
    std::vector<std::unique_ptr<NiBoundingVolume>> m_kVolumes;
    NiTransform m_kWorld;

    VolumeFuzzProbes() {
        m_kVolumes.push_back(std::make_unique<NiSphereBV>(NiPoint3(1, 2, 0), 1.5f));
        NiMatrix3 turn;
        turn.MakeRotation(0.6f, NiPoint3(0.6f, 0.8f, 0));
        m_kVolumes.push_back(std::make_unique<NiBoxBV>(NiPoint3(-1, 0, 1), turn.GetCol(0),
                                                       turn.GetCol(1), turn.GetCol(2),
                                                       NiPoint3(1, 2, 0.5f)));
        m_kVolumes.push_back(
            std::make_unique<NiCapsuleBV>(NiPoint3(0, -1, 0), NiPoint3(0, 0, 1), 2.0f, 0.5f));
        m_kVolumes.push_back(
            std::make_unique<NiHalfSpaceBV>(NiPoint3(0, -3, 0), NiPoint3(0.2f, 1, 0)));
        auto group = std::make_unique<NiUnionBV>();
        group->AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(4, 0, 0), 1.0f));
        group->AddBoundingVolume(std::make_unique<NiCapsuleBV>());
        m_kVolumes.push_back(std::move(group));
        m_kWorld.m_kRotate = turn;
        m_kWorld.m_kTranslate = NiPoint3(3, -2, 1);
        m_kWorld.m_fScale = 1.5f;
    }
};

// Every number of the volume is finite and of a size float arithmetic handles without
// overflow; only then are contact times held to the step.
bool VolumeFuzzSane(const NiBoundingVolume& volume) {
    auto fine = [](float x) { return std::fabs(x) <= 1e6f; }; // false for NaN
    auto finePoint = [&](const NiPoint3& p) { return fine(p.x) && fine(p.y) && fine(p.z); };
    switch (volume.Type()) {
    case NiBoundingVolume::SPHERE_BV: {
        const auto& sphere = static_cast<const NiSphereBV&>(volume);
        return finePoint(sphere.GetCenter()) && fine(sphere.GetRadius());
    }
    case NiBoundingVolume::BOX_BV: {
        const auto& box = static_cast<const NiBoxBV&>(volume);
        bool sane = finePoint(box.GetCenter());
        for (unsigned int k = 0; k < 3; ++k) {
            sane = sane && finePoint(box.GetAxis(k)) && fine(box.GetExtent(k));
        }
        return sane;
    }
    case NiBoundingVolume::CAPSULE_BV: {
        const auto& capsule = static_cast<const NiCapsuleBV&>(volume);
        return finePoint(capsule.GetCenter()) && finePoint(capsule.GetAxis()) &&
               fine(capsule.GetExtent()) && fine(capsule.GetRadius());
    }
    case NiBoundingVolume::HALFSPACE_BV: {
        const auto& half = static_cast<const NiHalfSpaceBV&>(volume);
        return finePoint(half.GetPlane().GetNormal()) && fine(half.GetPlane().GetConstant());
    }
    case NiBoundingVolume::UNION_BV: {
        const auto& group = static_cast<const NiUnionBV&>(volume);
        for (unsigned int i = 0; i < group.GetSize(); ++i) {
            const NiBoundingVolume* child = group.GetBoundingVolume(i);
            if (child && !VolumeFuzzSane(*child)) {
                return false;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

void CheckTime(bool sane, bool hit, float time) {
    if (sane && hit) {
        Check(!(time < 0.0f) && !(time > kVolumeFuzzStep * 1.0001f));
    }
}

void ExercisePairs(const NiBoundingVolume& volume, const VolumeFuzzProbes& probes) {
    const NiPoint3 velocity(2, -1, 0.5f);
    const NiPoint3 still;
    const bool sane = VolumeFuzzSane(volume);
    float time = 0.0f;
    NiPoint3 point;
    NiPoint3 normal0;
    NiPoint3 normal1;
    for (const auto& probe : probes.m_kVolumes) {
        NiBoundingVolume::TestIntersect(kVolumeFuzzStep, volume, velocity, *probe, still);
        NiBoundingVolume::TestIntersect(kVolumeFuzzStep, *probe, still, volume, velocity);
        bool hit = NiBoundingVolume::FindIntersect(kVolumeFuzzStep, volume, velocity, *probe, still,
                                                   time, point, true, normal0, normal1);
        CheckTime(sane, hit, time);
        hit = NiBoundingVolume::FindIntersect(kVolumeFuzzStep, *probe, velocity, volume, still,
                                              time, point, true, normal0, normal1);
        CheckTime(sane, hit, time);
    }
    const NiPoint3 p0(-2, -2, 1);
    const NiPoint3 p1(2, -1, 1);
    const NiPoint3 p2(0, 3, 1.5f);
    NiBoundingVolume::TestTriIntersect(kVolumeFuzzStep, volume, velocity, p0, p1, p2, still);
    const bool hit = NiBoundingVolume::FindTriIntersect(
        kVolumeFuzzStep, volume, velocity, p0, p1, p2, still, time, point, true, normal0, normal1);
    CheckTime(sane, hit, time);
}

} // namespace

// Longest input: a union of some dozens of volumes, nested.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const VolumeFuzzProbes* probes = new VolumeFuzzProbes;
    VolumeStream in(data, size);
    const std::unique_ptr<NiBoundingVolume> volume = CreateBoundingVolumeFromStream(in);
    Check(in.GetReadPosition() <= size);
    if (!volume) {
        return 0;
    }
    Check(!in.IsDamaged());

    const std::vector<std::uint8_t> saved = VolumeStream::Save(*volume);
    VolumeStream again(saved);
    const std::unique_ptr<NiBoundingVolume> reread = CreateBoundingVolumeFromStream(again);
    Check(reread && !again.IsDamaged() && again.GetReadPosition() == saved.size());
    Check(VolumeStream::Save(*reread) == saved);

    const std::unique_ptr<NiBoundingVolume> clone = volume->Clone();
    const std::unique_ptr<NiBoundingVolume> world = volume->CreateEmpty();
    world->Copy(*volume);
    world->UpdateWorldData(*volume, probes->m_kWorld);
    Check(clone->Type() == volume->Type() && world->Type() == volume->Type());
    (void)(*clone == *volume);
    NiDebugStringArray strings;
    volume->AddDebugStrings("volume", strings);

    if (size <= kVolumeFuzzPairLimit) {
        ExercisePairs(*volume, *probes);
        ExercisePairs(*world, *probes);
    }
    return 0;
}

} // namespace bounding_volumes_target

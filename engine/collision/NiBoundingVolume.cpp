/*
 * Reads volumes from a stream by kind code, and builds spheres from bounds and boxes from point
 * sets. CreateBoundingVolumeFromStream starts ReadBoundingVolume at depth 0 and marks the stream
 * damaged when that fails; a union's loader is given a depth one greater than its own record's.
 * The base SaveBinary writes the kind code that ReadBoundingVolume consumes before it calls a
 * kind's loader, so the two must stay in step. Box fitting uses the coordinate axes for flat point
 * sets and otherwise takes its axes from GetPrincipalAxes.
 */
#include "engine/collision/NiBoundingVolume.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cstdint>

// The base has no fields of its own, and ReadBoundingVolume has already consumed the kind code.
bool NiBoundingVolume::LoadBinary(NiStream&) {
    return true;
}

bool NiBoundingVolume::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    return out && out->WriteValue(static_cast<std::int32_t>(Type()));
}

std::unique_ptr<NiBoundingVolume> CreateBoundingVolumeFromStream(NiStream& stream) {
    std::unique_ptr<NiBoundingVolume> volume;
    // A null result alone does not tell a failure from an unknown kind; only the failure marks the
    // stream.
    if (!ReadBoundingVolume(stream, 0, volume)) {
        stream.MarkDamaged("bounding volume: short record or unions nested too deeply");
    }
    return volume;
}

bool ReadBoundingVolume(NiStream& stream, int depth, std::unique_ptr<NiBoundingVolume>& volume) {
    // Cleared first, so a caller that passes in an old volume does not keep it after a failed read
    // or an unknown kind.
    volume.reset();
    NiBinaryStream* in = stream.GetInputStream();
    std::int32_t kind = 0;
    if (!in || !in->ReadValue(kind)) {
        return false;
    }
    // Held locally until the load succeeds, so a half-read volume is destroyed here and never
    // reaches the caller.
    std::unique_ptr<NiBoundingVolume> read;
    bool loaded = false;
    switch (kind) {
    case NiBoundingVolume::SPHERE_BV:
        read = std::make_unique<NiSphereBV>();
        loaded = read->LoadBinary(stream);
        break;
    case NiBoundingVolume::BOX_BV:
        read = std::make_unique<NiBoxBV>();
        loaded = read->LoadBinary(stream);
        break;
    case NiBoundingVolume::CAPSULE_BV:
        read = std::make_unique<NiCapsuleBV>();
        loaded = read->LoadBinary(stream);
        break;
    case NiBoundingVolume::LEGACY_BV: {
        // Kept as the concrete sphere type until it is loaded, because LoadLegacyBinary is not in
        // the base interface.
        auto sphere = std::make_unique<NiSphereBV>();
        loaded = sphere->LoadLegacyBinary(stream);
        read = std::move(sphere);
        break;
    }
    case NiBoundingVolume::UNION_BV: {
        // Each level costs stack: a file cannot nest without limit.
        if (depth >= kMaxBoundingVolumeNesting) {
            // The outermost record has depth 0, so 32 unions may nest and a 33rd, at depth 32,
            // fails the read.
            return false;
        }
        auto group = std::make_unique<NiUnionBV>();
        loaded = group->LoadBinary(stream, depth + 1);
        read = std::move(group);
        break;
    }
    case NiBoundingVolume::HALFSPACE_BV:
        read = std::make_unique<NiHalfSpaceBV>();
        loaded = read->LoadBinary(stream);
        break;
    default:
        return true; // an unknown kind: the holder simply has no volume
    }
    if (loaded) {
        volume = std::move(read);
    }
    return loaded;
}

NiSphereBV* MakeStaticSphereFromBound(const NiBound& bound) {
    // The sphere is static: the caller must not delete it, and the results of two calls point to
    // the same object.
    static NiSphereBV shared;
    shared.SetCenter(bound.GetCenter());
    shared.SetRadius(bound.GetRadius());
    return &shared;
}

std::unique_ptr<NiSphereBV> MakeSphereFromBound(const NiBound& bound) {
    return std::make_unique<NiSphereBV>(bound.GetCenter(), bound.GetRadius());
}

namespace {

// A half-size, as box extents are here, so the slab is 0.2 thick.
constexpr float kBoundingVolumeFlatExtent = 0.1f;

} // namespace

void GetPrincipalAxes(const NiMatrix3& covariance, NiPoint3 (&axes)[3]) {
    float eigenvalues[3];
    if (!covariance.EigenSolveSymmetric(eigenvalues, axes)) {
        axes[0] = NiPoint3::UNIT_X;
        axes[1] = NiPoint3::UNIT_Y;
        axes[2] = NiPoint3::UNIT_Z;
    }
}

std::unique_ptr<NiBoxBV> MakeBoxFromPoints(std::uint16_t count, const NiPoint3* points) {
    if (count == 0 || !points) {
        return nullptr;
    }
    NiPoint3 sum;
    NiPoint3 low = points[0];
    NiPoint3 high = points[0];
    for (std::uint16_t i = 0; i < count; ++i) {
        const NiPoint3& p = points[i];
        sum += p;
        for (unsigned int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    const NiPoint3 mean = sum / static_cast<float>(count);

    auto box = std::make_unique<NiBoxBV>();
    // The comparison is exact. A single point also lands here and gets a box with all three
    // extents 0.1 around it.
    if (low.x == high.x || low.y == high.y || low.z == high.z) {
        // Flat along a coordinate axis: the covariance would be singular there, so the
        // box follows the coordinate axes and a zero thickness becomes a thin slab.
        box->SetCenter(0.5f * (low + high));
        for (unsigned int k = 0; k < 3; ++k) {
            // Half the spread: z from 2 to 6 gives centre 4 and extent 2.
            const float extent = 0.5f * (high[k] - low[k]);
            box->SetExtent(k, extent > 0.0f ? extent : kBoundingVolumeFlatExtent);
        }
        return box;
    }

    // Principal axes: the eigenvectors of the points' covariance about their mean.
    NiMatrix3 covariance;
    // The sums are not divided by count: scaling the matrix leaves its eigenvectors unchanged, and
    // only those are used.
    for (std::uint16_t i = 0; i < count; ++i) {
        const NiPoint3 d = points[i] - mean;
        for (unsigned int r = 0; r < 3; ++r) {
            for (unsigned int c = 0; c < 3; ++c) {
                covariance.m_pEntry[r][c] += d[r] * d[c];
            }
        }
    }
    NiPoint3 axes[3];
    GetPrincipalAxes(covariance, axes);
    NiPoint3 center = mean;
    for (unsigned int k = 0; k < 3; ++k) {
        float lowest = (points[0] - mean).Dot(axes[k]);
        float highest = lowest;
        for (std::uint16_t i = 1; i < count; ++i) {
            const float projection = (points[i] - mean).Dot(axes[k]);
            lowest = std::min(lowest, projection);
            highest = std::max(highest, projection);
        }
        // The mean need not be the middle of the spread: projections from -1 to 3 move the centre
        // by 1 along this axis and give an extent of 2.
        center += (0.5f * (lowest + highest)) * axes[k];
        box->SetAxis(k, axes[k]);
        box->SetExtent(k, 0.5f * (highest - lowest));
    }
    box->SetCenter(center);
    return box;
}

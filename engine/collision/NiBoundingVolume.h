#pragma once
// The simple shapes that stand for scene objects in collision tests: sphere, oriented
// box, capsule, half-space, and unions of them. A volume is a plain object owned by
// exactly one holder (a collision data object, a union or the caller), never counted.
// Collision data keeps one volume in its object's model space and one of the same kind
// in world space, refreshed from the model volume and the object's world transform.
//
// In files a volume is its int32 kind code followed by the kind's fields (see each
// kind). The pair tests between two volumes, or a volume and a triangle, each moving
// at a constant velocity over one time step, are reached through the four dispatch
// operations below, which choose the test by the kind codes.

#include "engine/core/NiDebugString.h"

#include <cstdint>
#include <memory>

class NiBound;
class NiBoxBV;
class NiMatrix3;
class NiPoint3;
class NiSphereBV;
class NiStream;
class NiTransform;

class NiBoundingVolume {
public:
    // Kind codes, as files carry them and Type() returns them. LEGACY_BV records are read
    // as spheres; no live volume has that code.
    enum Kind : int {
        BASE_BV = -1,
        SPHERE_BV = 0,
        BOX_BV = 1,
        CAPSULE_BV = 2,
        LEGACY_BV = 3,
        UNION_BV = 4,
        HALFSPACE_BV = 5,
    };
    static constexpr int KIND_COUNT = 6;

    virtual ~NiBoundingVolume() = default;

    // The kind's fields (the caller has read the kind code). False on a short read or
    // damaged contents; the volume is then not to be used.
    virtual bool LoadBinary(NiStream& stream);
    // The kind code, then the kind's fields.
    virtual bool SaveBinary(NiStream& stream) const;

    virtual int Type() const = 0;
    // The child that met the other volume in the last union test; 0 for other kinds.
    virtual unsigned int GetHitChildIndex() const { return 0; }
    // Sets this (world) volume from a model volume of the same kind under a transform
    // (a point p goes to R (s p) + t). A model of another kind leaves this unchanged.
    virtual void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) = 0;
    // A new volume of the same kind with default contents.
    virtual std::unique_ptr<NiBoundingVolume> CreateEmpty() const = 0;
    virtual std::unique_ptr<NiBoundingVolume> Clone() const = 0;
    // Makes this equal to a volume of the same kind; another kind leaves this unchanged.
    virtual void Copy(const NiBoundingVolume& other) = 0;
    // Same kind and the same contents (exact float comparison). Declared once here, so
    // that comparing two volumes of one kind has a single symmetric candidate.
    bool operator==(const NiBoundingVolume& other) const { return IsEqual(other); }
    bool operator!=(const NiBoundingVolume& other) const { return !IsEqual(other); }
    virtual bool IsEqual(const NiBoundingVolume& other) const = 0;
    // "<name> = <KIND>_BV", then the kind's own lines.
    virtual void AddDebugStrings(const char* name, NiDebugStringArray& strings) const = 0;

    // --- pair tests over one time step -------------------------------------------
    // Each volume moves by its velocity times t for t in [0, time]. The test chosen by
    // (kind of a, kind of b), or the one for (kind of b, kind of a) with the operands
    // swapped; false when neither exists.
    static bool TestIntersect(float time, const NiBoundingVolume& a, const NiPoint3& velocityA,
                              const NiBoundingVolume& b, const NiPoint3& velocityB);
    // As TestIntersect, and the first contact: its time (0 when already overlapping),
    // point and, when asked, the unit normals of a and of b, each pointing away from its
    // own volume (normal0 always belongs to a, also when the operands were swapped). The
    // outputs are not meaningful after a miss.
    static bool FindIntersect(float time, const NiBoundingVolume& a, const NiPoint3& velocityA,
                              const NiBoundingVolume& b, const NiPoint3& velocityB,
                              float& intersectTime, NiPoint3& intersectPoint, bool calcNormals,
                              NiPoint3& normal0, NiPoint3& normal1);
    // A volume against the triangle p0 p1 p2 moving with velocityTri. normal0 is the
    // volume's, normal1 the triangle's.
    static bool TestTriIntersect(float time, const NiBoundingVolume& a, const NiPoint3& velocityA,
                                 const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2,
                                 const NiPoint3& velocityTri);
    static bool FindTriIntersect(float time, const NiBoundingVolume& a, const NiPoint3& velocityA,
                                 const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2,
                                 const NiPoint3& velocityTri, float& intersectTime,
                                 NiPoint3& intersectPoint, bool calcNormals, NiPoint3& normal0,
                                 NiPoint3& normal1);

protected:
    NiBoundingVolume() = default;
    NiBoundingVolume(const NiBoundingVolume&) = default;
    NiBoundingVolume& operator=(const NiBoundingVolume&) = default;
};

// Reads an int32 kind code and the volume it introduces. A code outside 0 to 5 gives no
// volume and is not an error. A short read, or unions nested deeper than
// kMaxBoundingVolumeNesting, gives no volume and marks the stream damaged.
std::unique_ptr<NiBoundingVolume> CreateBoundingVolumeFromStream(NiStream& stream);
constexpr int kMaxBoundingVolumeNesting = 32;
// The same for a record inside `depth` enclosing unions, without marking the stream:
// false (and no volume) for a short or too deeply nested record, true and no volume for
// an unknown kind.
bool ReadBoundingVolume(NiStream& stream, int depth, std::unique_ptr<NiBoundingVolume>& volume);

// The bound's centre and radius written into one sphere shared by the whole program;
// the next call overwrites it. For tests that must not allocate.
NiSphereBV* MakeStaticSphereFromBound(const NiBound& bound);
// A new sphere with the bound's centre and radius.
std::unique_ptr<NiSphereBV> MakeSphereFromBound(const NiBound& bound);
// The eigenvectors of a symmetric covariance matrix as a box's axes, in the solver's
// order; the coordinate axes when the solver finds no frame (they still give a box
// around any points).
void GetPrincipalAxes(const NiMatrix3& covariance, NiPoint3 (&axes)[3]);
// A box fitted to the points: axis-aligned around their extent when they are flat in x,
// y or z (a zero extent becomes 0.1), otherwise along the principal axes of their
// covariance. Null for no points.
std::unique_ptr<NiBoxBV> MakeBoxFromPoints(std::uint16_t count, const NiPoint3* points);

#pragma once
// Where ray picks made by the collision library land. The world's bounding-volume
// picker implements it and keeps the records; the engine only hands it each hit, so it
// never depends on the world.

#include "engine/core/NiPoint3.h"

class NiAVObject;

// One hit: the object picked, the intersection point, the distance along the ray (the
// ray parameter, a distance when the direction has unit length) and, when the sink
// asked for normals, the unit normal of the triangle hit.
struct NiPick {
    NiAVObject* m_pkObject = nullptr;
    NiPoint3 m_kPoint;
    float m_fDistance = 0.0f;
    bool m_bHasNormal = false;
    NiPoint3 m_kNormal;
};

class NiPickResultSink {
public:
    virtual ~NiPickResultSink() = default;

    // Whether back-facing triangles are skipped (the picker's front-faces-only option).
    virtual bool GetCullBackFaces() const = 0;
    // Whether hits carry the triangle's normal.
    virtual bool GetWantsNormals() const = 0;
    // A new result; the sink holds its own reference to the object.
    virtual void AddPick(const NiPick& pick) = 0;

protected:
    NiPickResultSink() = default;
    NiPickResultSink(const NiPickResultSink&) = default;
    NiPickResultSink& operator=(const NiPickResultSink&) = default;
};

// Casts the ray at the triangle p0 p1 p2 of `object` with the sink's face option and,
// on a hit, hands the sink the point, the distance and, when it wants it, the normal.
bool PickTriangle(NiPickResultSink& sink, NiAVObject* object, const NiPoint3& origin,
                  const NiPoint3& direction, const NiPoint3& p0, const NiPoint3& p1,
                  const NiPoint3& p2);

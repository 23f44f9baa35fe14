/*
 * Builds meshes for collision volumes and hangs them in the scene graph.
 * AttachBoundingVolumeGeometry walks a subtree and passes the volumes it finds to
 * CreateBoundingVolumeGeometry, which picks a mesh builder by volume kind, puts the result under a
 * new node and gives that node its collision data and drawing properties. The builders collect
 * vertices and triangle indices in vectors, and DisplayShape turns these into a NiTriShape.
 * Vertices are computed once from the volume as it is at the call, so a display moves with its
 * parent node but does not follow a later change to the volume.
 */
#include "engine/collision/NiBoundingVolumeGeometry.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Applied to spheres and capsules on top of the caller's scale, so at scale 1 a sphere of radius 2
// is drawn with radius 2.1. Boxes and half-spaces are built without it.
constexpr float kDisplayGrowth = 1.05f;
// The sine and cosine of 45 degrees: the capsule's cap rings are shrunk by this factor and pushed
// out from the segment ends by the same factor.
constexpr float kDisplayHalfRoot = 0.70710678f; // √0.5
// Vertices per capsule ring. The index code in DisplayCapsule also has this count worked into
// literals such as 15, 17, 48, 64 and 65, so changing it here alone would break the triangles.
constexpr unsigned int kDisplayRing = 16;

NiPoint3 DisplayUnit(NiPoint3 v) {
    v.Normalize();
    return v;
}

// A vector across `direction`, as the capsule and half-space meshes choose it.
NiPoint3 DisplaySide(const NiPoint3& direction) {
    const NiPoint3& d = direction;
    // Either branch only swaps components and flips one sign, so the vector to be normalised is as
    // long as the input and is zero only if the input is. Both (0, 0, 1) and (1, 0, 0) give (0, 1,
    // 0).
    if (std::fabs(d.y) > std::fabs(d.x) || std::fabs(d.z) > std::fabs(d.x)) {
        return DisplayUnit(NiPoint3(d.x, d.z, -d.y));
    }
    return DisplayUnit(NiPoint3(-d.y, d.x, d.z));
}

// `triangles` holds three indices per triangle. The arrays are allocated here and handed to the
// shape, not freed here. Both counts are narrowed to 16 bits; the largest meshes built in this
// file have 72 vertices and 128 triangles, far below that limit.
NiTriShape* DisplayShape(const std::vector<NiPoint3>& vertices,
                         const std::vector<std::uint16_t>& triangles) {
    auto* positions = new NiPoint3[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), positions);
    auto* list = new std::uint16_t[triangles.size()];
    std::copy(triangles.begin(), triangles.end(), list);
    return new NiTriShape(static_cast<std::uint16_t>(vertices.size()), positions, nullptr, nullptr,
                          nullptr, 0, 0, static_cast<std::uint16_t>(triangles.size() / 3), list);
}

NiTriShape* DisplaySphere(const NiPoint3& center, float radius, float scale) {
    const float g = (std::sqrt(5.0f) + 1.0f) * 0.5f;
    // The 12 corners of an icosahedron, from the golden ratio g. They are normalised first so that
    // the later scaling by `size` puts them at the display radius.
    std::vector<NiPoint3> v = {
        {g, 1, 0},  {-g, 1, 0},  {g, -1, 0}, {-g, -1, 0}, {1, 0, g},  {1, 0, -g},
        {-1, 0, g}, {-1, 0, -g}, {0, g, 1},  {0, -g, 1},  {0, g, -1}, {0, -g, -1},
    };
    for (NiPoint3& p : v) {
        p.Normalize();
    }
    static constexpr std::uint16_t kFaces[20][3] = {
        {0, 8, 4},  {0, 5, 10}, {2, 4, 9},  {2, 11, 5}, {1, 6, 8},  {1, 10, 7}, {3, 9, 6},
        {3, 7, 11}, {0, 10, 8}, {1, 8, 10}, {2, 9, 11}, {3, 11, 9}, {4, 2, 0},  {5, 0, 2},
        {6, 1, 3},  {7, 3, 1},  {8, 6, 4},  {9, 4, 6},  {10, 5, 7}, {11, 7, 5},
    };
    std::vector<std::uint16_t> t;
    for (const auto& face : kFaces) {
        const std::uint16_t a = face[0], b = face[1], c = face[2];
        const auto i = static_cast<std::uint16_t>(v.size());
        // Each face appends its own three edge midpoints, pushed out to unit length. Midpoints are
        // not shared between neighbouring faces, which is why the total is 12 + 20 × 3 = 72
        // vertices.
        v.push_back(DisplayUnit(v[a] + v[b]));
        v.push_back(DisplayUnit(v[b] + v[c]));
        v.push_back(DisplayUnit(v[c] + v[a]));
        const std::uint16_t m = i, n = static_cast<std::uint16_t>(i + 1),
                            o = static_cast<std::uint16_t>(i + 2);
        // Three corner triangles and the middle one. Face 0 (0, 8, 4) adds vertices 12, 13 and 14
        // and gives (0, 12, 14), (8, 13, 12), (4, 14, 13) and (12, 13, 14).
        t.insert(t.end(), {a, m, o, b, n, m, c, o, n, m, n, o});
    }
    const float size = radius * kDisplayGrowth * scale;
    for (NiPoint3& p : v) {
        p = center + p * size;
    }
    return DisplayShape(v, t);
}

NiTriShape* DisplayBox(const NiBoxBV& box, float scale) {
    NiPoint3 h[3];
    for (unsigned int k = 0; k < 3; ++k) {
        // Half-edge vectors: adding or subtracting all three from the centre reaches a corner.
        h[k] = (scale * box.GetExtent(k)) * box.GetAxis(k);
    }
    // Corners 0 to 3 lie on the negative side of axis 2, and 4 to 7 repeat them in the same order
    // on the positive side. The index list below depends on this order, with two triangles for
    // each face.
    static constexpr float kSigns[8][3] = {
        {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1},
        {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},
    };
    std::vector<NiPoint3> v;
    for (const auto& sign : kSigns) {
        v.push_back(box.GetCenter() + sign[0] * h[0] + sign[1] * h[1] + sign[2] * h[2]);
    }
    const std::vector<std::uint16_t> t = {3, 2, 1, 3, 1, 0, 0, 1, 5, 0, 5, 4, 4, 5, 6, 4, 6, 7,
                                          7, 6, 2, 7, 2, 3, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    return DisplayShape(v, t);
}

NiTriShape* DisplayCapsule(const NiCapsuleBV& capsule, float scale) {
    const float k = kDisplayGrowth * scale;
    const float radius = capsule.GetRadius() * k;
    const NiPoint3& origin = capsule.GetSegment().m_kOrigin;
    const NiPoint3& direction = capsule.GetSegment().m_kDirection;
    // A capsule whose extent equals its radius has a zero direction, which cannot be normalised
    // into an axis, so this test has to come before DisplayUnit.
    if (direction == NiPoint3::ZERO) {
        return DisplaySphere(origin, radius, scale);
    }
    const NiPoint3 u = DisplayUnit(direction);
    const NiPoint3 start = origin - (k - 1.0f) * (radius * u + direction);
    const NiPoint3 end = origin + k * direction;
    const NiPoint3 a = radius * DisplaySide(u);
    const NiPoint3 b = radius * DisplaySide(u).Cross(u);
    // Layout: ring 0 to 15 on the start cap, 16 to 31 at the segment start, 32 to 47 at its end,
    // 48 to 63 on the end cap, then tip 64 at the start and tip 65 at the end.
    std::vector<NiPoint3> v(4 * kDisplayRing + 2);
    for (unsigned int i = 0; i < kDisplayRing; ++i) {
        const float theta = static_cast<float>(i) * NI_TWO_PI / static_cast<float>(kDisplayRing);
        const NiPoint3 o = std::cos(theta) * a + std::sin(theta) * b;
        v[i] = start - kDisplayHalfRoot * radius * u + kDisplayHalfRoot * o;
        v[kDisplayRing + i] = start + o;
        v[2 * kDisplayRing + i] = end + o;
        v[3 * kDisplayRing + i] = end + kDisplayHalfRoot * radius * u + kDisplayHalfRoot * o;
    }
    v[4 * kDisplayRing] = start - radius * u;
    v[4 * kDisplayRing + 1] = end + radius * u;
    std::vector<std::uint16_t> t;
    auto add = [&t](unsigned int p, unsigned int q, unsigned int r) {
        t.insert(t.end(), {static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(q),
                           static_cast<std::uint16_t>(r)});
    };
    // Joins each ring vertex to its successor; j stops at 14 because vertex 15 has to wrap round
    // to 0. For q = 0 and j = 0 the quad is split into (0, 1, 17) and (0, 17, 16).
    for (unsigned int j = 0; j + 1 < kDisplayRing; ++j) {
        for (unsigned int q = 0; q < 3; ++q) {
            const unsigned int w = kDisplayRing * q + j;
            add(w, w + 1, w + 17);
            add(w, w + 17, w + 16);
        }
        // The fans around the two tips list their ring vertices in opposite orders, because the
        // tips face opposite ways.
        add(j + 1, j, 64);
        add(j + 48, j + 49, 65);
    }
    // Closes the seam between vertex 15 and vertex 0 of neighbouring rings, which the loop above
    // leaves open; the last two calls do the same for the tip fans.
    for (unsigned int q = 0; q < 3; ++q) {
        const unsigned int w = kDisplayRing * q;
        add(w + 15, w, w + 16);
        add(w + 15, w + 16, w + 31);
    }
    add(0, 15, 64);
    add(63, 48, 65);
    return DisplayShape(v, t);
}

NiTriShape* DisplayHalfSpace(const NiHalfSpaceBV& half, float scale, const NiAVObject* owner) {
    const NiPoint3& n = half.GetPlane().GetNormal();
    const NiPoint3& p = half.GetCenter();
    // With no owner the radius is 0, so the offsets vanish and all twelve vertices fall on the
    // centre.
    const float r = owner ? owner->GetWorldBound().GetRadius() : 0.0f;
    const NiPoint3 side = DisplaySide(n);
    const NiPoint3 a = r * side;
    const NiPoint3 b = r * side.Cross(n);
    // The scale moves the square along the normal instead of resizing it: scale 1 leaves it in the
    // plane, while scale 0.8 with r = 10 lifts it by 1.
    const NiPoint3 lift = ((1.0f - scale) * (r * 0.5f)) * n;
    const NiPoint3 top = (r * 0.5f) * n;
    auto square = [&](std::vector<NiPoint3>& v, const NiPoint3& bb, const NiPoint3& aa,
                      const NiPoint3& offset) {
        v.push_back(p + bb + aa + offset);
        v.push_back(p + bb - aa + offset);
        v.push_back(p - bb - aa + offset);
        v.push_back(p - bb + aa + offset);
    };
    std::vector<NiPoint3> v;
    square(v, b, a, lift);
    // Two small squares, 4 to 7 at the lifted plane and 8 to 11 at half the radius along the
    // normal. Only their diagonals are joined, 4-6 with 8-10 and 5-7 with 9-11, which makes two
    // blades crossing at the centre.
    square(v, 0.05f * b, 0.05f * a, lift);
    square(v, 0.05f * b, 0.05f * a, top);
    const std::vector<std::uint16_t> t = {0, 3, 1, 3, 2, 1, 8, 10, 4, 10, 6, 4, 9, 11, 5, 11, 7, 5};
    return DisplayShape(v, t);
}

// The meshes of a union's children: spheres, boxes and capsules as shapes, unions as
// nested nodes.
void DisplayUnion(NiNode& parent, const NiUnionBV& group, float scale) {
    // This node is added below the given parent even if the union turns out empty, so the shapes
    // of a top-level union sit two levels under the display node.
    auto* node = new NiNode;
    parent.AttachChild(node);
    for (unsigned int i = 0; i < group.GetSize(); ++i) {
        const NiBoundingVolume* child = group.GetBoundingVolume(i);
        if (!child) {
            continue;
        }
        switch (child->Type()) {
        case NiBoundingVolume::SPHERE_BV: {
            const auto& sphere = static_cast<const NiSphereBV&>(*child);
            node->AttachChild(DisplaySphere(sphere.GetCenter(), sphere.GetRadius(), scale));
            break;
        }
        case NiBoundingVolume::BOX_BV:
            node->AttachChild(DisplayBox(static_cast<const NiBoxBV&>(*child), scale));
            break;
        case NiBoundingVolume::CAPSULE_BV:
            node->AttachChild(DisplayCapsule(static_cast<const NiCapsuleBV&>(*child), scale));
            break;
        case NiBoundingVolume::UNION_BV:
            DisplayUnion(*node, static_cast<const NiUnionBV&>(*child), scale);
            break;
        // Other kinds add nothing. A half-space is sized by an owner, and none is passed down to
        // this function.
        default:
            break;
        }
    }
}

} // namespace

NiNode* CreateBoundingVolumeGeometry(const NiBoundingVolume& volume, const NiColor& color,
                                     float scale, NiAVObject* owner) {
    // Unsupported kinds are turned away before the node is allocated. A new kind must be added to
    // both switches: in the first alone it would yield a node without a mesh.
    switch (volume.Type()) {
    case NiBoundingVolume::SPHERE_BV:
    case NiBoundingVolume::BOX_BV:
    case NiBoundingVolume::CAPSULE_BV:
    case NiBoundingVolume::HALFSPACE_BV:
    case NiBoundingVolume::UNION_BV:
        break;
    default:
        return nullptr;
    }
    auto* node = new NiNode; // the caller takes the first reference
    switch (volume.Type()) {
    case NiBoundingVolume::SPHERE_BV: {
        const auto& sphere = static_cast<const NiSphereBV&>(volume);
        node->AttachChild(DisplaySphere(sphere.GetCenter(), sphere.GetRadius(), scale));
        break;
    }
    case NiBoundingVolume::BOX_BV:
        node->AttachChild(DisplayBox(static_cast<const NiBoxBV&>(volume), scale));
        break;
    case NiBoundingVolume::CAPSULE_BV:
        node->AttachChild(DisplayCapsule(static_cast<const NiCapsuleBV&>(volume), scale));
        break;
    case NiBoundingVolume::HALFSPACE_BV:
        node->AttachChild(
            DisplayHalfSpace(static_cast<const NiHalfSpaceBV&>(volume), scale, owner));
        break;
    case NiBoundingVolume::UNION_BV:
        DisplayUnion(*node, static_cast<const NiUnionBV&>(volume), scale);
        break;
    default:
        break;
    }
    auto* data = new NiCollisionData(node); // the node holds it
    data->SetCollisionMode(NiCollisionData::NOTEST);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);

    auto* wireframe = new NiWireframeProperty;
    wireframe->SetWireframe(true);
    node->AddProperty(wireframe);
    auto* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    node->AddProperty(vertexColor);
    auto* material = new NiMaterialProperty;
    material->SetEmittance(color);
    node->AddProperty(material);
    return node;
}

void AttachBoundingVolumeGeometry(NiAVObject* object, const NiColor& color, float scale,
                                  const char* name, bool showTriShapeBoxes) {
    if (!object) {
        return;
    }
    auto* data = NiDynamicCast<NiCollisionData>(object->GetCollisionObject());
    auto* node = NiDynamicCast<NiNode>(object);
    if (data && data->GetModelABV() && node) {
        // The smart pointer takes the first reference, so a display that ends up unattached is
        // released when it goes out of scope.
        NiNodePtr display =
            CreateBoundingVolumeGeometry(*data->GetModelABV(), color, scale, object);
        if (display) {
            display->SetName(name);
            // The display needs no transform of its own, since the model volume is already in this
            // node's space. The walk below may also visit the new child, but its collision data
            // has no model volume, so it gets no display itself.
            node->AttachChild(display);
        }
    } else if (showTriShapeBoxes && data && NiDynamicCast<NiTriShape>(object) &&
               (data->GetCollisionMode() == NiCollisionData::USE_OBB ||
                data->GetCollisionMode() == NiCollisionData::USE_TRI)) {
        // The box is fitted to the vertices afresh, whether or not the collision data already has
        // a volume.
        const NiGeometryData* model = static_cast<NiTriShape*>(object)->GetModelData();
        std::unique_ptr<NiBoxBV> box =
            model ? MakeBoxFromPoints(model->GetVertexCount(), model->GetVertices()) : nullptr;
        if (box) {
            NiNodePtr display = CreateBoundingVolumeGeometry(*box, color, scale, object);
            // A shape cannot hold children, so its display becomes a sibling and needs the shape's
            // local transform. A shape without a parent gets none.
            if (display && object->GetParent()) {
                display->SetName(name);
                object->GetParent()->AttachChild(display);
                display->SetTranslate(object->GetTranslate());
                display->SetRotate(object->GetRotate());
                display->SetScale(std::fabs(object->GetScale()));
            }
            return;
        }
    }
    if (node) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            AttachBoundingVolumeGeometry(node->GetAt(i), color, scale, name, showTriShapeBoxes);
        }
    }
}

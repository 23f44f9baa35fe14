/*
 * Ties triangle model data to scene geometry: it hands out the corner positions of a triangle,
 * decides which model data each class takes, and sends the geometry to the renderer. Lists and
 * strips share the triangle lookup, which goes through the data's virtual GetTriangleIndices. They
 * differ in the data type they accept and in the renderer call they end in. Drawing runs the base
 * RenderImmediate first and then asks CanDraw.
 */
#include "engine/geometry/NiTriBasedGeom.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(NiTriBasedGeom, NiGeometry);
NiImplementRTTI(NiTriShape, NiTriBasedGeom);
NiImplementRTTI(NiTriStrips, NiTriBasedGeom);

bool NiTriBasedGeom::GetTriangleVertices(std::uint16_t triangle, NiPoint3*& p0, NiPoint3*& p1,
                                         NiPoint3*& p2) const {
    // Cleared first, so every failing return below leaves nulls in all three.
    p0 = p1 = p2 = nullptr;
    const NiTriBasedGeomData* data = GetTriData();
    std::uint16_t i0 = 0;
    std::uint16_t i1 = 0;
    std::uint16_t i2 = 0;
    if (!data || !data->GetVertices() || !data->GetTriangleIndices(triangle, i0, i1, i2)) {
        return false;
    }
    // The index lookup succeeding says nothing about the vertex array, so the indices are held
    // against its size before they become pointers.
    const std::uint16_t count = data->GetVertexCount();
    if (i0 >= count || i1 >= count || i2 >= count) {
        return false;
    }
    NiPoint3* vertices = data->GetVertices();
    // These point into the geometry's own vertex array: writing through them moves the vertices,
    // and they hold only as long as that array does.
    p0 = vertices + i0;
    p1 = vertices + i1;
    p2 = vertices + i2;
    return true;
}

// Takes lists and strips alike; the derived classes narrow this to the one form their renderer
// call draws.
bool NiTriBasedGeom::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiTriBasedGeomData>(data) != nullptr;
}

// The base adds its strings first, so the headers run from base class to derived class.
void NiTriBasedGeom::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometry::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriBasedGeom"));
}

// --- lists ----------------------------------------------------------------------------

NiTriShape::NiTriShape(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                       NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                       std::uint16_t nbtMode, std::uint16_t triangleCount,
                       std::uint16_t* triangleList)
    : NiTriBasedGeom(new NiTriShapeData(vertexCount, vertices, normals, colors, textures,
                                        textureSets, nbtMode, triangleCount, triangleList)) {}

NiObject* NiTriShape::CreateObject() {
    return new NiTriShape;
}

void NiTriShape::RenderImmediate(NiRenderer* renderer) {
    NiGeometry::RenderImmediate(renderer);
    // Asked after the base call, and when it says no the shape is skipped without an error.
    if (CanDraw(renderer)) {
        renderer->RenderShape(this);
    }
}

bool NiTriShape::GetTriangleVertices(std::uint16_t triangle, NiPoint3*& p0, NiPoint3*& p1,
                                     NiPoint3*& p2) const {
    return NiTriBasedGeom::GetTriangleVertices(triangle, p0, p1, p2);
}

bool NiTriShape::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiTriShapeData>(data) != nullptr;
}

// Starts from a default-constructed shape and lets CopyFieldsInto fill it, passing the context on.
// The caller receives a raw pointer.
NiObject* NiTriShape::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTriShape;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiTriShape::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriBasedGeom::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriShape"));
}

// --- strips ---------------------------------------------------------------------------

NiObject* NiTriStrips::CreateObject() {
    return new NiTriStrips;
}

void NiTriStrips::RenderImmediate(NiRenderer* renderer) {
    NiGeometry::RenderImmediate(renderer);
    // The same gate as for lists, but the strips go to RenderTristrips, which takes this type.
    if (CanDraw(renderer)) {
        renderer->RenderTristrips(this);
    }
}

bool NiTriStrips::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiTriStripsData>(data) != nullptr;
}

NiObject* NiTriStrips::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTriStrips;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiTriStrips::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTriBasedGeom::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriStrips"));
}

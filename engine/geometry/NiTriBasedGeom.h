/*
 * Declares the common triangle base and its two concrete forms. Callers that only need triangles
 * can work through the base, where GetTriangleVertices and GetTriData hide whether the indices are
 * a list or strips. The base constructors are protected, so objects are made as one of the derived
 * classes, through a constructor or CreateObject.
 */
#pragma once
// Triangle geometry: indexed lists (NiTriShape over NiTriShapeData) and strips
// (NiTriStrips over NiTriStripsData).

#include "engine/core/NiGeometry.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"

class NiTriBasedGeom : public NiGeometry {
    NiDeclareRTTI;

public:
    // Pointers to the three vertex positions of a triangle; false (nulls) for a triangle
    // that does not exist or indexes past the vertices.
    virtual bool GetTriangleVertices(std::uint16_t triangle, NiPoint3*& p0, NiPoint3*& p1,
                                     NiPoint3*& p2) const;
    // The cast is unchecked and is right only while the model data is triangle data, the type
    // AcceptsModelData tests for. Without model data the result is null, so callers test it.
    NiTriBasedGeomData* GetTriData() const {
        return static_cast<NiTriBasedGeomData*>(GetModelData());
    }
    bool AcceptsModelData(const NiGeometryData* data) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiTriBasedGeom() = default;
    explicit NiTriBasedGeom(NiTriBasedGeomData* data) : NiGeometry(data) {}
};

NiSmartPointer(NiTriBasedGeom);

class NiTriShape : public NiTriBasedGeom {
    NiDeclareRTTI;

public:
    NiTriShape() = default;
    // Asking for NiTriShapeData here matches what AcceptsModelData admits for this class.
    explicit NiTriShape(NiTriShapeData* data) : NiTriBasedGeom(data) {}
    // A new NiTriShapeData taking the arrays over.
    NiTriShape(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals, NiColorA* colors,
               NiPoint2* textures, std::uint16_t textureSets, std::uint16_t nbtMode,
               std::uint16_t triangleCount, std::uint16_t* triangleList);

    static NiObject* CreateObject();

    void RenderImmediate(NiRenderer* renderer) override;
    bool GetTriangleVertices(std::uint16_t triangle, NiPoint3*& p0, NiPoint3*& p1,
                             NiPoint3*& p2) const override;
    bool AcceptsModelData(const NiGeometryData* data) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiTriShape);

// Inherits GetTriangleVertices unchanged, since the strip data resolves a triangle number to three
// indices itself.
class NiTriStrips : public NiTriBasedGeom {
    NiDeclareRTTI;

public:
    NiTriStrips() = default;
    explicit NiTriStrips(NiTriStripsData* data) : NiTriBasedGeom(data) {}

    static NiObject* CreateObject();

    void RenderImmediate(NiRenderer* renderer) override;
    bool AcceptsModelData(const NiGeometryData* data) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiTriStrips);

#pragma once
// Lays a textured patch (a decal) on whatever lies under a rectangle around a point: the
// map's scene geometry and the terrain. The decal is not projected in a shader: its
// triangles are copies of the ground's own triangles that touch a probe box around the
// point, each copy carrying texture coordinates that map the rectangle onto the decal
// texture (the rectangle's centre at (0.5, 0.5)). Triangles are copied whole; those
// that do not touch the box are left out.
//
// The copies go into mesh pieces below a decal node given to each build, which carries
// the decal's properties (texture, blending): one piece per scene geometry met (placed
// with that geometry's world transform, the corners kept in its model space), then one
// piece the terrain fills. Pieces are reused from build to build in child order;
// surplus ones are only hidden.
//
// The probe box is centred at the point with the world axes and half-extents (x size/2,
// y size/2, y size): it reaches y size above and below the point. Scene geometry is met
// through a collision group (the probe against the target scene): only geometry whose
// collision data tests its triangles through its box tree (mode USE_OBB) gives copies.

#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiColor.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiAVObject;
class NiNode;
class NiTriShape;

namespace RkWdTerrain {
class CRkTerrain;
}

class GroundDecalBuilder {
public:
    // A piece made for n corners holds 2n vertices, and a build's corners of one geometry
    // stop at this many so that the doubled count fits the 16-bit vertex count.
    static constexpr std::int32_t kMaxPieceCorners = 32766;
    static constexpr std::int32_t kDefaultPieceCorners = 24;
    static constexpr const char* kProbeDisplayName = "WireABVTemp";

    GroundDecalBuilder();
    ~GroundDecalBuilder();
    GroundDecalBuilder(const GroundDecalBuilder&) = delete;
    GroundDecalBuilder& operator=(const GroundDecalBuilder&) = delete;

    // The probe, its collision data and box, and the collision group. Owners call it
    // once, right after construction.
    void Init();
    // Back to the constructed state (the collected arrays kept).
    void Release();

    // The scene whose geometry receives the decal (counted; null for none).
    void SetTargetScene(NiNode* scene);
    NiNode* GetTargetScene() const;
    // The rectangle's extents along world y and x; the probe box follows.
    void SetSize(float ySize, float xSize);
    float GetYSize() const { return m_fYSize; }
    float GetXSize() const { return m_fXSize; }
    void SetTerrain(RkWdTerrain::CRkTerrain* terrain) { m_pkTerrain = terrain; }
    RkWdTerrain::CRkTerrain* GetTerrain() const { return m_pkTerrain; }

    // Moves the probe to the point and builds there.
    bool PlaceAt(float time, NiNode* decalNode, const NiPoint3& point);
    // Builds the decal around (x, y) into the node's pieces; false only for a null node.
    bool Build(float time, NiNode* decalNode, float x, float y);
    // The next piece for n corners (n = 0 means 24): the first triangle-shape child from
    // the next-piece index, else a new one; its data replaced when it holds fewer than n
    // vertices. Shown. Null without a decal node.
    NiTriShape* BuildMesh(std::int32_t corners);

    // Clones of the object's properties, added at the head of the decal node's own list:
    // how the decal owners give their node the look of a model's object.
    static void TakeDecalProperties(NiAVObject& from, NiNode& decalNode);

    // The probe's contact callback: collects the touched triangle of a scene geometry.
    static int CollectTriangle(NiCollisionGroup::Intersect& intersect);

    NiNode* GetProbe() const;
    NiCollisionGroup* GetCollisionGroup() const { return m_pkCollisionGroup.get(); }
    std::int32_t GetGeometriesSeen() const { return m_iGeometriesSeen; }
    std::int32_t GetNextPiece() const { return m_iNextPiece; }
    NiTriShape* GetCurrentPiece() const { return m_pkCurrentPiece; }
    NiNode* GetDecalNode() const { return m_pkDecalNode; }

private:
    void Collect(NiAVObject* object, const NiPoint3* const* triangle);
    // Copies the collected corners of the current geometry into a piece.
    void Flush();
    void AttachProbeDisplay();

    RkWdTerrain::CRkTerrain* m_pkTerrain = nullptr;
    NiPointer<NiNode> m_spTargetScene;
    NiPointer<NiNode> m_spProbe;
    std::int32_t m_iGeometriesSeen = 0;
    float m_fYSize = 20.0f;
    float m_fXSize = 20.0f;
    std::unique_ptr<NiCollisionGroup> m_pkCollisionGroup;
    NiNode* m_pkDecalNode = nullptr;
    std::int32_t m_iNextPiece = 0;
    NiTriShape* m_pkCurrentPiece = nullptr;
    NiAVObject* m_pkCurrentGeometry = nullptr;
    float m_afCenter[2] = {0.0f, 0.0f};
    std::vector<NiPoint3> m_kPositions;
    std::vector<NiPoint2> m_kTextures;
    std::vector<NiColorA> m_kColors;
};

/*
 * Builds a decal in one pass. Build has the collision group report its contacts, CollectTriangle
 * routes them to the builder that owns the probe, Collect gathers corners in member arrays, and
 * Flush writes these into a mesh piece when the geometry changes or the search ends. BuildMesh
 * hands out the pieces with m_iNextPiece as the shared cursor, and the terrain gets the piece
 * after the last one taken. Scene geometry is found only after Init, while target scene and size
 * may be set before or after it.
 */
#include "world/GroundDecalBuilder.h"

#include "engine/collision/NiBoundingVolumeGeometry.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "world/CRkTerrain.h"
#include "world/DecalMeshData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

NiCollisionData* DecalCollisionDataOf(const NiAVObject* object) {
    return object ? NiDynamicCast<NiCollisionData>(object->GetCollisionObject()) : nullptr;
}

// The builder whose probe is the object, or null.
GroundDecalBuilder* DecalBuilderOfProbe(const NiAVObject* object) {
    NiCollisionData* data = DecalCollisionDataOf(object);
    // The callback is compared first because the callback data is an untyped pointer: it may be
    // cast to a builder only when this class's own callback was registered with it.
    if (!data || data->GetCollideCallback() != &GroundDecalBuilder::CollectTriangle) {
        return nullptr;
    }
    auto* builder = static_cast<GroundDecalBuilder*>(data->GetCollideCallbackData());
    return builder && builder->GetProbe() == object ? builder : nullptr;
}

// At the limit of 32766 corners this gives 65532, which still fits 16 bits; the cast would wrap
// for larger counts, so callers clamp first.
std::uint16_t DecalPieceVertices(std::int32_t corners) {
    return static_cast<std::uint16_t>(2 * corners);
}

} // namespace

GroundDecalBuilder::GroundDecalBuilder() = default;

GroundDecalBuilder::~GroundDecalBuilder() {
    Release();
}

// The two sizes survive, so a later Init makes its box from them. Target scene and terrain are
// dropped and have to be set again.
void GroundDecalBuilder::Release() {
    // The group keeps plain pointers to the probe and the scene: it goes first.
    m_pkCollisionGroup.reset();
    m_pkTerrain = nullptr;
    m_spTargetScene = nullptr;
    m_spProbe = nullptr;
    m_iGeometriesSeen = 0;
    m_pkDecalNode = nullptr;
    m_iNextPiece = 0;
    m_pkCurrentPiece = nullptr;
    m_pkCurrentGeometry = nullptr;
    m_afCenter[0] = 0.0f;
    m_afCenter[1] = 0.0f;
}

NiNode* GroundDecalBuilder::GetTargetScene() const {
    return m_spTargetScene;
}

NiNode* GroundDecalBuilder::GetProbe() const {
    return m_spProbe;
}

void GroundDecalBuilder::AttachProbeDisplay() {
    AttachBoundingVolumeGeometry(m_spProbe, NiColor(0.0f, 0.0f, 1.0f), 1.0f, kProbeDisplayName,
                                 false);
}

void GroundDecalBuilder::Init() {
    m_spProbe = new NiNode;
    auto* data = new NiCollisionData(m_spProbe);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    // The last point holds half-extents along x, y and z: with both sizes at 20 the box reaches
    // 10, 10 and 20 from its centre.
    data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
        NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(m_fXSize / 2.0f, m_fYSize / 2.0f, m_fYSize)));
    AttachProbeDisplay();
    m_spProbe->SetAppCulled(false);
    m_pkCollisionGroup = std::make_unique<NiCollisionGroup>();
    data->SetCollideCallback(&GroundDecalBuilder::CollectTriangle);
    // The collision data keeps a plain pointer to this builder, so the builder must stay at the
    // same address while the probe is in use.
    data->SetCollideCallbackData(this);
    m_pkCollisionGroup->RemoveAll();
    m_pkCollisionGroup->AddCollider(m_spProbe, false, -1, 1);
    // A scene set before Init had no group to join and is added here; one set later is added by
    // SetTargetScene.
    if (m_spTargetScene) {
        m_pkCollisionGroup->AddCollidee(m_spTargetScene, false, -1, 1);
    }
    m_spProbe->Update(0.0f);
}

void GroundDecalBuilder::SetTargetScene(NiNode* scene) {
    if (m_pkCollisionGroup) {
        if (m_spTargetScene) {
            m_pkCollisionGroup->RemoveCollidee(m_spTargetScene);
        }
        if (scene) {
            m_pkCollisionGroup->AddCollidee(scene, false, -1, 1);
        }
    }
    // Assigned last: the counted pointer may hold the last reference to the old scene, which must
    // stay alive until the group has let go of it.
    m_spTargetScene = scene;
}

// Both sizes must be nonzero, since Collect divides by them. Before Init there is no box to
// change, so the values are just stored for Init to use.
void GroundDecalBuilder::SetSize(float ySize, float xSize) {
    m_fYSize = ySize;
    m_fXSize = xSize;
    NiCollisionData* data = DecalCollisionDataOf(m_spProbe);
    NiBoundingVolume* volume = data ? data->GetModelABV() : nullptr;
    if (!volume || volume->Type() != NiBoundingVolume::BOX_BV) {
        return;
    }
    auto* box = static_cast<NiBoxBV*>(volume);
    box->SetExtent(0, xSize / 2.0f);
    box->SetExtent(1, ySize / 2.0f);
    box->SetExtent(2, ySize);
    // The old display is detached before a new one is attached, or the two would hang below the
    // probe together.
    for (unsigned int i = 0; i < m_spProbe->GetArrayCount(); ++i) {
        m_spProbe->DetachChildAt(i);
    }
    AttachProbeDisplay();
    m_spProbe->Update(0.0f);
}

bool GroundDecalBuilder::PlaceAt(float time, NiNode* decalNode, const NiPoint3& point) {
    if (m_spProbe) {
        m_spProbe->SetTranslate(point);
        // The probe's world data has to follow the new translation before Build runs the collision
        // search, which otherwise would test the former place.
        m_spProbe->Update(time);
    }
    return Build(time, decalNode, point.x, point.y);
}

// The coordinates set the texture centre and the terrain area but do not move the probe: contacts
// come from wherever it stands, so a caller that has not placed it should use PlaceAt.
bool GroundDecalBuilder::Build(float time, NiNode* decalNode, float x, float y) {
    m_iNextPiece = 0;
    if (!decalNode) {
        return false;
    }
    m_afCenter[0] = x;
    m_afCenter[1] = y;
    // Clearing the current geometry makes the first contact start with empty arrays, even if it is
    // the object the previous build ended on.
    m_pkCurrentGeometry = nullptr;
    m_pkCurrentPiece = nullptr;
    m_pkDecalNode = decalNode;
    m_iGeometriesSeen = 0;
    if (m_pkCollisionGroup) {
        m_pkCollisionGroup->FindCollisions(time);
    }
    // Collect flushes a geometry when the next one appears, so the last one is still pending here.
    // This must precede the terrain's BuildMesh to keep the pieces in order.
    if (m_iGeometriesSeen != 0 && m_pkCurrentGeometry) {
        Flush();
    }
    if (NiTriShape* piece = BuildMesh(0)) {
        piece->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        piece->SetRotate(NiMatrix3::IDENTITY);
        piece->SetScale(1.0f);
        // A reused piece still holds an earlier build's triangles (another geometry's
        // corners, or terrain elsewhere): when the terrain does not fill it, it is emptied
        // rather than drawn with them.
        if (!m_pkTerrain || !m_pkTerrain->BuildDecalMesh(x, y, m_fXSize, m_fYSize, piece)) {
            NiGeometryData* data = piece->GetModelData();
            data->SetActiveVertexCount(0);
            static_cast<NiTriShapeDynamicData*>(data)->SetActiveTriangleCount(0);
            piece->Update(0.0f);
        }
    }
    // The cursor now stands behind the terrain piece, so the children from here on were not taken
    // by this build and may still show an earlier one.
    for (unsigned int i = static_cast<unsigned int>(m_iNextPiece); i < decalNode->GetArrayCount();
         ++i) {
        if (NiAVObject* child = decalNode->GetAt(i)) {
            child->SetAppCulled(true);
        }
    }
    return true;
}

int GroundDecalBuilder::CollectTriangle(NiCollisionGroup::Intersect& intersect) {
    // The record may come from either side: the probe's own side names the builder.
    if (GroundDecalBuilder* builder = DecalBuilderOfProbe(intersect.pkObject0)) {
        builder->Collect(intersect.pkObject1, intersect.pkTriangle1);
    } else if (GroundDecalBuilder* other = DecalBuilderOfProbe(intersect.pkObject1)) {
        other->Collect(intersect.pkObject0, intersect.pkTriangle0);
    }
    // Continuing lets the search report further contacts; stopping would leave the decal with a
    // single triangle.
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

void GroundDecalBuilder::Collect(NiAVObject* object, const NiPoint3* const* triangle) {
    NiCollisionData* data = DecalCollisionDataOf(object);
    // An object without collision data passes this test; one with data must be in the
    // triangle-testing mode.
    if (data && data->GetCollisionMode() != NiCollisionData::USE_OBB) {
        return;
    }
    if (object != m_pkCurrentGeometry) {
        if (m_pkCurrentGeometry) {
            Flush();
        }
        m_kPositions.clear();
        m_kTextures.clear();
        m_kColors.clear();
        ++m_iGeometriesSeen;
        m_pkCurrentGeometry = object;
    }
    // The triangle test hands three world corners followed by the same corners in model
    // space.
    if (!triangle || m_kPositions.size() + 3 > static_cast<std::size_t>(kMaxPieceCorners)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const NiPoint3& world = *triangle[i];
        m_kPositions.push_back(*triangle[3 + i]);
        // With an x size of 20 and the centre at 100, a corner at 105 gets 5 / 20 + 0.5 = 0.75.
        // Corners outside the rectangle fall outside 0 to 1.
        m_kTextures.emplace_back((world.x - m_afCenter[0]) / m_fXSize + 0.5f,
                                 (world.y - m_afCenter[1]) / m_fYSize + 0.5f);
        m_kColors.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void GroundDecalBuilder::Flush() {
    const auto n = static_cast<std::int32_t>(m_kPositions.size());
    NiTriShape* piece = BuildMesh(n);
    m_pkCurrentPiece = piece;
    if (!piece) {
        return;
    }
    // The cast relies on BuildMesh, which replaces data of another kind before returning the
    // piece.
    auto* data = static_cast<NiTriShapeDynamicData*>(piece->GetModelData());
    std::copy(m_kPositions.begin(), m_kPositions.end(), data->GetVertices());
    std::copy(m_kTextures.begin(), m_kTextures.end(), data->GetTextures());
    std::copy(m_kColors.begin(), m_kColors.end(), data->GetColors());
    std::uint16_t* indices = data->GetTriList();
    // Corners are not shared between triangles, so the index list simply counts up: 6 corners give
    // 0 to 5 and two triangles.
    for (std::int32_t k = 0; k < n; ++k) {
        indices[k] = static_cast<std::uint16_t>(k);
    }
    // The corners are in the geometry's model space, so its world transform puts them back on the
    // ground. The piece takes it as a local transform, which matches as long as the decal node
    // adds none of its own.
    piece->SetTranslate(m_pkCurrentGeometry->GetWorldTranslate());
    piece->SetRotate(m_pkCurrentGeometry->GetWorldRotate());
    piece->SetScale(std::fabs(m_pkCurrentGeometry->GetWorldScale()));
    // A reused piece may have room for more than n corners; the active counts keep the leftovers
    // from being drawn.
    data->SetActiveTriangleCount(static_cast<std::uint16_t>(n / 3));
    data->SetActiveVertexCount(static_cast<std::uint16_t>(n));
    data->SetChangedMarks(0x0FFF);
    NiBound bound;
    bound.ComputeFromData(n, data->GetVertices());
    data->SetBound(bound);
    piece->Update(0.0f);
}

NiTriShape* GroundDecalBuilder::BuildMesh(std::int32_t corners) {
    if (!m_pkDecalNode) {
        return nullptr;
    }
    if (corners == 0) {
        corners = kDefaultPieceCorners;
    }
    corners = std::clamp(corners, 1, kMaxPieceCorners);
    NiTriShape* piece = nullptr;
    // Children that are not triangle shapes are skipped. The cursor moves past the match, so a
    // later call in the same build cannot take the same piece and overwrite it.
    for (unsigned int i = static_cast<unsigned int>(m_iNextPiece);
         i < m_pkDecalNode->GetArrayCount(); ++i) {
        if (auto* shape = NiDynamicCast<NiTriShape>(m_pkDecalNode->GetAt(i))) {
            piece = shape;
            m_iNextPiece = static_cast<std::int32_t>(i) + 1;
            break;
        }
    }
    if (!piece) {
        NiTriShapeDynamicData* data = CreateDecalMeshData(
            DecalPieceVertices(corners), static_cast<std::uint16_t>(2 * corners / 3));
        piece = new NiTriShape(data);
        // Behind every existing child, so that no piece already used in this build is
        // passed over by the next search.
        m_pkDecalNode->AttachChild(piece, false);
        piece->Update(0.0f);
        RegisterDecalMeshData(data);
        m_pkDecalNode->UpdateProperties();
        m_pkDecalNode->UpdateEffects();
        for (unsigned int i = 0; i < m_pkDecalNode->GetArrayCount(); ++i) {
            if (m_pkDecalNode->GetAt(i) == piece) {
                m_iNextPiece = static_cast<std::int32_t>(i) + 1;
                break;
            }
        }
    }
    // A piece found among the children may hold data of another kind (a shape of the
    // decal's own model): it gets decal data as one too small would.
    auto* current = NiDynamicCast<NiTriShapeDynamicData>(piece->GetModelData());
    // Doubling leaves room for growth: a piece requested for 24 corners gets 48 vertices and 16
    // triangles (48 indices), so it can serve up to 48 corners before its data is replaced.
    if (!current || current->GetVertexCount() < corners ||
        current->GetTriListLength() < static_cast<std::uint32_t>(corners)) {
        ReplaceDecalMeshData(piece, CreateDecalMeshData(DecalPieceVertices(corners),
                                                        static_cast<std::uint16_t>(2 * corners / 3)));
    }
    // A reused piece may have been hidden as surplus by an earlier build.
    piece->SetAppCulled(false);
    return piece;
}

void GroundDecalBuilder::TakeDecalProperties(NiAVObject& from, NiNode& decalNode) {
    // The pointers are gathered before anything is added, so the walk stays valid even if both
    // arguments are the same node.
    std::vector<NiProperty*> properties;
    const NiPropertyList& list = from.GetPropertyList();
    for (auto pos = list.GetHeadPos(); pos;) {
        properties.push_back(list.GetNext(pos));
    }
    for (NiProperty* property : properties) {
        if (property) {
            decalNode.AddProperty(static_cast<NiProperty*>(property->Clone()));
        }
    }
}

/*
 * Holds what a scene object needs for collision tests: a model volume with its world copy,
 * world-space vertices and a tree of boxes over the triangles. The vertices and tree are built on
 * request by the Make methods and kept until RebuildWorldData drops them. When the object moves,
 * UpdateWorldData transforms the volume at once but only marks the vertices dirty;
 * RefreshWorldVertices does that work when asked. MakeWorldVertices therefore has to come before
 * RefreshWorldVertices, and both before GetWorldTriangle is used.
 */
#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <algorithm>
#include <vector>

NiImplementRTTI(NiCollisionData, NiCollisionObject);

namespace {

// Triangle geometry with more vertices than this gets a fitted box before its first
// triangle test, so that the triangles are only examined where the boxes meet.
constexpr std::uint16_t kCollisionDataFitAbove = 25;

bool CollisionDataTestsTriangles(int mode) {
    return mode == NiCollisionData::USE_OBB || mode == NiCollisionData::USE_TRI;
}

} // namespace

NiCollisionData::NiCollisionData(NiAVObject* sceneObject) {
    // Bound here rather than by the base, so that this class's binding step runs.
    if (sceneObject) {
        SetSceneObject(sceneObject);
    }
}

// Defined here, where NiOBBRoot is a complete type, as destroying the tree requires.
NiCollisionData::~NiCollisionData() = default;

NiObject* NiCollisionData::CreateObject() {
    return new NiCollisionData;
}

// --- modes -------------------------------------------------------------------------------

void NiCollisionData::SetCollisionMode(int mode) {
    m_eCollisionMode = mode;
    // Called for its side effect: in a triangle mode it marks the geometry data as needed for
    // collision. Leaving such a mode does not clear the mark.
    GetGeometryData(GetSceneObject(), mode);
}

// The default covers PROPAGATE_NEVER as well as unknown values, which can occur because
// InitializeFromRecord stores the number from the record unchecked.
bool NiCollisionData::ShouldPropagate(int mode, bool found) {
    switch (mode) {
    case PROPAGATE_ON_SUCCESS:
        return found;
    case PROPAGATE_ON_FAILURE:
        return !found;
    case PROPAGATE_ALWAYS:
        return true;
    default:
        return false;
    }
}

// --- volumes -----------------------------------------------------------------------------

void NiCollisionData::SetLocalBoundingVolume(std::unique_ptr<NiBoundingVolume> volume) {
    m_pkWorldABV.reset();
    m_pkModelABV = std::move(volume);
    // Any volume set through here counts as assigned; FitModelABV raises the flag again afterwards
    // for its own box.
    m_bFittedABV = false;
    if (m_pkModelABV) {
        // The world volume must be of the same kind as the model, because UpdateWorldData ignores
        // a model of another kind. Without a scene object it keeps its default values until a
        // later update.
        m_pkWorldABV = m_pkModelABV->CreateEmpty();
        if (NiAVObject* object = GetSceneObject()) {
            m_pkWorldABV->UpdateWorldData(*m_pkModelABV, object->GetWorldTransform());
        }
    }
}

void NiCollisionData::RefreshWorldABV(const NiAVObject& object) {
    if (m_pkModelABV && m_pkWorldABV) {
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, object.GetWorldTransform());
    }
}

// Returns true only when a new box was attached; an existing volume is left alone and gives false.
// A mesh of 25 vertices gets no box, one of 26 does.
bool NiCollisionData::FitModelABV(NiAVObject& object) {
    if (m_pkModelABV || !CollisionDataTestsTriangles(m_eCollisionMode)) {
        return false;
    }
    const auto* geometry = NiDynamicCast<NiTriBasedGeom>(&object);
    const NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || data->GetVertexCount() <= kCollisionDataFitAbove) {
        return false;
    }
    std::unique_ptr<NiBoxBV> box = MakeBoxFromPoints(data->GetVertexCount(), data->GetVertices());
    if (!box) {
        return false;
    }
    SetLocalBoundingVolume(std::move(box));
    // Has to follow SetLocalBoundingVolume, which clears the flag. RebuildWorldData relies on it
    // to tell a fitted box from an assigned volume.
    m_bFittedABV = true;
    return true;
}

// --- triangles ---------------------------------------------------------------------------

bool NiCollisionData::MakeWorldVertices(NiAVObject& object) {
    if (m_pkWorldVertices) {
        return true;
    }
    const auto* geometry = NiDynamicCast<NiTriBasedGeom>(&object);
    const NiTriBasedGeomData* data = geometry ? geometry->GetTriData() : nullptr;
    if (!data || data->GetVertexCount() == 0) {
        return false;
    }
    // The counts are fixed along with the array, so a later change of mesh size is not picked up
    // until RebuildWorldData. The array holds no transformed points yet; the dirty flag makes the
    // next refresh fill it.
    m_usNumVertices = data->GetVertexCount();
    m_usNumTriangles = data->GetTriangleCount();
    m_pkWorldVertices = std::make_unique<NiPoint3[]>(m_usNumVertices);
    m_bWorldVerticesDirty = true;
    return true;
}

void NiCollisionData::RefreshWorldVertices(NiAVObject& object) {
    if (!m_pkWorldVertices || !m_bWorldVerticesDirty) {
        return;
    }
    const auto* geometry = NiDynamicCast<NiGeometry>(&object);
    const NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || !data->GetVertices()) {
        // The flag stays set on this path, so a later call tries again.
        return;
    }
    // The active count may differ from the size allocated earlier, and the smaller one keeps the
    // write inside the array. With 100 allocated and 80 active, the last 20 entries keep their old
    // contents.
    const std::uint16_t count = std::min(data->GetActiveVertexCount(), m_usNumVertices);
    NiTransformPoints(count, data->GetVertices(), m_pkWorldVertices.get(),
                      object.GetWorldTransform());
    m_bWorldVerticesDirty = false;
}

// Does not refresh anything, so the caller must have brought the world vertices up to date. The
// pointers refer to the stored arrays and the world ones end with RebuildWorldData. `model` may be
// null. After a false return the output may be partly filled.
bool NiCollisionData::GetWorldTriangle(const NiAVObject& object, std::uint16_t triangle,
                                       const NiPoint3* world[3], const NiPoint3** model) const {
    const auto* geometry = NiDynamicCast<const NiTriBasedGeom>(&object);
    const NiTriBasedGeomData* data = geometry ? geometry->GetTriData() : nullptr;
    std::uint16_t index[3] = {0, 0, 0};
    if (!data || !m_pkWorldVertices ||
        !data->GetTriangleIndices(triangle, index[0], index[1], index[2])) {
        return false;
    }
    // A triangle that repeats an index has no area, so it is reported as unusable.
    if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2]) {
        return false;
    }
    const NiPoint3* vertices = data->GetVertices();
    for (unsigned int k = 0; k < 3; ++k) {
        // Two limits are checked because the world array was sized earlier and the mesh's vertex
        // count may have changed since.
        if (index[k] >= m_usNumVertices) {
            return false;
        }
        world[k] = &m_pkWorldVertices[index[k]];
        if (model) {
            if (!vertices || index[k] >= data->GetVertexCount()) {
                return false;
            }
            model[k] = &vertices[index[k]];
        }
    }
    return true;
}

// An existing tree is kept, so another `minSplit` takes effect only after RebuildWorldData. The
// world vertices are allocated here if needed but not transformed.
bool NiCollisionData::MakeOBBTree(NiAVObject& object, int minSplit) {
    if (m_pkOBBRoot) {
        return true;
    }
    const auto* geometry = NiDynamicCast<NiTriBasedGeom>(&object);
    const NiTriBasedGeomData* data = geometry ? geometry->GetTriData() : nullptr;
    if (!data || !data->GetVertices() || !MakeWorldVertices(object)) {
        return false;
    }
    // Strips drop their degenerate triangles; a list keeps its triangles as they are.
    // Indices past either vertex array never reach the tree.
    const bool strips = NiDynamicCast<NiTriStrips>(&object) != nullptr;
    // If 40 vertices were allocated and the mesh now has 30, triangles using index 30 or above are
    // skipped.
    const std::uint16_t limit = std::min(m_usNumVertices, data->GetVertexCount());
    std::vector<std::uint16_t> list;
    list.reserve(3u * data->GetTriangleCount());
    for (std::uint16_t t = 0; t < data->GetTriangleCount(); ++t) {
        std::uint16_t i0 = 0, i1 = 0, i2 = 0;
        if (!data->GetTriangleIndices(t, i0, i1, i2) || i0 >= limit || i1 >= limit || i2 >= limit) {
            continue;
        }
        if (strips && (i0 == i1 || i1 == i2 || i0 == i2)) {
            continue;
        }
        // Skipped triangles close up the list, so a position in it can differ from the triangle's
        // number in the mesh.
        list.insert(list.end(), {i0, i1, i2});
    }
    if (list.empty()) {
        return false; // a mesh without triangles has no tree
    }
    m_pkOBBRoot =
        std::make_unique<NiOBBRoot>(static_cast<std::uint16_t>(list.size() / 3), list.data(),
                                    data->GetVertices(), m_pkWorldVertices.get(), minSplit);
    return true;
}

// --- collision-object slots ----------------------------------------------------------------

void NiCollisionData::SetSceneObject(NiAVObject* sceneObject) {
    NiCollisionObject::SetSceneObject(sceneObject);
    // SetCollisionMode marks only the object bound at the time. Repeating it here means that mode
    // and object can be set in either order.
    if (CollisionDataTestsTriangles(m_eCollisionMode)) {
        GetGeometryData(sceneObject, m_eCollisionMode);
    }
}

void NiCollisionData::UpdateWorldData() {
    if (NiAVObject* object = GetSceneObject()) {
        RefreshWorldABV(*object);
    }
    // Moving an object several times between tests thus costs one vertex transform, not several.
    m_bWorldVerticesDirty = true;
}

// To be called when the mesh itself has changed. Nothing is rebuilt here; the next Make or Fit
// call does it. The tree goes first because it was built with a pointer to the world vertex array.
void NiCollisionData::RebuildWorldData() {
    m_pkOBBRoot.reset();
    m_pkWorldVertices.reset();
    m_usNumVertices = 0;
    m_usNumTriangles = 0;
    m_bWorldVerticesDirty = false;
    // A fitted box belongs to the old vertices and is dropped; an assigned volume stays.
    if (m_bFittedABV) {
        SetLocalBoundingVolume(nullptr);
    }
}

// The object is bound first so that SetLocalBoundingVolume can place the world volume by its
// transform. On a bad volume the stream is marked damaged, while the binding and propagation mode
// remain set.
bool NiCollisionData::InitializeFromRecord(const Record& record) {
    SetSceneObject(record.m_pkSceneObject);
    m_ePropagationMode = static_cast<int>(record.m_uiPropagation);
    if (record.m_bHasBoundingVolume && record.m_pkStream) {
        std::unique_ptr<NiBoundingVolume> volume;
        if (!ReadBoundingVolume(*record.m_pkStream, 0, volume)) {
            record.m_pkStream->MarkDamaged("NiCollisionData: bad bounding volume");
            return false;
        }
        SetLocalBoundingVolume(std::move(volume));
    }
    return true;
}

// Expects the legacy code in m_ePropagationMode and any volume already loaded, so it belongs after
// InitializeFromRecord. It must run once only, since the result overwrites the code it is read
// from.
void NiCollisionData::ConvertOldData(std::uint32_t version, void*) {
    if (version >= NiStream::GetVersion(10, 0, 1, 6)) {
        return;
    }
    // The legacy code: 0 and 2 ended the walk here, 1 went on after a miss, 3 and 4
    // always went on; 0, 2 and 3 tested the object's volume.
    auto testVolume = [this] {
        // With a volume the mode is set directly; without one the setter is used so that the
        // geometry data is marked too. Code 3 with no volume ends as PROPAGATE_ALWAYS with
        // USE_OBB.
        if (m_pkModelABV) {
            m_eCollisionMode = USE_ABV;
        } else {
            SetCollisionMode(USE_OBB);
        }
    };
    switch (m_ePropagationMode) {
    case 0:
        m_ePropagationMode = PROPAGATE_NEVER;
        testVolume();
        break;
    case 1:
        m_ePropagationMode = PROPAGATE_NEVER;
        break;
    case 2:
        m_ePropagationMode = PROPAGATE_ON_SUCCESS;
        testVolume();
        break;
    case 3:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        testVolume();
        break;
    case 4:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        break;
    default:
        break;
    }
}

// --- helpers -----------------------------------------------------------------------------

NiGeometryData* NiCollisionData::GetGeometryData(NiAVObject* object, int collisionMode) {
    auto* geometry = NiDynamicCast<NiGeometry>(object);
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (data && CollisionDataTestsTriangles(collisionMode)) {
        // Adds the flag to those already present. The data is returned in any mode, and is null
        // for objects that are not geometry.
        data->SetKeepFlags(
            static_cast<std::uint8_t>(data->GetKeepFlags() | NiGeometryData::KEEP_FOR_COLLISION));
    }
    return data;
}

// Only triangle geometry receives data; nodes are just walked through. Geometry that already has a
// collision object of any kind keeps it unchanged.
void NiCollisionData::CreateCollisionDataForSubtree(NiAVObject* object, int collisionMode) {
    if (NiDynamicCast<NiTriBasedGeom>(object)) {
        if (!object->GetCollisionObject()) {
            auto* data = new NiCollisionData(object); // the object holds it from here
            data->SetPropagationMode(PROPAGATE_NEVER);
            data->SetCollisionMode(collisionMode);
        }
    } else if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                CreateCollisionDataForSubtree(child, collisionMode);
            }
        }
    }
}

// The search starts at the parent, so the object itself is never returned. Any collision object
// counts, not just NiCollisionData.
NiAVObject* NiCollisionData::FindCollisionAncestor(NiAVObject* object) {
    for (NiAVObject* parent = object ? object->GetParent() : nullptr; parent;
         parent = parent->GetParent()) {
        if (parent->GetCollisionObject()) {
            return parent;
        }
    }
    return nullptr;
}

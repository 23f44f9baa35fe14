/*
 * Keeps a room's portals, fixtures and wall planes, and culls what is reached from it. The portal
 * and fixture lists are the master copy, and the node's child array is rebuilt from them after a
 * change. Each wall pairs a model plane with a world plane derived from it through the room's
 * world transform; the point test reads the world plane.
 */
#include "engine/core/NiRoom.h"

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiPassedTransform.h"

NiImplementRTTI(NiRoom, NiNode);

NiRoom::NiRoom() = default;

NiRoom::~NiRoom() = default;

NiObject* NiRoom::CreateObject() {
    return new NiRoom;
}

// --- portals, fixtures and walls ------------------------------------------------------

// Each takes a reference first: the list look-up makes a counted temporary, which
// would otherwise delete an object nobody held yet.

void NiRoom::AddExitPortal(NiPortal* portal) {
    const NiPortalPtr held = portal;
    if (held && !m_kExitPortals.FindPos(held)) {
        m_kExitPortals.AddTail(held);
        RebuildChildren();
    }
}

void NiRoom::AddEntryPortal(NiPortal* portal) {
    const NiPortalPtr held = portal;
    if (held && !m_kEntryPortals.FindPos(held)) {
        m_kEntryPortals.AddTail(held);
        RebuildChildren();
    }
}

void NiRoom::AddFixture(NiAVObject* fixture) {
    const NiAVObjectPtr held = fixture;
    if (held && !m_kFixtures.FindPos(held)) {
        m_kFixtures.AddTail(held);
        RebuildChildren();
    }
}

NiAVObjectPtr NiRoom::RemoveFixture(NiAVObject* fixture, bool rebuildChildren) {
    // This reference keeps the fixture alive while the list and the children let go of it, and
    // then passes to the caller.
    NiAVObjectPtr removed = fixture;
    if (!removed || !m_kFixtures.FindPos(removed)) {
        return nullptr;
    }
    m_kFixtures.RemoveValue(removed);
    if (rebuildChildren) {
        RebuildChildren();
    }
    return removed;
}

void NiRoom::AddWall(const NiPlane& modelPlane) {
    // The world plane is computed from the current m_kWorld, so the wall can be tested at once;
    // ComputeWorldTransform refreshes it later.
    m_kWalls.push_back({modelPlane, NiWorldPlane(modelPlane, m_kWorld)});
}

bool NiRoom::SetWall(unsigned int index, const NiPlane& modelPlane) {
    if (index >= m_kWalls.size()) {
        return false;
    }
    m_kWalls[index] = {modelPlane, NiWorldPlane(modelPlane, m_kWorld)};
    return true;
}

bool NiRoom::ContainsPoint(const NiPoint3& point) const {
    for (const Wall& wall : m_kWalls) {
        // A point exactly on a wall has distance 0 and counts as inside.
        if (wall.m_kWorldPlane.Distance(point) < 0.0f) {
            return false;
        }
    }
    return true;
}

void NiRoom::RebuildChildren() {
    // From the last slot down, so the array shrinks back to nothing.
    for (unsigned int i = GetArrayCount(); i-- > 0;) {
        DetachChildAt(i);
    }
    for (const NiPortalPtr& portal : m_kExitPortals) {
        AttachChild(portal);
    }
    for (const NiAVObjectPtr& fixture : m_kFixtures) {
        AttachChild(fixture);
    }
}

// --- world data and culling -----------------------------------------------------------

void NiRoom::ComputeWorldTransform() {
    // The base goes first because the planes below are derived from m_kWorld.
    NiNode::ComputeWorldTransform();
    for (Wall& wall : m_kWalls) {
        wall.m_kWorldPlane = NiWorldPlane(wall.m_kModelPlane, m_kWorld);
    }
}

void NiRoom::OnVisible(NiCullingProcess& culler) {
    // Culling a portal can lead back to this room. A nested pass would overwrite m_kSavedFlags
    // with the switched-off bits, and the entry portals would then stay inactive.
    if (m_bInCulling) {
        return;
    }
    m_bInCulling = true;
    // The way back out through the portals that lead in is closed while this room is
    // culled.
    m_kSavedFlags.resize(m_kEntryPortals.GetSize());
    size_t index = 0;
    for (const NiPortalPtr& portal : m_kEntryPortals) {
        // A null entry still takes a slot, which keeps the indexes in step with the list for the
        // restore.
        m_kSavedFlags[index++] = portal && portal->GetActive();
        if (portal) {
            portal->SetActive(false);
        }
    }
    for (const NiPortalPtr& portal : m_kExitPortals) {
        if (portal) {
            portal->Cull(culler);
        }
    }
    for (const NiAVObjectPtr& fixture : m_kFixtures) {
        if (fixture) {
            fixture->Cull(culler);
        }
    }
    // Restored in reverse, so a portal listed twice ends with the bit it had first.
    index = m_kSavedFlags.size();
    for (auto pos = m_kEntryPortals.GetTailPos(); pos; pos = m_kEntryPortals.GetPrevPos(pos)) {
        --index;
        if (NiPortal* portal = m_kEntryPortals.GetAt(pos)) {
            portal->SetActive(m_kSavedFlags[index]);
        }
    }
    m_bInCulling = false;
}

void NiRoom::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                            bool applyHere) {
    NiNode::ApplyTransform(rotation, translation, applyHere);
    const NiPassedTransform passed =
        NiComputePassedTransform(m_kLocal, rotation, translation, applyHere);
    // Only the model planes change here; the world planes follow at the next
    // ComputeWorldTransform.
    for (Wall& wall : m_kWalls) {
        wall.m_kModelPlane =
            NiTransformPlane(wall.m_kModelPlane, passed.m_kRotate, passed.m_kTranslate);
    }
}

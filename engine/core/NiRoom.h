#pragma once
// A room of an indoor scene: walls (planes facing inward) that decide whether a point
// is inside, the portals that lead into and out of it, and its fixtures (furniture and
// geometry). Culling a room culls its exit portals and fixtures; the portals that lead
// into it are switched off meanwhile, so the view does not turn back through them.
// The room's children are its exit portals followed by its fixtures.

#include "engine/core/NiNode.h"
#include "engine/core/NiPlane.h"
#include "engine/core/NiPortal.h"
#include "engine/core/NiTPointerList.h"

#include <memory>
#include <vector>

using NiPortalList = NiTPointerList<NiPortalPtr>;
using NiFixtureList = NiTPointerList<NiAVObjectPtr>;

class NiRoom : public NiNode {
    NiDeclareRTTI;

public:
    struct Wall {
        NiPlane m_kModelPlane; // normal points into the room
        NiPlane m_kWorldPlane;
    };

    NiRoom();
    ~NiRoom() override;
    static NiObject* CreateObject();

    // Each adds the portal at the tail of its list unless it is there already, then
    // rebuilds the children. Null is ignored.
    void AddExitPortal(NiPortal* portal);
    void AddEntryPortal(NiPortal* portal);
    // Adds at the tail unless present, then rebuilds the children.
    void AddFixture(NiAVObject* fixture);
    // The removed fixture, or null when it was not one (the children are then unchanged).
    // Without `rebuildChildren` only the list changes.
    NiAVObjectPtr RemoveFixture(NiAVObject* fixture, bool rebuildChildren = true);
    const NiPortalList& GetExitPortals() const { return m_kExitPortals; }
    const NiPortalList& GetEntryPortals() const { return m_kEntryPortals; }
    const NiFixtureList& GetFixtures() const { return m_kFixtures; }

    unsigned int GetWallCount() const { return static_cast<unsigned int>(m_kWalls.size()); }
    void AddWall(const NiPlane& modelPlane);
    // False for an index past the walls.
    bool SetWall(unsigned int index, const NiPlane& modelPlane);
    void RemoveAllWalls() { m_kWalls.clear(); }
    const Wall& GetWall(unsigned int index) const { return m_kWalls[index]; }

    // A room without walls contains every point; otherwise a point behind any wall's
    // world plane is outside.
    bool ContainsPoint(const NiPoint3& point) const;

    // Detaches every child, then attaches the exit portals followed by the fixtures.
    void RebuildChildren();

    void ComputeWorldTransform() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                        bool applyHere) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiRoom* clone, NiCloneContext& context) const;

private:
    // What the file linked, held only while the stream holds every object: the lists
    // take their references once all links are resolved, so a load that fails halfway
    // leaves no objects holding each other.
    struct LinkedFromFile {
        std::vector<NiObject*> m_kOldWalls;
        std::vector<NiPortal*> m_kEntryPortals;
        std::vector<NiPortal*> m_kExitPortals;
        std::vector<NiAVObject*> m_kFixtures;
    };

    // Old files list their walls as separate objects; each becomes a wall plane in the
    // room's frame.
    void ConvertOldWalls(const std::vector<NiObject*>& walls);

    std::unique_ptr<LinkedFromFile> m_pkLinked;
    std::vector<Wall> m_kWalls;
    NiPortalList m_kEntryPortals;
    std::vector<bool> m_kSavedFlags; // the entry portals' active bits during culling
    NiPortalList m_kExitPortals;
    NiFixtureList m_kFixtures;
    bool m_bInCulling = false;
};

NiSmartPointer(NiRoom);

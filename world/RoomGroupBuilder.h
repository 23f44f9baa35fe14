#pragma once
// Gathers the rooms of all ground-object models of a map into one room group, so that
// rooms of different models see each other through their portals. A room holding an
// object whose name contains "#LINK" stands for the room of the same name that another
// model brings: its portals are handed to that room and the link room itself is dropped.
// A link room waits until its namesake comes with a later model of the same map.

#include "engine/core/NiNode.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGroup.h"
#include "world/WdTourScene.h"

#include <list>

// Collects the rooms that hold a "#LINK" object (a room holding two enters twice).
class FindMultiLinkNode : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;
};

// Collects the rooms below a node, not the rooms inside rooms.
class FindRoomNode : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;
};

class RoomGroupBuilder {
public:
    using RoomList = std::list<NiRoomPtr>;

    RoomGroupBuilder() = default;
    ~RoomGroupBuilder() { Clear(); }
    RoomGroupBuilder(const RoomGroupBuilder&) = delete;
    RoomGroupBuilder& operator=(const RoomGroupBuilder&) = delete;

    // A new empty room group for the next map, the lists emptied; true.
    bool Reset();
    // Adds the rooms below the model (already hung in the scene) to the group and joins
    // the waiting link rooms whose namesake is now in the group. When the model's rooms
    // hang directly below it, the model leaves its parent: the group holds its rooms.
    void Build(NiNode* pkModel);
    // No group, both lists empty.
    void Clear();

    NiRoomGroup* GetRoomGroup() const { return m_spRoomGroup; }
    const RoomList& GetRoomList() const { return m_kRoomList; }
    const RoomList& GetLinkList() const { return m_kLinkList; }

private:
    void TakeRooms(NiNode* pkModel);
    // The room of the group that the link room stands for; null when none is there yet.
    NiRoom* FindNamesake(const NiRoom& kLink) const;
    static void Join(NiRoom& kLink, NiRoom& kRoom);

    NiRoomGroupPtr m_spRoomGroup;
    RoomList m_kRoomList;
    RoomList m_kLinkList;
};

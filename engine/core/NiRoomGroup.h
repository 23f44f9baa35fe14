#pragma once
// The rooms of an indoor scene and, optionally, a shell (the scene outside the rooms).
// A culling pass finds the room that holds the camera and culls only that room, through
// the group's own fixture culler; a camera outside every room sees the shell, or without
// one the room it was last in. The group's children are the shell followed by the rooms.

#include "engine/core/NiFixtureCuller.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRoom.h"

#include <memory>
#include <vector>

using NiRoomList = NiTPointerList<NiRoomPtr>;

class NiRoomGroup : public NiNode {
    NiDeclareRTTI;

public:
    NiRoomGroup();
    ~NiRoomGroup() override;
    static NiObject* CreateObject();

    // Puts the room at the head of the list unless it is there already, then rebuilds
    // the children. Null is ignored.
    void AddRoom(NiRoom* room);
    // The removed room, or null when it was not one of the group's. Without
    // `rebuildChildren` only the list changes.
    NiRoomPtr RemoveRoom(NiRoom* room, bool rebuildChildren = true);
    // The first room in list order that contains the point, or null.
    NiRoom* FindRoom(const NiPoint3& point) const;
    const NiRoomList& GetRooms() const { return m_kRooms; }
    NiRoom* GetLastRoom() const { return m_spLastRoom; }

    // Replaces the shell (null for none) and, unless told not to, rebuilds the children.
    void SetShell(NiAVObject* shell, bool rebuildChildren = true);
    NiAVObject* GetShell() const { return m_spShell; }

    // Detaches every child, then attaches the shell followed by the rooms.
    void RebuildChildren();

    void OnVisible(NiCullingProcess& culler) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiRoomGroup* clone, NiCloneContext& context) const;

private:
    // What the file linked, held only while the stream holds every object (see NiRoom).
    struct LinkedFromFile {
        NiAVObject* m_pkShell = nullptr;
        std::vector<NiRoom*> m_kRooms;
        bool m_bReversed = false; // newer files list the rooms from the tail
    };

    std::unique_ptr<LinkedFromFile> m_pkLinked;
    NiAVObjectPtr m_spShell;
    NiRoomList m_kRooms;
    NiRoomPtr m_spLastRoom;
    NiFixtureCuller m_kFixtureCuller;
    // A group reached again from inside its own rooms (a damaged file) is not re-entered.
    bool m_bInCulling = false;
};

NiSmartPointer(NiRoomGroup);

// Stream, equality, cloning and debug strings of rooms.

#include "engine/core/NiRoom.h"

#include "engine/core/NiOldWall.h"
#include "engine/core/NiRoomGraph.h"
#include "engine/core/NiRoomLists.h"
#include "engine/core/NiStream.h"

namespace {
// Files up to this version list their walls as separate "NiWall" objects.
constexpr std::uint32_t kOldWallVersion = NiStream::GetVersion(5, 0, 0, 6);
} // namespace

NiObject* NiRoom::MakeClone(NiCloneContext& context) {
    auto* clone = new NiRoom;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiRoom::CopyFieldsInto(NiRoom* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
}

// Reads the node part, the walls, then three link lists in a fixed order: entry portals, exit
// portals, fixtures. For the lists just the ids are read here; ResolveLinks turns them into
// objects and has to take them in this same order.
bool NiRoom::LoadBinary(NiStream& stream) {
    if (!NiNode::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() > kOldWallVersion) {
        std::uint32_t count = 0;
        if (!in.ReadUInt32(count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            NiPlane plane;
            // A count larger than the data ends at the first plane that cannot be read; walls
            // added before it stay in the room.
            if (!plane.LoadBinary(in)) {
                return false;
            }
            AddWall(plane);
        }
    } else if (!stream.ReadLinkIdList()) {
        return false;
    }
    return stream.ReadLinkIdList() && stream.ReadLinkIdList() && stream.ReadLinkIdList();
}

void NiRoom::ResolveLinks(NiStream& stream) {
    NiNode::ResolveLinks(stream);
    m_pkLinked = std::make_unique<LinkedFromFile>();
    if (stream.GetFileVersion() <= kOldWallVersion) {
        const std::uint32_t count = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Empty links are dropped here, and objects that are not old walls are dropped in
            // ConvertOldWalls; neither marks the file damaged.
            if (NiObject* wall = stream.TakeNextLinkedObject()) {
                m_pkLinked->m_kOldWalls.push_back(wall);
            }
        }
    }
    NiTakeLinkList(stream, m_pkLinked->m_kEntryPortals, "room entry links a non-portal");
    NiTakeLinkList(stream, m_pkLinked->m_kExitPortals, "room exit links a non-portal");
    NiTakeLinkList(stream, m_pkLinked->m_kFixtures, "room fixture links a non-scene object");
}

void NiRoom::AfterResolveLinks(NiStream& stream) {
    NiNode::AfterResolveLinks(stream);
    const std::unique_ptr<LinkedFromFile> linked = std::move(m_pkLinked);
    if (!linked) {
        return;
    }
    // The list is empty for newer files, whose walls LoadBinary has already added.
    ConvertOldWalls(linked->m_kOldWalls);
    // Portals hold nothing, so they cannot lead back here; a fixture can, in a damaged
    // file, and would then keep this room and itself alive forever.
    for (NiPortal* portal : linked->m_kEntryPortals) {
        // Adding at the tail keeps the order of the file, which SaveBinary writes from the head.
        m_kEntryPortals.AddTail(portal);
    }
    for (NiPortal* portal : linked->m_kExitPortals) {
        m_kExitPortals.AddTail(portal);
    }
    for (NiAVObject* fixture : linked->m_kFixtures) {
        // This also catches a fixture link to the room itself, since NiHoldsOnTo counts an object
        // as holding itself. An empty link passes and keeps its place in the list.
        if (fixture && NiHoldsOnTo(fixture, this)) {
            stream.MarkDamaged("room fixture holds the room");
            continue;
        }
        m_kFixtures.AddTail(fixture);
    }
}

// Takes the plane of each wall and keeps no reference to the wall object, which the stream holds
// during the load.
void NiRoom::ConvertOldWalls(const std::vector<NiObject*>& walls) {
    for (NiObject* object : walls) {
        if (const auto* wall = NiDynamicCast<NiOldWall>(object)) {
            AddWall(wall->GetPlaneInParentFrame());
        }
    }
}

bool NiRoom::RegisterForSaving(NiStream& stream) {
    // A false from the node part ends the registration before portals and fixtures are reached.
    // The order below matches the links in SaveBinary.
    if (!NiNode::RegisterForSaving(stream)) {
        return false;
    }
    NiRegisterLinkList(stream, m_kEntryPortals);
    NiRegisterLinkList(stream, m_kExitPortals);
    NiRegisterLinkList(stream, m_kFixtures);
    return true;
}

// Walls are written as inline planes even when the room came from a file with wall objects, so a
// saved room has the newer layout. `ok` stops the writing at the first failure.
bool NiRoom::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiNode::SaveBinary(stream) && out.WriteUInt32(GetWallCount());
    for (size_t i = 0; ok && i < m_kWalls.size(); ++i) {
        ok = m_kWalls[i].m_kModelPlane.SaveBinary(out);
    }
    return ok && NiSaveLinkList(stream, m_kEntryPortals) &&
           NiSaveLinkList(stream, m_kExitPortals) && NiSaveLinkList(stream, m_kFixtures);
}

bool NiRoom::EqualsObject(const NiObject* other) const {
    if (!NiNode::EqualsObject(other)) {
        return false;
    }
    const auto* room = static_cast<const NiRoom*>(other);
    if (m_kWalls.size() != room->m_kWalls.size()) {
        return false;
    }
    // Order counts: the same planes in another order compare unequal, and so do the link lists
    // below.
    for (size_t i = 0; i < m_kWalls.size(); ++i) {
        if (m_kWalls[i].m_kModelPlane != room->m_kWalls[i].m_kModelPlane) {
            return false;
        }
    }
    return NiLinkListsEqual(m_kEntryPortals, room->m_kEntryPortals) &&
           NiLinkListsEqual(m_kExitPortals, room->m_kExitPortals) &&
           NiLinkListsEqual(m_kFixtures, room->m_kFixtures);
}

void NiRoom::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRoom"));
    strings.push_back(NiMakeDebugUInt("m_uiWalls", GetWallCount()));
    for (size_t i = 0; i < m_kWalls.size(); ++i) {
        strings.push_back(NiMakeDebugPlane("wall", m_kWalls[i].m_kModelPlane));
    }
    strings.push_back(NiMakeDebugUInt("m_uiEntryPortals", m_kEntryPortals.GetSize()));
    strings.push_back(NiMakeDebugUInt("m_uiExitPortals", m_kExitPortals.GetSize()));
    strings.push_back(NiMakeDebugUInt("m_uiFixtures", m_kFixtures.GetSize()));
}

/*
 * Keeps a list of rooms and an optional shell, mirrors them into the node's child slots, and at
 * culling time picks which of them to process. The list and the shell pointer are the source and
 * RebuildChildren derives the children from them, so a change made without a rebuild leaves the
 * two apart until it is called. Loading goes through LoadBinary, ResolveLinks and
 * AfterResolveLinks in that order, and relies on the shell link coming before the room links, as
 * SaveBinary writes them.
 */
#include "engine/core/NiRoomGroup.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiRoomGraph.h"
#include "engine/core/NiRoomLists.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiRoomGroup, NiNode);

NiRoomGroup::NiRoomGroup() = default;

NiRoomGroup::~NiRoomGroup() = default;

NiObject* NiRoomGroup::CreateObject() {
    return new NiRoomGroup;
}

// --- rooms and shell ------------------------------------------------------------------

void NiRoomGroup::AddRoom(NiRoom* room) {
    const NiRoomPtr held = room; // before the look-up's counted temporary
    if (held && !m_kRooms.FindPos(held)) {
        m_kRooms.AddHead(held);
        RebuildChildren();
    }
}

NiRoomPtr NiRoomGroup::RemoveRoom(NiRoom* room, bool rebuildChildren) {
    // Holds a reference, so the room outlives its removal from the list and the children and can
    // be handed back.
    NiRoomPtr removed = room;
    if (!removed || !m_kRooms.FindPos(removed)) {
        return nullptr;
    }
    m_kRooms.RemoveValue(removed);
    if (m_spLastRoom == room) {
        m_spLastRoom = nullptr; // a room no longer in the group is not culled by it
    }
    if (rebuildChildren) {
        RebuildChildren();
    }
    return removed;
}

NiRoom* NiRoomGroup::FindRoom(const NiPoint3& point) const {
    for (const NiRoomPtr& room : m_kRooms) {
        if (room && room->ContainsPoint(point)) {
            return room;
        }
    }
    return nullptr;
}

void NiRoomGroup::SetShell(NiAVObject* shell, bool rebuildChildren) {
    m_spShell = shell;
    if (rebuildChildren) {
        RebuildChildren();
    }
}

void NiRoomGroup::RebuildChildren() {
    // The current shell and rooms stay alive while detached, because m_spShell and m_kRooms hold
    // them too.
    for (unsigned int i = GetArrayCount(); i-- > 0;) {
        DetachChildAt(i);
    }
    AttachChild(m_spShell);
    for (const NiRoomPtr& room : m_kRooms) {
        AttachChild(room);
    }
}

// --- culling --------------------------------------------------------------------------

void NiRoomGroup::OnVisible(NiCullingProcess& culler) {
    const NiCamera* camera = culler.GetCamera();
    if (m_bInCulling || !camera) {
        return;
    }
    // Cleared again at the end of the function, so a return added in between would stop this group
    // from being culled again.
    m_bInCulling = true;
    const NiPoint3 position = camera->GetWorldLocation();
    // The last room is tried first: where rooms A and B overlap and the camera was in B, the view
    // stays in B even if A is earlier in the list. It also saves the search while the camera stays
    // in one room.
    NiRoom* room = m_spLastRoom && m_spLastRoom->ContainsPoint(position) ? m_spLastRoom.Get()
                                                                         : FindRoom(position);
    if (room) {
        m_spLastRoom = room;
        m_kFixtureCuller.Process(camera, room, culler.GetVisibleSet());
    } else if (m_spShell) {
        m_spLastRoom = nullptr;
        m_spShell->Cull(culler);
    } else if (m_spLastRoom) {
        // The camera left every room and there is nothing outside: keep the last view.
        m_spLastRoom->Cull(culler);
    }
    m_bInCulling = false;
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiRoomGroup::MakeClone(NiCloneContext& context) {
    auto* clone = new NiRoomGroup;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiRoomGroup::CopyFieldsInto(NiRoomGroup* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
}

bool NiRoomGroup::LoadBinary(NiStream& stream) {
    return NiNode::LoadBinary(stream) && stream.ReadLinkId() && stream.ReadLinkIdList();
}

void NiRoomGroup::ResolveLinks(NiStream& stream) {
    NiNode::ResolveLinks(stream);
    m_pkLinked = std::make_unique<LinkedFromFile>();
    // Links come back in the order LoadBinary read their ids, so the shell is taken before the
    // list.
    NiObject* linked = stream.TakeNextLinkedObject();
    m_pkLinked->m_pkShell = NiDynamicCast<NiAVObject>(linked);
    if (linked && !m_pkLinked->m_pkShell) {
        stream.MarkDamaged("room group shell links a non-scene object");
    }
    NiTakeLinkList(stream, m_pkLinked->m_kRooms, "room group links a non-room");
    m_pkLinked->m_bReversed = stream.GetFileVersion() >= NiStream::GetVersion(4, 1, 0, 8);
}

void NiRoomGroup::AfterResolveLinks(NiStream& stream) {
    NiNode::AfterResolveLinks(stream);
    // Moved to a local, so the plain pointers are dropped on return and a second call finds
    // nothing to do.
    const std::unique_ptr<LinkedFromFile> linked = std::move(m_pkLinked);
    if (!linked) {
        return;
    }
    // In a damaged file the shell or a room may lead back to this group; holding it would
    // keep both alive forever.
    if (linked->m_pkShell && NiHoldsOnTo(linked->m_pkShell, this)) {
        stream.MarkDamaged("room group shell holds the group");
    } else {
        m_spShell = linked->m_pkShell;
    }
    // Each check runs just before its link is stored, so links stored earlier count in the walk.
    // Empty links are kept as null entries.
    for (NiRoom* room : linked->m_kRooms) {
        if (room && NiHoldsOnTo(room, this)) {
            stream.MarkDamaged("room holds its room group");
            continue;
        }
        if (linked->m_bReversed) {
            // Undoes the order of a list written from the tail: rooms A, B, C are saved as C, B,
            // A, and adding each at the head gives A, B, C again.
            m_kRooms.AddHead(room);
        } else {
            m_kRooms.AddTail(room);
        }
    }
}

bool NiRoomGroup::RegisterForSaving(NiStream& stream) {
    if (!NiNode::RegisterForSaving(stream)) {
        return false;
    }
    // The shell, then the rooms from the tail: the order in which SaveBinary writes the links.
    if (m_spShell) {
        m_spShell->RegisterForSaving(stream);
    }
    NiRegisterLinkList(stream, m_kRooms, /*fromTail=*/true);
    return true;
}

bool NiRoomGroup::SaveBinary(NiStream& stream) {
    return NiNode::SaveBinary(stream) && stream.SaveLinkID(m_spShell) &&
           NiSaveLinkList(stream, m_kRooms, /*fromTail=*/true);
}

bool NiRoomGroup::EqualsObject(const NiObject* other) const {
    if (!NiNode::EqualsObject(other)) {
        return false;
    }
    // Reached after the base comparison has accepted `other`. The last room takes no part; it is
    // culling state and is not saved either.
    const auto* group = static_cast<const NiRoomGroup*>(other);
    const NiAVObject* theirs = group->m_spShell;
    if ((m_spShell == nullptr) != (theirs == nullptr) ||
        (m_spShell && !m_spShell->EqualsObject(theirs))) {
        return false;
    }
    return NiLinkListsEqual(m_kRooms, group->m_kRooms);
}

void NiRoomGroup::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRoomGroup"));
    strings.push_back(NiMakeDebugPointer("m_spShell", m_spShell));
    strings.push_back(NiMakeDebugUInt("m_uiRooms", m_kRooms.GetSize()));
    strings.push_back(NiMakeDebugPointer("m_spLastRoom", m_spLastRoom));
}

#include "world/RoomGroupBuilder.h"

#include "engine/core/NiPortal.h"
#include "platform/Log.h"
#include "world/WdSceneSearch.h"

#include <cmath>
#include <vector>

int FindMultiLinkNode::Visit(NiAVObject* pkObject, void* pvContext) {
    if (!pkObject || !FindAfterSubstring(pkObject, "#LINK")) {
        return DESCEND;
    }
    if (auto* pkRoom = NiDynamicCast<NiRoom>(pkObject->GetParent())) {
        static_cast<RoomGroupBuilder::RoomList*>(pvContext)->push_back(pkRoom);
    }
    return SKIP;
}

int FindRoomNode::Visit(NiAVObject* pkObject, void* pvContext) {
    auto* pkRoom = NiDynamicCast<NiRoom>(pkObject);
    if (!pkRoom) {
        return DESCEND;
    }
    static_cast<RoomGroupBuilder::RoomList*>(pvContext)->push_back(pkRoom);
    return SKIP;
}

bool RoomGroupBuilder::Reset() {
    Clear();
    m_spRoomGroup = new NiRoomGroup;
    return true;
}

void RoomGroupBuilder::Clear() {
    m_kRoomList.clear();
    m_kLinkList.clear();
    m_spRoomGroup = nullptr;
}

void RoomGroupBuilder::Build(NiNode* pkModel) {
    if (!pkModel || !m_spRoomGroup) {
        return;
    }
    // Taking the model out of its parent may release it: it lives to the end of the build.
    const NiNodePtr spModel = pkModel;
    FindMultiLinkNode().Traverse(pkModel, &NiAVObject::ms_RTTI, &m_kLinkList);
    FindRoomNode().Traverse(pkModel, &NiAVObject::ms_RTTI, &m_kRoomList);
    if (m_kRoomList.empty()) {
        return;
    }
    TakeRooms(pkModel);

    for (auto it = m_kLinkList.begin(); it != m_kLinkList.end();) {
        const NiRoomPtr spLink = *it;
        if (NiNode* pkParent = spLink->GetParent()) {
            pkParent->DetachChild(spLink);
            m_spRoomGroup->RemoveRoom(spLink);
        }
        NiRoom* pkRoom = FindNamesake(*spLink);
        if (!pkRoom) {
            ++it;
            continue;
        }
        Join(*spLink, *pkRoom);
        it = m_kLinkList.erase(it);
    }
}

void RoomGroupBuilder::TakeRooms(NiNode* pkModel) {
    NiNode* pkLastParent = nullptr;
    while (!m_kRoomList.empty()) {
        const NiRoomPtr spRoom = m_kRoomList.front();
        m_kRoomList.pop_front();
        pkLastParent = spRoom->GetParent();
        // The room keeps its place in the world under the group.
        spRoom->SetRotate(spRoom->GetWorldRotate());
        spRoom->SetTranslate(spRoom->GetWorldTranslate());
        spRoom->SetScale(std::fabs(spRoom->GetWorldScale()));
        m_spRoomGroup->AddRoom(spRoom);
    }
    // Rooms that hung directly below the model leave it empty of them: the model goes.
    if (pkLastParent && pkLastParent->GetParent()) {
        pkLastParent->GetParent()->DetachChild(pkModel);
    }
}

NiRoom* RoomGroupBuilder::FindNamesake(const NiRoom& kLink) const {
    const char* pcName = kLink.GetName();
    if (!pcName || !*pcName) {
        return nullptr; // an empty name would stand for any room
    }
    WdFindObjectByName kFind;
    kFind.Find(m_spRoomGroup, pcName);
    // The name is a substring test: "Hall" also finds "Hall2". Only rooms are taken.
    std::vector<NiRoom*> kRooms;
    for (unsigned int i = 0; i < kFind.GetCount(); ++i) {
        if (auto* pkRoom = NiDynamicCast<NiRoom>(kFind.GetAt(i))) {
            kRooms.push_back(pkRoom);
        } else if (NiAVObject* pkOther = kFind.GetAt(i)) {
            platform::Log(platform::LogLevel::Warning,
                          "link room %s: %s is not a room and is not joined", pcName,
                          pkOther->GetName() ? pkOther->GetName() : "");
        }
    }
    if (kRooms.size() > 1) {
        platform::Log(platform::LogLevel::Warning,
                      "Same Name Room is %s: %zu rooms match, the first (%s) is joined", pcName,
                      kRooms.size(), kRooms.front()->GetName());
    }
    return kRooms.empty() ? nullptr : kRooms.front();
}

void RoomGroupBuilder::Join(NiRoom& kLink, NiRoom& kRoom) {
    std::vector<NiPortalPtr> kEntries;
    for (const NiPortalPtr& spPortal : kLink.GetEntryPortals()) {
        kEntries.push_back(spPortal);
    }
    for (const NiPortalPtr& spPortal : kEntries) {
        if (spPortal) {
            spPortal->SetAdjoiner(&kRoom);
            kRoom.AddEntryPortal(spPortal);
        }
    }
    std::vector<NiPortalPtr> kExits;
    for (const NiPortalPtr& spPortal : kLink.GetExitPortals()) {
        kExits.push_back(spPortal);
    }
    // Each exit keeps its place in the world as a child of the room (the translation is
    // the plain difference, as the data expects).
    const NiMatrix3 kInverse = kRoom.GetWorldRotate().InverseOrZero();
    for (const NiPortalPtr& spPortal : kExits) {
        if (!spPortal) {
            continue;
        }
        spPortal->SetRotate(kInverse * spPortal->GetWorldRotate());
        spPortal->SetTranslate(spPortal->GetWorldTranslate() - kRoom.GetWorldTranslate());
        spPortal->SetScale(std::fabs(spPortal->GetWorldScale() / kRoom.GetWorldScale()));
        kRoom.AddExitPortal(spPortal);
    }
}

#pragma once
// The mini-house room that lives on the field scene: the state the scene's set-up, frame
// and picks read. The room's objects, their edit modes and the room's lights come with
// the mini-house issue; until then the room is empty, its modes are 0 and every request
// is answered as by an empty room.

#include "engine/core/NiNode.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MiniHouseRoom {
public:
    // 1 with a scene root, 2 without.
    int Init(NiNode* pkSceneRoot);
    void Release();
    void Update(float fTime);

    bool IsInMiniHouse() const { return m_bInMiniHouse; }
    void SetInMiniHouse(bool bIn) { m_bInMiniHouse = bIn; }
    // 3: placing an object.
    int GetMode() const { return m_iMode; }
    void SetMode(int iMode) { m_iMode = iMode; }
    // The mouse mode of the edit picks.
    int GetMouseMode() const { return m_iMouseMode; }
    void SetMouseMode(int iMode) { m_iMouseMode = iMode; }
    NiAVObject* GetPlacing() const { return m_spPlacing; }
    void SetPlacing(NiAVObject* pkObject) { m_spPlacing = pkObject; }
    std::uint8_t GetPlacingKind() const { return m_ucPlacingKind; }
    int GetEditState() const { return m_iEditState; }
    NiNode* GetRoomNode() const { return m_spRoomNode; }
    void SetRoomNode(NiNode* pkNode) { m_spRoomNode = pkNode; }
    const std::vector<std::string>& GetExcludedPickNames() const { return m_kExcluded; }
    std::string& LastPickName() { return m_kLastPickName; }
    bool IsWindowBusy() const { return false; }

    // A room object: a node below the room node (the owner's "_MiniHouse_Node_") and its
    // 16-bit id.
    void RegisterObject(NiAVObject* pkNode, std::uint16_t usId);
    // The room object of a picked node or of its first registered ancestor: its id,
    // 0xFFFF for none.
    std::uint16_t FindObjectByNode(NiAVObject* pkNode) const;
    // 1 when the placement in hand is confirmed.
    int ConfirmPlacement() { return 0; }
    void SelectObject(std::uint16_t usId) { m_usSelected = usId; }
    std::uint16_t GetSelected() const { return m_usSelected; }
    void HighlightObject(std::uint16_t usId) { m_usHighlighted = usId; }
    std::uint16_t GetHighlighted() const { return m_usHighlighted; }
    void PickObject(std::uint16_t usId, int iMode) {
        m_usPicked = usId;
        m_iPickMode = iMode;
    }
    std::uint16_t GetPicked() const { return m_usPicked; }

private:
    NiNodePtr m_spSceneRoot;
    NiNodePtr m_spRoomNode;
    NiAVObjectPtr m_spPlacing;
    std::vector<std::string> m_kExcluded;
    std::map<const NiAVObject*, std::uint16_t> m_kObjects;
    std::string m_kLastPickName;
    bool m_bInMiniHouse = false;
    int m_iMode = 0;
    int m_iMouseMode = 0;
    int m_iEditState = 0;
    std::uint8_t m_ucPlacingKind = 0;
    std::uint16_t m_usSelected = 0xFFFF;
    std::uint16_t m_usHighlighted = 0xFFFF;
    std::uint16_t m_usPicked = 0xFFFF;
    int m_iPickMode = 0;
};

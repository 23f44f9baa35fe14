#pragma once
// The field scene: the world the player moves in. So far what the data layer and the
// actors ask of it: the current map's name, kind and named areas, the characters' nodes,
// the ground height (from the terrain's height grid, flat without one), the view centre
// and the camera's place for the actors' sight and level-of-detail tests.

#include "engine/core/NiNode.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"
#include "world/AreaInfoData.h"
#include "world/BlockPathFinder.h"
#include "world/InstantBlock.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace RkWdTerrain {
class CRkTerrain;
}
class CWorldConfig;
class WdMakeBlockInfo_Byte;

class FieldScene {
public:
    // The process-wide field scene.
    static FieldScene& Instance();

    FieldScene();
    ~FieldScene();
    FieldScene(const FieldScene&) = delete;
    FieldScene& operator=(const FieldScene&) = delete;

    // True when the named area of the current map contains the point (x, y); false when
    // the map has no area of that name.
    bool IsInArea(std::string_view name, float x, float y) const;
    bool HasArea(std::string_view name) const;

    AreaInfoData& GetAreaInfo() { return m_kAreaInfo; }

    // The characters in the scene: a char's root node hangs below the character root while
    // it is in the set. AddChar is false for a null node.
    bool AddChar(NiAVObject* pkCharNode);
    void RemoveChar(NiAVObject* pkCharNode);
    // Detaches every child of the character root and empties the set (the root, made by
    // the first AddChar, goes too).
    void ClearCharNodes();
    bool HasChar(const NiAVObject* pkCharNode) const { return m_kCharNodes.count(pkCharNode) != 0; }
    NiNode* GetCharRoot() const { return m_spCharRoot; }

    // Start-up with the window's size; false for a size that is not positive. Makes the
    // block maker and the world settings object, named "WorldSetting" and registered with
    // the world configuration list (its ground light comes with the scene's lights; until
    // then its property changes nothing).
    bool Initialize(float width, float height);
    // Unregisters and deletes the world settings, deletes the block maker.
    void Shutdown();
    CWorldConfig* GetWorldConfig() const { return m_pkWorldConfig.get(); }

    // ---- block map, doors and areas of the map -----------------------------------------
    // The block part of a map load, for the map file `basePath` without its extension:
    // the maker reads "<basePath>.zrbd" (false ends the load), the path finder reads the
    // same file, the door table is emptied and reads "<basePath>.sbi" into the path
    // finder's bitmap, and the areas are read from "<basePath>.aid" (emptied when that
    // file is missing).
    bool LoadBlockMaps(std::string_view basePath);
    void CreateBlockMaker();
    void DeleteBlockMaker();
    WdMakeBlockInfo_Byte* GetBlockMaker() const { return m_pkBlockMaker.get(); }
    BlockPathFinder& GetPathFinder() { return m_kPathFinder; }
    const BlockPathFinder& GetPathFinder() const { return m_kPathFinder; }
    InstantBlock& GetDoorBlocks() { return m_kDoorBlocks; }
    // A door character's state reached the scene: its cells close (state 0) or open.
    void SetDoorBlock(const char* name, bool closed) { m_kDoorBlocks.SetDoorBlock(name, closed); }
    // The new window size after a display change (ignored before Initialize).
    void Resize(float width, float height);
    bool IsInitialized() const { return m_bInitialized; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

    // Camera control settings: the zoom step per wheel unit, the distance bounds and
    // the distance the camera starts at.
    void SetCameraZoomStep(float step) { m_fCameraZoomStep = step; }
    void SetCameraMinDistance(float distance) { m_fCameraMinDistance = distance; }
    void SetCameraMaxDistance(float distance) { m_fCameraMaxDistance = distance; }
    void SetCameraDistance(float distance) { m_fCameraDistance = distance; }
    float GetCameraZoomStep() const { return m_fCameraZoomStep; }
    float GetCameraMinDistance() const { return m_fCameraMinDistance; }
    float GetCameraMaxDistance() const { return m_fCameraMaxDistance; }
    float GetCameraDistance() const { return m_fCameraDistance; }

    // ---- ground, view and camera of the actors ----------------------------------------
    // The ground height under (x, y): the terrain's height grid where it has one, else the
    // flat ground at 0. False only under a loaded terrain outside its grid.
    bool GetGroundHeight(float x, float y, float& z) const;
    // The terrain the ground heights come from (not owned; null: flat ground).
    void SetTerrain(const RkWdTerrain::CRkTerrain* terrain) { m_pkTerrain = terrain; }
    const RkWdTerrain::CRkTerrain* GetTerrain() const { return m_pkTerrain; }
    // A walk-blocked cell at (x, y); nothing is blocked until the map load answers from
    // the path finder's block map.
    bool IsBlocked(float x, float y) const;
    // The cell of (x, y) and its eight neighbours are all blocked (a walkable one among
    // them is enough to stand there); nothing is blocked until the map load answers from
    // the path finder's block map.
    bool IsAreaBlocked(float x, float y) const;
    // A walkable path from (fromX, fromY) to (toX, toY): at most `capacity` waypoints of
    // (x, y) pairs into `points`; the count, 0 when the goal lies in the start's cell.
    // `reachesGoal` tells whether the last waypoint is the goal's cell. Until the grid
    // search runs over the block map (BlockPathFinder) the way is straight.
    int FindPath(float fromX, float fromY, float toX, float toY, float (*points)[2], int capacity,
                 bool& reachesGoal) const;
    // The point the view is centred on (the local player's position, set each frame).
    const NiPoint3& GetViewCenter() const { return m_kViewCenter; }
    void SetViewCenter(const NiPoint3& center) { m_kViewCenter = center; }
    // The camera of the frame: where it stands, how it is turned and the scale of the
    // distances its levels of detail are chosen by (the field camera sets them).
    void SetCameraPose(const NiPoint3& position, const NiMatrix3& rotation) {
        m_kCameraPosition = position;
        m_kCameraRotation = rotation;
    }
    const NiPoint3& GetCameraPosition() const { return m_kCameraPosition; }
    const NiMatrix3& GetCameraRotation() const { return m_kCameraRotation; }
    void SetLODScale(float scale) { m_fLODScale = scale; }
    float GetLODScale() const { return m_fLODScale; }
    // The current map's 12-character name and the map table's kind byte.
    void SetMapName(std::string_view name) { m_kMapName = name.substr(0, 12); }
    std::string_view GetMapName() const { return m_kMapName; }
    void SetMapKind(std::uint8_t kind) { m_ucMapKind = kind; }
    std::uint8_t GetMapKind() const { return m_ucMapKind; }
    // Plays the current map's music (its MapViewInfo row); a map without a row, or whose
    // first track is "-", stops the music instead.
    void PlayMapMusic() const;

private:
    const RkWdTerrain::CRkTerrain* m_pkTerrain = nullptr;
    AreaInfoData m_kAreaInfo;
    std::unique_ptr<WdMakeBlockInfo_Byte> m_pkBlockMaker;
    BlockPathFinder m_kPathFinder;
    InstantBlock m_kDoorBlocks;
    std::unique_ptr<CWorldConfig> m_pkWorldConfig;
    NiNodePtr m_spCharRoot;
    std::set<const NiAVObject*> m_kCharNodes;
    bool m_bInitialized = false;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fCameraZoomStep = 0.0f;
    float m_fCameraMinDistance = 0.0f;
    float m_fCameraMaxDistance = 0.0f;
    float m_fCameraDistance = 0.0f;
    NiPoint3 m_kViewCenter;
    NiPoint3 m_kCameraPosition;
    NiMatrix3 m_kCameraRotation = NiMatrix3::IDENTITY;
    float m_fLODScale = 1.0f;
    std::string m_kMapName;
    std::uint8_t m_ucMapKind = 0;
};

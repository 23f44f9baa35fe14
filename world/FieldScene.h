#pragma once
// The field scene: the world the player moves in. So far only what the data layer asks of
// it: the current map's named areas and the test of a point against them.

#include "engine/core/NiNode.h"
#include "world/AreaInfoData.h"

#include <set>
#include <string>
#include <string_view>

namespace RkWdTerrain {
class CRkTerrain;
}

class FieldScene {
public:
    // The process-wide field scene.
    static FieldScene& Instance();

    FieldScene() = default;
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

    // Start-up with the window's size; false for a size that is not positive.
    bool Initialize(float width, float height);
    void Shutdown();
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

    // The current map's name (at most 12 characters; empty before the first map).
    const std::string& GetMapName() const { return m_kMapName; }
    void SetMapName(std::string_view name) { m_kMapName.assign(name.substr(0, 12)); }
    // The terrain the ground heights come from (set by the map load); null for none.
    void SetTerrain(const RkWdTerrain::CRkTerrain* pkTerrain) { m_pkTerrain = pkTerrain; }
    // The ground height at (x, y); false without terrain or outside it.
    bool GetGroundHeight(float x, float y, float& z) const;

private:
    const RkWdTerrain::CRkTerrain* m_pkTerrain = nullptr;
    AreaInfoData m_kAreaInfo;
    NiNodePtr m_spCharRoot;
    std::set<const NiAVObject*> m_kCharNodes;
    bool m_bInitialized = false;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fCameraZoomStep = 0.0f;
    float m_fCameraMinDistance = 0.0f;
    float m_fCameraMaxDistance = 0.0f;
    float m_fCameraDistance = 0.0f;
    std::string m_kMapName;
};

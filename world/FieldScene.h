#pragma once
// The field scene: the world the player moves in. So far only what the data layer asks of
// it: the current map's named areas and the test of a point against them.

#include "world/AreaInfoData.h"

#include <string_view>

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

private:
    AreaInfoData m_kAreaInfo;
    bool m_bInitialized = false;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fCameraZoomStep = 0.0f;
    float m_fCameraMinDistance = 0.0f;
    float m_fCameraMaxDistance = 0.0f;
    float m_fCameraDistance = 0.0f;
};

#pragma once
// The sorter the renderer holds during the haze pass: it collects the visible geometry of
// the haze scene and draws each piece with the haze shader. Skinned geometry, geometry
// the renderer has no complete data for and geometry without textures are left out.

#include "engine/core/NiAccumulator.h"

#include <deque>

class NiGeometry;

class HazeAccumulator : public NiAccumulator {
    NiDeclareRTTI;

public:
    // The scale of the haze distortion, written into "g_Haze_X_Scale" and
    // "g_Haze_Y_Scale" once.
    static constexpr float kHazeScale = 100.0f;
    static constexpr const char* kHazeShader = "FxHazeRender";

    HazeAccumulator();
    ~HazeAccumulator() override;

    void AddVisibleObjects(const NiVisibleArray& objects) override;
    // Draws the collected geometry with the haze shader and empties the list.
    void FinishSorting() override;

    std::size_t GetPendingCount() const { return m_kGeometry.size(); }

private:
    std::deque<NiGeometry*> m_kGeometry; // not owned: the culled scene holds them
};

NiSmartPointer(HazeAccumulator);

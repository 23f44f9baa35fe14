#pragma once
// Heat haze: geometry of a separate haze scene is drawn with the haze shader into a haze
// map (cleared to the neutral, undistorted value), and the effect's quad distorts the
// scene by it (reading the scene's own target: the quad draws into another one, so a
// copy of the scene would change nothing). Nothing in the game gives it a scene; a caller that wants haze
// sets one with SetHazeSource and enables the effect.

#include "effects/CScreenEffect.h"
#include "effects/HazeAccumulator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "world/CBaseObject.h"

#include <memory>

class CHazeScreenEffect : public CScreenEffect, public CRTTIClass<CHazeScreenEffect, CBaseObject> {
    NiDeclareRTTI;

public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once (no properties).
    static void RegisterClassDesc();

    CHazeScreenEffect(const char* shaderName, bool enabled);
    ~CHazeScreenEffect() override;

    bool CreateResources(std::uint32_t width, std::uint32_t height) override;
    // Also forgets the haze source.
    void ReleaseResources() override;
    bool Render(NiRenderTargetGroup* destination) override;
    // Every target to the new size.
    bool Resize(std::uint32_t width, std::uint32_t height) override;

    // The scene and camera of the haze pass; a null scene stops the pass (the haze map
    // keeps what it last received).
    void SetHazeSource(NiAVObject* scene, NiCamera* camera);
    NiAVObject* GetHazeScene() const { return m_spHazeScene; }
    NiCamera* GetHazeCamera() const { return m_spHazeCamera; }
    HazeAccumulator* GetAccumulator() const { return m_spAccumulator; }
    CScreenEffect* GetHazeMap() const { return m_pkHazeMap.get(); }

private:
    // The haze map cleared to the neutral value, with the haze scene drawn into it.
    void DrawHazeMap();

    std::unique_ptr<CScreenEffect> m_pkHazeMap;
    NiAVObjectPtr m_spHazeScene;
    NiCameraPtr m_spHazeCamera;
    HazeAccumulatorPtr m_spAccumulator;
    // The haze map has been cleared once since it was made.
    bool m_bHazeMapCleared = false;
};

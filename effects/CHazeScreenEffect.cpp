/*
 * Draws a haze scene into a map of its own and lets the effect's quad read that map as map 1
 * together with the scene. SetHazeSource supplies the scene and camera, and Render refreshes the
 * map before the base class draws the quad. With no haze scene the map is cleared to the neutral
 * value once and then reused. m_bHazeMapCleared tracks this and must be reset whenever the map's
 * target is remade or resized.
 */
#include "effects/CHazeScreenEffect.h"

#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"

NiImplementRTTI(CHazeScreenEffect, CScreenEffect);

const CRTTIClassDesc* CHazeScreenEffect::ms_pkClassDesc = nullptr;

namespace {

constexpr unsigned int kHazeVisibleArraySize = 1024;
// The haze map's neutral value: no shift in either direction.
const NiColorA kNeutralHaze(0.5f, 0.5f, 0.0f, 0.0f);

} // namespace

void CHazeScreenEffect::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc =
        CRTTIClassDesc::Make("class CHazeScreenEffect", CBaseObject::ms_pkClassDesc, nullptr);
}

CHazeScreenEffect::CHazeScreenEffect(const char* shaderName, bool enabled)
    : CScreenEffect(shaderName, enabled, KIND_HAZE), m_spAccumulator(new HazeAccumulator) {
    m_bSupported = m_bSupported || DeviceHasShaderModel2();
}

CHazeScreenEffect::~CHazeScreenEffect() {
    m_pkHazeMap.reset();
    m_spAccumulator = nullptr;
    m_spHazeCamera = nullptr;
    m_spHazeScene = nullptr;
}

bool CHazeScreenEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    m_pkHazeMap = std::make_unique<CScreenEffect>(HazeAccumulator::kHazeShader, true,
                                                  KIND_AUXILIARY);
    // A new target holds no defined content, so the first Render has to clear it even without a
    // haze scene.
    m_bHazeMapCleared = false;
    if (!CScreenEffect::CreateResources(width, height) ||
        !m_pkHazeMap->CreateResources(width, height)) {
        return false;
    }
    SetQuadMap(1, m_pkHazeMap->GetTarget());
    return true;
}

void CHazeScreenEffect::ReleaseResources() {
    if (m_pkHazeMap) {
        m_pkHazeMap->ReleaseResources();
    }
    // Drops the references to scene and camera, so SetHazeSource must be called again before haze
    // is drawn.
    m_spHazeScene = nullptr;
    m_spHazeCamera = nullptr;
    CScreenEffect::ReleaseResources();
}

// DrawHazeMap tests the scene alone and then uses both, so a scene needs its camera.
void CHazeScreenEffect::SetHazeSource(NiAVObject* scene, NiCamera* camera) {
    m_spHazeScene = scene;
    m_spHazeCamera = camera;
}

void CHazeScreenEffect::DrawHazeMap() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    NiColorA background;
    renderer->GetBackgroundColor(background);
    // The clear uses the background colour, so the neutral one is set before the target group is
    // begun and the caller's is put back at the end, also when beginning fails.
    renderer->SetBackgroundColor(kNeutralHaze);
    if (renderer->BeginUsingRenderTargetGroup(m_pkHazeMap->GetRenderTargetGroup(),
                                              NiRenderer::CLEAR_BACKBUFFER |
                                                  NiRenderer::CLEAR_STENCIL |
                                                  NiRenderer::CLEAR_ZBUFFER)) {
        // Set only once the clear has happened; after a failed begin the next Render tries again.
        m_bHazeMapCleared = true;
        if (m_spHazeScene) {
            // The smart pointer keeps the caller's accumulator alive while the renderer holds the
            // haze one.
            NiAccumulatorPtr saved = renderer->GetAccumulator();
            renderer->SetAccumulator(m_spAccumulator);
            NiVisibleArray visible(kHazeVisibleArraySize, kHazeVisibleArraySize);
            NiCullingProcess culler(&visible);
            NiCullAndRenderScene(m_spHazeCamera, m_spHazeScene, culler, &visible);
            renderer->SetAccumulator(saved);
        }
        renderer->EndUsingRenderTargetGroup();
    }
    renderer->SetBackgroundColor(background);
}

bool CHazeScreenEffect::Render(NiRenderTargetGroup* destination) {
    if (!m_bInitialized) {
        return false;
    }
    // A haze scene may move, so it is drawn again each time; without one, a cleared map needs no
    // further work.
    if (m_spHazeScene || !m_bHazeMapCleared) {
        DrawHazeMap();
    }
    return CScreenEffect::Render(destination);
}

bool CHazeScreenEffect::Resize(std::uint32_t width, std::uint32_t height) {
    if (!CScreenEffect::Resize(width, height)) {
        return false;
    }
    // No haze map before CreateResources, so there is nothing more to resize.
    if (!m_pkHazeMap) {
        return true;
    }
    if (!m_pkHazeMap->Resize(width, height)) {
        return false;
    }
    // The resized map must be cleared again, and the quad is given its target anew.
    m_bHazeMapCleared = false;
    SetQuadMap(1, m_pkHazeMap->GetTarget());
    return true;
}

/*
 * Guards the renderer's front end with a small state machine and forwards permitted calls to the
 * virtual Do... operations. Frame calls move the frame state on only when the implementation's
 * operation succeeds, and a flag records whether a render target group is in use. Drawing,
 * clearing and camera calls test both before they reach the implementation. One atomic pointer
 * holds the current renderer, and the static Release functions go through it to the purge
 * operations.
 */
#include "engine/core/NiRenderer.h"

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiRenderTargetGroup.h"

#include <atomic>

NiImplementRTTI(NiRenderer, NiObject);

namespace {
std::atomic<NiRenderer*> g_pkRenderer{nullptr};
} // namespace

NiRenderer::NiRenderer() {
    // A renderer constructed later replaces the earlier one here.
    g_pkRenderer.store(this);
}

NiRenderer::~NiRenderer() {
    // The pointer is cleared only if it still holds this renderer, so destroying an older one
    // leaves a newer registration in place. The exchange needs a modifiable expected value, hence
    // the local copy.
    NiRenderer* self = this;
    g_pkRenderer.compare_exchange_strong(self, nullptr);
}

NiRenderer* NiRenderer::GetRenderer() {
    return g_pkRenderer.load();
}

// --- frames ---------------------------------------------------------------------------

bool NiRenderer::BeginFrame() {
    // DoBeginFrame stands last in the condition, so it runs only when both states are outside. If
    // it fails, the state is unchanged and the call can be repeated. EndFrame and DisplayFrame
    // follow the same pattern.
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME ||
        m_eSecondFrameState != FRAMESTATE_OUTSIDE_FRAME || !DoBeginFrame()) {
        return false;
    }
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool NiRenderer::EndFrame() {
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME ||
        m_eSecondFrameState != FRAMESTATE_OUTSIDE_FRAME || !DoEndFrame()) {
        return false;
    }
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool NiRenderer::DisplayFrame() {
    if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY ||
        m_eSecondFrameState != FRAMESTATE_OUTSIDE_FRAME || !DoDisplayFrame()) {
        return false;
    }
    // The ID moves only after DoDisplayFrame succeeds, so frames that were begun but not displayed
    // do not count. Being unsigned, it wraps to 0 after its largest value.
    ++m_uiFrameID;
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    return true;
}

void NiRenderer::LockRenderer() {
    m_kRendererLock.Lock();
    // The count is 1 only for the outermost acquisition, so nested calls by the same thread skip
    // the hook.
    if (m_kRendererLock.GetLockCount() == 1) {
        DoLockRenderer();
    }
}

void NiRenderer::UnlockRenderer() {
    // The hook runs before the last Unlock, while other threads are still kept out. The caller
    // must already hold the lock, because the count is read without taking it.
    if (m_kRendererLock.GetLockCount() == 1) {
        DoUnlockRenderer();
    }
    m_kRendererLock.Unlock();
}

bool NiRenderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, std::uint32_t clearFlags) {
    if (!InsideFrame() || m_bRenderTargetGroupActive || !group) {
        return false;
    }
    // On success the lock stays held until EndUsingRenderTargetGroup releases it. A refusal has to
    // release it here, since no group becomes active and the matching end call would return early.
    LockRenderer();
    if (!DoBeginUsingRenderTargetGroup(group, clearFlags)) {
        UnlockRenderer();
        return false;
    }
    m_bRenderTargetGroupActive = true;
    return true;
}

bool NiRenderer::EndUsingRenderTargetGroup() {
    // When the implementation refuses, the group stays active and the lock stays held, so the call
    // can be repeated. It has to come before EndFrame, which leaves the inside state tested here.
    if (!InsideFrame() || !m_bRenderTargetGroupActive || !DoEndUsingRenderTargetGroup()) {
        return false;
    }
    m_bRenderTargetGroupActive = false;
    UnlockRenderer();
    return true;
}

bool NiRenderer::IsRenderTargetGroupActive(bool expected) const {
    return InsideFrame() && m_bRenderTargetGroupActive == expected;
}

bool NiRenderer::ClearBuffer(const NiRect<float>* rect, std::uint32_t clearFlags) {
    if (!IsRenderTargetGroupActive(true)) {
        return false;
    }
    DoClearBuffer(rect, clearFlags);
    return true;
}

bool NiRenderer::WindowPointToNormalized(float x, float y, float& u, float& v) const {
    const NiRenderTargetGroup* group = GetCurrentRenderTargetGroup();
    if (!group) {
        return false;
    }
    const std::uint32_t width = group->GetWidth(0);
    const std::uint32_t height = group->GetHeight(0);
    if (width == 0 || height == 0) {
        return false;
    }
    u = x / static_cast<float>(width);
    // Window y grows downward, so it is flipped: in an 800x600 buffer the point (200, 150) gives u
    // = 0.25 and v = 0.75. Points outside the buffer are not clamped and give values outside 0..1.
    v = 1.0f - y / static_cast<float>(height);
    return true;
}

void NiRenderer::SetAccumulator(NiAccumulator* accumulator) { m_spAccumulator = accumulator; }

bool NiRenderer::SetViewCamera(const NiCamera* camera) {
    // A null camera gives false before anything is read from it. Otherwise the result is that of
    // SetCameraData, so a camera can be set only while a group is in use.
    return camera && SetCameraData(camera->GetWorldLocation(), camera->GetWorldDirection(),
                                   camera->GetWorldUpVector(), camera->GetWorldRightVector(),
                                   camera->GetViewFrustum(), camera->GetViewPort());
}

// --- drawing --------------------------------------------------------------------------

void NiRenderer::DoBeginBatch(NiPropertyState* properties, NiDynamicEffectState* effects) {
    // These are plain pointers that hold no reference, so both states must stay alive for as long
    // as they are current.
    m_pkCurrProp = properties;
    m_pkCurrEffects = effects;
}

bool NiRenderer::RenderShape(NiTriShape* shape, NiPropertyState* properties,
                             NiDynamicEffectState* effects) {
    // This comes before the check on purpose of order: the states are handed over even when the
    // shape is then not drawn.
    DoBeginBatch(properties, effects);
    if (!InsideFrame() || !m_bRenderTargetGroupActive) {
        return true;
    }
    return DoRenderShape(shape);
}

bool NiRenderer::RenderTristrips(NiTriStrips* strips, NiPropertyState* properties,
                                 NiDynamicEffectState* effects) {
    DoBeginBatch(properties, effects);
    if (!InsideFrame() || !m_bRenderTargetGroupActive) {
        return true;
    }
    return DoRenderTristrips(strips);
}

bool NiRenderer::RenderShape(NiTriShape* shape) {
    // The tests short-circuit to true without calling the implementation; with a group in use the
    // result is the implementation's own.
    return !InsideFrame() || !m_bRenderTargetGroupActive || DoRenderShape(shape);
}

bool NiRenderer::RenderTristrips(NiTriStrips* strips) {
    return !InsideFrame() || !m_bRenderTargetGroupActive || DoRenderTristrips(strips);
}

bool NiRenderer::RenderPoints(NiParticles* particles) {
    return !InsideFrame() || !m_bRenderTargetGroupActive || DoRenderPoints(particles);
}

bool NiRenderer::RenderLines(NiLines* lines) {
    return !InsideFrame() || !m_bRenderTargetGroupActive || DoRenderLines(lines);
}

bool NiRenderer::SetCameraData(const NiPoint3& location, const NiPoint3& direction,
                               const NiPoint3& up, const NiPoint3& right, const NiFrustum& frustum,
                               const NiViewport& port) {
    if (!InsideFrame() || !m_bRenderTargetGroupActive) {
        return false;
    }
    DoSetCameraData(location, direction, up, right, frustum, port);
    return true;
}

bool NiRenderer::SetScreenSpaceCameraData(const NiRect<float>* viewport) {
    if (!InsideFrame() || !m_bRenderTargetGroupActive) {
        return false;
    }
    DoSetScreenSpaceCameraData(viewport);
    return true;
}

bool NiRenderer::RenderScreenTexture(NiScreenTexture* screenTexture) {
    if (!IsRenderTargetGroupActive(true)) {
        return false;
    }
    DoRenderScreenTexture(screenTexture);
    return true;
}

std::unique_ptr<NiPixelFormat>
NiRenderer::FindClosestDepthStencilFormat(const NiPixelFormat*, std::uint32_t, std::uint32_t) {
    return nullptr;
}

std::unique_ptr<NiPixelFormat>
NiRenderer::FindClosestDepthStencilFormat(const NiPixelFormat* colourFormat) {
    // The call is virtual, so an implementation that overrides the three-argument form also
    // changes what this one returns.
    return FindClosestDepthStencilFormat(colourFormat, 32, 8);
}

// --- drops ----------------------------------------------------------------------------

void NiRenderer::ReleaseGeometryData(NiGeometryData* data) {
    // The pointer is loaded once and tested, so an object destroyed when no renderer is registered
    // simply skips the purge. The five functions below work the same way.
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeGeometryData(data);
    }
}

void NiRenderer::ReleaseMaterialData(NiMaterialProperty* material) {
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeMaterial(material);
    }
}

void NiRenderer::ReleaseEffectData(NiDynamicEffect* effect) {
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeEffect(effect);
    }
}

void NiRenderer::ReleaseScreenTextureData(NiScreenTexture* screenTexture) {
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeScreenTextureRendererData(screenTexture);
    }
}

void NiRenderer::ReleaseSkinPartitionData(NiSkinPartition* partition) {
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeSkinPartitionRendererData(partition);
    }
}

void NiRenderer::ReleaseSkinInstanceData(NiSkinInstance* skin) {
    if (NiRenderer* renderer = GetRenderer()) {
        renderer->PurgeSkinInstanceRendererData(skin);
    }
}

void NiRenderer::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRenderer"));
}

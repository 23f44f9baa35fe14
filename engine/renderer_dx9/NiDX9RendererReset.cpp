/*
 * Carries the renderer through device loss and changes of presentation parameters.
 * LostDeviceRestore and Recreate both lead to ResetDevice, which takes its parameters from the
 * default render target group's buffer data, releases what would block the reset, resets the
 * device and rebuilds. Three texture maps link the two halves: the creation methods enter
 * textures, the reset empties their data but keeps the keys, and the same creation methods then
 * run again from those keys. Registered callbacks are called on both sides of the reset, and a
 * failing one makes the reset count as failed.
 */
#include "engine/core/NiRenderedTexture.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer_dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9RendererStates.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiRenderedCubeMap.h"

#include <unordered_set>
#include <vector>

namespace {

// Goes from the general buffer data to the DX9 base by C++ cast, then to the wanted class by the
// engine's own type check. A null result means the buffer is of another kind, and callers use that
// to pick out the groups they handle.
template <class To> To* ResetDataAs(Ni2DBuffer::RendererData* data) {
    return NiDynamicCast<To>(dynamic_cast<NiDX92DBufferData*>(data));
}

// The listed textures, taken before their data goes (dropping data unlists it).
std::vector<NiTexture*> KeysOf(const NiTPointerMap<NiTexture*, NiTexture::RendererData*>& map) {
    // The result holds plain pointers that keep no texture alive, so it suits only immediate use.
    std::vector<NiTexture*> keys;
    for (auto pos = map.GetFirstPos(); pos;) {
        NiTexture* texture = nullptr;
        NiTexture::RendererData* data = nullptr;
        map.GetNext(pos, texture, data);
        keys.push_back(texture);
    }
    return keys;
}

// A texture deleted while its data was purged (a reset that failed) left no data behind
// to unlist it: such entries are dropped before a reset touches the textures.
void ForgetDeadTextures(NiTPointerMap<NiTexture*, NiTexture::RendererData*>& map) {
    // Addresses are only compared, never followed, because an entry may point to a deleted
    // texture. With A and B in the map and only A in the global list, B is removed.
    std::unordered_set<const NiTexture*> live;
    {
        // The lock covers just the walk over the global list and is released before the map is
        // edited.
        RecursiveLockGuard guard(NiTexture::GetListLock());
        for (NiTexture* texture = NiTexture::GetListHead(); texture;
             texture = texture->GetListNext()) {
            live.insert(texture);
        }
    }
    for (NiTexture* texture : KeysOf(map)) {
        if (!live.count(texture)) {
            map.RemoveAt(texture);
        }
    }
}

} // namespace

// --- texture data rebuilt after resets
// ------------------------------------------------------------

bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* texture) {
    if (!texture) {
        return false;
    }
    // A texture that already has data counts as success, and its map entry stays as it is.
    if (texture->GetRendererData()) {
        return true;
    }
    NiDX9RenderedTextureData* data = NiDX9RenderedTextureData::Create(texture, this);
    if (!data) {
        return false;
    }
    // The map entry is what makes ResetDevice purge this texture and build it again. On a failed
    // creation no entry is written, so one left by an earlier reset survives.
    m_kRenderedTextures.SetAt(texture, data);
    return true;
}

// Follows the same contract as the rendered texture version, with a map of its own so that the
// rebuild can cast each key to the right class.
bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* texture) {
    if (!texture) {
        return false;
    }
    if (texture->GetRendererData()) {
        return true;
    }
    NiDX9RenderedCubeMapData* data = NiDX9RenderedCubeMapData::Create(texture, this);
    if (!data) {
        return false;
    }
    m_kRenderedCubeMaps.SetAt(texture, data);
    return true;
}

// Same contract again: null fails, existing data succeeds, and only new data is entered in the
// map.
bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture* texture) {
    if (!texture) {
        return false;
    }
    if (texture->GetRendererData()) {
        return true;
    }
    NiDX9DynamicTextureData* data = NiDX9DynamicTextureData::Create(texture);
    if (!data) {
        return false;
    }
    m_kDynamicTextures.SetAt(texture, data);
    return true;
}

// Takes the texture out of the map as well as dropping its data, so a later reset does not rebuild
// it.
void NiDX9Renderer::RemoveRenderedTextureData(NiTexture* texture) {
    if (texture) {
        m_kRenderedTextures.RemoveAt(texture);
        texture->SetRendererData(nullptr);
    }
}

void NiDX9Renderer::RemoveRenderedCubeMapData(NiTexture* texture) {
    if (texture) {
        m_kRenderedCubeMaps.RemoveAt(texture);
        texture->SetRendererData(nullptr);
    }
}

void NiDX9Renderer::RemoveDynamicTextureData(NiTexture* texture) {
    if (texture) {
        m_kDynamicTextures.RemoveAt(texture);
        texture->SetRendererData(nullptr);
    }
}

// --- callbacks ----------------------------------------------------------------------------------

std::uint32_t NiDX9Renderer::AddResetNotificationFunc(ResetNotifyFunction function, void* data) {
    // Function and user data sit in two arrays under one index, which every loop over the
    // callbacks relies on.
    const std::uint32_t index = m_kResetNotifyFuncs.Add(function);
    m_kResetNotifyFuncData.SetAt(index, data);
    return index;
}

// Clears the slot instead of closing the gap, so the indices handed out for other callbacks stay
// valid; the loops skip null functions. Only the first match goes, so a function added twice has
// to be removed twice.
bool NiDX9Renderer::RemoveResetNotificationFunc(ResetNotifyFunction function) {
    for (std::uint32_t i = 0; i < m_kResetNotifyFuncs.GetSize(); ++i) {
        if (m_kResetNotifyFuncs.GetAt(i) == function) {
            m_kResetNotifyFuncs.SetAt(i, nullptr);
            m_kResetNotifyFuncData.SetAt(i, nullptr);
            return true;
        }
    }
    return false;
}

std::uint32_t NiDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotifyFunction function,
                                                           void* data) {
    // Pairs function and data by index in the same way as the reset callbacks.
    const std::uint32_t index = m_kLostDeviceNotifyFuncs.Add(function);
    m_kLostDeviceNotifyFuncData.SetAt(index, data);
    return index;
}

// Empties the first matching slot and keeps the array length, for the same reason as with the
// reset callbacks.
bool NiDX9Renderer::RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunction function) {
    for (std::uint32_t i = 0; i < m_kLostDeviceNotifyFuncs.GetSize(); ++i) {
        if (m_kLostDeviceNotifyFuncs.GetAt(i) == function) {
            m_kLostDeviceNotifyFuncs.SetAt(i, nullptr);
            m_kLostDeviceNotifyFuncData.SetAt(i, nullptr);
            return true;
        }
    }
    return false;
}

// --- loss and reset ----------------------------------------------------------------------------

bool NiDX9Renderer::LostDeviceRestore() {
    // Direct3D reports D3DERR_DEVICELOST while the device cannot be reset yet, and
    // D3DERR_DEVICENOTRESET once a reset may be tried. Only the second state leads to ResetDevice.
    const HRESULT level = m_pkD3DDevice9->TestCooperativeLevel();
    if (level == D3DERR_DEVICENOTRESET) {
        const bool reset = ResetDevice();
        // After a failed reset the flag stays set, and the next call can try again.
        m_bDeviceLost = reset ? 0 : 1;
        return reset;
    }
    if (level == D3DERR_DEVICELOST) {
        // The flag limits the notifications to the first call that sees the loss; repeated polling
        // while the device is away returns at once.
        if (m_bDeviceLost) {
            return false;
        }
        m_bDeviceLost = 1;
        for (std::uint32_t i = 0; i < m_kLostDeviceNotifyFuncs.GetSize(); ++i) {
            LostDeviceNotifyFunction function = m_kLostDeviceNotifyFuncs.GetAt(i);
            // The first callback to fail keeps the later ones from being called. The result is
            // false either way, since the device is still lost.
            if (function && !function(m_kLostDeviceNotifyFuncData.GetAt(i))) {
                NiDX9Trace("NiDX9Renderer::LostDeviceRestore> Lost device notification "
                           "function failed\n");
                break;
            }
        }
        return false;
    }
    return true;
}

// Returns 2 when the device runs with the new parameters, 1 when they failed but the old ones were
// recovered, and 0 when neither worked or the request was refused before a reset.
std::uint32_t NiDX9Renderer::Recreate(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t useFlags, HWND deviceWindow,
                                      std::uint32_t frameBufferFormat,
                                      std::uint32_t depthStencilFormat,
                                      std::uint32_t presentationInterval, std::uint32_t swapEffect,
                                      std::uint32_t frameBufferMode, std::uint32_t backBufferCount,
                                      std::uint32_t refreshRate) {
    auto* onscreen = m_spDefaultRenderTargetGroup
                         ? ResetDataAs<NiDX9ImplicitBufferData>(
                               m_spDefaultRenderTargetGroup->GetBufferRendererData(0))
                         : nullptr;
    if (!onscreen) {
        return 0;
    }
    // A reference into the default group's buffer data, so the new values are written exactly
    // where ResetDevice reads them. The copy below is the only record of the old ones.
    D3DPRESENT_PARAMETERS& parameters = onscreen->GetPresentParams();
    const D3DPRESENT_PARAMETERS saved = parameters;
    if (!InitializePresentParams(deviceWindow, width, height, useFlags, frameBufferMode,
                                 frameBufferFormat, depthStencilFormat, backBufferCount, swapEffect,
                                 refreshRate, presentationInterval, parameters)) {
        // InitializePresentParams can fail after it has filled the structure, so the old values
        // are put back before leaving.
        parameters = saved;
        return 0;
    }
    if (ResetDevice()) {
        return 2;
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Could not reset device to desired parameters - trying "
               "to recover original values\n");
    // The data may have been replaced by the reset's rebuild: look it up again.
    onscreen = ResetDataAs<NiDX9ImplicitBufferData>(
        m_spDefaultRenderTargetGroup->GetBufferRendererData(0));
    if (!onscreen) {
        return 0;
    }
    // The second attempt runs the whole reset sequence again, callbacks included, with the old
    // parameters.
    onscreen->GetPresentParams() = saved;
    if (ResetDevice()) {
        return 1;
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Could not recover original presentation parameters\n");
    return 0;
}

// Direct3D 9 refuses a reset while default-pool resources exist, so all releasing comes before the
// Reset call and all rebuilding after it. A false result can come from either side of that call.
// Textures purged by then keep their map entries with null data, and a later successful run
// rebuilds them.
bool NiDX9Renderer::ResetDevice() {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    NiDX9RendererBeforeResetStates(this);
    // 1. What refers to the default pool lets go of it.
    if (m_spIBManager) {
        m_spIBManager->ReleaseTempBuffers();
    }
    if (m_spVBManager) {
        m_spVBManager->ReleaseCachedBuffers();
    }
    // Starts at 1 because Direct3D 9 does not allow render target 0 to be set to null.
    for (std::uint32_t i = 1; i < NiDX92DBufferData::MAX_RENDER_TARGETS; ++i) {
        NiDX92DBufferData::UnbindRenderTarget(device, i);
    }
    // 2. The window groups' back and depth buffers.
    for (auto pos = m_kOnscreenRenderTargetGroups.GetFirstPos(); pos;) {
        HWND window = nullptr;
        NiRenderTargetGroupPtr group;
        m_kOnscreenRenderTargetGroups.GetNext(pos, window, group);
        if (!group) {
            continue;
        }
        // Shutdown lets go of the surfaces but the data object stays in its group, where step 7
        // finds it and calls Recreate.
        if (auto* data = ResetDataAs<NiDX9OnscreenBufferData>(group->GetBufferRendererData(0))) {
            data->Shutdown();
        }
        if (auto* depth = ResetDataAs<NiDX9DepthStencilBufferData>(
                group->GetDepthStencilBufferRendererData())) {
            depth->Shutdown();
        }
    }
    // 3. Default-pool textures: purged, their map entries kept for the rebuild.
    ForgetDeadTextures(m_kRenderedTextures);
    ForgetDeadTextures(m_kRenderedCubeMaps);
    ForgetDeadTextures(m_kDynamicTextures);
    // Walks a copy of the keys, because purging a texture removes it from the map being read.
    for (NiTexture* texture : KeysOf(m_kRenderedTextures)) {
        PurgeTexture(texture);
        // Puts the key back with null data; without it the rebuild in step 9 would not know about
        // this texture.
        m_kRenderedTextures.SetAt(texture, nullptr);
    }
    for (NiTexture* texture : KeysOf(m_kRenderedCubeMaps)) {
        PurgeTexture(texture);
        m_kRenderedCubeMaps.SetAt(texture, nullptr);
    }
    for (NiTexture* texture : KeysOf(m_kDynamicTextures)) {
        // Dynamic textures do not need the buffer handling in PurgeTexture, which covers rendered
        // textures and cube maps, so their data is dropped directly.
        texture->SetRendererData(nullptr);
        m_kDynamicTextures.SetAt(texture, nullptr);
    }
    // 4. The game's depth/stencil buffers; shaders with device objects of their own.
    NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
    // Iterates over a copy so that a shader that changes the list during the call cannot
    // invalidate the loop.
    for (NiD3DShaderInterface* shader : std::vector<NiD3DShaderInterface*>(m_kD3DShaders)) {
        shader->OnDeviceLost();
    }
    // The dynamic vertex buffers live in the default pool.
    if (m_pkDynamicGroup) {
        m_pkDynamicGroup->Purge();
    }
    // 5. Callbacks before the reset.
    for (std::uint32_t i = 0; i < m_kResetNotifyFuncs.GetSize(); ++i) {
        ResetNotifyFunction function = m_kResetNotifyFuncs.GetAt(i);
        // True tells the callback that the reset is still to come. A failure here leaves before
        // Reset is called, with the resources above already released.
        if (function && !function(true, m_kResetNotifyFuncData.GetAt(i))) {
            NiDX9Trace("NiDX9Renderer::Recreate> Reset notification function failed before "
                       "device reset - FAILING\n");
            return false;
        }
    }
    // 6. The reset itself, with the default group's presentation parameters.
    auto* onscreen = m_spDefaultRenderTargetGroup
                         ? ResetDataAs<NiDX9ImplicitBufferData>(
                               m_spDefaultRenderTargetGroup->GetBufferRendererData(0))
                         : nullptr;
    if (!onscreen || Failed(device->Reset(&onscreen->GetPresentParams()))) {
        return false;
    }
    // Copied after the reset because Direct3D may write the back buffer size and count it settled
    // on into the structure.
    m_kPresentParams = onscreen->GetPresentParams();
    // 7. The window groups take their surfaces again.
    ++m_uiResetCounter;
    for (auto pos = m_kOnscreenRenderTargetGroups.GetFirstPos(); pos;) {
        HWND window = nullptr;
        NiRenderTargetGroupPtr group;
        m_kOnscreenRenderTargetGroups.GetNext(pos, window, group);
        if (!group) {
            continue;
        }
        // Counterpart of the Shutdown calls in step 2; surfaces can only be fetched again once the
        // device has been reset.
        if (auto* data = ResetDataAs<NiDX9OnscreenBufferData>(group->GetBufferRendererData(0))) {
            data->Recreate(device);
        }
        if (auto* depth = ResetDataAs<NiDX9DepthStencilBufferData>(
                group->GetDepthStencilBufferRendererData())) {
            depth->Recreate(device);
        }
    }
    // The on-screen group follows the current group when that is on screen; a current
    // off-screen group leaves the default group on screen.
    m_spCurrOnscreenRenderTargetGroup =
        (m_spCurrRenderTargetGroup &&
         ResetDataAs<NiDX9OnscreenBufferData>(m_spCurrRenderTargetGroup->GetBufferRendererData(0)))
            ? m_spCurrRenderTargetGroup.Get()
            : m_spDefaultRenderTargetGroup.Get();
    // 8. Texture formats and default images.
    if (!InitializeTextureDefaults()) {
        NiDX9Trace("NiDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    // 9. Default-pool textures rebuild their data (the texture manager's data objects
    // re-enter them in their lists).
    for (NiTexture* texture : KeysOf(m_kRenderedTextures)) {
        if (auto* rendered = NiDynamicCast<NiRenderedTexture>(texture)) {
            // The result is not checked: a texture that fails keeps its null entry and gets
            // another attempt at the next reset, while the others go on.
            CreateRenderedTextureRendererData(rendered);
        }
    }
    for (NiTexture* texture : KeysOf(m_kRenderedCubeMaps)) {
        if (auto* cube = NiDynamicCast<NiRenderedCubeMap>(texture)) {
            CreateRenderedCubeMapRendererData(cube);
        }
    }
    for (NiTexture* texture : KeysOf(m_kDynamicTextures)) {
        if (auto* dynamic = NiDynamicCast<NiDynamicTexture>(texture)) {
            CreateDynamicTextureRendererData(dynamic);
        }
    }
    // 10. The game's depth/stencil buffers.
    NiDX9AdditionalDepthStencilBufferData::RecreateAll(device);
    // Shaders hear of the reset after the textures and depth buffers have had their rebuild, again
    // from a copy of the list.
    for (NiD3DShaderInterface* shader : std::vector<NiD3DShaderInterface*>(m_kD3DShaders)) {
        shader->OnDeviceReset();
    }
    NiDX9RendererAfterResetStates(this);
    // 11. Callbacks after the reset.
    for (std::uint32_t i = 0; i < m_kResetNotifyFuncs.GetSize(); ++i) {
        ResetNotifyFunction function = m_kResetNotifyFuncs.GetAt(i);
        // False marks the call after the reset. A failure counts as a failed reset although the
        // device was reset: Recreate then goes back to the old parameters, and LostDeviceRestore
        // keeps the device marked as lost.
        if (function && !function(false, m_kResetNotifyFuncData.GetAt(i))) {
            NiDX9Trace("NiDX9Renderer::Recreate> Reset notification function failed after "
                       "device reset - FAILING\n");
            return false;
        }
    }
    return true;
}

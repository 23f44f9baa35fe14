/*
 * Runs the frame cycle on the Direct3D 9 device: opening and closing the scene, binding and
 * clearing render-target groups, and presenting the result. A frame goes through DoBeginFrame,
 * then pairs of DoBeginUsingRenderTargetGroup and DoEndUsingRenderTargetGroup, then DoEndFrame and
 * DoDisplayFrame. Ending a group queues its displayable buffers in m_kBuffersToDisplay, which
 * DoDisplayFrame empties. While m_bDeviceLost is set, the steps after DoBeginFrame leave the
 * device alone yet report success, so callers carry on until a later DoBeginFrame restores it.
 * ValidateRenderTargetGroup and IsDepthBufferCompatible test combinations of targets without
 * binding them.
 */
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9Globals.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9RendererStates.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <algorithm>

namespace {

// The buffer data of a kind (through the engine's type records), or null.
template <class To> To* FrameDataAs(Ni2DBuffer::RendererData* data) {
    // Two casts are chained: the C++ one goes from the general renderer data to this renderer's
    // own class, and the engine's one then narrows that to the kind asked for.
    return NiDynamicCast<To>(dynamic_cast<NiDX92DBufferData*>(data));
}

} // namespace

// --- clear values ---------------------------------------------------------------------------

void NiDX9Renderer::SetBackgroundColor(const NiColorA& color) {
    // Each channel is c x 255 cut toward zero; values outside 0..1 are held to the ends
    // rather than wrapped into another colour.
    auto channel = [](float value) {
        // The clamp must come before the conversion, because casting a negative float to an
        // unsigned integer is undefined. For example 0.5 gives 127.5 and is stored as 127.
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    };
    // Packed as 0xAARRGGBB, the D3DCOLOR layout that Clear takes. Red 1, green 0.5, blue 0 and
    // alpha 1 become 0xFFFF7F00.
    m_uiBackground = (channel(color.a) << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) |
                     channel(color.b);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& color) {
    SetBackgroundColor(NiColorA(color.r, color.g, color.b, 1.0f));
}

void NiDX9Renderer::GetBackgroundColor(NiColorA& color) const {
    // About 1/255, to bring a byte back to 0..1. The trip through SetBackgroundColor is not exact:
    // 0.5 is stored as 127 and comes back as about 0.498.
    constexpr float kScale = 0.003921569f;
    color = NiColorA(static_cast<float>((m_uiBackground >> 16) & 0xFF) * kScale,
                     static_cast<float>((m_uiBackground >> 8) & 0xFF) * kScale,
                     static_cast<float>(m_uiBackground & 0xFF) * kScale,
                     static_cast<float>(m_uiBackground >> 24) * kScale);
}

// --- frames ---------------------------------------------------------------------------------

bool NiDX9Renderer::DoBeginFrame() {
    if (!LostDeviceRestore()) {
        // Every drawing operation skips a lost device.
        return true;
    }
    // Queued geometry is packed before the scene opens, so its buffers are filled by the time the
    // frame's first draw uses them.
    PerformPrecache();
    NiDX9RendererBeginFrameStates(this);
    if (Failed(m_pkD3DDevice9->BeginScene())) {
        return false;
    }
    // Buffers queued by a frame that was not displayed are dropped.
    m_kBuffersToDisplay.RemoveAll();
    return true;
}

bool NiDX9Renderer::DoEndFrame() {
    if (!m_bDeviceLost && Failed(m_pkD3DDevice9->EndScene())) {
        return false;
    }
    // Reached only when the scene was closed without error. PackGeometryBuffer compares this
    // manager's frame count with the number stored in a skin to decide whether skinned vertices
    // are due again.
    if (!m_bDeviceLost && m_spVBManager) {
        m_spVBManager->AdvanceFrame();
    }
    return true;
}

bool NiDX9Renderer::DoDisplayFrame() {
    if (m_bDeviceLost) {
        return true;
    }
    // A failed present shows up as a lost device at the next frame.
    while (!m_kBuffersToDisplay.IsEmpty()) {
        // The local smart pointer holds a reference while the buffer is presented, since the queue
        // has already given up its own.
        NiPointer<NiDX92DBufferData> data = m_kBuffersToDisplay.RemoveHead();
        if (data) {
            data->DisplayFrame();
        }
    }
    return true;
}

void NiDX9Renderer::DoClearBuffer(const NiRect<float>* rect, std::uint32_t clearFlags) {
    NiRenderTargetGroup* group = m_spCurrRenderTargetGroup;
    if (clearFlags == 0 || m_bDeviceLost || !group) {
        return;
    }
    const std::uint32_t width = group->GetWidth(0);
    const std::uint32_t height = group->GetHeight(0);
    D3DRECT clear{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    if (rect) {
        // Fractions of the target with y upward; each end cut toward zero.
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        // On an 800 x 600 target, left 0.25, right 0.75, top 0.5 and bottom 0 give x from 200 to
        // 600 and y from 300 to 600. The flip is needed because Direct3D counts rows downward.
        clear.x1 = static_cast<std::int32_t>(rect->m_left * w);
        clear.y1 = static_cast<std::int32_t>((1.0f - rect->m_top) * h);
        clear.x2 = static_cast<std::int32_t>(rect->m_right * w);
        clear.y2 = static_cast<std::int32_t>((1.0f - rect->m_bottom) * h);
    }
    // In clearFlags, 1 asks for colour, 2 for stencil and 4 for depth. The last two are passed on
    // only if the bound buffer has such bits, because Direct3D 9 fails the entire Clear, colour
    // included, when asked for a depth or stencil plane that is not there.
    std::uint32_t flags = (clearFlags & 1) ? D3DCLEAR_TARGET : 0;
    if (auto* depth =
            FrameDataAs<NiDX9DepthStencilBufferData>(group->GetDepthStencilBufferRendererData())) {
        if ((clearFlags & 4) && depth->HasDepthBits()) {
            flags |= D3DCLEAR_ZBUFFER;
        }
        if ((clearFlags & 2) && depth->HasStencilBits()) {
            flags |= D3DCLEAR_STENCIL;
        }
    }
    m_kClearViewport.Width = width;
    m_kClearViewport.Height = height;
    // Clear is clipped to the current viewport, so a viewport of the full target size is set
    // first. It stays in force after this call.
    m_pkD3DDevice9->SetViewport(&m_kClearViewport);
    m_pkD3DDevice9->Clear(1, &clear, flags, m_uiBackground, m_fZClear, m_uiStencilClear);
}

// --- render-target groups ---------------------------------------------------------------------

bool NiDX9Renderer::BindRenderTargetGroup(NiRenderTargetGroup* group, const char*& failure) {
    // Buffer i goes to device slot i. The first failure ends the loop with the earlier slots
    // already bound, so the caller has to put the old targets back.
    for (std::uint32_t i = 0; i < group->GetBufferCount(); ++i) {
        auto* data = FrameDataAs<NiDX92DBufferData>(group->GetBufferRendererData(i));
        if (data && !data->SetRenderTarget(m_pkD3DDevice9, i)) {
            failure = "Setting an output target failed. Resetting to previous target.";
            return false;
        }
    }
    // A group without a depth buffer needs the old one unbound explicitly, or drawing would go on
    // using the previous group's depth surface.
    if (auto* depth =
            FrameDataAs<NiDX9DepthStencilBufferData>(group->GetDepthStencilBufferRendererData())) {
        if (!depth->SetDepthTarget(m_pkD3DDevice9)) {
            failure = "Setting the depth/stencil buffer failed. Resetting to previous target.";
            return false;
        }
    } else if (!NiDX92DBufferData::UnbindDepthTarget(m_pkD3DDevice9)) {
        failure = "Setting the depth/stencil buffer to NULL failed. Resetting to previous target.";
        return false;
    }
    return true;
}

bool NiDX9Renderer::DoBeginUsingRenderTargetGroup(NiRenderTargetGroup* group,
                                                  std::uint32_t clearFlags) {
    if (m_bDeviceLost) {
        return true;
    }
    // Slots from 1 upward are emptied first: a group of one buffer that follows a group of three
    // would otherwise still draw into the old slots 1 and 2. Slot 0 is left alone, as Direct3D 9
    // accepts no null target there.
    for (std::uint32_t i = 1; i < NiDX92DBufferData::MAX_RENDER_TARGETS; ++i) {
        NiDX92DBufferData::UnbindRenderTarget(m_pkD3DDevice9, i);
    }
    const char* failure = nullptr;
    if (!BindRenderTargetGroup(group, failure)) {
        // The previous group is begun again (once: should it fail too, it stays as far as
        // it got rather than retrying without end).
        NiRenderTargetGroup* previous = m_spCurrRenderTargetGroup;
        if (previous && previous != group) {
            for (std::uint32_t i = 1; i < NiDX92DBufferData::MAX_RENDER_TARGETS; ++i) {
                NiDX92DBufferData::UnbindRenderTarget(m_pkD3DDevice9, i);
            }
            const char* ignored = nullptr;
            // m_spCurrRenderTargetGroup has not been changed yet, so this clear takes its size and
            // depth bits from the previous group.
            if (BindRenderTargetGroup(previous, ignored)) {
                DoClearBuffer(nullptr, clearFlags);
            }
        }
        NiDX9Trace("NiDX9Renderer::BeginUsingRenderTargetGroup> Failed - %s", failure);
        return false;
    }
    // Set before DoClearBuffer runs, because that method reads the group from this member.
    m_spCurrRenderTargetGroup = group;
    if (FrameDataAs<NiDX9OnscreenBufferData>(group->GetBufferRendererData(0))) {
        m_spCurrOnscreenRenderTargetGroup = group;
    }
    DoClearBuffer(nullptr, clearFlags);
    return true;
}

bool NiDX9Renderer::DoEndUsingRenderTargetGroup() {
    NiRenderTargetGroup* group = m_spCurrRenderTargetGroup;
    for (std::uint32_t i = 0; group && i < group->GetBufferCount(); ++i) {
        auto* data = FrameDataAs<NiDX92DBufferData>(group->GetBufferRendererData(i));
        if (data && data->CanDisplayFrame()) {
            const NiPointer<NiDX92DBufferData> entry = data;
            // A buffer may be drawn to in several begin and end pairs of one frame; the search
            // keeps it from being queued, and so presented, twice.
            if (!m_kBuffersToDisplay.FindPos(entry)) {
                m_kBuffersToDisplay.AddTail(entry);
            }
        }
    }
    return true;
}

bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup* group) {
    if (!group || group->GetBufferCount() > GetMaxBuffersPerRenderTargetGroup()) {
        return false;
    }
    for (std::uint32_t i = 0; i < group->GetBufferCount(); ++i) {
        auto* data = FrameDataAs<NiDX92DBufferData>(group->GetBufferRendererData(i));
        if (!data || !data->GetSurface()) {
            return false;
        }
        const NiPixelFormat* format = data->GetPixelFormat();
        // Compares buffer i with those before it, whose data and surfaces passed the checks in
        // earlier rounds of the outer loop, so the pointers need no test here. A group of one
        // buffer never enters this loop and may therefore be multisampled.
        for (std::uint32_t j = 0; j < i; ++j) {
            auto* earlier = FrameDataAs<NiDX92DBufferData>(group->GetBufferRendererData(j));
            D3DSURFACE_DESC desc{};
            if (Failed(earlier->GetSurface()->GetDesc(&desc)) ||
                desc.MultiSampleType != D3DMULTISAMPLE_NONE || desc.Width != group->GetWidth(i) ||
                desc.Height != group->GetHeight(i)) {
                return false;
            }
            // Without support for independent bit depths, a 32-bit target next to a 16-bit one is
            // refused.
            if (!m_bIndependentBitDepths &&
                (!format || GetBitDepthOfFormatValue(desc.Format) !=
                                static_cast<std::int32_t>(format->GetBitsPerPixel()))) {
                return false;
            }
        }
    }
    auto* depth =
        FrameDataAs<NiDX9DepthStencilBufferData>(group->GetDepthStencilBufferRendererData());
    // Having no depth buffer is acceptable; having one without a surface is not.
    return !depth || depth->GetSurface();
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthBuffer) {
    // The depth buffer may be larger than the colour buffer, but not smaller in either direction.
    if (!buffer || !depthBuffer || buffer->GetWidth() > depthBuffer->GetWidth() ||
        buffer->GetHeight() > depthBuffer->GetHeight()) {
        return false;
    }
    auto* colour = FrameDataAs<NiDX92DBufferData>(buffer->GetRendererData());
    auto* depth = FrameDataAs<NiDX92DBufferData>(depthBuffer->GetRendererData());
    D3DSURFACE_DESC colourDesc{};
    D3DSURFACE_DESC depthDesc{};
    if (!colour || !depth || !colour->GetSurface() || !depth->GetSurface() ||
        Failed(colour->GetSurface()->GetDesc(&colourDesc)) ||
        Failed(depth->GetSurface()->GetDesc(&depthDesc)) ||
        colourDesc.MultiSampleType != depthDesc.MultiSampleType ||
        colourDesc.MultiSampleQuality != depthDesc.MultiSampleQuality) {
        return false;
    }
    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    // Equal size and multisampling are not enough: the driver also has to accept this pair of
    // formats under the adapter's display format.
    return d3d && Succeeded(d3d->CheckDepthStencilMatch(m_uiAdapter, m_eDevType, m_eAdapterFormat,
                                                        colourDesc.Format, depthDesc.Format));
}

bool NiDX9Renderer::CreateDepthStencilRendererData(Ni2DBuffer* buffer,
                                                   const NiPixelFormat* format) {
    if (!buffer || !format || !IsKindOf(NiGetRTTI(NiDepthStencilBuffer), buffer)) {
        return false;
    }
    return NiDX9AdditionalDepthStencilBufferData::Create(
               m_pkD3DDevice9, static_cast<NiDepthStencilBuffer*>(buffer), format) != nullptr;
}

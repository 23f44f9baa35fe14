// Screen shots and surface-to-surface copies.

#include "engine/core/NiPixelData.h"
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads pixels of an on-screen target into a new pixel data object, and copies between 2D buffers
// on the device with StretchRect. TakeScreenShot, FastCopy and Copy first refuse to work on a lost
// device, then go through BufferData to reach the Direct3D surface. BufferData gives null for a
// null buffer and for renderer data of another type, and the callers treat both as failure.
// Failures come back as null or false, and the two copies also trace the reason once past the
// device test.
NiDX92DBufferData* BufferData(Ni2DBuffer* buffer) {
    return buffer ? dynamic_cast<NiDX92DBufferData*>(buffer->GetRendererData()) : nullptr;
}

// Right and bottom are exclusive, so an 800 by 600 buffer gives 0, 0, 800, 600. The buffer must
// not be null.
RECT WholeBuffer(const Ni2DBuffer* buffer) {
    return RECT{0, 0, static_cast<std::int32_t>(buffer->GetWidth()),
                static_cast<std::int32_t>(buffer->GetHeight())};
}

// Engine rectangles hold left, right, top, bottom.
RECT ToRect(const NiRect<int>& rect) {
    return RECT{rect.m_left, rect.m_top, rect.m_right, rect.m_bottom};
}

// Only 1 and 2 select a filter; 0 and any other value mean no filtering.
D3DTEXTUREFILTERTYPE FilterOf(std::uint32_t filter) {
    switch (filter) {
    case 1:
        return D3DTEXF_POINT;
    case 2:
        return D3DTEXF_LINEAR;
    default:
        return D3DTEXF_NONE;
    }
}

} // namespace

// Reads the first buffer of the current on-screen group, or of the default group if none is set. A
// null rectangle takes the whole buffer. The result is a new object handed to the caller, or null
// on any failure.
NiPixelData* NiDX9Renderer::TakeScreenShot(const NiRect<int>* rect) {
    if (m_bDeviceLost) {
        return nullptr;
    }
    NiRenderTargetGroup* group = m_spCurrOnscreenRenderTargetGroup
                                     ? m_spCurrOnscreenRenderTargetGroup.Get()
                                     : m_spDefaultRenderTargetGroup.Get();
    NiDX92DBufferData* data = group ? BufferData(group->GetBuffer(0)) : nullptr;
    const NiPixelFormat* format = data ? data->GetPixelFormat() : nullptr;
    IDirect3DSurface9* surface = data ? data->GetSurface() : nullptr;
    // Below 8 bits per pixel the whole-byte division further down would give rows of zero bytes.
    if (!surface || !format || format->GetBitsPerPixel() < 8) {
        return nullptr;
    }
    // Sizes are held in 64 bits so that right - left + 1 cannot overflow for extreme rectangles.
    const std::int64_t width = group->GetWidth(0);
    const std::int64_t height = group->GetHeight(0);
    std::int64_t w = width;
    std::int64_t h = height;
    RECT lockRect{};
    const RECT* lock = nullptr;
    if (rect) {
        // A rectangle that starts outside the buffer or is turned inside out has no pixels.
        if (rect->m_left < 0 || rect->m_top < 0 || rect->m_left >= width || rect->m_top >= height ||
            rect->m_right < rect->m_left || rect->m_bottom < rect->m_top) {
            return nullptr;
        }
        // Right and bottom are inclusive here, hence the + 1, and the size is cut at the buffer's
        // edge. On a width of 800, left 790 and right 820 ask for 31 columns and get 10. The lock
        // rectangle then ends at 800, since RECT edges are exclusive.
        w = std::min<std::int64_t>(std::int64_t{rect->m_right} - rect->m_left + 1,
                                   width - rect->m_left);
        h = std::min<std::int64_t>(std::int64_t{rect->m_bottom} - rect->m_top + 1,
                                   height - rect->m_top);
        lockRect = RECT{rect->m_left, rect->m_top, static_cast<std::int32_t>(rect->m_left + w),
                        static_cast<std::int32_t>(rect->m_top + h)};
        lock = &lockRect;
    }
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    D3DLOCKED_RECT locked{};
    if (Failed(surface->LockRect(&locked, lock, D3DLOCK_READONLY)) || !locked.pBits) {
        return nullptr;
    }
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(w) * (format->GetBitsPerPixel() / 8);
    // A pitch shorter than a row would make the copy read past the locked rows. From here on, each
    // way out has to unlock the surface.
    if (locked.Pitch < 0 || static_cast<std::uint32_t>(locked.Pitch) < rowBytes) {
        surface->UnlockRect();
        return nullptr;
    }
    auto* image = new NiPixelData(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                  *format, 1, 1);
    std::uint8_t* target = image->GetPixels(0, 0);
    // The image must have room for all rows before anything is written. If not, the smart pointer
    // takes the new object and releases it on return.
    if (!target || image->GetSizeInBytes(0) < rowBytes * static_cast<std::uint64_t>(h)) {
        surface->UnlockRect();
        NiPixelDataPtr discard = image;
        return nullptr;
    }
    const auto* source = static_cast<const std::uint8_t*>(locked.pBits);
    // Rows are copied one at a time because the surface may pad them: 100 pixels of 32 bits are
    // 400 bytes, while the pitch may be 512. The image's rows are packed without gaps.
    for (std::int64_t row = 0; row < h; ++row) {
        std::memcpy(target + row * rowBytes, source + row * locked.Pitch, rowBytes);
    }
    surface->UnlockRect();
    return image;
}

// Copies without scaling or filtering when a source rectangle is given, and requires both buffers
// to have the same pixel format. Copy has neither restriction.
bool NiDX9Renderer::FastCopy(Ni2DBuffer* source, Ni2DBuffer* destination,
                             const NiRect<int>* sourceRect, std::uint32_t x, std::uint32_t y) {
    if (m_bDeviceLost) {
        return false;
    }
    NiDX92DBufferData* from = BufferData(source);
    NiDX92DBufferData* to = BufferData(destination);
    if (!from || !to) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed - %s", "No RendererData found");
        return false;
    }
    const NiPixelFormat* fromFormat = from->GetPixelFormat();
    const NiPixelFormat* toFormat = to->GetPixelFormat();
    if (!fromFormat || !toFormat || *fromFormat != *toFormat) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed - %s", "Pixel formats do not match");
        return false;
    }
    if (!from->GetSurface() || !to->GetSurface()) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed - %s", "NULL Surface found");
        return false;
    }
    HRESULT result = D3D_OK;
    if (sourceRect) {
        // The destination keeps the source rectangle's size.
        const RECT from_ = ToRect(*sourceRect);
        // The corner moves to x, y and the size is kept: a source of 10 to 50 across and 20 to 40
        // down, placed at 100, 5, fills 100 to 140 and 5 to 25.
        const RECT to_{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                       static_cast<std::int32_t>(x + (from_.right - from_.left)),
                       static_cast<std::int32_t>(y + (from_.bottom - from_.top))};
        result = m_pkD3DDevice9->StretchRect(from->GetSurface(), &from_, to->GetSurface(), &to_,
                                             D3DTEXF_NONE);
    } else {
        // Null rectangles stand for the whole of each surface, so x and y have no effect here.
        result = m_pkD3DDevice9->StretchRect(from->GetSurface(), nullptr, to->GetSurface(), nullptr,
                                             D3DTEXF_NONE);
    }
    if (Failed(result)) {
        NiDX9Trace("NiDX9Renderer::FastCopy> Failed StretchRect - %s", GetD3DErrorName(result));
        return false;
    }
    return true;
}

// The two rectangles may differ in size, in which case StretchRect scales using the chosen filter.
// Formats are not compared beforehand; a pair that the device refuses shows up as a failed result.
bool NiDX9Renderer::Copy(Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                         const NiRect<int>* destinationRect, std::uint32_t filter) {
    if (m_bDeviceLost) {
        return false;
    }
    NiDX92DBufferData* from = BufferData(source);
    NiDX92DBufferData* to = BufferData(destination);
    if (!from || !to) {
        NiDX9Trace("NiDX9Renderer::Copy> Failed - %s", "No RendererData found");
        return false;
    }
    if (!from->GetSurface() || !to->GetSurface()) {
        NiDX9Trace("NiDX9Renderer::Copy> Failed - %s", "NULL Surface found");
        return false;
    }
    // A missing rectangle is replaced by the full buffer, separately for each side. WholeBuffer
    // can read both buffers here because the BufferData tests have already ruled out null.
    const RECT from_ = sourceRect ? ToRect(*sourceRect) : WholeBuffer(source);
    const RECT to_ = destinationRect ? ToRect(*destinationRect) : WholeBuffer(destination);
    const HRESULT result = m_pkD3DDevice9->StretchRect(from->GetSurface(), &from_, to->GetSurface(),
                                                       &to_, FilterOf(filter));
    if (Failed(result)) {
        NiDX9Trace("NiDX9Renderer::Copy> Failed StretchRect - %s", GetD3DErrorName(result));
        return false;
    }
    return true;
}

/*
 * Implements resource creation, surface copies, stored state, draw calls and shaders for a device
 * that never rasterises: arguments are checked, values needed later are stored, and the outcome
 * goes to Record. Two-dimensional textures, cube textures, render targets and depth surfaces share
 * CheckResource, which tests a request against the profile. Draw calls depend on the scene flag
 * set by BeginScene and EndScene, and DrawIndexedPrimitive also on the buffer from SetIndices.
 * Copies work directly on the byte storage of NullSurface objects, so a test can read back what
 * was moved.
 */
#include "platform/D3D9NullDeviceImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::null_d3d9 {
namespace {

// Clearing the lowest set bit leaves nothing only for a power of two: 64 & 63 is 0, but 96 & 95 is
// 64. Zero would pass that test and is excluded on its own.
bool NullIsPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Log lines say only whether something was bound, not its address, so they stay the same from run
// to run.
const char* Bound(const void* object) {
    return object ? "object" : "null";
}

// Stores `count` vectors of four from `start` into a growing register file; false for a
// missing source.
bool NullStoreConstants(std::vector<float>& registers, std::uint32_t start, const float* data,
                        std::uint32_t count) {
    // A null source with a count of 0 is accepted and stores nothing.
    if (!data && count != 0) {
        return false;
    }
    // One register is four floats: start 10 with count 2 ends at float 48, so floats 40 to 47 are
    // written.
    const std::size_t end = (static_cast<std::size_t>(start) + count) * 4;
    // The file only grows, so a shorter upload never discards higher registers. Registers skipped
    // over read as 0: in the example above, an empty file gets 40 zero floats ahead of the data.
    if (registers.size() < end) {
        registers.resize(end, 0.0f);
    }
    std::copy(data, data + static_cast<std::size_t>(count) * 4, registers.begin() + start * 4);
    return true;
}

} // namespace

// --- resources ----------------------------------------------------------------------------

HRESULT NullDevice::CheckResource(std::uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT format,
                                  D3DPOOL pool, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t& levels) const {
    // Checks run from size through pool, capabilities and format to the level count. The levels
    // argument is both input and output, and is changed only when the earlier checks have passed.
    const D3DCAPS9& caps = Profile().m_kCaps;
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight) {
        return D3DERR_INVALIDCALL;
    }
    // Direct3D 9 keeps render targets and depth surfaces in the default pool only.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT) {
        return D3DERR_INVALIDCALL;
    }
    // Dynamic textures are an optional capability, so the profile decides whether the usage is
    // allowed.
    if ((usage & D3DUSAGE_DYNAMIC) && (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) == 0) {
        return D3DERR_INVALIDCALL;
    }
    if (type == D3DRTYPE_CUBETEXTURE && (caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) == 0) {
        return D3DERR_INVALIDCALL;
    }
    // The usage picks which profile list applies. Render target is tested first and so wins if
    // both usage bits are set; without either bit the texture list is used.
    const std::vector<D3DFORMAT>& formats =
        (usage & D3DUSAGE_RENDERTARGET)   ? Profile().m_kRenderTargetFormats
        : (usage & D3DUSAGE_DEPTHSTENCIL) ? Profile().m_kDepthFormats
                                          : Profile().m_kTextureFormats;
    if (!Contains(formats, format)) {
        return D3DERR_INVALIDCALL;
    }
    // The conditional bit lifts the power-of-two rule. With the POW2 bit alone 640x480 is refused,
    // while with both bits set it passes this step.
    const bool pow2Only = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
                          (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0;
    if (pow2Only && (!NullIsPowerOfTwo(width) || !NullIsPowerOfTwo(height))) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t full = FullChainLevels(width, height);
    // A count of 0 asks for the full mip chain, and the real number goes back through the
    // reference so the caller can build that many levels.
    if (levels == 0) {
        levels = full;
    }
    // More levels than the chain has are refused: a 256x256 texture reaches 1x1 at its ninth
    // level, so 10 is an error.
    return levels > full ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT NullDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture) {
    // CheckResource may replace a 0 here, so it works on a copy and the log keeps the level count
    // the caller asked for.
    std::uint32_t made = levels;
    HRESULT result = texture
                         ? CheckResource(usage, D3DRTYPE_TEXTURE, format, pool, width, height, made)
                         : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        // Describes the top level only; the texture receives it together with the resolved level
        // count.
        const D3DSURFACE_DESC top{
            format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width, height};
        *texture = new NullTexture(m_spState, top, made);
    }
    return Record(Log(), result, "CreateTexture(%u, %u, %u, 0x%X, %u, %u)", width, height, levels,
                  usage, format, pool);
}

HRESULT NullDevice::CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                      D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture) {
    // The resolved count is kept apart from the requested one, which is what the log prints.
    std::uint32_t made = levels;
    // The edge is passed as both width and height because cube faces are square. The cube type
    // makes CheckResource test the cube map capability as well.
    HRESULT result =
        texture ? CheckResource(usage, D3DRTYPE_CUBETEXTURE, format, pool, edge, edge, made)
                : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        const D3DSURFACE_DESC top{
            format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, edge, edge};
        *texture = new NullCubeTexture(m_spState, top, made);
    }
    return Record(Log(), result, "CreateCubeTexture(%u, %u, 0x%X, %u, %u)", edge, levels, usage,
                  format, pool);
}

HRESULT NullDevice::CreateVolumeTexture(std::uint32_t width, std::uint32_t height,
                                        std::uint32_t depth, std::uint32_t levels,
                                        std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DVolumeTexture9** texture) {
    // Volumes have a depth and their own rules, so they use a separate check instead of
    // CheckResource.
    HRESULT result = texture ? d3d9::CheckVolumeResource(Profile(), usage, format, width, height,
                                                         depth)
                             : D3DERR_INVALIDCALL;
    // Building the levels is a second step that can fail after the check has passed. They are
    // prepared here first, so the texture object is created only from a complete set.
    d3d9::VolumeLevels made;
    if (Succeeded(result)) {
        result = made.Build(D3DVOLUME_DESC{format, D3DRTYPE_VOLUME, usage, pool, width, height,
                                           depth},
                            levels);
    }
    if (Succeeded(result)) {
        *texture = new NullVolumeTexture(m_spState, std::move(made));
    }
    return Record(Log(), result, "CreateVolumeTexture(%u, %u, %u, %u, 0x%X, %u, %u)", width,
                  height, depth, levels, usage, format, pool);
}

HRESULT NullDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       D3DPOOL pool, IDirect3DVertexBuffer9** buffer) {
    // A zero length is refused. Usage, pool and vertex format are not judged here; they go into
    // the buffer's description as given.
    HRESULT result = (!buffer || length == 0) ? D3DERR_INVALIDCALL : D3D_OK;
    if (Succeeded(result)) {
        *buffer = new NullVertexBuffer(m_spState, D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA,
                                                                       D3DRTYPE_VERTEXBUFFER, usage,
                                                                       pool, length, fvf});
    }
    return Record(Log(), result, "CreateVertexBuffer(%u, 0x%X, 0x%X, %u)", length, usage, fvf,
                  pool);
}

HRESULT NullDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DIndexBuffer9** buffer) {
    // Only 16-bit and 32-bit index formats are accepted, and the buffer must not be empty.
    HRESULT result =
        (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
            ? D3DERR_INVALIDCALL
            : D3D_OK;
    if (Succeeded(result)) {
        *buffer = new NullIndexBuffer(
            m_spState, D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    }
    return Record(Log(), result, "CreateIndexBuffer(%u, 0x%X, %u, %u)", length, usage, format,
                  pool);
}

HRESULT NullDevice::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                                       std::int32_t lockable, IDirect3DSurface9** surface) {
    // A plain surface has a single level, and passing 1 instead of 0 keeps CheckResource from
    // expanding it to a full chain.
    std::uint32_t levels = 1;
    HRESULT result = surface ? CheckResource(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format,
                                             D3DPOOL_DEFAULT, width, height, levels)
                             : D3DERR_INVALIDCALL;
    // The multisample type and quality are stored in the description as given, while the lockable
    // argument reaches only the log.
    if (Succeeded(result)) {
        *surface = new NullSurface(
            m_spState, D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET,
                                       D3DPOOL_DEFAULT, multiSample, quality, width, height});
    }
    return Record(Log(), result, "CreateRenderTarget(%u, %u, %u, %u, %u, %d)", width, height,
                  format, multiSample, quality, lockable);
}

HRESULT NullDevice::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height,
                                              D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                              std::uint32_t quality, std::int32_t discard,
                                              IDirect3DSurface9** surface) {
    // One level again, as a depth surface has no mip chain. The pool is fixed to default, which
    // CheckResource demands for this usage.
    std::uint32_t levels = 1;
    HRESULT result = surface ? CheckResource(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format,
                                             D3DPOOL_DEFAULT, width, height, levels)
                             : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        *surface = new NullSurface(
            m_spState, D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                       D3DPOOL_DEFAULT, multiSample, quality, width, height});
    }
    // The discard argument leaves no trace other than this line.
    return Record(Log(), result, "CreateDepthStencilSurface(%u, %u, %u, %u, %u, %d)", width, height,
                  format, multiSample, quality, discard);
}

HRESULT NullDevice::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height,
                                                D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface) {
    // A format counts as known if it has a size per pixel or per compressed block. The profile's
    // format lists and size limits are not consulted, so a plain surface may use a format the
    // profile does not offer for textures.
    const bool known = D3DFormatBits(format) != 0 || D3DFormatBlockBytes(format) != 0;
    HRESULT result =
        (!surface || width == 0 || height == 0 || !known) ? D3DERR_INVALIDCALL : D3D_OK;
    if (Succeeded(result)) {
        *surface =
            new NullSurface(m_spState, D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, 0, pool,
                                                       D3DMULTISAMPLE_NONE, 0, width, height});
    }
    return Record(Log(), result, "CreateOffscreenPlainSurface(%u, %u, %u, %u)", width, height,
                  format, pool);
}

HRESULT NullDevice::UpdateTexture(IDirect3DBaseTexture9* source,
                                  IDirect3DBaseTexture9* destination) {
    const HRESULT result = (source && destination) ? D3D_OK : D3DERR_INVALIDCALL;
    // Plain textures of one format and size: the levels they share are copied.
    if (Succeeded(result) && source->GetType() == D3DRTYPE_TEXTURE &&
        destination->GetType() == D3DRTYPE_TEXTURE) {
        // The type checks above are what make these downcasts valid. Other texture kinds skip the
        // copy and are only recorded.
        auto* from = static_cast<IDirect3DTexture9*>(source);
        auto* to = static_cast<IDirect3DTexture9*>(destination);
        // With unequal chains the extra levels of the longer one stay untouched.
        const std::uint32_t levels = std::min(from->GetLevelCount(), to->GetLevelCount());
        for (std::uint32_t level = 0; level < levels; ++level) {
            // Both start as null so that the releases below can tell which of the two lookups
            // handed out a surface, even if the second one failed.
            IDirect3DSurface9* s = nullptr;
            IDirect3DSurface9* d = nullptr;
            if (Succeeded(from->GetSurfaceLevel(level, &s)) &&
                Succeeded(to->GetSurfaceLevel(level, &d))) {
                auto* fromSurface = static_cast<NullSurface*>(s);
                auto* toSurface = static_cast<NullSurface*>(d);
                // Equal format and byte count are required before the storage is replaced, so the
                // destination never changes size. A 64x64 level against a 32x32 one is passed
                // over, and the call still succeeds.
                if (fromSurface->Desc().Format == toSurface->Desc().Format &&
                    fromSurface->Bytes().size() == toSurface->Bytes().size()) {
                    toSurface->Bytes() = fromSurface->Bytes();
                }
            }
            // Each surface obtained from GetSurfaceLevel carries a reference that has to be given
            // back whether or not anything was copied.
            if (s) {
                s->Release();
            }
            if (d) {
                d->Release();
            }
        }
    }
    return Record(Log(), result, "UpdateTexture()");
}

HRESULT NullDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                        IDirect3DSurface9* destination) {
    // The cast keeps a null pointer null, so the test below can check the converted pointers.
    auto* source = static_cast<NullSurface*>(renderTarget);
    auto* target = static_cast<NullSurface*>(destination);
    HRESULT result = D3DERR_INVALIDCALL;
    // Size and format must agree because the whole byte buffer is assigned at once, with no
    // conversion or scaling.
    if (source && target && source->Desc().Width == target->Desc().Width &&
        source->Desc().Height == target->Desc().Height &&
        source->Desc().Format == target->Desc().Format) {
        target->Bytes() = source->Bytes();
        result = D3D_OK;
    }
    return Record(Log(), result, "GetRenderTargetData()");
}

// The image shown is the first back buffer's: an A8R8G8B8 surface of its size receives
// it (opaque alpha for formats without one).
HRESULT NullDevice::GetFrontBufferData(std::uint32_t swapChain, IDirect3DSurface9* destination) {
    auto* target = static_cast<NullSurface*>(destination);
    // The surface list is tested first because taking the front of an empty vector is undefined.
    NullSurface* back = m_kBackBuffers.empty() ? nullptr : m_kBackBuffers.front();
    // The back buffer must also use 32 bits per pixel, so that its bytes line up one for one with
    // the A8R8G8B8 destination.
    const bool fits = back && target && target->Desc().Format == D3DFMT_A8R8G8B8 &&
                      target->Desc().Width == back->Desc().Width &&
                      target->Desc().Height == back->Desc().Height &&
                      D3DFormatBits(back->Desc().Format) == 32;
    const HRESULT result = (swapChain == 0 && fits) ? D3D_OK : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        target->Bytes() = back->Bytes();
        if (back->Desc().Format != D3DFMT_A8R8G8B8) {
            // Pixels are stored little-endian as blue, green, red, alpha, so the alpha bytes sit
            // at offsets 3, 7, 11 and so on.
            for (std::size_t i = 3; i < target->Bytes().size(); i += 4) {
                target->Bytes()[i] = 0xFF;
            }
        }
    }
    return Record(Log(), result, "GetFrontBufferData(%u)", swapChain);
}

namespace {

std::string RectText(const RECT* rect) {
    if (!rect) {
        return "null";
    }
    // Four 32-bit numbers take at most 11 characters each; with three two-character separators and
    // the terminator that makes 51, within the 64 available.
    char text[64];
    std::snprintf(text, sizeof(text), "%d, %d, %d, %d", rect->left, rect->top, rect->right,
                  rect->bottom);
    return text;
}

// Right and bottom are exclusive, so a rectangle may end exactly at the surface's width or height,
// and an empty or reversed one is refused. The signed tests come first: they prove right and
// bottom positive before the casts to unsigned.
bool RectInside(const RECT& rect, const D3DSURFACE_DESC& desc) {
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<std::uint32_t>(rect.right) <= desc.Width &&
           static_cast<std::uint32_t>(rect.bottom) <= desc.Height;
}

} // namespace

// Rectangles must lie inside their surfaces. Same-format copies of the same size move the
// bytes; anything else is only recorded.
HRESULT NullDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const RECT* destRect,
                                D3DTEXTUREFILTERTYPE filter) {
    auto* from = static_cast<NullSurface*>(source);
    auto* to = static_cast<NullSurface*>(destination);
    // Copying a surface onto itself is refused even when the rectangles do not overlap, which also
    // means the row copies below never see overlapping memory.
    HRESULT result = (from && to && from != to) ? D3D_OK : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        // A null rectangle stands for the whole surface, so it is turned into one and takes the
        // same path as an explicit rectangle.
        const auto whole = [](const NullSurface* surface) {
            return RECT{0, 0, static_cast<std::int32_t>(surface->Desc().Width),
                        static_cast<std::int32_t>(surface->Desc().Height)};
        };
        const RECT s = sourceRect ? *sourceRect : whole(from);
        const RECT d = destRect ? *destRect : whole(to);
        // Below 8 bits per pixel there is no whole byte to address, so the copy branch is skipped.
        // A valid request that needs scaling or conversion also succeeds without moving bytes.
        const std::uint32_t bits = D3DFormatBits(from->Desc().Format);
        if (!RectInside(s, from->Desc()) || !RectInside(d, to->Desc())) {
            result = D3DERR_INVALIDCALL;
        } else if (bits >= 8 && from->Desc().Format == to->Desc().Format &&
                   s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top) {
            const std::size_t bytes = bits / 8;
            // For a rectangle from x 10 to 20 in a 32-bit format, a row is 10 * 4 = 40 bytes and
            // begins 40 bytes into its line.
            const std::size_t row = static_cast<std::size_t>(s.right - s.left) * bytes;
            // Goes row by row because the two surfaces can differ in pitch, and because bytes
            // outside the rectangle must stay unchanged.
            for (std::int32_t y = 0; y < s.bottom - s.top; ++y) {
                std::memcpy(to->Bytes().data() + (d.top + y) * std::size_t{to->Pitch()} +
                                d.left * bytes,
                            from->Bytes().data() + (s.top + y) * std::size_t{from->Pitch()} +
                                s.left * bytes,
                            row);
            }
        }
    }
    return Record(Log(), result, "StretchRect(%s, %s, %u)", RectText(sourceRect).c_str(),
                  RectText(destRect).c_str(), filter);
}

// Leaves the surface's bytes as they are, so the colour can be observed only in the log.
HRESULT NullDevice::ColorFill(IDirect3DSurface9* surface, const RECT*, D3DCOLOR color) {
    const HRESULT result = surface ? D3D_OK : D3DERR_INVALIDCALL;
    return Record(Log(), result, "ColorFill(0x%08X)", color);
}

// --- fixed-function state -------------------------------------------------------------------

HRESULT NullDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    HRESULT result = matrix ? D3D_OK : D3DERR_INVALIDCALL;
    // A null matrix is recorded as a failure and the matrix stored earlier for that state
    // survives.
    if (matrix) {
        m_kTransforms[state] = *matrix;
    }
    return Record(Log(), result, "SetTransform(%u)", state);
}

HRESULT NullDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    if (!matrix) {
        return D3DERR_INVALIDCALL;
    }
    // A transform that was never set reads as the identity. It is looked up with find so that
    // reading does not add an entry.
    const auto found = m_kTransforms.find(state);
    if (found != m_kTransforms.end()) {
        *matrix = found->second;
    } else {
        *matrix = D3DMATRIX{};
        // Relies on the matrix having been zeroed just before, since only the diagonal is written
        // here.
        matrix->_11 = matrix->_22 = matrix->_33 = matrix->_44 = 1.0f;
    }
    return D3D_OK;
}

HRESULT NullDevice::SetViewport(const D3DVIEWPORT9* viewport) {
    // Null gets its own log line because the normal one reads the structure's fields.
    if (!viewport) {
        return Record(Log(), D3DERR_INVALIDCALL, "SetViewport(null)");
    }
    m_kViewport = *viewport;
    return Record(Log(), D3D_OK, "SetViewport(%u, %u, %u, %u, %g, %g)", viewport->X, viewport->Y,
                  viewport->Width, viewport->Height, static_cast<double>(viewport->MinZ),
                  static_cast<double>(viewport->MaxZ));
}

// Until SetViewport is called, this returns the full back buffer area with depth 0 to 1 that
// BuildImplicitSurfaces sets; a successful Reset goes back to that.
HRESULT NullDevice::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = m_kViewport;
    return D3D_OK;
}

// Material and light lines carry their values: "SetMaterial(D(r, g, b, a), A(..), S(..),
// E(..), power)" and "SetLight(index, type, D(r, g, b), A(..), S(..), P(x, y, z),
// N(x, y, z), att(a0, a1, a2), range, falloff, theta, phi)".
HRESULT NullDevice::SetMaterial(const D3DMATERIAL9* material) {
    // With no structure to read, the line is logged without values.
    if (!material) {
        return Record(Log(), D3DERR_INVALIDCALL, "SetMaterial()");
    }
    const D3DMATERIAL9& m = *material;
    auto d = [](float value) { return static_cast<double>(value); };
    // The values are not kept in the device, so this line is the only place a test can find them.
    return Record(Log(), D3D_OK,
                  "SetMaterial(D(%g, %g, %g, %g), A(%g, %g, %g, %g), S(%g, %g, %g, %g), "
                  "E(%g, %g, %g, %g), %g)",
                  d(m.Diffuse.r), d(m.Diffuse.g), d(m.Diffuse.b), d(m.Diffuse.a), d(m.Ambient.r),
                  d(m.Ambient.g), d(m.Ambient.b), d(m.Ambient.a), d(m.Specular.r), d(m.Specular.g),
                  d(m.Specular.b), d(m.Specular.a), d(m.Emissive.r), d(m.Emissive.g),
                  d(m.Emissive.b), d(m.Emissive.a), d(m.Power));
}

HRESULT NullDevice::SetLight(std::uint32_t index, const D3DLIGHT9* light) {
    // A null light is logged with its index and a 0, so the line still shows which light was
    // meant.
    if (!light) {
        return Record(Log(), D3DERR_INVALIDCALL, "SetLight(%u, 0)", index);
    }
    const D3DLIGHT9& l = *light;
    auto d = [](float value) { return static_cast<double>(value); };
    // As with the material, the light exists only as this line. Colours are printed without their
    // alpha.
    return Record(Log(), D3D_OK,
                  "SetLight(%u, %u, D(%g, %g, %g), A(%g, %g, %g), S(%g, %g, %g), P(%g, %g, %g), "
                  "N(%g, %g, %g), att(%g, %g, %g), %g, %g, %g, %g)",
                  index, l.Type, d(l.Diffuse.r), d(l.Diffuse.g), d(l.Diffuse.b), d(l.Ambient.r),
                  d(l.Ambient.g), d(l.Ambient.b), d(l.Specular.r), d(l.Specular.g), d(l.Specular.b),
                  d(l.Position.x), d(l.Position.y), d(l.Position.z), d(l.Direction.x),
                  d(l.Direction.y), d(l.Direction.z), d(l.Attenuation0), d(l.Attenuation1),
                  d(l.Attenuation2), d(l.Range), d(l.Falloff), d(l.Theta), d(l.Phi));
}

HRESULT NullDevice::LightEnable(std::uint32_t index, std::int32_t enable) {
    // Any index is accepted, including one for which SetLight was never called.
    return Record(Log(), D3D_OK, "LightEnable(%u, %d)", index, enable);
}

HRESULT NullDevice::SetClipPlane(std::uint32_t index, const float* plane) {
    // Valid planes run from 0 to the profile's maximum minus 1, so a profile with no clip planes
    // refuses every index. The plane's coefficients are neither stored nor logged.
    const bool valid = plane && index < Profile().m_kCaps.MaxUserClipPlanes;
    return Record(Log(), valid ? D3D_OK : D3DERR_INVALIDCALL, "SetClipPlane(%u)", index);
}

HRESULT NullDevice::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
    // Render states are numbered 7..209.
    if (state < 7 || state > 209) {
        // A refused state is logged but not stored, so it cannot appear in a later GetRenderState.
        return Record(Log(), D3DERR_INVALIDCALL, "SetRenderState(%u, %u)", state, value);
    }
    m_kRenderStates[state] = value;
    return Record(Log(), D3D_OK, "SetRenderState(%u, %u)", state, value);
}

HRESULT NullDevice::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) {
    if (!value) {
        return D3DERR_INVALIDCALL;
    }
    // Uses find, since indexing the map would insert an entry for every state that is merely read.
    // The result for an unset state is 0, not the Direct3D default.
    const auto found = m_kRenderStates.find(state);
    *value = found == m_kRenderStates.end() ? 0 : found->second;
    return D3D_OK;
}

HRESULT NullDevice::SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) {
    HRESULT result = D3D_OK;
    // The limit here is the size of the slot array, not a profile capability. A refused stage
    // leaves the bindings alone, and a null texture on a valid stage empties it.
    if (stage >= kMaxSamplers) {
        result = D3DERR_INVALIDCALL;
    } else {
        Hold(m_apkTextures[stage], texture);
    }
    return Record(Log(), result, "SetTexture(%u, %s)", stage, Bound(texture));
}

HRESULT NullDevice::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t value) {
    // Stage states are numbered 1..32.
    const HRESULT result =
        (stage < Profile().m_kCaps.MaxTextureBlendStages && type >= 1 && type <= 32)
            ? D3D_OK
            : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        // Types stay below 256, so the two parts of the key never overlap: stage 2 with type 1
        // gives 2 * 256 + 1 = 513.
        m_kStageStates[stage << 8 | type] = value;
    }
    return Record(Log(), result, "SetTextureStageState(%u, %u, %u)", stage, type, value);
}

HRESULT NullDevice::SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    std::uint32_t value) {
    // Sampler states are numbered 1..13.
    const HRESULT result =
        (sampler < kMaxSamplers && type >= 1 && type <= 13) ? D3D_OK : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        // The key has the same layout as for stage states, for example 3 * 256 + 5 = 773 for
        // sampler 3, type 5. The maps must stay separate, because stage 0 and sampler 0 share keys
        // such as 1.
        m_kSamplerStates[sampler << 8 | type] = value;
    }
    return Record(Log(), result, "SetSamplerState(%u, %u, %u)", sampler, type, value);
}

// Getters are not recorded: they change nothing. States never set read as 0.
HRESULT NullDevice::GetTexture(std::uint32_t stage, IDirect3DBaseTexture9** texture) {
    // The range is tested before the slot is touched, as an index of 16 would read past the array.
    return stage < kMaxSamplers ? HandOut(m_apkTextures[stage], texture) : D3DERR_INVALIDCALL;
}

HRESULT NullDevice::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t* value) {
    // Applies the same limits as the setter, so a combination that could never have been stored is
    // an error and not a 0.
    if (!value || stage >= Profile().m_kCaps.MaxTextureBlendStages || type < 1 || type > 32) {
        return D3DERR_INVALIDCALL;
    }
    const auto found = m_kStageStates.find(stage << 8 | type);
    *value = found == m_kStageStates.end() ? 0 : found->second;
    return D3D_OK;
}

HRESULT NullDevice::GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    std::uint32_t* value) {
    // Mirrors the limits of SetSamplerState: samplers 0 to 15 and types 1 to 13. An invalid
    // request leaves *value untouched.
    if (!value || sampler >= kMaxSamplers || type < 1 || type > 13) {
        return D3DERR_INVALIDCALL;
    }
    const auto found = m_kSamplerStates.find(sampler << 8 | type);
    *value = found == m_kSamplerStates.end() ? 0 : found->second;
    return D3D_OK;
}

// --- drawing ------------------------------------------------------------------------------

HRESULT NullDevice::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex,
                                  std::uint32_t primitiveCount) {
    // Only an open scene is required; the vertex range and bound streams are not examined.
    const HRESULT result = m_bInScene ? D3D_OK : D3DERR_INVALIDCALL;
    return Record(Log(), result, "DrawPrimitive(%u, %u, %u)", type, startVertex, primitiveCount);
}

HRESULT NullDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertexIndex,
                                         std::uint32_t minVertexIndex, std::uint32_t numVertices,
                                         std::uint32_t startIndex, std::uint32_t primitiveCount) {
    // Besides an open scene this needs an index buffer, so it fails after SetIndices with null.
    // The index and vertex ranges are recorded without being checked against the buffers.
    const HRESULT result = (m_bInScene && m_pkIndices) ? D3D_OK : D3DERR_INVALIDCALL;
    return Record(Log(), result, "DrawIndexedPrimitive(%u, %d, %u, %u, %u, %u)", type,
                  baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount);
}

HRESULT NullDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                    const void* vertices, std::uint32_t stride) {
    // The vertices come from the caller's memory, so bound streams play no part. The pointer is
    // only tested for null and its contents are not read.
    const HRESULT result = (m_bInScene && vertices) ? D3D_OK : D3DERR_INVALIDCALL;
    return Record(Log(), result, "DrawPrimitiveUP(%u, %u, %u)", type, primitiveCount, stride);
}

HRESULT NullDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex,
                                           std::uint32_t numVertices, std::uint32_t primitiveCount,
                                           const void* indices, D3DFORMAT indexFormat,
                                           const void* vertices, std::uint32_t stride) {
    // The indices come from the caller as well, so unlike DrawIndexedPrimitive this works without
    // a bound index buffer.
    const HRESULT result = (m_bInScene && indices && vertices) ? D3D_OK : D3DERR_INVALIDCALL;
    return Record(Log(), result, "DrawIndexedPrimitiveUP(%u, %u, %u, %u, %u, %u)", type,
                  minVertexIndex, numVertices, primitiveCount, indexFormat, stride);
}

// --- vertex input and programs --------------------------------------------------------------

HRESULT NullDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
    // Starts as a failure and turns into success only when the end marker is found, which covers
    // null arguments and unterminated arrays alike.
    HRESULT result = D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> copied;
    if (elements && declaration) {
        // The bound stops the scan from running on through memory when the marker is absent.
        for (std::uint32_t i = 0; i < MAXD3DDECLLENGTH; ++i) {
            copied.push_back(elements[i]);
            // Stream 0xFF marks the end of a Direct3D 9 declaration. The marker itself is kept in
            // the copy.
            if (elements[i].Stream == 0xFF) {
                result = D3D_OK;
                break;
            }
        }
    }
    if (Succeeded(result)) {
        *declaration = new NullDeclaration(std::move(copied));
    }
    return Record(Log(), result, "CreateVertexDeclaration(%zu)",
                  copied.empty() ? std::size_t{0} : copied.size() - 1);
}

HRESULT NullDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    // Null is accepted and clears the current declaration.
    Hold(m_pkDeclaration, declaration);
    return Record(Log(), D3D_OK, "SetVertexDeclaration(%s)", Bound(declaration));
}

HRESULT NullDevice::SetFVF(std::uint32_t fvf) {
    m_uiFVF = fvf;
    return Record(Log(), D3D_OK, "SetFVF(0x%X)", fvf);
}

HRESULT NullDevice::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                    std::uint32_t offset, std::uint32_t stride) {
    HRESULT result = D3D_OK;
    // The smaller limit applies: with 8 streams in the profile, stream 8 is refused; with 32,
    // stream 16 is refused because the array has only 16 slots.
    if (stream >= std::min<std::uint32_t>(Profile().m_kCaps.MaxStreams, kMaxStreams)) {
        result = D3DERR_INVALIDCALL;
    } else {
        Hold(m_apkStreams[stream], buffer);
    }
    // The offset and stride are not stored, so they can be checked only in this line.
    return Record(Log(), result, "SetStreamSource(%u, %s, %u, %u)", stream, Bound(buffer), offset,
                  stride);
}

HRESULT NullDevice::SetIndices(IDirect3DIndexBuffer9* buffer) {
    // Null unbinds the buffer, after which DrawIndexedPrimitive is refused.
    Hold(m_pkIndices, buffer);
    return Record(Log(), D3D_OK, "SetIndices(%s)", Bound(buffer));
}

namespace {

// The tokens up to and including the end token, when it comes within the count.
bool CopyByteCode(const std::uint32_t* function, std::uint32_t tokenCount,
                  std::vector<std::uint32_t>& tokens) {
    if (!function) {
        return false;
    }
    // The token count limits the read, so code without an end token fails instead of being read
    // past its array. With a count of 10 and the end token at index 6, seven tokens are kept and
    // the rest ignored.
    for (std::uint32_t i = 0; i < tokenCount; ++i) {
        tokens.push_back(function[i]);
        if (function[i] == 0x0000FFFFu) {
            return true;
        }
    }
    // Reached for a count of 0 as well. The tokens gathered so far stay in the vector, and callers
    // must not use them after a failure.
    return false;
}

} // namespace

HRESULT NullDevice::CreateVertexShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                       IDirect3DVertexShader9** shader) {
    std::vector<std::uint32_t> tokens;
    // The output pointer is tested first, so nothing is copied when there is nowhere to put the
    // shader.
    const HRESULT result =
        (shader && CopyByteCode(function, tokenCount, tokens)) ? D3D_OK : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        *shader = new NullVertexShader(std::move(tokens));
    }
    // Logs the count the caller passed, which can be larger than the number of tokens kept.
    return Record(Log(), result, "CreateVertexShader(%u)", tokenCount);
}

HRESULT NullDevice::SetVertexShader(IDirect3DVertexShader9* shader) {
    // Null is allowed and leaves no vertex shader set.
    Hold(m_pkVertexShader, shader);
    return Record(Log(), D3D_OK, "SetVertexShader(%s)", Bound(shader));
}

HRESULT NullDevice::GetVertexShader(IDirect3DVertexShader9** shader) {
    return HandOut(m_pkVertexShader, shader);
}

HRESULT NullDevice::SetVertexShaderConstantF(std::uint32_t start, const float* data,
                                             std::uint32_t vector4Count) {
    // The count is in registers of four floats. Vertex and pixel constants live in separate files,
    // so equal register numbers do not collide.
    const bool stored = NullStoreConstants(m_kVertexConstants, start, data, vector4Count);
    return Record(Log(), stored ? D3D_OK : D3DERR_INVALIDCALL, "SetVertexShaderConstantF(%u, %u)",
                  start, vector4Count);
}

HRESULT NullDevice::SetVertexShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                             std::uint32_t vector4Count) {
    // Integer constants are only recorded. A null source fails here even with a count of 0, which
    // the float version accepts.
    return Record(Log(), data ? D3D_OK : D3DERR_INVALIDCALL, "SetVertexShaderConstantI(%u, %u)",
                  start, vector4Count);
}

HRESULT NullDevice::SetVertexShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                             std::uint32_t boolCount) {
    // The count is in single booleans, not in groups of four as for the other two kinds.
    return Record(Log(), data ? D3D_OK : D3DERR_INVALIDCALL, "SetVertexShaderConstantB(%u, %u)",
                  start, boolCount);
}

HRESULT NullDevice::CreatePixelShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                      IDirect3DPixelShader9** shader) {
    std::vector<std::uint32_t> tokens;
    // Follows the same path as CreateVertexShader: only the end token is looked for, so the shader
    // version inside the code is not compared with the kind being created.
    const HRESULT result =
        (shader && CopyByteCode(function, tokenCount, tokens)) ? D3D_OK : D3DERR_INVALIDCALL;
    if (Succeeded(result)) {
        *shader = new NullPixelShader(std::move(tokens));
    }
    return Record(Log(), result, "CreatePixelShader(%u)", tokenCount);
}

HRESULT NullDevice::SetPixelShader(IDirect3DPixelShader9* shader) {
    // Independent of the vertex shader, so either one can be set or cleared alone.
    Hold(m_pkPixelShader, shader);
    return Record(Log(), D3D_OK, "SetPixelShader(%s)", Bound(shader));
}

HRESULT NullDevice::GetPixelShader(IDirect3DPixelShader9** shader) {
    return HandOut(m_pkPixelShader, shader);
}

HRESULT NullDevice::SetPixelShaderConstantF(std::uint32_t start, const float* data,
                                            std::uint32_t vector4Count) {
    // Goes to the pixel register file with the same growth and zero filling as the vertex
    // constants.
    const bool stored = NullStoreConstants(m_kPixelConstants, start, data, vector4Count);
    return Record(Log(), stored ? D3D_OK : D3DERR_INVALIDCALL, "SetPixelShaderConstantF(%u, %u)",
                  start, vector4Count);
}

HRESULT NullDevice::SetPixelShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                            std::uint32_t vector4Count) {
    // Only the presence of the data is checked; the values reach neither the device nor the log.
    return Record(Log(), data ? D3D_OK : D3DERR_INVALIDCALL, "SetPixelShaderConstantI(%u, %u)",
                  start, vector4Count);
}

HRESULT NullDevice::SetPixelShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                            std::uint32_t boolCount) {
    // As for the vertex variant, start and count are logged in single booleans and nothing is
    // stored.
    return Record(Log(), data ? D3D_OK : D3DERR_INVALIDCALL, "SetPixelShaderConstantB(%u, %u)",
                  start, boolCount);
}

} // namespace platform::null_d3d9

#include "platform/D3D9GlImpl.h"

#include "platform/D3D9GlDeviceImpl.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace platform::gl_d3d9 {

std::atomic<std::uint32_t>& LiveObjects() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

std::mutex g_kErrorMutex;
std::string g_kError;

void SetBackEndError(const std::string& text) {
    {
        std::lock_guard<std::mutex> guard(g_kErrorMutex);
        g_kError = text;
    }
    if (!text.empty()) {
        Log(LogLevel::Error, "OpenGL device: %s", text.c_str());
    }
}

} // namespace platform::gl_d3d9

namespace platform {
std::string GetGlBackEndError() {
    std::lock_guard<std::mutex> guard(gl_d3d9::g_kErrorMutex);
    return gl_d3d9::g_kError;
}
} // namespace platform

namespace platform::gl_d3d9 {

GlContext::~GlContext() {
    // The present thread lets go of the context before it is deleted.
    m_pkPresenter.reset();
    if (m_pkContext) {
        SDL_GL_DeleteContext(m_pkContext);
    }
    // Each context holds SDL's video part (started when the context was made).
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() const {
    Ready();
    if (SDL_GL_GetCurrentContext() != m_pkContext) {
        SDL_GL_MakeCurrent(m_pkWindow, m_pkContext);
    }
}

void GlContext::TakeBack() const {
    m_pkPresenter->Wait();
    m_bAway.store(false, std::memory_order_relaxed);
    SDL_GL_MakeCurrent(m_pkWindow, m_pkContext);
    std::vector<GlPendingUpload*> pending;
    pending.swap(m_kPendingUploads);
    for (GlPendingUpload* upload : pending) {
        upload->SendPending();
    }
}

void GlContext::Present(std::function<void()> show) {
    MakeCurrent();
    if (!m_bPresentsAway) {
        show();
        return;
    }
    if (!m_pkPresenter) {
        m_pkPresenter = std::make_unique<GlPresentThread>();
    }
    // Released without a flush (m_bPresentsAway): the frame's pixels are drawn on the
    // present thread, at its copy into the window.
    SDL_GL_MakeCurrent(m_pkWindow, nullptr);
    m_bAway.store(true, std::memory_order_relaxed);
    m_pkPresenter->Start(m_pkWindow, m_pkContext, std::move(show));
}

// A lock of a resource's bytes: what the device drew with them, or into them, is carried
// out first, and a frame that changes them does not repeat the one before.
void NoteLock(const GlContextPtr& context, std::uint32_t flags) {
    if (GlDevice* device = context->m_pkDevice) {
        device->Gate();
        if (flags & D3DLOCK_READONLY) {
            device->CatchUp();
        } else {
            device->NoteOutsideChange();
        }
    }
}

// --- surfaces -------------------------------------------------------------------------------

SurfaceBytes::SurfaceBytes(std::size_t size)
    : m_pucBytes(static_cast<std::uint8_t*>(std::calloc(size, 1))), m_uiSize(size) {
    if (size != 0 && !m_pucBytes) {
        throw std::bad_alloc();
    }
}

SurfaceBytes::SurfaceBytes(const SurfaceBytes& other) : SurfaceBytes(other.m_uiSize) {
    if (m_uiSize != 0) {
        std::memcpy(m_pucBytes, other.m_pucBytes, m_uiSize);
    }
}

SurfaceBytes& SurfaceBytes::operator=(const SurfaceBytes& other) {
    if (this != &other) {
        *this = SurfaceBytes(other);
    }
    return *this;
}

SurfaceBytes::SurfaceBytes(SurfaceBytes&& other) noexcept
    : m_pucBytes(std::exchange(other.m_pucBytes, nullptr)),
      m_uiSize(std::exchange(other.m_uiSize, 0)) {}

SurfaceBytes& SurfaceBytes::operator=(SurfaceBytes&& other) noexcept {
    std::swap(m_pucBytes, other.m_pucBytes);
    std::swap(m_uiSize, other.m_uiSize);
    return *this;
}

SurfaceBytes::~SurfaceBytes() {
    std::free(m_pucBytes);
}

GlSurface::GlSurface(GlContextPtr context, const D3DSURFACE_DESC& desc, const GlFormat* format,
                     Storage storage, ID3D9Unknown* container)
    : GlResource<IDirect3DSurface9>(std::move(context), container), m_kDesc(desc),
      m_pkFormat(format), m_eStorage(storage) {
    ImageLayout(*format, desc.Width, desc.Height, m_uiPitch, m_uiRows);
}

SurfaceBytes& GlSurface::Bytes() {
    if (m_kBytes.empty()) {
        m_kBytes = SurfaceBytes(static_cast<std::size_t>(m_uiPitch) * m_uiRows);
        // A copy given up after its upload comes back from the texture.
        if (std::exchange(m_bCopyReleased, false)) {
            ReadImage();
        }
    }
    return m_kBytes;
}

bool GlSurface::CanReadImage() const {
    return m_eStorage == TEXTURE && !m_pkFormat->m_bCompressed &&
           m_pkFormat->m_eConvert == GlFormat::NONE;
}

void GlSurface::ReadImage() {
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(m_eTarget, m_uiName);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.GetTexImage(m_eImageTarget, m_iLevel, m_pkFormat->m_eFormat, m_pkFormat->m_eType,
                   m_kBytes.data());
}

GlSurface::~GlSurface() {
    if (!m_bOwnsName || m_uiName == 0) {
        return;
    }
    m_spContext->MakeCurrent();
    if (m_eStorage == RENDERBUFFER) {
        Api().DeleteRenderbuffers(1, &m_uiName);
    } else {
        State().ForgetTexture(m_uiName);
        Api().DeleteTextures(1, &m_uiName);
    }
}

bool GlSurface::CreateStorage() {
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    while (gl.GetError() != GL_NO_ERROR) {
    }
    if (m_eStorage == RENDERBUFFER) {
        gl.GenRenderbuffers(1, &m_uiName);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_uiName);
        gl.RenderbufferStorage(GL_RENDERBUFFER, m_pkFormat->m_eInternal,
                               static_cast<GLsizei>(m_kDesc.Width),
                               static_cast<GLsizei>(m_kDesc.Height));
        m_eTarget = m_eImageTarget = GL_RENDERBUFFER;
    } else {
        gl.GenTextures(1, &m_uiName);
        State().ActiveTexture(GL_TEXTURE0);
        State().BindTexture(GL_TEXTURE_2D, m_uiName);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        for (int i = 0; i < 4; ++i) {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, m_pkFormat->m_aiSwizzle[i]);
        }
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_pkFormat->m_eInternal),
                      static_cast<GLsizei>(m_kDesc.Width), static_cast<GLsizei>(m_kDesc.Height), 0,
                      m_pkFormat->m_eFormat, m_pkFormat->m_eType, nullptr);
        m_eTarget = m_eImageTarget = GL_TEXTURE_2D;
        m_iLevel = 0;
    }
    return gl.GetError() == GL_NO_ERROR;
}

bool GlSurface::Download() {
    if (!CanReadImage()) {
        return false;
    }
    Bytes();
    ReadImage();
    return true;
}

void GlSurface::Upload() {
    Upload(WholeRect());
}

void GlSurface::Upload(const RECT& rect) {
    if (m_eStorage != TEXTURE) {
        return;
    }
    const RECT all = WholeRect();
    const bool whole = rect.left == all.left && rect.top == all.top && rect.right == all.right &&
                       rect.bottom == all.bottom;
    if (!whole && !m_pkFormat->m_bCompressed && m_pkFormat->m_eConvert == GlFormat::NONE &&
        m_pkFormat->m_uiBytes != 0 && m_uiPitch % m_pkFormat->m_uiBytes == 0) {
        // Only the rows and columns the lock covered: a glyph written into a font page
        // sends its cell, not the page.
        const gl::GlApi& gl = Api();
        m_spContext->MakeCurrent();
        State().ActiveTexture(GL_TEXTURE0);
        State().BindTexture(m_eTarget, m_uiName);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(m_uiPitch / m_pkFormat->m_uiBytes));
        const std::size_t offset = static_cast<std::size_t>(rect.top) * m_uiPitch +
                                   static_cast<std::size_t>(rect.left) * m_pkFormat->m_uiBytes;
        gl.TexSubImage2D(m_eImageTarget, m_iLevel, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, m_pkFormat->m_eFormat, m_pkFormat->m_eType,
                         Bytes().data() + offset);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(m_eTarget, m_uiName);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const auto width = static_cast<GLsizei>(m_kDesc.Width);
    const auto height = static_cast<GLsizei>(m_kDesc.Height);
    Bytes();
    if (m_pkFormat->m_bCompressed) {
        gl.CompressedTexImage2D(m_eImageTarget, m_iLevel, m_pkFormat->m_eInternal, width, height, 0,
                                static_cast<GLsizei>(m_kBytes.size()), m_kBytes.data());
    } else if (m_pkFormat->m_eConvert != GlFormat::NONE) {
        const std::vector<float> texels = ConvertForUpload(
            *m_pkFormat, m_kBytes.data(), m_kDesc.Width, m_kDesc.Height, m_uiPitch);
        gl.TexSubImage2D(m_eImageTarget, m_iLevel, 0, 0, width, height, GL_RGBA, GL_FLOAT,
                         texels.data());
    } else {
        gl.TexSubImage2D(m_eImageTarget, m_iLevel, 0, 0, width, height, m_pkFormat->m_eFormat,
                         m_pkFormat->m_eType, m_kBytes.data());
    }
}

void GlSurface::ForgetCopy() {
    if (CanReadImage() && !m_bLocked && !m_kBytes.empty()) {
        m_kBytes = {};
        m_bCopyReleased = true;
    }
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_kDesc;
    return D3D_OK;
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) {
    if (!locked || m_bLocked || m_eStorage == RENDERBUFFER) {
        return D3DERR_INVALIDCALL;
    }
    std::size_t offset = 0;
    m_kLockRect = WholeRect();
    if (rect) {
        const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
                            rect->top < rect->bottom &&
                            static_cast<std::uint32_t>(rect->right) <= m_kDesc.Width &&
                            static_cast<std::uint32_t>(rect->bottom) <= m_kDesc.Height;
        if (!inside) {
            return D3DERR_INVALIDCALL;
        }
        m_kLockRect = *rect;
        if (m_pkFormat->m_bCompressed) {
            offset = static_cast<std::size_t>(rect->top / 4) * m_uiPitch +
                     static_cast<std::size_t>(rect->left / 4) * m_pkFormat->m_uiBytes;
        } else {
            offset = static_cast<std::size_t>(rect->top) * m_uiPitch +
                     static_cast<std::size_t>(rect->left) * m_pkFormat->m_uiBytes;
        }
    }
    NoteLock(m_spContext, flags);
    // What was drawn into a render target is read back first.
    if ((m_kDesc.Usage & D3DUSAGE_RENDERTARGET) && !(flags & D3DLOCK_DISCARD)) {
        Download();
    }
    m_bLocked = true;
    m_uiLockFlags = flags;
    locked->Pitch = static_cast<std::int32_t>(m_uiPitch);
    locked->pBits = Bytes().empty() ? nullptr : m_kBytes.data() + offset;
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect() {
    if (!m_bLocked) {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    if (!(m_uiLockFlags & D3DLOCK_READONLY)) {
        Upload(m_kLockRect);
    }
    // Most textures are written once, by their loader: their copy is given up and read
    // back from the texture if they are ever locked again. A texture locked a second time
    // (a font's glyph page, a texture the program redraws) keeps its copy from then on,
    // so each lock costs the rectangle written rather than a read-back and an upload of
    // the whole image. Render targets keep theirs.
    if (CanReadImage() && !(m_kDesc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) &&
        !m_bLockedBefore) {
        m_kBytes = {};
        m_bCopyReleased = true;
    }
    m_bLockedBefore = true;
    return D3D_OK;
}

// --- textures ---------------------------------------------------------------------------------

GlTextureStorage::~GlTextureStorage() {
    for (GlSurface* surface : m_kSurfaces) {
        delete surface;
    }
    if (m_uiName && m_spContext) {
        m_spContext->MakeCurrent();
        m_spContext->m_kState.ForgetTexture(m_uiName);
        m_spContext->m_kApi.DeleteTextures(1, &m_uiName);
    }
}

bool GlTextureStorage::Build(const GlContextPtr& context, ID3D9Unknown* container,
                             const D3DSURFACE_DESC& top, const GlFormat* format,
                             std::uint32_t levels, bool cube) {
    m_spContext = context;
    m_uiLevels = levels;
    const gl::GlApi& gl = context->m_kApi;
    context->MakeCurrent();
    while (gl.GetError() != GL_NO_ERROR) {
    }
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    gl.GenTextures(1, &m_uiName);
    context->m_kState.ActiveTexture(GL_TEXTURE0);
    context->m_kState.BindTexture(target, m_uiName);
    gl.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
    for (int i = 0; i < 4; ++i) {
        gl.TexParameteri(target, GL_TEXTURE_SWIZZLE_R + i, format->m_aiSwizzle[i]);
    }
    const std::uint32_t faces = cube ? 6 : 1;
    for (std::uint32_t face = 0; face < faces; ++face) {
        const GLenum imageTarget = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (std::uint32_t level = 0; level < levels; ++level) {
            D3DSURFACE_DESC desc = top;
            desc.Width = std::max(top.Width >> level, 1u);
            desc.Height = std::max(top.Height >> level, 1u);
            auto* surface = new GlSurface(context, desc, format, GlSurface::TEXTURE, container);
            surface->SetTextureLevel(m_uiName, target, imageTarget, static_cast<GLint>(level));
            m_kSurfaces.push_back(surface);
            const auto width = static_cast<GLsizei>(desc.Width);
            const auto height = static_cast<GLsizei>(desc.Height);
            if (format->m_bCompressed) {
                gl.CompressedTexImage2D(
                    imageTarget, static_cast<GLint>(level), format->m_eInternal, width, height, 0,
                    static_cast<GLsizei>(surface->Bytes().size()), surface->Bytes().data());
            } else {
                const bool converted = format->m_eConvert != GlFormat::NONE;
                gl.TexImage2D(imageTarget, static_cast<GLint>(level),
                              static_cast<GLint>(format->m_eInternal), width, height, 0,
                              converted ? GL_RGBA : format->m_eFormat,
                              converted ? GL_FLOAT : format->m_eType, nullptr);
            }
        }
    }
    return gl.GetError() == GL_NO_ERROR;
}

GlSurface* GlTextureStorage::Get(std::uint32_t face, std::uint32_t level) const {
    const std::size_t index = static_cast<std::size_t>(face) * m_uiLevels + level;
    if (level >= m_uiLevels || index >= m_kSurfaces.size()) {
        return nullptr;
    }
    return m_kSurfaces[index];
}

HRESULT GlTexture::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
    GlSurface* surface = m_kStorage.Get(0, level);
    return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT GlTexture::GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface) {
    GlSurface* found = m_kStorage.Get(0, level);
    if (!surface || !found) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd<IDirect3DSurface9>(found);
    return D3D_OK;
}

HRESULT GlTexture::LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                            std::uint32_t flags) {
    GlSurface* surface = m_kStorage.Get(0, level);
    return surface ? surface->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT GlTexture::UnlockRect(std::uint32_t level) {
    GlSurface* surface = m_kStorage.Get(0, level);
    return surface ? surface->UnlockRect() : D3DERR_INVALIDCALL;
}

HRESULT GlCubeTexture::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
    GlSurface* surface = m_kStorage.Get(0, level);
    return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT GlCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level,
                                         IDirect3DSurface9** surface) {
    GlSurface* found = face < 6 ? m_kStorage.Get(face, level) : nullptr;
    if (!surface || !found) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd<IDirect3DSurface9>(found);
    return D3D_OK;
}

HRESULT GlCubeTexture::LockRect(D3DCUBEMAP_FACES face, std::uint32_t level, D3DLOCKED_RECT* locked,
                                const RECT* rect, std::uint32_t flags) {
    GlSurface* surface = face < 6 ? m_kStorage.Get(face, level) : nullptr;
    return surface ? surface->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT GlCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) {
    GlSurface* surface = face < 6 ? m_kStorage.Get(face, level) : nullptr;
    return surface ? surface->UnlockRect() : D3DERR_INVALIDCALL;
}

GlVolumeTexture::~GlVolumeTexture() {
    if (m_uiName) {
        m_spContext->MakeCurrent();
        State().ForgetTexture(m_uiName);
        Api().DeleteTextures(1, &m_uiName);
    }
}

bool GlVolumeTexture::Build(const GlFormat* format) {
    if (!format || format->m_bCompressed || format->m_eConvert != GlFormat::NONE ||
        format->m_bDepth) {
        return false;
    }
    m_pkFormat = format;
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    while (gl.GetError() != GL_NO_ERROR) {
    }
    gl.GenTextures(1, &m_uiName);
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(GL_TEXTURE_3D, m_uiName);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL,
                     static_cast<GLint>(m_kLevels.Levels() - 1));
    for (int i = 0; i < 4; ++i) {
        gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_SWIZZLE_R + i, format->m_aiSwizzle[i]);
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (std::uint32_t level = 0; level < m_kLevels.Levels(); ++level) {
        const D3DVOLUME_DESC& d = m_kLevels.Desc(level);
        gl.TexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level),
                      static_cast<GLint>(format->m_eInternal), static_cast<GLsizei>(d.Width),
                      static_cast<GLsizei>(d.Height), static_cast<GLsizei>(d.Depth), 0,
                      format->m_eFormat, format->m_eType, m_kLevels.Bytes(level).data());
    }
    return gl.GetError() == GL_NO_ERROR;
}

HRESULT GlVolumeTexture::GetLevelDesc(std::uint32_t level, D3DVOLUME_DESC* desc) {
    return m_kLevels.GetDesc(level, desc);
}

HRESULT GlVolumeTexture::LockBox(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                                 std::uint32_t flags) {
    NoteLock(m_spContext, flags);
    return m_kLevels.Lock(level, locked, box, flags);
}

HRESULT GlVolumeTexture::UnlockBox(std::uint32_t level) {
    std::uint32_t flags = 0;
    const HRESULT result = m_kLevels.Unlock(level, flags);
    if (Failed(result) || (flags & D3DLOCK_READONLY)) {
        return result;
    }
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    const D3DVOLUME_DESC& d = m_kLevels.Desc(level);
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(GL_TEXTURE_3D, m_uiName);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), 0, 0, 0,
                     static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height),
                     static_cast<GLsizei>(d.Depth), m_pkFormat->m_eFormat, m_pkFormat->m_eType,
                     m_kLevels.Bytes(level).data());
    return D3D_OK;
}

GLuint TextureNameOf(IDirect3DBaseTexture9* texture, GLenum& target) {
    if (!texture) {
        return 0;
    }
    if (texture->GetType() == D3DRTYPE_TEXTURE) {
        target = GL_TEXTURE_2D;
        return static_cast<GlTexture*>(texture)->Storage().Name();
    }
    if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
        target = GL_TEXTURE_CUBE_MAP;
        return static_cast<GlCubeTexture*>(texture)->Storage().Name();
    }
    if (texture->GetType() == D3DRTYPE_VOLUMETEXTURE) {
        target = GL_TEXTURE_3D;
        return static_cast<GlVolumeTexture*>(texture)->Name();
    }
    return 0;
}

// --- buffers, declarations, shaders -------------------------------------------------------------

template <class Interface, class Desc>
GlBuffer<Interface, Desc>::GlBuffer(GlContextPtr context, const Desc& desc)
    : GlResource<Interface>(std::move(context), nullptr), m_kDesc(desc), m_kBytes(desc.Size) {
    const gl::GlApi& gl = this->Api();
    this->m_spContext->MakeCurrent();
    gl.GenBuffers(1, &m_uiName);
    this->State().BindBuffer(GL_COPY_WRITE_BUFFER, m_uiName);
    gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(desc.Size), nullptr,
                  (desc.Usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

template <class Interface, class Desc> GlBuffer<Interface, Desc>::~GlBuffer() {
    this->m_spContext->MakeCurrent();
    if (GlDevice* device = this->m_spContext->m_pkDevice) {
        device->ForgetBuffer(m_uiName);
    }
    this->State().ForgetBuffer(m_uiName);
    this->Api().DeleteBuffers(1, &m_uiName);
}

template <class Interface, class Desc>
HRESULT GlBuffer<Interface, Desc>::Lock(std::uint32_t offset, std::uint32_t size, void** data,
                                        std::uint32_t flags) {
    if (size == 0 && offset == 0) {
        size = m_kDesc.Size;
    }
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
    if (!data || m_bLocked || size == 0 || end > m_kBytes.size()) {
        return D3DERR_INVALIDCALL;
    }
    // The bytes may be read by a catch-up running on the present thread.
    if (GlDevice* device = this->m_spContext->m_pkDevice) {
        device->Gate();
    }
    // Buffers are often written again with the bytes they hold: the unlock compares.
    if (!(flags & D3DLOCK_READONLY)) {
        m_kBeforeLock.assign(m_kBytes.begin() + offset, m_kBytes.begin() + end);
    }
    m_bLocked = true;
    m_uiLockOffset = offset;
    m_uiLockSize = size;
    m_uiLockFlags = flags;
    *data = m_kBytes.data() + offset;
    return D3D_OK;
}

template <class Interface, class Desc> HRESULT GlBuffer<Interface, Desc>::Unlock() {
    if (!m_bLocked) {
        return D3DERR_INVALIDCALL;
    }
    m_bLocked = false;
    if (m_uiLockFlags & D3DLOCK_READONLY) {
        return D3D_OK;
    }
    if (GlDevice* device = this->m_spContext->m_pkDevice) {
        device->Gate();
    }
    std::uint8_t* locked = m_kBytes.data() + m_uiLockOffset;
    if (std::memcmp(locked, m_kBeforeLock.data(), m_uiLockSize) == 0) {
        // GL holds these very bytes already, and what was drawn with them stays right.
        m_kBeforeLock.clear();
        return D3D_OK;
    }
    ++m_uiContentVersion;
    // The draws that read the buffer fold the count of its changes: a change made before
    // any held draw read the bytes counts through the draws after it, and the frame may
    // still repeat the one before or be drawn clipped. Held draws that read the old bytes
    // are carried out now, with the bytes as they were, and the frame is drawn whole.
    if (GlDevice* device = this->m_spContext->m_pkDevice;
        device && device->HeldDrawsRead(m_uiHeldReadSerial)) {
        std::swap_ranges(m_kBeforeLock.begin(), m_kBeforeLock.end(), locked);
        device->NoteOutsideChange();
        std::swap_ranges(m_kBeforeLock.begin(), m_kBeforeLock.end(), locked);
    }
    m_kBeforeLock.clear();
    const bool discard = (m_uiLockFlags & D3DLOCK_DISCARD) != 0;
    if (discard) {
        ++m_uiOrphans;
    }
    if (this->m_spContext->Defers()) {
        // GL is with the present thread: the bytes go when it is taken back, before any
        // draw can read them.
        const std::uint32_t end = m_uiLockOffset + m_uiLockSize;
        if (!m_bPending) {
            m_bPending = true;
            m_uiPendingBegin = m_uiLockOffset;
            m_uiPendingEnd = end;
            this->m_spContext->Defer(this);
        } else {
            m_uiPendingBegin = std::min(m_uiPendingBegin, m_uiLockOffset);
            m_uiPendingEnd = std::max(m_uiPendingEnd, end);
        }
        m_bPendingDiscard = m_bPendingDiscard || discard;
        return D3D_OK;
    }
    Send(m_uiLockOffset, m_uiLockSize, discard);
    return D3D_OK;
}

template <class Interface, class Desc>
void GlBuffer<Interface, Desc>::Send(std::uint32_t offset, std::uint32_t size, bool discard) {
    const gl::GlApi& gl = this->Api();
    this->m_spContext->MakeCurrent();
    this->State().BindBuffer(GL_COPY_WRITE_BUFFER, m_uiName);
    if (discard) {
        // New storage for the whole buffer (draws already made keep reading the old one),
        // filled with every byte the copy has.
        gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_kBytes.size()),
                      m_kBytes.data(), GL_DYNAMIC_DRAW);
    } else {
        gl.BufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset),
                         static_cast<GLsizeiptr>(size), m_kBytes.data() + offset);
    }
}

template <class Interface, class Desc> void GlBuffer<Interface, Desc>::SendPending() {
    if (!m_bPending) {
        return;
    }
    m_bPending = false;
    Send(m_uiPendingBegin, m_uiPendingEnd - m_uiPendingBegin, m_bPendingDiscard);
    m_bPendingDiscard = false;
}

template class GlBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class GlBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

} // namespace platform::gl_d3d9

#pragma once
// Inside the OpenGL back end: the context every object shares, the reference counting,
// formats, and the resource classes. Only the back end's own sources include this.

#include "platform/D3D9GlDevice.h"
#include "platform/D3D9GlStateShadow.h"
#include "platform/D3D9Interfaces.h"
#include "platform/D3D9NullDevice.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3D9VolumeLevels.h"
#include "platform/GlApi.h"
#include "platform/GlPresentThread.h"
#include "platform/ShaderTranslator.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gl_d3d9 {

class GlDevice;

// Bytes a resource keeps for GL while the context is with the present thread.
class GlPendingUpload {
public:
    virtual void SendPending() = 0;

protected:
    ~GlPendingUpload() = default;
};

std::atomic<std::uint32_t>& LiveObjects();
// Keeps the text for GetGlBackEndError and logs it.
void SetBackEndError(const std::string& text);

// The context and its entry points, shared by the device and everything it made, so
// that a resource released after its device still deletes its GL objects.
class GlContext {
public:
    GlContext(SDL_Window* window, SDL_GLContext context)
        : m_pkWindow(window), m_pkContext(context) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current on this thread when it is not; a present still running
    // on the present thread ends first.
    void MakeCurrent() const;
    // GL may be called from here on: a present still running on the present thread ends
    // first and the context is current here again (every entry point to GL passes here).
    void Ready() const {
        if (Defers()) {
            TakeBack();
        }
    }
    // Carries out `show` (the present's copy into the window and its swap): on the
    // present thread when the context may change threads without a flush, else here and
    // now. This thread goes on at once; its next call into GL waits for the present.
    void Present(std::function<void()> show);
    // Whether GL is with the present thread while this thread would call it: bytes for GL
    // then wait in their buffer and are sent when GL is taken back (SendPending).
    bool Defers() const {
        return m_bAway.load(std::memory_order_relaxed) && !GlPresentThread::OnPresentThread();
    }
    void Defer(GlPendingUpload* upload) const { m_kPendingUploads.push_back(upload); }
    // The entry points and the state shadow, ready to be called.
    const gl::GlApi& ReadyApi() {
        Ready();
        return m_kApi;
    }
    GlStateShadow& ReadyState() {
        Ready();
        return m_kState;
    }

    gl::GlApi m_kApi;
    // What GL holds of the state the back end sets (every object of the context sets it
    // through here).
    GlStateShadow m_kState{m_kApi};
    SDL_Window* m_pkWindow;
    SDL_GLContext m_pkContext;
    GlDevice* m_pkDevice = nullptr; // null once the device is gone
    // Whether the context is released without a flush (else a release would wait for the
    // frame's pixels after all), and whether presents run on the present thread.
    bool m_bReleasesWithoutFlush = false;
    bool m_bPresentsAway = false;

private:
    void TakeBack() const;

    mutable std::unique_ptr<GlPresentThread> m_pkPresenter;
    // Whether the context is with the present thread (set and cleared by the thread that
    // presents, read by the present thread while it has the context).
    mutable std::atomic<bool> m_bAway{false};
    mutable std::vector<GlPendingUpload*> m_kPendingUploads;
};
using GlContextPtr = std::shared_ptr<GlContext>;

// How a Direct3D format is stored in GL.
struct GlFormat {
    enum Convert : std::uint8_t { NONE, X8L8V8U8, L6V5U5 };
    GLenum m_eInternal = 0;
    GLenum m_eFormat = 0;
    GLenum m_eType = 0;
    // Bytes of a pixel in Direct3D's memory layout, or of a 4 x 4 block when compressed.
    std::uint32_t m_uiBytes = 0;
    bool m_bCompressed = false;
    bool m_bDepth = false;
    bool m_bStencil = false;
    Convert m_eConvert = NONE;
    // Alpha is stored although the format has none (a back buffer laid out as the window
    // is): draws, clears and copies into it keep that alpha at one.
    bool m_bAlphaKeptOne = false;
    // What the shader reads for r, g, b, a.
    GLint m_aiSwizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};
// Null for a format the back end cannot store.
const GlFormat* FindGlFormat(D3DFORMAT format);
// How a back buffer of the format is stored: as the window's own pixels where the format
// allows, so that a present is a plain copy rather than a conversion drawn by the driver.
const GlFormat* FindBackBufferGlFormat(D3DFORMAT format);
// Row pitch and row count of an image (rows of blocks when compressed).
void ImageLayout(const GlFormat& format, std::uint32_t width, std::uint32_t height,
                 std::uint32_t& pitch, std::uint32_t& rows);
// The pixels of a converted format as GL takes them (RGBA floats).
std::vector<float> ConvertForUpload(const GlFormat& format, const std::uint8_t* bytes,
                                    std::uint32_t width, std::uint32_t height, std::uint32_t pitch);

// The copy behind a surface's locks. Its memory comes zeroed from the C library, which
// hands out large blocks as fresh pages that are zero already: a copy costs no pass of
// zeros before its owner writes it, yet a lock never shows what the memory held before.
class SurfaceBytes {
public:
    SurfaceBytes() = default;
    explicit SurfaceBytes(std::size_t size);
    SurfaceBytes(const SurfaceBytes& other);
    SurfaceBytes& operator=(const SurfaceBytes& other);
    SurfaceBytes(SurfaceBytes&& other) noexcept;
    SurfaceBytes& operator=(SurfaceBytes&& other) noexcept;
    ~SurfaceBytes();

    std::uint8_t* data() { return m_pucBytes; }
    const std::uint8_t* data() const { return m_pucBytes; }
    std::size_t size() const { return m_uiSize; }
    bool empty() const { return m_uiSize == 0; }

private:
    std::uint8_t* m_pucBytes = nullptr;
    std::size_t m_uiSize = 0;
};

template <class Interface> using GlObject = d3d9::RefCounted<Interface, &LiveObjects>;
using d3d9::AddRefd;
using d3d9::HandOut;
using d3d9::Hold;

HRESULT DeviceOf(const GlContextPtr& context, IDirect3DDevice9** device);

template <class Interface> class GlResource : public GlObject<Interface> {
public:
    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceOf(m_spContext, device); }
    const GlContextPtr& Context() const { return m_spContext; }

protected:
    GlResource(GlContextPtr context, ID3D9Unknown* container)
        : GlObject<Interface>(container), m_spContext(std::move(context)) {}
    const gl::GlApi& Api() const { return m_spContext->ReadyApi(); }
    GlStateShadow& State() const { return m_spContext->ReadyState(); }

    GlContextPtr m_spContext;
};

// A surface: a level or face of a texture, a render target, a depth/stencil buffer (a
// renderbuffer), or plain memory. Every surface keeps a CPU copy behind its locks, made
// (zero-filled) when it is first needed: render targets and depth buffers that are never
// locked never touch that memory.
class GlSurface final : public GlResource<IDirect3DSurface9> {
public:
    enum Storage : std::uint8_t { MEMORY, TEXTURE, RENDERBUFFER };

    GlSurface(GlContextPtr context, const D3DSURFACE_DESC& desc, const GlFormat* format,
              Storage storage, ID3D9Unknown* container = nullptr);
    ~GlSurface() override;

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) override;
    HRESULT UnlockRect() override;

    // For a level of a texture (the texture owns the GL name).
    void SetTextureLevel(GLuint texture, GLenum target, GLenum imageTarget, GLint level) {
        m_uiName = texture;
        m_eTarget = target;
        m_eImageTarget = imageTarget;
        m_iLevel = level;
        m_bOwnsName = false;
    }
    // Makes the surface's own GL storage (render targets, depth/stencil buffers).
    bool CreateStorage();
    // GPU -> CPU copy (render targets); false when the surface has no readable storage.
    bool Download();
    // Whether the GL image can be read back into the copy (uncompressed, unconverted).
    bool CanReadImage() const;
    // CPU -> GPU copy of the whole image.
    void Upload();
    // GL changed the image behind the copy (a copy between surfaces into it): the copy is
    // given up and read back when the surface is locked next.
    void ForgetCopy();

    const D3DSURFACE_DESC& Desc() const { return m_kDesc; }
    const GlFormat* Format() const { return m_pkFormat; }
    Storage GetStorage() const { return m_eStorage; }
    GLuint Name() const { return m_uiName; }
    GLenum ImageTarget() const { return m_eImageTarget; }
    GLint Level() const { return m_iLevel; }
    SurfaceBytes& Bytes();
    std::uint32_t Pitch() const { return m_uiPitch; }

private:
    D3DSURFACE_DESC m_kDesc;
    const GlFormat* m_pkFormat;
    Storage m_eStorage;
    GLuint m_uiName = 0;
    GLenum m_eTarget = 0;
    GLenum m_eImageTarget = 0;
    GLint m_iLevel = 0;
    bool m_bOwnsName = true;
    SurfaceBytes m_kBytes;
    std::uint32_t m_uiPitch = 0;
    std::uint32_t m_uiRows = 0;
    bool m_bLocked = false;
    std::uint32_t m_uiLockFlags = 0;
    RECT m_kLockRect{}; // what the lock may have written
    bool m_bLockedBefore = false; // a lock ended before
    bool m_bCopyReleased = false; // the copy was given up after an upload

    // CPU -> GPU copy of the rectangle (the whole image where GL cannot take a part).
    void Upload(const RECT& rect);
    RECT WholeRect() const {
        return RECT{0, 0, static_cast<std::int32_t>(m_kDesc.Width),
                    static_cast<std::int32_t>(m_kDesc.Height)};
    }

    // The GL image into the copy, which must have its size.
    void ReadImage();
};

// Texture storage shared by 2D and cube textures: one GL texture and its level surfaces.
class GlTextureStorage {
public:
    ~GlTextureStorage();
    // Allocates every level (and face) with the GL texture; false when GL refuses.
    bool Build(const GlContextPtr& context, ID3D9Unknown* container, const D3DSURFACE_DESC& top,
               const GlFormat* format, std::uint32_t levels, bool cube);
    GlSurface* Get(std::uint32_t face, std::uint32_t level) const;
    std::uint32_t Levels() const { return m_uiLevels; }
    GLuint Name() const { return m_uiName; }

private:
    GlContextPtr m_spContext;
    std::vector<GlSurface*> m_kSurfaces;
    std::uint32_t m_uiLevels = 0;
    GLuint m_uiName = 0;
};

class GlTexture final : public GlResource<IDirect3DTexture9> {
public:
    GlTexture(GlContextPtr context) : GlResource(std::move(context), nullptr) {}
    bool Build(const D3DSURFACE_DESC& top, const GlFormat* format, std::uint32_t levels) {
        return m_kStorage.Build(m_spContext, this, top, format, levels, false);
    }

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kStorage.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     std::uint32_t flags) override;
    HRESULT UnlockRect(std::uint32_t level) override;

    const GlTextureStorage& Storage() const { return m_kStorage; }

private:
    GlTextureStorage m_kStorage;
};

class GlCubeTexture final : public GlResource<IDirect3DCubeTexture9> {
public:
    GlCubeTexture(GlContextPtr context) : GlResource(std::move(context), nullptr) {}
    bool Build(const D3DSURFACE_DESC& top, const GlFormat* format, std::uint32_t levels) {
        return m_kStorage.Build(m_spContext, this, top, format, levels, true);
    }

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kStorage.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level,
                              IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, std::uint32_t level, D3DLOCKED_RECT* locked,
                     const RECT* rect, std::uint32_t flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) override;

    const GlTextureStorage& Storage() const { return m_kStorage; }

private:
    GlTextureStorage m_kStorage;
};

// A volume texture: one GL 3D texture; an unlock sends the whole level from the copy.
// Formats GL stores converted are refused as volumes.
class GlVolumeTexture final : public GlResource<IDirect3DVolumeTexture9> {
public:
    GlVolumeTexture(GlContextPtr context, d3d9::VolumeLevels levels)
        : GlResource(std::move(context), nullptr), m_kLevels(std::move(levels)) {}
    ~GlVolumeTexture() override;
    // Makes the GL texture with every level; false when GL refuses.
    bool Build(const GlFormat* format);

    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    std::uint32_t GetLevelCount() override { return m_kLevels.Levels(); }
    HRESULT GetLevelDesc(std::uint32_t level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                    std::uint32_t flags) override;
    HRESULT UnlockBox(std::uint32_t level) override;

    GLuint Name() const { return m_uiName; }

private:
    d3d9::VolumeLevels m_kLevels;
    const GlFormat* m_pkFormat = nullptr;
    GLuint m_uiName = 0;
};

// The GL texture name and target behind a Direct3D base texture; 0 for anything else.
GLuint TextureNameOf(IDirect3DBaseTexture9* texture, GLenum& target);

// Vertex and index buffers: a GL buffer with a CPU copy. A lock hands out the copy; the
// unlock sends the locked range. DISCARD first gives the buffer new storage (the draws
// already made keep the old one), NOOVERWRITE sends only the range.
template <class Interface, class Desc>
class GlBuffer final : public GlResource<Interface>, private GlPendingUpload {
public:
    GlBuffer(GlContextPtr context, const Desc& desc);
    ~GlBuffer() override;

    D3DRESOURCETYPE GetType() override { return m_kDesc.Type; }
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data,
                 std::uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(Desc* desc) override {
        if (!desc) {
            return D3DERR_INVALIDCALL;
        }
        *desc = m_kDesc;
        return D3D_OK;
    }
    GLuint Name() const { return m_uiName; }
    std::uint32_t Size() const { return m_kDesc.Size; }
    const std::vector<std::uint8_t>& Bytes() const { return m_kBytes; }
    // Storage renewals made by DISCARD locks (for tests of the lock protocol).
    std::uint32_t GetOrphanCount() const { return m_uiOrphans; }
    // How many times an unlock changed the bytes.
    std::uint64_t GetContentVersion() const { return m_uiContentVersion; }
    // The held frame whose draws read the buffer last (GlDevice::NoteBufferReads).
    void StampHeldRead(std::uint64_t serial) { m_uiHeldReadSerial = serial; }

private:
    Desc m_kDesc;
    GLuint m_uiName = 0;
    std::vector<std::uint8_t> m_kBytes;
    bool m_bLocked = false;
    std::uint32_t m_uiLockOffset = 0;
    std::uint32_t m_uiLockSize = 0;
    std::uint32_t m_uiLockFlags = 0;
    std::uint32_t m_uiOrphans = 0;
    std::uint64_t m_uiContentVersion = 0;
    std::uint64_t m_uiHeldReadSerial = 0;
    std::vector<std::uint8_t> m_kBeforeLock; // the locked bytes as they were
    // Bytes changed while the context was with the present thread: [begin, end) of the
    // copy, or (discarded) the whole buffer in new storage.
    bool m_bPending = false;
    bool m_bPendingDiscard = false;
    std::uint32_t m_uiPendingBegin = 0;
    std::uint32_t m_uiPendingEnd = 0;

    void Send(std::uint32_t offset, std::uint32_t size, bool discard);
    void SendPending() override;
};
using GlVertexBuffer = GlBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using GlIndexBuffer = GlBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

using GlDeclaration = d3d9::Declaration<&LiveObjects>;

// What vertex and pixel programs share: the byte code as given, its GLSL translation,
// and the GL shader object compiled from it on first use. A program that goes tells the
// device, which drops the linked programs made with it.
class GlProgramShaderBase {
public:
    GlProgramShaderBase(GlContextPtr context, std::vector<std::uint32_t> tokens,
                        TranslatedShader translated);
    virtual ~GlProgramShaderBase();
    GlProgramShaderBase(const GlProgramShaderBase&) = delete;
    GlProgramShaderBase& operator=(const GlProgramShaderBase&) = delete;

    const TranslatedShader& Translation() const { return m_kTranslated; }
    // Unique in the process, so that a program made later at the same address is not
    // taken for this one.
    std::uint64_t Serial() const { return m_uiSerial; }
    // The compiled GL shader; 0 with the compiler's log when GL refuses the text.
    GLuint Compile(std::string& log);
    HRESULT CopyFunction(void* data, std::uint32_t* size) const;

private:
    GlContextPtr m_spContext;
    std::vector<std::uint32_t> m_kTokens;
    TranslatedShader m_kTranslated;
    std::uint64_t m_uiSerial;
    GLuint m_uiShader = 0;
    bool m_bCompileFailed = false;
};

template <class Interface>
class GlProgramShader final : public GlObject<Interface>, public GlProgramShaderBase {
public:
    GlProgramShader(GlContextPtr context, std::vector<std::uint32_t> tokens,
                    TranslatedShader translated)
        : GlProgramShaderBase(std::move(context), std::move(tokens), std::move(translated)) {}
    HRESULT GetFunction(void* data, std::uint32_t* size) override {
        return CopyFunction(data, size);
    }
};
using GlVertexShader = GlProgramShader<IDirect3DVertexShader9>;
using GlPixelShader = GlProgramShader<IDirect3DPixelShader9>;

// Sets SDL's attributes for windows the device draws into (before each is made).
void SetWindowAttributes();

// A context of the required version on the window with every entry point loaded; null
// with the reason in `error`.
GlContextPtr MakeContext(SDL_Window* window, const D3D9GlSetup& setup, std::string& error);

} // namespace platform::gl_d3d9

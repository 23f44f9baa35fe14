#pragma once
// The OpenGL device: what was set on it (targets, textures, streams, states, transforms),
// carried out in GL when it clears or draws.

#include "platform/D3D9GlImpl.h"
#include "platform/GlPresentThread.h"
#include "platform/GlWindowRectShow.h"
#include "platform/PictureFit.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace platform::gl_d3d9 {

// Folds bytes into a fingerprint `h` (not a defence against chosen collisions: the
// commands folded are the program's own).
std::uint64_t FoldBytes(std::uint64_t h, const void* bytes, std::size_t size);
// Whether a clear of `rects` (none: the viewport) within `viewport` reaches every pixel of a
// surface of `width` x `height`.
bool ClearsWhole(const D3DVIEWPORT9& viewport, std::uint32_t rectCount, const D3DRECT* rects,
                 std::uint32_t width, std::uint32_t height);

class GlDevice final : public GlObject<IDirect3DDevice9> {
public:
    static constexpr std::uint32_t kMaxTargets = 4;
    static constexpr std::uint32_t kMaxStages = 8;
    static constexpr std::uint32_t kMaxSamplers = 16;
    static constexpr std::uint32_t kMaxStreams = 16;

    GlDevice(GlContextPtr context, const D3DCAPS9& caps,
             std::shared_ptr<const DisplayModeSource> modes, const D3D9NullProfile& profile,
             std::uint32_t adapter, const D3DDISPLAYMODE& desktop);
    ~GlDevice() override;
    // Makes the device's own GL objects and the implicit surfaces; false when GL refuses.
    bool Initialize(const D3DPRESENT_PARAMETERS& parameters);

    // The device's operations (platform/D3D9DeviceMethods.inc).
#define D3D9_DEVICE_METHOD(Result, Name, Parameters) Result Name Parameters override;
#include "platform/D3D9DeviceMethods.inc"
#undef D3D9_DEVICE_METHOD

    // While a frame's held commands are carried out on the present thread, the device's
    // state is theirs: every entry of the device's interface, and every resource's call
    // into the device, waits here until they are done (the present thread passes).
    void Gate() const {
        if (m_bReplayAway.load(std::memory_order_acquire) && !GlPresentThread::OnPresentThread()) {
            WaitForReplay();
        }
    }
    // A member read once the gate is passed.
    template <class T> const T& Settled(const T& member) const {
        Gate();
        return member;
    }
    // A vertex or pixel program is going: the linked programs made with it go too.
    void ForgetProgramShader(std::uint64_t serial);
    // The GL table the device calls through (for tests that count its calls).
    gl::GlApi& ApiForTest() {
        m_spContext->Ready();
        return m_spContext->m_kApi;
    }
    // Linked programs alive (for tests).
    std::size_t GetLinkedProgramCount() const {
        return Settled(m_kPrograms).size();
    }

    // --- repeated frames (D3D9GlRepeat.cpp)
    // A frame whose commands repeat those of the frame before, with nothing else changed in
    // between, would draw the very same picture: once two frames in a row were alike, the
    // next one's draws and clears are held back and only noted. When its present finds it
    // alike too, the picture already drawn is shown again and the held draws are dropped;
    // anything else (a difference, a resource changing, a read of a target) has the held
    // commands carried out first, so every picture and every read stays as if all were drawn.
    //
    // Something besides the frame's own commands is about to change what frames draw with
    // (a resource's bytes, a new resource) or to read what they drew: held commands are
    // carried out now, and this frame no longer counts as a repeat.
    void NoteOutsideChange();
    // Held commands are carried out now (a read of what was drawn follows).
    void CatchUp();
    bool PresentsOnOwnThread() const {
        return m_spContext->m_bPresentsAway;
    }
    // Whether this frame's draws are held back.
    bool IsHoldingDraws() const {
        return Settled(m_bHolding);
    }
    // Whether a buffer last read by a draw of the held frame `serial` (its stamp) is read
    // by a draw held now: its old bytes are then still to be drawn.
    bool HeldDrawsRead(std::uint64_t serial) const { return m_bHolding && serial == m_uiHoldSerial; }
    // Frames whose drawing was left out because they repeated the one before (for tests).
    std::uint64_t GetRepeatedFrameCount() const {
        return Settled(m_uiRepeatedFrames);
    }
    // Frames drawn without noting while noting rests after frames that changed all over.
    std::uint64_t GetRestedFrameCount() const {
        return Settled(m_uiRestedFrames);
    }

    // --- changed rectangles (D3D9GlDamage.cpp)
    // A frame whose draws match the last frame's but for a few is drawn again only inside
    // the rectangle those few cover (as they were and as they are): the rest of the back
    // buffer already holds what the frame would draw there. Each draw and clear is noted
    // with a key of everything that decides its pixels and the target rectangle it can
    // reach; at the present the two frames' notes are matched in order, and when the
    // unmatched ones cover less than the target, the held commands are carried out clipped
    // to their rectangle.
    //
    // The next draw's positions come from a vertex program: they lie inside the box
    // [low, high] taken through `toClip` (row vectors times the matrix give clip
    // coordinates). Without it such a draw may reach its whole viewport.
    void SetNextDrawBound(const float low[3], const float high[3], const D3DMATRIX& toClip);
    // Frames drawn again inside a rectangle smaller than the target, and that rectangle's
    // pixels summed over them (for tests and benchmarks).
    std::uint64_t GetClippedFrameCount() const {
        return Settled(m_uiClippedFrames);
    }
    std::uint64_t GetDrawCallCount() const {
        return Settled(m_uiGivenDrawCalls);
    }
    std::uint64_t GetPrimitiveCount() const {
        return Settled(m_uiGivenPrimitives);
    }
    // Whether frames may be drawn clipped (else always whole; for comparing the two).
    void SetClippedRedraw(bool allowed) {
        Gate();
        m_bClippedRedraw = allowed;
    }
    std::uint64_t GetClippedPixelCount() const {
        return Settled(m_uiClippedPixels);
    }
    // The scaled copy a fitted window shows, for tests: made whole at `width` x `height`,
    // shown again in the parts of the back buffer given as a clipped frame's present shows
    // them, and read (rows top first).
    bool MakeFittedCopyForTest(int width, int height);
    bool RemakeFittedPartsForTest(const RECT* parts, std::uint32_t count);
    std::vector<std::uint32_t> ReadFittedCopyForTest();

private:
    // One vertex array the fixed-function pipeline reads.
    struct VertexArray {
        enum Kind : std::uint8_t { POSITION, POSITIONT, NORMAL, COLOR0, COLOR1, TEXCOORD };
        Kind m_eKind;
        std::uint32_t m_uiIndex; // texture coordinate set
        std::uint32_t m_uiStream;
        std::uint32_t m_uiOffset;
        GLint m_iSize;
        GLenum m_eType;
        bool m_bNormalized;
        // The generic attribute a vertex program reads it through (-1: fixed function).
        GLint m_iLocation = -1;
    };
    // The array list of a draw in progress, borrowed from the device's spares and given
    // back at its end, so that draws allocate no list of their own; a draw started while
    // another runs (a held command carried out) borrows another.
    class DrawArrays {
    public:
        explicit DrawArrays(GlDevice& device) : m_rkDevice(device) {
            if (!device.m_kSpareArrays.empty()) {
                m_kArrays.swap(device.m_kSpareArrays.back());
                device.m_kSpareArrays.pop_back();
            }
            m_kArrays.clear();
        }
        ~DrawArrays() { m_rkDevice.m_kSpareArrays.push_back(std::move(m_kArrays)); }
        DrawArrays(const DrawArrays&) = delete;
        DrawArrays& operator=(const DrawArrays&) = delete;
        std::vector<VertexArray>& Get() { return m_kArrays; }

    private:
        GlDevice& m_rkDevice;
        std::vector<VertexArray> m_kArrays;
    };
    std::vector<std::vector<VertexArray>> m_kSpareArrays;

    const gl::GlApi& Api() const {
        return m_spContext->ReadyApi();
    }
    GlStateShadow& State() const {
        return m_spContext->ReadyState();
    }
    // Makes the back buffers and the automatic depth buffer the device does not hold yet,
    // then binds them.
    bool BuildImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters);
    // Binds the back buffer and the automatic depth buffer as the current targets.
    void BindImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters);
    // Whether the parameters ask for the back buffers, or the automatic depth buffer, the
    // device already has.
    bool KeepsBackBuffers(const D3DPRESENT_PARAMETERS& parameters) const;
    bool KeepsAutoDepth(const D3DPRESENT_PARAMETERS& parameters) const;
    void ReleaseBackBuffers();
    // Presents through the scaled copy of the back buffer (made again unless the frame
    // repeated the last one) into `shown` of the window's drawable.
    void PresentFitted(const PictureRect& shown, int drawableHeight, bool repeated);
    // The scaled copy at the size of `shown`, made whole from the back buffer unless it is
    // current and `repeated`; false without a size.
    bool MakeFittedCopy(const PictureRect& shown, bool repeated);
    // Makes the scaled copy's pixels a back-buffer rectangle reaches again (the same pixels
    // a whole copy gives there) and gives their rectangle in the copy [x0, y0, x1, y1);
    // false when it reaches none. Each call reads the back buffer itself, whatever the
    // framebuffers bound before.
    struct ScreenBox;
    bool RemakeFittedPart(const PictureRect& shown, const ScreenBox& part, GLint (&copied)[4]);
    // Shows a clipped rectangle of a fitted picture anew (RemakeFittedPart, then only that
    // part of the window).
    void ShowFittedPart(const PictureRect& shown, int drawableHeight, const ScreenBox& part);
    void ReleaseAutoDepth();
    void ReleaseBindings();
    void ResetStates();
    HRESULT CheckResource(std::uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT format, D3DPOOL pool,
                          std::uint32_t width, std::uint32_t height, std::uint32_t& levels) const;
    // Attaches the bound targets to the drawing framebuffer when they changed.
    void BindTargets();
    // Attaches one surface to a framebuffer bound at `target`.
    void Attach(GLenum target, GLenum attachment, GlSurface* surface);
    // Sets the alpha of a rectangle of the target to one (and its colour to black when
    // `colourToo`), for targets that keep their alpha at one.
    void ClearAlphaToOne(GlSurface* target, const RECT& rect, bool colourToo);
    // Clears a rectangle of one target (alone in the framebuffer) to `colour`; only its
    // alpha unless `colourToo`.
    void ClearTargetRect(GlSurface* target, const RECT& rect, const std::array<GLfloat, 4>& colour,
                         bool colourToo);
    // After the colour write mask is set for a draw: turns off alpha writes into the bound
    // targets that keep their alpha at one.
    void KeepTargetAlpha(std::uint32_t write);
    void ApplyViewport(bool pretransformed);
    void ApplyRenderStates();
    // What the enabled stages' combiners read of each vertex, as ARRAY_ bits of the colour
    // and of the coordinates of each unit.
    std::uint32_t ApplyStages();
    void ApplyTransforms(bool pretransformed);
    // The arrays of the current FVF or declaration; false when they cannot be drawn.
    bool CollectArrays(std::vector<VertexArray>& arrays, bool& pretransformed) const;
    // Points GL at the arrays among those the draw reads (ARRAY_ bits); `base` is the
    // scratch buffer for drawing from memory (0: the streams).
    void BindArrays(const std::vector<VertexArray>& arrays, GLuint scratch, std::uint32_t stride,
                    std::uint32_t reads);
    // Switches the fixed-function client arrays to `wanted` (CLIENT_ bits), touching only
    // those that change: an array turned off and on again has the driver rebuild its
    // vertex input for the next draw.
    static constexpr std::uint32_t CLIENT_VERTEX = 0x1;
    static constexpr std::uint32_t CLIENT_NORMAL = 0x2;
    static constexpr std::uint32_t CLIENT_COLOUR = 0x4;
    static constexpr std::uint32_t CLIENT_SPECULAR = 0x8;
    static constexpr std::uint32_t CLIENT_COORDINATES = 0x100; // unit n: this bit << n
    void SetClientArrays(std::uint32_t wanted);
    std::uint32_t m_uiClientArrays = 0; // enabled in GL
    // Where GL was last pointed for each fixed-function array (vertex, normal, colour,
    // specular, then each unit's coordinates); nothing else points them.
    struct ArrayShadow {
        bool m_bKnown = false;
        GLuint m_uiBuffer = 0;
        GLint m_iSize = 0;
        GLenum m_eType = 0;
        GLsizei m_iStride = 0;
        std::uint32_t m_uiOffset = 0;
        bool m_bNormalized = false;
        bool operator==(const ArrayShadow&) const = default;
    };
    std::array<ArrayShadow, 4 + kMaxStages> m_akArrayShadows{};
    // The same for the generic attributes a vertex program reads (by location).
    std::array<ArrayShadow, 32> m_akAttributeShadows{};

public:
    // A GL buffer is going: arrays GL pointed into it are pointed nowhere by GL, and its
    // name may come back for another buffer.
    void ForgetBuffer(GLuint name) {
        for (ArrayShadow& shadow : m_akArrayShadows) {
            if (shadow.m_uiBuffer == name) {
                shadow = ArrayShadow{};
            }
        }
        for (ArrayShadow& shadow : m_akAttributeShadows) {
            if (shadow.m_uiBuffer == name) {
                shadow = ArrayShadow{};
            }
        }
    }

private:
    void UnbindArrays(const std::vector<VertexArray>& arrays);
    // Vertices a stream can give at its offset and stride (0 without a buffer).
    std::uint32_t StreamVertexCount(std::uint32_t stream) const;
    // Everything a draw needs set up; false when nothing may be drawn.
    bool PrepareDraw(std::vector<VertexArray>& arrays, GLuint scratch, std::uint32_t stride);
    // Where a blended vertex keeps its position, weights and normal (-1: not there).
    struct BlendLayout {
        int m_iPositionOffset = 0;
        int m_iWeightOffset = -1;
        std::uint32_t m_uiWeights = 0;
        int m_iNormalOffset = -1;
    };
    // Whether the fixed-function draw blends its vertices between world matrices (the
    // compatibility profile cannot: the device blends them itself), and how they lie.
    bool FindBlendLayout(BlendLayout& layout) const;
    bool VertexBlendActive() const;
    // PrepareDraw for a blended draw of stream 0's vertices [first, first + count): they are
    // blended into the scratch buffer at their own numbers and drawn without a world
    // transform. False when the range lies outside the stream.
    bool PrepareBlendedDraw(std::vector<VertexArray>& arrays, std::uint64_t first,
                            std::uint64_t count);

    GlContextPtr m_spContext;
    D3DCAPS9 m_kCaps;
    std::shared_ptr<const DisplayModeSource> m_spModes;
    D3D9NullProfile m_kProfile;
    std::uint32_t m_uiAdapter;
    D3DDISPLAYMODE m_kDesktop;
    D3DPRESENT_PARAMETERS m_kParameters{};

    std::vector<GlSurface*> m_kBackBuffers;
    GlSurface* m_pkAutoDepth = nullptr;
    GLuint m_uiFramebuffer = 0;
    GLuint m_uiReadFramebuffer = 0;
    // The back buffer scaled to the room the window really has, kept while frames repeat
    // (a scaled copy costs a software driver as much as a textured full-screen layer).
    GLuint m_uiFittedTexture = 0;
    GLuint m_uiFittedFramebuffer = 0;
    int m_iFittedWidth = 0;
    int m_iFittedHeight = 0;
    bool m_bFittedCurrent = false;
    GLuint m_uiScratchVertices = 0;
    GLuint m_uiScratchIndices = 0;
    GLuint m_uiWhiteTexture = 0;
    std::uint32_t m_uiVolumeUnits = 0; // units with a 3D texture bound, one bit each
    std::array<GLuint, kMaxSamplers> m_auiSamplers{};
    // What the stage set-up last gave GL for each texture unit and for each of the device's
    // sampler objects (nothing else sets these): a call that would give GL the value it
    // holds is left out. A software driver takes each such call up (a name looked up, a
    // lock, a comparison) on every draw, most of them for the units no stage uses.
    struct UnitShadow {
        static constexpr GLenum kUnknown = GL_INVALID_ENUM;
        GLenum m_eTarget = kUnknown;  // the one texture target enabled, GL_NONE for none
        GLuint m_uiSampler = ~0u;      // the sampler object bound (~0: not known)
        bool m_bCombinerKnown = false; // the texture environment below
        std::array<GLint, 15> m_aiCombiner{};
        std::array<GLfloat, 6> m_afCombiner{};
    };
    std::array<UnitShadow, kMaxSamplers> m_akUnitShadows{};
    struct SamplerShadow {
        bool m_bFiltersKnown = false;
        std::array<GLint, 5> m_aiFilters{}; // wrap s, t, r; magnification, minification
        bool m_bLevelsKnown = false;
        std::array<GLfloat, 7> m_afLevels{}; // border colour, lod bias, lowest lod, anisotropy
    };
    std::array<SamplerShadow, kMaxSamplers> m_akSamplerShadows{};

    std::array<IDirect3DSurface9*, kMaxTargets> m_apkRenderTargets{};
    IDirect3DSurface9* m_pkDepthStencil = nullptr;
    bool m_bTargetsDirty = true;
    std::array<IDirect3DBaseTexture9*, kMaxSamplers> m_apkTextures{};
    std::array<IDirect3DVertexBuffer9*, kMaxStreams> m_apkStreams{};
    std::array<std::uint32_t, kMaxStreams> m_auiStreamOffsets{};
    std::array<std::uint32_t, kMaxStreams> m_auiStreamStrides{};
    IDirect3DIndexBuffer9* m_pkIndices = nullptr;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    std::uint32_t m_uiFVF = 0;

    std::map<std::uint32_t, D3DMATRIX> m_kTransforms;
    std::array<std::uint32_t, 256> m_auiRenderStates{};
    std::array<std::array<std::uint32_t, 33>, kMaxStages> m_aauiStageStates{};
    std::array<std::array<std::uint32_t, 14>, kMaxSamplers> m_aauiSamplerStates{};
    D3DVIEWPORT9 m_kViewport{};
    D3DGAMMARAMP m_kGammaRamp{};
    std::vector<float> m_kVertexConstants;
    std::vector<std::uint8_t> m_kBlendedVertices; // reused by every blended draw
    std::vector<float> m_kPixelConstants;
    std::vector<std::int32_t> m_kVertexIntConstants;
    std::vector<std::int32_t> m_kPixelIntConstants;
    std::vector<std::int32_t> m_kVertexBoolConstants;
    std::vector<std::int32_t> m_kPixelBoolConstants;
    bool m_bInScene = false;

    // --- fixed-function lighting and fog (D3D9GlFixedFunction.cpp), stages (D3D9GlStages.cpp)
    // Lights, material, fog, shading, point size, depth bias, separate blending and
    // two-sided stencil for a draw of these arrays.
    void ApplyFixedFunction(const std::vector<VertexArray>& arrays, bool pretransformed);
    void ApplyLights(bool lit);
    void ApplyFog(bool pretransformed);
    // The vertex arrays a fixed-function draw reads. GL's driver builds one pipeline per
    // set of enabled arrays, read or not: arrays nothing reads stay off, so that draws
    // differing only in them share one. `fragmentReads`: what the stages' combiners read.
    static constexpr std::uint32_t ARRAY_NORMAL = 0x1;
    static constexpr std::uint32_t ARRAY_COLOUR = 0x2;
    static constexpr std::uint32_t ARRAY_SPECULAR = 0x4;
    static constexpr std::uint32_t ARRAY_COORDINATES = 0x100; // unit n: this bit << n
    std::uint32_t ReadArrays(std::uint32_t fragmentReads, bool pretransformed) const;
    // The material colour the vertex colour stands in for (0: none).
    GLenum TrackedMaterial(bool colours) const;
    // The texture-environment combiner of one enabled stage (its unit active); what it
    // reads (ARRAY_COLOUR, ARRAY_COORDINATES for its own texture).
    std::uint32_t ApplyCombiner(std::uint32_t stage);
    // Coordinate generation, the texture matrix (for coordinates of `inputSize` values)
    // and the sampler's bias, level, anisotropy and border of one stage (its unit active).
    void ApplyTexGen(std::uint32_t stage, std::uint32_t inputSize);
    // The fixed-function states Direct3D starts with that ResetStates leaves at 0.
    void ResetFixedFunctionStates();

    // At most this many lights are enabled at once (GL's fixed-function lights).
    static constexpr std::uint32_t kMaxLights = 8;
    D3DMATERIAL9 m_kMaterial{};
    // The material colours GL holds (ambient, diffuse, specular, emission), as last sent;
    // nothing else sets them.
    struct SentMaterialColour {
        bool m_bKnown = false;
        GLfloat m_afValue[4] = {};
    };
    std::array<SentMaterialColour, 4> m_akSentMaterial{};
    std::map<std::uint32_t, D3DLIGHT9> m_kLights;
    std::set<std::uint32_t> m_kEnabledLights;
    // The lights GL holds (in its light order) and the view they were placed under.
    std::vector<std::pair<std::uint32_t, D3DLIGHT9>> m_kPlacedLights;
    std::vector<std::pair<std::uint32_t, D3DLIGHT9>> m_kLightsToPlace; // reused
    D3DMATRIX m_kPlacedLightView{};
    bool m_bLightsPlaced = false;

    // --- shader programs (D3D9GlPrograms.cpp)
    // The current vertex and pixel programs linked together, with where their registers,
    // samplers and inputs go.
    struct LinkedProgram {
        GLuint m_uiProgram = 0;
        const TranslatedShader* m_apkStages[2] = {}; // vertex, pixel (null: fixed function)
        std::vector<GLint> m_kInputLocations;      // per vertex input
        GLint m_aiArrays[2][3] = {{-1, -1, -1}, {-1, -1, -1}}; // floats, ints, bools
        GLint m_iFixup = -1;
        std::vector<std::pair<std::uint32_t, GLint>> m_akSamplers[2]; // unit, location
        GLuint m_auiBlockBuffers[2] = {};
        mutable std::vector<std::uint8_t> m_akSentBlockBytes[2]; // what the buffers hold
        // The registers' serial (m_auiConstantSerials) of each stage the program's
        // uniforms and block hold (0: none yet), and the viewport size its fix-up holds.
        mutable std::uint64_t m_auiSentSerials[2] = {};
        mutable std::uint32_t m_auiFixupSize[2] = {};
    };
    // Links the current programs on first use; null when GL refuses them (logged once).
    const LinkedProgram* CurrentProgram();
    // The arrays the vertex program reads, from the declaration or the FVF.
    bool CollectProgramArrays(const LinkedProgram& program, std::vector<VertexArray>& arrays) const;
    void BindProgramArrays(const std::vector<VertexArray>& arrays, GLuint scratch,
                           std::uint32_t stride);
    // Switches the generic attribute arrays to `wanted` (one bit per location).
    void SetProgramArrays(std::uint32_t wanted);
    // Gives the current program the registers it reads, when they were set since it was
    // given them last: its uniforms and block keep what they were given, and an array or a
    // block sent again has the driver take up every constant anew for the next draw.
    void UploadProgramConstants(const LinkedProgram& program);
    // Counts the changes of each stage's register files (vertex, pixel): a set of any of
    // them, or a catch-up restoring them.
    std::uint64_t m_auiConstantSerials[2] = {1, 1};
    void NoteConstantsSet(int stage) { ++m_auiConstantSerials[stage]; }
    // The program blocks bound at the block binding points 0 and 1 (0: none known).
    GLuint m_auiBoundBlockBuffers[2] = {};
    // Texture and sampler states of one unit, for programs that sample it.
    void BindSamplerUnit(std::uint32_t unit);
    void DeletePrograms();
    // A program's block buffers are going: the binding points holding them are unknown.
    void ForgetBoundBlocks(const LinkedProgram& program);

    std::map<std::pair<std::uint64_t, std::uint64_t>, LinkedProgram> m_kPrograms;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_kFailedPrograms;
    std::uint32_t m_uiProgramAttributes = 0; // generic attribute arrays enabled
    bool m_bProgramInputDefaults = false;     // the generic inputs' (0, 0, 0, 1) are set
    std::vector<std::uint8_t> m_kBlockBytes;
    // The register values of one upload (kept between draws).
    std::vector<float> m_kUploadFloats;
    std::vector<GLint> m_kUploadInts;

    // --- repeated frames (D3D9GlRepeat.cpp)
    // One reference kept on an object a held command names.
    template <class T> class Kept {
    public:
        Kept() = default;
        explicit Kept(T* object) : m_pkObject(AddRefd(object)) {}
        Kept(const Kept& other) : m_pkObject(AddRefd(other.m_pkObject)) {}
        Kept& operator=(const Kept& other) {
            T* old = m_pkObject;
            m_pkObject = AddRefd(other.m_pkObject);
            if (old) {
                old->Release();
            }
            return *this;
        }
        ~Kept() {
            if (m_pkObject) {
                m_pkObject->Release();
            }
        }
        T* Get() const { return m_pkObject; }

    private:
        T* m_pkObject = nullptr;
    };
    // A clear of the whole of a depth buffer nothing reads but drawing (a render buffer),
    // not carried out yet: the windows drawn over a scene clear its depth first and then
    // mostly draw nothing that tests it. It is carried out before the first draw that tests
    // depth or stencil in that buffer, and dropped when a whole clear of the same parts
    // comes first.
    struct OwedDepthClear {
        Kept<IDirect3DSurface9> m_kSurface;
        GLbitfield m_uiMask = 0;
        float m_fDepth = 1.0f;
        std::uint32_t m_uiStencil = 0;
    };
    OwedDepthClear m_kOwedDepthClear;
    // Carries out the owed clear when it is of the bound depth buffer (its targets bound).
    void PayDepthClear();
    // At a clear of the bound targets (bound): settles an owed clear the clear meets, and
    // owes this one instead of carrying it out when it may be; true when owed.
    bool OweDepthClear(std::uint32_t rectCount, const D3DRECT* rects, GLbitfield mask, float z,
                       std::uint32_t stencil);
    // What the commands set, as the frame found it: a catch-up starts from here.
    struct FrameStart {
        std::array<Kept<IDirect3DSurface9>, kMaxTargets> m_akRenderTargets;
        Kept<IDirect3DSurface9> m_kDepthStencil;
        std::array<Kept<IDirect3DBaseTexture9>, kMaxSamplers> m_akTextures;
        std::array<Kept<IDirect3DVertexBuffer9>, kMaxStreams> m_akStreams;
        std::array<std::uint32_t, kMaxStreams> m_auiStreamOffsets{};
        std::array<std::uint32_t, kMaxStreams> m_auiStreamStrides{};
        Kept<IDirect3DIndexBuffer9> m_kIndices;
        Kept<IDirect3DVertexDeclaration9> m_kDeclaration;
        Kept<IDirect3DVertexShader9> m_kVertexShader;
        Kept<IDirect3DPixelShader9> m_kPixelShader;
        std::uint32_t m_uiFVF = 0;
        std::map<std::uint32_t, D3DMATRIX> m_kTransforms;
        std::array<std::uint32_t, 256> m_auiRenderStates{};
        std::array<std::array<std::uint32_t, 33>, kMaxStages> m_aauiStageStates{};
        std::array<std::array<std::uint32_t, 14>, kMaxSamplers> m_aauiSamplerStates{};
        D3DVIEWPORT9 m_kViewport{};
        std::vector<float> m_kVertexConstants;
        std::vector<float> m_kPixelConstants;
        std::vector<std::int32_t> m_kVertexIntConstants;
        std::vector<std::int32_t> m_kPixelIntConstants;
        std::vector<std::int32_t> m_kVertexBoolConstants;
        std::vector<std::int32_t> m_kPixelBoolConstants;
        bool m_bInScene = false;
        D3DMATERIAL9 m_kMaterial{};
        std::map<std::uint32_t, D3DLIGHT9> m_kLights;
        std::set<std::uint32_t> m_kEnabledLights;
    };
    // The kinds of command a frame's fingerprint tells apart.
    enum CommandKind : std::uint32_t {
        CMD_RENDER_TARGET = 1, CMD_DEPTH_STENCIL, CMD_BEGIN_SCENE, CMD_END_SCENE, CMD_CLEAR,
        CMD_TRANSFORM, CMD_VIEWPORT, CMD_MATERIAL, CMD_LIGHT, CMD_LIGHT_ENABLE,
        CMD_RENDER_STATE, CMD_TEXTURE, CMD_STAGE_STATE, CMD_SAMPLER_STATE, CMD_DRAW,
        CMD_DRAW_INDEXED, CMD_DRAW_UP, CMD_DRAW_INDEXED_UP, CMD_DECLARATION, CMD_FVF,
        CMD_STREAM, CMD_INDICES, CMD_VERTEX_SHADER, CMD_PIXEL_SHADER, CMD_VERTEX_FLOATS,
        CMD_VERTEX_INTS, CMD_VERTEX_BOOLS, CMD_PIXEL_FLOATS, CMD_PIXEL_INTS, CMD_PIXEL_BOOLS,
    };
    // False while held commands are carried out (they were noted when first given), and
    // in a frame drawn as it comes once something it does not make itself has changed: such
    // a frame neither repeats nor is compared with the next one, so nothing more of it
    // counts. A held frame notes each command to the end (a catch-up replays them in order).
    bool Noting() const { return !m_bCatchingUp && (m_bHolding || m_bFrameSelfMade); }
    // Counts a draw call of that many primitives as it comes in; one carried out again
    // from the held ones is a call given once.
    void CountDrawCall(std::uint32_t primitives) {
        ++m_uiDrawCalls;
        if (!m_bCatchingUp) {
            ++m_uiGivenDrawCalls;
            m_uiGivenPrimitives += primitives;
        }
    }
    // Folds bytes into the frame's fingerprint.
    void Fold(const void* bytes, std::size_t size);
    template <class... Values> void FoldCommand(CommandKind kind, const Values&... values) {
        Fold(&kind, sizeof(kind));
        (Fold(&values, sizeof(values)), ...);
    }
    // A draw from buffers that are written anew each frame (dynamic ones, often filled
    // round a ring) is told by the bytes it reads, not by where they lie: folds the vertices
    // [first, first + count) of every bound stream and the indices [firstIndex, firstIndex +
    // indexCount) when every stream is dynamic and all lie in range; false (nothing folded)
    // otherwise.
    bool FoldDrawnBytes(std::uint64_t first, std::uint64_t count, std::uint64_t firstIndex,
                        std::uint64_t indexCount);
    // A draw from the bound streams (and indices, when `indexed`): each buffer is stamped
    // as read by the held frame, and, when `contents` (their bytes were not folded), the
    // count of changes made to its bytes is folded, so that a buffer written again before
    // any held draw read it tells its change through the draws that read it.
    void NoteBufferReads(bool indexed, bool contents);
    // Keeps a command to carry out at a catch-up, while draws are held.
    void Keep(std::function<void()> command);
    // A draw into the bound targets: the frame repeats only when each was cleared whole in
    // it before (what it draws then does not depend on what an earlier frame left there).
    void NoteDrawTargets();
    // A clear of the bound targets (rects: the rectangles, none for the viewport).
    void NoteClearedTargets(std::uint32_t rectCount, const D3DRECT* rects, std::uint32_t flags);
    // At a present: whether the frame repeated the one before, and what the next one does.
    bool EndFrame();
    void SaveFrameStart();
    void RestoreFrameStart(const FrameStart& start);
    // Held commands are dropped; the state they set stays.
    void DropHeld();
    // A present's catch-up carried out on the present thread, before its copy into the
    // window: the program goes on with what it does before its next call into the device.
    // The commands and the state they start from are the job's own (the next frame's are
    // kept meanwhile); what they hold is let go on the calling thread, at the next present.
    struct ReplayJob {
        std::vector<std::function<void()>> m_kHeld;
        FrameStart m_kFrameStart;
        bool m_bClipped = false;
    };
    // Moves the held commands and the state they start from into `job`; false with none.
    bool TakeHeld(ReplayJob& job);
    // Carries the held commands out here and now, clipped to the changed rectangles or not.
    void CatchUpNow(bool clipped);
    // A present's catch-up: left to the present thread when presents run there, else now.
    void CatchUpAtPresent(bool clipped);
    // On the present thread: carries the job out, then lets the device's entries go on.
    void RunReplay();
    void WaitForReplay() const;
    // Carries the job's commands out from its start, handing them to the driver in `parts`.
    void Replay(const ReplayJob& job, std::size_t parts);
    std::unique_ptr<ReplayJob> m_pkReplay;     // set up by a present, run on its thread
    std::unique_ptr<ReplayJob> m_pkReplayDone; // what the last one held, let go here
    std::atomic<bool> m_bReplayAway{false};
    mutable std::mutex m_kReplayMutex;
    mutable std::condition_variable m_kReplayDone;

    bool m_bHolding = false;
    bool m_bCatchingUp = false;
    std::uint64_t m_uiHoldSerial = 0; // counts the frames held
    std::vector<std::function<void()>> m_kHeld;
    FrameStart m_kFrameStart;
    std::uint64_t m_uiFrameFingerprint = 0;
    std::uint64_t m_uiLastFingerprint = 0;
    // Whether nothing but the frame's commands decides its picture (no resource changed, no
    // target drawn before it was cleared whole).
    bool m_bFrameSelfMade = true;
    bool m_bLastFrameSelfMade = false;
    // Whether something outside the frame's commands changed in this frame, and in how many
    // frames in a row up to the last one: after a few, the next is taken as changed from its
    // start and nothing of it is noted (a moving scene whose buffers are written every frame
    // pays nothing for noting; the first still frame after it is drawn for comparing).
    bool m_bOutsideChange = false;
    std::uint32_t m_uiChangedFrames = 0;
    // Held frames in a row that changed too much to be drawn clipped (nor repeated): after
    // a few, noting and holding rest for some frames (a scene that changes all over, as
    // when the camera moves, would pay for notes every frame and use none); then a frame
    // is noted for comparing and the next held again.
    std::uint32_t m_uiWholeHeldFrames = 0;
    std::uint32_t m_uiRestingFrames = 0;
    std::vector<IDirect3DSurface9*> m_kClearedTargets; // this frame (compared, not used)
    std::uint64_t m_uiRepeatedFrames = 0;
    std::uint64_t m_uiRestedFrames = 0;

    // --- changed rectangles (D3D9GlDamage.cpp)
    // A rectangle of target pixels, right and bottom outside; empty when not wider and
    // taller than nothing.
    struct ScreenBox {
        std::int32_t m_iLeft = 0;
        std::int32_t m_iTop = 0;
        std::int32_t m_iRight = 0;
        std::int32_t m_iBottom = 0;
        bool Empty() const { return m_iLeft >= m_iRight || m_iTop >= m_iBottom; }
        bool Meets(const ScreenBox& other) const;
        void Add(const ScreenBox& other);
        ScreenBox Within(const ScreenBox& other) const;
        std::uint64_t Area() const;
    };
    struct DrawNote {
        std::uint64_t m_uiKey = 0;
        ScreenBox m_kBox;
    };
    // What the caller told of the next draw's positions.
    struct CallerBound {
        float m_afLow[3] = {};
        float m_afHigh[3] = {};
        D3DMATRIX m_kToClip{};
        bool m_bSet = false;
        std::uint64_t m_uiDrawCall = 0; // the draw call it is for
    };
    // A draw's part of the frame fingerprint is folded on its own: it becomes the draw's
    // key with the state it is drawn in. Returns the fingerprint so far.
    std::uint64_t BeginDrawFold();
    // Ends the draw's folding: notes the draw (its vertices are [first, first + count) of the
    // streams, or of `memory` at `stride` for a draw from memory) and folds its key into the
    // frame fingerprint.
    void NoteDraw(std::uint64_t before, D3DPRIMITIVETYPE type, std::uint64_t first,
                  std::uint64_t count, const std::uint8_t* memory, std::uint32_t stride);
    // The draw's part of the fingerprint (`own`) folded into the frame's; false when the
    // frame's notes are not kept (it is drawn whole).
    bool EndDrawFold(std::uint64_t before, std::uint64_t& own);
    // Notes a clear of the bound targets (keyed by `before`'s fold like a draw).
    void NoteClear(std::uint64_t before, std::uint32_t rectCount, const D3DRECT* rects);
    // Whether the bound targets are the back buffer and the automatic depth buffer (or no
    // depth buffer): only drawing there is matched between frames.
    bool DrawsIntoBackBuffer() const;
    // A key of the whole state a draw reads, with `own` (the draw's own part).
    // `pretransformed`: the draw's vertices are target pixels already.
    std::uint64_t StateKey(std::uint64_t own, bool pretransformed) const;
    // The parts of that key, folded anew: the bound objects and the render, stage and
    // sampler states; the transforms, material and lights; one stage's register files.
    std::uint64_t FoldBindings() const;
    std::uint64_t FoldStates() const;
    std::uint64_t FoldPlacing(bool pretransformed) const;
    std::uint64_t FoldRegisters(int stage) const;
    // Count the changes of what FoldBindings and FoldPlacing read (the registers count in
    // m_auiConstantSerials): a draw after none reuses the part the one before folded (the
    // states are some kilobytes, and most draws follow a change of a matrix or two).
    std::uint64_t m_uiBindingSerial = 1; // the bound objects
    std::uint64_t m_uiStateSerial = 1;   // the render, stage and sampler states, the viewport
    std::uint64_t m_uiPlacingSerial = 1;
    void NoteBindingSet() { ++m_uiBindingSerial; }
    void NoteRenderStateSet() { ++m_uiStateSerial; }
    void NoteStateSet() {
        NoteBindingSet();
        NoteRenderStateSet();
    }
    void NotePlacingSet() { ++m_uiPlacingSerial; }
    struct FoldedPart {
        std::uint64_t m_uiSerial = 0;
        std::uint64_t m_uiOtherSerials[2] = {};
        bool m_bPretransformed = false;
        std::uint64_t m_uiFold = 0;
    };
    enum FoldedPartIndex {
        PART_BINDINGS, PART_STATES, PART_PLACING, PART_VERTEX_REGISTERS, PART_PIXEL_REGISTERS,
        PART_COUNT
    };
    mutable std::array<FoldedPart, PART_COUNT> m_akFoldedParts{};
    // The rectangle of the bound target the viewport covers.
    ScreenBox ViewportBox() const;
    // The rectangle a draw of those vertices can reach (at most the viewport); `arrays` are
    // the fixed-function arrays (none for a vertex program or arrays that cannot be drawn).
    ScreenBox DrawBox(D3DPRIMITIVETYPE type, std::uint64_t first, std::uint64_t count,
                      const std::uint8_t* memory, std::uint32_t stride,
                      const std::vector<VertexArray>& arrays, bool pretransformed);
    // The rectangle the box [low, high] covers through `toClip`, within `viewport`.
    ScreenBox ProjectBox(const float low[3], const float high[3], const D3DMATRIX& toClip,
                         const ScreenBox& viewport) const;
    static std::uint64_t TotalArea(const std::vector<ScreenBox>& boxes);
    // Covers `boxes` with at most `most` rectangles that do not overlap: the boxes are cut
    // into horizontal bands at their top and bottom edges, each band spans the boxes that
    // cross it, and neighbouring bands are joined where joining adds the fewest pixels.
    static void CoverWithBands(const std::vector<ScreenBox>& boxes, std::size_t most,
                               std::vector<ScreenBox>& cover);
    // Where this frame's notes differ from the last frame's, as a few rectangles that do
    // not overlap; false when the frame must be drawn whole.
    bool FindDamage(std::vector<ScreenBox>& damage) const;
    // While a frame is carried out clipped: whether the next noted draw or clear lies
    // outside every rectangle (it is left out). Otherwise its box is kept for DrawInClips.
    bool ClippedAway();
    // Turns clipping on for the draw being prepared while a frame is carried out clipped.
    void ApplyClip();
    // Carries out `draw` once, or while clipped once in each rectangle the draw's box meets:
    // the draw's state is made ready once and only the scissor moves between rectangles.
    template <typename Draw> void DrawInClips(const Draw& draw) {
        if (!m_bClipping) {
            draw();
            return;
        }
        for (const ScreenBox& r : m_kDamage) {
            if (!m_bReplayBoxKnown || r.Meets(m_kReplayBox)) {
                ScissorTo(r);
                draw();
            }
        }
    }
    void ScissorTo(const ScreenBox& box);

    std::vector<DrawNote> m_kDrawNotes;
    std::vector<DrawNote> m_kLastDrawNotes;
    // The notes a clipped catch-up finds each draw's rectangle in: this frame's, or the
    // last one's for a catch-up carried out after its present.
    const std::vector<DrawNote>* m_pkReplayNotes = nullptr;
    // Whether this frame's notes do not tell its picture (a draw into another target, a
    // resource changed, a target drawn before it was cleared whole); such a frame is drawn
    // whole, and the next one too.
    bool m_bNotesWhole = false;
    bool m_bLastNotesUsable = false;
    CallerBound m_kNextBound;
    std::uint64_t m_uiDrawCalls = 0; // draw calls made (counted as they come in)
    // Draw calls given by the caller: a held draw carried out later is not counted again.
    std::uint64_t m_uiGivenDrawCalls = 0;
    std::uint64_t m_uiGivenPrimitives = 0; // the primitives those calls asked for
    bool m_bClippedRedraw = true;
    bool m_bClipping = false;
    // The rectangles a clipped frame is carried out in (they do not overlap), and the box
    // of the noted draw or clear being carried out.
    std::vector<ScreenBox> m_kDamage;
    ScreenBox m_kReplayBox;
    bool m_bReplayBoxKnown = false;
    std::size_t m_uiReplayNote = 0;
    // What the present shows anew: the whole back buffer, or the clipped rectangles.
    bool m_bPresentClipped = false;
    std::uint64_t m_uiClippedFrames = 0;
    std::uint64_t m_uiClippedPixels = 0;
    // Shows a part of the window's picture without a swap (made at the first present).
    std::unique_ptr<GlWindowRectShow> m_pkRectShow;
    // Whether the window shows the picture last presented, whole and unscaled: false until
    // a full present, and again after a reset, a scaled present, or the window system
    // losing what the window showed (it was exposed, shown or resized).
    bool m_bWindowCurrent = false;
    // Losses counted by the window's events (on the thread that takes them), and their count
    // when the picture the window shows was handed over: a loss after it is seen.
    std::atomic<std::uint32_t> m_uiWindowLosses{0};
    std::uint32_t m_uiLossesAtShow = 0;
    bool WindowShowsLast() const;
    // What a present shows, worked out when it is given; shown (ShowFrame) on the present
    // thread while the program goes on with its next frame, so it holds its own copies.
    struct ShownFrame {
        bool m_bRepeated = false;
        bool m_bClipped = false;
        std::vector<ScreenBox> m_kDamage;
        int m_iWidth = 0;
        int m_iHeight = 0;
        bool m_bResized = false;
        PictureRect m_kShown;
        std::uint32_t m_uiLosses = 0;
    };
    void ShowFrame(const ShownFrame& frame);
    // What the current window shows: the picture scaled into this room, or (false) unscaled.
    bool m_bWindowShowsFitted = false;
    PictureRect m_kWindowShownRect;
    // The window's drawable size at the last present (0 before the first).
    int m_iShownDrawableWidth = 0;
    int m_iShownDrawableHeight = 0;
    // Notes the window events that lose what the window shows.
    static int WatchWindow(void* device, SDL_Event* event);
};

} // namespace platform::gl_d3d9

/*
 * Sets up Direct3D 9 and builds a renderer that is either fully initialized or not returned at
 * all. The Direct3D object is global and reused by later attempts, while the device and all that
 * follows from it belong to one renderer. Initialization picks an adapter, tries device kinds in
 * the order of a table until one yields a device, and then builds the resources that need that
 * device: render targets, texture defaults, state managers, the default shader and geometry
 * buffers. A failure at any step returns false up the chain, and the half-built renderer is
 * deleted. Messages go to the trace, and some also to a last-error text that callers can read.
 */
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9AdapterDesc.h"
#include "engine/renderer_dx9/NiDX9Globals.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

namespace {

// Covers the pure, software, hardware and mixed vertex processing flags of D3DCREATE. The
// FPU-preserve flag (0x2) and the multithreaded flag (0x4) lie outside the mask, so changing the
// device kind leaves them alone.
constexpr std::uint32_t kVertexProcessingBits = 0xF0;

// A null lastError leaves the stored error text as it was and only writes the trace. The trace
// text goes through "%s", so a percent sign in it is never read as a format.
void Fail(const char* lastError, const char* trace) {
    if (lastError) {
        NiDX9Renderer::SetLastErrorString(lastError);
    }
    NiDX9Trace("%s", trace);
}

} // namespace

// May be called for each new renderer: once the global object exists, later calls return true
// without loading the module again. The module has to load first, because the creation function is
// called through a pointer kept in the globals.
bool NiDX9Renderer::CreateDirect3D() {
    NiDX9Globals& globals = NiDX9GetGlobals();
    if (globals.m_pkD3D9) {
        return true;
    }
    if (!NiDX9LoadModule()) {
        NiDX9Trace("Create D3D9 instance...FAILED\n");
        return false;
    }
    globals.m_pkD3D9 = (*globals.m_pfnCreate)(D3D_SDK_VERSION);
    if (!globals.m_pkD3D9) {
        NiDX9Trace("Create D3D9 instance...FAILED\n");
        return false;
    }
    NiDX9Trace("Create D3D9 instance...SUCCESSFUL\n");
    return true;
}

// Returns null on failure. On success the caller receives a raw pointer to a renderer made with
// new.
NiDX9Renderer* NiDX9Renderer::Create(std::uint32_t width, std::uint32_t height,
                                     std::uint32_t useFlags, HWND deviceWindow, HWND focusWindow,
                                     std::uint32_t adapter, std::uint32_t deviceKind,
                                     std::uint32_t frameBufferFormat,
                                     std::uint32_t depthStencilFormat,
                                     std::uint32_t presentationInterval, std::uint32_t swapEffect,
                                     std::uint32_t frameBufferMode, std::uint32_t backBufferCount,
                                     std::uint32_t refreshRate) {
    // The text tells about this attempt only.
    SetLastErrorString(nullptr);
    if (!CreateDirect3D()) {
        SetLastErrorString("Creation failed: Could not initialize DirectX9");
        return nullptr;
    }
    // The values are matched by position, and many share one integer type, so swapping two of them
    // would compile without complaint.
    const CreationArgs args{
        width,      height,          useFlags,          deviceWindow,       focusWindow,
        adapter,    deviceKind,      frameBufferFormat, depthStencilFormat, presentationInterval,
        swapEffect, frameBufferMode, backBufferCount,   refreshRate};
    auto* renderer = new NiDX9Renderer;
    if (!renderer->Initialize(args)) {
        delete renderer;
        return nullptr;
    }
    return renderer;
}

// Turns a device kind into a device type and behavior flags. The kind is the row index, so the
// rows must stay in the order of the DEVKIND values; that order is also the order in which
// Initialize falls back. An out-of-range kind changes nothing and returns false.
bool NiDX9Renderer::MapDeviceKind(std::uint32_t kind) {
    static constexpr struct {
        D3DDEVTYPE m_eType;
        std::uint32_t m_uiBehaviour;
    } kKinds[DEVKIND_COUNT] = {
        {D3DDEVTYPE_HAL, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING},
    };
    if (kind >= DEVKIND_COUNT) {
        return false;
    }
    m_eDevType = kKinds[kind].m_eType;
    // Clearing the old vertex processing bits first keeps two modes from mixing on a retry. With
    // multithreading on, the pure row gives 0x54; moving to the next row keeps 0x04, adds 0x40 and
    // ends at 0x44.
    m_uiBehaviorFlags = (m_uiBehaviorFlags & ~kVertexProcessingBits) | kKinds[kind].m_uiBehaviour;
    return true;
}

// Must run after CreateDirect3D, since it uses the global Direct3D object without checking it. On
// false the renderer may be partly set up, and Create deletes it.
bool NiDX9Renderer::Initialize(const CreationArgs& args) {
    static constexpr const char* kInvalidKind =
        "NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n";

    m_kCreationArgs = args;
    const NiDX9AdapterList* adapters = GetAdapterList();
    m_uiAdapter = args.m_uiAdapter;
    m_hFocusWindow = args.m_hFocusWindow;
    m_hDeviceWindow = args.m_hDeviceWindow;
    std::uint32_t kind = args.m_uiDeviceKind;
    if (!MapDeviceKind(kind)) {
        Fail("Creation failed: Invalid 3D device type", kInvalidKind);
        return false;
    }
    if (args.m_uiUseFlags & CREATE_FPU_PRESERVE) {
        m_uiBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    }
    if (args.m_uiUseFlags & CREATE_MULTITHREADED) {
        m_uiBehaviorFlags |= D3DCREATE_MULTITHREADED;
    }

    // A missing adapter list and an unknown adapter index end in the same error.
    m_pkAdapterDesc = adapters ? adapters->GetAdapter(m_uiAdapter) : nullptr;
    if (!m_pkAdapterDesc) {
        Fail("Creation failed: Invalid Adapter",
             "NiDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
        return false;
    }
    auto deviceFor = [this](D3DDEVTYPE type) {
        return type == D3DDEVTYPE_HAL ? m_pkAdapterDesc->GetHALDevice()
                                      : m_pkAdapterDesc->GetREFDevice();
    };
    // Checked once before the loop so that a request for an unsupported device type fails at once,
    // with no fallback to other kinds.
    m_pkDeviceDesc = deviceFor(m_eDevType);
    if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid()) {
        Fail("Creation failed: Invalid 3D device type", kInvalidKind);
        return false;
    }

    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    D3DPRESENT_PARAMETERS parameters{};
    // Each turn tries one device kind. The only way out other than a failure return is the break
    // after a device was created. A presentation setup that fails counts as a failed kind and
    // moves on just as a failed CreateDevice does.
    for (;;) {
        NiDX9Trace("NiDX9Renderer::Initialize> Attempting to create rendering device\n");
        m_pkDeviceDesc = deviceFor(m_eDevType);
        if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid()) {
            Fail("Creation failed: Requested device not valid",
                 "NiDX9Renderer::Initialize> No device of specified type \n");
        } else if (InitializePresentParams(
                       args.m_hDeviceWindow, args.m_uiWidth, args.m_uiHeight, args.m_uiUseFlags,
                       args.m_uiFrameBufferMode, args.m_uiFrameBufferFormat,
                       args.m_uiDepthStencilFormat, args.m_uiBackBufferCount, args.m_uiSwapEffect,
                       args.m_uiRefreshRate, args.m_uiPresentationInterval, parameters)) {
            // CreateDevice may lower BackBufferCount when too many were requested. Comparing with
            // the count from before the call shows whether that happened, and a second call with
            // the lowered count is then worth making.
            const std::uint32_t asked = parameters.BackBufferCount;
            HRESULT result = d3d->CreateDevice(m_uiAdapter, m_eDevType, m_hFocusWindow,
                                               m_uiBehaviorFlags, &parameters, &m_pkD3DDevice9);
            if (Failed(result) && parameters.BackBufferCount < asked) {
                NiDX9Trace("NiDX9Renderer::Initialize> Specified number of backbuffers was "
                           "invalid - trying fewer backbuffers\n");
                result = d3d->CreateDevice(m_uiAdapter, m_eDevType, m_hFocusWindow,
                                           m_uiBehaviorFlags, &parameters, &m_pkD3DDevice9);
            }
            if (Succeeded(result) && m_pkD3DDevice9) {
                break;
            }
            m_pkD3DDevice9 = nullptr;
        }

        // An explicit request for the reference device has no fallback, so it ends here.
        if (kind == DEVKIND_REF) {
            Fail("Creation failed: Could not create reference device",
                 "NiDX9Renderer::Initialize> Could not create requested reference device - "
                 "FAILING\n");
            return false;
        }
        ++kind;
        // The walk through hardware kinds stops on reaching the reference device: a slow reference
        // device is never substituted for a hardware one.
        if (kind == DEVKIND_REF) {
            // The text names the step that failed last; when only the device creation
            // failed there is none yet.
            Fail(GetLastErrorString()[0] ? nullptr
                                         : "Creation failed: Could not create hardware device",
                 "NiDX9Renderer::Initialize> Could not create hardware device of any type - "
                 "FAILING\n");
            return false;
        }
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create device of desired type - "
                   "trying next-lower device type\n");
        if (!MapDeviceKind(kind)) {
            Fail("Creation failed: Invalid 3D device type", kInvalidKind);
            return false;
        }
    }
    if (!m_pkD3DDevice9) {
        Fail("Creation failed: Could not create hardware device",
             "NiDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
        return false;
    }
    // Copied only after creation, because CreateDevice can write corrected values, such as the
    // back buffer count, into the structure.
    m_kPresentParams = parameters;

    // Software vertex processing is possible unless the device is hardware-only, and can be
    // switched at run time only on a mixed device. Hardware gives false and false, mixed true and
    // true, software true and false.
    m_bSWVertexCapable = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0;
    m_bSWVertexSwitchable = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;

    if (!InitializeDeviceCaps(parameters) || !CreateDefaultRenderTargetGroup(parameters)) {
        return false;
    }
    if (!InitializeTextureDefaults()) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not initialize texture defaults - "
                   "FAILING\n");
        return false;
    }
    if (!CreateStateManagers()) {
        return false;
    }
    {
        // Every geometry without a shader of its own is drawn by the default shader.
        NiPointer<NiD3DDefaultShader> shader = new NiD3DDefaultShader;
        // The local pointer holds the shader while it initializes, before the member takes its own
        // hold on it.
        shader->Initialize(this);
        m_spDefaultShader = shader.Get();
    }
    if (!CreateBufferManagers()) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create the geometry groups - FAILING\n");
        return false;
    }

    // The default camera: looking down +x with +y up, a unit frustum and the whole target.
    DoSetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                    NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                    NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f), NiViewport{});
    return true;
}

// Wraps the device's own back buffer and depth surface in a render target group and makes it
// current. Needs a live device and the parameters it was created with.
bool NiDX9Renderer::CreateDefaultRenderTargetGroup(const D3DPRESENT_PARAMETERS& parameters) {
    Ni2DBufferPtr backBuffer;
    NiDepthStencilBufferPtr depthBuffer;
    if (!NiDX9ImplicitBufferData::Create(m_pkD3DDevice9, parameters, backBuffer)) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not get the back buffer - FAILING\n");
        return false;
    }
    // Without an automatic depth surface depthBuffer stays null, and that null is attached to the
    // group below.
    if (parameters.EnableAutoDepthStencil) {
        NiDX9ImplicitDepthStencilBufferData::Create(m_pkD3DDevice9, depthBuffer);
    }
    m_spDefaultRenderTargetGroup = NiRenderTargetGroup::Create(1, this);
    if (!m_spDefaultRenderTargetGroup) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create the default render target "
                   "group - FAILING\n");
        return false;
    }
    m_spDefaultRenderTargetGroup->AttachBuffer(backBuffer, 0);
    m_spDefaultRenderTargetGroup->AttachDepthStencilBuffer(depthBuffer);
    // The window is the key, so the default group can be found like any other on-screen group.
    m_kOnscreenRenderTargetGroups.SetAt(m_hDeviceWindow, m_spDefaultRenderTargetGroup);

    const NiPixelFormat* format = m_spDefaultRenderTargetGroup->GetPixelFormat(0);
    // A missing pixel format becomes 0, which is D3DFMT_UNKNOWN.
    const auto backBufferFormat = static_cast<D3DFORMAT>(format ? format->GetRendererHint() : 0);
    m_eAdapterFormat = GetAdapterFormatFor(GetFrameBufferFormatFromD3DFormat(backBufferFormat));
    m_spCurrRenderTargetGroup = m_spDefaultRenderTargetGroup;
    m_spCurrOnscreenRenderTargetGroup = m_spDefaultRenderTargetGroup;
    return true;
}

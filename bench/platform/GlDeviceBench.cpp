// The OpenGL drawing device on the machine's driver (llvmpipe without a GPU): frames per
// second of a clear, four blended full-screen textured quads, a read-back of the frame
// and a present at 1024 x 768, and texture upload through locks in MB/s.

#include "platform/D3D9GlDevice.h"
#include "platform/D3D9States.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A hidden window with its device, made once per benchmark run.
class Bench {
public:
    Bench(std::uint32_t width, std::uint32_t height) : m_uiWidth(width), m_uiHeight(height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_hWindow = platform::CreateRenderWindow("bench", width, height);
        m_pkD3D = m_hWindow ? platform::CreateGlDirect3D9() : nullptr;
        if (!m_pkD3D) {
            return;
        }
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = m_hWindow;
        parameters.Windowed = 1;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                              &parameters, &m_pkDevice);
    }
    ~Bench() {
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
        platform::DestroyRenderWindow(m_hWindow);
    }
    IDirect3DDevice9* Device() const { return m_pkDevice; }

    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;

private:
    HWND m_hWindow = nullptr;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, std::uint32_t size) {
    IDirect3DTexture9* texture = nullptr;
    if (Failed(
            device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture))) {
        return nullptr;
    }
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (std::uint32_t y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                     y * static_cast<std::uint32_t>(locked.Pitch));
        for (std::uint32_t x = 0; x < size; ++x) {
            row[x] = 0x80000000u | ((x * 255 / size) << 16) | ((y * 255 / size) << 8);
        }
    }
    texture->UnlockRect(0);
    return texture;
}

void BM_ClearBlendedQuadsPresent(benchmark::State& state) {
    Bench bench(1024, 768);
    IDirect3DDevice9* device = bench.Device();
    if (!device) {
        state.SkipWithError(platform::GetGlBackEndError().c_str());
        return;
    }
    IDirect3DTexture9* texture = MakeTexture(device, 256);
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(1024, 768, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy);
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0x80FFFFFF, 0, 0},
                            {1023.5f, -0.5f, 0, 1, 0x80FFFFFF, 1, 0},
                            {-0.5f, 767.5f, 0, 1, 0x80FFFFFF, 0, 1},
                            {1023.5f, 767.5f, 0, 1, 0x80FFFFFF, 1, 1}};
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080, 1.0f, 0);
        for (int i = 0; i < 4; ++i) {
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        }
        device->EndScene();
        // Reading the frame back waits until it is drawn.
        device->GetRenderTargetData(back, copy);
        device->Present(nullptr, nullptr, nullptr);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    device->SetTexture(0, nullptr);
    copy->Release();
    back->Release();
    texture->Release();
}
BENCHMARK(BM_ClearBlendedQuadsPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole level rewritten through a lock and sent to GL at the unlock.
void BM_TextureUpload(benchmark::State& state) {
    Bench bench(64, 64);
    IDirect3DDevice9* device = bench.Device();
    if (!device) {
        state.SkipWithError(platform::GetGlBackEndError().c_str());
        return;
    }
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const auto format = static_cast<D3DFORMAT>(state.range(1));
    IDirect3DTexture9* texture = nullptr;
    if (Failed(device->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &texture))) {
        state.SkipWithError("texture refused");
        return;
    }
    std::uint8_t fill = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        const std::uint32_t rows = format == D3DFMT_DXT5 ? size / 4 : size;
        const std::size_t level = static_cast<std::size_t>(locked.Pitch) * rows;
        std::memset(locked.pBits, fill++, level);
        texture->UnlockRect(0);
        bytes += level;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    texture->Release();
}
BENCHMARK(BM_TextureUpload)
    ->Args({256, D3DFMT_A8R8G8B8})
    ->Args({1024, D3DFMT_A8R8G8B8})
    ->Args({1024, D3DFMT_DXT5})
    ->Args({512, D3DFMT_X8L8V8U8})
    ->UseRealTime();

} // namespace

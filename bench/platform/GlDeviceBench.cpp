// The OpenGL drawing device on the machine's driver (llvmpipe without a GPU): frames per
// second of a clear, four blended full-screen textured quads, a read-back of the frame
// and a present at 1024 x 768; a frame of many small lit, textured draws as a crowd of
// actors gives them (the cost of each draw's set-up rather than of its pixels); and
// texture upload through locks in MB/s.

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
    // Any failure leaves m_pkDevice null, so callers must test Device() before using it.
    Bench(std::uint32_t width, std::uint32_t height) : m_uiWidth(width), m_uiHeight(height) {
        // The last argument 0 keeps a video driver that the environment already names.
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
        // The benchmarks clear depth together with colour, which needs a depth buffer; this has
        // the device make one.
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        // Present does not wait for the display's refresh, which would otherwise cap the frame
        // rate.
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                              &parameters, &m_pkDevice);
    }
    // Releases in reverse order of creation: the device, the object that made it, then the window
    // they drew to.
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

// Returns a one-level texture whose reference the caller must release, or null if the device
// refuses it.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, std::uint32_t size) {
    IDirect3DTexture9* texture = nullptr;
    if (Failed(
            device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture))) {
        return nullptr;
    }
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (std::uint32_t y = 0; y < size; ++y) {
        // Rows are stepped by the pitch, in bytes, because a locked row may be longer than size *
        // 4.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                     y * static_cast<std::uint32_t>(locked.Pitch));
        for (std::uint32_t x = 0; x < size; ++x) {
            // Alpha is fixed at 0x80, red rises with x, green with y, and blue stays 0. At size
            // 256, x = 128 and y = 0 give 128 * 255 / 256 = 127, so the texel is 0x807F0000.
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
    // GetRenderTargetData needs a system memory surface of the same size and format as its source,
    // so these values must follow those of the back buffer.
    device->CreateOffscreenPlainSurface(1024, 768, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy);
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };
    // The corners are already in screen space, in strip order: top left, top right, bottom left,
    // bottom right. Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift
    // makes the quad cover exactly pixels 0 to 1023 and 0 to 767.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0x80FFFFFF, 0, 0},
                            {1023.5f, -0.5f, 0, 1, 0x80FFFFFF, 1, 0},
                            {-0.5f, 767.5f, 0, 1, 0x80FFFFFF, 0, 1},
                            {1023.5f, 767.5f, 0, 1, 0x80FFFFFF, 1, 1}};
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The quads all lie at the same depth. With the depth test off, each one is blended over the
    // whole screen.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    // The texture's alpha is multiplied by the vertex colour's. Both are 0x80, so a quad has a
    // weight of about 0.25, and after four of them just under a third of the clear colour remains.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // The format must describe Vertex field by field: position with rhw, colour, then one pair of
    // texture coordinates.
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080, 1.0f, 0);
        for (int i = 0; i < 4; ++i) {
            // Four strip vertices make two triangles. The vertices are passed from memory at each
            // call, so no vertex buffer is involved.
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        }
        device->EndScene();
        // Reading the frame back waits until it is drawn.
        device->GetRenderTargetData(back, copy);
        device->Present(nullptr, nullptr, nullptr);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The texture is unbound before its release, and all three objects go before the Bench
    // destructor releases the device.
    device->SetTexture(0, nullptr);
    copy->Release();
    back->Release();
    texture->Release();
}
// Wall time sets the rate, because a software driver may draw on other threads, whose work the
// main thread's processor time would miss.
BENCHMARK(BM_ClearBlendedQuadsPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// 320 small boxes a frame, each with its own world matrix, one of four textures and
// materials, every eighth one blended, under two lights with fog, each frame moved a
// little (so that none repeats the one before): the time of a frame is mostly what the
// device and the driver spend setting up each draw. The main thread's processor time is
// the benchmark's CPU column.
void BM_ManySmallLitDraws(benchmark::State& state) {
    Bench bench(1024, 768);
    IDirect3DDevice9* device = bench.Device();
    if (!device) {
        state.SkipWithError(platform::GetGlBackEndError().c_str());
        return;
    }
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };
    // A unit box: four vertices per face with the face's normal.
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    // Three axes with two sides each give 24 vertices and 36 indices. Corners are not shared
    // between faces, since each face needs its own normal there.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const auto base = static_cast<std::uint16_t>(vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                // The corner's two bits choose the signs on the two other axes. With axis 0, side
                // 1 and corner 1 the position is (1, 1, -1).
                p[axis] = side;
                p[(axis + 1) % 3] = (corner & 1) ? 1.0f : -1.0f;
                p[(axis + 2) % 3] = (corner & 2) ? 1.0f : -1.0f;
                float n[3] = {0.0f, 0.0f, 0.0f};
                n[axis] = side;
                vertices.push_back({p[0], p[1], p[2], n[0], n[1], n[2],
                                    static_cast<float>(corner & 1),
                                    static_cast<float>((corner >> 1) & 1)});
            }
            // Two triangles over the face's four corners; 2, 1, 3 turns the same way as 0, 1, 2.
            // Adding base points them at this face's vertices, for example 8 to 11 for the third
            // face.
            for (std::uint16_t i : {0, 1, 2, 2, 1, 3}) {
                indices.push_back(static_cast<std::uint16_t>(base + i));
            }
        }
    }
    // Must match the order of Vertex: position, normal, one pair of texture coordinates.
    const std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX(1);
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    const auto vertexBytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
    const auto indexBytes = static_cast<std::uint32_t>(indices.size() * sizeof(std::uint16_t));
    if (Failed(device->CreateVertexBuffer(vertexBytes, 0, fvf, D3DPOOL_MANAGED, &vertexBuffer)) ||
        Failed(device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &indexBuffer))) {
        state.SkipWithError("buffers refused");
        return;
    }
    void* bytes = nullptr;
    vertexBuffer->Lock(0, vertexBytes, &bytes, 0);
    std::memcpy(bytes, vertices.data(), vertexBytes);
    vertexBuffer->Unlock();
    indexBuffer->Lock(0, indexBytes, &bytes, 0);
    std::memcpy(bytes, indices.data(), indexBytes);
    indexBuffer->Unlock();
    IDirect3DTexture9* textures[4] = {};
    for (IDirect3DTexture9*& texture : textures) {
        texture = MakeTexture(device, 64);
    }
    D3DMATERIAL9 materials[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The shade is 0.4, 0.55, 0.7 and 0.85, so the four materials differ in their red and
        // green.
        const float shade = 0.4f + 0.15f * static_cast<float>(i);
        materials[i].Diffuse = {shade, 1.0f - shade, 0.5f, 1.0f};
        materials[i].Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    }
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.3f, -1.0f, 0.4f};
    // SetLight copies the values, so the same structure can be refilled for the second light.
    device->SetLight(0, &light);
    light.Diffuse = {0.3f, 0.3f, 0.5f, 1.0f};
    light.Direction = {-0.5f, 0.2f, 1.0f};
    device->SetLight(1, &light);
    device->LightEnable(0, 1);
    device->LightEnable(1, 1);
    D3DMATRIX view{};
    view._11 = view._22 = view._33 = view._44 = 1.0f;
    // Moves the scene 60 units away from the eye. The boxes' centres, at world depths 0 to 36, end
    // up 60 to 96 away.
    view._43 = 60.0f;
    D3DMATRIX projection{};
    // With _34 at 1, w becomes the view depth, and the stored depth is (z - 1) / z: 0 at z = 1 and
    // about 0.983 at z = 60. The 1.333 makes up for the 1024 by 768 shape of the screen.
    projection._11 = 1.0f;
    projection._22 = 1.333f;
    projection._33 = 1.0f;
    projection._34 = 1.0f;
    projection._43 = -1.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetFVF(fvf);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(Vertex));
    device->SetIndices(indexBuffer);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);
    // With centres 60 to 96 away, all of them lie within the fog's range. The nearest keep (120 -
    // 60) / 80 = 0.75 of their own colour and the farthest 0.3.
    const float fogStart = 40.0f;
    const float fogEnd = 120.0f;
    std::uint32_t fogBits = 0;
    // Render states take 32-bit integers, but the fog distances are read as floats, so the bits
    // are copied. A cast would pass the integer 40 instead of the bits of 40.0.
    std::memcpy(&fogBits, &fogStart, 4);
    device->SetRenderState(D3DRS_FOGSTART, fogBits);
    std::memcpy(&fogBits, &fogEnd, 4);
    device->SetRenderState(D3DRS_FOGEND, fogBits);
    // The blend factors are set once; the draws below only switch blending on or off.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    constexpr int kDraws = 320;
    float shift = 0.0f;
    const auto frame = [&] {
        // The shift grows by 0.01 a frame and starts again from 0 once it has passed 1, so the
        // boxes stay close to their grid however long the run is.
        shift = shift > 1.0f ? 0.0f : shift + 0.01f;
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF8090A0, 1.0f, 0);
        for (int i = 0; i < kDraws; ++i) {
            D3DMATRIX world{};
            world._11 = world._22 = world._33 = 0.8f;
            world._44 = 1.0f;
            // The boxes stand in 20 columns and 16 rows at seven depths. Box 45 is in column 5 and
            // row 2, at x = -18 + shift, y = -20 and z = 18.
            world._41 = static_cast<float>(i % 20) * 4.0f - 38.0f + shift;
            world._42 = static_cast<float>(i / 20) * 3.5f - 27.0f;
            world._43 = static_cast<float>(i % 7) * 6.0f;
            device->SetTransform(D3DTS_WORLD, &world);
            device->SetTexture(0, textures[i % 4]);
            // The texture changes at every draw and the material at every fourth, so 16 draws in a
            // row go through all 16 pairs.
            device->SetMaterial(&materials[(i / 4) % 4]);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, i % 8 == 7 ? 1 : 0);
            // One box is 24 vertices and 36 / 3 = 12 triangles, so a frame has 3840 triangles.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0,
                                         static_cast<std::uint32_t>(vertices.size()), 0,
                                         static_cast<std::uint32_t>(indices.size() / 3));
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr);
    };
    // The driver builds its pipelines for the states in the first frames.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Texture, vertex buffer and indices are unbound first, so the device no longer refers to them
    // when they are released.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    for (IDirect3DTexture9* texture : textures) {
        texture->Release();
    }
    indexBuffer->Release();
    vertexBuffer->Release();
}
BENCHMARK(BM_ManySmallLitDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole level rewritten through a lock and sent to GL at the unlock.
void BM_TextureUpload(benchmark::State& state) {
    // Nothing is drawn here, so a small window is enough to get a device.
    Bench bench(64, 64);
    IDirect3DDevice9* device = bench.Device();
    if (!device) {
        state.SkipWithError(platform::GetGlBackEndError().c_str());
        return;
    }
    // The two arguments of each registered case are the side length in texels and the format.
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const auto format = static_cast<D3DFORMAT>(state.range(1));
    IDirect3DTexture9* texture = nullptr;
    if (Failed(device->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &texture))) {
        state.SkipWithError("texture refused");
        return;
    }
    // Grows by one per upload and wraps from 255 to 0, so an upload never repeats the content of
    // the one before.
    std::uint8_t fill = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        // DXT5 stores blocks of 4 x 4 texels and its pitch spans one row of blocks. A level of
        // 1024 therefore has 256 such rows; at 4096 bytes each, that is 1048576 bytes.
        const std::uint32_t rows = format == D3DFMT_DXT5 ? size / 4 : size;
        const std::size_t level = static_cast<std::size_t>(locked.Pitch) * rows;
        std::memset(locked.pBits, fill++, level);
        texture->UnlockRect(0);
        bytes += level;
    }
    // The byte count comes from the pitch, and the time covers the lock and the fill as well as
    // the unlock.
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

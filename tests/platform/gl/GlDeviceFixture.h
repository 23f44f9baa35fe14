#pragma once
// Tests of the OpenGL drawing device on the offscreen video driver (llvmpipe): a hidden
// 64 x 64 window, its device with an A8R8G8B8 back buffer and a D24S8 depth/stencil
// buffer, and read-back of what was drawn.

#include "platform/D3D9GlDevice.h"
#include "platform/D3D9States.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSize = 64;

    // One vertex of a screen-space quad with a colour and one coordinate set.
    struct ScreenVertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };
    static constexpr std::uint32_t kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX(1);

    void SetUp() override {
        m_hWindow = platform::CreateRenderWindow("test", kSize, kSize, m_bShowWindow);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_pkD3D = platform::CreateGlDirect3D9();
        ASSERT_NE(m_pkD3D, nullptr) << platform::GetGlBackEndError();
        D3DPRESENT_PARAMETERS parameters = DeviceParameters();
        ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hWindow,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                        &m_pkDevice),
                  D3D_OK)
            << platform::GetGlBackEndError();
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, 0);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // The parameters the device is made with (and a reset that keeps its surfaces takes).
    D3DPRESENT_PARAMETERS DeviceParameters() const {
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kSize;
        parameters.BackBufferHeight = kSize;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = m_hWindow;
        parameters.Windowed = 1;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        return parameters;
    }

    void TearDown() override {
        if (m_pkDevice) {
            EXPECT_EQ(m_pkDevice->Release(), 0u);
        }
        if (m_pkD3D) {
            EXPECT_EQ(m_pkD3D->Release(), 0u);
        }
        platform::DestroyRenderWindow(m_hWindow);
        EXPECT_EQ(platform::GetGlD3D9ObjectCount(), 0u);
    }

    // The pixels of a render target surface (A8R8G8B8 words), row by row.
    std::vector<std::uint32_t> ReadBack(IDirect3DSurface9* target) {
        D3DSURFACE_DESC desc{};
        target->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(m_pkDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                          D3DPOOL_SYSTEMMEM, &copy),
                  D3D_OK);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(desc.Width) * desc.Height);
        if (!copy) {
            return pixels;
        }
        EXPECT_EQ(m_pkDevice->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (std::uint32_t y = 0; y < desc.Height; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(locked.pBits) +
                              static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
            for (std::uint32_t x = 0; x < desc.Width; ++x) {
                std::uint32_t value = 0;
                std::memcpy(&value, row + x * 4, 4);
                pixels[static_cast<std::size_t>(y) * desc.Width + x] = value;
            }
        }
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }

    std::vector<std::uint32_t> ReadBackBuffer() {
        IDirect3DSurface9* back = nullptr;
        EXPECT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        std::vector<std::uint32_t> pixels = ReadBack(back);
        back->Release();
        return pixels;
    }

    // A quad over the pixels [x1, x2) x [y1, y2) with Direct3D 9's half-pixel alignment,
    // the texture's whole range and one colour.
    void DrawScreenQuad(float x1, float y1, float x2, float y2, std::uint32_t colour,
                        float z = 0.0f) {
        const ScreenVertex quad[4] = {
            {x1 - 0.5f, y1 - 0.5f, z, 1.0f, colour, 0.0f, 0.0f},
            {x2 - 0.5f, y1 - 0.5f, z, 1.0f, colour, 1.0f, 0.0f},
            {x1 - 0.5f, y2 - 0.5f, z, 1.0f, colour, 0.0f, 1.0f},
            {x2 - 0.5f, y2 - 0.5f, z, 1.0f, colour, 1.0f, 1.0f},
        };
        m_pkDevice->SetFVF(kScreenFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)),
                  D3D_OK);
    }

public:
    // Every channel within the tolerance.
    static bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xFF);
            const int cb = static_cast<int>((b >> shift) & 0xFF);
            if (std::abs(ca - cb) > tolerance) {
                return false;
            }
        }
        return true;
    }

protected:
    // How many pixels of the rectangle differ from the colour by more than the tolerance.
    static std::uint32_t CountOff(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                  std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                                  std::uint32_t y2, std::uint32_t colour, int tolerance = 2) {
        std::uint32_t off = 0;
        for (std::uint32_t y = y1; y < y2; ++y) {
            for (std::uint32_t x = x1; x < x2; ++x) {
                off += Near(pixels[static_cast<std::size_t>(y) * width + x], colour, tolerance) ? 0
                                                                                                : 1;
            }
        }
        return off;
    }

    // Whether the window is shown (tests of what it shows); hidden by default.
    bool m_bShowWindow = false;
    HWND m_hWindow = nullptr;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

/*
 * Draws through the Direct3D 9 device in the ways a program can, from vertex and index buffers or
 * plain memory, into the back buffer or a texture, and checks the pixels that come back.
 * GlDrawTest builds on the device fixture and sets stage 0 to pass vertex colours through, so a
 * quad's colour can be compared directly. Further tests cover Reset, back buffer alpha and vertex
 * blending, and the last two check that skipping GL calls for unchanged state does not change the
 * picture. A Reset or a new device loses the states set before, so tests that use one set them
 * again before they draw.
 */
#include "tests/platform/gl/GlDeviceFixture.h"

#include <functional>

namespace {

// The members follow the order the vertex format prescribes, position with rhw first and then the
// diffuse colour, 20 bytes in all. The size also serves as the stream stride, so a new member
// needs a matching flag in kColourFVF.
struct ColourVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
};
// XYZRHW marks positions as already in target pixels, so no world, view or projection matrix
// touches them.
constexpr std::uint32_t kColourFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// The four corners of the pixels [x1, x2) x [y1, y2) as a strip.
void Quad(ColourVertex* out, float x1, float y1, float x2, float y2, std::uint32_t colour) {
    // Direct3D 9 puts pixel centres at whole coordinates, so the edges move back by half a pixel:
    // 0 to 32 becomes -0.5 to 31.5 and covers exactly the centres 0 to 31. The order is top left,
    // top right, bottom left, bottom right. Depth is written as 0, so a caller that wants another
    // depth sets z after this call.
    out[0] = {x1 - 0.5f, y1 - 0.5f, 0, 1, colour};
    out[1] = {x2 - 0.5f, y1 - 0.5f, 0, 1, colour};
    out[2] = {x1 - 0.5f, y2 - 0.5f, 0, 1, colour};
    out[3] = {x2 - 0.5f, y2 - 0.5f, 0, 1, colour};
}

} // namespace

// Holds what the draw tests share: reset parameters, a known starting state and a maker of vertex
// buffers for whole quads.
class GlDrawTest : public GlDeviceTest {
protected:
    // A window's reset parameters: one X8R8G8B8 back buffer and a D24X8 depth buffer.
    static D3DPRESENT_PARAMETERS WindowedParameters(std::uint32_t width, std::uint32_t height) {
        // Fields not set below stay zero, among them the window handle. Callers get a copy and may
        // change it, for instance the depth format, before they pass it to Reset.
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = 1;
        parameters.EnableAutoDepthStencil = 1;
        parameters.AutoDepthStencilFormat = D3DFMT_D24X8;
        return parameters;
    }

    void SetUp() override {
        // The base goes first because it provides the device used in the lines after it.
        GlDeviceTest::SetUp();
        // Vertex colours straight through.
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Pixels that no draw reaches read 0xFF000000 afterwards; the index, culling and blending
        // tests rely on that to tell an empty place from a drawn one.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    // Room for four vertices a quad, so two quads take 2 * 4 * 20 = 160 bytes. The caller owns the
    // reference and releases it. A failed creation is recorded as a test failure and the null
    // pointer is still returned, since the check does not leave the method.
    IDirect3DVertexBuffer9* MakeVertices(std::uint32_t quads, std::uint32_t usage) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(m_pkDevice->CreateVertexBuffer(quads * 4 * sizeof(ColourVertex), usage,
                                                 kColourFVF, D3DPOOL_DEFAULT, &buffer),
                  D3D_OK);
        return buffer;
    }
};

TEST_F(GlDrawTest, DynamicBuffersHonourNoOverwriteAndDiscard) {
    IDirect3DVertexBuffer9* buffer = MakeVertices(2, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    // 80 bytes, which is also the offset of vertex 4, where the second quad starts.
    const std::uint32_t quadBytes = 4 * sizeof(ColourVertex);
    m_pkDevice->SetFVF(kColourFVF);
    m_pkDevice->SetStreamSource(0, buffer, 0, sizeof(ColourVertex));
    // Quad 0 at the left, drawn; quad 1 appended behind it without touching it.
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, quadBytes, &data, D3DLOCK_DISCARD), D3D_OK);
    Quad(static_cast<ColourVertex*>(data), 0, 0, 32, 64, 0xFFFF0000);
    buffer->Unlock();
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // The flag promises that nothing a draw already uses is overwritten, so the bytes of quad 0
    // stay untouched. data points at the locked offset, so Quad writes from its start, and the
    // draw then begins at vertex 4.
    ASSERT_EQ(buffer->Lock(quadBytes, quadBytes, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    Quad(static_cast<ColourVertex*>(data), 32, 0, 64, 32, 0xFF00FF00);
    buffer->Unlock();
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    // A discard gives new storage: what was drawn stays, the new quad is drawn.
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    // This lands on the bytes that held the red quad. If the discard reused storage that an
    // unfinished draw still reads, the left half would lose its red.
    Quad(static_cast<ColourVertex*>(data), 32, 32, 64, 64, 0xFF0000FF);
    buffer->Unlock();
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Reading back the copy gives what was written.
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    // Vertex 0 must be the blue of the last write and not the red written first at the same place.
    EXPECT_EQ(static_cast<ColourVertex*>(data)[0].colour, 0xFF0000FFu);
    buffer->Unlock();
    // Past the end of the buffer nothing is drawn.
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 6, 2), D3DERR_INVALIDCALL);
    // Both requests run off the end. The strip above needs vertices 6 to 9 of a buffer with 8, and
    // this lock asks for bytes 80 to 240 of 160.
    EXPECT_EQ(buffer->Lock(quadBytes, 2 * quadBytes, &data, 0), D3DERR_INVALIDCALL);
    // Unbound before the release, so the device does not go on using the buffer as its stream.
    m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();

    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // The three draws tile the target: red from the first fill, green appended behind it, blue
    // after the discard. One wrong quarter tells which lock went wrong.
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFFFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 0, 64, 32, 0xFF00FF00), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 32, 64, 64, 0xFF0000FF), 0u);
}

TEST_F(GlDrawTest, IndexedDrawsAddTheBaseVertex) {
    IDirect3DVertexBuffer9* vertices = MakeVertices(2, 0);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    Quad(static_cast<ColourVertex*>(data), 0, 0, 32, 64, 0xFFFF0000);
    Quad(static_cast<ColourVertex*>(data) + 4, 32, 0, 64, 64, 0xFF00FF00);
    vertices->Unlock();
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(m_pkDevice->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices),
              D3D_OK);
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    // Two triangles that share the diagonal from top right to bottom left. Both run clockwise, in
    // line with the corner order that Quad writes.
    const std::uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(data, list, sizeof(list));
    indices->Unlock();
    m_pkDevice->SetFVF(kColourFVF);
    m_pkDevice->SetStreamSource(0, vertices, 0, sizeof(ColourVertex));
    m_pkDevice->SetIndices(indices);

    // Base vertex 4 turns the indices 0 to 3 into vertices 4 to 7, the green quad. With the base
    // left out the red quad would be drawn, so the left half is checked to be still black.
    ASSERT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK);
    std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFF000000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 0, 64, 64, 0xFF00FF00), 0u);
    ASSERT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFFFF0000), 0u);
    // Ranges past either buffer are refused.
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 5, 0, 4, 0, 2),
              D3DERR_INVALIDCALL);
    // Three draws that reach outside a buffer. Base 5 with index 3 asks for vertex 8 of 0 to 7;
    // two triangles from index 2 need indices 2 to 7 of six; and base -1 with index 0 lands before
    // the first vertex.
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 2, 2),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2),
              D3DERR_INVALIDCALL);
    m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
    m_pkDevice->SetIndices(nullptr);
    vertices->Release();
    indices->Release();
}

TEST_F(GlDrawTest, ClockwiseTrianglesAreFrontFaces) {
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
    };
    // Clip space with identity transforms: top left, top right, bottom left is clockwise
    // on screen; the same three the other way round are counter-clockwise.
    const Vertex clockwise[3] = {
        {-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000}, {-1, -1, 0.5f, 0xFFFF0000}};
    // Bottom right, top right, bottom left: this triangle fills the other half of the target, so
    // the two do not hide each other and each has a pixel of its own to check.
    const Vertex counter[3] = {
        {1, -1, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}, {-1, -1, 0.5f, 0xFF00FF00}};
    m_pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // Culls counter-clockwise triangles, so only the first of the two draws may leave pixels.
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(Vertex)),
              D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(Vertex)), D3D_OK);
    std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[4 * kSize + 4], 0xFFFF0000u);   // top left: the clockwise one
    EXPECT_EQ(pixels[60 * kSize + 60], 0xFF000000u); // bottom right: culled
    // With the opposite mode the triangle culled before must appear, which shows that it was
    // missing because of its winding and not because it was misplaced.
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(Vertex)), D3D_OK);
    pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[60 * kSize + 60], 0xFF00FF00u);
}

TEST_F(GlDrawTest, RenderTargetTextureWithDepthAndStencil) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                        D3DPOOL_DEFAULT, &target),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    // D24S8, since the second part of the test needs stencil bits beside the depth.
    ASSERT_EQ(m_pkDevice->CreateDepthStencilSurface(kSize, kSize, D3DFMT_D24S8, D3DMULTISAMPLE_NONE,
                                                    0, 1, &depth),
              D3D_OK);
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* backDepth = nullptr;
    // Kept to put the device back later. Both calls add a reference, which is released at the end
    // of the test.
    m_pkDevice->GetRenderTarget(0, &back);
    m_pkDevice->GetDepthStencilSurface(&backDepth);
    ASSERT_EQ(m_pkDevice->SetRenderTarget(0, surface), D3D_OK);
    ASSERT_EQ(m_pkDevice->SetDepthStencilSurface(depth), D3D_OK);
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                0xFF000000, 1.0f, 0),
              D3D_OK);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, 1);
    m_pkDevice->SetFVF(kColourFVF);
    // Depth: a near red quad first, then a farther green one over all: red stays.
    ColourVertex quad[4];
    Quad(quad, 0, 0, 32, 64, 0xFFFF0000);
    // Quad has set z to 0, so the depth is put in after it; the same goes for the green quad
    // below.
    for (ColourVertex& v : quad) {
        v.z = 0.25f;
    }
    m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
    Quad(quad, 0, 0, 64, 64, 0xFF00FF00);
    for (ColourVertex& v : quad) {
        v.z = 0.5f;
    }
    // 0.5 is farther than the 0.25 stored in the left half, so with the default "less or equal"
    // test green appears only from column 32 on.
    m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
    // Stencil: mark the bottom half with 1 (no colour), then blue only where it is 1.
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
    m_pkDevice->SetRenderState(D3DRS_STENCILENABLE, 1);
    // The test passes everywhere and replaces the stored value with the reference, so the quad
    // over rows 32 to 63 leaves 1 there and the cleared 0 stays above.
    m_pkDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    m_pkDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    m_pkDevice->SetRenderState(D3DRS_STENCILREF, 1);
    m_pkDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    Quad(quad, 0, 32, 64, 64, 0xFFFFFFFF);
    m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
    m_pkDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // From here a pixel is drawn only where the stencil equals the reference 1, and KEEP leaves
    // the marks as they are. The blue quad spans the full height of columns 48 to 63 but shows
    // only in rows 32 to 63.
    m_pkDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    m_pkDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    Quad(quad, 48, 0, 64, 64, 0xFF0000FF);
    m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
    // Turned off before the copy to the back buffer, which must not be limited by a stencil test.
    m_pkDevice->SetRenderState(D3DRS_STENCILENABLE, 0);

    // The texture, drawn on the back buffer, shows all of it.
    m_pkDevice->SetRenderTarget(0, back);
    m_pkDevice->SetDepthStencilSurface(backDepth);
    // Grey is none of the colours in the texture, so any place the textured quad misses shows up.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0);
    m_pkDevice->SetTexture(0, target);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF);
    m_pkDevice->SetTexture(0, nullptr);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFFFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 0, 48, 64, 0xFF00FF00), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 48, 0, 64, 32, 0xFF00FF00), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 48, 32, 64, 64, 0xFF0000FF), 0u);
    // The render target reads back directly too, top row first.
    const std::vector<std::uint32_t> direct = ReadBack(surface);
    // Blue lies only in the lower half, so an upside-down copy, in the drawing or in the
    // read-back, would make the two pictures differ.
    EXPECT_EQ(direct, pixels);

    back->Release();
    backDepth->Release();
    surface->Release();
    depth->Release();
    target->Release();
}

TEST_F(GlDrawTest, ResetResizesTheBackBufferAndPresentShowsIt) {
    // Width and height differ from each other and from the old size, so swapped or stale values
    // show.
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(32, 16);
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(m_pkDevice->TestCooperativeLevel(), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 16u);
    D3DVIEWPORT9 viewport{};
    // A reset also sets the viewport to the new size; a viewport left at the old width would fail
    // here.
    m_pkDevice->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);
    // No stencil in D24X8.
    EXPECT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0),
        D3D_OK);
    ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
    // Read after the present: the picture must still be in the back buffer, although the swap
    // effect is "discard". The result has 32 * 16 = 512 pixels, hence the row width of 32 and not
    // kSize below.
    const std::vector<std::uint32_t> pixels = ReadBack(back);
    ASSERT_EQ(pixels.size(), 32u * 16u);
    EXPECT_EQ(CountOff(pixels, 32, 0, 0, 32, 16, 0xFF336699, 0), 0u);
    back->Release();
}

// A reset keeps the implicit surfaces that still fit and makes only the others anew: a
// new depth format replaces the depth buffer alone, a new size both; the kept back buffer
// still draws and presents.
TEST_F(GlDrawTest, ResetKeepsTheImplicitSurfacesThatStillFit) {
    // The test holds every surface it compares, so that a new one cannot take a freed
    // one's address.
    std::vector<IDirect3DSurface9*> held;
    // Each call takes a new reference and stores it, even for a surface already held, so the loop
    // at the end releases exactly as many as were taken. A null surface is returned but not
    // stored. The device must accept a Reset while these references are alive.
    auto hold = [&](bool depth) {
        IDirect3DSurface9* surface = nullptr;
        if (depth) {
            m_pkDevice->GetDepthStencilSurface(&surface);
        } else {
            m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface);
        }
        if (surface) {
            held.push_back(surface);
        }
        return surface;
    };
    // The first reset gives a known start, a kSize by kSize back buffer with a D24X8 depth buffer,
    // against which the later ones are compared.
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(kSize, kSize);
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    IDirect3DSurface9* back = hold(false);
    IDirect3DSurface9* depth = hold(true);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(depth, nullptr);

    // Only the depth format changes, so the back buffer must be the same object and the depth
    // buffer a new one.
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(hold(false), back);
    IDirect3DSurface9* newDepth = hold(true);
    ASSERT_NE(newDepth, nullptr);
    EXPECT_NE(newDepth, depth);
    D3DSURFACE_DESC desc{};
    newDepth->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    // The new depth buffer has a stencil; the kept back buffer draws and presents.
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                0xFF204060, 1.0f, 0),
              D3D_OK);
    ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, 0xFF204060, 0), 0u);

    // Half the width and the same height: one changed side is enough that neither surface fits any
    // more.
    parameters.BackBufferWidth = kSize / 2;
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    IDirect3DSurface9* resizedBack = hold(false);
    IDirect3DSurface9* resizedDepth = hold(true);
    ASSERT_NE(resizedBack, nullptr);
    ASSERT_NE(resizedDepth, nullptr);
    EXPECT_NE(resizedBack, back);
    resizedBack->GetDesc(&desc);
    EXPECT_EQ(desc.Width, kSize / 2);
    EXPECT_NE(resizedDepth, newDepth);
    resizedDepth->GetDesc(&desc);
    EXPECT_EQ(desc.Width, kSize / 2);

    // Without an automatic depth buffer the size still fits, so the back buffer stays and the
    // device has no depth surface to give.
    parameters.EnableAutoDepthStencil = 0;
    ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(hold(false), resizedBack);
    EXPECT_EQ(hold(true), nullptr);
    for (IDirect3DSurface9* surface : held) {
        surface->Release();
    }
}

TEST_F(GlDrawTest, ColourFillAndStretchBetweenTargets) {
    IDirect3DSurface9* small = nullptr;
    ASSERT_EQ(
        m_pkDevice->CreateRenderTarget(2, 2, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &small),
        D3D_OK);
    const RECT left{0, 0, 1, 2};
    // The whole surface turns blue, then the rectangle turns column 0 red. The other order would
    // leave it all blue.
    ASSERT_EQ(m_pkDevice->ColorFill(small, nullptr, 0xFF0000FF), D3D_OK);
    ASSERT_EQ(m_pkDevice->ColorFill(small, &left, 0xFFFF0000), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Each of the 2 by 2 texels grows to 32 by 32 pixels. Point filtering keeps the border at
    // column 32 sharp; a linear filter would mix red and blue there.
    ASSERT_EQ(m_pkDevice->StretchRect(small, nullptr, back, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<std::uint32_t> pixels = ReadBack(back);
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFFFF0000, 0), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 0, 64, 64, 0xFF0000FF, 0), 0u);
    // One column wider than the 2 by 2 source, so the call must be refused and not cut to fit.
    const RECT outside{0, 0, 3, 2};
    EXPECT_EQ(m_pkDevice->StretchRect(small, &outside, back, nullptr, D3DTEXF_POINT),
              D3DERR_INVALIDCALL);
    back->Release();
    small->Release();
}

TEST_F(GlDrawTest, BlendedVerticesFollowTheirWorldMatrices) {
    // XYZB1 is a position followed by one weight, then the colour. The weight belongs to matrix 0,
    // and matrix 1 gets what is left up to 1.
    struct BlendVertex {
        float x, y, z, weight;
        std::uint32_t colour;
    };
    // A quad over the left half of clip space: its left corners lean wholly on matrix 0
    // (identity), its right corners on matrix 1 (the weight left over), which moves them
    // one unit right, so the blended quad covers the whole target.
    const BlendVertex corners[4] = {{-1, 1, 0.5f, 1, 0xFFFF0000},
                                    {0, 1, 0.5f, 0, 0xFFFF0000},
                                    {-1, -1, 0.5f, 1, 0xFFFF0000},
                                    {0, -1, 0.5f, 0, 0xFFFF0000}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    const std::uint32_t fvf = D3DFVF_XYZB1 | D3DFVF_DIFFUSE;
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(sizeof(corners), 0, fvf, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, corners, sizeof(corners));
    buffer->Unlock();
    D3DMATRIX identity{};
    identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = identity.m[3][3] = 1.0f;
    D3DMATRIX right = identity;
    // Row 3 holds the translation in Direct3D's row-vector matrices, so this moves x by 1.
    right.m[3][0] = 1.0f;
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(0), &identity);
    m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(1), &right);
    m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pkDevice->SetFVF(fvf);
    m_pkDevice->SetStreamSource(0, buffer, 0, sizeof(BlendVertex));

    struct BlendCase {
        std::uint32_t m_uiBlend;
        std::uint32_t m_uiRightColour; // what the pixel right of the middle shows
    };
    // With one weight a right corner at x = 0 becomes 0 * 0 + (1 - 0) * (0 + 1) = 1, the target's
    // right edge. In the other two cases it stays at 0 and the right half stays black.
    const BlendCase cases[] = {
        {D3DVBF_DISABLE, 0xFF000000},  // matrix 0 alone, the weights ignored
        {D3DVBF_1WEIGHTS, 0xFFFF0000}, // blended: the right corners moved
        {D3DVBF_0WEIGHTS, 0xFF000000}, // one matrix, weight 1
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.m_uiBlend);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, c.m_uiBlend);
        ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(pixels[32 * kSize + 8], 0xFFFF0000u);
        // Column 56 is at about x = 0.77 in clip space, so it is red only when the right corners
        // moved to 1. Column 8 is red in all three cases and shows that the draw happened.
        EXPECT_EQ(pixels[32 * kSize + 56], c.m_uiRightColour);
    }
    // The draw's own world transform (blend matrix 0) is what it was; a range past the
    // stream draws nothing.
    D3DMATRIX world{};
    // D3DTS_WORLD is the same slot as blend matrix 0. A blended draw that puts its own matrix
    // there must restore it bit for bit.
    m_pkDevice->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(std::memcmp(&world, &identity, sizeof(world)), 0);
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
    // A strip of two triangles from vertex 1 needs vertices 1 to 4 of a buffer with four. Blending
    // is on, so the range check must hold for blended draws too.
    EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

// A back buffer is stored as the window is (with alpha) so that a present copies it as it
// is. One without alpha must still read as one: whatever is cleared, drawn, filled or
// copied into it keeps its alpha at one, and blending reads one as the target's alpha. One
// with alpha keeps what is written.
TEST_F(GlDrawTest, BackBufferAlphaFollowsItsFormat) {
    IDirect3DSurface9* source = nullptr;
    ASSERT_EQ(
        m_pkDevice->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &source),
        D3D_OK);
    ASSERT_EQ(m_pkDevice->ColorFill(source, nullptr, 0x2000FFFF), D3D_OK);
    // The case lambdas capture this variable by reference, so they act on whichever back buffer
    // the current format's round has stored here.
    IDirect3DSurface9* back = nullptr;
    auto drawQuad = [&](std::uint32_t colour) {
        ColourVertex quad[4];
        Quad(quad, 0, 0, kSize, kSize, colour);
        m_pkDevice->SetFVF(kColourFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)),
                  D3D_OK);
    };
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kAct;
        std::uint32_t m_uiWithAlpha;    // read back from an A8R8G8B8 back buffer
        std::uint32_t m_uiWithoutAlpha; // from an X8R8G8B8 one
    };
    const Case cases[] = {
        {"clear",
         [&] {
             EXPECT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x40336699, 1.0f, 0),
                       D3D_OK);
         },
         0x40336699, 0xFF336699},
        {"clear of a rectangle",
         [&] {
             // Covers the whole target but goes in as a rectangle, so that clears with a rectangle
             // are held to the same alpha rule. The colour's alpha of 0 would show at once if it
             // were stored.
             const D3DRECT whole{0, 0, static_cast<std::int32_t>(kSize),
                                 static_cast<std::int32_t>(kSize)};
             EXPECT_EQ(m_pkDevice->Clear(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                                         0x00102030, 1.0f, 0),
                       D3D_OK);
         },
         0x00102030, 0xFF102030},
        {"draw", [&] { drawQuad(0x40FF0000); }, 0x40FF0000, 0xFFFF0000},
        {"colour fill",
         [&] { EXPECT_EQ(m_pkDevice->ColorFill(back, nullptr, 0x1000FF00), D3D_OK); },
         0x1000FF00, 0xFF00FF00},
        {"stretch from a target with alpha",
         [&] {
             EXPECT_EQ(m_pkDevice->StretchRect(source, nullptr, back, nullptr, D3DTEXF_POINT),
                       D3D_OK);
         },
         0x2000FFFF, 0xFF00FFFF},
        {"blend by the target's alpha",
         [&] {
             // The target is cleared to alpha 0 and the source is then multiplied by the target's
             // alpha. With a stored alpha that gives 0 for every channel. Without one the alpha
             // reads as 1, so 0x808080 comes through whole and the result reads as opaque.
             m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
             m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
             m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
             m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
             drawQuad(0x80808080);
             // Off again, or the draws of later cases would be multiplied as well.
             m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
         },
         0x00000000, 0xFF808080},
    };
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
        D3DPRESENT_PARAMETERS parameters = WindowedParameters(kSize, kSize);
        parameters.BackBufferFormat = format;
        ASSERT_EQ(m_pkDevice->Reset(&parameters), D3D_OK);
        // A reset sets every state back; vertex colours straight through again.
        m_pkDevice->SetRenderState(D3DRS_LIGHTING, 0);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Fetched anew after each reset, which may have replaced the surface, and released at the
        // end of the round, before the next reset.
        ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        if (format == D3DFMT_X8R8G8B8) {
            // Before anything is drawn the buffer already reads opaque.
            const std::vector<std::uint32_t> fresh = ReadBack(back);
            EXPECT_EQ(CountOff(fresh, kSize, 0, 0, kSize, kSize, 0xFF000000, 0), 0u);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.m_pcName) +
                         (format == D3DFMT_X8R8G8B8 ? " (X8R8G8B8)" : " (A8R8G8B8)"));
            // Opaque black before each case, so that a step that does nothing cannot pass on the
            // colour the case before it left.
            m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            c.m_kAct();
            const std::uint32_t expected =
                format == D3DFMT_X8R8G8B8 ? c.m_uiWithoutAlpha : c.m_uiWithAlpha;
            const std::vector<std::uint32_t> pixels = ReadBack(back);
            EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, expected, 1), 0u)
                << std::hex << pixels[0];
            // Presenting leaves the back buffer as it was.
            ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
            EXPECT_EQ(ReadBack(back), pixels);
        }
        back->Release();
        back = nullptr;
    }
    source->Release();
}

// The stage set-up leaves out what GL holds already: settings changed from draw to draw and
// back (a second stage on and off, another texture target, the combiner, the constant, the
// address mode and filter of a sampler) give each draw the very picture its own settings
// give when they are the first ones drawn.
TEST_F(GlDrawTest, StageSettingsChangedBackAndForthDrawAsSetEachTime) {
    IDirect3DTexture9* texture = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    const auto makeTextures = [&] {
        ASSERT_EQ(m_pkDevice->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Two texels side by side, red then blue, so a change of address mode or filter moves or
        // blurs visible borders.
        static_cast<std::uint32_t*>(locked.pBits)[0] = 0xFFFF0000u;
        static_cast<std::uint32_t*>(locked.pBits)[1] = 0xFF0000FFu;
        texture->UnlockRect(0);
        ASSERT_EQ(m_pkDevice->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube),
                  D3D_OK);
        for (std::uint32_t face = 0; face < 6; ++face) {
            // All six faces are green, so the picture does not depend on which face the
            // coordinates pick.
            const auto f = static_cast<D3DCUBEMAP_FACES>(face);
            ASSERT_EQ(cube->LockRect(f, 0, &locked, nullptr, 0), D3D_OK);
            *static_cast<std::uint32_t*>(locked.pBits) = 0xFF00FF00u;
            cube->UnlockRect(f, 0);
        }
    };
    // Takes the texture off stage 0 before the releases. It must run before TearDown, since the
    // textures belong to the device that goes away there.
    const auto dropTextures = [&] {
        m_pkDevice->SetTexture(0, nullptr);
        texture->Release();
        cube->Release();
    };
    struct Settings {
        const char* m_pcName;
        std::function<void()> m_kApply;
    };
    // Sets again the states that the settings below change, so the picture depends on the settings
    // applied and not on those before. A new entry that changes another state needs a line for it
    // here.
    const auto base = [&] {
        m_pkDevice->SetTexture(0, texture);
        m_pkDevice->SetTexture(1, nullptr);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        m_pkDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
    };
    makeTextures();
    const Settings settings[] = {
        {"modulated texture", [] {}},
        {"second stage adds the factor",
         [&] {
             // The factor is green and is added to stage 0's result: red texels turn yellow and
             // blue ones cyan, so a second stage left on or off by mistake is visible.
             m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00FF00u);
             m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
             m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
             m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
             m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
             m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
         }},
        {"factor instead of the texture",
         [&] {
             m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF808000u);
             m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
             m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
         }},
        {"cube texture", [&] { m_pkDevice->SetTexture(0, cube); }},
        {"clamped and filtered",
         [&] {
             // At u = -0.25 wrapping reads 0.75, the blue texel, while clamping reads the red
             // edge; at 1.25 it is the other way round. Linear filtering also blurs the border
             // between the two.
             m_pkDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
             m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
             m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
         }},
        {"no stage", [&] { m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE); }},
    };
    // Coordinates past the texture's edge show its address mode and filter.
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, -0.75f, 0.5f},
                                  {63.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1.75f, 0.5f},
                                  {-0.5f, 63.5f, 0, 1, 0xFFFFFFFFu, -0.75f, 0.5f},
                                  {63.5f, 63.5f, 0, 1, 0xFFFFFFFFu, 1.75f, 0.5f}};
    // Sets the base, then the one change, then clears and draws, so no earlier picture can show
    // through. The return value is the whole target, compared pixel for pixel by its callers.
    const auto draw = [&](const Settings& s) {
        base();
        s.m_kApply();
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_pkDevice->SetFVF(kScreenFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)),
                  D3D_OK);
        return ReadBackBuffer();
    };
    // Each settings' picture as the first draw of a new device.
    std::vector<std::vector<std::uint32_t>> first;
    dropTextures();
    for (const Settings& s : settings) {
        // A new device takes the place of the old one, so nothing it remembers about earlier
        // stages can help or harm this draw. The lambdas reach m_pkDevice and the textures by
        // reference and therefore use the new ones.
        TearDown();
        SetUp();
        makeTextures();
        first.push_back(draw(s));
        dropTextures();
    }
    TearDown();
    SetUp();
    makeTextures();
    // Guards the comparison itself: if the second stage or the clamped filter made no visible
    // difference, a state wrongly left in place could go unnoticed.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[4]);
    // Each after each other one, and again after itself.
    for (std::size_t a = 0; a < std::size(settings); ++a) {
        for (std::size_t b = 0; b < std::size(settings); ++b) {
            // Drawn only to leave its states behind; its picture is not used. With six settings
            // this makes 36 ordered pairs, the equal ones included.
            draw(settings[a]);
            EXPECT_EQ(draw(settings[b]), first[b])
                << settings[b].m_pcName << " after " << settings[a].m_pcName;
        }
    }
    dropTextures();
}

// GL is pointed at a draw's arrays only where it holds another place for them; a buffer
// made after another was released (its GL name may come back) draws its own vertices.
TEST_F(GlDrawTest, ArraysArePointedAgainOnlyWhereTheyMoved) {
    m_pkDevice->SetFVF(kColourFVF);
    // Counting is switched on for this device before the first draw, so the first step's calls are
    // seen.
    platform::CountGlCalls(m_pkDevice);
    struct Step {
        const char* m_pcName;
        bool m_bNewBuffer;
        std::uint32_t m_uiColour;
        std::uint64_t m_uiPointed; // VertexPointer and ColorPointer calls
    };
    // A new buffer needs one call for the positions and one for the colours, 2 in all. Drawing
    // again from the same buffer needs none.
    const Step steps[] = {
        {"a first buffer", true, 0xFFFF0000, 2},
        {"the same buffer again", false, 0xFFFF0000, 0},
        {"a buffer made after the first was released", true, 0xFF00FF00, 2},
        {"that buffer again", false, 0xFF00FF00, 0},
    };
    IDirect3DVertexBuffer9* vertices = nullptr;
    for (const Step& step : steps) {
        if (step.m_bNewBuffer) {
            // The device lets go of the old buffer first, so the release below can free it and its
            // GL name is open for reuse.
            m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
            if (vertices) {
                vertices->Release();
            }
            vertices = MakeVertices(1, 0);
            void* data = nullptr;
            ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
            Quad(static_cast<ColourVertex*>(data), 0, 0, 64, 64, step.m_uiColour);
            vertices->Unlock();
            m_pkDevice->SetStreamSource(0, vertices, 0, sizeof(ColourVertex));
        }
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // Reset after the buffer set-up and the clear, so only calls made by the draw itself are
        // counted.
        platform::ResetGlCallCounts();
        ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        EXPECT_EQ(platform::GetGlCallCount("VertexPointer") +
                      platform::GetGlCallCount("ColorPointer"),
                  step.m_uiPointed)
            << step.m_pcName;
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        // The count alone would not show a draw from stale arrays. A new buffer under a reused GL
        // name, wrongly taken for the old one, could show the colour of the step before.
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, step.m_uiColour), 0u)
            << step.m_pcName;
    }
    m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
    vertices->Release();
}

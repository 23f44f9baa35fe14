// Vertex and pixel programs on the OpenGL device (llvmpipe): assembled and HLSL pairs,
// the constant registers of every kind reaching them, Direct3D's clip space (y up, the
// image's top row first), the face register, and the refusal of bad byte code.

#include "platform/D3DXShader.h"
#include "platform/HlslCompiler.h"
#include "platform/ShaderTranslator.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <cstring>
#include <string>

namespace {

// Runs shader programs through the device and judges them by the pixels they leave. Source text
// becomes tokens through Assemble or Compile, UseVertex and UsePixel create a shader from them,
// bind it and keep it in a list, and a test then sets constants, clears, draws in clip space and
// counts the pixels off the expected colour. TearDown unbinds and releases the listed shaders
// before the base fixture is torn down. One test expects creation to fail instead, and the last
// one counts GL calls between draws to see when registers are sent.
class GlProgramTest : public GlDeviceTest {
protected:
    // Carries no rhw, so the position goes through the vertex program. The layout has to match
    // kClipFVF.
    struct ClipVertex {
        float x, y, z;
        std::uint32_t colour;
    };
    static constexpr std::uint32_t kClipFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    // Unbinds first, then drops the references held in the lists, and leaves the base fixture for
    // last because the device is still needed here. The check covers a device that was never
    // created.
    void TearDown() override {
        if (m_pkDevice) {
            m_pkDevice->SetVertexShader(nullptr);
            m_pkDevice->SetPixelShader(nullptr);
        }
        for (IDirect3DVertexShader9* shader : m_kVertexShaders) {
            shader->Release();
        }
        for (IDirect3DPixelShader9* shader : m_kPixelShaders) {
            shader->Release();
        }
        GlDeviceTest::TearDown();
    }

    // Uses EXPECT_TRUE since the ASSERT forms cannot be used in a function that returns a value;
    // after a failure the test goes on with whatever tokens were written, and the message shows
    // the assembler's errors.
    static std::vector<std::uint32_t> Assemble(const std::string& source) {
        std::vector<std::uint32_t> tokens;
        std::string errors;
        EXPECT_TRUE(platform::AssembleShader(source.data(), source.size(), tokens, errors))
            << errors;
        return tokens;
    }
    // The entry point is fixed as "main", so each HLSL source must call its function that; the
    // profile decides the stage and the shader model.
    static std::vector<std::uint32_t> Compile(const char* source, const char* profile) {
        std::vector<std::uint32_t> tokens;
        std::string errors;
        EXPECT_TRUE(platform::CompileHlsl(source, std::strlen(source), "main", profile, tokens,
                                          errors))
            << errors;
        return tokens;
    }
    // The length passed on counts 32-bit tokens, not bytes. A failed creation leaves this helper
    // before anything is stored or bound, so the list holds only shaders that TearDown can
    // release.
    void UseVertex(const std::vector<std::uint32_t>& tokens) {
        IDirect3DVertexShader9* shader = nullptr;
        ASSERT_EQ(m_pkDevice->CreateVertexShader(tokens.data(),
                                                 static_cast<std::uint32_t>(tokens.size()),
                                                 &shader),
                  D3D_OK);
        m_kVertexShaders.push_back(shader);
        m_pkDevice->SetVertexShader(shader);
    }
    // Works as UseVertex does, for the pixel stage. Calling it again binds the new shader while
    // the earlier one stays in the list until TearDown.
    void UsePixel(const std::vector<std::uint32_t>& tokens) {
        IDirect3DPixelShader9* shader = nullptr;
        ASSERT_EQ(m_pkDevice->CreatePixelShader(tokens.data(),
                                                static_cast<std::uint32_t>(tokens.size()),
                                                &shader),
                  D3D_OK);
        m_kPixelShaders.push_back(shader);
        m_pkDevice->SetPixelShader(shader);
    }
    // A clip-space rectangle as two triangles, clockwise (Direct3D's front) or not.
    void DrawClipRect(float x1, float y1, float x2, float y2, std::uint32_t colour,
                      bool clockwise = true) {
        // With y up, the first triangle runs top left, top right, bottom left and the second
        // bottom left, top right, bottom right, both clockwise. Depth 0.5 lies inside Direct3D's
        // clip range of 0 to 1.
        ClipVertex v[6] = {{x1, y2, 0.5f, colour}, {x2, y2, 0.5f, colour}, {x1, y1, 0.5f, colour},
                           {x1, y1, 0.5f, colour}, {x2, y2, 0.5f, colour}, {x2, y1, 0.5f, colour}};
        if (!clockwise) {
            // Exchanging two corners of each triangle reverses its winding and covers the same
            // area.
            std::swap(v[1], v[2]);
            std::swap(v[4], v[5]);
        }
        m_pkDevice->SetFVF(kClipFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ClipVertex)),
                  D3D_OK);
    }
    // Depth goes back to 1 as well, so rectangles at 0.5 are not hidden by an earlier draw if
    // depth testing is on.
    void Clear() { m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0); }

    // Each entry owns the one reference that its creation returned.
    std::vector<IDirect3DVertexShader9*> m_kVertexShaders;
    std::vector<IDirect3DPixelShader9*> m_kPixelShaders;
};

TEST_F(GlProgramTest, AnAssembledPairDrawsWithItsFloatConstantsInDirect3DClipSpace) {
    UseVertex(Assemble("vs_2_0\ndcl_position v0\ndcl_color v1\n"
                       "mov oPos, v0\nmul oD0, v1, c2\n"));
    UsePixel(Assemble("ps_2_0\ndcl v0\nmul r0, v0, c5\nmov oC0, r0\n"));
    // The factors multiply in turn: white x (0.5, 1, 1, 1) in the vertex program, then x (1, 1, 0,
    // 1) in the pixel program gives (0.5, 1, 0, 1), expected as 0xFF80FF00. Registers 2 and 5 are
    // used so that a start index that was ignored would show.
    const float half[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    const float blue[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    ASSERT_EQ(m_pkDevice->SetVertexShaderConstantF(2, half, 1), D3D_OK);
    ASSERT_EQ(m_pkDevice->SetPixelShaderConstantF(5, blue, 1), D3D_OK);
    Clear();
    // The upper half of clip space is the top half of the image.
    DrawClipRect(-1.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize / 2, 0xFF80FF00u, 2), 0u);
    // The untouched half must keep the clear colour exactly; an image upside down would fail both
    // checks.
    EXPECT_EQ(CountOff(pixels, kSize, 0, kSize / 2, kSize, kSize, 0xFF000000u, 0), 0u);
}

TEST_F(GlProgramTest, BoolAndIntegerRegistersReachTheProgram) {
    // The loop adds c1 i0.x times; the bool picks the branch.
    UseVertex(Assemble("vs_2_0\ndcl_position v0\nmov oPos, v0\nmov r0, c0\n"
                       "rep i0\nadd r0, r0, c1\nendrep\n"
                       "if b3\nmov oD0, r0\nelse\nmov oD0, c2\nendif\n"));
    // Three registers: c0 is opaque black, c1 adds 0.25 red with each turn of the loop, c2 is blue
    // for the other branch.
    const float base[12] = {0.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, 1.0f, 1.0f};
    // rep takes its count from x alone. Two turns give 0 + 2 x 0.25 = 0.5 red, expected as 0x80.
    const std::int32_t loops[4] = {2, 0, 1, 0};
    const std::int32_t on = 1;
    const std::int32_t off = 0;
    m_pkDevice->SetVertexShaderConstantF(0, base, 3);
    m_pkDevice->SetVertexShaderConstantI(0, loops, 1);
    m_pkDevice->SetVertexShaderConstantB(3, &on, 1);
    Clear();
    DrawClipRect(-1.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
    // Only the bool changes between the two draws, so the lower half shows that a new value
    // reaches a program already in use, while the upper half must keep the result of the old one.
    m_pkDevice->SetVertexShaderConstantB(3, &off, 1);
    DrawClipRect(-1.0f, -1.0f, 1.0f, 0.0f, 0xFFFFFFFFu);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize / 2, 0xFF800000u, 2), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 0, kSize / 2, kSize, kSize, 0xFF0000FFu, 2), 0u);
}

// The uniforms carry no register of their own, so the order of declaration decides: Offset c0,
// Scale c1, Bias c2. The tests set them by those numbers, so reordering the declarations would
// break them. Scale and Bias act on alpha too.
constexpr const char* kGlProgramHlslVertex = R"(float4 Offset;
float Scale;
float Bias;
struct VS_OUT { float4 pos : POSITION; float4 color : COLOR0; };
VS_OUT main(float4 pos : POSITION, float4 color : COLOR0) {
    VS_OUT o;
    o.pos = pos + Offset;
    o.color = color * Scale + Bias;
    return o;
}
)";

// VFACE is positive for a front face and needs a 3.0 pixel profile.
constexpr const char* kGlProgramHlslPixel = R"(float4 Back;
float4 main(float4 color : COLOR0, float face : VFACE) : COLOR0 {
    return face > 0 ? color : Back;
}
)";

TEST_F(GlProgramTest, AnHlslPairReadsItsRegistersAndSeesWhichWayTrianglesFace) {
    UseVertex(Compile(kGlProgramHlslVertex, "vs_3_0"));
    UsePixel(Compile(kGlProgramHlslPixel, "ps_3_0"));
    // Offset c0, Scale c1, Bias c2 (each its own register); Back c0 of the pixel file.
    const float constants[12] = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f,
                                 0.25f, 0.0f, 0.0f, 0.0f};
    const float back[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_pkDevice->SetVertexShaderConstantF(0, constants, 3);
    m_pkDevice->SetPixelShaderConstantF(0, back, 1);
    Clear();
    // Same colour on both halves, opposite winding, so only the face register can tell them apart.
    // In the left half green and blue become 0 x 0.5 + 0.25 = 0.25, the 0x40 of the expected
    // value.
    DrawClipRect(-1.0f, -1.0f, 0.0f, 1.0f, 0xFFFF0000u, true);
    DrawClipRect(0.0f, -1.0f, 1.0f, 1.0f, 0xFFFF0000u, false);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    // Front: red x 0.5 + 0.25 (alpha 1 x 0.5 + 0.25); back: the Back register.
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize / 2, kSize, 0xBFBF4040u, 2), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, kSize / 2, 0, kSize, kSize, 0xFF00FF00u, 2), 0u);
}

TEST_F(GlProgramTest, BadByteCodeAndTheWrongKindAreRefused) {
    // Valid byte code for the pixel stage, so the vertex call below can refuse it only for its
    // kind.
    const std::vector<std::uint32_t> pixel = Assemble("ps_2_0\nmov oC0, c0\n");
    IDirect3DVertexShader9* vertex = nullptr;
    EXPECT_EQ(m_pkDevice->CreateVertexShader(pixel.data(), static_cast<std::uint32_t>(pixel.size()),
                                             &vertex),
              D3DERR_INVALIDCALL);
    // Begins with the version token of vs_2_0 and closes with the end token, so the refusal has to
    // come from what lies between. Passing a length of 2 also cuts off the end token.
    const std::uint32_t garbage[3] = {0xFFFE0200u, 0x0BADF00Du, 0x0000FFFFu};
    EXPECT_EQ(m_pkDevice->CreateVertexShader(garbage, 3, &vertex), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice->CreateVertexShader(garbage, 2, &vertex), D3DERR_INVALIDCALL);
    // None of the refused calls may have written a shader to the output pointer.
    EXPECT_EQ(vertex, nullptr);
}

// Samplers without a register and the elements of a sampler array each read the texture
// of a unit of their own: a red, a green and a blue texture add up to white.
TEST_F(GlProgramTest, HlslSamplersAndSamplerArrayElementsReadTheirOwnUnits) {
    constexpr const char* kUnitsVertex = R"(struct UnitsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
UnitsOut main(float4 pos : POSITION, float2 uv : TEXCOORD0) {
    UnitsOut o;
    o.pos = pos;
    o.uv = uv;
    return o;
}
)";
    // Takes a different channel from each sampler, so a mix-up shows as a missing channel: if
    // First read the green texture, its red would be 0 and the result could not be white.
    constexpr const char* kUnitsPixel = R"(sampler2D First;
sampler2D Pair[2];
float4 main(float2 uv : TEXCOORD0) : COLOR0 {
    return float4(tex2D(First, uv).r, tex2D(Pair[0], uv).g, tex2D(Pair[1], uv).b, 1);
}
)";
    UseVertex(Compile(kUnitsVertex, "vs_2_0"));
    UsePixel(Compile(kUnitsPixel, "ps_2_0"));
    const std::uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (std::uint32_t unit = 0; unit < 3; ++unit) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(m_pkDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // One texel makes the colour the same for any coordinate and filter.
        std::memcpy(locked.pBits, &colours[unit], 4);
        texture->UnlockRect(0);
        m_pkDevice->SetTexture(unit, texture);
        // The binding keeps the texture alive after this release, until the loop at the end of the
        // test clears the unit.
        texture->Release();
    }
    struct UnitsVertex {
        float x, y, z, u, v;
    };
    const UnitsVertex quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1},
                                 {1, -1, 0.5f, 1, 1}};
    Clear();
    m_pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_TEX(1));
    EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(UnitsVertex)),
              D3D_OK);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, kSize, 0xFFFFFFFFu, 2), 0u)
        << std::hex << pixels[0];
    for (std::uint32_t unit = 0; unit < 3; ++unit) {
        m_pkDevice->SetTexture(unit, nullptr);
    }
}

} // namespace

// A program keeps the registers it was given: a draw after nothing was set sends none again
// (each array or block sent has the driver take up every constant anew), and one after a
// set sends them; an assembled pair reads uniform arrays, an HLSL pair a uniform block.
TEST_F(GlProgramTest, RegistersAreSentAgainOnlyAfterASet) {
    // Chooses the pair of programs for one pass; the counts and images expected afterwards are the
    // same for both kinds.
    struct Case {
        const char* m_pcName;
        bool m_bHlsl;
    };
    const Case cases[] = {{"uniform arrays", false}, {"uniform block", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_bHlsl) {
            UseVertex(Compile(kGlProgramHlslVertex, "vs_3_0"));
            UsePixel(Compile(kGlProgramHlslPixel, "ps_3_0"));
        } else {
            // Does the same arithmetic as the HLSL vertex source, position + c0 and colour x c1.x
            // + c2.x, so one set of constants and expected colours serves both passes.
            UseVertex(Assemble("vs_2_0\ndcl_position v0\ndcl_color v1\n"
                               "add oPos, v0, c0\nmad oD0, v1, c1.x, c2.x\n"));
            UsePixel(Assemble("ps_2_0\ndcl v0\nmov oC0, v0\n"));
        }
        const float constants[12] = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f,
                                     0.25f, 0.0f, 0.0f, 0.0f};
        m_pkDevice->SetVertexShaderConstantF(0, constants, 3);
        Clear();
        // Counting starts after the clear, so that only the draws are measured.
        platform::CountGlCalls(m_pkDevice);
        DrawClipRect(-1.0f, -1.0f, 0.0f, 1.0f, 0xFFFF0000u);
        // The two counters are added because one kind of pair sends its registers as arrays and
        // the other as buffer data.
        const std::uint64_t firstArrays = platform::GetGlCallCount("Uniform4fv");
        const std::uint64_t firstBuffers = platform::GetGlCallCount("BufferData");
        EXPECT_GT(firstArrays + firstBuffers, 2u); // the vertices, each stage's registers
        // Back to zero, so the checks below see the second draw alone. It differs from the first
        // only in its vertices.
        platform::ResetGlCallCounts();
        DrawClipRect(0.0f, -1.0f, 1.0f, 0.0f, 0xFFFF0000u);
        EXPECT_EQ(platform::GetGlCallCount("Uniform4fv"), 0u);
        EXPECT_EQ(platform::GetGlCallCount("BufferData"), 1u); // the vertices only
        EXPECT_EQ(platform::GetGlCallCount("BindBufferBase"), 0u);
        // GL holds the program already.
        EXPECT_EQ(platform::GetGlCallCount("UseProgram"), 0u);

        // Scale 0.5 to 1: red x 1 + 0.25 in the lower right.
        const float scale[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        // Sets c1 alone and leaves Offset and Bias as they were; the programs stay bound.
        m_pkDevice->SetVertexShaderConstantF(1, scale, 1);
        platform::ResetGlCallCounts();
        DrawClipRect(0.0f, 0.0f, 1.0f, 1.0f, 0xFFFF0000u);
        // The vertex registers (an array or the block) and the vertices; not the pixel ones.
        EXPECT_EQ(platform::GetGlCallCount("Uniform4fv") + platform::GetGlCallCount("BufferData"),
                  2u);
        // Read after all three draws: the two regions drawn with Scale 0.5 must still show
        // 0xBFBF4040, whatever was set later.
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize / 2, kSize, 0xBFBF4040u, 2), 0u);
        // Clip-space y from 0 to 1 is the upper part of the image. With Scale 1, red and alpha
        // come to 1 x 1 + 0.25 = 1.25 and clamp to 0xFF, while green and blue stay at 0.25, or
        // 0x40.
        EXPECT_EQ(CountOff(pixels, kSize, kSize / 2, 0, kSize, kSize / 2, 0xFFFF4040u, 2), 0u);
        EXPECT_EQ(CountOff(pixels, kSize, kSize / 2, kSize / 2, kSize, kSize, 0xBFBF4040u, 2),
                  0u);
    }
}

// The effect shader's pass sequence and the state manager's routing, over the null device.
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/NiD3DXEffectStateManager.h"
#include "platform/D3DXEffect.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/support/TestDataRoot.h"

#include <vector>

namespace {

// Two passes whose vertex programs share POSITION; the second textures stages 0 and 1;
// and a technique without passes.
constexpr const char* kEffectShaderTestFile = R"(
float4x4 WorldViewProj : WorldViewProjection;
texture First;
texture Second;
sampler FirstSampler = sampler_state { Texture = <First>; MinFilter = Point; };
sampler SecondSampler = sampler_state { Texture = <Second>; };
struct ShaderTestOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
ShaderTestOut WithCoords(float4 pos : POSITION, float2 uv : TEXCOORD0) {
    ShaderTestOut o;
    o.pos = mul(pos, WorldViewProj);
    o.uv = uv;
    return o;
}
ShaderTestOut WithNormal(float4 pos : POSITION, float3 normal : NORMAL) {
    ShaderTestOut o;
    o.pos = mul(pos, WorldViewProj);
    o.uv = normal.xy;
    return o;
}
float4 Plain(float2 uv : TEXCOORD0) : COLOR { return float4(uv, 0, 1); }
float4 Both(float2 uv : TEXCOORD0) : COLOR { return tex2D(FirstSampler, uv) + tex2D(SecondSampler, uv); }
technique TwoPasses
{
    pass A { VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
    pass B { ZWriteEnable = false;
             VertexShader = compile vs_2_0 WithNormal(); PixelShader = compile ps_2_0 Both(); }
}
technique NoPasses { }
technique OrderFree
{
    pass Outline { CullMode = CCW; ZEnable = true; ZWriteEnable = true; AlphaBlendEnable = false;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
    pass Surface { CullMode = CW; ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
technique OnePass
{
    pass Surface { ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
technique SecondBlends
{
    pass Outline { ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
    pass Glow { ZEnable = true; ZWriteEnable = true; AlphaBlendEnable = true;
                VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
technique GreaterTest
{
    pass Outline { ZEnable = true; ZWriteEnable = true; ZFunc = Greater;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
    pass Surface { ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
technique CullLeaks
{
    pass Outline { CullMode = CCW; ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
    pass Surface { ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
technique NoVertexProgram
{
    pass Outline { ZEnable = true; ZWriteEnable = true; PixelShader = compile ps_2_0 Plain(); }
    pass Surface { ZEnable = true; ZWriteEnable = true;
                   VertexShader = compile vs_2_0 WithCoords(); PixelShader = compile ps_2_0 Plain(); }
}
)";

// SetUp leaves a device and a library with the test effect in it, so a test can start at Shader(),
// which fetches one technique ready to draw.
class NiD3DXEffectShaderTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        NiD3DXEffectShaderLibrary::StaticInit();
        m_kRoot.WriteText("shader/ShaderTest.fx", kEffectShaderTestFile);
        // A fatal failure in SetUp makes the test body be skipped, but TearDown still runs.
        // m_pkLibrary is then null, which delete accepts.
        ASSERT_NE(CreateWindowed(), nullptr);
        const char* folders[] = {"shader"};
        m_pkLibrary = NiD3DXEffectShaderLibrary::Create(m_spRenderer, 1, folders, false);
        ASSERT_NE(m_pkLibrary, nullptr);
    }
    void TearDown() override {
        m_spShader = nullptr;
        delete m_pkLibrary;
        NiD3DXEffectShaderLibrary::StaticShutdown();
        // The state manager must not outlive the shutdown. Tests that obtain a reference to it
        // through QueryInterface or GetStateManager release it again.
        EXPECT_EQ(NiD3DXEffectStateManager::GetExisting(), nullptr);
        NullRendererTest::TearDown();
    }

    // Fetches implementation 0 under the technique's own name, as the test techniques carry no
    // shadername. Null means that it was not found or that Initialize failed. The fixture owns a
    // reference, so the returned pointer is good at least until the next call replaces it or
    // TearDown clears it.
    NiD3DXEffectShader* Shader(const char* name) {
        m_spShader = NiDynamicCast<NiD3DXEffectShader>(m_pkLibrary->RetrieveShader(m_spRenderer,
                                                                                  name, 0));
        if (m_spShader && !m_spShader->Initialize(m_spRenderer)) {
            return nullptr;
        }
        return m_spShader;
    }

    TestDataRoot m_kRoot{"fx_shader"};
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    NiPointer<NiD3DXEffectShader> m_spShader;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

TEST_F(NiD3DXEffectShaderTest, TwoPassesDeclareEachInputSemanticOnce) {
    NiD3DXEffectShader* shader = Shader("TwoPasses");
    ASSERT_NE(shader, nullptr);
    NiD3DShaderDeclaration* declaration = shader->GetShaderDecl();
    ASSERT_NE(declaration, nullptr);
    // Pass A reads POSITION and TEXCOORD0, pass B POSITION and NORMAL. The shader has one
    // declaration for both, with the shared POSITION listed once and the rest in order of first
    // use.
    std::vector<std::uint32_t> inputs;
    // Entries may be missing or unused within the stream's maximum, so these are skipped and the
    // order of the valid ones is kept.
    for (std::uint32_t e = 0; e < declaration->GetMaxEntriesPerStream(); ++e) {
        const auto* entry = declaration->GetEntry(0, e);
        if (entry && entry->IsValid()) {
            inputs.push_back(entry->m_eInput);
        }
    }
    const std::vector<std::uint32_t> expected = {NiD3DShaderDeclaration::IP_POSITION,
                                                 NiD3DShaderDeclaration::IP_TEXCOORD0,
                                                 NiD3DShaderDeclaration::IP_NORMAL};
    EXPECT_EQ(inputs, expected);
}

TEST_F(NiD3DXEffectShaderTest, ATechniqueWithoutPassesIsBegunAndEndedAtOnce) {
    NiD3DXEffectShader* shader = Shader("NoPasses");
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(shader->VertexShaderPresentAnyPass());
    // True for want of a counterexample: with no passes, the question about all of them holds
    // while the one about any of them does not.
    EXPECT_TRUE(shader->VertexShaderPresentAllPasses());
    EXPECT_EQ(shader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                         m_kBound),
              0u);
    // FirstPass returns the number of passes left to draw, counting the current one. At 0 the
    // caller's loop never reaches NextPass, so the effect has to be ended here.
    EXPECT_EQ(shader->FirstPass(), 0u);
    // Already ended: a second End is refused.
    EXPECT_EQ(shader->GetEffect()->End(), D3DERR_INVALIDCALL);
}

TEST_F(NiD3DXEffectShaderTest, PassesBindOnlyTheTexturesTheEffectSets) {
    NiD3DXEffectShader* shader = Shader("TwoPasses");
    ASSERT_NE(shader, nullptr);
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    std::vector<IDirect3DTexture9*> textures(3, nullptr);
    for (IDirect3DTexture9*& texture : textures) {
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
    }
    ID3DXEffect* effect = shader->GetEffect();
    effect->SetTexture(effect->GetParameterByName(nullptr, "First"), textures[0]);
    effect->SetTexture(effect->GetParameterByName(nullptr, "Second"), textures[1]);
    NiDX9RenderState* state = m_spRenderer->GetRenderState();
    state->SetTexture(3, textures[2]); // left over from an earlier draw

    ASSERT_EQ(shader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                         m_kBound),
              0u);
    // Two passes remain, the current one included; NextPass below counts on to 1 and then 0.
    ASSERT_EQ(shader->FirstPass(), 2u);
    shader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                m_kBound);
    // Pass A samples no texture, so its set-up clears the leftover on stage 3.
    EXPECT_EQ(state->GetTexture(3), nullptr);
    shader->PostRender(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound);
    ASSERT_EQ(shader->NextPass(), 1u);
    // Put back because pass A has already cleared it; without this the check on stage 3 would
    // prove nothing about pass B.
    state->SetTexture(3, textures[2]);
    shader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                m_kBound);
    // Pass B samples First and Second, which land on stages 0 and 1. The stages it does not use, 2
    // and 3, end up empty.
    EXPECT_NE(state->GetTexture(0), nullptr);
    EXPECT_NE(state->GetTexture(1), nullptr);
    EXPECT_EQ(state->GetTexture(2), nullptr);
    EXPECT_EQ(state->GetTexture(3), nullptr);
    // The pass's render state went through the manager, not saved.
    EXPECT_EQ(state->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
    shader->PostRender(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld, m_kBound);
    EXPECT_EQ(shader->NextPass(), 0u);
    // Both the stages and the effect's parameters let go of the textures before the test releases
    // its own references, so neither is left pointing at a texture that is being destroyed.
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        state->SetTexture(stage, nullptr);
    }
    effect->SetTexture(effect->GetParameterByName(nullptr, "First"), nullptr);
    effect->SetTexture(effect->GetParameterByName(nullptr, "Second"), nullptr);
    for (IDirect3DTexture9* texture : textures) {
        texture->Release();
    }
}

TEST_F(NiD3DXEffectShaderTest, TheStateManagerAnswersItsInterfacesAndRefusesConstantsPastCapacity) {
    // A shader is fetched first, so that an effect has been set up and the manager exists.
    ASSERT_NE(Shader("TwoPasses"), nullptr);
    NiD3DXEffectStateManager* manager = NiD3DXEffectStateManager::GetExisting();
    ASSERT_NE(manager, nullptr);
    const GUID other = {0x12345678, 0x1, 0x2, {0, 1, 2, 3, 4, 5, 6, 7}};
    const struct {
        const GUID* m_pkIid;
        HRESULT m_iResult;
    } kCases[] = {{&IID_IUnknown, D3D_OK},
                  {&IID_ID3DXEffectStateManager, D3D_OK},
                  {&IID_ID3DXEffect, E_NOINTERFACE},
                  {&other, E_NOINTERFACE}};
    for (const auto& c : kCases) {
        // Starts non-null, so the null found after a refusal must have been written by
        // QueryInterface. COM requires that, which keeps callers from using a stale pointer.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(manager->QueryInterface(*c.m_pkIid, &out), c.m_iResult);
        if (c.m_iResult == D3D_OK) {
            EXPECT_EQ(out, manager);
            // A successful QueryInterface adds a reference, which the caller has to give back.
            manager->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    const std::uint32_t capacity = m_spRenderer->GetDeviceCaps().MaxVertexShaderConst;
    std::vector<float> data(4 * 8, 1.0f);
    // The data is 8 registers of 4 floats, and the last register written is start + count - 1.
    // With a capacity of 256 this call fills 248 to 255 and fits exactly; the next one would reach
    // 259 and is refused.
    EXPECT_EQ(manager->SetVertexShaderConstantF(capacity - 8, data.data(), 8), D3D_OK);
    EXPECT_EQ(manager->SetVertexShaderConstantF(capacity - 4, data.data(), 8), D3DERR_INVALIDCALL);
    // Sampler states pass through the render-state manager's cache.
    EXPECT_EQ(manager->SetSamplerState(2, D3DSAMP_MINFILTER, 1), D3D_OK);
    // Direct3D numbers sampler states from 1 and the cache from 0, so D3DSAMP_MINFILTER (6) is
    // looked up at 5.
    EXPECT_EQ(m_spRenderer->GetRenderState()->GetSamplerState(2, D3DSAMP_MINFILTER - 1), 1u);
}

} // namespace

// A technique may be drawn pass-major only when every pass tests and writes depth with a
// less or less-equal test, none blends, and no later pass inherits a state an earlier one
// set (a single such pass qualifies: its run may be drawn texture by texture); the probe
// leaves the effect's own state manager in place.
TEST_F(NiD3DXEffectShaderTest, OnlyDepthWritingUnblendedPassesMayBeDrawnPassMajor) {
    // A count of 0 means the technique may not be drawn pass-major. TwoPasses switches depth
    // writing off in pass B, SecondBlends blends, GreaterTest uses a Greater depth test, CullLeaks
    // sets CullMode in its first pass alone, and the first pass of NoVertexProgram has no vertex
    // program. OrderFree qualifies although its second pass leaves out AlphaBlendEnable, which the
    // first turned off.
    const struct {
        const char* technique;
        std::uint32_t passes;
    } cases[] = {
        {"OrderFree", 2},     {"TwoPasses", 0},   {"OnePass", 1},         {"SecondBlends", 0},
        {"GreaterTest", 0},   {"CullLeaks", 0},   {"NoVertexProgram", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.technique);
        NiD3DXEffectShader* shader = Shader(c.technique);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetPassMajorPassCount(), c.passes);
        ID3DXEffectStateManager* manager = nullptr;
        // Asked after the count, so it shows which manager is in place once the probe is done.
        // GetStateManager adds a reference, hence the Release below.
        ASSERT_EQ(shader->GetEffect()->GetStateManager(&manager), D3D_OK);
        EXPECT_EQ(manager, NiD3DXEffectStateManager::GetExisting());
        if (manager) {
            manager->Release();
        }
    }
}

// A pass window draws only its passes; the first pass drawn does the set-up of the first.
TEST_F(NiD3DXEffectShaderTest, APassWindowBeginsAtItsFirstPassAndEndsAfterItsLast) {
    NiD3DXEffectShader* shader = Shader("OrderFree");
    ASSERT_NE(shader, nullptr);
    // The columns are the window, the passes drawn and the index of the first one. The technique
    // has 2 passes. A count of 0 sets no limit, so 0+0 draws both; 1+5 is cut to the one pass from
    // index 1 on; 2+1 starts past the end and draws nothing, so its begunAt is not checked.
    const struct {
        std::uint32_t first, count, drawn, begunAt;
    } cases[] = {{0, 0, 2, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}, {1, 5, 1, 1}, {2, 1, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.first << "+" << c.count);
        // Set before the run begins, because FirstPass takes its starting pass from the window.
        shader->SetPassWindow(c.first, c.count);
        ASSERT_EQ(shader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                             m_kBound),
                  0u);
        std::uint32_t drawn = 0;
        // Runs until the window is used up: with 0+1 NextPass answers 0 after one pass, although
        // the technique has a second.
        for (std::uint32_t left = shader->FirstPass(); left != 0; left = shader->NextPass()) {
            if (drawn == 0) {
                EXPECT_EQ(shader->GetCurrentPassIndex(), c.begunAt);
            }
            ++drawn;
        }
        EXPECT_EQ(drawn, c.drawn);
        // Ended: a second End is refused.
        EXPECT_EQ(shader->GetEffect()->End(), D3DERR_INVALIDCALL);
    }
    // The window belongs to the shader and stays until it is set again; 0+0 restores the whole
    // technique.
    shader->SetPassWindow(0, 0);
}

// Effect files through our front end: what reflection reports of parameters, annotations,
// techniques and passes; which technique uses which parameter; validation against the
// device's profiles; and what a begun pass sends (states, programs, constants, textures).
#include "platform/D3DXEffect.h"

#include "platform/D3D9NullDevice.h"
#include "platform/D3D9States.h"
#include "platform/ShaderTranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps four floats a register, growing to the highest register written.
HRESULT StoreD3DXEffectConstants(std::vector<float>& kFloats, std::uint32_t first, const float* data,
                                 std::uint32_t count) {
    // The vector grows but never shrinks, and registers skipped over are filled with zero. Writing
    // one register at first = 4 into an empty vector leaves 20 floats, the last four of them
    // written next.
    kFloats.resize(std::max<std::size_t>(kFloats.size(), 4 * (first + count)));
    // A register is four 4-byte floats, so the count of registers times 16 gives bytes, while the
    // index into the vector counts floats. The resize has to come first so that the target exists.
    std::memcpy(&kFloats[4 * first], data, 16 * count);
    return D3D_OK;
}

// Many tests rely on details of this text: the order of declarations gives the parameter indexes,
// Unused is read by no program, Textured asks for ps_3_0 where Flat needs ps_2_0, and P1 of
// Textured sets its pixel program to NULL. A change here shifts expected counts, logs and
// validation results further down.
constexpr const char* kEffectTestText = R"(// two techniques over one colour
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Tint : ATTRIBUTE < string UIWidget = "color"; float4 Min = {0, 0, 0, 0}; > = {1, 0.5, 0.25, 1};
float Unused = 3.5;
bool Flag = true;
texture BaseMap < string NTM = "base"; >;
sampler BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; AddressU = Clamp; };

struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VsOut TintVS(float4 pos : POSITION, float2 uv : TEXCOORD0) {
    VsOut o;
    o.pos = mul(pos, WorldViewProj);
    o.uv = uv;
    return o;
}
float4 TintPS(float2 uv : TEXCOORD0) : COLOR { return Tint; }
float4 TexturePS(float2 uv : TEXCOORD0) : COLOR { return tex2D(BaseSampler, uv) * Tint; }

technique Flat < string shadername = "Demo"; int implementation = 0; >
{
    pass P0 { ZEnable = true; CullMode = None; SrcBlend = SrcAlpha;
              VertexShader = compile vs_2_0 TintVS(); PixelShader = compile ps_2_0 TintPS(); }
}
technique Textured < string shadername = "Demo"; int implementation = 1; >
{
    pass P0 { VertexShader = compile vs_2_0 TintVS(); PixelShader = compile ps_3_0 TexturePS(); }
    pass P1 { AlphaBlendEnable = true; VertexShader = compile vs_2_0 TintVS(); PixelShader = NULL; }
}
)";

// Records what the effect sends while a pass is begun.
class EffectTestManager final : public ID3DXEffectStateManager {
public:
    // The output is cleared before refusing, so a caller that ignores the result still finds null.
    HRESULT QueryInterface(const GUID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_uiRefs; }
    // Nothing is deleted at zero, because the manager is a plain member of the fixture. The count
    // exists so that TearDown can see whether an effect gave its reference back.
    std::uint32_t Release() override { return --m_uiRefs; }
    // This call and the other empty ones accept their data without a trace, so a test's log says
    // nothing about transforms, materials or lights.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return D3D_OK; }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return D3D_OK; }
    HRESULT SetLight(std::uint32_t, const D3DLIGHT9*) override { return D3D_OK; }
    HRESULT LightEnable(std::uint32_t, std::int32_t) override { return D3D_OK; }
    // States are logged by number, so "RS 27=1" means D3DRS_ALPHABLENDENABLE was set to 1. Nothing
    // is passed on to the device, which keeps its own values while this manager is installed.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) override {
        m_kLog.push_back("RS " + std::to_string(state) + "=" + std::to_string(value));
        return D3D_OK;
    }
    // Just null or not null is recorded, so tests that must tell textures apart leave one of them
    // unset.
    HRESULT SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) override {
        m_kLog.push_back("TEX " + std::to_string(stage) + (texture ? " set" : " null"));
        return D3D_OK;
    }
    HRESULT SetTextureStageState(std::uint32_t, D3DTEXTURESTAGESTATETYPE, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                            std::uint32_t value) override {
        m_kLog.push_back("SAMP " + std::to_string(sampler) + " " + std::to_string(type) + "=" +
                         std::to_string(value));
        return D3D_OK;
    }
    HRESULT SetNPatchMode(float) override { return D3D_OK; }
    HRESULT SetFVF(std::uint32_t) override { return D3D_OK; }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override {
        m_kLog.push_back(shader ? "VS" : "VS null");
        return D3D_OK;
    }
    // Float constants go into a register image and leave no log entry. A test that asks whether
    // constants were sent again has to look at the image, not at the log.
    HRESULT SetVertexShaderConstantF(std::uint32_t first, const float* data,
                                     std::uint32_t count) override {
        return StoreD3DXEffectConstants(m_kVertexFloats, first, data, count);
    }
    HRESULT SetVertexShaderConstantI(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetVertexShaderConstantB(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override {
        m_kLog.push_back(shader ? "PS" : "PS null");
        return D3D_OK;
    }
    HRESULT SetPixelShaderConstantF(std::uint32_t first, const float* data,
                                    std::uint32_t count) override {
        return StoreD3DXEffectConstants(m_kPixelFloats, first, data, count);
    }
    HRESULT SetPixelShaderConstantI(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetPixelShaderConstantB(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }

    // Starts at 1 for the fixture's own hold, so 1 is also the value expected once no effect
    // refers to the manager.
    std::uint32_t m_uiRefs = 1;
    std::vector<std::string> m_kLog;
    // Vertex and pixel programs number their registers separately from zero, so a shared image
    // would let one overwrite the other.
    std::vector<float> m_kVertexFloats;
    std::vector<float> m_kPixelFloats;
};

class D3DXEffectTest : public ::testing::Test {
protected:
    // The count is compared with its value at the start instead of with zero, so effects alive
    // before the test do not disturb the check.
    void SetUp() override { m_uiEffectsBefore = GetD3DXEffectCount(); }
    // Releases run from the effect to the device to the Direct3D object, the reverse of their
    // creation. The null checks cover tests that stopped early or created only some of them. The
    // counts are read last, because before the effect's release they would still include this
    // test's effect and its hold on the manager.
    void TearDown() override {
        if (m_pkEffect) {
            m_pkEffect->Release();
        }
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
        EXPECT_EQ(GetD3DXEffectCount(), m_uiEffectsBefore);
        EXPECT_EQ(m_kManager.m_uiRefs, 1u);
    }

    // Builds a device with no real adapter: the named profile supplies the capabilities and a
    // single 640 by 480 mode supplies the display. The back buffer uses that mode's format. An
    // unknown profile name stops the helper before anything is created.
    void OpenDevice(const char* profileName) {
        const platform::D3D9NullProfile* profile = platform::FindD3D9NullProfile(profileName);
        ASSERT_NE(profile, nullptr);
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{640, 480, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        platform::D3D9NullSetup setup{*profile, modes, std::make_shared<platform::D3D9CallLog>()};
        m_pkD3D = platform::CreateNullDirect3D9(setup);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        // No window is created; the handle is a bare number, which the null device must not use as
        // a real window.
        p.hDeviceWindow = reinterpret_cast<HWND>(0x1234);
        p.Windowed = 1;
        ASSERT_TRUE(Succeeded(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                                                    &m_pkDevice)));
    }

    // Compiles the text into m_pkEffect and needs OpenDevice to have run first. The length passed
    // on leaves out the terminating zero.
    void Create(const char* text) {
        ID3DXBuffer* errors = nullptr;
        const HRESULT result = D3DXCreateEffect(
            m_pkDevice, text, static_cast<std::uint32_t>(std::strlen(text)), &m_pkEffect, &errors);
        // The messages are copied before the buffer is released, since the assertion prints them
        // after the buffer's memory may be gone.
        std::string messages;
        if (errors) {
            messages = static_cast<const char*>(errors->GetBufferPointer());
            errors->Release();
        }
        ASSERT_TRUE(Succeeded(result)) << messages;
    }

    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    ID3DXEffect* m_pkEffect = nullptr;
    // An effect may hold a pointer to this member, so the effect must be released while the
    // fixture still lives; TearDown does that.
    EffectTestManager m_kManager;
    std::uint32_t m_uiEffectsBefore = 0;
};

TEST_F(D3DXEffectTest, ReflectionDescribesParametersAnnotationsTechniquesAndPasses) {
    OpenDevice("modern");
    Create(kEffectTestText);
    D3DXEFFECT_DESC effect{};
    ASSERT_EQ(m_pkEffect->GetDesc(&effect), D3D_OK);
    // Annotations are not counted as parameters: Tint's UIWidget and Min belong to Tint and show
    // up in its own annotation count of 2.
    EXPECT_EQ(effect.Parameters, 6u);
    EXPECT_EQ(effect.Techniques, 2u);

    struct Expected {
        const char* m_pcName;
        const char* m_pcSemantic;
        D3DXPARAMETER_CLASS m_eClass;
        D3DXPARAMETER_TYPE m_eType;
        std::uint32_t m_uiRows, m_uiColumns, m_uiAnnotations;
    };
    // Rows stand in the order of declaration in the effect text, because the loop below pairs row
    // i with parameter i. A float4 is one row of four columns, and a float4x4 without a modifier
    // has the column-major class.
    const Expected kCases[] = {
        {"WorldViewProj", "WORLDVIEWPROJECTION", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0},
        {"Tint", "ATTRIBUTE", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 2},
        {"Unused", nullptr, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0},
        {"Flag", nullptr, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0},
        {"BaseMap", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE, 1, 1, 1},
        {"BaseSampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLER, 1, 1, 0},
    };
    for (std::uint32_t i = 0; i < 6; ++i) {
        const Expected& c = kCases[i];
        D3DXPARAMETER_DESC desc{};
        ASSERT_EQ(m_pkEffect->GetParameterDesc(m_pkEffect->GetParameter(nullptr, i), &desc), D3D_OK);
        EXPECT_STREQ(desc.Name, c.m_pcName);
        // A parameter declared without a semantic must report null rather than an empty string, so
        // the two cases are checked differently.
        if (c.m_pcSemantic) {
            EXPECT_STREQ(desc.Semantic, c.m_pcSemantic);
        } else {
            EXPECT_EQ(desc.Semantic, nullptr) << c.m_pcName;
        }
        EXPECT_EQ(desc.Class, c.m_eClass) << c.m_pcName;
        EXPECT_EQ(desc.Type, c.m_eType) << c.m_pcName;
        EXPECT_EQ(desc.Rows, c.m_uiRows) << c.m_pcName;
        EXPECT_EQ(desc.Columns, c.m_uiColumns) << c.m_pcName;
        EXPECT_EQ(desc.Annotations, c.m_uiAnnotations) << c.m_pcName;
    }
    // Six parameters have indexes 0 to 5; the first index past them gives a null handle, not an
    // error code.
    EXPECT_EQ(m_pkEffect->GetParameter(nullptr, 6), nullptr);

    D3DXHANDLE tint = m_pkEffect->GetParameterByName(nullptr, "Tint");
    float value[4] = {};
    ASSERT_EQ(m_pkEffect->GetVector(tint, value), D3D_OK);
    // Tint is {1, 0.5, 0.25, 1}. The two middle components are checked because they differ from
    // each other and from the zeros the array began with.
    EXPECT_FLOAT_EQ(value[1], 0.5f);
    EXPECT_FLOAT_EQ(value[2], 0.25f);
    const char* widget = nullptr;
    ASSERT_EQ(m_pkEffect->GetString(m_pkEffect->GetAnnotationByName(tint, "UIWidget"), &widget),
              D3D_OK);
    EXPECT_STREQ(widget, "color");
    std::int32_t flag = 0;
    ASSERT_EQ(m_pkEffect->GetBool(m_pkEffect->GetParameterByName(nullptr, "Flag"), &flag), D3D_OK);
    EXPECT_EQ(flag, 1);

    D3DXHANDLE textured = m_pkEffect->GetTechniqueByName("Textured");
    D3DXTECHNIQUE_DESC technique{};
    ASSERT_EQ(m_pkEffect->GetTechniqueDesc(textured, &technique), D3D_OK);
    EXPECT_EQ(technique.Passes, 2u);
    // Starts at 0 while 1 is expected, so a call that reported success without writing the value
    // would be caught. Flat carries the same annotation with 0, so picking the wrong technique
    // would show too.
    std::int32_t implementation = 0;
    ASSERT_EQ(m_pkEffect->GetInt(m_pkEffect->GetAnnotationByName(textured, "implementation"),
                                 &implementation),
              D3D_OK);
    EXPECT_EQ(implementation, 1);
    D3DXPASS_DESC pass{};
    // P1 assigns NULL to its pixel program, which reflection reports as a null function pointer
    // beside a valid vertex program.
    ASSERT_EQ(m_pkEffect->GetPassDesc(m_pkEffect->GetPass(textured, 1), &pass), D3D_OK);
    EXPECT_NE(pass.pVertexShaderFunction, nullptr);
    EXPECT_EQ(pass.pPixelShaderFunction, nullptr);
    EXPECT_EQ(D3DXGetShaderVersion(pass.pVertexShaderFunction), 0xFFFE0200u);
    D3DXSEMANTIC semantics[4] = {};
    std::uint32_t count = 4;
    ASSERT_EQ(D3DXGetShaderInputSemantics(pass.pVertexShaderFunction, pass.VertexShaderTokens,
                                          semantics, &count),
              D3D_OK);
    ASSERT_EQ(count, 2u);
    // Position has usage 0 and texture coordinate usage 5. Comparing the sum leaves the order of
    // the two semantics open.
    EXPECT_EQ(semantics[0].Usage + semantics[1].Usage, 0u + 5u); // POSITION and TEXCOORD
}

// Use is traced through the compiled programs and then through the samplers they read. BaseMap
// counts as used by Textured because TexturePS reads BaseSampler, whose block names BaseMap;
// Flat's TintPS reads no sampler, so both are unused there. WorldViewProj is used by both
// techniques through the shared TintVS.
TEST_F(D3DXEffectTest, UsedParametersFollowTheProgramsAndSamplersOfEachTechnique) {
    OpenDevice("modern");
    Create(kEffectTestText);
    D3DXHANDLE flat = m_pkEffect->GetTechniqueByName("Flat");
    D3DXHANDLE textured = m_pkEffect->GetTechniqueByName("Textured");
    const struct {
        const char* m_pcName;
        bool m_bFlat, m_bTextured;
    } kCases[] = {{"WorldViewProj", true, true}, {"Tint", true, true},
                  {"Unused", false, false},      {"BaseMap", false, true},
                  {"BaseSampler", false, true}};
    for (const auto& c : kCases) {
        D3DXHANDLE parameter = m_pkEffect->GetParameterByName(nullptr, c.m_pcName);
        EXPECT_EQ(m_pkEffect->IsParameterUsed(parameter, flat), c.m_bFlat) << c.m_pcName;
        EXPECT_EQ(m_pkEffect->IsParameterUsed(parameter, textured), c.m_bTextured) << c.m_pcName;
    }
}

// The effect is created even though the device cannot run one of its techniques: profiles are
// compared with the device in ValidateTechnique, not during compilation. A renderer can therefore
// load an effect and then choose a technique that validates.
TEST_F(D3DXEffectTest, ValidationFollowsTheDeviceProfiles) {
    OpenDevice("mixed-VP"); // runs vs_2_0 and ps_2_0 only
    Create(kEffectTestText);
    EXPECT_EQ(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechniqueByName("Flat")), D3D_OK);
    // The first pass needs ps_3_0. One pass the device cannot run is enough to fail the whole
    // technique.
    EXPECT_EQ(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechniqueByName("Textured")), E_FAIL);
    // A null handle is a wrong call, reported with a code of its own so that it is not mistaken
    // for missing hardware support.
    EXPECT_EQ(m_pkEffect->ValidateTechnique(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(D3DXEffectTest, ABegunPassSendsStatesProgramsSamplersAndConstants) {
    OpenDevice("modern");
    Create(kEffectTestText);
    // The manager must be in place before Begin, so that what follows goes to the log instead of
    // the device.
    m_pkEffect->SetStateManager(&m_kManager);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    ASSERT_EQ(m_pkEffect->SetTexture(m_pkEffect->GetParameterByName(nullptr, "BaseMap"), texture),
              D3D_OK);
    // The effect keeps its own reference to the texture, so the test can drop its hold at once;
    // the pass still sends a set texture later.
    texture->Release();
    D3DMATRIX wvp{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Each element gets a different number, row * 4 + column, so a transposed or shifted
            // upload cannot look right.
            wvp.m[r][c] = static_cast<float>(r * 4 + c);
        }
    }
    ASSERT_EQ(m_pkEffect->SetMatrix(m_pkEffect->GetParameterByName(nullptr, "WorldViewProj"), &wvp),
              D3D_OK);

    ASSERT_EQ(m_pkEffect->SetTechnique(m_pkEffect->GetTechniqueByName("Textured")), D3D_OK);
    std::uint32_t passes = 0;
    // With saving turned off, End has nothing to put back, and the log holds only what the passes
    // themselves send.
    ASSERT_EQ(m_pkEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    EXPECT_EQ(passes, 2u);
    ASSERT_EQ(m_pkEffect->BeginPass(0), D3D_OK);
    // Programs come first, then each sampler's texture and its states in the order of its block.
    // Sampler state 6 is the minification filter with 2 for linear, and 1 is the U address mode
    // with 3 for clamp.
    const std::vector<std::string> first = {"VS", "PS", "TEX 0 set", "SAMP 0 6=2", "SAMP 0 1=3"};
    EXPECT_EQ(m_kManager.m_kLog, first);
    // The column-major matrix arrives one column per register.
    ASSERT_GE(m_kManager.m_kVertexFloats.size(), 16u);
    // Register 0 holds column 0, the values 0, 4, 8, 12, so float 1 is 4. Register 1 starts with
    // row 0 of column 1, so float 4 is 1. An upload by rows would give 1 and 4 instead.
    EXPECT_FLOAT_EQ(m_kManager.m_kVertexFloats[1], 4.0f);
    EXPECT_FLOAT_EQ(m_kManager.m_kVertexFloats[4], 1.0f);
    // The pixel program's Tint register, from its constant table.
    D3DXPASS_DESC pass{};
    ASSERT_EQ(m_pkEffect->GetPassDesc(m_pkEffect->GetPass(m_pkEffect->GetCurrentTechnique(), 0),
                                      &pass),
              D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(pass.pPixelShaderFunction, pass.PixelShaderTokens, &table),
              D3D_OK);
    D3DXCONSTANT_DESC tint{};
    // Goes in as the room for descriptions, here a single one, and comes back as the number filled
    // in.
    std::uint32_t one = 1;
    ASSERT_EQ(table->GetConstantDesc(table->GetConstantByName(nullptr, "Tint"), &tint, &one),
              D3D_OK);
    table->Release();
    // The register is looked up rather than assumed, since the compiler assigns it. The index
    // counts floats: register 2 would start at float 8. The number was copied into tint, so it
    // outlives the released table.
    const std::size_t at = 4u * tint.RegisterIndex;
    ASSERT_GE(m_kManager.m_kPixelFloats.size(), at + 4);
    EXPECT_FLOAT_EQ(m_kManager.m_kPixelFloats[at + 1], 0.5f);

    // A commit with no value changed since the pass began sends nothing again.
    m_kManager.m_kLog.clear();
    // Constants leave no log entry, so the image is overwritten with -1, a value the effect does
    // not hold. If the commit sent Tint again, the 0.5 would reappear.
    m_kManager.m_kPixelFloats.assign(m_kManager.m_kPixelFloats.size(), -1.0f);
    ASSERT_EQ(m_pkEffect->CommitChanges(), D3D_OK);
    EXPECT_TRUE(m_kManager.m_kLog.empty());
    EXPECT_FLOAT_EQ(m_kManager.m_kPixelFloats[at + 1], -1.0f);

    // A value changed inside the pass reaches the program with the commit.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.75f};
    // The new alpha of 0.75 differs from the old 1 and from the -1 fill, so finding it proves that
    // this value was sent.
    ASSERT_EQ(m_pkEffect->SetVector(m_pkEffect->GetParameterByName(nullptr, "Tint"), red), D3D_OK);
    ASSERT_EQ(m_pkEffect->CommitChanges(), D3D_OK);
    EXPECT_FLOAT_EQ(m_kManager.m_kPixelFloats[at + 3], 0.75f);
    // The commit after a change sends the sampler's texture and states again along with the
    // constants, but not the programs, which stay as BeginPass set them.
    const std::vector<std::string> resent = {"TEX 0 set", "SAMP 0 6=2", "SAMP 0 1=3"};
    EXPECT_EQ(m_kManager.m_kLog, resent);
    ASSERT_EQ(m_pkEffect->EndPass(), D3D_OK);

    m_kManager.m_kLog.clear();
    ASSERT_EQ(m_pkEffect->BeginPass(1), D3D_OK);
    // P1 has no pixel program that reads a sampler, so no texture or sampler entries follow. Its
    // NULL program is still sent, which clears the one left by pass 0.
    const std::vector<std::string> second = {"RS 27=1", "VS", "PS null"};
    EXPECT_EQ(m_kManager.m_kLog, second);
    // Two passes have indexes 0 and 1. The refused call leaves pass 1 begun, so the EndPass below
    // still succeeds.
    EXPECT_EQ(m_pkEffect->BeginPass(2), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pkEffect->EndPass(), D3D_OK);
    ASSERT_EQ(m_pkEffect->End(), D3D_OK);
    // Gives the manager's reference back, which TearDown expects to find at 1.
    m_pkEffect->SetStateManager(nullptr);
}

TEST_F(D3DXEffectTest, AFixedFunctionPassSendsItsStatesInOrder) {
    OpenDevice("modern");
    // No program reads BaseSampler, so its linear filter must not appear in the log; the pass
    // addresses stage 1 directly with its own texture and filter. Base never receives a texture,
    // which makes the entry for that stage null. The text also uses both ways of naming a texture,
    // (Base) and <Base>.
    Create(R"(texture Base;
sampler BaseSampler = sampler_state { Texture = (Base); MinFilter = Linear; };
technique Blend
{
    pass P0
    {
        AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
        Texture[1] = <Base>; MinFilter[1] = Point; ColorWriteEnable = 0x0F; AlphaRef = 128;
        CullMode = CCW; ZFunc = LessEqual; VertexShader = NULL;
    }
}
)");
    m_pkEffect->SetStateManager(&m_kManager);
    ASSERT_EQ(m_pkEffect->SetTechnique(m_pkEffect->GetTechnique(0)), D3D_OK);
    std::uint32_t passes = 0;
    ASSERT_EQ(m_pkEffect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(m_pkEffect->BeginPass(0), D3D_OK);
    // The entries follow the order of the assignments in the pass, with names turned into Direct3D
    // numbers: SrcBlend = SrcAlpha becomes 19=5, ColorWriteEnable = 0x0F becomes 168=15 and
    // CullMode = CCW becomes 22=3.
    const std::vector<std::string> expected = {
        "RS 27=1", "RS 19=5", "RS 20=6", "TEX 1 null", "SAMP 1 6=1",
        "RS 168=15", "RS 24=128", "RS 22=3", "RS 23=4", "VS null"};
    // The log is compared before End, because flags of 0 make End restore saved states and that
    // would add entries.
    EXPECT_EQ(m_kManager.m_kLog, expected);
    m_pkEffect->EndPass();
    m_pkEffect->End();
    m_pkEffect->SetStateManager(nullptr);
}

// Begin saves what the technique's passes will change (their states, and the textures and
// sampler states of the samplers their programs read); End puts it back. The flags leave
// out all of it, the programs or the sampler states.
TEST_F(D3DXEffectTest, EndRestoresWhatBeginSavedAsTheFlagsAsk) {
    OpenDevice("modern");
    Create(R"(texture Base;
sampler BaseSampler = sampler_state { Texture = <Base>; MinFilter = Linear; };
float4 SavePS(float2 uv : TEXCOORD0) : COLOR { return tex2D(BaseSampler, uv); }
technique T
{
    pass P0 { CullMode = None; PixelShader = compile ps_2_0 SavePS(); }
    pass P1 { AlphaBlendEnable = true; CullMode = CW; }
}
)");
    IDirect3DTexture9* before = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &before),
              D3D_OK);
    // The texture is bound on the device and not given to the effect, whose own Base stays null. A
    // restored "TEX 0 set" can thus come only from what Begin read from the device.
    ASSERT_EQ(m_pkDevice->SetTexture(0, before), D3D_OK);
    before->Release();
    // These three starting values differ from those the passes set, so a restore is not confused
    // with a pass's own state: CCW against None and CW, blending off against on, point against
    // linear.
    ASSERT_EQ(m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW), D3D_OK);
    ASSERT_EQ(m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
    ASSERT_EQ(m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT), D3D_OK);
    m_pkEffect->SetStateManager(&m_kManager);
    ASSERT_EQ(m_pkEffect->SetTechnique(m_pkEffect->GetTechnique(0)), D3D_OK);

    // Entries come back in the order in which the passes first touch them. CullMode is set by both
    // passes but restored once, and the blend state of P1 comes last. The pixel program returns to
    // null because the device had none, and no vertex program appears because no pass sets one.
    const struct {
        std::uint32_t m_uiFlags;
        std::vector<std::string> m_kRestored;
    } kCases[] = {
        {0, {"RS 22=3", "PS null", "TEX 0 set", "SAMP 0 6=1", "RS 27=0"}},
        {D3DXFX_DONOTSAVESTATE, {}},
        {D3DXFX_DONOTSAVESHADERSTATE, {"RS 22=3", "TEX 0 set", "SAMP 0 6=1", "RS 27=0"}},
        {D3DXFX_DONOTSAVESAMPLERSTATE, {"RS 22=3", "PS null", "TEX 0 set", "RS 27=0"}},
    };
    // Each round starts from the same device state, since the manager takes the passes' states
    // without forwarding them. That is why the rounds can share one set of starting values.
    for (const auto& c : kCases) {
        std::uint32_t passes = 0;
        ASSERT_EQ(m_pkEffect->Begin(&passes, c.m_uiFlags), D3D_OK);
        ASSERT_EQ(passes, 2u);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            ASSERT_EQ(m_pkEffect->BeginPass(pass), D3D_OK);
            ASSERT_EQ(m_pkEffect->EndPass(), D3D_OK);
        }
        // Drops what the passes sent, so the comparison sees End's restores alone.
        m_kManager.m_kLog.clear();
        ASSERT_EQ(m_pkEffect->End(), D3D_OK);
        EXPECT_EQ(m_kManager.m_kLog, c.m_kRestored) << "flags " << c.m_uiFlags;
    }
    // A Begin left without its End gives its saved references back with the effect.
    std::uint32_t passes = 0;
    ASSERT_EQ(m_pkEffect->Begin(&passes, 0), D3D_OK);
    m_pkEffect->SetStateManager(nullptr);
}

// Parsing and compiling need no device, so reflection works on the compiler object alone, down to
// the compiled ps_3_0 program. The null in place of the error buffer shows that a caller may
// decline the messages.
TEST_F(D3DXEffectTest, TheCompilerParsesWithoutADeviceAndHasNoEffectInterface) {
    ID3DXEffectCompiler* compiler = nullptr;
    ASSERT_EQ(D3DXCreateEffectCompiler(kEffectTestText,
                                       static_cast<std::uint32_t>(std::strlen(kEffectTestText)),
                                       &compiler, nullptr),
              D3D_OK);
    EXPECT_EQ(compiler->QueryEffect(), nullptr);
    D3DXEFFECT_DESC desc{};
    ASSERT_EQ(compiler->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Techniques, 2u);
    D3DXPASS_DESC pass{};
    ASSERT_EQ(compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(1), 0), &pass), D3D_OK);
    EXPECT_EQ(D3DXGetShaderVersion(pass.pPixelShaderFunction), 0xFFFF0300u);
    compiler->Release();
}

TEST(D3DXEffectFrontEndTest, BadTextIsRefusedWithItsLine) {
    const struct {
        const char* m_pcText;
        const char* m_pcMessage;
    } kCases[] = {
        {"float4 a;\n/* open", "line 2: unterminated comment"},
        {"string s = \"open;", "unterminated string"},
        {"technique T { pass P { NoSuchState = 1; } }", "unknown state NoSuchState"},
        {"technique T { pass P { ZEnable = Sideways; } }", "unknown state value Sideways"},
        {"technique T { pass P { VertexShader = compile ps_2_0 Main(); } }", "does not suit"},
        {"technique T { pass P { VertexShader = compile vs_2_0 Main(1); } }", "arguments"},
        {"float a;\nfloat a;", "line 2: parameter a declared twice"},
        {"float a[0];", "array size out of range"},
        {"float a[99999];", "array size out of range"},
        {"Foo a;", "parameter type not supported"},
        {"sampler s = sampler_state { Texture = <missing>; };", "unknown parameter missing"},
        {"technique T { pass P { Texture[16] = <t>; } }", "stage index out of range"},
        {"float4 v = {1, 2, 3, 4, 5};", "too many values"},
        {"technique T { pass P { ZEnable = true; }", "'}' missing"},
        {"float4 v <int a = 1; ", "'>' missing"},
    };
    // Both output strings are new in each round, so a message left by an earlier case cannot
    // satisfy a later one.
    for (const auto& c : kCases) {
        std::string hlsl;
        std::string errors;
        EXPECT_FALSE(platform::ParseEffectText(c.m_pcText, std::strlen(c.m_pcText), hlsl, errors))
            << c.m_pcText;
        EXPECT_NE(errors.find(c.m_pcMessage), std::string::npos) << c.m_pcText << " -> " << errors;
    }
}

TEST(D3DXEffectFrontEndTest, ThePlainHlslKeepsFunctionsAndDropsEffectSyntax) {
    std::string hlsl;
    std::string errors;
    ASSERT_TRUE(platform::ParseEffectText(kEffectTestText, std::strlen(kEffectTestText), hlsl,
                                          errors))
        << errors;
    // The semantic is gone from the parameter, while the function below keeps its signature. The
    // sampler turns into a typed sampler2D with an explicit register, which ties it to unit 0.
    EXPECT_NE(hlsl.find("float4x4 WorldViewProj;"), std::string::npos);
    EXPECT_NE(hlsl.find("sampler2D BaseSampler : register(s0);"), std::string::npos);
    EXPECT_NE(hlsl.find("VsOut TintVS("), std::string::npos);
    // These are plain substring searches, so "pass" inside a longer word of the kept text would
    // fail as well. Keep that in mind when adding functions to kEffectTestText.
    for (const char* gone : {"technique", "sampler_state", "texture BaseMap", "UIWidget", "pass"}) {
        EXPECT_EQ(hlsl.find(gone), std::string::npos) << gone;
    }
}

// A program compiled with arguments binds them to the entry point's uniform parameters,
// in order; the same entry, profile and arguments share one program.
TEST_F(D3DXEffectTest, ProgramArgumentsBindTheUniformParametersOfTheEntryPoint) {
    // Plain and PlainAgain use the same arguments and Inverted differs, which sets up the sharing
    // check below. Scaled passes the parameter Unread instead of a number, so that parameter is
    // reached through an argument and not through the function's body.
    constexpr const char* kArgumentsEffect = R"(float4 Tint = {0.25, 0.5, 0.75, 1};
float Unread;
float4 ArgsPS(float2 uv : TEXCOORD0, uniform float scale, uniform bool invert) : COLOR {
    float4 c = Tint * scale;
    return invert ? 1 - c : c;
}
technique Plain { pass P0 { PixelShader = compile ps_2_0 ArgsPS(1.0, false); } }
technique Inverted { pass P0 { PixelShader = compile ps_2_0 ArgsPS(0.5 * 1, true); } }
technique PlainAgain { pass P0 { PixelShader = compile ps_2_0 ArgsPS(1.0, false); } }
technique Scaled { pass P0 { PixelShader = compile ps_2_0 ArgsPS(Unread, false); } }
)";
    std::string hlsl;
    std::string errors;
    ASSERT_TRUE(platform::ParseEffectText(kArgumentsEffect, std::strlen(kArgumentsEffect), hlsl,
                                          errors))
        << errors;
    // An argument is carried over as source text in parentheses and not evaluated: 0.5 * 1 remains
    // an expression for the HLSL compiler. The uniform parameter becomes a constant of the same
    // name and type, so the body can go on using it.
    EXPECT_NE(hlsl.find("const float scale = (0.5 * 1);"), std::string::npos) << hlsl;
    EXPECT_NE(hlsl.find("const bool invert = (true);"), std::string::npos) << hlsl;

    OpenDevice("modern");
    Create(kArgumentsEffect);
    std::vector<const std::uint32_t*> programs;
    // Techniques are fetched in the order of their declaration, so index 0 is Plain, 1 Inverted, 2
    // PlainAgain and 3 Scaled.
    for (std::uint32_t t = 0; t < 4; ++t) {
        D3DXPASS_DESC pass{};
        ASSERT_EQ(m_pkEffect->GetPassDesc(m_pkEffect->GetPass(m_pkEffect->GetTechnique(t), 0),
                                          &pass),
                  D3D_OK);
        programs.push_back(pass.pPixelShaderFunction);
        EXPECT_TRUE(m_pkEffect->IsParameterUsed(m_pkEffect->GetParameterByName(nullptr, "Tint"),
                                                m_pkEffect->GetTechnique(t)));
        EXPECT_EQ(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechnique(t)), D3D_OK);
    }
    // Addresses are compared, not contents: equal arguments must yield the very same program,
    // different ones a separate program.
    EXPECT_NE(programs[0], programs[1]);
    EXPECT_EQ(programs[0], programs[2]);
    // A parameter named by an argument is used by that technique only.
    D3DXHANDLE unread = m_pkEffect->GetParameterByName(nullptr, "Unread");
    EXPECT_TRUE(m_pkEffect->IsParameterUsed(unread, m_pkEffect->GetTechnique(3)));
    EXPECT_FALSE(m_pkEffect->IsParameterUsed(unread, m_pkEffect->GetTechnique(0)));

    const struct {
        const char* m_pcCall;
        const char* m_pcMessage;
    } kBad[] = {{"ArgsPS(1.0)", "ArgsPS has more uniform parameters than arguments"},
                {"ArgsPS(1.0, true, 3)", "ArgsPS takes 2 arguments, not 3"},
                {"NoSuchPS(1)", "entry point NoSuchPS not found"}};
    for (const auto& bad : kBad) {
        // The faulty technique is appended to text that was accepted above, so the refusal can
        // come only from the added call.
        const std::string text = std::string(kArgumentsEffect) +
                                  "technique Bad { pass P0 { PixelShader = compile ps_2_0 " +
                                  bad.m_pcCall + "; } }";
        EXPECT_FALSE(platform::ParseEffectText(text.c_str(), text.size(), hlsl, errors));
        EXPECT_NE(errors.find(bad.m_pcMessage), std::string::npos) << bad.m_pcCall << " -> " << errors;
    }
}

// Structure and string-array parameters are described (the library gives them no
// value); a program that does not read the structure compiles, one that does is refused.
TEST_F(D3DXEffectTest, StructureAndStringArrayParametersAreDescribed) {
    // ReadsPS reads the structure, but no technique here compiles it, so its presence in the text
    // does no harm. Light's seven initial values fill a float4 and a float3.
    constexpr const char* kStructEffect = R"(struct LightInfo { float4 color; float3 dir; };
LightInfo Light = {1, 1, 1, 1, 0, 0, 1};
string Names[2] = {"first", "second"};
string Single = "only";
float4 Tint = {1, 0, 0, 1};
float4 StructPS() : COLOR { return Tint; }
float4 ReadsPS() : COLOR { return Light.color; }
technique T { pass P0 { PixelShader = compile ps_2_0 StructPS(); } }
)";
    OpenDevice("modern");
    Create(kStructEffect);
    D3DXPARAMETER_DESC desc{};
    ASSERT_EQ(m_pkEffect->GetParameterDesc(m_pkEffect->GetParameterByName(nullptr, "Light"), &desc),
              D3D_OK);
    EXPECT_EQ(desc.Class, D3DXPC_STRUCT);
    EXPECT_EQ(desc.Type, D3DXPT_VOID);
    EXPECT_EQ(desc.StructMembers, 2u);
    const float values[4] = {1, 2, 3, 4};
    // A structure has no value that the vector setter could store, so the call is refused although
    // four floats would fit its first member.
    EXPECT_EQ(m_pkEffect->SetVector(m_pkEffect->GetParameterByName(nullptr, "Light"), values),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pkEffect->GetParameterDesc(m_pkEffect->GetParameterByName(nullptr, "Names"), &desc),
              D3D_OK);
    EXPECT_EQ(desc.Type, D3DXPT_STRING);
    EXPECT_EQ(desc.Elements, 2u);
    const char* text = nullptr;
    // A string array has no single string to return. The plain string below is read through the
    // same call, which shows that the array is what causes the refusal.
    EXPECT_EQ(m_pkEffect->GetString(m_pkEffect->GetParameterByName(nullptr, "Names"), &text),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pkEffect->GetString(m_pkEffect->GetParameterByName(nullptr, "Single"), &text),
              D3D_OK);
    EXPECT_STREQ(text, "only");

    // Adding one technique that compiles ReadsPS turns the accepted text into a refused one.
    const std::string reads =
        std::string(kStructEffect) + "technique R { pass P0 { PixelShader = compile ps_2_0 ReadsPS(); } }";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXCreateEffectCompiler(reads.c_str(), static_cast<std::uint32_t>(reads.size()),
                                       &compiler, &errors),
              E_FAIL);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer()))
                  .find("structure constants are not supported"),
              std::string::npos);
    errors->Release();
    // The first text has more strings than elements, the second a number where a string belongs.
    for (const char* bad : {"string Many[1] = {\"a\", \"b\"};", "string Few[2] = {\"a\", 3};"}) {
        std::string hlsl;
        std::string messages;
        EXPECT_FALSE(platform::ParseEffectText(bad, std::strlen(bad), hlsl, messages)) << bad;
    }
}

// A sampler array takes a unit per element; each element's block sends its own texture
// and states on its unit.
TEST_F(D3DXEffectTest, SamplerArraysBindEachElementOnAUnitOfItsOwn) {
    OpenDevice("modern");
    // Units are handed out in the order of declaration: Single takes 0 and Pair takes 1 and 2. The
    // two elements name different textures and filters, so swapped blocks would show in the log.
    Create(R"(texture TexA;
texture TexB;
sampler2D Single = sampler_state { Texture = <TexA>; };
sampler2D Pair[2] = { sampler_state { Texture = <TexA>; MinFilter = Point; },
                      sampler_state { Texture = <TexB>; MinFilter = Linear; } };
float4 PairPS(float2 uv : TEXCOORD0) : COLOR {
    return tex2D(Pair[0], uv) + tex2D(Pair[1], uv) + tex2D(Single, uv);
}
technique T { pass P0 { PixelShader = compile ps_2_0 PairPS(); } }
)");
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    // TexB alone receives a texture. Since the log tells just set from null, unit 2 must be the
    // only one set.
    ASSERT_EQ(m_pkEffect->SetTexture(m_pkEffect->GetParameterByName(nullptr, "TexB"), texture),
              D3D_OK);
    texture->Release();
    D3DXHANDLE technique = m_pkEffect->GetTechnique(0);
    EXPECT_TRUE(m_pkEffect->IsParameterUsed(m_pkEffect->GetParameterByName(nullptr, "TexB"),
                                            technique));
    D3DXPARAMETER_DESC desc{};
    ASSERT_EQ(m_pkEffect->GetParameterDesc(m_pkEffect->GetParameterByName(nullptr, "Pair"), &desc),
              D3D_OK);
    EXPECT_EQ(desc.Elements, 2u);

    D3DXPASS_DESC pass{};
    ASSERT_EQ(m_pkEffect->GetPassDesc(m_pkEffect->GetPass(technique, 0), &pass), D3D_OK);
    platform::TranslatedShader shader;
    std::string error;
    // The units are read from the compiled program itself, which checks that its registers agree
    // with the units the effect sends to.
    ASSERT_TRUE(platform::TranslateShader(pass.pPixelShaderFunction, pass.PixelShaderTokens, shader,
                                          error))
        << error;
    std::vector<std::string> units;
    for (const platform::ShaderSampler& sampler : shader.m_kSamplers) {
        units.push_back(sampler.m_kName + "@" + std::to_string(sampler.m_uiUnit));
    }
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, (std::vector<std::string>{"Pair[0]@1", "Pair[1]@2", "Single@0"}));

    m_pkEffect->SetStateManager(&m_kManager);
    ASSERT_EQ(m_pkEffect->SetTechnique(technique), D3D_OK);
    std::uint32_t passes = 0;
    ASSERT_EQ(m_pkEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(m_pkEffect->BeginPass(0), D3D_OK);
    // The log is copied and sorted, so this test fixes which entries arrive but not their order.
    std::vector<std::string> log(m_kManager.m_kLog.begin(), m_kManager.m_kLog.end());
    std::sort(log.begin(), log.end());
    // Single's block has a texture but no states, so unit 0 has no SAMP entry. Filter 1 is point
    // and 2 is linear, each on its element's unit.
    EXPECT_EQ(log, (std::vector<std::string>{"PS", "SAMP 1 6=1", "SAMP 2 6=2", "TEX 0 null",
                                             "TEX 1 null", "TEX 2 set"}));
    m_pkEffect->EndPass();
    m_pkEffect->End();
    m_pkEffect->SetStateManager(nullptr);

    // Three blocks do not fit two elements, and 17 elements need one unit more than the 16
    // samplers of a pixel program.
    for (const char* bad : {"sampler2D Three[2] = { sampler_state { }, sampler_state { }, "
                            "sampler_state { } };",
                            "sampler2D Many[17];"}) {
        std::string hlsl;
        std::string messages;
        EXPECT_FALSE(platform::ParseEffectText(bad, std::strlen(bad), hlsl, messages)) << bad;
    }
}

TEST(D3DXEffectFrontEndTest, ACompileErrorComesBackAsText) {
    // The text is well formed as an effect; the error lies in the function body, so it is found
    // when the program is compiled and not while the effect syntax is read.
    const char* text = "float4 PS() : COLOR { return undefinedThing; }\n"
                       "technique T { pass P { PixelShader = compile ps_2_0 PS(); } }";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXCreateEffectCompiler(text, static_cast<std::uint32_t>(std::strlen(text)),
                                       &compiler, &errors),
              E_FAIL);
    // A failed creation leaves no object to release, while the error buffer belongs to the caller
    // and is released below.
    EXPECT_EQ(compiler, nullptr);
    ASSERT_NE(errors, nullptr);
    // The message names the entry point and its profile, which tells programs apart when an effect
    // compiles several.
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("PS (ps_2_0)"),
              std::string::npos);
    errors->Release();
}

} // namespace

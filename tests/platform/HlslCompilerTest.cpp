// HLSL programs through glslang and SPIRV-Cross: our own vs/ps 2.0 fixtures, the
// registers their constants get, the renaming and rewrites of the translation, the D3DX
// shapes on top, and the libraries checked against the command-line tools.

#include "platform/D3D9NullDevice.h"
#include "platform/D3DXShader.h"
#include "platform/HlslCompiler.h"
#include "platform/Process.h"
#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslator.h"
#include "platform/ShaderTranslatorProcess.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three scalars packed into one register by HLSL's own rules, a matrix and an array.
constexpr const char* kHlslVertexFixture = R"(float4x4 WorldViewProj;
float4 MaterialDiffuse;
float Scale;
float Bias;
float4 Palette[3];
struct VS_IN { float4 pos : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct VS_OUT { float4 pos : POSITION; float4 color : COLOR; float2 uv : TEXCOORD0; };
VS_OUT main(VS_IN i) {
    VS_OUT o;
    o.pos = mul(i.pos, WorldViewProj);
    o.color = MaterialDiffuse * (Scale * i.normal.y + Bias) + Palette[2];
    o.uv = i.uv;
    return o;
}
)";

// Its inputs in the other order than the vertex program's outputs.
constexpr const char* kHlslPixelFixture = R"(sampler2D BaseMap;
float4 Tint;
float4 main(float2 uv : TEXCOORD0, float4 color : COLOR0, float face : VFACE,
            float2 vpos : VPOS) : COLOR0 {
    float4 c = tex2D(BaseMap, uv) * color * Tint;
    return face > 0 ? c : c * 0.5 + float4(vpos, 0, 0) * 0.0001;
}
)";

// Reports a failed translation without stopping the test, since a function that returns a value
// cannot use ASSERT. Callers therefore check the sizes of the lists before they index them.
platform::TranslatedShader Translated(const std::vector<std::uint32_t>& tokens) {
    platform::TranslatedShader shader;
    std::string error;
    EXPECT_TRUE(platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) << error;
    return shader;
}

// Compiles with the entry point main. As in Translated, a failure is only recorded here and the
// tokens are returned all the same.
std::vector<std::uint32_t> Compiled(const char* source, const char* profile) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    EXPECT_TRUE(platform::CompileHlsl(source, std::strlen(source), "main", profile, tokens,
                                      errors))
        << errors;
    return tokens;
}

// Follows one vertex program through both views of its constants: the register table inside the
// compiled tokens, then the uniform block of the translated GLSL. The two number things
// differently, and the translation has to join them.
TEST(HlslCompilerTest, EveryConstantGetsRegistersOfItsOwn) {
    const std::vector<std::uint32_t> tokens = Compiled(kHlslVertexFixture, "vs_2_0");
    ASSERT_FALSE(tokens.empty());
    // The first token is the version: the upper half FFFE marks a vertex program, the lower half
    // 0200 is version 2.0.
    EXPECT_EQ(tokens.front(), 0xFFFE0200u);
    platform::ShaderConstantTable table;
    std::string error;
    ASSERT_TRUE(platform::ReadShaderConstantTable(tokens.data(), tokens.size(), table, error))
        << error;
    // Registers run on in declaration order: the matrix takes 0 to 3, MaterialDiffuse 4, Scale 5,
    // Bias 6 and the three Palette entries 7 to 9. Scale and Bias do not share a register,
    // although HLSL packs them into one.
    const struct {
        const char* m_pcName;
        std::uint16_t m_usRegister;
        std::uint16_t m_usCount;
    } expected[] = {{"WorldViewProj", 0, 4},
                    {"MaterialDiffuse", 4, 1},
                    {"Scale", 5, 1},
                    {"Bias", 6, 1},
                    {"Palette", 7, 3}};
    ASSERT_EQ(table.m_kConstants.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table.m_kConstants[i].m_kName, expected[i].m_pcName);
        EXPECT_EQ(table.m_kConstants[i].m_usRegisterIndex, expected[i].m_usRegister)
            << expected[i].m_pcName;
        EXPECT_EQ(table.m_kConstants[i].m_usRegisterCount, expected[i].m_usCount)
            << expected[i].m_pcName;
    }
    // Class 0 is the scalar class, for Scale; the Palette entry must also keep its element count,
    // which lookup by element needs.
    EXPECT_EQ(table.m_kConstants[2].m_usClass, 0);
    EXPECT_EQ(table.m_kConstants[4].m_usElements, 3);

    // The block keeps HLSL's packing; the registers feed it member by member.
    const platform::TranslatedShader shader = Translated(tokens);
    ASSERT_EQ(shader.m_kBlockMembers.size(), 5u);
    EXPECT_EQ(shader.m_kBlockName, "vs_Global");
    // Byte offsets: the matrix fills 0 to 63 and MaterialDiffuse 64 to 79, so Scale starts at 80.
    EXPECT_EQ(shader.m_kBlockMembers[2].m_uiOffset, 80u);
    EXPECT_EQ(shader.m_kBlockMembers[3].m_uiOffset, 84u); // packed with Scale
    // Bias lies 4 bytes after Scale in the block but is fed from the next register, 6, so an
    // offset divided by 16 would give the wrong register.
    EXPECT_EQ(shader.m_kBlockMembers[3].m_uiRegister, 6u);
    // Inputs by semantic; POSITION came as the clip-space position.
    ASSERT_EQ(shader.m_kInputs.size(), 3u);
    // Usages are the D3D9 declaration values: 0 position, 3 normal, 5 texture coordinate, in the
    // order of VS_IN.
    EXPECT_EQ(shader.m_kInputs[0].m_ucUsage, 0);
    EXPECT_EQ(shader.m_kInputs[1].m_ucUsage, 3);
    EXPECT_EQ(shader.m_kInputs[2].m_ucUsage, 5);
    EXPECT_NE(shader.m_kGlsl.find("gl_Position"), std::string::npos);
    EXPECT_NE(shader.m_kGlsl.find("out vec4 v_COLOR0;"), std::string::npos) << shader.m_kGlsl;
    EXPECT_NE(shader.m_kGlsl.find("out vec2 v_TEXCOORD0;"), std::string::npos);
    EXPECT_NE(shader.m_kGlsl.find(platform::kShaderPositionFixup), std::string::npos);
}

// The pixel program takes uv before colour while the vertex program writes colour first. The two
// stages can still be linked because both name the variable after its semantic, v_COLOR0 and
// v_TEXCOORD0, and not after its place in the list.
TEST(HlslCompilerTest, PixelInputsMatchBySemanticAndFaceAndPositionAreRewritten) {
    const platform::TranslatedShader shader = Translated(Compiled(kHlslPixelFixture, "ps_2_0"));
    EXPECT_EQ(shader.m_eKind, platform::ShaderKind::PIXEL);
    EXPECT_NE(shader.m_kGlsl.find("in vec4 v_COLOR0;"), std::string::npos) << shader.m_kGlsl;
    EXPECT_NE(shader.m_kGlsl.find("in vec2 v_TEXCOORD0;"), std::string::npos);
    // VFACE is a signed number in D3D9 but a bool in GLSL; the fixture tests face > 0, so back
    // faces must give -1.
    EXPECT_NE(shader.m_kGlsl.find("ls_VFACE = float(gl_FrontFacing ? 1.0 : -1.0);"),
              std::string::npos)
        << shader.m_kGlsl;
    // GLSL puts pixel centres at halves and VPOS counts whole pixels: the first pixel's 0.5
    // becomes 0.
    EXPECT_NE(shader.m_kGlsl.find("ls_VPOS = vec2(gl_FragCoord.xy - vec2(0.5));"),
              std::string::npos);
    // Left as an input, the variable would have no vertex output to match it.
    EXPECT_EQ(shader.m_kGlsl.find("in float ls_VFACE"), std::string::npos);
    ASSERT_EQ(shader.m_kSamplers.size(), 1u);
    EXPECT_EQ(shader.m_kSamplers[0].m_kName, "BaseMap");
    EXPECT_EQ(shader.m_kBlockName, "ps_Global");
}


// Samplers without a register take the lowest units left free by those that name one;
// none share a unit.
TEST(HlslCompilerTest, SamplersWithoutARegisterGetUnitsOfTheirOwn) {
    // Pinned is declared second but owns unit 0, so First cannot simply take the lowest number.
    // The other three are left with units 1, 2 and 3.
    constexpr const char* kHlslSamplerUnits = R"(sampler2D First;
sampler2D Pinned : register(s0);
sampler2D Second;
samplerCUBE Third;
float4 main(float2 uv : TEXCOORD0) : COLOR0 {
    return tex2D(First, uv) + tex2D(Pinned, uv) + tex2D(Second, uv) +
           texCUBE(Third, float3(uv, 1));
}
)";
    const platform::TranslatedShader shader = Translated(Compiled(kHlslSamplerUnits, "ps_2_0"));
    ASSERT_EQ(shader.m_kSamplers.size(), 4u);
    std::vector<std::uint32_t> units;
    for (const platform::ShaderSampler& sampler : shader.m_kSamplers) {
        if (sampler.m_kName == "Pinned") {
            EXPECT_EQ(sampler.m_uiUnit, 0u);
        }
        // Four samplers, each below 4 and no two alike, can only fill units 0 to 3 without a gap.
        // That checks the lowest free units were used without fixing which sampler got which.
        EXPECT_LT(sampler.m_uiUnit, 4u) << sampler.m_kName;
        EXPECT_EQ(std::count(units.begin(), units.end(), sampler.m_uiUnit), 0)
            << sampler.m_kName << " shares unit " << sampler.m_uiUnit;
        units.push_back(sampler.m_uiUnit);
    }
}
// Covers the two ways a compile is turned down: a profile name that does not parse, and source
// that does not compile. Profiles of a later shader model, another stage, an incomplete version or
// a null name count as invalid.
TEST(HlslCompilerTest, ProfilesAndSourceErrorsAreRefused) {
    const struct {
        const char* m_pcProfile;
        bool m_bValid;
        std::uint32_t m_uiToken;
    } profiles[] = {{"vs_1_1", true, 0xFFFE0101u}, {"vs_3_0", true, 0xFFFE0300u},
                    {"ps_2_a", true, 0xFFFF0201u}, {"ps_2_0", true, 0xFFFF0200u},
                    {"vs_4_0", false, 0},          {"gs_2_0", false, 0},
                    {"vs_2", false, 0},            {nullptr, false, 0}};
    // The token is compared just for valid names; what a refused name leaves in it is not part of
    // the check. The letter in ps_2_a shows up as minor version 1.
    for (const auto& p : profiles) {
        bool vertex = false;
        std::uint32_t token = 0;
        EXPECT_EQ(platform::ParseShaderProfile(p.m_pcProfile, vertex, token), p.m_bValid)
            << (p.m_pcProfile ? p.m_pcProfile : "null");
        if (p.m_bValid) {
            EXPECT_EQ(token, p.m_uiToken);
        }
    }
    std::vector<std::uint32_t> tokens;
    std::string errors;
    const std::string broken = "float4 main() : COLOR0 { return undefined_name; }";
    EXPECT_FALSE(platform::CompileHlsl(broken.data(), broken.size(), "main", "ps_2_0", tokens,
                                       errors));
    // The message must name the unknown identifier, so that the text is of use to whoever wrote
    // the program.
    EXPECT_NE(errors.find("undefined_name"), std::string::npos) << errors;
    // This source is the working fixture, so the entry point name is the one thing that can make
    // the compile fail.
    EXPECT_FALSE(platform::CompileHlsl(kHlslPixelFixture, std::strlen(kHlslPixelFixture),
                                       "nosuchentry", "ps_2_0", tokens, errors));
}

// A name the program does not declare, in a ?: of a return, makes the HLSL front end read
// through a null pointer: the compile fails with a reason and the program goes on, and the
// next compile works.
TEST(HlslCompilerTest, AProgramThatCrashesTheFrontEndFailsToCompile) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    const std::string typo = "float4 main() : COLOR { return true ? 1 : missing; }";
    EXPECT_FALSE(platform::CompileHlsl(typo.data(), typo.size(), "main", "ps_2_0", tokens, errors));
    // A failed compile must leave no tokens that a caller could take for a program.
    EXPECT_TRUE(tokens.empty());
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(Compiled(kHlslPixelFixture, "ps_2_0").empty());
}

// The front end runs only in the shader translator: with none to start, a compile fails
// with the reason; with it back, the same program compiles.
TEST(HlslCompilerTest, WithoutTheShaderTranslatorACompileFailsWithTheReason) {
    // The translator is one instance shared by the whole test program, so the path changed below
    // has to be set back before the test ends, or later compiles would fail too.
    platform::ShaderTranslatorProcess& translator = platform::ShaderTranslatorProcess::Instance();
    const std::size_t size = std::strlen(kHlslPixelFixture);
    std::vector<std::uint32_t> spirv;
    std::string errors;
    translator.SetProgramPath("/nonexistent/shader_translator");
    EXPECT_FALSE(platform::CompileHlslToSpirv(kHlslPixelFixture, size, "main", false, spirv, errors));
    EXPECT_NE(errors.find("cannot be started"), std::string::npos) << errors;
    EXPECT_TRUE(spirv.empty());
    // An empty path ends the override, and the compile below shows that the earlier failed start
    // does not stick.
    translator.SetProgramPath({});
    EXPECT_TRUE(platform::CompileHlslToSpirv(kHlslPixelFixture, size, "main", false, spirv, errors))
        << errors;
    EXPECT_FALSE(spirv.empty());
}

// glslangValidator and spirv-cross, run on the fixture with the settings the library
// uses, give the SPIR-V and the GLSL the library gives.
TEST(HlslCompilerTest, TheLibrariesAgreeWithTheCommandLineTools) {
    TestDataRoot root("hlsl_cli");
    root.WriteText("fixture.hlsl", kHlslVertexFixture);
    const std::string spirvPath = root.Real("fixture.spv");
    const std::string glslPath = root.Real("fixture.glsl");
    const pid_t glslang = platform::SpawnProcess(
        {"glslangValidator",
         {"-D", "--hlsl-dx9-compatible", "-fhlsl_functionality1", "-V", "-S", "vert", "-e",
          "main", "-DPOSITION=SV_Position", "--auto-map-bindings", "--shift-UBO-binding", "64",
          "-o", spirvPath, root.Real("fixture.hlsl")},
         {}});
    // A missing glslangValidator skips the test. Past this point spirv-cross is required, and its
    // absence fails the test.
    if (glslang == 0) {
        GTEST_SKIP() << "glslangValidator is not installed";
    }
    ASSERT_EQ(platform::WaitForProcess(glslang), 0);
    const pid_t cross = platform::SpawnProcess(
        {"spirv-cross", {"--version", "330", "--no-es", "--output", glslPath, spirvPath}, {}});
    ASSERT_NE(cross, 0);
    ASSERT_EQ(platform::WaitForProcess(cross), 0);

    const std::vector<std::uint8_t> cliBytes = root.ReadBytes("fixture.spv");
    // SPIR-V is a stream of 32-bit words, so the byte count must divide by 4 before the bytes are
    // copied into words.
    ASSERT_EQ(cliBytes.size() % 4, 0u);
    std::vector<std::uint32_t> cliSpirv(cliBytes.size() / 4);
    std::memcpy(cliSpirv.data(), cliBytes.data(), cliBytes.size());
    std::vector<std::uint32_t> spirv;
    std::string errors;
    // The library compiles the same text that was written to the file, here as a vertex program.
    ASSERT_TRUE(platform::CompileHlslToSpirv(kHlslVertexFixture, std::strlen(kHlslVertexFixture),
                                             "main", true, spirv, errors))
        << errors;
    // The generator word (tool version) may differ; the module must not.
    ASSERT_EQ(spirv.size(), cliSpirv.size());
    // The equal sizes asserted above keep both indexes in range. The first differing word ends the
    // test, as the words after it would mostly repeat the same difference.
    for (std::size_t i = 0; i < spirv.size(); ++i) {
        if (i != 2) {
            ASSERT_EQ(spirv[i], cliSpirv[i]) << "word " << i;
        }
    }
    std::string glsl;
    // The library's own SPIR-V goes in here, while the tool read the file it was given, so the two
    // GLSL texts come from separate runs from start to end.
    ASSERT_TRUE(platform::CrossCompileToGlsl(spirv, glsl, errors)) << errors;
    const std::vector<std::uint8_t> cliGlsl = root.ReadBytes("fixture.glsl");
    EXPECT_EQ(glsl, std::string(cliGlsl.begin(), cliGlsl.end()));
}

// Gives each test a null device that writes its calls to a log, so a test can check what the D3DX
// functions ask of the device without a GPU or a window.
class D3DXShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::D3D9NullSetup setup;
        setup.m_kProfile = *platform::FindD3D9NullProfile("modern");
        setup.m_spLog = m_spLog;
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        const D3DDISPLAYMODE mode{1024, 768, 60, D3DFMT_X8R8G8B8};
        modes->AddAdapter(mode, {mode});
        setup.m_spModes = modes;
        m_pkD3D = platform::CreateNullDirect3D9(setup);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 64;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.Windowed = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        // A made-up handle that stands for no real window.
        const auto window = reinterpret_cast<HWND>(0x5000);
        parameters.hDeviceWindow = window;
        ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                        &m_pkDevice),
                  D3D_OK);
        // Drops the calls made while the device was created, so that the log holds just those of
        // the test.
        m_spLog->Clear();
    }
    void TearDown() override {
        // SetUp may have stopped at its ASSERT, in which case there is no device to release.
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
        // Every test has to release the buffers and tables it was given; one left over is counted
        // and fails the test here.
        EXPECT_EQ(GetD3DXObjectCount(), 0u);
    }

    std::shared_ptr<platform::D3D9CallLog> m_spLog = std::make_shared<platform::D3D9CallLog>();
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

// Looks up an array element by handle, sets a matrix through the table, then reads the table a
// second time out of the compiled code.
TEST_F(D3DXShaderTest, CompiledConstantsAreFoundByNameAndElement) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXCompileShader(kHlslVertexFixture,
                                static_cast<std::uint32_t>(std::strlen(kHlslVertexFixture)),
                                nullptr, nullptr, "main", D3DXGetVertexShaderProfile(m_pkDevice),
                                0, &code, &errors, &table),
              D3D_OK);
    // A compile without messages gives no error buffer, so there is none to release below.
    EXPECT_EQ(errors, nullptr);
    ASSERT_NE(table, nullptr);
    D3DXHANDLE palette = table->GetConstantByName(nullptr, "Palette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(table->GetConstantByName(nullptr, "NoSuchThing"), nullptr);
    // Palette has three elements, so 2 is the last valid index and 3 gives null.
    D3DXHANDLE second = table->GetConstantElement(palette, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(table->GetConstantElement(palette, 3), nullptr);
    D3DXCONSTANT_DESC desc{};
    std::uint32_t count = 1;
    ASSERT_EQ(table->GetConstantDesc(second, &desc, &count), D3D_OK);
    // Palette starts at register 7, and element 2 lies two registers on: 7 + 2 = 9.
    EXPECT_EQ(desc.RegisterIndex, 9u);
    EXPECT_EQ(desc.RegisterCount, 1u);

    // SetMatrixArray writes the device directly, columns as registers.
    D3DMATRIX m{};
    for (int i = 0; i < 16; ++i) {
        (&m._11)[i] = static_cast<float>(i);
    }
    ASSERT_EQ(table->SetMatrixArray(m_pkDevice, table->GetConstantByName(nullptr, "WorldViewProj"),
                                    &m, 1),
              D3D_OK);
    // The log shows the first register and the count: one call that starts at 0 and covers the
    // matrix's four registers.
    EXPECT_EQ(m_spLog->Matching("SetVertexShaderConstantF"),
              std::vector<std::string>{"SetVertexShaderConstantF(0, 4) -> D3D_OK"});

    // The same table read back from the code.
    ID3DXConstantTable* again = nullptr;
    // The buffer counts bytes and the function takes a count of 32-bit tokens, hence the division
    // by 4.
    ASSERT_EQ(D3DXGetShaderConstantTable(static_cast<const std::uint32_t*>(code->GetBufferPointer()),
                                         code->GetBufferSize() / 4, &again),
              D3D_OK);
    D3DXCONSTANTTABLE_DESC tableDesc{};
    again->GetDesc(&tableDesc);
    EXPECT_EQ(tableDesc.Constants, 5u);
    again->Release();
    table->Release();
    code->Release();
}

TEST_F(D3DXShaderTest, AssemblyErrorsComeBackAsText) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const std::string source = "ps_2_0\nnot_an_op r0\n";
    // On failure the roles of the two buffers swap: no code comes back, and the error buffer is
    // set and belongs to the caller.
    EXPECT_NE(D3DXAssembleShader(source.data(), static_cast<std::uint32_t>(source.size()), nullptr,
                                 nullptr, 0, &code, &errors),
              D3D_OK);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_FALSE(std::string(static_cast<const char*>(errors->GetBufferPointer())).empty());
    errors->Release();
    // Code without a table has none to give.
    const std::uint32_t bare[] = {0xFFFF0200u, 0x0000FFFFu};
    ID3DXConstantTable* table = nullptr;
    EXPECT_EQ(D3DXGetShaderConstantTable(bare, 2, &table), D3DXERR_INVALIDDATA);
    EXPECT_EQ(table, nullptr);
    EXPECT_STREQ(D3DXGetPixelShaderProfile(m_pkDevice), "ps_3_0");
}

} // namespace

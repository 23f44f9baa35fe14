// Shader programs and their creators on the recording null device: programs from
// assembly, byte code and HLSL files and buffers, every failure's one message, the
// registers the constant operations write, and the device objects made again after they
// were let go.

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer_dx9/NiD3DShaderProgram.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "platform/D3DXShader.h"
#include "platform/ShaderTranslator.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/support/TestDataRoot.h"

#include <cstring>

namespace {

// The callback is a plain function with no user data, so it can reach the messages only through
// this function-local static. The list outlives a single test, which is why SetUp and the failure
// cases clear it before they count or read anything.
std::vector<std::string>& ProgramErrors() {
    static std::vector<std::string> errors;
    return errors;
}

// Joins code and message into one string, so code 1 with "Invalid shader buffer\n" is kept as
// "1:Invalid shader buffer\n" and a single comparison checks both. The third argument is dropped.
std::uint32_t RecordProgramError(const char* message, std::uint32_t code, std::uint32_t) {
    ProgramErrors().push_back(std::to_string(code) + ":" + message);
    return 0;
}

// m4x4 reads four registers in a row, c0 to c3. The version line makes the first token of the
// assembled code 0xFFFE0200.
constexpr const char* kProgramVertexAsm = "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\n";
constexpr const char* kProgramPixelAsm = "ps_2_0\nmov oC0, c1\n";
// The constants tests depend on the order of these globals: the matrix takes c0 to c3,
// MaterialDiffuse c4, and Palette starts at c5. Reading Palette[2] keeps the last element of the
// array in use, so the array spans three registers.
constexpr const char* kProgramVertexHlsl = R"(float4x4 WorldViewProj;
float4 MaterialDiffuse;
float4 Palette[3];
struct VS_OUT { float4 pos : POSITION; float4 color : COLOR0; };
VS_OUT main(float4 pos : POSITION) {
    VS_OUT o;
    o.pos = mul(pos, WorldViewProj);
    o.color = MaterialDiffuse + Palette[0] + Palette[2];
    return o;
}
)";

// Assembles the source and copies the 32-bit tokens out as bytes, the form a byte code file has on
// disk. It uses EXPECT_TRUE because the ASSERT macros work only in functions that return void.
std::vector<std::uint8_t> ProgramBytes(const char* source) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    EXPECT_TRUE(platform::AssembleShader(source, std::strlen(source), tokens, errors)) << errors;
    std::vector<std::uint8_t> bytes(tokens.size() * 4);
    std::memcpy(bytes.data(), tokens.data(), bytes.size());
    return bytes;
}

class ShaderProgramTest : public NullRendererTest {
protected:
    // The base fixture must be set up before a device can be made. The error list is cleared last,
    // so a test starts with none of the messages from set-up or an earlier test. The directory
    // added here is the one the tests write their files under, so "line.vsh" is found as
    // shader\line.vsh.
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(), nullptr);
        NiShaderFactory::SetErrorCallback(&RecordProgramError);
        ProgramErrors().clear();
        NiD3DShaderProgramFactory::GetInstance()->AddProgramDirectory("shader");
    }
    // The held programs are let go before the base class tears its part down; in the other order
    // they would outlast it.
    void TearDown() override {
        m_kHeld.clear();
        NullRendererTest::TearDown();
    }

    // Takes a bare extension such as "vsh" where a file name would go. The creator found is the
    // one shared through the factory, so a setting changed on it stays for later callers.
    NiD3DShaderProgramCreator* Creator(const char* extension) {
        return NiD3DShaderProgramFactory::FindCreatorForFile(extension);
    }
    // The programs write their constants through this manager, and the tests read the registers
    // back from it without looking at the device.
    NiD3DShaderConstantManager* Constants() {
        return m_spRenderer->GetRenderState()->GetShaderConstantManager();
    }
    // The four words of a vertex register.
    std::vector<float> VertexRegister(std::uint32_t reg) {
        // The manager hands out raw 32-bit words. Copying the 16 bytes turns them into four floats
        // without reading one type through a pointer to another.
        const std::uint32_t* words = Constants()->GetCurrent(NiD3DShaderConstantManager::VERTEX_FLOAT, reg);
        std::vector<float> values(4);
        std::memcpy(values.data(), words, 16);
        return values;
    }
    // Takes a reference that lasts until TearDown and returns the raw pointer, so a test can use
    // the program without counting references. A null result passes through as well, which is why
    // the tests check for null after this call.
    template <class T> T* Hold(T* program) {
        m_kHeld.emplace_back(program);
        return program;
    }

    TestDataRoot m_kRoot{"shader_programs"};
    std::vector<NiD3DShaderProgramPtr> m_kHeld;
};

TEST_F(ShaderProgramTest, FilesAndBuffersOfEveryKindMakePrograms) {
    m_kRoot.WriteText("shader/line.vsh", kProgramVertexAsm);
    m_kRoot.WriteBytes("shader/tint.pso", ProgramBytes(kProgramPixelAsm));
    m_kRoot.WriteText("shader/colour.hlsl", kProgramVertexHlsl);

    // The name, usage and software flag are values a default would not give, so the checks below
    // show that each argument reached the program.
    NiD3DVertexShader* fromAssembly = Hold(NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "line.vsh", "Line", nullptr, nullptr, nullptr, 7, true));
    ASSERT_NE(fromAssembly, nullptr) << (ProgramErrors().empty() ? "" : ProgramErrors().back());
    EXPECT_STREQ(fromAssembly->GetName(), "Line");
    EXPECT_STREQ(fromAssembly->GetProgramFileName(), "line.vsh"); // as it was given
    EXPECT_EQ(fromAssembly->GetCreator(), Creator("vsh"));
    EXPECT_NE(fromAssembly->GetShaderHandle(), nullptr);
    EXPECT_EQ(fromAssembly->GetUsage(), 7u);
    EXPECT_TRUE(fromAssembly->GetSoftwareVertexProcessing());
    // The first four bytes of the code are the version token: 0xFFFE marks a vertex shader and
    // 0x0200 stands for version 2.0, matching the vs_2_0 line of the source.
    std::uint32_t version = 0;
    std::memcpy(&version, fromAssembly->GetCode(), 4);
    EXPECT_EQ(version, 0xFFFE0200u);
    // The cache hands the same program back whatever else is asked.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreateVertexShaderFromFile("other.vsh", "Line", nullptr,
                                                                    nullptr, nullptr, 0, false),
              fromAssembly);

    NiD3DPixelShader* fromCode = Hold(
        NiD3DShaderProgramFactory::CreatePixelShaderFromFile("tint.pso", "Tint", nullptr, nullptr));
    ASSERT_NE(fromCode, nullptr);
    // Byte code must arrive unchanged, so the program's code is compared with the file itself,
    // first by size so that memcmp stays inside both blocks.
    const std::vector<std::uint8_t> file = m_kRoot.ReadBytes("shader/tint.pso");
    ASSERT_EQ(fromCode->GetCodeSize(), file.size());
    EXPECT_EQ(std::memcmp(fromCode->GetCode(), file.data(), file.size()), 0);

    // The buffer goes straight to the creator and its length leaves out the terminating zero. With
    // no file involved, the program has no file name to report.
    NiD3DVertexShader* fromBuffer = Hold(Creator("vsh")->CreateVertexShaderFromBuffer(
        kProgramVertexAsm, static_cast<std::uint32_t>(std::strlen(kProgramVertexAsm)), "Buffered",
        nullptr, nullptr, nullptr, 0, false));
    ASSERT_NE(fromBuffer, nullptr);
    EXPECT_EQ(fromBuffer->GetProgramFileName(), nullptr);

    // HLSL without entry point or target: "main" and the device's highest profile.
    auto* hlsl = dynamic_cast<NiD3DHLSLVertexShader*>(
        Hold(NiD3DShaderProgramFactory::CreateVertexShaderFromFile("colour.hlsl", "Colour",
                                                                  nullptr, nullptr, nullptr, 0,
                                                                  false)));
    ASSERT_NE(hlsl, nullptr) << (ProgramErrors().empty() ? "" : ProgramErrors().back());
    EXPECT_STREQ(hlsl->GetEntryPoint(), "main");
    EXPECT_STREQ(hlsl->GetShaderTarget(), "vs_3_0");
    EXPECT_NE(hlsl->GetConstantTable(), nullptr);
    EXPECT_TRUE(ProgramErrors().empty());
}

TEST_F(ShaderProgramTest, EveryFailureGivesNullAfterOneMessage) {
    m_kRoot.WriteText("shader/bad.vsh", "vs_2_0\nnot_an_instruction r0\n");
    // Read as little-endian words, these bytes are 0xFFFE0200, a valid vs_2_0 version token, and
    // then 1. The end token 0x0000FFFF never comes, so the code looks right at its start and fails
    // only when the device is asked for a shader.
    m_kRoot.WriteBytes("shader/bad.vso", {0x00, 0x02, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x00});
    m_kRoot.WriteText("shader/bad.hlsl", "float4 main() : COLOR0 { return nothing_here; }");
    // Exactly 15 characters, the length passed with it in the table below.
    const char* bad = "vs_2_0 nonsense";
    // One row per failure. The call is kept as a function so that it runs inside the loop, after
    // the messages of the row before have been cleared.
    struct Case {
        const char* m_pcName;
        std::function<NiD3DShaderProgram*()> m_kMake;
        const char* m_pcMessage; // the last message begins with it
    };
    // The expected texts stop at "Error: " where the assembler or compiler adds words of its own.
    // Messages about a file that was found show the path joined with the directory, while a
    // missing file is reported by the name given. The file compile passes no entry point, and its
    // message names main.
    const Case cases[] = {
        {"empty file name",
         [&] { return Creator("vsh")->CreateVertexShaderFromFile("", "A", nullptr, nullptr, nullptr, 0, false); },
         "1:Invalid shader file name\n"},
        {"missing file",
         [&] { return Creator("vsh")->CreateVertexShaderFromFile("gone.vsh", "A", nullptr, nullptr, nullptr, 0, false); },
         "1:Failed to find shader program file gone.vsh\n"},
        {"assembler error",
         [&] { return Creator("vsh")->CreateVertexShaderFromFile("bad.vsh", "A", nullptr, nullptr, nullptr, 0, false); },
         "1:Failed to assemble shader shader\\bad.vsh\nError: "},
        {"no buffer",
         [&] { return Creator("psh")->CreatePixelShaderFromBuffer(nullptr, 4, "A", nullptr, nullptr); },
         "1:Invalid shader buffer\n"},
        {"bad buffer",
         [&] { return Creator("vsh")->CreateVertexShaderFromBuffer(bad, 15, "A", nullptr, nullptr, nullptr, 0, false); },
         "1:Failed to assemble shader from memory\nError: "},
        {"byte code without an end",
         [&] { return Creator("vso")->CreateVertexShaderFromFile("bad.vso", "Cut", nullptr, nullptr, nullptr, 0, false); },
         "1:Failed CreateVertexShader call on Cut\n"},
        {"empty byte code",
         [&] { return Creator("pso")->CreatePixelShaderFromBuffer("", 0, "A", nullptr, nullptr); },
         "1:Invalid shader buffer\n"},
        {"compiler error in a file",
         [&] { return Creator("hlsl")->CreatePixelShaderFromFile("bad.hlsl", "A", nullptr, "ps_2_0"); },
         "1:Failed to compile shader main in file shader\\bad.hlsl\nError: "},
        {"compiler error in memory",
         [&] { return Creator("hlsl")->CreatePixelShaderFromBuffer("float4 main() : COLOR0 {", 24, "A", "main", "ps_2_0"); },
         "1:Failed to assemble shader main from memory\nError: "},
    };
    for (const Case& c : cases) {
        ProgramErrors().clear();
        EXPECT_EQ(c.m_kMake(), nullptr) << c.m_pcName;
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was reported.
        ASSERT_FALSE(ProgramErrors().empty()) << c.m_pcName;
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with the expected text. The last message is taken because a refusal by the device
        // leaves an earlier one before it.
        EXPECT_EQ(ProgramErrors().back().rfind(c.m_pcMessage, 0), 0u)
            << c.m_pcName << ": " << ProgramErrors().back();
    }
    // The device's refusal comes first, with its result.
    ProgramErrors().clear();
    Creator("vso")->CreateVertexShaderFromFile("bad.vso", "Cut", nullptr, nullptr, nullptr, 0, false);
    // The size is asserted because the next line indexes the list. The second message is the
    // "Failed CreateVertexShader call on Cut" one checked in the table.
    ASSERT_EQ(ProgramErrors().size(), 2u);
    EXPECT_EQ(ProgramErrors()[0], "1:Failed to create vertex shader\nError 0x8876086c\n");
}

TEST_F(ShaderProgramTest, AssemblyTakesOnlyTheTwoLowFlags) {
    NiD3DShaderProgramCreator* creator = Creator("vsh");
    // Assembles the same source with the given flags and looks for the text "debug build" in the
    // result. All calls use the name "F", and the answers can differ only because creating from a
    // buffer assembles anew instead of returning an earlier program.
    const auto debugComment = [&](std::uint32_t flags) {
        creator->SetShaderFlags(flags);
        NiD3DVertexShader* program = Hold(creator->CreateVertexShaderFromBuffer(
            kProgramVertexAsm, static_cast<std::uint32_t>(std::strlen(kProgramVertexAsm)), "F",
            nullptr, nullptr, nullptr, 0, false));
        const auto* code = static_cast<const char*>(program->GetCode());
        // The length is given because byte code contains zero bytes, at which a plain C string
        // would end.
        const std::string bytes(code, program->GetCodeSize());
        return bytes.find("debug build") != std::string::npos;
    };
    // Bit 0 alone decides the answer: 0x800 and 0x802 leave it clear, 0x801 sets it. With all bits
    // set the assembly still succeeds, so the high bits do no harm.
    EXPECT_FALSE(debugComment(0x800));
    EXPECT_FALSE(debugComment(0x802));
    EXPECT_TRUE(debugComment(0x801));
    EXPECT_TRUE(debugComment(0xFFFFFFFF));
    // The creator is shared through the factory and would carry the flags into later tests.
    creator->SetShaderFlags(0);
}

TEST_F(ShaderProgramTest, ConstantsFillTheRegistersTheEntryNames) {
    NiPointer<NiD3DVertexShader> program = Creator("vsh")->CreateVertexShaderFromBuffer(
        kProgramVertexAsm, static_cast<std::uint32_t>(std::strlen(kProgramVertexAsm)), "C",
        nullptr, nullptr, nullptr, 0, false);
    ASSERT_NE(program, nullptr);
    using E = NiD3DShaderConstantMapEntry;
    // The values run from 1 to 32, so no two registers expect the same contents and none expects
    // zeros.
    float values[32];
    for (int i = 0; i < 32; ++i) {
        values[i] = static_cast<float>(i + 1);
    }
    // A matrix4 over 8 registers: two matrices from 32 consecutive floats.
    NiPointer<E> two = new E("Two", (E::SCM_CONSTANT << 28) | E::ATTRIB_MATRIX4, 0, 10, 8, nullptr);
    ASSERT_TRUE(program->SetVertexShaderConstant(two, values, 0));
    for (std::uint32_t r = 0; r < 8; ++r) {
        // Register 10 gets 1 to 4 and register 17 gets 29 to 32. The floats go out in the order
        // they lie in memory, without the transposing the HLSL program does.
        EXPECT_EQ(VertexRegister(10 + r),
                  (std::vector<float>{values[r * 4], values[r * 4 + 1], values[r * 4 + 2],
                                      values[r * 4 + 3]}))
            << "register " << 10 + r;
    }
    // A point4 with no data given sends its own.
    NiPointer<E> own = new E("Own", (E::SCM_CONSTANT << 28) | E::ATTRIB_POINT4, 0, 30, 0, nullptr);
    const float colour[4] = {0.5f, 0.25f, 1.0f, 0.0f};
    // The entry now has four floats, 16 bytes, of its own, which the null data pointer in the next
    // call falls back on. Its register count is 0, and one register is still written.
    own->SetData(16, 4, colour, true);
    ASSERT_TRUE(program->SetVertexShaderConstant(own, nullptr, 0));
    EXPECT_EQ(VertexRegister(30), (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));
    // A bool with a count of 0 writes one bool register; an unsigned int the integers.
    NiPointer<E> flag = new E("Flag", (E::SCM_CONSTANT << 28) | E::ATTRIB_BOOL, 0, 3, 0, nullptr);
    // Both flags are 1, so a write of more than one register would show up as a 1 in bool register
    // 4.
    const std::int32_t flags[2] = {1, 1};
    ASSERT_TRUE(program->SetVertexShaderConstant(flag, flags, 0));
    EXPECT_EQ(*Constants()->GetCurrent(NiD3DShaderConstantManager::VERTEX_BOOL, 3), 1u);
    EXPECT_EQ(*Constants()->GetCurrent(NiD3DShaderConstantManager::VERTEX_BOOL, 4), 0u);
    NiPointer<E> count = new E("Count", (E::SCM_CONSTANT << 28) | E::ATTRIB_UNSIGNEDINT, 0, 2, 1, nullptr);
    const std::int32_t counts[4] = {7, 7, 7, 7};
    ASSERT_TRUE(program->SetVertexShaderConstant(count, counts, 0));
    EXPECT_EQ(Constants()->GetCurrent(NiD3DShaderConstantManager::VERTEX_INT, 2)[0], 7u);
    // A vertex program has no pixel registers; past the file a write is refused.
    EXPECT_FALSE(program->SetPixelShaderConstant(own, nullptr, 0));
    // Takes the register away from the entry that was accepted a moment ago, so the missing
    // register is what makes the next call fail.
    own->SetShaderRegister(E::NO_REGISTER);
    EXPECT_FALSE(program->SetVertexShaderConstant(own, nullptr, 0));

    // The bone palette: element indices[i] of the block to register + 4 i.
    float bones[48];
    for (int i = 0; i < 48; ++i) {
        // Each matrix has 16 floats, so element e starts with the value 100 + 16 e: 100, 116 and
        // 132 for the three in the block.
        bones[i] = static_cast<float>(100 + i);
    }
    NiPointer<E> palette =
        new E("BoneMatrix4", (E::SCM_DEFINED << 28) | E::ATTRIB_MATRIX4, 0, 40, 8, nullptr);
    const std::uint16_t indices[2] = {2, 0};
    // Two matrices of four registers each are sent. indices[0] is 2, so element 2 lands at
    // register 40, and indices[1] is 0, so element 0 lands at 44.
    ASSERT_TRUE(program->SetVertexShaderConstantArray(palette, bones, 2, 4, indices));
    EXPECT_EQ(VertexRegister(40)[0], 132.0f); // element 2
    EXPECT_EQ(VertexRegister(44)[0], 100.0f); // element 0
    // This entry still has NO_REGISTER from above and is a point4 constant, not a defined matrix
    // like the palette.
    EXPECT_FALSE(program->SetVertexShaderConstantArray(own, bones, 1, 4, indices));
}

TEST_F(ShaderProgramTest, HlslConstantsGoWhereTheCompilerPutThem) {
    // The target is fixed at vs_2_0 here rather than left to the device, and the local smart
    // pointer holds the only reference the test takes.
    NiPointer<NiD3DVertexShader> program = Creator("hlsl")->CreateVertexShaderFromBuffer(
        kProgramVertexHlsl, static_cast<std::uint32_t>(std::strlen(kProgramVertexHlsl)), "H",
        "main", "vs_2_0", nullptr, 0, false);
    ASSERT_NE(program, nullptr) << (ProgramErrors().empty() ? "" : ProgramErrors().back());
    using E = NiD3DShaderConstantMapEntry;
    // The entry names register 99; the compiler put MaterialDiffuse at c4.
    NiPointer<E> diffuse = new E("MaterialDiffuse", (E::SCM_CONSTANT << 28) | E::ATTRIB_POINT4, 0,
                                 99, 1, nullptr);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(program->SetVertexShaderConstant(diffuse, red, 0));
    EXPECT_EQ(VertexRegister(4), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    // The variable name wins over the key; a missing one is refused.
    NiPointer<E> named = new E("Whatever", (E::SCM_CONSTANT << 28) | E::ATTRIB_MATRIX4, 0, 0, 4,
                               "WorldViewProj");
    float m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = static_cast<float>(i);
    }
    ASSERT_TRUE(program->SetVertexShaderConstant(named, m, 0));
    // m[i] equals i, so rows sent as they lie would put 4, 5, 6, 7 in c1. The second column, 1, 5,
    // 9, 13, shows that the matrix was turned for the compiled program.
    EXPECT_EQ(VertexRegister(1), (std::vector<float>{1.0f, 5.0f, 9.0f, 13.0f})); // transposed
    NiPointer<E> missing = new E("Nowhere", (E::SCM_CONSTANT << 28) | E::ATTRIB_POINT4, 0, 0, 1, nullptr);
    EXPECT_FALSE(program->SetVertexShaderConstant(missing, red, 0));
    // A one-register value sent to a three-register array fills one register, not two
    // more from whatever lies behind the value.
    const float before[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    // Fills c6, the second element of Palette, with a marker. If the write below ran on past c5,
    // the nines would be gone.
    Constants()->SetVertexShaderConstantF(6, before, 1);
    NiPointer<E> palette = new E("Palette", (E::SCM_CONSTANT << 28) | E::ATTRIB_POINT4, 0, 0, 1, nullptr);
    ASSERT_TRUE(program->SetVertexShaderConstant(palette, red, 0));
    EXPECT_EQ(VertexRegister(5), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(VertexRegister(6), (std::vector<float>{9.0f, 9.0f, 9.0f, 9.0f}));
}

TEST_F(ShaderProgramTest, DeviceObjectsComeBackFromTheCode) {
    NiD3DVertexShader* assembled = Hold(Creator("vsh")->CreateVertexShaderFromBuffer(
        kProgramVertexAsm, static_cast<std::uint32_t>(std::strlen(kProgramVertexAsm)), "R",
        nullptr, nullptr, nullptr, 0, false));
    auto* hlsl = dynamic_cast<NiD3DHLSLVertexShader*>(Hold(Creator("hlsl")->CreateVertexShaderFromBuffer(
        kProgramVertexHlsl, static_cast<std::uint32_t>(std::strlen(kProgramVertexHlsl)), "RH",
        nullptr, "vs_2_0", nullptr, 0, false)));
    ASSERT_NE(assembled, nullptr);
    ASSERT_NE(hlsl, nullptr);
    // Both kinds of program go through the same steps, so the assembled and the HLSL class are
    // held to the same rules.
    for (NiD3DVertexShader* program : {assembled, static_cast<NiD3DVertexShader*>(hlsl)}) {
        const std::uint32_t size = program->GetCodeSize();
        program->DestroyRendererData();
        EXPECT_EQ(program->GetShaderHandle(), nullptr);
        program->DestroyRendererData(); // nothing more to let go
        // Only the device object went; the code must stay at full size, since it is what the next
        // call builds the new object from.
        EXPECT_EQ(program->GetCodeSize(), size);
        EXPECT_TRUE(program->RecreateRendererData());
        EXPECT_NE(program->GetShaderHandle(), nullptr);
        EXPECT_TRUE(program->RecreateRendererData()); // still has one: nothing made
    }
    EXPECT_NE(hlsl->GetConstantTable(), nullptr);
    // Without code there is nothing to make a device object from.
    NiPointer<NiD3DVertexShader> empty = new NiD3DVertexShader;
    // The creator is set so that the missing code is the only reason left for the refusal.
    empty->SetCreator(Creator("vsh"));
    EXPECT_FALSE(empty->RecreateRendererData());
}

} // namespace

// Shader byte code for the OpenGL device: assembly through MojoShader, the GLSL and the
// register layout it is translated to, the constant tables byte code carries, and the
// refusal of malformed code.

#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::ShaderConstantInfo;
using platform::ShaderConstantTable;
using platform::ShaderRegisterSet;
using platform::TranslatedShader;

// Checks shader byte code from assembly to GLSL, and the two kinds of data that travel inside byte
// code as comments. Assembled turns source text into the tokens the translator tests start from;
// its check does not stop the test, so after a failed assembly the caller goes on with whatever
// tokens came out. Malformed input is made by editing copies of good tokens or bytes, or is
// written by hand. The constant table and the program description are each written as a comment,
// read back and compared, and then spoilt input is given to the same reader.
std::vector<std::uint32_t> Assembled(const std::string& source) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    EXPECT_TRUE(platform::AssembleShader(source.data(), source.size(), tokens, errors)) << errors;
    return tokens;
}

// Also the good code that the malformed cases are cut from. Constants c4, c0 and c3 are named
// directly, while m4x4 with c10 reads four registers, c10 to c13, so the float registers in use
// are 0, 3, 4 and 10 to 13.
constexpr const char* kTranslatorLine = R"(; a comment line
vs_1_1
dcl_position v0
dcl_normal v3
dcl_texcoord0 v5
mad r0.xyz, v3.xyz, c4.xxx, v0.xyz
mov r0.w, c0.x
m4x4 oPos, r0, c10
mov oD0, c3
mov oT0.xy, v5.xy
)";

TEST(ShaderTranslatorTest, AssemblyBecomesGlslReadingTheRegistersItUses) {
    const std::vector<std::uint32_t> tokens = Assembled(kTranslatorLine);
    ASSERT_FALSE(tokens.empty());
    // 0xFFFE in the high half marks a vertex shader; the low half 0x0101 is version 1.1.
    EXPECT_EQ(tokens.front(), 0xFFFE0101u);
    EXPECT_EQ(tokens.back(), platform::kShaderEndToken);

    TranslatedShader shader;
    std::string error;
    // The size passed is a count of tokens, not bytes.
    ASSERT_TRUE(platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) << error;
    EXPECT_EQ(shader.m_eKind, platform::ShaderKind::VERTEX);
    EXPECT_EQ(shader.m_uiVersion, 0xFFFE0101u);
    // Inputs by usage (0 position, 3 normal, 5 texture coordinates).
    ASSERT_EQ(shader.m_kInputs.size(), 3u);
    EXPECT_EQ(shader.m_kInputs[0].m_ucUsage, 0);
    EXPECT_EQ(shader.m_kInputs[1].m_ucUsage, 3);
    EXPECT_EQ(shader.m_kInputs[2].m_ucUsage, 5);
    // One slot per register read, in register order.
    EXPECT_EQ(shader.m_kFloats.m_kRegisters,
              (std::vector<std::uint32_t>{0, 3, 4, 10, 11, 12, 13}));
    // The program reads float constants only, so no integer slot may be made.
    EXPECT_TRUE(shader.m_kInts.m_kRegisters.empty());
    // The device's clip-space fix-up wraps the program.
    EXPECT_NE(shader.m_kGlsl.find(platform::kShaderPositionFixup), std::string::npos);
    // The text looked for ends in a semicolon, so a definition with a body would not match it.
    EXPECT_NE(shader.m_kGlsl.find("ls_program_main();"), std::string::npos);
}

// The index in c14[a0.x] is known only when the shader runs, so the registers it reaches cannot be
// listed from the code. With no table to bound the array, all 256 float registers must be there,
// although c0 and c1 are the only others the program names.
TEST(ShaderTranslatorTest, RelativeAddressingWithoutATableReadsTheWholeRegisterFile) {
    const std::vector<std::uint32_t> tokens = Assembled(R"(vs_2_0
dcl_position v0
dcl_blendindices v2
mul r0, v2.zyxw, c1.wwww
mova a0.x, r0.x
m4x3 r1.xyz, v0, c14[a0.x]
mov r1.w, c0.x
mov oPos, r1
)");
    ShaderConstantTable table;
    std::string error;
    // Assembled code carries no constant table. This confirms the starting point of the test, and
    // the translation below must succeed without one.
    EXPECT_FALSE(platform::ReadShaderConstantTable(tokens.data(), tokens.size(), table, error));
    TranslatedShader shader;
    ASSERT_TRUE(platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) << error;
    // Stops the test on a wrong size, which keeps the indexing in the loop within the vector.
    ASSERT_EQ(shader.m_kFloats.m_kRegisters.size(), 256u);
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Slot i must hold register i, without gaps, so that register 14 + a0.x is found in the
        // slot of the same number.
        ASSERT_EQ(shader.m_kFloats.m_kRegisters[i], i);
    }
}

TEST(ShaderTranslatorTest, MalformedCodeIsRefusedWithAReason) {
    // The two edits below need at least one token here.
    const std::vector<std::uint32_t> good = Assembled(kTranslatorLine);
    // Drops only the end token; the instructions before it stay intact.
    std::vector<std::uint32_t> noEnd(good.begin(), good.end() - 1);
    std::vector<std::uint32_t> badVersion = good;
    badVersion[0] = 0x12345678u;
    // A comment whose length runs past the code.
    std::vector<std::uint32_t> longComment = {0xFFFE0101u, 0x7FFFFFFEu, 0u, 0x0000FFFFu};
    // Tokens that are no instruction.
    std::vector<std::uint32_t> garbage = {0xFFFF0200u, 0x0BADF00Du, 0x0000FFFFu};
    // The second token of longComment has 0xFFFE in its low half, which marks a comment, and the
    // length 0x7FFF above it: 32767 tokens in a stream of four. The empty case passes a size of 0
    // with a data pointer that may be null.
    const struct {
        const char* m_pcName;
        std::vector<std::uint32_t> m_kTokens;
    } cases[] = {{"empty", {}},
                 {"no end token", noEnd},
                 {"no version token", badVersion},
                 {"comment past the end", longComment},
                 {"garbage instruction", garbage}};
    for (const auto& c : cases) {
        // Made anew for each case, so a reason left by an earlier one cannot satisfy the check for
        // a non-empty error.
        TranslatedShader shader;
        std::string error;
        EXPECT_FALSE(platform::TranslateShader(c.m_kTokens.data(), c.m_kTokens.size(), shader,
                                               error))
            << c.m_pcName;
        EXPECT_FALSE(error.empty()) << c.m_pcName;
    }
}

TEST(ShaderTranslatorTest, AssemblerErrorsNameTheLine) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    // The unknown instruction is on the third line, counting from 1, after a line that assembles.
    const std::string source = "vs_2_0\nmov r0, c0\nfrobnicate r1, r0\n";
    EXPECT_FALSE(platform::AssembleShader(source.data(), source.size(), tokens, errors));
    EXPECT_NE(errors.find("(3)"), std::string::npos) << errors;
    // No partial code is handed out, although the second line was good.
    EXPECT_TRUE(tokens.empty());
    EXPECT_FALSE(platform::AssembleShader(nullptr, 0, tokens, errors));
}

TEST(ShaderConstantTableTest, ATableSurvivesItsCommentAndBadOffsetsAreRefused) {
    ShaderConstantTable table;
    table.m_kCreator = "test";
    table.m_uiVersion = 0xFFFE0200u;
    table.m_kTarget = "vs_2_0";
    ShaderConstantInfo matrix;
    matrix.m_kName = "WorldViewProj";
    // The matrix leaves its register set at the default; only the flag below names one.
    matrix.m_usRegisterIndex = 4;
    matrix.m_usRegisterCount = 4;
    matrix.m_usClass = 3;
    matrix.m_usType = 3;
    matrix.m_usRows = matrix.m_usColumns = 4;
    ShaderConstantInfo flag;
    flag.m_kName = "UseFog";
    flag.m_eRegisterSet = ShaderRegisterSet::BOOL;
    flag.m_usRegisterIndex = 2;
    flag.m_usRegisterCount = 1;
    flag.m_usType = 1;
    table.m_kConstants = {matrix, flag};

    // The smallest stream that holds a table: version token, comment, end token. The comment must
    // come directly after the version, since the payload position used below counts on it.
    std::vector<std::uint32_t> code = {table.m_uiVersion};
    const std::vector<std::uint32_t> comment = platform::WriteShaderConstantTableComment(table);
    code.insert(code.end(), comment.begin(), comment.end());
    code.push_back(platform::kShaderEndToken);

    ShaderConstantTable read;
    std::string error;
    ASSERT_TRUE(platform::ReadShaderConstantTable(code.data(), code.size(), read, error)) << error;
    EXPECT_EQ(read.m_kCreator, "test");
    EXPECT_EQ(read.m_kTarget, "vs_2_0");
    // The constants must come back in the order they were written, as the checks below go by
    // index.
    ASSERT_EQ(read.m_kConstants.size(), 2u);
    EXPECT_EQ(read.m_kConstants[0].m_kName, "WorldViewProj");
    EXPECT_EQ(read.m_kConstants[0].m_usRegisterIndex, 4);
    EXPECT_EQ(read.m_kConstants[0].m_usRegisterCount, 4);
    EXPECT_EQ(read.m_kConstants[0].m_usClass, 3);
    EXPECT_EQ(read.m_kConstants[1].m_eRegisterSet, ShaderRegisterSet::BOOL);

    // The payload starts two tokens into the comment (header, tag); each case spoils one
    // field of the table with a value past its end.
    const std::size_t payload = 1 + 2;
    // Offsets count bytes from the start of the payload. The header takes 28 bytes, so 27 is one
    // too few, and the first constant's record starts at 28, with its name offset there, its
    // register set at 32 and its type offset at 40. 0xFFFFFFF0 lies so near the top of 32 bits
    // that adding 16 to it wraps to 0, so a bounds check by plain addition could miss it.
    const struct {
        const char* m_pcName;
        std::size_t m_uiByte;
        std::uint32_t m_uiValue;
    } spoilt[] = {{"header size", 0, 27},
                  {"constant count", 12, 0x10000},
                  {"name offset", 28, 0x7FFFFFFF},
                  {"type offset", 40, 0xFFFFFFF0},
                  {"register set", 32, 9}};
    for (const auto& s : spoilt) {
        // A fresh copy for each case, so that exactly one field is wrong at a time.
        std::vector<std::uint32_t> bad = code;
        auto* bytes = reinterpret_cast<std::uint8_t*>(bad.data() + payload);
        // The register set is only two bytes wide. A four-byte write would also change the
        // register index behind it.
        if (s.m_uiByte == 32) {
            bytes[32] = static_cast<std::uint8_t>(s.m_uiValue);
        } else {
            std::memcpy(bytes + s.m_uiByte, &s.m_uiValue, 4);
        }
        EXPECT_FALSE(platform::ReadShaderConstantTable(bad.data(), bad.size(), read, error))
            << s.m_pcName;
    }
}

TEST(ShaderTranslatorTest, AProgramDescriptionRoundTripsAndBadLinesAreRefused) {
    TranslatedShader shader;
    shader.m_eKind = platform::ShaderKind::PIXEL;
    shader.m_kFloats = {"ps_uniforms_vec4", {2, 5}};
    shader.m_kBlockName = "ps_Global";
    // The members fill bytes 0 to 16 and 16 to 20, which fits in the 32 bytes of the block.
    shader.m_uiBlockSize = 32;
    shader.m_kBlockMembers = {{ShaderRegisterSet::FLOAT4, 0, 1, 0, 16},
                              {ShaderRegisterSet::BOOL, 3, 1, 16, 4}};
    shader.m_kSamplers = {{1, "BaseMap"}};
    // The shader text has line breaks of its own, and they must come back unchanged from a
    // description that is itself made of lines.
    shader.m_kGlsl = "#version 330\nvoid main() {}\n";
    const std::vector<std::uint32_t> comment = platform::WriteTranslatedShaderComment(shader);
    // Skips the comment's header and tag. The reader takes bytes, so the remaining tokens are
    // counted times four.
    const auto* payload = reinterpret_cast<const std::uint8_t*>(comment.data() + 2);
    const std::size_t size = (comment.size() - 2) * 4;

    TranslatedShader read;
    std::string error;
    ASSERT_TRUE(platform::ReadTranslatedShader(payload, size, read, error)) << error;
    EXPECT_EQ(read.m_eKind, platform::ShaderKind::PIXEL);
    EXPECT_EQ(read.m_kFloats.m_kRegisters, shader.m_kFloats.m_kRegisters);
    ASSERT_EQ(read.m_kBlockMembers.size(), 2u);
    EXPECT_EQ(read.m_kBlockMembers[1].m_eSet, ShaderRegisterSet::BOOL);
    EXPECT_EQ(read.m_kBlockMembers[1].m_uiOffset, 16u);
    EXPECT_EQ(read.m_kSamplers[0].m_kName, "BaseMap");
    EXPECT_EQ(read.m_kGlsl, shader.m_kGlsl);

    // Each text has one defect. The lines without a note name a float register far out of range,
    // 99999, and a word the format does not know, which must be refused and not skipped.
    const char* bad[] = {
        "kind p\nmember f 0 1 30 16\nglsl\nx", // past the block's end (no block)
        "kind p\nsampler 99 s\nglsl\nx",      // no such unit
        "kind q\nglsl\nx",                    // no such kind
        "kind v\nfloats f 1 2 99999\nglsl\nx",
        "kind v\nwhatever\nglsl\nx",
        "kind v\n", // no text
    };
    // strlen leaves out the terminating zero, so the reader gets exactly the characters shown.
    for (const char* text : bad) {
        EXPECT_FALSE(platform::ReadTranslatedShader(reinterpret_cast<const std::uint8_t*>(text),
                                                    std::strlen(text), read, error))
            << text;
    }
}

} // namespace

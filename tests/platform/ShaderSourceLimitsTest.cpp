// Shader assembly text that would keep the assembler busy without end or reach files:
// quotes left open at the end, includes, macros that double at every link, too many
// lines. Each is refused at once with a reason; programs with ordinary macros assemble.

#include "platform/ShaderSourceLimits.h"
#include "platform/ShaderTranslator.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// "#define m0 mov r0, c0" and m<i> naming m<i-1> twice: 2^depth instructions.
std::string ShaderLimitsDoublingChain(int depth) {
    std::string text = "vs_1_1\n#define m0 mov r0, c0\n";
    for (int i = 1; i <= depth; ++i) {
        text += "#define m" + std::to_string(i) + " m" + std::to_string(i - 1) + " m" +
                std::to_string(i - 1) + "\n";
    }
    return text + "m" + std::to_string(depth) + "\n";
}

// f(f(...f(c0)...)) with f doubling its argument.
std::string ShaderLimitsNestedCalls(int depth) {
    std::string text = "vs_1_1\n#define f(x) x x\nmov r0, ";
    for (int i = 0; i < depth; ++i) {
        text += "f(";
    }
    return text + "c0" + std::string(static_cast<std::size_t>(depth), ')') + "\n";
}

// A chain of `links` macros <prefix>1 ... <prefix><links>, each naming the one before once;
// <prefix>0 is `first`.
std::string ShaderLimitsChain(const std::string& prefix, int links, const std::string& first) {
    std::string text = "#define " + prefix + "0 " + first + "\n";
    for (int i = 1; i <= links; ++i) {
        text += "#define " + prefix + std::to_string(i) + " " + prefix + std::to_string(i - 1) +
                "\n";
    }
    return text;
}

bool ShaderLimitsAssemble(const std::string& text, std::string& errors) {
    std::vector<std::uint32_t> tokens;
    return platform::AssembleShader(text.data(), text.size(), tokens, errors);
}

} // namespace

TEST(ShaderSourceLimitsTest, EndlessOrUnsafeTextIsRefusedWithAReason) {
    struct Case {
        const char* m_pcName;
        std::string m_kText;
        const char* m_pcReason; // part of the message; null: the assembler's own
    };
    const Case kCases[] = {
        // The assembler's lexer looped for ever on these (found by the fuzz target).
        {"quote open at the end", "vs_1_1\nmov r0, c0\n\"", nullptr},
        {"quote after a line end", "\"\n\"", nullptr},
        {"escaped quote at the end", "\"a\\\"", nullptr},
        {"character quote at the end", "vs_1_1\n'", nullptr},
        {"fuzz input", std::string(19, '\xff') + "pv\xffk\"", nullptr},
        {"doubling macros", ShaderLimitsDoublingChain(24), "expand"},
        {"doubling calls", ShaderLimitsNestedCalls(40), "expand"},
        {"calls nested too deep", ShaderLimitsNestedCalls(300), "nest"},
        // The chain passes where it is used first; used again below 100 more links, its
        // uses nest deeper than the limit.
        {"chain used again deeper",
         "vs_1_1\n" + ShaderLimitsChain("low", 200, "mov r0, c0") + "low200\n" +
             ShaderLimitsChain("high", 100, "low200") + "high100\n",
         "nest"},
        {"doubling condition", ShaderLimitsDoublingChain(30) + "#if m30\n#endif\n", "expand"},
        // The assembler expands a macro that names itself again and again.
        {"macro naming itself", "vs_1_1\n#define m0 mov r0, c0\n#define m1 m1 m0\nm1\n",
         "names itself"},
        {"macros naming each other", "vs_1_1\n#define a b c0\n#define b a c0\na\n",
         "names itself"},
        {"bytes that are not text", "vs_1_1\n#define m5 m4\x08#define m6 m5\nm6\n",
         "printable"},
        {"a bad name before a use", "vs_1_1\n#define m1 m1 m1\n#define \xEBm2 m1\n",
         "printable"},
        {"cycle never used", "vs_1_1\n#define a b\n#define b a\nmov r0, c0\n", "names itself"},
        {"parameters left open", "#define m2 m1 m2\n#define m1(x m2 m2\n", "names itself"},
        {"directive word run on", "#definethe m13f (a\n#define m13f (b). the\nm13f\n",
         "unknown preprocessor directive"},
        {"quote in a macro", "#define m14 m1' m13\n#depLte ux5 m14 m14", "quote"},
        {"pasted names", "vs_1_1\n#define cat(a, b) a##b\ncat(m, 1)\n", "pastes"},
        {"function macro without arguments", "vs_1_1\n#define f(x) x\n#define g f\ng(c0)\n",
         "without its arguments"},
        {"too many lines", "vs_1_1\n" + std::string(platform::kMaxShaderSourceLines, '\n'),
         "lines"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        std::string errors;
        EXPECT_FALSE(ShaderLimitsAssemble(kCase.m_kText, errors));
        EXPECT_FALSE(errors.empty());
        if (kCase.m_pcReason) {
            EXPECT_NE(errors.find(kCase.m_pcReason), std::string::npos) << errors;
        }
    }
}

TEST(ShaderSourceLimitsTest, IncludesReachNoFile) {
    TestTempFolder folder("shader_limits");
    const std::string path = (folder.Path() / "body.inc").string();
    std::ofstream(path) << "mov oPos, v0\n";
    for (const std::string& line : {"#include \"" + path + "\"", "#include <" + path + ">",
                                    "# include \"" + path + "\""}) {
        SCOPED_TRACE(line);
        std::string errors;
        EXPECT_FALSE(ShaderLimitsAssemble("vs_1_1\ndcl_position v0\n" + line + "\n", errors));
        EXPECT_NE(errors.find("include"), std::string::npos) << errors;
    }
}

TEST(ShaderSourceLimitsTest, OrdinaryMacrosAssembleAsTheirExpansion) {
    const std::string kPlain = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c10\nmov oD0, c3\n"
                               "mov oD0, c3\n";
    const std::string kWithMacros =
        "vs_1_1\n#define WVP c10\n#define COLOUR c3 // the line colour\n"
        "#define OUT(r, v) mov r, v\n#define TWICE(s) s\\\n s\ndcl_position v0\n"
        "m4x4 oPos, v0, WVP\nTWICE(OUT(oD0, COLOUR))\n";
    std::vector<std::uint32_t> plain;
    std::vector<std::uint32_t> withMacros;
    std::string errors;
    ASSERT_TRUE(platform::AssembleShader(kPlain.data(), kPlain.size(), plain, errors)) << errors;
    ASSERT_TRUE(platform::AssembleShader(kWithMacros.data(), kWithMacros.size(), withMacros,
                                         errors))
        << errors;
    EXPECT_EQ(withMacros, plain);
    // Chains well below the bound, and text without a final line end, still assemble.
    EXPECT_TRUE(ShaderLimitsAssemble(ShaderLimitsDoublingChain(5), errors)) << errors;
    EXPECT_TRUE(platform::CheckShaderSourceLimits(ShaderLimitsDoublingChain(13), errors));
    EXPECT_FALSE(platform::CheckShaderSourceLimits(ShaderLimitsDoublingChain(14), errors));
    EXPECT_TRUE(ShaderLimitsAssemble("vs_1_1\ndcl_position v0\nmov oPos, v0", errors)) << errors;
    // Comments may hold any text (Korean ones are code page 949).
    EXPECT_TRUE(ShaderLimitsAssemble("; \xC7\xD1\xB1\xDB\nvs_1_1 // \xC7\xD1\ndcl_position v0\n"
                                     "/* \xB1\xDB */ mov oPos, v0\n",
                                     errors))
        << errors;
}

// The effect text's directives: macros that spell effect syntax as well as HLSL, macros
// with arguments and pasting, conditionals, files included from the effect's own folder,
// and the errors of each.
#include "platform/D3DXEffect.h"
#include "platform/D3DXEffectText.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string EffectPreprocessed(const char* text, const platform::fx::EffectIncludeReader& reader = {}) {
    std::string out;
    std::string errors;
    EXPECT_TRUE(platform::fx::PreprocessEffect(text, reader, out, errors)) << errors;
    return out;
}

// Names of the compiler's techniques with the profile token of each pass's pixel program.
std::vector<std::string> EffectPreprocessTechniques(ID3DXBaseEffect* effect) {
    std::vector<std::string> names;
    D3DXEFFECT_DESC desc{};
    EXPECT_EQ(effect->GetDesc(&desc), D3D_OK);
    for (std::uint32_t t = 0; t < desc.Techniques; ++t) {
        D3DXTECHNIQUE_DESC technique{};
        EXPECT_EQ(effect->GetTechniqueDesc(effect->GetTechnique(t), &technique), D3D_OK);
        names.push_back(technique.Name);
    }
    return names;
}

TEST(D3DXEffectPreprocessTest, MacrosConditionalsAndPastingExpandBeforeTheFrontEnd) {
    const struct {
        const char* m_pcText;
        const char* m_pcExpected;
    } kCases[] = {
        {"#define CULL None\nCullMode = CULL;", "\nCullMode = None;"},
        // A macro names another, defined later; "##" joins the two sides.
        {"#define PS(c) c##PS\n#define SHADE(c) compile ps_2_0 PS(c)()\nPixelShader = SHADE(Red);",
         "\n\nPixelShader = compile ps_2_0 RedPS();"},
        // Arguments may hold parentheses and commas inside them.
        {"#define PAIR(a, b) {a, b}\nfloat2 v = PAIR(f(1, 2), 3);", "\nfloat2 v = {f(1, 2), 3};"},
        // A macro is not expanded inside itself; a name without "(" is left alone.
        {"#define X X + 1\n#define F(a) a\nX F", "\n\nX + 1 F"},
        {"#define A 2\n#if defined(A) && A >= 2\nyes\n#else\nno\n#endif", "\n\nyes\n\n\n"},
        {"#if 0\none\n#elif 1 + 1 == 2\ntwo\n#elif 1\nthree\n#endif", "\n\n\ntwo\n\n\n"},
        {"#ifndef MISSING\n#ifdef MISSING\nno\n#endif\nin\n#endif", "\n\n\n\nin\n"},
        {"#define A 1\n#undef A\n#ifdef A\nno\n#endif\nA", "\n\n\n\n\nA"},
        // Line continuations, comments, and strings left as they are.
        {"#define LONG 1 + \\\n 2\nLONG // c\n\"#define\"", "\n\n1 +   2  \n\"#define\""},
        {"#pragma warning(disable : 3205)\nx", "#pragma warning(disable : 3205)\nx"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(EffectPreprocessed(c.m_pcText), c.m_pcExpected) << c.m_pcText;
    }
}

TEST(D3DXEffectPreprocessTest, BadDirectivesAreRefusedWithTheirLine) {
    const struct {
        const char* m_pcText;
        const char* m_pcMessage;
    } kCases[] = {
        {"x\n#error stop here", "line 2: #error stop here"},
        {"#if 1\nx", "#endif missing"},
        {"#endif", "#endif without #if"},
        {"#if 1\n#else\n#else\n#endif", "#else without #if"},
        {"#if (1\n#endif", "bad #if expression"},
        {"#if 1 / 0\n#endif", "division by zero"},
        {"#define F(a, b) a\nF(1)", "wrong number of arguments for F"},
        {"#define F(a) a\nF(1", "')' missing in the use of F"},
        {"#define\n", "#define needs a name"},
        {"#define F(a b) a\n", "')' missing in the macro's parameters"},
        {"#include \"other.fxh\"", "no folder to include from"},
        {"#frobnicate", "unknown directive #frobnicate"},
        {"#define A A A A A A A A A A A A A A A A\n#define B A A A A A A A A A A A A A A A A\n"
         "#define C B B B B B B B B B B B B B B B B\n#define D C C C C C C C C C C C C C C C C\n"
         "#define E D D D D D D D D D D D D D D D D\nE E E E E E E E E E E E E E E E E",
         "too long"},
    };
    for (const auto& c : kCases) {
        std::string out;
        std::string errors;
        EXPECT_FALSE(platform::fx::PreprocessEffect(c.m_pcText, {}, out, errors)) << c.m_pcText;
        EXPECT_NE(errors.find(c.m_pcMessage), std::string::npos) << c.m_pcText << " -> " << errors;
    }
}

// An effect file includes a header from its folder, whose macro then builds two
// techniques; includes that leave the folder or do not exist fail the whole file.
TEST(D3DXEffectPreprocessTest, AnEffectFileIncludesFromItsOwnFolder) {
    TestDataRoot root("fx_include");
    root.WriteText("shader/common/tech.fxh",
                   "#define FLAT_TECHNIQUE(name, value) \\\n"
                   "    float4 name##PS() : COLOR { return value; } \\\n"
                   "    technique name { pass P0 { PixelShader = compile PROFILE name##PS(); } }\n");
    root.WriteText("shader/flat.fx", "#define PROFILE ps_2_0\n"
                                     "#include \"common\\tech.fxh\"\n"
                                     "FLAT_TECHNIQUE(Red, float4(1, 0, 0, 1))\n"
                                     "FLAT_TECHNIQUE(Green, float4(0, 1, 0, 1))\n");
    root.WriteText("shader/escape.fx", "#include \"../secret.fxh\"\n");
    root.WriteText("secret.fxh", "float4 Secret;\n");
    root.WriteText("shader/missing.fx", "#include \"nothere.fxh\"\n");

    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA("shader/flat.fx", nullptr, nullptr, 0, &compiler,
                                                &errors),
              D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    EXPECT_EQ(EffectPreprocessTechniques(compiler), (std::vector<std::string>{"Red", "Green"}));
    D3DXPASS_DESC pass{};
    ASSERT_EQ(compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(1), 0), &pass), D3D_OK);
    EXPECT_EQ(D3DXGetShaderVersion(pass.pPixelShaderFunction), 0xFFFF0200u);
    compiler->Release();

    // A missing file is an error too, not an empty effect.
    const struct {
        const char* m_pcPath;
        const char* m_pcMessage;
    } kFailures[] = {{"shader/escape.fx", "cannot include \"../secret.fxh\""},
                     {"shader/missing.fx", "cannot include \"nothere.fxh\""},
                     {"shader/none.fx", "cannot open shader/none.fx"}};
    for (const auto& failure : kFailures) {
        compiler = nullptr;
        EXPECT_EQ(D3DXCreateEffectCompilerFromFileA(failure.m_pcPath, nullptr, nullptr, 0,
                                                    &compiler, &errors),
                  E_FAIL)
            << failure.m_pcPath;
        EXPECT_EQ(compiler, nullptr);
        ASSERT_NE(errors, nullptr) << failure.m_pcPath;
        EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer()))
                      .find(failure.m_pcMessage),
                  std::string::npos)
            << static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
        errors = nullptr;
    }
}

} // namespace

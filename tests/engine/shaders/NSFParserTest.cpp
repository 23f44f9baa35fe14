// The text-shader grammar: what parses, the syntax-error messages, recovery, the limits
// and the per-file report.

#include "tests/engine/shaders/NSFParserTestSupport.h"

#include <string>

namespace {

using NSFGrammarTest = NSFParserFixture;

// The end of the text is a token named $end with no text, hence the empty quotes in the message.
// The same error goes out twice: the output function gets it without the file name, the factory's
// error callback with it, followed by a summary report for the file.
TEST_F(NSFGrammarTest, AnEmptyFileFailsExpectingAShader) {
    EXPECT_EQ(Parse(""), 1);
    EXPECT_EQ(Output(), "* ERROR: Invalid identifier '' at line 1 (syntax error, unexpected "
                        "$end, expecting NSFSHADER)\n*FAILURE! 1 errors found.\n");
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0], "* ERROR: test.nsf\nInvalid identifier '' at line 1 (syntax error, "
                            "unexpected $end, expecting NSFSHADER)\n");
    EXPECT_EQ(Reports()[1], "* PARSE ERROR: test.nsf\n    FAILED - 1 errors found\n");
}

// 3D works as a name because the scanner gives a string, not a number, for digits that run into
// letters.
TEST_F(NSFGrammarTest, ShadersParseInAnyLetterCaseAndNamesMayStartWithADigit) {
    EXPECT_EQ(Parse("nsfshader Foo { }"), 0);
    EXPECT_STREQ(Shader()->GetName(), "Foo");
    EXPECT_EQ(Parse("NSFSHADER 3D { } NsfShader Second { }"), 0);
    ASSERT_EQ(ShaderCount(), 2u);
    EXPECT_STREQ(Shader(0)->GetName(), "3D");
    EXPECT_STREQ(Shader(1)->GetName(), "Second");
    EXPECT_TRUE(Output().empty());
}

TEST_F(NSFGrammarTest, TheFirstSyntaxErrorEndsTheFileAndCountsOnce) {
    // Two faults; the second is never reached. The shader finished before stays listed.
    EXPECT_EQ(Parse("NSFSHADER A { }\nNSFSHADER B {\n OBJECTS { } \n PASS }"), 1);
    // B is counted too: it is already in the list when its body fails, so a failed parse can leave
    // an unfinished shader there.
    EXPECT_EQ(ShaderCount(), 2u);
    EXPECT_NE(Output().find("'}' at line 3 (syntax error, unexpected R_ACCOLADE)"),
              std::string::npos)
        << Output();
    // After a complete shader only another shader or the end of the text may follow, and the
    // message lists both.
    EXPECT_EQ(Parse("NSFSHADER A { } }"), 1);
    EXPECT_NE(Output().find("unexpected R_ACCOLADE, expecting $end or NSFSHADER"),
              std::string::npos);
    EXPECT_EQ(Parse("NSFSHADER { }"), 1);
    EXPECT_NE(Output().find("unexpected L_ACCOLADE, expecting N_STRING"), std::string::npos);
}

// One missing entry gives exactly one error. Implementations, stages and samplers are the
// exceptions that may be empty, while a pass may not.
TEST_F(NSFGrammarTest, BlocksThatNeedAnEntryRejectEmptyBraces) {
    struct BlockCase {
        std::string m_kText;
        int m_iErrors;
    };
    const BlockCase cases[] = {
        {InPass(""), 1},
        {"NSFSHADER S { OBJECTS { } }", 1},
        {"NSFSHADER S { ATTRIBUTES { } }", 1},
        {"NSFSHADER S { GLOBAL_ATTRIBUTES { } }", 1},
        {"NSFSHADER S { PACKINGDEF P { } }", 1},
        {"NSFSHADER S { USERDEFINEDDATA U { } }", 1},
        {InImplementation("VS_CONSTANTMAP { }"), 1},
        {InImplementation("PS_CONSTANTMAP { }"), 1},
        {InImplementation("REQUIREMENTS { }"), 1},
        {InImplementation("RENDERSTATES { }"), 1},
        {InImplementation(""), 0},
        {InPass("STAGE 0 { }"), 0},
        {InPass("SAMPLER 0 Name { }"), 0},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(Parse(c.m_kText), c.m_iErrors) << c.m_kText;
    }
}

// Several refused forms stand next to an accepted one that differs in a single detail, so the
// refusal can be pinned to that detail: the last constant value 1 fails where 1.0 parses.
TEST_F(NSFGrammarTest, WrittenFormsTheGrammarRefuses) {
    struct FormCase {
        std::string m_kText;
        int m_iErrors;
    };
    const FormCase cases[] = {
        // Floats need a dot.
        {InImplementation("VS_CONSTANTMAP { CM_Constant k 5 1 1 }"), 1},
        {InImplementation("VS_CONSTANTMAP { CM_Constant k 5 1 1.0 }"), 0},
        {"NSFSHADER S { ATTRIBUTES { ATTRIB_FLOAT f ARTIST 1 } }", 1},
        // Five floats are no constant; eight are.
        {InImplementation("VS_CONSTANTMAP { CM_Constant k 5 1 1.0,2.0,3.0,4.0,5.0 }"), 1},
        {InImplementation("VS_CONSTANTMAP { CM_Constant k 5 2 1.,2.,3.,4.,5.,6.,7.,8. }"), 0},
        // INVERSE comes before TRANSPOSE.
        {InImplementation("VS_CONSTANTMAP { CM_Defined WorldViewProj 0 0 CM_Defined ViewProj 4 0 "
                          "CM_Operator r 8 4 WorldViewProj * ViewProj TRANSPOSE INVERSE }"),
         1},
        // A program block starts with its platform list.
        {InPass("VSPROGRAM { PROGRAM = a.vsh PLATFORM = DX9 }"), 1},
        {InPass("VSPROGRAM { PLATFORM = DX9 PROGRAM = a.vsh }"), 0},
        // Backslashes only inside quotes.
        {InPass("VSPROGRAM shaders\\a.vsh"), 1},
        {InPass("VSPROGRAM \"shaders\\a.vsh\" main vs_2_0"), 0},
        // TOP_BLENDFACTORALPHA is no keyword; the misspelling is.
        {InPass("STAGE 0 { TSS_COLOROP = TOP_BLENDFACTORALPHA }"), 1},
        {InPass("STAGE 0 { TSS_COLOROP = TOP_BLENDFACTORALALPHA }"), 0},
        // ATTRIB and ATTRIB_STRING are keywords no rule takes.
        {"NSFSHADER S { ATTRIBUTES { ATTRIB_STRING s ARTIST \"x\" } }", 1},
        // A colour's range tuples hold the same number of values.
        {"NSFSHADER S { ATTRIBUTES { ATTRIB_COLOR c ARTIST 1.,1.,1. [ (0.,0.,0.) (1.,1.,1.,1.) ] } "
         "}",
         1},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(Parse(c.m_kText), c.m_iErrors) << c.m_kText << "\n" << Output();
    }
}

TEST_F(NSFGrammarTest, AnUnterminatedCommentFailsTheFileAndTheProgramGoesOn) {
    // The shader before the comment is complete, so the open comment alone makes the file fail.
    // The lexer's own message comes out ahead of the failure line.
    EXPECT_EQ(Parse("NSFSHADER A { } /* never closed"), 1);
    EXPECT_EQ(Output(), "err: EOF in comment!\n*FAILURE! 1 errors found.\n");
    // Here the comment also swallows the closing brace, yet the file still counts one error.
    EXPECT_EQ(Parse("NSFSHADER A { /* never closed"), 1);
    // Byte 0xFF ends the text: what follows is never read.
    EXPECT_EQ(Parse(std::string("NSFSHADER A { }\xFF") + " }}} garbage"), 0);
}

TEST_F(NSFGrammarTest, NestingDeeperThanTheStackLimitFailsCleanly) {
    // Opens `depth` platform blocks inside one another, puts a single constant in the innermost
    // and closes them all. The last three braces close the constant map, the implementation and
    // the shader.
    auto nested = [](int depth) {
        std::string text = "NSFSHADER S { IMPLEMENTATION I { VS_CONSTANTMAP {";
        for (int i = 0; i < depth; ++i) {
            text += " { PLATFORM = DX9";
        }
        text += " CM_Defined A 0 0";
        for (int i = 0; i < depth; ++i) {
            text += " }";
        }
        return text + " } } }";
    };
    // Each embedded block is reported (and counted) but parsed.
    EXPECT_EQ(Parse(nested(3)), 2);
    EXPECT_EQ(Output().find("parser stack overflow"), std::string::npos);
    // The exact count isn't fixed here; the message below shows that the depth was the cause.
    EXPECT_GT(Parse(nested(2500)), 0);
    EXPECT_NE(Output().find("(parser stack overflow)"), std::string::npos);
}

TEST_F(NSFGrammarTest, FilesAreReadWholeAndAMissingFileIsMinusOne) {
    // This list is not the fixture's, so nothing deletes what might be put in it; a file that
    // can't be read must leave it empty.
    NiTPointerList<NSFParsedShader*> parsed;
    // -1 keeps an unreadable file apart from a parsed one, whose result is 0 or the number of
    // errors.
    EXPECT_EQ(NSFParseFile(nullptr, parsed), -1);
    EXPECT_EQ(NSFParseFile("/nonexistent/folder/x.nsf", parsed), -1);
    EXPECT_TRUE(parsed.IsEmpty());
}

} // namespace

// What the text-shader parser builds: shaders, attributes, objects, packing, requirements,
// user data, render states, programs, stages, samplers and constant maps.

#include "engine/core/NiMemStream.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "tests/engine/shaders/NSFParserTestSupport.h"

#include <cstring>
#include <string>

namespace {

using NSFSemanticsTest = NSFParserFixture;

// Looks a state up by its index and turns a null group into a null result, so a test may pass on a
// group that does not exist. Null also means that the state was not stored. Tests that read
// GetValue straight from the result rely on the state being there.
const NSBStateGroup::NSBSGEntry* FindNSFState(NSBStateGroup* group, std::uint32_t state) {
    return group ? group->FindState(state) : nullptr;
}

// The two First blocks share one implementation: the unnamed pass of the second block lands in
// pass 0 and adds ZWRITEENABLE beside ZENABLE, and the pass called Named becomes pass 1. That
// gives two implementations, two passes in First and two states in its pass 0.
TEST_F(NSFSemanticsTest, ShaderDescriptionsJoinTheirPiecesAndImplementationsKeepTheirNames) {
    ASSERT_EQ(Parse("NSFSHADER S { \"a\" \"b\"\n"
                    "IMPLEMENTATION First { \"one\" PASS { RENDERSTATES { ZENABLE = TRUE } } }\n"
                    "IMPLEMENTATION Second { CLASSNAME = \"MyClass\" }\n"
                    "IMPLEMENTATION First { PASS { RENDERSTATES { ZWRITEENABLE = FALSE } } "
                    "PASS Named { RENDERSTATES { ZENABLE = FALSE } } } }"),
              0)
        << Output();
    NSBShader* shader = Shader();
    EXPECT_STREQ(shader->GetDescription(), "ab");
    // The second block of a name continues its implementation from pass 0.
    ASSERT_EQ(shader->GetImplementationCount(), 2u);
    NSBImplementation* first = shader->GetImplementationAt(0);
    EXPECT_STREQ(first->GetName(), "First");
    ASSERT_EQ(first->GetPassCount(), 2u);
    // Passing false looks an existing pass up; code that builds a shader by hand passes true to
    // have it made. The group is asserted before the state count is read through it.
    NSBStateGroup* pass0 = first->GetPass(0, false)->FindRenderStateGroup();
    ASSERT_NE(pass0, nullptr);
    EXPECT_EQ(pass0->GetStateCount(), 2u);
    EXPECT_NE(first->GetPass(1, false)->FindRenderStateGroup(), nullptr);
    EXPECT_STREQ(shader->GetImplementationAt(1)->GetClassName(), "MyClass");
    // The repeated First block adds to index 0 and takes no number of its own, which leaves Second
    // at index 1.
    EXPECT_EQ(shader->GetImplementationAt(1)->GetIndex(), 1);
}

// A range stands in square brackets after the default value: two plain numbers for a scalar, two
// vectors in parentheses for a point or a colour. The same unsigned int is written in the local
// and in the global block, because the two treat its range differently.
TEST_F(NSFSemanticsTest, AttributesKeepRangesWhereTheKindAllowsThem) {
    ASSERT_EQ(
        Parse("NSFSHADER S {\n"
              "ATTRIBUTES {\n"
              "  ATTRIB_UINT u ARTIST 5 [ 1 10 ]\n"
              "  ATTRIB_FLOAT f HIDDEN 0.5 [ 0.0 2.5 ]\n"
              "  ATTRIB_POINT3 ranged ARTIST 1.,2.,3. [ (0.,0.,0.) (4.,5.,6.) ]\n"
              "  ATTRIB_POINT3 plain ARTIST 1.,2.,3.\n"
              "  ATTRIB_COLOR rgb ARTIST 0.1,0.2,0.3\n"
              "  ATTRIB_COLOR rgba ARTIST 0.1,0.2,0.3,0.4 [ (0.,0.,0.,0.) (1.,1.,1.,1.) ]\n"
              "  ATTRIB_TEXTURE t ARTIST 3 \"maps\\base.dds\"\n"
              "  ATTRIB_BOOL b ARTIST TRUE\n"
              "  ATTRIB_TRANSFORM m ARTIST 1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1.\n"
              "}\n"
              "GLOBAL_ATTRIBUTES { ATTRIB_UINT u ARTIST 5 [ 1 10 ] }\n"
              "}"),
        0)
        << Output();
    NSBAttributeList* local = Shader()->GetAttributeList();
    // The nine are u, f, two points, two colours, the texture, the bool and the transform. The u
    // of the global block is not among them.
    ASSERT_EQ(local->GetAttributeCount(), 9u);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // Success comes back as the result and the limits through the arguments. Asserting the result
    // stops the test before it would compare the zeros the limits start with.
    ASSERT_TRUE(local->GetAttributeByName("u")->GetRange_UnsignedInt(low, high));
    EXPECT_EQ(low, 1u);
    EXPECT_EQ(high, 10u);
    EXPECT_FALSE(local->GetAttributeByName("u")->IsHidden());
    EXPECT_TRUE(local->GetAttributeByName("f")->IsHidden());
    EXPECT_TRUE(local->GetAttributeByName("ranged")->IsRanged());
    EXPECT_FALSE(local->GetAttributeByName("plain")->IsRanged());
    EXPECT_FALSE(local->GetAttributeByName("rgb")->IsRanged());
    EXPECT_TRUE(local->GetAttributeByName("rgba")->IsRanged());
    // Alpha starts at 0, so 0.4 has to come from the fourth number of the rgba entry.
    NiColorA rgba(0, 0, 0, 0);
    ASSERT_TRUE(local->GetAttributeByName("rgba")->GetValue_Color(rgba));
    EXPECT_FLOAT_EQ(rgba.a, 0.4f);
    std::uint32_t slot = 0;
    const char* file = nullptr;
    // The number after ARTIST is the slot and the string after it the file. The file may be left
    // out, as the stage texture test does with its slot 4.
    ASSERT_TRUE(local->GetAttributeByName("t")->GetValue_Texture(slot, file));
    EXPECT_EQ(slot, 3u);
    EXPECT_STREQ(file, "maps\\base.dds");
    // Global unsigned ints drop their range.
    NSBAttributeDesc* global = Shader()->GetGlobalAttributeList()->GetAttributeByName("u");
    // The local u still has its range while this one has none, so the two lists hold separate
    // descriptions under one name.
    ASSERT_NE(global, nullptr);
    EXPECT_FALSE(global->IsRanged());
}

TEST_F(NSFSemanticsTest, ADuplicateAttributeIsReportedButDoesNotFailTheFile) {
    EXPECT_EQ(Parse("NSFSHADER S { ATTRIBUTES { ATTRIB_BOOL b ARTIST TRUE\n"
                    "ATTRIB_BOOL b ARTIST FALSE } }"),
              0);
    EXPECT_EQ(Reports(), std::vector<std::string>{
                             "* PARSE ERROR: test.nsf\n    AddAttribDesc_Bool at line 2\n    Desc "
                             "name = b\n"});
}

TEST_F(NSFSemanticsTest, PackingDefinitionsTakeStreamsTypesAndOptionalUsages) {
    // After a PDP_ name comes the register, then optionally a type, a tesselator setting and a
    // usage with its index. PDP_EXTRADATA takes a number of its own first, so "3 4" is extra data
    // 3 in register 4. That entry has no type, and the PDP_TEXCOORD7 behind it must start a new
    // entry instead of being read as one.
    ASSERT_EQ(Parse("NSFSHADER S {\n"
                    "PACKINGDEF P { PD_STREAM 1 PD_FIXEDFUNCTION TRUE\n"
                    "  PDP_POSITION 0 PDT_FLOAT3\n"
                    "  PDP_DIFFUSE 1 PDT_SHORT2N PDTESS_UV PDU_COLOR 2\n"
                    "  PDP_EXTRADATA 3 4\n"
                    "  PDP_TEXCOORD7 5 PDT_UBYTE4 }\n"
                    "IMPLEMENTATION I { PACKINGDEF P PACKINGDEF Missing } }"),
              0);
    NSBPackingDef* packing = Shader()->GetPackingDef("P", false);
    ASSERT_NE(packing, nullptr);
    EXPECT_TRUE(packing->GetFixedFunction());
    ASSERT_EQ(packing->GetEntryCount(), 4u);
    // The stream has no column here: PD_STREAM 1 applies to the four entries alike, and the loop
    // checks it as a constant.
    struct PackingCase {
        std::uint32_t m_uiRegister, m_uiInput, m_uiType, m_uiTesselator, m_uiUsage, m_uiUsageIndex;
    };
    // The second row traces the PDP_DIFFUSE line: register 1, input 4, type 11 for PDT_SHORT2N,
    // tesselator 4 for PDTESS_UV, usage 10 for PDU_COLOR and usage index 2. Rows without that tail
    // get tesselator 0, usage 14 and index 0. Extra data is stored as its number with the top bit
    // set, so 3 becomes 0x80000003, and a missing type becomes 0x7FFFFFFF.
    const PackingCase expected[] = {
        {0, 0, 2, 0, 14, 0},
        {1, 4, 11, 4, 10, 2},
        {4, 0x80000003u, 0x7FFFFFFF, 0, 14, 0},
        {5, 12, 5, 0, 14, 0},
    };
    // GetNextEntry takes no argument, so the packing definition itself keeps the position.
    // GetFirstEntry has to come first, and a second walk started inside this loop would disturb
    // it.
    const NSBPackingDef::NSBPDEntry* entry = packing->GetFirstEntry();
    for (const PackingCase& c : expected) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_uiStream, 1u);
        EXPECT_EQ(entry->m_uiRegister, c.m_uiRegister);
        EXPECT_EQ(entry->m_uiInput, c.m_uiInput);
        EXPECT_EQ(entry->m_uiType, c.m_uiType);
        EXPECT_EQ(entry->m_uiTesselator, c.m_uiTesselator);
        EXPECT_EQ(entry->m_uiUsage, c.m_uiUsage);
        EXPECT_EQ(entry->m_uiUsageIndex, c.m_uiUsageIndex);
        entry = packing->GetNextEntry();
    }
    // The implementation names P and then Missing. The unknown name is reported with its line but
    // does not replace P, and Parse still returns 0.
    EXPECT_STREQ(Shader()->GetImplementationAt(0)->GetPackingDef(), "P");
    EXPECT_EQ(CountReports("PackingDefinition Missing\n    at line 7\n    NOT FOUND!"), 1u);
}

// Stages, samplers, streams, registers and usage indexes name what a device has: the
// largest it offers is accepted, one past it (or a negative one) is an error naming its
// line (5 in each case here), and a huge stage makes nothing.
TEST_F(NSFSemanticsTest, IndexesPastWhatADeviceOffersAreErrorsNamingTheLine) {
    const struct {
        const char* m_pcWhat;
        std::string m_kText;
        int m_iErrors;
    } cases[] = {
        {"last stage", InPass("STAGE 15 { }\nSAMPLER 15 { }"), 0},
        {"stage past the last", InPass("STAGE 16 { }"), 1},
        {"huge stage", InPass("STAGE 2000000000 { TSS_COLOROP = TOP_ADD }"), 1},
        {"negative sampler", InPass("SAMPLER -1 { TSAMP_MAXMIPLEVEL = 2 }"), 1},
        {"last stream, register and usage index",
         "NSFSHADER S { PACKINGDEF P { PD_STREAM 15 PDP_POSITION 15 PDT_FLOAT3 PDTESS_DEFAULT "
         "PDU_TEXCOORD 15 } }",
         0},
        {"stream past the last", "NSFSHADER S {\n\n\n\nPACKINGDEF P { PD_STREAM 16 PDP_NORMAL 0 } }",
         1},
        {"register past the last",
         "NSFSHADER S {\n\n\n\nPACKINGDEF P { PDP_EXTRADATA 3 16 PDT_FLOAT1 } }", 1},
        {"usage index past the last",
         "NSFSHADER S {\n\n\n\nPACKINGDEF P { PDP_NORMAL 0 PDT_FLOAT3 PDTESS_DEFAULT PDU_NORMAL 16 } }",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        // Each text is parsed on its own, so the count belongs to that text alone. The huge stage
        // also holds a TSS_COLOROP entry, which must not add a second error to the one for the
        // index.
        EXPECT_EQ(Parse(c.m_kText), c.m_iErrors);
        if (c.m_iErrors != 0) {
            EXPECT_NE(Output().find("at line 5 ("), std::string::npos) << Output();
            EXPECT_NE(Output().find("a device offers"), std::string::npos) << Output();
        }
    }
    // Parsed again because the last text of the loop has no implementation to look into. The stage
    // count is the highest index plus one, so a lone STAGE 15 gives 16.
    ASSERT_EQ(Parse(InPass("STAGE 15 { }")), 0);
    EXPECT_EQ(Shader()->GetImplementationAt(0)->GetPass(0, false)->GetStageCount(), 16u);
}

// A parsed shader saves, reads back and saves again to the same bytes: a pass that runs
// its vertex program in software in an implementation without requirements, packing
// definitions whose names share a bucket of the map ("A" and "f"), stages and constants.
TEST_F(NSFSemanticsTest, AParsedShaderSavesAndReadsBackUnchanged) {
    ASSERT_EQ(Parse("NSFSHADER S {\n"
                    "PACKINGDEF A { PDP_POSITION 0 PDT_FLOAT3 }\n"
                    "PACKINGDEF f { PDP_NORMAL 1 PDT_FLOAT3 }\n"
                    "IMPLEMENTATION I { PACKINGDEF A\n"
                    "  VS_CONSTANTMAP { CM_Constant k 5 1 1.0, 2.0, 3.0, 4.0 }\n"
                    "  PASS { VSPROGRAM { PLATFORM = DX9 PROGRAM = a.vsh SOFTWAREVP = TRUE }\n"
                    "    STAGE 1 { TSS_COLOROP = TOP_MODULATE } SAMPLER 3 { TSAMP_MAXMIPLEVEL = 2 } }\n"
                    "} }"),
              0);
    NSBShader* parsed = Shader();
    ASSERT_NE(parsed, nullptr);
    // The size is passed explicitly because binary data may contain zero bytes, and the string
    // copy outlives the stream. EXPECT is used since GoogleTest's fatal ASSERT macros do not
    // compile in a function that returns a value.
    const auto save = [](NSBShader& shader) {
        NiMemStream stream;
        EXPECT_TRUE(shader.SaveBinary(stream, false));
        return std::string(reinterpret_cast<const char*>(stream.GetBuffer()),
                           stream.GetDataSize());
    };
    // Starts from a new shader, so what is saved from it later can come only from the bytes read.
    // The smart pointer keeps the shader alive for the caller.
    const auto load = [](const std::string& bytes) {
        NSBShaderPtr shader = new NSBShader;
        NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
        EXPECT_TRUE(shader->LoadBinary(stream));
        return shader;
    };
    const std::string first = save(*parsed);
    NSBShaderPtr loaded = load(first);
    const std::string second = save(*loaded);
    // Comparing bytes catches a lost field as well as a changed order. If loading reversed the two
    // packing definitions that share a bucket, the second save would differ here.
    EXPECT_EQ(second, first);
    EXPECT_EQ(save(*load(second)), second);
    // Checked before the effective requirements are asked for. The implementation has no
    // REQUIREMENTS block, so the need for software vertex processing on the next line has to be
    // worked out from the pass with SOFTWAREVP = TRUE.
    EXPECT_EQ(loaded->GetImplementationAt(0)->FindRequirements(), nullptr);
    EXPECT_TRUE(loaded->GetImplementationAt(0)->GetEffectiveRequirements().m_bSoftwareVPRequired);
}

TEST_F(NSFSemanticsTest, RequirementsSetTheImplementationAndWidenTheShader) {
    // Keywords and values appear in mixed case, such as dx9 beside XENON, and the entry called
    // Unknown does not raise the error count.
    ASSERT_EQ(Parse(InImplementation("REQUIREMENTS { VSVERSION = v1.1 PSVERSION = v2.0 "
                                     "USERVERSION = v0.3 PLATFORM = dx9 | XENON "
                                     "BONESPERPARTITION = 20 BINORMALTANGENTMETHOD = NBTMETHOD_MAX "
                                     "UsesNiRenderState = TRUE SoftwareVPFallback = TRUE "
                                     "Unknown = TRUE }")),
              0);
    NSBHardwareRequirements* requirements = Shader()->GetImplementationAt(0)->FindRequirements();
    ASSERT_NE(requirements, nullptr);
    // A version word is a prefix followed by one byte each for the major and minor number: v1.1
    // for vertex shaders becomes 0xFFFE0101, and v2.0 for pixel shaders 0xFFFF0200. USERVERSION
    // shares the vertex prefix, so v0.3 becomes 0xFFFE0003.
    EXPECT_EQ(requirements->m_uiVSVersion, 0xFFFE0101u);
    EXPECT_EQ(requirements->m_uiPSVersion, 0xFFFF0200u);
    EXPECT_EQ(requirements->m_uiUserVersion, 0xFFFE0003u);
    // Platforms joined with | are combined as bits: 0x2 for DX9 and 0x8 for XENON give 0xA. The
    // platform block test looks its entries up with the same two bits.
    EXPECT_EQ(requirements->m_uiPlatformFlags, 0xAu);
    EXPECT_EQ(requirements->m_uiBonesPerPartition, 20u);
    // The deprecated NBTMETHOD_MAX is reported and still stored, unlike the deprecated sampler
    // value in the sampler test, which is dropped.
    EXPECT_EQ(requirements->m_uiBinormalTangentMethod, 0x1000u);
    EXPECT_TRUE(requirements->m_bUsesNiRenderState);
    EXPECT_TRUE(requirements->m_bSoftwareVPAcceptable);
    // SoftwareVPFallback says that software processing is acceptable, which is a different thing
    // from requiring it.
    EXPECT_FALSE(requirements->m_bSoftwareVPRequired);
    EXPECT_EQ(CountReports("Deprecated value for BinormalTangentMethod"), 1u);
    // With one implementation the shader-wide values equal its own. This also shows that the
    // values the shader starts with do not leak into the maximum, the minimum or the platform
    // flags.
    EXPECT_EQ(Shader()->GetMaxPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(Shader()->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(Shader()->GetPlatformFlags(), 0xAu);

    ASSERT_EQ(Parse(InImplementation("REQUIREMENTS { PLATFORM = PC }")), 0);
    // PLATFORM = PC parses without an error but sets no platform bit.
    EXPECT_EQ(Shader()->GetImplementationAt(0)->FindRequirements()->m_uiPlatformFlags, 0u);
}

TEST_F(NSFSemanticsTest, UserDataBlocksGoToTheirOwnerAndARepeatedNameAddsToTheFirst) {
    ASSERT_EQ(Parse("NSFSHADER S {\n"
                    "USERDEFINEDDATA U { i = 7 b = TRUE f = 1.0, 2.0, 3.0 s = \"text\" }\n"
                    "USERDEFINEDDATA u { more = 2 }\n"
                    "IMPLEMENTATION I { PASS { USERDEFINEDDATA P { m = "
                    "1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1. } } } }"),
              0)
        << Output();
    NSBUserDefinedDataSet* set = Shader()->GetUserDefinedDataSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetBlockCount(), 1u);
    // Block names are matched without regard to case, so u finds U. The repetition is reported at
    // its own line, yet the entry "more" still lands in the first block, which is why the set
    // holds one block and the table below expects five entries in it.
    EXPECT_EQ(CountReports("UserDefinedDataBlock at line 3\n    Name = u\n\t ALREADY EXISTS!"), 1u);
    NSBUserDefinedDataBlock* block = set->GetBlockAt(0);
    struct UserCase {
        const char* m_pcKey;
        std::uint32_t m_uiFlags, m_uiSize;
    };
    // The leading 3 of the flags is the kind, shared with attribute entries in the constant map
    // test, and the low digits are the type: 1 bool, 2 string, 3 unsigned int, 6 three floats.
    // Sizes follow the type, so three floats take 12 bytes, and "text" counts 4 without a
    // terminating zero.
    const UserCase cases[] = {{"i", 0x30000003u, 4},
                              {"b", 0x30000001u, 1},
                              {"f", 0x30000006u, 12},
                              {"s", 0x30000002u, 4},
                              {"more", 0x30000003u, 4}};
    for (const UserCase& c : cases) {
        const NiD3DShaderConstantMapEntry* entry = block->GetEntryByKey(c.m_pcKey);
        ASSERT_NE(entry, nullptr) << c.m_pcKey;
        EXPECT_EQ(entry->GetFlags(), c.m_uiFlags) << c.m_pcKey;
        EXPECT_EQ(entry->GetDataSize(), c.m_uiSize) << c.m_pcKey;
    }
    // Compared by length because the stored size leaves no room for a terminator; a string
    // comparison could read past the data.
    EXPECT_EQ(std::memcmp(block->GetEntryByKey("s")->GetData(), "text", 4), 0);
    NSBPass* pass = Shader()->GetImplementationAt(0)->GetPass(0, false);
    ASSERT_NE(pass->GetUserDefinedDataSet(), nullptr);
    // Sixteen numbers in a row are taken as a 4x4 matrix, type 9.
    EXPECT_EQ(pass->GetUserDefinedDataSet()->GetBlockAt(0)->GetEntryByKey("m")->GetFlags(),
              0x30000009u);
    // The block written inside the pass stays with the pass and is not passed up to its
    // implementation.
    EXPECT_EQ(Shader()->GetImplementationAt(0)->GetUserDefinedDataSet(), nullptr);
}

// Six states are written and three are kept: ZENABLE, ZWRITEENABLE and ALPHAREF. An unknown state,
// an unknown value and an attribute reference in place of a value each leave no entry, and none of
// them makes Parse return an error.
TEST_F(NSFSemanticsTest, RenderStatesStoreValidEntriesWithTheirSaveFlag) {
    ASSERT_EQ(
        Parse(InImplementation("RENDERSTATES {\n ZENABLE = TRUE SAVE\n NOSUCHSTATE = 1\n"
                               " ZWRITEENABLE = FALSE\n ALPHAREF = 0x80\n ZFUNC = NOSUCHVALUE\n"
                               " ALPHABLENDENABLE = <attr>\n }")),
        0);
    NSBStateGroup* group = Shader()->GetImplementationAt(0)->FindRenderStateGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetStateCount(), 3u);
    // The group is keyed by the engine's own state index, so the name has to go through the
    // vocabulary before the lookup.
    const std::uint32_t zenable = NSBStateVocabulary::GetRenderStateIndex("ZENABLE");
    const NSBStateGroup::NSBSGEntry* entry = FindNSFState(group, zenable);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetValue(), 1u);
    EXPECT_TRUE(entry->IsSaved());
    EXPECT_FALSE(
        FindNSFState(group, NSBStateVocabulary::GetRenderStateIndex("ZWRITEENABLE"))->IsSaved());
    EXPECT_EQ(FindNSFState(group, NSBStateVocabulary::GetRenderStateIndex("ALPHAREF"))->GetValue(),
              0x80u);
    EXPECT_EQ(CountReports("InvalidRenderState (NOSUCHSTATE)\n    at line 6"), 1u);
    EXPECT_EQ(CountReports("Invalid RenderStateValue (NOSUCHVALUE)\n    at line 9"), 1u);
}

// A program can be written in two forms. The short one gives a file, then optionally an entry
// point and a target, and applies to both platforms. The block form names a platform and fills
// that platform's file alone, which leaves the DX9 file of the second pass null.
TEST_F(NSFSemanticsTest, ProgramsSetTheirPlatformsFiles) {
    ASSERT_EQ(
        Parse(InImplementation("PASS { VSPROGRAM shaders/a.vsh main vs_2_0 PSPROGRAM \"p.psh\" }\n"
                               "PASS { VSPROGRAM { PLATFORM = XENON PROGRAM = x.vsh ENTRYPOINT = e "
                               "SOFTWAREVP = TRUE } }")),
        0)
        << Output();
    NSBImplementation* implementation = Shader()->GetImplementationAt(0);
    NSBPass* first = implementation->GetPass(0, false);
    EXPECT_STREQ(first->GetVertexShaderProgramFile(), "shaders/a.vsh");
    // The same file appears under the Xenon getter because the short form names no platform.
    EXPECT_STREQ(first->GetVertexShaderProgramFileXenon(), "shaders/a.vsh");
    EXPECT_STREQ(first->GetVertexShaderEntryPoint(), "main");
    EXPECT_STREQ(first->GetVertexShaderTarget(), "vs_2_0");
    EXPECT_STREQ(first->GetPixelShaderProgramFile(), "p.psh");
    NSBPass* second = implementation->GetPass(1, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetVertexShaderProgramFile(), nullptr);
    EXPECT_STREQ(second->GetVertexShaderProgramFileXenon(), "x.vsh");
    EXPECT_STREQ(second->GetVertexShaderEntryPoint(), "e");
    EXPECT_TRUE(second->GetSoftwareVertexProcessing());
}

TEST_F(NSFSemanticsTest, StageEntriesBecomeStatesFlagsAndTransforms) {
    ASSERT_EQ(
        Parse(InPass(
            "STAGE 0 Base {\n"
            " TSS_TEXTURE = NTM_DETAIL\n"
            " TSS_COLOROP = TOP_LERP SAVE\n"
            " TSS_COLORARG1 = TA_TEXTURE TA_COMPLEMENT TA_ALPHAREPLICATE\n"
            " TSS_ALPHAARG2 = TA_DIFFUSE TA_COMPLEMENT\n"
            " TSS_TEXCOORDINDEX = TCI_CAMERASPACEPOSITION 1\n"
            " TSS_BUMPENVMAT01 = 0.5\n"
            " TSS_CONSTANT = 0xFF\n"
            " TSS_TEXTRANSFLAGS = TTFF_COUNT2 TTFF_PROJECTED\n"
            " TSS_TEXTRANSMATRIX = TTSRC_GLOBAL TT_WORLDSPHEREMAP GlobalMatrix\n"
            "}\n"
            "STAGE 2 { TSS_TEXTURE = NTM_DECAL 3 TSS_TEXCOORDINDEX = TCI_SPHEREMAP USEMAPINDEX }")),
        0)
        << Output();
    NSBPass* pass = Shader()->GetImplementationAt(0)->GetPass(0, false);
    // Stage 1 is not written, but the count runs up to the highest index, so stages 0 and 2 give
    // 3.
    ASSERT_EQ(pass->GetStageCount(), 3u);
    NSBTextureStage* stage = pass->GetStage(0, false);
    EXPECT_EQ(stage->GetTextureFlags(), 0x400000u);
    struct StageCase {
        std::uint32_t m_uiState, m_uiValue;
    };
    // Argument modifiers are added as high bits: TA_TEXTURE is 5, and complement with alpha
    // replicate makes it 0xC0000005, while complement alone turns diffuse, 1, into 0x80000001. The
    // coordinate index keeps its set number in the low word under the generation bits, 0.5 is
    // stored as its float bits 0x3F000000, and count 2 with projection gives 0x102.
    const StageCase cases[] = {{0, 25},           {2, 0xC0000005u},  {7, 0x80000001u},
                               {15, 0x20000001u}, {10, 0x3F000000u}, {16, 0x102u}};
    NSBStateGroup* group = stage->FindTextureStageGroup();
    ASSERT_NE(group, nullptr);
    // Of the nine entries the texture goes to the stage's flags and the matrix to its texture
    // transform, so neither is counted as a state.
    EXPECT_EQ(group->GetStateCount(), 6u); // the deprecated constant is dropped
    for (const StageCase& c : cases) {
        const NSBStateGroup::NSBSGEntry* entry = FindNSFState(group, c.m_uiState);
        ASSERT_NE(entry, nullptr) << c.m_uiState;
        EXPECT_EQ(entry->GetValue(), c.m_uiValue) << c.m_uiState;
    }
    EXPECT_TRUE(FindNSFState(group, 0)->IsSaved());
    EXPECT_EQ(CountReports("DeprecatedTextureStageState (TSS_CONSTANT)"), 1u);
    EXPECT_TRUE(stage->GetUseTextureTransform());
    // The matrix source and the transform type share one word, while the name written after them
    // is kept apart as the global name.
    EXPECT_EQ(stage->GetTextureTransformFlags(), 0x10000003u);
    EXPECT_STREQ(stage->GetGlobalName(), "GlobalMatrix");

    NSBTextureStage* decal = pass->GetStage(2, false);
    // The map index 3 sits in the low bits. USEMAPINDEX adds 0x10000000 to the texture flags, the
    // bit that makes a stage take its coordinate set from the map when it is drawn. The stored
    // coordinate index therefore holds the sphere map bits with a zero set number.
    EXPECT_EQ(decal->GetTextureFlags(), 0x11000003u);
    EXPECT_EQ(FindNSFState(decal->FindTextureStageGroup(), 15)->GetValue(), 0x40000000u);
}

// A name in angle brackets may mean a texture attribute or an effect object. Tex gives its slot 4
// under the 0x2000000 flag, and Env gives 0x0502, with its index 2 in the low byte. The other
// three names fail in different ways, each with its own report, and Parse still returns 0.
TEST_F(NSFSemanticsTest, StageTexturesResolveAttributesAndObjects) {
    const std::string shaderLevel =
        "ATTRIBUTES { ATTRIB_TEXTURE Tex ARTIST 4 ATTRIB_FLOAT NotTex ARTIST 1.0 }\n"
        "OBJECTS { EFFECT_ENVIRONMENTMAP 2 Env EFFECT_POINTLIGHT 0 Light }";
    ASSERT_EQ(Parse(InPass("STAGE 0 { TSS_TEXTURE = <Tex> }\n"
                           "STAGE 1 { TSS_TEXTURE = <Env> }\n"
                           "SAMPLER 2 { TSS_TEXTURE = <NotTex> }\n"
                           "STAGE 3 { TSS_TEXTURE = <Light> }\n"
                           "STAGE 4 { TSS_TEXTURE = <Nothing> }",
                           shaderLevel)),
              0);
    NSBPass* pass = Shader()->GetImplementationAt(0)->GetPass(0, false);
    EXPECT_EQ(pass->GetStage(0, false)->GetTextureFlags(), 0x2000004u);
    EXPECT_EQ(pass->GetStage(1, false)->GetDynamicEffectTextureFlags(), 0x0502u);
    EXPECT_EQ(CountReports("GetValue_Texture at line"), 1u);
    EXPECT_EQ(CountReports("InvalidObjectType at line"), 1u);
    EXPECT_EQ(CountReports("TextureNotFound at line"), 1u);
}

TEST_F(NSFSemanticsTest, SamplerEntriesHandleMapValuesAndDeprecatedValues) {
    ASSERT_EQ(Parse(InPass("SAMPLER 0 {\n"
                           " TSAMP_MINFILTER = USEMAPVALUE\n"
                           " TSAMP_MAGFILTER = TEXF_QUASSIANQUAD\n"
                           " TSAMP_ADDRESSW = USEMAPVALUE\n"
                           " TSAMP_ADDRESSU = TADDR_CLAMPTOEDGE\n"
                           " TSAMP_ADDRESSV = TADDR_MIRROR SAVE\n"
                           " TSAMP_MAXANISOTROPY = 8\n"
                           " TSAMP_BORDERCOLOR = 0xFF00FF00\n"
                           " TSAMP_ALPHAKILL = TAK_ENABLE\n"
                           " TSAMP_COLORSIGN = x\n"
                           "}")),
              0)
        << Output();
    NSBStateGroup* group = Shader()
                               ->GetImplementationAt(0)
                               ->GetPass(0, false)
                               ->GetStage(0, false)
                               ->FindSamplerStageGroup();
    ASSERT_NE(group, nullptr);
    // Nine entries are written and four dropped: ADDRESSW, which may not use the map's value,
    // ADDRESSU with its deprecated value, and the two deprecated states.
    EXPECT_EQ(group->GetStateCount(), 5u);
    const NSBStateGroup::NSBSGEntry* min = FindNSFState(group, 5);
    ASSERT_NE(min, nullptr);
    // The value is a placeholder, and UsesMapValue is what marks it for replacement once a texture
    // map is known at draw time.
    EXPECT_EQ(min->GetValue(), 0x7FFFFFFFu);
    EXPECT_TRUE(min->UsesMapValue());
    EXPECT_EQ(FindNSFState(group, 4)->GetValue(), 5u);
    EXPECT_FALSE(FindNSFState(group, 4)->UsesMapValue());
    EXPECT_EQ(FindNSFState(group, 2), nullptr);
    EXPECT_EQ(FindNSFState(group, 0), nullptr);
    EXPECT_TRUE(FindNSFState(group, 1)->IsSaved());
    EXPECT_EQ(FindNSFState(group, 9)->GetValue(), 8u);
    EXPECT_EQ(FindNSFState(group, 3)->GetValue(), 0xFF00FF00u);
    EXPECT_EQ(CountReports("UseMapValue not allowed for TSAMP_ADDRESSW"), 1u);
    EXPECT_EQ(CountReports("Deprecated value for TSAMP_ADDRESSU SamplerState"), 1u);
    EXPECT_EQ(CountReports("DeprecatedSamplerState (TSAMP_ALPHAKILL)"), 1u);
    EXPECT_EQ(CountReports("DeprecatedSamplerState (TSAMP_COLORSIGN)"), 1u);
}

TEST_F(NSFSemanticsTest, ConstantMapEntriesCarryTheirKindsAndData) {
    const std::string shaderLevel = "ATTRIBUTES { ATTRIB_TRANSFORM A ARTIST 1.,0.,0.,0., "
                                    "0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1. }\n"
                                    "GLOBAL_ATTRIBUTES { ATTRIB_COLOR G ARTIST 0.25,0.5,0.75 }\n"
                                    "OBJECTS { EFFECT_POINTLIGHT 1 Lamp }";
    // The number 9 is also the type that the transform attribute A gets, so the operator entry
    // below multiplies two matrices and its result has type 9 as well.
    ASSERT_EQ(GetPredefinedMappingType("WorldViewProj"), 9u);
    ASSERT_EQ(Parse(InImplementation("VS_CONSTANTMAP {\n"
                                     " CM_Attribute A 0 4 0\n"
                                     " CM_Defined WorldViewProj 4 0\n"
                                     " CM_Defined BONEMATRIX3 20 0 30\n"
                                     " CM_Constant k 5 1 1.0, 2.0, 3.0, 4.0\n"
                                     " CM_Global G 10 1\n"
                                     " CM_Global NotGlobal 11 1\n"
                                     " CM_Operator r 0 4 A * WorldViewProj INVERSE\n"
                                     " CM_Object Lamp WorldPosition 12\n"
                                     " CM_Defined Named var 0\n"
                                     " }",
                                     shaderLevel)),
              0)
        << Output();
    NSBImplementation* implementation = Shader()->GetImplementationAt(0);
    NSBConstantMap* map = implementation->FindVertexConstantMap();
    ASSERT_NE(map, nullptr);
    // Reading the first report is fine here because the macro evaluates the streamed message only
    // when the check fails, and then the list is not empty.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
    struct MapCase {
        const char* m_pcKey;
        std::uint32_t m_uiFlags, m_uiExtra, m_uiRegister, m_uiCount, m_uiDataSize;
    };
    // The top digit of the flags is the kind: 1 constant, 2 defined, 3 attribute, 4 global, 5
    // operator, 6 object. BONEMATRIX3 is stored under its proper spelling, and its 30 bones take
    // 30 * 3 = 90 registers. An object's key joins the mapping and the object's name, with the
    // object's index 1 as the extra value. A variable name in place of a register gives
    // 0xFFFFFFFF.
    const MapCase cases[] = {
        {"A", 0x30000009u, 0, 0, 4, 0},
        {"WorldViewProj", 0x20000000u, 0, 4, 0, 0},
        {"BoneMatrix3", 0x20000000u, 30u * 65536u, 20, 90, 0},
        {"k", 0x10000000u, 0, 5, 1, 16},
        {"G", 0x4000000Au, 0, 10, 1, 16},
        {"r", 0x50000009u, 0x11001000u, 0, 4, 0},
        {"WorldPosition@@Lamp", 0x60000200u, 1, 12, 0, 0},
        {"Named", 0x20000000u, 0, 0xFFFFFFFFu, 0, 0},
    };
    // Nine entries are written and eight kept: NotGlobal names no global attribute and is left out
    // without an error or a report.
    EXPECT_EQ(map->GetEntries().size(), std::size(cases));
    for (const MapCase& c : cases) {
        const NiD3DShaderConstantMapEntry* entry = map->GetEntryByKey(c.m_pcKey);
        ASSERT_NE(entry, nullptr) << c.m_pcKey;
        EXPECT_EQ(entry->GetFlags(), c.m_uiFlags) << c.m_pcKey;
        EXPECT_EQ(entry->GetExtra(), c.m_uiExtra) << c.m_pcKey;
        EXPECT_EQ(entry->GetShaderRegister(), c.m_uiRegister) << c.m_pcKey;
        EXPECT_EQ(entry->GetRegisterCount(), c.m_uiCount) << c.m_pcKey;
        EXPECT_EQ(entry->GetDataSize(), c.m_uiDataSize) << c.m_pcKey;
    }
    EXPECT_STREQ(map->GetEntryByKey("Named")->GetVariableName(), "var");
    const float* constant = static_cast<const float*>(map->GetEntryByKey("k")->GetData());
    EXPECT_FLOAT_EQ(constant[3], 4.0f);
    // The global colour is copied into the entry as four floats, 16 bytes, although it was written
    // with three numbers.
    const float* colour = static_cast<const float*>(map->GetEntryByKey("G")->GetData());
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    // No REQUIREMENTS block was written. The BONEMATRIX3 entry alone brings the requirements into
    // being and sets three registers for each bone matrix.
    NSBHardwareRequirements* requirements = implementation->FindRequirements();
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(requirements->m_uiBoneMatrixRegisters, 3u);
    EXPECT_EQ(requirements->m_uiBoneCalcMethod, 1u);
}

TEST_F(NSFSemanticsTest, OperatorEntriesCountTheirErrors) {
    struct OperatorCase {
        const char* m_pcEntries;
        const char* m_pcMessage;
        int m_iErrors;
    };
    // Written with TRANSPOSE last, so no token after the entry is read before it fails.
    const OperatorCase cases[] = {
        {"CM_Constant k 0 1 1.0 CM_Attribute A 1 4 0 CM_Operator r 2 4 k * A INVERSE TRANSPOSE",
         "(Invalid Operator Type)", 2},
        {"CM_Attribute A 1 4 0 CM_Operator r 2 4 A * Missing TRANSPOSE",
         "(CM_Operator operand not found\n)", 2},
        {"CM_Attribute A 1 4 0 CM_Attribute P 5 1 0 CM_Operator r 2 4 P / A TRANSPOSE",
         "(Invalid Operator - Result was invalid)", 2},
        {"CM_Attribute A 1 4 0 CM_Attribute P 5 1 0 CM_Operator r 2 4 A * P TRANSPOSE", nullptr, 0},
    };
    const std::string shaderLevel = "ATTRIBUTES { ATTRIB_TRANSFORM A ARTIST 1.,0.,0.,0., "
                                    "0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1.\n"
                                    "ATTRIB_POINT4 P ARTIST 1.,2.,3.,4. }";
    for (const OperatorCase& c : cases) {
        EXPECT_EQ(Parse(InImplementation(std::string("VS_CONSTANTMAP { ") + c.m_pcEntries + " }",
                                         shaderLevel)),
                  c.m_iErrors)
            << c.m_pcEntries << "\n"
            << Output();
        if (c.m_pcMessage) {
            EXPECT_NE(Output().find(c.m_pcMessage), std::string::npos) << Output();
            EXPECT_NE(Output().find("(Syntax Error: SetupOperatorEntry!)"), std::string::npos);
        } else {
            const NiD3DShaderConstantMapEntry* entry =
                Shader()->GetImplementationAt(0)->FindVertexConstantMap()->GetEntryByKey("r");
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetFlags(), 0x50000007u); // matrix4 * point4 gives a point4
            // This differs from the 0x11001000 of the constant map test in one digit, 2 for
            // TRANSPOSE against 1 for INVERSE; both multiply the first entry of the map by the
            // second.
            EXPECT_EQ(entry->GetExtra(), 0x12001000u);
        }
    }
}

// The texture is refused with one error, and the parser carries on: the bool behind it is still
// added, with type 1 and one byte of data.
TEST_F(NSFSemanticsTest, AGlobalEntryOfAKindWithoutAValueCountsAnError) {
    const std::string shaderLevel =
        "GLOBAL_ATTRIBUTES { ATTRIB_TEXTURE T ARTIST 1 ATTRIB_BOOL B ARTIST TRUE }";
    EXPECT_EQ(
        Parse(InImplementation("VS_CONSTANTMAP { CM_Global T 0 1 CM_Global B 1 1 }", shaderLevel)),
        1);
    EXPECT_NE(Output().find("(Syntax Error: AddGlobalAttributeToConstantMap!)"), std::string::npos);
    const NSBConstantMap* map = Shader()->GetImplementationAt(0)->FindVertexConstantMap();
    EXPECT_EQ(map->GetEntryByKey("T"), nullptr);
    ASSERT_NE(map->GetEntryByKey("B"), nullptr);
    EXPECT_EQ(map->GetEntryByKey("B")->GetFlags(), 0x40000001u);
    EXPECT_EQ(map->GetEntryByKey("B")->GetDataSize(), 1u);
}

TEST_F(NSFSemanticsTest, OperatorResultTypesFollowTheOperandTypes) {
    struct ResultCase {
        const char* m_pcExpression;
        std::uint32_t m_uiResult; // 0: refused
    };
    // Results are type numbers: 3 unsigned int, 4 float, 6 point3, 9 matrix4 and 10 colour.
    // Dividing two unsigned ints gives a float, while multiplying them keeps the type. A matrix
    // times a vector of its own size gives that vector, and unequal sizes such as P3 * P2 are
    // refused.
    const ResultCase cases[] = {
        {"U / U", 4},   {"U * U", 3},   {"F - U", 4},   {"U + U", 3},  {"C + C", 10},
        {"M3 * P3", 6}, {"P3 * M3", 6}, {"M4 * C", 10}, {"C / C", 10}, {"M3 + P3", 0},
        {"M4 / M4", 0}, {"P3 * P2", 0}, {"F * M4", 9},  {"C * P3", 0},
    };
    const std::string shaderLevel =
        "ATTRIBUTES { ATTRIB_UINT U ARTIST 1 ATTRIB_FLOAT F ARTIST 1.0\n"
        "ATTRIB_COLOR C ARTIST 1.,1.,1.,1. ATTRIB_POINT2 P2 ARTIST 1.,2.\n"
        "ATTRIB_POINT3 P3 ARTIST 1.,2.,3. ATTRIB_MATRIX3 M3 ARTIST 1.,0.,0.,0.,1.,0.,0.,0.,1.\n"
        "ATTRIB_TRANSFORM M4 ARTIST 1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1. }";
    // The registers follow one another without overlap: M3 takes 3 from register 5, M4 takes 4
    // from register 8, and the result starts at 12.
    const std::string operands =
        "CM_Attribute U 0 1 0 CM_Attribute F 1 1 0 CM_Attribute C 2 1 0 CM_Attribute P2 3 1 0 "
        "CM_Attribute P3 4 1 0 CM_Attribute M3 5 3 0 CM_Attribute M4 8 4 0 ";
    for (const ResultCase& c : cases) {
        const std::string text =
            InImplementation("VS_CONSTANTMAP { " + operands + "CM_Operator r 12 4 " +
                                 c.m_pcExpression + " TRANSPOSE }",
                             shaderLevel);
        EXPECT_EQ(Parse(text), c.m_uiResult ? 0 : 2) << c.m_pcExpression << "\n" << Output();
        const NiD3DShaderConstantMapEntry* entry =
            Shader()->GetImplementationAt(0)->FindVertexConstantMap()->GetEntryByKey("r");
        if (c.m_uiResult) {
            ASSERT_NE(entry, nullptr) << c.m_pcExpression;
            EXPECT_EQ(entry->GetFlags(), 0x50000000u + c.m_uiResult) << c.m_pcExpression;
        } else {
            // The map itself exists even when the operator is refused, because the operands before
            // it were added.
            EXPECT_EQ(entry, nullptr) << c.m_pcExpression;
            EXPECT_NE(Output().find("(Invalid Operator - Result was invalid)"), std::string::npos)
                << c.m_pcExpression;
        }
    }
}

// The block for XENON inside the DX9 block counts one error, but its entry is still added under
// its own platform. After both blocks close, C is an ordinary entry again.
TEST_F(NSFSemanticsTest, PlatformBlocksAddPlatformEntriesAndReportEmbeddedBlocks) {
    EXPECT_EQ(Parse(InPass("PS_CONSTANTMAP {\n"
                           " { PLATFORM = DX9 CM_Defined A 0 0\n"
                           "   { PLATFORM = XENON CM_Defined B 1 0 } }\n"
                           " CM_Defined C 2 0 }")),
              1);
    EXPECT_NE(Output().find("(Syntax Error: Embedded ConstantMap Platform-block)"),
              std::string::npos);
    NSBConstantMap* map =
        Shader()->GetImplementationAt(0)->GetPass(0, false)->FindPixelConstantMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->GetPlatformSpecificEntry(0x2, "A"), nullptr);
    EXPECT_NE(map->GetPlatformSpecificEntry(0x8, "B"), nullptr);
    EXPECT_EQ(map->GetPlatformSpecificEntry(0x2, "B"), nullptr);
    EXPECT_NE(map->GetEntryByKey("C"), nullptr);
    // A platform entry cannot be found by its key alone; the lookup has to name the platform bit.
    EXPECT_EQ(map->GetEntryByKey("A"), nullptr);
}

} // namespace

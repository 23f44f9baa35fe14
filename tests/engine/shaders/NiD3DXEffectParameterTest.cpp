// Effect parameters: how the parser classifies them (semantics, annotations, object
// counters, arrays, textures, ranges) and which values they send each frame.
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectParser.h"
#include "platform/D3DXEffect.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/dds/DdsWriter.h"
#include "tests/support/TestVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Filled by a plain callback function that carries no fixture state, so the list has to live at
// namespace scope. It outlives each test, which is why the parse fixture empties it before it
// parses.
std::vector<std::string> g_kParameterTestErrors;

// A non-zero flag puts "recoverable: " in front of the message, so one string comparison checks
// both the severity and the text. A null message is stored as an empty string, because building a
// std::string from null is undefined.
std::uint32_t ParameterTestRecordError(const char* message, std::uint32_t, std::uint32_t flag) {
    g_kParameterTestErrors.emplace_back(std::string(flag ? "recoverable: " : "") +
                                        (message ? message : ""));
    return 0;
}

// Declaration order matters here. Light indexes and shader map indexes are handed out as the
// parameters are parsed from top to bottom, and the technique test asks for techniques 0 and 1 by
// position. A new light or texture without an explicit index, placed among the others, shifts the
// expected numbers below it.
constexpr const char* kParameterTestEffect = R"(
float4x4 Plain : WorldViewProjection;
float4x4 InverseSuffix : worldviewprojectioninverse;
row_major float4x4 InverseSuffixRows : worldviewprojectioninverse;
float4x4 WorldItColumns : WorldIT;
row_major float4x4 WorldItRows : WorldIT;
float3 FirstDiffuse : Diffuse < string Object = "PointLight"; >;
float3 SecondDiffuse : Diffuse < string Object = "pointlight"; >;
float4 Undimmed : Ambient < string Object = "DirectionalLight"; string Usage = "undimmed"; >;
float4 MaterialAmbient : Ambient;
float4 ModelPosition : Position < string Object = "SpotLight"; int ObjectIndex = 5; string Space = "Model"; >;
float4 WrongObject : Projection < string Object = "PointLight"; >;
float Skipped : StandardsGlobal;
float TooMany[21];
float Twenty[20];
float4 FlatRange < float4 Min = {1, 1, 1, 1}; float4 Max = {1, 1, 1, 1}; >;
float NegativeRange < float Min = -1; float Max = 0; > = 0.5;
float GoodRange < float UIMin = 0; float UIMax = 2; > = 0.5;
float4 Tint : ATTRIBUTE < string UIWidget = "color"; > = {1, 0.5, 0.25, 0.1};
float4 TINT : ATTRIBUTE;
float3 Hidden < string UIWidget = "None"; >;
float Scale : GLOBAL = 2;
texture Glow < string NTM = "glow"; >;
texture FirstShaderMap;
texture SecondShaderMap < string NTM = "shader"; >;
texture MissingFile < string name = "no/such/file.dds"; >;
texture Decal < string NTM = "decal"; int NTMIndex = 2; >;
texture Shadow < string Object = "ProjectedShadowMap"; >;
texture NamedMap < string NTM = "Paint"; int NTMIndex = 4; >;
texture Volume < string function = "MakeNoise"; string type = "volume"; >;
texture Unknown < string function = "MakeNoise"; string type = "sphere"; >;
technique Deprecated < string NBTMethod = "MAX"; int implementation = 3; bool UsesNiRenderState = true; > { }
technique Plain < string ShaderName = "Base"; string NBTMethod = "ati"; int BonesPerPartition = 20; > { }
)";

// Starts out invalid, so a name that was never parsed reads as a parameter without a description
// when the map creates its entry on lookup.
struct ParsedParameter {
    bool m_bValid = false;
    NiD3DXEffectParameterDesc m_kDesc;
};

// SetUp compiles the effect and parses every parameter once, in order, and keeps the outcomes by
// name. The tests then only look results up, so none of them depends on the order in which it
// asks.
class NiD3DXEffectParameterParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer library's shader factory keeps the global constants.
        NiDX9Renderer::StartupLibrary();
        // Installed before the parsing loop, since the message about "WrongObject" is raised
        // during SetUp and not in a test body.
        NiShaderFactory::SetErrorCallback(&ParameterTestRecordError);
        g_kParameterTestErrors.clear();
        ASSERT_EQ(D3DXCreateEffectCompiler(kParameterTestEffect,
                                           static_cast<std::uint32_t>(std::strlen(kParameterTestEffect)),
                                           &m_pkCompiler, nullptr),
                  D3D_OK);
        D3DXEFFECT_DESC desc{};
        ASSERT_EQ(m_pkCompiler->GetDesc(&desc), D3D_OK);
        // The counters belong to the parser class and not to a parser object, so they carry over
        // from whatever was parsed before. Without the reset "FirstDiffuse" would get index 0 only
        // in the first test to run.
        NiD3DXEffectParser::ResetObjectCounters();
        // Parameters are visited by index because that is declaration order, the order in which
        // the running indexes are expected: "FirstDiffuse" gets 0 and "SecondDiffuse" 1.
        for (std::uint32_t i = 0; i < desc.Parameters; ++i) {
            D3DXPARAMETER_DESC pd{};
            m_pkCompiler->GetParameterDesc(m_pkCompiler->GetParameter(nullptr, i), &pd);
            // The entry is created before the parse result is known, so refused parameters are in
            // the map too, with m_bValid false.
            ParsedParameter& parsed = m_kParsed[pd.Name];
            parsed.m_bValid = NiD3DXEffectParser::GetParameterDesc(m_pkCompiler, i, parsed.m_kDesc);
        }
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the compiler may still
        // be null here.
        if (m_pkCompiler) {
            m_pkCompiler->Release();
        }
        NiDX9Renderer::ShutdownLibrary();
    }

    // Uses EXPECT because ASSERT cannot return from a function that has a result. A wrong name
    // therefore marks the test as failed and still yields a usable, default description. The
    // reference stays good across later calls, as inserting into a std::map does not move its
    // elements.
    const NiD3DXEffectParameterDesc& Desc(const char* name) {
        EXPECT_TRUE(m_kParsed[name].m_bValid) << name;
        return m_kParsed[name].m_kDesc;
    }

    ID3DXEffectCompiler* m_pkCompiler = nullptr;
    std::map<std::string, ParsedParameter> m_kParsed;
};

// Looks the id up by name so that the expectations do not repeat the numbers of the mapping table.
// Both outputs start at zero to be defined even if the lookup writes nothing, and the suffix is
// dropped.
std::uint32_t PredefinedId(const char* name) {
    std::uint32_t id = 0;
    std::uint32_t suffix = 0;
    LookUpPredefinedMapping(name, id, suffix);
    return id;
}

// Covers letter case, the transpose choice and the annotations that turn a semantic into an object
// mapping. "Ambient" shows the last point: alone it maps to the predefined MaterialAmbient, while
// with a DirectionalLight object and the "undimmed" usage it becomes object mapping 2.
TEST_F(NiD3DXEffectParameterParseTest, SemanticsNormaliseToPredefinedAndObjectMappings) {
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiMapping;
    } kCases[] = {
        {"Plain", NID3DXEFFECTPARAM_PREDEFINED, PredefinedId("WorldViewProjection")},
        // Column-major (the default) flips the transpose.
        {"InverseSuffix", NID3DXEFFECTPARAM_PREDEFINED,
         PredefinedId("InvWorldViewProjectionTranspose")},
        {"InverseSuffixRows", NID3DXEFFECTPARAM_PREDEFINED, PredefinedId("InvWorldViewProjection")},
        {"WorldItColumns", NID3DXEFFECTPARAM_PREDEFINED, PredefinedId("InvWorld")},
        {"WorldItRows", NID3DXEFFECTPARAM_PREDEFINED, PredefinedId("InvWorldTranspose")},
        {"MaterialAmbient", NID3DXEFFECTPARAM_PREDEFINED, PredefinedId("MaterialAmbient")},
        {"FirstDiffuse", NID3DXEFFECTPARAM_OBJECT, 6},
        {"Undimmed", NID3DXEFFECTPARAM_OBJECT, 2},  // UndimmedAmbient
        {"ModelPosition", NID3DXEFFECTPARAM_OBJECT, 9}, // ModelPosition
    };
    for (const auto& c : kCases) {
        const NiD3DXEffectParameterDesc& d = Desc(c.m_pcName);
        EXPECT_EQ(d.m_uiKind, c.m_uiKind) << c.m_pcName;
        EXPECT_EQ(d.m_uiMappingId, c.m_uiMapping) << c.m_pcName;
    }
    // Lights without an explicit index count up per type; an explicit index is kept.
    EXPECT_EQ(Desc("FirstDiffuse").m_uiObjectIndex, 0u);
    // "PointLight" and "pointlight" share one counter, so object names are matched without regard
    // to letter case.
    EXPECT_EQ(Desc("SecondDiffuse").m_uiObjectIndex, 1u);
    // The directional light starts at 0 although two point lights were parsed before it, which
    // shows that the counters are separate.
    EXPECT_EQ(Desc("Undimmed").m_uiObjectIndex, 0u);
    EXPECT_EQ(Desc("ModelPosition").m_uiObjectIndex, 5u);
    EXPECT_EQ(Desc("ModelPosition").m_uiObjectType, NID3DXEFFECTOBJ_SPOTLIGHT);
}

// Three ways to be refused: a semantic that does not fit its object, the StandardsGlobal semantic,
// and an array of 21 elements.
TEST_F(NiD3DXEffectParameterParseTest, UnsupportedParametersGiveNoDescriptionAndSomeAreReported) {
    for (const char* name : {"WrongObject", "Skipped", "TooMany"}) {
        EXPECT_FALSE(m_kParsed[name].m_bValid) << name;
    }
    // Only "WrongObject" leaves a message; the other two are dropped silently. The check is fatal
    // because the next one reads element 0. Technique warnings cannot appear here, as SetUp parses
    // parameters only.
    ASSERT_EQ(g_kParameterTestErrors.size(), 1u);
    EXPECT_EQ(g_kParameterTestErrors[0],
              "NiD3DXEffectParser Error: Semantic specified for incompatible object type on "
              "\"WrongObject\" parameter\n");
    // Twenty elements are accepted where 21 were refused, which pins the limit from both sides.
    const NiD3DXEffectParameterDesc& twenty = Desc("Twenty");
    EXPECT_EQ(twenty.m_uiKind, NID3DXEFFECTPARAM_ARRAY);
    EXPECT_EQ(twenty.m_uiElements, 20u);
}

TEST_F(NiD3DXEffectParameterParseTest, TexturesTakeMapsObjectsFilesAndTheNextShaderMap) {
    // An index of -1 means that no map index was given, and object 0 that the texture is not tied
    // to an object. The rows for the shader maps depend on each other: unindexed ones take 0, 1
    // and 2 in declaration order, whether they name no map, name "shader" or fall back from a
    // file.
    const struct {
        const char* m_pcName;
        const char* m_pcMap;
        std::int32_t m_iIndex;
        std::uint32_t m_uiObject;
        std::uint32_t m_uiType;
    } kCases[] = {
        {"Glow", "glow", -1, 0, NID3DXEFFECTTEX_2D},
        {"FirstShaderMap", "shader", 0, 0, NID3DXEFFECTTEX_2D},
        {"SecondShaderMap", "shader", 1, 0, NID3DXEFFECTTEX_2D},
        // The file does not exist: the texture becomes the next shader map.
        {"MissingFile", "shader", 2, 0, NID3DXEFFECTTEX_2D},
        {"Decal", "decal", 2, 0, NID3DXEFFECTTEX_2D},
        {"Shadow", "", -1, NID3DXEFFECTOBJ_PROJECTEDSHADOWMAP, NID3DXEFFECTTEX_2D},
        {"Volume", "", -1, 0, NID3DXEFFECTTEX_VOLUME},
        {"Unknown", "", -1, 0, NID3DXEFFECTTEX_UNKNOWN},
    };
    for (const auto& c : kCases) {
        const NiD3DXEffectParameterDesc& d = Desc(c.m_pcName);
        EXPECT_EQ(d.m_uiKind, NID3DXEFFECTPARAM_TEXTURE) << c.m_pcName;
        EXPECT_EQ(d.m_kMapName, c.m_pcMap) << c.m_pcName;
        EXPECT_EQ(d.m_iMapIndex, c.m_iIndex) << c.m_pcName;
        EXPECT_EQ(d.m_uiObjectType, c.m_uiObject) << c.m_pcName;
        EXPECT_EQ(d.m_uiTextureType, c.m_uiType) << c.m_pcName;
    }
    // The name from the annotation must be gone after the fallback, or the description would ask
    // for a file and a shader map at once.
    EXPECT_TRUE(Desc("MissingFile").m_kFileName.empty());

    // Map codes and the attributes textures publish.
    const struct {
        const char* m_pcName;
        // The upper bits tell the kind of map and the low ones carry its index: "Decal" with
        // NTMIndex 2 gives 0x01000002. The unfamiliar name "Paint" lands in the same group as
        // "shader", so index 4 gives 0x02000004.
        std::uint32_t m_uiCode;
        // True just for the two maps of the 0x02000000 group; the glow, decal and shadow textures
        // publish nothing.
        bool m_bAttribute;
    } kCodes[] = {{"Glow", 0x00600000, false},
                  {"Decal", 0x01000002, false},
                  {"FirstShaderMap", 0x02000000, true},
                  {"NamedMap", 0x02000004, true},
                  {"Shadow", 0, false}};
    for (const auto& c : kCodes) {
        // A fresh list for each case, so its size counts what this one parameter added.
        NiD3DXEffectAttributeList attributes;
        NiD3DXEffectParameter parameter;
        ASSERT_TRUE(parameter.Initialize(Desc(c.m_pcName), attributes)) << c.m_pcName;
        EXPECT_EQ(parameter.GetTextureMap(), c.m_uiCode) << c.m_pcName;
        EXPECT_EQ(attributes.size(), c.m_bAttribute ? 1u : 0u) << c.m_pcName;
    }
}

TEST_F(NiD3DXEffectParameterParseTest, AttributesGlobalsAndRanges) {
    NiD3DXEffectAttributeList attributes;
    // Keeps all the parameters alive together until the explicit clear below. The global "Scale"
    // exists only as long as its parameter does.
    std::vector<std::unique_ptr<NiD3DXEffectParameter>> parameters;
    // "Tint" has to come before "TINT": the first one is listed, so its colour type and default
    // value are the ones checked later.
    for (const char* name : {"FlatRange", "NegativeRange", "GoodRange", "Tint", "TINT", "Hidden",
                             "Scale", "Twenty"}) {
        parameters.push_back(std::make_unique<NiD3DXEffectParameter>());
        ASSERT_TRUE(parameters.back()->Initialize(Desc(name), attributes)) << name;
    }
    // "TINT" repeats "Tint" (letter case ignored) and is not listed twice; the global is
    // not an attribute.
    ASSERT_EQ(attributes.size(), 6u);
    // The six entries are the eight names without "TINT" and "Scale". Indexing by name keeps the
    // checks free of the list's order.
    std::map<std::string, NiShaderAttributeDesc*> byName;
    for (const auto& attribute : attributes) {
        byName[attribute->GetName()] = attribute;
    }
    // Both ends of this range are 1 in all four components, so it has no width. The next one runs
    // from -1 to 0. Neither counts as a range, while 0 to 2 does.
    EXPECT_FALSE(byName["FlatRange"]->IsRanged());
    EXPECT_FALSE(byName["NegativeRange"]->IsRanged());
    EXPECT_TRUE(byName["GoodRange"]->IsRanged());
    // The "color" widget makes a float4 a colour attribute. Its default is read back through
    // alpha, the component that a three-part colour would lose.
    EXPECT_EQ(byName["Tint"]->GetType(), NiShaderAttributeDesc::ATTRIB_TYPE_COLOR);
    NiColorA tint;
    ASSERT_TRUE(byName["Tint"]->GetValue_Color(tint));
    EXPECT_FLOAT_EQ(tint.a, 0.1f);
    // The "None" widget hides the attribute but does not remove it: it is still listed, with the
    // type that follows from float3.
    EXPECT_TRUE(byName["Hidden"]->IsHidden());
    EXPECT_EQ(byName["Hidden"]->GetType(), NiShaderAttributeDesc::ATTRIB_TYPE_POINT3);
    EXPECT_EQ(byName["Twenty"]->GetType(), NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY);

    std::uint32_t size = 0;
    const void* data = nullptr;
    // The effect's own default of 2 must have become the value of the global, stored as one 4-byte
    // float.
    ASSERT_TRUE(GetGlobalShaderConstant("Scale", size, data));
    EXPECT_EQ(size, 4u);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(data), 2.0f);
    // Everything read through the data pointer is read before this point, since destroying the
    // parameters removes the global.
    parameters.clear();
    // The parameter held the global; it goes with it.
    EXPECT_FALSE(GetGlobalShaderConstant("Scale", size, data));
}

TEST_F(NiD3DXEffectParameterParseTest, TechniqueAnnotationsAndTheDeprecatedNbtWarning) {
    NiD3DXEffectTechniqueDesc deprecated;
    ASSERT_TRUE(NiD3DXEffectParser::GetTechniqueDesc(m_pkCompiler, 0, deprecated));
    EXPECT_EQ(deprecated.m_kTechniqueName, "Deprecated");
    // Without a ShaderName annotation the flag stays false, which tells an absent name from one
    // that was given.
    EXPECT_FALSE(deprecated.m_bHasShaderName);
    EXPECT_EQ(deprecated.m_uiImplementation, 3u);
    EXPECT_EQ(deprecated.m_uiNBTMethod, 0x1000u);
    EXPECT_TRUE(deprecated.m_bUsesNiRenderState);
    ASSERT_FALSE(g_kParameterTestErrors.empty());
    // Looks at the last message because SetUp has already left the "WrongObject" error in the
    // list. The prefix shows that the warning came with a non-zero flag.
    EXPECT_EQ(g_kParameterTestErrors.back(),
              "recoverable: NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
              "\"NBTMethod\" annotation specified on \"Deprecated\" technique");

    NiD3DXEffectTechniqueDesc plain;
    ASSERT_TRUE(NiD3DXEffectParser::GetTechniqueDesc(m_pkCompiler, 1, plain));
    EXPECT_EQ(plain.m_kShaderName, "Base");
    // The annotation says "ati" in lower case and is still recognised.
    EXPECT_EQ(plain.m_uiNBTMethod, 0x3000u);
    EXPECT_EQ(plain.m_uiBonesPerPartition, 20u);
    // The effect has two techniques, so index 2 is the first one past the end and must be refused.
    EXPECT_FALSE(NiD3DXEffectParser::GetTechniqueDesc(m_pkCompiler, 2, plain));
}

// ---- values per frame ----------------------------------------------------------------------

constexpr const char* kValueTestEffect = R"(
float4x3 Bones[20] : BoneMatrix3;
float3 Tint3 : ATTRIBUTE;
float4 Tint4 : ATTRIBUTE;
float3x3 Turn : GLOBAL;
float4x3 Place : GLOBAL;
float Time : time = 7;
float4 Wave : time_sin_cos_tan = {9, 9, 9, 9};
float4 Sine : TaylorSin;
float4 Cosine : TaylorCos;
float Count : ATTRIBUTE = 3;
)";

// Runs the whole path of a value: parse a parameter, initialise it, link it to a live effect, send
// it with the draw inputs and read the effect back. Tests change m_kInputs or the shape's extra
// data between sends to steer what is sent.
class NiD3DXEffectParameterValueTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(), nullptr);
        ASSERT_EQ(D3DXCreateEffect(m_spRenderer->GetD3DDevice(), kValueTestEffect,
                                   static_cast<std::uint32_t>(std::strlen(kValueTestEffect)),
                                   &m_pkEffect, nullptr),
                  D3D_OK);
        NiD3DXEffectParser::ResetObjectCounters();
        D3DXEFFECT_DESC desc{};
        m_pkEffect->GetDesc(&desc);
        for (std::uint32_t i = 0; i < desc.Parameters; ++i) {
            NiD3DXEffectParameterDesc d;
            // Every parameter of this effect is meant to parse, so a refusal stops the set-up at
            // once with the parameter's index.
            ASSERT_TRUE(NiD3DXEffectParser::GetParameterDesc(m_pkEffect, i, d)) << i;
            auto parameter = std::make_unique<NiD3DXEffectParameter>();
            ASSERT_TRUE(parameter->Initialize(d, m_kAttributes));
            parameter->LinkToEffect(m_pkEffect);
            m_kParameters[d.m_kName] = std::move(parameter);
        }
        // The smallest usable geometry, three vertices and one triangle. The tests need it as a
        // holder of extra data, not for drawing.
        m_spShape = new NiTriShape(new NiTriShapeData(
            3, new NiPoint3[3], nullptr, nullptr, nullptr, 0, 0, 1, new std::uint16_t[3]{0, 1, 2}));
        m_kInputs.m_pkRenderer = m_spRenderer;
        m_kInputs.m_pkGeometry = m_spShape;
        // Points at a fixture member, so the transform stays valid for every send in the test.
        m_kInputs.m_pkWorld = &m_kWorld;
        NiShaderFactory::SetErrorCallback(&ParameterTestRecordError);
    }
    void TearDown() override {
        // Parameters go first, while the effect they were linked to still exists, and the base
        // fixture with the renderer goes last.
        m_kParameters.clear();
        m_kAttributes.clear();
        m_spShape = nullptr;
        if (m_pkEffect) {
            m_pkEffect->Release();
        }
        // The bone scratch is shared by the class and not freed with any one parameter, so it
        // needs its own release before the renderer is torn down.
        NiD3DXEffectParameter::ReleaseBoneScratch();
        NullRendererTest::TearDown();
    }

    // Uses at(), which throws on a misspelled name, where the index operator would add a null
    // pointer and then call through it.
    std::uint32_t Send(const char* name) {
        return m_kParameters.at(name)->SetParameter(m_pkEffect, m_kInputs);
    }
    // Reads the value out of the effect itself, so a test sees what arrived and not just what was
    // computed. The count is in floats, not elements: twenty float4x3 bones need 240.
    std::vector<float> Read(const char* name, std::uint32_t count) {
        std::vector<float> values(count);
        m_pkEffect->GetFloatArray(m_pkEffect->GetParameterByName(nullptr, name), values.data(),
                                  count);
        return values;
    }

    ID3DXEffect* m_pkEffect = nullptr;
    NiD3DXEffectAttributeList m_kAttributes;
    std::map<std::string, std::unique_ptr<NiD3DXEffectParameter>> m_kParameters;
    NiPointer<NiTriShape> m_spShape;
    NiTransform m_kWorld;
    NiD3DXEffectDrawInputs m_kInputs;
};

TEST_F(NiD3DXEffectParameterValueTest, TwentyBonesGoAsThreeRowMatricesCompletedWithTheLastRow) {
    EXPECT_EQ(m_kParameters.at("Bones")->GetPredefinedElementCount(), 20u);
    std::vector<NiSkinData::BoneData> boneData(20);
    // The bone nodes are all null, so the matrices can only come from the renderer's block filled
    // below.
    std::vector<NiAVObject*> bones(20, nullptr);
    NiPointer<NiSkinInstance> skin =
        new NiSkinInstance(new NiSkinData(NiTransform(), std::move(boneData)), nullptr, bones);
    // The renderer's bone block of this frame: 3 rows of 4 per bone, bone b's rows
    // (b, b, b, 100 + b) ... in reversed partition order.
    std::vector<float> block(20 * 12 + 16, 0.0f);
    for (std::uint32_t b = 0; b < 20; ++b) {
        for (std::uint32_t r = 0; r < 3; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                // Bone 5, row 1 starts at 5 * 12 + 1 * 4 = 64 and holds (6, 6, 6, 105). Adding the
                // row number makes rows and columns differ, so a missing transpose would show.
                block[b * 12 + r * 4 + c] = c == 3 ? 100.0f + b : static_cast<float>(b + r);
            }
        }
    }
    NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    state.m_pvBoneMatrices = block.data();
    state.m_uiBoneMatrixCount = 20;
    state.m_uiMatrixLayout = 3;
    NiSkinPartition::Partition partition;
    partition.m_usBones = 20;
    partition.m_pusBones.reset(new std::uint16_t[20]);
    for (std::uint16_t b = 0; b < 20; ++b) {
        // The reversed order makes element 0 use bone 19. Sending the block straight through,
        // without the partition's bone list, would put bone 0 there and fail.
        partition.m_pusBones[b] = static_cast<std::uint16_t>(19 - b);
    }
    m_kInputs.m_pkSkin = skin;
    m_kInputs.m_pkPartition = &partition;
    EXPECT_EQ(Send("Bones"), NI_D3DXEFFECT_OK);
    // The block is a local vector that is destroyed before the skin, so the skin must not keep a
    // pointer to it.
    state.m_pvBoneMatrices = nullptr;

    // Each float4x3 element is the transposed bone: column 3 of the rows (the translation)
    // becomes row 3, and the completed (0, 0, 0, 1) row is the dropped fourth column.
    const std::vector<float> values = Read("Bones", 20 * 12);
    for (std::uint32_t e = 0; e < 20; ++e) {
        // For element 0 the bone is 19, so the expected values are 19 and 20 in the first row and
        // 119 for the translation.
        const std::uint32_t bone = 19 - e;
        const float* m = values.data() + e * 12;
        EXPECT_FLOAT_EQ(m[0], static_cast<float>(bone)) << e;      // row 0 of rotation
        EXPECT_FLOAT_EQ(m[1], static_cast<float>(bone + 1)) << e;  // row 1, column 0
        EXPECT_FLOAT_EQ(m[9], 100.0f + bone) << e;                 // translation x
        EXPECT_FLOAT_EQ(m[11], 100.0f + bone) << e;                // translation z
    }
}

TEST_F(NiD3DXEffectParameterValueTest, ColourExtraDataFillsThreeAndFourComponents) {
    m_spShape->AddExtraData("Tint3", new NiColorExtraData(NiColorA(1.0f, 0.5f, 0.25f, 0.1f)));
    m_spShape->AddExtraData("Tint4", new NiColorExtraData(NiColorA(1.0f, 0.5f, 0.25f, 0.1f)));
    EXPECT_EQ(Send("Tint3"), NI_D3DXEFFECT_OK);
    EXPECT_EQ(Send("Tint4"), NI_D3DXEFFECT_OK);
    float v[4] = {};
    m_pkEffect->GetVector(m_pkEffect->GetParameterByName(nullptr, "Tint4"), v);
    EXPECT_FLOAT_EQ(v[3], 0.1f);
    EXPECT_EQ(Read("Tint3", 3), (std::vector<float>{1.0f, 0.5f, 0.25f}));
    // Extra data of another class sends nothing; no extra data at all neither.
    m_spShape->AddExtraData("Count", new NiIntegerExtraData(4));
    // An integer 4 is attached where a float is expected. It is not converted, and the effect
    // keeps its default of 3.
    EXPECT_EQ(Send("Count"), NI_D3DXEFFECT_NO_VALUE);
    EXPECT_EQ(Read("Count", 1)[0], 3.0f);
    // This parameter was sent successfully before, so the result also shows that the old extra
    // data is not remembered.
    m_spShape->RemoveExtraData("Tint3");
    EXPECT_EQ(Send("Tint3"), NI_D3DXEFFECT_NO_VALUE);
}

TEST_F(NiD3DXEffectParameterValueTest, SmallerGlobalMatricesAreReadInTheirOwnShape) {
    // A float3x3 global takes 48 bytes, twelve floats, although it has nine values. They lie
    // packed at the front, and the last three floats are padding.
    const float turn[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    ASSERT_TRUE(SetGlobalShaderConstant("Turn", 48, turn));
    EXPECT_EQ(Send("Turn"), NI_D3DXEFFECT_OK);
    EXPECT_EQ(Read("Turn", 9), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A 4 x 3 registers a whole 4 x 4; the parameter keeps its own rows and columns.
    const float place[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(SetGlobalShaderConstant("Place", 64, place));
    EXPECT_EQ(Send("Place"), NI_D3DXEFFECT_OK);
    // Unlike the 3 x 3 above, this matrix is read with four floats to a row: 1, 2, 3, then 5, 6,
    // 7, so 4, 8, 12 and 16 drop out.
    EXPECT_EQ(Read("Place", 12), (std::vector<float>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));
    // Without a geometry a global has no value to send.
    m_kInputs.m_pkGeometry = nullptr;
    EXPECT_EQ(Send("Turn"), NI_D3DXEFFECT_NO_VALUE);
}

// A missing time is answered with REFUSED, a different result from the NO_VALUE of a missing
// attribute. The effect's defaults of 7 and 9 must survive it.
TEST_F(NiD3DXEffectParameterValueTest, TimeNeedsItsExtraDataAndTaylorBlocksAreExact) {
    EXPECT_EQ(Send("Time"), NI_D3DXEFFECT_REFUSED);
    EXPECT_EQ(Send("Wave"), NI_D3DXEFFECT_REFUSED);
    EXPECT_EQ(Read("Time", 1)[0], 7.0f);
    EXPECT_EQ(Read("Wave", 4), (std::vector<float>{9, 9, 9, 9}));
    m_spShape->AddExtraData("NDL_UpdateTime", new NiFloatExtraData(0.5f));
    EXPECT_EQ(Send("Time"), NI_D3DXEFFECT_OK);
    EXPECT_EQ(Send("Wave"), NI_D3DXEFFECT_OK);
    EXPECT_EQ(Read("Time", 1)[0], 0.5f);
    const std::vector<float> wave = Read("Wave", 4);
    // The components follow the order in the semantic's name, so index 1 is the sine and index 3
    // the tangent of 0.5.
    EXPECT_FLOAT_EQ(wave[1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(wave[3], std::tan(0.5f));

    // Given as bit patterns and compared with memcmp over 16 bytes, four floats, because a
    // comparison with a tolerance would accept a coefficient that is off in its last bit.
    const std::uint32_t kSin[4] = {0x3F800000, 0xBE257EB5, 0x3C088865, 0xB9500C47};
    const std::uint32_t kCos[4] = {0xBF000000, 0xBD2AAAAA, 0xBAB60B61, 0x37D00D01};
    EXPECT_EQ(Send("Sine"), NI_D3DXEFFECT_OK);
    EXPECT_EQ(Send("Cosine"), NI_D3DXEFFECT_OK);
    const std::vector<float> sine = Read("Sine", 4);
    const std::vector<float> cosine = Read("Cosine", 4);
    EXPECT_EQ(std::memcmp(sine.data(), kSin, 16), 0);
    EXPECT_EQ(std::memcmp(cosine.data(), kCos, 16), 0);
}

// Textures named by a file: a 2D parameter makes a 2D texture (of a cube-map file too), a
// cube parameter a cube map, a volume parameter a volume of a volume file; a volume of
// another file and an unknown type make none, every frame.
class NiD3DXEffectFileTextureTest : public NullRendererTest {};

TEST_F(NiD3DXEffectFileTextureTest, FileTexturesAreMadeOfTheirOwnKind) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // The files have to be in place before the parameters are parsed, since a texture whose file
    // cannot be found is turned into a shader map instead.
    TestDataRoot root("fx_file_textures");
    for (const char* name : {"dxt3_cube.dds", "dxt1_chain.dds"}) {
        std::ifstream in(std::filesystem::path(TestVariable("CLIENT_FUZZ_CORPUS")) / "dds_reader" /
                             name,
                         std::ios::binary);
        root.WriteBytes(std::string("tex/") + name,
                        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    // Eight texels of four bytes make the 32 bytes of this 2 x 2 x 2 volume.
    root.WriteBytes("tex/fog.dds", WriteDdsVolume32(2, 2, 2, std::vector<std::uint8_t>(32, 9)));
    constexpr const char* kFileTextureEffect = R"(
texture Sky < string name = "tex/dxt3_cube.dds"; string type = "cube"; >;
texture Flat < string name = "tex/dxt1_chain.dds"; >;
texture CubeAsFlat < string name = "tex/dxt3_cube.dds"; >;
texture Volume < string name = "tex/fog.dds"; string type = "volume"; >;
texture CubeAsVolume < string name = "tex/dxt3_cube.dds"; string type = "volume"; >;
texture Odd < string name = "tex/dxt1_chain.dds"; string type = "sphere"; >;
)";
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3DXCreateEffect(m_spRenderer->GetD3DDevice(), kFileTextureEffect,
                               static_cast<std::uint32_t>(std::strlen(kFileTextureEffect)), &effect,
                               nullptr),
              D3D_OK);
    NiD3DXEffectParser::ResetObjectCounters();
    NiD3DXEffectAttributeList attributes;
    NiPointer<NiTriShape> shape = new NiTriShape(new NiTriShapeData(
        3, new NiPoint3[3], nullptr, nullptr, nullptr, 0, 0, 1, new std::uint16_t[3]{0, 1, 2}));
    NiTransform world;
    NiD3DXEffectDrawInputs inputs;
    inputs.m_pkRenderer = m_spRenderer;
    inputs.m_pkGeometry = shape;
    inputs.m_pkWorld = &world;
    // Rows stand in the order of the effect's declarations, because the loop uses one index for
    // both the table and the parameter.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiResult;
        // Compared only when a texture was made, so the two NO_VALUE rows never use it.
        D3DRESOURCETYPE m_eType;
    } kCases[] = {{"Sky", NI_D3DXEFFECT_OK, D3DRTYPE_CUBETEXTURE},
                  {"Flat", NI_D3DXEFFECT_OK, D3DRTYPE_TEXTURE},
                  {"CubeAsFlat", NI_D3DXEFFECT_OK, D3DRTYPE_TEXTURE},
                  {"Volume", NI_D3DXEFFECT_OK, D3DRTYPE_VOLUMETEXTURE},
                  {"CubeAsVolume", NI_D3DXEFFECT_NO_VALUE, D3DRTYPE_TEXTURE},
                  {"Odd", NI_D3DXEFFECT_NO_VALUE, D3DRTYPE_TEXTURE}};
    for (std::uint32_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        NiD3DXEffectParameterDesc desc;
        ASSERT_TRUE(NiD3DXEffectParser::GetParameterDesc(effect, i, desc)) << c.m_pcName;
        // Lives for one turn of the loop, so each parameter is gone before the effect is released
        // at the end.
        NiD3DXEffectParameter parameter;
        ASSERT_TRUE(parameter.Initialize(desc, attributes)) << c.m_pcName;
        parameter.LinkToEffect(effect);
        // The second pass checks that the answer is stable: a loaded texture is sent again, and a
        // file of the wrong kind still gives no value.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(parameter.SetParameter(effect, inputs), c.m_uiResult) << c.m_pcName;
        }
        EXPECT_EQ(parameter.HasFileTexture(), c.m_uiResult == NI_D3DXEFFECT_OK) << c.m_pcName;
        IDirect3DBaseTexture9* texture = nullptr;
        // GetTexture adds a reference to what it returns, which the Release below gives back. The
        // pointer starts as null so that a texture that was never set can be told apart.
        effect->GetTexture(effect->GetParameterByName(nullptr, c.m_pcName), &texture);
        EXPECT_EQ(texture != nullptr, c.m_uiResult == NI_D3DXEFFECT_OK) << c.m_pcName;
        if (texture) {
            EXPECT_EQ(texture->GetType(), c.m_eType) << c.m_pcName;
            texture->Release();
        }
    }
    effect->Release();
}

} // namespace

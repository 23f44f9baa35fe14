// The renderable shader made from a binary shader: which implementation a device gets,
// and what the shader does to the geometry it is attached to and on every draw.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NiBinaryShader.h"
#include "platform/D3D9States.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Implementations by index: 0 needs pixel shader 3.0, 1 pixel shader 2.0, 2 vertex
// shader 3.0 but runs in software vertex processing when it must. Each pass names a
// pixel program after its implementation.
NSBShaderPtr MakeChoiceShader() {
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Choice");
    NSBPackingDef* packing = shader->GetPackingDef("Pack", true);
    packing->AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    struct Need {
        const char* m_pcName;
        std::uint32_t m_uiPS;
        std::uint32_t m_uiVS;
        bool m_bSoftware;
    };
    // A version of 0 asks nothing of that shader stage, so the first two entries depend on the
    // pixel version alone and the third on the vertex version alone.
    const Need needs[] = {{"ps30", 0xFFFF0300, 0, false},
                          {"ps20", 0xFFFF0200, 0, false},
                          {"vs30sw", 0, 0xFFFE0300, true}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        NSBImplementation* implementation = shader->GetImplementation(needs[i].m_pcName, true, i);
        implementation->SetPackingDef("Pack");
        NSBHardwareRequirements& requirements = *implementation->GetRequirements();
        requirements.m_uiPSVersion = needs[i].m_uiPS;
        requirements.m_uiVSVersion = needs[i].m_uiVS;
        requirements.m_bSoftwareVPAcceptable = needs[i].m_bSoftware;
        // Called after the fields are filled in, so that the shader-wide requirements take in the
        // finished values.
        shader->AddRequirements(requirements);
        NSBPass* pass = implementation->GetPass(0, true);
        // The program name serves as the marker by which a test can tell which implementation was
        // picked.
        pass->SetPixelShaderProgramFile((std::string(needs[i].m_pcName) + ".psh").c_str());
        if (i == 2) {
            pass->SetVertexShaderProgramFile("vs30sw.vsh");
        }
    }
    // The result is dropped. Both shaders built by hand in these tests make this call once their
    // implementations are complete and before GetD3DShader.
    shader->GetShaderDesc();
    return shader;
}

// One request and the answer it should get: the implementation index asked for, the pixel program
// of the pass that results, and whether that pass runs its vertex program in software.
struct BinaryShaderChoice {
    std::uint32_t m_uiRequested;
    const char* m_pcProgram;
    bool m_bSoftware;
};

class NiBinaryShaderTest : public NullRendererTest {
protected:
    // The device's adapters are read once per test: one profile per test.
    void ExpectChoices(const char* profile, std::initializer_list<BinaryShaderChoice> choices) {
        UseProfile(profile);
        ASSERT_NE(CreateWindowed(), nullptr) << profile;
        for (const BinaryShaderChoice& c : choices) {
            SCOPED_TRACE(std::string(profile) + " " + std::to_string(c.m_uiRequested));
            // A new source is built for each request, so no answer can depend on an earlier one.
            NSBShaderPtr source = MakeChoiceShader();
            NiBinaryShaderPtr shader = source->GetD3DShader(m_spRenderer, c.m_uiRequested);
            ASSERT_NE(shader, nullptr);
            EXPECT_STREQ(shader->GetName(), "Choice");
            EXPECT_EQ(shader->GetImplementation(), c.m_uiRequested);
            ASSERT_EQ(shader->GetPassCount(), 1u);
            NiD3DPass* pass = shader->GetPass(0);
            EXPECT_STREQ(pass->GetPixelShaderProgramFileName(), c.m_pcProgram);
            EXPECT_EQ(pass->GetSoftwareVertexProcessing(), c.m_bSoftware);
            EXPECT_NE(shader->GetShaderDecl(), nullptr);
        }
    }
};

// Such a device can run more than one implementation, and the best is then the one with the lowest
// index. Asking for 1 must still give 1, even though 0 would run too.
TEST_F(NiBinaryShaderTest, AModernDeviceGetsTheFirstImplementationOrTheOneAskedFor) {
    ExpectChoices("modern", {{NSBShader::BEST_IMPLEMENTATION, "ps30.psh", false},
                             {1, "ps20.psh", false}});
}

// Requests 0 and 7 fall back for different reasons: implementation 0 exists but needs more than
// the device has, while 7 is past the three that exist.
TEST_F(NiBinaryShaderTest, AnImplementationTheDeviceCannotRunFallsBackToTheBestOne) {
    // Pixel shader 3.0 is too much: the best one answers, under the asked index.
    ExpectChoices("mixed-VP", {{NSBShader::BEST_IMPLEMENTATION, "ps20.psh", false},
                               {0, "ps20.psh", false},
                               {7, "ps20.psh", false}});
}

// Both pixel shader implementations are ruled out here. The third asks for no pixel version and
// accepts software vertex processing, so it is taken and its pass is switched to software.
TEST_F(NiBinaryShaderTest, WithoutHardwareProgramsTheSoftwareFallBackIsTaken) {
    ExpectChoices("minimal", {{NSBShader::BEST_IMPLEMENTATION, "vs30sw.psh", true}});
}

// Each call makes a new texture, so the tests can tell textures apart by pointer; what the image
// holds does not matter.
NiSourceTexturePtr MakeBinaryShaderTexture() {
    NiPixelDataPtr image = new NiPixelData(2, 2, NiPixelFormat::RGBA32, 1, 1);
    NiTexture::FormatPrefs prefs;
    return NiSourceTexture::CreateFromPixelData(image, prefs);
}

// The raw pointer goes straight into a smart pointer at the call. The effect type decides that the
// light is found among the projected lights.
NiTextureEffect* MakeBinaryShaderLight(NiTexture* texture) {
    auto* effect = new NiTextureEffect;
    effect->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
    effect->SetEffectTexture(texture);
    return effect;
}

TEST_F(NiBinaryShaderTest, StagesTakeTheirTexturesFromTheObjectOnEveryDraw) {
    NiBinaryShaderPtr shader = new NiBinaryShader;
    NiSourceTexturePtr base = MakeBinaryShaderTexture();
    NiSourceTexturePtr own = MakeBinaryShaderTexture();
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(base, 2, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP));

    NiD3DTextureStage stage;
    stage.SetStage(1);
    stage.SetObjTextureFlags(0x00200000);
    shader->SetupObjectTexture(stage, texturing, nullptr);
    EXPECT_EQ(stage.GetTexture(), base);
    std::uint32_t value = 0;
    bool save = false;
    // The flags 0x00200000 pick the base map but not its coordinates, so the map's set 2 must
    // leave no coordinate index on the stage.
    EXPECT_FALSE(stage.GetTextureStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, value, save));

    // With its coordinates: the map's set replaces the low word, generation bits stay.
    stage.SetObjTextureFlags(0x10200000);
    // Stored with the save flag on, which has to survive when the low word is replaced.
    stage.GetTextureStageGroup()->SetStageState(D3DTSS_TEXCOORDINDEX, 0x00030000, true);
    shader->SetupObjectTexture(stage, texturing, nullptr);
    ASSERT_TRUE(stage.GetTextureStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, value, save));
    EXPECT_EQ(value, 0x00030002u);
    EXPECT_TRUE(save);

    // The second projected light; with only one the stage keeps its texture.
    NiSourceTexturePtr first = MakeBinaryShaderTexture();
    NiSourceTexturePtr second = MakeBinaryShaderTexture();
    NiDynamicEffectState effects;
    NiPointer<NiTextureEffect> light0 = MakeBinaryShaderLight(first);
    effects.AddEffect(light0);
    stage.SetObjTextureFlags(0);
    // The low byte counts from 0, so 0x0701 means the second light. The object flags are cleared
    // first, so that the texture has to come from the effect.
    stage.SetDynamicEffectTextureFlags(0x0701);
    stage.SetTexture(own);
    shader->SetupObjectTexture(stage, texturing, &effects);
    EXPECT_EQ(stage.GetTexture(), own);
    NiPointer<NiTextureEffect> light1 = MakeBinaryShaderLight(second);
    effects.AddEffect(light1);
    // The expected light is read by walking the list, so the test does not depend on whether a new
    // effect is put at the head or the tail.
    NiDynamicEffectState::Iterator position = effects.GetProjLightHeadPos();
    effects.GetNextProjLight(position);
    NiTextureEffect* expected = effects.GetNextProjLight(position);
    shader->SetupObjectTexture(stage, texturing, &effects);
    EXPECT_EQ(stage.GetTexture(), expected->GetEffectTexture());
}

// A draw hands the pass's stages their textures and keeps no reference of its own: once
// the shader goes, its stages go and with them the last drawn texture.
TEST_F(NiBinaryShaderTest, ADrawKeepsNoStageAndSoNoTextureAlive) {
    NiSourceTexturePtr base = MakeBinaryShaderTexture();
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(base, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    NiPropertyStatePtr properties = new NiPropertyState;
    properties->SetProperty(texturing);

    NiBinaryShaderPtr shader = new NiBinaryShader;
    NiD3DPassPtr pass = new NiD3DPass;
    NiD3DTextureStagePtr stage = new NiD3DTextureStage;
    stage->SetObjTextureFlags(0x00200000);
    pass->SetStage(0, stage);
    shader->SetPassCount(1);
    shader->SetPass(0, pass);
    // Both counts are taken once the pass holds the stage and the map holds the texture, but
    // before a draw. Whatever is added later therefore comes from drawing.
    const std::int32_t held = stage->GetRefCount();
    const std::uint32_t before = base->GetRefCount();
    // Three draws tell one lasting reference from one that is added on every draw, which would
    // leave the texture at three above the start.
    for (int draw = 0; draw < 3; ++draw) {
        shader->UpdatePipeline(nullptr, nullptr, nullptr, properties, nullptr, NiTransform(),
                               NiBound());
    }
    EXPECT_EQ(stage->GetTexture(), base);
    EXPECT_EQ(stage->GetRefCount(), held);
    EXPECT_EQ(base->GetRefCount(), before + 1) << "the stage's one reference";

    // The local pointers to the pass and the stage keep both alive as well, so all three have to
    // go before the stage gives up its texture.
    shader = nullptr;
    pass = nullptr;
    stage = nullptr;
    EXPECT_EQ(base->GetRefCount(), before);
}

TEST_F(NiBinaryShaderTest, UseMapValueSamplersAreResolvedAgainForEveryGeometry) {
    UseProfile("modern");
    ASSERT_NE(CreateWindowed(), nullptr);
    NiBinaryShaderPtr shader = new NiBinaryShader;
    NiD3DTextureStage stage;
    stage.SetObjTextureFlags(0x00200000);
    // The value 0x7FFFFFFF is a placeholder; the last two arguments turn on the save flag and the
    // use of the map's value.
    stage.GetTextureStageGroup()->SetSamplerState(NiD3DTextureStageGroup::SAMP_MAGFILTER,
                                                  0x7FFFFFFF, true, true);
    struct Case {
        std::uint32_t m_uiFilter;
        std::uint32_t m_uiExpected;
    };
    // The one stage is used for all cases, so from the second on it starts with a resolved filter
    // instead of the placeholder. Linear has to turn to point and back, which works only if the
    // use-map flag stays set after each resolve.
    const Case cases[] = {{NiTexturingProperty::FILTER_BILERP, D3DTEXF_LINEAR},
                          {NiTexturingProperty::FILTER_NEAREST, D3DTEXF_POINT},
                          {NiTexturingProperty::FILTER_TRILERP, D3DTEXF_LINEAR}};
    for (const Case& c : cases) {
        NiTexturingPropertyPtr texturing = new NiTexturingProperty;
        texturing->SetBaseMap(new NiTexturingProperty::Map(MakeBinaryShaderTexture(), 0,
                                                           NiTexturingProperty::WRAP_S_WRAP_T,
                                                           c.m_uiFilter));
        shader->SetupObjectTexture(stage, texturing, nullptr);
        std::uint32_t value = 0;
        bool save = false;
        bool useMap = false;
        ASSERT_TRUE(stage.GetTextureStageGroup()->GetSamplerState(
            NiD3DTextureStageGroup::SAMP_MAGFILTER, value, save, useMap));
        EXPECT_EQ(value, c.m_uiExpected) << c.m_uiFilter;
        EXPECT_TRUE(save);
        EXPECT_TRUE(useMap);
    }
}

// Makes a single triangle without normals, colours or texture coordinates. It has no properties
// either, so a test decides which alpha property the shader will find.
NiTriShape* MakeBinaryShaderTriangle() {
    auto* positions = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    auto* list = new std::uint16_t[3]{0, 1, 2};
    return new NiTriShape(3, positions, nullptr, nullptr, nullptr, 0, 0, 1, list);
}

TEST_F(NiBinaryShaderTest, GeometryGetsAnAlphaPropertyAndAClockWhenTheShaderNeedsThem) {
    UseProfile("modern");
    ASSERT_NE(CreateWindowed(), nullptr);
    NSBShaderPtr source = new NSBShader;
    source->SetName("Blend");
    NSBImplementation* implementation = source->GetImplementation("Only", true, 0);
    implementation->GetRenderStateGroup()->SetState(13, 1, false); // alpha blending on
    implementation->GetVertexConstantMap()->SetProgramType(NSBConstantMap::PROGRAM_VERTEX);
    implementation->GetVertexConstantMap()->AddEntry("time", 0x20000000, 0, 4, 1, nullptr, 0, 0,
                                                     nullptr); // a defined mapping
    implementation->GetPass(0, true);
    source->GetShaderDesc();
    NiBinaryShaderPtr shader = source->GetD3DShader(m_spRenderer, NSBShader::BEST_IMPLEMENTATION);
    ASSERT_NE(shader, nullptr);

    // The first shape has no alpha property, so it gets one with blending on and testing off. The
    // "time" mapping adds a controller, and selective update is on afterwards.
    NiPointer<NiTriShape> bare = MakeBinaryShaderTriangle();
    ASSERT_TRUE(shader->SetupGeometry(bare));
    auto* alpha = static_cast<NiAlphaProperty*>(bare->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->GetAlphaBlending());
    EXPECT_FALSE(alpha->GetAlphaTesting());
    EXPECT_TRUE(bare->GetSelectiveUpdate());
    bool clock = false;
    // The whole list is searched, so the clock need not be the first controller.
    for (NiTimeController* controller = bare->GetControllers(); controller;
         controller = controller->GetNext()) {
        clock = clock || dynamic_cast<NiD3DTimeSyncController*>(controller) != nullptr;
    }
    EXPECT_TRUE(clock);

    // An alpha property that already tests is the object's own choice: it stays in place, and
    // blending is not turned on in it.
    NiPointer<NiTriShape> testing = MakeBinaryShaderTriangle();
    NiAlphaPropertyPtr own = new NiAlphaProperty;
    own->SetAlphaTesting(true);
    testing->AddProperty(own);
    ASSERT_TRUE(shader->SetupGeometry(testing));
    EXPECT_EQ(testing->GetProperty(NiProperty::ALPHA), own);
    EXPECT_FALSE(own->GetAlphaBlending());

    // A property with both blending and testing off counts as none and is replaced. Holding it in
    // a smart pointer keeps its address in use, so the new property cannot land there and make the
    // comparison fail.
    NiPointer<NiTriShape> plain = MakeBinaryShaderTriangle();
    NiAlphaPropertyPtr off = new NiAlphaProperty;
    plain->AddProperty(off);
    ASSERT_TRUE(shader->SetupGeometry(plain));
    EXPECT_NE(plain->GetProperty(NiProperty::ALPHA), off);
    EXPECT_TRUE(static_cast<NiAlphaProperty*>(plain->GetProperty(NiProperty::ALPHA))
                    ->GetAlphaBlending());
}

} // namespace

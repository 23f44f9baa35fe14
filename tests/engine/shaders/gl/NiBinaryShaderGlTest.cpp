// The golden image of a square drawn by a binary shader on the OpenGL device (llvmpipe):
// the shader's one pass runs our own vertex program, which places the square with the
// world-view-projection mapping and colours it from a constant of the vertex map, and
// our own pixel program, which passes the colour on. The square lands exactly where
// its corners project.

#include "engine/core/NiShaderFactory.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "engine/shaders/NiBinaryShader.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/support/TestDataRoot.h"

namespace {

constexpr const char* kBinaryShaderGlVertexProgram = R"(; c0-c3 world x view x projection, transposed; c4 the colour
vs_1_1
dcl_position v0
m4x4 oPos, v0, c0
mov oD0, c4
)";

constexpr const char* kBinaryShaderGlPixelProgram = R"(ps_1_1
mov r0, v0
)";

class BinaryShaderGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_spSquare = nullptr;
        m_spShader = nullptr;
    }

    // The square [-0.5, 0.2] x [-0.3, 0.4], both windings, so no cull mode hides it.
    void MakeSquare() {
        auto* positions = new NiPoint3[4]{NiPoint3(-0.5f, -0.3f, 0.0f), NiPoint3(0.2f, -0.3f, 0.0f),
                                          NiPoint3(0.2f, 0.4f, 0.0f), NiPoint3(-0.5f, 0.4f, 0.0f)};
        auto* triangles = new std::uint16_t[12]{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        m_spSquare = new NiTriShape(
            new NiTriShapeData(4, positions, nullptr, nullptr, nullptr, 0, 0, 4, triangles));
        m_spSquare->Update(0.0f);
    }

    // One implementation of one pass running the two programs.
    static NSBShaderPtr MakeFlatShader() {
        NSBShaderPtr shader = new NSBShader;
        shader->SetName("Flat");
        shader->GetPackingDef("Position", true)
            ->AddPackingEntry(0, 0, 0, 2, 0, NSBStateVocabulary::USAGE_FROM_INPUT, 0);
        NSBImplementation* implementation = shader->GetImplementation("Programs", true, 0);
        implementation->SetPackingDef("Position");
        implementation->GetRequirements()->m_uiVSVersion = 0xFFFE0101;
        implementation->GetRequirements()->m_uiPSVersion = 0xFFFF0101;
        shader->AddRequirements(*implementation->GetRequirements());
        NSBPass* pass = implementation->GetPass(0, true);
        pass->SetVertexShaderProgramFile("Flat.vsh");
        pass->SetPixelShaderProgramFile("Flat.psh");
        NSBConstantMap* map = pass->GetVertexConstantMap();
        map->SetProgramType(NSBConstantMap::PROGRAM_VERTEX);
        map->AddEntry("WorldViewProjTranspose",
                      NiD3DShaderConstantMapEntry::SCM_DEFINED << NiD3DShaderConstantMapEntry::KIND_SHIFT,
                      0, 0, 4, nullptr, 0, 0, nullptr);
        const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
        map->AddEntry("Colour",
                      (NiD3DShaderConstantMapEntry::SCM_CONSTANT
                       << NiD3DShaderConstantMapEntry::KIND_SHIFT) |
                          NiD3DShaderConstantMapEntry::ATTRIB_POINT4,
                      0, 4, 1, nullptr, 16, 4, orange);
        shader->GetShaderDesc();
        return shader;
    }

    TestDataRoot m_kRoot{"nsb_gl"};
    NiPointer<NiTriShape> m_spSquare;
    NiBinaryShaderPtr m_spShader;
};

TEST_F(BinaryShaderGlTest, ASquareDrawnWithOurOwnProgramsDrawsItsGoldenImage) {
    m_kRoot.WriteText("Flat.vsh", kBinaryShaderGlVertexProgram);
    m_kRoot.WriteText("Flat.psh", kBinaryShaderGlPixelProgram);
    NSBShaderPtr source = MakeFlatShader();
    m_spShader = source->GetD3DShader(m_spRenderer, NSBShader::BEST_IMPLEMENTATION);
    ASSERT_NE(m_spShader, nullptr);
    ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
    ASSERT_NE(m_spShader->GetPass(0)->GetVertexShader(), nullptr);
    ASSERT_NE(m_spShader->GetPass(0)->GetPixelShader(), nullptr);

    MakeSquare();
    ASSERT_TRUE(NiShaderFactory::ApplyShader(m_spSquare, m_spShader));
    ASSERT_TRUE(m_spRenderer->RenderShape(m_spSquare, m_spProperties, nullptr));
    Paint(-0.5f, -0.3f, 0.2f, 0.4f, 0xFFFF8000u);
    EXPECT_EQ(CountWrong(), 0u);
}

} // namespace

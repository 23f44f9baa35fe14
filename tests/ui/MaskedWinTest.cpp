// Masked windows: the size from the geometry, the picture and mask maps, the texture
// matrix extra data, and the mask shaders' pass.

#include "ui/MaskedWin.h"

#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "tests/ui/IconTestSupport.h"
#include "platform/D3D9States.h"
#include "ui/MaskShader.h"

#include <gtest/gtest.h>

namespace {

// Builds picture quads for the masked windows on top of the icon tests' fixture. The mask shaders
// are shared instances reached through GetInstance, so they are released after each test, before
// the base fixture is torn down.
class MaskedWinTest : public IconTest {
protected:
    void TearDown() override {
        ReleaseMaskShaders();
        IconTest::TearDown();
    }
    // A picture quad whose corners run from (x0, y0) to (x1, y1), with a base and a dark
    // map.
    static NiPointer<NiTriShape> MakePicture(float x0, float y0, float x1, float y1) {
        // MakeLayoutShape is given a corner with a width and a height, so the far corner is turned
        // into differences first.
        NiPointer<NiTriShape> spShape =
            MakeLayoutShape("Portrait", {{x0, y0, x1 - x0, y1 - y0}});
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(MakeRgbaTexture(8, 8));
        // The dark map carries the mask. It has to exist from the start, because the tests read
        // its texture without checking the map for null.
        pkTexturing->SetDarkMap(new NiTexturingProperty::Map(MakeRgbaTexture(8, 8), 1));
        spShape->AddProperty(pkTexturing);
        return spShape;
    }
};

TEST_F(MaskedWinTest, TheSizeIsTheRoundedVertexExtent) {
    struct Case {
        float x0, y0, x1, y1;
        std::int32_t w, h;
    };
    // The expected sizes fit rounding each edge, halves upwards, before subtracting. In the second
    // case x runs from 0.5 to 10.4, which gives 10 - 1 = 9, while rounding the extent of 9.9 would
    // give 10; y runs from 0.5 to 10.6, which gives 11 - 1 = 10.
    for (const Case& c : {Case{-0.4f, 0.0f, 63.6f, 32.0f, 64, 32}, Case{0.5f, 0.5f, 10.4f, 10.6f, 9, 10}}) {
        MaskedWin* pkWin = MaskedWin::New(5, 6, MakePicture(c.x0, c.y0, c.x1, c.y1), nullptr);
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->GetWidth(), c.w);
        EXPECT_EQ(pkWin->GetHeight(), c.h);
        // The window takes the picture in as its own child and puts the blending mask shader on
        // it.
        EXPECT_EQ(pkWin->GetGeometry()->GetParent(), pkWin);
        EXPECT_EQ(pkWin->GetGeometry()->GetShader(), MaskShader::GetInstance());
    }
    // NewOnNode differs in the shader it chooses: the one that draws with alpha blending off.
    MaskedWin* pkPlain = MaskedWin::NewOnNode(0, 0, MakePicture(0, 0, 16, 16), nullptr);
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->GetGeometry()->GetShader(), MaskShader_NoAlphaBlend::GetInstance());
    // Without a picture there is nothing to take a size from, and no window is made.
    EXPECT_EQ(MaskedWin::New(0, 0, nullptr, nullptr), nullptr);
}

TEST_F(MaskedWinTest, TexturesAndTheMatrixGoToTheGeometry) {
    MaskedWin* pkWin = MaskedWin::New(0, 0, MakePicture(0, 0, 64, 64), nullptr);
    ASSERT_NE(pkWin, nullptr);
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(
        pkWin->GetGeometry()->GetProperty(NiProperty::TEXTURING));
    NiSourceTexturePtr spPortrait = MakeRgbaTexture(16, 16);
    pkWin->SetTexture(spPortrait);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), spPortrait);
    EXPECT_EQ(pkWin->GetTexture(), spPortrait);
    // The same texture again leaves the property alone.
    pkTexturing->SetBaseTexture(nullptr);
    pkWin->SetTexture(spPortrait);
    // The base map was cleared directly on the property, so its staying null shows that SetTexture
    // compares with the texture the window remembers, not with what the property holds.
    EXPECT_EQ(pkTexturing->GetBaseTexture(), nullptr);
    NiSourceTexturePtr spMask = MakeRgbaTexture(8, 8);
    pkWin->SetMaskTexture(spMask);
    EXPECT_EQ(pkTexturing->GetDarkMap()->GetTexture(), spMask);

    std::array<float, 4> kMatrix{};
    // A geometry that was never given a matrix reports false, which lets the shader tell "none"
    // from a matrix of zeros.
    EXPECT_FALSE(MaskShader::ReadTexMatrix(pkWin->GetGeometry(), kMatrix));
    pkWin->SetTexMatrix(0.25f, 0.25f, 0.5f, 0.5f);
    // The second call must overwrite the first one's extra data; adding another would make the
    // count below 2. Its four values all differ, so a swapped order would show as well.
    pkWin->SetTexMatrix(0.25f, 0.125f, 0.5f, 0.75f);
    ASSERT_TRUE(MaskShader::ReadTexMatrix(pkWin->GetGeometry(), kMatrix));
    EXPECT_EQ(kMatrix, (std::array<float, 4>{0.25f, 0.125f, 0.5f, 0.75f}));
    EXPECT_EQ(pkWin->GetGeometry()->GetExtraDataCount(), 1u) << "one \"*texmat\"";
}

TEST_F(MaskedWinTest, TheShaderPassSamplesThePictureThroughTheMatrix) {
    MaskShader* pkShader = MaskShader::GetInstance();
    EXPECT_STREQ(pkShader->GetName(), "ZIVerazezu");
    EXPECT_STREQ(MaskShader_NoAlphaBlend::GetInstance()->GetName(), "ZIVerazezu22");
    std::uint32_t uiValue = 0;
    // Starts as true so that the false expected below can only come from the call.
    bool bSave = true;
    ASSERT_TRUE(pkShader->GetRenderStateGroup()->GetRenderState(D3DRS_ALPHABLENDENABLE, uiValue,
                                                                 bSave));
    EXPECT_EQ(uiValue, 1u);
    EXPECT_FALSE(bSave);
    ASSERT_TRUE(MaskShader_NoAlphaBlend::GetInstance()->GetRenderStateGroup()->GetRenderState(
        D3DRS_ALPHABLENDENABLE, uiValue, bSave));
    EXPECT_EQ(uiValue, 0u);

    NiPointer<NiTriShape> spPicture = MakePicture(0, 0, 64, 64);
    MaskedWin* pkWin = MaskedWin::New(0, 0, spPicture, nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetTexMatrix(0.25f, 0.25f, 0.5f, 0.5f);
    // The shader gets its textures from a property state, so the test fills one with the picture's
    // texturing property by hand.
    NiPropertyStatePtr spState = new NiPropertyState;
    spState->SetProperty(spPicture->GetProperty(NiProperty::TEXTURING));
    const NiTransform kWorld;
    const NiBound kBound;
    EXPECT_EQ(pkShader->UpdatePipeline(spPicture, nullptr, nullptr, spState, nullptr, kWorld,
                                       kBound),
              0u);
    ASSERT_EQ(pkShader->GetPassCount(), 1u);
    // Both textures are drawn in a single pass: stage 0 samples the picture and stage 1 the mask.
    NiD3DTextureStage* pkPicture = pkShader->GetPass(0)->GetStage(0);
    NiD3DTextureStage* pkMask = pkShader->GetPass(0)->GetStage(1);
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(
        spPicture->GetProperty(NiProperty::TEXTURING));
    EXPECT_EQ(pkPicture->GetTexture(), pkTexturing->GetBaseTexture());
    EXPECT_EQ(pkMask->GetTexture(), pkTexturing->GetDarkMap()->GetTexture());
    const D3DMATRIX& kMatrix = pkPicture->GetTextureTransformation();
    // The last two values of the matrix become the scale and the first two the offset. A
    // coordinate u is sampled at u * 0.5 + 0.25, so 0 to 1 maps to 0.25 to 0.75, the middle half
    // of the picture.
    EXPECT_FLOAT_EQ(kMatrix._11, 0.5f);
    EXPECT_FLOAT_EQ(kMatrix._22, 0.5f);
    EXPECT_FLOAT_EQ(kMatrix._31, 0.25f);
    EXPECT_FLOAT_EQ(kMatrix._32, 0.25f);
    EXPECT_TRUE(pkPicture->GetUseTextureTransform());
    // Without the extra data the matrix is the identity.
    spPicture->RemoveExtraData("*texmat");
    // The stage pointer from the first update is read again, so this update must replace the old
    // 0.5 and 0.25 in that same stage.
    pkShader->UpdatePipeline(spPicture, nullptr, nullptr, spState, nullptr, kWorld, kBound);
    EXPECT_FLOAT_EQ(pkPicture->GetTextureTransformation()._11, 1.0f);
    EXPECT_FLOAT_EQ(pkPicture->GetTextureTransformation()._31, 0.0f);
}

} // namespace

// The flip book: which texture a frame number shows, the step keys older files get, and
// a file whose flip controller has no target.

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Most cases set a constant value on a controller, update it and compare the texture pointer found
// in the property's map with the expected one. The other two work on streams: a hand-built body in
// an older layout, whose timing fields have to come back as step keys, and a save and load in
// which a second object shows whether the first one consumed its links exactly.
class NiFlipControllerTest : public AnimationTest {};

// The base map has to exist before an update, since the controller leaves a missing map alone. It
// starts with a null texture, so a later null means nothing was written to it. The four textures
// are distinct objects, so a frame number can be checked by comparing pointers.
struct FlipFixture {
    FlipFixture() {
        property->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
        for (int i = 0; i < 4; ++i) {
            textures.push_back(new NiSourceTexture);
            controller->AddTexture(textures.back());
        }
        controller->SetTarget(property);
        OpenKeyRange(controller);
    }
    // The texture the base map shows after an update to `value` at a new time.
    NiTexture* Show(float value) {
        controller->SetInterpolator(new NiFloatInterpolator(value));
        // The time moves on by 0.1 per call, so no two updates share a time and none can pass for
        // a repeat.
        controller->Update(m_fTime += 0.1f);
        return property->GetBaseMap()->GetTexture();
    }

    NiTexturingPropertyPtr property = new NiTexturingProperty;
    NiFlipControllerPtr controller = new NiFlipController;
    std::vector<NiTexturePtr> textures;
    float m_fTime = 0.0f;
};

TEST_F(NiFlipControllerTest, TheFrameIsTheValueNudgedUpAndTruncatedWithinTheTextures) {
    const struct {
        float m_fValue;
        unsigned int m_uiFrame;
    } cases[] = {
        {2.995f, 3}, {2.98f, 2}, {7.5f, 3}, {-1.5f, 3}, {-0.5f, 0}, {0.0f, 0}, {1.0f, 1},
    };
    // The first two values bracket the nudge: 2.995 reaches 3 but 2.98 does not. Truncation goes
    // toward zero, so -0.5 shows frame 0, where rounding down would leave the range. Both 7.5 and
    // -1.5 fall outside the four textures and end at the last one.
    FlipFixture f;
    for (const auto& c : cases) {
        EXPECT_EQ(f.Show(c.m_fValue), f.textures[c.m_uiFrame]) << c.m_fValue;
        // Starts at -1, which no case expects, so an output left unwritten fails. The controller
        // reports the frame it chose and not the raw value: 2.995 reads back as 3.
        float frame = -1.0f;
        f.controller->GetTargetFloatValue(frame);
        EXPECT_EQ(frame, static_cast<float>(c.m_uiFrame)) << c.m_fValue;
    }
}

TEST_F(NiFlipControllerTest, ShaderMapsCountFrom1024AndMissingMapsAreLeftAlone) {
    FlipFixture f;
    f.property->SetShaderMap(1, new NiTexturingProperty::ShaderMap);
    f.controller->SetAffectedMap(NiFlipController::SHADER_MAP_BASE + 1);
    EXPECT_STREQ(f.controller->GetControllerID(), "1025");
    f.Show(2.0f);
    EXPECT_EQ(f.property->GetShaderMap(1)->GetTexture(), f.textures[2]);
    // Still the null texture from the fixture, so the shader map was written instead of the base
    // map, not as well as it.
    EXPECT_EQ(f.property->GetBaseMap()->GetTexture(), nullptr);

    f.controller->SetAffectedMap(NiTexturingProperty::GLOW_INDEX); // an empty slot
    EXPECT_STREQ(f.controller->GetControllerID(), "4");
    f.Show(1.0f);
    // Frame 1 had no map to go to. The shader map keeps frame 2 from the earlier call, which shows
    // that the former map is no longer written.
    EXPECT_EQ(f.property->GetShaderMap(1)->GetTexture(), f.textures[2]);

    // Blended sequences pick one frame rather than averaging frame numbers.
    NiBlendInterpolatorPtr blend = f.controller->CreateBlendInterpolator(0, true, false, 0.0f, 2);
    // Averaging frames 0 and 2 would show texture 1, which neither sequence asked for.
    ASSERT_TRUE(NiDynamicCast<NiBlendFloatInterpolator>(blend.Get()));
    EXPECT_TRUE(blend->GetOnlyUseHighestWeight());
}

TEST_F(NiFlipControllerTest, AnOlderFileGetsStepKeysFromItsFrameTiming) {
    const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
    NifBytes body = SingleInterpControllerBody(version, 0x0C);
    // Here 0.5 is the time per frame and 3 the texture count, followed by that many links. Null
    // links still count as textures.
    body.U32(0).F32(0.0f).F32(0.5f).U32(3).Link(NiStream::NULL_LINKID)
        .Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    NiObjectPtr loaded = LoadObjects(version, {{"NiFlipController", body.Bytes()}});
    auto* flip = NiDynamicCast<NiFlipController>(loaded.Get());
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetTextureCount(), 3u);
    EXPECT_EQ(flip->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(flip->GetEndKeyTime(), 1.5f);
    auto* interpolator = NiDynamicCast<NiFloatInterpolator>(flip->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    ASSERT_NE(interpolator->GetFloatData(), nullptr);
    unsigned int count = 0;
    NiKeyType type = NOINTERPKEY;
    unsigned char size = 0;
    NiAnimKey* keys = interpolator->GetKeys(count, type, size);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(type, STEPKEY);
    // Frame i starts at i * 0.5. The fourth key repeats frame 2 at 3 * 0.5 = 1.5, so the last
    // frame also gets its full half second.
    const float expected[][2] = {{0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 2}};
    for (unsigned int i = 0; i < count; ++i) {
        const auto* key = static_cast<const NiFloatKey*>(NiAnimKey::GetKeyAt(keys, i, size));
        EXPECT_EQ(key->GetTime(), expected[i][0]) << i;
        EXPECT_EQ(key->GetValue(), expected[i][1]) << i;
    }
    float value = -1.0f;
    // A step key holds until the next one, so 0.75 still shows frame 1. Linear keys would give 1.5
    // here.
    EXPECT_TRUE(interpolator->UpdateFloat(0.75f, nullptr, value));
    EXPECT_EQ(value, 1.0f);
}

TEST_F(NiFlipControllerTest, WithoutATargetItStillTakesItsTextureLinks) {
    // The alpha controller after it links to its own interpolator only when the flip
    // controller took exactly its texture links.
    NiFlipControllerPtr flip = new NiFlipController;
    flip->AddTexture(nullptr);
    flip->AddTexture(nullptr);
    flip->SetAffectedMap(1);
    NiAlphaControllerPtr alpha = new NiAlphaController;
    alpha->SetInterpolator(new NiFloatInterpolator(0.25f));
    // The order matters: the flip controller is written first, so a miscount of its two null links
    // would shift what the alpha controller reads.
    const std::vector<std::uint8_t> bytes = Save({flip, alpha});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())))
        << loader.GetLastErrorMessage();
    ASSERT_EQ(loader.GetObjectCount(), 2u);
    auto* loadedFlip = NiDynamicCast<NiFlipController>(loader.GetObjectAt(0));
    auto* loadedAlpha = NiDynamicCast<NiAlphaController>(loader.GetObjectAt(1));
    ASSERT_NE(loadedFlip, nullptr);
    ASSERT_NE(loadedAlpha, nullptr);
    EXPECT_EQ(loadedFlip->GetTextureCount(), 2u);
    EXPECT_EQ(loadedFlip->GetAffectedMap(), 1u);
    EXPECT_EQ(loadedFlip->GetTarget(), nullptr);
    auto* pose = NiDynamicCast<NiFloatInterpolator>(loadedAlpha->GetInterpolator());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->GetPoseValue(), 0.25f);
    EXPECT_TRUE(loadedFlip->EqualsObject(flip));
}

} // namespace

// The fade-object manager: the sine curve over one second, its start values, refusing an
// object that is already fading and removing one finished entry per frame.

#include "world/FadeObjectMgr.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The node starts without properties, so Add has to create both the material that carries the
// alpha and the alpha property that turns blending on. A fade-in starts at alpha 0 at once, before
// any update.
TEST(FadeObjectMgr, FadesInAlongASineAndGivesTheObjectWhatItLacks) {
    FadeObjectMgr kMgr;
    NiNodePtr spObject = new NiNode;
    kMgr.Add(spObject, true);
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(spObject->GetProperty(NiProperty::MATERIAL));
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(spObject->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkMaterial, nullptr);
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetFlags(), 237);
    EXPECT_EQ(pkMaterial->GetAlpha(), 0.0f);

    const std::uint32_t uiRevision = pkMaterial->GetRevisionID();
    kMgr.Update(0.25f);
    // A quarter of a second is 22.5 degrees of the quarter wave, so the alpha is about 0.383 and
    // not the 0.25 of a straight line.
    EXPECT_NEAR(pkMaterial->GetAlpha(), std::sin(0.25f * std::numbers::pi_v<float> / 2), 1e-6f);
    EXPECT_GT(pkMaterial->GetRevisionID(), uiRevision);
    kMgr.Update(0.5f);
    kMgr.Update(0.5f);
    // 1.25 seconds have run by now, and the alpha is held at exactly 1. The entry stays until the
    // next update meets it as finished.
    EXPECT_EQ(pkMaterial->GetAlpha(), 1.0f);
    EXPECT_EQ(kMgr.GetCount(), 1u) << "finished only when met again";
    kMgr.Update(0.1f);
    EXPECT_EQ(kMgr.GetCount(), 0u);
}

TEST(FadeObjectMgr, FadesOutTheObjectsOwnMaterialAndKeepsItAtZero) {
    FadeObjectMgr kMgr;
    NiNodePtr spObject = new NiNode;
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spObject->AddProperty(spMaterial);
    spObject->AddProperty(spAlpha);
    kMgr.Add(spObject, false);
    EXPECT_EQ(spMaterial->GetAlpha(), 1.0f);
    EXPECT_TRUE(spAlpha->GetAlphaBlending());
    EXPECT_EQ(spObject->GetPropertyList().GetSize(), 2u);

    // The object is still fading out, so this request for the opposite direction is ignored and
    // the first fade goes on.
    kMgr.Add(spObject, true);
    EXPECT_EQ(kMgr.GetCount(), 1u) << "already fading";
    EXPECT_FALSE(kMgr.Find(spObject)->IsFadeIn());

    kMgr.Update(0.5f);
    // Halfway down the alpha is sin(45 degrees), about 0.707. A curve of one minus the sine would
    // give 0.293 here.
    EXPECT_NEAR(spMaterial->GetAlpha(), std::sin(0.5f * std::numbers::pi_v<float> / 2), 1e-6f);
    kMgr.Update(0.6f);
    EXPECT_EQ(spMaterial->GetAlpha(), 0.0f);
    // The fade changes only the alpha; the object is not culled at the end.
    EXPECT_FALSE(spObject->GetAppCulled());
}

TEST(FadeObjectMgr, RemovesOneFinishedEntryPerFrame) {
    FadeObjectMgr kMgr;
    NiNodePtr spFirst = new NiNode;
    NiNodePtr spSecond = new NiNode;
    NiNodePtr spThird = new NiNode;
    kMgr.Add(spFirst, true);
    kMgr.Add(spSecond, true);
    kMgr.Update(1.0f);
    // Added after the first two have run their full second, so its own time is still 0.
    kMgr.Add(spThird, true);
    kMgr.Update(0.1f);
    EXPECT_EQ(kMgr.GetCount(), 2u);
    EXPECT_EQ(kMgr.Find(spFirst), nullptr);
    auto* pkThirdMaterial =
        NiDynamicCast<NiMaterialProperty>(spThird->GetProperty(NiProperty::MATERIAL));
    EXPECT_EQ(pkThirdMaterial->GetAlpha(), 0.0f) << "the update stopped at the removal";
    // The second entry goes now, and again the update stops there, leaving the third for a later
    // frame.
    kMgr.Update(0.1f);
    EXPECT_EQ(kMgr.GetCount(), 1u);
    EXPECT_NE(kMgr.Find(spThird), nullptr);
}

} // namespace

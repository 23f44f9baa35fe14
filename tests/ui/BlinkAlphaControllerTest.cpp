#include "engine/core/NiMaterialProperty.h"
#include "ui/BlinkAlphaController.h"

#include <gtest/gtest.h>

namespace {

TEST(BlinkAlphaControllerTest, PulsesBetweenFaintAndOpaqueOnceStarted) {
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    NiAlphaControllerPtr spBlink = CreateBlinkAlphaController();
    spBlink->SetTarget(spMaterial);
    EXPECT_TRUE(spBlink->TargetIsRequiredType());
    EXPECT_EQ(spBlink->GetAnimType(), NiTimeController::APP_INIT);
    EXPECT_EQ(spBlink->GetBeginKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(spBlink->GetEndKeyTime(), 1.4f);

    // Inactive until started: the picture keeps its alpha.
    spBlink->Update(3.0f);
    EXPECT_EQ(spMaterial->GetAlpha(), 1.0f);

    // Its own time runs from the start: 0.2 at 0 s, 0.6 at 0.35 s, 1.0 at 0.7 s, and again
    // from the beginning after 1.4 s.
    spBlink->Start(10.0f);
    const struct {
        float m_fTime, m_fAlpha;
    } kCases[] = {{10.0f, 0.2f}, {10.35f, 0.6f}, {10.7f, 1.0f}, {11.05f, 0.6f}, {11.75f, 0.6f}};
    for (const auto& kCase : kCases) {
        spBlink->Update(kCase.m_fTime);
        EXPECT_NEAR(spMaterial->GetAlpha(), kCase.m_fAlpha, 1e-4f) << kCase.m_fTime;
    }
}

} // namespace

// The controller set of a node: what it collects, in which order, and how it starts them.

#include "world/WdEffect.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Its Update does nothing and any target is accepted, so what the test later reads back was
// written by the set under test, and one class can sit on a node, a property or an effect.
class KeyedController : public NiTimeController {
public:
    KeyedController(float fBegin, float fEnd) {
        SetBeginKeyTime(fBegin);
        SetEndKeyTime(fEnd);
    }
    void Update(float) override {}
    bool TargetIsRequiredType() const override { return true; }
};

class TestEffect : public NiDynamicEffect {
public:
    int GetEffectType() const override { return AMBIENT_LIGHT; }
};

TEST(WdEffect, CollectsTheWholeSubtreeDepthFirstAndStartsItAsOne) {
    NiNodePtr spRoot = new NiNode();
    NiNodePtr spChild = new NiNode();
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty();
    NiPointer<TestEffect> spLight = new TestEffect();
    spRoot->AttachChild(spChild);
    spRoot->AddProperty(spMaterial);
    spRoot->AttachEffect(spLight);

    NiPointer<KeyedController> spOwn = new KeyedController(0.5f, 1.0f);
    NiPointer<KeyedController> spOnProperty = new KeyedController(0.25f, 2.0f);
    NiPointer<KeyedController> spOnChild = new KeyedController(1.0f, 3.5f);
    // The end lies before the begin on purpose. The set takes the smallest begin (0.25, from the
    // property) and the largest end (3.5, from the child) independently, so the two come from
    // different controllers.
    NiPointer<KeyedController> spOnEffect = new KeyedController(2.0f, 0.75f);
    spOwn->SetTarget(spRoot);
    spOnProperty->SetTarget(spMaterial);
    spOnChild->SetTarget(spChild);
    spOnEffect->SetTarget(spLight);

    WdEffect kSet;
    kSet.Attach(spRoot);
    EXPECT_EQ(kSet.GetTarget(), spRoot);
    // The node's own controller comes first, then those of its properties, its children and its
    // effects, whatever the order of attaching above.
    const std::vector<NiTimeController*> kOrder = {spOwn, spOnProperty, spOnChild, spOnEffect};
    EXPECT_EQ(kSet.GetControllers(), kOrder);
    EXPECT_EQ(kSet.GetBeginTime(), 0.25f);
    EXPECT_EQ(kSet.GetEndTime(), 3.5f);
    for (NiTimeController* pkController : kOrder) {
        EXPECT_FALSE(pkController->GetActive());
        EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
    }

    // One call gives the four controllers the same start time, so their keys run against a common
    // clock.
    kSet.UpdateAll(7.0f);
    for (NiTimeController* pkController : kOrder) {
        EXPECT_TRUE(pkController->GetActive());
        EXPECT_EQ(pkController->GetStartTime(), 7.0f);
    }

    // Refilled, not added to.
    kSet.Attach(spChild);
    EXPECT_EQ(kSet.GetControllers(), std::vector<NiTimeController*>{spOnChild});
    NiNodePtr spBare = new NiNode();
    kSet.Attach(spBare);
    EXPECT_TRUE(kSet.GetControllers().empty());
    // An empty set keeps the starting values of the minimum and maximum search, so begin is
    // greater than end. Code that uses the range must check for an empty set first.
    EXPECT_EQ(kSet.GetBeginTime(), std::numeric_limits<float>::max());
    EXPECT_EQ(kSet.GetEndTime(), 0.0f);
    // There is no expectation after this: the test passes if a null target and an update of the
    // resulting set do not crash.
    kSet.Attach(nullptr);
    kSet.UpdateAll(1.0f);
}

} // namespace

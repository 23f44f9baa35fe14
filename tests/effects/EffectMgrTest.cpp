#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EffectMgrLiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        m_pkRoot = std::make_unique<TestDataRoot>("effect_mgr");
        ASSERT_TRUE(WriteEffectScene(*m_pkRoot, "Spark", "SparkMesh"));
        m_pkManager = std::make_unique<EffectMgr>();
        m_pkManager->Initialize();
    }
    void TearDown() override {
        m_pkManager.reset();
        m_pkRoot.reset();
        NiMainShutdown();
    }

    std::unique_ptr<TestDataRoot> m_pkRoot;
    std::unique_ptr<EffectMgr> m_pkManager;
};

} // namespace

// An effect bound to a node: a clone of the named scene under the node; hiding with the
// scene takes it off, showing puts it back; only live effects are touched.
TEST_F(EffectMgrLiveFixture, EffectsBoundToNodesShowHideAndGo) {
    NiNodePtr node = new NiNode;
    EffectPtr before = new Effect();
    Effect* effect = before;
    EXPECT_FALSE(m_pkManager->AttachEffectToNode(effect, "Missing", node, 0.0f, true));
    EXPECT_EQ(effect, nullptr);
    EXPECT_FALSE(m_pkManager->AttachEffectToNode(effect, "Spark", nullptr, 0.0f, true));

    m_pkManager->Update(2.5f);
    ASSERT_TRUE(m_pkManager->AttachEffectToNode(effect, "Spark", node, m_pkManager->GetTime(), true));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);
    EXPECT_EQ(effect->GetNode()->GetParent(), node);
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 2.5f);
    ASSERT_NE(effect->GetScene(), nullptr);
    EXPECT_NE(effect->GetScene(), m_pkManager->GetEffectNif("Spark"));
    EXPECT_STREQ(effect->GetScene()->GetName(), "Spark");

    m_pkManager->ShowEffect(effect, false, false);
    EXPECT_FALSE(effect->IsVisible());
    EXPECT_TRUE(effect->IsAttachedToScene());
    m_pkManager->ShowEffect(effect, false, true);
    EXPECT_FALSE(effect->IsAttachedToScene());
    m_pkManager->ShowEffect(effect, true, true);
    EXPECT_TRUE(effect->IsVisible());
    EXPECT_EQ(effect->GetNode()->GetParent(), node);

    EffectPtr stranger = new Effect();
    stranger->SetAttachNode(node);
    m_pkManager->ShowEffect(stranger, true, true);
    EXPECT_FALSE(stranger->IsAttachedToScene());
    m_pkManager->RemoveEffect(stranger);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);

    EffectPtr held = effect;
    m_pkManager->RemoveEffect(effect);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    EXPECT_FALSE(m_pkManager->IsLive(held));
    EXPECT_FALSE(held->IsAttachedToScene());
    // Removing it again, or showing it, is ignored.
    m_pkManager->RemoveEffect(held);
    m_pkManager->ShowEffect(held, true, true);
    EXPECT_FALSE(held->IsAttachedToScene());

    Effect* second = nullptr;
    ASSERT_TRUE(m_pkManager->AttachEffectToNode(second, "Spark", node, 0.0f, false));
    m_pkManager->ClearLists();
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    EXPECT_EQ(node->GetChildCount(), 0u);
}

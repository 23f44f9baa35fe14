// The floating number of 8/111 over an actor (the healing digits when its flag bit 0 is
// set, the plain ones otherwise) and the result banner of 8/119; short bodies are dropped.

#include "effects/TextEffMgr.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/game/SightTestSupport.h"
#include "tools/combattext/CombatTextWriter.h"

namespace {

class GameMessageCombatTextTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        NiGeometryInit();
        const TestDataRoot& root = m_pkTables->Root();
        root.WriteBytes("ResEffect/Number.nif", combattext::BuildNumberNif());
        root.WriteBytes("ResCtrl/NormalHitCtrl.nif", combattext::BuildHitCtrlNif(false));
        root.WriteBytes("ResCtrl/CriticalHitCtrl.nif", combattext::BuildHitCtrlNif(true));
        ASSERT_TRUE(m_kTexts.Init());
    }
    void TearDown() override {
        m_kTexts.Shutdown();
        NiGeometryShutdown();
        GameSightTest::TearDown();
    }
    // The set of each live text's first digit: 1 plain, 5 healing.
    std::vector<int> Sets() const {
        std::vector<int> sets;
        for (const auto& text : m_kTexts.GetTexts()) {
            const std::uint32_t width = text->m_uiWidth;
            sets.push_back(width == 2 * m_kTexts.GetDigit(5, 0).m_uiWidth   ? 5
                           : width == 2 * m_kTexts.GetDigit(1, 0).m_uiWidth ? 1
                                                                             : -1);
        }
        return sets;
    }
    TextEffMgr m_kTexts;
};

TEST_F(GameMessageCombatTextTest, ANumberFloatsOverTheActorInItsSet) {
    const std::uint8_t own = static_cast<std::uint8_t>(kOwnHandle);
    const std::uint8_t ownHigh = static_cast<std::uint8_t>(kOwnHandle >> 8);
    EXPECT_EQ(Send(8, 111, {own, ownHigh, 0x00, 42, 0}), 5);
    EXPECT_EQ(Send(8, 111, {own, ownHigh, 0x01, 17, 0}), 5);
    EXPECT_EQ(Send(8, 111, {own, ownHigh, 0xFE, 99, 0}), 5) << "only bit 0 picks the set";
    EXPECT_EQ(Sets(), (std::vector<int>{1, 5, 1}));
    // Nobody of that handle, and a short body: nothing more.
    EXPECT_EQ(Send(8, 111, {0x39, 0x30, 0x00, 42, 0}), 5);
    EXPECT_EQ(Send(8, 111, {own, ownHigh, 0x00, 42}), 4);
    EXPECT_EQ(m_kTexts.GetTextCount(), 3u);
}

TEST_F(GameMessageCombatTextTest, ABannerNeedsTheGameScreensSet) {
    // Outside the game screen there is no banner set: the message is taken, nothing shown.
    EXPECT_EQ(m_kGame.GetResultBanners(), nullptr);
    EXPECT_EQ(Send(8, 119, {3, 0, 0, 0}), 4);
    EXPECT_EQ(Send(8, 119, {3, 0}), 2);
}

} // namespace

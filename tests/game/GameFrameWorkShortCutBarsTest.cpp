// The quick-slot bars' framework messages: which slot each quick-slot key and each bar use
// asks for, and the bar layout record the game screen sends when it is left.

#include "game/GameFrameWork.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "game/GameServices.h"
#include "login/CharOptionStore.h"
#include "platform/Socket.h"
#include "tests/game/GameTestSockets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GameShortCutBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // Every slot asked about holds no skill; the slot goes on to its window's use.
        GameServices& services = GetGameServices();
        services.m_kShortCutSkillAt = [this](std::uint32_t uiSlot) {
            m_kAsked.push_back(uiSlot);
            return -1;
        };
        services.m_kUseShortCutSlot = [this](std::uint32_t uiSlot, bool bFlag) {
            m_kUsed.push_back({uiSlot, bFlag});
        };
    }
    void TearDown() override {
        GetGameServices() = GameServices();
        CharOptionStore::Instance().Reset();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
    }

    GameTestBytes m_kZoneSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kLoginSent;
    std::size_t m_uiWorldTaken = 0;
    GameFrameWork m_kGame;
    std::vector<std::uint32_t> m_kAsked;
    std::vector<std::pair<std::uint32_t, bool>> m_kUsed;
};

TEST_F(GameShortCutBarsTest, QuickSlotKeysUseTheSlotsOfTheirSetWhateverPageABarShows) {
    struct Case {
        std::int32_t m_iKind;
        std::intptr_t m_iA;
        std::intptr_t m_iB;
        std::vector<std::pair<std::uint32_t, bool>> m_kUsed;
    };
    const Case cases[] = {
        {44, 0, 0, {{0, true}}},          // set 0, key 1
        {55, 0, 0, {{11, true}}},         // set 0, the twelfth key
        {56, 0, 0, {{18, true}}},         // set 1 (Shift): page 1's slots
        {71, 0, 0, {{39, true}}},         // set 2 (Alt), key 4
        {91, 0, 0, {{65, true}}},         // set 3, the last key
        {92, 20, 1, {{20, true}}},        // a right click on a bar: the slot it posts
        {92, 33, 0, {{33, false}}},       // the flag travels with it
        {92, 100, 1, {}},                 // past the model's 100 slots: nothing
        {92, -1, 1, {}},
    };
    for (const Case& c : cases) {
        m_kUsed.clear();
        m_kGame.HandleMessage(c.m_iKind, c.m_iA, c.m_iB);
        EXPECT_EQ(m_kUsed, c.m_kUsed) << c.m_iKind << " " << c.m_iA;
    }
}

TEST_F(GameShortCutBarsTest, LeavingSendsTheBarLayoutWithTheExtraBarsShown) {
    GameFrameWork::SetDefaultShortcutBarLayout();
    m_kGame.CycleShortCutSubWins();
    m_kGame.CycleShortCutSubWins();
    m_kGame.SendShortcutBarLayout();
    // The stamp, five entries in use, two extra bars shown; every bar horizontal with
    // twelve slots, the main bar on page 0 and extra bar i on page i + 1.
    const GameTestBytes body = {5, 0, 3, 24, 0, 0, 5, 2, 12, 0, 0, 12, 1, 0, 12, 2, 0, 12, 3, 0, 12, 4, 0, 0};
    const std::vector<GameTestBytes> sent = GameTestNewMessages(m_kWorldSent, m_uiWorldTaken);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], GameTestMessage(28, 17, body));
}

} // namespace

// The guild NPC's menu ends its NPC conversation once however it closes: by its close
// button, by the window manager (Escape, walking away), after a reset.

#include "windows/guild/GuildNpcMenuWin.h"

#include "app/NetMgr.h"
#include "tests/game/GameTestSockets.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Opens one menu window again and again, closes it in different ways and reads what went out on
// the zone connection. Each close must send exactly one end-of-conversation message, and opening
// must send none. The sockets are kept in buffers, and a running position separates new messages
// from those already read.
class GuildNpcMenuWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kMgr.Init());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_spMenu = new GuildNpcMenuWin;
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        // Drops the test's reference while the manager still exists, after everything is closed.
        m_spMenu = nullptr;
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_kMgr.Shutdown();
    }
    std::vector<GameTestBytes> TakeZone() {
        // Returns only what was sent since the last call, so every call also clears the way for
        // the next check.
        return GameTestNewMessages(m_kZoneSent, m_uiTaken);
    }

    RkWinMgr m_kMgr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiTaken = 0;
    NiPointer<GuildNpcMenuWin> m_spMenu;
};

TEST_F(GuildNpcMenuWinTest, EveryWayOfClosingEndsTheConversationOnce) {
    // The id goes low byte first: 8 * 1024 + 11 is 0x200B.
    const GameTestBytes close = {0x0B, 0x20}; // 8/11, empty
    struct Case {
        const char* m_pcName;
        std::function<void(RkWinMgr&, GuildNpcMenuWin&)> m_kClose;
    };
    const Case cases[] = {
        {"close button", [](RkWinMgr&, GuildNpcMenuWin& menu) { menu.CloseByButton(); }},
        {"window manager", [](RkWinMgr& mgr, GuildNpcMenuWin& menu) { mgr.Close(&menu); }},
        {"reset, then closed", [](RkWinMgr& mgr, GuildNpcMenuWin& menu) {
             menu.Reset();
             mgr.Close(&menu);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // The same menu serves every case, so a mark left over from one close would silence the
        // next.
        m_kMgr.Open(m_spMenu);
        EXPECT_TRUE(TakeZone().empty()) << "opening sends nothing";
        c.m_kClose(m_kMgr, *m_spMenu);
        EXPECT_FALSE(m_kMgr.IsOpen(m_spMenu));
        EXPECT_EQ(TakeZone(), std::vector<GameTestBytes>{close});
        EXPECT_FALSE(m_spMenu->IsDismissAsked());
    }

    // After a close by its button, the next opening's close tells the server again.
    m_kMgr.Open(m_spMenu);
    m_spMenu->CloseByButton();
    TakeZone();
    m_kMgr.Open(m_spMenu);
    m_kMgr.Close(m_spMenu);
    EXPECT_EQ(TakeZone(), std::vector<GameTestBytes>{close});
}

} // namespace

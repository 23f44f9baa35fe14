// What a map change does to the game screen's windows, in its order: the casting bar, the
// announcement and the market search are set back, the link framework comes in first on
// the same server and after the camera effect on another, and the windows of the map left
// are closed (the vote window only when the server changes).

#include "game/GameFrameWork.h"

#include "game/GameWindowSet.h"
#include "game/SightServices.h"
#include "tests/game/ItemTestSupport.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameMapChangeWindowsTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        GetSightServices().m_kPushLinkFrameWork = [this](const MapLinkBlock&) {
            m_kWinCalls.push_back("push link");
        };
    }
    void TearDown() override {
        GetSightServices() = SightServices();
        GameItemTest::TearDown();
    }
    RkWin& Open(GameWinSlot eSlot) {
        RkWin* pkWin = m_kGame.GetWin(eSlot);
        EXPECT_NE(pkWin, nullptr);
        m_kMgr.Open(pkWin);
        pkWin->Show(true);
        return *pkWin;
    }
    // The calls that tell the order (the windows set back, the bar, the minimap, the push).
    std::vector<std::string> OrderCalls() {
        std::vector<std::string> order;
        for (const std::string& call : TakeWinCalls()) {
            for (const char* of : {"ClearTimer", "ResetForMapChange", "RefreshQuestMarks", "push link"}) {
                if (call.find(of) != std::string::npos) {
                    order.push_back(call.substr(0, call.find(" 0")));
                }
            }
        }
        return order;
    }
    static SightBytes OtherServerBody() {
        SightBytes body(30, 0);
        std::copy_n("127.0.0.1", 9, body.begin() + 10);
        body[26] = 0x35;
        body[27] = 0x23;
        return body;
    }
};

} // namespace

TEST_F(GameMapChangeWindowsTest, SameServerPushesFirstAndRefreshesTheMinimapLast) {
    RkWin& store = Open(GameWinSlot::PrivateStoreWin);
    RkWin& vote = Open(GameWinSlot::VoteWin);
    RkWin& market = Open(GameWinSlot::MarketSearchWin);
    RkWin& events = Open(GameWinSlot::EventTimeWin);
    RkWin& dungeon = Open(GameWinSlot::IDTimeWin);
    TakeWinCalls();
    Send(6, 9, SightBytes(10, 0));
    EXPECT_EQ(OrderCalls(), (std::vector<std::string>{"push link", "CastingProgressWin ClearTimer",
                                                      "PkRealTiemRankWin ResetForMapChange",
                                                      "PkKqRankingWin ResetForMapChange",
                                                      "AnnounceWin ResetForMapChange",
                                                      "MarketSearchWin ResetForMapChange",
                                                      "MiniMapWin RefreshQuestMarks"}));
    EXPECT_FALSE(m_kMgr.IsOpen(&store));
    EXPECT_FALSE(m_kMgr.IsOpen(&market));
    EXPECT_FALSE(m_kMgr.IsOpen(&events));
    EXPECT_FALSE(m_kMgr.IsOpen(&dungeon));
    EXPECT_TRUE(m_kMgr.IsOpen(&vote)) << "the vote goes on on the same server";
}

TEST_F(GameMapChangeWindowsTest, OtherServerPushesAfterTheCameraEffectAndClosesTheVote) {
    RkWin& vote = Open(GameWinSlot::VoteWin);
    RkWin& gate = Open(GameWinSlot::MapLinkGateWin);
    TakeWinCalls();
    Send(6, 10, OtherServerBody());
    EXPECT_EQ(OrderCalls(), (std::vector<std::string>{"CastingProgressWin ClearTimer",
                                                      "PkRealTiemRankWin ResetForMapChange",
                                                      "PkKqRankingWin ResetForMapChange",
                                                      "AnnounceWin ResetForMapChange", "push link",
                                                      "MarketSearchWin ResetForMapChange"}));
    EXPECT_FALSE(m_kMgr.IsOpen(&vote));
    EXPECT_FALSE(m_kMgr.IsOpen(&gate));
}

TEST_F(GameMapChangeWindowsTest, ANewMapClosesThePlayGuideAndTheScoreBoards) {
    RkWin& guide = Open(GameWinSlot::PlayGuideWin);
    RkWin& kq = Open(GameWinSlot::KQScoreWin);
    RkWin& team = Open(GameWinSlot::KDTeamScoreWin);
    m_kGame.CloseMapBoundWindows();
    EXPECT_FALSE(m_kMgr.IsOpen(&guide));
    EXPECT_FALSE(m_kMgr.IsOpen(&kq));
    EXPECT_FALSE(m_kMgr.IsOpen(&team));
}

// The friend list on the game screen (the shared game, GameScreenCapture.h): the friends
// scenario (tools/devserver/scenarios/friends.txt) hands it the
// friend list (two friends online, one offline), the friend points and the chat block
// list; the friend list opens from its tab. The window is read back and compared with its
// reference picture (written instead when FRIENDS_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/social/FriendWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kFriendsFrameLimit = 3000;
// The scenario's moment by which the lists have come.
constexpr long long kFriendsListedMs = 3000;
constexpr int kFriendsSettleFrames = 20;
constexpr int kFriendsTolerance = 24;
constexpr double kFriendsOutlierShare = 0.02;

struct FriendsSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    int m_iRows = 0;
    bool m_bOpen = false;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, TheFriendListShowsTheFriendsWithTheirState) {
    const char* pcReference = std::getenv("FRIENDS_REFERENCE");
    const char* pcScript = std::getenv("FRIENDS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set FRIENDS_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set FRIENDS_SCENARIO to the friends scenario";
    FriendsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kFriendsFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* friends = dynamic_cast<FriendWin*>(game.GetWin(GameWinSlot::FriendWin));
        if (!friends) {
            return;
        }
        if (seen.m_iStage == 0) {
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kFriendsListedMs);
            game.ToggleFriendTab();
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kFriendsSettleFrames) {
            return;
        }
        seen.m_bOpen = RkWinMgr::GetInstance()->IsOpen(friends);
        seen.m_iRows = friends->GetFriendList() ? friends->GetFriendList()->GetRowCount() : 0;
        seen.m_kShot = ReadBackWindow(app);
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bOpen) << "the friend tab opened the friend list";
    EXPECT_EQ(seen.m_iRows, 3) << "the scenario's three friends";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("FRIENDS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kFriendsTolerance, kFriendsOutlierShare);
}

} // namespace

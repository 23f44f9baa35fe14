// The way back to character select against the development server's world-manager role:
// the client leaves the world, the world manager answers with the character list, and the
// game answers that with its ready message and its option values and switches screens.

#include "game/GameFrameWork.h"

#include "app/FriendPartyList.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "login/LoginInfo.h"
#include "tests/app/DevServerProcess.h"
#include "tests/app/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(GameFrameWorkWorldRoadTest, LeavingTheWorldComesBackWithTheCharacterListForSelect) {
    DevServerProcess kServer;
    ASSERT_TRUE(kServer.Start({"--role", "world", "--keepalive-ms", "0", "--max-seconds", "120"}))
        << kServer.GetError();
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    Net* pkWorld = NetMgr::Instance().GetWorld();
    pkWorld->SetAddress("127.0.0.1");
    pkWorld->SetPort(kServer.Port());
    ASSERT_TRUE(pkWorld->ConnectStored());
    ASSERT_FALSE(kServer.WaitFor("accept").empty());
    ASSERT_TRUE(kServer.Command("seed last 9"));
    RecordingFrameWork kSeed(pkWorld);
    ASSERT_TRUE(PumpUntil(*pkWorld, &kSeed, [&] { return !kSeed.kPackets.empty(); }));

    RkFrameMgr::Instance().Init();
    GameFrameWork kGame;
    kGame.AttachConnections(); // the world manager's connection alone
    LoginInfo::Instance().m_usWorldSession = 0xFFFF;
    const std::uint32_t uiQueued = RkFrameMgr::Instance().GetQueuedCommandCount();
    // The logout wait's exit to character select is window message 54.
    kGame.OnMessage(54, nullptr, nullptr);
    EXPECT_EQ(kServer.WaitFor("recv 1 3 24 "), "recv 1 3 24 3 01");
    EXPECT_EQ(kServer.WaitFor("recv 1 3 31 "), "recv 1 3 31 3 00");
    const std::string kLeft = kServer.WaitFor("world 1 ");
    ASSERT_FALSE(kLeft.empty());
    ASSERT_TRUE(PumpUntil(*pkWorld, &kGame, [&] {
        return RkFrameMgr::Instance().GetQueuedCommandCount() > uiQueued;
    })) << kServer.Transcript();
    EXPECT_EQ(kLeft, "world 1 world left session " +
                         std::to_string(LoginInfo::Instance().m_usWorldSession));
    EXPECT_FALSE(kServer.WaitFor("recv 1 2 13 ").empty()) << "the list is answered as ready";
    EXPECT_FALSE(kServer.WaitFor("recv 1 28 59 ").empty()) << "the option values are kept";
    EXPECT_TRUE(pkWorld->IsConnected()) << "character select goes on with the world manager";

    RkFrameMgr::Instance().Shutdown();
    RkFrameMgr::Instance().Init();
    NetMgr::Instance().Release();
    std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str());
}

} // namespace

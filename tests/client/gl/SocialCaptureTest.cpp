// An expedition on the game screen: the game framework replaces the login screen on the
// demo data; the development server's social code makes a party of the player and a
// second player, then an expedition of it, and the second player posts a leaders' notice
// and a line of expedition chat. The messages are handed to the game framework as the
// world-manager connection would; the window is read back once the lines are shown and
// compared with its reference picture SocialNotice.png (written instead when
// SOCIAL_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevSocial.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

using devserver::DevReply;
using devserver::DevSocial;

constexpr unsigned kSocialSwitchFrame = 2;
constexpr unsigned kSocialStartFrame = 4;
constexpr unsigned kSocialFrameLimit = 3000;
constexpr float kSocialLineAge = 0.5f;
constexpr int kSocialTolerance = 24;
constexpr double kSocialOutlierShare = 0.01;
// The player's world-manager connection, and the second player's.
constexpr int kPlayerConnection = 1;
constexpr int kPeerConnection = 2;

enum class SocialStep { Start, Shown, Done };

std::vector<std::uint8_t> SocialName(const std::string& name) {
    std::vector<std::uint8_t> bytes(name.begin(), name.end());
    bytes.resize(20, 0);
    return bytes;
}

std::vector<std::uint8_t> SocialText(const std::string& text) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(text.size())};
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

// What the server sends for a message of `from`: the player's share goes to the game.
void SocialHand(GameFrameWork& game, DevSocial& social, int from, unsigned department,
                unsigned command, const std::vector<std::uint8_t>& body) {
    std::string note;
    for (const auto& [to, reply] : social.Handle(from, department, command, body, note)) {
        if (to == kPlayerConnection) {
            game.OnPacket(reply.department, reply.command,
                          static_cast<std::int32_t>(reply.payload.size()), reply.payload.data());
        }
    }
}

TEST(SocialCaptureTest, AnExpeditionNoticeAndItsChatLine) {
    CaptureRun run("social_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    SocialStep step = SocialStep::Start;
    float stepTime = 0.0f;
    CaptureShot shot;
    std::map<int, std::string> names;
    DevSocial social([&names](int id) { return names.count(id) ? names[id] : std::string(); });
    bool raidActive = false;
    const ProcessEntryResult result = run.Run(
        {"client"}, kSocialFrameLimit, [&](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kSocialSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            if (!game || !game->IsRunning() || !g_pkMainChar || !g_pkMainChar->GetRootNode() ||
                frame < kSocialStartFrame) {
                return;
            }
            switch (step) {
            case SocialStep::Start: {
                const std::string own = g_pkMainChar->GetName();
                names = {{kPlayerConnection, own}, {kPeerConnection, "Talker"}};
                SocialHand(*game, social, kPlayerConnection, 14, 0, {});
                SocialHand(*game, social, kPeerConnection, 14, 2, SocialName(own));
                game->AcceptPartyInvite();
                SocialHand(*game, social, kPlayerConnection, 14, 4, SocialName("Talker"));
                SocialHand(*game, social, kPeerConnection, 44, 1, {0});
                raidActive = RaidInfo::GetInstance() && RaidInfo::GetInstance()->IsActive();
                SocialHand(*game, social, kPeerConnection, 44, 66, SocialText("Gather at the fountain!"));
                SocialHand(*game, social, kPeerConnection, 44, 63, SocialText("Expedition ready."));
                step = SocialStep::Shown;
                stepTime = g_fAppTime;
                return;
            }
            case SocialStep::Shown:
                if (g_fAppTime - stepTime < kSocialLineAge) {
                    return;
                }
                shot = ReadBackWindow(app);
                step = SocialStep::Done;
                manager.RequestQuit(0);
                return;
            case SocialStep::Done:
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(step, SocialStep::Done);
    EXPECT_TRUE(raidActive) << "the party became an expedition";
    const char* folder = std::getenv("CHAT_RELAY_REFERENCE_DIR");
    ASSERT_NE(folder, nullptr) << "set CHAT_RELAY_REFERENCE_DIR to the reference folder";
    const std::string reference = std::string(folder) + "/SocialNotice.png";
    ASSERT_FALSE(shot.m_kRgb.empty());
    if (CaptureWriteAsked("SOCIAL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(reference.c_str(), shot));
        GTEST_SKIP() << "reference written";
    }
    ExpectNearReference(reference.c_str(), shot, kSocialTolerance, kSocialOutlierShare);
}

} // namespace

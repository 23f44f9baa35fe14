// An expedition on the game screen: the game framework replaces the login screen on the
// demo data; the development server's social code makes a party of the player and a
// second player, then an expedition of it, and the second player posts a leaders' notice
// and a line of expedition chat. The messages are handed to the game framework as the
// world-manager connection would; the window is read back once the lines are shown and
// compared with its reference picture SocialNotice.png (written instead when
// SOCIAL_WRITE_REFERENCE is "1"; a changed reference is a reviewed change). A party of
// three on the member panels is compared with PartyPanels.png the same way.

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "game/RaidInfo.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevSocial.h"
#include "ui/RkWinMgr.h"
#include "windows/social/PartyJoinProposeWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>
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

// Runs the game screen on the demo data, calls `start` once the main character stands and
// reads the window back once what it sent has been shown for a while.
void SocialShot(const char* pcRun, const std::function<void(GameFrameWork&)>& start, CaptureShot& shot) {
    CaptureRun run(pcRun);
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    SocialStep step = SocialStep::Start;
    float stepTime = 0.0f;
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
            case SocialStep::Start:
                start(*game);
                step = SocialStep::Shown;
                stepTime = g_fAppTime;
                return;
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
}

// The shot against its reference of the reference folder (written instead when asked).
void ExpectSocialReference(const char* pcFile, const CaptureShot& shot) {
    const char* folder = std::getenv("CHAT_RELAY_REFERENCE_DIR");
    ASSERT_NE(folder, nullptr) << "set CHAT_RELAY_REFERENCE_DIR to the reference folder";
    const std::string reference = std::string(folder) + "/" + pcFile;
    ASSERT_FALSE(shot.m_kRgb.empty());
    if (CaptureWriteAsked("SOCIAL_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(reference.c_str(), shot));
        GTEST_SKIP() << "reference written";
    }
    ExpectNearReference(reference.c_str(), shot, kSocialTolerance, kSocialOutlierShare);
}

void SocialPut32(std::vector<std::uint8_t>& body, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        body.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    }
}

TEST(SocialCaptureTest, AnExpeditionNoticeAndItsChatLine) {
    std::map<int, std::string> names;
    DevSocial social([&names](int id) { return names.count(id) ? names[id] : std::string(); });
    bool raidActive = false;
    CaptureShot shot;
    SocialShot("social_capture", [&](GameFrameWork& game) {
        const std::string own = g_pkMainChar->GetName();
        names = {{kPlayerConnection, own}, {kPeerConnection, "Talker"}};
        SocialHand(game, social, kPlayerConnection, 14, 0, {});
        SocialHand(game, social, kPeerConnection, 14, 2, SocialName(own));
        // The player accepts on the invitation prompt, which answers and goes.
        RkWinMgr* windows = RkWinMgr::GetInstance();
        if (auto* prompt = windows ? dynamic_cast<PartyJoinProposeWin*>(windows->FindWindowByName("PartyJoinProposeWin"))
                                   : nullptr) {
            prompt->Accept();
        } else {
            game.AcceptPartyInvite();
        }
        SocialHand(game, social, kPlayerConnection, 14, 4, SocialName("Talker"));
        SocialHand(game, social, kPeerConnection, 44, 1, {0});
        raidActive = RaidInfo::GetInstance() && RaidInfo::GetInstance()->IsActive();
        SocialHand(game, social, kPeerConnection, 44, 66, SocialText("Gather at the fountain!"));
        SocialHand(game, social, kPeerConnection, 44, 63, SocialText("Expedition ready."));
    }, shot);
    EXPECT_TRUE(raidActive) << "the party became an expedition";
    ExpectSocialReference("SocialNotice.png", shot);
}

// A party of three other members on the member panels at the left edge: Talker leads
// (level 12, HP 800 of 1000), Mira has LP instead of SP and is at full HP, Bram is logged
// out; the picture is compared with PartyPanels.png.
TEST(SocialCaptureTest, APartyOfThreeOnTheMemberPanels) {
    CaptureShot shot;
    SocialShot("party_capture", [](GameFrameWork& game) {
        struct Member {
            const char* m_pcName;
            std::uint8_t m_ucOnline, m_ucClass, m_ucLevel;
            std::int32_t m_iHP, m_iMaxHP, m_iSP, m_iMaxSP, m_iLP, m_iMaxLP;
        };
        const Member members[] = {{"Talker", 1, 1, 12, 800, 1000, 300, 300, 0, 0},
                                  {"Mira", 1, 26, 9, 450, 450, 0, 0, 120, 200},
                                  {"Bram", 0, 11, 7, 0, 600, 0, 400, 0, 0}};
        std::vector<std::uint8_t> list{4}, info{3}, points{3};
        for (const Member& member : members) {
            const std::vector<std::uint8_t> name = SocialName(member.m_pcName);
            list.insert(list.end(), name.begin(), name.end());
            list.push_back(member.m_ucOnline);
            list.push_back(member.m_ucClass);
            info.insert(info.end(), name.begin(), name.end());
            info.push_back(member.m_ucClass);
            info.push_back(member.m_ucLevel);
            SocialPut32(info, member.m_iMaxHP);
            SocialPut32(info, member.m_iMaxSP);
            SocialPut32(info, member.m_iMaxLP);
            info.push_back(0);
            points.insert(points.end(), name.begin(), name.end());
            SocialPut32(points, member.m_iHP);
            SocialPut32(points, member.m_iSP);
            SocialPut32(points, member.m_iLP);
        }
        // The main character's own entry closes the list.
        const std::vector<std::uint8_t> own = SocialName(g_pkMainChar->GetName());
        list.insert(list.end(), own.begin(), own.end());
        list.push_back(1);
        list.push_back(6);
        for (const auto& [command, body] : {std::pair{9u, list}, std::pair{51u, info}, std::pair{50u, points}}) {
            game.OnPacket(14, command, static_cast<std::int32_t>(body.size()), body.data());
        }
    }, shot);
    ExpectSocialReference("PartyPanels.png", shot);
}

} // namespace

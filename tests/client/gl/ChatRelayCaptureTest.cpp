// Chat between two players on the game screen: the game framework replaces the login
// screen on the demo data and its map track plays; a second player comes into sight
// beside the player (the development server's player record), then the lines the
// development server's chat code makes are handed to the game framework as the
// connections would: nearby chat of both players relayed as 8/2, then a whisper from the
// second player (8/13) and the echo of the player's answer (8/15). The window is read back
// after each and compared with its reference picture (written instead when
// CHAT_RELAY_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevChat.h"
#include "tools/devserver/DevSight.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using devserver::DevChat;
using devserver::DevReply;

// The run is paced by two frame numbers: the login screen is replaced on frame 2, and no chat step
// is taken before frame 4.
constexpr unsigned kRelaySwitchFrame = 2;
constexpr unsigned kRelayStartFrame = 4;
// Upper bound for the whole run: if the steps have not finished by then, the run ends without
// RelayStep::Done and the test fails on that.
constexpr unsigned kRelayFrameLimit = 3000;
// Ties the talker's player record, the lookup in TalkerIn and the sender of the first chat line
// together, so all three must use the same handle.
constexpr std::uint16_t kTalkerHandle = 502;
// App time that must pass between handing over lines and reading the window back.
constexpr float kRelayLineAge = 0.3f;
constexpr int kRelayTolerance = 24;
constexpr double kRelayOutlierShare = 0.01;

// The steps are taken in this order, at most one per frame, since every case of the switch
// returns.
enum class RelayStep { Start, TalkerComing, Relayed, Whispered, Done };

// Filled by the frame callback through a reference and checked after the run has ended, so it
// holds copies and no pointers into the game.
struct RelaySeen {
    RelayStep m_eStep = RelayStep::Start;
    float m_fStepTime = 0.0f;
    std::string m_kTrack;
    bool m_bTrackPlaying = false;
    CaptureShot m_kRelayShot;
    CaptureShot m_kWhisperShot;
};

void RelayHand(GameFrameWork& game, const DevReply& reply) {
    game.OnPacket(reply.department, reply.command, static_cast<std::int32_t>(reply.payload.size()),
                  reply.payload.data());
}

// One length byte, then the text without a terminator: "Hi Talker!" becomes 10 followed by its 10
// bytes. The length is a single byte, so the text must stay below 256 bytes.
std::vector<std::uint8_t> RelayText(std::string_view text) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(text.size())};
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

// The receiver's name fills a fixed field of 20 bytes, padded with zeros and cut if longer, then
// comes the text as RelayText builds it. "Talker" with "On my way!" gives 20 + 1 + 10 = 31 bytes.
std::vector<std::uint8_t> RelayWhisper(const std::string& to, std::string_view text) {
    std::vector<std::uint8_t> body(20, 0);
    std::copy_n(to.begin(), std::min<std::size_t>(to.size(), 20), body.begin());
    const std::vector<std::uint8_t> rest = RelayText(text);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

// The messages of a whisper meant for connection 1 (the player's).
void HandWhisper(GameFrameWork& game, const DevChat& chat, int from, const std::string& to,
                 std::string_view text) {
    std::string note;
    // One whisper can yield replies for both connections. The single client here plays connection
    // 1, so replies for the talker's connection are dropped.
    for (const auto& [connection, reply] : chat.Whisper(from, RelayWhisper(to, text), note)) {
        if (connection == 1) {
            RelayHand(game, reply);
        }
    }
}

// True once the talker exists, no character load is pending and its fade has ended. Drawing
// earlier would make the pictures depend on how far loading or fading had come.
bool TalkerIn() {
    CharacterManager* chars = CharacterManager::GetInstance();
    Char* talker = chars ? chars->FindByHandle(kTalkerHandle) : nullptr;
    return talker && chars->GetPendingLoadCount() == 0 && talker->GetRootNode() &&
           talker->GetRootNode()->GetFadeState() == WdFadeNode::FADE_NONE;
}

void CheckRelayShot(const char* pcName, const CaptureShot& shot) {
    const char* pcFolder = std::getenv("CHAT_RELAY_REFERENCE_DIR");
    ASSERT_NE(pcFolder, nullptr) << "set CHAT_RELAY_REFERENCE_DIR to the reference folder";
    const std::string reference = std::string(pcFolder) + "/" + pcName;
    // Checked before the write branch, so an empty shot cannot replace a reference.
    ASSERT_FALSE(shot.m_kRgb.empty()) << pcName;
    if (CaptureWriteAsked("CHAT_RELAY_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(reference.c_str(), shot));
        // Returns without skipping, so that the second picture is written too; the test itself
        // reports the skip at its end.
        return;
    }
    ExpectNearReference(reference.c_str(), shot, kRelayTolerance, kRelayOutlierShare);
}

TEST(ChatRelayCaptureTest, ARelayedLineAndAWhisperExchangeBetweenTwoPlayers) {
    CaptureRun run("chat_relay_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    RelaySeen seen;
    DevChat chat;
    const ProcessEntryResult result =
        run.Run({"client"}, kRelayFrameLimit, [&seen, &chat](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kRelaySwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            // Start reads the player's name and position, so nothing proceeds until the game
            // framework runs and the main character has its scene node.
            if (!game || !game->IsRunning() || !g_pkMainChar || !g_pkMainChar->GetRootNode() ||
                frame < kRelayStartFrame) {
                return;
            }
            const std::string own = g_pkMainChar->GetName();
            switch (seen.m_eStep) {
            case RelayStep::Start: {
                // The second player stands a little east of the player.
                const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
                // The position is clamped at zero because converting a negative float to an
                // unsigned integer is undefined. A player at x = 100 puts the talker at x = 160.
                RelayHand(*game,
                          {7, 6,
                           devserver::DevSight::PlayerRecordOf(
                               kTalkerHandle, "Talker",
                               static_cast<std::uint32_t>(std::max(place.x + 60.0f, 0.0f)),
                               static_cast<std::uint32_t>(std::max(place.y, 0.0f)), 90, 6, false)});
                // Connection 1 is the player and 2 the talker; HandWhisper relies on the same
                // numbers for the sender and for picking replies.
                chat.NoteCharacter(1, own);
                chat.NoteCharacter(2, "Talker");
                seen.m_eStep = RelayStep::TalkerComing;
                return;
            }
            case RelayStep::TalkerComing:
                if (!TalkerIn()) {
                    return;
                }
                RelayHand(*game, *DevChat::Say(kTalkerHandle, RelayText("Hello, " + own + "!")));
                RelayHand(*game, *DevChat::Say(g_pkMainChar->GetHandle(), RelayText("Hi Talker!")));
                seen.m_eStep = RelayStep::Relayed;
                seen.m_fStepTime = g_fAppTime;
                return;
            case RelayStep::Relayed:
                if (g_fAppTime - seen.m_fStepTime < kRelayLineAge) {
                    return;
                }
                // Read back before the whispers are handed over, so the first picture shows the
                // relayed lines without them.
                seen.m_kRelayShot = ReadBackWindow(app);
                // Sent from connection 2, this gives the player the incoming whisper; the next
                // call, sent from connection 1, gives the player the echo of the answer.
                HandWhisper(*game, chat, 2, own, "Psst, over here by the fountain.");
                HandWhisper(*game, chat, 1, "Talker", "On my way!");
                seen.m_eStep = RelayStep::Whispered;
                seen.m_fStepTime = g_fAppTime;
                return;
            case RelayStep::Whispered:
                if (g_fAppTime - seen.m_fStepTime < kRelayLineAge) {
                    return;
                }
                seen.m_kWhisperShot = ReadBackWindow(app);
                // The track's state is copied while the game still runs, so the checks after the
                // run need no sound manager.
                if (SoundMgr* sound = SoundMgr::GetInstance(); sound && sound->GetBgmGroup()) {
                    seen.m_kTrack = sound->GetBgmGroup()->GetTrackName();
                    seen.m_bTrackPlaying = sound->GetBgmGroup()->GetMapTrackCount() > 0;
                }
                seen.m_eStep = RelayStep::Done;
                manager.RequestQuit(0);
                return;
            // Does nothing if a further frame arrives after the quit request.
            case RelayStep::Done:
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_eStep, RelayStep::Done) << "the second player came and faded in";
    EXPECT_TRUE(seen.m_bTrackPlaying) << "the map's track plays";
    EXPECT_FALSE(seen.m_kTrack.empty());
    // Both the received whisper and the answer have the talker as the other side, so either order
    // leaves this name.
    EXPECT_EQ(CharNameText(GameFrameWork::GetLastWhisperPartner()), "Talker");
    CheckRelayShot("ChatRelayLine.png", seen.m_kRelayShot);
    CheckRelayShot("ChatRelayWhisper.png", seen.m_kWhisperShot);
    if (CaptureWriteAsked("CHAT_RELAY_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written";
    }
}

} // namespace

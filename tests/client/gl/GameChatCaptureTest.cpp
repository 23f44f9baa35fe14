// The game screen with its chat window: the game framework replaces the login screen on
// the demo data, its window set opens the tabbed chat window above the bottom edge, lines
// of several kinds arrive (names coloured by their tags, a Korean line that wraps), and
// Enter's action opens the input.
// The window read back is compared with its reference picture (written instead when
// GAME_CHAT_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "windows/social/chat/ChatBoardFlex.h"
#include "windows/social/chat/ChatDisplayWin2.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr unsigned kGameChatSwitchFrame = 2;
constexpr unsigned kGameChatLinesFrame = 4;
constexpr unsigned kGameChatEnterFrame = 8;
constexpr unsigned kGameChatShotFrame = 12;
constexpr unsigned kGameChatFrameLimit = 40;
constexpr int kGameChatTolerance = 24;
constexpr double kGameChatOutlierShare = 0.02;

struct GameChatSeen {
    bool m_bChatMade = false;
    bool m_bInputOpened = false;
    int m_iKoreanRows = 0;
    CaptureShot m_kShot;
};

void AddGameChatLines(ChatDisplayWin2& chat) {
    chat.AddChatLine("{color,#FFFF00,[Kim]} : Hello everyone!");
    chat.AddAreaLine("{color,#FFFF00,[Lee]} : Meet at the fountain.", 2);
    chat.AddWhisperLine("{color,#FFFF00,[From Park]} : Are you coming?");
    chat.AddPartyLine("[Choi] : Party ready.");
    // "안녕하세요, 오늘 던전에 같이 가실 분 계신가요? 저녁 여덟 시에 분수대 앞에서 만나요."
    chat.AddChatLine("{color,#FFFF00,[\xB1\xE8\xC1\xF6\xBF\xEC]} : "
                     "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4, \xBF\xC0\xB4\xC3 "
                     "\xB4\xF8\xC0\xFC\xBF\xA1 \xB0\xB0\xC0\xCC \xB0\xA1\xBD\xC7 "
                     "\xBA\xD0 \xB0\xE8\xBD\xC5\xB0\xA1\xBF\xE4? \xC0\xFA\xB3\xE1 "
                     "\xBF\xA9\xB5\xFC \xBD\xC3\xBF\xA1 \xBA\xD0\xBC\xF6\xB4\xEB "
                     "\xBE\xD5\xBF\xA1\xBC\xAD \xB8\xB8\xB3\xAA\xBF\xE4.");
    chat.AddNoticeLine("The server restarts in ten minutes.");
}

TEST(GameChatCaptureTest, TheGameScreenShowsTheChatWindowAndEnterOpensItsInput) {
    const char* pcReference = std::getenv("GAME_CHAT_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set GAME_CHAT_REFERENCE to the reference picture";
    CaptureRun run("game_chat_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    GameChatSeen seen;
    const ProcessEntryResult result =
        run.Run({"client"}, kGameChatFrameLimit, [&seen](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kGameChatSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            auto* chat =
                game && game->IsRunning()
                    ? dynamic_cast<ChatDisplayWin2*>(game->GetWin(GameWinSlot::ChatDisplayWin2))
                    : nullptr;
            if (!chat || frame < kGameChatLinesFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            if (!seen.m_bChatMade) {
                seen.m_bChatMade = true;
                AddGameChatLines(*chat);
                return;
            }
            if (frame == kGameChatEnterFrame) {
                // Enter's action, as the key map queues it.
                game->HandleMessage(GameFrameWork::kTypeIntoChatMessage, 0, 0);
                seen.m_bInputOpened = chat->IsInputShown();
                for (int i = 0; i < ChatBoardFlex::kRowCount; ++i) {
                    seen.m_iKoreanRows += chat->GetCurrentBoard()->GetDrawnSlot(i) == 4 ? 1 : 0;
                }
            }
            if (frame < kGameChatShotFrame) {
                return;
            }
            seen.m_kShot = ReadBackWindow(app);
            manager.RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bChatMade) << "the game screen made its chat window";
    EXPECT_TRUE(seen.m_bInputOpened) << "Enter opened the chat input";
    EXPECT_GE(seen.m_iKoreanRows, 2) << "the Korean line wraps";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("GAME_CHAT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kGameChatTolerance, kGameChatOutlierShare);
}

} // namespace

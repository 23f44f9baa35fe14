// The tabbed chat window alone, drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data's layout, labels and game font: faded in, with lines of
// several kinds, names coloured by their tags, a chat-colour line and a Korean line that
// wraps. Compared with its reference picture (written instead when
// CHAT_WINDOW_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "data/GameInfoTables.h"
#include "data/SmallIdTables.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "windows/social/chat/ChatDisplayWin2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kChatShotWidth = 480;
constexpr std::uint32_t kChatShotHeight = 248;
constexpr int kChatShotTolerance = 24;
constexpr double kChatShotOutlierShare = 0.01;

class ChatWindowCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartCapture("chat", kChatShotWidth, kChatShotHeight));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(ColorInfoTable::Load("ResSystem\\ColorInfo.zrn"));
        ASSERT_TRUE(ChatColorTab::Load("ResSystem\\ChatColor.zrn"));
    }
};

TEST_F(ChatWindowCaptureTest, TheChatWindowWithColouredNamesAndAWrappedKoreanLine) {
    const char* pcReference = std::getenv("CHAT_WINDOW_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set CHAT_WINDOW_REFERENCE to the reference picture";
    ChatDisplayWin2* pkWin = ChatDisplayWin2::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetPos(8, 8);
    ASSERT_TRUE(m_pkMgr->Open(pkWin));
    pkWin->AddChatLine("{color,#FFFF00,[Kim]} : Hello everyone!");
    pkWin->AddAreaLine("{color,#FFFF00,[Lee]} : Meet at the fountain.", 2);
    pkWin->AddWhisperLine("{color,#FFFF00,[From Park]} : Are you coming?");
    pkWin->AddPartyLine("[Choi] : Party ready.");
    // "안녕하세요, 오늘 던전에 같이 가실 분 계신가요? 저녁 여덟 시에 분수대 앞에서 만나요."
    pkWin->AddChatLine("{color,#FFFF00,[\xB1\xE8\xC1\xF6\xBF\xEC]} : "
                       "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4, \xBF\xC0\xB4\xC3 "
                       "\xB4\xF8\xC0\xFC\xBF\xA1 \xB0\xB0\xC0\xCC \xB0\xA1\xBD\xC7 "
                       "\xBA\xD0 \xB0\xE8\xBD\xC5\xB0\xA1\xBF\xE4? \xC0\xFA\xB3\xE1 "
                       "\xBF\xA9\xB5\xFC \xBD\xC3\xBF\xA1 \xBA\xD0\xBC\xF6\xB4\xEB "
                       "\xBE\xD5\xBF\xA1\xBC\xAD \xB8\xB8\xB3\xAA\xBF\xE4.");
    pkWin->AddNoticeLine("The server restarts in ten minutes.");
    // The mouse over the panel: the frame fades in (the wait, then half a second).
    std::int32_t x = 40, y = 40;
    pkWin->ClientToScreen(x, y);
    RkWin::ms_iMouseX = x;
    RkWin::ms_iMouseY = y;
    g_fFrameTime = 0.1f;
    g_fAppTime = 10.0f;
    for (int i = 0; i < 20; ++i) {
        g_fAppTime += 0.1f;
        pkWin->Update(g_fAppTime);
    }
    ASSERT_EQ(pkWin->GetFadeAlpha(), 1.0f);
    pkWin->GetCurrentBoard()->Update(g_fAppTime);
    // The Korean line takes more than one row.
    int iKoreanRows = 0;
    for (int i = 0; i < ChatBoardFlex::kRowCount; ++i) {
        iKoreanRows += pkWin->GetCurrentBoard()->GetDrawnSlot(i) == 4 ? 1 : 0;
    }
    EXPECT_GE(iKoreanRows, 2);
    pkWin->OpenInput("/w ");

    const CaptureShot shot = Draw();
    if (CaptureWriteAsked("CHAT_WINDOW_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kChatShotTolerance, kChatShotOutlierShare);
}

} // namespace

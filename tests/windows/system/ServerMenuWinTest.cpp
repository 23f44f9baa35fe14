// The server menu on the message frame: one, two or three answers on their buttons (the
// rest hidden, keeping what they held), the answer sent as 15/2 with the button's value,
// the question on one centred line or several left-aligned ones, one walk-away check that
// cancels once, and the cancel value a menu sets itself (else 0xFF).

#include "windows/system/ServerMenuWin.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/RkWinBut.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A narrow message frame (a line holds a few words) with the five answer buttons.
std::string ServerMenuLayout() {
    std::string d = "root MessageWin\ntexture iface file \"MainInterface.tga\" size 64 64\n"
                    "texture btn color 90 90 110 255 size 48 8\n"
                    "quad Panel01 0 0 140 150 texture iface uv 0 0 32 32\n";
    for (int i = 1; i <= 5; ++i) {
        const std::string at = " " + std::to_string(i * 20) + " 116 20 24 texture btn uv ";
        const std::string n = "0" + std::to_string(i);
        d += "quad BtnNor" + n + at + "0 0 16 8\n";
        d += "quad BtnClick" + n + at + "16 0 16 8\n";
        d += "quad BtnOver" + n + at + "32 0 16 8\n";
    }
    return d;
}

void PutMenuU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutMenuU32(std::uint8_t* p, std::uint32_t v) {
    PutMenuU16(p, static_cast<std::uint16_t>(v));
    PutMenuU16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

int Format(RkWinText* text) {
    return text && text->GetTextGeometry() ? text->GetTextGeometry()->GetFormat() : -1;
}

struct MenuAnswer {
    std::uint8_t m_ucValue;
    std::string m_kText;
};

GameTestBytes ServerMenuBody(const std::string& question, std::uint8_t count, std::uint16_t npc,
                             std::uint32_t x, std::uint32_t y, std::uint16_t range,
                             const std::vector<MenuAnswer>& answers, std::uint8_t kind = 4) {
    GameTestBytes body(ServerMenuWin::kMessageSize, 0);
    std::copy(question.begin(), question.end(), body.begin());
    body[ServerMenuWin::kKindAt] = kind;
    PutMenuU16(body.data() + ServerMenuWin::kNpcAt, npc);
    PutMenuU32(body.data() + ServerMenuWin::kNpcXAt, x);
    PutMenuU32(body.data() + ServerMenuWin::kNpcYAt, y);
    PutMenuU16(body.data() + ServerMenuWin::kRangeAt, range);
    body[ServerMenuWin::kAnswerCountAt] = count;
    for (std::size_t i = 0; i < answers.size() && i < 3; ++i) {
        std::uint8_t* p = body.data() + ServerMenuWin::kFirstAnswerAt + i * ServerMenuWin::kAnswerSize;
        p[0] = answers[i].m_ucValue;
        std::copy(answers[i].m_kText.begin(), answers[i].m_kText.end(), p + 1);
    }
    return body;
}

class ServerMenuWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        WriteLayout("MessageWin", ServerMenuLayout().c_str());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        m_pkMenu = ServerMenuWin::New(&m_kGame);
        ASSERT_NE(m_pkMenu, nullptr);
        g_pkMainChar = &m_kMain;
    }
    void TearDown() override {
        g_pkMainChar = nullptr;
        if (m_pkMenu) {
            m_kMgr.Destroy(m_pkMenu);
        }
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        DialogTest::TearDown();
    }
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    void Open(const GameTestBytes& body) {
        m_pkMenu->FillServerMenu(0, body.data(), body.size());
        m_kMgr.Open(m_pkMenu);
    }
    // The label of button `button` (1-based).
    std::string Label(int button) {
        RkWinText* label = m_pkMenu->GetButtonLabel(button - 1);
        return label && label->GetText() ? label->GetText() : "";
    }
    // The buttons (1-based) shown.
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (int i = 0; i < ServerMenuWin::kButtonCount; ++i) {
            if (m_pkMenu->GetButton(i) && m_pkMenu->GetButton(i)->IsShown()) {
                shown.push_back(i + 1);
            }
        }
        return shown;
    }

    GameFrameWork m_kGame;
    MainChar m_kMain;
    ServerMenuWin* m_pkMenu = nullptr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(ServerMenuWinTest, AnswersTakeTheirButtonsAndTheRestKeepWhatTheyHeld) {
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu)) << "made closed";
    const std::vector<MenuAnswer> three = {{11, "yes"}, {12, "no"}, {13, "later"}};
    const struct {
        std::uint8_t m_ucCount;
        std::vector<int> m_kShown;
        // Button (1-based) -> the value and label it holds after the menu.
        std::vector<std::pair<int, MenuAnswer>> m_kHeld;
    } cases[] = {
        {3, {1, 4, 5}, {{5, {11, "yes"}}, {1, {12, "no"}}, {4, {13, "later"}}}},
        {2, {2, 3}, {{2, {11, "yes"}}, {3, {12, "no"}}, {5, {11, "yes"}}}},
        {1, {1}, {{1, {11, "yes"}}, {4, {13, "later"}}}},
        {7, {1, 4, 5}, {{5, {11, "yes"}}, {1, {12, "no"}}, {4, {13, "later"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucCount));
        Open(ServerMenuBody("Go?", c.m_ucCount, 0xFFFF, 0, 0, 0, three));
        EXPECT_EQ(Shown(), c.m_kShown);
        for (const auto& [button, answer] : c.m_kHeld) {
            EXPECT_EQ(m_pkMenu->GetReplyValue(button - 1), answer.m_ucValue) << button;
            EXPECT_EQ(Label(button), answer.m_kText) << button;
        }
    }
    EXPECT_EQ(m_pkMenu->GetKind(), 4);
    // A body shorter than its head changes nothing.
    const GameTestBytes shortBody(ServerMenuWin::kFirstAnswerAt - 1, 0);
    EXPECT_FALSE(m_pkMenu->SetMenu(shortBody.data(), shortBody.size()));
    EXPECT_FALSE(m_pkMenu->SetMenu(nullptr, 400));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 5}));
    // An answer text of 32 bytes without its end is read as those 32 bytes.
    Open(ServerMenuBody("Go?", 1, 0xFFFF, 0, 0, 0, {{9, std::string(32, 'w')}}));
    EXPECT_EQ(Label(1), std::string(32, 'w'));
}

TEST_F(ServerMenuWinTest, AButtonSendsItsValueAndCloses) {
    Open(ServerMenuBody("Go?", 3, 0xFFFF, 0, 0, 0, {{11, "a"}, {12, "b"}, {13, "c"}}));
    Click(m_pkMenu, 4); // button 5: the first answer
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(15, 2, {11})}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
    Open(ServerMenuBody("Go?", 2, 0xFFFF, 0, 0, 0, {{21, "a"}, {22, "b"}}));
    m_pkMenu->OnCommand(2, 0); // button 3: the second answer
    m_pkMenu->OnCommand(5, 0); // no button
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(15, 2, {22})}));
}

// Walking away sends the cancel value once; the cancel value is button 3's only when the
// menu shown put an answer there, never one an earlier menu left.
TEST_F(ServerMenuWinTest, WalkingAwayCancelsOnceWithTheMenusOwnCancelValue) {
    const struct {
        std::uint8_t m_ucCount;
        std::uint8_t m_ucCancel;
    } cases[] = {{2, 22}, {3, 0xFF}, {1, 0xFF}, {2, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucCount));
        m_kMain.SetPositionAndHeading(NiPoint3(1000, 2000, 0), NiPoint3::UNIT_X);
        Open(ServerMenuBody("Go?", c.m_ucCount, 0x10, 1000, 1900, 100, {{21, "a"}, {22, "b"}, {23, "c"}}));
        EXPECT_EQ(m_pkMenu->GetCancelValue(), c.m_ucCancel);
        // Exactly at the range (the height does not count) the menu stays.
        m_kMain.SetPositionAndHeading(NiPoint3(1000, 2000, 500), NiPoint3::UNIT_X);
        m_pkMenu->Update(0.0f);
        EXPECT_TRUE(Zone().empty());
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkMenu));
        m_kMain.SetPositionAndHeading(NiPoint3(1000, 2001, 0), NiPoint3::UNIT_X);
        m_pkMenu->Update(0.0f);
        m_pkMenu->Update(0.0f);
        EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(15, 2, {c.m_ucCancel})}));
        EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
    }
    // A menu without an NPC never closes by distance.
    Open(ServerMenuBody("Go?", 2, 0xFFFF, 0, 0, 10, {{21, "a"}, {22, "b"}}));
    m_pkMenu->Update(0.0f);
    EXPECT_TRUE(Zone().empty());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkMenu));
    // Escape's cancel: the same value, then closed.
    m_pkMenu->AnswerCancel();
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(15, 2, {22})}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
}

TEST_F(ServerMenuWinTest, AShortQuestionIsCentredALongOneFillsLeftAlignedLines) {
    Open(ServerMenuBody("Go?", 1, 0xFFFF, 0, 0, 0, {{1, "ok"}}));
    ASSERT_NE(m_pkMenu->GetLine(0), nullptr);
    EXPECT_STREQ(m_pkMenu->GetLine(0)->GetText(), "Go?");
    EXPECT_EQ(Format(m_pkMenu->GetLine(0)), RkTextGeometry::FORMAT_CENTRE);
    EXPECT_EQ(m_pkMenu->GetLine(1)->GetText(), nullptr) << "emptied";
    std::string longQuestion;
    for (int i = 0; i < 60; ++i) {
        longQuestion += "word" + std::to_string(i) + " ";
    }
    longQuestion.resize(ServerMenuWin::kQuestionSize - 1);
    Open(ServerMenuBody(longQuestion, 1, 0xFFFF, 0, 0, 0, {{1, "ok"}}));
    std::string shown;
    for (int i = 0; i < ServerMenuWin::kLineCount; ++i) {
        const char* text = m_pkMenu->GetLine(i)->GetText();
        EXPECT_TRUE(text && *text) << "line " << i << " filled";
        EXPECT_EQ(Format(m_pkMenu->GetLine(i)), 0) << i;
        shown += text ? text : "";
    }
    EXPECT_LT(shown.size(), longQuestion.size()) << "the rest beyond five lines is dropped";
    EXPECT_EQ(longQuestion.rfind(shown.substr(0, 10), 0), 0u);
}

} // namespace

// The input-method bus against the scripted service on a private bus: keys go to the input
// context and come back as IME messages of the focused control (the composition, the
// result typed as characters, the candidate list opened, changed and closed); keys it does
// not take type as without an input method. The signals' payloads are checked before use.

#include "platform/ImeBus.h"
#include "platform/KeyboardFocus.h"
#include "platform/SdlInputInjection.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/support/PrivateImeBus.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// Logs the IME and character messages it gets: "start", "comp:<text>", "result", "end",
// "char:<byte>", "key:<vk>", "notify:<n>".
class ImeBusTarget : public KeyboardTarget {
public:
    bool OnKeyboardMessage(std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam) override {
        switch (message) {
        case WM_IME_STARTCOMPOSITION:
            m_kLog.emplace_back("start");
            break;
        case WM_IME_ENDCOMPOSITION:
            m_kLog.emplace_back("end");
            break;
        case WM_IME_COMPOSITION:
            m_kLog.push_back((lparam & GCS_RESULTSTR) ? std::string("result")
                                                      : "comp:" + GetComposition().m_kText);
            break;
        case WM_CHAR:
            m_kLog.push_back("char:" + std::to_string(wparam));
            break;
        case WM_KEYDOWN:
            m_kLog.push_back("key:" + std::to_string(wparam));
            break;
        case WM_IME_NOTIFY:
            m_kLog.push_back("notify:" + std::to_string(wparam));
            break;
        default:
            break;
        }
        return true;
    }
    std::vector<std::string> m_kLog;
};

class ImeBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetKeyboardFocusState();
        ClearWindowMessages();
        ASSERT_TRUE(m_kSession.IsReady()) << m_kSession.GetError();
        ASSERT_TRUE(m_kBus.Start()) << m_kBus.GetError();
    }
    void TearDown() override {
        StopImeBus();
        ResetKeyboardFocusState();
        ClearWindowMessages();
    }
    // Pumps messages into the focus until the log has grown by `count` entries (bounded).
    std::vector<std::string> Pump(std::size_t count) {
        const std::size_t before = m_kTarget.m_kLog.size();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_kTarget.m_kLog.size() < before + count && std::chrono::steady_clock::now() < end) {
            WindowMessage message;
            if (PeekWindowMessage(message)) {
                DispatchToKeyboardFocus(message);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return std::vector<std::string>(m_kTarget.m_kLog.begin() + static_cast<long>(before),
                                        m_kTarget.m_kLog.end());
    }
    void Key(SDL_Scancode code) {
        ASSERT_TRUE(m_kSession.PushKey(code, true));
        ASSERT_TRUE(m_kSession.PushKey(code, false));
    }

    SdlInputSession m_kSession{false};
    PrivateImeBus m_kBus;
    ImeBusTarget m_kTarget;
};

const std::string kProcessKey = std::to_string(VK_PROCESSKEY);
const std::string kOpen = std::to_string(IMN_OPENCANDIDATE);
const std::string kChange = std::to_string(IMN_CHANGECANDIDATE);
const std::string kClose = std::to_string(IMN_CLOSECANDIDATE);

TEST_F(ImeBusTest, KeysGoThroughTheInputContextAndComeBackAsImeMessages) {
    SetKeyboardFocus(&m_kTarget);
    ASSERT_TRUE(StartImeBus(m_kBus.GetAddress()));
    EXPECT_TRUE(IsImeBusActive());
    // The context asks for the composition, the candidate list and the focus (1 | 4 | 8);
    // keys go with their release (bit 30).
    EXPECT_EQ(m_kBus.WaitForCall("call SetCapabilities"), "call SetCapabilities (13,)");
    EXPECT_FALSE(m_kBus.WaitForCall("call FocusIn").empty());
    // SDL's own text events are off while the bus brings the text.
    EXPECT_EQ(SDL_EventState(SDL_TEXTINPUT, SDL_QUERY), SDL_DISABLE);

    Key(SDL_SCANCODE_G);
    // "한": the key taken, then the composition.
    EXPECT_EQ(Pump(3), (std::vector<std::string>{"key:" + kProcessKey, "start", "comp:\xC7\xD1"}));
    EXPECT_FALSE(m_kBus.WaitForCall("call ProcessKeyEvent (103, 0, 0)").empty());
    EXPECT_FALSE(
        m_kBus.WaitForCall("call ProcessKeyEvent (103, 0, 1073741824)").empty());

    Key(SDL_SCANCODE_F9);
    EXPECT_EQ(Pump(2), (std::vector<std::string>{"key:" + kProcessKey, "notify:" + kOpen}));
    const ImeCandidateList* pkList = GetImeCandidateList();
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->m_uiCount, 12u);
    EXPECT_EQ(pkList->m_uiPageSize, 9u);
    EXPECT_EQ(pkList->m_uiPageStart, 0u);
    EXPECT_EQ(pkList->m_uiSelection, 0u);
    ASSERT_EQ(pkList->m_kPage.size(), 9u);
    EXPECT_EQ(pkList->m_kPage[0], "\xF9\xDB"); // the first candidate in code page 949
    EXPECT_EQ(pkList->Candidate(9), nullptr);

    Key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Pump(2), (std::vector<std::string>{"key:" + kProcessKey, "notify:" + kChange}));
    ASSERT_NE(GetImeCandidateList(), nullptr);
    EXPECT_EQ(GetImeCandidateList()->m_uiSelection, 1u);

    // Return commits the selected candidate (code page 949 F9 CE), typed byte by byte.
    Key(SDL_SCANCODE_RETURN);
    const std::vector<std::string> kCommit = Pump(6);
    ASSERT_EQ(kCommit.size(), 6u);
    EXPECT_EQ(kCommit[0], "key:" + kProcessKey);
    EXPECT_EQ(kCommit[1], "result");
    EXPECT_EQ(kCommit[2], "end");
    EXPECT_EQ(kCommit[3], "char:" + std::to_string(0xF9));
    EXPECT_EQ(kCommit[4], "char:" + std::to_string(0xCE));
    EXPECT_EQ(kCommit[5], "notify:" + kClose);
    EXPECT_EQ(GetImeCandidateList(), nullptr);

    // A key the input method does not take types as it would without one.
    Key(SDL_SCANCODE_A);
    EXPECT_EQ(Pump(2), (std::vector<std::string>{"key:65", "char:97"}));

    // Focus leaves: the context hears of it; the bus stops and SDL's text events return.
    RemoveKeyboardFocus();
    EXPECT_FALSE(m_kBus.WaitForCall("call FocusOut").empty());
    StopImeBus();
    EXPECT_FALSE(IsImeBusActive());
    EXPECT_EQ(SDL_EventState(SDL_TEXTINPUT, SDL_QUERY), SDL_ENABLE);
}

TEST_F(ImeBusTest, NoBusKeepsSdlsTextEvents) {
    // A bus address where nobody listens: refused at once, nothing changes.
    EXPECT_FALSE(StartImeBus("unix:path=/nonexistent/ime-bus"));
    EXPECT_FALSE(IsImeBusActive());
    SetKeyboardFocus(&m_kTarget);
    ASSERT_TRUE(m_kSession.PushEditing("\xED\x95\x9C", 1)); // "한"
    EXPECT_EQ(Pump(2), (std::vector<std::string>{"start", "comp:\xC7\xD1"}));
}

// The signals' payloads without a bus: each is read only when it has the signal's form.
TEST(ImeBusPayloadTest, PayloadsOfTheWrongFormAreDropped) {
    ResetKeyboardFocusState();
    ClearWindowMessages();
    const std::vector<std::uint8_t> kTable =
        MakeImeBusTablePayload({"a", "b", "c", "d", "e"}, 2, 3, true);
    ASSERT_FALSE(kTable.empty());
    EXPECT_TRUE(TakeImeBusSignal("UpdateLookupTable", kTable.data(), kTable.size()));
    const ImeCandidateList* pkList = GetImeCandidateList();
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->m_uiCount, 5u);
    EXPECT_EQ(pkList->m_uiPageStart, 2u);
    EXPECT_EQ(pkList->m_kPage, (std::vector<std::string>{"c", "d"}));
    // A page size of 0 divides nothing: the page starts at the first candidate, empty.
    const std::vector<std::uint8_t> kNoPage = MakeImeBusTablePayload({"a", "b"}, 0, 1, true);
    EXPECT_TRUE(TakeImeBusSignal("UpdateLookupTable", kNoPage.data(), kNoPage.size()));
    ASSERT_NE(GetImeCandidateList(), nullptr);
    EXPECT_EQ(GetImeCandidateList()->m_uiPageStart, 0u);
    EXPECT_TRUE(GetImeCandidateList()->m_kPage.empty());
    // A text where a table belongs, a table where a text belongs, cut and empty bytes,
    // unknown signals: refused.
    const std::vector<std::uint8_t> kText = MakeImeBusTextPayload("UpdatePreeditText", "x", 1, true);
    EXPECT_FALSE(TakeImeBusSignal("UpdateLookupTable", kText.data(), kText.size()));
    EXPECT_FALSE(TakeImeBusSignal("UpdatePreeditText", kTable.data(), kTable.size()));
    EXPECT_FALSE(TakeImeBusSignal("UpdateLookupTable", kTable.data(), kTable.size() / 2));
    EXPECT_FALSE(TakeImeBusSignal("CommitText", nullptr, 0));
    EXPECT_FALSE(TakeImeBusSignal("NoSuchSignal", kText.data(), kText.size()));
    EXPECT_TRUE(TakeImeBusSignal("HideLookupTable", nullptr, 0));
    EXPECT_EQ(GetImeCandidateList(), nullptr);
    ClearWindowMessages();
}

// A peer's bytes come at any address. Each payload is taken from every offset of a
// buffer; a short one whose inner value needs more alignment than its start has (a
// commit holding a number, seven bytes) must be refused, not stop the program.
TEST(ImeBusPayloadTest, PayloadsAtAnyAddressAreReadTheSame) {
    ResetKeyboardFocusState();
    ClearWindowMessages();
    const struct {
        const char* m_pcSignal;
        std::vector<std::uint8_t> m_kPayload;
        bool m_bTaken;
    } kCases[] = {
        {"CommitText", {0x61, 0x00, 0x00, 0x00, 0x00, 0x75}, false},
        {"CommitText", MakeImeBusTextPayload("CommitText", "ab", 0, true), true},
        {"UpdatePreeditText", MakeImeBusTextPayload("UpdatePreeditText", "x", 1, true), true},
        {"UpdateLookupTable", MakeImeBusTablePayload({"a", "b"}, 2, 1, true), true},
    };
    for (const auto& kCase : kCases) {
        ASSERT_FALSE(kCase.m_kPayload.empty()) << kCase.m_pcSignal;
        for (std::size_t offset = 0; offset < 8; ++offset) {
            std::vector<std::uint8_t> kBuffer(offset);
            kBuffer.insert(kBuffer.end(), kCase.m_kPayload.begin(), kCase.m_kPayload.end());
            EXPECT_EQ(TakeImeBusSignal(kCase.m_pcSignal, kBuffer.data() + offset, kCase.m_kPayload.size()),
                      kCase.m_bTaken)
                << kCase.m_pcSignal << " at offset " << offset;
        }
    }
    EXPECT_TRUE(TakeImeBusSignal("HideLookupTable", nullptr, 0));
    ClearWindowMessages();
}

} // namespace

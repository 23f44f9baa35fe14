// Department 8's chat side: which window and channel every received line reaches in which
// form, the lines the chat-blocking state, the refuse-whispers option and the block list
// hold back, texts cut to 128 bytes and never read past their body, colour tags of
// players shown as text, the result texts, and the script texts.

#include "app/OptionFiles.h"
#include "app/ResourcePaths.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/FaceCutMsgTab.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "data/TextData.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "engine/devices/NiAudioLibrary.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "platform/FakeAudioBackend.h"
#include "platform/Log.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/TutorialMarkFile.h"
#include "tests/game/SightTestSupport.h"
#include "tools/wav/WavWriter.h"
#include "ui/RkWinMgr.h"

#include <set>

namespace {

// SetUp creates a character for kTalker and none for kStranger. Keep kStranger without one: the
// tests use it as the speaker that must be asked for and as the actor with no place to play a
// sound at.
constexpr std::uint16_t kTalker = 40;
constexpr std::uint16_t kStranger = 99;

// Low byte first, as the message bodies store their numbers: 3945 (0x0F69) becomes 69 0F. The
// casts drop the upper bits on purpose.
SightBytes ChatU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// A name field is 20 bytes, filled up with zeros: "Ann" gives three letters and 17 zeros. A name
// of 20 characters or more fills the field and leaves no terminator.
SightBytes ChatName(const char* pcName) {
    SightBytes bytes(20, 0);
    std::memcpy(bytes.data(), pcName, std::min<std::size_t>(std::strlen(pcName), 20));
    return bytes;
}

// The parts follow each other without padding, so their order in the braces is the field order of
// the body. An empty part adds nothing.
SightBytes ChatJoin(std::initializer_list<SightBytes> parts) {
    SightBytes bytes;
    for (const SightBytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// The copy goes by the view's length and not by a terminator, so a zero byte inside the text stays
// in the body. The cut at a zero byte can be tested only because of this.
SightBytes ChatTextBytes(std::string_view kText) {
    return SightBytes(kText.begin(), kText.end());
}

// 8/2: speaker, length, flags, colour, bubble kind, text.
SightBytes Say(std::uint16_t usSpeaker, std::uint8_t ucFlags, std::string_view kText,
               std::uint8_t ucColour = 5) {
    // Six header bytes, then the text: Say(kTalker, 2, "hello") is 28 00 05 02 05 01 and five
    // letters, 11 bytes in all. The length byte follows the real text size, so a body that lies
    // about its length has to be joined by hand.
    return ChatJoin({ChatU16(usSpeaker),
                     {static_cast<std::uint8_t>(kText.size()), ucFlags, ucColour, 1},
                     ChatTextBytes(kText)});
}

// 8/13 and 8/31: name, flags, length, text.
SightBytes NamedFlagged(const char* pcName, std::uint8_t ucFlags, std::string_view kText) {
    // The flags stand before the length here, the reverse of 8/2. The text starts at byte 22.
    // Monster shouts do not use this helper, because their name field starts with a monster number
    // instead of letters.
    return ChatJoin({ChatName(pcName),
                     {ucFlags, static_cast<std::uint8_t>(kText.size())},
                     ChatTextBytes(kText)});
}

// 8/15 and 8/21: name, length, text.
SightBytes Named(const char* pcName, std::string_view kText) {
    // There is no flags byte, so the text starts at byte 21. The length counts zero bytes inside
    // the text as well.
    return ChatJoin(
        {ChatName(pcName), {static_cast<std::uint8_t>(kText.size())}, ChatTextBytes(kText)});
}

SightBytes Notice(std::string_view kText) {
    // A lone length byte leads the text. It holds at most 255; a longer text would be sent with
    // its size modulo 256.
    return ChatJoin({{static_cast<std::uint8_t>(kText.size())}, ChatTextBytes(kText)});
}

// The fixture swaps the game's windows for recording ones. A test sends a message body, the
// handlers call the windows, and each call lands in OnViewCall, which turns it into a short
// string. Tests then compare those strings, so the order of the calls is checked as well as their
// content.
class GameMessageChatTest : public GameSightTest {
protected:
    // The order matters: the text tables are loaded before any message looks up a text, and the
    // window services are in place before CreateWindows, which builds its windows through them.
    // Names, options, tables and services are shared by the whole process, so whatever is set here
    // is undone in TearDown.
    void SetUp() override {
        GameSightTest::SetUp();
        ASSERT_TRUE(m_kMgr.Init());
        m_pkTables->Root().WriteBytes("ResSystem/TextData.zrn",
                                      MakeTextTable({{0x4CB87A75, "no such name"},
                                                     {0x8BC37FD3, "whispers refused"},
                                                     {0xA300D0D3, "no party"},
                                                     {0x88A89689, "party chat failed"},
                                                     {0x3830508A, "[Notice] %s"}})
                                          .Build());
        m_pkTables->Root().WriteBytes("ResSystem/TextData2.zrn",
                                      MakeTextTable({{0xC10ADD20, "whisper blocked"}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // The account's name outlives the test, so it is kept for TearDown. The account and the
        // main character both get "Me", which is what the cases expect in the brackets of own
        // lines.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        g_pkMainChar->SetName("Me");
        m_pkTalker =
            Manager().CreatePlayerChar(CharTestPlayerRecord(kTalker, "Talker", 1, 100, 100));
        ASSERT_NE(m_pkTalker, nullptr);

        GameServices& services = GetGameServices();
        // The factory and its inner callback capture this, so they must not outlive the fixture;
        // TearDown replaces the services with empty ones. The class name given to New is what
        // GetName later returns for the announcement entries.
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            return RecordingGameWin::New(GameWinClassName(request.m_eClass),
                                         [this](const RecordedViewCall& call) { return OnViewCall(call); });
        };
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The last whisper partner and the refuse option are global. Clearing them at both ends
        // keeps one test's whisper from showing up as another's partner.
        GameFrameWork::SetLastWhisperPartner({});
        SetRefuseWhispers(false);
    }
    // The windows go first, while their callback and the window manager still exist. After that
    // the services, the manager and the tables can be released, and the base fixture comes last
    // because SetUp started with it.
    void TearDown() override {
        SetRefuseWhispers(false);
        GameFrameWork::SetLastWhisperPartner({});
        m_kGame.DestroyWindows();
        GetGameServices() = GameServices();
        m_kMgr.Shutdown();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        AccountCharData::Instance().SetCharName(m_kOldName);
        GameSightTest::TearDown();
    }
    static void SetRefuseWhispers(bool bOn) {
        *GetGameOptions().FlagAt(GetServerGameOptionOffset(12)) = bOn ? 1 : 0;
    }
    // The lines each chat window takes ("chat" the tabbed window, "sys" the system
    // message window) and the whisper addressee.
    std::int64_t OnViewCall(const RecordedViewCall& call) {
        // Value 0 is the channel, value 1 tells whether a style is given, value 2 marks an own
        // line and value 3 is the style. Values 512, 1, 0, 5 with a text give "chat 512 style 5:
        // text". The style is left out when value 1 is 0, so marked lines read "chat 1024: ...".
        if (call.m_kCall == "AddLineOfKind") {
            // The window is looked up at each call. Any window other than the tabbed chat is
            // labelled "sys", so a line that reached a wrong third window would also read as
            // "sys".
            const bool bChat = call.m_pkWin == m_kGame.GetWin(GameWinSlot::ChatDisplayWin2);
            std::string kEntry = (bChat ? "chat " : "sys ") + std::to_string(call.Value(0));
            if (call.Value(1)) {
                kEntry += " style " + std::to_string(call.Value(3));
            }
            if (call.Value(2)) {
                kEntry += " own";
            }
            m_kLines.push_back(kEntry + ": " + call.m_kText);
        } else if (call.m_kCall == "SetWhisperName") {
            m_kLines.push_back("addressee " + call.m_kText);
        } else if (call.m_kCall == "MarkNextTimed" || call.m_kCall == "ShowAnnouncement") {
            // Announcement calls go to their own list. A notice causes both chat lines and
            // announcement calls, and the tests of chat lines should not have to list the latter.
            std::string kEntry = std::string(call.m_pkWin->GetName()) + " " + call.m_kCall;
            if (call.m_kCall == "ShowAnnouncement") {
                // Values 0 to 2 are red, green and blue, value 3 is the clear flag and value 4 the
                // seconds.
                kEntry += " " + std::to_string(call.Value(0)) + "," + std::to_string(call.Value(1)) + "," +
                          std::to_string(call.Value(2)) + " clear " + std::to_string(call.Value(3)) + " " +
                          std::to_string(call.Value(4)) + " s: " + call.m_kText;
            }
            m_kAnnounced.push_back(kEntry);
        } else if (call.m_kCall == "OpenWithFace" || call.m_kCall == "CloseAfter") {
            // The text is appended even when the call has none, which is why an expected
            // CloseAfter entry ends in a blank: "CloseAfter 4 ".
            m_kLines.push_back(call.m_kCall + " " + std::to_string(call.Value(0)) + " " + call.m_kText);
        } else if (call.m_kCall == "LoadFaceCut") {
            m_kLines.push_back("face " + std::to_string(call.Value(0)) + " " +
                               std::to_string(call.Value(1)));
        }
        // Each recorded call is answered with 0, also those that leave no entry.
        return 0;
    }
    // Hands over the lines and empties the list in one step, so a check sees just what arrived
    // since the previous one. A forgotten call leaves old lines in the next comparison.
    std::vector<std::string> TakeLines() { return std::exchange(m_kLines, {}); }

    RkWinMgr m_kMgr;
    std::string m_kOldName;
    Char* m_pkTalker = nullptr;
    std::vector<std::string> m_kLines;
    // The announcement windows' calls: "window call [r,g,b clear c seconds s: text]".
    std::vector<std::string> m_kAnnounced;
};

// One message and the exact lines it must produce, in order. An empty list means that the message
// is taken but shows nothing.
struct ChatLineCase {
    const char* m_pcName;
    std::uint32_t m_uiCommand;
    SightBytes m_kBody;
    std::vector<std::string> m_kLines;
};

using Lines = std::vector<std::string>;

// The name of another player is wrapped in a yellow colour tag. Own lines, whisper echoes and
// flagged whispers carry the plain "[Name] : " form instead.
const std::string kYellowTalker = "{color,#FFFF00,[Talker]} : ";

// For 8/2 the cases fix the two low flag bits: bit 1 puts the line in the chat windows, and bit 0
// added to it moves the line to channel 1024 without a style. With flags 0 nothing is listed.
// Unmarked lines go to channel 512 for others and channel 1 for the player.
TEST_F(GameMessageChatTest, EveryChannelReachesItsWindowsInItsForm) {
    // Limits worth knowing: a say of length 129 is dropped, while one claiming 100 bytes with two
    // present shows those two. In "{Color , red,x} {ok}" just the first brace becomes "(", since a
    // colour tag is found despite its capital and blank, and "{ok}" is no such tag. A flagged
    // shout reaches the tabbed window alone. Shout flag 2 makes the name field a monster number,
    // and a number without a row leaves empty brackets.
    const std::vector<ChatLineCase> kCases = {
        {"say of another", 2, Say(kTalker, 2, "hello"),
         Lines{"chat 512 style 5: " + kYellowTalker + "hello",
               "sys 512 style 5: " + kYellowTalker + "hello"}},
        {"own say", 2, Say(kOwnHandle, 2, "hi", 3),
         Lines{"chat 1 style 3 own: [Me] : hi", "sys 1 style 3 own: [Me] : hi"}},
        {"marked say of another", 2, Say(kTalker, 3, "x"),
         Lines{"chat 1024: " + kYellowTalker + "x", "sys 1024: " + kYellowTalker + "x"}},
        {"own marked say", 2, Say(kOwnHandle, 3, "x"),
         Lines{"chat 1024 own: [Me] : x", "sys 1024 own: [Me] : x"}},
        {"say for the bubble only", 2, Say(kTalker, 0, "bubble"), Lines{}},
        {"say of length 0", 2, Say(kTalker, 2, ""), Lines{}},
        {"say of length 129", 2, ChatJoin({ChatU16(kTalker), {129, 2, 5, 1}, SightBytes(129, 'a')}),
         Lines{}},
        {"say longer than its body", 2, ChatJoin({ChatU16(kTalker), {100, 2, 5, 1}, {'a', 'b'}}),
         Lines{"chat 512 style 5: " + kYellowTalker + "ab",
               "sys 512 style 5: " + kYellowTalker + "ab"}},
        {"a player's colour tag is text", 2, Say(kTalker, 2, "{Color , red,x} {ok}"),
         Lines{"chat 512 style 5: " + kYellowTalker + "(Color , red,x} {ok}",
               "sys 512 style 5: " + kYellowTalker + "(Color , red,x} {ok}"}},
        {"whisper", 13, NamedFlagged("Ann", 0, "psst"),
         Lines{"chat 8: {color,#FFFF00,[From Ann]} : psst",
               "sys 8: {color,#FFFF00,[From Ann]} : psst", "addressee Ann"}},
        {"flagged whisper", 13, NamedFlagged("Ann", 1, "psst"),
         Lines{"chat 4106: [From Ann] : psst", "sys 4106: [From Ann] : psst", "addressee Ann"}},
        {"whisper echo", 15, Named("Bob", "yo"),
         Lines{"chat 8: [To Bob] : yo", "sys 8: [To Bob] : yo"}},
        {"party line of another", 21, Named("Ann", "go"),
         Lines{"chat 16: {color,#FFFF00,[Ann]} : go", "sys 16: {color,#FFFF00,[Ann]} : go"}},
        {"own party line", 21, Named("Me", "go"), Lines{"chat 16: [Me] : go", "sys 16: [Me] : go"}},
        {"shout", 31, NamedFlagged("Ann", 0, "hey"),
         Lines{"chat 2: {color,#FFFF00,[Ann]} : hey", "sys 2: {color,#FFFF00,[Ann]} : hey"}},
        {"own shout", 31, NamedFlagged("Me", 0, "hey"),
         Lines{"chat 2: [Me] : hey", "sys 2: [Me] : hey"}},
        {"flagged shout", 31, NamedFlagged("Ann", 1, "hey"),
         Lines{"chat 2048: {color,#FFFF00,[Ann]} : hey"}},
        {"monster shout", 31,
         ChatJoin({ChatU16(MOB_WOLF), SightBytes(18, 0), {2, 4}, ChatTextBytes("grrr")}),
         Lines{"chat 2: [Grey Wolf] : grrr", "sys 2: [Grey Wolf] : grrr"}},
        {"shout of a monster without its row", 31,
         ChatJoin({ChatU16(4321), SightBytes(18, 0), {2, 1}, ChatTextBytes("?")}),
         Lines{"chat 2: [] : ?", "sys 2: [] : ?"}},
        {"notice keeps its colours", 17, Notice("{color,red,Up} soon"),
         Lines{"chat 128: [Notice] {color,red,Up} soon", "sys 128: [Notice] {color,red,Up} soon"}},
        {"a notice without its text", 17, SightBytes{0},
         Lines{"chat 128: [Notice] ", "sys 128: [Notice] "}},
    };
    for (const ChatLineCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Send must report the whole body as used even when the line is dropped or its length byte
        // claims more than there is.
        EXPECT_EQ(Send(8, kCase.m_uiCommand, kCase.m_kBody),
                  static_cast<std::int32_t>(kCase.m_kBody.size()));
        EXPECT_EQ(TakeLines(), kCase.m_kLines);
    }
}

TEST_F(GameMessageChatTest, TextsAreCutTo128BytesAndStopAtAZeroByte) {
    // 200 still fits the length byte but exceeds the 128 bytes of a shown text. In contrast to
    // 8/2, a whisper that is too long is cut and not dropped. Flag 1 keeps the colour tag out of
    // the expected line.
    Send(8, 13, NamedFlagged("Ann", 1, std::string(200, 'w')));
    const Lines kLines = TakeLines();
    ASSERT_FALSE(kLines.empty());
    EXPECT_EQ(kLines[0], "chat 4106: [From Ann] : " + std::string(128, 'w'));

    // The explicit size 5 is needed, as a plain literal would end at the zero byte. The body then
    // says 5 and carries "cd", yet the line ends after "ab".
    Send(8, 15, Named("Bob", std::string("ab\0cd", 5)));
    EXPECT_EQ(TakeLines(), (Lines{"chat 8: [To Bob] : ab", "sys 8: [To Bob] : ab"}));
}

TEST_F(GameMessageChatTest, AnUnknownSpeakerIsAskedForAndShowsNothing) {
    // The count must start at 0, otherwise the single request expected below would prove nothing.
    EXPECT_EQ(BriefRequestsSent(), 0u);
    Send(8, 2, Say(kStranger, 2, "who"));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(BriefRequestsSent(), 1u);
}

TEST_F(GameMessageChatTest, TheChatBlockingStateSilencesAllButFlaggedLinesNoticesAndSystemTexts) {
    // The state is recognised by its key, not by its id: the row with id 1 carries the blocking
    // kind, and AddAbState(1, ...) refers to that row. The table therefore has to be loaded before
    // the state is added.
    AbStateDesc blocking;
    blocking.m_usId = 1;
    blocking.m_usKey = static_cast<std::uint16_t>(GameFrameWork::kChatBlockingKind);
    m_pkTables->LoadAbStates({blocking}, {});
    g_pkMainChar->AddAbState(1, -1.0f, true);
    Send(8, 2, Say(kTalker, 2, "a"));
    Send(8, 2, Say(kOwnHandle, 2, "a"));
    Send(8, 13, NamedFlagged("Ann", 0, "a"));
    Send(8, 15, Named("Ann", "a"));
    Send(8, 21, Named("Ann", "a"));
    Send(8, 31, NamedFlagged("Ann", 0, "a"));
    // Six messages leave one entry. The whisper's text is held back, but its sender is still
    // offered as addressee.
    EXPECT_EQ(TakeLines(), (Lines{"addressee Ann"}));
    // The silenced whisper still names its partner.
    EXPECT_EQ(CharNameText(GameFrameWork::GetLastWhisperPartner()), "Ann");

    Send(8, 13, NamedFlagged("Bob", 1, "b"));
    Send(8, 31, NamedFlagged("Bob", 1, "b"));
    Send(8, 17, Notice("n"));
    // This text comes from the game itself and goes to the system window alone, on channel 4. It
    // is the last entry expected below.
    m_kGame.PrintSystemMessage("system %d", 4);
    EXPECT_EQ(TakeLines(),
              (Lines{"chat 4106: [From Bob] : b", "sys 4106: [From Bob] : b", "addressee Bob",
                     "chat 2048: {color,#FFFF00,[Bob]} : b", "chat 128: [Notice] n",
                     "sys 128: [Notice] n", "sys 4: system 4"}));
    // Taking the state away must restore the chat at once: one party line gives two entries, one
    // for each chat window.
    g_pkMainChar->RemoveAbState(1, true);
    Send(8, 21, Named("Ann", "a"));
    EXPECT_EQ(TakeLines().size(), 2u);
}

// The refusal is stricter than the blocking state: a flagged whisper and the player's own echo are
// held back too, and the partner and the whisper target stay empty.
TEST_F(GameMessageChatTest, RefusedWhispersLeaveNoLineAndNoPartner) {
    SetRefuseWhispers(true);
    Send(8, 13, NamedFlagged("Ann", 0, "a"));
    Send(8, 13, NamedFlagged("Ann", 1, "a"));
    Send(8, 15, Named("Bob", "b"));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(GameFrameWork::GetLastWhisperPartner(), CharName{});
    EXPECT_EQ(m_kGame.GetWhisperTarget(0), CharName{});

    SetRefuseWhispers(false);
    // The same whisper now passes, which shows that the option caused the silence above. The echo
    // that follows replaces Ann with Bob, so sent whispers set the partner as well as received
    // ones.
    Send(8, 13, NamedFlagged("Ann", 0, "a"));
    EXPECT_EQ(CharNameText(GameFrameWork::GetLastWhisperPartner()), "Ann");
    EXPECT_EQ(m_kGame.GetWhisperTarget(0), MakeCharName("Ann"));
    Send(8, 15, Named("Bob", "b"));
    EXPECT_EQ(CharNameText(GameFrameWork::GetLastWhisperPartner()), "Bob");
}

// A received whisper's sender joins the partners the chat input cycles through, and the
// server's exact administrator notice opens the debug commands.
TEST_F(GameMessageChatTest, WhispersAddPartnersAndTheAdminNoticeOpensDebugCommands) {
    Send(8, 13, NamedFlagged("Ann", 0, "a"));
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetNames(), std::vector<std::string>{"Ann"});
    // The near miss comes first, while the permission is still closed. After the exact text has
    // opened it, this check would say nothing about the match.
    Send(8, 17, Notice("Admin level is 99"));
    EXPECT_FALSE(m_kGame.IsDebugPermitted());
    Send(8, 17, Notice("Admin level is 100"));
    EXPECT_TRUE(m_kGame.IsDebugPermitted());
}

// The server's notice is a timed announcement of the main announcement window in colour
// row 50 (magenta without the row) for the default 15 seconds, and a notice line.
TEST_F(GameMessageChatTest, AServerNoticeIsATimedAnnouncementOfTheMainWindow) {
    Send(8, 17, Notice("maintenance"));
    // The mark must precede the announcement, because it applies to the next one shown. The text
    // has already gone through the "[Notice] %s" row. The seconds arrive as 0 here and in the
    // plain announcement below, so the mark alone tells the two apart.
    EXPECT_EQ(m_kAnnounced, (std::vector<std::string>{
                                "AnnounceWin MarkNextTimed",
                                "AnnounceWin ShowAnnouncement 255,0,255 clear 0 0 s: [Notice] maintenance"}));
    EXPECT_EQ(TakeLines(), (Lines{"chat 128: [Notice] maintenance", "sys 128: [Notice] maintenance"}));
    // Another announcement is not timed (the window's mark is one-shot; the game marks
    // only the notice's).
    m_kAnnounced.clear();
    m_kGame.ShowAnnounce("plain", GameColor{1, 2, 3, 255});
    EXPECT_EQ(m_kAnnounced, (std::vector<std::string>{"AnnounceWin ShowAnnouncement 1,2,3 clear 0 0 s: plain"}));
}

// Blocking goes by name. A say carries just a handle, so handle 40 has to be resolved to "Talker"
// first. Flagged whispers and shouts are blocked too, although they pass the chat-blocking state,
// and the blocked whisper does not set the addressee either.
TEST_F(GameMessageChatTest, BlockedNamesLoseTheirLines) {
    BlockChatLinesOf(m_kGame, "Talker");
    BlockChatLinesOf(m_kGame, "Ann");
    Send(8, 2, Say(kTalker, 2, "a"));
    Send(8, 13, NamedFlagged("Ann", 1, "a"));
    Send(8, 21, Named("Ann", "a"));
    Send(8, 31, NamedFlagged("Ann", 1, "a"));
    EXPECT_TRUE(TakeLines().empty());
    // A name that is not on the list still gets its two lines, so the silence above is not a
    // general one.
    Send(8, 21, Named("Bob", "b"));
    EXPECT_EQ(TakeLines().size(), 2u);
}

TEST_F(GameMessageChatTest, ResultCodesShowTheirTexts) {
    struct Case {
        std::uint32_t m_uiCommand;
        std::uint16_t m_usCode;
        const char* m_pcText; // null: nothing shown
    };
    const Case kCases[] = {
        {14, 3945, "no such name"},    {14, 3946, "whispers refused"},
        {14, 3948, "whisper blocked"}, {14, 3947, nullptr},
        {22, 1984, nullptr},           {22, 1985, "no party"},
        {22, 7, "party chat failed"},  {65, 0, nullptr},
        {76, 1792, nullptr},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.m_uiCommand) + " " + std::to_string(kCase.m_usCode));
        // The last system message stays from case to case. Setting "-" first makes "nothing shown"
        // visible: the text is still "-" afterwards. Code 7 of 8/22 has no text of its own and
        // falls back to "party chat failed".
        m_kGame.ShowSystemMessage("-");
        Send(8, kCase.m_uiCommand, ChatU16(kCase.m_usCode));
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), kCase.m_pcText ? kCase.m_pcText : "-");
    }
    // Other codes of 8/65 and 8/76 are shown through the error-code texts.
    for (std::uint32_t uiCommand : {65u, 76u}) {
        m_kGame.ShowSystemMessage("-");
        // This checks only that some text replaced the "-", not which one.
        Send(8, uiCommand, ChatU16(321));
        EXPECT_NE(m_kGame.GetLastSystemMessage(), "-") << uiCommand;
    }
}

TEST_F(GameMessageChatTest, ScriptTextsTakeTheirArgumentsOrShowTheRowsOwnText) {
    // Display kind 0: a balloon over the character the message names.
    ZrnRowBuilder kRow(558);
    // The id takes bytes 0 and 1, the name 32 bytes from 2 and the text 512 bytes from 34. The
    // display kind at 546 and the time at 554 are not set.
    kRow.U16(0, 31).Text(2, 32, "Quest_Done").Text(34, 512, "%s beat %s");
    m_pkTables->Root().WriteBytes("ResSystem/ScriptMsg.zrn",
                                  CharTestTable(ScriptMsgTab::kTableId, {kRow}));
    ASSERT_TRUE(ScriptMsgTab::Load("ResSystem/ScriptMsg.zrn"));
    std::vector<std::string> kLog;
    // The callback holds a reference to the local kLog, so it must be removed before the test
    // ends. The seconds are logged as an integer; a row without a time shows up as 1000000.
    GetScriptServices().m_kShowSpeech = [&](std::uint16_t usHandle, const char* pcText, float fSeconds) {
        kLog.push_back(std::to_string(usHandle) + ": " + pcText + " " + std::to_string(static_cast<int>(fSeconds)));
    };
    auto Message = [](const char* pcName, std::initializer_list<std::string_view> kArgs) {
        // The body is a handle (2 bytes), the row name (32) and five length bytes starting at 34,
        // followed by the argument texts. "Ann" and "Wolf" set bytes 34 and 35 to 3 and 4 and give
        // 39 + 7 = 46 bytes. Use at most five arguments and a name shorter than 32 characters, or
        // the fields overlap.
        SightBytes kBody = ChatJoin({ChatU16(9), SightBytes(32 + 5, 0)});
        std::memcpy(kBody.data() + 2, pcName, std::strlen(pcName));
        std::size_t i = 0;
        for (std::string_view kArg : kArgs) {
            kBody[34 + i++] = static_cast<std::uint8_t>(kArg.size());
        }
        for (std::string_view kArg : kArgs) {
            kBody.insert(kBody.end(), kArg.begin(), kArg.end());
        }
        return kBody;
    };
    Send(8, 121, Message("Quest_Done", {"Ann", "Wolf"}));
    // Without arguments the formatted text is empty, and the row's own text shows.
    Send(8, 121, Message("Quest_Done", {}));
    // An unknown row must show nothing, so four messages leave three log entries.
    Send(8, 121, Message("No_Such_Row", {"x"}));
    // Lengths that run past the body take what is there.
    SightBytes kShort = Message("Quest_Done", {"Ann"});
    // The length claims 200 with three bytes left, so the first argument is "Ann" and the second
    // is empty. That is where the double blank in "Ann beat  1000000" comes from.
    kShort[34] = 200;
    Send(8, 121, kShort);
    GetScriptServices().m_kShowSpeech = nullptr;
    ScriptMsgTab::ReleaseInstance();
    EXPECT_EQ(kLog, (std::vector<std::string>{"9: Ann beat Wolf 1000000", "9: %s beat %s 1000000",
                                              "9: Ann beat  1000000"}));
}

// 27/18 with a face row (kind 4) opens the NPC dialogue with the face and closes it by
// itself after the row's time; a boxed one (kind 5) gives the tutorial's box its time.
TEST_F(GameMessageChatTest, ScriptMessagesPassTheirTimeToTheFaceDialogueAndTheBox) {
    // A fatal assertion inside the helper returns from the helper alone. The wrapper makes this
    // test stop as well.
    ASSERT_NO_FATAL_FAILURE(WriteTutorialMarkFile(m_pkTables->Root()));
    // {id, name, text, kind, colour, -, time in ms}
    const auto Row = [](std::uint16_t usId, const char* pcName, std::uint32_t uiKind, std::uint32_t uiMs) {
        ZrnRowBuilder kRow(558);
        kRow.U16(0, usId).Text(2, 32, pcName).Text(34, 512, "Listen").U32(546, uiKind).U32(554, uiMs);
        return kRow;
    };
    m_pkTables->Root().WriteBytes(
        "ResSystem/ScriptMsg.zrn",
        CharTestTable(ScriptMsgTab::kTableId, {Row(1, "Elder_Talk", 4, 4500), Row(2, "Box_Note", 5, 2500),
                                               Row(3, "Box_Always", 5, 0)}));
    ASSERT_TRUE(ScriptMsgTab::Load("ResSystem/ScriptMsg.zrn"));
    // The face row is found through the script message's name, so "Elder_Talk" must be spelled
    // alike in both tables. The 65 bytes are two 32-byte texts and one more byte.
    ZrnRowBuilder kFace(65);
    kFace.Text(0, 32, "Elder_Talk").Text(32, 32, "ElderFace").U8(64, 1);
    m_pkTables->Root().WriteBytes("ResSystem/FaceCutMsg.zrn", CharTestTable(FaceCutMsgTab::kTableId, {kFace}));
    ASSERT_TRUE(FaceCutMsgTab::Load("ResSystem/FaceCutMsg.zrn"));
    // The smart pointers keep both windows alive for the whole test, while the callbacks and the
    // tutorial work with plain pointers to them.
    RkWinPtr spBox = new RkWin;
    RkWinPtr spCondition = new RkWin;
    std::vector<std::string> kBox;
    ScriptServices& kScript = GetScriptServices();
    // The callbacks must be in place before Setup, which fetches its windows through this one. The
    // check after Setup makes sure that the tutorial really uses this box.
    kScript.m_kCreateTutorialWindows = [&](RkWin*& pkBox, RkWin*& pkCondition) {
        pkBox = spBox;
        pkCondition = spCondition;
    };
    kScript.m_kSetBoxAnnounceText = [&](RkWin*, const char* pcText) { kBox.push_back(std::string("text ") + pcText); };
    kScript.m_kShowBoxAnnounceFor = [&](RkWin*, float fSeconds) {
        kBox.push_back("for " + std::to_string(static_cast<int>(fSeconds)));
    };
    Tutorial& kTutorial = *Tutorial::GetInstance();
    kTutorial.Setup(nullptr);
    ASSERT_EQ(kTutorial.GetBoxAnnounceWin(), spBox.Get());
    const auto Name = [](const char* pcName) {
        SightBytes kBody(33, 0);
        std::memcpy(kBody.data(), pcName, std::strlen(pcName));
        return kBody;
    };
    // Drops whatever the preparation may have recorded, so that the next check sees the dialogue's
    // calls alone.
    TakeLines();
    Send(27, 18, Name("Elder_Talk"));
    EXPECT_EQ(TakeLines(), (Lines{"OpenWithFace 0 ElderFace Listen", "CloseAfter 4 "}))
        << "4.5 s in whole seconds";
    Send(27, 18, Name("Box_Note"));
    Send(27, 18, Name("Box_Always"));
    // The cast in the callback cuts 2.5 s to 2. A row time of 0 does not close the box at once but
    // becomes 1000000 seconds.
    EXPECT_EQ(kBox, (std::vector<std::string>{"text Listen", "for 2", "text Listen", "for 1000000"}));
    // The tutorial is reset while its windows and callbacks still exist. The script services are
    // emptied next, because their callbacks refer to locals of this test.
    kTutorial.Reset();
    kScript = ScriptServices();
    ScriptMsgTab::ReleaseInstance();
    FaceCutMsgTab::ReleaseInstance();
}

// 8/28: an NPC's menu opens its dialogue with the NPC's face, or the map-link gate window
// when the NPC's view is a gate.
TEST_F(GameMessageChatTest, TheNpcMenuOpensTheDialogueWithItsFaceOrTheGate) {
    constexpr std::uint16_t kGateNpc = 120;
    m_pkTables->Root().WriteBytes(
        "ResSystem/MobViewInfo.zrn",
        CharTestTable(MobViewInfoTab::kTableId, {CharTestViewRow(MOB_NPC, "Keeper", 0, 5),
                                                 CharTestViewRow(kGateNpc, "Gate", 0, 23)}));
    // The file was written with a forward slash and is loaded with a backslash, so both spellings
    // have to lead to the same file.
    ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
    RkWin* pkDialog = m_kGame.GetWin(GameWinSlot::NpcDialogWin);
    RkWin* pkGate = m_kGame.GetWin(GameWinSlot::MapLinkGateWin);
    ASSERT_NE(pkDialog, nullptr);
    ASSERT_NE(pkGate, nullptr);
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usNpc;
        bool m_bDialog;
        bool m_bGate;
        Lines m_kLines;
    };
    // An NPC without a view row still gets the dialogue, with its number passed on as the face.
    // The gate's row has 23 where the keeper's has 5, and the gate loads no face.
    const Case kCases[] = {
        {"an NPC", MOB_NPC, true, false, Lines{"face 101 0"}},
        {"an NPC without a view row", 4321, true, false, Lines{"face 4321 0"}},
        {"a gate", kGateNpc, false, true, Lines{}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Both windows are closed before each case, or one left open by the previous case would
        // satisfy the checks.
        m_kMgr.Close(pkDialog);
        m_kMgr.Close(pkGate);
        EXPECT_EQ(Send(8, 28, ChatU16(kCase.m_usNpc)), 2);
        EXPECT_EQ(m_kMgr.IsOpen(pkDialog), kCase.m_bDialog);
        EXPECT_EQ(m_kMgr.IsOpen(pkGate), kCase.m_bGate);
        EXPECT_EQ(TakeLines(), kCase.m_kLines);
    }
}

// The server's sounds over the scripted sound device: 8/120 an interface sound by name,
// 8/122 a field sound at the actor's place. A name is never read past its body.
TEST_F(GameMessageChatTest, ServerSoundsPlayByNameAndAtTheActor) {
    // The fake device has to be set before the audio library starts and is taken away after it has
    // shut down.
    platform::SetAudioBackend(std::make_unique<platform::FakeAudioBackend>());
    NiAudioInit();
    InitResourcePaths();
    const std::vector<std::uint8_t> kTone =
        wav::WritePcmWav(1, 22050, wav::MakeTone(22050, 2205, 440.0f));
    // "Be" and "Thu" are real files so that a name ending with the body has something to play.
    // Reading on past the body would give another name and not play the expected file.
    for (const char* pcFile : {"ResSound/interface/Bell.wav", "ResSound/interface/Be.wav",
                               "ResSound/Thunder.wav", "ResSound/Thu.wav"}) {
        m_pkTables->Root().WriteBytes(pcFile, kTone);
    }
    {
        // The inner scope destroys the sound manager before the audio library is shut down below.
        SoundMgr kSound;
        ASSERT_TRUE(kSound.Init());
        SoundGroupDynamic& kNamed = kSound.GetInterfaceGroup()->GetNamedGroup();
        SoundGroupDynamic& kField = *kSound.GetFieldEffectGroup();
        // New sounds are appended, so the last entry is the latest one started. An empty group
        // gives "-" instead of reading the back of an empty list.
        const auto Last = [](const SoundGroup& kGroup) {
            const std::vector<NiAudioSource*>& kPlaying = kGroup.GetPlaying();
            return kPlaying.empty() ? std::string("-") : kPlaying.back()->GetLocalName();
        };
        struct Case {
            const char* m_pcName;
            std::uint32_t m_uiCommand;
            SightBytes m_kBody;
            std::size_t m_uiNamed; // interface sounds playing after it
            std::size_t m_uiField; // field sounds playing after it
        };
        // The counts add up from case to case, so the order of the rows matters. A length of 60
        // with two letters present still plays "Be", making two interface sounds. The unknown
        // actor and the empty name leave the field count at 2.
        const Case kCases[] = {
            {"by name", 120, ChatJoin({ChatU16(4), ChatTextBytes("Bell")}), 1, 0},
            {"no name", 120, ChatU16(0), 1, 0},
            {"a length past the body", 120, ChatJoin({ChatU16(60), ChatTextBytes("Be")}), 2, 0},
            {"at the actor", 122, ChatJoin({ChatU16(kTalker), ChatTextBytes("Thunder"), {0}}), 2, 1},
            {"no terminator", 122, ChatJoin({ChatU16(kTalker), ChatTextBytes("Thu")}), 2, 2},
            {"an unknown actor", 122, ChatJoin({ChatU16(kStranger), ChatTextBytes("Thunder"), {0}}),
             2, 2},
            {"an empty name", 122, ChatJoin({ChatU16(kTalker), {0}}), 2, 2},
        };
        for (const Case& kCase : kCases) {
            SCOPED_TRACE(kCase.m_pcName);
            EXPECT_EQ(Send(8, kCase.m_uiCommand, kCase.m_kBody),
                      static_cast<std::int32_t>(kCase.m_kBody.size()));
            EXPECT_EQ(kNamed.GetPlaying().size(), kCase.m_uiNamed);
            EXPECT_EQ(kField.GetPlaying().size(), kCase.m_uiField);
        }
        EXPECT_EQ(Last(kNamed), "Be.wav");
        EXPECT_EQ(Last(kField), "Thu.wav");
        ASSERT_EQ(kField.GetPlaying().size(), 2u);
        ASSERT_NE(m_pkTalker->GetNodePosition(), nullptr);
        EXPECT_EQ(kField.GetPlaying().front()->GetLocalName(), "Thunder.wav");
        // "Thunder" was the first field sound, so it is at the front. Its place must equal the
        // talker's node position, which was checked for null just above.
        EXPECT_EQ(kField.GetPlaying().front()->GetWorldTranslate(), *m_pkTalker->GetNodePosition());
        kSound.Shutdown();
    }
    NiAudioShutdown();
    platform::SetAudioBackend(nullptr);
}

TEST_F(GameMessageChatTest, BodiesShorterThanTheirFieldsAreDroppedUnread) {
    // The filler also serves as a hostile length: 'x' is 120, so a length byte read from it claims
    // more text than a body of at most 39 bytes can hold.
    const SightBytes kFull(64, 'x');
    for (std::uint32_t uiCommand :
         {2u, 13u, 14u, 15u, 17u, 21u, 22u, 28u, 31u, 65u, 76u, 120u, 121u, 122u}) {
        // Sizes 0 to 39 reach every cut through the header fields, including the 39 bytes that
        // 8/121 needs before its texts. With 14 commands that makes 560 messages, each of which
        // must be reported as fully used.
        for (std::size_t uiSize = 0; uiSize < 40; ++uiSize) {
            // A copy of exactly that size, so that the sanitizer sees every read past it.
            const SightBytes kBody(kFull.begin(),
                                   kFull.begin() + static_cast<std::ptrdiff_t>(uiSize));
            EXPECT_EQ(Send(8, uiCommand, kBody), static_cast<std::int32_t>(uiSize)) << uiCommand;
        }
    }
    // Some of these bodies are long enough for their fixed fields and may show a line. The content
    // does not matter here, so it is thrown away.
    TakeLines();
}

// A system message is logged as the player reads it, in UTF-8; one without text (a text
// the tables lack) shows nothing and logs nothing.
TEST_F(GameMessageChatTest, SystemMessagesLogWhatTheyShowInUtf8) {
    std::vector<std::string> kLog;
    // The sink refers to the local kLog, so the old sink is put back before the comparison. The
    // prefix filter keeps lines of other parts out of the list.
    const platform::LogSink kOld = platform::SetLogSink([&](platform::LogLevel, std::string_view kLine) {
        if (kLine.starts_with("game:")) {
            kLog.emplace_back(kLine);
        }
    });
    m_kGame.ShowSystemMessage("");
    m_kGame.ShowSystemMessage(nullptr);
    // The input is in the Korean double-byte code page: the two syllables take four bytes here and
    // six in the UTF-8 log line. The empty and null texts before it must leave no entry.
    m_kGame.ShowSystemMessage("Talker \xB4\xD4\xB0\xFA"); // "Talker 님과"
    platform::SetLogSink(kOld);
    EXPECT_EQ(kLog, (std::vector<std::string>{"game: Talker \xEB\x8B\x98\xEA\xB3\xBC"}));
}

} // namespace

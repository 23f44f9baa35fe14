// The system menu, the logout countdown, the option window with its three pages and the
// key remapping window, built from the demo data's layouts and made by the game screen's
// window set through the program's factory: what each button does, what the pages write
// into the live option records and send to the server, what cancel and defaults put
// back, and the key capture, its conflicts, Apply and the key map file.

#include "windows/character/WaitingForLogoutWin.h"
#include "windows/system/KeyRemappingWin.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/OptionGraphicWin.h"
#include "windows/system/OptionSoundWin.h"
#include "windows/system/OptionSystemWin.h"
#include "windows/system/SystemWin.h"

#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "app/KeyBinding.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionSettings.h"
#include "client/GameWindowFactory.h"
#include "data/TextData.h"
#include "engine/devices/InputKeyCode.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = GameTestBytes;

// Falls back to an empty string for a null window, a window that is no RkWinText and a text never
// set, so callers can compare the result without a null check.
std::string SystemTextOf(RkWin* pkWin) {
    auto* pkText = pkWin ? NiDynamicCast<RkWinText>(pkWin) : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// Collects the texts of the direct children in child order. A null parent gives an empty list, so
// a missing button shows up as a failed comparison instead of a crash.
std::vector<std::string> SystemCaptions(RkWin* pkWin) {
    std::vector<std::string> kTexts;
    std::int32_t index = 0;
    // GetNextChildWin moves index on itself: nothing in the body changes it, and the loop ends
    // when the call returns null.
    while (RkWin* pkChild = pkWin ? pkWin->GetNextChildWin(index) : nullptr) {
        // Children of other kinds are passed over, so the result holds captions alone. A text
        // child without text still adds an empty entry.
        if (NiDynamicCast<RkWinText>(pkChild)) {
            kTexts.push_back(SystemTextOf(pkChild));
        }
    }
    return kTexts;
}

// The demo layout of the file, without the quads of one node.
std::string SystemLayout(const std::string& kFile, const std::string& kSkip = "") {
    // Looks for the layout whose path matches exactly. With kSkip empty the description comes back
    // whole; otherwise it is copied line by line without the lines that draw that node.
    for (const DemoWindowLayout& kLayout : DemoSystemLayouts()) {
        if (std::string(kLayout.m_pcPath) != "ResMenu/Game/" + kFile + ".nif") {
            continue;
        }
        std::string kKept;
        std::size_t at = 0;
        const std::string& d = kLayout.m_kDescription;
        while (at < d.size()) {
            const std::size_t end = d.find('\n', at);
            // The line is cut with its newline, so the kept lines join up again unchanged. A last
            // line without a newline is taken to the end of the text.
            const std::string kLine = d.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
            // rfind with position 0 tests for a prefix. The space after the node name makes the
            // match exact: skipping "Frame" drops "quad Frame 0 0" but would keep "quad Frame2 0
            // 0".
            if (kSkip.empty() || kLine.rfind("quad " + kSkip + " ", 0) != 0) {
                kKept += kLine;
            }
            // Steps past the newline: one found at 16 continues at 17. Without a newline the
            // position becomes the size, which ends the loop.
            at = end == std::string::npos ? d.size() : end + 1;
        }
        return kKept;
    }
    // An unknown file name yields an empty layout rather than a failure here, so a misspelt name
    // is noticed later, when a window is made from it.
    return "";
}

// Each name serves twice: as the demo layout to look up under ResMenu/Game and as the file the
// fixture writes. A window added to these tests needs its layout listed here.
constexpr const char* kSystemLayoutFiles[] = {"SystemWin",      "Option_common",  "Option_Sound",
                                              "Option_Graphic", "Option_System", "KeyRemappingWin"};

// SetUp prepares text tables, layouts, connections and option records but makes no window. Tests
// that need the game's windows call MakeWindowSet first; the node test leaves it out, because it
// makes single windows from layouts it has altered.
class SystemWindowsTest : public DialogTest {
protected:
    // The order matters: the base fixture comes first, and the text tables, layouts and
    // connections are in place before a test makes its first window.
    void SetUp() override {
        DialogTest::SetUp();
        // Short texts the tests can recognise on screen. "%d s" is the countdown's format, seen
        // later as "10 s", and "slot 1" is the name the key window shows for entry 47.
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{SystemWin::kButtons[0].m_uiLabel, "help"},
                                                                     {SystemWin::kButtons[5].m_uiLabel, "select"},
                                                                     {SystemWin::kButtons[8].m_uiLabel, "close"},
                                                                     {0x3F543D74, "%d s"},
                                                                     {keyremap::kNoKeyText, "none"},
                                                                     {KeyRemappingWin::kWaitingText, "press"},
                                                                     {0x4F9ADDF4, "slot 1"}})
                                                           .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        // The message for a reserved key comes from the second text table, which is loaded and
        // released separately from the first.
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{KeyRemappingWin::kReservedKeyText2, "reserved"}}).Build());
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        for (const char* pcFile : kSystemLayoutFiles) {
            WriteLayout(pcFile, SystemLayout(pcFile).c_str());
        }
        // An ASSERT inside a helper returns from that helper alone, so the wrapper is needed to
        // stop SetUp when connecting fails.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // The bindings are one table shared by the whole program. It is copied before the reset
        // and put back in TearDown, so a test that applies new keys does not change them for the
        // next one.
        m_kSavedBindings = GetKeyBindings();
        ResetKeyBindings();
        InitOptionRecords();
        // The request flag is global too. Clearing it lets a test that finds it set conclude that
        // its own steps asked for the display change.
        GetDisplayState().m_bDisplayModeRequest = false;
        // A fixed clock lets the tests reach a moment by adding seconds: 100 + 9.2 is 9.2 seconds
        // into a countdown started at 100.
        g_fAppTime = 100.0f;
    }
    // Windows go first, while the services, text tables and connections they were made with still
    // exist. The base fixture goes last, in the reverse of SetUp.
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        // The logout hooks in the services capture this fixture. Replacing the services with empty
        // ones keeps a later test from calling into an object that is gone.
        GetGameServices() = GameServices();
        GetKeyBindings() = m_kSavedBindings;
        InitOptionRecords();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // The game screen's window set with the real system windows and plain stand-ins for
    // the rest.
    void MakeWindowSet() {
        // The factory has to be installed before CreateWindows, which makes the windows through
        // it, while the logout hooks follow later because they need the overlay that call
        // produces.
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::SystemWin:
            case GameWinClass::WaitingForLogoutWin:
            case GameWinClass::OptionBaseWin:
            case GameWinClass::OptionGraphicWin:
            case GameWinClass::OptionSystemWin:
            case GameWinClass::OptionSoundWin:
            case GameWinClass::KeyRemappingWin:
                return MakeGameWindow(request);
            default:
                // The other slots get a plain 100 by 40 window named after its class, so the set
                // can be completed without layouts for those classes.
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.ApplyDefaultKeyMap());
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkOverlay = dynamic_cast<WaitingForLogoutWin*>(m_kGame.GetWin(GameWinSlot::WaitingForLogoutWin));
        ASSERT_NE(m_pkOverlay, nullptr);
        // The framework's logout hooks reach the overlay of this window set.
        services.m_kOpenLogoutWait = [this](int kind) { m_pkOverlay->Begin(kind); };
        // The hook reads m_pkOverlay when it is called, not when it is set, so the pointer must
        // stay valid for as long as the services hold the hook.
        services.m_kCloseLogoutWait = [this] { m_pkOverlay->End(); };
        m_pkMenu = dynamic_cast<SystemWin*>(m_kGame.GetWin(GameWinSlot::SystemWin));
        m_pkFrame = dynamic_cast<OptionBaseWin*>(m_kGame.GetWin(GameWinSlot::OptionBaseWin));
        m_pkKeys = dynamic_cast<KeyRemappingWin*>(m_kGame.GetWin(GameWinSlot::KeyRemappingWin));
        ASSERT_NE(m_pkMenu, nullptr);
        ASSERT_NE(m_pkFrame, nullptr);
        ASSERT_NE(m_pkKeys, nullptr);
        // Whatever was sent while connecting and making the windows is counted as taken already,
        // so the first World() or Zone() of a test holds just what that test caused.
        m_uiWorldTaken = GameTestMessages(m_kWorldSent).size();
        m_uiZoneTaken = GameTestMessages(m_kZoneSent).size();
    }
    // Reading consumes: each call returns the messages sent since the last one and moves the mark
    // on. A test can therefore compare the whole list, which also shows that no other message went
    // out in between.
    std::vector<Bytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // Shows the page through the frame, as the menu does, and returns it as its own class. The
    // checks are EXPECTs because an ASSERT cannot return from a function with a result, so the
    // pointer may be null and the caller has to test it before use.
    template <class Page> Page* ShownPage(std::int32_t iPage) {
        m_pkFrame->ShowPage(iPage);
        auto* pkPage = dynamic_cast<Page*>(m_pkFrame->GetPage(iPage));
        EXPECT_NE(pkPage, nullptr);
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkFrame));
        EXPECT_EQ(m_pkFrame->GetPageIndex(), iPage);
        return pkPage;
    }
    // A bar moved by the player to the position.
    static void MoveBar(OptionPageWin* pkPage, SlideBar* pkBar, std::int32_t iPosition) {
        // Setting the position by code does not tell the page about it. The command with the bar's
        // own data does, and from that data the page knows which bar moved.
        pkBar->SetPos(iPosition);
        pkPage->OnCommand(OptionPageWin::CMD_BAR, pkBar->GetCommandData());
    }

    GameFrameWork m_kGame;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    // The number of messages already handed out by World() or Zone(), not a byte offset into the
    // sent stream.
    std::size_t m_uiWorldTaken = 0;
    std::size_t m_uiZoneTaken = 0;
    KeyBindingTable m_kSavedBindings{};
    // These four point into the window set and do not own it; TearDown destroys the windows
    // through the game. They stay null in a test that never calls MakeWindowSet.
    WaitingForLogoutWin* m_pkOverlay = nullptr;
    SystemWin* m_pkMenu = nullptr;
    OptionBaseWin* m_pkFrame = nullptr;
    KeyRemappingWin* m_pkKeys = nullptr;
};

// Each case takes one node out of a layout and expects New to return null, then writes the full
// layout back and expects a window. The second half proves that the missing node, not something
// else in the setup, caused the refusal.
TEST_F(SystemWindowsTest, EachWindowNeedsItsNodes) {
    const struct {
        const char* m_pcFile;
        const char* m_pcNode;
    } cases[] = {{"SystemWin", "Frame"},          {"SystemWin", "WinTitle"},        {"SystemWin", "LogoutNor"},
                 {"Option_common", "Frame"},      {"Option_common", "WinTitle"},    {"Option_Sound", "Panel_Sound"},
                 {"Option_Sound", "EfSdOptBar"},  {"Option_Graphic", "Panel_Graphic"},
                 {"Option_System", "Panel_System"}, {"KeyRemappingWin", "Frame"},  {"KeyRemappingWin", "Tab02_Off"},
                 {"KeyRemappingWin", "SlotMap24"}};
    // Maps a layout file to the window built from it. A name without a branch falls through to
    // KeyRemappingWin, so a case for another file needs its own branch here.
    auto make = [this](const std::string& file) -> RkWin* {
        if (file == "SystemWin") {
            return SystemWin::New(&m_kGame);
        }
        if (file == "Option_common") {
            return OptionBaseWin::New(&m_kGame);
        }
        if (file == "Option_Sound") {
            return OptionSoundWin::New(&m_kGame);
        }
        if (file == "Option_Graphic") {
            return OptionGraphicWin::New(&m_kGame);
        }
        if (file == "Option_System") {
            return OptionSystemWin::New(&m_kGame);
        }
        return KeyRemappingWin::New(&m_kGame);
    };
    for (const auto& c : cases) {
        WriteLayout(c.m_pcFile, SystemLayout(c.m_pcFile, c.m_pcNode).c_str());
        EXPECT_EQ(make(c.m_pcFile), nullptr) << c.m_pcFile << " without " << c.m_pcNode;
        // The full layout must be back before the next case, since several cases share a file and
        // each should lack one node only.
        WriteLayout(c.m_pcFile, SystemLayout(c.m_pcFile).c_str());
        RkWin* pkWin = make(c.m_pcFile);
        EXPECT_NE(pkWin, nullptr) << c.m_pcFile;
        // This window belongs to no game slot, so DestroyGameTestWindows is not relied on to find
        // it and it is destroyed by hand.
        m_kMgr.Destroy(pkWin);
    }
}

// The option buttons leave the menu open on the chosen page; an exit only queues its
// framework message, which starts the countdown; cancel sends 4/114 and closes it.
TEST_F(SystemWindowsTest, SystemMenuOpensThePagesAndStartsTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    EXPECT_EQ(SystemCaptions(m_pkMenu->GetButton(SystemWin::CMD_HELP)), std::vector<std::string>{"help"});
    EXPECT_EQ(SystemCaptions(m_pkMenu->GetButton(SystemWin::CMD_CANCEL)), std::vector<std::string>{"close"});
    m_kGame.ToggleSystemWin();
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkMenu));
    const struct {
        std::int32_t m_iCommand;
        std::int32_t m_iPage;
    } pages[] = {{SystemWin::CMD_SOUND_OPTIONS, OptionBaseWin::PAGE_SOUND},
                 {SystemWin::CMD_GAME_OPTIONS, OptionBaseWin::PAGE_SYSTEM},
                 {SystemWin::CMD_GRAPHIC_OPTIONS, OptionBaseWin::PAGE_GRAPHIC}};
    for (const auto& p : pages) {
        m_pkMenu->OnCommand(p.m_iCommand, 0);
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkMenu)) << p.m_iCommand;
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkFrame)) << p.m_iCommand;
        EXPECT_EQ(m_pkFrame->GetPageIndex(), p.m_iPage);
        // The page constants double as indexes into the frame's three pages, so exactly one page
        // may be shown. A page left visible by the previous round fails here.
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(m_pkFrame->GetPage(i)->IsShown(), i == p.m_iPage) << p.m_iCommand << " page " << i;
        }
    }
    m_pkMenu->OnCommand(SystemWin::CMD_KEY_REMAPPING, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkKeys));

    m_pkMenu->OnCommand(SystemWin::CMD_SELECT_CHAR, 0);
    EXPECT_FALSE(m_kGame.IsLogoutWaitRunning()) << "queued for the next update";
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkOverlay));
    m_kGame.DispatchQueuedMessages();
    ASSERT_TRUE(m_kGame.IsLogoutWaitRunning());
    EXPECT_EQ(m_kGame.GetLogoutKind(), WaitingForLogoutWin::MODE_SELECT_CHAR);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkOverlay));
    EXPECT_EQ(m_pkOverlay->GetMode(), WaitingForLogoutWin::MODE_SELECT_CHAR);
    EXPECT_TRUE(m_pkOverlay->IsOpenFlag());
    // Just the last message is compared, so other zone messages sent during the steps above do not
    // matter.
    std::vector<Bytes> zone = Zone();
    ASSERT_FALSE(zone.empty());
    // A message starts with its group times 1024 plus its number, low byte first: 4 * 1024 + 113 =
    // 4209 = 0x1071, sent as 71 10. The other expected bytes follow the same rule, such as 28/59 =
    // 0x703B, sent as 3B 70.
    EXPECT_EQ(zone.back(), (Bytes{0x71, 0x10})) << "4/113, empty";

    LogoutAfterMinutesWin* pkPanel = m_pkOverlay->GetPanel();
    ASSERT_NE(pkPanel, nullptr);
    // Seconds after the start and the text expected then. The count runs from 10 and rounds up:
    // after 0.5 s there are 9.5 left, shown as 10, and after 9.2 s there are 0.8 left, shown as 1.
    const struct {
        float m_fAfter;
        const char* m_pcShown;
    } counts[] = {{0.0f, "10 s"}, {0.5f, "10 s"}, {1.0f, "9 s"}, {9.2f, "1 s"}};
    for (const auto& c : counts) {
        // Update takes an absolute time, so the panel can be moved ahead while g_fAppTime stays at
        // the moment the countdown started.
        pkPanel->Update(g_fAppTime + c.m_fAfter);
        EXPECT_STREQ(pkPanel->GetCountText(), c.m_pcShown) << c.m_fAfter;
    }
    pkPanel->OnCommand(LogoutAfterMinutesWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kGame.IsLogoutWaitRunning());
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkOverlay));
    EXPECT_FALSE(m_pkOverlay->IsOpenFlag());
    EXPECT_EQ(Zone(), std::vector<Bytes>{(Bytes{0x72, 0x10})}) << "4/114, empty";

    // A new exit opens the overlay again and counts from 10.
    m_pkMenu->OnCommand(SystemWin::CMD_LOGOUT, 0);
    // The clock jumps after the click but before the message is handled. "10 s" at 200 shows that
    // the count starts when the message is dispatched; counted from the click at 100 it would have
    // run out long ago.
    g_fAppTime = 200.0f;
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(m_pkOverlay->GetMode(), WaitingForLogoutWin::MODE_LOGOUT);
    pkPanel->Update(g_fAppTime);
    EXPECT_STREQ(pkPanel->GetCountText(), "10 s");

    m_pkMenu->OnCommand(SystemWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
}

// Rounding up keeps a started second on display: 9.01 shows 10, while exactly 9.0 shows 9. A frame
// that comes after the end, at -2.0, must show 0 and no negative number.
TEST(LogoutCountdown, ShownSecondsRoundUpAndStopAtZero) {
    const struct {
        float m_fLeft;
        std::int32_t m_iShown;
    } cases[] = {{10.0f, 10}, {9.01f, 10}, {9.0f, 9}, {0.3f, 1}, {0.0f, 0}, {-2.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LogoutAfterMinutesWin::ShownSeconds(c.m_fLeft), c.m_iShown) << c.m_fLeft;
    }
}

// Bar 0 is the total and caps the other three. Lowering it to 20 turns 50, 40, 10, 30 into 20, 20,
// 10, 20: the third is lower already and stays. Raising it lifts nothing, since the earlier levels
// are not remembered.
TEST(OptionSoundBars, NoGroupRisesAboveTheTotal) {
    using Levels = OptionSoundWin::Levels;
    const struct {
        const char* m_pcCase;
        Levels m_kBefore;
        std::size_t m_uiBar;
        std::uint32_t m_uiPosition;
        Levels m_kAfter;
        // Marks the bars that have to be set again, which includes the moved bar even if its level
        // comes out the same: a move from 50 to 70 is cut to 50 and still marked, so the bar
        // itself goes back. A bar index of 4 marks nothing.
        std::array<bool, 4> m_abChanged;
    } cases[] = {
        {"the total down pulls the higher bars", {50, 40, 10, 30}, 0, 20, {20, 20, 10, 20}, {true, true, false, true}},
        {"the total up leaves the others", {20, 20, 10, 20}, 0, 45, {45, 20, 10, 20}, {true, false, false, false}},
        {"a bar below the total", {30, 10, 10, 10}, 2, 25, {30, 10, 25, 10}, {false, false, true, false}},
        {"a bar above the total goes back to it", {30, 10, 10, 10}, 1, 45, {30, 30, 10, 10}, {false, true, false, false}},
        {"a position beyond the bar", {50, 50, 50, 50}, 0, 70, {50, 50, 50, 50}, {true, false, false, false}},
        {"no such bar", {50, 50, 50, 50}, 4, 0, {50, 50, 50, 50}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // MoveBar changes the levels in place, so it works on a copy and the case table can stay
        // const.
        Levels levels = c.m_kBefore;
        EXPECT_EQ(OptionSoundWin::MoveBar(levels, c.m_uiBar, c.m_uiPosition), c.m_abChanged) << c.m_pcCase;
        EXPECT_EQ(levels, c.m_kAfter) << c.m_pcCase;
    }
}

// Bars write nothing until confirm; closing the frame without it keeps the confirmed
// volumes; defaults restore 50 at once and lock Ok and Creat for two seconds.
TEST_F(SystemWindowsTest, SoundPageConfirmCancelAndDefaults) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkSound = ShownPage<OptionSoundWin>(OptionBaseWin::PAGE_SOUND);
    ASSERT_NE(pkSound, nullptr);
    EXPECT_EQ(pkSound->GetLevels(), (OptionSoundWin::Levels{50, 50, 50, 50}));
    // The total at 20 pulls the other bars down from 50 to 20. The second bar is then pushed to 45
    // and cut back to the total, which leaves 20 on all four.
    MoveBar(pkSound, pkSound->GetBar(0), 20);
    MoveBar(pkSound, pkSound->GetBar(1), 45);
    EXPECT_EQ(pkSound->GetLevels(), (OptionSoundWin::Levels{20, 20, 20, 20}));
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkFrame));
    EXPECT_EQ(OptionSoundWin::LevelsOf(GetSoundOptions()), (OptionSoundWin::Levels{50, 50, 50, 50}));

    pkSound = ShownPage<OptionSoundWin>(OptionBaseWin::PAGE_SOUND);
    EXPECT_EQ(pkSound->GetLevels(), (OptionSoundWin::Levels{50, 50, 50, 50})) << "shown from the live record";
    // From 50 on all bars the total at 30 gives 30, 30, 30, 30; the last bar then goes to 12,
    // below the total, and is kept as it is.
    MoveBar(pkSound, pkSound->GetBar(0), 30);
    MoveBar(pkSound, pkSound->GetBar(3), 12);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CONFIRM, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkFrame));
    EXPECT_EQ(OptionSoundWin::LevelsOf(GetSoundOptions()), (OptionSoundWin::Levels{30, 30, 30, 12}));
    EXPECT_FALSE(pkSound->IsChanged());

    // The file the shell saves holds the confirmed volumes.
    ASSERT_TRUE(SaveSoundOptions());
    // Without this reset the live record would still hold the confirmed volumes, and the check
    // after loading would pass even if the file had not been read.
    ResetSoundOptions();
    ASSERT_EQ(LoadSoundOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(OptionSoundWin::LevelsOf(GetSoundOptions()), (OptionSoundWin::Levels{30, 30, 30, 12}));

    pkSound = ShownPage<OptionSoundWin>(OptionBaseWin::PAGE_SOUND);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_DEFAULTS, 0);
    EXPECT_EQ(pkSound->GetLevels(), (OptionSoundWin::Levels{50, 50, 50, 50}));
    EXPECT_EQ(OptionSoundWin::LevelsOf(GetSoundOptions()), (OptionSoundWin::Levels{50, 50, 50, 50}));
    EXPECT_FALSE(m_pkFrame->GetOkButton()->IsEnabled());
    EXPECT_FALSE(m_pkFrame->GetCreatButton()->IsEnabled());
    // The lock timer was restarted when the frame was made, long enough ago: the next
    // frame brings the buttons back and restarts it.
    m_pkFrame->Update(g_fAppTime + 5.0f);
    EXPECT_TRUE(m_pkFrame->GetOkButton()->IsEnabled());
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CONFIRM, 0);
    EXPECT_FALSE(m_pkFrame->GetCreatButton()->IsEnabled());
    // The update at 105 restarted the timer, so 106.5 is 1.5 s into the lock and 107.1 is 2.1 s
    // into it, just past the two seconds.
    m_pkFrame->Update(g_fAppTime + 6.5f);
    EXPECT_FALSE(m_pkFrame->GetOkButton()->IsEnabled()) << "1.5 s after the last restart";
    m_pkFrame->Update(g_fAppTime + 7.1f);
    EXPECT_TRUE(m_pkFrame->GetOkButton()->IsEnabled());
    EXPECT_TRUE(m_pkFrame->GetCreatButton()->IsEnabled());
}

TEST(OptionGraphicBars, PositionsAndTheValuesTheyStandFor) {
    const struct {
        std::int32_t m_iPosition;
        float m_fGround;
        float m_fObject;
        std::uint32_t m_uiShadow;
    } cases[] = {{0, 0.6f, 1.5f, 0}, {1, 0.7f, 1.4f, 1}, {2, 0.8f, 1.3f, 8}, {4, 1.0f, 1.1f, 0}, {9, 1.0f, 0.6f, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(OptionGraphicWin::GroundFactorAt(c.m_iPosition), c.m_fGround) << c.m_iPosition;
        EXPECT_FLOAT_EQ(OptionGraphicWin::ObjectFactorAt(c.m_iPosition), c.m_fObject) << c.m_iPosition;
        EXPECT_EQ(OptionGraphicWin::ShadowModeAt(c.m_iPosition), c.m_uiShadow) << c.m_iPosition;
        EXPECT_EQ(OptionGraphicWin::ObjectPositionOf(c.m_fObject), c.m_iPosition) << c.m_iPosition;
        // Positions past the ground bar's end share the factor 1.0 with position 4, so they cannot
        // be found again from the value; position 9 would come back as 4.
        if (c.m_iPosition < OptionGraphicWin::kGroundPositions) {
            EXPECT_EQ(OptionGraphicWin::GroundPositionOf(c.m_fGround), c.m_iPosition) << c.m_iPosition;
        }
    }
    // Values that match no position are treated differently: a ground factor between two steps
    // gives -1, which a caller must expect, while an unknown shadow mode falls back to position 0.
    EXPECT_EQ(OptionGraphicWin::GroundPositionOf(0.75f), -1);
    EXPECT_EQ(OptionGraphicWin::ShadowPositionOf(8), 2);
    EXPECT_EQ(OptionGraphicWin::ShadowPositionOf(5), 0);
}

// Controls write the live record at once; Quit puts the copy back (also the screen size
// shown) and asks for the display; Quit without a change asks for nothing.
TEST_F(SystemWindowsTest, GraphicPageCancelPutsBackTheCopy) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkGraphic = ShownPage<OptionGraphicWin>(OptionBaseWin::PAGE_GRAPHIC);
    ASSERT_NE(pkGraphic, nullptr);
    EXPECT_STREQ(pkGraphic->GetResolutionText(), "1024 x 768");
    EXPECT_FALSE(OptionPageWin::IsChecked(pkGraphic->GetCheck(OptionGraphicWin::CMD_WINDOW_MODE)))
        << "full screen by default";
    // Position 4 stands for the default ground factor 1.0, the value that cancel has to bring back
    // below.
    EXPECT_EQ(pkGraphic->GetBar(OptionGraphicWin::BAR_GROUND)->GetScrollPos(), 4);
    pkGraphic->OnCommand(OptionGraphicWin::CMD_WINDOW_MODE, 0);
    MoveBar(pkGraphic, pkGraphic->GetBar(OptionGraphicWin::BAR_GROUND), 1);
    MoveBar(pkGraphic, pkGraphic->GetBar(OptionGraphicWin::BAR_SHADOW), 2);
    m_kGame.HandleMessage(150, 0, 0); // the resolution menu's 1920 x 1200
    // A reference to the live record, so the checks after cancel see what cancel wrote without
    // fetching the record again.
    const SystemOptionRecord& live = GetSystemOptions();
    EXPECT_EQ(live.m_ucFullScreen, 0);
    EXPECT_FLOAT_EQ(live.m_fGroundViewFactor, 0.7f);
    EXPECT_EQ(live.m_uiShadowMode, 8u);
    EXPECT_EQ(live.m_uiScreenWidth, 1920u);
    EXPECT_STREQ(pkGraphic->GetResolutionText(), "1920 x 1200");
    // The changes above may have asked for the display already. Clearing the flag makes sure that
    // the request found after cancel is the one cancel made.
    GetDisplayState().m_bDisplayModeRequest = false;

    m_pkFrame->OnCommand(OptionBaseWin::CMD_CANCEL, 0);
    EXPECT_EQ(live.m_ucFullScreen, 1);
    EXPECT_FLOAT_EQ(live.m_fGroundViewFactor, 1.0f);
    EXPECT_EQ(live.m_uiShadowMode, 0u);
    EXPECT_EQ(live.m_uiScreenWidth, 1024u);
    EXPECT_STREQ(pkGraphic->GetResolutionText(), "1024 x 768");
    EXPECT_FALSE(OptionPageWin::IsChecked(pkGraphic->GetCheck(OptionGraphicWin::CMD_WINDOW_MODE)));
    EXPECT_TRUE(GetDisplayState().m_bDisplayModeRequest);

    GetDisplayState().m_bDisplayModeRequest = false;
    // Showing the page again takes a fresh copy. Nothing is changed before this cancel, so the
    // copy equals the live record and no display change is due.
    ShownPage<OptionGraphicWin>(OptionBaseWin::PAGE_GRAPHIC);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CANCEL, 0);
    EXPECT_FALSE(GetDisplayState().m_bDisplayModeRequest);

    // Confirm keeps the changes.
    ShownPage<OptionGraphicWin>(OptionBaseWin::PAGE_GRAPHIC);
    pkGraphic->OnCommand(OptionGraphicWin::CMD_GLOW, 0);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CONFIRM, 0);
    EXPECT_EQ(live.m_ucGlow, 1);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkFrame));
}

// A switch writes its byte at once; confirm sends the 28 values (28/59); defaults ask the
// server (28/69) and change no check until its list arrives; cancel puts the copy back.
TEST_F(SystemWindowsTest, SystemPageSendsAndRestoresTheSwitches) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkSystem = ShownPage<OptionSystemWin>(OptionBaseWin::PAGE_SYSTEM);
    ASSERT_NE(pkSystem, nullptr);
    constexpr std::int32_t kWhisperRefusal = 22; // record byte 16, server key 12
    // The switch has three numbers: command 22 on the page, byte 16 in this record and key 12 on
    // the wire. FlagAt takes the record's number.
    GameOptionRecord& live = GetGameOptions();
    ASSERT_EQ(*live.FlagAt(16), 0);
    pkSystem->OnCommand(kWhisperRefusal, 0);
    EXPECT_EQ(*live.FlagAt(16), 1);
    EXPECT_TRUE(OptionPageWin::IsChecked(pkSystem->GetCheck(kWhisperRefusal)));
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CONFIRM, 0);
    std::vector<Bytes> world = World();
    ASSERT_EQ(world.size(), 1u);
    // Two bytes of message head, two for the count and 28 entries of three bytes: 2 + 2 + 84 = 88.
    ASSERT_EQ(world[0].size(), 2u + 86u);
    EXPECT_EQ(Bytes(world[0].begin(), world[0].begin() + 4), (Bytes{0x3B, 0x70, 28, 0})) << "28/59, 28 values";
    // The entries start at byte 4 and take three bytes each, so entry 12 lies at 4 + 36 = 40. It
    // holds the key in two bytes, low byte first, and then the value, now 1.
    EXPECT_EQ(Bytes(world[0].begin() + 4 + 3 * 12, world[0].begin() + 4 + 3 * 13), (Bytes{12, 0, 1}));

    pkSystem = ShownPage<OptionSystemWin>(OptionBaseWin::PAGE_SYSTEM);
    // The confirmed value is 1 and went into the copy when the page was shown again, so this click
    // turns it to 0 and the cancel has to return it to 1, not to the 0 the test began with.
    pkSystem->OnCommand(kWhisperRefusal, 0);
    EXPECT_EQ(*live.FlagAt(16), 0);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_CANCEL, 0);
    EXPECT_EQ(*live.FlagAt(16), 1) << "back to the copy taken when shown";

    pkSystem = ShownPage<OptionSystemWin>(OptionBaseWin::PAGE_SYSTEM);
    m_pkFrame->OnCommand(OptionBaseWin::CMD_DEFAULTS, 0);
    // The list covers everything sent since the confirm, so it also shows that the cancelled edit
    // sent nothing.
    EXPECT_EQ(World(), std::vector<Bytes>{(Bytes{0x45, 0x70})}) << "28/69, empty";
    EXPECT_TRUE(OptionPageWin::IsChecked(pkSystem->GetCheck(kWhisperRefusal)));
    // 28/70: done (8480), one value: key 12 off.
    const Bytes reply = {0x20, 0x21, 1, 0, 12, 0, 0};
    m_kGame.OnPacket(28, 70, static_cast<std::int32_t>(reply.size()), reply.data());
    EXPECT_EQ(*live.FlagAt(16), 0);
    EXPECT_FALSE(OptionPageWin::IsChecked(pkSystem->GetCheck(kWhisperRefusal)));
    // The reply goes into the saved copy as well as the live record. Otherwise a cancel after it
    // would bring back the value from before the defaults.
    EXPECT_EQ(pkSystem->GetSavedCopy().FlagAt(16)[0], 0);
}

// A captured key takes its binding from the action that had it, in the window only;
// Apply sends the changed entries (28/57), stores them and relabels the quick-slot bars;
// the reserved keys end the capture with a message; closing drops what was not applied.
TEST_F(SystemWindowsTest, KeyRemappingCaptureApplyAndClose) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    m_kMgr.Open(m_pkKeys);
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_TAB3, 0);
    // The third tab begins at entry 47 and a page holds 24 slots, so the first slot of the next
    // page is entry 47 + 24 = 71. A slot number is relative to the page shown.
    EXPECT_EQ(m_pkKeys->GetSlotEntry(0), 47);
    EXPECT_STREQ(m_pkKeys->GetSlotName(0), "slot 1");
    EXPECT_STREQ(m_pkKeys->GetSlotKey(0), "1");
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkKeys->GetSlotEntry(0), 71);
    EXPECT_STREQ(m_pkKeys->GetSlotKey(0), "Alt + 1");
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkKeys->GetPage(), 1u) << "48 entries make two pages";
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_PREV_PAGE, 0);

    m_pkKeys->OnCommand(KeyRemappingWin::CMD_SLOT, 0);
    EXPECT_TRUE(m_pkKeys->IsCapturing());
    EXPECT_STREQ(m_pkKeys->GetSlotKey(0), "press");
    EXPECT_FALSE(m_kGame.GetKeyMap()->IsEnabled()) << "no game key while a key is chosen";
    // The key state is 256 bits in 32 bytes: a key code's upper bits choose the byte and its
    // lowest three the bit. Code 10, for example, is bit 2 of byte 1.
    const auto q = [] {
        std::array<std::uint8_t, 32> bits{};
        bits[KEY_Q >> 3] |= static_cast<std::uint8_t>(1u << (KEY_Q & 7));
        return bits;
    }();
    const std::array<std::uint8_t, 32> none{};
    m_pkKeys->CaptureFrame({q.data(), none.data(), 0});
    EXPECT_FALSE(m_pkKeys->IsCapturing());
    EXPECT_TRUE(m_kGame.GetKeyMap()->IsEnabled());
    EXPECT_STREQ(m_pkKeys->GetSlotKey(0), "Q");
    EXPECT_EQ(m_pkKeys->GetRecords()[36].m_ucKey, 0) << "the HP stone's Q is taken";
    EXPECT_EQ(GetKeyBindings()[47].m_ucKey, '1') << "the live table waits for Apply";

    m_pkKeys->OnCommand(KeyRemappingWin::CMD_APPLY, 0);
    // After the head comes the count 2, then four bytes per entry: the entry's number in two bytes
    // and two more that end in the key. Entry 36 goes out too, with key 0, because it lost its Q
    // to entry 47.
    EXPECT_EQ(World(), std::vector<Bytes>{(Bytes{0x39, 0x70, 2, 0, 36, 0, 0, 0, 47, 0, 0, 'Q'})});
    EXPECT_EQ(GetKeyBindings()[47].m_ucKey, 'Q');
    EXPECT_EQ(GetKeyBindings()[36].m_ucKey, 0);
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), 1u) << "the quick-slot bars relabel (261)";
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_APPLY, 0);
    EXPECT_TRUE(World().empty()) << "nothing changed, nothing sent";

    // F2 is reserved: a message, the capture ends, the next selection undoes the edit.
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_SLOT, 1);
    // Shift is held together with F2 to show that the modifier is stored before the key is
    // refused. Slot 1 is entry 48, so the window is left with a half-made edit there.
    std::array<std::uint8_t, 32> f2{};
    f2[KEY_F2 >> 3] |= static_cast<std::uint8_t>(1u << (KEY_F2 & 7));
    f2[KEY_LSHIFT >> 3] |= static_cast<std::uint8_t>(1u << (KEY_LSHIFT & 7));
    m_pkKeys->CaptureFrame({f2.data(), none.data(), 0});
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "reserved");
    EXPECT_FALSE(m_pkKeys->IsCapturing());
    EXPECT_TRUE(m_pkKeys->IsArmed());
    EXPECT_EQ(m_pkKeys->GetRecords()[48].m_ucModifier, keyremap::kShift) << "the held modifier was read";
    // Choosing another slot puts entry 48 back to no modifier and the key 2, so what the refused
    // key left behind cannot reach a later Apply.
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_SLOT, 2);
    EXPECT_EQ(m_pkKeys->GetRecords()[48].m_ucModifier, 0);
    EXPECT_EQ(m_pkKeys->GetRecords()[48].m_ucKey, '2');

    // The server's defaults come into the window only; closing drops them.
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_DEFAULT, 0);
    EXPECT_EQ(World(), std::vector<Bytes>{(Bytes{0x43, 0x70})}) << "28/67, empty";
    // After a leading 16-bit value the reply has the layout of the sent list: a count of 1, then
    // entry 47 with the key 1.
    const Bytes reply = {0x10, 0x21, 1, 0, 47, 0, 0, '1'};
    m_kGame.OnPacket(28, 68, static_cast<std::int32_t>(reply.size()), reply.data());
    EXPECT_EQ(m_pkKeys->GetRecords()[47].m_ucKey, '1');
    EXPECT_EQ(GetKeyBindings()[47].m_ucKey, 'Q');
    m_kMgr.Close(m_pkKeys);
    // Closing copies the live bindings back into the window. Entry 47 is Q again, as applied
    // earlier, and the server's 1 is gone.
    EXPECT_EQ(m_pkKeys->GetRecords()[47].m_ucKey, 'Q');
    EXPECT_FALSE(m_pkKeys->IsArmed());

    // Escape chosen as a key is the window's: the game does not act on its release too.
    GetUiServices().m_kSetEscapeToGame = [this](bool bEscape) { m_kGame.SetEscapeToGame(bEscape); };
    m_kMgr.Open(m_pkKeys);
    m_pkKeys->OnCommand(KeyRemappingWin::CMD_SLOT, 0);
    m_spKeyboard->Frame({KEY_ESCAPE});
    // The flag is set by hand first, so finding it false after the capture proves that the window
    // cleared it through the hook set above.
    m_kGame.SetEscapeToGame(true);
    std::array<std::uint8_t, 32> escape{};
    escape[KEY_ESCAPE >> 3] |= static_cast<std::uint8_t>(1u << (KEY_ESCAPE & 7));
    m_pkKeys->CaptureFrame({escape.data(), none.data(), 0});
    EXPECT_STREQ(m_pkKeys->GetSlotKey(0), "Esc");
    EXPECT_FALSE(m_kGame.IsEscapeToGame());
    // The hook captures this fixture, so it is taken out before the test ends.
    GetUiServices().m_kSetEscapeToGame = nullptr;
    m_kMgr.Close(m_pkKeys);
}

TEST_F(SystemWindowsTest, KeyMapFileHoldsTheBindings) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    // The binding is made in the window's records and never applied, so finding it in the file
    // shows that the file is written from the window and not from the live table.
    keyremap::Bind(m_pkKeys->GetRecords(), 50, keyremap::kCtrl, 'J');
    ASSERT_TRUE(m_pkKeys->WriteKeyMapFile());
    std::ifstream file(GetUserOptionFilePath(kKeyMappingFile), std::ios::binary);
    ASSERT_TRUE(file);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), KeyMappingRecord::kSize);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0xDD, 0x07, 7, 20, 0}));
    // The slots follow a head of 10 bytes and take two bytes each, modifier first: entry 50 has
    // its modifier at byte 110 and its key at byte 111.
    EXPECT_EQ(bytes[10 + 2 * 50], keyremap::kCtrl);
    EXPECT_EQ(bytes[10 + 2 * 50 + 1], 'J');
    // Read back through the option files' reader.
    KeyMappingRecord read;
    read.m_kHeader.SetTag(KeyMappingRecord::kTag);
    EXPECT_EQ(ParseOptionRecord(bytes, read), OptionLoadResult::Loaded);
    // Read as one 16-bit number the slot has the modifier in the low byte and the key in the high
    // byte. The shift binds tighter than the or, so J, 0x4A, becomes 0x4A00 before the modifier is
    // added.
    EXPECT_EQ(read.m_ausSlots[50], keyremap::kCtrl | 'J' << 8);
    // One byte short is enough for the reader to refuse the file: it wants the exact size, not at
    // least some part of it.
    Bytes cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(ParseOptionRecord(cut, read), OptionLoadResult::WrongSize);
}

} // namespace

// The game application without a window: both command-line passes, the display set-up
// with its fall-backs, the screen frustum, the window-message table, the window-mode
// toggle and the hosted-window mode of the ini file.

#include "gameapp/MainApp.h"
#include "actors/PortraitCache.h"
#include "engine/core/NiTexture.h"
#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "app/RkFrameWork.h"
#include "app/ScrambledListFile.h"
#include "app/SteamGlue.h"
#include "data/AccountCharData.h"
#include "data/RowScanTables.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "login/LauncherTicket.h"
#include "login/LoginInfo.h"
#include "platform/KeyboardFocus.h"
#include "platform/MessageBox.h"
#include "platform/UserFolders.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/app/OptionTestSupport.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using platform::WindowMessage;

// The display device a test pretends to have. The defaults describe an ordinary one: 800x600 and
// 1024x768, four samples and a 1920x1080 desktop, so a test changes just the field its case is
// about.
struct Modes {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kSizes{{800, 600}, {1024, 768}};
    bool m_bHardware = true;
    bool m_bWindowed = true;
    std::uint32_t m_uiMultisample = 4;
    std::int32_t m_iDesktopWidth = 1920;
    std::int32_t m_iDesktopHeight = 1080;
};

// Hands the values of Modes to the application in place of a real device. It takes its own copy,
// so a test may reuse or change its Modes after building the application.
class FakeModes : public DisplayModeQuery {
public:
    explicit FakeModes(Modes modes) : m_kModes(std::move(modes)) {}
    bool HasHardwareDevice() const override { return m_kModes.m_bHardware; }
    bool CanRenderWindowed() const override { return m_kModes.m_bWindowed; }
    // Width and height must both match one listed pair exactly; 1280x1024 is refused with the
    // default list, which is how the fall-back cases are provoked.
    bool HasMode(std::uint32_t w, std::uint32_t h) const override {
        for (const auto& size : m_kModes.m_kSizes) {
            if (size.first == w && size.second == h) {
                return true;
            }
        }
        return false;
    }
    // The asked size is ignored, so the sample count is the same for any resolution; 0 stands for
    // a device without multisampling.
    std::uint32_t FirstMultisampleCount(std::uint32_t, std::uint32_t) const override {
        return m_kModes.m_uiMultisample;
    }
    bool GetDesktopSize(std::int32_t& w, std::int32_t& h) const override {
        w = m_kModes.m_iDesktopWidth;
        h = m_kModes.m_iDesktopHeight;
        return true;
    }

private:
    Modes m_kModes;
};

// Fixture for an application that reads its options in the constructor and keeps much of its state
// in process-wide objects. A test therefore writes the option and ini files first, builds the
// application with Make, and then looks at the shared records. Message boxes are recorded instead
// of shown.
class MainAppTest : public OptionFileTest {
protected:
    void SetUp() override {
        OptionFileTest::SetUp();
        // Login data and display state outlive a test, so both are put back to their defaults;
        // otherwise an address or an "in world" flag from an earlier test would change the results
        // here.
        LoginInfo::Instance() = LoginInfo();
        GetDisplayState() = DisplayState();
        platform::ClearVirtualKeyState();
        platform::ClearWindowMessages();
        // The setter returns the presenter it replaces. The new one captures this fixture, so
        // TearDown has to put the old one back before the fixture is destroyed.
        m_kPrevious = platform::SetMessageBoxPresenter(
            [this](std::string_view text, std::string_view caption) {
                // Stored as caption, bar, text, in that order; the expected strings in the display
                // cases are built the same way.
                m_kBoxes.emplace_back(std::string(caption) + "|" + std::string(text));
            });
        // The window-mode toggle measures its one-second guard against this clock, so it starts
        // from a known value.
        g_fAppTime = 0.0f;
    }
    // Undoes SetUp and also releases the tables and frameworks that single tests load or register.
    // This happens here, not at the end of those tests, so that it also runs after a failed ASSERT
    // has left the test body early.
    void TearDown() override {
        platform::SetMessageBoxPresenter(m_kPrevious);
        platform::ClearVirtualKeyState();
        platform::ClearWindowMessages();
        CharClass::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        RkFrameMgr::Instance().Shutdown();
        OptionFileTest::TearDown();
    }

    // Options saved before the application reads them.
    static void SaveDisplayOptions(std::uint32_t w, std::uint32_t h, bool full,
                                   std::uint32_t multisample = 0) {
        // Changes the shared record and then writes it out. Calling this after Make does not
        // repeat the display set-up, which belongs to the constructor.
        SystemOptionRecord& options = GetSystemOptions();
        options.m_uiScreenWidth = w;
        options.m_uiScreenHeight = h;
        options.m_ucFullScreen = full ? 1 : 0;
        options.m_uiMultisample = multisample;
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(SaveSystemOptions());
    }

    // Builds the application, which runs the first command-line pass and the display set-up in its
    // constructor and takes ownership of the fake device. The pointers in argv refer to the local
    // strings and end with this call, so the later second pass cannot rely on them.
    std::unique_ptr<MainApp> Make(std::vector<std::string> args = {}, Modes modes = {}) {
        // Takes the place of the program name, so the options start at index 1. It has to go in
        // before argv is filled, because inserting moves the strings and would leave earlier
        // pointers dangling.
        args.insert(args.begin(), "client");
        std::vector<const char*> argv;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        return std::make_unique<MainApp>(static_cast<int>(argv.size()), argv.data(),
                                         std::make_unique<FakeModes>(std::move(modes)));
    }

    // Writes the texts as entries 0, 1, 2 and so on under the first index 0. An empty vector still
    // produces a file, one without entries, which is a different case from having no ini file.
    void WriteIni(const std::vector<std::string>& texts) {
        ScrambledListFile list;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(list.Insert(0, static_cast<std::int32_t>(i), texts[i]));
        }
        m_kData.WriteBytes("Tamsel.ini", list.ToBytes());
    }

    std::vector<std::string> m_kBoxes;
    platform::MessageBoxPresenter m_kPrevious;
};

// ----- first pass --------------------------------------------------------------------

TEST_F(MainAppTest, FirstPassSetsTheLoginServer) {
    struct Case {
        std::vector<std::string> m_kArgs;
        std::string m_kAddress;
        std::uint32_t m_uiPort;
        bool m_bTip;
        std::string m_kStore;
    };
    const Case cases[] = {
        {{"-i", "10.0.0.1", "-p", "9100"}, "10.0.0.1", 9100, false, ""},
        {{"-tip", "1.1.1.1", "-tvr_server", "2.2.2.2"}, "1.1.1.1", 9010, true, ""},
        {{"-tvr_server", "2.2.2.2", "-tip", "1.1.1.1"}, "1.1.1.1", 9010, true, ""},
        {{"-tvr_server", "2.2.2.2"}, "2.2.2.2", 9010, false, ""},
        {{"-p"}, "127.0.0.1", 9010, false, ""},
        {{"-p", "", "-i", "3.3.3.3"}, "3.3.3.3", 9010, false, ""},
        {{"-w", "-i", "-i", "4.4.4.4"}, "4.4.4.4", 9010, false, ""},
        {{"", "-i", "5.5.5.5"}, "127.0.0.1", 9010, false, ""},
        {{"-I", "5.5.5.5", "-f", "-d", "-win", "-steam_login"}, "127.0.0.1", 9010, false, ""},
        {{"-u", "store", "-tvr_store", "store2"}, "127.0.0.1", 9010, false, "store2"},
        {{"-i", "123456789012345678"}, "1234567890123456", 9010, false, ""},
        {{"-p", "12ab"}, "127.0.0.1", 12, false, ""},
    };
    for (const Case& c : cases) {
        // The pass overwrites just what the arguments name, so without this reset the address of
        // one case would show up in the next.
        LoginInfo::Instance() = LoginInfo();
        auto app = Make(c.m_kArgs);
        const LoginInfo& login = LoginInfo::Instance();
        EXPECT_EQ(login.GetLoginAddress(), c.m_kAddress) << c.m_kArgs[0];
        EXPECT_EQ(login.m_uiLoginPort, c.m_uiPort) << c.m_kArgs[0];
        EXPECT_EQ(login.m_bServerFromTip, c.m_bTip) << c.m_kArgs[0];
        EXPECT_EQ(app->GetStoreText(), c.m_kStore) << c.m_kArgs[0];
    }
    // One of the cases above passes -steam_login, yet the flag stays off.
    EXPECT_FALSE(IsSteamLogin()) << "Steam is not available";
}

// With a token and a ticket on the command line, the constructor decrypts the ticket file and
// takes address and port from it before it reads the other options. A later -p can therefore
// replace the ticket's port while its address stays.
TEST_F(MainAppTest, TheLauncherTicketNamesTheLoginServerBeforeTheCommandLine) {
    const std::string token = "main-app-token";
    struct Case {
        std::vector<std::string> m_kArgs;
        std::string m_kAddress;
        std::uint32_t m_uiPort;
        bool m_bLauncher;
    };
    // Without a token the ticket is ignored and -i counts as usual. A wrong token still switches
    // launcher mode on, but the address and port keep their defaults because the ticket yields
    // nothing usable.
    const Case cases[] = {
        {{"-tvr_token", token, "-tvr_ticket", "app.hex"}, "10.9.8.7", 9200, true},
        // The first pass of the command line comes after the hand-over.
        {{"-tvr_token", token, "-tvr_ticket", "app.hex", "-p", "7000"}, "10.9.8.7", 7000, true},
        {{"-tvr_ticket", "app.hex", "-i", "1.1.1.1"}, "1.1.1.1", 9010, false},
        {{"-tvr_token", "wrong-token", "-tvr_ticket", "app.hex"}, "127.0.0.1", 9010, true},
    };
    const std::string path = platform::RuntimeFolder() + "app.hex";
    for (const Case& c : cases) {
        // The ticket is written anew for each case, because a case in launcher mode removes the
        // file.
        std::string hex;
        EncryptToHex("10.9.8.7,9200,a,b,c", token, hex);
        std::ofstream(path, std::ios::trunc) << hex;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
        LoginInfo::Instance() = LoginInfo();
        auto app = Make(c.m_kArgs);
        const LoginInfo& login = LoginInfo::Instance();
        EXPECT_EQ(login.GetLoginAddress(), c.m_kAddress) << c.m_kArgs[0];
        EXPECT_EQ(login.m_uiLoginPort, c.m_uiPort) << c.m_kArgs[0];
        EXPECT_EQ(login.m_bLauncher, c.m_bLauncher) << c.m_kArgs[0];
        // The file goes whenever launcher mode is on, even with the wrong token, where its
        // contents could not be used.
        EXPECT_EQ(std::filesystem::exists(path), !c.m_bLauncher)
            << "the ticket is taken in launcher mode only";
    }
    // The last case has normally taken the file already, and removing a missing file is no error;
    // this matters when the expectation above failed.
    std::filesystem::remove(path);
    LoginInfo::Instance() = LoginInfo();
}

// ----- second pass -------------------------------------------------------------------

TEST_F(MainAppTest, SecondPassSetsUpTheOwnCharacter) {
    // Three rows with class numbers 4, 5 and 6 and the names Class0 to Class2. Number and row
    // index differ on purpose: "-c Class2" must give 6, the number stored in the row, and not 2.
    ZrnWriter classes(CharClass::kTableId);
    for (std::uint8_t i = 0; i < 3; ++i) {
        classes.AddRow(ZrnRowBuilder(40)
                           .U8(0, static_cast<std::uint8_t>(i + 4))
                           .Text(5, 20, "Class" + std::to_string(i)));
    }
    m_kData.WriteBytes("ResSystem/ClassName.zrn", classes.Build());
    ASSERT_TRUE(CharClass::Load("ResSystem/ClassName.zrn"));
    ZrnWriter maps(MapInfoTab::kTableId);
    // A row of 60 bytes holds the X position at offset 50 and Y at 54. Y is read as signed, so
    // 0xFFFFFFF6 comes out as -10.
    maps.AddRow(ZrnRowBuilder(60).U16(0, 1).Text(2, 12, "Rou").U32(50, 1234).U32(54, 0xFFFFFFF6));
    // At 52 bytes this row ends in the middle of the four-byte X at offset 50, so it has a usable
    // name but no position.
    maps.AddRow(ZrnRowBuilder(52).U16(0, 2).Text(2, 12, "Short"));
    m_kData.WriteBytes("ResSystem/MapInfo.zrn", maps.Build());
    ASSERT_TRUE(MapInfoTab::Load("ResSystem/MapInfo.zrn"));

    auto app = Make({"-c", "Class2", "-g", "1", "-h", "7", "-face", "9", "-m", "Rou", "-a", "3",
                     "-app", "Caption", "-s", "-t", "-n"});
    AccountCharData& me = AccountCharData::Instance();
    // Starts from 0, 0 so that 1234 and -10 can have come just from the map table.
    me.SetMapPosition(0, 0);
    app->ParseCommandLine2();
    EXPECT_EQ(me.GetClass(), 6);
    EXPECT_EQ(me.GetGender(), 1);
    EXPECT_EQ(me.GetHair(), 7);
    EXPECT_EQ(me.GetShape()[3], 9);
    EXPECT_EQ(me.GetMapName(), "Rou");
    EXPECT_EQ(me.GetMapX(), 1234);
    EXPECT_EQ(me.GetMapY(), -10);
    EXPECT_EQ(me.GetSelectedSlot(), 3);
    EXPECT_EQ(app->GetAppWindow()->GetTitle(), "Caption");
    EXPECT_EQ(GetSoundOptions().m_uiMasterVolume, 0u);

    // Unknown class: 0. A map whose row is too short keeps the position; a name past 12
    // characters is cut.
    app->SetArguments({"client", "-c", "Nobody", "-m", "Short", "-a"});
    // The position 5, 6 appears in no table row, so finding it afterwards shows that the short row
    // left it alone. The -a at the end has no value.
    me.SetMapPosition(5, 6);
    app->ParseCommandLine2();
    EXPECT_EQ(me.GetClass(), 0);
    EXPECT_EQ(me.GetMapName(), "Short");
    EXPECT_EQ(me.GetMapX(), 5);
    app->SetArguments({"client", "-m", "AVeryLongMapName"});
    app->ParseCommandLine2();
    EXPECT_EQ(me.GetMapName(), "AVeryLongMap");
}

// ----- display set-up ------------------------------------------------------------------

TEST_F(MainAppTest, DisplaySetupAndItsFallbacks) {
    // The window size and the stored resolution are checked separately because they can differ: on
    // a small desktop the window shrinks while the options keep the player's choice.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiWidth, m_uiHeight;
        bool m_bFull;
        Modes m_kModes;
        std::uint32_t m_uiWindowW, m_uiWindowH; // window size chosen
        std::uint32_t m_uiStoredW, m_uiStoredH; // resolution kept in the options
        std::vector<std::string> m_kBoxes;
    };
    // Caption and text of a box are the same string. The second box, shown when 800x600 fails too,
    // has a 2 after both.
    const std::string error = "\xBF\xA1\xB7\xAF";
    // 1024x768 is an available mode here, but its height of 768 does not fit the 720 lines of the
    // desktop. The window becomes 800x600 without a box, and the options keep 1024x768.
    Modes small;
    small.m_iDesktopWidth = 1280;
    small.m_iDesktopHeight = 720;
    // With just 640x480 on offer, both the asked size and the 800x600 fall-back are missing. Two
    // boxes appear, and the set-up still settles on 800x600.
    Modes none;
    none.m_kSizes = {{640, 480}};
    Modes noHardware;
    noHardware.m_bHardware = false;
    // The same missing mode is treated differently by window mode: 1280x1024 in a window reports
    // the fall-back in a box, while 1600x900 full screen drops to 800x600 silently.
    const Case cases[] = {
        {"window, available", 1024, 768, false, {}, 1024, 768, 1024, 768, {}},
        {"window, 800x600 fall-back",
         1280,
         1024,
         false,
         {},
         800,
         600,
         800,
         600,
         {error + "|" + error}},
        {"window, both fail",
         1280,
         1024,
         false,
         none,
         800,
         600,
         800,
         600,
         {error + "|" + error, error + "2|" + error + "2"}},
        {"small desktop", 1024, 768, false, small, 800, 600, 1024, 768, {}},
        {"no hardware device",
         1024,
         768,
         false,
         noHardware,
         800,
         600,
         800,
         600,
         {error + "|" + error, error + "2|" + error + "2"}},
        {"full screen, available", 1024, 768, true, {}, 1024, 768, 1024, 768, {}},
        {"full screen, unavailable", 1600, 900, true, {}, 800, 600, 800, 600, {}},
    };
    for (const Case& c : cases) {
        m_kBoxes.clear();
        // Saved before Make, since the constructor reads the file. This also restores the
        // resolution that a fall-back of the previous case replaced with 800x600.
        SaveDisplayOptions(c.m_uiWidth, c.m_uiHeight, c.m_bFull);
        auto app = Make({}, c.m_kModes);
        EXPECT_EQ(app->GetAppWindow()->GetWidth(), c.m_uiWindowW) << c.m_pcName;
        EXPECT_EQ(app->GetAppWindow()->GetHeight(), c.m_uiWindowH) << c.m_pcName;
        EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, c.m_uiStoredW) << c.m_pcName;
        EXPECT_EQ(GetSystemOptions().m_uiScreenHeight, c.m_uiStoredH) << c.m_pcName;
        // A fall-back changes the resolution but leaves the full-screen choice as it was saved.
        EXPECT_EQ(GetSystemOptions().m_ucFullScreen, c.m_bFull ? 1 : 0) << c.m_pcName;
        EXPECT_FALSE(app->GetFullscreen()) << "full screen comes later, at start-up";
        EXPECT_FALSE(app->GetShowDeviceDialog());
        EXPECT_EQ(m_kBoxes, c.m_kBoxes) << c.m_pcName;
    }
}

// The option merely says that multisampling is wanted; the count comes from the device. Option 1
// on a device with four samples gives 4, and on a device without any it gives 0 and clears the
// option as well.
TEST_F(MainAppTest, MultisamplingFollowsTheDevice) {
    SaveDisplayOptions(1024, 768, false, 1);
    auto app = Make();
    EXPECT_EQ(GetDisplayState().m_uiMultisampleCount, 4u);
    EXPECT_TRUE(app->IsMultisampleSupported());
    Modes none;
    none.m_uiMultisample = 0;
    // Saved again so that the second application starts with the option on and its switching off
    // can be seen.
    SaveDisplayOptions(1024, 768, false, 1);
    auto second = Make({}, none);
    EXPECT_EQ(GetDisplayState().m_uiMultisampleCount, 0u);
    EXPECT_EQ(GetSystemOptions().m_uiMultisample, 0u) << "switched off";
    EXPECT_FALSE(second->IsMultisampleSupported());
}

// FollowDeviceReset compares the given counter with the last one it saw: 0 is the starting value,
// 1 is a change, and a second 1 is none. On a change the portrait cache is dropped, so the next
// request makes a new blank texture.
TEST_F(MainAppTest, DeviceResetDrawsThePortraitsAnew) {
    auto app = Make();
    // Holding this reference keeps the old texture alive, so a new one cannot get the same address
    // and the later comparison of pointers is meaningful.
    const NiTexturePtr before = GetBlankTexture();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(app->FollowDeviceReset(0)) << "the counter did not move";
    EXPECT_EQ(GetBlankTexture(), before);
    EXPECT_TRUE(app->FollowDeviceReset(1));
    EXPECT_NE(GetBlankTexture(), before) << "the cached portraits were let go";
    EXPECT_FALSE(app->FollowDeviceReset(1)) << "once per reset";
    ReleasePortraitCache();
}

// The frustum spans the screen size in pixels, shifted by half a pixel, with the top set by the
// render window's height. For 800x600 in a window 540 high the top is 540 - 0.5 = 539.5 and the
// bottom 540 - 600 - 0.5 = -60.5, so the lowest lines fall outside the window.
TEST_F(MainAppTest, ScreenFrustumInPixels) {
    const NiFrustum same = MainApp::MakeScreenFrustum(1024, 768, 768);
    EXPECT_EQ(same, NiFrustum(0.5f, 1024.5f, 767.5f, -0.5f, 1.0f, 10000.0f, true));
    const NiFrustum taller = MainApp::MakeScreenFrustum(800, 600, 540);
    EXPECT_EQ(taller, NiFrustum(0.5f, 800.5f, 539.5f, -60.5f, 1.0f, 10000.0f, true));

    SaveDisplayOptions(800, 600, false);
    auto app = Make();
    // Given explicitly because the frustum depends on the render window's height as well as on the
    // resolution; 600 matches the screen, so the bottom lies at -0.5.
    app->SetStoredRenderWindowHeight(600);
    NiCameraPtr camera = new NiCamera;
    // Camera and callback are registered before ApplyDisplayMode, which is the step that sets the
    // frustum and reports the size.
    app->AddScreenCamera(camera);
    std::pair<std::int32_t, std::int32_t> applied{0, 0};
    app->AddDisplayAppliedCallback([&](std::int32_t w, std::int32_t h) { applied = {w, h}; });
    app->ApplyDisplayMode();
    EXPECT_EQ(camera->GetViewFrustum(), MainApp::MakeScreenFrustum(800, 600, 600));
    EXPECT_EQ(applied, std::make_pair(800, 600));
    EXPECT_TRUE(GetDisplayState().m_bDisplayApplied);
    EXPECT_EQ(GetDisplayState().m_iScreenWidth, 800);
}

// Full screen the program draws at the size the window really has: a size the window manager
// gives the full-screen window after the display was applied asks for the display to be
// applied again (with the login screen's re-layout) on the next frame. A window keeps its
// asked size, and a minimised one or the same size asks nothing.
TEST_F(MainAppTest, AFullScreenWindowGivenAnotherSizeHasTheDisplayAppliedAgain) {
    struct Case {
        const char* m_pcName;
        bool m_bFull;
        std::uint32_t m_uiSizeType;
        std::int32_t m_iWidth;
        std::int32_t m_iHeight;
        bool m_bRequest;
    };
    const Case cases[] = {
        {"full screen, the window manager's size", true, platform::SIZE_RESTORED, 1280, 1024, true},
        {"full screen, the applied size", true, platform::SIZE_RESTORED, 1024, 768, false},
        {"full screen, minimised", true, platform::SIZE_MINIMIZED, 0, 0, false},
        {"a window", false, platform::SIZE_RESTORED, 1280, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // A request raised by one case stays set in the shared state and would otherwise be found
        // by the next.
        GetDisplayState() = DisplayState();
        SaveDisplayOptions(1024, 768, c.m_bFull);
        auto app = Make();
        app->ApplyDisplayMode();
        // The applied size is what the size message is compared with, so the case means nothing
        // unless it is 1024 here.
        ASSERT_EQ(GetDisplayState().m_iScreenWidth, 1024);
        app->WindowProcedure(nullptr, platform::WM_SIZE, c.m_uiSizeType,
                             platform::MakeLParam(c.m_iWidth, c.m_iHeight));
        EXPECT_EQ(GetDisplayState().m_bOptionDisplayModeRequest, c.m_bRequest);
    }
}

// ----- window messages ---------------------------------------------------------------------

TEST_F(MainAppTest, ActivationGivesTheKeyboardBackToTheFocusedEditBox) {
    auto app = Make();
    RkWinMgr windows;
    ASSERT_TRUE(windows.Init());
    EditWin* box = EditWin::New(0, 0, 100, 20, nullptr, EditWin::STYLE_PLAIN, 16, 1, true, 0, false);
    ASSERT_NE(box, nullptr);
    // Makes the box the focused one of the window system. The next line takes away just the
    // system's keyboard focus, so the activation has to find the box again through the window
    // manager.
    box->TakeFocus();
    platform::RemoveKeyboardFocus(); // as the deactivation left it
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0));
    EXPECT_TRUE(box->GetEditControl()->HasSystemFocus());
    // The windows go first, then the keyboard and font state they used, both of which are shared
    // with later tests.
    windows.Shutdown();
    platform::ResetKeyboardFocusState();
    ResetFontSlots();
}

// Activation unmutes and applies the saved volumes again; deactivation mutes and does not count as
// applying. That is why the count is 1 after the first activation and 2 at the end.
TEST_F(MainAppTest, FocusMutesAndUnmutesTheSound) {
    auto app = Make();
    SoundMgr sound;
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0));
    EXPECT_TRUE(app->IsActive());
    EXPECT_FALSE(sound.IsMute());
    EXPECT_EQ(sound.GetReapplyCount(), 1u);
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_ACTIVATE, platform::WA_INACTIVE, 0));
    EXPECT_TRUE(sound.IsMute());
    EXPECT_FALSE(app->IsActive());
    sound.SetSoundEnabled(true);
    // Changed while the sound is muted, so the new levels can come just from the next activation.
    // That divides by 50 with no limit at 1: 25 gives 0.5 and 100 gives 2.0.
    GetSoundOptions().m_uiEffectVolume = 25;
    GetSoundOptions().m_uiAmbientVolume = 100;
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_ACTIVATE,
                                     platform::WA_CLICKACTIVE | (1u << 16), 0));
    EXPECT_FALSE(sound.IsMute());
    EXPECT_FLOAT_EQ(sound.GetEffectVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetAmbientVolume(), 2.0f);
    EXPECT_EQ(sound.GetReapplyCount(), 2u);
}

// True means the application has dealt with the message itself; false leaves it to the caller.
TEST_F(MainAppTest, MessageTable) {
    auto app = Make();
    int shots = 0;
    app->SetScreenshotHandler([&] { ++shots; });
    struct Case {
        std::uint32_t m_uiMessage;
        std::uintptr_t m_uiWParam;
        bool m_bHandled;
    };
    // The results hold for an application outside hosted-window mode with no game framework
    // running. Under other conditions WM_CLOSE and WM_APP_FULLSCREEN are answered differently, as
    // the tests further down show.
    const Case cases[] = {
        {platform::WM_KEYUP, platform::VK_SNAPSHOT, true},
        {platform::WM_KEYUP, 'A', false},
        {platform::WM_SYSKEYDOWN, platform::VK_F10, true},
        {platform::WM_SYSKEYDOWN, platform::VK_MENU, true},
        {platform::WM_SYSKEYDOWN, 'A', false},
        {platform::WM_IME_STARTCOMPOSITION, 0, true},
        {platform::WM_IME_NOTIFY, 6, true},
        {platform::WM_IME_NOTIFY, 8, true},
        {platform::WM_IME_NOTIFY, 7, false},
        {platform::WM_IME_COMPOSITION, 0, false},
        {platform::WM_IME_CHAR, 0, false},
        {platform::WM_SETCURSOR, 0, true},
        {platform::WM_MOUSEMOVE, 0, false},
        {platform::WM_CLOSE, 0, false},
        {MainApp::WM_APP_FULLSCREEN, 0, false},
        {platform::WM_PAINT, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app->OnWindowMessage(nullptr, c.m_uiMessage, c.m_uiWParam, 0), c.m_bHandled)
            << std::hex << c.m_uiMessage << " " << c.m_uiWParam;
    }
    // Print Screen acts on the key's release, and the table holds one such row, hence exactly one
    // shot.
    EXPECT_EQ(shots, 1);
    // Without a handler Print Screen shoots through the renderer; with none it does nothing.
    app->SetScreenshotHandler(nullptr);
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_KEYUP, platform::VK_SNAPSHOT, 0));
}

// The game framework running without entering a map (no connections, no tables here).
class MainAppTestGame : public GameFrameWork {
public:
    // Calls the base of GameFrameWork directly and so skips the game's own start, while the object
    // still counts as the game framework for the close handling.
    bool Start(const RkFrameRecord* pkRecord) override { return RkFrameWork::Start(pkRecord); }
};

// While the game runs, a close is queued for it as a framework message, so the game can decide how
// to leave. Once no framework runs, the close is not handled and the window may go.
TEST_F(MainAppTest, CloseInGameBecomesFrameworkMessage) {
    auto app = Make();
    RkFrameMgr& manager = RkFrameMgr::Instance();
    manager.Init();
    // The test does not delete this object; it is left to the manager after Register, so the
    // pointer must not be used once the manager has shut down.
    auto* game = new MainAppTestGame;
    const RkFrameWorkId id = manager.Register(game);
    ASSERT_TRUE(manager.Start(id, nullptr));
    EXPECT_TRUE(app->OnWindowMessage(nullptr, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(game->GetQueuedMessageCount(), 1u);
    // The window procedure's caller closes the window only when nobody took the close.
    EXPECT_TRUE(app->WindowProcedure(nullptr, platform::WM_CLOSE, 0, 0));
    // An empty queue shows that no destroy message followed the close that the game took.
    EXPECT_EQ(platform::GetQueuedMessageCount(), 0u);
    manager.Shutdown();
    EXPECT_FALSE(app->OnWindowMessage(nullptr, platform::WM_CLOSE, 0, 0));
}

TEST_F(MainAppTest, DestroyPostsTheQuitMessage) {
    auto app = Make();
    app->WindowProcedure(nullptr, platform::WM_DESTROY, 0, 0);
    WindowMessage message;
    // Takes the quit message out of the queue; left there, it would end the pump below before the
    // close is reached.
    ASSERT_TRUE(platform::PeekWindowMessage(message));
    EXPECT_EQ(message.m_uiMessage, platform::WM_QUIT);
    // Without a window or renderer the pump still turns: a close nobody takes becomes a
    // destroy, then the quit ends it.
    platform::PostWindowMessage(nullptr, platform::WM_CLOSE, 0, 0);
    int steps = 0;
    // The first turn handles the close and posts the destroy, the second handles the destroy and
    // posts the quit, and the third meets the quit and returns false, which leaves two counted
    // steps. The limit of 10 keeps a pump that does not stop from hanging the test.
    while (app->ProcessMessages() && steps < 10) {
        ++steps;
    }
    EXPECT_EQ(steps, 2);
}

// ----- hosted-window mode and the toggle ---------------------------------------------------

TEST_F(MainAppTest, ReadAppModeFromTheIniFile) {
    struct Case {
        std::vector<std::string> m_kTexts;
        bool m_bHosted;
        std::string m_kName;
    };
    // The mode is hosted as soon as an entry names something else than "Original", even when it is
    // not the first. A shortened "Orig" and an empty text do not count as another name, but the
    // longer "OriginalX" does.
    const Case cases[] = {
        {{}, false, "Original"},
        {{"Original", "Orig", ""}, false, "Original"},
        {{"Original", "Hosted"}, true, "Hosted"},
        {{"OriginalX"}, true, "OriginalX"},
    };
    for (const Case& c : cases) {
        WriteIni(c.m_kTexts);
        // Full screen is saved as on, so that hosted mode's switching it off, and the normal
        // mode's keeping it, can both be seen.
        SaveDisplayOptions(1024, 768, true);
        auto app = Make();
        app->ReadAppMode();
        EXPECT_EQ(app->IsHostedWindowMode(), c.m_bHosted) << c.m_kName;
        EXPECT_EQ(app->GetAppModeName(), c.m_kName);
        EXPECT_EQ(GetSystemOptions().m_ucFullScreen, c.m_bHosted ? 0 : 1) << c.m_kName;
    }
}

TEST_F(MainAppTest, ToggleIsGuardedForOneSecondAndRefusedOutsideTheWorld) {
    SaveDisplayOptions(1024, 768, false);
    // Built while no ini file exists, which leaves hosted-window mode off.
    auto plain = Make();
    plain->ToggleWindowMode();
    EXPECT_FALSE(plain->IsToggleGuarded()) << "outside hosted-window mode nothing happens";
    EXPECT_TRUE(m_kBoxes.empty());
    plain.reset();

    WriteIni({"Hosted"});
    auto app = Make();
    app->ReadAppMode();
    ASSERT_TRUE(app->IsHostedWindowMode());
    // The guard counts from this moment. It is armed even though the toggle is refused, so a held
    // key does not open a box on each frame.
    g_fAppTime = 10.0f;
    app->ToggleWindowMode();
    EXPECT_EQ(m_kBoxes.size(), 1u) << "refused before entering the world";
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 0);
    EXPECT_TRUE(app->IsToggleGuarded());

    // From here the toggle is allowed, and OnIdle finds both keys held at each call, so the guard
    // alone decides: 0.5 seconds after the refusal is too early, 1.01 seconds is enough.
    GetDisplayState().m_bInWorld = true;
    platform::SetVirtualKeyState(platform::VK_MENU, true);
    platform::SetVirtualKeyState(platform::VK_RETURN, true);
    g_fAppTime = 10.5f;
    app->OnIdle();
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 0) << "held within the second: nothing";
    g_fAppTime = 11.01f;
    app->OnIdle();
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 1) << "after a second the toggle runs";
    // Full screen takes the width of the desktop, 1920 in the default Modes, in place of the saved
    // 1024.
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1920u);
    // The successful toggle arms the guard anew; otherwise the keys, still held, would switch back
    // on the next idle step.
    EXPECT_TRUE(app->IsToggleGuarded());
    EXPECT_TRUE(GetDisplayState().m_bDisplayApplied);
}

TEST_F(MainAppTest, AppFullScreenMessageInHostedMode) {
    WriteIni({"Hosted"});
    SaveDisplayOptions(1024, 768, false);
    auto app = Make();
    app->ReadAppMode();
    // Set after ReadAppMode, because entering hosted mode clears the flag. Outside the world the
    // message puts it back to 0 and shows the box.
    GetSystemOptions().m_ucFullScreen = 1;
    EXPECT_TRUE(app->OnWindowMessage(nullptr, MainApp::WM_APP_FULLSCREEN, 0, 0));
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 0);
    EXPECT_EQ(m_kBoxes.size(), 1u);
    GetDisplayState().m_bInWorld = true;
    // The result is false although the toggle has run, while the refused one above gave true, so
    // the return value does not tell whether the mode changed.
    EXPECT_FALSE(app->OnWindowMessage(nullptr, MainApp::WM_APP_FULLSCREEN, 0, 0));
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 1);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1920u);
}

} // namespace

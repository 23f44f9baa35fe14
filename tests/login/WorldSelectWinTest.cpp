// The world selection windows on the demo data's layouts: the rows and their pictures
// from the world list and the player's order file, the load-state pictures, double clicks
// against the half-second interval, the keys, the remembered row, and the option panel's
// resolution label, window mode, apply and revert. The account screen behind them records
// what the windows ask of it instead of talking to a server.

#include "login/WorldSelectWin.h"
#include "app/DisplayState.h"
#include "app/OptionFiles.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/WorldSelectFiles.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/ColumnBut.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Replaces the two requests the windows make of their screen with entries in a log, kept in call
// order. The rest of AccountFrameWork stays as it is, so framework messages are still queued and
// dispatched.
class WorldSelectTestScreen : public AccountFrameWork {
public:
    void RequestWorld() override {
        // The world is read from the window at the moment of the call, so a request made before
        // the selection changed would log the old number. -2 means no window was set, as -1 is the
        // window's own value for no selection.
        m_kCalls.push_back("request " +
                           std::to_string(m_pkWin ? m_pkWin->GetSelectedWorld() : -2));
    }
    void BackToLoginForm() override { m_kCalls.push_back("back"); }
    // Swaps the log out, so each call returns only what was recorded since the one before.
    std::vector<std::string> Take() {
        std::vector<std::string> kTaken;
        kTaken.swap(m_kCalls);
        return kTaken;
    }
    std::vector<std::string> m_kCalls;
    WorldSelectWin* m_pkWin = nullptr; // the screen's own is made by its start
};

using WorldSelectCalls = std::vector<std::string>;

// A world-list payload: world i has number 10 + i, name "World<i>" and the status.
std::vector<std::uint8_t> WorldSelectList(const std::vector<std::uint8_t>& kStatuses) {
    // One count byte, then 18 bytes for each world: number, 16-byte name, status. Two worlds make
    // 1 + 2 * 18 = 37 bytes.
    std::vector<std::uint8_t> kPayload = {static_cast<std::uint8_t>(kStatuses.size())};
    for (std::size_t i = 0; i < kStatuses.size(); ++i) {
        kPayload.push_back(static_cast<std::uint8_t>(10 + i));
        std::string kName = "World" + std::to_string(i);
        // The name field has a fixed width, so "World0" gets ten zero bytes after its six
        // characters; without them the status would be read from the wrong place.
        kName.resize(16, '\0');
        kPayload.insert(kPayload.end(), kName.begin(), kName.end());
        kPayload.push_back(kStatuses[i]);
    }
    return kPayload;
}

// Adds the demo world selection files to the dialog fixture and keeps process-wide state (login
// info, options, display request, the two choice files) from leaking between tests. A test calls
// OpenWith first; the row helpers and the key and click helpers use the window it made.
class WorldSelectWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        LoginInfo::Instance() = LoginInfo();
        DemoTables kTables;
        BuildDemoWorldSelect(kTables);
        for (const DemoFile& kFile : kTables.Finish()) {
            m_kData.WriteBytes(kFile.m_kPath, kFile.m_kBytes);
        }
        // The files were written just now, so directory listings remembered earlier have to be
        // dropped before the windows look for them.
        platform::PathResolver::Instance().ForgetListings();
        RemoveFiles();
        // The tests write to the shared option record itself, so its values are kept here and put
        // back in TearDown.
        m_kSavedOptions = GetSystemOptions();
        GetDisplayState().m_bOptionDisplayModeRequest = false;
    }
    // Puts the shared state back before the base class takes down what it set up.
    void TearDown() override {
        GetSystemOptions() = m_kSavedOptions;
        GetDisplayState().m_bOptionDisplayModeRequest = false;
        RemoveFiles();
        LoginInfo::Instance() = LoginInfo();
        DialogTest::TearDown();
    }
    // Both files outlive a window: a leftover order file would rearrange the next window's rows,
    // and a leftover choice would preselect one. A file that does not exist only makes std::remove
    // return an error, which is ignored.
    static void RemoveFiles() {
        std::remove(WorldSelectFiles::OrderPath().c_str());
        std::remove(WorldSelectFiles::LastChoicePath().c_str());
    }
    static void WriteOrder(const std::vector<std::int32_t>& kOrder) {
        const std::vector<std::uint8_t> kBytes = WorldSelectFiles::MakeOrder(kOrder);
        // Binary mode keeps bytes equal to a newline from being translated. The temporary stream
        // closes at the end of the statement, so the file is complete before a window reads it.
        std::ofstream(WorldSelectFiles::OrderPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(kBytes.data()),
                   static_cast<std::streamsize>(kBytes.size()));
    }
    // The world list, then the window made and opened.
    void OpenWith(const std::vector<std::uint8_t>& kStatuses) {
        // The window takes its rows from LoginInfo, so the list has to be read before the window
        // is made. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(LoginInfo::Instance().ReadWorldList(WorldSelectList(kStatuses)));
        m_pkWin = WorldSelectWin::New(&m_kScreen);
        ASSERT_NE(m_pkWin, nullptr);
        // The screen needs the window before any request can name the selected world.
        m_kScreen.m_pkWin = m_pkWin;
        // The exit, option and option panel windows have to exist before the opening, which opens
        // the first two along with the main window.
        m_pkWin->CreateSubWindows(&m_kScreen);
        ASSERT_NE(m_pkWin->GetOptionSetWin(), nullptr);
        m_kMgr.Open(m_pkWin);
    }
    void CloseWindows() {
        // The four pointers are collected before the first Destroy, and the main window goes last,
        // so nothing is read from it once it is gone.
        for (RkWin* pkWin : {static_cast<RkWin*>(m_pkWin->GetExitWin()),
                             static_cast<RkWin*>(m_pkWin->GetOptionWin()),
                             static_cast<RkWin*>(m_pkWin->GetOptionSetWin()),
                             static_cast<RkWin*>(m_pkWin)}) {
            m_kMgr.Destroy(pkWin);
        }
        m_pkWin = nullptr;
    }
    // Which rows' buttons show, as a text of '1' and '0'.
    std::string ShownRows() const {
        std::string kRows;
        for (std::int32_t i = 0; i < WorldSelectWin::kRows; ++i) {
            // A missing button counts as hidden instead of stopping the test.
            RkWinBut* pkButton = m_pkWin->GetNameButton(i);
            kRows += pkButton && pkButton->IsShown() ? '1' : '0';
        }
        return kRows;
    }
    // The shown load-state picture of each row (its index, '-' none).
    std::string StatusRows() const {
        std::string kRows;
        for (std::int32_t i = 0; i < WorldSelectWin::kRows; ++i) {
            char c = '-';
            // The loop does not stop at the first hit: if two pictures of a row were shown, the
            // higher index would be reported.
            for (std::int32_t k = 0; k < WorldSelectWin::kStatusPictures; ++k) {
                RkWinSpr* pkPicture = m_pkWin->GetStatusPicture(i, k);
                if (pkPicture && pkPicture->IsShown()) {
                    c = static_cast<char>('0' + k);
                }
            }
            kRows += c;
        }
        return kRows;
    }
    std::string ToggledRows() const {
        std::string kRows;
        for (std::int32_t i = 0; i < WorldSelectWin::kRows; ++i) {
            // Unlike ShownRows, this needs a button in every row, hidden ones included.
            kRows += m_pkWin->GetNameButton(i)->IsToggled() ? '1' : '0';
        }
        return kRows;
    }
    // A key pressed in one frame and released in the next, then the window's update.
    void Key(std::uint32_t uiKey) {
        // Both updates run at the same m_fTime, so a key press moves no time forward and cannot
        // let a double-click interval run out.
        m_spKeyboard->Frame({uiKey});
        m_pkWin->Update(m_fTime);
        m_spKeyboard->Frame({});
        m_pkWin->Update(m_fTime);
    }
    // A click on row r's name button at time t.
    void Click(std::int32_t r, float t) {
        m_fTime = t;
        // OnCommand carries no time, so the update before it is what tells the window when the
        // click happens.
        m_pkWin->Update(t);
        m_pkWin->OnCommand(WorldSelectWin::CMD_FIRST_NAME + r, 0);
    }

    WorldSelectTestScreen m_kScreen;
    WorldSelectWin* m_pkWin = nullptr;
    SystemOptionRecord m_kSavedOptions;
    float m_fTime = 10.0f;
};

TEST_F(WorldSelectWinTest, NameAtlasCellsSitThreeAcrossWithTheirStatesBelow) {
    // World 4 in a 1024 x 512 atlas: x 272..540; normal y 104..136, mouse over 138..170,
    // pressed 172..204.
    struct Case {
        std::int32_t m_iWorld;
        std::int32_t m_iState;
        float m_afPixels[4]; // left, top, right, bottom
    };
    // A cell is 268 x 32 with a gap of 2, so columns are 270 apart, states 34 and rows of worlds 3
    // * 34 = 102. World 6 in state 2 is column 0, row 2: left 2, top 2 + 2 * 102 + 2 * 34 = 274.
    const Case kCases[] = {
        {4, 0, {272, 104, 540, 136}},
        {4, 1, {272, 138, 540, 170}},
        {4, 2, {272, 172, 540, 204}},
        {0, 0, {2, 2, 270, 34}},
        {5, 0, {542, 104, 810, 136}},
        {6, 2, {2, 274, 270, 306}},
    };
    for (const Case& c : kCases) {
        // World and state in one number: 42 is world 4, pressed.
        SCOPED_TRACE(c.m_iWorld * 10 + c.m_iState);
        float l = 0, t = 0, r = 0, b = 0;
        // The rectangle comes back as fractions of the atlas size, so the checks scale it up to
        // pixels again and allow for rounding.
        WorldSelectWin::NameAtlasRect(c.m_iWorld, c.m_iState, 1024.0f, 512.0f, l, t, r, b);
        EXPECT_NEAR(l * 1024.0f, c.m_afPixels[0], 1e-3);
        EXPECT_NEAR(t * 512.0f, c.m_afPixels[1], 1e-3);
        EXPECT_NEAR(r * 1024.0f, c.m_afPixels[2], 1e-3);
        EXPECT_NEAR(b * 512.0f, c.m_afPixels[3], 1e-3);
    }
}

TEST_F(WorldSelectWinTest, RowsFollowTheListOrTheOrderFile) {
    struct Case {
        const char* m_pcWhat;
        std::vector<std::int32_t> m_kOrder; // empty: no order file
        std::vector<std::uint8_t> m_kStatuses;
        std::string m_kShown;
        std::string m_kStatus;
        std::int32_t m_iMaxRow;
    };
    // In the second case the order 2, 0, 9 gives rows 0 and 1 worlds 2 and 0; index 9 is past the
    // four worlds, so row 2 stays hidden and the last row is 1. The load-state pictures are
    // expected in list order even so: statuses 5, 6, 10, 8 give pictures 1, 1, none, 4.
    const Case kCases[] = {
        {"five worlds in list order", {}, {7, 9, 4, 11, 1}, "11111000", "024-3---", 4},
        {"the player's order, an index past the list and a short order", {2, 0, 9},
         {5, 6, 10, 8}, "11000000", "11-4----", 1},
        {"no world", {}, {}, "00000000", "--------", -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        // Without this, a case with no order of its own would read the file the case before it
        // wrote.
        RemoveFiles();
        if (!c.m_kOrder.empty()) {
            WriteOrder(c.m_kOrder);
        }
        OpenWith(c.m_kStatuses);
        EXPECT_EQ(ShownRows(), c.m_kShown);
        EXPECT_EQ(StatusRows(), c.m_kStatus);
        EXPECT_EQ(m_pkWin->GetMaxRow(), c.m_iMaxRow);
        EXPECT_EQ(m_pkWin->GetSelectedWorld(), -1);
        // Each shown row's three frames show its world's pictures of the demo atlas
        // (1024 x 256); the other rows show nothing.
        const std::vector<std::int32_t> kOrder =
            c.m_kOrder.empty() ? std::vector<std::int32_t>{0, 1, 2, 3, 4} : c.m_kOrder;
        for (std::int32_t row = 0; row < WorldSelectWin::kRows; ++row) {
            RkSprData* pkData = m_pkWin->GetNameButton(row)->GetSprData();
            ASSERT_EQ(pkData->GetFrameCount(), 3u);
            const bool bShown = c.m_kShown[static_cast<std::size_t>(row)] == '1';
            // The button keeps its frames as normal, pressed, mouse over, while the atlas stacks
            // normal, mouse over, pressed; so frame 1 takes state 2 and frame 2 takes state 1.
            const std::int32_t kStateOfFrame[3] = {0, 2, 1};
            for (std::uint32_t f = 0; f < 3; ++f) {
                NiPoint2 a, b, cc, d;
                ASSERT_TRUE(pkData->GetFrameData(f)->GetTextureQuad(0, 0, a, b, cc, d));
                // These stay zero for a hidden row, whose frames must then have an empty texture
                // rectangle.
                float l = 0, t = 0, r = 0, btm = 0;
                if (bShown) {
                    // Only shown rows index kOrder, which can have fewer entries than the window
                    // has rows.
                    WorldSelectWin::NameAtlasRect(kOrder[static_cast<std::size_t>(row)],
                                                  kStateOfFrame[f], 1024.0f, 256.0f, l, t, r, btm);
                }
                EXPECT_FLOAT_EQ(a.x, l);
                EXPECT_FLOAT_EQ(a.y, t);
                EXPECT_FLOAT_EQ(cc.x, r);
                EXPECT_FLOAT_EQ(cc.y, btm);
            }
        }
        // Each case needs a new window, since the order file and the world list are read for the
        // window that OpenWith makes.
        CloseWindows();
    }
}

TEST_F(WorldSelectWinTest, DoubleClicksWithinHalfASecondConnect) {
    struct Case {
        const char* m_pcWhat;
        std::vector<std::pair<std::int32_t, float>> m_kClicks; // row, time
        WorldSelectCalls m_kCalls;
        std::int32_t m_iSelected;
        bool m_bSaved;
    };
    // The first two cases lie on either side of the half second: 0.4 s connects, 0.6 s only
    // selects. The last one shows that a connect disarms the click, so a third click soon after it
    // sends no second request.
    const Case kCases[] = {
        {"0.4 s apart", {{1, 10.0f}, {1, 10.4f}}, {"request 11"}, 11, true},
        {"0.6 s apart", {{1, 10.0f}, {1, 10.6f}}, {}, 11, false},
        {"a second name within the interval selects it without arming",
         {{0, 10.0f}, {2, 10.1f}, {2, 10.2f}}, {}, 12, false},
        {"the same name three times connects once", {{3, 10.0f}, {3, 10.2f}, {3, 10.3f}},
         {"request 13"}, 13, true},
    };
    OpenWith({6, 6, 6, 6});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        // A choice saved by an earlier case would otherwise pass for one saved by this case.
        RemoveFiles();
        // Well past any earlier interval.
        m_pkWin->Update(m_fTime += 5.0f);
        for (const auto& [row, t] : c.m_kClicks) {
            Click(row, m_fTime - 10.0f + t - (c.m_kClicks.front().second - 10.0f));
        }
        EXPECT_EQ(m_kScreen.Take(), c.m_kCalls);
        EXPECT_EQ(m_pkWin->GetSelectedWorld(), c.m_iSelected);
        const std::optional<WorldSelectFiles::LastChoice> kSaved = WorldSelectFiles::LoadLastChoice();
        // The choice is written on connecting, not on selecting, so the file exists only in the
        // cases that sent a request.
        EXPECT_EQ(kSaved.has_value(), c.m_bSaved);
        if (kSaved) {
            EXPECT_EQ(kSaved->m_iRow, c.m_kClicks.back().first);
            EXPECT_EQ(kSaved->m_iPage, 0);
        }
        EXPECT_EQ(ToggledRows()[static_cast<std::size_t>(c.m_kClicks.back().first)], '1');
    }
}

TEST_F(WorldSelectWinTest, KeysMoveWithinTheShownRowsConnectAndGoBack) {
    OpenWith({6, 6, 6, 6, 6});
    // Up with no row selects the first; Up at the first changes nothing.
    Key(KEY_UP);
    EXPECT_EQ(m_pkWin->GetRow(), 0);
    EXPECT_EQ(m_pkWin->GetSelectedWorld(), 10);
    Key(KEY_NUMPAD8);
    EXPECT_EQ(m_pkWin->GetRow(), 0);
    // Down stops at the last shown row.
    for (int i = 0; i < 7; ++i) {
        // Alternates the two Down keys. From row 0, four presses reach row 4 and the other three
        // must leave it there.
        Key(i % 2 ? KEY_DOWN : KEY_NUMPAD2);
    }
    EXPECT_EQ(m_pkWin->GetRow(), 4);
    EXPECT_EQ(m_pkWin->GetSelectedWorld(), 14);
    EXPECT_EQ(ToggledRows(), "00001000");
    // Moving the selection with the keys asks nothing of the screen.
    EXPECT_TRUE(m_kScreen.Take().empty());
    // Enter asks for the world (the screen sends it once per answer) and keeps the row.
    Key(KEY_RETURN);
    Key(KEY_NUMPADENTER);
    // Both Enter keys ask, and the window does not hold back the second request; the recording
    // screen shows each one.
    EXPECT_EQ(m_kScreen.Take(), (WorldSelectCalls{"request 14", "request 14"}));
    ASSERT_TRUE(WorldSelectFiles::LoadLastChoice());
    EXPECT_EQ(WorldSelectFiles::LoadLastChoice()->m_iRow, 4);
    // Escape clears the row and returns to the login form; the world number stays.
    Key(KEY_ESCAPE);
    EXPECT_EQ(m_kScreen.Take(), WorldSelectCalls{"back"});
    EXPECT_EQ(m_pkWin->GetRow(), -1);
    EXPECT_FALSE(m_pkWin->IsClickArmed());
    EXPECT_EQ(m_pkWin->GetSelectedWorld(), 14);
}

TEST_F(WorldSelectWinTest, TheRememberedRowIsSelectedAtEveryOpening) {
    // Row 2 on page 0, saved before the window is made, so the opening finds it. Row 2 of a list
    // without an order file is world 10 + 2 = 12.
    ASSERT_TRUE(WorldSelectFiles::SaveLastChoice({2, 0}));
    OpenWith({6, 6, 6});
    EXPECT_TRUE(m_pkWin->IsRestored());
    EXPECT_EQ(m_pkWin->GetRow(), 2);
    EXPECT_EQ(m_pkWin->GetSelectedWorld(), 12);
    EXPECT_EQ(ToggledRows(), "00100000");
    // Restoring the row only selects it; no connection is asked for.
    EXPECT_TRUE(m_kScreen.Take().empty());
    // Closed but not destroyed: the same window is opened again, and its exit window has to follow
    // it both ways.
    m_kMgr.Close(m_pkWin);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin->GetExitWin()));
    m_kMgr.Open(m_pkWin);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin->GetExitWin()));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin->GetOptionWin()));
    EXPECT_EQ(m_pkWin->GetSelectedWorld(), 12);
    EXPECT_EQ(ToggledRows(), "00100000");
}

TEST_F(WorldSelectWinTest, OptionPanelRevertsUnlessApplied) {
    SystemOptionRecord& kOptions = GetSystemOptions();
    kOptions.m_ucFullScreen = 0; // the window mode's button follows it from the start
    OpenWith({6});
    WorldSelectOptionSetWin* pkSet = m_pkWin->GetOptionSetWin();
    // The panel stands left of the option button.
    EXPECT_EQ(pkSet->GetX() + pkSet->GetWidth(), m_pkWin->GetOptionWin()->GetX());
    EXPECT_EQ(pkSet->GetY(), m_pkWin->GetOptionWin()->GetY());
    struct Case {
        const char* m_pcWhat;
        std::int32_t m_iEnd; // 0 apply, 1 "Cls", 2 a click outside, 3 the option button again
        bool m_bKept;
    };
    // The apply case ends with the window-mode button selected, while each pass expects it
    // unselected before the toggle; this matters when a case is added after it.
    const Case kCases[] = {
        {"Cls reverts", 1, false},
        {"a click outside reverts", 2, false},
        {"the option button again reverts", 3, false},
        {"apply keeps", 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        // Set before the option button opens the panel, because these are the values a revert has
        // to bring back.
        kOptions.m_uiScreenWidth = 1024;
        kOptions.m_uiScreenHeight = 768;
        kOptions.m_ucFullScreen = 0;
        GetDisplayState().m_bOptionDisplayModeRequest = false;
        m_pkWin->GetOptionWin()->OnCommand(0, 0);
        ASSERT_EQ(m_kMgr.GetModal(), pkSet);
        ASSERT_NE(pkSet->GetResolutionLabel(), nullptr);
        EXPECT_STREQ(pkSet->GetResolutionLabel()->GetText(), "1024 x 768");
        // The resolution menu is the account screen's (framework message 21).
        pkSet->OnCommand(WorldSelectOptionSetWin::CMD_RESOLUTION, 0);
        // The panel only queues the message for the screen; nothing happens until the dispatch.
        EXPECT_EQ(m_kScreen.GetQueuedMessageCount(), 1u);
        m_kScreen.DispatchQueuedMessages(); // no menu without a started screen
        // A size chosen from the menu, shown on the label, and full screen.
        kOptions.m_uiScreenWidth = 1280;
        kOptions.m_uiScreenHeight = 1024;
        // This changes the label only, so the test writes the size to the option record itself, in
        // place of the menu.
        pkSet->SetResolutionText("1280 x 1024");
        EXPECT_STREQ(pkSet->GetResolutionLabel()->GetText(), "1280 x 1024");
        ASSERT_NE(pkSet->GetWinModeBut(), nullptr);
        EXPECT_FALSE(pkSet->GetWinModeBut()->IsSelected());
        pkSet->OnCommand(WorldSelectOptionSetWin::CMD_WINDOW_MODE, 0);
        EXPECT_TRUE(pkSet->GetWinModeBut()->IsSelected());
        // The toggle acts at once: the record changes and a display mode change is requested
        // before anything is applied.
        EXPECT_EQ(kOptions.m_ucFullScreen, 1);
        EXPECT_TRUE(GetDisplayState().m_bOptionDisplayModeRequest);
        // Cleared so that the check after closing sees only a request made by the closing itself.
        GetDisplayState().m_bOptionDisplayModeRequest = false;

        switch (c.m_iEnd) {
        case 0:
            pkSet->OnCommand(WorldSelectOptionSetWin::CMD_APPLY, 0);
            break;
        case 1:
            pkSet->OnCommand(WorldSelectOptionSetWin::CMD_CLOSE, 0);
            break;
        case 2:
            // Children first: a release outside the panel reaches its own step.
            RunFrame({pkSet->GetX() - 5, pkSet->GetY() + 5, false, false, true});
            m_kMgr.ProcessRequests();
            break;
        default:
            m_pkWin->GetOptionWin()->OnCommand(0, 0);
            break;
        }
        EXPECT_FALSE(m_kMgr.IsOpen(pkSet));
        EXPECT_EQ(m_kMgr.GetModal(), nullptr);
        EXPECT_EQ(kOptions.m_uiScreenWidth, c.m_bKept ? 1280u : 1024u);
        EXPECT_EQ(kOptions.m_uiScreenHeight, c.m_bKept ? 1024u : 768u);
        EXPECT_EQ(kOptions.m_ucFullScreen, c.m_bKept ? 1 : 0);
        EXPECT_EQ(pkSet->GetWinModeBut()->IsSelected(), c.m_bKept);
        // A revert must ask for the display mode again, because the toggle already asked for full
        // screen; after apply there is nothing left to change.
        EXPECT_EQ(GetDisplayState().m_bOptionDisplayModeRequest, !c.m_bKept);
        // The applied mark is gone once the panel is closed, even after apply, so it cannot keep
        // the changes of a later opening.
        EXPECT_FALSE(pkSet->IsApplied());
    }
    // A release on the panel itself leaves it open.
    m_pkWin->GetOptionWin()->OnCommand(0, 0);
    // 3 pixels inside the corner, so the release counts as the panel's own.
    RunFrame({pkSet->GetX() + 3, pkSet->GetY() + 3, false, false, true});
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(pkSet));
}

// The account screen's age mark stands centred at (0.9, 0.1) of the screen beside the
// cancel window at (0.95, 0.06) and the option window at (0.95, 0.15): with the demo's
// pictures all three stay whole at the sizes the program runs at, and in a window the
// window manager made a little smaller.
TEST_F(WorldSelectWinTest, TheAgeMarkStaysClearOfTheCancelAndOptionWindows) {
    DemoTables kAccount;
    BuildDemoAccountScreen(kAccount);
    std::int32_t iAgeW = 0;
    std::int32_t iAgeH = 0;
    for (const DemoFile& kFile : kAccount.Finish()) {
        if (kFile.m_kPath == "ResMenu/Account/age12.tga" && kFile.m_kBytes.size() > 16) {
            // A TGA header holds width and height as 16-bit values, low byte first, at bytes 12
            // and 14. Bytes 0x40 and 0x01 give 64 | 256 = 320. The size check above keeps the
            // reads inside the file.
            iAgeW = kFile.m_kBytes[12] | kFile.m_kBytes[13] << 8;
            iAgeH = kFile.m_kBytes[14] | kFile.m_kBytes[15] << 8;
        }
    }
    // Stays zero if the picture was not found; a mark without a size would make the overlap checks
    // meaningless.
    ASSERT_GT(iAgeW, 0);
    OpenWith({0});
    // The screen size is static, shared by all windows, so it is put back after the loop and the
    // window laid out once more.
    const std::uint32_t uiSavedW = RkWin::ms_uiScreenWidth;
    const std::uint32_t uiSavedH = RkWin::ms_uiScreenHeight;
    struct Size {
        std::uint32_t m_uiW, m_uiH;
    };
    for (const Size s : {Size{800, 600}, Size{1024, 768}, Size{996, 747}, Size{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(s.m_uiW) + " x " + std::to_string(s.m_uiH));
        RkWin::ms_uiScreenWidth = s.m_uiW;
        RkWin::ms_uiScreenHeight = s.m_uiH;
        // Positions follow the screen size only through a new layout, so this comes after both
        // sizes are set and before any position is read.
        m_pkWin->Relayout();
        std::int32_t iAgeX = 0;
        std::int32_t iAgeY = 0;
        // No account screen is started here, so the mark's place is calculated from its picture
        // size; at 800 x 600 its centre is (720, 60).
        CalcCenteredPosByRatio(s.m_uiW, s.m_uiH, static_cast<std::uint32_t>(iAgeW),
                               static_cast<std::uint32_t>(iAgeH), 0.9f, 0.1f, iAgeX, iAgeY);
        for (RkWin* pkCorner : {static_cast<RkWin*>(m_pkWin->GetExitWin()),
                                static_cast<RkWin*>(m_pkWin->GetOptionWin())}) {
            ASSERT_NE(pkCorner, nullptr);
            SCOPED_TRACE(pkCorner->GetName() ? pkCorner->GetName() : "?");
            // Two rectangles are apart when one lies wholly to one side of the other; the
            // inclusive comparisons let their edges touch.
            const bool bApart = pkCorner->GetX() >= iAgeX + iAgeW ||
                                pkCorner->GetX() + pkCorner->GetWidth() <= iAgeX ||
                                pkCorner->GetY() >= iAgeY + iAgeH ||
                                pkCorner->GetY() + pkCorner->GetHeight() <= iAgeY;
            EXPECT_TRUE(bApart) << "window at " << pkCorner->GetX() << "," << pkCorner->GetY()
                                << " size " << pkCorner->GetWidth() << "x"
                                << pkCorner->GetHeight() << ", mark at " << iAgeX << ","
                                << iAgeY;
            EXPECT_LE(pkCorner->GetX() + pkCorner->GetWidth(), static_cast<std::int32_t>(s.m_uiW));
        }
    }
    RkWin::ms_uiScreenWidth = uiSavedW;
    RkWin::ms_uiScreenHeight = uiSavedH;
    m_pkWin->Relayout();
    CloseWindows();
}

TEST_F(WorldSelectWinTest, WithoutItsTexturesOrLayoutTheWindowIsNotMade) {
    struct Case {
        const char* m_pcMissing;
    };
    const Case kCases[] = {{"ResMenu/Account/Account_SvList.tga"},
                           {"ResMenu/Account/ServerList.tga"},
                           {"ResMenu/Account/LoginServerList.nif"}};
    // A failed New must leave no half-made window with the manager, so the count has to be the
    // same after each case.
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcMissing);
        // A texture still held from an earlier load could stand in for the missing file.
        ReleaseInterfaceTextures();
        // Only one file is away at a time, and it is moved back before the next case, so each
        // failure belongs to the file named in the trace.
        std::filesystem::rename(m_kData.Real(c.m_pcMissing), m_kData.Real("moved"));
        platform::PathResolver::Instance().ForgetListings();
        EXPECT_EQ(WorldSelectWin::New(&m_kScreen), nullptr);
        EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
        std::filesystem::rename(m_kData.Real("moved"), m_kData.Real(c.m_pcMissing));
        // The listings now lack the restored file, so they are dropped again for the next case.
        platform::PathResolver::Instance().ForgetListings();
    }
}

} // namespace

// The game master's windows built from their layouts: the nodes each needs, the command
// panel's buttons and labels, and the prison window's orders: the first empty box refused
// with its text, otherwise 31/1 (OK) or 31/9 (change) with the name, the minutes cut to 16
// bits, the reason and the remark cut between characters.

#include "windows/system/GMCommandWin.h"
#include "windows/system/GMPrisonWin.h"

#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UiTexts.h"
#include "tests/game/GameWindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The prison window's layout; `skip` leaves one node out.
std::string PrisonLayout(const std::string& skip = "") {
    // With the default empty `skip` no name matches, so the complete layout is written. The text
    // holds one line per node, in the order of the calls below.
    std::string d = "root GMArrest\ntexture key file \"MainInterface.tga\" size 64 64\n";
    auto quad = [&d, &skip](const char* name, int x, int y, int w, int h) {
        if (name != skip) {
            d += std::string("quad ") + name + " " + std::to_string(x) + " " + std::to_string(y) +
                 " " + std::to_string(w) + " " + std::to_string(h) + " texture key\n";
        }
    };
    quad("Frame", 0, 0, 300, 270);
    quad("Panel01", 8, 28, 284, 196);
    quad("WinTitle", 10, 6, 200, 16);
    quad("ClsNor", 276, 6, 16, 16);
    quad("ClsClick", 276, 6, 16, 16);
    quad("ClsOver", 276, 6, 16, 16);
    quad("ID", 16, 38, 80, 16);
    quad("InputID", 100, 36, 170, 18);
    quad("Time", 16, 62, 80, 16);
    quad("InputTime", 100, 60, 170, 18);
    quad("Reason", 16, 86, 80, 16);
    quad("InputReason", 100, 84, 170, 18);
    quad("Editor", 16, 110, 268, 106);
    quad("Ok", 60, 234, 80, 24);
    quad("Modif", 160, 234, 80, 24);
    return d;
}

// The ten nodes share one rectangle, 0 0 112 26, because the tests of the command panel look at
// commands and captions, not at positions. `skip` leaves out the node of that name.
std::string CommandLayout(const std::string& skip = "") {
    std::string d = "root GMCommand\ntexture key file \"MainInterface.tga\" size 64 64\n";
    for (const char* name : {"Frame", "Panel01", "WinTitle", "ClsNor", "ClsClick", "ClsOver",
                             "Btn01Nor", "Btn02Nor", "Btn03Nor", "Btn04Nor"}) {
        if (name != skip) {
            d += std::string("quad ") + name + " 0 0 112 26 texture key\n";
        }
    }
    return d;
}

// Gives "" for a null window, for a window that is no RkWinText and for a null text alike, so a
// caller may pass a lookup's result unchecked but cannot tell from "" which case it was.
std::string TextOf(RkWin* pkWin) {
    auto* pkText = pkWin ? NiDynamicCast<RkWinText>(pkWin) : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// The texts of the window's text children, in child order.
std::vector<std::string> Captions(RkWin* pkWin) {
    std::vector<std::string> kTexts;
    std::int32_t index = 0;
    // GetNextChildWin moves `index` on, which is what brings the loop to its end; a null parent
    // ends it at once with an empty list. Grandchildren are not visited, so a button's label is
    // not among its window's captions.
    while (RkWin* pkChild = pkWin ? pkWin->GetNextChildWin(index) : nullptr) {
        if (NiDynamicCast<RkWinText>(pkChild)) {
            kTexts.push_back(TextOf(pkChild));
        }
    }
    return kTexts;
}

// Builds the expected 102-byte body: name at 0, minutes at 20 and 21 with the low byte first,
// reason at 22, remark from 38 to the end. The zero fill pads the texts. Lengths are not checked,
// so a caller keeps the name within 20 bytes, the reason within 16 and the remark within 64.
// Minutes 4464 is 0x1170 and is stored as 0x70, 0x11.
GameTestBytes PrisonBody(const std::string& name, std::uint16_t minutes, const std::string& reason,
                         const std::string& remark) {
    GameTestBytes body(102, 0);
    std::copy(name.begin(), name.end(), body.begin());
    body[20] = static_cast<std::uint8_t>(minutes);
    body[21] = static_cast<std::uint8_t>(minutes >> 8);
    std::copy(reason.begin(), reason.end(), body.begin() + 22);
    std::copy(remark.begin(), remark.end(), body.begin() + 38);
    return body;
}

// Gives each test a loaded text table, both complete layouts and a GameFrameWork attached to the
// test connections, whose outgoing bytes are kept in the buffers below. A test may overwrite a
// layout before it makes its window.
class GMWindowsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The table has to be in place before a window is made, since captions and refusals are
        // looked up in it. Every id has its own short text, so a wrong id shows up as a wrong
        // string.
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{GMCommandWin::kThirdLabelText, "third"},
                                     {GMPrisonWin::kTitleText, "prison"},
                                     {GMPrisonWin::kNameLabelText, "name"},
                                     {GMPrisonWin::kMinutesLabelText, "minutes"},
                                     {GMPrisonWin::kReasonLabelText, "reason"},
                                     {GMPrisonWin::kImprisonLabelText, "imprison"},
                                     {GMPrisonWin::kChangeLabelText, "change"},
                                     {GMPrisonWin::kNoNameText, "no name"},
                                     {GMPrisonWin::kNoMinutesText, "no minutes"},
                                     {GMPrisonWin::kNoReasonText, "no reason"},
                                     {GMPrisonWin::kNoRemarkText, "no remark"}})
                               .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        WriteLayout("GMArrest", PrisonLayout().c_str());
        WriteLayout("GMCommand", CommandLayout().c_str());
        // A fatal assertion inside the helper returns from the helper alone; the macro makes it
        // end SetUp as well. AttachConnections follows because it attaches what the helper has
        // connected.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
    }
    void TearDown() override {
        // The network manager is a singleton that outlives the test, so it is released while the
        // buffers, members of the fixture, still exist. The base class is torn down last, as it
        // was set up first.
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Hands out what was sent to the world connection since the call before, with m_uiWorldTaken
    // keeping the place. A call therefore uses the messages up, and a second one straight after it
    // gives an empty list.
    std::vector<GameTestBytes> World() {
        return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken);
    }
    // The text of the message box on top, or "" when none is.
    std::string TopBoxText() {
        // The cast gives null for no top window and also for one of another class, so an open
        // prison window on top is not mistaken for a refusal.
        auto* pkBox = dynamic_cast<MsgBox*>(m_kMgr.GetTopWindow());
        return pkBox ? TextOf(pkBox->GetLine(0)) : "";
    }

    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
};

TEST_F(GMWindowsTest, EachWindowNeedsItsNodes) {
    // The same layout file is rewritten on every pass, with one node gone, so a null result can be
    // laid to that node.
    for (const char* missing : {"Frame", "WinTitle", "ID", "Time", "Reason"}) {
        WriteLayout("GMArrest", PrisonLayout(missing).c_str());
        EXPECT_EQ(GMPrisonWin::New(&m_kGame), nullptr) << missing;
    }
    // Without the remark's place the window stands, with no remark box.
    WriteLayout("GMArrest", PrisonLayout("Editor").c_str());
    // The name box is checked too, to show that the lost node costs the window its remark box and
    // not the other one.
    GMPrisonWin* prison = GMPrisonWin::New(&m_kGame);
    ASSERT_NE(prison, nullptr);
    EXPECT_EQ(prison->GetRemarkBox(), nullptr);
    EXPECT_NE(prison->GetNameBox(), nullptr);
    m_kMgr.Destroy(prison);

    for (const char* missing : {"Frame", "WinTitle"}) {
        WriteLayout("GMCommand", CommandLayout(missing).c_str());
        EXPECT_EQ(GMCommandWin::New(&m_kGame), nullptr) << missing;
    }
}

TEST_F(GMWindowsTest, PrisonWindowNeedsTheInterfacePicture) {
    // The layout stays complete, so the picture is the sole cause of the failure. Deleting the
    // file is not enough: the path resolver remembers directory listings and loaded interface
    // textures are kept, so both are dropped before New is called.
    std::filesystem::remove(m_kData.Real("ResMenu/Game/MainInterface.tga"));
    platform::PathResolver::Instance().ForgetListings();
    ReleaseInterfaceTextures();
    EXPECT_EQ(GMPrisonWin::New(&m_kGame), nullptr);
}

TEST_F(GMWindowsTest, CommandPanelLabelsItsFourButtonsAndIgnoresThem) {
    GMCommandWin* panel = GMCommandWin::New(&m_kGame);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(panel)) << "made closed";
    // In button order. The third label comes from the text table, the other three are constants of
    // the program, so the array mixes both sources.
    const char* labels[] = {kUiTextGMTrack, kUiTextGMFollow, "third", kUiTextGMSaveTalk};
    for (int i = 0; i < GMCommandWin::kButtonCount; ++i) {
        RkWinBut* button = panel->GetButton(i);
        ASSERT_NE(button, nullptr) << i;
        // Commands count from 1 while buttons count from 0: button 0 sends command 1. The same
        // number is then passed to OnCommand, and the empty World() after the loop shows that no
        // command sent a message.
        EXPECT_EQ(button->GetCommandId(), i + 1);
        EXPECT_EQ(Captions(button), std::vector<std::string>{labels[i]}) << i;
        panel->OnCommand(i + 1, 0);
    }
    EXPECT_EQ(Captions(panel), std::vector<std::string>{kUiTextGMCommandTitle});
    EXPECT_TRUE(World().empty());
    m_kMgr.Destroy(panel);
}

TEST_F(GMWindowsTest, PrisonOrdersRefuseTheFirstEmptyBoxOrSendTheFourFields) {
    GMPrisonWin* prison = GMPrisonWin::New(&m_kGame);
    ASSERT_NE(prison, nullptr);
    EXPECT_EQ(Captions(prison), (std::vector<std::string>{"prison", "name", "minutes", "reason"}));
    EXPECT_EQ(Captions(prison->GetImprisonBut()), std::vector<std::string>{"imprison"});
    EXPECT_EQ(Captions(prison->GetChangeBut()), std::vector<std::string>{"change"});
    // The remark is 62 + 2 + 4 = 68 bytes long. The double-byte character takes offsets 62 and 63,
    // so its first half would still fit in 63 bytes and its second would not; the expected text
    // ends after the 62 letters.
    const std::string longRemark = std::string(62, 'r') + "\xB0\xA1" + "tail";
    // An empty m_pcRefusal means no box, an empty m_kSent no message. The first row leaves all
    // boxes empty and expects the name's text, which fixes where the checks start; the next rows
    // fill one more box each.
    const struct {
        const char* m_pcName;
        const char* m_pcMinutes;
        const char* m_pcReason;
        std::string m_kRemark;
        std::int32_t m_iCommand;
        const char* m_pcRefusal;
        std::vector<GameTestBytes> m_kSent;
    } cases[] = {
        {"", "", "", "", GMPrisonWin::CMD_IMPRISON, "no name", {}},
        {"Bob", "", "spam", "x", GMPrisonWin::CMD_IMPRISON, "no minutes", {}},
        {"Bob", "90", "", "", GMPrisonWin::CMD_CHANGE, "no reason", {}},
        {"Bob", "90", "spam", "", GMPrisonWin::CMD_IMPRISON, "no remark", {}},
        {"Bob", "90", "spam", "shouting", GMPrisonWin::CMD_IMPRISON, "",
         {GameTestMessage(31, 1, PrisonBody("Bob", 90, "spam", "shouting"))}},
        {"Bob", "90", "spam", "shouting", GMPrisonWin::CMD_CHANGE, "",
         {GameTestMessage(31, 9, PrisonBody("Bob", 90, "spam", "shouting"))}},
        // 70000 keeps its low 16 bits; the remark field holds 63 bytes and a double-byte
        // character that would straddle the end is left out whole.
        {"Bob", "70000", "spam", longRemark, GMPrisonWin::CMD_IMPRISON, "",
         {GameTestMessage(31, 1, PrisonBody("Bob", 4464, "spam", std::string(62, 'r')))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_pcName) + "/" + c.m_pcMinutes + "/" + c.m_pcReason + "/" + c.m_kRemark);
        // One window serves all the cases, so every box is set each time, the empty ones too;
        // otherwise text of the case before would hide a refusal.
        prison->SetTargetName(c.m_pcName);
        prison->GetMinutesBox()->SetText(c.m_pcMinutes);
        prison->GetReasonBox()->SetText(c.m_pcReason);
        prison->GetRemarkBox()->SetText(c.m_kRemark.c_str());
        prison->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(TopBoxText(), c.m_pcRefusal);
        EXPECT_EQ(World(), c.m_kSent);
        // A refusal's box is removed before the next case, which would otherwise read the old text
        // from the top. The cast keeps any other top window from being destroyed.
        if (auto* box = dynamic_cast<MsgBox*>(m_kMgr.GetTopWindow())) {
            m_kMgr.Destroy(box);
        }
    }
    m_kMgr.Destroy(prison);
}

TEST_F(GMWindowsTest, PrisonWindowClosesByItsCloseCommands) {
    GMPrisonWin* prison = GMPrisonWin::New(&m_kGame);
    ASSERT_NE(prison, nullptr);
    for (std::int32_t command : {GMPrisonWin::CMD_CLOSE, GMPrisonWin::CMD_CLOSE_BUTTON}) {
        // Opened again for each command, since the one before has closed it. The state is read
        // after ProcessRequests, where the manager carries out what was requested of it.
        m_kMgr.Open(prison);
        prison->OnCommand(command, 0);
        m_kMgr.ProcessRequests();
        EXPECT_FALSE(m_kMgr.IsOpen(prison)) << command;
    }
    EXPECT_TRUE(World().empty());
    m_kMgr.Destroy(prison);
}

// The game screen's window set keeps the real prison window in its slot, and the set's
// step for a selected target's name (what 9/2 asks of the slot) fills its name box.
TEST_F(GMWindowsTest, TheWindowSetsPrisonSlotTakesTheTargetsName) {
    GameServices& services = GetGameServices();
    // Only the two game master classes are made for real. The other slots get a plain 100 by 40
    // window named after its class, so CreateWindows can fill the set without their layouts.
    services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
        if (request.m_eClass == GameWinClass::GMPrisonWin ||
            request.m_eClass == GameWinClass::GMCommandWin) {
            return MakeGameWindow(request);
        }
        return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
    };
    services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
    ASSERT_TRUE(m_kGame.CreateWindows());
    // The cast also proves that the slot holds the real window, because a plain RkWin would give
    // null here.
    auto* prison = dynamic_cast<GMPrisonWin*>(m_kGame.GetWin(GameWinSlot::GMPrisonWin));
    ASSERT_NE(prison, nullptr);
    EXPECT_NE(dynamic_cast<GMCommandWin*>(m_kGame.GetWin(GameWinSlot::GMCommandWin)), nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(prison)) << "made closed, for the debug command to open";
    IGMPrisonView* view = m_kGame.GetView<IGMPrisonView>(GameWinSlot::GMPrisonWin);
    ASSERT_EQ(view, prison);
    view->SetTargetName("Bob");
    EXPECT_STREQ(prison->GetNameBox()->GetText(), "Bob");
    // The windows go first, then the services are set back to their defaults. They are shared by
    // the whole process, so the lambda above would otherwise serve later tests as well.
    DestroyGameTestWindows(m_kGame, m_kMgr);
    services = GameServices();
}

} // namespace

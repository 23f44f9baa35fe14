// The amount dialogs on layouts written by the layout writer: the quantity dialog's bounds,
// Enter and Tab, cancel and the count and flag its requester reads afterwards; the money
// dialog's coins, its refusal of no amount, cancel, its field cycle and Escape; the reward
// money dialog's coins, its accept (37/64 to the world manager) and decline.

#include "windows/items/DivideWin.h"
#include "windows/items/HolyRewardMoneyWin.h"
#include "windows/items/MoneyWin.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "tests/game/GameWindowTestSupport.h"
#include "platform/VirtualKeys.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/CalculatorWin.h"
#include "ui/EditWin.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::VK_RETURN;
using platform::VK_TAB;

constexpr std::uint32_t kCaptionText = 0x11110001;
// Both reward texts sit in the second table. The 37/61 message brings them up as "a reward" in the
// first message place and "take it?" in the second.
constexpr std::uint32_t kRewardText1 = 0x598881B7;
constexpr std::uint32_t kRewardText2 = 0xD60A0715;

// A money dialog's layout; `skip` leaves one node out. The reward dialog has a second
// message place instead of the caption.
std::string MoneyLayout(const char* root, bool reward, const std::string& skip = "") {
    std::string d = std::string("root ") + root +
                    "\ntexture iface file \"MainInterface.tga\" size 64 64\n"
                    "texture btn color 90 90 110 255 size 8 8\n";
    // Appends one quad line unless its name equals `skip`, and writes straight into `d` through
    // the reference. The comparison takes the whole name, so leaving out "TextBox" does not drop
    // "TextBox01" as well.
    auto quad = [&d, &skip](const std::string& name, int x, int y, int w, int h, bool textured) {
        if (name != skip) {
            d += "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(w) + " " + std::to_string(h) + (textured ? " texture btn" : "") +
                 "\n";
        }
    };
    quad("Plane01", 0, 0, 300, 190, true);
    quad("Theme", 2, 2, 296, 186, true);
    quad(reward ? "TextBox01" : "TextBox", 14, 12, 272, 20, false);
    quad(reward ? "TextBox02" : "TextBox01", 14, 34, 272, 20, false);
    const char* coins[] = {"Gem", "Gold", "Silver", "Copper"};
    // The four columns are 70 apart, gem first: the input quads start at x 30, 100, 170 and 240.
    // ItIsBuiltFromItsLayout repeats these positions in the opposite order, so a change here must
    // be made there too.
    for (int i = 0; i < 4; ++i) {
        quad(std::string("My") + coins[i] + "Btn", 12 + 70 * i, 76, 64, 22, true);
        quad(std::string("My") + coins[i] + "Input", 30 + 70 * i, 74, 44, 20, false);
    }
    for (const char* state : {"Nor", "Click", "Over"}) {
        quad(std::string("OK") + state, 60, 150, 80, 24, true);
        quad(std::string("Cancel") + state, 160, 150, 80, 24, true);
    }
    return d;
}

std::string TextOf(RkWinText* pkText) {
    // A missing text window and a window without text both read as "", because building a
    // std::string from a null pointer is undefined.
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// A requesting window that keeps every command it hears with its data.
class RequestWin : public RkWin {
public:
    void OnCommand(std::int32_t iId, std::intptr_t data) override {
        // The data is kept as a bare number. Where it is a pointer, as with the money dialog's OK,
        // the tests follow it only after the click has returned, so the amount it points at has to
        // outlive the command call.
        m_kHeard.emplace_back(iId, data);
    }
    std::vector<std::pair<std::int32_t, std::intptr_t>> m_kHeard;
};

// Fixture for the amount dialogs: it writes their texts and layouts, connects the game to test
// sockets whose sent bytes can be read back, and registers a window that records the commands it
// is sent. Tests either build a dialog directly with New or call MakeWindowSet and go through the
// game screen. Heard and World hand out what arrived since their last call, so a step can be
// checked without the traffic of the one before.
class AmountDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The tables are written before they are loaded below, and both are in place before a test
        // builds a dialog, since the dialogs show these texts as soon as they are made.
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{DivideWin::kPromptText, "How many?"},
                                          {DivideWin::kOutOfBoundsText, "from 1 to %u"},
                                          {MoneyWin::kDefaultMessageText, "an amount"},
                                          {MoneyWin::kNoAmountText, "no amount"},
                                          {kCaptionText, "Split"}})
                               .Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{HolyRewardMoneyWin::kAcceptLabelText2, "take"},
                                          {HolyRewardMoneyWin::kDeclineLabelText2, "later"},
                                          {HolyRewardMoneyWin::kDeclinedText2, "declined"},
                                          {kRewardText1, "a reward"},
                                          {kRewardText2, "take it?"}})
                               .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        WriteLayout("Money", MoneyLayout("Money", false).c_str());
        WriteLayout("HolyPReward", MoneyLayout("HolyPReward", true).c_str());
        m_pkGame = new GameFrameWork;
        RkFrameMgr::Instance().Register(m_pkGame);
        InstallUiServiceHooks();
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // too, instead of attaching connections that were not made.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_pkGame->AttachConnections());
        m_pkRequester = new RequestWin;
        ASSERT_TRUE(m_kMgr.Register(m_pkRequester));
        m_pkRequester->Create(0, 0, 10, 10, nullptr, "requester", 0);
        // A fixed mouse position, because the quantity dialog opens centred on the mouse and its
        // test computes the expected corner from 400 and 300.
        RkWin::ms_iMouseX = 400;
        RkWin::ms_iMouseY = 300;
    }
    void TearDown() override {
        // The flag is set only after MakeWindowSet got through CreateWindows, so a test that built
        // its dialogs by hand, or a SetUp that stopped before the game existed, does not
        // dereference m_pkGame here. The windows go first, while the game, its services and the
        // manager are still there.
        if (m_bWindowSet) {
            DestroyGameTestWindows(*m_pkGame, m_kMgr);
        }
        // The services are global and hold the hooks installed by this test, among them the window
        // maker. Assigning fresh objects keeps them from reaching the next test.
        GetGameServices() = GameServices();
        GetItemServices() = ItemServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        RkFrameMgr::Instance().Shutdown();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // The commands the requester heard since the last call.
    std::vector<std::pair<std::int32_t, std::intptr_t>> Heard() {
        std::vector<std::pair<std::int32_t, std::intptr_t>> kHeard;
        // Swapping with an empty list returns the commands and clears the record in one step.
        // Without the clearing, a loop over cases would find the earlier cases' commands again.
        kHeard.swap(m_pkRequester->m_kHeard);
        return kHeard;
    }
    // One frame of the window manager with the keys held.
    void UpdateFrame(const std::set<std::uint32_t>& kHeld) {
        // The key state is set before the input pass so that this very frame sees it. An empty set
        // releases the keys held by an earlier call.
        m_spKeyboard->Frame(kHeld);
        m_kMgr.ProcessInput(false);
        m_kMgr.Update(0.0f);
        m_kMgr.ProcessRequests();
    }
    // The game screen's window set with the real dialogs (the other windows plain ones) and
    // the client's game services.
    void MakeWindowSet() {
        InstallGameServiceHooks();
        // Set after InstallGameServiceHooks and before CreateWindows, so that this maker is the
        // one in place when the windows are built. The five dialogs under test come from the real
        // factory; the rest become plain windows named after their class, which need no layout of
        // their own.
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::DivideWin:
            case GameWinClass::MoneyWin:
            case GameWinClass::HolyRewardMoneyWin:
            case GameWinClass::InputTextWin:
            case GameWinClass::CalculatorWin:
                return MakeGameWindow(request);
            default:
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        ASSERT_TRUE(m_pkGame->CreateWindows());
        m_bWindowSet = true;
    }
    void Route(std::uint32_t uiDepartment, std::uint32_t uiCommand, const GameTestBytes& kBody) {
        GameMessageTable::Route(*m_pkGame, uiDepartment, uiCommand,
                                static_cast<std::int32_t>(kBody.size()), kBody.data(), -1);
    }
    // The world manager's messages sent since the last call.
    std::vector<GameTestBytes> World() {
        // m_uiWorldTaken marks how far m_kWorldSent has been read, so calling this and dropping
        // the result skips what was sent up to then.
        return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken);
    }
    // The text of the message box on top, or "" when none is.
    std::string TopBoxText() {
        // The cast gives null both when there is no top window and when the top one is another
        // kind of window, and both cases read as "".
        auto* pkBox = dynamic_cast<MsgBox*>(m_kMgr.GetTopWindow());
        return pkBox ? TextOf(pkBox->GetLine(0)) : "";
    }

    GameFrameWork* m_pkGame = nullptr;
    RequestWin* m_pkRequester = nullptr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    bool m_bWindowSet = false;
};

// ---- the quantity dialog ------------------------------------------------------------------

TEST_F(AmountDialogsTest, TheQuantityDialogIsBuiltFromTheMessageLayout) {
    // Taken before the first dialog is made and compared after it was destroyed and a second one
    // failed to build, so the number shows a leftover from either.
    const std::size_t uiRegistered = m_kMgr.GetRegisteredCount();
    DivideWin* pkDivide = DivideWin::New(m_pkGame);
    ASSERT_NE(pkDivide, nullptr);
    // It shares the number pad's name, and so its saved place.
    EXPECT_STREQ(pkDivide->GetName(), "CalculatorWin");
    ASSERT_NE(pkDivide->GetEdit(), nullptr);
    EXPECT_EQ(pkDivide->GetEdit()->GetX(), 52);
    EXPECT_EQ(pkDivide->GetEdit()->GetY(), 64);
    EXPECT_EQ(ButtonCommands(pkDivide), (std::vector<std::int32_t>{0, 1}));
    // Before Open supplies a caption, the first line shows the dialog's own prompt from the text
    // table.
    EXPECT_EQ(TextOf(pkDivide->GetLine(0)), "How many?");
    m_kMgr.Destroy(pkDivide);

    // Overwrites the layout with one that holds a lone Theme quad, so the next New finds no frame
    // and has to give up.
    WriteLayout("MessageWin", "root MessageWin\nquad Theme 0 0 10 10\n");
    EXPECT_EQ(DivideWin::New(m_pkGame), nullptr) << "no frame node";
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered) << "a failed dialog leaves nothing registered";
}

TEST_F(AmountDialogsTest, TheQuantityDialogHandsItsRequesterACountWithinTheBound) {
    struct Case {
        const char* m_pcName;
        // Run after the dialog opened with bound 4 (its field shows "4", all selected).
        std::function<void(AmountDialogsTest&, DivideWin*)> m_kAct;
        // The command heard (kind 12 and its data), or none while the dialog stays open.
        std::optional<std::intptr_t> m_kSent;
        // The expected system message, "" when none should appear. The loop blanks the last
        // message before it opens the dialog, so an old refusal cannot pass for a new one.
        const char* m_pcSystemMessage;
    };
    auto typed = [](const char* pcText, std::uint8_t ucKey, std::uint8_t ucChar) {
        // Captures by copy because the returned function runs long after typed has returned and
        // its parameters are gone.
        return [=](AmountDialogsTest& t, DivideWin* w) {
            // The field opens showing the bound, so it is cleared first. The "empty" case depends
            // on this: typing nothing would otherwise leave "4" in place and Enter would send 4.
            w->GetEdit()->SetText("");
            t.Type(pcText);
            t.PressKey(ucKey, ucChar);
        };
    };
    // The bound is 4 throughout, so the accepted counts are 1 to 4. 4294967297 is 2^32 + 1: cut to
    // 32 bits it would become 1 and be accepted, which is why its row expects a refusal.
    const Case kCases[] = {
        {"OK at once sends the bound", [](AmountDialogsTest& t, DivideWin* w) { t.Click(w, 0); },
         4, ""},
        {"Enter", typed("3", VK_RETURN, '\r'), 3, ""},
        {"Tab", typed("1", VK_TAB, '\t'), 1, ""},
        {"0 is refused", typed("0", VK_RETURN, '\r'), std::nullopt, "from 1 to 4"},
        {"above the bound", typed("5", VK_RETURN, '\r'), std::nullopt, "from 1 to 4"},
        {"empty", typed("", VK_RETURN, '\r'), std::nullopt, "from 1 to 4"},
        // Ten digits beyond 32 bits never wrap into a small count.
        {"beyond 32 bits", typed("4294967297", VK_RETURN, '\r'), std::nullopt, "from 1 to 4"},
        {"Cancel sends 0", [](AmountDialogsTest& t, DivideWin* w) { t.Click(w, 1); }, 0, ""},
    };
    DivideWin* pkDivide = DivideWin::New(m_pkGame);
    ASSERT_NE(pkDivide, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        m_pkGame->ShowSystemMessage("");
        pkDivide->Open(m_pkRequester, 12, 4, "Split");
        EXPECT_EQ(TextOf(pkDivide->GetLine(0)), "Split");
        EXPECT_STREQ(pkDivide->GetEdit()->GetText(), "4");
        EXPECT_EQ(EditWin::GetFocusedBox(), pkDivide->GetEdit());
        // The corner is the mouse position less half the size, in whole numbers: a dialog 200 wide
        // would start at x 300.
        EXPECT_EQ(pkDivide->GetX(), 400 - pkDivide->GetWidth() / 2) << "centred on the mouse";
        EXPECT_EQ(pkDivide->GetY(), 300 - pkDivide->GetHeight() / 2);
        c.m_kAct(*this, pkDivide);
        const auto kHeard = Heard();
        // Tests whether a value is present, not whether it is nonzero. Cancel expects a command
        // carrying 0 and so belongs in this branch; a refusal has no value and takes the other.
        if (c.m_kSent) {
            EXPECT_EQ(kHeard, (std::vector<std::pair<std::int32_t, std::intptr_t>>{{12, *c.m_kSent}}));
            EXPECT_FALSE(m_kMgr.IsOpen(pkDivide));
            EXPECT_EQ(pkDivide->GetCount(), static_cast<std::uint32_t>(*c.m_kSent))
                << "the count stays for the drop handlers";
            EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
        } else {
            EXPECT_TRUE(kHeard.empty());
            EXPECT_TRUE(m_kMgr.IsOpen(pkDivide));
            EXPECT_EQ(EditWin::GetFocusedBox(), pkDivide->GetEdit()) << "typing goes on";
            // A refusal leaves the dialog open, so it is closed by hand and the next case again
            // starts from a closed one.
            m_kMgr.Close(pkDivide);
        }
        EXPECT_EQ(m_pkGame->GetLastSystemMessage(), c.m_pcSystemMessage);
    }
}

TEST_F(AmountDialogsTest, TheGameScreenOpensTheQuantityDialogWithTheFlagAndAProposedCount) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkDivide = dynamic_cast<DivideWin*>(m_pkGame->GetWin(GameWinSlot::DivideWin));
    ASSERT_NE(pkDivide, nullptr);
    m_pkGame->OpenDivideWin(m_pkRequester, 9, 20, "Buy", 2);
    EXPECT_TRUE(m_kMgr.IsOpen(pkDivide));
    EXPECT_EQ(pkDivide->GetRequesterFlag(), 2);
    // The 20 passed to OpenDivideWin is the upper limit, not the answer. SetValue below changes
    // the shown count to 1, and OK then sends command 9 with 1.
    EXPECT_EQ(pkDivide->GetBound(), 20u);
    // A shop proposes 1 of the 20.
    pkDivide->SetValue(1);
    EXPECT_STREQ(pkDivide->GetEdit()->GetText(), "1");
    Click(pkDivide, DivideWin::kOkCommand);
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::int32_t, std::intptr_t>>{{9, 1}}));
    // The flag stays after the dialog closed, until the server answers the split.
    EXPECT_EQ(pkDivide->GetRequesterFlag(), 2);
    // The 12/14 message with two zero bytes is the server's answer that resets the flag to 0.
    // Closing the dialog did not touch it, as the check just before shows.
    Route(12, 14, GameTestBytes{0, 0});
    EXPECT_EQ(pkDivide->GetRequesterFlag(), 0);

    // Without a requester OK does nothing: no command can reach anyone.
    m_pkGame->OpenDivideWin(nullptr, 9, 20, "Buy", 0);
    Click(pkDivide, DivideWin::kOkCommand);
    EXPECT_TRUE(m_kMgr.IsOpen(pkDivide));
    // Cancel still works without a requester, so a dialog opened that way can be closed even
    // though OK leaves it up.
    Click(pkDivide, DivideWin::kCancelCommand);
    EXPECT_FALSE(m_kMgr.IsOpen(pkDivide));
}

// ---- the money dialog ---------------------------------------------------------------------

class MoneyDialogTest : public AmountDialogsTest {
protected:
    void SetUp() override {
        AmountDialogsTest::SetUp();
        // Built directly rather than through the game screen, so it is a different window from the
        // MoneyWin that MakeWindowSet creates.
        m_pkMoney = MoneyWin::New(m_pkGame);
        ASSERT_NE(m_pkMoney, nullptr);
    }
    // The fields' texts: gem, gold, silver, copper.
    void Fill(const std::array<const char*, 4>& kFields) {
        // Maps the cases' order, gem first, to the field constants, which run the other way from
        // copper up to gem.
        const std::int32_t aiFields[4] = {MoneyWin::FIELD_GEM, MoneyWin::FIELD_GOLD,
                                          MoneyWin::FIELD_SILVER, MoneyWin::FIELD_COPPER};
        for (int i = 0; i < 4; ++i) {
            // Typed characters go to the focused field, so the focus moves before each text. An
            // empty text types nothing and leaves the field as Open set it.
            m_pkMoney->SetFocusField(aiFields[i]);
            Type(kFields[static_cast<std::size_t>(i)]);
        }
        m_pkMoney->SetFocusField(MoneyWin::FIELD_NONE);
    }
    // The amount the OK command's data points at.
    static std::int64_t AmountAt(std::intptr_t data) {
        // A null pointer reads as -1. The accepted amounts are positive, so missing data cannot
        // match an expected amount.
        return data ? *reinterpret_cast<const std::int64_t*>(data) : -1;
    }

    MoneyWin* m_pkMoney = nullptr;
};

TEST_F(MoneyDialogTest, ItIsBuiltFromItsLayout) {
    EXPECT_STREQ(m_pkMoney->GetName(), "MoneyWin");
    EXPECT_EQ(ButtonCommands(m_pkMoney), (std::vector<std::int32_t>{0, 1}));
    // Both arrays are in field order, copper, silver, gold, gem, and are indexed with iField - 1.
    // Gold takes two digits and the others three. The edit sits 2 right of its node and 4 below
    // it, so the layout's y of 74 becomes 78.
    const std::int32_t aiDigits[] = {3, 3, 2, 3};
    const std::int32_t aiNodeX[] = {240, 170, 100, 30};
    for (std::int32_t iField = MoneyWin::FIELD_COPPER; iField <= MoneyWin::FIELD_GEM; ++iField) {
        EditWin* pkField = m_pkMoney->GetField(iField);
        ASSERT_NE(pkField, nullptr) << iField;
        EXPECT_EQ(pkField->GetX(), aiNodeX[iField - 1] + 2) << iField;
        EXPECT_EQ(pkField->GetY(), 78) << iField;
        EXPECT_EQ(pkField->GetEditControl()->GetMaxLength(), aiDigits[iField - 1]) << iField;
    }
    EXPECT_EQ(TextOf(m_pkMoney->GetMessage()), "an amount");
    for (const char* missing : {"Plane01", "TextBox", "MyGemInput"}) {
        WriteLayout("Money", MoneyLayout("Money", false, missing).c_str());
        MoneyWin* pkOther = MoneyWin::New(m_pkGame);
        // Only the frame is required; a missing field or text leaves that part out.
        EXPECT_EQ(pkOther == nullptr, std::string(missing) == "Plane01") << missing;
        if (pkOther) {
            m_kMgr.Destroy(pkOther);
        }
    }
}

TEST_F(MoneyDialogTest, OkHandsTheOwnerTheCoinsInCopper) {
    struct Case {
        std::array<const char*, 4> m_kFields; // gem, gold, silver, copper
        std::int64_t m_iAmount;               // -1: refused
    };
    // A gem is worth 100000000 copper, a gold 1000000 and a silver 1000: 5 gold, 20 silver and 7
    // copper give 5000000 + 20000 + 7 = 5020007. The largest entry, 99999999999, does not fit in
    // 32 bits. In the fourth row the fields keep 123, 12, 123 and 123, which makes 12312123123.
    const Case kCases[] = {
        {{"", "5", "20", "7"}, 5020007},
        {{"1", "", "", ""}, 100000000},
        {{"999", "99", "999", "999"}, 99999999999},
        // Each field takes only its digits: the extra ones are not typed in.
        {{"1234", "123", "1234", "1234"}, 12312123123},
        {{"", "", "", ""}, -1},
        {{"0", "00", "000", "0"}, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iAmount);
        m_pkMoney->Open(m_pkRequester, 22, 23, "Deposit");
        EXPECT_EQ(m_kMgr.GetModal(), m_pkMoney);
        EXPECT_EQ(TextOf(m_pkMoney->GetCaption()), "Deposit");
        // The last amount is shared by all money dialogs through a static call, and Open must
        // reset it. The second case also shows that Open empties the fields: the gold and silver
        // of the first would otherwise be added to its one gem.
        EXPECT_EQ(MoneyWin::GetLastEnteredAmount(), 0);
        Fill(c.m_kFields);
        Click(m_pkMoney, MoneyWin::kOkCommand);
        const auto kHeard = Heard();
        if (c.m_iAmount < 0) {
            EXPECT_TRUE(kHeard.empty());
            EXPECT_TRUE(m_kMgr.IsOpen(m_pkMoney)) << "the dialog stays for another try";
            EXPECT_EQ(TopBoxText(), "no amount");
            // The refusal's message box lies on top of the dialog, so it is removed first. Left
            // there, it would still be the top window in the next case.
            m_kMgr.Destroy(m_kMgr.GetTopWindow());
            m_kMgr.Close(m_pkMoney);
            continue;
        }
        ASSERT_EQ(kHeard.size(), 1u);
        EXPECT_EQ(kHeard[0].first, 22);
        EXPECT_EQ(AmountAt(kHeard[0].second), c.m_iAmount);
        EXPECT_EQ(MoneyWin::GetLastEnteredAmount(), c.m_iAmount);
        EXPECT_FALSE(m_kMgr.IsOpen(m_pkMoney));
    }
}

TEST_F(MoneyDialogTest, CancelEscapeAndAMissingOwner) {
    // Cancel: the cancel command without data.
    m_pkMoney->Open(m_pkRequester, 22, 23, "Deposit");
    Fill({"1", "", "", ""});
    Click(m_pkMoney, MoneyWin::kCancelCommand);
    // The filled gem field makes no difference: the data is 0, not a pointer to an amount.
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::int32_t, std::intptr_t>>{{23, 0}}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMoney));

    // Escape closes the dialog, keeps the key from the game screen, and nothing is heard.
    m_pkMoney->Open(m_pkRequester, 22, 23, "Deposit");
    // Raised beforehand so that finding it false afterwards proves the dialog took the key, rather
    // than that the flag was never set.
    m_pkGame->SetEscapeToGame(true);
    UpdateFrame({KEY_ESCAPE});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMoney));
    EXPECT_FALSE(m_pkGame->IsEscapeToGame());
    EXPECT_TRUE(Heard().empty());
    UpdateFrame({});

    // Without an owner OK only closes, whatever the fields hold.
    m_pkMoney->Open(nullptr, 22, 23, "Deposit");
    Click(m_pkMoney, MoneyWin::kOkCommand);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMoney));
    // The fields are empty after Open, which with an owner would bring up the "no amount" box. No
    // box here means the missing owner is dealt with before the amount is looked at.
    EXPECT_EQ(TopBoxText(), "");
}

TEST_F(MoneyDialogTest, EnterAndTabMoveTheFocusFromGemToCopperAndRound) {
    struct Case {
        std::int32_t m_iFrom;
        std::uint8_t m_ucKey;
        std::int32_t m_iTo;
    };
    // Enter and Tab alternate, and each row starts from the field the one before reached; the last
    // goes from copper back to gem.
    const Case kCases[] = {
        {MoneyWin::FIELD_GEM, VK_RETURN, MoneyWin::FIELD_GOLD},
        {MoneyWin::FIELD_GOLD, VK_TAB, MoneyWin::FIELD_SILVER},
        {MoneyWin::FIELD_SILVER, VK_RETURN, MoneyWin::FIELD_COPPER},
        {MoneyWin::FIELD_COPPER, VK_TAB, MoneyWin::FIELD_GEM},
    };
    m_pkMoney->Open(m_pkRequester, 22, 23, "Deposit");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iFrom);
        // A click focuses the field as well as the dialog's own call.
        m_pkMoney->GetField(c.m_iFrom)->TakeFocus();
        PressKey(c.m_ucKey, c.m_ucKey == VK_TAB ? '\t' : '\r');
        // The focus is known in two places, the edit boxes' shared focused box and the dialog's
        // own field number. They have to agree after a key press, and both have to be cleared when
        // the dialog closes.
        EXPECT_EQ(EditWin::GetFocusedBox(), m_pkMoney->GetField(c.m_iTo));
        EXPECT_EQ(m_pkMoney->GetFocusField(), c.m_iTo);
    }
    EXPECT_TRUE(Heard().empty()) << "moving between the fields confirms nothing";
    m_kMgr.Close(m_pkMoney);
    EXPECT_EQ(m_pkMoney->GetFocusField(), MoneyWin::FIELD_NONE);
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
}

TEST_F(MoneyDialogTest, TheGameScreenOpensItWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkMoney = dynamic_cast<MoneyWin*>(m_pkGame->GetWin(GameWinSlot::MoneyWin));
    ASSERT_NE(pkMoney, nullptr);
    m_pkGame->OpenMoneyWin(m_pkRequester, 20, 0, "Guild", "How much?");
    EXPECT_EQ(m_kMgr.GetModal(), pkMoney);
    EXPECT_EQ(TextOf(pkMoney->GetCaption()), "Guild");
    EXPECT_EQ(TextOf(pkMoney->GetMessage()), "How much?");
    m_kMgr.Close(pkMoney);
    // Without a message the last one stays.
    m_pkGame->OpenMoneyWin(m_pkRequester, 20, 0, "Guild", nullptr);
    EXPECT_EQ(TextOf(pkMoney->GetMessage()), "How much?");
    m_kMgr.Close(pkMoney);
}

// ---- the reward money dialog --------------------------------------------------------------

TEST_F(AmountDialogsTest, TheRewardDialogShowsTheCoinsAndAnswersTheServer) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkReward =
        dynamic_cast<HolyRewardMoneyWin*>(m_pkGame->GetWin(GameWinSlot::HolyRewardMoneyWin));
    ASSERT_NE(pkReward, nullptr);
    EXPECT_STREQ(pkReward->GetName(), "HolyRewardMoneyWin");
    EXPECT_EQ(TextOf(pkReward->GetMessage(1)), "an amount") << "the second message's own text";

    struct Case {
        std::uint64_t m_uiAmount;
        std::array<const char*, 4> m_kCoins; // copper, silver, gold, gem
        bool m_bAcceptable;
    };
    // Coins are listed copper first here, the reverse of the money dialog's cases. The largest
    // 64-bit value, 18446744073709551615, splits from the right into 615 copper, 551 silver and
    // two digits of gold, 09, shown as "9"; the remaining 184467440737 are gems, which have no
    // upper limit.
    const Case kCases[] = {
        {5020007, {"7", "20", "5", "0"}, true},
        {99999999999, {"999", "999", "99", "999"}, true},
        {0, {"0", "0", "0", "0"}, false},
        // The wire's unsigned amount above the signed range still splits.
        {0xFFFFFFFFFFFFFFFFull, {"615", "551", "9", "184467440737"}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_uiAmount);
        GameTestBytes kBody = {0x60, 0x1C}; // 7264
        for (int i = 0; i < 8; ++i) {
            // The amount follows the two leading bytes with its lowest byte first: 5020007 is
            // 0x4C9967 and goes out as 67 99 4C and five zero bytes, making a body of ten bytes.
            kBody.push_back(static_cast<std::uint8_t>(c.m_uiAmount >> (8 * i)));
        }
        Route(37, 61, kBody);
        EXPECT_EQ(m_kMgr.GetModal(), pkReward);
        EXPECT_EQ(TextOf(pkReward->GetMessage(0)), "a reward");
        EXPECT_EQ(TextOf(pkReward->GetMessage(1)), "take it?");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TextOf(pkReward->GetCoinText(i)), c.m_kCoins[static_cast<std::size_t>(i)]) << i;
        }
        // An offer of 0 still opens the dialog and shows its texts, but it cannot be accepted.
        EXPECT_EQ(pkReward->GetAcceptButton()->IsEnabled(), c.m_bAcceptable);
        m_kMgr.Close(pkReward);
    }

    // A second offer while the dialog is up only changes the amount.
    Route(37, 61, GameTestBytes{0x60, 0x1C, 1, 0, 0, 0, 0, 0, 0, 0});
    // A marker that no message contains. If the second offer set the texts again, "a reward" would
    // replace it.
    pkReward->GetMessage(0)->SetText("kept");
    Route(37, 61, GameTestBytes{0x60, 0x1C, 2, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(TextOf(pkReward->GetMessage(0)), "kept");
    EXPECT_EQ(TextOf(pkReward->GetCoinText(0)), "2");

    // Accept: 37/64 to the world manager (one byte, 0), closed.
    World();
    Click(pkReward, HolyRewardMoneyWin::kAcceptCommand);
    // The World call before the click discarded the earlier traffic, so this list holds just what
    // accepting sent. Reading it here also leaves nothing behind for the check after the decline.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(37, 64, {0})}));
    EXPECT_FALSE(m_kMgr.IsOpen(pkReward));
    // Decline: a notice, nothing sent, closed.
    m_pkGame->OpenHolyRewardMoneyWin(0, 0, nullptr, nullptr);
    EXPECT_EQ(TextOf(pkReward->GetMessage(0)), "kept") << "texts are set only when given";
    Click(pkReward, HolyRewardMoneyWin::kDeclineCommand);
    EXPECT_TRUE(World().empty());
    EXPECT_EQ(m_pkGame->GetLastSystemMessage(), "declined");
    EXPECT_FALSE(m_kMgr.IsOpen(pkReward));
}

// ---- the text dialog and the number pad, opened by the game screen -------------------------

TEST_F(AmountDialogsTest, TheGameScreenOpensTheTextDialogAndTheNumberPad) {
    ASSERT_NO_FATAL_FAILURE(MakeWindowSet());
    auto* pkText = dynamic_cast<InputTextWin*>(m_pkGame->GetWin(GameWinSlot::InputTextWin));
    auto* pkPad = dynamic_cast<CalculatorWin*>(m_pkGame->GetWin(GameWinSlot::CalculatorWin));
    ASSERT_NE(pkText, nullptr);
    ASSERT_NE(pkPad, nullptr);

    m_pkGame->OpenInputTextWin(m_pkRequester, 31, "Store title");
    EXPECT_EQ(m_kMgr.GetModal(), pkText);
    Type("Swords");
    PressKey(VK_TAB, '\t');
    // Tab confirms the text like an OK. The command carries 0 instead of the text, so the
    // requester has to fetch it from the edit field, which keeps it after the confirmation.
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::int32_t, std::intptr_t>>{{31, 0}}));
    EXPECT_STREQ(pkText->GetEdit()->GetText(), "Swords") << "the owner reads the text";

    m_pkGame->OpenCalculatorWin(m_pkRequester, 7, 50, "How many?");
    EXPECT_EQ(m_kMgr.GetModal(), pkPad);
    // The digit commands follow one another from CMD_DIGIT_0, so adding 6 and then 0 enters 60.
    // The limit given to OpenCalculatorWin is 50, and an entry above it is lowered to 50, unlike
    // in the quantity dialog, which refuses it.
    Click(pkPad, CalculatorWin::CMD_DIGIT_0 + 6);
    Click(pkPad, CalculatorWin::CMD_DIGIT_0 + 0);
    Click(pkPad, CalculatorWin::CMD_OK);
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::int32_t, std::intptr_t>>{{7, 50}}))
        << "60 is capped at the maximum";
}

} // namespace

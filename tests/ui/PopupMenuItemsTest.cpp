// The shared popup menu entries with the dialog tests' window manager and fonts, and text
// and action tables written by the table writer: the entries for a name and their shared
// name buffer, the command-only entries, the title, amount and number entries (made anew,
// several in one menu), the five named slots, and the teardown.

#include "data/ActionViewTable.h"
#include "data/TextData.h"
#include "tests/data/TextTableFiles.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinText.h"

#include <cstring>
#include <string>

namespace {

// Texts of the two tables; the amount and number texts are formats.
const std::vector<TextRowSpec> kPopupItemsFirstTexts = {
    {0xBEEF0012, "Trade"},
    {0xD937143F, "Duel"},
};
// The expected labels in the tests below are these texts, so a text changed here has to change in
// their case tables too.
const std::vector<TextRowSpec> kPopupItemsSecondTexts = {
    {0x4F9E7082, "Follow party"}, {0xD3C92430, "Visit"},     {0x999D9181, "Guest book"},
    {0x1B33685C, "Leave house"},  {0x46424637, "Throw out"}, {0xE82F1F1D, "Rotate"},
    {0x2D2F636B, "Move"},         {0x666EEAB1, "Place"},     {0x48828BCD, "Drop"},
    {0xE4EAF2C1, "Use"},          {0x2B4A44A7, "Edit"},      {0x5599F7CB, "Details"},
    {0xA5CAE523, "Ten gold"},     {0xDF1C7F5A, "Twenty gold"}, {0x51819BC5, "%d copper"},
    {0x606EA4BD, "Take %d"},
};

// Hears message 15 of the entries: "<tag>:<state>:<owner value>".
class PopupItemsListener : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        // The cast below holds just for message 15, whose data is a PopupMenuChoice. Other ids,
        // and a message 15 without data, leave the list as it was.
        if (uiId == PopupMenu::MSG_CHOSEN && pvData) {
            const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
            m_kHeard.push_back(std::to_string(pkChoice->m_iTag) + ":" +
                               std::to_string(pkChoice->m_iState) + ":" +
                               std::to_string(pkChoice->m_pOwnerValue));
        }
    }
    std::vector<std::string> m_kHeard;
};

// Fixture that loads both text tables before it makes a menu. The menu has two receivers: m_kOwner
// takes the commands and m_kListener takes message 15.
class PopupItemsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable(kPopupItemsFirstTexts).Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable(kPopupItemsSecondTexts).Build());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        m_spMenu = PopupMenuWin::New(GetInterfaceTexture(1), 100, 100, &m_kOwner);
        ASSERT_TRUE(m_spMenu);
        m_spMenu->SetParentTarget(&m_kListener);
    }
    void TearDown() override {
        // The shared entries outlive a single test unless they are released, and a later test
        // would then get entries labelled from older tables. They go first, while the menu, the
        // texts and the window manager are still there.
        ReleasePopupMenuItems();
        m_spMenu = nullptr;
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        ActionViewTable::ReleaseInstance();
        DialogTest::TearDown();
    }

    // The action view table with the row "stick" showing `pcShown`.
    void WriteStickAction(const char* pcShown) {
        // In each 140-byte row, byte 0 holds a number, the key takes 32 bytes from offset 1 and
        // the shown text 32 bytes from offset 33 (1 + 32). "stick" is the second row, so a lookup
        // that simply took the first one would show "Wave".
        ZrnWriter kWriter(ActionViewTable::kTableId);
        kWriter.AddRow(ZrnRowBuilder(140).U8(0, 4).Text(1, 32, "wave").Text(33, 32, "Wave"));
        kWriter.AddRow(ZrnRowBuilder(140).U8(0, 9).Text(1, 32, "stick").Text(33, 32, pcShown));
        m_kData.WriteBytes("ResSystem/ActionViewInfo.zrn", kWriter.Build());
        ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));
    }

    // Gives "?" for an entry that is not a text entry or has no label text. No case expects "?",
    // so a wrong kind of entry fails the comparison and does not crash the test.
    static std::string Label(PopupMenu* pkItem) {
        auto* pkText = NiDynamicCast<PopupMenuText>(pkItem);
        const char* pcLabel = pkText && pkText->GetLabel() ? pkText->GetLabel()->GetText() : nullptr;
        return pcLabel ? pcLabel : "?";
    }
    static RkFont* LabelFont(PopupMenu* pkItem) {
        auto* pkText = NiDynamicCast<PopupMenuText>(pkItem);
        return pkText && pkText->GetLabel() ? pkText->GetLabel()->GetFont() : nullptr;
    }
    // Chooses the entry in the menu: the owner's framework messages and message 15.
    void Choose(PopupMenu* pkItem) {
        // The menu is emptied first so that the chosen entry stands alone in it, whatever the test
        // added before.
        m_spMenu->RemoveAllItems();
        ASSERT_TRUE(m_spMenu->AddItem(pkItem));
        m_kMgr.OpenPopup(nullptr, m_spMenu);
        pkItem->FireCommand();
        m_kMgr.ProcessRequests();
    }

    DialogTestFrameWork m_kOwner;
    PopupItemsListener m_kListener;
    PopupMenuWinPtr m_spMenu;
};

} // namespace

TEST_F(PopupItemsTest, NameEntriesCarryTheSharedNameBuffer) {
    WriteStickAction("Follow");
    // m_bShared tells whether a second request for the tag returns the same entry. Tag 0, whose
    // label is the name itself, is the one case here that gets a new entry each time.
    struct Case {
        std::int32_t m_iTag;
        const char* m_pcLabel; // null: the name itself
        bool m_bShared;
    };
    const Case kCases[] = {
        {6, "Follow", true}, {7, "Trade", true},      {1005, "Duel", true},
        {1014, "Follow party", true}, {0, nullptr, false},
    };
    // Entries carry the address of the name buffer as an integer, not a copy of the name. Whoever
    // receives the value reads the name that was asked for last.
    const auto pName = reinterpret_cast<std::intptr_t>(GetPopupMenuName());
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_iTag);
        // Held by a smart pointer so that the first entry stays alive during the second request.
        // Otherwise a new entry could get the freed address and the pointer comparison below would
        // mean nothing.
        PopupMenuPtr spFirst = GetNameMenuItem(kCase.m_iTag, "Alice");
        ASSERT_NE(spFirst, nullptr);
        EXPECT_EQ(Label(spFirst), kCase.m_pcLabel ? kCase.m_pcLabel : "Alice");
        PopupMenu* pkItem = GetNameMenuItem(kCase.m_iTag, "Bob");
        ASSERT_NE(pkItem, nullptr);
        EXPECT_EQ(pkItem == spFirst, kCase.m_bShared);
        EXPECT_EQ(Label(pkItem), kCase.m_pcLabel ? kCase.m_pcLabel : "Bob");
        EXPECT_EQ(LabelFont(pkItem), GetFontByIndex(kCase.m_bShared ? 0 : 1));
        EXPECT_EQ(pkItem->GetTag(), kCase.m_iTag);
        EXPECT_EQ(pkItem->GetCommandId(), 0);
        EXPECT_EQ(pkItem->GetOwnerValue(), pName);
        EXPECT_EQ(pkItem->GetCommandData(), pName);
        EXPECT_STREQ(GetPopupMenuName(), "Bob");
    }
    EXPECT_EQ(GetNameMenuItem(8, "Bob"), nullptr);

    // The entry of another name sees the buffer change: message 15 carries the buffer.
    PopupMenu* pkTrade = GetNameMenuItem(7, "Carol");
    // Called just for its side effect: it writes "Dave" into the buffer that the entry made for
    // Carol also points to.
    GetNameMenuItem(1005, "Dave");
    Choose(pkTrade);
    EXPECT_EQ(m_kListener.m_kHeard, std::vector<std::string>{"7:0:" + std::to_string(pName)});
    EXPECT_STREQ(reinterpret_cast<const char*>(pkTrade->GetOwnerValue()), "Dave");

    // A name beyond the buffer is cut to 255 bytes.
    const std::string kLong(300, 'n');
    // Of the 300 bytes asked for, 255 are kept and the terminator follows them, so strlen gives
    // 255.
    GetNameMenuItem(7, kLong.c_str());
    EXPECT_EQ(std::strlen(GetPopupMenuName()), 255u);
    EXPECT_EQ(std::string(GetPopupMenuName()), kLong.substr(0, 255));
}

TEST_F(PopupItemsTest, FollowEntryFallsBackWithoutItsAction) {
    // WriteStickAction is not called here, so the action table has no "stick" row and the entry
    // has to use its built-in label.
    PopupMenu* pkItem = GetNameMenuItem(6, "Alice");
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(Label(pkItem), "Stick");
    EXPECT_EQ(pkItem->GetTag(), 6);
}

TEST_F(PopupItemsTest, CommandEntries) {
    // m_bAnew marks commands whose entry is replaced at each request; among these cases that is
    // 189 alone. The label is a std::string because the last case holds bytes of code page 949.
    struct Case {
        std::int32_t m_iCommand;
        std::int32_t m_iVariant;
        std::string m_kLabel;
        bool m_bAnew;
    };
    const Case kCases[] = {
        {186, 0, "Visit", false},  {187, 0, "Guest book", false}, {188, 0, "Leave house", false},
        {189, 0, "Throw out", true}, {190, 0, "Rotate", false},   {190, 1, "Move", false},
        {192, 0, "Place", false},  {193, 0, "Drop", false},       {214, 0, "Use", false},
        {216, 0, "Edit", false},
        // "-G1" and "선택취소" in code page 949.
        {220, 0, "-G1\xBC\xB1\xC5\xC3\xC3\xEB\xBC\xD2", false},
    };
    for (const Case& kCase : kCases) {
        // Joins command and variant into one number for the failure message: 190 with variant 1
        // shows as 1901, which tells it from 1900.
        SCOPED_TRACE(kCase.m_iCommand * 10 + kCase.m_iVariant);
        PopupMenuPtr spFirst = GetCommandMenuItem(kCase.m_iCommand, kCase.m_iVariant);
        ASSERT_NE(spFirst, nullptr);
        EXPECT_EQ(spFirst->GetCommandId(), kCase.m_iCommand);
        EXPECT_EQ(spFirst->GetTag(), 0);
        EXPECT_EQ(Label(spFirst), kCase.m_kLabel);
        EXPECT_EQ(GetCommandMenuItem(kCase.m_iCommand, kCase.m_iVariant) != spFirst,
                  kCase.m_bAnew);
    }
    EXPECT_NE(GetCommandMenuItem(190, 0), GetCommandMenuItem(190, 1));
    // Refused pairs: commands next to or between the valid ones (185, 191), variants past the last
    // one (190/2, 220/1), and 231, which GetNamedSlotMenuItem hands out instead.
    for (const auto& [iCommand, iVariant] :
         {std::pair{185, 0}, {190, 2}, {191, 0}, {220, 1}, {231, 0}}) {
        EXPECT_EQ(GetCommandMenuItem(iCommand, iVariant), nullptr) << iCommand << "/" << iVariant;
    }

    // The command reaches the owner as its framework message.
    Choose(GetCommandMenuItem(193));
    EXPECT_EQ(m_kOwner.m_kQueued, std::vector<std::string>{"193/0/0"});

    // Flag 2 is here to show that the getter tests for exactly 1: it gives command 222 as flag 0
    // does, not 191 as a plain non-zero test would.
    for (const auto& [iFlag, iCommand] : {std::pair{1, 191}, {0, 222}, {2, 222}}) {
        PopupMenu* pkInfo = GetObjectInfoMenuItem(iFlag);
        ASSERT_NE(pkInfo, nullptr);
        EXPECT_EQ(pkInfo->GetCommandId(), iCommand) << iFlag;
        EXPECT_EQ(pkInfo->GetTag(), 1000);
        EXPECT_EQ(Label(pkInfo), "Details");
    }
}

TEST_F(PopupItemsTest, TitleAmountAndNumberEntries) {
    struct Case {
        const char* m_pcName;
        // Both getters take one number, so a function pointer lets the amount and number entries
        // run through the same loop.
        PopupMenu* (*m_pfnGet)(std::int32_t);
        std::int32_t m_iValue;
        const char* m_pcLabel;
    };
    // 100000 and 200000 have texts of their own. Another amount goes through the "%d copper"
    // format, so 5000 becomes "5000 copper".
    const Case kCases[] = {
        {"amount 100000", GetAmountMenuItem, 100000, "Ten gold"},
        {"amount 200000", GetAmountMenuItem, 200000, "Twenty gold"},
        {"other amount", GetAmountMenuItem, 5000, "5000 copper"},
        {"number", GetNumberMenuItem, 12, "Take 12"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        PopupMenu* pkItem = kCase.m_pfnGet(kCase.m_iValue);
        ASSERT_NE(pkItem, nullptr);
        EXPECT_EQ(Label(pkItem), kCase.m_pcLabel);
        EXPECT_EQ(pkItem->GetCommandId(), 126);
        EXPECT_EQ(pkItem->GetTag(), 0);
    }
    PopupMenu* pkTitle = GetTitleMenuItem("Alice");
    ASSERT_NE(pkTitle, nullptr);
    EXPECT_EQ(Label(pkTitle), "<Alice>");
    EXPECT_EQ(pkTitle->GetCommandId(), 0);
    // A second title request makes a new entry, so the raw pkTitle is not used after this call;
    // nothing here keeps that entry alive.
    EXPECT_EQ(Label(GetTitleMenuItem("Bob")), "<Bob>");

    // Entries made anew may stand several in one menu, and each stays while it does.
    m_spMenu->RemoveAllItems();
    // These references keep the entries alive after the menu drops them, so the manager can still
    // be asked about them at the end.
    std::vector<PopupMenuPtr> kAmounts;
    for (std::int32_t iAmount : {100000, 200000, 700}) {
        kAmounts.push_back(GetAmountMenuItem(iAmount));
        ASSERT_TRUE(m_spMenu->AddItem(kAmounts.back()));
    }
    ASSERT_TRUE(m_spMenu->AddItem(GetMenuCloseItem()));
    m_spMenu->FitToItems(0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_spMenu->GetItem(i), kAmounts[i]);
        EXPECT_EQ(kAmounts[i]->GetParentWin(), m_spMenu.Get()) << i;
        EXPECT_TRUE(m_kMgr.IsRegistered(kAmounts[i])) << i;
    }
    EXPECT_EQ(Label(kAmounts[2]), "700 copper");
    // Once the menu lets them go, the next entry made takes them out of the manager.
    m_spMenu->RemoveAllItems();
    // The amount itself does not matter. Making another entry is what clears out earlier ones that
    // no longer stand in a menu; until this call they may still be registered.
    GetAmountMenuItem(1);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_kMgr.IsRegistered(kAmounts[i])) << i;
    }
}

TEST_F(PopupItemsTest, AmountTextsFromDataNeverReadMissingArguments) {
    // Formats with conversions that have no matching argument. The first %d alone is replaced and
    // the rest stays as plain text: "%d of %d" with 4 gives "4 of %d".
    m_kData.WriteBytes("ResSystem/TextData2.zrn",
                       MakeTextTable({{0x51819BC5, "%s%s%n %d"}, {0x606EA4BD, "%d of %d"}})
                           .Build());
    // Loading again replaces the texts that SetUp loaded, so this has to come before the getters
    // are called.
    ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
    EXPECT_EQ(Label(GetAmountMenuItem(3)), "%s%s%n 3");
    EXPECT_EQ(Label(GetNumberMenuItem(4)), "4 of %d");
}

TEST_F(PopupItemsTest, NamedSlotsKeepTextValueAndKind) {
    const std::string kLong(300, 'w');
    for (std::int32_t iKind = 0; iKind < kPopupNamedSlotCount; ++iKind) {
        SCOPED_TRACE(iKind);
        // Kind 4 gets the 300-byte text. The label shows all of it while the slot keeps 255 bytes,
        // which is why the two checks below compare with different strings.
        const std::string kText = iKind == 4 ? kLong : "Stone " + std::to_string(iKind);
        PopupMenu* pkItem =
            GetNamedSlotMenuItem(iKind, kText.c_str(), static_cast<std::uint16_t>(100 + iKind));
        ASSERT_NE(pkItem, nullptr);
        EXPECT_EQ(pkItem->GetCommandId(), 231 + iKind);
        EXPECT_EQ(Label(pkItem), kText);
        const PopupNamedSlot* pkSlot = GetPopupNamedSlot(iKind);
        ASSERT_NE(pkSlot, nullptr);
        EXPECT_EQ(std::string(pkSlot->m_acText.data()), kText.substr(0, 255));
        EXPECT_EQ(pkSlot->m_usValue, 100 + iKind);
        EXPECT_EQ(pkSlot->m_iKind, iKind);
    }
    // Each slot keeps its own; asking again renews the entry and the slot.
    PopupMenuPtr spOld = GetNamedSlotMenuItem(1, "Stone 1", 101);
    PopupMenu* pkNew = GetNamedSlotMenuItem(1, "Harbour", 7);
    EXPECT_NE(pkNew, spOld);
    EXPECT_STREQ(GetPopupNamedSlot(1)->m_acText.data(), "Harbour");
    EXPECT_EQ(GetPopupNamedSlot(1)->m_usValue, 7);
    EXPECT_STREQ(GetPopupNamedSlot(2)->m_acText.data(), "Stone 2");
    // -1 and 5 lie just outside the valid kinds 0 to 4; both the entry getter and the slot getter
    // answer null.
    for (std::int32_t iKind : {-1, 5}) {
        EXPECT_EQ(GetNamedSlotMenuItem(iKind, "x", 1), nullptr);
        EXPECT_EQ(GetPopupNamedSlot(iKind), nullptr);
    }
    Choose(pkNew);
    // Kind 1 gives command 231 + 1 = 232. The message carries zeros beside it, so the text and
    // value have to be read from the slot.
    EXPECT_EQ(m_kOwner.m_kQueued, std::vector<std::string>{"232/0/0"});
}

TEST_F(PopupItemsTest, TeardownReleasesEveryEntryAndClearsTheBuffers) {
    // Taken after SetUp and before the first entry is made, so the count covers the menu and the
    // manager's own windows. The release has to bring it back to exactly this number.
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    std::vector<PopupMenuPtr> kItems = {
        GetNameMenuItem(7, "Alice"), GetNameMenuItem(0, "Alice"), GetCommandMenuItem(186),
        GetCommandMenuItem(189),     GetObjectInfoMenuItem(1),    GetTitleMenuItem("Alice"),
        GetAmountMenuItem(5),        GetNumberMenuItem(5),        GetNamedSlotMenuItem(0, "a", 1),
    };
    // Index 6 is the GetAmountMenuItem(5) entry, the one that is inside a menu when the release
    // runs.
    ASSERT_TRUE(m_spMenu->AddItem(kItems[6]));
    GetAmountMenuItem(6); // the first amount entry stays in the menu until the teardown
    EXPECT_GT(m_kMgr.GetRegisteredCount(), uiBefore);
    ReleasePopupMenuItems();
    // The entry made by GetAmountMenuItem(6) is not in kItems, so this total is the check that
    // covers it as well.
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
    for (const PopupMenuPtr& spItem : kItems) {
        ASSERT_NE(spItem, nullptr);
        EXPECT_FALSE(m_kMgr.IsRegistered(spItem));
        EXPECT_EQ(spItem->GetParentWin(), nullptr);
    }
    EXPECT_STREQ(GetPopupMenuName(), "");
    // The slot can still be read after the release: its text is emptied, but the slot itself
    // stays.
    EXPECT_STREQ(GetPopupNamedSlot(0)->m_acText.data(), "");
    // The getters make their entries again.
    EXPECT_NE(GetCommandMenuItem(186), nullptr);
}

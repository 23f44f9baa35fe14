// Popup menus with the dialog tests' window manager, fonts and data folder: the column of
// at most twenty entries, fitting, what choosing an entry sends and closes, check entries,
// sub-menus in place of their menu, Escape, and the shared resolution entries.

#include "data/TextData.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinText.h"

#include <algorithm>

namespace {

// The check pictures of the graphic options, as the data writes them.
constexpr const char* kPopupTestOptionGraphic = R"(root Option_Graphic
texture check color 20 20 28 255 size 16 16
texture checked color 120 230 120 255 size 16 16
quad ChrOlineChNor 0 0 14 14 texture check
quad ChrOlineChClick 0 0 14 14 texture checked
)";

// Hears what the entries send up: "15:<tag>:<state>:<owner value>" for a choice, the id
// of any other message from 15 up (the mouse messages of the tree are left out).
class PopupTestListener : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId < PopupMenu::MSG_CHOSEN) {
            return; // the mouse messages of the window tree
        }
        // Other messages are recorded by id alone, so the user message 40 becomes "40". A message
        // 15 without data would show as a bare "15" and fail the comparisons.
        std::string kEntry = std::to_string(uiId);
        if (uiId == PopupMenu::MSG_CHOSEN && pvData) {
            const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
            kEntry += ":" + std::to_string(pkChoice->m_iTag) + ":" +
                      std::to_string(pkChoice->m_iState) + ":" +
                      std::to_string(pkChoice->m_pOwnerValue);
        }
        m_kHeard.push_back(kEntry);
    }
    // Swapping empties the record, so each check sees just the messages that came after the
    // previous Take.
    std::vector<std::string> Take() {
        std::vector<std::string> kTaken;
        kTaken.swap(m_kHeard);
        return kTaken;
    }
    std::vector<std::string> m_kHeard;
};

class PopupMenuTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The layout must be on disk before a check entry is made, because PopupMenuTextCheck::New
        // returns null without it.
        WriteLayout("Option_Graphic", kPopupTestOptionGraphic);
        m_spMenu = PopupMenuWin::New(GetInterfaceTexture(1), 100, 100, &m_kOwner);
        ASSERT_TRUE(m_spMenu);
        m_spMenu->SetParentTarget(&m_kListener);
    }
    void TearDown() override {
        ReleasePopupMenuItems();
        m_spMenu = nullptr;
        DialogTest::TearDown();
    }

    // Returns a raw pointer that nothing holds yet. The caller should add the entry to a menu, or
    // keep it in a smart pointer if the menu may refuse it.
    PopupMenuText* Text(const char* pcText, std::int32_t iCommand) {
        PopupMenuText* pkItem = PopupMenuText::New(pcText, iCommand, nullptr, nullptr, 0);
        EXPECT_NE(pkItem, nullptr) << pcText;
        return pkItem;
    }
    void Open(PopupMenuWin* pkMenu) {
        m_kMgr.OpenPopup(nullptr, pkMenu);
        ASSERT_TRUE(m_kMgr.IsOpen(pkMenu));
    }
    // A left click in the middle of the window (press, then release).
    void Click(RkWin* pkWin) {
        std::int32_t x = pkWin->GetWidth() / 2;
        std::int32_t y = pkWin->GetHeight() / 2;
        // The middle of the window is turned into screen coordinates, and both frames use that one
        // point, so the release lands on the window that was pressed.
        pkWin->ClientToScreen(x, y);
        RunFrame({x, y, true, true, false});
        RunFrame({x, y, false, false, true});
        // The popups a choice closes are gone only once the manager has handled its requests, so a
        // test may look at the open popups after this.
        m_kMgr.ProcessRequests();
    }
    // Gives one string for each entry, "?" for an entry without a label and "" for a label without
    // text, so positions in the list match positions in the menu.
    std::vector<std::string> Labels(PopupMenuWin* pkMenu) {
        std::vector<std::string> kLabels;
        for (std::uint32_t i = 0; i < pkMenu->GetItemCount(); ++i) {
            auto* pkText = NiDynamicCast<PopupMenuText>(pkMenu->GetItem(i));
            const char* pcLabel =
                pkText && pkText->GetLabel() ? pkText->GetLabel()->GetText() : "?";
            kLabels.push_back(pcLabel ? pcLabel : "");
        }
        return kLabels;
    }

    DialogTestFrameWork m_kOwner;
    PopupTestListener m_kListener;
    PopupMenuWinPtr m_spMenu;
};

} // namespace

TEST_F(PopupMenuTest, TwentyEntriesInAColumnAndNoMore) {
    // Follows the column as it grows: each entry starts 4 pixels below the end of the one before.
    // With entries 16 high the tops would be 5, 25, 45 and so on.
    std::int32_t iExpectedY = PopupMenu::kInset;
    for (int i = 0; i < 20; ++i) {
        // Short and long texts alternate so that the entries differ in width and FitToItems has
        // something to even out.
        PopupMenuText* pkItem = Text(i % 2 ? "Wide entry text" : "Item", 200 + i);
        ASSERT_TRUE(m_spMenu->AddItem(pkItem));
        EXPECT_EQ(pkItem->GetX(), 5);
        EXPECT_EQ(pkItem->GetY(), iExpectedY) << i;
        EXPECT_EQ(pkItem->GetParentWin(), m_spMenu.Get());
        iExpectedY += pkItem->GetHeight() + 4;
    }
    // Kept in a smart pointer because the full menu refuses the entry and takes no hold of it. It
    // is added with success further down, once the menu is empty.
    PopupMenuTextPtr spExtra = Text("one too many", 300);
    EXPECT_FALSE(m_spMenu->AddItem(spExtra));
    EXPECT_EQ(m_spMenu->GetItemCount(), 20u);
    EXPECT_EQ(spExtra->GetParentWin(), nullptr);

    // Every entry takes the widest width; the box holds them with its borders.
    std::int32_t iWide = 0;
    std::int32_t iHigh = 0;
    std::int32_t iTotal = 0;
    for (std::uint32_t i = 0; i < 20; ++i) {
        iWide = std::max(iWide, m_spMenu->GetItem(i)->GetWidth());
        iHigh = std::max(iHigh, m_spMenu->GetItem(i)->GetHeight());
        iTotal += m_spMenu->GetItem(i)->GetHeight() + 4;
    }
    // Makes sure the first entry really is narrower than the widest. If all widths were equal, the
    // check after FitToItems would pass without anything being widened.
    ASSERT_GT(iWide, m_spMenu->GetItem(0)->GetWidth());
    m_spMenu->FitToItems(0);
    for (std::uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(m_spMenu->GetItem(i)->GetWidth(), iWide);
    }
    // The extra 10 is 5 pixels on either side of the entries, which matches their x of 5. Entries
    // 100 wide give a box of 110 plus the two borders.
    EXPECT_EQ(m_spMenu->GetBoxWidth(), iWide + 2 * PopupMenuWin::kBorder + 10);
    // iTotal counts the gap of 4 after the last entry too, so the box keeps that gap below the
    // column.
    EXPECT_EQ(m_spMenu->GetBoxHeight(), iTotal + 2 * PopupMenuWin::kBorder + 10);
    // A minimum wider than the entries widens the box only.
    m_spMenu->FitToItems(iWide + 50);
    EXPECT_EQ(m_spMenu->GetBoxWidth(), iWide + 50 + 2 * PopupMenuWin::kBorder + 10);
    EXPECT_EQ(m_spMenu->GetItem(0)->GetWidth(), iWide);

    m_spMenu->RemoveAllItems();
    EXPECT_EQ(m_spMenu->GetItemCount(), 0u);
    EXPECT_TRUE(m_spMenu->AddItem(spExtra));
    // The column starts at the top again after RemoveAllItems; a position left over from the
    // twenty entries would put this one far down.
    EXPECT_EQ(spExtra->GetY(), 5);
    // An empty menu keeps its size.
    m_spMenu->RemoveAllItems();
    const std::int32_t iWidth = m_spMenu->GetBoxWidth();
    m_spMenu->FitToItems(0);
    EXPECT_EQ(m_spMenu->GetBoxWidth(), iWidth);
}

TEST_F(PopupMenuTest, ChoosingAnEntrySendsItsCommandAndClosesEveryPopup) {
    PopupMenuText* pkItem = Text("Invite", 121);
    // The command data travels with the command to the owner framework, while the owner value
    // below goes into message 15. Both are 77 here, so they show up as "121/77/0" and "15:2:0:77".
    pkItem->SetCommandData(77);
    pkItem->SetTag(2);
    pkItem->SetOwnerValue(77);
    auto spBlock = std::make_unique<std::uint8_t[]>(4);
    // The entry takes ownership of the block and spBlock is null after the move.
    pkItem->SetUserData(40, std::move(spBlock));
    ASSERT_TRUE(m_spMenu->AddItem(pkItem));
    m_spMenu->FitToItems(0);
    // A second menu without entries. It plays no part in the choice and is there to show that
    // choosing closes the other open popups as well.
    PopupMenuWinPtr spOther = PopupMenuWin::New(GetInterfaceTexture(1), 400, 400, &m_kOwner);
    Open(spOther);
    // Opened after the other one, which stays open.
    m_kMgr.OpenPopup(m_spMenu, m_spMenu);
    ASSERT_EQ(m_kMgr.GetPopups(), (std::vector<RkWin*>{spOther.Get(), m_spMenu.Get()}));

    // Goes through mouse frames and not FireCommand, so finding the entry under the mouse is
    // tested along with the choice.
    Click(pkItem);
    // The user message with its block, then message 15 {tag, 0, owner value}.
    EXPECT_EQ(m_kListener.Take(), (std::vector<std::string>{"40", "15:2:0:77"}));
    EXPECT_TRUE(m_kMgr.GetPopups().empty());
    EXPECT_FALSE(m_kMgr.IsOpen(m_spMenu));
    EXPECT_FALSE(m_kMgr.IsOpen(spOther));
    // The command reached the owner framework as the framework message (121, 77, 0).
    EXPECT_EQ(m_kOwner.m_kQueued, std::vector<std::string>{"121/77/0"});
    // The owner framework hears the choice once, as its window message 15.
    const std::vector<std::string> kHeard = m_kOwner.TakeHeard();
    // Counted rather than compared as a whole list, because the framework may hear other messages
    // during the click.
    EXPECT_EQ(std::count(kHeard.begin(), kHeard.end(), "msg15"), 1);
}

TEST_F(PopupMenuTest, CheckEntryTogglesAndStaysOpen) {
    PopupMenuTextCheck* pkCheck = PopupMenuTextCheck::New("Shadows", 160, nullptr, nullptr, 0);
    ASSERT_NE(pkCheck, nullptr);
    pkCheck->SetTag(1005);
    ASSERT_TRUE(m_spMenu->AddItem(pkCheck));
    m_spMenu->FitToItems(0);
    Open(m_spMenu);
    EXPECT_FALSE(pkCheck->IsChecked());
    // The entry toggles before it reports, so message 15 carries the new state: 1 after the first
    // choice and 0 after the second.
    pkCheck->FireCommand();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(pkCheck->IsChecked());
    EXPECT_EQ(m_kListener.Take(), std::vector<std::string>{"15:1005:1:0"});
    EXPECT_TRUE(m_kMgr.IsOpen(m_spMenu));
    // No ProcessRequests follows this time: the toggle and its message both happen inside
    // FireCommand.
    pkCheck->FireCommand();
    EXPECT_FALSE(pkCheck->IsChecked());
    EXPECT_EQ(m_kListener.Take(), std::vector<std::string>{"15:1005:0:0"});

    // Message 16 sets check entries of its tag.
    PopupMenuCheckState kOther{7, 1};
    m_spMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kOther, nullptr);
    EXPECT_FALSE(pkCheck->IsChecked());
    PopupMenuCheckState kMine{1005, 1};
    m_spMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMine, nullptr);
    EXPECT_TRUE(pkCheck->IsChecked());
}

TEST_F(PopupMenuTest, CheckEntryNeedsItsLayout) {
    std::filesystem::remove(m_kData.Root() / "ResMenu/Game/Option_Graphic.nif");
    // Deleting the file is not enough: the layout cache and the path resolver's folder listings
    // could still answer for it, so both are dropped before the entry is made.
    RkWinFrame::ReleaseLayoutCache();
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_EQ(PopupMenuTextCheck::New("Shadows", 160, nullptr, nullptr, 0), nullptr);
}

TEST_F(PopupMenuTest, SubMenuReplacesItsMenu) {
    PopupMenuSubMenu* pkSub = GetSubMenuItem(0);
    ASSERT_NE(pkSub, nullptr);
    EXPECT_EQ(GetSubMenuItem(2), nullptr);
    PopupMenuWin* pkShared = GetSharedSubMenu();
    ASSERT_EQ(pkSub->GetSubMenu(), pkShared);
    EXPECT_EQ(pkShared->GetItemCount(), 2u);
    pkSub->SetTag(11);
    ASSERT_TRUE(m_spMenu->AddItem(pkSub));
    ASSERT_TRUE(m_spMenu->AddItem(GetMenuCloseItem()));
    m_spMenu->FitToItems(0);
    Open(m_spMenu);

    // The swap takes place inside FireCommand, so the checks below run without ProcessRequests.
    // Message 15 is sent for a sub-menu entry too.
    pkSub->FireCommand();
    EXPECT_EQ(m_kListener.Take(), std::vector<std::string>{"15:11:0:0"});
    EXPECT_EQ(m_kMgr.GetPopups(), std::vector<RkWin*>{pkShared});
    EXPECT_FALSE(m_kMgr.IsOpen(m_spMenu));
    // The sub-menu is shared, so it takes the owner framework from the menu that opened it.
    EXPECT_EQ(pkShared->GetOwnerFrameWork(), &m_kOwner);
    // Beside the menu's right edge, level with the entry.
    std::int32_t x = 0;
    std::int32_t y = 0;
    pkShared->GetScreenPos(x, y);
    // A menu at x 100 and 80 wide would put the sub-menu at 180. The y adds the entry's place
    // inside the menu, so the sub-menu opens level with it.
    EXPECT_EQ(x, m_spMenu->GetX() + m_spMenu->GetWidth());
    EXPECT_EQ(y, m_spMenu->GetY() + pkSub->GetY());
}

TEST_F(PopupMenuTest, EscapeClosesTheOpenMenu) {
    ASSERT_TRUE(m_spMenu->AddItem(GetMenuCloseItem()));
    Open(m_spMenu);
    // A frame without keys comes first, so that Escape is newly pressed in the second frame and an
    // update alone is shown to leave the menu open.
    m_spKeyboard->Frame({});
    m_kMgr.Update(0.0f);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_spMenu));
    m_spKeyboard->Frame({KEY_ESCAPE});
    m_kMgr.Update(0.0f);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_spMenu));
    // Closing with Escape is not a choice, so the listener gets no message 15.
    EXPECT_TRUE(m_kListener.Take().empty());
}

TEST_F(PopupMenuTest, ResolutionMenuOffersEachAdapterSizeOnce) {
    // 1024x768 and 1600x900 appear twice but are offered once; 640x480, 800x600 and 2560x1440 are
    // not offered. 1280x1024 stands last here yet second in the menu, so the menu does not follow
    // the adapter's order.
    const std::vector<PopupDisplayMode> kModes = {
        {640, 480},  {800, 600},   {1024, 768},  {1024, 768}, {1600, 900},
        {1600, 900}, {1920, 1080}, {2560, 1440}, {1280, 1024}};
    struct Case {
        const char* m_pcName;
        bool m_bFullScreen;
        // The desktop size limits the list in window mode alone: a 1280x1024 desktop drops
        // 1600x900 and 1920x1080, while full screen on a 1024x768 desktop still offers them.
        std::uint32_t m_uiDesktopWidth, m_uiDesktopHeight;
        bool m_bLogin;
        std::vector<std::string> m_kLabels;
        std::int32_t m_iFirstCommand;
    };
    const char* kClose = TextData::GetText(0xDDE7EBEF);
    const Case kCases[] = {
        {"window mode, full-HD desktop", false, 1920, 1080, false,
         {"1024x768", "1280x1024", "1600x900(wide)", "1920x1080(wide)", kClose}, 142},
        {"window mode, small desktop", false, 1280, 1024, true,
         {"1024x768", "1280x1024", kClose}, 23},
        {"full screen ignores the desktop", true, 1024, 768, false,
         {"1024x768", "1280x1024", "1600x900(wide)", "1920x1080(wide)", kClose}, 142},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The same menu is filled for each case without being emptied here, so the fill has to
        // remove the entries of the case before; the full label list would show any left over.
        const std::uint32_t uiAdded =
            FillResolutionMenu(m_spMenu, kModes, kCase.m_bFullScreen, kCase.m_uiDesktopWidth,
                               kCase.m_uiDesktopHeight, kCase.m_bLogin);
        // The returned count leaves out the closing entry, which is why GetItem(uiAdded) below is
        // that entry.
        EXPECT_EQ(uiAdded, kCase.m_kLabels.size() - 1);
        EXPECT_EQ(Labels(m_spMenu), kCase.m_kLabels);
        EXPECT_EQ(m_spMenu->GetItem(0)->GetCommandId(), kCase.m_iFirstCommand);
        EXPECT_EQ(m_spMenu->GetItem(uiAdded)->GetCommandId(), 126);
    }
    // Both getters share the fifteen entries; the last one called sets the command.
    EXPECT_EQ(GetResolutionMenuItem(14), GetLoginResolutionMenuItem(14));
    EXPECT_EQ(GetLoginResolutionMenuItem(14)->GetCommandId(), 36);
    EXPECT_EQ(GetResolutionMenuItem(14)->GetCommandId(), 155);
    EXPECT_EQ(GetResolutionMenuItem(15), nullptr);
    EXPECT_EQ(GetLoginResolutionMenuItem(-1), nullptr);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    ASSERT_TRUE(GetResolutionMenuSize(12, uiWidth, uiHeight));
    EXPECT_EQ(uiWidth, 1600u);
    EXPECT_EQ(uiHeight, 900u);
}

TEST_F(PopupMenuTest, SharedEntriesKeepTheOwnerTheyWereLastAskedFor) {
    PopupMenu* pkFirst = GetTaggedMenuItem(1, 11);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetCommandId(), 120);
    // Asking again with another owner returns the same entry and overwrites its values, so 11 is
    // gone from pkFirst as well.
    EXPECT_EQ(GetTaggedMenuItem(1, 22), pkFirst);
    EXPECT_EQ(pkFirst->GetOwnerValue(), 22);
    EXPECT_EQ(pkFirst->GetCommandData(), 22);
    // Tag 10 takes the owner as its owner value alone; its command data stays 0, unlike tag 1,
    // which carries the owner in both.
    PopupMenu* pkOwnerOnly = GetTaggedMenuItem(10, 33);
    EXPECT_EQ(pkOwnerOnly->GetOwnerValue(), 33);
    EXPECT_EQ(pkOwnerOnly->GetCommandData(), 0);
    EXPECT_EQ(GetTaggedMenuItem(6, 1), nullptr);

    // An entry moves to the menu it is added to last; HasVisibleItemWithTag follows.
    PopupMenuWinPtr spOther = PopupMenuWin::New(GetInterfaceTexture(1), 0, 0, &m_kOwner);
    ASSERT_TRUE(m_spMenu->AddItem(pkFirst));
    ASSERT_TRUE(spOther->AddItem(pkFirst));
    EXPECT_EQ(pkFirst->GetParentWin(), spOther.Get());
    Open(spOther);
    EXPECT_TRUE(spOther->HasVisibleItemWithTag(1));
    EXPECT_FALSE(spOther->HasVisibleItemWithTag(2));
    // The entry is still in spOther after this, so the last check shows that an entry counts as
    // visible only while its menu is open.
    m_kMgr.ClosePopups(nullptr);
    EXPECT_FALSE(spOther->HasVisibleItemWithTag(1));
}

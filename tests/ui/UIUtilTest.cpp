/*
 * Checks the builder that makes windows, largely from named nodes of a layout: where each control
 * lands, which parent, commands, fonts and texts it gets, and what comes back when a node is
 * absent. The fixture loads one small layout and hands it, with a parent window, to the builder;
 * the tests call its Create methods and read the finished controls back. Building moves the quads
 * of the nodes it uses, so the tests that build repeatedly from the same nodes load a new scene
 * for each case. The manager's registered count shows whether a refused request left a window
 * behind.
 */
#include "ui/UIUtil.h"
#include "tests/ui/LayoutTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinText.h"

#include <functional>

namespace {

// A button line makes one node per state, named by the prefix and the state, so the tests can ask
// for FullNor, FullClick and FullOver. The empty first state of Close gives a node named just
// Close. Full lists no states and yields four frames. TextNode and Area carry no texture, since
// the tests use only their rectangles.
constexpr const char* kUIUtilLayout = R"(root UIUtilTest
texture skin color 90 90 90 255 size 64 64
quad Node 130 70 40 20 texture skin
quad TextNode 10 10 80 16
quad Area 20 30 50 10
quad Gauge 40 200 100 8 texture skin
quad Slot 300 300 34 34
button Class_Archer 200 10 30 30 texture skin uv 0 0 8 8 states Nor Click Over
button Two 200 50 30 30 states Nor Click
button Solo 200 90 30 30 states Nor
button Full 200 130 30 30
button Close 250 10 16 16 states "" Click
)";

// Icons of 32 x 32 for the icon slots.
struct UIUtilTestIconMaker : UIUtil::IconMaker {
    // The maker is told only a position and a parent. The command ids and the data that a later
    // test reads back from the icon must therefore have been set by CreateIconSlot itself.
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override {
        return RkWinLRBut::NewSized(x, y, 32, 32, pkParent, 0, 0);
    }
};

class UIUtilTest : public LayoutButtonTest {
protected:
    const char* GetLayoutDescription() const override { return kUIUtilLayout; }
    void SetUp() override {
        LayoutButtonTest::SetUp();
        // The layout and the parent window exist only once the base set-up has run.
        m_kBuilder.SetLayout(m_spLayout);
        m_kBuilder.SetParent(m_pkParent);
    }
    void TearDown() override {
        // The builder is a member and outlives this call, so it lets go of the layout before the
        // base class takes the scene down.
        m_kBuilder.SetLayout(nullptr);
        LayoutButtonTest::TearDown();
    }
    // A fresh scene for the builder.
    void ReloadBuilderLayout() {
        ReloadLayout();
        // Reloading replaces the scene behind m_spLayout, so the builder has to be handed the
        // layout again or it would go on reading the old one.
        m_kBuilder.SetLayout(m_spLayout);
    }

    // New for each test, as the fixture is. Its origin is zero until SetOrigin is called: the
    // prefix test sets none and expects x 200, exactly as in the layout.
    UIUtil m_kBuilder;
};

// The origin is subtracted from the node's position: 130 - 100 = 30 and 70 - 50 = 20. The size
// stays that of the node.
TEST_F(UIUtilTest, NodesArePlacedRelativeToTheOrigin) {
    m_kBuilder.SetOrigin(100, 50);
    std::int32_t x = 0, y = 0;
    m_kBuilder.GetOrigin(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    RkWinSpr* pkSprite = m_kBuilder.CreateSpr("Node", nullptr);
    ASSERT_TRUE(pkSprite);
    EXPECT_EQ(pkSprite->GetX(), 30);
    EXPECT_EQ(pkSprite->GetY(), 20);
    EXPECT_EQ(pkSprite->GetWidth(), 40);
    EXPECT_EQ(pkSprite->GetParentWin(), m_pkParent);
}

// The gap names the one suffix at which a prefix button may end; the frames follow the
// button's frame order.
TEST_F(UIUtilTest, PrefixButtonsEndOnlyAtTheAcceptedGap) {
    // Class_Archer has the frames Nor, Click and Over, so gap 3 accepts it while 2, 1 and 0 give
    // null. Two passes at gap 2 and Solo at gap 1. Full has all four frames and does not end
    // early, so gaps 0, 1 and 3 each give 4.
    const struct {
        const char* m_pcPrefix;
        std::int32_t m_iGap;
        std::uint32_t m_uiFrames; // 0: nothing made
    } kCases[] = {
        {"Class_Archer", 3, 3}, {"Class_Archer", 2, 0}, {"Class_Archer", 1, 0}, {"Class_Archer", 0, 0},
        {"Two", 2, 2},          {"Two", 3, 0},          {"Two", 1, 0},          {"Solo", 1, 1},
        {"Solo", 2, 0},         {"Solo", 3, 0},         {"Full", 0, 4},         {"Full", 1, 4},
        {"Full", 3, 4},         {"Missing", 1, 0},
    };
    for (const auto& kCase : kCases) {
        // Building moves a node's quads: each case reads a fresh scene.
        ReloadBuilderLayout();
        // Taken before the call, so that a refused prefix can be shown to leave no half-built
        // button registered.
        const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
        RkWinBut* pkButton = m_kBuilder.CreateButByPrefix(9, kCase.m_pcPrefix, nullptr, kCase.m_iGap);
        if (kCase.m_uiFrames == 0) {
            EXPECT_FALSE(pkButton) << kCase.m_pcPrefix << " gap " << kCase.m_iGap;
            EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
            continue;
        }
        ASSERT_TRUE(pkButton) << kCase.m_pcPrefix << " gap " << kCase.m_iGap;
        EXPECT_EQ(pkButton->GetFrameCount(), kCase.m_uiFrames);
        EXPECT_EQ(pkButton->GetCommandId(), 9);
        EXPECT_EQ(pkButton->GetX(), 200);
        m_kMgr.Destroy(pkButton);
    }
}

// Where each entry puts its control, with the origin at (5, 5).
TEST_F(UIUtilTest, EveryEntryPlacesItsControl) {
    UIUtilTestIconMaker kMaker;
    const NiColorA kRed(1, 0, 0, 1);
    // Positions are the node's less the origin, plus the entry's own shift. Node at 130, 70 gives
    // a sprite at 125, 65. CreateTextAtNode goes 2 left and 2 lower, so TextNode at 10, 10 gives
    // 3, 7; the offset 3, 4 is taken off that and leaves 0, 3. The icon stands one pixel inside
    // its slot: 300 - 5 + 1 = 296.
    const struct {
        const char* m_pcEntry;
        std::function<RkWin*(UIUtil&)> m_fnMake;
        std::int32_t x, y, w, h;
        bool m_bEnabled;
    } kCases[] = {
        {"CreateSpr", [](UIUtil& u) { return u.CreateSpr("Node", nullptr); }, 125, 65, 40, 20, true},
        {"CreateBut", [](UIUtil& u) { return u.CreateBut(1, "FullNor", "FullClick", nullptr, "FullOver", nullptr); },
         195, 125, 30, 30, true},
        {"CreateButSized", [](UIUtil& u) { return u.CreateButSized(7, "Area"); }, 15, 25, 50, 10, true},
        {"CreateCloseBut", [](UIUtil& u) { return u.CreateCloseBut("Close", "CloseClick", nullptr); },
         245, 5, 16, 16, true},
        {"CreateColumnButByPrefix",
         [](UIUtil& u) { return u.CreateColumnButByPrefix(5, "Full", nullptr, 2); }, 195, 125, 30, 30, true},
        {"CreateTextAtNode", [&](UIUtil& u) { return u.CreateTextAtNode("TextNode", "x", kRed, 0); },
         3, 7, 80, 16, false},
        {"CreateTextAtNodeOffset",
         [&](UIUtil& u) { return u.CreateTextAtNodeOffset("TextNode", "x", kRed, 0, 3, 4); }, 0, 3, 80,
         16, false},
        {"CreateAbbrevText",
         [&](UIUtil& u) { return u.CreateAbbrevText(10, 20, 100, 30, "x", nullptr, 3, kRed, 0, 99, false); },
         8, 18, 97, 27, false},
        {"CreateSprWithText",
         [&](UIUtil& u) { return u.CreateSprWithText("Node", "x", 2, kRed, 0, nullptr, 1, 3); }, 124, 68,
         38, 18, false},
        {"CreateSprWithAbbrevText",
         [&](UIUtil& u) {
             // With 2 as the third argument the returned window stands 2 right of and 4 below the
             // sprite's corner at 125, 65, and is 2 smaller each way than the 40 x 20 node.
             return u.CreateSprWithAbbrevText("Node", "a text far too long to fit", 2, kRed, 0,
                                              nullptr, true);
         },
         127, 69, 38, 18, true},
        {"CreateBar", [](UIUtil& u) { return u.CreateBar("Gauge", nullptr); }, 35, 195, 100, 8, false},
        {"CreateIconSlot", [&](UIUtil& u) { return u.CreateIconSlot("Slot", 42, 3, 4, kMaker); }, 296, 296,
         32, 32, true},
    };
    for (const auto& kCase : kCases) {
        // Each case reads its nodes from a fresh scene (building moves a node's quads).
        ReloadBuilderLayout();
        m_kBuilder.SetOrigin(5, 5);
        RkWin* pkWin = kCase.m_fnMake(m_kBuilder);
        ASSERT_TRUE(pkWin) << kCase.m_pcEntry;
        EXPECT_EQ(pkWin->GetX(), kCase.x) << kCase.m_pcEntry;
        EXPECT_EQ(pkWin->GetY(), kCase.y) << kCase.m_pcEntry;
        EXPECT_EQ(pkWin->GetWidth(), kCase.w) << kCase.m_pcEntry;
        EXPECT_EQ(pkWin->GetHeight(), kCase.h) << kCase.m_pcEntry;
        // Plain texts and the bar are expected disabled. For the two abbreviating entries the
        // expected state matches the last argument passed: false for CreateAbbrevText, true for
        // CreateSprWithAbbrevText.
        EXPECT_EQ(pkWin->IsEnabled(), kCase.m_bEnabled) << kCase.m_pcEntry;
        // CreateAbbrevText takes its parent as an argument, and the table passes null there, so
        // the builder's own parent is not expected.
        if (std::string_view(kCase.m_pcEntry) != "CreateAbbrevText") {
            EXPECT_EQ(pkWin->GetParentWin(), m_pkParent) << kCase.m_pcEntry;
        }
    }
}

TEST_F(UIUtilTest, EntriesPassTheirCommandsTextsAndLooks) {
    const NiColorA kRed(1, 0, 0, 1);
    RkWinText* pkText = m_kBuilder.CreateTextAtNode("TextNode", "Hello", kRed, 1);
    ASSERT_TRUE(pkText);
    EXPECT_STREQ(pkText->GetText(), "Hello");
    EXPECT_EQ(pkText->GetFont(), GetFontByIndex(UIUtil::kTextFontSlot));

    ColumnBut* pkColumn = m_kBuilder.CreateColumnButByPrefix(5, "Full", nullptr, 2);
    ASSERT_TRUE(pkColumn);
    EXPECT_EQ(pkColumn->GetCommandId(), 5);
    EXPECT_EQ(pkColumn->GetRightCommandId(), 0);
    EXPECT_EQ(pkColumn->GetFrameCount(), 4u);

    RkWinBar* pkBar = m_kBuilder.CreateBar("Gauge", nullptr);
    ASSERT_TRUE(pkBar);
    EXPECT_EQ(pkBar->GetDirection(), RkWinBar::KEEP_LEFT);

    UIUtilTestIconMaker kMaker;
    RkWinLRBut* pkIcon = m_kBuilder.CreateIconSlot("Slot", 42, 3, 4, kMaker);
    ASSERT_TRUE(pkIcon);
    EXPECT_EQ(pkIcon->GetCommandId(), 3);
    // The one value 42 is passed once and must arrive as the data of both the left and the right
    // command.
    EXPECT_EQ(pkIcon->GetCommandData(), 42);
    EXPECT_EQ(pkIcon->GetRightCommandId(), 4);
    EXPECT_EQ(pkIcon->GetRightCommandData(), 42);

    // The abbreviating texts get the one shared tooltip window.
    RkWin* pkTooltip = Make("tooltip", 0, 0, 10, 10);
    SetSharedTooltipWin(pkTooltip);
    RkWinAbbreviateText* pkAbbrev = m_kBuilder.CreateAbbrevText(
        0, 0, 40, 16, "a text far too long to fit the window", m_pkParent, 0, kRed, 0, 0, true);
    // Cleared before the assertion below, which leaves the test on failure and would otherwise
    // keep a process-wide pointer to this test's window. The text must still know its tooltip
    // afterwards, so it has to take the pointer while it is being built.
    SetSharedTooltipWin(nullptr);
    ASSERT_TRUE(pkAbbrev);
    EXPECT_EQ(pkAbbrev->GetTooltipWin(), pkTooltip);
    EXPECT_STREQ(pkAbbrev->GetText(), "a text far too long to fit the window");

    // The close button closes the parent window.
    RkWinCloseBut* pkClose = m_kBuilder.CreateCloseBut("Close", "CloseClick", nullptr);
    ASSERT_TRUE(pkClose);
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkParent));
    // The window is checked only after the manager has processed its requests, so the test does
    // not demand that it closes within the click. This part comes last because it closes the
    // parent of the other controls.
    pkClose->FireCommand();
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkParent));
}

TEST_F(UIUtilTest, CaptionsCoverTheWindowOnePixelLower) {
    RkWin* pkWindow = Make("window", 10, 10, 120, 24);
    RkWinText* pkCaption = m_kBuilder.CreateCaption(pkWindow, "Title", NiColorA(1, 1, 1, 1), 1);
    ASSERT_TRUE(pkCaption);
    EXPECT_EQ(pkCaption->GetParentWin(), pkWindow);
    EXPECT_EQ(pkCaption->GetX(), 0);
    EXPECT_EQ(pkCaption->GetY(), 1);
    EXPECT_EQ(pkCaption->GetWidth(), 120);
    // The caption keeps the full height although it starts one pixel down, so it reaches to 1 + 24
    // = 25 in a window 24 high.
    EXPECT_EQ(pkCaption->GetHeight(), 24);
    EXPECT_FALSE(pkCaption->IsEnabled());
    EXPECT_EQ(pkCaption->GetFont(), GetFontByIndex(UIUtil::kCaptionFontSlot));
}

TEST_F(UIUtilTest, MissingNodesOrLayoutMakeNothing) {
    const NiColorA kWhite(1, 1, 1, 1);
    struct NoIcon : UIUtil::IconMaker {
        RkWinLRBut* Create(std::int32_t, std::int32_t, NiNode*) override {
            ADD_FAILURE() << "no icon without its slot";
            return nullptr;
        }
    } kMaker;
    const std::function<RkWin*(UIUtil&)> kEntries[] = {
        [](UIUtil& u) { return u.CreateSpr("Nope", nullptr); },
        [](UIUtil& u) { return u.CreateBut(1, "Nope", nullptr, nullptr, nullptr, nullptr); },
        // A missing frame fails the button as well.
        [](UIUtil& u) { return u.CreateBut(1, "FullNor", "Nope", nullptr, nullptr, nullptr); },
        [](UIUtil& u) { return u.CreateButSized(1, "Nope"); },
        [](UIUtil& u) { return u.CreateCloseBut("Nope", nullptr, nullptr); },
        [](UIUtil& u) { return u.CreateColumnButByPrefix(1, "Nope", nullptr, 1); },
        [&](UIUtil& u) { return u.CreateTextAtNode("Nope", "x", kWhite, 0); },
        [&](UIUtil& u) { return u.CreateSprWithText("Nope", "x", 0, kWhite, 0, nullptr, 0, 0); },
        [&](UIUtil& u) { return u.CreateSprWithAbbrevText("Nope", "x", 0, kWhite, 0, nullptr, false); },
        [](UIUtil& u) { return u.CreateBar("Nope", nullptr); },
        [&](UIUtil& u) { return u.CreateIconSlot("Nope", 0, 0, 0, kMaker); },
    };
    // Compared once at the very end, so it covers the entries in the table as well as the calls
    // without a layout. A button whose second frame is missing must not leave a window from its
    // first.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    for (const auto& fnMake : kEntries) {
        EXPECT_FALSE(fnMake(m_kBuilder));
    }
    // A builder without a layout finds no node at all.
    m_kBuilder.SetLayout(nullptr);
    EXPECT_FALSE(m_kBuilder.CreateSpr("Node", nullptr));
    EXPECT_FALSE(m_kBuilder.CreateTextAtNode("TextNode", "x", kWhite, 0));
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

TEST(CreateFontByIndexTest, SlotsOutsideTheSetGiveNoFont) {
    EXPECT_FALSE(CreateFontByIndex(12, 0));
    EXPECT_FALSE(CreateFontByIndex(-1, 0));
    // Slot 11 is the highest accepted, as 12 is refused above.
    RkFontPtr spFont = CreateFontByIndex(11, 1);
    ASSERT_TRUE(spFont);
    // A font of its own, not the slot's shared one.
    EXPECT_NE(spFont.Get(), GetFontByIndex(11));
}

} // namespace

// The play guide on the demo data inside a game screen: its categories, a category's pages
// one by one with "k/n", the rows sliding apart and back, the search (too short, no result,
// the same text again), a step shown once through the game's hook, the small button, the
// main menu's toggle, and the help links of the quest, class-change, social and guild
// windows opening the guide on their topic (or the help window for a topic the guide does
// not know).

#include "windows/quest/PlayGuideMinWin.h"
#include "windows/quest/PlayGuideWin.h"

#include "windows/guild/GuildCombatPropensityChangeWin.h"
#include "windows/guild/GuildEmblemWin.h"
#include "windows/guild/GuildNameChangeWin.h"
#include "windows/social/ChatBlockListWin.h"
#include "windows/social/ExpeditionWin.h"
#include "windows/social/FriendCallWin.h"
#include "windows/social/FriendWin.h"
#include "windows/social/HolyPromiseWin.h"
#include "windows/social/PartyLootSetupWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing widget and a widget without text both give an empty string, so a failed check prints a
// difference instead of crashing.
std::string GuideText(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// A missing widget counts as hidden. A check for "not shown" therefore passes without the widget,
// and a check for "shown" does not.
bool GuideShown(const RkWin* pkWin) {
    return pkWin && pkWin->IsShown();
}

template <class Tab> bool LoadGuideTable(const char* pcFile) {
    return Tab::Load(std::string("ResSystem/") + pcFile);
}

class PlayGuideWinTest : public IconTest {
protected:
    // Tables come first, then the actors, the game screen and its connections. The window factory
    // has to be set before CreateWindows, which fills the slots that the tests look up.
    void SetUp() override {
        IconTest::SetUp();
        // The guide's pages show pictures, and the first test checks that one loads. The converter
        // has to be in place before that.
        UseImageConverterWithPng();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        ASSERT_TRUE(LoadGuideTable<BasicInfoTitleTab>("BasicInfoTitle.zrn"));
        ASSERT_TRUE(LoadGuideTable<BasicInfoLinkTab>("BasicInfoLink.zrn"));
        ASSERT_TRUE(LoadGuideTable<BasicInfoFindWordTab>("BasicInfoFindWord.zrn"));
        ASSERT_TRUE(LoadGuideTable<BasicInfoFindTab>("BasicInfoFind.zrn"));
        ASSERT_TRUE(LoadGuideTable<BasicInfoFindUITab>("BasicInfoFindUI.zrn"));
        // The vote window's reasons, which it needs to be made.
        ASSERT_TRUE(LoadGuideTable<KQVoteDescTable>("KQVoteDesc.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        // Registered, so that the windows and the hooks find the game screen.
        m_pkGame = new GameFrameWork;
        RkFrameMgr::Instance().Register(m_pkGame);
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_pkGame->AttachConnections());
        GameServices& services = GetGameServices();
        // Listed classes are made by the real factory. Any other becomes an empty window of 100 by
        // 40 with its class name, so its slot is filled but a lookup by its real type gives null.
        // A test that needs another real window has to add its class here.
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::PlayGuideWin:
            case GameWinClass::PlayGuideMinWin:
            case GameWinClass::HelpWin:
            case GameWinClass::ClassChangeWin:
            case GameWinClass::NpcQuestWin:
            case GameWinClass::QuestStartItemWin:
            case GameWinClass::CQuestWin2:
            case GameWinClass::KingdomQuestWin:
            case GameWinClass::VoteWin:
            case GameWinClass::FriendWin:
            case GameWinClass::FriendCallWin:
            case GameWinClass::HolyPromiseWin:
            case GameWinClass::ChatBlockListWin:
            case GameWinClass::PartyLootSetupWin:
            case GameWinClass::ExpeditionWin:
            case GameWinClass::GuildEmblemWin:
                return MakeGameWindow(request);
            default:
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_pkGame->CreateWindows());
        // The hooks connect other parts of the client with the windows, so they go in once the
        // windows exist and come out first in TearDown.
        InstallServiceHooks();
        m_pkGuide = Win<PlayGuideWin>(GameWinSlot::PlayGuideWin);
        ASSERT_NE(m_pkGuide, nullptr);
    }
    void TearDown() override {
        RemoveServiceHooks();
        // The windows go while the game screen, its manager and the tables are still there. The
        // requests this leaves behind are worked off next, before the services and the screen
        // itself go.
        DestroyGameTestWindows(*m_pkGame, m_kMgr);
        m_kMgr.ProcessRequests();
        // An empty set of services takes the factory of this fixture away, so that it does not
        // reach a later test.
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        RkFrameMgr::Instance().Shutdown();
        m_pkManager.reset();
        m_pkCache.reset();
        // The release functions share one signature, so they can stand in one list. A table added
        // to SetUp needs its entry here, or its rows stay loaded for later tests.
        for (auto release : {&BasicInfoTitleTab::ReleaseInstance, &BasicInfoLinkTab::ReleaseInstance,
                             &BasicInfoFindWordTab::ReleaseInstance, &BasicInfoFindTab::ReleaseInstance,
                             &BasicInfoFindUITab::ReleaseInstance, &KQVoteDescTable::ReleaseInstance}) {
            release();
        }
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        IconTest::TearDown();
    }
    template <class T> T* Win(GameWinSlot eSlot) { return dynamic_cast<T*>(m_pkGame->GetWin(eSlot)); }
    bool OnScreen(GameWinSlot eSlot) const { return GameFrameWork::IsOnScreen(m_pkGame->GetWin(eSlot)); }
    // Frames until the rows have arrived (at most `iLimit`); the frames it took.
    int Settle(PlayGuideWin& kGuide, int iLimit = 60) {
        int i = 0;
        for (; i < iLimit && kGuide.IsAnimating(); ++i) {
            kGuide.Update(static_cast<float>(i) / 30.0f);
        }
        return i;
    }
    // Does what a player does: fills the box and presses search. The rows are then left to settle,
    // so the checks do not read them halfway.
    void Type(PlayGuideWin& kGuide, const std::string& kText) {
        kGuide.GetSearchBox()->SetText(kText.c_str());
        kGuide.OnCommand(PlayGuideWin::CMD_SEARCH, 0);
        Settle(kGuide);
    }
    // Turns a UTF-8 literal into the form that the window texts have. Korean captions have to go
    // through it before they are compared or typed.
    static std::string Demo(const char* pcUtf8) { return DemoText(pcUtf8); }
    // The world messages sent since the last call. A call whose result is not used drops what came
    // before the step under test.
    std::vector<Bytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork* m_pkGame = nullptr;
    PlayGuideWin* m_pkGuide = nullptr;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
};

TEST_F(PlayGuideWinTest, TheListShowsTheCategoriesAndTheirPagesOneByOne) {
    PlayGuideWin& kGuide = *m_pkGuide;
    ASSERT_EQ(kGuide.GetRowCount(), 14);
    // The range is the number of categories less the 14 visible rows, 23 in all. It does not
    // depend on how many titles the table holds: the demo data names eight, and the rows behind
    // them stay empty and disabled.
    EXPECT_EQ(kGuide.GetRange(), 37 - 14) << "the list scrolls over 37 categories";
    EXPECT_EQ(kGuide.GetRowText(0), Demo("게임 시작"));
    EXPECT_EQ(kGuide.GetRowText(7), Demo("전직"));
    EXPECT_EQ(kGuide.GetRowText(8), "") << "past the categories";
    EXPECT_FALSE(kGuide.GetRowButton(8)->IsEnabled());
    EXPECT_EQ(GuideText(kGuide.GetTitleText()), "");
    EXPECT_EQ(kGuide.GetSearchBox()->GetText(), Demo("검색어 입력"));

    // The first category has five pages: the rows slide apart, two row heights a frame at
    // most, and its first page shows 1/5 with only the next button.
    kGuide.OnCommand(PlayGuideWin::CMD_ROW, 0);
    // A single frame, to catch the rows just after they start. A row that jumped straight to its
    // new place would be more than 48 pixels from home.
    kGuide.Update(0.0f);
    for (std::int32_t i = 0; i < kGuide.GetRowCount(); ++i) {
        EXPECT_LE(std::abs(kGuide.GetRowButton(i)->GetY() - kGuide.GetRowHomeY(i)), 48) << "row " << i;
    }
    EXPECT_GT(Settle(kGuide), 1) << "the slide takes frames";
    EXPECT_FALSE(kGuide.IsListMode());
    // GetPage gives the entry's id and not its place in the category. The two agree here by
    // chance; the search test opens entry 42, which is shown as "3/3".
    EXPECT_EQ(kGuide.GetPage(), 1);
    EXPECT_EQ(GuideText(kGuide.GetTitleText()), Demo("플레이 가이드"));
    EXPECT_EQ(GuideText(kGuide.GetPageNumberText()), "1/5");
    EXPECT_FALSE(GuideShown(kGuide.GetPrevButton()));
    EXPECT_TRUE(GuideShown(kGuide.GetNextButton()));
    EXPECT_TRUE(GuideShown(kGuide.GetImage())) << "the page's picture loads";
    EXPECT_TRUE(GuideShown(kGuide.GetTheme()));
    // In the page view the first row stands for the category before and the last row for the one
    // after. The rows between are hidden to make room for the page.
    EXPECT_EQ(kGuide.GetRowText(0), "") << "no category before the first";
    EXPECT_FALSE(kGuide.GetRowButton(0)->IsEnabled());
    EXPECT_FALSE(GuideShown(kGuide.GetRowButton(5))) << "the rows between are hidden";
    EXPECT_EQ(kGuide.GetRowText(13), Demo("이동과 지도"));
    EXPECT_EQ(kGuide.GetRowButton(13)->GetY(), kGuide.GetRowHomeY(13));

    kGuide.OnCommand(PlayGuideWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(GuideText(kGuide.GetPageNumberText()), "2/5");
    EXPECT_TRUE(GuideShown(kGuide.GetPrevButton()));
    // From 2/5 three more steps reach 5/5, where the next button has to go. One step back then
    // gives the title of the fourth page, since titles belong to pages and not to the category.
    for (int i = 0; i < 3; ++i) {
        kGuide.OnCommand(PlayGuideWin::CMD_NEXT_PAGE, 0);
    }
    EXPECT_EQ(GuideText(kGuide.GetPageNumberText()), "5/5");
    EXPECT_FALSE(GuideShown(kGuide.GetNextButton()));
    kGuide.OnCommand(PlayGuideWin::CMD_PREV_PAGE, 0);
    EXPECT_EQ(GuideText(kGuide.GetTitleText()), Demo("호칭"));

    // The last row leads on to the next category: its first page, 1/3.
    kGuide.OnCommand(PlayGuideWin::CMD_ROW, kGuide.GetRowButton(13)->GetCommandData());
    Settle(kGuide);
    EXPECT_EQ(kGuide.GetCategory(), 1);
    EXPECT_EQ(GuideText(kGuide.GetTitleText()), Demo("마을"));
    EXPECT_EQ(GuideText(kGuide.GetPageNumberText()), "1/3");
    EXPECT_EQ(kGuide.GetRowText(0), Demo("게임 시작"));

    // Back to the list: every row at its place, the page view gone.
    kGuide.ReturnToList();
    // The rows have to slide back first; their places are compared with their home positions only
    // once they are at rest.
    Settle(kGuide);
    EXPECT_TRUE(kGuide.IsListMode());
    EXPECT_FALSE(GuideShown(kGuide.GetTitleText()));
    EXPECT_FALSE(GuideShown(kGuide.GetTheme()));
    for (std::int32_t i = 0; i < kGuide.GetRowCount(); ++i) {
        EXPECT_EQ(kGuide.GetRowButton(i)->GetY(), kGuide.GetRowHomeY(i)) << "row " << i;
        EXPECT_TRUE(GuideShown(kGuide.GetRowButton(i))) << "row " << i;
    }
}

// A refused search gives a system message and leaves the list as it was. An accepted one replaces
// the categories with its results, and an empty text brings them back.
TEST_F(PlayGuideWinTest, TheSearchFindsPagesAndRefusesShortOrFruitlessTexts) {
    PlayGuideWin& kGuide = *m_pkGuide;
    const struct {
        std::string m_kText;
        std::string m_kMessage;
    } kRefused[] = {
        {"hp", Demo("검색어가 너무 짧습니다.")},
        {Demo("퀘"), Demo("검색어가 너무 짧습니다.")},
        {Demo("없는말"), Demo("검색 결과가 없습니다.")},
    };
    for (const auto& kCase : kRefused) {
        Type(kGuide, kCase.m_kText);
        EXPECT_EQ(m_pkGame->GetLastSystemMessage(), kCase.m_kMessage) << kCase.m_kText;
        EXPECT_FALSE(kGuide.IsResultMode()) << kCase.m_kText;
        EXPECT_EQ(kGuide.GetRowText(0), Demo("게임 시작")) << "the categories stay: " << kCase.m_kText;
    }

    // Letters are compared in lower case; spaces are dropped.
    Type(kGuide, " n P c ");
    EXPECT_TRUE(kGuide.IsResultMode());
    // The kept text has lost its spaces but not its capitals. Lower case is used for the
    // comparison only.
    EXPECT_EQ(kGuide.GetLastSearch(), "nPc");
    EXPECT_EQ(kGuide.GetResults(), (std::vector<std::int32_t>{2, 60}));
    Type(kGuide, Demo("회복"));
    // The results are not sorted by id: row 0 is entry 14, row 1 entry 42 and row 2 entry 40. The
    // rows and the neighbours of an opened page follow this order.
    EXPECT_EQ(kGuide.GetResults(), (std::vector<std::int32_t>{14, 42, 40}));
    EXPECT_EQ(kGuide.GetRowText(0), Demo("물약 사용"));
    EXPECT_EQ(kGuide.GetRowText(2), Demo("공격하기"));
    EXPECT_EQ(kGuide.GetRowText(3), "");
    EXPECT_FALSE(kGuide.GetRowButton(3)->IsEnabled());
    // Three results fit into the 14 rows, so there is nothing to scroll.
    EXPECT_EQ(kGuide.GetRange(), 0);

    // The same text again rebuilds nothing.
    const std::uint32_t uiBuilds = kGuide.GetSearchBuilds();
    // Sends the command directly, as the text in the box has not changed. The build counter shows
    // that the search is not run again, which equal results alone would not prove.
    kGuide.OnCommand(PlayGuideWin::CMD_SEARCH, 0);
    EXPECT_EQ(kGuide.GetSearchBuilds(), uiBuilds);
    m_pkGame->ShowSystemMessage("");

    // A result opens its page; its neighbours are the results before and after it.
    kGuide.OnCommand(PlayGuideWin::CMD_ROW, 1);
    Settle(kGuide);
    // Row 1 is the second result, entry 42. Its page number still counts within its own category,
    // 3 of 3, while the first and last row now lead to entries 14 and 40, the results around it.
    EXPECT_EQ(kGuide.GetPage(), 42);
    EXPECT_EQ(kGuide.GetCategory(), 2);
    EXPECT_EQ(GuideText(kGuide.GetPageNumberText()), "3/3");
    EXPECT_EQ(kGuide.GetRowText(0), Demo("물약 사용"));
    EXPECT_EQ(kGuide.GetRowText(13), Demo("공격하기"));

    // Clicked into, the box drops its placeholder; an emptied box brings the categories back.
    kGuide.GetSearchBox()->SetText(Demo("검색어 입력").c_str());
    kGuide.GetSearchBox()->TakeFocus();
    // The placeholder goes in the first frame after the box gets the focus, not at the moment of
    // focus, so an Update is needed before the check.
    kGuide.Update(0.0f);
    EXPECT_EQ(std::string(kGuide.GetSearchBox()->GetText()), "");
    kGuide.GetSearchBox()->DropFocus(true);
    Type(kGuide, "");
    EXPECT_FALSE(kGuide.IsResultMode());
    EXPECT_TRUE(kGuide.IsListMode());
    EXPECT_EQ(kGuide.GetRowText(0), Demo("게임 시작"));
    EXPECT_EQ(kGuide.GetRange(), 37 - 14);
}

TEST_F(PlayGuideWinTest, AStepOpensTheGuideAtItsPageOnce) {
    const std::uint8_t aucNone[] = {0};
    // A body of a single zero byte, handled before the step is asked for. What this may have sent
    // is dropped, so that the next check sees the step's own message only.
    m_pkGame->OnPacket(4, 217, 1, aucNone);
    World();
    m_pkGame->ShowPlayGuideStep(14);
    // Showing the step tells the world server its number, 14, as the only byte of the body.
    EXPECT_EQ(World(), (std::vector<Bytes>{GameTestMessage(4, 218, {14})}));
    EXPECT_TRUE(OnScreen(GameWinSlot::PlayGuideWin));
    Settle(*m_pkGuide);
    EXPECT_EQ(m_pkGuide->GetCategory(), 3);
    EXPECT_EQ(GuideText(m_pkGuide->GetTitleText()), Demo("물약 사용"));
    EXPECT_EQ(GuideText(m_pkGuide->GetPageNumberText()), "3/3");
    EXPECT_EQ(m_pkGuide->GetRowText(0), Demo("전투"));
    EXPECT_EQ(m_pkGuide->GetRowText(13), Demo("퀘스트"));

    // The main menu's guide entry (message 17) closes it; again, it comes back as it was.
    m_pkGame->ClosePlayGuideWin();
    m_pkGame->ShowPlayGuideStep(14);
    // The second request for step 14 sends nothing and leaves the guide closed, so both halves of
    // "once" are checked.
    EXPECT_TRUE(World().empty());
    EXPECT_FALSE(OnScreen(GameWinSlot::PlayGuideWin)) << "a step is shown once";
    m_pkGame->HandleMessage(17, 0, 0);
    EXPECT_TRUE(OnScreen(GameWinSlot::PlayGuideWin));
    // The page is still the one from before the close. Closing only hides the guide and does not
    // send it back to its list.
    EXPECT_EQ(GuideText(m_pkGuide->GetTitleText()), Demo("물약 사용"));
    m_pkGame->HandleMessage(17, 0, 0);
    EXPECT_FALSE(OnScreen(GameWinSlot::PlayGuideWin));

    // The small button opens and closes it as well.
    auto* pkButton = Win<PlayGuideMinWin>(GameWinSlot::PlayGuideMinWin);
    ASSERT_NE(pkButton, nullptr);
    pkButton->OnCommand(PlayGuideMinWin::CMD_TOGGLE, 0);
    EXPECT_TRUE(OnScreen(GameWinSlot::PlayGuideWin));
    pkButton->OnCommand(PlayGuideMinWin::CMD_TOGGLE, 0);
    EXPECT_FALSE(OnScreen(GameWinSlot::PlayGuideWin));
}

// Presses the help command of each window and checks which of two windows answers. A topic the
// guide knows is searched for in the guide; for the others the help window opens instead.
TEST_F(PlayGuideWinTest, HelpLinksOpenTheGuideOnTheirWindowsTopic) {
    const struct {
        GameWinSlot m_eSlot;
        // The command number of the window's help button. It differs between the windows, so each
        // row carries its own.
        std::int32_t m_iHelp;
        const char* m_pcWord; // null: the guide has no such topic, the help window opens
    } kLinks[] = {
        {GameWinSlot::CQuestWin2, 20, "퀘스트"},
        {GameWinSlot::QuestStartItemWin, 3, "퀘스트"},
        {GameWinSlot::NpcQuestWin, 3, "NPC"},
        {GameWinSlot::KingdomQuestWin, 14, "퀘스트"},
        {GameWinSlot::ClassChangeWin, 3, "전직"},
        {GameWinSlot::VoteWin, 4, nullptr},
        {GameWinSlot::FriendWin, FriendWin::CMD_HELP, "친구"},
        {GameWinSlot::FriendCallWin, FriendCallWin::CMD_HELP, nullptr},
        {GameWinSlot::HolyPromiseWin, HolyPromiseWin::CMD_HELP, nullptr},
        {GameWinSlot::ChatBlockListWin, ChatBlockListWin::CMD_HELP, nullptr},
        {GameWinSlot::PartyLootSetupWin, PartyLootSetupWin::CMD_HELP, nullptr},
        {GameWinSlot::ExpeditionWin, ExpeditionWin::CMD_HELP, nullptr},
        {GameWinSlot::GuildEmblemWin, GuildEmblemWin::CMD_HELP, nullptr},
    };
    // The guild's rename and propensity dialogs are made when an item asks for them.
    RkWin* pkRename = GuildNameChangeWin::New(nullptr);
    RkWin* pkPropensity = GuildCombatPropensityChangeWin::New(nullptr);
    ASSERT_NE(pkRename, nullptr);
    ASSERT_NE(pkPropensity, nullptr);
    const struct {
        RkWin* m_pkWin;
        std::int32_t m_iHelp;
        std::string m_kName;
    } kDialogs[] = {{pkRename, GuildNameChangeWin::CMD_HELP, "rename"},
                    {pkPropensity, GuildCombatPropensityChangeWin::CMD_HELP, "propensity"}};
    // Joins the windows from the slots and the two dialogs into one list, so that both kinds go
    // through the same checks. The dialogs have no word, since the guide does not know their
    // topics.
    std::vector<std::tuple<RkWin*, std::int32_t, const char*, std::string>> kWins;
    for (const auto& kLink : kLinks) {
        kWins.emplace_back(m_pkGame->GetWin(kLink.m_eSlot), kLink.m_iHelp, kLink.m_pcWord,
                           GameWinSlotName(kLink.m_eSlot));
    }
    for (const auto& kDialog : kDialogs) {
        kWins.emplace_back(kDialog.m_pkWin, kDialog.m_iHelp, nullptr, kDialog.m_kName);
    }
    for (const auto& [pkWin, iHelp, pcWord, kName] : kWins) {
        ASSERT_NE(pkWin, nullptr) << kName;
        // Closes both windows and empties the search before each press. Without this the window or
        // the results of the previous case could pass for those of the next.
        m_pkGame->ClosePlayGuideWin();
        m_pkGame->CloseHelpWin();
        m_pkGuide->GetSearchBox()->SetText("");
        m_pkGuide->Search();
        pkWin->OnCommand(iHelp, 0);
        SCOPED_TRACE(kName);
        // Exactly one of the two windows may be open: the guide when there is a word and the help
        // window when there is none.
        EXPECT_EQ(OnScreen(GameWinSlot::PlayGuideWin), pcWord != nullptr);
        EXPECT_EQ(OnScreen(GameWinSlot::HelpWin), pcWord == nullptr);
        if (pcWord) {
            // The link works through the search: the topic's word stands in the box and the guide
            // shows its results, as if the player had typed it.
            EXPECT_EQ(m_pkGuide->GetSearchBox()->GetText(), Demo(pcWord));
            EXPECT_TRUE(m_pkGuide->IsResultMode());
        }
    }
}

TEST_F(PlayGuideWinTest, TheLastCategoryOffersNoNextOne) {
    // Thirty-seven categories: index 35 is the last that the page view leads on from.
    ZrnWriter kTitles(BasicInfoTitleTab::kTableId);
    for (std::uint32_t i = 0; i < 37; ++i) {
        // A row is a 4-byte id and 60 bytes of title, 64 in total. With 37 titles each category
        // has a name, so an empty last row cannot come from a missing title.
        kTitles.AddRow(ZrnRowBuilder(64).U32(0, i).Text(4, 60, "Category " + std::to_string(i)));
    }
    const std::filesystem::path kFile = DemoDataRoot::Use().Root() / "ResSystem" / "TestGuideTitles.zrn";
    ASSERT_TRUE(kTitles.WriteFile(kFile.string()));
    // Loaded before the new guide is made, so that it finds these titles. The file is needed for
    // the load only and is removed from the demo data right after it.
    ASSERT_TRUE(BasicInfoTitleTab::Load("ResSystem/TestGuideTitles.zrn"));
    std::filesystem::remove(kFile);
    PlayGuideWin* pkGuide = PlayGuideWin::New(m_pkGame);
    ASSERT_NE(pkGuide, nullptr);
    EXPECT_EQ(pkGuide->GetRange(), 23);
    // Entry 34 leads on to 35, but 35 leads nowhere although a title 36 exists. Going back to 0
    // shows that the row fills again after it was empty.
    for (const auto& [iIndex, kAfter] :
         std::vector<std::pair<std::int32_t, std::string>>{{34, "Category 35"}, {35, ""}, {0, "Category 1"}}) {
        pkGuide->SelectEntry(iIndex);
        Settle(*pkGuide);
        EXPECT_EQ(pkGuide->GetRowText(13), kAfter) << iIndex;
        // The list scrolls so that the category before the chosen one is on top, within 0 and 22.
        // Entry 34 would ask for 33 and gets 22, as does 35; entry 0 would ask for -1 and gets 0.
        EXPECT_EQ(pkGuide->GetScroll(), std::max(0, std::min(iIndex - 1, 22))) << iIndex;
    }
    // This guide stands in none of the game screen's slots, so the test destroys it itself.
    m_kMgr.Destroy(pkGuide);
}

} // namespace

// The party windows on the demo data's layouts inside a game screen: the member panels
// following the party messages (join, leave, points, master, options, the switch to the
// compact set), a click on a panel targeting the member, the invitation prompt's three
// answers, the loot rules' requests, and the expedition window's cells, member moves,
// loot options and invitation prompt.

#include "windows/social/EntryIconWin.h"
#include "windows/social/ExpeditionLootOptionWin.h"
#include "windows/social/ExpeditionLootSelectWin.h"
#include "windows/social/ExpeditionMemberAddWin.h"
#include "windows/social/ExpeditionPartyWin.h"
#include "windows/social/ExpeditionWin.h"
#include "windows/social/MiniPartyWin.h"
#include "windows/social/PartyJoinProposeWin.h"
#include "windows/social/PartyLootSetupWin.h"
#include "windows/social/PartyWin.h"
#include "windows/social/PartyWinSet.h"

#include "app/ITimer.h"
#include "game/GameMessageTable.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/AbstateIcon.h"
#include "ui/EditWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kBobHandle = 40;

GameTestBytes PartyName(const char* pcName) {
    GameTestBytes kName(20, 0);
    std::memcpy(kName.data(), pcName, std::strlen(pcName));
    return kName;
}

void PartyPut32(GameTestBytes& kBody, std::int32_t iValue) {
    for (int i = 0; i < 4; ++i) {
        kBody.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(iValue) >> (8 * i)));
    }
}

// A member of the list message: name, online byte, class.
struct ListedMember {
    const char* m_pcName;
    std::uint8_t m_ucOnline;
    std::uint8_t m_ucClass;
};

class PartyWinsTest : public CharacterWinTest {
protected:
    void SetUp() override {
        // The game screen's set makes the party windows; the rest stand in.
        GetGameServices().m_kMakeWindow = nullptr;
        CharacterWinTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::PartyWin:
            case GameWinClass::MiniPartyWin:
            case GameWinClass::PartyJoinProposeWin:
            case GameWinClass::PartyLootSetupWin:
            case GameWinClass::ExpeditionMemberAddWin:
            case GameWinClass::ExpeditionWin:
            case GameWinClass::ExpeditionPartyWin:
            case GameWinClass::ExpeditionLootOptionWin:
            case GameWinClass::ExpeditionLootSelectWin:
                return MakeGameWindow(request);
            default:
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        AccountCharData::Instance().SetCharName("Hero");
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkBob = m_pkManager->CreatePlayerChar(CharTestPlayerRecord(kBobHandle, "Bob"));
        ASSERT_NE(m_pkBob, nullptr);
        World();
        Zone();
    }
    void TearDown() override {
        DestroyRaidParties();
        AccountCharData::Instance().SetCharName("");
        CharacterWinTest::TearDown();
    }

    void Route(std::uint16_t usDepartment, std::uint16_t usCommand, const GameTestBytes& kBody) {
        GameMessageTable::Route(m_kGame, usDepartment, usCommand, static_cast<std::int32_t>(kBody.size()),
                                kBody.data(), -1);
        m_kMgr.ProcessRequests();
    }
    // 14/9: the member list, the main character among them.
    void RouteList(const std::vector<ListedMember>& kMembers) {
        GameTestBytes kBody{static_cast<std::uint8_t>(kMembers.size())};
        for (const ListedMember& kMember : kMembers) {
            const GameTestBytes kName = PartyName(kMember.m_pcName);
            kBody.insert(kBody.end(), kName.begin(), kName.end());
            kBody.push_back(kMember.m_ucOnline);
            kBody.push_back(kMember.m_ucClass);
        }
        Route(14, 9, kBody);
    }
    // 14/51 for one member: class, level and the three maxima.
    void RouteInfo(const char* pcName, std::uint8_t ucClass, std::uint8_t ucLevel, std::int32_t iMaxHP,
                   std::int32_t iMaxSP, std::int32_t iMaxLP) {
        GameTestBytes kBody{1};
        const GameTestBytes kName = PartyName(pcName);
        kBody.insert(kBody.end(), kName.begin(), kName.end());
        kBody.push_back(ucClass);
        kBody.push_back(ucLevel);
        PartyPut32(kBody, iMaxHP);
        PartyPut32(kBody, iMaxSP);
        PartyPut32(kBody, iMaxLP);
        kBody.push_back(0);
        Route(14, 51, kBody);
    }
    // 14/50 for one member: HP, SP, LP.
    void RoutePoints(const char* pcName, std::int32_t iHP, std::int32_t iSP, std::int32_t iLP) {
        GameTestBytes kBody{1};
        const GameTestBytes kName = PartyName(pcName);
        kBody.insert(kBody.end(), kName.begin(), kName.end());
        PartyPut32(kBody, iHP);
        PartyPut32(kBody, iSP);
        PartyPut32(kBody, iLP);
        Route(14, 50, kBody);
    }
    PartyWin* Panel(int i) { return dynamic_cast<PartyWin*>(m_kGame.GetWin(GameWinSlot::PartyWin, i)); }
    // The expedition party windows outlive the game's window set (the fixture's first set
    // made stand-ins of them): the tests make their own.
    ExpeditionPartyWin* RaidParty(int i) {
        auto& rpWin = m_apRaidParty[static_cast<std::size_t>(i)];
        if (!rpWin) {
            rpWin = ExpeditionPartyWin::New(&m_kGame, i);
        }
        return rpWin;
    }
    void DestroyRaidParties() {
        for (ExpeditionPartyWin*& rpWin : m_apRaidParty) {
            if (rpWin) {
                m_kMgr.Destroy(rpWin);
                rpWin = nullptr;
            }
        }
        m_kMgr.ProcessRequests();
    }
    MiniPartyWin* Mini(int i) { return dynamic_cast<MiniPartyWin*>(m_kGame.GetWin(GameWinSlot::MiniPartyWin, i)); }
    std::vector<Bytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    static std::string Name(const PartyMemberPanel* pkPanel) { return pkPanel ? pkPanel->GetMemberName() : "?"; }
    static bool Shown(const RkWin* pkWin) { return pkWin && pkWin->IsShown(); }
    static int Align(const RkWinText* pkText) {
        return pkText && pkText->GetTextGeometry() ? pkText->GetTextGeometry()->GetFormat() : -1;
    }

    Party m_kParty;
    RaidInfo m_kRaid;
    Char* m_pkBob = nullptr;
    std::array<ExpeditionPartyWin*, 4> m_apRaidParty{};
    std::size_t m_uiWorldTaken = 0;
};

} // namespace

TEST_F(PartyWinsTest, ThePanelsFollowThePartyMessages) {
    for (int i = 0; i < PartyWinSet::kPanels; ++i) {
        ASSERT_NE(Panel(i), nullptr) << i;
        ASSERT_NE(Mini(i), nullptr) << i;
        EXPECT_TRUE(m_kMgr.IsOpen(Panel(i))) << "the full set starts open";
        EXPECT_FALSE(m_kMgr.IsOpen(Mini(i))) << "the compact set starts closed";
        EXPECT_FALSE(Panel(i)->IsShown()) << "no member yet";
        // The panels stack downwards from the first without gaps.
        EXPECT_EQ(Panel(i)->GetX(), Panel(0)->GetX());
        EXPECT_EQ(Panel(i)->GetY(), Panel(0)->GetY() + i * Panel(0)->GetHeight());
    }
    EXPECT_EQ(Panel(0)->GetX(), 0);

    // Join: a party of two other members led by Bob; the main character is left out.
    RouteList({{"Bob", 1, 1}, {"Hero", 1, 6}, {"Mira", 1, 26}});
    EXPECT_EQ(Name(Panel(0)), "Bob");
    EXPECT_EQ(Name(Panel(1)), "Mira");
    EXPECT_TRUE(Panel(0)->IsShown());
    EXPECT_TRUE(Panel(1)->IsShown());
    EXPECT_FALSE(Panel(2)->IsShown());
    EXPECT_FALSE(Panel(3)->IsShown());
    EXPECT_TRUE(Shown(Panel(0)->GetLeaderMark())) << "Bob is master";
    EXPECT_FALSE(Shown(Panel(1)->GetLeaderMark()));
    EXPECT_EQ(TextOf(Panel(0)->GetLevelText()), "?") << "no details yet";
    EXPECT_EQ(Name(Mini(1)), "Mira") << "the compact set follows as well";

    // Details and points: the level shows; Mira's class has LP instead of SP.
    RouteInfo("Bob", 1, 12, 1000, 300, 0);
    RouteInfo("Mira", 26, 9, 450, 0, 200);
    RoutePoints("Bob", 800, 300, 0);
    RoutePoints("Mira", 450, 0, 0);
    EXPECT_EQ(TextOf(Panel(0)->GetLevelText()), "12");
    EXPECT_FLOAT_EQ(Panel(0)->GetHPBar()->GetValue(), 800.0f);
    EXPECT_FLOAT_EQ(Panel(0)->GetHPBar()->GetMax(), 1000.0f);
    EXPECT_GT(Panel(0)->GetHPBar()->GetFilledLength(), 0u) << "the bar's picture is cut to its share";
    struct Look {
        int m_iPanel;
        bool m_bSP, m_bLP, m_bSPGround, m_bLPGround, m_bHPStart, m_bHPEnd;
    };
    for (const Look& look : {Look{0, true, false, true, false, true, false},
                             Look{1, false, true, false, true, true, true}}) {
        SCOPED_TRACE(look.m_iPanel);
        PartyWin* pkPanel = Panel(look.m_iPanel);
        EXPECT_EQ(Shown(pkPanel->GetSPBar()), look.m_bSP);
        EXPECT_EQ(Shown(pkPanel->GetLPBar()), look.m_bLP);
        EXPECT_EQ(Shown(pkPanel->GetSPGround()), look.m_bSPGround);
        EXPECT_EQ(Shown(pkPanel->GetLPGround()), look.m_bLPGround);
        EXPECT_EQ(Shown(pkPanel->GetHPStart()), look.m_bHPStart);
        EXPECT_EQ(Shown(pkPanel->GetHPEnd()), look.m_bHPEnd) << "the end piece shows at full HP";
    }
    // HP change: down to 0 hides the start piece; a maximum of 0 shows no end piece.
    RoutePoints("Mira", 0, 0, 0);
    EXPECT_FALSE(Shown(Panel(1)->GetHPStart()));
    EXPECT_FALSE(Shown(Panel(1)->GetHPEnd()));

    // Logged out: grey, with the log-off face after the next frame; the other map's face
    // for a member online but away.
    Route(14, 71, PartyName("Mira"));
    PartyWinSet::Instance().Refresh(); // the game's five-second refresh
    EXPECT_TRUE(Panel(1)->IsNameGrey());
    EXPECT_FALSE(Panel(0)->IsNameGrey());
    Panel(1)->Update(1.0f);
    EXPECT_EQ(Panel(1)->GetShownFace(), 2);
    Panel(0)->Update(1.0f);
    EXPECT_EQ(Panel(0)->GetShownFace(), 0) << "Bob is in sight";

    // Master change: the mark moves to Mira.
    GameTestBytes kMaster = PartyName("Mira");
    kMaster.push_back(0x48), kMaster.push_back(0x05); // 1352: changed
    Route(14, 41, kMaster);
    EXPECT_FALSE(Shown(Panel(0)->GetLeaderMark()));
    EXPECT_TRUE(Shown(Panel(1)->GetLeaderMark()));

    // While an expedition is active, the mark follows its leader instead.
    m_kRaid.SetMaster(MakeCharName("Bob"));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 0, MakeCharName("Bob")));
    PartyWinSet::Instance().Refresh();
    EXPECT_TRUE(Shown(Panel(0)->GetLeaderMark()));
    EXPECT_FALSE(Shown(Panel(1)->GetLeaderMark()));
    m_kRaid.Reset();

    // Leave: Bob goes, Mira moves up to the first panel.
    GameTestBytes kLeft = PartyName("Bob");
    Route(14, 11, kLeft);
    EXPECT_EQ(Name(Panel(0)), "Mira");
    EXPECT_FALSE(Panel(1)->IsShown());
}

TEST_F(PartyWinsTest, OptionsPickTheRowsAndSurviveTheSwitchToTheCompactSet) {
    RouteList({{"Bob", 1, 1}, {"Hero", 1, 6}});
    PartyWin* pkPanel = Panel(0);
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_EQ(pkPanel->GetOptions(), PartyMemberPanel::kAllBits);
    EXPECT_FALSE(Shown(pkPanel->GetBuffExtendBut()));
    EXPECT_FALSE(Shown(pkPanel->GetDebuffExtendBut()));
    // The menu's entries 1015-1018 switch the buff kinds off one by one; with all four off
    // the buff row's extend button offers itself; pressing it switches them on again.
    for (std::int32_t iEntry = 1015; iEntry <= 1018; ++iEntry) {
        PopupMenuChoice kChoice{iEntry, 0, 0};
        pkPanel->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
    }
    EXPECT_EQ(pkPanel->GetOptions(), PartyMemberPanel::kDebuffBit);
    EXPECT_TRUE(Shown(pkPanel->GetBuffExtendBut()));
    EXPECT_FALSE(Shown(pkPanel->GetDebuffExtendBut()));
    pkPanel->OnCommand(PartyMemberPanel::CMD_BUFF_EXTEND, 0);
    EXPECT_EQ(pkPanel->GetOptions(), PartyMemberPanel::kAllBits);
    EXPECT_FALSE(Shown(pkPanel->GetBuffExtendBut()));
    PopupMenuChoice kDebuff{1019, 0, 0};
    pkPanel->OnMessage(PopupMenu::MSG_CHOSEN, &kDebuff, nullptr);
    PopupMenuChoice kOther{1020, 0, 0};
    pkPanel->OnMessage(PopupMenu::MSG_CHOSEN, &kOther, nullptr);
    EXPECT_EQ(pkPanel->GetOptions(), PartyMemberPanel::kBuffBits) << "other entries change nothing";

    // The style key switches sets; each newly shown panel takes the flags it replaces.
    m_kGame.TogglePartyWinStyle();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(PartyWinSet::Instance().IsMiniShown());
    EXPECT_FALSE(m_kMgr.IsOpen(Panel(0)));
    EXPECT_TRUE(m_kMgr.IsOpen(Mini(0)));
    EXPECT_EQ(Mini(0)->GetOptions(), PartyMemberPanel::kBuffBits);
    EXPECT_EQ(Name(Mini(0)), "Bob");
    Mini(0)->SetOptions(0x01);
    m_kGame.TogglePartyWinStyle();
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(PartyWinSet::Instance().IsMiniShown());
    EXPECT_TRUE(m_kMgr.IsOpen(Panel(0)));
    EXPECT_EQ(Panel(0)->GetOptions(), 0x01u);

    // The name menu's entry 1014 marks the shown panel of the name for its option menu.
    m_kRaid.SetMaster(MakeCharName("Bob"));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 0, MakeCharName("Bob")));
    PartyWinSet::Instance().OpenOptionsMenu("Bob");
    EXPECT_TRUE(Panel(0)->IsOptionsMenuPending());
    Panel(0)->Update(1.0f);
    EXPECT_FALSE(Panel(0)->IsOptionsMenuPending());
    ASSERT_NE(Panel(0)->GetOptionMenu(), nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(Panel(0)->GetOptionMenu()));
    m_kRaid.Reset();
}

TEST_F(PartyWinsTest, ALeftClickTargetsTheMember) {
    RouteList({{"Bob", 1, 1}, {"Hero", 1, 6}, {"Ghost", 1, 1}});
    Zone(); // the list asks for the members' details
    PartyWin* pkPanel = Panel(0);
    ASSERT_NE(pkPanel, nullptr);
    std::int32_t aiInside[2] = {pkPanel->GetX() + 5, pkPanel->GetY() + 5};
    std::int32_t aiOutside[2] = {pkPanel->GetX() + pkPanel->GetWidth() + 5, pkPanel->GetY() + 5};
    // Outside the panel, or without a sender, nothing happens.
    pkPanel->OnMessage(RkWin::MSG_LBUTTON_RELEASED, aiOutside, pkPanel);
    pkPanel->OnMessage(RkWin::MSG_LBUTTON_RELEASED, aiInside, nullptr);
    EXPECT_TRUE(Zone().empty());
    pkPanel->OnMessage(RkWin::MSG_LBUTTON_RELEASED, aiInside, pkPanel);
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkBob);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(9, 1, {kBobHandle, 0})});
    // A member out of sight is not targeted.
    std::int32_t aiGhost[2] = {Panel(1)->GetX() + 5, Panel(1)->GetY() + 5};
    Panel(1)->OnMessage(RkWin::MSG_LBUTTON_RELEASED, aiGhost, Panel(1));
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkBob);
}

TEST_F(PartyWinsTest, TheInvitationIsAnsweredOnceByAcceptRefuseOrTimeOut) {
    enum class Answer { Accept, Refuse, TimeOut };
    struct Case {
        Answer m_eAnswer;
        std::uint16_t m_usCommand;
    };
    for (const Case& c : {Case{Answer::Accept, 4}, Case{Answer::Refuse, 5}, Case{Answer::TimeOut, 5}}) {
        SCOPED_TRACE(c.m_usCommand);
        Route(14, 3, PartyName("Talker"));
        auto* pkPrompt = dynamic_cast<PartyJoinProposeWin*>(m_kMgr.FindWindowByName("PartyJoinProposeWin"));
        ASSERT_NE(pkPrompt, nullptr);
        EXPECT_TRUE(m_kMgr.IsOpen(pkPrompt));
        EXPECT_TRUE(m_kParty.IsInvitationPending());
        EXPECT_NE(TextOf(pkPrompt->GetLine(0)), "");
        EXPECT_TRUE(World().empty());
        switch (c.m_eAnswer) {
        case Answer::Accept:
            pkPrompt->OnCommand(PartyJoinProposeWin::CMD_ACCEPT, 0);
            break;
        case Answer::Refuse:
            pkPrompt->OnCommand(PartyJoinProposeWin::CMD_DECLINE, 0);
            break;
        case Answer::TimeOut:
            TickTimers(GetTimerClock() + 14.9f);
            EXPECT_TRUE(World().empty()) << "not before 15 seconds";
            TickTimers(GetTimerClock() + 0.2f);
            break;
        }
        // A second answer (a late click) sends nothing more.
        pkPrompt->OnCommand(PartyJoinProposeWin::CMD_ACCEPT, 0);
        EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(14, c.m_usCommand, PartyName("Talker"))});
        EXPECT_FALSE(m_kParty.IsInvitationPending());
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_kMgr.FindWindowByName("PartyJoinProposeWin"), nullptr) << "destroyed after answering";
    }
}

TEST_F(PartyWinsTest, TheInvitationSentenceTakesOneCentredLineOrTwoLeftAligned) {
    Route(14, 3, PartyName("Talker"));
    auto* pkPrompt = dynamic_cast<PartyJoinProposeWin*>(m_kMgr.FindWindowByName("PartyJoinProposeWin"));
    ASSERT_NE(pkPrompt, nullptr);
    pkPrompt->SetMessage("Join?");
    EXPECT_EQ(TextOf(pkPrompt->GetLine(0)), "Join?");
    EXPECT_EQ(TextOf(pkPrompt->GetLine(1)), "");
    EXPECT_EQ(Align(pkPrompt->GetLine(0)), 1);
    const std::string kLong(120, 'w');
    pkPrompt->SetMessage((kLong + " " + kLong).c_str());
    EXPECT_NE(TextOf(pkPrompt->GetLine(1)), "");
    EXPECT_EQ(Align(pkPrompt->GetLine(0)), 0);
    EXPECT_EQ(Align(pkPrompt->GetLine(1)), 0);
    pkPrompt->SetMessage(nullptr);
    EXPECT_EQ(TextOf(pkPrompt->GetLine(0)), "");
    pkPrompt->Decline();
    m_kMgr.ProcessRequests();
}

TEST_F(PartyWinsTest, TheLootRulesShowTheServersValuesAndOnlyTheMasterAsksForChanges) {
    auto* pkLoot = dynamic_cast<PartyLootSetupWin*>(m_kGame.GetWin(GameWinSlot::PartyLootSetupWin));
    ASSERT_NE(pkLoot, nullptr);
    // 14/95: item grade 1, gain method 2, Mira as loot master.
    GameTestBytes kInfo{1, 2};
    const GameTestBytes kMira = PartyName("Mira");
    kInfo.insert(kInfo.end(), kMira.begin(), kMira.end());
    Route(14, 95, kInfo);
    EXPECT_EQ(pkLoot->GetGainMethod(), 2u);
    EXPECT_EQ(pkLoot->GetItemGrade(), 1u);
    EXPECT_EQ(TextOf(pkLoot->GetGainMethodText()), PartyLootSetupWin::GainMethodText(2));
    EXPECT_EQ(TextOf(pkLoot->GetLootMasterText()), "Mira");
    // A value beyond the four is kept, the text stays.
    pkLoot->SetGainMethod(7);
    EXPECT_EQ(pkLoot->GetGainMethod(), 7u);
    EXPECT_EQ(TextOf(pkLoot->GetGainMethodText()), PartyLootSetupWin::GainMethodText(2));
    pkLoot->SetGainMethod(2);

    // Not the master: the buttons open nothing.
    RouteList({{"Bob", 1, 1}, {"Hero", 1, 6}, {"Mira", 1, 26}});
    for (std::int32_t iCommand : {PartyLootSetupWin::CMD_GAIN_METHOD, PartyLootSetupWin::CMD_LOOT_MASTER}) {
        pkLoot->OnCommand(iCommand, 0);
    }
    EXPECT_FALSE(m_kMgr.IsOpen(pkLoot->GetGainMenu()));
    EXPECT_FALSE(m_kMgr.IsOpen(pkLoot->GetLootMasterMenu()));

    // The master: the loot-master menu lists the master and each member.
    RouteList({{"Hero", 1, 6}, {"Bob", 1, 1}, {"Mira", 1, 26}});
    ASSERT_TRUE(m_kParty.IsMainCharMaster());
    World();
    pkLoot->OnCommand(PartyLootSetupWin::CMD_LOOT_MASTER, 0);
    ASSERT_NE(pkLoot->GetLootMasterMenu(), nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(pkLoot->GetLootMasterMenu()));
    EXPECT_EQ(pkLoot->GetLootMasterMenu()->GetItemCount(), 3u);
    pkLoot->OnCommand(PartyLootSetupWin::CMD_LOOT_MASTER, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkLoot->GetLootMasterMenu())) << "a second press closes it";

    // Each choice keeps the other shown value; the wire gives the gain method first.
    struct Choice {
        std::int32_t m_iEntry;
        std::vector<std::uint8_t> m_kBody;
        std::uint16_t m_usCommand;
    };
    const GameTestBytes kBob = PartyName("Bob");
    const GameTestBytes kHero = PartyName("Hero");
    const Choice choices[] = {
        {1028, {0, 1}, 75},
        {1032, {3, 1}, 75},
        {1041, {2, 3}, 75},
        {1043, kBob, 90},
        {1042, kHero, 90},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.m_iEntry);
        PopupMenuChoice kChoice{choice.m_iEntry, 0, 0};
        pkLoot->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
        EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(14, choice.m_usCommand, choice.m_kBody)});
    }
    EXPECT_EQ(pkLoot->GetGainMethod(), 2u) << "the window waits for the server's answer";
    // The current loot master again: nothing is sent.
    PopupMenuChoice kSame{1044, 0, 0};
    pkLoot->OnMessage(PopupMenu::MSG_CHOSEN, &kSame, nullptr);
    EXPECT_TRUE(World().empty());
}

TEST_F(PartyWinsTest, TheExpeditionInvitePromptSendsATypedNameOnceAndStartsEmpty) {
    auto* pkPrompt = dynamic_cast<ExpeditionMemberAddWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionMemberAddWin));
    ASSERT_NE(pkPrompt, nullptr);
    ASSERT_NE(pkPrompt->GetNameEdit(), nullptr);
    struct Case {
        const char* m_pcTyped;
        std::int32_t m_iCommand; // -1: Enter in the box
        std::vector<Bytes> m_kSent;
    };
    const Case cases[] = {
        {"Mira", ExpeditionMemberAddWin::CMD_OK, {GameTestMessage(44, 12, PartyName("Mira"))}},
        {"Sixteen_Letters_", -1, {GameTestMessage(44, 12, PartyName("Sixteen_Letters_"))}},
        {"", -1, {}},
        {"Bob", ExpeditionMemberAddWin::CMD_CANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcTyped);
        m_kGame.ShowExpeditionMemberAddWin();
        m_kMgr.ProcessRequests();
        EXPECT_TRUE(m_kMgr.IsOpen(pkPrompt));
        EXPECT_STREQ(pkPrompt->GetNameEdit()->GetText(), "") << "every opening starts empty";
        pkPrompt->GetNameEdit()->SetText(c.m_pcTyped);
        if (c.m_iCommand < 0) {
            pkPrompt->OnEditNotify(0, 0);
        } else {
            pkPrompt->OnCommand(c.m_iCommand, 0);
        }
        m_kMgr.ProcessRequests();
        EXPECT_EQ(World(), c.m_kSent);
        EXPECT_FALSE(m_kMgr.IsOpen(pkPrompt));
    }
}

TEST_F(PartyWinsTest, TheExpeditionCellsShowTheMembersAndTheLeaderMovesThem) {
    auto* pkWin = dynamic_cast<ExpeditionWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionWin));
    ASSERT_NE(pkWin, nullptr);
    for (int n = 1; n <= ExpeditionWin::kIcons; ++n) {
        ASSERT_NE(pkWin->GetIcon(n), nullptr) << n;
        EXPECT_EQ(pkWin->GetIcon(n)->GetIconNo(), n);
    }
    // The form button stands in its row beside the others, its tooltip sprite over it.
    ASSERT_NE(pkWin->GetCreateBut(), nullptr);
    EXPECT_EQ(pkWin->GetCreateBut()->GetY(), pkWin->GetLeaveBut()->GetY());
    EXPECT_LT(pkWin->GetCreateBut()->GetX(), pkWin->GetLeaveBut()->GetX());
    // Party 0 (number 3): Hero (the leader), Bob; party 1 (number 8): Mira, offline, level 0.
    m_kRaid.SetMaster(MakeCharName("Hero"));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 0, MakeCharName("Hero")));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 1, MakeCharName("Bob")));
    ASSERT_TRUE(m_kRaid.AddMember(8, 1, 0, MakeCharName("Mira")));
    m_kRaid.GetMemberAt(0, 1)->m_uiLevel = 12;
    m_kRaid.GetMemberAt(0, 1)->m_ucClass = 7;
    m_kRaid.SetMemberOnline(1, 0, MakeCharName("Mira"), 0);
    m_kRaid.SetLootMaster(MakeCharName("Bob"));
    m_kMgr.Open(pkWin);
    m_kMgr.Update(1.0f);
    struct Cell {
        int m_iNumber;
        const char* m_pcName;
        const char* m_pcLevel;
        int m_iClass;
        bool m_bRole;
    };
    for (const Cell& cell : {Cell{1, "Hero", "?", -1, true}, Cell{2, "Bob", "12", 1, false},
                             Cell{6, "Mira", "?", -1, false}, Cell{3, "", "", -1, false}}) {
        SCOPED_TRACE(cell.m_iNumber);
        EntryIconWin* pkIcon = pkWin->GetIcon(cell.m_iNumber);
        EXPECT_EQ(TextOf(pkIcon->GetNameText()), cell.m_pcName);
        EXPECT_EQ(TextOf(pkIcon->GetLevelText()), cell.m_pcLevel);
        for (int i = 0; i < EntryIconWin::kClassSprites; ++i) {
            EXPECT_EQ(Shown(pkIcon->GetClassIcon(i)), i == cell.m_iClass) << i;
        }
        EXPECT_EQ(Shown(pkIcon->GetRoleMark()), cell.m_bRole);
        EXPECT_FALSE(Shown(pkIcon->GetLootMark())) << "the loot mark waits for gain method 2";
    }
    m_kRaid.SetLootRules(0, 2);
    m_kMgr.Update(1.1f);
    EXPECT_TRUE(Shown(pkWin->GetIcon(2)->GetLootMark()));

    // The leader's two clicks: Bob, then the empty third place of party 1 (target name zero).
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 2);
    EXPECT_TRUE(pkWin->IsPicking());
    EXPECT_TRUE(pkWin->GetIcon(2)->IsSelected());
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkBob) << "a click also targets the member";
    Zone();
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 8);
    EXPECT_FALSE(pkWin->IsPicking());
    EXPECT_FALSE(pkWin->GetIcon(2)->IsSelected());
    GameTestBytes kMove(48, 0);
    kMove[0] = 3, kMove[2] = 0, kMove[3] = 1, kMove[4] = 8, kMove[6] = 1, kMove[7] = 2;
    const GameTestBytes kBob = PartyName("Bob");
    std::copy(kBob.begin(), kBob.end(), kMove.begin() + 8);
    EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(44, 39, kMove)});
    // The same cell twice releases the pick without a request; an empty first cell picks
    // nothing; a click outside the window drops a pending pick.
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 6);
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 6);
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 4);
    EXPECT_FALSE(pkWin->IsPicking());
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 6);
    static_cast<IExpeditionView*>(pkWin)->CancelPick(); // the game's click outside
    EXPECT_FALSE(pkWin->IsPicking());
    EXPECT_FALSE(pkWin->GetIcon(6)->IsSelected());
    EXPECT_TRUE(World().empty());

    // Not the leader: a click only targets.
    m_kRaid.SetMaster(MakeCharName("Bob"));
    pkWin->OnCommand(ExpeditionWin::CMD_ICON, 1);
    EXPECT_FALSE(pkWin->IsPicking());
    m_kRaid.Reset();
}

TEST_F(PartyWinsTest, TheExpeditionLootOptionsKeepTheOtherShownValue) {
    auto* pkWin = dynamic_cast<ExpeditionWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionWin));
    ASSERT_NE(pkWin, nullptr);
    // 44/10: item grade 1, gain method 2.
    Route(44, 10, {1, 2});
    EXPECT_EQ(pkWin->GetGainMethod(), 2u);
    EXPECT_EQ(pkWin->GetItemGrade(), 1u);
    EXPECT_EQ(TextOf(pkWin->GetGainMethodText()), PartyLootSetupWin::GainMethodText(2));
    World();
    // Gain method 3 is entry 1032; the wire gives the item grade first.
    for (const auto& [iEntry, kBody] : std::vector<std::pair<std::int32_t, Bytes>>{{1032, {1, 3}}, {1039, {1, 2}}}) {
        PopupMenuChoice kChoice{iEntry, 0, 0};
        pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
        EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(44, 8, kBody)}) << iEntry;
    }
    // Only the leader opens the menus.
    pkWin->OnCommand(ExpeditionWin::CMD_GAIN_MENU, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkWin->GetGainMenu()));
    m_kRaid.SetMaster(MakeCharName("Hero"));
    pkWin->OnCommand(ExpeditionWin::CMD_GAIN_MENU, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkWin->GetGainMenu()));
    m_kRaid.Reset();
}

TEST_F(PartyWinsTest, AnExpeditionPartyWindowShowsItsRowsFromTheModel) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(RaidParty(i), nullptr) << i;
        EXPECT_EQ(RaidParty(i)->GetParty(), i);
    }
    ExpeditionPartyWin* pkWin = RaidParty(0);
    const std::int32_t iFull = pkWin->GetBarWidth();
    ASSERT_GT(iFull, 10);
    // Party 0: Hero at 0 HP, Bob above his maximum, Mira at half and offline.
    m_kRaid.SetMaster(MakeCharName("Hero"));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 0, MakeCharName("Hero")));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 1, MakeCharName("Bob")));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 2, MakeCharName("Mira")));
    const std::int32_t aiHP[][2] = {{0, 100}, {150, 100}, {50, 100}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        m_kRaid.GetMemberAt(0, i)->m_iHP = aiHP[i][0];
        m_kRaid.GetMemberAt(0, i)->m_iMaxHP = aiHP[i][1];
        m_kRaid.GetMemberAt(0, i)->m_ucClass = static_cast<std::uint8_t>(1 + 5 * i);
    }
    m_kRaid.SetMemberOnline(0, 2, MakeCharName("Mira"), 0);
    m_kMgr.Open(pkWin);
    pkWin->Update(1.0f);
    struct Row {
        const char* m_pcName;
        std::int32_t m_iWidth;
        std::int32_t m_iFrame;
    };
    const Row kRows[] = {{"Hero", 1, 0}, {"Bob", iFull, 1}, {"Mira", iFull / 2, 2}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(pkWin->GetNameText(i)), kRows[i].m_pcName);
        EXPECT_TRUE(Shown(pkWin->GetHpBar(i)));
        EXPECT_EQ(pkWin->GetHpBar(i)->GetSprWidth(), kRows[i].m_iWidth);
        EXPECT_EQ(pkWin->GetHpBar(i)->GetFrame(), kRows[i].m_iFrame);
    }
    EXPECT_FALSE(Shown(pkWin->GetHpBar(3))) << "an empty place shows nothing";
    // The panel lies under the title strip and holds the five rows.
    ASSERT_NE(pkWin->GetPanel(), nullptr);
    EXPECT_EQ(pkWin->GetPanel()->GetY(), pkWin->GetHeight());
    EXPECT_GE(pkWin->GetPanel()->GetY() + pkWin->GetPanel()->GetHeight(),
              pkWin->GetHpBar(4)->GetY() + pkWin->GetHpBar(4)->GetHeight());
    EXPECT_EQ(TextOf(pkWin->GetNameText(3)), "");
    // The bar: 1 pixel at 0 HP, never wider than full, truncated between.
    EXPECT_EQ(ExpeditionPartyWin::BarWidth(0, 100, 110), 1);
    EXPECT_EQ(ExpeditionPartyWin::BarWidth(1, 1000, 110), 1);
    EXPECT_EQ(ExpeditionPartyWin::BarWidth(999, 1000, 110), 109);
    EXPECT_EQ(ExpeditionPartyWin::BarWidth(5000, 1000, 110), 110);
    EXPECT_EQ(ExpeditionPartyWin::BarWidth(50, 0, 110), 1) << "no maximum known";

    // Minimising hides the rows; the window still updates.
    pkWin->OnCommand(ExpeditionPartyWin::CMD_MINIMISE, 0);
    pkWin->Update(1.1f);
    EXPECT_FALSE(pkWin->IsExpanded());
    EXPECT_FALSE(Shown(pkWin->GetHpBar(0)));
    pkWin->OnCommand(ExpeditionPartyWin::CMD_MAXIMISE, 0);
    pkWin->Update(1.2f);
    EXPECT_TRUE(Shown(pkWin->GetHpBar(0)));
    m_kRaid.Reset();
}

TEST_F(PartyWinsTest, ARowShowsTheStatesItsFilterAllowsInFilterOrder) {
    ExpeditionPartyWin* pkWin = RaidParty(1);
    ASSERT_NE(pkWin, nullptr);
    m_kRaid.SetMaster(MakeCharName("Hero"));
    ASSERT_TRUE(m_kRaid.AddMember(5, 1, 0, MakeCharName("Bob")));
    // Bob (in sight): the poison (kind 1, 30 s), the blessing (kind 0, 150 s), the stun
    // (kind 4, lasting) and a hidden state.
    ASSERT_TRUE(m_pkBob->AddAbState(1, 30.5f, true));
    ASSERT_TRUE(m_pkBob->AddAbState(2, 150.0f, true));
    ASSERT_TRUE(m_pkBob->AddAbState(4, 700000.0f, true));
    ASSERT_TRUE(m_pkBob->AddAbState(3, 10.0f, true));
    m_kMgr.Open(pkWin);
    auto Shows = [pkWin](int iColumn) { return Shown(pkWin->GetStateIcon(0, iColumn)); };
    auto Tip = [pkWin](int iColumn) {
        const char* pcTip = pkWin->GetStateIcon(0, iColumn)->GetTooltipText();
        return std::string(pcTip ? pcTip : "");
    };
    pkWin->Update(1.0f);
    EXPECT_FALSE(Shows(0)) << "no filter bit: no state";
    // Only the kind-4 bit: the stun in the first column, without the gap.
    pkWin->SetRowFilter(0, 0x10);
    pkWin->Update(1.1f);
    EXPECT_TRUE(Shows(0));
    EXPECT_FALSE(Shows(1));
    EXPECT_EQ(pkWin->GetStateIcon(0, 0)->GetAbstateId(), 4);
    EXPECT_EQ(Tip(0), "Stun") << "a lasting state shows its name alone";
    const std::int32_t iFirstX = pkWin->GetStateIcon(0, 0)->GetX();
    // Kinds 1, 0 and 4: poison, blessing, then the stun 16 pixels further.
    pkWin->SetRowFilter(0, 0x19);
    pkWin->Update(1.2f);
    EXPECT_EQ(pkWin->GetStateIcon(0, 0)->GetAbstateId(), 1);
    EXPECT_EQ(pkWin->GetStateIcon(0, 1)->GetAbstateId(), 2);
    EXPECT_EQ(pkWin->GetStateIcon(0, 2)->GetAbstateId(), 4);
    EXPECT_FALSE(Shows(3)) << "the hidden state takes no column";
    EXPECT_EQ(pkWin->GetStateIcon(0, 1)->GetX() - pkWin->GetStateIcon(0, 0)->GetX(), ExpeditionPartyWin::kColumnWidth);
    EXPECT_EQ(pkWin->GetStateIcon(0, 2)->GetX() - pkWin->GetStateIcon(0, 1)->GetX(),
              ExpeditionPartyWin::kColumnWidth + ExpeditionPartyWin::kKindGap);
    EXPECT_EQ(pkWin->GetStateIcon(0, 0)->GetX(), iFirstX);
    EXPECT_EQ(Tip(0), ExpeditionPartyWin::StateTooltip("Poison", 30.5f));
    EXPECT_NE(Tip(0).find("30"), std::string::npos) << Tip(0);
    EXPECT_NE(Tip(1).find("2"), std::string::npos) << "150 s shows 2 minutes: " << Tip(1);
    EXPECT_EQ(ExpeditionPartyWin::StateTooltip("Stun", 600001.0f), "Stun");
    EXPECT_NE(ExpeditionPartyWin::StateTooltip("Stun", 600000.9f), "Stun") << "whole seconds count";

    // The filter menu: the name menu marks the row; the next update opens its menu; an
    // entry switches its bit.
    pkWin->OpenRaidFilterMenu(0);
    pkWin->Update(1.3f);
    ASSERT_NE(pkWin->GetFilterMenu(0), nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(pkWin->GetFilterMenu(0)));
    PopupMenuChoice kOff{1015, 0, 0};
    pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kOff, nullptr);
    EXPECT_EQ(pkWin->GetRowFilter(0), 0x18u);
    PopupMenuChoice kOn{1016, 1, 0};
    pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kOn, nullptr);
    EXPECT_EQ(pkWin->GetRowFilter(0), 0x1Au);

    // A move exchanges two rows' filters (44/41); a join clears its row (44/18).
    RaidParty(0)->SetRowFilter(0, 0x05);
    static_cast<IExpeditionPartyView*>(RaidParty(0))->SwapRaidSlot(0, 0, pkWin);
    EXPECT_EQ(RaidParty(0)->GetRowFilter(0), 0x1Au);
    EXPECT_EQ(pkWin->GetRowFilter(0), 0x05u);
    static_cast<IExpeditionPartyView*>(pkWin)->SetRaidSlot(0, 0);
    EXPECT_EQ(pkWin->GetRowFilter(0), 0u);
    m_kRaid.Reset();
}

TEST_F(PartyWinsTest, TheLootOptionRowsAndTheLootMasterList) {
    auto* pkRaidWin = dynamic_cast<ExpeditionWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionWin));
    auto* pkOptions = dynamic_cast<ExpeditionLootOptionWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionLootOptionWin));
    auto* pkSelect = dynamic_cast<ExpeditionLootSelectWin*>(m_kGame.GetWin(GameWinSlot::ExpeditionLootSelectWin));
    ASSERT_NE(pkRaidWin, nullptr);
    ASSERT_NE(pkOptions, nullptr);
    ASSERT_NE(pkSelect, nullptr);
    // Command 2 of the expedition window opens the options.
    pkRaidWin->OnCommand(ExpeditionWin::CMD_LOOT_OPTIONS, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(pkOptions));
    // 44/10 {grade 1, method 2} captions row 1; 44/61 names the loot master.
    Route(44, 10, {1, 2});
    EXPECT_EQ(pkOptions->GetRowGainMethod(1), 2u);
    EXPECT_EQ(TextOf(pkOptions->GetRowCaption(1)), PartyLootSetupWin::GainMethodText(2));
    EXPECT_EQ(pkOptions->GetRowGainMethod(0), 0u);
    GameTestBytes kMaster = PartyName("Hero");
    const GameTestBytes kBob = PartyName("Bob");
    kMaster.insert(kMaster.end(), kBob.begin(), kBob.end());
    Route(44, 61, kMaster);
    EXPECT_EQ(TextOf(pkOptions->GetRootName()), "Bob");
    // A non-leader's row click opens nothing; the loot-master button tells why.
    World();
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_FIRST_ROW + 2, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkOptions->GetMenu()));
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_LOOT_MASTER, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkSelect));
    // The leader: row 3 opens the menu; a method goes out as {row, method}; the fifth row
    // opens the menu as well.
    m_kRaid.SetMaster(MakeCharName("Hero"));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 0, MakeCharName("Hero")));
    ASSERT_TRUE(m_kRaid.AddMember(3, 0, 1, MakeCharName("Bob")));
    ASSERT_TRUE(m_kRaid.AddMember(7, 2, 0, MakeCharName("Mira")));
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_FIRST_ROW + 2, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkOptions->GetMenu()));
    EXPECT_EQ(pkOptions->GetMenuRow(), 2);
    PopupMenuChoice kMethod{1032, 0, 0};
    pkOptions->OnMessage(PopupMenu::MSG_CHOSEN, &kMethod, nullptr);
    EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(44, 8, {2, 3})});
    m_kMgr.ClosePopups(nullptr);
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_FIRST_ROW + 4, 0);
    EXPECT_EQ(pkOptions->GetMenuRow(), 4);
    m_kMgr.ClosePopups(nullptr);

    // The list: every member, parties in order; the loot master in yellow. A clicked row
    // survives the frame's rebuild until its command comes.
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_LOOT_MASTER, 0);
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(m_kMgr.IsOpen(pkSelect));
    EXPECT_EQ(pkSelect->GetY(), pkOptions->GetY() + ExpeditionLootOptionWin::kSelectBelow);
    pkSelect->Update(2.0f);
    SlideListWin* pkList = pkSelect->GetList();
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetRowCount(), 3);
    EXPECT_STREQ(pkList->GetCellText(0, 0), "Hero");
    EXPECT_STREQ(pkList->GetCellText(2, 0), "Mira");
    std::int32_t r = 0, g = 0, b = 0;
    pkList->GetRow(1)->GetCellColor(0, r, g, b);
    EXPECT_EQ((std::vector<std::int32_t>{r, g, b}), (std::vector<std::int32_t>{255, 255, 0}));
    pkSelect->OnCommand(ExpeditionLootSelectWin::CMD_ROW, 0);
    EXPECT_TRUE(World().empty()) << "no row selected";
    pkList->SelectRow(2);
    pkSelect->Update(2.1f);
    EXPECT_EQ(pkList->GetSelectedRow(), 2) << "the rebuild keeps the clicked name";
    pkSelect->OnCommand(ExpeditionLootSelectWin::CMD_ROW, 0);
    EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(44, 58, PartyName("Mira"))});
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkSelect));
    // The current loot master: the text, nothing sent.
    m_kMgr.Open(pkSelect);
    pkSelect->Update(2.2f);
    pkList->SelectRow(1);
    pkSelect->OnCommand(ExpeditionLootSelectWin::CMD_ROW, 0);
    EXPECT_TRUE(World().empty());
    // Closing the options closes the list too.
    m_kMgr.Open(pkSelect);
    pkOptions->OnCommand(ExpeditionLootOptionWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkSelect));
    EXPECT_FALSE(m_kMgr.IsOpen(pkOptions));
    m_kRaid.Reset();
}

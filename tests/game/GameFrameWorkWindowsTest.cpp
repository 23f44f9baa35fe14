// The game screen's window set against a recording factory: the classes in their order
// with their arguments, the loading points between them, which windows open, hide and
// where they stand, the HUD and walk-away lists, the shared tooltips kept across entries,
// and the team score board whose failure fails the set and leaves nothing behind.

#include "actors/MainChar.h"
#include "game/GameFrameWork.h"

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "engine/core/NiSystem.h"
#include "game/GameServices.h"
#include "game/ZarunLogDisplay.h"
#include "app/WindowPositions.h"
#include "login/CharOptionStore.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/GameWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One record for each window the factory hands out, written at the moment of the request. A class
// listed in m_kFailing leaves no record, because the factory returns before it writes one, so the
// records hold only windows that exist. Their order is the order of creation, and several checks
// below index into it or search it from the front.
struct MadeWin {
    GameWinClass m_eClass;
    RkWin* m_pkWin;
    bool m_bOwned;
    // Value and index are copied straight from the request. For the shortcut bars the pair tells
    // the ten windows of one class apart: (0, -1) is the first one made and (1, 3) the last.
    std::int32_t m_iValue;
    std::int32_t m_iIndex;
    std::string m_kName;
    // The loading percentage is read from the framework while the window is being made. A later
    // read would give only the final figure and could not show between which two windows a step
    // fell.
    std::int32_t m_iPercent;
};

// This list stands outside the fixture because RecordBox is a plain function with no fixture
// pointer to write through. It therefore outlives a single test, and SetUp has to clear it.
std::vector<std::string> g_kBoxes;

// Stands in for the message box, so that an error report neither shows a dialogue nor stops the
// run. It keeps the first string and ignores the second string and the flags. The text must not be
// null, since a std::string is built from it. The return value is a constant 0.
int RecordBox(const char* text, const char*, unsigned int) {
    g_kBoxes.emplace_back(text);
    return 0;
}

class GameWindowSetTest : public ::testing::Test {
protected:
    // Puts the process-wide state that the window set depends on into a known condition: screen
    // size, stored options, saved places, services and the message box hook. This has to happen
    // before CreateWindows, because the positions checked later are worked out from the size set
    // here.
    void SetUp() override {
        ASSERT_TRUE(m_kMgr.Init());
        // The size is static and the layout tests change it in their loops, so it is set anew here
        // for each test. The expected places are computed from 1024 x 768.
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        // Saved window places left by an earlier test would move the centred windows.
        CharOptionStore::Instance().Reset();
        ClearWindowPositions();
        GameServices& services = GetGameServices();
        // The factory captures the fixture and looks at m_kFailing on each call. A test can
        // therefore name failing classes after SetUp, as long as it does so before CreateWindows.
        // Because of the captured pointer, the factory must not outlive the fixture, and TearDown
        // replaces the services for that reason.
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            if (m_kFailing.count(request.m_eClass)) {
                return nullptr;
            }
            RkWin* window = RecordingGameWin::New(GameWinClassName(request.m_eClass),
                                                  [this](const RecordedViewCall& call) { return OnViewCall(call); });
            // The owner is kept as a yes or no against m_kGame, which is all the owner check
            // needs. A null name is stored as an empty string, because a std::string cannot be
            // built from a null pointer.
            m_kMade.push_back({request.m_eClass, window, request.m_pkOwner == &m_kGame,
                               request.m_iValue, request.m_iIndex,
                               request.m_pcName ? request.m_pcName : "",
                               m_kGame.GetLoadingPercent()});
            return window;
        };
        // With this answer, a factory that returns null counts as an error and brings up a message
        // box. When the answer is false, the same null passes without one. The test with the
        // failing mini-house windows goes through both cases.
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        m_pOldBox = NiMessageBoxHook;
        NiMessageBoxHook = &RecordBox;
        g_kBoxes.clear();
    }
    // The order matters. The windows go first, while the manager is still running and their call
    // handler can still reach the fixture. Then the services are replaced, which drops the lambda
    // holding the fixture pointer. The manager is shut down last.
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        GetGameServices() = GameServices();
        NiMessageBoxHook = m_pOldBox;
        m_kMgr.Shutdown();
    }

    // The windows' calls are kept; the chat window's texts too, and its input is open while
    // the test says so.
    std::int64_t OnViewCall(const RecordedViewCall& call) {
        // The whole call is stored before the answer is chosen, so that calls with a special
        // answer are recorded like the others. The answers come from fixture members read at the
        // time of the call, which lets a test change them between two steps. A call not named here
        // gets 0.
        m_kViewCalls.push_back(call);
        if (call.m_kCall == "OpenInput" || call.m_kCall == "AddChatLine" || call.m_kCall == "AddSystemText") {
            m_kTexts.push_back(call.m_kText);
        }
        if (call.m_kCall == "IsBusy") {
            return std::int64_t{m_bCardBusy};
        }
        if (call.m_kCall == "GetBoardSize") {
            return m_iBoardSize;
        }
        return call.m_kCall == "IsInputShown" ? std::int64_t{m_bInputActive} : 0;
    }
    std::vector<GameWinClass> Classes() const {
        std::vector<GameWinClass> classes;
        for (const MadeWin& made : m_kMade) {
            classes.push_back(made.m_eClass);
        }
        return classes;
    }
    // Searches from the front, so a class made several times gives its earliest record. An unknown
    // class gives a zeroed record instead of a failure, and its percentage of 0 could pass for a
    // real one. The reference points into m_kMade and may dangle once another window is made.
    const MadeWin& First(GameWinClass eClass) const {
        for (const MadeWin& made : m_kMade) {
            if (made.m_eClass == eClass) {
                return made;
            }
        }
        static const MadeWin none{};
        return none;
    }
    // Turns a window list into member names in list order, keeping repeats and null entries, so
    // that one comparison covers content, order and doubles. GetNext returns the entry and also
    // moves the position on, so it may be called only once in each round.
    std::vector<std::string> SlotNames(const RkTList<RkWin*>& list) const {
        std::vector<std::string> names;
        for (auto pos = list.GetHeadPos(); pos;) {
            names.push_back(NameOf(list.GetNext(pos)));
        }
        return names;
    }
    // The member (with its index) that holds the window.
    std::string NameOf(const RkWin* window) const {
        // Goes through the slots in enum order and stops at the first match, so a window held by
        // two slots gets the name of the earlier one. The index is added only for slots with more
        // than one place: "ShortCutWin0", but "StatusWin". A window that no slot holds gives "?".
        for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
            const auto slot = static_cast<GameWinSlot>(i);
            for (std::size_t n = 0; n < GameWinSlotSize(slot); ++n) {
                // The null test comes first because an empty slot also returns null. Without it, a
                // null window would be given the name of the first empty slot instead of "null".
                if (window && m_kGame.GetWin(slot, n) == window) {
                    const std::string name = GameWinSlotName(slot);
                    return GameWinSlotSize(slot) > 1 ? name + std::to_string(n) : name;
                }
            }
        }
        return window ? "?" : "null";
    }

    RkWinMgr m_kMgr;
    GameFrameWork m_kGame;
    // Grows through the whole test and is not emptied when the windows are destroyed. A test that
    // builds the set twice has to remember where the second batch begins.
    std::vector<MadeWin> m_kMade;
    // Also receives the calls made during CreateWindows. A test that counts the calls of a later
    // action clears it first.
    std::vector<RecordedViewCall> m_kViewCalls;
    std::set<GameWinClass> m_kFailing;
    NiMessageBoxFunction m_pOldBox = nullptr;
    // Both sides of the chat board in one number, with the width in the upper 32 bits and the
    // height in the lower 32. The default of 0 therefore means a board of 0 x 0.
    std::int64_t m_iBoardSize = 0;
    bool m_bInputActive = false;
    bool m_bCardBusy = false;
    std::vector<std::string> m_kTexts;
};

// Writes out runs of equal classes as a flat list, so {ShortCutWin, 10} becomes ten entries. A
// class may appear in several runs, as AnnounceWin does, because the position of each run counts.
// A count must not be negative, since the cast to std::size_t would turn it into a huge number.
std::vector<GameWinClass> Repeat(std::initializer_list<std::pair<GameWinClass, int>> runs) {
    std::vector<GameWinClass> classes;
    for (const auto& [eClass, count] : runs) {
        classes.insert(classes.end(), static_cast<std::size_t>(count), eClass);
    }
    return classes;
}

TEST_F(GameWindowSetTest, ClassesComeInTheirOrderWithTheirArgumentsAndLoadingPoints) {
    ASSERT_TRUE(m_kGame.CreateWindows());
    using C = GameWinClass;
    // The order of the rows is part of the check. A window added to, moved in or removed from
    // CreateWindows needs the same change here, at the same place. Rows with a count above 1 stand
    // for windows of one class made directly after each other.
    const std::vector<GameWinClass> expected = Repeat({{C::MainCharHPBarWin, 2},
                                                       {C::ToolTipWin, 1},
                                                       {C::ItemInfoWin, 1},
                                                       {C::SkillInfoWin, 1},
                                                       {C::SoulStoneInfoWin, 1},
                                                       {C::PkRealTiemRankWin, 1},
                                                       {C::StatusWin, 1},
                                                       {C::ItemUpgradeWin, 1},
                                                       {C::MoverUpgradeWin, 1},
                                                       {C::ItemMixWin, 1},
                                                       {C::TargetWin, 1},
                                                       {C::MiniMapWin, 1},
                                                       {C::ShortCutWin, 10},
                                                       {C::MainMenuWin, 1},
                                                       {C::ChatDisplayWin2, 1},
                                                       {C::SysMsgDisplayWin, 1},
                                                       {C::CharInfoWin, 1},
                                                       {C::InventoryWin, 1},
                                                       {C::EnchantGemWin, 3},
                                                       {C::EnchantGemDeleteWin, 3},
                                                       {C::EnchantGemToolTipWin, 1},
                                                       {C::WeaponTitleWin, 1},
                                                       {C::WeaponTitleDeleteWin, 1},
                                                       {C::StatusBuffWin, 3},
                                                       {C::MiniHouseInventoryWin, 1},
                                                       {C::SkillWin, 1},
                                                       {C::SystemWin, 1},
                                                       {C::MiniHouseMenuWin, 1},
                                                       {C::PrivateStoreWin, 1},
                                                       {C::DivideWin, 1},
                                                       {C::InputTextWin, 1},
                                                       {C::MoneyWin, 1},
                                                       {C::HolyRewardMoneyWin, 1},
                                                       {C::MHDiceRewardMoneyWin, 2},
                                                       {C::MiniHouseDiceGameWin, 1},
                                                       {C::mhMinimizeDiceGameWin, 1},
                                                       {C::mhDiceHelpWin, 1},
                                                       {C::mhDiceRankWin, 1},
                                                       {C::mhDiceRateSheetWin, 1},
                                                       {C::NpcDialogWin, 1},
                                                       {C::GambleMiniWin, 1},
                                                       {C::GambleWin, 1},
                                                       {C::CoinExchangeWin, 1},
                                                       {C::GambleHouseCardWin, 1},
                                                       {C::GambleDiceGameWin, 1},
                                                       {C::SlotMachineWin, 1},
                                                       {C::GBSlotHelpWin, 1},
                                                       {C::GBSlotRankWin, 1},
                                                       {C::MiniSlotMachineWin, 1},
                                                       {C::SpeechBubbleWin, 1},
                                                       {C::KQuestTimeWin, 1},
                                                       {C::IDTimeWin, 1},
                                                       {C::PartyWin, 4},
                                                       {C::MiniPartyWin, 4},
                                                       {C::ActionWin, 1},
                                                       {C::KingdomQuestWin, 1},
                                                       {C::CQuestWin2, 1},
                                                       {C::FriendWin, 1},
                                                       {C::GuildWin, 1},
                                                       {C::CPartyMatchWin, 1},
                                                       {C::WeddingInfoWin, 1},
                                                       {C::HolyPromiseWin, 1},
                                                       {C::HolyPromiseAddWin, 1},
                                                       {C::GuildAcademyWin, 1},
                                                       {C::ChatBlockListWin, 1},
                                                       {C::FriendAddWin, 1},
                                                       {C::OptionBaseWin, 1},
                                                       {C::OptionGraphicWin, 1},
                                                       {C::OptionSystemWin, 1},
                                                       {C::OptionSoundWin, 1},
                                                       {C::CalculatorWin, 1},
                                                       {C::ItemShopWin, 1},
                                                       {C::UserTradeWin, 1},
                                                       {C::NPCSkillWin, 1},
                                                       {C::NPCSoulWin, 1},
                                                       {C::FriendCallWin, 1},
                                                       {C::ChargedItemListWin, 1},
                                                       {C::NPCItemWin, 1},
                                                       {C::ServerMenuWin, 1},
                                                       {C::ReviveMenuWin, 1},
                                                       {C::RebirthMenuWin, 1},
                                                       {C::NpcDialogWin, 1},
                                                       {C::StorageWin, 1},
                                                       {C::RewardWin, 1},
                                                       {C::RidePetWin, 1},
                                                       {C::GuildWarStateWin, 1},
                                                       {C::ItemMallMenuWin, 1},
                                                       {C::PopupMenuWin, 1},
                                                       {C::DesktopWin, 1},
                                                       {C::CastingProgressWin, 1},
                                                       {C::AnnounceWin, 1},
                                                       {C::GuildWarInformWin, 1},
                                                       {C::AnnounceWin, 1},
                                                       {C::WaitingForLogoutWin, 1},
                                                       {C::HelpWin, 1},
                                                       {C::PkKqRankingWin, 1},
                                                       {C::ShopWin, 1},
                                                       {C::KeyRemappingWin, 1},
                                                       {C::QuestNewsWin, 1},
                                                       {C::QuestFinishWin, 1},
                                                       {C::RoarWin, 1},
                                                       {C::WingStoneWin, 1},
                                                       {C::WingStoneMapWin, 1},
                                                       {C::GTInformWin, 1},
                                                       {C::PlayGuideMinWin, 1},
                                                       {C::PlayGuideWin, 1},
                                                       {C::BasicInfoTipWin, 1},
                                                       {C::ExpeditionPartyWin, 4},
                                                       {C::ExpeditionWin, 1},
                                                       {C::ExpeditionMemberAddWin, 1},
                                                       {C::ExpeditionLootOptionWin, 1},
                                                       {C::ExpeditionLootSelectWin, 1},
                                                       {C::GTInformWin, 1},
                                                       {C::MysteryVaultWin, 1},
                                                       {C::MapLinkGateWin, 1},
                                                       {C::AnnounceWin, 1},
                                                       {C::mhInputPassWordWin, 1},
                                                       {C::mhRepairObjWin, 1},
                                                       {C::mhEmotionWin, 1},
                                                       {C::mhMinimizeWin, 1},
                                                       {C::mhInfoWin, 1},
                                                       {C::mhPortalListWin, 1},
                                                       {C::mhGuestBookWin, 1},
                                                       {C::mhEditRoomWin, 1},
                                                       {C::mhSettingWin, 1},
                                                       {C::mhJoinWin, 1},
                                                       {C::mhMouseControlWin, 1},
                                                       {C::MakeKarisWin, 1},
                                                       {C::ItemRepairWin, 1},
                                                       {C::MoveModeWin, 1},
                                                       {C::PrisonTimeWin, 1},
                                                       {C::ReportWin, 1},
                                                       {C::TargetOfTheTargetWin, 1},
                                                       {C::GTInformWin, 1},
                                                       {C::RollingDiceMsgWin, 1},
                                                       {C::RollingDiceWin, 1},
                                                       {C::PartyLootSetupWin, 1},
                                                       {C::GateChannelWin, 1},
                                                       {C::QuestStartItemWin, 1},
                                                       {C::ServerTimeWin, 1},
                                                       {C::AttendIconWin, 1},
                                                       {C::AnnounceWin, 1},
                                                       {C::CollectWin, 2},
                                                       {C::CollectCardWin, 4},
                                                       {C::MonsterCardInventoryWin, 1},
                                                       {C::AttendRewardWin, 1},
                                                       {C::AttendCheckWin, 1},
                                                       {C::FeedMoverWin, 1},
                                                       {C::PetNameEditWin, 1},
                                                       {C::EventRankWin, 1},
                                                       {C::EventTimeWin, 1},
                                                       {C::VoteWin, 1},
                                                       {C::IndunLevelSelectWin, 1},
                                                       {C::IndunLevelMsgWin, 1},
                                                       {C::KQScoreWin, 1},
                                                       {C::KDTeamScoreWin, 1},
                                                       {C::MarketSearchWin, 1},
                                                       {C::PuzzleTimeWin, 1},
                                                       {C::RandomOptionWin, 1},
                                                       {C::ChatColorSpinWin, 1},
                                                       {C::TermExtendWin, 1},
                                                       {C::MinimonAutoItemUseWin, 1},
                                                       {C::ClassChangeWin, 1},
                                                       {C::GuildEmblemWin, 1},
                                                       {C::GMCommandWin, 1},
                                                       {C::GMPrisonWin, 1},
                                                       {C::NpcQuestWin, 1},
                                                       {C::EventFriendCountWin, 1}});
    // Compares the complete sequence, so a missing, extra or swapped window fails here. The later
    // checks by index and by First rely on this order.
    EXPECT_EQ(Classes(), expected);

    // The loading frame moves on at 10, 30, 40 and 50 % between the rows.
    const std::pair<GameWinClass, std::int32_t> points[] = {
        {C::ShortCutWin, 0},     {C::MainMenuWin, 10},
        {C::StatusBuffWin, 10},  {C::MiniHouseInventoryWin, 30},
        {C::OptionSoundWin, 30}, {C::CalculatorWin, 40},
        {C::AnnounceWin, 40},    {C::WaitingForLogoutWin, 50},
        {C::GuildEmblemWin, 50}};
    // The rows work in pairs around a step: ShortCutWin still at 0 and MainMenuWin at 10 place the
    // first step between those two. First sees only the earliest window of a class, so the 40 for
    // AnnounceWin belongs to the one made before WaitingForLogoutWin and says nothing about the
    // later ones.
    for (const auto& [eClass, percent] : points) {
        EXPECT_EQ(First(eClass).m_iPercent, percent) << GameWinClassName(eClass);
    }

    // Arguments: the bars' kinds and indexes and names, the dialogue windows, the owners.
    std::vector<std::pair<std::int32_t, std::int32_t>> bars;
    // Picks the ten bars out of the records in creation order. The value alternates between 0 and
    // 1. The index is -1 for the first two windows and then runs from 0 to 3, once for each value,
    // which gives 2 + 4 x 2 = 10 pairs.
    for (const MadeWin& made : m_kMade) {
        if (made.m_eClass == C::ShortCutWin) {
            bars.emplace_back(made.m_iValue, made.m_iIndex);
        }
    }
    EXPECT_EQ(
        bars,
        (std::vector<std::pair<std::int32_t, std::int32_t>>{
            {0, -1}, {1, -1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}));
    EXPECT_STREQ(m_kGame.GetWin(GameWinSlot::ShortCutSubWinV, 2)->GetName(), "ShortCutSubWinV2");
    EXPECT_STREQ(m_kGame.GetWin(GameWinSlot::WelcomeMsgWin)->GetName(), "WelcomeMsgWin");
    // NpcDialogWin is made twice. First returns the earlier one, which is the dice game's
    // dialogue, so the name and the value checked here belong to that window and not to the
    // general NPC dialogue.
    EXPECT_EQ(First(C::NpcDialogWin).m_kName, "DiceGameNpcDlgWin");
    EXPECT_EQ(First(C::NpcDialogWin).m_iValue, 0);
    // Index 1 is the second of the two HP bars that open the creation order. Putting another
    // window ahead of them would make this look at the wrong record.
    EXPECT_EQ(m_kMade[1].m_iValue, 0) << "the target's HP bar is not the own character's";
    for (const MadeWin& made : m_kMade) {
        // Lists the windows made without the framework as owner; any class not named here must
        // have it. For NpcDialogWin the class alone does not decide, since one of its two windows
        // has an owner and the other has none, so the name is compared as well.
        const bool ownerless =
            made.m_eClass == C::MainCharHPBarWin || made.m_eClass == C::ToolTipWin ||
            made.m_eClass == C::ItemInfoWin || made.m_eClass == C::SkillInfoWin ||
            made.m_eClass == C::SoulStoneInfoWin || made.m_eClass == C::MiniHouseDiceGameWin ||
            made.m_eClass == C::mhMinimizeDiceGameWin || made.m_eClass == C::mhDiceHelpWin ||
            made.m_eClass == C::mhDiceRankWin || made.m_eClass == C::mhDiceRateSheetWin ||
            (made.m_eClass == C::NpcDialogWin && made.m_kName == "DiceGameNpcDlgWin");
        EXPECT_EQ(made.m_bOwned, !ownerless) << GameWinClassName(made.m_eClass);
    }
    // The chat tabs listen to the option masks without bit 0x80; the system window with it.
    const GameOptionRecord& options = GetGameOptions();
    std::vector<std::pair<std::int64_t, std::int64_t>> masks; // (mask, tab; 5 the system window)
    for (const RecordedViewCall& call : m_kViewCalls) {
        if (call.m_kCall == "SetTabFilter") {
            masks.emplace_back(call.Value(0), call.Value(1));
        } else if (call.m_kCall == "SetChannelMask") {
            // This call carries no tab number, so 5 is put in its place. It is also the index of
            // the system window's mask in m_auiChatFilterMasks, behind the five tabs 0 to 4.
            masks.emplace_back(call.Value(0), 5);
        }
    }
    // Stops the test if the count is wrong, because the checks below index up to masks[5] and
    // would read past the end of a shorter list.
    ASSERT_EQ(masks.size(), 6u);
    for (std::int64_t tab = 0; tab < 5; ++tab) {
        // The tab must get its option mask with bit 0x80 cleared and the other bits unchanged: a
        // stored 0xFF is expected as 0x7F. The tabs must also be set in the order 0 to 4, since
        // the position in the list is compared with the tab number.
        EXPECT_EQ(masks[static_cast<std::size_t>(tab)],
                  std::make_pair(std::int64_t{options.m_auiChatFilterMasks[tab] & ~0x80u}, tab));
    }
    // The opposite of the tabs: the bit is added whether or not the option has it, so a stored
    // 0x01 is expected as 0x81. This call must come after the five tab calls.
    EXPECT_EQ(masks[5], std::make_pair(std::int64_t{options.m_auiChatFilterMasks[5] | 0x80u}, std::int64_t{5}));
    for (std::int32_t seen : m_kGame.GetPlayGuideSeen()) {
        EXPECT_EQ(seen, -1);
    }
    EXPECT_FALSE(m_kGame.IsPlayGuideListReceived());
    EXPECT_TRUE(g_kBoxes.empty());
}

TEST_F(GameWindowSetTest, TheScreenStartsWithItsFewWindowsOpenPlacedAndListed) {
    ASSERT_TRUE(m_kGame.CreateWindows());
    std::map<std::string, bool> open; // member -> shown
    for (RkWin* window : m_kMgr.GetOpenWindows()) {
        const std::string name = NameOf(window);
        // An open window without a slot is left out of the map. The shared tooltips are such
        // windows and are checked on their own further down.
        if (name != "?") {
            open[name] = window->IsShown();
        }
    }
    // A name in this map means the manager has the window open, and the value tells whether it can
    // be seen. The entries with false are open but hidden, which is a different state from a
    // closed window, and closed windows do not appear at all.
    const std::map<std::string, bool> expected = {
        {"MainCharHPBarWin", true},   {"TargetHPBarWin", true},
        {"PkRealTiemRankWin", false}, {"StatusWin", true},
        {"MiniMapWin", true},         {"ShortCutWin0", true},
        {"MainMenuWin", true},        {"ChatDisplayWin2", true},
        {"SysMsgDisplayWin", true},   {"EnchantGemToolTipWin", false},
        {"StatusBuffWin0", true},     {"StatusBuffWin1", true},
        {"StatusBuffWin2", true},     {"DesktopWin", true},
        {"CastingProgressWin", true}, {"AnnounceWin", true},
        {"GuildWarInformWin", true},  {"AnnounceWin2", true},
        {"QuestFinishWin", true},     {"GTInformWin", true},
        {"GTInformWin2", true},       {"WelcomeMsgWin", true},
        {"AttendIconWin", false},     {"TargetWin", false}};
    EXPECT_EQ(open, expected);
    // The four shared tooltips: open, hidden and disabled.
    for (std::size_t i = 0; i < GameFrameWork::kSharedTipCount; ++i) {
        RkWin* tip = GameFrameWork::GetSharedTipWin(i);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(m_kMgr.IsOpen(tip));
        EXPECT_FALSE(tip->IsShown());
        EXPECT_FALSE(tip->IsEnabled());
    }
    EXPECT_EQ(m_kMgr.GetOpenWindows().front(), m_kGame.GetWin(GameWinSlot::DesktopWin))
        << "the desktop stands behind all others";

    // Centred windows (100 x 40): the centre at the fractions of the screen less one.
    struct Placed {
        GameWinSlot m_eSlot;
        float m_fx, m_fy;
    };
    for (const Placed& placed : {Placed{GameWinSlot::GTInformWin, 0.5f, 0.6f},
                                 Placed{GameWinSlot::GTInformWin2, 0.5f, 0.5f},
                                 Placed{GameWinSlot::AnnounceWin2, 0.5f, 0.13f},
                                 Placed{GameWinSlot::WelcomeMsgWin, 0.5f, 0.3f},
                                 Placed{GameWinSlot::TargetOfTheTargetWin, 0.57f, 0.2f},
                                 Placed{GameWinSlot::MHAnnounceWin, 0.5f, 0.8f}}) {
        RkWin* window = m_kGame.GetWin(placed.m_eSlot);
        ASSERT_NE(window, nullptr);
        // Half the width of 100 is added to the left edge to get the centre. For 0.5 the target is
        // 0.5 x 1023 = 511.5, so the left edge should be near 461.5. Positions are whole numbers,
        // hence the tolerance of 2 pixels.
        EXPECT_NEAR(window->GetX() + 50, placed.m_fx * 1023, 2.0)
            << GameWinSlotName(placed.m_eSlot);
        // The same for the height, with half of 40 added to the top edge. For 0.6 the target is
        // 0.6 x 767 = 460.2, which puts the top edge near 440.
        EXPECT_NEAR(window->GetY() + 20, placed.m_fy * 767, 2.0) << GameWinSlotName(placed.m_eSlot);
    }
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHInfoWin)->GetX(), 1024 - 100) << "kept on the screen";
    // After creation these two slots hold the same pointer. MHCurrentWin is a second way to reach
    // a window and not a window of its own, so code that walks the slots meets this one twice.
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), m_kGame.GetWin(GameWinSlot::MHInfoWin));

    // The order and the repeats are part of the check. ShortCutWin0 stands in the list twice, so
    // whatever is done to the HUD windows has to be harmless when done twice to the same window.
    EXPECT_EQ(
        SlotNames(m_kGame.GetHudWins()),
        (std::vector<std::string>{
            "StatusWin",        "MiniMapWin",       "ChatDisplayWin2",      "TargetWin",
            "ShortCutWin0",     "MainMenuWin",      "TargetOfTheTargetWin", "GTInformWin3",
            "MysteryVaultWin",  "PlayGuideMinWin",  "ShortCutWin0",         "ShortCutWin1",
            "QuestNewsWin",     "ShortCutSubWin0",  "ShortCutSubWin1",      "ShortCutSubWin2",
            "ShortCutSubWin3",  "ShortCutSubWinV0", "ShortCutSubWinV1",     "ShortCutSubWinV2",
            "ShortCutSubWinV3", "SysMsgDisplayWin", "StatusBuffWin0",       "StatusBuffWin1",
            "StatusBuffWin2",   "ServerTimeWin",    "AttendIconWin",        "EventRankWin"}));
    // This list holds a null entry and has MinimonAutoItemUseWin twice. Code that walks it must
    // test each entry before using it and must cope with a window that was already dealt with.
    EXPECT_EQ(SlotNames(m_kGame.GetWalkAwayWins()),
              (std::vector<std::string>{"ClassChangeWin", "ItemUpgradeWin", "MoverUpgradeWin",
                                        "ItemMixWin", "ItemShopWin", "NPCSkillWin", "NPCSoulWin",
                                        "StorageWin", "NPCItemWin", "RandomOptionWin", "null",
                                        "MapLinkGateWin", "MinimonAutoItemUseWin", "NpcDialogWin",
                                        "EventRankWin", "TermExtendWin", "MinimonAutoItemUseWin"}));
    // Hiding the HUD twice over the doubled bar is harmless.
    m_kGame.ShowHud(false);
    m_kGame.ShowHud(false);
    EXPECT_FALSE(m_kGame.GetWin(GameWinSlot::ShortCutWin, 0)->IsShown());
    // Showing it again shows every window but the target frame, which waits for a target.
    ASSERT_EQ(g_pkMainChar, nullptr);
    // There is no main character here, so nothing can have a target. TargetWin is in the HUD list
    // like the others but must stay hidden, which shows that ShowHud(true) does not simply show
    // the whole list.
    m_kGame.ShowHud(true);
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::ShortCutWin, 0)->IsShown());
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::StatusWin)->IsShown());
    EXPECT_FALSE(m_kGame.GetWin(GameWinSlot::TargetWin)->IsShown());
}

TEST_F(GameWindowSetTest, OptionsPrisonAndMissingMiniHouseWindowsShapeTheSet) {
    // The two options and the prison minutes have to be set before CreateWindows, because their
    // effects are checked on the set as it comes out of creation.
    m_kGame.SetPlayGuideOption(true);
    m_kGame.SetBasicInfoOption(true);
    m_kGame.SetPrisonMinutes(7);
    m_kFailing = {GameWinClass::mhInputPassWordWin, GameWinClass::mhRepairObjWin};
    ASSERT_TRUE(m_kGame.CreateWindows());
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::PlayGuideMinWin)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::BasicInfoTipWin)));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::PrisonTimeWin)));
    bool prison = false;
    for (const RecordedViewCall& call : m_kViewCalls) {
        if (call.m_kCall == "SetPrisonTime") {
            prison = true;
            // The setting is in minutes and the window takes seconds: 7 x 60 = 420. The call must
            // arrive although the prison window itself stays closed.
            EXPECT_EQ(call.Value(0), 7 * 60);
        }
    }
    EXPECT_TRUE(prison);
    // The texts are compared letter by letter with what the framework passes, so a change on one
    // side needs the same change on the other. Their order follows the order of creation, with the
    // password window before the repair window.
    EXPECT_EQ(g_kBoxes,
              (std::vector<std::string>{"m_pkMHInputPassWordWin Error", "Reairwin Error"}));
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHRepairObjWin), nullptr);
    EXPECT_NE(m_kGame.GetWin(GameWinSlot::MHEmotionWin), nullptr) << "creation goes on";

    // A class still to be built makes nothing without a box.
    m_kGame.DestroyWindows();
    g_kBoxes.clear();
    // m_kFailing still holds the two classes, so the factory returns null for them again. The only
    // difference from the first round is this answer, and it alone decides that no box comes up.
    GetGameServices().m_kIsWindowClassBuilt = [](GameWinClass) { return false; };
    ASSERT_TRUE(m_kGame.CreateWindows());
    EXPECT_TRUE(g_kBoxes.empty());
}

// Builds the set twice with one framework and compares the two rounds. The shared tooltips and the
// expedition party windows must be the same objects in both, while an ordinary member such as
// StatusWin is empty in between.
TEST_F(GameWindowSetTest, SharedTooltipsAreMadeOnceAndOtherWindowsAgainEachEntry) {
    ASSERT_TRUE(m_kGame.CreateWindows());
    RkWin* tip = GameFrameWork::GetSharedTipWin(0);
    RkWin* expedition = m_kGame.GetWin(GameWinSlot::ExpeditionPartyWin, 3);
    m_kGame.DestroyWindows();
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::StatusWin), nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(tip));
    // The records of the first round stay in the list, so the second round begins at this index.
    const std::size_t before = m_kMade.size();
    ASSERT_TRUE(m_kGame.CreateWindows());
    EXPECT_EQ(GameFrameWork::GetSharedTipWin(0), tip);
    EXPECT_FALSE(m_kMgr.IsOpen(tip)) << "not opened again";
    std::size_t tips = 0;
    std::size_t expeditions = 0;
    for (std::size_t i = before; i < m_kMade.size(); ++i) {
        // Each comparison adds 0 or 1 to the count. Only the first and the last of the four shared
        // tooltip classes are counted, and a second creation of either would already make the sum
        // differ from 0.
        tips += m_kMade[i].m_eClass == GameWinClass::ToolTipWin ||
                m_kMade[i].m_eClass == GameWinClass::SoulStoneInfoWin;
        expeditions += m_kMade[i].m_eClass == GameWinClass::ExpeditionPartyWin;
    }
    EXPECT_EQ(tips, 0u);
    EXPECT_EQ(expeditions, 0u) << "the expedition party windows stay";
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::ExpeditionPartyWin, 3), expedition);
}

// KDTeamScoreWin comes late in the creation order, so by the time it fails most of the set exists
// already. The test therefore covers the undoing of a nearly finished set as well as the return
// value.
TEST_F(GameWindowSetTest, TeamScoreBoardThatCannotBeMadeFailsAndLeavesNothingBehind) {
    m_kFailing = {GameWinClass::KDTeamScoreWin};
    const std::uint32_t registered = m_kMgr.GetRegisteredCount();
    EXPECT_FALSE(m_kGame.CreateWindows());
    for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
        const auto slot = static_cast<GameWinSlot>(i);
        // Leaves out the slots from ExpeditionPartyWin to ExpeditionPartyWinLast, which keep their
        // windows. The range compares enum values, so those slots must stay next to each other in
        // the enum. For slots with several places, only place 0 is looked at.
        if (slot < GameWinSlot::ExpeditionPartyWin || slot > GameWinSlot::ExpeditionPartyWinLast) {
            EXPECT_EQ(m_kGame.GetWin(slot), nullptr) << GameWinSlotName(slot);
        }
    }
    EXPECT_EQ(m_kGame.GetHudWins().GetSize(), 0u);
    // Left registered: the shared tooltips and the expedition party windows only.
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), registered + GameFrameWork::kSharedTipCount +
                                               GameWinSlotSize(GameWinSlot::ExpeditionPartyWin));
    // Still registered does not mean still open: the shared tooltips were opened during creation
    // and must be closed again after the failure.
    EXPECT_TRUE(m_kMgr.GetOpenWindows().empty());
}

TEST_F(GameWindowSetTest, WithoutWindowClassesTheScreenRunsWithoutWindows) {
    // Having no factory at all is a different case from a factory that returns null. Here
    // CreateWindows succeeds with empty slots, even without the team score board, whose failure
    // otherwise fails the set.
    GetGameServices().m_kMakeWindow = nullptr;
    EXPECT_TRUE(m_kGame.CreateWindows());
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::ChatDisplayWin2), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 0u);
}

TEST_F(GameWindowSetTest, EnterOpensTheChatInputUnlessAnAmountWindowIsInFrontOrItIsOpen) {
    ASSERT_TRUE(m_kGame.CreateWindows());
    // Counts the OpenInput calls since the last count and then empties the list, so each check
    // below sees only the message sent just before it.
    auto opened = [this] {
        std::size_t count = 0;
        for (const RecordedViewCall& call : m_kViewCalls) {
            count += call.m_kCall == "OpenInput";
        }
        m_kViewCalls.clear();
        return count;
    };
    // Drops the calls recorded while the windows were being made, which would otherwise be counted
    // with the first message.
    m_kViewCalls.clear();
    m_kGame.HandleMessage(GameFrameWork::kTypeIntoChatMessage, 0, 0);
    EXPECT_EQ(opened(), 1u);
    m_bInputActive = true;
    m_kGame.HandleMessage(GameFrameWork::kTypeIntoChatMessage, 0, 0);
    EXPECT_EQ(opened(), 0u) << "the input is open already";
    // The input has to count as closed again here. Otherwise the next message would be held back
    // for the reason already tested, and the money window would prove nothing.
    m_bInputActive = false;
    m_kMgr.Open(m_kGame.GetWin(GameWinSlot::MoneyWin));
    m_kGame.HandleMessage(GameFrameWork::kTypeIntoChatMessage, 0, 0);
    EXPECT_EQ(opened(), 0u) << "the money window keeps the keys";

    // Lines of the framework and of its log display reach the chat window.
    m_kTexts.clear();
    m_kGame.AddBracketChatLine("Ann", "hello");
    m_kGame.ShowSystemMessage("saved");
    ZarunLogDisplay log;
    // The log display has no target yet, so this line must be dropped. That is why only four texts
    // are expected below although five lines are sent.
    log.Display("lost %d", 1);
    log.SetTarget(&m_kGame);
    log.Display("gold %d of %s", 40, "Ann");
    // 2000 characters are more than the buffer holds, so the text must arrive cut to kBufferSize -
    // 1, which leaves one place for the closing zero. c_str is needed because a std::string cannot
    // stand for %s in a variable argument list, and the temporary string lives until the call has
    // returned.
    log.Display("%s", std::string(2000, 'x').c_str());
    ASSERT_EQ(m_kTexts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(m_kTexts.begin(), m_kTexts.begin() + 3),
              (std::vector<std::string>{"[Ann] : hello", "saved", "gold 40 of Ann"}));
    EXPECT_EQ(m_kTexts[3].size(), ZarunLogDisplay::kBufferSize - 1) << "cut at the buffer";
}

TEST_F(GameWindowSetTest, EscapeAndFocusLossSetsAndTheWindowShortcuts) {
    ASSERT_TRUE(m_kGame.CreateWindows());
    using enum GameWinSlot;
    m_kGame.FillEscCloseWins();
    const std::set<RkWin*>& escape = m_kGame.GetEscCloseWins();
    // The exact size catches a window added to or missing from the set, which the few samples
    // below would not notice. A std::set keeps a pointer once, so two slots that share a window
    // count as one.
    EXPECT_EQ(escape.size(), 65u);
    for (GameWinSlot slot : {InventoryWin, NpcDialogWin, ClassChangeWin, MHJoinWin, KeyRemappingWin}) {
        EXPECT_TRUE(escape.count(m_kGame.GetWin(slot))) << GameWinSlotName(slot);
    }
    EXPECT_TRUE(escape.count(m_kGame.GetWin(EnchantGemDeleteWin, 2)));
    EXPECT_FALSE(escape.count(m_kGame.GetWin(StatusWin)));
    // One window from the set and one outside it are opened together, so that the call has to tell
    // them apart. Closing everything that is open would fail on StatusWin.
    m_kMgr.Open(m_kGame.GetWin(InventoryWin));
    m_kMgr.Open(m_kGame.GetWin(StatusWin));
    m_kGame.CloseEscWins();
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(InventoryWin)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(StatusWin)));

    // The focus-loss set takes windows only in windowed mode.
    SystemOptionRecord& options = GetSystemOptions();
    // The system options are shared by the whole process, so the old value is kept and put back
    // below. The checks in between do not end the test when they fail, so the restoring line is
    // still reached.
    const std::uint8_t fullScreen = options.m_ucFullScreen;
    RkWin* help = m_kGame.GetWin(HelpWin);
    options.m_ucFullScreen = 1;
    m_kGame.AddFocusLossWin(help);
    EXPECT_TRUE(m_kGame.GetFocusLossWins().empty());
    options.m_ucFullScreen = 0;
    m_kGame.AddFocusLossWin(help);
    EXPECT_EQ(m_kGame.GetFocusLossWins().size(), 1u);
    m_kGame.RemoveFocusLossWin(help);
    EXPECT_TRUE(m_kGame.GetFocusLossWins().empty());
    options.m_ucFullScreen = fullScreen;

    // The gamble-house windows: the swap shows one of the two, true closes both.
    m_kMgr.Open(m_kGame.GetWin(GambleWin));
    m_kGame.SwapGambleWin(false);
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GambleWin)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GambleMiniWin)));
    m_kGame.SwapGambleWin(false);
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GambleWin)));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GambleMiniWin)));
    // At this point the large window is the open one, after two swaps. True must close it without
    // bringing up the small one in its place, as another swap would.
    m_kGame.SwapGambleWin(true);
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GambleWin)));
    m_kGame.ToggleGambleHouseCardWin();
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GambleHouseCardWin)));
    m_kGame.ToggleGambleHouseCardWin();
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GambleHouseCardWin)));

    // The gem windows move as three; with an item the removal windows do.
    m_kGame.MoveGemWindows(30, 40, true);
    EXPECT_EQ(m_kGame.GetWin(EnchantGemDeleteWin, 2)->GetX(), 30);
    // The windows of the other group must stay where they were. The x of 0 is the place
    // EnchantGemWin has had since creation.
    EXPECT_EQ(m_kGame.GetWin(EnchantGemWin, 0)->GetX(), 0);

    // Only a window bound to an NPC is closed by the NPC close.
    for (GameWinSlot slot : {StorageWin, StatusWin}) {
        m_kMgr.Open(m_kGame.GetWin(slot));
        m_kGame.CloseNpcWindow(m_kGame.GetWin(slot));
    }
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(StorageWin)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(StatusWin)));

    // An upgrade waits while another upgrade, option or mixing window is shown, or a card
    // window is busy.
    EXPECT_TRUE(m_kGame.CanStartUpgrade());
    // Each window is opened alone and closed again before the next, so each must block the upgrade
    // by itself. Without the Close, the first one would keep blocking and hide a missing check for
    // the other two.
    for (GameWinSlot slot : {ItemUpgradeWin, RandomOptionWin, ItemMixWin}) {
        m_kMgr.Open(m_kGame.GetWin(slot));
        EXPECT_FALSE(m_kGame.CanStartUpgrade()) << GameWinSlotName(slot);
        m_kMgr.Close(m_kGame.GetWin(slot));
    }
    // The framework learns of this through the IsBusy call, which OnViewCall answers from the
    // flag. No upgrade, option or mixing window from the loop is open any more, so the flag is the
    // only reason left to refuse.
    m_bCardBusy = true;
    EXPECT_FALSE(m_kGame.CanStartUpgrade());
    m_bCardBusy = false;

    // The value is passed by reference and could be changed even when the call returns false, so
    // both the result and the untouched 500 are checked.
    std::uint32_t hp = 500;
    EXPECT_FALSE(GameFrameWork::ClampToMaxHp(77, hp)) << "an actor nobody knows";
    EXPECT_EQ(hp, 500u);
}

// The window layout block as the server keeps it.
struct StoredLayout {
    // The number of places in the block. Each takes 8 bytes from offset 10 on, so 28 of them end
    // at 10 + 28 x 8 = 234, exactly where the board sizes begin.
    std::uint32_t m_uiCount = 28;
    // Pairs of place index and (x, y), with the position given as fractions of the screen and not
    // as pixels. Only the places under test need to be listed; the others keep what the store's
    // Reset leaves there.
    std::vector<std::pair<std::size_t, std::pair<float, float>>> m_kEntries;
    std::uint32_t m_uiChatWidth = 300, m_uiChatHeight = 120;
    std::uint32_t m_uiSysWidth = 200, m_uiSysHeight = 100;
    std::uint32_t m_uiScreenWidth = 1024, m_uiScreenHeight = 768;

    // Resets the store before writing, so nothing from an earlier case remains in the block. It
    // does not set g_bWindowLayoutAccepted; a test that needs the flag has to set it itself.
    void Store() const {
        CharOptionStore& store = CharOptionStore::Instance();
        store.Reset();
        std::span<std::uint8_t> block = store.GetWindowLayout();
        // Copies 4 bytes with memcpy because offsets such as 6 and 10 are not multiples of 4, and
        // a direct write through a wider pointer would be misaligned. The offset is not checked,
        // so an index must stay below 28: index 28 would land on the board sizes at 234.
        auto put = [&block](std::size_t offset, const void* value) {
            std::memcpy(block.data() + offset, value, 4);
        };
        put(6, &m_uiCount);
        for (const auto& [index, place] : m_kEntries) {
            put(10 + index * 8, &place.first);
            put(14 + index * 8, &place.second);
        }
        // The two widths stand before the two heights, so the chat board's values are at 234 and
        // 242, with the system board's width at 238 between them. Writing them as width and height
        // pairs would swap two of the numbers.
        put(234, &m_uiChatWidth);
        put(242, &m_uiChatHeight);
        put(238, &m_uiSysWidth);
        put(246, &m_uiSysHeight);
        put(250, &m_uiScreenWidth);
        put(254, &m_uiScreenHeight);
    }
};

class GameLayoutTest : public GameWindowSetTest {
protected:
    void SetUp() override {
        GameWindowSetTest::SetUp();
        ASSERT_TRUE(m_kGame.CreateWindows());
    }
    // The accepted flag and the option store belong to the process and not to the fixture, so they
    // are put back here. Otherwise a later test could find a stored layout that it did not ask
    // for.
    void TearDown() override {
        g_bWindowLayoutAccepted = false;
        CharOptionStore::Instance().Reset();
        GameWindowSetTest::TearDown();
    }
    // A missing window gives (-1, -1), which makes the comparison fail with a readable value
    // instead of using a null pointer.
    std::pair<std::int32_t, std::int32_t> Pos(GameWinSlot slot, std::size_t index = 0) const {
        RkWin* window = m_kGame.GetWin(slot, index);
        return window ? std::pair{window->GetX(), window->GetY()} : std::pair{-1, -1};
    }
    bool IsOpen(GameWinSlot slot, std::size_t index = 0) const {
        return m_kMgr.IsOpen(m_kGame.GetWin(slot, index));
    }
};

TEST_F(GameLayoutTest, SavedLayoutAppliesWhenTheScreenKeepsItsWidthOrHeight) {
    struct Case {
        const char* m_pcName;
        bool m_bAccepted;
        std::uint32_t m_uiWidth, m_uiHeight;
        bool m_bSaved;
    };
    const Case cases[] = {{"same width", true, 1024, 600, true},
                          {"same height", true, 800, 768, true},
                          {"another size", true, 1280, 1024, false},
                          {"none from the server", false, 1024, 768, false}};
    StoredLayout layout;
    // Place 0 belongs to StatusWin and place 22 to MiniMapWin. The fractions for x and y differ
    // within each place, so a swap of the two would show.
    layout.m_kEntries = {{0, {0.25f, 0.5f}}, {22, {0.5f, 0.25f}}};
    for (const Case& c : cases) {
        // The screen size in the block stays at 1024 x 768 in each case, while the running screen
        // changes. One matching side is enough to use the saved places, but only if the accepted
        // flag is set.
        layout.Store();
        g_bWindowLayoutAccepted = c.m_bAccepted;
        RkWin::ms_uiScreenWidth = c.m_uiWidth;
        RkWin::ms_uiScreenHeight = c.m_uiHeight;
        m_kGame.ApplyWindowLayout();
        const auto w = static_cast<std::int32_t>(c.m_uiWidth);
        const auto h = static_cast<std::int32_t>(c.m_uiHeight);
        if (c.m_bSaved) {
            // The fractions apply to the current screen and not to the stored one. At 1024 x 600
            // the status window goes to (256, 300) and the minimap to (512, 150).
            EXPECT_EQ(Pos(GameWinSlot::StatusWin), std::pair(w / 4, h / 2)) << c.m_pcName;
            EXPECT_EQ(Pos(GameWinSlot::MiniMapWin), std::pair(w / 2, h / 4)) << c.m_pcName;
        } else {
            // The saved cases ran before and moved these windows, so the default places must
            // really be set and not just left alone. At 1280 x 1024 the minimap goes to x 1180,
            // the first bar to y 984 and the chat window to y 884.
            EXPECT_EQ(Pos(GameWinSlot::StatusWin), std::pair(0, 0)) << c.m_pcName;
            EXPECT_EQ(Pos(GameWinSlot::MiniMapWin), std::pair(w - 100, 0)) << c.m_pcName;
            EXPECT_EQ(Pos(GameWinSlot::ShortCutWin, 0), std::pair(0, h - 40)) << c.m_pcName;
            EXPECT_EQ(Pos(GameWinSlot::ChatDisplayWin2), std::pair(0, h - 40 - 100)) << c.m_pcName;
        }
    }
}

TEST_F(GameLayoutTest, StoredValuesTheWindowsCannotTakeEndOrSkipThePass) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiCount;
        std::uint32_t m_uiChatWidth, m_uiChatHeight;
        float m_fStatusX;
        // Two probes show how far the pass came: StatusWin has place 0 at the start and
        // ServerTimeWin place 25 near the end. Only the second unmoved means the pass stopped
        // between them; only the first unmoved means a single place was skipped.
        bool m_bStatusMoved, m_bServerTimeMoved;
    };
    // Only a chat board with both sides 0 ends the pass; 300 x 0 lets it go on. A count of 2
    // covers places 0 and 1, so place 25 is not reached. A count above 28 must act like 28, since
    // the bytes behind the last place hold the board sizes.
    const Case cases[] = {
        {"zero chat boards stop at the chat window", 28, 0, 0, 0.25f, true, false},
        {"a chat board of one side goes on", 28, 300, 0, 0.25f, true, true},
        {"a count beyond the block reads the 28 entries", 0xFFFFFFFF, 300, 120, 0.25f, true, true},
        {"a count of 2 places the first two", 2, 300, 120, 0.25f, true, false},
        {"a fraction that is no number leaves its window", 28, 300, 120, nan, false, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_kGame.CreateWindows());
        StoredLayout layout;
        layout.m_uiCount = c.m_uiCount;
        layout.m_uiChatWidth = c.m_uiChatWidth;
        layout.m_uiChatHeight = c.m_uiChatHeight;
        layout.m_kEntries = {{0, {c.m_fStatusX, 0.5f}}, {25, {0.5f, 0.5f}}};
        layout.Store();
        // A starting place that the stored fractions cannot produce: 0.25 and 0.5 of 1024 x 768
        // give (256, 384), and place 25 gives (512, 384). A window still at (7, 7) afterwards was
        // therefore not touched.
        m_kGame.GetWin(GameWinSlot::StatusWin)->SetPos(7, 7);
        m_kGame.GetWin(GameWinSlot::ServerTimeWin)->SetPos(7, 7);
        m_kGame.ApplySavedLayout();
        EXPECT_EQ(Pos(GameWinSlot::StatusWin) != std::pair(7, 7), c.m_bStatusMoved) << c.m_pcName;
        EXPECT_EQ(Pos(GameWinSlot::ServerTimeWin) != std::pair(7, 7), c.m_bServerTimeMoved)
            << c.m_pcName;
        // Drops the windows so that the next case begins with a new set, made at the top of the
        // loop.
        m_kGame.DestroyWindows();
    }
}

TEST_F(GameLayoutTest, SentLayoutHoldsEachWindowsFractionsAndTheChatBoard) {
    // The pixels are chosen to give exact fractions: 256 / 1024 = 0.25 and 384 / 768 = 0.5 here,
    // and 512 / 1024 = 0.5 and 192 / 768 = 0.25 for ItemMixWin.
    m_kGame.GetWin(GameWinSlot::StatusWin)->SetPos(256, 384);
    m_kGame.GetWin(GameWinSlot::ItemMixWin)->SetPos(512, 192);
    // Packs a board of 400 x 150 the way GetBoardSize returns it. The shift binds tighter than the
    // or, so 400 goes to the upper half and 150 to the lower. The cast to 64 bits must come before
    // the shift, which would be too wide for a 32-bit int.
    m_iBoardSize = std::int64_t{400} << 32 | 150;
    m_kGame.SendWindowLayout();
    const std::span<const std::uint8_t> block =
        static_cast<const CharOptionStore&>(CharOptionStore::Instance()).GetWindowLayout();
    auto f32 = [&block](std::size_t offset) {
        float value = 0.0f;
        std::memcpy(&value, block.data() + offset, 4);
        return value;
    };
    auto u32 = [&block](std::size_t offset) {
        std::uint32_t value = 0;
        std::memcpy(&value, block.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(u32(6), 28u);
    EXPECT_FLOAT_EQ(f32(10), 0.25f);
    EXPECT_FLOAT_EQ(f32(14), 0.5f);
    // ItemMixWin has the last place, index 27: its x is at 10 + 27 x 8 = 226 and its y at 230,
    // directly before the board sizes at 234.
    EXPECT_FLOAT_EQ(f32(10 + 27 * 8), 0.5f);
    EXPECT_FLOAT_EQ(f32(14 + 27 * 8), 0.25f);
    // Width at 234 and height at 242 show that the packed board size was taken apart the right way
    // round; swapped halves would give 150 and 400.
    EXPECT_EQ(u32(234), 400u);
    EXPECT_EQ(u32(242), 150u);
    EXPECT_EQ(u32(250), 1024u);
    EXPECT_EQ(u32(254), 768u);
}

TEST_F(GameLayoutTest, BarLayoutOpensEachBarsVariantAndClosesTheExtraBarsNotShown) {
    std::span<std::uint8_t> block = CharOptionStore::Instance().GetBarLayout();
    const std::uint8_t bars[] = {5, 2, 12, 3, 1, 12, 4, 0, 12, 5, 1, 12, 6, 0, 12, 7, 1};
    // The 17 bytes go in from offset 6 and fill the block up to offset 22. The copy does not check
    // the size of the block.
    std::copy(std::begin(bars), std::end(bars), block.begin() + 6);
    // Removes the calls from creation, so that the SetPage calls collected below come only from
    // applying the layout.
    m_kViewCalls.clear();
    m_kGame.ApplyShortcutBarLayout();
    using enum GameWinSlot;
    for (std::size_t i = 0; i < 2; ++i) {
        // Creation leaves bar 0 open, so the layout has to close it as well as open bar 1. Just
        // one of the two variants may remain.
        EXPECT_EQ(IsOpen(ShortCutWin, i), i == 1);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // Extra bar 0 must be open in its plain variant and bar 1 in its vertical one, with the
        // other variant of each closed. Bars 2 and 3 are not shown, so neither of their variants
        // may be open.
        EXPECT_EQ(IsOpen(ShortCutSubWin, i), i == 0) << i;
        EXPECT_EQ(IsOpen(ShortCutSubWinV, i), i == 1) << i;
    }
    std::vector<std::int64_t> pages;
    for (const RecordedViewCall& call : m_kViewCalls) {
        if (call.m_kCall == "SetPage") {
            pages.push_back(call.Value(0));
        }
    }
    // Five page calls are expected for only three open bars, so the two extra bars that are not
    // shown get their page too and have it ready when the cycle opens them.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{3, 4, 5, 6, 7}));
    EXPECT_FALSE(m_kGame.IsShortCutSubVertical(0));
    EXPECT_TRUE(m_kGame.IsShortCutSubVertical(1));

    // The cycle opens the extra bars one after the other in their variant, then closes all.
    m_kGame.DestroyWindows();
    ASSERT_TRUE(m_kGame.CreateWindows());
    m_kGame.ApplyShortcutBarLayout();
    m_kGame.CycleShortCutSubWins(); // bar 0 was open: closes
    EXPECT_FALSE(IsOpen(ShortCutSubWin, 0));
    m_kGame.CycleShortCutSubWins(); // bar 1, vertical, was open: closes
    EXPECT_FALSE(IsOpen(ShortCutSubWinV, 1));
    // Bars 2 and 3 were closed, so these two presses open them, in the variant the layout gave
    // each: plain for bar 2 and vertical for bar 3. A press therefore toggles the bar whose turn
    // it is, and the position in the cycle moves on either way.
    m_kGame.CycleShortCutSubWins();
    m_kGame.CycleShortCutSubWins();
    EXPECT_TRUE(IsOpen(ShortCutSubWin, 2));
    EXPECT_TRUE(IsOpen(ShortCutSubWinV, 3));
    // After the four bars have had their turn, the fifth press closes whatever is still open, in
    // both variants, and GetShortCutSubShown is back at 0.
    m_kGame.CycleShortCutSubWins();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(IsOpen(ShortCutSubWin, i) || IsOpen(ShortCutSubWinV, i)) << i;
    }
    EXPECT_EQ(m_kGame.GetShortCutSubShown(), 0);
}

// The same cycle without a stored bar layout, so the four bars start closed and open in their
// plain variant.
TEST_F(GameLayoutTest, FivePressesOpenTheFourExtraBarsAndThenCloseThemAll) {
    for (std::size_t press = 0; press < 4; ++press) {
        m_kGame.CycleShortCutSubWins();
        for (std::size_t i = 0; i < 4; ++i) {
            // Each press adds one bar and keeps the earlier ones: after the third press, with
            // press at 2, bars 0 to 2 are open and bar 3 is still closed.
            EXPECT_EQ(IsOpen(GameWinSlot::ShortCutSubWin, i), i <= press) << press;
        }
    }
    m_kGame.CycleShortCutSubWins();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(IsOpen(GameWinSlot::ShortCutSubWin, i));
    }
}

} // namespace

// Trade and soul stones (19, 20), kingdom quests and their vote (22), titles and server
// texts (23-25) through the message table: what goes to the server (golden bytes), what
// the game keeps and what the windows are told.

#include "game/GameFrameWork.h"

#include "app/AppServices.h"
#include "app/ITimer.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ItemClasses.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/WeaponTitleTable.h"
#include "script/Tutorial.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = SightBytes;

// Builds a fixed 20-byte name field padded with zeros. A longer name is cut to 20 bytes and then
// has no terminator.
Bytes TradeName20(const std::string& kName) {
    Bytes kBytes(kName.begin(), kName.end());
    kBytes.resize(20, 0);
    return kBytes;
}

// A 141-byte kingdom-quest record of the id and state.
Bytes QuestRecord(std::uint32_t uiId, std::uint8_t ucState) {
    Bytes kRecord(141, 0);
    PutU32(kRecord.data(), uiId);
    // The state byte follows the four id bytes, and the tests read it back as Find(id)[4].
    kRecord[4] = ucState;
    return kRecord;
}

// Builds a list body: a 16-bit count, then the records back to back. Two records of 141 bytes give
// 2 + 282 = 284 bytes.
Bytes QuestList(std::initializer_list<Bytes> kRecords) {
    Bytes kList = ItemU16(static_cast<std::uint16_t>(kRecords.size()));
    for (const Bytes& kRecord : kRecords) {
        kList.insert(kList.end(), kRecord.begin(), kRecord.end());
    }
    return kList;
}

// Records three channels side by side: messages sent to the server (TakeSent), calls on the
// windows plus static sounds (m_kUpdates), and the last system message (LastMessage). The Take
// helpers empty what they return, so tests call them before a step to drop earlier noise and after
// it to see that step alone.
class GameMessageTradeTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        WriteTexts({{0x6B9BE5DE, "trade?"},
                    {0xF1D6BF29, "not in a scenario"},
                    {0x91E3D4F9, "proposed"},
                    {0x3E4E223B, "done"},
                    {0x3564277A, "title %s"},
                    {0xAFDAD647, "left %d"},
                    {0x78C0D8F8, "none left"}});
        // Drops whatever the base class's set-up made the windows record.
        m_kUpdates.clear();
        // The hook captures this, so TearDown clears it before the fixture goes away.
        GetAppServices().m_kPlayStaticSound = [this](int iKey, int) {
            m_kUpdates.push_back("static sound " + std::to_string(iKey));
        };
        SetRefuseTrade(false);
        m_kOldName = std::string(AccountCharData::Instance().GetCharName());
        AccountCharData::Instance().SetCharName("Me");
        Net* pkWorld = m_kGame.GetWorldNet();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(9001);
        // The world connection must be open before the tests look at what is sent over it.
        ASSERT_TRUE(pkWorld->ConnectStored());
        // Timers and messages left from the set-up would upset the exact timer counts and the
        // exact lists of sent messages below.
        ClearTimers();
        TakeSent();
    }
    void TearDown() override {
        // Timers are cleared while the game object still exists, before the base class tears down.
        ClearTimers();
        SetRefuseTrade(false);
        GetAppServices().m_kPlayStaticSound = nullptr;
        AccountCharData::Instance().SetCharName(m_kOldName);
        AccountCharData::Instance().SetHPStoneCount(0);
        GameItemTest::TearDown();
    }
    // The windows' calls, as "<window> <call> [value]".
    std::int64_t OnViewCall(const RecordedViewCall& kCall) override {
        if (kCall.m_kCall == "AddChatLine") {
            m_kUpdates.push_back("chat " + kCall.m_kText);
            return 0;
        }
        // The system lines are read through LastMessage.
        if (kCall.m_kCall == "AddSystemText" || kCall.m_kCall == "AddLineOfKind") {
            return 0;
        }
        std::string kEntry = std::string(kCall.m_pkWin->GetName()) + " " + kCall.m_kCall;
        // A first value of 0 is left out, so "SetRemaining" without a number means the call had 0
        // or no value at all.
        if (kCall.Value(0)) {
            kEntry += " " + std::to_string(kCall.Value(0));
        }
        m_kUpdates.push_back(kEntry);
        return 0;
    }
    static void SetRefuseTrade(bool bOn) {
        // Does nothing when the options hold no flag at that offset.
        if (std::uint8_t* pucFlag = GetGameOptions().FlagAt(GetServerGameOptionOffset(GameFrameWork::kRefuseTradeOption))) {
            *pucFlag = bOn ? 1 : 0;
        }
    }
    std::vector<std::string> TakeUpdates() { return std::exchange(m_kUpdates, {}); }
    // Looks for one entry without emptying the list, for tests where other updates may come along
    // with it.
    bool Updated(const std::string& kEntry) const {
        return std::find(m_kUpdates.begin(), m_kUpdates.end(), kEntry) != m_kUpdates.end();
    }
    // The framework's queued messages, delivered.
    void RunQueued() { m_kGame.DispatchQueuedMessages(); }

    std::vector<std::string> m_kUpdates;
    std::string m_kOldName;
};

// ---- trade ----------------------------------------------------------------------------------------

TEST_F(GameMessageTradeTest, AProposalIsSentOnlyOutsideScenariosAndWhileNoneWaits) {
    Char* pkOther = Manager().CreatePlayer(CharTestPlayerRecord(41, "Ann"));
    ASSERT_NE(pkOther, nullptr);
    m_kGame.ProposeTrade(pkOther);
    // The body is the other player's handle as 16 bits little-endian: 41 becomes {41, 0}.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 1, {41, 0})}));
    EXPECT_EQ(LastMessage(), "1:proposed");

    SwitchHideOthers();
    ASSERT_TRUE(m_kGame.IsHideOthersActive());
    // Throws away anything the switch itself sent, so the next check concerns the proposal alone.
    // The second SwitchHideOthers call below turns the mode off again.
    TakeSent();
    m_kGame.ProposeTrade(pkOther);
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
    EXPECT_EQ(LastMessage(), "1:not in a scenario");
    SwitchHideOthers();
    TakeSent();

    // Another player's proposal waits: ours is not sent.
    Send(19, 2, {});
    ASSERT_TRUE(m_kGame.IsTradeProposalShown());
    m_kGame.ProposeTrade(pkOther);
    // Nothing goes out while the other player's proposal is still shown, even though the scenario
    // mode is off by now.
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
}

TEST_F(GameMessageTradeTest, AProposalWaitsFifteenSecondsOrIsRefusedAtOnce) {
    // The refusing option answers at once (framework message 115 refuses).
    SetRefuseTrade(true);
    Send(19, 2, {});
    EXPECT_FALSE(m_kGame.IsTradeProposalShown());
    // The refusal travels through the framework's message queue, so it reaches the server only
    // once the queue is delivered.
    RunQueued();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 3)}));
    SetRefuseTrade(false);

    // Otherwise the proposal waits; 15 s later its time-out refuses it once.
    Send(19, 2, {});
    EXPECT_TRUE(m_kGame.IsTradeProposalShown());
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
    // Each tick is given relative to the current timer clock, so the steps add up: 14.9 s is still
    // short of the limit, and the 0.2 s below brings it to 15.1 s.
    TickTimers(GetTimerClock() + 14.9f);
    RunQueued();
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
    TickTimers(GetTimerClock() + 0.2f);
    RunQueued();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 3)}));
    EXPECT_FALSE(m_kGame.IsTradeProposalShown());

    // An answer before the time-out ends it: the time-out then sends nothing more.
    Send(19, 2, {});
    // Accepting answers with 19/6, while a refusal or a time-out answers with 19/3.
    m_kGame.HandleMessage(GameFrameWork::kTradeAcceptMessage, 0, 0);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 6)}));
    // Goes well past the 15 s to show that the answered proposal left no time-out behind.
    TickTimers(GetTimerClock() + 16.0f);
    RunQueued();
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
}

TEST_F(GameMessageTradeTest, AnotherProposalReplacesTheShownOneAndItsTimeOut) {
    // A second proposal 10 s into the first: one time-out stays armed, the first one's
    // no longer closes the second early, and the second's refuses once, 15 s after it.
    Send(19, 2, {});
    TickTimers(GetTimerClock() + 10.0f);
    Send(19, 2, {});
    EXPECT_TRUE(m_kGame.IsTradeProposalShown());
    // The second proposal must replace the armed timer, not add one to it.
    EXPECT_EQ(GetArmedTimerCount(), 1u);
    // The clock is now at 15.1 s. The first proposal would have expired at 15 s, but the second,
    // which came at 10 s, has until 25 s.
    TickTimers(GetTimerClock() + 5.1f);
    RunQueued();
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
    EXPECT_TRUE(m_kGame.IsTradeProposalShown());
    // At 25.1 s the second proposal's own limit has passed, so exactly one refusal goes out.
    TickTimers(GetTimerClock() + 10.0f);
    RunQueued();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 3)}));
    EXPECT_FALSE(m_kGame.IsTradeProposalShown());
    EXPECT_EQ(GetArmedTimerCount(), 0u);

    // However many proposals arrive unanswered, one time-out waits; an answer disarms it.
    for (int i = 0; i < 100; ++i) {
        Send(19, 2, {});
    }
    EXPECT_EQ(GetArmedTimerCount(), 1u);
    m_kGame.HandleMessage(GameFrameWork::kTradeRefuseMessage, 0, 0);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(19, 3)}));
    EXPECT_EQ(GetArmedTimerCount(), 0u);
    // The server's own end of the proposal (refused, canceled, the trade started) too.
    for (const std::uint16_t usEnd : {4, 8}) {
        Send(19, 2, {});
        Send(19, usEnd, {});
        // Either ending message both hides the proposal and disarms its timer, without an answer
        // from the player.
        EXPECT_FALSE(m_kGame.IsTradeProposalShown()) << usEnd;
        EXPECT_EQ(GetArmedTimerCount(), 0u) << usEnd;
    }
}

TEST_F(GameMessageTradeTest, TradeSlotsTakeOnlyValidSlotsAndTheEndGivesBagSlotsBack) {
    PutInBag(3, kItemPotion);
    // Opens the trade; the slot messages below are sent while m_bTrading is set.
    Send(19, 9, ItemU16(kOwnHandle));
    ASSERT_TRUE(m_kGame.GetTradeSlots().m_bTrading);
    TakeUpdates();

    // Bag slot 144 is past the bag; trade slot 12 past the twelve.
    Send(19, 15, {144, 0});
    // The body is the bag slot, then the trade slot. Both are counted from 0, so the last valid
    // ones are 143 and 11.
    Send(19, 15, {3, 12});
    EXPECT_EQ(TakeUpdates(), std::vector<std::string>{});
    Send(19, 15, {3, 0});
    // The trade slot points at the very item in the bag, not at a copy, and the bag slot is only
    // dimmed.
    EXPECT_EQ(m_kGame.GetTradeSlots().GetOwn(0).m_spItem, ItemContainer::Instance().GetBagItem(3));
    EXPECT_TRUE(Updated("InventoryWin DimBagSlot 3"));
    // An empty bag slot has nothing to offer: nothing is stored or dimmed.
    TakeUpdates();
    Send(19, 15, {9, 1});
    EXPECT_EQ(TakeUpdates(), std::vector<std::string>{});
    EXPECT_EQ(m_kGame.GetTradeSlots().GetOwn(1).m_spItem, nullptr);

    // The partner's item arrives as a trade slot number followed by the packed item record, since
    // that item is not in our own bag.
    const Bytes kPartnerItem = ItemJoin({{5}, PackedRecord(kItemBlade)});
    Send(19, 16, kPartnerItem);
    ASSERT_NE(m_kGame.GetTradeSlots().GetPartner(5), nullptr);
    EXPECT_EQ(m_kGame.GetTradeSlots().GetPartner(5)->GetItemId(), kItemBlade);
    TakeUpdates();
    // Slot 12 is out of range and must leave slot 5 alone; the valid number below then empties it.
    Send(19, 20, {12});
    EXPECT_EQ(TakeUpdates(), std::vector<std::string>{});
    EXPECT_NE(m_kGame.GetTradeSlots().GetPartner(5), nullptr);
    Send(19, 20, {5});
    EXPECT_EQ(m_kGame.GetTradeSlots().GetPartner(5), nullptr);

    // The end un-dims what was offered and closes the windows.
    TakeUpdates();
    Send(19, 35, {});
    EXPECT_EQ(LastMessage(), "1:done");
    EXPECT_FALSE(m_kGame.GetTradeSlots().m_bTrading);
    EXPECT_EQ(m_kGame.GetTradeSlots().GetOwn(0).m_spItem, nullptr);
    // The list is exact: one bag slot was offered, so one is un-dimmed, and the empty trade slots
    // add no calls.
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"InventoryWin UndimBagSlot 3"}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::UserTradeWin)));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::InventoryWin)));
}

// ---- soul stones ------------------------------------------------------------------------------------

TEST_F(GameMessageTradeTest, SoulStoneCountsBuysAndUses) {
    // A purchase of 0 stones is dropped before it reaches the connection.
    m_kGame.SendHPSoulStoneBuyReq(0);
    m_kGame.SendSPSoulStoneBuyReq(0);
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
    m_kGame.SendHPSoulStoneBuyReq(3);
    // 0x102 needs both bytes of the 16-bit count and goes out as {2, 1}, low byte first.
    m_kGame.SendSPSoulStoneBuyReq(0x102);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(20, 1, {3, 0}), GameTestMessage(20, 2, {2, 1})}));

    Tutorial& kTutorial = *Tutorial::GetInstance();
    // The tutorial object is shared by the process, so its flags are cleared before the test and
    // again at its end.
    kTutorial.m_bStoneBought = kTutorial.m_bStoneUsed = false;
    Send(20, 3, ItemU16(2));
    EXPECT_EQ(AccountCharData::Instance().GetHPStoneCount(), 2);
    EXPECT_TRUE(kTutorial.m_bStoneBought);
    EXPECT_TRUE(Updated("static sound 16"));

    Send(20, 8, {});
    EXPECT_EQ(AccountCharData::Instance().GetHPStoneCount(), 1);
    EXPECT_TRUE(kTutorial.m_bStoneUsed);
    // At 0 the count stays 0; the stone's display and icons still follow.
    Send(20, 8, {});
    // The count has gone 2, 1, 0 by now. Emptying the updates here ties the refreshes checked
    // below to the use at 0.
    TakeUpdates();
    Send(20, 8, {});
    EXPECT_EQ(AccountCharData::Instance().GetHPStoneCount(), 0);
    EXPECT_TRUE(Updated("StatusWin RefreshStones"));
    EXPECT_TRUE(Updated("ActionWin RefreshStoneIcons"));
    kTutorial.m_bStoneBought = kTutorial.m_bStoneUsed = false;
}

// ---- kingdom quests ------------------------------------------------------------------------------

TEST_F(GameMessageTradeTest, QuestRecordsMergeAndUnknownIdsAreSkipped) {
    Send(22, 29, QuestList({QuestRecord(7, 1), QuestRecord(8, 2)}));
    // A reference to the live list, so the messages sent later show through it without fetching it
    // again.
    const KingdomQuestPlayerList& kQuests = m_kGame.GetKingdomQuests().m_kQuests;
    ASSERT_EQ(kQuests.GetCount(), 2);
    // A known id is replaced in place.
    Send(22, 29, QuestList({QuestRecord(8, 5)}));
    ASSERT_EQ(kQuests.GetCount(), 2);
    // The count stays at 2 while the state byte of quest 8 goes from 2 to 5: the record was
    // overwritten, not appended.
    EXPECT_EQ(kQuests.Find(8)[4], 5);

    // The state update: id 9 is not held and changes nothing.
    Bytes kStates = ItemU16(2);
    // Id 9 comes first on purpose: skipping it must still move on by its full 7 bytes, or the
    // entry for id 7 would be misread.
    for (const std::uint32_t uiId : {9u, 7u}) {
        const Bytes kId = ItemU32(uiId);
        kStates.insert(kStates.end(), kId.begin(), kId.end());
        // An entry is the 32-bit id, the new state and two further bytes.
        kStates.insert(kStates.end(), {4, 0x34, 0x12});
    }
    Send(22, 31, kStates);
    EXPECT_EQ(kQuests.GetCount(), 2);
    EXPECT_EQ(kQuests.Find(7)[4], 4);
    EXPECT_EQ(kQuests.Find(9), nullptr);

    // A list whose records run past the message changes nothing.
    Bytes kShort = QuestList({QuestRecord(10, 1)});
    // The count still promises one record of 141 bytes, but only 140 follow it, so quest 10 must
    // not be added.
    kShort.pop_back();
    Send(22, 29, kShort);
    EXPECT_EQ(kQuests.GetCount(), 2);

    // 300 are held at most.
    for (std::uint32_t uiFirst = 100; uiFirst < 500; uiFirst += 100) {
        // Four lists of 100 new ids each arrive on top of the two quests held. After two lists
        // there are 202, the third has room for 98 of its quests, and the fourth adds none.
        Bytes kMany = ItemU16(100);
        for (std::uint32_t i = 0; i < 100; ++i) {
            const Bytes kRecord = QuestRecord(uiFirst + i, 1);
            kMany.insert(kMany.end(), kRecord.begin(), kRecord.end());
        }
        Send(22, 29, kMany);
    }
    EXPECT_EQ(kQuests.GetCount(), 300);
    // A full list still takes a held quest's news.
    Send(22, 29, QuestList({QuestRecord(7, 9)}));
    // Quest 7 was stored first and is still held, so its update needs no free place.
    EXPECT_EQ(kQuests.Find(7)[4], 9);
}

TEST_F(GameMessageTradeTest, QuestMarksAndTheEndText) {
    // The level that the marks' ranges are compared with.
    AccountCharData::Instance().SetLevel(20);
    // 38 replaces every mark; a count of 0 clears them.
    Bytes kMarks = ItemU16(2);
    // An entry is a 32-bit id, a 16-bit value, and the lowest and highest level. Level 20 lies
    // within 10 to 30 but below 21 to 30, so only the first mark is in range.
    for (const Bytes& kEntry : {ItemJoin({ItemU32(1), ItemU16(5), {10, 30}}), ItemJoin({ItemU32(2), ItemU16(6), {21, 30}})}) {
        kMarks.insert(kMarks.end(), kEntry.begin(), kEntry.end());
    }
    Send(22, 38, kMarks);
    ASSERT_EQ(m_kGame.GetKingdomQuests().m_kMarks.size(), 2u);
    EXPECT_TRUE(m_kGame.GetKingdomQuests().m_kMarks[0].m_bInLevelRange);
    EXPECT_FALSE(m_kGame.GetKingdomQuests().m_kMarks[1].m_bInLevelRange);
    // A bare count of 0 is a valid message, and it also asks for the marks to be redrawn.
    Send(22, 38, ItemU16(0));
    EXPECT_TRUE(m_kGame.GetKingdomQuests().m_kMarks.empty());
    EXPECT_TRUE(m_kGame.GetKingdomQuests().m_bMarkRedraw);

    // 22/11 with a text of 0 or 1 bytes does nothing; a longer one is shown and clears
    // the member lists.
    for (const Bytes& kEnd : {Bytes{0}, Bytes{1, 'x'}}) {
        TakeUpdates();
        // Blanks the last message, so the comparison below shows that the short text did not
        // replace it.
        m_kGame.ShowSystemMessage("");
        Send(22, 11, kEnd);
        EXPECT_EQ(LastMessage(), "");
        EXPECT_EQ(TakeUpdates(), std::vector<std::string>{});
    }
    // The length is bounded by the bytes that came.
    Send(22, 11, {200, 'e', 'n', 'd'});
    EXPECT_EQ(LastMessage(), "end");
    EXPECT_TRUE(Updated("KingdomQuestWin Refresh"));
}

TEST_F(GameMessageTradeTest, TheCountShowsWhatIsLeftOrTheNoneHint) {
    struct Case {
        std::uint16_t m_usDone;
        std::uint16_t m_usTotal;
        const char* m_pcUpdate;
    };
    // What is left is total minus done, held at 0: 5 - 3 = 2, 5 - 5 = 0, and 9 of 5 also gives 0
    // instead of wrapping round. The recorder omits a 0, hence the entries without a number.
    for (const Case& kCase : {Case{3, 5, "KQuestTimeWin SetRemaining 2"}, Case{5, 5, "KQuestTimeWin SetRemaining"},
                              Case{9, 5, "KQuestTimeWin SetRemaining"}}) {
        TakeUpdates();
        Send(22, 34, ItemJoin({ItemU16(kCase.m_usDone), ItemU16(kCase.m_usTotal)}));
        EXPECT_EQ(TakeUpdates(), std::vector<std::string>{kCase.m_pcUpdate});
    }
}

TEST_F(GameMessageTradeTest, TheVoteReasonIsCutWithoutSplittingACharacter) {
    struct Case {
        const char* m_pcWhat;
        std::string m_kReason;
        std::size_t m_uiSent;
    };
    const std::string kHangul = "\xC7\xD1"; // one double-byte character
    const std::string kLong(126, 'a');
    // At most 127 bytes are sent, and a double-byte character is kept whole or dropped. With 126
    // letters before it, only its lead byte would fit, so 126 go out. With 125 letters it ends
    // exactly at 127 and just the "b" is lost. A lead byte with nothing after it is dropped too,
    // leaving 2 of 3.
    for (const Case& kCase : {Case{"short", "why", 3}, Case{"at the limit", std::string(127, 'a'), 127},
                              Case{"cut", std::string(200, 'a'), 127},
                              Case{"lead byte at 127", kLong + kHangul, 126},
                              Case{"lead byte before", std::string(125, 'a') + kHangul + "b", 127},
                              Case{"lone lead byte", "ab\xC7", 2}}) {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_kGame.SendKQVoteStartReq(MakeCharName("Bad"), 2, kCase.m_kReason.c_str());
        // The expected body is the target's 20-byte name, the value 2, the length after cutting,
        // and then that many bytes of the reason.
        Bytes kBody = ItemJoin({TradeName20("Bad"), {2, static_cast<std::uint8_t>(kCase.m_uiSent)}});
        kBody.insert(kBody.end(), kCase.m_kReason.begin(), kCase.m_kReason.begin() + static_cast<long>(kCase.m_uiSent));
        EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(22, 39, kBody)}));
    }
}

TEST_F(GameMessageTradeTest, AVoteNoticeOpensTheVoteWindowInVotingMode) {
    // The layout is two 20-byte names, one byte at offset 40, 36 bytes not checked here, the
    // reason's length at offset 77, and the reason itself.
    Bytes kVote = ItemJoin({TradeName20("Ann"), TradeName20("Bad"), {3}, Bytes(36, 0), {4, 'l', 'a', 'z', 'y'}});
    Send(22, 41, kVote);
    EXPECT_EQ(m_kGame.GetKingdomQuests().m_kVoteProposer, MakeCharName("Ann"));
    EXPECT_EQ(m_kGame.GetKingdomQuests().m_kVoteTarget, MakeCharName("Bad"));
    // The value 3 from offset 40 is given to the window before it changes to voting mode.
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"VoteWin SetVote 3", "VoteWin SetVoteMode"}));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::VoteWin)));
    // A reason longer than the message is not read past it.
    m_kMgr.Close(m_kGame.GetWin(GameWinSlot::VoteWin));
    kVote.back() = 'y';
    // Offset 77 is 20 + 20 + 1 + 36, the length byte. It now claims 250 characters while five
    // remain, and the window must still open.
    kVote[77] = 250;
    Send(22, 41, kVote);
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::VoteWin)));
}

// ---- titles and server texts ------------------------------------------------------------------------

TEST_F(GameMessageTradeTest, AKillRaisesOnlyCountersOfTheTitleBelowTheirLimit) {
    std::vector<ZrnRowBuilder> kRows;
    for (std::uint8_t ucLevel = 0; ucLevel < 2; ++ucLevel) {
        ZrnRowBuilder kRow(64);
        // Both rows describe mob 55: level 0 holds a kill number of 10 and level 1 one of 20.
        kRow.U16(0, 55).U8(2, ucLevel).U32(35, ucLevel == 0 ? 10 : 20);
        kRows.push_back(kRow);
    }
    m_pkTables->Write("WeaponTitleData", WeaponTitleTable::kTableId, kRows);
    ASSERT_TRUE(LoadWeaponTitleData("ResSystem\\WeaponTitleData.zrn"));
    const Bytes kRecord = PackedRecord(kItemBlade);
    int iConsumed = 0;
    // Equipment slot 12 is where GetEquippedWeapon finds the blade; the assertion below depends on
    // it.
    ItemContainer::Instance().StoreEquipment(ItemFactory::CreateFromPacked(kRecord.data(), kRecord.size(), &iConsumed), 12);
    auto* pkBlade = dynamic_cast<ItemWeapon*>(ItemContainer::Instance().GetEquippedWeapon());
    ASSERT_NE(pkBlade, nullptr);
    // Three licences cover the three cases: the right mob below the limit, another mob, and the
    // right mob already at 20.
    pkBlade->SetLicenceMobId(0, 55);
    pkBlade->SetLicenceMobId(1, 56);
    pkBlade->SetLicenceMobId(2, 55);
    pkBlade->SetLicenceKillCount(0, 5);
    pkBlade->SetLicenceKillCount(1, 5);
    pkBlade->SetLicenceKillCount(2, 20);
    Send(23, 13, ItemU16(55));
    // Only the first counter rises, from 5 to 6. The second belongs to mob 56, and the third has
    // reached 20, the number of the highest level.
    EXPECT_EQ(pkBlade->GetLicenceKillCount(0), 6u);
    EXPECT_EQ(pkBlade->GetLicenceKillCount(1), 5u);
    EXPECT_EQ(pkBlade->GetLicenceKillCount(2), 20u);
}

TEST_F(GameMessageTradeTest, AnotherActorsTitleTenIsOnlyStored) {
    Char* pkOther = Manager().CreatePlayer(CharTestPlayerRecord(43, "Bob"));
    ASSERT_NE(pkOther, nullptr);
    pkOther->SetTitle("old");
    pkOther->SetHasTitle(1);
    // The body is the actor's handle, the title kind and one more byte.
    Send(24, 3, ItemJoin({ItemU16(43), {10, 2}}));
    EXPECT_EQ(pkOther->GetTitleKind(), 10);
    // Kind 10 replaces the stored kind but leaves the old text and the has-title flag as they
    // were. Kind 0 below clears that flag.
    EXPECT_STREQ(pkOther->GetTitle(), "old");
    EXPECT_TRUE(pkOther->HasTitle());
    Send(24, 3, ItemJoin({ItemU16(43), {0, 2}}));
    EXPECT_EQ(pkOther->GetTitleKind(), 0);
    EXPECT_FALSE(pkOther->HasTitle());
}

TEST_F(GameMessageTradeTest, AServerChatLineDoublesPercentSignsBeforeItsNameIsCut) {
    // Sends one line as a leading byte, the text and a closing zero. It empties the updates first,
    // so the result holds only what this line caused.
    const auto line = [this](const std::string& kText) {
        Bytes kBody = {11};
        kBody.insert(kBody.end(), kText.begin(), kText.end());
        kBody.push_back(0);
        TakeUpdates();
        Send(25, 2, kBody);
        return TakeUpdates();
    };
    // The text is split at the colon into name and message, and each % becomes %%, which
    // printf-style formatting prints as a single sign.
    EXPECT_EQ(line("Ann:hi 100%"), (std::vector<std::string>{"chat [Ann] : hi 100%%"}));
    EXPECT_EQ(line("A%b:x"), (std::vector<std::string>{"chat [A%%b] : x"}));
    // Without a colon there is no name to split off, and no chat line is added.
    EXPECT_EQ(line("no colon"), std::vector<std::string>{});
    // The block list is asked with the doubled name.
    BlockChatLinesOf(m_kGame, "A%%b");
    // The block entry "A%%b" matches because the name has already been doubled when the list is
    // asked.
    EXPECT_EQ(line("A%b:x"), std::vector<std::string>{});
    // Removes that entry, so the next check depends on the plain "A%b" alone, which does not match
    // and lets the line through.
    m_kGame.GetSocialLists().m_kChatBlocks.Clear();
    BlockChatLinesOf(m_kGame, "A%b");
    EXPECT_EQ(line("A%b:x"), (std::vector<std::string>{"chat [A%%b] : x"}));
}

} // namespace

/*
 * Sends server messages through Send(group, command, body) and checks what they do to the map:
 * objects leaving it, effect objects arriving, changes of map, the main character's field flags,
 * and the popup that talks to an NPC. The services are replaced by recorders that write one string
 * per call into a shared list, so comparing TakeCalls() with a vector checks both which services
 * ran and in what order. TakeCalls() also empties the list, so a check covers what happened since
 * the one before. Send returns the body's length, even for a body that is dropped.
 */
#include "data/AccountCharData.h"
#include "data/SingleDataTable.h"
#include "effects/EffectMgr.h"
#include "game/EffectObjectMgr.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "tools/zrn/ZrnWriter.h"

namespace {

class GameMessageMapTest : public GameSightTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the recorders below are put on top of the services it
        // prepares.
        GameSightTest::SetUp();
        SightServices& services = GetSightServices();
        services.m_kRemoveMiniHouseObject = [this](std::uint16_t h) {
            m_kCalls.push_back("minihouse " + std::to_string(h));
        };
        services.m_kRemoveMagicField = [this](std::uint16_t h) {
            m_kCalls.push_back("field " + std::to_string(h));
        };
        services.m_kPushLinkFrameWork = [this](const MapLinkBlock& block) {
            m_kCalls.push_back(std::string("link ") + (block.m_bSameServer ? "same" : "other"));
            // The block is copied because the reference belongs to the call; the tests read its
            // bytes after Send has returned.
            m_kBlock = block;
        };
        services.m_kClearMiniMap = [this] { m_kCalls.push_back("clear minimap"); };
    }
    SightBytes Handle(std::uint16_t handle) {
        // Low byte first, as the message body holds it: 24000 is 0x5DC0 and becomes C0 5D.
        return {static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8)};
    }
    MapLinkBlock m_kBlock;
};

TEST_F(GameMessageMapTest, HandleRangesDecideWhatLeavesTheMap) {
    using Kind = GameFrameWork::MapObjectKind;
    struct Case {
        std::uint16_t handle;
        Kind kind;
    };
    // Several cases sit on the edge of a range: 10499 is still a mini-house object while 10500 is
    // a dropped item, and 19388 and 20388 start answering as a new kind. Moving a bound by one
    // shows up here.
    for (const Case& c : {Case{0, Kind::Actor}, Case{7999, Kind::Actor}, Case{9500, Kind::MiniHouse},
                          Case{10499, Kind::MiniHouse}, Case{10500, Kind::DroppedItem},
                          Case{13600, Kind::None}, Case{17084, Kind::Actor},
                          Case{19388, Kind::EffectObject}, Case{19500, Kind::EffectObject},
                          Case{20388, Kind::MagicField}, Case{21000, Kind::None},
                          Case{22137, Kind::Actor}, Case{23200, Kind::None},
                          Case{24000, Kind::Actor}, Case{25138, Kind::None},
                          Case{0xFFFF, Kind::None}}) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(GameFrameWork::ClassifyObjectHandle(c.handle), c.kind);
    }
}

TEST_F(GameMessageMapTest, ObjectRemovalByRange) {
    Char* wolf = Manager().CreateMobFromRecord([] {
        MobRecord record;
        const SightBytes bytes = BriefMob(24000, MOB_NPC);
        record.Decode(bytes.data(), bytes.size());
        return record;
    }());
    ASSERT_NE(wolf, nullptr);
    // 13600 and 21000: nothing at all.
    Send(6, 5, Handle(13600));
    Send(6, 5, Handle(21000));
    EXPECT_TRUE(TakeCalls().empty());
    // 9500 a mini-house object, 20400 a ground-skill field.
    Send(6, 5, Handle(9500));
    Send(6, 5, Handle(20400));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"minihouse 9500", "field 20400"}));
    // 24000 takes the actor road: the NPC loses its marks and goes at once.
    Send(6, 5, Handle(24000));
    EXPECT_EQ(Manager().FindByHandle(24000), nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"unmark 24000", "decal 24000", "unmob 24000"}));
    // An unknown actor's handle, and the main character's own, remove nothing.
    Send(6, 5, Handle(300));
    Send(6, 5, Handle(kOwnHandle));
    EXPECT_EQ(g_pkMainChar, Manager().FindByHandle(kOwnHandle));
    // A short body is dropped.
    EXPECT_EQ(Send(6, 5, {1}), 1);
}

TEST_F(GameMessageMapTest, EffectObjectsComeByListAndAllGoForAnyHandleOfTheirRange) {
    EffectMgr effects;
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), "Spark", "Spark"));
    // The braces make a single byte of value 2, the record count that heads the list; round
    // brackets would make two zero bytes instead.
    SightBytes list{2};
    for (std::uint16_t key : {1, 2}) {
        EffectObjectRecord record;
        record.m_usKey = key;
        record.m_kName = "Spark";
        std::uint8_t bytes[EffectObjectRecord::kSize];
        record.Write(bytes);
        list.insert(list.end(), bytes, bytes + sizeof(bytes));
    }
    EffectObjectMgr& objects = *EffectObjectMgr::GetInstance();
    // The count still says 2 but the second record lacks its last byte. Even the complete first
    // record must not be created.
    EXPECT_EQ(Send(7, 18, SightBytes(list.begin(), list.end() - 1)), static_cast<std::int32_t>(list.size() - 1));
    EXPECT_EQ(objects.GetCount(), 0u) << "a list cut short is dropped whole";
    Send(7, 18, list);
    EXPECT_EQ(objects.GetCount(), 2u);
    // The list used the keys 1 and 2, so 19500 names neither object; both go because the handle
    // lies in the effect object range.
    Send(6, 5, Handle(19500));
    EXPECT_EQ(objects.GetCount(), 0u);
}

TEST_F(GameMessageMapTest, LinkBlockBytesAndTheOrderOfEachMapChange) {
    // 6/9: the target at 0, the same-server mark, the link framework first.
    const SightBytes same = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Send(6, 9, same), 10);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"link same", "clear minimap"}));
    EXPECT_TRUE(m_kBlock.m_bSameServer);
    EXPECT_TRUE(std::equal(same.begin(), same.end(), m_kBlock.m_aucBytes));

    // 6/10: target at 10, address at 20, port at 36, session at 38; sending stops and the
    // connection closes before the clean-up, and the link framework comes last.
    SightBytes other(30, 0);
    for (int i = 0; i < 10; ++i) {
        other[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    // Nine characters are copied without the closing zero; the zero-filled buffer supplies it, and
    // the string comparison below depends on that.
    std::memcpy(other.data() + 10, "127.0.0.1", 9);
    other[26] = 0x35; // port 0x2335
    other[27] = 0x23;
    other[28] = 0x07; // session 0x0107
    other[29] = 0x01;
    Net* zone = m_kGame.GetZoneNet();
    // Checked beforehand, so that the later false shows that the message itself stopped the
    // sending.
    ASSERT_TRUE(zone->IsSendEnabled());
    EXPECT_EQ(Send(4, 80, other), 30); // 4/80 is the same message
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"clear minimap", "link other"}));
    EXPECT_FALSE(zone->IsSendEnabled());
    EXPECT_FALSE(zone->IsConnected());
    const std::uint8_t* block = m_kBlock.m_aucBytes;
    EXPECT_FALSE(m_kBlock.m_bSameServer);
    // The 6/9 message left a 1 in this byte, so the zero also shows that a fresh block arrived and
    // not the earlier one filled in again.
    EXPECT_EQ(block[0], 0) << "the same-server target is not written";
    // The whole body lands ten bytes further on in the block: 0 goes to 10, the address from 10 to
    // 20, the port from 26 to 36 and the session from 28 to 38.
    EXPECT_TRUE(std::equal(other.begin(), other.begin() + 10, block + 10));
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 20), "127.0.0.1");
    EXPECT_EQ(block[36] | block[37] << 8, 0x2335);
    EXPECT_EQ(block[38] | block[39] << 8, 0x0107);

    // The hide-others mode ends with the map; a short body is dropped.
    SwitchHideOthers();
    ASSERT_TRUE(m_kGame.IsHideOthersActive());
    Send(6, 9, same);
    EXPECT_FALSE(m_kGame.IsHideOthersActive());
    TakeCalls();
    // One byte less than the 30 that the message needs.
    EXPECT_EQ(Send(6, 10, SightBytes(29, 0)), 29);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(GameMessageMapTest, FieldStateBitsAndTheFieldRule) {
    struct Case {
        std::uint32_t command;
        std::uint8_t flags; // after the message
    };
    g_pkMainChar->SetFieldFlags(0);
    // The cases build on each other and must keep their order. 24, 18 and 40 set the bits 1, 2 and
    // 4, and 25, 19 and 41 clear them again, so the flags run 0, 1, 3, 7, 6, 4, 0.
    for (const Case& c : {Case{24, 1}, Case{18, 3}, Case{40, 7}, Case{25, 6}, Case{19, 4},
                          Case{41, 0}}) {
        SCOPED_TRACE(c.command);
        Send(6, c.command, {});
        EXPECT_EQ(g_pkMainChar->GetFieldFlags(), c.flags);
    }
    Send(6, 39, {1, 0, 0, 0});
    EXPECT_EQ(m_kGame.GetFieldRule(), 1u);
}

TEST_F(GameMessageMapTest, WingStoneAnswersFallBackToTheirOwnTexts) {
    struct Case {
        std::uint32_t command;
        std::uint16_t code;
        const char* shown; // null: nothing shown
    };
    const Case cases[] = {{21, 4417, "Unknown text"}, {21, 4419, "Unknown Text"},
                          {21, 4418, nullptr},        {23, 4421, "Unknown"},
                          {23, 4422, "Unknown Text"}, {23, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.code));
        // The last message stays until another replaces it, so this marker is what remains when a
        // code shows nothing.
        m_kGame.ShowSystemMessage("-");
        Send(6, c.command, {static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.code >> 8)});
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.shown ? c.shown : "-");
    }
}

TEST_F(GameMessageMapTest, NpcPopupTalksToTheNamedNpcUpToTheLevelLimit) {
    ZrnWriter constants(SingleDataTable::kTableId);
    constants.SetRowSize(SingleDataTable::kRowSize);
    // A row is a 32-byte name followed by a 16-bit value. The first row names the NPC to talk to,
    // the second the highest level that still gets the popup.
    constants.AddRow(ZrnRowBuilder(34).Text(0, 32, "PopUpDialogNPC_Raemi").U16(32, MOB_NPC));
    constants.AddRow(ZrnRowBuilder(34).Text(0, 32, "PopUpDialogNPC_Raemi_LimitLv").U16(32, 10));
    m_pkTables->Root().WriteBytes("ResSystem/SingleData.zrn", constants.Build());
    ASSERT_TRUE(SingleDataTable::Load("ResSystem/SingleData.zrn"));
    Char* npc = Manager().CreateMobFromRecord([] {
        MobRecord record;
        const SightBytes bytes = BriefMob(24000, MOB_NPC);
        record.Decode(bytes.data(), bytes.size());
        return record;
    }());
    ASSERT_NE(npc, nullptr);
    struct Case {
        std::uint8_t level;
        bool npcInSight;
        bool talks;
    };
    // Level 10 talks and 11 does not, so the limit itself is included. The case without the NPC
    // comes last because it removes the NPC for good; a later case could not find it.
    for (const Case& c : {Case{1, true, true}, Case{10, true, true}, Case{11, true, false},
                          Case{10, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.npcInSight ? " in sight" : " away"));
        AccountCharData::Instance().SetLevel(c.level);
        if (!c.npcInSight) {
            std::uint16_t handle = 24000;
            Manager().RemoveByHandle(&handle);
        }
        // Sent() keeps the messages of earlier cases too, so only the growth counts.
        const std::size_t before = Sent().size();
        EXPECT_EQ(Send(6, 42, {}), 0);
        const std::vector<GameTestBytes> sent = Sent();
        ASSERT_EQ(sent.size(), before + (c.talks ? 1 : 0));
        if (c.talks) {
            // 8/10 (8202) with the NPC's handle 24000.
            EXPECT_EQ(sent.back(), (GameTestBytes{0x0A, 0x20, 0xC0, 0x5D}));
        }
    }
    // The level and the table live in shared instances that outlast this test, so both are put
    // back for the tests that follow.
    AccountCharData::Instance().SetLevel(0);
    SingleDataTable::Clear();
}

} // namespace

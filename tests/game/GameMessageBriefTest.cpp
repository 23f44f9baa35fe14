/*
 * Sends department 7 sight messages into the game and checks what comes of them: actors in the
 * manager, bytes sent back, and the effect, mark and aura calls that TakeCalls hands over and
 * empties. The two-argument Send means department 7; the three-argument form names the department.
 * Messages with bad counts or cut records still report their whole body as read, so tests look at
 * the manager, not at the return value, to see whether something was made. The main character
 * counts as one in GetCharCount. Expected calls depend on order, since calls not yet taken pile up
 * for the next check.
 */
#include "tests/game/SightTestSupport.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapfiles/DoorBlockWriter.h"

namespace {

using GameMessageBriefTest = GameSightTest;

// 7/1 body: {own handle, tag opcode, handle}; opcode 7169.
GameTestBytes BriefRequest(std::uint16_t tag, std::uint16_t handle) {
    // 7169 is 7 << 10 | 1, or 0x1C01, and numbers go low byte first, hence 0x01, 0x1C. Handle 300
    // likewise ends the body as 0x2C, 0x01, and the tag 7 << 10 | 2 gives 0x02, 0x1C.
    return {0x01, 0x1C, kOwnHandle, 0, static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
            static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8)};
}

// The waiting time is kept per pair of handle and tag, so a new tag or a new handle is asked for
// at once although 300 under 7/2 is still waiting. At 10.9 the repeat is held back, at 11.0 it
// goes out: a wait of exactly one second is enough.
TEST_F(GameMessageBriefTest, AnUnknownActorIsAskedForOnceASecondPerHandleAndTag) {
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr);
    g_fAppTime = 10.9f;
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr); // within the second
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 4, 190), nullptr); // another tag
    EXPECT_EQ(m_kGame.FindActorOrRequest(301, 7, 2), nullptr);   // another handle
    g_fAppTime = 11.0f;
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr); // a full second later
    // Five lookups leave four requests, in the order of the calls; the missing one is the repeat
    // at 10.9.
    EXPECT_EQ(Sent(), (std::vector<GameTestBytes>{BriefRequest(7 << 10 | 2, 300),
                                                 BriefRequest(4 << 10 | 190, 300),
                                                 BriefRequest(7 << 10 | 2, 301),
                                                 BriefRequest(7 << 10 | 2, 300)}));

    // A message about an unknown actor changes nothing but asks the same way.
    g_fAppTime = 20.0f;
    // 0x2D, 0x01 is handle 301, last asked for at 10.9, so at 20.0 its second is long over and
    // command 2 sends a fifth request under its own opcode as the tag. The result 8 is the body's
    // length: the message counts as read even without its actor.
    EXPECT_EQ(Send(2, {0x2D, 0x01, 10, 0, 0, 0, 0, 0}), 8);
    ASSERT_EQ(Sent().size(), 5u);
    EXPECT_EQ(Sent().back(), BriefRequest(7 << 10 | 2, 301));
}

// The own handle resolves to the main character without a request. While others are hidden the
// lookup gives null both for 42, which the manager was told to create, and for 41, which was never
// made, and neither may cause a request, or the server would be asked for actors the player chose
// not to see.
TEST_F(GameMessageBriefTest, KnownActorsAreFoundAndHideOthersFindsNoneAndAsksNothing) {
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(m_kGame.FindActorOrRequest(40, 7, 2), ann);
    EXPECT_EQ(m_kGame.FindActorOrRequest(kOwnHandle, 7, 2), g_pkMainChar);
    SwitchHideOthers();
    ASSERT_TRUE(m_kGame.IsHideOthersActive());
    Manager().CreatePlayer(CharTestPlayerRecord(42, "Cyd")); // made while others are hidden
    EXPECT_EQ(m_kGame.FindActorOrRequest(42, 7, 2), nullptr);
    EXPECT_EQ(m_kGame.FindActorOrRequest(41, 7, 2), nullptr);
    EXPECT_EQ(BriefRequestsSent(), 0u);
}

TEST_F(GameMessageBriefTest, OnePlayerComesIntoSight) {
    // Shown byte 0, and anything during hide-others, make nothing.
    SightBytes hidden = BriefPlayer(40, "Ann");
    hidden[32] = 0;
    EXPECT_EQ(Send(6, hidden), static_cast<std::int32_t>(hidden.size()));
    SwitchHideOthers();
    ASSERT_TRUE(m_kGame.IsHideOthersActive());
    EXPECT_EQ(Send(6, BriefPlayer(41, "Bob")), static_cast<std::int32_t>(PlayerRecord::kSize));
    // The list is one count byte followed by whole player records, so one record reads as 1 +
    // kSize bytes even though nobody is made.
    EXPECT_EQ(Send(7, BriefList({BriefPlayer(43, "Dee")})), 1 + static_cast<std::int32_t>(PlayerRecord::kSize));
    SwitchHideOthers();
    ASSERT_FALSE(m_kGame.IsHideOthersActive());
    // The one actor is the main character, and the empty call list shows that the dropped records
    // caused no effect or mark either.
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_TRUE(TakeCalls().empty());

    // Made, its regen effect (it stands in sight), its mini-map mark.
    Send(6, BriefPlayer(40, "Ann", 1, 0, 0));
    Char* ann = Manager().FindByHandle(40);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "mark 40"}));

    // The own handle makes no actor but the main character takes the looks.
    Send(6, BriefPlayer(kOwnHandle, "Me", 4, 120));
    EXPECT_EQ(Manager().GetCharCount(), 2u);
    // The aura follows the class byte in the shape. The first own record, sent before this line,
    // brings just the regen effect; the same record sent again with class byte 4 in place adds
    // Aura120 for its level 120.
    g_pkMainChar->GetShape().SetClassByte(4);
    Send(6, BriefPlayer(kOwnHandle, "Me", 4, 120));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "effect Regen",
                                                     "aura 7 Aura120"}));

    // A record cut short is dropped whole.
    SightBytes cut = BriefPlayer(42, "Cut");
    cut.pop_back();
    Send(6, cut);
    EXPECT_EQ(Manager().FindByHandle(42), nullptr);
}

// For class 4 the step lies at 120: level 119 still wears Aura100, level 120 wears Aura120. Class
// 27 gets Aura100 even at level 0, while class 3 gets none at 200, so the class decides whether
// there is an aura and the level just which one.
TEST_F(GameMessageBriefTest, AuraClassesWearTheAuraOfTheirLevel) {
    struct Case {
        std::uint8_t classId, aura;
        const char* expected; // null: no aura
    };
    const Case cases[] = {{4, 119, "Aura100"}, {4, 120, "Aura120"}, {27, 0, "Aura100"},
                          {3, 200, nullptr}};
    std::uint16_t handle = 50;
    std::vector<SightBytes> records;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        records.push_back(BriefPlayer(handle, ("P" + std::to_string(handle)).c_str(), c.classId, c.aura));
        if (c.expected) {
            expected.push_back("aura " + std::to_string(handle) + " " + c.expected);
        }
        ++handle;
    }
    const SightBytes list = BriefList(records);
    EXPECT_EQ(Send(7, list), static_cast<std::int32_t>(list.size()));
    // Four players with handles 50 to 53, plus the main character. Handle 51 is the second case,
    // whose level 120 is read back below.
    EXPECT_EQ(Manager().GetCharCount(), 5u);
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(Manager().FindByHandle(51)->GetAuraLevel(), 120);
}

// A list is taken whole or not at all. The first player in the cut list is complete, yet must not
// be made, because the count is checked against the body before records are used.
TEST_F(GameMessageBriefTest, ListCountsAreCheckedAgainstTheBody) {
    struct Case {
        std::uint32_t command;
        SightBytes body;
    };
    SightBytes players = BriefList({BriefPlayer(60, "Ann"), BriefPlayer(61, "Bob")});
    players.pop_back();
    SightBytes mobs = BriefList({BriefMob(62, MOB_WOLF), BriefMob(63, MOB_WOLF)});
    mobs.resize(mobs.size() - 149);
    SightBytes doors = BriefList({BriefDoor(64, 0)});
    // The count byte now announces two doors while the body holds one. The last two cases go
    // further: a body without a count, and a count of 3 with nothing after it.
    doors[0] = 2;
    const Case cases[] = {{7, players}, {9, mobs}, {16, doors}, {7, {}}, {9, {3}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.command, c.body), static_cast<std::int32_t>(c.body.size()));
    }
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

TEST_F(GameMessageBriefTest, MobsComeIntoSightAndLeaveIt) {
    Send(8, BriefMob(70, MOB_WOLF, 0));
    Char* wolf = Manager().FindByHandle(70);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "mark 70"}));
    Send(8, BriefMob(71, MOB_NPC)); // NPCs come without the regen effect
    EXPECT_TRUE(TakeCalls().empty());
    // The calls are not taken after this list, so the check at the end of the test also shows that
    // these two mobs bring neither a regen effect nor a mark. The first wolf got both, being built
    // with 0 as its third argument.
    const SightBytes list = BriefList({BriefMob(72, MOB_WOLF), BriefMob(73, MOB_HERB)});
    Send(9, list);
    EXPECT_NE(Manager().FindByHandle(73), nullptr);

    // Leaving: the manager deletes it at its next update; an unknown handle still loses
    // its marks and decal.
    Send(14, {70, 0});
    EXPECT_TRUE(Manager().IsMarkedForDeletion(70));
    // Handle 300 again, low byte first. Nobody has it, so nothing can be marked for deletion, but
    // the three clean-up calls still run. The own handle behaves the same way: its marks go, the
    // main character stays.
    Send(14, {0x2C, 0x01});
    EXPECT_FALSE(Manager().IsMarkedForDeletion(300));
    Send(14, {kOwnHandle, 0});
    EXPECT_FALSE(Manager().IsMarkedForDeletion(kOwnHandle));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"unmark 70", "unmob 70", "decal 70",
                                                     "unmark 300", "unmob 300", "decal 300",
                                                     "unmark 7", "unmob 7", "decal 7"}));
}

// States 0 and 2 make a door, state 3 does not. The skipped entry stands before the last one, and
// the full length is still read. The count of 3 is the main character with doors 80 and 81.
TEST_F(GameMessageBriefTest, DoorsOpenCloseOrAreSkippedByState) {
    const SightBytes list = BriefList({BriefDoor(80, 0), BriefDoor(81, 2), BriefDoor(82, 3),
                                  BriefDoor(kOwnHandle, 1)});
    EXPECT_EQ(Send(16, list), static_cast<std::int32_t>(list.size()));
    EXPECT_NE(Manager().FindByHandle(80), nullptr);
    EXPECT_NE(Manager().FindByHandle(81), nullptr);
    EXPECT_EQ(Manager().FindByHandle(82), nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 3u); // the own handle makes no door
}

// The door's state byte reads the same in its sight record and in the script's door message:
// 0 is closed. The block the script moves is the door's own ("Gate", from its record), not
// the name its monster row shows ("Gate Keeper").
TEST_F(GameMessageBriefTest, DoorStateZeroClosesTheDoorsBlockInSightAndInTheScript) {
    BlockMapWriter map(2);
    m_pkTables->Root().WriteBytes("ResMap/Gate.zrbd", map.Build());
    DoorBlockWriter doors;
    doors.Add(DoorBlockWriter::SolidDoor("Gate", 0, 0, 7, 7));
    m_pkTables->Root().WriteBytes("ResMap/Gate.sbi", doors.Build());
    FieldScene& scene = FieldScene::Instance();
    scene.LoadBlockMaps("ResMap/Gate");
    ASSERT_EQ(scene.GetDoorBlocks().GetCount(), 1u);
    // The point lies inside the door's block on an otherwise open map, so it is blocked just while
    // the door is closed. The check below proves it starts open; without that the first step could
    // pass by accident.
    const auto gateClosed = [&scene] { return scene.IsBlocked(20.0f, 20.0f); };
    ASSERT_FALSE(gateClosed());

    struct Step {
        const char* m_pcWhat;
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
        SightBytes m_kBody;
        bool m_bClosed;
    };
    // The order matters, because a step starts from the state the one before it left. Script state
    // 3 expects a closed gate just because state 0 closed it right before. Door 80 comes into
    // sight four times, so a repeated record must move the block too. The script body is the u16
    // handle and then the state.
    const Step steps[] = {
        {"sight, state 0", 7, 15, BriefDoor(80, 0), true},
        {"sight, state 1", 7, 15, BriefDoor(80, 1), false},
        {"sight list, state 0", 7, 16, BriefList({BriefDoor(80, 0)}), true},
        {"sight, state 2", 7, 15, BriefDoor(80, 2), false},
        {"script, state 0", 27, 9, {80, 0, 0}, true},
        {"script, state 3 changes nothing", 27, 9, {80, 0, 3}, true},
        {"script, state 1", 27, 9, {80, 0, 1}, false},
        {"script, state 0 again", 27, 9, {80, 0, 0}, true},
        {"script, state 2", 27, 9, {80, 0, 2}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.m_pcWhat);
        Send(step.m_uiDepartment, step.m_uiCommand, step.m_kBody);
        EXPECT_EQ(gateClosed(), step.m_bClosed);
    }
    ASSERT_NE(Manager().FindByHandle(80), nullptr);
    EXPECT_STREQ(Manager().FindByHandle(80)->GetName(), "Gate Keeper");
    // The scene is a single shared instance, so the door blocks and the path finder's data are
    // given up here, or later tests would meet this gate.
    scene.GetDoorBlocks().Clear();
    scene.GetPathFinder().Release();
}

TEST_F(GameMessageBriefTest, WeaponTitlesComeWithTheirWeaponAndGoWithTheTitleSlot) {
    constexpr std::uint16_t kTitleWeapon = 30; // an item of class 5
    m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId,
                      {CharTestItemRow(ITEM_SWORD, "Sword", 1, 0, 1),
                       CharTestItemRow(kTitleWeapon, "Trophy", 5, 0, 1)});
    // The table already loaded has to be released first, so that Load reads the rows just written.
    ItemInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    // Title kind 10 makes her a wearer of weapon titles. It has to be set before equipping, since
    // the handler looks at it when the weapon arrives; with kind 0 at the end the same message
    // gives no title.
    ann->SetTitleKind(10);
    // Builds a 7/5 body with handle 40, the item and the title as low-byte-first numbers. Title
    // 0xFFFF means none, so it takes away a title already worn.
    const auto equipTitle = [&](std::uint16_t item, std::uint16_t title) {
        Send(5, {40, 0, static_cast<std::uint8_t>(item), static_cast<std::uint8_t>(item >> 8), 2, 0,
                 static_cast<std::uint8_t>(title), static_cast<std::uint8_t>(title >> 8), 1});
    };
    equipTitle(ITEM_SWORD, 3); // not a title weapon
    EXPECT_FALSE(ann->HasTitle());
    equipTitle(kTitleWeapon, 3);
    EXPECT_TRUE(ann->HasTitle());
    equipTitle(kTitleWeapon, 0xFFFF);
    EXPECT_FALSE(ann->HasTitle());
    equipTitle(kTitleWeapon, 3);
    Send(4, {40, 0, 12, 0}); // the title slot emptied
    EXPECT_FALSE(ann->HasTitle());
    ann->SetTitleKind(0);
    equipTitle(kTitleWeapon, 3);
    EXPECT_FALSE(ann->HasTitle()) << "only weapon-title wearers";
}

} // namespace

/*
 * Checks how worn items turn into scene nodes, first with the packed shape record alone and then
 * with a shape bound to a generated player model. The fixture writes item tables and small part
 * models, loads them, takes an actor from the model cache and binds the shape to its root before a
 * test equips anything. The equip tests pass an item id, whose kind selects a position in the
 * record and a link or body part of the model. They then compare what is recorded with what is
 * shown, since overlays and hidden head items can make the two differ.
 */
#include "actors/CharShape.h"

#include "actors/ActorModelCache.h"
#include "actors/CharSet.h"
#include "data/ItemTables.h"
#include "engine/animation/NiActorManager.h"
#include "tests/actors/ActorModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Items of the fixture.
enum ShapeTestItem : std::uint16_t {
    SHAPE_SWORD = 100,   // weapon, one part
    SHAPE_CLAWS = 101,   // weapon class 18: "Left" and "Right"
    SHAPE_SHIELD = 102,  // shield, weapon class 2
    SHAPE_MAIL = 103,    // body armour, set 1
    SHAPE_PANTS = 104,   // leg armour, set 1 with its texture
    SHAPE_ROBE = 105,    // body overlay hiding the legs
    SHAPE_HAT = 106,     // hat, flags 0x82
    SHAPE_COSTUME = 107, // weapon overlay (costume weapon)
    SHAPE_PET = 108,     // mini monster, kind 25
    SHAPE_GLASSES = 109, // eye item
    SHAPE_BRACELET = 110, // kind 14: both wrists
    SHAPE_HATCOS = 111,  // hat overlay
};

// One fixture item, which SetUp splits over two tables so that id and model name agree between
// them. Class, kind and weapon class go into the item row; model kind, set and type row go into
// the view row.
struct ShapeItemSpec {
    std::uint16_t m_usId;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiKind;
    std::uint32_t m_uiWeaponClass;
    std::uint32_t m_uiModelKind;
    const char* m_pcModel;
    std::uint16_t m_usSet;
    std::uint32_t m_uiTypeRow;
};

// The last column is an index into the three equip-type rows that SetUp writes: 0 is plain, 1
// hides the legs and 2 carries the hat flags. Rows of model kind 2 name a character set, the
// others a model file written in SetUp. Sword and costume share one model, so a test has to
// compare node pointers to tell them apart.
const ShapeItemSpec kShapeItems[] = {
    {SHAPE_SWORD, 5, 12, 1, 1, "Sword", 0, 0},
    {SHAPE_CLAWS, 5, 12, 18, 1, "Claws", 0, 0},
    {SHAPE_SHIELD, 7, 10, 2, 1, "Shield", 0, 0},
    {SHAPE_MAIL, 6, 7, 0, 2, "Set001", 1, 0},
    {SHAPE_PANTS, 6, 19, 0, 2, "Set001", 1, 0},
    {SHAPE_ROBE, 6, 8, 0, 2, "Set001", 2, 1},
    {SHAPE_HAT, 6, 1, 0, 1, "Hat", 0, 2},
    {SHAPE_COSTUME, 26, 13, 1, 1, "Sword", 0, 0},
    {SHAPE_PET, 6, 25, 0, 1, "Pet", 0, 0},
    {SHAPE_GLASSES, 6, 26, 0, 1, "Glasses", 0, 0},
    {SHAPE_BRACELET, 6, 14, 0, 1, "Bracelet", 0, 0},
    {SHAPE_HATCOS, 6, 27, 0, 1, "Hat", 0, 2},
};

// Looks below the link for the node name under which an equipped model hangs. An unbound link
// counts as nothing equipped, so a false result alone does not prove that the link exists.
bool ShapeHasEquipped(const CharShape& shape, int link) {
    NiNode* node = shape.GetLink(link);
    return node && node->GetObjectByName("EquipedNode") != nullptr;
}

class CharShapeFixture : public ModelCacheFixture {
protected:
    // The base SetUp has to run first, because the resource root and the model cache used below
    // come from it. Every load is asserted, so a table that fails to load stops the test before
    // its body runs.
    void SetUp() override {
        ModelCacheFixture::SetUp();
        std::vector<ZrnRowBuilder> infos;
        std::vector<ZrnRowBuilder> views;
        for (const ShapeItemSpec& spec : kShapeItems) {
            // The first argument of each writer call is a byte offset into the row. These offsets
            // have to match what the table classes read, so a change of the row layout must be
            // repeated here.
            ZrnRowBuilder info(260);
            info.U16(0, spec.m_usId).Text(2, 32, spec.m_pcModel).U32(102, spec.m_uiClass)
                .U32(110, spec.m_uiKind).U32(232, spec.m_uiWeaponClass);
            infos.push_back(info);
            ZrnRowBuilder view(400);
            // The model name fills both text fields, at 170 and 202, and the set number both
            // fields at 234 and 238. These tests therefore cannot tell which field of a pair a
            // lookup used.
            view.U16(0, spec.m_usId).Text(2, 32, spec.m_pcModel).U32(166, spec.m_uiModelKind)
                .Text(170, 32, spec.m_pcModel).Text(202, 32, spec.m_pcModel).U16(234, spec.m_usSet)
                .U16(238, spec.m_usSet).U32(376, spec.m_uiTypeRow);
            views.push_back(view);
        }
        Write("ItemInfo", ItemInfoTab::kTableId, infos);
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        Write("ItemViewInfo", ItemViewInfoTab::kTableId, views);
        // Drops any view table loaded earlier, so that the next load starts from the rows written
        // just above.
        ItemViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        ZrnRowBuilder none(16);
        ZrnRowBuilder hidesLegs(16);
        hidesLegs.U8(5, 1);
        ZrnRowBuilder hat(16);
        hat.U8(7, 0x82);
        // The row order is the contract here: m_uiTypeRow 1 must find the row that hides the legs
        // (the robe) and 2 the row with flags 0x82 (both hats).
        Write("ItemViewEquipTypeInfo", ItemViewEquipTypeInfoTab::kTableId, {none, hidesLegs, hat});
        ASSERT_TRUE(ItemViewEquipTypeInfoTab::Load("ResSystem\\ItemViewEquipTypeInfo.zrn"));
        // The file names repeat the model names of kShapeItems. Claws and Pet are built with the
        // last argument true; they are the models in which the tests look for "Left" and "Right"
        // parts.
        m_pkRoot->WriteBytes("ResItem/Sword.nif", charmodel::BuildPartNif("Sword", false));
        m_pkRoot->WriteBytes("ResItem/Claws.nif", charmodel::BuildPartNif("Claws", true));
        m_pkRoot->WriteBytes("ResItem/Shield.nif", charmodel::BuildPartNif("Shield", false));
        m_pkRoot->WriteBytes("ResItem/Male/Hat.nif", charmodel::BuildPartNif("Hat", false));
        m_pkRoot->WriteBytes("ResItem/Pet.nif", charmodel::BuildPartNif("Pet", true));
        m_pkRoot->WriteBytes("ResItem/Male/Glasses.nif", charmodel::BuildPartNif("Glasses", false));
        m_pkRoot->WriteBytes("ResItem/Bracelet.nif", charmodel::BuildPartNif("Bracelet", false));

        m_spActor = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        ASSERT_NE(m_spActor, nullptr);
        // The first byte works out as 0x84, since the shift binds tighter than the or. The bytes
        // must be set before BindBody: a shape without them binds only seven links and no body
        // parts from this same model.
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 1, 0, 0};
        m_kShape.SetAppearanceBytes(appearance);
        // The model loading places the model before it binds the shape.
        m_spActor->GetNIFRoot()->Update(0.0f, true);
        m_kShape.BindBody(m_spActor->GetNIFRoot());
    }
    // Gives up the actor along with the tables that were loaded for this fixture only. The shape's
    // pointers lead into that actor's model, so the shape is not to be used after this.
    void ReleaseExtraTables() override {
        m_spActor = nullptr;
        ItemInfoTab::ReleaseInstance();
        ItemViewEquipTypeInfoTab::ReleaseInstance();
    }

    // Keeps alive the model whose nodes m_kShape points into. Members are destroyed in reverse
    // order, so the shape goes before this reference does.
    NiPointer<NiActorManager> m_spActor;
    CharShape m_kShape;
};

} // namespace

TEST(CharShapeRecord, PositionsKindsAndUpgradeNibbles) {
    // The record holds two-byte item ids at twice their position, followed from byte 40 by upgrade
    // levels packed two to a byte. Filling the first 40 bytes with 0xFF makes every id 0xFFFF,
    // which means an empty position.
    std::uint8_t record[CharShape::kRecordSize];
    std::memset(record, 0xFF, 40);
    record[40] = 0x5A; // weapon 5, shield 10
    record[41] = 0x3C; // legs 3, body 12
    record[42] = 0x97; // boots 7, high nibble unused
    // Position 3, the body, starts at byte 6 and is stored low byte first, so 0x34 followed by
    // 0x12 reads as 0x1234.
    record[6] = 0x34;
    record[7] = 0x12;
    CharShape shape;
    shape.SetShapeRecord(record);
    struct Case {
        int m_iPosition;
        int m_iKind;
        std::uint8_t m_ucLevel;
    };
    // Positions and kinds are separate numberings: position 3 has kind 7, and position 5 has kind
    // 19. Positions without a nibble of their own, such as 0 and 18, report level 0.
    const Case cases[] = {{0, 1, 0},  {2, 12, 5},  {3, 7, 12}, {4, 10, 10}, {5, 19, 3},
                          {6, 21, 7}, {7, 22, 0},  {11, 28, 0}, {18, 25, 0}, {19, 29, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharShape::GetPositionKind(c.m_iPosition), c.m_iKind) << c.m_iPosition;
        EXPECT_EQ(shape.GetUpgradeLevel(c.m_iPosition), c.m_ucLevel) << c.m_iPosition;
    }
    EXPECT_EQ(shape.GetItemId(CharShape::POS_BODY), 0x1234);
    // Position 20 would fall on the level bytes at 40 and 41 and read 0x3C5A. It has to answer as
    // empty instead.
    EXPECT_EQ(shape.GetItemId(20), 0xFFFF);
    std::uint8_t level = 0;
    // The level is handed out even when the position is empty: the id is 0xFFFF, yet the low
    // nibble of 0x5A still gives 10.
    EXPECT_EQ(shape.GetShieldItem(level), 0xFFFF);
    EXPECT_EQ(level, 10);
    // A null record is accepted and empties the shape, levels included.
    shape.SetShapeRecord(nullptr);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_BODY), 0xFFFF);
    EXPECT_EQ(shape.GetUpgradeLevel(CharShape::POS_BODY), 0);
}

TEST_F(CharShapeFixture, BindBodyFindsLinksPartsFaceAndEyes) {
    for (int i = 0; i < CharShape::kLinkCount; ++i) {
        ASSERT_NE(m_kShape.GetLink(i), nullptr) << CharShape::kLinkNames[i];
        EXPECT_STREQ(m_kShape.GetLink(i)->GetName(), charmodel::kLinkNames[i]);
    }
    ASSERT_NE(m_kShape.GetBodyFaceNode(), nullptr);
    EXPECT_STREQ(m_kShape.GetBodyFaceNode()->GetName(), "#Face");
    ASSERT_NE(m_kShape.GetBodyEyeNode(), nullptr);
    // Binding finds the body's own eye node but leaves it hidden.
    EXPECT_TRUE(m_kShape.GetBodyEyeNode()->GetAppCulled());
    // A freshly bound player shows the level 0 variant of each of the three parts, while the level
    // 2 variant is already at hand.
    for (int part = 0; part < 3; ++part) {
        ASSERT_NE(m_kShape.GetCurrentPart(part), nullptr);
        EXPECT_EQ(m_kShape.GetCurrentPart(part), m_kShape.GetLevelPart(part, 0));
        EXPECT_NE(m_kShape.GetLevelPart(part, 2), nullptr);
    }
    EXPECT_FLOAT_EQ(m_kShape.GetHeadHeight(), 70.0f); // the generated hair link's height
    // The body's glow targets the bound model and knows its geometry.
    EXPECT_EQ(m_kShape.GetGlow().m_pkTargetRoot, m_spActor->GetNIFRoot());
    EXPECT_FALSE(m_kShape.GetGlow().m_kGeometry.empty());

    // Monsters and NPCs bind seven links and no parts; their glow targets the model too.
    CharShape mob;
    // This shape never received appearance bytes. The model is the same as above, so the smaller
    // result comes from the shape's state and not from missing nodes.
    mob.BindBody(m_spActor->GetNIFRoot());
    EXPECT_EQ(mob.GetGlow().m_pkTargetRoot, m_spActor->GetNIFRoot());
    int bound = 0;
    for (int i = 0; i < CharShape::kLinkCount; ++i) {
        bound += mob.GetLink(i) ? 1 : 0;
    }
    EXPECT_EQ(bound, 7);
    EXPECT_NE(mob.GetLink(CharShape::LINK_TOP), nullptr);
    EXPECT_EQ(mob.GetCurrentPart(CharShape::PART_BODY), nullptr);
    // A body without "HairLink" gets the default head height.
    CharShape bare;
    NiNodePtr empty = new NiNode;
    bare.BindBody(empty);
    EXPECT_FLOAT_EQ(bare.GetHeadHeight(), CharShape::kDefaultHeadHeight);
    // Rebinding forgets every pointer into the old model, the face node included.
    const std::uint8_t monster[4] = {0, 0, 0, 0};
    // The zero bytes turn the player shape into one of the monster sort before it is bound to an
    // empty node. Any pointer that survived the rebind would still lead into the first model.
    m_kShape.SetAppearanceBytes(monster);
    m_kShape.BindBody(empty);
    EXPECT_EQ(m_kShape.GetBodyFaceNode(), nullptr);
    EXPECT_EQ(m_kShape.GetBodyEyeNode(), nullptr);
    EXPECT_EQ(m_kShape.GetCurrentPart(CharShape::PART_BODY), nullptr);
    EXPECT_EQ(m_kShape.GetGlow().m_pkTargetRoot, empty);
    EXPECT_TRUE(m_kShape.GetGlow().m_kGeometry.empty());
}

TEST_F(CharShapeFixture, WeaponsHangOnTheirLinksAndTwoPartWeaponsSplit) {
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_SWORD, 4));
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_WEAPON));
    std::uint8_t level = 0;
    EXPECT_EQ(m_kShape.GetWeaponItem(level), SHAPE_SWORD);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(m_kShape.GetWeaponKind(), 10);

    // The shield goes on first so that the claws meet an occupied shield link, which their "Left"
    // part has to take over.
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_SHIELD, 2));
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_CLAWS, 0));
    // "Left" on the shield link, "Right" on the weapon link.
    NiAVObject* left = m_kShape.GetLink(CharShape::LINK_SHIELD)->GetObjectByName("EquipedNode");
    NiAVObject* right = m_kShape.GetLink(CharShape::LINK_WEAPON)->GetObjectByName("EquipedNode");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left->GetObjectByName("LeftMesh"), nullptr);
    EXPECT_NE(right->GetObjectByName("RightMesh"), nullptr);
    EXPECT_EQ(m_kShape.GetWeaponKind(), 90);
    // Removing it clears the shield position as well.
    EXPECT_TRUE(m_kShape.UnequipItem(12));
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_WEAPON), 0xFFFF);
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_SHIELD), 0xFFFF);
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_WEAPON));
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_SHIELD));
    EXPECT_EQ(m_kShape.GetWeaponKind(), 0);
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_SHIELD, 0));
    // The weapon kind is worked out from both hands. A shield alone, weapon class 2, gives 30, the
    // sword gave 10 and the claws gave 90.
    EXPECT_EQ(m_kShape.GetWeaponKind(), 30);
    EXPECT_FALSE(m_kShape.UnequipItem(3)); // no such kind
}

TEST_F(CharShapeFixture, AWeaponUnderAnOverlayIsRecordedAndComesBackWithItsLevel) {
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_SWORD, 1));
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_COSTUME, 0));
    NiAVObject* shown = m_kShape.GetLink(CharShape::LINK_WEAPON)->GetObjectByName("EquipedNode");
    ASSERT_NE(shown, nullptr);
    // A new weapon only goes into the record.
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_CLAWS, 6));
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_WEAPON), SHAPE_CLAWS);
    // The node pointer is compared because the costume uses the sword's model, so a name would not
    // show whether the node was replaced. The empty shield link adds that no claw part was hung
    // either.
    EXPECT_EQ(m_kShape.GetLink(CharShape::LINK_WEAPON)->GetObjectByName("EquipedNode"), shown);
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_SHIELD));
    // Removing the overlay equips the recorded weapon with its level.
    EXPECT_TRUE(m_kShape.UnequipItem(13));
    EXPECT_EQ(m_kShape.GetWeaponOverlayItem(), 0xFFFF);
    std::uint8_t level = 0;
    EXPECT_EQ(m_kShape.GetWeaponItem(level), SHAPE_CLAWS);
    EXPECT_EQ(level, 6);
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_SHIELD));
    EXPECT_NE(m_kShape.GetLink(CharShape::LINK_WEAPON)->GetObjectByName("EquipedNode"), shown);
}

TEST_F(CharShapeFixture, ABodyOverlayForcesTheLegsBareUntilItGoes) {
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_PANTS, 3));
    // Kept for comparison by address: the robe must swap in another object, not merely hide this
    // one.
    NiAVObject* pants = m_kShape.GetCurrentPart(CharShape::PART_LEGS);
    ASSERT_NE(pants, nullptr);
    NiTexture* pantsTexture = ModelCacheBaseTexture(pants);
    ASSERT_NE(pantsTexture, nullptr);
    // The texture goes on this actor's copy, never on the cached set other actors share.
    ASSERT_NE(m_pkCache->FindCharSet(1, 1, 1), nullptr);
    EXPECT_EQ(ModelCacheBaseTexture(m_pkCache->FindCharSet(1, 1, 1)->GetPart(CharSet::PART_LEG)), nullptr);
    // Once set armour is worn, the level variants bound with the body no longer supply the legs.
    EXPECT_EQ(m_kShape.GetLevelPart(CharShape::PART_LEGS, 0), nullptr);

    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_ROBE, 0));
    EXPECT_TRUE(m_kShape.IsPartForcedBare(CharShape::PART_LEGS));
    EXPECT_FALSE(m_kShape.IsPartForcedBare(CharShape::PART_BODY));
    EXPECT_NE(m_kShape.GetCurrentPart(CharShape::PART_LEGS), pants);
    EXPECT_EQ(ModelCacheBaseTexture(m_kShape.GetCurrentPart(CharShape::PART_LEGS)), nullptr);
    // Leg armour worn meanwhile is recorded, not shown.
    NiAVObject* bareLegs = m_kShape.GetCurrentPart(CharShape::PART_LEGS);
    // Same item, but level 5 instead of 3, so that the check after the overlay is removed can tell
    // the new record from the first one.
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_PANTS, 5));
    EXPECT_EQ(m_kShape.GetCurrentPart(CharShape::PART_LEGS), bareLegs);

    // Removing the overlay restores the worn leg armour with its texture.
    EXPECT_TRUE(m_kShape.UnequipItem(8));
    EXPECT_FALSE(m_kShape.IsPartForcedBare(CharShape::PART_LEGS));
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_BODY_OVERLAY), 0xFFFF);
    EXPECT_EQ(m_kShape.GetUpgradeLevel(CharShape::POS_LEGS), 5);
    // The restored part has to carry the very same texture object as before the robe, which is why
    // pointers are compared.
    EXPECT_EQ(ModelCacheBaseTexture(m_kShape.GetCurrentPart(CharShape::PART_LEGS)), pantsTexture);
    // Without leg armour the class's basic legs come back.
    EXPECT_TRUE(m_kShape.UnequipItem(19));
    EXPECT_NE(m_kShape.GetCurrentPart(CharShape::PART_LEGS), nullptr);
    EXPECT_EQ(ModelCacheBaseTexture(m_kShape.GetCurrentPart(CharShape::PART_LEGS)), nullptr);
    EXPECT_NE(m_pkCache->FindCharSet(1, 1, 2), nullptr); // ChrBasicEquip's male set
}

TEST_F(CharShapeFixture, HatFlagsShowAndHideHairFaceAndEyes) {
    NiNodePtr hair[CharShape::kHairPartCount];
    // Plain nodes stand in for the hair models. The local smart pointers keep them alive, and
    // their culled flag is all that the test reads.
    for (int i = 0; i < CharShape::kHairPartCount; ++i) {
        hair[i] = new NiNode;
        m_kShape.SetHairPart(i, hair[i]);
    }
    NiNodePtr face = new NiNode;
    NiNodePtr faceEye = new NiNode;
    m_kShape.SetFaceModel(face, faceEye);
    struct Case {
        std::uint8_t m_ucFlags;
        const char* m_pcHair; // '1' shown per part 0-5
        bool m_bFace;
    };
    // Bit i + 1 shows hair part i and bit 7 shows the face, while bit 0 shows everything. So 0x82,
    // bits 1 and 7, leaves part 0 and the face, and 0x7E, bits 1 to 6, shows all hair without the
    // face. The 0x01 row must come last: it leaves the eyes as they are, and the check expects
    // them already hidden by an earlier row.
    const Case cases[] = {{0x82, "100000", true}, {0x00, "000000", false},
                          {0x7E, "111111", false}, {0x01, "111111", true}};
    for (const Case& c : cases) {
        m_kShape.ApplyHatFlags(c.m_ucFlags);
        for (int i = 0; i < CharShape::kHairPartCount; ++i) {
            EXPECT_EQ(!hair[i]->GetAppCulled(), c.m_pcHair[i] == '1') << int(c.m_ucFlags) << " " << i;
        }
        EXPECT_EQ(!face->GetAppCulled(), c.m_bFace) << int(c.m_ucFlags);
        EXPECT_EQ(m_kShape.IsFaceHidden(), !c.m_bFace) << int(c.m_ucFlags);
        // The eyes are hidden by every flag value but bit 0, which leaves them alone.
        EXPECT_TRUE(faceEye->GetAppCulled());
    }
    // A hat of flags 0x82 applies them when it is equipped.
    m_kShape.ApplyHatFlags(0x01);
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_HAT, 0));
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_HAT));
    EXPECT_TRUE(hair[1]->GetAppCulled());
    EXPECT_FALSE(hair[0]->GetAppCulled());
    // Kind 1 is the hat. Taking it off must also undo its flags, not just remove the model.
    EXPECT_TRUE(m_kShape.UnequipItem(1));
    EXPECT_FALSE(hair[1]->GetAppCulled());
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_HAT));
}

TEST_F(CharShapeFixture, HiddenHeadItemsAreRecordedButNotShown) {
    m_kShape.SetHeadItemsHidden(true);
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_HAT, 0));
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_GLASSES, 0));
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_HATCOS, 0));
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_HAT), SHAPE_HAT);
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_EYE), SHAPE_GLASSES);
    // The hat overlay differs from hat and glasses: the call reports success, but nothing is
    // recorded while head items are hidden.
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_HAT_OVERLAY), 0xFFFF);
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_HAT));
    EXPECT_FALSE(ShapeHasEquipped(m_kShape, CharShape::LINK_EYE));
    m_kShape.SetHeadItemsHidden(false);
    // Builds the head items from the record. The overlay was never recorded, so it is the plain
    // hat that appears on the hat link.
    m_kShape.ReequipHeadItems();
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_HAT));
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_EYE));
}

TEST_F(CharShapeFixture, LoadShapeRecordEquipsInOrderAndLeavesTheChestRightSlot) {
    ShapeTestRecord record;
    record.Put(CharShape::POS_WEAPON, SHAPE_SWORD);
    record.Put(CharShape::POS_MINI_CHEST, SHAPE_PET);
    // The high nibble of byte 40 is the weapon's level, so 0x70 gives the sword level 7 and the
    // shield level 0.
    record.m_aucBytes[40] = 0x70;
    // Storing the record and equipping from it are two steps; the models are hung by
    // LoadShapeRecord, which needs the record in place.
    m_kShape.SetShapeRecord(record.m_aucBytes);
    m_kShape.LoadShapeRecord();
    std::uint8_t level = 0;
    EXPECT_EQ(m_kShape.GetWeaponItem(level), SHAPE_SWORD);
    EXPECT_EQ(level, 7);
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_WEAPON));
    // The pet of position 18 went to "Chest" without its "Right" part.
    NiAVObject* pet = m_kShape.GetLink(CharShape::LINK_CHEST)->GetObjectByName("EquipedNode");
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetObjectByName("Right"), nullptr);
    EXPECT_NE(pet->GetObjectByName("Left"), nullptr);
    // Afterwards the slot kind is 28: a mini monster goes to "Chest_R" and position 11.
    EXPECT_EQ(m_kShape.GetMiniMonsterSlotKind(), 28);
    // The same pet id as in position 18 now lands in position 11, because the slot kind left by
    // the load decides the place and not the item's own kind 25.
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_PET, 0));
    EXPECT_EQ(m_kShape.GetItemId(CharShape::POS_MINI_CHEST_R), SHAPE_PET);
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_CHEST_R));
    // Kind 14 shows a copy on each wrist.
    EXPECT_TRUE(m_kShape.EquipItemById(SHAPE_BRACELET, 0));
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_LEFT_BRACELET));
    EXPECT_TRUE(ShapeHasEquipped(m_kShape, CharShape::LINK_RIGHT_BRACELET));
    // A reset forgets the slot kind.
    m_kShape.ResetShapeRecord();
    EXPECT_EQ(m_kShape.GetMiniMonsterSlotKind(), 0);
}

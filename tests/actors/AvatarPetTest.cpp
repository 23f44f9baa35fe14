// The preview actor and the pet: switching level of detail off in a model, the face,
// hair and hair-colour changes against the face and hair tables, and the pet's name and
// sight range from the pet and map tables.

#include "actors/Avatar.h"
#include "actors/Pet.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiScreenLODData.h"
#include "tests/actors/CharTestSupport.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using AvatarPetRanges = std::vector<std::pair<float, float>>;

// Adds range data to a new LOD node under the parent, one near and far pair per level. The node
// gets no geometry, since the tests look at the ranges alone. The caller receives a plain pointer
// and the parent holds the reference, so the pointer is good only while the parent keeps the
// child.
NiLODNode* AvatarPetLodNode(NiNode* parent, const AvatarPetRanges& ranges) {
    auto* node = new NiLODNode;
    NiRangeLODDataPtr data = new NiRangeLODData;
    // The count goes in before the loop, because SetRange then fills the entries by index.
    data->SetRangeCount(static_cast<unsigned int>(ranges.size()));
    for (unsigned int i = 0; i < ranges.size(); ++i) {
        data->SetRange(i, ranges[i].first, ranges[i].second);
    }
    node->SetLODData(data);
    parent->AttachChild(node);
    return node;
}

// Reads the ranges back as pairs, so that a whole node compares with one expected list. If the
// node has no range data the cast gives null, the loop condition stops before GetRangeCount, and
// the result is empty.
AvatarPetRanges AvatarPetRangesOf(const NiLODNode* node) {
    AvatarPetRanges out;
    auto* data = NiDynamicCast<NiRangeLODData>(node->GetLODData());
    for (unsigned int i = 0; data && i < data->GetRangeCount(); ++i) {
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        data->GetRange(i, nearDistance, farDistance);
        out.emplace_back(nearDistance, farDistance);
    }
    return out;
}

TEST(AvatarLodSwitchOff, EveryLodNodeShowsOnlyItsFinestLevel) {
    NiNodePtr root = new NiNode;
    NiLODNode* usual = AvatarPetLodNode(root, {{0, 50}, {50, 120}, {120, 300}});
    // Neither range starts at 0, so no level counts as the finest here and the expected table
    // closes both. A closed level is {1, 0}: near lies beyond far, so no distance falls inside it.
    NiLODNode* noZero = AvatarPetLodNode(root, {{10, 50}, {50, 120}});
    // Below a plain node and below another LOD node: the walk goes on into both.
    NiNode* plain = new NiNode;
    root->AttachChild(plain);
    NiLODNode* deep = AvatarPetLodNode(plain, {{0, 80}, {80, 200}});
    NiLODNode* nested = AvatarPetLodNode(usual, {{0, 30}, {30, 60}});
    // A LOD node choosing by screen size is left alone.
    auto* screen = new NiLODNode;
    NiLODDataPtr screenData = new NiScreenLODData;
    screen->SetLODData(screenData);
    root->AttachChild(screen);

    EXPECT_TRUE(LODNodeInActivate::SwitchOff(root));
    const float far = 100000000.0f;
    const struct {
        const NiLODNode* m_pkNode;
        AvatarPetRanges m_kExpected;
    } cases[] = {
        {usual, {{0, far}, {1, 0}, {1, 0}}},
        {noZero, {{1, 0}, {1, 0}}},
        {deep, {{0, far}, {1, 0}}},
        {nested, {{0, far}, {1, 0}}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(AvatarPetRangesOf(test.m_pkNode), test.m_kExpected);
    }
    // This compares the pointer, so it shows that the data object was not replaced.
    EXPECT_EQ(screen->GetLODData(), screenData);
    EXPECT_FALSE(LODNodeInActivate::SwitchOff(nullptr));
}

// The face, hair and hair-colour tables beside the actor tables.
class AvatarPetTest : public ::testing::Test {
protected:
    // Each table is written before it is loaded. A failed load leaves SetUp at that ASSERT, and
    // the test body is then skipped, though TearDown still runs.
    void SetUp() override {
        // Face row 0: class line 1 male (7, 8), female (9, keep); class line 26 male (3, 4).
        ZrnRowBuilder face(60);
        // A class line takes four bytes: male model, male texture, female model, female texture.
        // Class bits 3 read from offset 34 and class bits 26 from offset 54, which is five lines
        // further on.
        face.U8(34, 7).U8(35, 8).U8(36, 9).U8(37, 255).U8(54, 3).U8(55, 4);
        m_kTables.Write("FaceInfo", FaceInfoTab::kTableId, {face});
        ASSERT_TRUE(FaceInfoTab::Load("ResSystem\\FaceInfo.zrn"));
        ZrnRowBuilder hairA(40);
        // Byte 0 holds the hair id, and hair is found by that value. With ids 12 and 20 present,
        // 13 is unknown.
        hairA.U8(0, 12);
        ZrnRowBuilder hairB(40);
        hairB.U8(0, 20);
        m_kTables.Write("HairInfo", HairInfoTab::kTableId, {hairA, hairB});
        ASSERT_TRUE(HairInfoTab::Load("ResSystem\\HairInfo.zrn"));
        // The rows carry no id, as a colour number is the row index: four rows accept colour 3 and
        // refuse colour 4.
        std::vector<ZrnRowBuilder> colours(4, ZrnRowBuilder(8));
        m_kTables.Write("HairColorInfo", HairColorInfoTab::kTableId, colours);
        ASSERT_TRUE(HairColorInfoTab::Load("ResSystem\\HairColorInfo.zrn"));
        // Pet 77 shows as "Puppy", whose default name is "Little Dog".
        ZrnRowBuilder main(40);
        main.U32(0, 77).Text(4, 32, "Puppy");
        ZrnRowBuilder other(64);
        // This row comes first and its name begins with "Puppy", so a lookup that matched prefixes
        // would return "Big Dog" for pet 77.
        other.Text(0, 32, "PuppyBig").Text(32, 32, "Big Dog");
        ZrnRowBuilder view(64);
        view.Text(0, 32, "Puppy").Text(32, 32, "Little Dog");
        m_kTables.Write("PupMain", PetMainTab::kTableId, {main});
        ASSERT_TRUE(PetMainTab::Load("ResSystem\\PupMain.zrn"));
        m_kTables.Write("PupView", PetViewTab::kTableId, {other, view});
        ASSERT_TRUE(PetViewTab::Load("ResSystem\\PupView.zrn"));
    }
    void TearDown() override {
        // The tables and the map name are shared by the whole process, so they are dropped here to
        // keep them out of the next test.
        FaceInfoTab::ReleaseInstance();
        HairInfoTab::ReleaseInstance();
        HairColorInfoTab::ReleaseInstance();
        PetMainTab::ReleaseInstance();
        PetViewTab::ReleaseInstance();
        FieldScene::Instance().SetMapName("");
    }

    CharTestTables m_kTables;
};

TEST_F(AvatarPetTest, FaceTakesTheRowNumbersOfTheClassLineAndGender) {
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucClassBits;
        bool m_bMale;
        std::uint8_t m_ucModel;
        std::uint8_t m_ucTexture;
    } cases[] = {
        {"class 3, male", 3, true, 7, 8},
        {"class 3, female: 255 keeps the texture", 3, false, 9, 2},
        {"class 26, male", 26, true, 3, 4},
        {"class bits 0", 0, true, 1, 2},
        {"class bits 28", 28, true, 1, 2},
        {"class bits 31", 31, false, 1, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        Avatar avatar;
        // Starting from 1 and 2, which differ from the table's values, makes a kept number
        // visible: the 255 case still ends with texture 2, and the classes without a line keep
        // both.
        avatar.GetShape().SetFaceModelNumber(1);
        avatar.GetShape().SetFaceTextureNumber(2);
        // The class sits in bits 2 to 6 and the male flag in bit 7. Class 3 male gives 12 + 128 =
        // 140. The largest class, 31, gives 124, so it never reaches the flag.
        const std::uint8_t record[4] = {
            static_cast<std::uint8_t>(test.m_ucClassBits << 2 | (test.m_bMale ? 0x80 : 0)), 12, 1,
            0};
        EXPECT_TRUE(avatar.ApplyFace(record));
        EXPECT_EQ(avatar.GetShape().GetFaceModelNumber(), test.m_ucModel);
        EXPECT_EQ(avatar.GetShape().GetFaceTextureNumber(), test.m_ucTexture);
        EXPECT_EQ(avatar.GetShape().GetClassId(), 0) << "the shape's class is not changed";
    }
    Avatar avatar;
    EXPECT_FALSE(avatar.ApplyFace(nullptr));
    EXPECT_FALSE(avatar.ApplyAppearance(nullptr, 1));
}

TEST_F(AvatarPetTest, HairNeedsBothRowsAndOnlyTheColourOperationStoresTheColour) {
    Avatar avatar;
    const std::uint8_t start[4] = {CharTestAppearance(1, true), 12, 1, 0};
    avatar.GetShape().SetAppearanceBytes(start);

    // Each refused record has just one bad value: here the hair id 13 with a valid colour, below
    // the colour 4 with a valid hair.
    const std::uint8_t unknownHair[4] = {start[0], 13, 3, 0};
    const std::uint8_t unknownColour[4] = {start[0], 20, 4, 0};
    EXPECT_FALSE(avatar.ApplyHair(unknownHair));
    EXPECT_FALSE(avatar.ApplyHair(unknownColour));
    EXPECT_FALSE(avatar.ApplyHair(nullptr));
    // Hair 20 exists, so a value of 12 here shows that the unknown colour was refused before the
    // hair id was stored.
    EXPECT_EQ(avatar.GetShape().GetHairId(), 12);

    const std::uint8_t change[4] = {start[0], 20, 3, 0};
    EXPECT_TRUE(avatar.ApplyHair(change));
    EXPECT_EQ(avatar.GetShape().GetHairId(), 20);
    EXPECT_EQ(avatar.GetShape().GetHairColor(), 1) << "shown, not stored";

    EXPECT_FALSE(avatar.ApplyHairColor(unknownColour));
    EXPECT_FALSE(avatar.ApplyHairColor(nullptr));
    EXPECT_EQ(avatar.GetShape().GetHairColor(), 1);
    EXPECT_TRUE(avatar.ApplyHairColor(change));
    EXPECT_EQ(avatar.GetShape().GetHairColor(), 3);
}

TEST_F(AvatarPetTest, PetNameComesFromItsViewRowUnlessGiven) {
    // The map is named before the pets are set up, because InitFromPetRecord takes the sight range
    // from the current map.
    FieldScene::Instance().SetMapName("Rou");
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiPetId;
        const char* m_pcGiven;
        const char* m_pcExpected;
    } cases[] = {
        {"default name", 77, "", "Little Dog"},
        {"given name", 77, "Rex", "Rex"},
        {"no PupMain row", 78, "", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        Pet pet;
        // Setup succeeds for pet 78 too: without its row only the name is lacking, while handle,
        // HP and sight range are set as usual.
        EXPECT_TRUE(pet.InitFromPetRecord(test.m_uiPetId, 9, test.m_pcGiven));
        EXPECT_STREQ(pet.GetName(), test.m_pcExpected);
        EXPECT_EQ(pet.GetHandle(), 9);
        EXPECT_EQ(pet.GetHP(), 1);
        EXPECT_TRUE(pet.IsReadyToShow());
        EXPECT_EQ(pet.GetSightRange(), 2400.0f) << "the map's view distance";
        EXPECT_FALSE(pet.IsMob());
        EXPECT_TRUE(pet.IsPet());
        EXPECT_FALSE(pet.IsNpc()) << "a pet is no NPC mob";
    }
    // Names must match in full, so neither a shorter nor a longer one finds the "Puppy" row.
    EXPECT_FALSE(FindPupViewRowByName("Pupp"));
    EXPECT_FALSE(FindPupViewRowByName("Puppy2"));
    EXPECT_EQ(FindPupViewRowByName("PuppyBig").Text(32, 32), "Big Dog");

    // A map without a row leaves the sight range as it was.
    FieldScene::Instance().SetMapName("Nowhere");
    // A fresh pet is needed, since 1000 is the range it starts with.
    Pet pet;
    pet.InitFromPetRecord(77, 9, "");
    EXPECT_EQ(pet.GetSightRange(), 1000.0f);
}

} // namespace

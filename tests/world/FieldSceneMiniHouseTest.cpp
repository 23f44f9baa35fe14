// The mini-house room's furniture on the field scene: a piece added once from its item and
// furniture rows, found by id and along the mouse ray, taken in hand to be moved unless its
// row fixes it, and let go again; the selected piece's glow; an animated piece's appear
// and disappear animations.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/data/MiniHouseTestTables.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "tools/mapgen/MiniHouseWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kChairItem = 500;
constexpr std::uint16_t kLampItem = 501;   // its row fixes it in place
constexpr std::uint16_t kBareItem = 502;   // an item without a furniture row

class FieldSceneMiniHouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(
            m_kData, {{kChairItem, "Chair", 11, "FloorChair"},
                      {kLampItem, "Lamp", 12, "FloorLamp", 0, 0},
                      {kBareItem, "Bare", 13, "Floor", 0, 1, false}}));
        m_spRoom = new NiNode;
        m_kScene.GetMiniHouse().SetRoomNode(m_spRoom);
        m_kScene.GetMiniHouse().SetMouseMode(1);
    }
    void TearDown() override {
        m_kScene.Release();
        ReleaseDataTables();
    }
    // A piece with a ball the picks meet, at x along the line the ray runs.
    mhObject* AddPiece(std::uint16_t id, std::uint16_t item, float x) {
        EXPECT_EQ(m_kScene.AddMiniHouseFurniture(id, item, NiPoint3(x, 0.0f, 0.0f), 0.0f, 0, true), 1);
        mhObject* piece = m_kScene.FindMiniHouseObject(id);
        if (piece) {
            piece->GetModel()->AttachChild(MakeSphereTarget("Seat", NiPoint3(0.0f, 0.0f, 0.0f), 10.0f));
            m_spRoom->Update(0.0f);
        }
        return piece;
    }

    FieldSceneData m_kData{"field_minihouse"};
    TestFieldScene m_kScene;
    NiNodePtr m_spRoom;
};

} // namespace

TEST_F(FieldSceneMiniHouse, APieceIsAddedOnceFromItsRows) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->GetRootName(), "Rooot@7");
    EXPECT_STREQ(chair->GetModel()->GetName(), "Rooot@7");
    EXPECT_EQ(chair->GetFurnitureKey(), 11);
    EXPECT_EQ(chair->GetModel()->GetParent(), m_spRoom);
    // The same id again moves the piece it has and adds none.
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(7, kChairItem, NiPoint3(5.0f, 6.0f, 7.0f), 0.0f, 0, true), 1);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(7), chair);
    EXPECT_EQ(chair->GetModel()->GetTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(m_kScene.GetMiniHouse().GetObjectCount(), 1u);
    // Without the furniture row or the item row nothing is added.
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(8, kBareItem, NiPoint3(), 0.0f, 0, true), 0);
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(9, 999, NiPoint3(), 0.0f, 0, true), 0);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(8), nullptr);
    EXPECT_EQ(m_kScene.GetMiniHouse().GetObjectCount(), 1u);
}

TEST_F(FieldSceneMiniHouse, TheRayFindsTheNearestPiece) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    mhObject* lamp = AddPiece(8, kLampItem, 100.0f);
    const NiPoint3 alongY(0.0f, 1.0f, 0.0f);
    struct Case {
        NiPoint3 m_kFrom;
        NiPoint3 m_kDirection;
        mhObject* m_pkFound;
    };
    const Case cases[] = {
        {NiPoint3(0.0f, -1000.0f, 0.0f), alongY, chair},
        {NiPoint3(100.0f, -1000.0f, 0.0f), alongY, lamp},
        {NiPoint3(500.0f, -1000.0f, 0.0f), alongY, nullptr},
        // Along the line of both the nearer one counts.
        {NiPoint3(-1000.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), chair},
        {NiPoint3(1000.0f, 0.0f, 0.0f), NiPoint3(-1.0f, 0.0f, 0.0f), lamp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_kScene.PickMiniHouseFurniture(c.m_kFrom, c.m_kDirection), c.m_pkFound)
            << "from x " << c.m_kFrom.x;
    }
}

TEST_F(FieldSceneMiniHouse, APieceIsTakenInHandUnlessItsRowFixesIt) {
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    mhObject* lamp = AddPiece(8, kLampItem, 100.0f);
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    NiNodePtr stranger = new NiNode;
    struct Case {
        NiAVObject* m_pkNode;
        int m_iResult;
    };
    const Case cases[] = {
        {nullptr, 4},
        {stranger, 8},
        {lamp->GetModel(), 0},
        {chair->GetModel()->GetAt(0), 1}, // a node below the piece's root
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_kScene.PickMiniHouseObject(c.m_pkNode, 3, true), c.m_iResult);
        if (c.m_iResult != 1) {
            EXPECT_EQ(room.GetPlacing(), nullptr);
            EXPECT_EQ(room.GetMouseMode(), 1);
        }
    }
    EXPECT_EQ(room.GetMouseMode(), 3);
    // A clone of the piece is in hand, above the piece which shows through it.
    ASSERT_NE(room.GetPlacing(), nullptr);
    EXPECT_NE(room.GetPlacing(), chair->GetModel());
    EXPECT_STREQ(room.GetPlacing()->GetName(), "Rooot@7");
    EXPECT_NE(chair->GetModel()->GetProperty(NiProperty::ALPHA), nullptr);
    EXPECT_EQ(room.GetPlacingKindText(), "FloorChair");
    EXPECT_EQ(room.GetPicked(), 7);
    EXPECT_TRUE(room.IsNewPlacement());
    EXPECT_EQ(m_kScene.ClearMiniHouseSelection(), 1);
    EXPECT_EQ(room.GetMouseMode(), 1);
    EXPECT_EQ(room.GetPlacing(), nullptr);
    EXPECT_EQ(room.GetPicked(), mhObject::kNone);
    EXPECT_FALSE(room.IsNewPlacement());
    EXPECT_EQ(chair->GetModel()->GetProperty(NiProperty::ALPHA), nullptr) << "the ghost look goes";
}

TEST_F(FieldSceneMiniHouse, ModelsLoadOncePerItemAndVariantsFollowTheState) {
    // The chair has a "_03" variant beside its model; the lamp none.
    NiNodePtr variant = new NiNode;
    variant->AttachChild(new NiNode);
    ASSERT_NO_FATAL_FAILURE(WriteFurnitureModel(m_kData, "Chair", variant, "Chair_03"));
    ASSERT_EQ(m_kScene.AddMiniHouseFurniture(7, kChairItem, NiPoint3(1.0f, 2.0f, 3.0f), 0.5f, 0, true), 1);
    ASSERT_EQ(m_kScene.AddMiniHouseFurniture(8, kChairItem, NiPoint3(), 0.0f, 0, true), 1);
    ASSERT_EQ(m_kScene.AddMiniHouseFurniture(9, kLampItem, NiPoint3(), 0.0f, 0, true), 1);
    EXPECT_EQ(m_kScene.GetMiniHouse().GetModelCount(), 2u) << "one model per item";
    mhObject* seven = m_kScene.FindMiniHouseObject(7);
    mhObject* eight = m_kScene.FindMiniHouseObject(8);
    EXPECT_NE(seven->GetModel(), eight->GetModel()) << "each piece its own clone";
    EXPECT_TRUE(seven->HasStateModel(3));
    EXPECT_FALSE(m_kScene.FindMiniHouseObject(9)->HasStateModel(3));
    NiNode* normal = seven->GetModel();
    // State 4 shows the model of key 3 at the same place and turn; state 0 the normal one.
    ASSERT_TRUE(m_kScene.SetMiniHouseObjectState(4, 7));
    NiNode* shown = seven->GetModel();
    EXPECT_NE(shown, normal);
    EXPECT_EQ(shown->GetChildCount(), 1u);
    EXPECT_EQ(shown->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(shown->GetRotate(), normal->GetRotate());
    EXPECT_EQ(shown->GetParent(), m_spRoom);
    EXPECT_EQ(normal->GetParent(), nullptr);
    EXPECT_EQ(m_kScene.GetMiniHouse().FindObjectByNode(shown), 7) << "the shown model names its piece";
    // A state without a model leaves the one shown.
    EXPECT_FALSE(m_kScene.SetMiniHouseObjectState(2, 7));
    EXPECT_EQ(seven->GetModel(), shown);
    EXPECT_EQ(seven->GetState(), 4);
    ASSERT_TRUE(m_kScene.SetMiniHouseObjectState(0, 7));
    EXPECT_EQ(seven->GetModel(), normal);
    // A model file that does not load adds nothing.
    m_kScene.GetMiniHouse().Release();
    m_kScene.GetMiniHouse().SetRoomNode(m_spRoom);
    m_kData.WriteBytes("ResItem/MHItem/Chair/Chair.nif", {1, 2, 3});
    EXPECT_EQ(m_kScene.AddMiniHouseFurniture(7, kChairItem, NiPoint3(), 0.0f, 0, true), 9);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(7), nullptr);
}

TEST_F(FieldSceneMiniHouse, ContactsChooseThePlacementLight) {
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    struct Case {
        const char* m_pcWhat;
        std::vector<std::pair<const char*, const char*>> m_kPairs;
        int m_iState;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"furniture", {{"Pick CollNode000", "Rooot@3"}}, 1},
        {"a character", {{"Rooot@3", "_CharZarun_"}}, 2},
        {"both", {{"_CharZarun_Other_", "Rooot@3"}, {"Rooot@3", "Wall"}}, 3},
        {"main and other character", {{"_CharZarun_", "_CharZarun_Other_"}}, 0},
        {"equal names", {{"Rooot@3", "Rooot@3"}}, 0},
        {"a missing name", {{nullptr, "Rooot@3"}}, 0},
    };
    for (const Case& c : cases) {
        room.ResetContact();
        for (const auto& [first, second] : c.m_kPairs) {
            room.NoteContact(first, second);
        }
        EXPECT_EQ(room.GetContactState(), c.m_iState) << c.m_pcWhat;
    }
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    room.ResetContact();
    EXPECT_STREQ(room.ChoosePlacementLight(), MiniHouseRoom::kLightMoveOk);
    room.NoteContact("Rooot@7", "Wall");
    EXPECT_EQ(room.ChoosePlacementLight(), nullptr) << "nothing in hand keeps the light";
    ASSERT_EQ(m_kScene.PickMiniHouseObject(chair->GetModel(), 3, false), 1);
    EXPECT_STREQ(room.ChoosePlacementLight(), MiniHouseRoom::kLightMoveNo);
    room.NoteContact("Rooot@7", "_CharZarun_");
    EXPECT_EQ(room.ChoosePlacementLight(), nullptr) << "a character keeps the light";
    room.ResetContact();
    room.SetMouseMode(2);
    EXPECT_STREQ(room.ChoosePlacementLight(), MiniHouseRoom::kLightRepair);
}

TEST_F(FieldSceneMiniHouse, AClickUsesTheNearestActionPosition) {
    mhObject* bench = AddPiece(7, kChairItem, 0.0f);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(MiniHouseRoom::FindNearestActPos(*bench, NiPoint3(10.0f, 0.0f, 0.0f)), 0)
        << "a model without action positions gives position 0";
    // Three seats, one inside a group node; seats 1 and 2 stand as far from the world's
    // origin as each other, so only the distance to the click tells them apart.
    NiNodePtr group = new NiNode;
    bench->GetModel()->AttachChild(group);
    const struct {
        const char* m_pcName;
        NiPoint3 m_kAt;
        NiNode* m_pkParent;
    } seats[] = {
        {"ActPos00", NiPoint3(0.0f, 0.0f, 0.0f), bench->GetModel()},
        {"ActPos01", NiPoint3(50.0f, 0.0f, 0.0f), bench->GetModel()},
        {"ActPos02", NiPoint3(0.0f, 50.0f, 0.0f), group},
    };
    for (const auto& seat : seats) {
        NiNodePtr node = new NiNode;
        node->SetName(seat.m_pcName);
        node->SetTranslate(seat.m_kAt);
        seat.m_pkParent->AttachChild(node);
    }
    m_spRoom->Update(0.0f);
    const struct {
        NiPoint3 m_kClick;
        std::uint8_t m_ucPosition;
    } cases[] = {
        {NiPoint3(2.0f, 1.0f, 0.0f), 0},
        {NiPoint3(45.0f, 3.0f, 0.0f), 1},
        {NiPoint3(3.0f, 45.0f, 0.0f), 2},
        // As near to 1 as to 2: the first found, seat 2 (its group comes first in the model).
        {NiPoint3(30.0f, 30.0f, 0.0f), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MiniHouseRoom::FindNearestActPos(*bench, c.m_kClick), c.m_ucPosition)
            << c.m_kClick.x << ", " << c.m_kClick.y;
    }
}

namespace {

// A node over one textured triangle; `glow` gives its texturing a glow map.
NiNode* TexturedNode(bool bGlow) {
    NiNode* node = MakeBoundedTarget(1.0f);
    auto* texturing = new NiTexturingProperty;
    if (bGlow) {
        texturing->SetGlowMap(new NiTexturingProperty::Map(nullptr, 0));
    }
    node->GetAt(0)->AddProperty(texturing);
    return node;
}

const NiTexturingProperty* TexturingOf(NiNode* pkNode) {
    return static_cast<const NiTexturingProperty*>(pkNode->GetAt(0)->GetProperty(NiProperty::TEXTURING));
}

} // namespace

TEST_F(FieldSceneMiniHouse, TheSelectedPieceAloneBorrowsTheEffectsGlow) {
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    NiNodePtr effect = TexturedNode(true);
    NiNodePtr effectNode = new NiNode;
    effectNode->SetName(MiniHouseRoom::kSelectEffectNode);
    effect->AttachChild(effectNode);
    room.SetSelectEffect(effect);
    mhObject* chair = AddPiece(7, kChairItem, 0.0f);
    mhObject* other = AddPiece(8, kChairItem, 50.0f);
    ASSERT_TRUE(chair && other);
    NiNodePtr chairPart = TexturedNode(false);
    NiNodePtr otherPart = TexturedNode(false);
    chair->GetModel()->AttachChild(chairPart);
    other->GetModel()->AttachChild(otherPart);
    const auto glows = [&] {
        return std::pair(TexturingOf(chairPart)->GetGlowMap() != nullptr,
                         TexturingOf(otherPart)->GetGlowMap() != nullptr);
    };

    room.ClickObject(7);
    EXPECT_EQ(glows(), std::pair(true, false));
    EXPECT_NE(TexturingOf(chairPart)->GetGlowMap(), TexturingOf(effect)->GetGlowMap()) << "a copy of its own";
    room.ClickObject(7); // the double click keeps it
    EXPECT_EQ(glows(), std::pair(true, false));
    room.ClickObject(8);
    EXPECT_EQ(glows(), std::pair(false, true));
    room.ClickObject(MiniHouseRoom::kPortalObjectId); // never selected, changes nothing
    EXPECT_EQ(glows(), std::pair(false, true));
    room.ClickObject(0xFFFF);
    EXPECT_EQ(glows(), std::pair(false, false));

    // An effect without its "EffectNode", or none at all, lends nothing.
    effect->DetachChild(effectNode);
    room.ClickObject(7);
    EXPECT_EQ(glows(), std::pair(false, false));
    room.SetSelectEffect(nullptr);
    room.ClickObject(8);
    EXPECT_EQ(glows(), std::pair(false, false));
}

// An animated piece (a KFM lamp of the furniture writer) plays its appear row when it is
// placed; removing it plays its disappear row and the room lets it go once that has
// ended, the lowest object id first, one a frame. A plain piece leaves at once.
TEST_F(FieldSceneMiniHouse, AnAnimatedPieceAppearsAndLeavesAfterItsDisappearAnimation) {
    NiAnimationInit();
    constexpr std::uint16_t kGlowItem = 503;
    const std::vector<mapgen::FurnitureClip> clips = {
        {1, "appear", {{0.0f, 0.1f}, {1.0f, 1.0f}}},
        {2, "glow", {{0.0f, 1.0f}, {1.0f, 1.0f}}, false},
        {3, "disappear", {{0.0f, 1.0f}, {1.0f, 0.1f}}},
    };
    for (const mapgen::MapFile& file : mapgen::AnimatedFurnitureFiles("ResItem\\MHItem\\Glow\\", "Glow", NiPoint3(-5, -5, 0),
                                                                      NiPoint3(5, 5, 40), NiColor(1, 1, 0), clips)) {
        m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
    }
    using K = mhObjAniActor;
    ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(
        m_kData, {{kChairItem, "Chair", 11}, {kGlowItem, "Glow", 14, "FloorLamp", 0, 1, true, 0, 0, true, true}},
        {{1, kGlowItem, 1, K::kAppearKind, 1, 2}, {2, kGlowItem, 1, K::kChainKind, 2, 2},
         {3, kGlowItem, 1, K::kDisappearKind, 3, K::kNone}}));
    for (const std::uint16_t id : {20, 21}) {
        ASSERT_EQ(m_kScene.AddMiniHouseFurniture(id, kGlowItem, NiPoint3(10.0f * id, 0.0f, 0.0f), 0.0f, 0, true), 1);
        const mhObject* lamp = m_kScene.FindMiniHouseObject(id);
        ASSERT_NE(lamp, nullptr);
        ASSERT_NE(lamp->GetActorManager(), nullptr);
        EXPECT_EQ(lamp->GetActor().GetCurrent(), 1) << "the appear row";
        EXPECT_EQ(lamp->GetActorManager()->GetTargetSequenceID(), 1u);
    }
    ASSERT_EQ(m_kScene.AddMiniHouseFurniture(22, kChairItem, NiPoint3(), 0.0f, 0, true), 1);
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    float now = 0.0f;
    const auto frame = [&] {
        now += 1.0f / 30.0f;
        room.Update(now);
    };
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    EXPECT_EQ(m_kScene.FindMiniHouseObject(20)->GetActor().GetCurrent(), 2) << "the appear led into the glow";

    EXPECT_EQ(m_kScene.RemoveMiniHouseObject(21, true), 1);
    EXPECT_EQ(m_kScene.RemoveMiniHouseObject(20, true), 1);
    EXPECT_EQ(m_kScene.RemoveMiniHouseObject(22, true), 1);
    EXPECT_EQ(m_kScene.FindMiniHouseObject(22), nullptr) << "a plain piece leaves at once";
    ASSERT_EQ(room.GetObjectCount(), 2u) << "the lamps play their disappear animation";
    EXPECT_EQ(m_kScene.FindMiniHouseObject(20)->GetActor().GetCurrent(), 3);
    const NiNodePtr lampModel = m_kScene.FindMiniHouseObject(20)->GetModel();
    std::vector<std::pair<int, std::size_t>> left; // frame, pieces left
    for (int i = 1; i <= 50 && room.GetObjectCount() > 0; ++i) {
        const std::size_t before = room.GetObjectCount();
        frame();
        if (room.GetObjectCount() != before) {
            left.emplace_back(i, room.GetObjectCount());
            if (room.GetObjectCount() == 1) {
                EXPECT_EQ(m_kScene.FindMiniHouseObject(20), nullptr) << "the lower id first";
                EXPECT_EQ(lampModel->GetParent(), nullptr) << "its model left the room";
            }
        }
    }
    ASSERT_EQ(left.size(), 2u);
    EXPECT_GE(left[0].first, 29) << "not before the clip's second";
    EXPECT_EQ(left[1].first, left[0].first + 1) << "one a frame";
    EXPECT_EQ(left[1].second, 0u);
}

// The placement test through the collision group: every placed piece with volumes is one
// collidee record (a piece of three volumes too, also when added again), the clone in hand
// one collider; the clone touching a piece's volume raises the contact, away from it not;
// the records leave with the move and the piece.
TEST_F(FieldSceneMiniHouse, ThePlacementTestHoldsOneRecordPerModel) {
    // The clone in hand keeps its volumes' names, as the running game clones; the
    // default is put back however the test ends.
    struct ExactCopies {
        NiCloneCopyType m_eBefore = NiCloneContext::GetDefaultCopyType();
        ExactCopies() { NiCloneContext::SetDefaultCopyType(COPY_EXACT); }
        ~ExactCopies() { NiCloneContext::SetDefaultCopyType(m_eBefore); }
    } exact;
    MiniHouseRoom& room = m_kScene.GetMiniHouse();
    NiCollisionGroup& group = room.GetCollisionGroup();
    const auto withVolumes = [this](std::uint16_t id, float x) {
        mhObject* piece = m_kScene.FindMiniHouseObject(id);
        if (!piece) {
            EXPECT_EQ(m_kScene.AddMiniHouseFurniture(id, kChairItem, NiPoint3(x, 0.0f, 0.0f), 0.0f, 0, true), 1);
            piece = m_kScene.FindMiniHouseObject(id);
        }
        for (int i = 0; i < 3; ++i) {
            const std::string name = "CollNode00" + std::to_string(i);
            piece->GetModel()->AttachChild(MakeSphereTarget(name.c_str(), NiPoint3(0.0f, 10.0f * i, 0.0f), 4.0f));
        }
        piece->GetModel()->Update(0.0f);
        return piece;
    };
    mhObject* near = withVolumes(7, 0.0f);
    mhObject* far = withVolumes(8, 300.0f);
    for (mhObject* piece : {near, far, near}) {
        EXPECT_EQ(room.AddObjectCollision(piece->GetModel()), 1);
    }
    EXPECT_EQ(group.GetCollideeCount(), 2u) << "one record per model, added again or not";

    ASSERT_EQ(m_kScene.PickMiniHouseObject(far->GetModel(), 3, false), 1);
    EXPECT_EQ(group.GetColliderCount(), 1u) << "the clone in hand, once";
    EXPECT_EQ(group.GetCollideeCount(), 1u) << "the piece in hand is no obstacle to itself";
    NiAVObject* held = room.GetPlacing();
    const struct {
        const char* m_pcWhere;
        NiPoint3 m_kAt;
        int m_iContact;
    } cases[] = {
        {"on the other piece's last volume", NiPoint3(0.0f, 22.0f, 0.0f), 1},
        {"beside it", NiPoint3(0.0f, 60.0f, 0.0f), 0},
        {"where it stood", NiPoint3(300.0f, 0.0f, 0.0f), 0},
    };
    for (const auto& c : cases) {
        held->SetTranslate(c.m_kAt);
        room.TestPlacement(1.0f);
        EXPECT_EQ(room.GetContactState(), c.m_iContact) << c.m_pcWhere;
    }
    m_kScene.ClearMiniHouseSelection();
    EXPECT_EQ(group.GetColliderCount(), 0u);
    EXPECT_EQ(group.GetCollideeCount(), 2u) << "the piece put back";
    EXPECT_EQ(m_kScene.RemoveMiniHouseObject(7, true), 1);
    EXPECT_EQ(group.GetCollideeCount(), 1u);
}

// The walk to a furniture piece of the mini-house room and its use (interaction 7), against
// our furniture tables and a piece whose model carries its action positions: when it
// gives up, where the character is sent, and the sit request's golden bytes.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/DataFileCheckList.h"
#include "data/TextData.h"
#include "tests/data/MiniHouseTestTables.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kBench = 600;     // two seats
constexpr std::uint16_t kStool = 601;     // one seat
constexpr std::uint16_t kRug = 602;       // an item without furniture row
constexpr std::uint16_t kBenchObject = 40;
constexpr std::uint16_t kStoolObject = 41;
constexpr std::uint16_t kRugObject = 42;
constexpr std::uint16_t kOtherHandle = 90;
constexpr std::uint8_t kSitKind = 3;
const NiPoint3 kBenchAt(500.0f, 500.0f, 0.0f);
// The bench's positions in its model: seat 0 left, seat 1 right of its middle.
const NiPoint3 kSeat0 = kBenchAt + NiPoint3(-20.0f, 0.0f, 0.0f);
const NiPoint3 kSeat1 = kBenchAt + NiPoint3(20.0f, 0.0f, 0.0f);
constexpr std::uint32_t kNoSeatText = 0x5A935C05;

class GameFrameWorkFurnitureSeatTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        const TestDataRoot& root = m_pkTables->Root();
        root.WriteBytes("ResSystem/TextData2.zrn", MakeTextTable({{kNoSeatText, "no seat free"}}).Build());
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        DataFileCheckList::Instance().Reset();
        // The stool stands with its seat on the ground (its row's ground flag).
        FurnitureSpec bench{kBench, "Bench", 11, "FloorChair", 0, 1, true, 0, 2};
        FurnitureSpec stool{kStool, "Stool", 12, "FloorChair", 0, 1, true, 1, 1};
        FurnitureSpec rug{kRug, "Rug", 13, "FloorRug", 0, 1, false};
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(root, {bench, stool, rug}));
        Room().SetInMiniHouse(true);
        AddPiece(kBenchObject, kBench, {"ActPos00", "ActPos01"});
        AddPiece(kStoolObject, kStool, {}); // a model without positions
        AddPiece(kRugObject, kRug, {"ActPos00"});
        Main().SetPositionAndHeading(NiPoint3(100.0f, 100.0f, 0.0f), NiPoint3::UNIT_X);
        m_uiTaken = Sent().size();
    }
    void TearDown() override {
        Room().Release();
        TextData2::ReleaseInstance();
        GameSightTest::TearDown();
    }
    static MiniHouseRoom& Room() { return FieldScene::Instance().GetMiniHouse(); }
    static MainChar& Main() { return *g_pkMainChar; }
    // A piece at its place with its action-position nodes (`kSeat0`, `kSeat1` relative to
    // the piece's place).
    static void AddPiece(std::uint16_t objectId, std::uint16_t itemId, const std::vector<const char*>& positions) {
        if (FieldScene::Instance().AddMiniHouseFurniture(objectId, itemId, kBenchAt, 0.0f, 0, true) != 1) {
            // The scene refuses an item without furniture row; the room takes it as it is.
            auto made = std::make_unique<mhObject>();
            made->Init(objectId, itemId, new NiNode);
            made->SetPosition(kBenchAt);
            Room().AddObject(std::move(made));
        }
        mhObject* piece = Room().FindObject(objectId);
        ASSERT_NE(piece, nullptr);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            NiNodePtr node = new NiNode;
            node->SetName(positions[i]);
            node->SetTranslate((i == 0 ? kSeat0 : kSeat1) - kBenchAt);
            piece->GetModel()->AttachChild(node);
        }
        piece->GetModel()->Update(0.0f);
    }
    std::vector<GameTestBytes> TakeSent() {
        const std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> sent(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return sent;
    }
    // One run of interaction 7 for the piece's position.
    void Use(std::uint16_t objectId, std::uint8_t position) {
        Room().SetUseTarget(objectId, position, kSitKind);
        Main().SetInteraction(7);
        m_kGame.ShowSystemMessage("");
        m_kGame.UseFurnitureActPos();
    }

    std::size_t m_uiTaken = 0;
};

GameTestBytes SitMessage(std::uint16_t objectId, std::uint8_t position) {
    return GameTestMessage(35, 98, {static_cast<std::uint8_t>(objectId), static_cast<std::uint8_t>(objectId >> 8),
                                    position, kSitKind});
}

} // namespace

TEST_F(GameFrameWorkFurnitureSeatTest, GivesUpWithoutAHouseAPieceARowASeatOrItsNode) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::uint16_t object;
        std::uint8_t position;
        const char* shown;
    };
    const Case cases[] = {
        {"outside a house", [] { Room().SetInMiniHouse(false); }, kBenchObject, 0, ""},
        {"no such piece", [] {}, 77, 0, ""},
        {"no furniture row", [] {}, kRugObject, 0, ""},
        {"the only seat taken", [] { Room().ReserveSeat(kStoolObject, 0, kOtherHandle); }, kStoolObject, 0,
         "no seat free"},
        {"no node of the seat", [] {}, kStoolObject, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const NiPoint3 before = *Main().GetNodePosition();
        Use(c.object, c.position);
        EXPECT_EQ(Main().GetInteraction(), 0);
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), std::string(c.shown));
        EXPECT_EQ(*Main().GetNodePosition(), before);
        EXPECT_NE(Main().GetAutoMoveKind(), 7);
        EXPECT_TRUE(TakeSent().empty());
        Room().SetInMiniHouse(true);
        if (mhObject* stool = Room().FindObject(kStoolObject)) {
            stool->LeaveSeat(kOtherHandle);
            stool->LeaveSeat(kOwnHandle);
        }
    }
}

TEST_F(GameFrameWorkFurnitureSeatTest, WalksToTheSeatIsSetOntoItWhenCloseAndAsksToSitThere) {
    // Far away: a walk to the seat that ends in interaction 7; the seat is held for us.
    Use(kBenchObject, 1);
    EXPECT_EQ(Main().GetInteraction(), 0);
    EXPECT_EQ(Main().GetAutoMoveKind(), 7);
    const NiPoint3 destination = *Main().GetMoveDestination();
    EXPECT_NEAR(destination.x, kSeat1.x, 0.01f);
    EXPECT_NEAR(destination.y, kSeat1.y, 0.01f);
    EXPECT_EQ(Room().FindObject(kBenchObject)->SeatOccupant(1), kOwnHandle);
    EXPECT_TRUE(TakeSent().empty());

    // Within 1.5 units over the ground: set onto the seat, asked for on the next frame.
    struct Near {
        NiPoint3 offset;
        bool placed;
    };
    for (const Near& n : {Near{NiPoint3(1.0f, 1.0f, 0.0f), true}, Near{NiPoint3(1.5f, 0.0f, 5.0f), true},
                          Near{NiPoint3(1.2f, 1.2f, 0.0f), false}}) {
        SCOPED_TRACE(n.offset.x);
        Main().SetPositionAndHeading(kSeat1 + n.offset, NiPoint3::UNIT_Y);
        Main().SetAutoMoveKind(0);
        Use(kBenchObject, 1);
        if (n.placed) {
            EXPECT_EQ(*Main().GetNodePosition(), kSeat1);
            EXPECT_EQ(Main().GetInteraction(), 7) << "the request waits for the next frame";
            EXPECT_EQ(Main().GetAutoMoveKind(), 0);
        } else {
            EXPECT_EQ(Main().GetInteraction(), 0);
            EXPECT_EQ(Main().GetAutoMoveKind(), 7);
        }
        EXPECT_TRUE(TakeSent().empty());
    }

    // On the seat: the sit request with the object, the position and the kind of use.
    Main().SetPositionAndHeading(kSeat1, NiPoint3::UNIT_Y);
    Use(kBenchObject, 1);
    EXPECT_EQ(Main().GetInteraction(), 0);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{SitMessage(kBenchObject, 1)}));
}

TEST_F(GameFrameWorkFurnitureSeatTest, ATakenSeatGivesTheLowestFreeOne) {
    Room().ReserveSeat(kBenchObject, 1, kOtherHandle);
    Main().SetPositionAndHeading(kSeat0, NiPoint3::UNIT_Y);
    Use(kBenchObject, 1);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{SitMessage(kBenchObject, 0)}));
    EXPECT_EQ(Room().FindObject(kBenchObject)->SeatOccupant(0), kOwnHandle);
    EXPECT_EQ(Room().ChooseSeat(kBenchObject, kOtherHandle, 0), mhObject::kNoSeat) << "both held now";
    EXPECT_EQ(Room().ChooseSeat(kBenchObject, kOwnHandle, 0), 0) << "our own seat stays ours";
}

TEST_F(GameFrameWorkFurnitureSeatTest, StillSeatedElsewhereGetsUpFirst) {
    // Sitting on seat 0 (action state 4); the player chose seat 1.
    Room().SetUseTarget(kBenchObject, 0, kSitKind);
    Main().SetPositionAndHeading(kSeat1, NiPoint3::UNIT_Y);
    Main().SetActionState(4);
    Use(kBenchObject, 1);
    EXPECT_EQ(Main().GetActionState(), 0);
    EXPECT_EQ(Main().GetInteraction(), 0) << "getting up stops the character";
    EXPECT_TRUE(TakeSent().empty());
    // Standing now, the next use of the new position asks to sit there.
    Main().SetInteraction(7);
    m_kGame.UseFurnitureActPos();
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{SitMessage(kBenchObject, 1)}));
    // Seated on the same position again: nothing to get up from.
    Main().SetActionState(4);
    Use(kBenchObject, 1);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{SitMessage(kBenchObject, 1)}));
}

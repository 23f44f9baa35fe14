// A piece of furniture with an animated model: the appear row plays and leads into the
// chained rows, a chained row moves on to its next only while that is another id not
// above 10000, an id without a row asks for the standing sequence, and the disappear row
// reports its end. The model is the lamp of the furniture writer (a KFM set whose clips
// scale the lamp's body), loaded from the test's data root as the room loads it.

#include "minihouse/mhObjAniActor.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "minihouse/mhObject.h"
#include "tests/data/MiniHouseTestTables.h"
#include "tools/mapgen/MiniHouseWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint16_t kAniLampItem = 600;
// The lamp's sequences: appear, a looped glow, disappear (once each, 1 s), a once-played
// sway and the standing sequence of an unknown id.
constexpr std::uint32_t kSeqAppear = 1;
constexpr std::uint32_t kSeqGlow = 2;
constexpr std::uint32_t kSeqGone = 3;
constexpr std::uint32_t kSeqSway = 4;
constexpr std::uint32_t kSeqStand = mhObjAniActor::kNoRowSequence;
// Animation rows.
enum : std::uint16_t {
    kRowAppear = 1,      // appear, then the sway row
    kRowSway = 2,        // chained: the sway, then the glow
    kRowGlow = 3,        // chained: the glow, next itself
    kRowGone = 4,        // disappear
    kRowSwayHigh = 5,    // chained: the sway, next 10005 (above 10000)
    kRowSwaySelf = 6,    // chained: the sway, next itself
};

class mhObjAniActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lamp's file holds geometry, collision volumes and a transform controller.
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        NiAnimationInit();
        const std::vector<mapgen::FurnitureClip> clips = {
            {kSeqAppear, "appear", {{0.0f, 0.1f}, {1.0f, 1.0f}}},
            {kSeqGlow, "glow", {{0.0f, 1.0f}, {1.0f, 1.0f}}, false},
            {kSeqGone, "disappear", {{0.0f, 1.0f}, {1.0f, 0.1f}}},
            {kSeqSway, "sway", {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}}},
            {kSeqStand, "stand", {{0.0f, 1.0f}, {1.0f, 1.0f}}, false},
        };
        const auto files = mapgen::AnimatedFurnitureFiles("ResItem\\MHItem\\Lamp\\", "Lamp", NiPoint3(-5, -5, 0),
                                                          NiPoint3(5, 5, 40), NiColor(1, 1, 0), clips);
        ASSERT_EQ(files.size(), 3u) << "the model, the clips and the set";
        for (const mapgen::MapFile& file : files) {
            m_kRoot.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        using K = mhObjAniActor;
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(
            m_kRoot, {{kAniLampItem, "Lamp", 21, "FloorLamp", 0, 1, true, 0, 0, true, true}},
            {{kRowAppear, kAniLampItem, 1, K::kAppearKind, kSeqAppear, kRowSway},
             {kRowSway, kAniLampItem, 1, K::kChainKind, kSeqSway, kRowGlow},
             {kRowGlow, kAniLampItem, 1, K::kChainKind, kSeqGlow, kRowGlow},
             {kRowGone, kAniLampItem, 1, K::kDisappearKind, kSeqGone, K::kNone},
             {kRowSwayHigh, 0, 1, K::kChainKind, kSeqSway, 10005},
             {kRowSwaySelf, 0, 1, K::kChainKind, kSeqSway, kRowSwaySelf}}));
        ASSERT_EQ(m_kElement.Load("ResItem\\MHItem\\", "Lamp", kAniLampItem), 1);
        ASSERT_TRUE(m_kElement.IsAnimated());
        ASSERT_EQ(m_kPiece.Init(9, kAniLampItem, &m_kElement), 1);
        ASSERT_NE(m_kPiece.GetActorManager(), nullptr) << "a clone of the cached actor";
        EXPECT_NE(m_kPiece.GetActorManager(), m_kElement.GetActor());
    }
    void TearDown() override { ReleaseDataTables(); }

    // Frames of 1/30 s for the seconds; the update's answers in order, without repeats.
    std::vector<int> Run(float fSeconds) {
        std::vector<int> answers;
        for (float end = m_fNow + fSeconds; m_fNow < end;) {
            m_fNow += 1.0f / 30.0f;
            const int answer = m_kPiece.Update(m_fNow);
            // The room then updates its nodes, which runs the sequences.
            m_kPiece.GetModel()->Update(m_fNow);
            if (answers.empty() || answers.back() != answer) {
                answers.push_back(answer);
            }
        }
        return answers;
    }
    std::uint32_t Target() const { return m_kPiece.GetActorManager()->GetTargetSequenceID(); }

    DataTestRoot m_kRoot;
    mhResTableElement m_kElement;
    mhObject m_kPiece;
    float m_fNow = 0.0f;
};

TEST_F(mhObjAniActorTest, TheAppearRowLeadsIntoTheChainWhichHoldsOnItsLastRow) {
    ASSERT_TRUE(m_kPiece.PlayAnimationOfKind(mhObjAniActor::kAppearKind));
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowAppear);
    EXPECT_EQ(m_kPiece.GetActor().GetQueued(), kRowSway);
    EXPECT_EQ(Target(), kSeqAppear);
    EXPECT_EQ(Run(0.8f), std::vector<int>{mhObjAniActor::kAnimated});
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowAppear) << "the appear clip runs a second";
    Run(0.4f);
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowSway);
    EXPECT_EQ(Target(), kSeqSway);
    Run(1.2f);
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowGlow);
    EXPECT_EQ(Target(), kSeqGlow);
    Run(3.0f);
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowGlow) << "the glow loops on";
    EXPECT_EQ(Target(), kSeqGlow);
}

TEST_F(mhObjAniActorTest, AChainedRowMovesOnOnlyToAnotherIdNotAbove10000) {
    const struct {
        const char* m_pcName;
        std::uint16_t m_usRow;
        std::uint16_t m_usAfter;
        std::uint32_t m_uiSequenceAfter;
    } cases[] = {
        {"to the glow", kRowSway, kRowGlow, kSeqGlow},
        {"next above 10000", kRowSwayHigh, kRowSwayHigh, kSeqSway},
        {"next itself", kRowSwaySelf, kRowSwaySelf, kSeqSway},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        ASSERT_TRUE(m_kPiece.PlayAnimation(c.m_usRow, mhObjAniActor::kNone));
        Run(2.5f);
        EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), c.m_usAfter);
        EXPECT_EQ(Target(), c.m_uiSequenceAfter);
    }
}

TEST_F(mhObjAniActorTest, AnIdWithoutARowAsksForTheStandingSequence) {
    ASSERT_TRUE(m_kPiece.PlayAnimation(kRowGlow, kRowGlow));
    Run(0.2f);
    EXPECT_FALSE(m_kPiece.PlayAnimation(999, mhObjAniActor::kNone));
    EXPECT_EQ(Target(), kSeqStand);
    EXPECT_EQ(m_kPiece.GetActor().GetCurrent(), kRowGlow) << "the actor's rows stay";
}

TEST_F(mhObjAniActorTest, TheDisappearRowReportsItsEnd) {
    ASSERT_TRUE(m_kPiece.PlayAnimationOfKind(mhObjAniActor::kAppearKind));
    Run(3.0f);
    ASSERT_TRUE(m_kPiece.PlayAnimationOfKind(mhObjAniActor::kDisappearKind));
    EXPECT_EQ(Target(), kSeqGone);
    EXPECT_EQ(Run(0.9f), std::vector<int>{mhObjAniActor::kAnimated}) << "not before the clip's end";
    EXPECT_EQ(Run(0.3f), (std::vector<int>{mhObjAniActor::kAnimated, mhObjAniActor::kDisappeared}));
    EXPECT_EQ(Run(0.2f), std::vector<int>{mhObjAniActor::kDisappeared}) << "and stays ended";
}

TEST(mhObjAniActorPlainTest, APlainModelNeitherPlaysNorAnimates) {
    mhObject piece;
    NiNodePtr model = new NiNode;
    ASSERT_EQ(piece.Init(1, 1, model), 1);
    EXPECT_FALSE(piece.PlayAnimation(1, 2));
    EXPECT_FALSE(piece.PlayAnimationOfKind(mhObjAniActor::kAppearKind));
    EXPECT_EQ(piece.Update(1.0f), mhObjAniActor::kNotAnimated);
    mhObjAniActor actor;
    EXPECT_FALSE(actor.Play(1, 2, nullptr));
    EXPECT_EQ(actor.Update(1.0f, nullptr), mhObjAniActor::kNotAnimated);
}

} // namespace

// The main character's contacts: the box of the first contact gives the two flat ways
// along it; later contacts are only counted; the framework's collider reports to it.

#include "game/MainCharCollision.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiNode.h"
#include "game/GameFrameWork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

void ExpectDirection(const NiPoint3& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_EQ(actual.z, 0.0f);
}

TEST(MainCharCollisionTest, FirstBoxGivesItsTwoFlatWays) {
    struct Case {
        const char* name;
        NiPoint3 axes[3];
        float first[2];
        float second[2];
    };
    const float c = std::sqrt(0.5f);
    const Case cases[] = {
        // Upright third axis: the first two, as they are.
        {"upright z", {NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)}, {1, 0}, {0, 1}},
        // The box lies on its side, its first axis pointing down: the other two turned over.
        {"upside down", {NiPoint3(0, 0, -1), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)}, {-1, 0}, {0, -1}},
        // A tilted axis is flattened and normalised.
        {"tilted", {NiPoint3(c, 0, c * 0.5f), NiPoint3(0, 1, 0), NiPoint3(-c * 0.5f, 0, c)},
         {1, 0}, {0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MainCharContacts contacts;
        const NiBoxBV box(NiPoint3::ZERO, k.axes[0], k.axes[1], k.axes[2], NiPoint3(1, 1, 1));
        NoteMainCharContact(contacts, box);
        EXPECT_EQ(contacts.m_uiCount, 1u);
        ExpectDirection(contacts.m_akDirections[0], k.first[0], k.first[1]);
        ExpectDirection(contacts.m_akDirections[1], k.second[0], k.second[1]);
        EXPECT_EQ(contacts.m_afWeights[0], 1.0f);
        EXPECT_EQ(contacts.m_afWeights[1], 1.0f);
        // A second contact is counted and changes nothing else.
        const NiBoxBV other(NiPoint3::ZERO, NiPoint3(0, 1, 0), NiPoint3(-1, 0, 0),
                            NiPoint3(0, 0, 1), NiPoint3(1, 1, 1));
        NoteMainCharContact(contacts, other);
        EXPECT_EQ(contacts.m_uiCount, 2u);
        ExpectDirection(contacts.m_akDirections[0], k.first[0], k.first[1]);
    }
}

TEST(MainCharCollisionTest, TheInstalledColliderReportsToTheFramework) {
    GameFrameWork game;
    ASSERT_TRUE(game.CreateCollisionGroup());
    NiNodePtr node = new NiNode;
    auto* data = new NiCollisionData(node);
    game.InstallMainCharCollision(node);
    EXPECT_EQ(game.GetCollisionGroup()->GetColliderCount(), 1u);
    ASSERT_EQ(data->GetCollideCallback(), &MainCharCollisionCallback);

    NiNodePtr wall = new NiNode;
    auto* wallData = new NiCollisionData(wall);
    wallData->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        NiPoint3::ZERO, NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), NiPoint3(1, 0, 0), NiPoint3(5, 5, 5)));
    NiCollisionGroup::Intersect hit;
    hit.pkGroupObject0 = node;
    hit.pkObject0 = node;
    hit.pkObject1 = wall;
    EXPECT_EQ(data->GetCollideCallback()(hit), NiCollisionGroup::COLLIDE_CONTINUE);
    EXPECT_EQ(game.GetMainCharContacts().m_uiCount, 1u);
    ExpectDirection(game.GetMainCharContacts().m_akDirections[0], 0, 1);
    ExpectDirection(game.GetMainCharContacts().m_akDirections[1], 1, 0);
    // The same node again is not added twice.
    game.InstallMainCharCollision(node);
    EXPECT_EQ(game.GetCollisionGroup()->GetColliderCount(), 1u);
}

// A wall's collision copy as the map load leaves it: a hidden node with a box volume.
NiNodePtr CollisionCopy(const NiPoint3& at, const NiPoint3& half) {
    NiNodePtr copy = new NiNode;
    auto* data = new NiCollisionData(copy);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        NiPoint3::ZERO, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), half));
    copy->SetTranslate(at);
    copy->Update(0.0f);
    return copy;
}

TEST(MainCharCollisionTest, EachFrameCountsTheContactsWhereTheCharacterStands) {
    GameFrameWork game;
    ASSERT_TRUE(game.CreateCollisionGroup());
    // A model's collision node without a volume of its own is tested as a standing box.
    NiNodePtr body = new NiNode;
    NiNodePtr node = new NiNode;
    body->AttachChild(node);
    body->Update(0.0f);
    game.InstallMainCharCollision(node);
    ASSERT_EQ(game.GetCollisionGroup()->GetColliderCount(), 1u);
    ASSERT_NE(dynamic_cast<NiCollisionData*>(node->GetCollisionObject()), nullptr);

    NiNodePtr world = new NiNode;
    world->AttachChild(CollisionCopy(NiPoint3(100.0f, 0.0f, 50.0f), NiPoint3(10, 40, 50)));
    world->Update(0.0f);
    game.GetCollisionGroup()->AddCollidee(world, false, -1, 1);

    struct Step {
        const char* name;
        float x;
        unsigned int contacts;
    };
    // The box is 22 units either side of the character; the wall's face is at x = 90.
    const Step steps[] = {{"far from the wall", 0.0f, 0},
                          {"against the wall", 75.0f, 1},
                          {"past it again", 200.0f, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        body->SetTranslate(NiPoint3(step.x, 0.0f, 0.0f));
        body->Update(0.0f);
        game.TestMainCharCollisions(0.0f);
        EXPECT_EQ(game.GetMainCharContacts().m_uiCount, step.contacts);
    }
    // The wall's box stands upright: its two flat ways are along x and y.
    body->SetTranslate(NiPoint3(75.0f, 0.0f, 0.0f));
    body->Update(0.0f);
    game.TestMainCharCollisions(0.0f);
    ExpectDirection(game.GetMainCharContacts().m_akDirections[0], 1, 0);
    ExpectDirection(game.GetMainCharContacts().m_akDirections[1], 0, 1);
}

} // namespace

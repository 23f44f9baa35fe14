// Effect objects placed by key: the record's byte layout, replacement under one key and a
// failed creation that keeps the previous effect.

#include "game/EffectObjectMgr.h"

#include "effects/EffectMgr.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The object manager is reached through GetInstance and outlives a test, while m_kEffects belongs
// to the fixture. TearDown therefore removes the placed effects while m_kEffects still exists.
class EffectObjectMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        m_kEffects.Initialize();
        ASSERT_TRUE(WriteEffectScene(m_kData, "Spark", "Spark"));
    }
    void TearDown() override { EffectObjectMgr::GetInstance()->RemoveAll(); }

    // Fills in fixed values that the tests check again: position 100, 200 and a scale in
    // thousandths, so 2500 becomes 2.5 on the node. The tests pass the id 0xFFFF to have the
    // effect created by name.
    static EffectObjectRecord Record(std::uint16_t key, const char* name, std::uint16_t id) {
        EffectObjectRecord record;
        record.m_usKey = key;
        record.m_kName = name;
        record.m_usEffectId = id;
        record.m_uiX = 100;
        record.m_uiY = 200;
        record.m_ucRotation = 45;
        record.m_usScale = 2500;
        record.m_ucFlags = 1;
        return record;
    }

    TestDataRoot m_kData{"effect_objects"};
    EffectMgr m_kEffects;
};

TEST_F(EffectObjectMgrTest, RecordReadsItsFortyEightBytes) {
    const EffectObjectRecord record = Record(0x1234, "Spark", 0xFFFF);
    std::uint8_t bytes[EffectObjectRecord::kSize];
    record.Write(bytes);
    EXPECT_EQ(bytes[43], 0xFF) << "the effect id sits unaligned at 43";
    // The id takes bytes 43 and 44, so the scale begins at 45 with its low byte: 2500 is 0x09C4,
    // which puts 0xC4 there.
    EXPECT_EQ(bytes[45], 2500 & 0xFF);
    const auto back = EffectObjectRecord::Read(bytes, sizeof(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_usKey, 0x1234);
    EXPECT_EQ(back->m_kName, "Spark");
    EXPECT_EQ(back->m_uiY, 200u);
    EXPECT_EQ(back->m_ucRotation, 45);
    EXPECT_EQ(back->m_usScale, 2500);
    EXPECT_FALSE(EffectObjectRecord::Read(bytes, sizeof(bytes) - 1)) << "a short record";
    EXPECT_FALSE(EffectObjectRecord::Read(nullptr, 48));
}

TEST_F(EffectObjectMgrTest, SecondEffectUnderAKeyReplacesTheFirst) {
    EffectObjectMgr& objects = *EffectObjectMgr::GetInstance();
    ASSERT_TRUE(objects.Add(Record(7, "Spark", 0xFFFF)));
    Effect* first = objects.Find(7);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsStarted());
    EXPECT_TRUE(first->IsLooping());
    EXPECT_FLOAT_EQ(first->GetNode()->GetScale(), 2.5f);
    EXPECT_FLOAT_EQ(first->GetTranslate().x, 100.0f);

    ASSERT_TRUE(objects.Add(Record(7, "Spark", 0xFFFF)));
    // The old pointer is only compared, not followed, since the effect behind it has been
    // replaced.
    EXPECT_NE(objects.Find(7), first);
    EXPECT_EQ(objects.GetCount(), 1u);
    EXPECT_EQ(m_kEffects.GetLiveCount(), 1u) << "the replaced effect left the effect list";

    // Both refusals use the occupied key 7, so they also show that the old effect is given up only
    // once a new one exists.
    EXPECT_FALSE(objects.Add(Record(7, "", 0xFFFF))) << "by name with an empty name";
    EXPECT_FALSE(objects.Add(Record(7, "Missing", 0xFFFF)));
    EXPECT_NE(objects.Find(7), nullptr) << "a failed creation keeps the previous effect";

    // A second key gives RemoveAll two effects to clear, from the manager and from the effect
    // list.
    ASSERT_TRUE(objects.Add(Record(8, "Spark", 0xFFFF)));
    objects.RemoveAll();
    EXPECT_EQ(objects.GetCount(), 0u);
    EXPECT_EQ(m_kEffects.GetLiveCount(), 0u);
}

} // namespace

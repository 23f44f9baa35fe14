/*
 * Checks that queued messages reach the eater registered for their type in posting order, and that
 * each one is released whether or not it was eaten. TypedMessage carries a type and a number, and
 * RecordingEater notes the numbers it is fed. The count of live NiRefObjects is taken before the
 * first post, so a message that is kept too long shows up as a difference.
 */
#include "app/CMsgMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TypedMessage : public CMsgMgr::IMessage {
public:
    TypedMessage(std::uint32_t uiType, int iValue) : m_uiType(uiType), m_iValue(iValue) {}
    std::uint32_t GetMsgType() const override { return m_uiType; }
    std::uint32_t m_uiType;
    int m_iValue;
};

class RecordingEater : public CMsgMgr::IEater {
public:
    void Eat(CMsgMgr::IMessage* pkMessage) override {
        // The cast relies on the tests posting nothing but TypedMessage objects.
        kValues.push_back(static_cast<TypedMessage*>(pkMessage)->m_iValue);
        // Posts from inside a running dispatch. Clearing the pointer limits this to one repost:
        // message 10 triggers it, message 11 does not.
        if (pkRepostTo) {
            pkRepostTo->Post(new TypedMessage(1, 100));
            pkRepostTo = nullptr;
        }
    }
    std::vector<int> kValues;
    CMsgMgr* pkRepostTo = nullptr;
};

TEST(CMsgMgr, DispatchesByTypeInOrderAndReleasesEveryMessage) {
    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    {
        CMsgMgr kMgr;
        RecordingEater kOnes, kTwos;
        kMgr.RegisterEater(1, &kOnes);
        kMgr.RegisterEater(2, &kTwos);
        // A null post is not queued, so the count below is 4: the values 10, 99, 20 and 11.
        kMgr.Post(nullptr);
        kMgr.Post(new TypedMessage(1, 10));
        kMgr.Post(new TypedMessage(3, 99)); // nobody eats type 3
        kMgr.Post(new TypedMessage(2, 20));
        kMgr.Post(new TypedMessage(1, 11));
        EXPECT_EQ(kMgr.GetQueuedCount(), 4u);
        kOnes.pkRepostTo = &kMgr;
        kMgr.Dispatch();
        EXPECT_EQ(kOnes.kValues, (std::vector<int>{10, 11}));
        EXPECT_EQ(kTwos.kValues, std::vector<int>{20});
        EXPECT_EQ(kMgr.GetQueuedCount(), 1u); // posted during dispatch: next time
        // The one extra object is the reposted message 100; the uneaten type 3 message is already
        // gone.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore + 1);
        kMgr.Dispatch();
        EXPECT_EQ(kOnes.kValues.back(), 100);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore);
    }
}

TEST(CMsgMgr, ClearDropsMessagesAndEaters) {
    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    CMsgMgr kMgr;
    RecordingEater kEater;
    kMgr.RegisterEater(1, &kEater);
    kMgr.Post(new TypedMessage(1, 1));
    kMgr.Post(new TypedMessage(1, 2));
    kMgr.Clear();
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLiveBefore);
    EXPECT_EQ(kMgr.GetEater(1), nullptr);
    kMgr.Post(new TypedMessage(1, 3));
    kMgr.Dispatch();
    EXPECT_TRUE(kEater.kValues.empty());
    kMgr.RegisterEater(1, &kEater);
    // Registering nullptr takes the eater of that type out again.
    kMgr.RegisterEater(1, nullptr);
    EXPECT_EQ(kMgr.GetEater(1), nullptr);
}

} // namespace

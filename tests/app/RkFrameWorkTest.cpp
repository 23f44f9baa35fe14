/*
 * Tests the message queue inside a single framework, without a manager. Messages wait in a growing
 * ring until a dispatch or an update hands them to HandleMessage in the order they were queued. A
 * drain covers only the messages present when it began.
 */
#include "app/RkFrameWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A framework that logs the messages it handles and answers some with new ones.
class MessageLogFrameWork : public RkFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        m_kHandled.push_back(std::to_string(iKind) + ":" + std::to_string(a) + "," +
                             std::to_string(b));
        // With the default limit of 0, kinds from 0 up get no answer. With a limit of 3, kind 1 is
        // answered by 101, which is above the limit, so the exchange ends after one round.
        if (iKind < m_iAnswerBelow) {
            QueueMessage(iKind + 100, a, b); // an answer queued during the drain
        }
    }
    // Makes the capacity of the inherited queue visible to the tests.
    std::uint32_t GetQueuedMessageCapacity() const { return m_kMessages.GetCapacity(); }

    std::vector<std::string> m_kHandled;
    std::int32_t m_iAnswerBelow = 0;
};

} // namespace

TEST(RkFrameWorkMessages, TheRingDoublesAndKeepsTheOrder) {
    MessageLogFrameWork kFrameWork;
    // Capacity after each push: it doubles at the second, third, fifth and ninth push, each time
    // because the ring was full.
    const std::uint32_t expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (std::int32_t i = 0; i < 9; ++i) {
        kFrameWork.QueueMessage(i, i * 10, -i);
        EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(kFrameWork.GetQueuedMessageCapacity(), expectedCapacity[i]) << "push " << i;
    }
    kFrameWork.DispatchQueuedMessages();
    ASSERT_EQ(kFrameWork.m_kHandled.size(), 9u);
    for (std::int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(kFrameWork.m_kHandled[static_cast<std::size_t>(i)],
                  std::to_string(i) + ":" + std::to_string(i * 10) + "," + std::to_string(-i));
    }
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 0u);
    EXPECT_EQ(kFrameWork.GetQueuedMessageCapacity(), 16u) << "the ring never shrinks";
}

TEST(RkFrameWorkMessages, MessagesQueuedDuringADrainWaitForTheNextOne) {
    MessageLogFrameWork kFrameWork;
    kFrameWork.m_iAnswerBelow = 3;
    kFrameWork.QueueMessage(1, 0, 0);
    kFrameWork.QueueMessage(2, 0, 0);
    // Handles 1 and 2 only. Their answers 101 and 102 enter the queue meanwhile, and a loop
    // running until the queue was empty would have handled them too.
    kFrameWork.Update(0.0f);
    EXPECT_EQ(kFrameWork.m_kHandled, (std::vector<std::string>{"1:0,0", "2:0,0"}));
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 2u) << "the answers wait";
    kFrameWork.m_kHandled.clear();
    kFrameWork.Update(0.0f);
    EXPECT_EQ(kFrameWork.m_kHandled, (std::vector<std::string>{"101:0,0", "102:0,0"}));
    EXPECT_EQ(kFrameWork.GetQueuedMessageCount(), 0u);
    kFrameWork.m_kHandled.clear();
    kFrameWork.Update(0.0f);
    EXPECT_TRUE(kFrameWork.m_kHandled.empty());
}

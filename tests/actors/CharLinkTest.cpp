// Links between actors: they answer the linked char while it lives and null once it is
// destroyed, also when a newer char takes the same seat of the table.

#include "actors/Char.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CharLinkTest : public CharEngineTest {};

TEST_F(CharLinkTest, ALinkOutlivesItsCharAndIsNotTakenByTheNextOne) {
    EXPECT_FALSE(CharLink().IsSet());
    EXPECT_EQ(CharLink().Get(), nullptr);
    EXPECT_EQ(CharLink::To(nullptr).Get(), nullptr);

    auto first = std::make_unique<Char>();
    Char second;
    const CharLink toFirst = CharLink::To(first.get());
    const CharLink toSecond = CharLink::To(&second);
    EXPECT_EQ(toFirst.Get(), first.get());
    EXPECT_EQ(toSecond.Get(), &second);
    EXPECT_FALSE(toFirst == toSecond);
    EXPECT_TRUE(toFirst == first->GetLink());

    first.reset();
    EXPECT_TRUE(toFirst.IsSet());
    EXPECT_EQ(toFirst.Get(), nullptr);
    EXPECT_EQ(toSecond.Get(), &second) << "other links stay";
    // The freed seat goes to the next char; the old link still answers null.
    auto third = std::make_unique<Char>();
    EXPECT_EQ(toFirst.Get(), nullptr);
    EXPECT_EQ(CharLink::To(third.get()).Get(), third.get());
    EXPECT_FALSE(CharLink::To(third.get()) == toFirst);
}

} // namespace

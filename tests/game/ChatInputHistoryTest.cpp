// The chat input's history and the whisper partners it cycles through.

#include "game/ChatInputHistory.h"
#include "game/WhisperNameList.h"

#include <gtest/gtest.h>

#include <string>

// Only a line equal to the one just before it is dropped. The second "two" adds nothing, while the
// closing "one" follows "two" and is kept although "one" is already stored, so four calls leave
// three entries.
TEST(ChatInputHistory, KeepsOneEntryForARepeatAndWalksWithinItsBounds) {
    ChatInputHistory kHistory;
    EXPECT_EQ(kHistory.Prev(), std::nullopt) << "empty";
    EXPECT_EQ(kHistory.Next(), std::nullopt) << "empty";
    for (const char* pcLine : {"one", "two", "two", "one"}) {
        kHistory.Add(pcLine);
    }
    EXPECT_EQ(kHistory.GetEntries(), (std::vector<std::string>{"one", "two", "one"}));
    // After the reset the first Prev gives the newest entry, not the one before it.
    kHistory.ResetCursor();
    EXPECT_EQ(kHistory.Prev(), "one");
    EXPECT_EQ(kHistory.Prev(), "two");
    EXPECT_EQ(kHistory.Prev(), "one");
    EXPECT_EQ(kHistory.Prev(), "one") << "not below the first";
    EXPECT_EQ(kHistory.Next(), "two");
    EXPECT_EQ(kHistory.Next(), "one");
    EXPECT_EQ(kHistory.Next(), "one") << "not beyond the last";
}

TEST(WhisperNameList, MovesAKnownNameLastAndKeepsNinetyNine) {
    WhisperNameList kNames;
    EXPECT_EQ(kNames.Last(), std::nullopt);
    EXPECT_EQ(kNames.Prev(), std::nullopt);
    EXPECT_EQ(kNames.Next(), std::nullopt);
    kNames.Add("a");
    kNames.Add("b");
    kNames.Add("c");
    kNames.Add("a");
    EXPECT_EQ(kNames.GetNames(), (std::vector<std::string>{"b", "c", "a"})) << "moved, not added";
    kNames.Add("a");
    EXPECT_EQ(kNames.GetNames().size(), 3u);

    // The list already holds b, c and a, so 100 new names make 103 in turn. The limit of 99 pushes
    // out the four oldest: b, c, a and n0.
    for (int i = 0; i < 100; ++i) {
        kNames.Add("n" + std::to_string(i));
    }
    ASSERT_EQ(kNames.GetNames().size(), WhisperNameList::kMaxNames);
    EXPECT_EQ(kNames.GetNames().front(), "n1") << "the oldest went";
    EXPECT_EQ(kNames.GetNames().back(), "n99");
}

TEST(WhisperNameList, CyclesFromTheLastNameWithinTheList) {
    WhisperNameList kNames;
    kNames.Add("a");
    kNames.Add("b");
    EXPECT_EQ(kNames.Last(), "b");
    EXPECT_EQ(kNames.Prev(), "a");
    EXPECT_EQ(kNames.Prev(), "a");
    EXPECT_EQ(kNames.Next(), "b");
    EXPECT_EQ(kNames.Next(), "b");
    // The cursor stays inside the list when the oldest names leave it.
    WhisperNameList kFull;
    // n0 to n98 fill the list exactly. Last puts the cursor on n98, and adding "new" then drops n0
    // and shifts every index down by one, yet Next must still reach "new".
    for (int i = 0; i < 99; ++i) {
        kFull.Add("n" + std::to_string(i));
    }
    kFull.Last();
    kFull.Add("new");
    EXPECT_EQ(kFull.Next(), "new");
}

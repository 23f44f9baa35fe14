// Text keys: their file layout (an empty text is stored as length 0 and comes back as no
// text), equality, copies and debug lines; and finding keys by their text.

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextKeyMatch.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TextKeyTest = AnimationTest;

// Builds key data from a list written in place. The vector is taken by value and moved into
// SetKeys, so the caller's list is used up. The default name serves tests that don't depend on it,
// since EqualsObject ignores names.
NiTextKeyExtraDataPtr MakeTextKeys(std::vector<NiTextKey> keys, const char* name = "keys") {
    NiTextKeyExtraDataPtr data = new NiTextKeyExtraData;
    data->SetName(name);
    data->SetKeys(std::move(keys));
    return data;
}

TEST_F(TextKeyTest, KeysLoadInFileOrderAndEmptyTextsComeBackAsNone) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes body = ObjectBody(version);
    // After the base object's fields come the name and the key count, then one time and one text
    // per key. The count of 4 has to match the pairs appended below.
    body.Str("walk").U32(4);
    body.F32(0).Str("start");
    body.F32(1.5f).Str("");
    body.F32(0.5f).Str("\xB9\xDF"); // code page 949 bytes are kept as they are
    body.F32(2).Str("end");
    NiObjectPtr loaded = LoadBody(version, "NiTextKeyExtraData", body.Bytes());
    ASSERT_TRUE(loaded);
    auto* data = NiDynamicCast<NiTextKeyExtraData>(loaded.Get());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetNumKeys(), 4u);
    const NiTextKey* keys = data->GetKeys();
    EXPECT_STREQ(data->GetName(), "walk");
    // The file's times run 0, 1.5, 0.5, 2. Sorting would put 0.5 at index 1, so finding 1.5 there
    // shows file order was kept.
    EXPECT_EQ(keys[1].GetTime(), 1.5f); // not re-sorted
    EXPECT_EQ(keys[1].GetText(), nullptr);
    EXPECT_STREQ(keys[2].GetText(), "\xB9\xDF");

    // Saved and loaded again: the same keys; an empty text has become no text.
    NiTextKeyExtraDataPtr written =
        MakeTextKeys({{0, "start"}, {1.5f, ""}, {0.5f, "\xB9\xDF"}, {2, "end"}});
    // Key 1 holds "" here but null in the loaded data, and that alone makes them unequal. The
    // names "keys" and "walk" differ too, but names are not compared.
    EXPECT_FALSE(written->EqualsObject(data)); // "" is not the absent text
    NiObjectPtr again = RoundTrip(written);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->EqualsObject(data));
    EXPECT_EQ(Save({again}), Save({RoundTrip(again)}));

    NiTextKeyExtraDataPtr none = MakeTextKeys({});
    NiObjectPtr noneAgain = RoundTrip(none);
    ASSERT_TRUE(noneAgain);
    // A count of zero loads as a null key array, so callers must check GetNumKeys before reading
    // the first key.
    EXPECT_EQ(static_cast<NiTextKeyExtraData*>(noneAgain.Get())->GetKeys(), nullptr);
}

TEST_F(TextKeyTest, DamagedKeyListsFailTheLoad) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes lying = ObjectBody(version);
    // The count claims 0x7FFFFFFF keys while the bytes of a single key follow, so the load has to
    // give up and return null.
    lying.Str("k").U32(0x7FFFFFFF).F32(0).Str("start");
    EXPECT_FALSE(LoadBody(version, "NiTextKeyExtraData", lying.Bytes()));
    NifBytes longText = ObjectBody(version);
    // Here the count is right, but the text's length says 1000 and five bytes follow.
    longText.Str("k").U32(1).F32(0).U32(1000).Text("short");
    EXPECT_FALSE(LoadBody(version, "NiTextKeyExtraData", longText.Bytes()));
}

TEST_F(TextKeyTest, EqualityComparesKeysNotTheName) {
    NiTextKeyExtraDataPtr a = MakeTextKeys({{0, "start"}, {1, nullptr}}, "a");
    const struct {
        const char* m_pcName;
        NiTextKeyExtraDataPtr m_spOther;
        bool m_bEqual;
    } cases[] = {
        {"another name", MakeTextKeys({{0, "start"}, {1, nullptr}}, "b"), true},
        {"another time", MakeTextKeys({{0, "start"}, {1.001f, nullptr}}, "a"), false},
        {"another text", MakeTextKeys({{0, "Start"}, {1, nullptr}}, "a"), false},
        {"a text for none", MakeTextKeys({{0, "start"}, {1, ""}}, "a"), false},
        {"fewer keys", MakeTextKeys({{0, "start"}}, "a"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a->EqualsObject(c.m_spOther), c.m_bEqual) << c.m_pcName;
    }
    NiObjectPtr clone = a->Clone();
    EXPECT_TRUE(clone->EqualsObject(a));
    // Compares addresses, not characters. Key 0 is used because key 1 has no text, and two null
    // pointers would compare equal.
    EXPECT_NE(static_cast<NiTextKeyExtraData*>(clone.Get())->GetKeys()[0].GetText(),
              a->GetKeys()[0].GetText()); // its own copies
}

TEST_F(TextKeyTest, DebugLinesShowEveryKey) {
    NiDebugStringArray lines;
    MakeTextKeys({{0.5f, "start"}, {2, nullptr}})->GetDebugStrings(lines);
    for (const char* expected : {"m_uiNumKeys = 2", "TextKey = Time = 0.5 : Text = start",
                                 "TextKey = Time = 2 : Text = NULL"}) {
        // Each expected line may stand anywhere in the output, and other lines are allowed around
        // it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    }
}

TEST(NiTextKeyMatch, MatchesWholeTextsByteForByte) {
    const struct {
        const char* m_pcMatch;
        const char* m_pcText;
        bool m_bMatch;
    } cases[] = {
        {"hit", "hit", true}, {"hit", "Hit", false},   {"hit", "hit2", false},
        {"hit", "hi", false}, {"hit", nullptr, false}, {nullptr, "hit", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        NiTextKeyMatchPtr match = new NiTextKeyMatch(c.m_pcMatch);
        EXPECT_EQ(match->IsKeyMatch(c.m_pcText), c.m_bMatch)
            << (c.m_pcMatch ? c.m_pcMatch : "null") << " / " << (c.m_pcText ? c.m_pcText : "null");
        // Both sides are const char*, so this compares pointers: the matcher hands back the very
        // pointer it was given. Each case uses a new matcher, so a miss leaves null.
        EXPECT_EQ(match->GetLastMatchedText(), c.m_bMatch ? c.m_pcText : nullptr);
    }
    // The last match stays until another one.
    NiTextKeyMatchPtr match = new NiTextKeyMatch("end");
    // Kept in a variable so that the later check compares with the same address that was passed
    // in; a second "end" literal need not share it.
    const char* keyText = "end";
    EXPECT_TRUE(match->IsKeyMatch(keyText));
    EXPECT_FALSE(match->IsKeyMatch("start"));
    EXPECT_EQ(match->GetLastMatchedText(), keyText);
}

} // namespace

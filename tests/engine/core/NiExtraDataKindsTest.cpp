/*
 * Exercises the extra-data classes through creation by name, saving and loading in memory,
 * equality, element access, cloning and debug output. Tests that concern the whole family loop
 * over one table of factories, so a kind added to the table gets registration, round-trip and
 * clone checks without further code. Save tests pass objects through one stream into a memory
 * block and read that block with a second stream. Tests about a single kind build their objects by
 * hand and pin down edge cases such as null strings, empty arrays and indices out of range. The
 * tests share only constant arrays and factories, so they can run in any order.
 */
#include "tests/engine/core/ExtraDataTestUtil.h"

#include "engine/core/NiCloneContext.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// Saves the objects as the top objects of a current file and loads them back.
std::vector<NiObjectPtr> RoundTrip(const std::vector<NiObject*>& objects) {
    // The result keeps the insertion order, and callers depend on it: they match loaded[i] with
    // the i-th object they passed in.
    NiStream saver;
    for (NiObject* object : objects) {
        saver.InsertObject(object);
    }
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    // GoogleTest's ASSERT macros need a void function, so this helper can only use EXPECT and
    // carries on after a failure. Callers therefore assert the size of the result before indexing
    // into it.
    EXPECT_TRUE(saver.SaveToMemory(block, size));
    NiStream loader;
    EXPECT_TRUE(loader.LoadFromMemory(block.get(), size)) << loader.GetLastErrorMessage();
    EXPECT_EQ(loader.GetFileVersion(), NiStream::GetCurrentVersion());
    // Smart pointers are taken while the loader still exists, because the loader is a local that
    // ends with this function and the caller goes on using the objects.
    std::vector<NiObjectPtr> loaded;
    for (unsigned int i = 0; i < loader.GetObjectCount(); ++i) {
        loaded.emplace_back(loader.GetObjectAt(i));
    }
    return loaded;
}

// The lines a kind adds after NiObject's (whose lines hold a pointer and a count).
std::vector<std::string> DebugTail(const NiObject& object) {
    NiDebugStringArray lines;
    object.GetDebugStrings(lines);
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "--- NiObject ---");
    // Dropping the base lines leaves text that can be compared exactly, which a pointer value that
    // changes between runs would prevent. A named integer object gives seven lines, of which four
    // are returned.
    return {lines.begin() + 3, lines.end()};
}

// Pairs the name a class is registered under with a factory for it. Each call makes a new object
// and hands back a raw pointer, so the caller should put it into a smart pointer at once. The
// tests that need a name set it themselves after the call.
struct KindCase {
    const char* m_pcClassName;
    std::function<NiExtraData*()> m_kMake; // a named object with non-default values
};

// The null in the middle checks that a missing string is kept apart from an empty one and does not
// end the list early.
const char* const kStrings[] = {"alpha", nullptr, "gamma"};
const float kFloats[] = {1.5f, -2.0f, 1e-3f};
// Covers both signs and the largest signed 32-bit value, so a narrowed or unsigned conversion on
// the way would show.
const std::int32_t kIntegers[] = {7, -1, 0x7FFFFFFF};

// NiExtraData must stay the first entry, because the round-trip test recognises the base kind by
// index 0. New kinds belong after it, with values that differ from those of a default object.
std::vector<KindCase> AllKinds() {
    return {
        {"NiExtraData", [] { return new NiExtraData; }},
        {"NiBinaryExtraData",
         [] {
             // The leading zero byte would cut the data to nothing if it were handled as a C
             // string, so this shows that the stored count decides the length.
             return new NiBinaryExtraData(std::vector<unsigned char>{0, 1, 0xFF, 9});
         }},
        {"NiIntegerExtraData", [] { return new NiIntegerExtraData(-42); }},
        {"NiFloatExtraData", [] { return new NiFloatExtraData(3.25f); }},
        {"NiBooleanExtraData", [] { return new NiBooleanExtraData(true); }},
        {"NiStringExtraData", [] { return new NiStringExtraData("Bip01 Head"); }},
        {"NiColorExtraData", [] { return new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)); }},
        {"NiVectorExtraData", [] { return new NiVectorExtraData(1.0f, -2.0f, 3.0f, 4.0f); }},
        {"NiFloatsExtraData", [] { return new NiFloatsExtraData(3, kFloats); }},
        {"NiIntegersExtraData", [] { return new NiIntegersExtraData(3, kIntegers); }},
        {"NiStringsExtraData", [] { return new NiStringsExtraData(3, kStrings); }},
        {"NiSwitchStringExtraData", [] { return new NiSwitchStringExtraData(3, kStrings, 2); }},
        {"NiVertWeightsExtraData", [] { return new NiVertWeightsExtraData; }},
    };
}

TEST_F(ExtraDataTest, EveryKindIsRegisteredUnderItsClassName) {
    for (const KindCase& kind : AllKinds()) {
        // Creating something is not enough: a factory registered under the wrong name would pass
        // that check. The exact class name catches this, and the kind check backs the static casts
        // to NiExtraData made in later tests.
        NiObjectPtr created = NiStream::CreateObjectByName(kind.m_pcClassName);
        ASSERT_TRUE(created) << kind.m_pcClassName;
        EXPECT_STREQ(created->GetTypeObject()->GetName(), kind.m_pcClassName);
        EXPECT_TRUE(IsKindOf(NiGetRTTI(NiExtraData), created.Get()));
    }
}

TEST_F(ExtraDataTest, EveryKindRoundTripsThroughACurrentFile) {
    const std::vector<KindCase> kinds = AllKinds();
    // Holds the references that keep the objects alive, since raw is only a list of plain pointers
    // in the form RoundTrip takes. Both lists follow the order of kinds, so one index serves all
    // of them.
    std::vector<NiExtraDataPtr> saved;
    std::vector<NiObject*> raw;
    for (const KindCase& kind : kinds) {
        NiExtraDataPtr object = kind.m_kMake();
        // Gives each object its own name, for example "tag of NiFloatExtraData", so names swapped
        // between objects would be noticed.
        object->SetName((std::string("tag of ") + kind.m_pcClassName).c_str());
        saved.push_back(object);
        raw.push_back(object);
    }
    const std::vector<NiObjectPtr> loaded = RoundTrip(raw);
    ASSERT_EQ(loaded.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].m_pcClassName);
        ASSERT_TRUE(loaded[i]);
        EXPECT_STREQ(loaded[i]->GetTypeObject()->GetName(), kinds[i].m_pcClassName);
        EXPECT_TRUE(saved[i]->EqualsObject(loaded[i]));
        // The name needs its own check because equality can ignore it, as it does for
        // NiIntegerExtraData.
        EXPECT_STREQ(static_cast<NiExtraData*>(loaded[i].Get())->GetName(), saved[i]->GetName());
        // The values made it, not just the class: a default object differs (except for
        // the kinds that hold nothing but the name).
        NiObjectPtr fresh = NiStream::CreateObjectByName(kinds[i].m_pcClassName);
        // Copying the name rules it out as the cause of a difference. The base kind compares
        // names, so without this step its fresh object would be unequal although it has no value
        // to lose.
        static_cast<NiExtraData*>(fresh.Get())->SetName(saved[i]->GetName());
        const bool valueless =
            i == 0 || IsExactKindOf(NiGetRTTI(NiVertWeightsExtraData), fresh.Get());
        EXPECT_EQ(fresh->EqualsObject(loaded[i]), valueless);
    }
}

TEST_F(ExtraDataTest, LoadedArraysAndStringsKeepTheirElements) {
    // Index 1 selects the null string, so the index has to survive a load even when the string it
    // points to is absent.
    NiSwitchStringExtraDataPtr labels = new NiSwitchStringExtraData(3, kStrings, 1);
    NiFloatsExtraDataPtr floats = new NiFloatsExtraData(3, kFloats);
    // The components are exact in binary, and the alpha of 0 differs from the default of 1, so an
    // alpha that was not read cannot pass unnoticed.
    NiColorExtraDataPtr colour = new NiColorExtraData(NiColorA(0.5f, 0.25f, 0.125f, 0.0f));
    const std::vector<NiObjectPtr> loaded = RoundTrip({labels, floats, colour});
    ASSERT_EQ(loaded.size(), 3u);

    auto* loadedLabels = NiDynamicCast<NiSwitchStringExtraData>(loaded[0].Get());
    ASSERT_TRUE(loadedLabels);
    // The size must be asserted before the null check below, because GetValue also returns null
    // for an index past the end.
    ASSERT_EQ(loadedLabels->GetSize(), 3u);
    EXPECT_STREQ(loadedLabels->GetValue(0), "alpha");
    EXPECT_EQ(loadedLabels->GetValue(1), nullptr);
    EXPECT_STREQ(loadedLabels->GetValue(2), "gamma");
    EXPECT_EQ(loadedLabels->GetIndex(), 1);

    auto* loadedFloats = NiDynamicCast<NiFloatsExtraData>(loaded[1].Get());
    ASSERT_TRUE(loadedFloats);
    ASSERT_EQ(loadedFloats->GetSize(), 3u);
    EXPECT_EQ(loadedFloats->GetValue(1), -2.0f);

    auto* loadedColour = NiDynamicCast<NiColorExtraData>(loaded[2].Get());
    ASSERT_TRUE(loadedColour);
    EXPECT_EQ(loadedColour->GetValue(), NiColorA(0.5f, 0.25f, 0.125f, 0.0f));
}

TEST_F(ExtraDataTest, EmptyFloatsSaveOneZeroCountAndLoadWithoutArray) {
    // The null source wins over the count of 4, so the object reports no elements instead of
    // promising four that do not exist.
    NiFloatsExtraDataPtr empty = new NiFloatsExtraData(4, nullptr);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_EQ(empty->GetArray(), nullptr);

    NiStream saver;
    saver.InsertObject(empty);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    // Header (39 + 4 + 1 + 4 + 4), one class name (2 + 4 + 17), one class index (2), no
    // groups (4), the body, one top object (4 + 4).
    const unsigned int bodyStart = 52 + 23 + 2 + 4;
    // With bodyStart at 81 the file is 97 bytes: 8 for the body and 8 for the top-object section.
    // Asserting the size first also keeps the 16-byte comparison below inside the block.
    ASSERT_EQ(size, bodyStart + 8 + 8);
    // The last two words are the top-object section, which holds a count of one followed by object
    // index 0.
    const std::uint32_t expectedTail[] = {0 /* no name */, 0 /* count */, 1, 0};
    EXPECT_EQ(std::memcmp(block.get() + bodyStart, expectedTail, sizeof(expectedTail)), 0);

    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size));
    auto* loaded = NiDynamicCast<NiFloatsExtraData>(loader.GetObjectAt(0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSize(), 0u);
    EXPECT_EQ(loaded->GetArray(), nullptr);
    EXPECT_TRUE(loaded->EqualsObject(empty));
}

// --- equality ---------------------------------------------------------------------------

TEST_F(ExtraDataTest, KindsCompareValuesNotNames) {
    // Two objects with the value 5 are equal under different names, and changing one to 6 is
    // enough to part them. Comparing with null must return false and not fail.
    NiIntegerExtraDataPtr a = new NiIntegerExtraData(5);
    NiIntegerExtraDataPtr b = new NiIntegerExtraData(5);
    a->SetName("first");
    b->SetName("second");
    EXPECT_TRUE(a->EqualsObject(b));
    b->SetValue(6);
    EXPECT_FALSE(a->EqualsObject(b));
    EXPECT_FALSE(a->EqualsObject(nullptr));

    // Another kind with the same bits is another class.
    NiFloatExtraDataPtr f = new NiFloatExtraData(0.0f);
    NiIntegerExtraDataPtr zero = new NiIntegerExtraData(0);
    EXPECT_FALSE(zero->EqualsObject(f));
}

TEST_F(ExtraDataTest, TheBaseComparesNames) {
    // The base kind has no value, so its name decides equality, unlike the integer kind in the
    // test before. Two absent names count as equal.
    NiExtraDataPtr a = new NiExtraData;
    NiExtraDataPtr b = new NiExtraData;
    EXPECT_TRUE(a->EqualsObject(b)); // both unnamed
    a->SetName("left");
    EXPECT_FALSE(a->EqualsObject(b)); // present against absent
    b->SetName("right");
    EXPECT_FALSE(a->EqualsObject(b));
    b->SetName("left");
    EXPECT_TRUE(a->EqualsObject(b));
}

TEST_F(ExtraDataTest, StringAndArrayEqualityLooksAtEveryElement) {
    // Three arrays share their first string and differ only in the second, so a comparison that
    // stops after element 0, or treats null as an empty string, is caught here.
    const char* const withNull[] = {"a", nullptr};
    const char* const withEmpty[] = {"a", ""};
    const char* const other[] = {"a", "b"};
    NiStringsExtraDataPtr nulls = new NiStringsExtraData(2, withNull);
    // Wrapping the temporary in a smart pointer keeps it alive for the call and releases it at the
    // end of the statement.
    EXPECT_TRUE(nulls->EqualsObject(NiStringsExtraDataPtr(new NiStringsExtraData(2, withNull))));
    EXPECT_FALSE(nulls->EqualsObject(NiStringsExtraDataPtr(new NiStringsExtraData(2, withEmpty))));
    EXPECT_FALSE(nulls->EqualsObject(NiStringsExtraDataPtr(new NiStringsExtraData(2, other))));
    EXPECT_FALSE(nulls->EqualsObject(NiStringsExtraDataPtr(new NiStringsExtraData(1, withNull))));

    // A null value passed in is the same state as a default object, which also has no string.
    NiStringExtraDataPtr none = new NiStringExtraData(nullptr);
    EXPECT_TRUE(none->EqualsObject(NiStringExtraDataPtr(new NiStringExtraData)));
    EXPECT_FALSE(none->EqualsObject(NiStringExtraDataPtr(new NiStringExtraData("x"))));

    // The strings are identical here, so only the index, 0 against 1, can make the objects
    // unequal.
    NiSwitchStringExtraDataPtr labels = new NiSwitchStringExtraData(2, other, 0);
    EXPECT_FALSE(
        labels->EqualsObject(NiSwitchStringExtraDataPtr(new NiSwitchStringExtraData(2, other, 1))));

    // Only the fourth component differs, here and in the vector below, so a comparison of just
    // three components would wrongly report equality.
    NiColorExtraDataPtr colour = new NiColorExtraData(NiColorA(1, 1, 1, 1));
    EXPECT_FALSE(
        colour->EqualsObject(NiColorExtraDataPtr(new NiColorExtraData(NiColorA(1, 1, 1, 0.5f)))));
    NiVectorExtraDataPtr vector = new NiVectorExtraData(1, 2, 3, 4);
    EXPECT_FALSE(vector->EqualsObject(NiVectorExtraDataPtr(new NiVectorExtraData(1, 2, 3, 0))));

    // These are the first two values of kFloats. A loop over the shorter array would find no
    // difference, so the counts 3 and 2 must be compared as well.
    const float fewer[] = {1.5f, -2.0f};
    NiFloatsExtraDataPtr floats = new NiFloatsExtraData(3, kFloats);
    EXPECT_FALSE(floats->EqualsObject(NiFloatsExtraDataPtr(new NiFloatsExtraData(2, fewer))));
    EXPECT_FALSE(floats->EqualsObject(NiFloatsExtraDataPtr(new NiFloatsExtraData)));
}

// --- accessors ------------------------------------------------------------------------

TEST_F(ExtraDataTest, DefaultsAreThoseOfAFreshObject) {
    // The default alpha of 1 and the default W of 0 are also the values that older files, which
    // store only three floats, are expected to end up with.
    EXPECT_EQ(NiColorExtraData().GetValue(), NiColorA(0, 0, 0, 1));
    NiVectorExtraData vector;
    EXPECT_EQ(vector.GetW(), 0.0f);
    // An index of -1 means that no string is selected, which is the only possible state for an
    // object without strings.
    EXPECT_EQ(NiSwitchStringExtraData().GetIndex(), -1);
    EXPECT_EQ(NiStringExtraData().GetValue(), nullptr);
    EXPECT_EQ(NiBinaryExtraData().GetValue(), nullptr);
}

TEST_F(ExtraDataTest, IndexedAccessStaysInsideTheArray) {
    NiFloatsExtraDataPtr floats = new NiFloatsExtraData(3, kFloats);
    EXPECT_TRUE(floats->SetValue(2, 9.0f));
    EXPECT_EQ(floats->GetValue(2), 9.0f);
    // Index 3 is the first one past an array of three. A write there reports false, a read gives
    // zero, and the array does not grow, as the size check below confirms.
    EXPECT_FALSE(floats->SetValue(3, 1.0f));
    EXPECT_EQ(floats->GetValue(3), 0.0f);
    // The largest unsigned index would wrap round to 0 if a bounds check added one to it, so it
    // tests that the index itself is compared.
    EXPECT_EQ(floats->GetValue(0xFFFFFFFFu), 0.0f);
    EXPECT_EQ(floats->GetSize(), 3u);

    // A default object has no array, so even index 0 is out of range.
    NiIntegersExtraDataPtr integers = new NiIntegersExtraData;
    EXPECT_FALSE(integers->SetValue(0, 1));
    EXPECT_EQ(integers->GetValue(0), 0);

    NiStringsExtraDataPtr strings = new NiStringsExtraData(3, kStrings);
    // Replaces a null element, so the setter has to cope with a slot that held no string before.
    EXPECT_TRUE(strings->SetValue(1, "beta"));
    EXPECT_STREQ(strings->GetValue(1), "beta");
    EXPECT_FALSE(strings->SetValue(3, "delta"));
    EXPECT_EQ(strings->GetValue(3), nullptr);
}

// --- cloning --------------------------------------------------------------------------

TEST_F(ExtraDataTest, ClonesAreDeepCopies) {
    NiStringsExtraDataPtr strings = new NiStringsExtraData(3, kStrings);
    NiFloatsExtraDataPtr floats = new NiFloatsExtraData(3, kFloats);
    NiStringExtraDataPtr text = new NiStringExtraData("before");
    strings->SetName("names");
    // The clones are made before the sources change below. The order matters, because a clone that
    // shared a buffer with its source would then show the new values.
    NiObjectPtr stringsClone = strings->Clone();
    NiObjectPtr floatsClone = floats->Clone();
    NiObjectPtr textClone = text->Clone();
    ASSERT_TRUE(stringsClone && floatsClone && textClone);
    EXPECT_NE(stringsClone.Get(), static_cast<NiObject*>(strings));
    EXPECT_TRUE(stringsClone->EqualsObject(strings));
    EXPECT_STREQ(static_cast<NiExtraData*>(stringsClone.Get())->GetName(), "names");

    strings->SetValue(0, "changed");
    strings->SetName("renamed");
    floats->SetValue(0, 100.0f);
    text->SetValue("after");
    auto* clonedStrings = static_cast<NiStringsExtraData*>(stringsClone.Get());
    EXPECT_STREQ(clonedStrings->GetValue(0), "alpha");
    // The null element must come through as null, not as an empty string.
    EXPECT_EQ(clonedStrings->GetValue(1), nullptr);
    EXPECT_STREQ(clonedStrings->GetName(), "names");
    EXPECT_EQ(static_cast<NiFloatsExtraData*>(floatsClone.Get())->GetValue(0), 1.5f);
    EXPECT_STREQ(static_cast<NiStringExtraData*>(textClone.Get())->GetValue(), "before");
}

TEST_F(ExtraDataTest, EveryKindClonesToAnEqualObjectOfItsClass) {
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.m_pcClassName);
        NiExtraDataPtr source = kind.m_kMake();
        source->SetName("source");
        NiObjectPtr clone = source->Clone();
        ASSERT_TRUE(clone);
        EXPECT_NE(clone.Get(), static_cast<NiObject*>(source));
        // A clone built as a base class would lose its value, and the exact class name reveals
        // that directly.
        EXPECT_STREQ(clone->GetTypeObject()->GetName(), kind.m_pcClassName);
        EXPECT_TRUE(source->EqualsObject(clone));
        EXPECT_STREQ(static_cast<NiExtraData*>(clone.Get())->GetName(), "source");
    }
}

// A file can hold a name whose first byte is zero: it loads as a present, empty name,
// which a clone keeps (and equals) and which saves as the same bytes again.
TEST_F(ExtraDataTest, APresentEmptyNameSurvivesClonesAndSaves) {
    for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.m_pcClassName);
        NiExtraDataPtr source = kind.m_kMake();
        // The name doubles as a search mark, so it must not occur in the class names or in the
        // values from the factories.
        source->SetName("Zname");
        NiStream saver;
        saver.InsertObject(source);
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        ASSERT_TRUE(saver.SaveToMemory(block, size));
        constexpr std::string_view kMark = "Zname";
        unsigned char* name = std::search(block.get(), block.get() + size, kMark.begin(), kMark.end());
        // std::search returns the end of the range when nothing matches, and writing there would
        // go outside the block. Overwriting a single byte leaves the size and the positions of
        // later data unchanged.
        ASSERT_NE(name, block.get() + size);
        *name = '\0';
        NiStream loader;
        ASSERT_TRUE(loader.LoadFromMemory(block.get(), size)) << loader.GetLastErrorMessage();
        auto* loaded = NiDynamicCast<NiExtraData>(loader.GetObjectAt(0));
        ASSERT_TRUE(loaded);
        // STREQ treats null and an empty string as different, so this proves that the name is
        // present and not merely blank.
        ASSERT_STREQ(loaded->GetName(), "");

        NiObjectPtr clone = loaded->Clone();
        ASSERT_TRUE(clone);
        EXPECT_STREQ(static_cast<NiExtraData*>(clone.Get())->GetName(), "");
        EXPECT_TRUE(clone->EqualsObject(loaded) && loaded->EqualsObject(clone));

        // Returns a copy of the bytes because the block belongs to a local pointer that ends with
        // the lambda.
        const auto save = [](NiObject* object) {
            NiStream stream;
            stream.InsertObject(object);
            std::unique_ptr<unsigned char[]> bytes;
            unsigned int length = 0;
            EXPECT_TRUE(stream.SaveToMemory(bytes, length));
            return std::vector<unsigned char>(bytes.get(), bytes.get() + length);
        };
        // Compares whole files, so a clone that seems equal but would be written differently still
        // fails.
        EXPECT_EQ(save(clone), save(loaded));
    }
}

TEST_F(ExtraDataTest, SwitchStringCloneKeepsOnlyAnIndexThatSelectsAString) {
    const char* const labels[] = {"off", "on", "broken"};
    // Each case gives a string count, the source index and the index expected in the clone. With
    // three strings, index 2 is kept, while 3 and -7 both turn into -1. With no strings, even 0
    // turns into -1.
    struct Case {
        std::uint32_t m_uiCount;
        std::int32_t m_iIndex;
        std::int32_t m_iExpected;
    };
    const Case cases[] = {
        {3, 0, 0}, {3, 2, 2}, {3, 3, -1}, {3, 5, -1}, {3, -1, -1}, {3, -7, -1}, {0, 0, -1},
    };
    for (const Case& c : cases) {
        NiSwitchStringExtraDataPtr source =
            new NiSwitchStringExtraData(c.m_uiCount, labels, c.m_iIndex);
        // The constructor stores the index unchecked; only cloning corrects it. Since the index
        // takes part in equality, the clone test over the factory table needs its index 2 of 3 to
        // be in range.
        EXPECT_EQ(source->GetIndex(), c.m_iIndex);
        NiObjectPtr clone = source->Clone();
        auto* copied = static_cast<NiSwitchStringExtraData*>(clone.Get());
        EXPECT_EQ(copied->GetIndex(), c.m_iExpected) << c.m_uiCount << " " << c.m_iIndex;
        EXPECT_EQ(copied->GetSize(), c.m_uiCount);
    }
}

// --- debug strings --------------------------------------------------------------------

TEST_F(ExtraDataTest, DebugStringsFollowTheBaseLines) {
    // Lines run from base class to derived class, each group under its own heading. The text is
    // compared exactly, so a change of wording or format in a class must be made here too.
    NiIntegerExtraDataPtr integer = new NiIntegerExtraData(-7);
    integer->SetName("tag");
    EXPECT_EQ(DebugTail(*integer),
              (std::vector<std::string>{"--- NiExtraData ---", "m_pcName = tag",
                                        "--- NiIntegerExtraData ---", "m_iValue = -7"}));

    NiColorExtraDataPtr colour = new NiColorExtraData(NiColorA(0.1f, 0.25f, 1.0f, 0.5f));
    EXPECT_EQ(DebugTail(*colour),
              (std::vector<std::string>{"--- NiExtraData ---", "m_pcName = NULL",
                                        "--- NiColorExtraData ---",
                                        "Color =  = (0.100,0.250,1.000,0.500)"}));

    // The constructor call leaves out the fourth component, which then prints as zero.
    NiVectorExtraDataPtr vector = new NiVectorExtraData(1.0f, -2.5f, 0.0f);
    EXPECT_EQ(DebugTail(*vector).back(), "Vector = (1.000,-2.500,0.000,0.000)");

    // The index line is printed even though the selected string is null, and a null element still
    // gets its own line.
    const char* const labels[] = {"a", nullptr};
    NiSwitchStringExtraDataPtr switches = new NiSwitchStringExtraData(2, labels, 1);
    EXPECT_EQ(DebugTail(*switches),
              (std::vector<std::string>{
                  "--- NiExtraData ---", "m_pcName = NULL", "--- NiSwitchStringExtraData ---",
                  "m_uiSize = 2", "m_ppcValue[0] = a", "m_ppcValue[1] = NULL", "m_iIndex = 1"}));

    // Array elements print in short form, 1.5, whereas colour and vector components print with
    // three decimals, such as 1.000.
    const float values[] = {1.5f, -0.25f};
    NiFloatsExtraDataPtr floats = new NiFloatsExtraData(2, values);
    EXPECT_EQ(DebugTail(*floats),
              (std::vector<std::string>{"--- NiExtraData ---", "m_pcName = NULL",
                                        "--- NiFloatsExtraData ---", "m_uiSize = 2",
                                        "m_pfValue[0] = 1.5", "m_pfValue[1] = -0.25"}));

    NiBooleanExtraDataPtr flag = new NiBooleanExtraData(true);
    EXPECT_EQ(DebugTail(*flag).back(), "m_bValue = true");

    // This kind has no value to print, so it adds just its heading.
    NiVertWeightsExtraDataPtr weights = new NiVertWeightsExtraData;
    EXPECT_EQ(DebugTail(*weights),
              (std::vector<std::string>{"--- NiExtraData ---", "m_pcName = NULL",
                                        "--- NiVertWeightsExtraData ---"}));
}

} // namespace

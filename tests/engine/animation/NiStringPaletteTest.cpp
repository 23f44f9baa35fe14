// The string palette: equal strings stored once, offsets that survive growth, the buffer
// doubling, its file layout (a loaded palette is exactly as large as its strings) and
// equality over the whole buffer.

#include "engine/animation/NiStringPalette.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using StringPaletteTest = AnimationTest;

TEST_F(StringPaletteTest, EqualStringsAreStoredOnceAndOffsetsSurviveGrowth) {
    NiStringPalettePtr palette = new NiStringPalette(8);
    EXPECT_EQ(palette->AddString("Bip01"), 0u);
    EXPECT_EQ(palette->AddString("Bip01"), 0u);
    EXPECT_EQ(palette->GetUsedLength(), 6u);
    EXPECT_EQ(palette->GetAllocatedSize(), 8u);

    EXPECT_EQ(palette->AddString("Hand"), 6u); // 11 bytes needed: 8 doubles to 16
    EXPECT_EQ(palette->GetAllocatedSize(), 16u);
    EXPECT_EQ(palette->AddString(""), 11u); // the empty string is a string too
    EXPECT_EQ(palette->AddString(""), 11u);
    EXPECT_EQ(palette->AddString("NiTransformController"), 12u); // doubling is not enough
    EXPECT_EQ(palette->GetAllocatedSize(), 34u);
    EXPECT_STREQ(palette->GetString(0), "Bip01");
    EXPECT_STREQ(palette->GetString(6), "Hand");
    EXPECT_STREQ(palette->GetString(8), "nd"); // any offset inside a string
    EXPECT_EQ(palette->GetString(NiStringPalette::NO_STRING), nullptr);
    EXPECT_EQ(palette->GetString(34), nullptr);
    EXPECT_EQ(palette->AddString(nullptr), NiStringPalette::NO_STRING);

    std::uint32_t offset = 0;
    EXPECT_TRUE(palette->Find("Hand", offset));
    EXPECT_EQ(offset, 6u);
    EXPECT_FALSE(palette->Find("Han", offset)); // whole strings only
    EXPECT_EQ(offset, palette->GetUsedLength());

    NiStringPalettePtr empty = new NiStringPalette;
    EXPECT_FALSE(empty->Find("", offset));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(empty->AddString("a"), 0u); // from no buffer at all
    EXPECT_EQ(empty->GetAllocatedSize(), 2u);
}

TEST_F(StringPaletteTest, ALoadedPaletteIsExactlyItsStrings) {
    NiStringPalettePtr palette = new NiStringPalette(64);
    palette->AddString("Bip01");
    palette->AddString("Bip01 Head");
    NiObjectPtr loaded = RoundTrip(palette);
    ASSERT_TRUE(loaded);
    auto* copy = static_cast<NiStringPalette*>(loaded.Get());
    EXPECT_EQ(copy->GetAllocatedSize(), 17u);
    EXPECT_EQ(copy->GetUsedLength(), 17u);
    EXPECT_STREQ(copy->GetString(6), "Bip01 Head");
    // The same strings in buffers of other sizes are not equal.
    EXPECT_FALSE(copy->EqualsObject(palette));
    EXPECT_FALSE(palette->EqualsObject(copy));
    EXPECT_TRUE(copy->EqualsObject(RoundTrip(copy)));

    EXPECT_EQ(copy->AddString("Bip01 Head"), 6u);
    EXPECT_EQ(copy->AddString("Tail"), 17u); // the next new string doubles the buffer
    EXPECT_EQ(copy->GetAllocatedSize(), 34u);

    // A clone is the palette itself: sequences share it.
    NiObjectPtr clone = palette->Clone();
    EXPECT_EQ(clone.Get(), palette.Get());
}

TEST_F(StringPaletteTest, DamagedPalettesFailTheLoad) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    const struct {
        const char* m_pcName;
        NifBytes m_kBody;
        bool m_bLoads;
    } cases[] = {
        {"good", NifBytes().U32(4).Text("ab").U8(0).U8(0).U32(3), true},
        {"unused bytes after the strings",
         NifBytes().U32(6).Text("ab").U8(0).Text("cd").U8(0).U32(3), true},
        {"used length past the bytes", NifBytes().U32(3).Text("ab").U8(0).U32(4), false},
        {"last string unterminated", NifBytes().U32(3).Text("abc").U32(3), false},
        {"byte count past the data", NifBytes().U32(0x7FFFFFFF).Text("ab"), false},
        {"no used length", NifBytes().U32(2).Text("a").U8(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiObjectPtr loaded = LoadBody(version, "NiStringPalette", c.m_kBody.Bytes());
        EXPECT_EQ(loaded != nullptr, c.m_bLoads);
        if (loaded) {
            EXPECT_STREQ(static_cast<NiStringPalette*>(loaded.Get())->GetString(0), "ab");
        }
    }
}

} // namespace

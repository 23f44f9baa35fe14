/*
 * Tests a shader attribute description that holds one typed value at a time, with optional range
 * bounds and flags. Setting a value also sets the type, and leaving a string or array type frees
 * the memory it owned. Strings, texture names and arrays are copied into buffers that belong to
 * the description, so a pointer from a getter should not be kept past the next change of value or
 * type. An array's range is tied to the count and element size of its value.
 */
#include "engine/shaders/NiShaderAttributeDesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using DescAttr = NiShaderAttributeDesc;

// --- strings ----------------------------------------------------------------------------

TEST(ShaderAttributeDesc, StringKeepsItsBufferWhileTheTextIsShorter) {
    DescAttr attr;
    attr.SetValue_String("abc");
    const char* value = nullptr;
    ASSERT_TRUE(attr.GetValue_String(value));
    const char* buffer = value;
    EXPECT_STREQ(value, "abc");
    // The capacity counts the terminating zero: 3 characters + 1.
    EXPECT_EQ(attr.GetStringCapacity(), 4u);

    attr.SetValue_String("xy");
    ASSERT_TRUE(attr.GetValue_String(value));
    // The new text needs 3 bytes and fits in 4, so it is written into the same buffer and the
    // capacity does not shrink. A pointer read earlier thus shows the new text.
    EXPECT_EQ(value, buffer);
    EXPECT_STREQ(value, "xy");
    EXPECT_EQ(attr.GetStringCapacity(), 4u);

    attr.SetValue_String("wxyz");
    ASSERT_TRUE(attr.GetValue_String(value));
    EXPECT_STREQ(value, "wxyz");
    // 5 bytes do not fit in 4, so the buffer is replaced. The address is not compared, because an
    // allocator may hand out the same one again.
    EXPECT_EQ(attr.GetStringCapacity(), 5u);

    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        // Gives the description a buffer first, so that the next call has something to free.
        attr.SetValue_String("again");
        attr.SetValue_String(none);
        ASSERT_TRUE(attr.GetValue_String(value));
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(attr.GetStringCapacity(), 0u);
    }
}

TEST(ShaderAttributeDesc, TextureNameFollowsTheStringRule) {
    DescAttr attr;
    std::uint32_t slot = 0;
    const char* name = nullptr;
    attr.SetValue_Texture(3, "Base.dds");
    ASSERT_TRUE(attr.GetValue_Texture(slot, name));
    EXPECT_EQ(slot, 3u);
    EXPECT_STREQ(name, "Base.dds");
    // 8 characters + 1. The next name needs 7 bytes and reuses the buffer, while the slot number
    // is replaced in any case.
    EXPECT_EQ(attr.GetTextureNameCapacity(), 9u);
    const char* buffer = name;

    attr.SetValue_Texture(4, "Gl.dds");
    ASSERT_TRUE(attr.GetValue_Texture(slot, name));
    EXPECT_EQ(slot, 4u);
    EXPECT_EQ(name, buffer);
    EXPECT_STREQ(name, "Gl.dds");
    EXPECT_EQ(attr.GetTextureNameCapacity(), 9u);

    attr.SetValue_Texture(5, nullptr);
    ASSERT_TRUE(attr.GetValue_Texture(slot, name));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(attr.GetTextureNameCapacity(), 0u);
}

// --- type switching ---------------------------------------------------------------------

TEST(ShaderAttributeDesc, LeavingTheStringTypeFreesTheString) {
    DescAttr attr;
    attr.SetValue_String("text");
    attr.SetValue_Float(2.5f);
    EXPECT_EQ(attr.GetType(), DescAttr::ATTRIB_TYPE_FLOAT);
    EXPECT_EQ(attr.GetStringCapacity(), 0u);
    // A marker that shows whether the refused getter writes to its output.
    const char* value = "untouched";
    EXPECT_FALSE(attr.GetValue_String(value));
    EXPECT_STREQ(value, "untouched");

    // Returning to the string type brings back no text: the getter succeeds, as the type matches,
    // and gives null.
    attr.SetType(DescAttr::ATTRIB_TYPE_STRING);
    ASSERT_TRUE(attr.GetValue_String(value));
    EXPECT_EQ(value, nullptr);
}

TEST(ShaderAttributeDesc, LeavingTheArrayTypeFreesDataAndRanges) {
    const std::uint16_t data[3] = {1, 2, 3};
    DescAttr attr;
    ASSERT_TRUE(attr.SetValue_Array(data, DescAttr::ATTRIB_TYPE_UNSIGNEDINT, 3, 2));
    ASSERT_TRUE(attr.SetRange_Array(3, 2, data, data));
    attr.SetType(DescAttr::ATTRIB_TYPE_ARRAY); // no change of type: everything stays
    const void* low = nullptr;
    const void* high = nullptr;
    ASSERT_TRUE(attr.GetRange_Array(low, high));
    EXPECT_NE(low, nullptr);

    attr.SetValue_Bool(true);
    attr.SetType(DescAttr::ATTRIB_TYPE_ARRAY);
    // This pointer and the 99s are fillers, so the null and the zeros checked below must have been
    // written by the getter.
    const void* values = data;
    std::uint32_t type = 99, count = 99, size = 99;
    ASSERT_TRUE(attr.GetValue_Array(values, type, count, size));
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(attr.GetRange_Array(low, high));
    EXPECT_EQ(low, nullptr);
    EXPECT_EQ(high, nullptr);
}

TEST(ShaderAttributeDesc, ColorRGBGetsAlphaOne) {
    DescAttr attr;
    attr.SetValue_ColorRGB(NiColor(1.0f, 0.0f, 0.0f));
    NiColorA color;
    ASSERT_TRUE(attr.GetValue_Color(color));
    EXPECT_EQ(color, NiColorA(1.0f, 0.0f, 0.0f, 1.0f));

    // The range follows the same rule as the value: both bounds are stored with alpha 1.
    ASSERT_TRUE(attr.SetRange_ColorRGB(NiColor(0.1f, 0.2f, 0.3f), NiColor(0.4f, 0.5f, 0.6f)));
    NiColorA low, high;
    ASSERT_TRUE(attr.GetRange_Color(low, high));
    EXPECT_EQ(low, NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(high, NiColorA(0.4f, 0.5f, 0.6f, 1.0f));
}

TEST(ShaderAttributeDesc, FlagsAreIndependentBits) {
    DescAttr attr;
    attr.SetHidden(true);
    EXPECT_EQ(attr.GetFlags(), DescAttr::ATTRIB_FLAGS_HIDDEN);
    attr.SetRanged(true);
    EXPECT_EQ(attr.GetFlags(), DescAttr::ATTRIB_FLAGS_HIDDEN | DescAttr::ATTRIB_FLAGS_RANGED);
    attr.SetHidden(false);
    EXPECT_TRUE(attr.IsRanged());
    EXPECT_FALSE(attr.IsHidden());
    EXPECT_EQ(attr.GetFlags(), DescAttr::ATTRIB_FLAGS_RANGED);
}

// --- arrays -----------------------------------------------------------------------------

TEST(ShaderAttributeDesc, ArrayValueIsACopy) {
    float data[4] = {1, 2, 3, 4};
    DescAttr attr;
    // 2 elements of 8 bytes each, so an element is a pair of floats and the copy is 16 bytes.
    ASSERT_TRUE(attr.SetValue_Array(data, DescAttr::ATTRIB_TYPE_FLOAT, 2, 8));
    data[0] = 9;
    const void* values = nullptr;
    std::uint32_t type = 0, count = 0, size = 0;
    ASSERT_TRUE(attr.GetValue_Array(values, type, count, size));
    EXPECT_EQ(type, DescAttr::ATTRIB_TYPE_FLOAT);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(size, 8u);
    const float copied[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(values, copied, 16), 0);

    // Null data gives zeroed elements of the stated size.
    ASSERT_TRUE(attr.SetValue_Array(nullptr, DescAttr::ATTRIB_TYPE_FLOAT, 2, 8));
    ASSERT_TRUE(attr.GetValue_Array(values, type, count, size));
    const float zeros[4] = {};
    EXPECT_EQ(std::memcmp(values, zeros, 16), 0);

    // A byte count beyond 32 bits is refused and changes nothing.
    EXPECT_FALSE(attr.SetValue_Array(data, DescAttr::ATTRIB_TYPE_FLOAT, 0x10000, 0x10000));
    ASSERT_TRUE(attr.GetValue_Array(values, type, count, size));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(size, 8u);
}

TEST(ShaderAttributeDesc, ArrayRangeMustMatchTheValuesShape) {
    const std::uint32_t value[3] = {5, 6, 7};
    const std::uint32_t low[3] = {0, 1, 2};
    const std::uint32_t high[3] = {10, 11, 12};
    struct Case {
        std::uint32_t m_uiCount;
        std::uint32_t m_uiSize;
        const void* m_pLow;
        const void* m_pHigh;
        bool m_bAccepted;
        bool m_bRangeHeld;
    };
    // The value is 3 elements of 4 bytes. 6 elements of 2 bytes make 12 bytes too and are still
    // refused, as count and size must each match and not just their product. A missing bound is
    // accepted and clears both, so that a range is not left half set.
    const std::vector<Case> cases = {
        {3, 4, low, high, true, true},      {2, 4, low, high, false, true},
        {4, 4, low, high, false, true},     {3, 2, low, high, false, true},
        {6, 2, low, high, false, true},     {3, 4, low, nullptr, true, false},
        {3, 4, nullptr, high, true, false}, {3, 4, nullptr, nullptr, true, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        DescAttr attr;
        ASSERT_TRUE(attr.SetValue_Array(value, DescAttr::ATTRIB_TYPE_UNSIGNEDINT, 3, 4));
        // Stored with the bounds swapped, so that the old range can be told from the new one.
        ASSERT_TRUE(attr.SetRange_Array(3, 4, high, low)); // a range to replace or keep
        EXPECT_EQ(attr.SetRange_Array(c.m_uiCount, c.m_uiSize, c.m_pLow, c.m_pHigh), c.m_bAccepted)
            << "case " << i;
        const void* gotLow = nullptr;
        const void* gotHigh = nullptr;
        ASSERT_TRUE(attr.GetRange_Array(gotLow, gotHigh));
        if (!c.m_bRangeHeld) {
            EXPECT_EQ(gotLow, nullptr) << "case " << i;
            EXPECT_EQ(gotHigh, nullptr) << "case " << i;
            continue;
        }
        ASSERT_TRUE(gotLow && gotHigh) << "case " << i;
        // Refused: the earlier (swapped) range stays; accepted: copies of the new one.
        const void* wantLow = c.m_bAccepted ? low : high;
        const void* wantHigh = c.m_bAccepted ? high : low;
        // An address different from the caller's array shows that the bounds are copies.
        EXPECT_NE(gotLow, wantLow);
        EXPECT_EQ(std::memcmp(gotLow, wantLow, 12), 0) << "case " << i;
        EXPECT_EQ(std::memcmp(gotHigh, wantHigh, 12), 0) << "case " << i;
    }
}

TEST(ShaderAttributeDesc, ArrayRangeIsDroppedWhenTheValueChangesShape) {
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DescAttr attr;
    ASSERT_TRUE(attr.SetValue_Array(bytes, DescAttr::ATTRIB_TYPE_UNSIGNEDINT, 2, 2));
    ASSERT_TRUE(attr.SetRange_Array(2, 2, bytes, bytes));
    const void* low = nullptr;
    const void* high = nullptr;

    // Same shape: the range still fits and stays.
    ASSERT_TRUE(attr.SetValue_Array(bytes + 4, DescAttr::ATTRIB_TYPE_UNSIGNEDINT, 2, 2));
    ASSERT_TRUE(attr.GetRange_Array(low, high));
    EXPECT_NE(low, nullptr);

    // A longer value would make readers run past the old range's end.
    ASSERT_TRUE(attr.SetValue_Array(bytes, DescAttr::ATTRIB_TYPE_UNSIGNEDINT, 4, 2));
    ASSERT_TRUE(attr.GetRange_Array(low, high));
    EXPECT_EQ(low, nullptr);
    EXPECT_EQ(high, nullptr);
}

} // namespace

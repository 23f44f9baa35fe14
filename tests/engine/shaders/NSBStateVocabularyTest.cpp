// The state names of text shaders and their conversion to Direct3D 9 values.

#include "engine/shaders/NSBStateVocabulary.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A name resolves to an index, to DEPRECATED or to INVALID, so a caller must test for both markers
// before using the result as an index. Null and the empty string are answered like unknown names.
TEST(NSBStateVocabularyTest, RenderStateNamesIgnoreCaseAndMarkDeprecatedAndUnknownOnes) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiIndex;
    };
    const Case cases[] = {
        {"zfunc", 9},
        {"ZFUNC", 9},
        {"DIFFUSEMATERIALSOURCE", 46},
        {"TESSELLATIONMODE", 108},
        {"ZBIAS", NSBStateVocabulary::DEPRECATED},
        {"psinputtexture", NSBStateVocabulary::DEPRECATED},
        {"NOSUCHSTATE", NSBStateVocabulary::INVALID},
        {"", NSBStateVocabulary::INVALID},
        {nullptr, NSBStateVocabulary::INVALID},
    };
    // The message swaps null for "(null)", because streaming a null char pointer is undefined
    // behaviour.
    for (const Case& c : cases) {
        EXPECT_EQ(NSBStateVocabulary::GetRenderStateIndex(c.m_pcName), c.m_uiIndex)
            << (c.m_pcName ? c.m_pcName : "(null)");
    }
    // The way back gives the upper-case spelling whatever case was looked up. RENDER_STATE_COUNT
    // is one past the last index, the first value that must give null.
    EXPECT_STREQ(NSBStateVocabulary::GetRenderStateName(9), "ZFUNC");
    EXPECT_EQ(NSBStateVocabulary::GetRenderStateName(NSBStateVocabulary::RENDER_STATE_COUNT),
              nullptr);
}

// Each row goes through two steps, name to engine value and engine value to Direct3D value, and
// the two numberings differ: LESSEQUAL of state 9 is 3 in the engine and 4 in Direct3D. Value
// names belong to a state, so a name that one state takes can be refused by another.
TEST(NSBStateVocabularyTest, ValueNamesGiveEngineValuesThatConvertToDirect3D) {
    struct Case {
        std::uint32_t m_uiState;
        const char* m_pcValue;
        bool m_bKnown;
        std::uint32_t m_uiEngine;
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    };
    const Case cases[] = {
        {31, "UV", true, 4, true, 3},         // WRAP0: the U and V bits
        {50, "TWEENING", true, 4, true, 255}, // VERTEXBLEND
        {50, "2WEIGHTS2MATRICES", true, NSBStateVocabulary::DEPRECATED, false, 0},
        {100, "ONE", true, 1, true, 2}, // SRCBLENDALPHA
        {102, "MAX", true, 4, true, 5}, // BLENDOPALPHA
        {9, "LESSEQUAL", true, 3, true, 4},
        {69, "CUBIC", false, 0, false, 0},    // NORMALDEGREE knows linear and quadratic
        {68, "QUADRATIC", false, 0, false, 0}, // POSITIONDEGREE knows no quadratic
        {9, "NOSUCHVALUE", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The assertions below don't print the value name, so the trace tells which row failed.
        SCOPED_TRACE(c.m_pcValue);
        std::uint32_t engine = 0;
        ASSERT_EQ(NSBStateVocabulary::GetRenderStateValue(c.m_uiState, c.m_pcValue, engine),
                  c.m_bKnown);
        // An unknown name leaves no engine value to convert.
        if (!c.m_bKnown) {
            continue;
        }
        EXPECT_EQ(engine, c.m_uiEngine);
        std::uint32_t d3d = 0;
        // A deprecated value passes the first step and fails only here: 2WEIGHTS2MATRICES is a
        // known name whose engine value is DEPRECATED, and that has no Direct3D counterpart.
        ASSERT_EQ(NSBStateVocabulary::ToD3DRenderStateValue(c.m_uiState, engine, d3d),
                  c.m_bConverts);
        if (c.m_bConverts) {
            EXPECT_EQ(d3d, c.m_uiD3D);
        }
    }
}

// The converters report success through the return value and write the result to the last
// argument, which is compared only after a success. Coordinate indices show the repacking:
// 0x10000001 becomes 0x00010001, so the index 1 stays in the low bits while the flag moves from
// bit 28 to bit 16.
TEST(NSBStateVocabularyTest, StageArgumentsSamplerValuesAndPackingTypesConvert) {
    struct Case {
        std::uint32_t m_uiState;
        std::uint32_t m_uiValue;
        bool m_bConverts;
        std::uint32_t m_uiD3D;
    };
    // Texture-stage states: colour argument 1, the operation, the coordinate index.
    const Case stageCases[] = {
        {1, 0x40000005, true, 0x22}, // texture, alpha replicated
        {1, 0x80000001, true, 0x10}, // diffuse, complemented
        {1, 0x7FFFFFFF, false, 0},
        {0, 3, true, 4},
        {0, 26, false, 0},
        {15, 0x10000001, true, 0x00010001},
        {16, 0x102, true, 0x102},
        {16, 5, false, 0},
    };
    for (const Case& c : stageCases) {
        std::uint32_t d3d = 0;
        ASSERT_EQ(NSBStateVocabulary::ToD3DTextureStageValue(c.m_uiState, c.m_uiValue, d3d),
                  c.m_bConverts)
            << c.m_uiState << " " << c.m_uiValue;
        if (c.m_bConverts) {
            EXPECT_EQ(d3d, c.m_uiD3D) << c.m_uiState;
        }
    }
    // Small enumerated values are renumbered, as 4 to 6 for state 4, while state 3 takes a full
    // 32-bit value and passes it unchanged. The refused rows are a value that state 5 lacks and a
    // state, 13, that doesn't convert.
    const Case samplerCases[] = {
        {0, 2, true, 3}, {4, 4, true, 6}, {5, 6, false, 0}, {3, 0xFF00FF00, true, 0xFF00FF00},
        {13, 1, false, 0},
    };
    for (const Case& c : samplerCases) {
        std::uint32_t d3d = 0;
        ASSERT_EQ(NSBStateVocabulary::ToD3DSamplerValue(c.m_uiState, c.m_uiValue, d3d),
                  c.m_bConverts)
            << c.m_uiState;
        if (c.m_bConverts) {
            EXPECT_EQ(d3d, c.m_uiD3D) << c.m_uiState;
        }
    }
    EXPECT_EQ(NSBStateVocabulary::ToD3DDeclType(8), -1); // Short3 has no Direct3D type
}

} // namespace

// The translation of action semantic codes into the control numbers of their devices.

#include "engine/devices/NiAction.h"

#include <gtest/gtest.h>

namespace {

struct SemanticCase {
    std::uint32_t m_uiSemantic;
    std::int32_t m_iControl;
};

TEST(ActionSemanticTest, GamePadCodes) {
    const SemanticCase cases[] = {
        {0x10000001u, 0x00010001}, {0x10000002u, 0x00010002}, {0x10000003u, 0x00020001},
        {0x10000004u, 0x00020002}, {0x10000100u, 0},          {0x10000107u, 7},
        {0x1000010Fu, 15},         {0x10000000u, -1},         {0x10000005u, -1},
        {0x100000FFu, -1},         {0x10000110u, -1},         {0x11000001u, -1},
    };
    for (const SemanticCase& c : cases) {
        EXPECT_EQ(MapGamePadSemantic(c.m_uiSemantic), c.m_iControl) << std::hex << c.m_uiSemantic;
        EXPECT_EQ(MapSemanticToControl(c.m_uiSemantic), c.m_iControl) << std::hex << c.m_uiSemantic;
    }
}

TEST(ActionSemanticTest, MouseCodes) {
    const SemanticCase cases[] = {
        {0x40000001u, 0},  {0x40001000u, 0},  {0x40000002u, 1},  {0x40001001u, 1},
        {0x40000003u, 2},  {0x40001002u, 2},  {0x40001003u, 3},  {0x40001007u, 7},
        {0x40000000u, -1}, {0x40000004u, -1}, {0x40000FFFu, -1}, {0x40001008u, -1},
    };
    for (const SemanticCase& c : cases) {
        EXPECT_EQ(MapMouseSemantic(c.m_uiSemantic), c.m_iControl) << std::hex << c.m_uiSemantic;
        EXPECT_EQ(MapSemanticToControl(c.m_uiSemantic), c.m_iControl) << std::hex << c.m_uiSemantic;
    }
}

TEST(ActionSemanticTest, KeyboardCodesAndTheOrderOfTheDeviceBits) {
    const SemanticCase cases[] = {
        {0x20000005u, 5},
        {0x20000000u, 0},
        {0x200000FFu, 0xFF},
        // Bit 16 beside the keyboard bit names no key.
        {0x20010005u, -1},
        {0x20010000u, -1},
        // Other high bits stay in the key number.
        {0x21000005u, 0x01000005},
        // The game-pad bit wins over the mouse and keyboard bits, the mouse bit over the
        // keyboard bit; the device tables take whole codes, so a second device bit makes a
        // code no table knows.
        {0x50000001u, -1},
        {0x50000100u, -1},
        {0x30000005u, -1},
        {0x60000002u, -1},
        {0x60000005u, -1},
        // No device bit.
        {0x00000005u, -1},
        {0x80000001u, -1},
        {0x00000000u, -1},
    };
    for (const SemanticCase& c : cases) {
        EXPECT_EQ(MapSemanticToControl(c.m_uiSemantic), c.m_iControl) << std::hex << c.m_uiSemantic;
    }
}

} // namespace

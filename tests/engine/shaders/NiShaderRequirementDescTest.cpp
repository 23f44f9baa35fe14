/*
 * Checks the record of what a shader needs: version ranges, platform flags, plain settings and two
 * texts. The pixel, vertex and user ranges follow the same rules, so one table of accessors runs
 * the same cases on each, and a separate test shows that they do not affect one another. The
 * platform flags are tested as a running sequence on a single object, where each step builds on
 * the one before.
 */
#include "engine/shaders/NiShaderRequirementDesc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The add, minimum and maximum functions of one range. std::function takes the object as its first
// argument, so member function pointers can be stored directly and called like plain functions.
struct RangeAccess {
    const char* m_pcName;
    std::function<void(NiShaderRequirementDesc&, std::uint32_t)> m_kAdd;
    std::function<std::uint32_t(const NiShaderRequirementDesc&)> m_kMin;
    std::function<std::uint32_t(const NiShaderRequirementDesc&)> m_kMax;
};

const std::vector<RangeAccess>& Ranges() {
    static const std::vector<RangeAccess> ranges = {
        {"pixel", &NiShaderRequirementDesc::AddPixelShaderVersion,
         &NiShaderRequirementDesc::GetMinPixelShaderVersion,
         &NiShaderRequirementDesc::GetMaxPixelShaderVersion},
        {"vertex", &NiShaderRequirementDesc::AddVertexShaderVersion,
         &NiShaderRequirementDesc::GetMinVertexShaderVersion,
         &NiShaderRequirementDesc::GetMaxVertexShaderVersion},
        {"user", &NiShaderRequirementDesc::AddUserVersion,
         &NiShaderRequirementDesc::GetMinUserVersion, &NiShaderRequirementDesc::GetMaxUserVersion},
    };
    return ranges;
}

// Versions added in order to a fresh desc, and the bounds expected afterwards.
struct WidenCase {
    std::vector<std::uint32_t> m_kAdded;
    std::uint32_t m_uiMin;
    std::uint32_t m_uiMax;
};

TEST(ShaderRequirementDesc, RangesWidenWithEveryAddedVersion) {
    // An empty range has its minimum at 0xFFFFFFFF and its maximum at 0, so the first version
    // added becomes both bounds. In the third case 0xFFFF0200 sets both, then 0xFFFF0101 is
    // smaller and lowers only the minimum.
    const std::vector<WidenCase> cases = {
        {{}, 0xFFFFFFFFu, 0},
        {{0xFFFF0200}, 0xFFFF0200, 0xFFFF0200},
        {{0xFFFF0200, 0xFFFF0101}, 0xFFFF0101, 0xFFFF0200},
        {{0xFFFF0101, 0xFFFF0300, 0xFFFF0200}, 0xFFFF0101, 0xFFFF0300},
        // The comparisons are unsigned: 0 lowers any minimum, 0xFFFFFFFF raises any maximum.
        {{0xFFFF0200, 0}, 0, 0xFFFF0200},
        {{5, 0xFFFFFFFFu}, 5, 0xFFFFFFFFu},
    };
    for (const RangeAccess& range : Ranges()) {
        for (const WidenCase& widen : cases) {
            // A new desc for each case, because adding versions can only widen a range and there
            // would be no way back to the empty one.
            NiShaderRequirementDesc desc;
            for (std::uint32_t version : widen.m_kAdded) {
                range.m_kAdd(desc, version);
            }
            EXPECT_EQ(range.m_kMin(desc), widen.m_uiMin) << range.m_pcName;
            EXPECT_EQ(range.m_kMax(desc), widen.m_uiMax) << range.m_pcName;
        }
    }
}

TEST(ShaderRequirementDesc, RangesAreIndependent) {
    NiShaderRequirementDesc desc;
    desc.AddPixelShaderVersion(0xFFFF0200);
    // The untouched ranges must still hold their empty bounds, minimum above maximum.
    EXPECT_EQ(desc.GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(desc.GetMaxVertexShaderVersion(), 0u);
    EXPECT_EQ(desc.GetMinUserVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(desc.GetMaxUserVersion(), 0u);
}

// DX9 is bit 0x2 and Xenon is bit 0x8; the other bits in use here, 0x11, must pass through both
// setters unchanged.
TEST(ShaderRequirementDesc, PlatformFlags) {
    struct Step {
        std::function<void(NiShaderRequirementDesc&)> m_kDo;
        // The whole flag word after this step, including what earlier steps left behind.
        std::uint32_t m_uiFlags;
        bool m_bDX9;
        bool m_bXenon;
    };
    // The flags run 0, 0x2, 0xA, then 0xA | 0x11 = 0x1B, without 0x2 it is 0x19, without 0x8 it is
    // 0x11. Clearing DX9 again changes nothing, and adding 0x2 directly gives 0x13 and counts as
    // DX9 support just as the named setter does.
    const std::vector<Step> steps = {
        {[](NiShaderRequirementDesc&) {}, 0, false, false},
        {[](NiShaderRequirementDesc& d) { d.SetDX9Supported(true); }, 0x2, true, false},
        {[](NiShaderRequirementDesc& d) { d.SetXenonSupported(true); }, 0xA, true, true},
        {[](NiShaderRequirementDesc& d) { d.AddPlatformFlags(0x11); }, 0x1B, true, true},
        {[](NiShaderRequirementDesc& d) { d.RemovePlatformFlags(0x2); }, 0x19, false, true},
        {[](NiShaderRequirementDesc& d) { d.SetXenonSupported(false); }, 0x11, false, false},
        {[](NiShaderRequirementDesc& d) { d.SetDX9Supported(false); }, 0x11, false, false},
        {[](NiShaderRequirementDesc& d) { d.AddPlatformFlags(0x2); }, 0x13, true, false},
    };
    // Shared by all steps, so their order matters and a step cannot be moved or removed without
    // recomputing the ones after it.
    NiShaderRequirementDesc desc;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].m_kDo(desc);
        EXPECT_EQ(desc.GetPlatformFlags(), steps[i].m_uiFlags) << "step " << i;
        EXPECT_EQ(desc.IsDX9Supported(), steps[i].m_bDX9) << "step " << i;
        EXPECT_EQ(desc.IsXenonSupported(), steps[i].m_bXenon) << "step " << i;
    }
}

TEST(ShaderRequirementDesc, PlainFieldsStartClearAndKeepWhatIsSet) {
    NiShaderRequirementDesc desc;
    EXPECT_EQ(desc.GetBonesPerPartition(), 0u);
    EXPECT_EQ(desc.GetBinormalTangentMethod(), 0u);
    EXPECT_FALSE(desc.GetSoftwareVertexProcessingAcceptable());
    EXPECT_FALSE(desc.GetSoftwareVertexProcessingRequired());

    desc.SetBonesPerPartition(20);
    desc.SetBinormalTangentMethod(2);
    desc.SetSoftwareVertexProcessingAcceptable(true);
    EXPECT_EQ(desc.GetBonesPerPartition(), 20u);
    EXPECT_EQ(desc.GetBinormalTangentMethod(), 2u);
    EXPECT_TRUE(desc.GetSoftwareVertexProcessingAcceptable());
    // Acceptable does not imply required. The lines below check the opposite pair, so the two
    // settings are stored separately.
    EXPECT_FALSE(desc.GetSoftwareVertexProcessingRequired());
    desc.SetSoftwareVertexProcessingRequired(true);
    desc.SetSoftwareVertexProcessingAcceptable(false);
    EXPECT_FALSE(desc.GetSoftwareVertexProcessingAcceptable());
    EXPECT_TRUE(desc.GetSoftwareVertexProcessingRequired());
}

TEST(ShaderRequirementDesc, NameAndDescriptionAreCopiesAndEmptyMeansNone) {
    NiShaderRequirementDesc desc;
    EXPECT_EQ(desc.GetName(), nullptr);
    EXPECT_EQ(desc.GetDescription(), nullptr);
    char name[] = "Skinned";
    desc.SetName(name);
    desc.SetDescription("Two bones");
    // Changes the caller's buffer after the call; the name read back must still be the old one,
    // which proves it was copied.
    name[0] = 'X';
    EXPECT_STREQ(desc.GetName(), "Skinned");
    EXPECT_STREQ(desc.GetDescription(), "Two bones");
    // An empty text clears the name just as null clears the description, and both then read as
    // null and not as an empty string.
    desc.SetName("");
    desc.SetDescription(nullptr);
    EXPECT_EQ(desc.GetName(), nullptr);
    EXPECT_EQ(desc.GetDescription(), nullptr);
}

} // namespace

// A binary shader's packing definition turned into the renderer's declaration: entries
// without a usage take the usage of their input (positions, normals, colours, texture
// sets with their index, tangents, binormals, blend weights and indices); entries with
// one keep it; the data type becomes the declaration's type.

#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/shaders/NSBPackingDef.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <memory>

namespace {

class NSBPackingDefTest : public NullRendererTest {};

TEST_F(NSBPackingDefTest, InputsWithoutAUsageTakeTheUsageOfTheirInput) {
    ASSERT_NE(CreateWindowed(), nullptr);
    using D = NiD3DShaderDeclaration;
    constexpr std::uint32_t kFromInput = NSBStateVocabulary::USAGE_FROM_INPUT;
    const struct {
        std::uint32_t m_uiInput;
        std::uint32_t m_uiDataType; // the packing's data type (FLOAT1 = 0 ...)
        std::uint32_t m_uiUsage;
        std::uint32_t m_uiUsageIndex;
        std::uint32_t m_uiExpectedUsage;
        std::uint32_t m_uiExpectedIndex;
        std::uint32_t m_uiExpectedType;
    } kCases[] = {
        {D::IP_POSITION, 2, kFromInput, 0, D3DDECLUSAGE_POSITION, 0, D::SPTYPE_FLOAT3},
        {D::IP_NORMAL, 2, kFromInput, 0, D3DDECLUSAGE_NORMAL, 0, D::SPTYPE_FLOAT3},
        {D::IP_COLOR, 4, kFromInput, 0, D3DDECLUSAGE_COLOR, 0, D::SPTYPE_UBYTECOLOR},
        {D::IP_TEXCOORD0, 1, kFromInput, 0, D3DDECLUSAGE_TEXCOORD, 0, D::SPTYPE_FLOAT2},
        {D::IP_TEXCOORD3, 1, kFromInput, 0, D3DDECLUSAGE_TEXCOORD, 3, D::SPTYPE_FLOAT2},
        {D::IP_TANGENT, 2, kFromInput, 0, D3DDECLUSAGE_TANGENT, 0, D::SPTYPE_FLOAT3},
        {D::IP_BINORMAL, 2, kFromInput, 0, D3DDECLUSAGE_BINORMAL, 0, D::SPTYPE_FLOAT3},
        {D::IP_BLENDWEIGHTS, 2, kFromInput, 0, D3DDECLUSAGE_BLENDWEIGHT, 0, D::SPTYPE_FLOAT3},
        {D::IP_BLENDINDICES, 4, kFromInput, 0, D3DDECLUSAGE_BLENDINDICES, 0,
         D::SPTYPE_UBYTECOLOR},
        // A usage given in the file is kept, whatever the input.
        {D::IP_COLOR, 3, D3DDECLUSAGE_TEXCOORD, 6, D3DDECLUSAGE_TEXCOORD, 6, D::SPTYPE_FLOAT4},
    };
    for (const auto& c : kCases) {
        NSBPackingDef packing("Case");
        ASSERT_TRUE(packing.AddPackingEntry(0, 0, c.m_uiInput, c.m_uiDataType, 0, c.m_uiUsage,
                                            c.m_uiUsageIndex));
        NiPointer<NiD3DShaderDeclaration> declaration = packing.GetShaderDeclaration(m_spRenderer);
        ASSERT_NE(declaration, nullptr);
        const NiD3DShaderDeclaration::ShaderRegisterEntry* entry = declaration->GetEntry(0, 0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_eInput, c.m_uiInput);
        EXPECT_EQ(entry->m_eUsage, c.m_uiExpectedUsage) << "input " << c.m_uiInput;
        EXPECT_EQ(entry->m_uiUsageIndex, c.m_uiExpectedIndex) << "input " << c.m_uiInput;
        EXPECT_EQ(entry->m_eType, c.m_uiExpectedType) << "input " << c.m_uiInput;
    }
}

} // namespace

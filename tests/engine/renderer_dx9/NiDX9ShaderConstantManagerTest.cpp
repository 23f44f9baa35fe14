// The shader constant manager over the null device: shadow registers, the written range
// per kind, one upload per kind, and the capacities each shader version gives.

#include "StateManagerFixture.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"

#include <vector>

namespace {

class ShaderConstantTest : public StateManagerTest {
protected:
    // The manager is reached through the render state, so the tests that use this call Start
    // first.
    NiD3DShaderConstantManager* Constants() { return m_pkState->GetShaderConstantManager(); }
    // The values rise by one per component, which makes each one recognisable by its place:
    // Registers(2, 1.0f) gives 1 to 8, with the second register starting at 5.
    static std::vector<float> Registers(std::uint32_t count, float first) {
        std::vector<float> values(count * 4);
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = first + static_cast<float>(i);
        }
        return values;
    }
};

TEST_F(ShaderConstantTest, WritesMergeIntoOneUploadPerKind) {
    ASSERT_TRUE(Start());
    NiD3DShaderConstantManager* constants = Constants();
    const std::vector<float> two = Registers(2, 1.0f);
    const std::vector<float> one = Registers(1, 100.0f);
    ASSERT_TRUE(constants->SetVertexShaderConstantF(3, two.data(), 2));
    ASSERT_TRUE(constants->SetVertexShaderConstantF(10, one.data(), 1));
    // The range is half open and grows to cover both writes: 3 to 5 and 10 to 11 merge into 3 to
    // 11. The end is one past the last register written, so the upload is 11 - 3 = 8 registers
    // long.
    EXPECT_EQ(constants->GetDirtyFirst(NiD3DShaderConstantManager::VERTEX_FLOAT), 3u);
    EXPECT_EQ(constants->GetDirtyEnd(NiD3DShaderConstantManager::VERTEX_FLOAT), 11u);
    const std::int32_t flags[2] = {1, 0};
    ASSERT_TRUE(constants->SetPixelShaderConstantB(4, flags, 2));
    constants->CommitShaderConstants();
    // Registers 3 to 10: eight registers in one call, the unwritten ones as shadowed (0).
    EXPECT_EQ(m_spLog->GetLines(),
              (std::vector<std::string>{"SetVertexShaderConstantF(3, 8) -> D3D_OK",
                                        "SetPixelShaderConstantB(4, 2) -> D3D_OK"}));
    EXPECT_EQ(constants->GetDirtyFirst(NiD3DShaderConstantManager::VERTEX_FLOAT),
              constants->GetCapacity(NiD3DShaderConstantManager::VERTEX_FLOAT));

    // Nothing written since: no call.
    m_spLog->Clear();
    constants->CommitShaderConstants();
    EXPECT_TRUE(m_spLog->GetLines().empty());
}

TEST_F(ShaderConstantTest, TheShadowKeepsValuesAndOneSavedCopy) {
    ASSERT_TRUE(Start());
    NiD3DShaderConstantManager* constants = Constants();
    const std::vector<float> a = Registers(1, 1.0f);
    const std::vector<float> b = Registers(1, 50.0f);
    ASSERT_TRUE(constants->SetPixelShaderConstantF(0, a.data(), 1));
    // The last argument asks for the current value to be saved before it is overwritten, which is
    // how the first write ends up in the saved copy.
    ASSERT_TRUE(constants->SetPixelShaderConstantF(0, b.data(), 1, true));
    float current[4];
    float saved[4];
    // Sixteen bytes are one whole register of four floats.
    std::memcpy(current, constants->GetCurrent(NiD3DShaderConstantManager::PIXEL_FLOAT, 0), 16);
    std::memcpy(saved, constants->GetSaved(NiD3DShaderConstantManager::PIXEL_FLOAT, 0), 16);
    EXPECT_EQ(current[0], 50.0f);
    EXPECT_EQ(saved[0], 1.0f);
    EXPECT_EQ(saved[3], 4.0f);
    // The pixel float registers run from 0 to 223 here, so 224 is the first that does not exist
    // and gives null.
    EXPECT_EQ(constants->GetCurrent(NiD3DShaderConstantManager::PIXEL_FLOAT, 224), nullptr);
}

TEST_F(ShaderConstantTest, WritesPastTheCapacityAreRefused) {
    ASSERT_TRUE(Start());
    NiD3DShaderConstantManager* constants = Constants();
    const std::vector<float> values = Registers(2, 0.0f);
    // The end of the write decides: 255 + 2 = 257 is past the capacity of 256, while 254 + 2 = 256
    // just fits. A write that does not fit is refused whole and not cut short.
    EXPECT_FALSE(constants->SetVertexShaderConstantF(255, values.data(), 2));
    EXPECT_TRUE(constants->SetVertexShaderConstantF(254, values.data(), 2));
    // A first register so large that first + count wraps in 32 bits.
    EXPECT_FALSE(constants->SetVertexShaderConstantF(0xFFFFFFFFu, values.data(), 2));
    EXPECT_FALSE(constants->SetVertexShaderConstantF(0, nullptr, 1));
    const std::int32_t ints[4] = {1, 2, 3, 4};
    // An integer register also has four components, so the count of 1 consumes all of ints. With
    // 16 registers the last valid one is 15.
    EXPECT_TRUE(constants->SetVertexShaderConstantI(15, ints, 1));
    EXPECT_FALSE(constants->SetVertexShaderConstantI(16, ints, 1));
    // The range covers only the accepted float write, so the refused ones left no mark that a
    // later commit would upload.
    EXPECT_EQ(constants->GetDirtyFirst(NiD3DShaderConstantManager::VERTEX_FLOAT), 254u);
    EXPECT_EQ(constants->GetDirtyEnd(NiD3DShaderConstantManager::VERTEX_FLOAT), 256u);
}

struct CapacityCase {
    const char* m_pcProfile;
    std::uint32_t m_uiDeviceKind;
    // The capacities are indexed by Kind, so the values in a row must stay in the order of that
    // enumeration.
    std::uint32_t m_auiCapacity[NiD3DShaderConstantManager::KIND_COUNT];
};

class ShaderConstantCapacityTest : public StateManagerTest,
                                   public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(ShaderConstantCapacityTest, CapacitiesFollowTheShaderVersions) {
    const CapacityCase& c = GetParam();
    UseProfile(c.m_pcProfile);
    // The renderer is created directly, since each profile needs its own device kind: the
    // capacities depend on how vertices are processed as well as on the shader versions.
    m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow, 0, c.m_uiDeviceKind);
    ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    NiD3DShaderConstantManager* constants =
        m_spRenderer->GetRenderState()->GetShaderConstantManager();
    for (std::uint32_t kind = 0; kind < NiD3DShaderConstantManager::KIND_COUNT; ++kind) {
        EXPECT_EQ(constants->GetCapacity(static_cast<NiD3DShaderConstantManager::Kind>(kind)),
                  c.m_auiCapacity[kind])
            << c.m_pcProfile << " kind " << kind;
    }
}

// Vertex float, pixel float, vertex int, pixel int, vertex bool, pixel bool.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ShaderConstantCapacityTest,
    ::testing::Values(
        CapacityCase{"modern", NiDX9Renderer::DEVKIND_HAL_PURE, {256, 224, 16, 16, 16, 16}},
        CapacityCase{"old", NiDX9Renderer::DEVKIND_HAL_HWVERTEX, {96, 8, 0, 0, 0, 0}},
        // 2.0 without dynamic flow control: no boolean registers.
        CapacityCase{"mixed-VP", NiDX9Renderer::DEVKIND_HAL_MIXEDVERTEX, {256, 32, 16, 16, 0, 0}},
        // No vertex constants in hardware: 8,192 in software.
        CapacityCase{"minimal", NiDX9Renderer::DEVKIND_HAL_SWVERTEX, {8192, 0, 0, 0, 0, 0}}));

TEST_F(ShaderConstantTest, PixelShaderOneHasEightFloatRegistersOnly) {
    UseProfile("old");
    m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow, 0,
                                         NiDX9Renderer::DEVKIND_HAL_HWVERTEX);
    ASSERT_NE(m_spRenderer, nullptr);
    NiD3DShaderConstantManager* constants =
        m_spRenderer->GetRenderState()->GetShaderConstantManager();
    const std::vector<float> values = Registers(1, 0.0f);
    const std::int32_t ints[4] = {};
    // Eight registers means 0 to 7, so 8 is refused. The integer and boolean kinds have a capacity
    // of 0 on this profile, and even register 0 fails.
    EXPECT_TRUE(constants->SetPixelShaderConstantF(7, values.data(), 1));
    EXPECT_FALSE(constants->SetPixelShaderConstantF(8, values.data(), 1));
    EXPECT_FALSE(constants->SetPixelShaderConstantI(0, ints, 1));
    EXPECT_FALSE(constants->SetPixelShaderConstantB(0, ints, 1));
}

TEST_F(ShaderConstantTest, SoftwareConstantsAreDroppedUnderHardwareProcessing) {
    UseProfile("mixed-VP");
    // With no vertex constants in hardware, the manager falls back to the software register count.
    // That is what lets register 5000 be accepted below, far beyond the usual 256.
    m_kProfile.m_kCaps.MaxVertexShaderConst = 0;
    Install();
    m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow, 0,
                                         NiDX9Renderer::DEVKIND_HAL_MIXEDVERTEX);
    ASSERT_NE(m_spRenderer, nullptr);
    NiDX9RenderState* state = m_spRenderer->GetRenderState();
    NiD3DShaderConstantManager* constants = state->GetShaderConstantManager();
    ASSERT_TRUE(constants->UsesSoftwareConstants());
    const std::vector<float> values = Registers(1, 0.0f);
    ASSERT_TRUE(constants->SetVertexShaderConstantF(5000, values.data(), 1));
    m_spLog->Clear();
    constants->CommitShaderConstants();
    // The write succeeded and was shadowed, yet the commit makes no call: while the device
    // processes vertices in hardware, these registers do not exist on it. Success from the setter
    // therefore does not promise an upload.
    EXPECT_EQ(Calls("SetVertexShaderConstantF("), 0u);

    // In software vertex processing the same write is uploaded.
    state->SetSoftwareVertexProcessing(true);
    // The value is written again after the switch, so the check does not rest on the earlier
    // write, which the first commit passed over.
    ASSERT_TRUE(constants->SetVertexShaderConstantF(5000, values.data(), 1));
    constants->CommitShaderConstants();
    EXPECT_EQ(Calls("SetVertexShaderConstantF(5000, 1)"), 1u);
}

} // namespace

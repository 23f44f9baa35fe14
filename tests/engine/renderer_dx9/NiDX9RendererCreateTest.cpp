// Renderer creation: the device-kind fall-back, and every way creation fails with the
// text it leaves.
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

namespace {

using RendererCreateTest = NullRendererTest;

// Marks each step from one device kind to the next. Because it is traced between attempts, n
// attempts leave n - 1 copies, and the tests below use that to count fall-backs.
const std::string kNextLower = "NiDX9Renderer::Initialize> Could not create device of desired "
                               "type - trying next-lower device type\n";

// The behaviour word of each CreateDevice call.
std::vector<std::string> Behaviours(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        const std::size_t first = line.find(", ");
        const std::size_t second = line.find(", ", first + 2);
        const std::size_t third = line.find(", ", second + 2);
        words.push_back(line.substr(second + 2, third - second - 2));
    }
    return words;
}

TEST_F(RendererCreateTest, HardwareKindsFallBackUntilTheDeviceAccepts) {
    struct Case {
        const char* m_pcProfile;
        // Behaviour words in the order tried; the last is the one the device accepts, so the list
        // length is the number of attempts.
        std::vector<std::string> m_kBehaviours;
        const char* m_pcDescription;
    };
    // The profiles accept progressively later kinds. The description names the kind that finally
    // worked: "minimal" refuses 0x50, 0x40 and 0x80, then is created with 0x20 and reports SWVP.
    const Case cases[] = {
        {"modern", {"0x50"}, "Null Device Modern Adapter (HAL-PURE HWVP)"},
        {"old", {"0x50", "0x40"}, "Null Device Old Adapter (HAL- HWVP)"},
        {"mixed-VP", {"0x50", "0x40", "0x80"}, "Null Device Mixed-VP Adapter (HAL- MIXVP)"},
        {"minimal", {"0x50", "0x40", "0x80", "0x20"}, "Null Device Minimal Adapter (HAL- SWVP)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcProfile);
        UseProfile(c.m_pcProfile);
        ASSERT_NE(CreateWindowed(), nullptr) << NiDX9Renderer::GetLastErrorString();
        EXPECT_EQ(Behaviours(CreateDeviceLines()), c.m_kBehaviours);
        // The accepted attempt is not followed by a fall-back, hence one less than the calls:
        // "minimal" makes 4 calls and leaves 3 of these traces, "modern" makes 1 and leaves none.
        EXPECT_EQ(Traces(kNextLower).size(), c.m_kBehaviours.size() - 1);
        EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Attempting").size(), c.m_kBehaviours.size());
        EXPECT_STREQ(m_spRenderer->GetDeviceDescription(), c.m_pcDescription);
        EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");
        EXPECT_EQ(NiRenderer::GetRenderer(), m_spRenderer);

        // Drop the renderer before releasing Direct3D, then start the library again so the next
        // profile begins from a fresh state. The log and trace are emptied as well, because the
        // counts above are per profile and would otherwise add up across cases.
        m_spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D();
        NiDX9Renderer::StartupLibrary();
        m_spLog->Clear();
        m_kTrace.clear();
    }
}

// The two creation flags add 0x06 to the behaviour of every kind, so 0x50, 0x40, 0x80 and 0x20
// become 0x56, 0x46, 0x86 and 0x26. "minimal" is used because it goes through all four hardware
// kinds. In the description only multithreading shows, as MT.
TEST_F(RendererCreateTest, ThreadingAndFpuFlagsSurviveEveryKind) {
    UseProfile("minimal");
    ASSERT_NE(
        CreateWindowed(NiDX9Renderer::CREATE_MULTITHREADED | NiDX9Renderer::CREATE_FPU_PRESERVE),
        nullptr);
    EXPECT_EQ(Behaviours(CreateDeviceLines()),
              (std::vector<std::string>{"0x56", "0x46", "0x86", "0x26"}));
    EXPECT_STREQ(m_spRenderer->GetDeviceDescription(),
                 "Null Device Minimal Adapter (HAL- MT SWVP)");
}

TEST_F(RendererCreateTest, DescriptionOfAPureMultithreadedDevice) {
    ASSERT_NE(CreateWindowed(NiDX9Renderer::CREATE_MULTITHREADED), nullptr);
    EXPECT_STREQ(m_spRenderer->GetDeviceDescription(),
                 "Null Device Modern Adapter (HAL-PURE MT HWVP)");
    EXPECT_STREQ(m_spRenderer->GetDriverInfo(), "Null Device Modern Adapter (HAL-PURE MT HWVP)");
}

// With no vertex processing accepted, all four hardware kinds are refused. The reference device is
// set to succeed, so a null result shows that the fall-back stopped at the last hardware kind
// instead of moving on to it.
TEST_F(RendererCreateTest, FailingAtKindThreeNeverTriesTheReferenceDevice) {
    m_kProfile.m_uiVertexProcessing = 0;
    m_kProfile.m_bReferenceCreates = true;
    Install();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_EQ(Behaviours(CreateDeviceLines()),
              (std::vector<std::string>{"0x50", "0x40", "0x80", "0x20"}));
    EXPECT_EQ(Traces(kNextLower).size(), 3u);
    EXPECT_EQ(
        Traces("NiDX9Renderer::Initialize> Could not create hardware device of any type").size(),
        1u);
    // Only the device refused: the text says so.
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not create hardware device");
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    // Nothing is left but the renderers' shared factory.
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), 1u);
}

// Here each attempt fails while looking for a 1280x1024 mode, before CreateDevice is called, so
// the device log stays empty although all four kinds are tried. The last error must still name the
// mode search and not be replaced by the general hardware-device text.
TEST_F(RendererCreateTest, FailingAtKindThreeKeepsTheTextOfTheStepThatFailed) {
    m_spRenderer =
        NiDX9Renderer::Create(1280, 1024, NiDX9Renderer::CREATE_FULLSCREEN, m_hWindow, m_hWindow);
    EXPECT_EQ(m_spRenderer, nullptr);
    EXPECT_TRUE(CreateDeviceLines().empty());
    EXPECT_EQ(Traces(kNextLower).size(), 3u);
    EXPECT_EQ(
        Traces("NiDX9Renderer::Initialize> Could not find matching fullscreen display mode").size(),
        4u);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not match desired fullscreen mode");
}

TEST_F(RendererCreateTest, ReferenceAndInvalidKinds) {
    struct Case {
        std::uint32_t m_uiKind;
        std::vector<std::string> m_kCalls; // device type and behaviour
        const char* m_pcError;
    };
    // Kind 4 makes one call and stops with its own text. Kind 5 is tried with 0x40, falls to kind
    // 6 with 0x80, then reaches 7, which is no kind at all; so 5 and 6 end with the invalid-type
    // text even though devices were attempted. Kinds 7 and 0xFFFFFFFF are rejected without a call.
    const Case cases[] = {
        {4, {"2/0x20"}, "Creation failed: Could not create reference device"},
        {5, {"2/0x40", "2/0x80"}, "Creation failed: Invalid 3D device type"},
        {6, {"2/0x80"}, "Creation failed: Invalid 3D device type"},
        {7, {}, "Creation failed: Invalid 3D device type"},
        {0xFFFFFFFF, {}, "Creation failed: Invalid 3D device type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiKind);
        m_spLog->Clear();
        EXPECT_EQ(CreateWindowed(0, c.m_uiKind), nullptr);
        std::vector<std::string> calls;
        for (const std::string& line : CreateDeviceLines()) {
            // The device type is read as the single character at offset 16, so this depends on the
            // exact prefix of the logged line. For kind 4 the joined result is "2/0x20".
            calls.push_back(line.substr(16, 1) + "/" + Behaviours({line})[0]);
        }
        EXPECT_EQ(calls, c.m_kCalls);
        EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), c.m_pcError);
    }
}

// The last-error text is the same as for an unknown kind, so the trace about the device ID is
// checked too.
TEST_F(RendererCreateTest, ReferenceKindWithoutReferenceDescriptionIsInvalid) {
    UseProfile("minimal");
    EXPECT_EQ(CreateWindowed(0, NiDX9Renderer::DEVKIND_REF), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: Invalid 3D device type");
    EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n").size(),
              1u);
}

// The last argument is the adapter index. It counts from zero, so 1 is already past a list of one
// adapter.
TEST_F(RendererCreateTest, AdapterPastTheListIsInvalid) {
    m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow, 1);
    EXPECT_EQ(m_spRenderer, nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: Invalid Adapter");
}

TEST_F(RendererCreateTest, NoDeviceBackEnd) {
    platform::SetDirect3DBackEnd({});
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not initialize DirectX9");
    EXPECT_EQ(Traces("Create D3D9 instance...FAILED\n").size(), 1u);

    // A back end that cannot make its factory fails the same way.
    platform::SetDirect3DBackEnd([](std::uint32_t) -> IDirect3D9* { return nullptr; });
    // Without this the trace of the first failure would still be there and the count below would
    // be 2.
    m_kTrace.clear();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not initialize DirectX9");
    EXPECT_EQ(Traces("Create D3D9 instance...FAILED\n").size(), 1u);
}

TEST_F(RendererCreateTest, CapabilityFailures) {
    m_kProfile.m_bDeviceCapsFail = true;
    Install();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not query device caps");
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), 1u); // the device went with the renderer
    // The shared factory outlives the failed creation, as the count of 1 shows, so it is released
    // and the library restarted before the changed profile is installed.
    NiDX9Renderer::ReleaseDirect3D();
    NiDX9Renderer::StartupLibrary();

    // The caps query has to succeed again, or creation would stop there and never get to the
    // texture limit.
    m_kProfile.m_bDeviceCapsFail = false;
    m_kProfile.m_kCaps.MaxSimultaneousTextures = 1;
    Install();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Device does not support single-pass multi-texture");
}

TEST_F(RendererCreateTest, FormatsThatCannotBeFound) {
    // Full screen 16-bit: every mode is 32-bit.
    EXPECT_EQ(NiDX9Renderer::Create(640, 480,
                                    NiDX9Renderer::CREATE_FULLSCREEN | NiDX9Renderer::CREATE_16BIT,
                                    m_hWindow, m_hWindow),
              nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not find desired framebuffer format");
    // A missing framebuffer format does not end creation at once: each of the four hardware kinds
    // repeats the search and leaves its own trace.
    EXPECT_EQ(
        Traces("NiDX9Renderer::Initialize> No matching framebuffer format available\n").size(), 4u);
    NiDX9Renderer::ReleaseDirect3D();
    NiDX9Renderer::StartupLibrary();

    // The only depth format pairs with no 32-bit target.
    m_kProfile.m_kDepthFormats = {D3DFMT_D16};
    // Makes depth formats pair only with targets of the same bit count, so the 16-bit D16 is
    // refused for a 32-bit target and the depth search comes up empty.
    m_kProfile.m_bDepthMatchesColourBits = true;
    Install();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Could not find desired depth/stencil format");
}

// One case per last-error text the creation writes; the device-description check at the
// top of each attempt ("Requested device not valid") repeats the one made before the
// loop for the same device type, so no device can reach it.
TEST_F(RendererCreateTest, LastErrorTextIsCutAndCleared) {
    // Longer than the 255 characters that are kept, so the last 145 must be dropped.
    const std::string longText(400, 'x');
    NiDX9Renderer::SetLastErrorString(longText.c_str());
    EXPECT_EQ(std::string(NiDX9Renderer::GetLastErrorString()), longText.substr(0, 255));
    // Null is accepted and empties the text.
    NiDX9Renderer::SetLastErrorString(nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");
    // A new creation starts without the last one's text.
    NiDX9Renderer::SetLastErrorString("Creation failed: Invalid Adapter");
    ASSERT_NE(CreateWindowed(), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");
}

} // namespace

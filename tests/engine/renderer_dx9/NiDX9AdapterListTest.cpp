// Adapter and device enumeration over the null device and a fake list of display modes.
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

namespace {

using AdapterListTest = NullRendererTest;

// One mode entry stands for one size and format, and the refresh rates hang off it. So 1024x768 at
// 60, 75 and 85 Hz is a single entry, the last of three, and not three entries that a caller would
// have to merge.
TEST_F(AdapterListTest, ModesGroupTheirRefreshRates) {
    const NiDX9AdapterList* list = NiDX9Renderer::GetAdapterList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetAdapterCount(), 1u);
    // An index equal to the count gives null, so a loop may run until it meets null.
    EXPECT_EQ(list->GetAdapter(1), nullptr);
    const NiDX9AdapterDesc* adapter = list->GetAdapter(0);
    ASSERT_NE(adapter, nullptr);
    EXPECT_STREQ(adapter->GetDescription(), "Null Device Modern Adapter");
    ASSERT_EQ(adapter->GetModeCount(), 3u);
    const NiDX9AdapterDesc::ModeDesc* mode = adapter->GetMode(2);
    EXPECT_EQ(mode->m_uiWidth, 1024u);
    EXPECT_EQ(mode->m_uiHeight, 768u);
    EXPECT_EQ(mode->m_iBitsPerPixel, 32);
    EXPECT_EQ(mode->m_eD3DFormat, D3DFMT_X8R8G8B8);
    std::vector<std::uint32_t> rates;
    // Copied into a vector so that one comparison checks the values, their number and their
    // ascending order.
    for (const std::uint32_t rate : mode->m_kRefreshRates) {
        rates.push_back(rate);
    }
    EXPECT_EQ(rates, (std::vector<std::uint32_t>{60, 75, 85}));
    // Built once and kept.
    EXPECT_EQ(NiDX9Renderer::GetAdapterList(), list);
}

// FindMode takes the rate as an in-out argument: the caller passes the rate it would like and
// reads back the closest one the mode has. Size and format must match exactly; only the rate is
// approximated.
TEST_F(AdapterListTest, FindModeGivesTheClosestRefreshRate) {
    const NiDX9AdapterDesc* adapter = NiDX9Renderer::GetAdapterList()->GetAdapter(0);
    struct Case {
        std::uint32_t m_uiAsked;
        std::uint32_t m_uiGiven;
    };
    // 61 is one away from 60 and 14 from 75, so it gives 60. 80 lies five from both 75 and 85, and
    // the lower one wins the tie. 200 is above the list and gives its highest rate, 85. 0 comes
    // back as 0 and is not rounded up to 60.
    for (const Case c : {Case{61, 60}, Case{75, 75}, Case{0, 0}, Case{80, 75}, Case{200, 85}}) {
        // A fresh copy for each case, because FindMode overwrites it.
        std::uint32_t rate = c.m_uiAsked;
        EXPECT_NE(adapter->FindMode(D3DFMT_X8R8G8B8, 1024, 768, rate), nullptr);
        EXPECT_EQ(rate, c.m_uiGiven) << c.m_uiAsked;
    }
    std::uint32_t rate = 60;
    // First an unlisted size, then a listed size in a format without modes. Both give null, and
    // the check after them shows that a failed search leaves the caller's rate alone.
    EXPECT_EQ(adapter->FindMode(D3DFMT_X8R8G8B8, 1280, 1024, rate), nullptr);
    EXPECT_EQ(adapter->FindMode(D3DFMT_R5G6B5, 1024, 768, rate), nullptr);
    EXPECT_EQ(rate, 60u);
}

TEST_F(AdapterListTest, HardwareDeviceDescribesDisplayFormatsAndPairs) {
    const NiDX9AdapterDesc* adapter = NiDX9Renderer::GetAdapterList()->GetAdapter(0);
    const NiDX9DeviceDesc* hal = adapter->GetHALDevice();
    ASSERT_NE(hal, nullptr);
    ASSERT_TRUE(hal->IsValid());
    EXPECT_EQ(hal->GetDeviceType(), D3DDEVTYPE_HAL);
    EXPECT_TRUE(hal->CanRenderWindowed());
    // Only X8R8G8B8 has modes here.
    ASSERT_EQ(hal->GetDisplayFormats().GetSize(), 1u);
    // The info is looked up by display format. A format without modes has no entry, so callers
    // must be ready for null, as with R5G6B5 below.
    const NiDX9DeviceDesc::DisplayFormatInfo* info = hal->GetFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsWindowed());
    EXPECT_TRUE(info->IsFullscreen());
    EXPECT_EQ(hal->GetFormatInfo(D3DFMT_R5G6B5), nullptr);

    EXPECT_EQ(hal->GetDefaultFrameBufferFormat(true, 32), NiDX9Renderer::FBFMT_X8R8G8B8);
    EXPECT_EQ(hal->GetDefaultFrameBufferFormat(false, 32), NiDX9Renderer::FBFMT_X8R8G8B8);
    // Zero is the answer when nothing fits: the one display format listed has 32 bits, so a
    // request for 16 finds none.
    EXPECT_EQ(hal->GetDefaultFrameBufferFormat(false, 16), 0u);

    // Multisampling recorded per depth format and mode.
    EXPECT_TRUE(info->IsMultiSampleSupported(true, D3DMULTISAMPLE_4_SAMPLES, D3DFMT_X8R8G8B8,
                                             D3DFMT_D24S8));
    EXPECT_FALSE(info->IsMultiSampleSupported(true, D3DMULTISAMPLE_16_SAMPLES, D3DFMT_X8R8G8B8,
                                              D3DFMT_D24S8));
    EXPECT_FALSE(info->IsMultiSampleSupported(false, D3DMULTISAMPLE_2_SAMPLES, D3DFMT_X8R8G8B8,
                                              D3DFMT_D32)); // D32 does not pair
    EXPECT_EQ(info->GetMultiSampleQualityLevels(false, D3DFMT_X8R8G8B8, D3DFMT_D16), 3u);
    // The last argument is meant to be a depth format. With a colour format in its place there is
    // no record to find, and the answer is 0 levels.
    EXPECT_EQ(info->GetMultiSampleQualityLevels(false, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8), 0u);
    // A render-target format the device cannot draw to is not recorded at all.
    EXPECT_EQ(info->GetRenderTargetInfo(D3DFMT_R3G3B2), nullptr);
    // An unrecorded target answers false even for D3DMULTISAMPLE_NONE, so this query also tells
    // whether a target and depth format can be used together at all.
    EXPECT_FALSE(
        info->IsMultiSampleSupported(true, D3DMULTISAMPLE_NONE, D3DFMT_R3G3B2, D3DFMT_D16));
    EXPECT_TRUE(
        info->IsMultiSampleSupported(true, D3DMULTISAMPLE_NONE, D3DFMT_X8R8G8B8, D3DFMT_D16));
}

// The profile has to be complete before Install, and Install has to come before the list is asked
// for, because the list is built once and then kept.
TEST_F(AdapterListTest, RenderTargetWithoutAnyDepthFormatIsNotRecorded) {
    m_kProfile.m_kDepthFormats = {D3DFMT_D24S8};
    m_kProfile.m_kRenderTargetFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    // D24S8 takes 24 + 8 = 32 bits and so matches X8R8G8B8. The 16-bit R5G6B5 is left with no
    // depth format, and its record is dropped although the device can draw to it.
    m_kProfile.m_bDepthMatchesColourBits = true;
    Install();
    // The 32-bit depth format pairs only with the 32-bit target.
    const NiDX9DeviceDesc* hal = NiDX9Renderer::GetAdapterList()->GetAdapter(0)->GetHALDevice();
    const NiDX9DeviceDesc::DisplayFormatInfo* info = hal->GetFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->GetRenderTargetInfo(D3DFMT_X8R8G8B8), nullptr);
    EXPECT_EQ(info->GetRenderTargetInfo(D3DFMT_R5G6B5), nullptr);
    EXPECT_FALSE(
        info->IsMultiSampleSupported(true, D3DMULTISAMPLE_NONE, D3DFMT_R5G6B5, D3DFMT_D16));
}

TEST_F(AdapterListTest, AutomaticDepthSelection) {
    const NiDX9DeviceDesc* hal = NiDX9Renderer::GetAdapterList()->GetAdapter(0)->GetHALDevice();
    // 32 bits with stencil ask for 24 + 8.
    EXPECT_EQ(hal->GetNearestDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 8),
              D3DFMT_D24S8);
    // 16 bits without stencil: both 16-bit formats fit, the later one in search order wins.
    EXPECT_EQ(hal->GetNearestDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 0),
              D3DFMT_D16);
    // The same 32 bits without stencil give D24X8, the 24-bit depth format with no stencil bits,
    // although D24S8 is available too.
    EXPECT_EQ(hal->GetNearestDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 0),
              D3DFMT_D24X8);
    // One stencil bit at 16 bits asks for 15 + 1; without D15S1 the 24 + 8 format is closer
    // in stencil but not in depth, so a 16-bit format stays.
    EXPECT_EQ(hal->GetNearestDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 1),
              D3DFMT_D16);
    // An unknown display format ends the search with D3DFMT_UNKNOWN; the formats of another
    // display format are not tried instead.
    EXPECT_EQ(hal->GetNearestDepthStencilFormat(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 16, 0),
              D3DFMT_UNKNOWN); // no such display format
    const NiDX9DeviceDesc::DisplayFormatInfo* info = hal->GetFormatInfo(D3DFMT_X8R8G8B8);
    // Depth and stencil bits are given apart here, 24 and 8, while GetNearestDepthStencilFormat
    // takes their total of 32 with the 8 stencil bits counted in it.
    EXPECT_EQ(info->FindClosestDepthStencilForDisplay(24, 8), D3DFMT_D24S8);
}

// Both device descriptors can be fetched whether or not the device is usable, so callers test
// IsValid and not the pointer. An invalid one has no display formats and cannot render windowed.
TEST_F(AdapterListTest, ReferenceDeviceWithoutCapsIsInvalid) {
    UseProfile("minimal");
    const NiDX9AdapterDesc* adapter = NiDX9Renderer::GetAdapterList()->GetAdapter(0);
    EXPECT_TRUE(adapter->GetHALDevice()->IsValid());
    EXPECT_FALSE(adapter->GetREFDevice()->IsValid());
    EXPECT_EQ(adapter->GetREFDevice()->GetDisplayFormats().GetSize(), 0u);
    EXPECT_FALSE(adapter->GetREFDevice()->CanRenderWindowed());
}

TEST_F(AdapterListTest, NoBackEndMeansNoList) {
    platform::SetDirect3DBackEnd({});
    EXPECT_EQ(NiDX9Renderer::GetAdapterList(), nullptr);
    // Having no back end is an ordinary answer and not an error: the caller gets null and nothing
    // is traced.
    EXPECT_TRUE(m_kTrace.empty());
}

// Modes are asked for per display format. With no formats registered the adapter and its device
// are still listed, but they hold no modes and no format entries.
TEST_F(AdapterListTest, EmptyDisplayFormatListEnumeratesNothing) {
    NiDX9Renderer::ReleaseDirect3D();
    const NiDX9AdapterList* list = NiDX9Renderer::GetAdapterList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetAdapter(0)->GetModeCount(), 0u);
    EXPECT_EQ(list->GetAdapter(0)->GetHALDevice()->GetDisplayFormats().GetSize(), 0u);
}

TEST_F(AdapterListTest, DisplayFormatsAreListedOnce) {
    const std::vector<D3DFORMAT> expected = {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,
                                             D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8};
    NiDX9Renderer::StartupLibrary();
    // R5G6B5 is already among the formats, so adding it again changes neither their number nor
    // their order.
    NiDX9Renderer::AddDisplayFormat(D3DFMT_R5G6B5);
    EXPECT_EQ(NiDX9Renderer::GetDisplayFormats(), expected);
}

} // namespace

// The recording null device: its four capability profiles, what it accepts and refuses,
// the memory behind its locks, reference counting, and the call log tests read.
#include "platform/D3D9NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using platform::D3D9CallLog;
using platform::D3D9NullProfile;
using platform::D3D9NullSetup;
using platform::FakeDisplayModeSource;

namespace {

D3DDISPLAYMODE Mode(std::uint32_t width, std::uint32_t height, std::uint32_t rate) {
    return D3DDISPLAYMODE{width, height, rate, D3DFMT_X8R8G8B8};
}

// One null factory over a named profile and a one-adapter mode list.
class NullDeviceTest : public ::testing::Test {
protected:
    // The count is shared by the whole process, so each test compares against its own starting
    // value instead of zero.
    void SetUp() override { m_uiObjectsBefore = platform::GetNullD3D9ObjectCount(); }
    void TearDown() override {
        // The device goes before the factory. Both pointers may be null here, as some tests
        // release them and clear them. The count then has to be back at its start, so an object
        // that a test forgets to release, or a reference the device fails to give back, fails the
        // test.
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
        EXPECT_EQ(platform::GetNullD3D9ObjectCount(), m_uiObjectsBefore);
    }

    // Opens a factory over the named profile. The optional change works on the copy inside the
    // setup, so the shared profile stays as it is for later tests. m_pkD3D is simply overwritten,
    // so a test that opens a second profile must release the first factory before. A failed ASSERT
    // leaves only this function, not the calling test.
    void Open(const char* profileName, void (*change)(D3D9NullProfile&) = nullptr) {
        const D3D9NullProfile* profile = platform::FindD3D9NullProfile(profileName);
        ASSERT_NE(profile, nullptr) << profileName;
        auto modes = std::make_shared<FakeDisplayModeSource>();
        // The first mode is the adapter's current one, the list after it is what enumeration
        // returns. All of them are X8R8G8B8, which the mode tests rely on.
        modes->AddAdapter(Mode(1024, 768, 60),
                          {Mode(640, 480, 60), Mode(1024, 768, 60), Mode(1024, 768, 75)});
        // The factory writes to the same log object the fixture holds, so a test can read the
        // calls while the device is in use.
        D3D9NullSetup setup{*profile, modes, m_spLog};
        if (change) {
            change(setup.m_kProfile);
        }
        m_pkD3D = platform::CreateNullDirect3D9(setup);
    }

    // A valid windowed request that the tests then change field by field. Width, height and
    // refresh rate stay zero: a zero size is filled from the window, and a windowed request with a
    // refresh rate is refused.
    D3DPRESENT_PARAMETERS Windowed() const {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_hWindow;
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return p;
    }

    // The parameters are taken by reference because creation writes back into them: the size it
    // chose, or a lowered back-buffer count. The device lands in m_pkDevice, where TearDown
    // releases it.
    HRESULT CreateDevice(std::uint32_t behaviour, D3DPRESENT_PARAMETERS& p) {
        return m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hWindow, behaviour, &p, &m_pkDevice);
    }

    std::shared_ptr<D3D9CallLog> m_spLog = std::make_shared<D3D9CallLog>();
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    // No real window stands behind this value; it only has to be non-null, since a request without
    // a window is refused.
    HWND m_hWindow = reinterpret_cast<HWND>(0x1234);
    std::uint32_t m_uiObjectsBefore = 0;
};

TEST_F(NullDeviceTest, FourNamedProfilesExist) {
    for (const char* name : {"modern", "old", "mixed-VP", "minimal"}) {
        const D3D9NullProfile* profile = platform::FindD3D9NullProfile(name);
        ASSERT_NE(profile, nullptr) << name;
        EXPECT_EQ(profile->m_kName, name);
        EXPECT_FALSE(profile->m_kRenderTargetFormats.empty()) << name;
        EXPECT_FALSE(profile->m_kDepthFormats.empty()) << name;
    }
    // An unknown name gives null, not some default profile.
    EXPECT_EQ(platform::FindD3D9NullProfile("fast"), nullptr);
}

// Each profile accepts the vertex processing its card has; the renderer's fall-back
// from pure hardware down to software is built on this.
TEST_F(NullDeviceTest, ProfilesAcceptTheirVertexProcessing) {
    struct Case {
        const char* m_pcProfile;
        bool m_abAccepted[4]; // pure hardware, hardware, mixed, software
    };
    const Case cases[] = {
        {"modern", {true, true, true, true}},
        {"old", {false, true, true, true}},
        {"mixed-VP", {false, false, true, true}},
        {"minimal", {false, false, false, true}},
    };
    // The order must match the columns of m_abAccepted, since one index is used for both.
    const std::uint32_t behaviours[4] = {D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         D3DCREATE_MIXED_VERTEXPROCESSING,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    for (const Case& c : cases) {
        Open(c.m_pcProfile);
        for (int i = 0; i < 4; ++i) {
            D3DPRESENT_PARAMETERS p = Windowed();
            // Without a depth buffer only the vertex processing decides. The \"old\" card, for
            // one, would refuse the 16-bit depth format beside a 32-bit back buffer.
            p.EnableAutoDepthStencil = 0;
            const HRESULT result = CreateDevice(behaviours[i], p);
            EXPECT_EQ(Succeeded(result), c.m_abAccepted[i]) << c.m_pcProfile << " kind " << i;
            // A refusal must say \"not available\" rather than \"invalid call\", so that a caller
            // can tell a missing ability from bad parameters.
            EXPECT_EQ(result == D3DERR_NOTAVAILABLE, !c.m_abAccepted[i]);
            // Clearing the pointer keeps the next round, and TearDown, from releasing the same
            // device again.
            if (m_pkDevice) {
                m_pkDevice->Release();
                m_pkDevice = nullptr;
            }
        }
        // The factory is released here because the next Open overwrites the pointer.
        m_pkD3D->Release();
        m_pkD3D = nullptr;
    }
}

TEST_F(NullDeviceTest, CreationIsLoggedWithTheParametersAsked) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    ASSERT_EQ(CreateDevice(D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    // The device fills the window's size.
    EXPECT_EQ(p.BackBufferWidth, 800u);
    EXPECT_EQ(p.BackBufferHeight, 600u);
    m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(7), 1);
    // The log shows the request as it was asked: the size is still 0x0, though p now holds
    // 800x600. 0x50 is the pure device flag 0x10 with hardware vertex processing 0x40, format 22
    // is X8R8G8B8 and depth 80 is D16. The whole list is compared, so an additional logged call
    // would fail the test too.
    const std::vector<std::string> expected = {
        "CreateDevice(0, 1, 0x50, 0x0, fmt 22, count 1, ms 0/0, swap 1, windowed 1, depth 1/80, "
        "flags 0x0, refresh 0, interval 0x80000000) -> D3D_OK",
        "SetRenderState(7, 1) -> D3D_OK",
    };
    EXPECT_EQ(m_spLog->GetLines(), expected);
}

TEST_F(NullDeviceTest, TooManyBackBuffersAreLoweredAndRefused) {
    // The limit is lowered to 2 for this test alone, so that asking for 3 is one too many.
    Open("old", [](D3D9NullProfile& p) { p.m_uiMaxBackBuffers = 2; });
    D3DPRESENT_PARAMETERS p = Windowed();
    p.AutoDepthStencilFormat = D3DFMT_D24S8; // this card pairs depth and colour by bit depth
    p.BackBufferCount = 3;
    EXPECT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3DERR_INVALIDCALL);
    EXPECT_EQ(p.BackBufferCount, 2u);
    EXPECT_EQ(m_pkDevice, nullptr);
    // The refused call has already lowered the count in p from 3 to 2, so the same parameters
    // succeed when passed again. A caller may therefore retry without working out the limit
    // itself.
    EXPECT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
}

TEST_F(NullDeviceTest, InvalidParametersAreRefused) {
    Open("minimal");
    struct Case {
        const char* m_pcWhat;
        void (*m_pfnChange)(D3DPRESENT_PARAMETERS&);
    };
    // Each case spoils one aspect of a request that is otherwise valid, so the refusal can be put
    // down to that change.
    const Case cases[] = {
        {"depth format", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D24S8; }},
        {"back-buffer format",
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_A8R8G8B8; }},
        {"multisampling",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; }},
        {"window refresh", [](D3DPRESENT_PARAMETERS& p) { p.FullScreen_RefreshRateInHz = 60; }},
        {"full-screen size",
         [](D3DPRESENT_PARAMETERS& p) {
             // 800x600 is not among the adapter's modes, which are 640x480 and 1024x768. A window
             // may have such a size, a full-screen mode may not.
             p.Windowed = 0;
             p.BackBufferWidth = 800;
             p.BackBufferHeight = 600;
         }},
        {"no window", [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = nullptr; }},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = Windowed();
        c.m_pfnChange(p);
        // Read after the change, so that the \"no window\" case passes null both as focus window
        // and as device window.
        HWND focus = p.hDeviceWindow;
        EXPECT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, focus,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &m_pkDevice),
                  D3DERR_INVALIDCALL)
            << c.m_pcWhat;
        EXPECT_EQ(m_pkDevice, nullptr);
    }
    // A reference device cannot be made, and this card's reference caps are not readable.
    D3DPRESENT_PARAMETERS p = Windowed();
    EXPECT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_REF, m_hWindow,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &m_pkDevice),
              D3DERR_NOTAVAILABLE);
    D3DCAPS9 caps{};
    EXPECT_EQ(m_pkD3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    // The mode source has one adapter, so index 1 is out of range. That is an invalid call, unlike
    // the missing reference device above.
    EXPECT_EQ(m_pkD3D->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, FormatChecksFollowTheProfile) {
    Open("minimal");
    // Adapter, device type and display format stay fixed; the cases vary only usage, resource type
    // and format.
    auto check = [&](std::uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT format) {
        return m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage, type, format);
    };
    EXPECT_EQ(check(0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5), D3D_OK);
    // The same format is refused as a texture here because this profile offers less than the usual
    // 32-bit set; the answer comes from the profile, not from a fixed list.
    EXPECT_EQ(check(0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(check(0, D3DRTYPE_CUBETEXTURE, D3DFMT_R5G6B5), D3DERR_NOTAVAILABLE); // no cube maps
    EXPECT_EQ(check(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8), D3D_OK);
    EXPECT_EQ(check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16), D3D_OK);
    EXPECT_EQ(check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_pkD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                              D3DFMT_D16),
              D3D_OK);
    // Starts at a value the call would not give, so the check for 1 shows that it was really
    // written.
    std::uint32_t levels = 99;
    EXPECT_EQ(m_pkD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                  D3DMULTISAMPLE_NONE, &levels),
              D3D_OK);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(m_pkD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                  D3DMULTISAMPLE_2_SAMPLES, &levels),
              D3DERR_NOTAVAILABLE);

    // The factory is replaced within the test, so the first one has to be released before Open
    // overwrites the pointer.
    m_pkD3D->Release();
    Open("modern");
    EXPECT_EQ(m_pkD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                                  D3DMULTISAMPLE_NONMASKABLE, &levels),
              D3D_OK);
    // For the non-maskable type the call reports how many quality levels this profile has.
    EXPECT_EQ(levels, 3u);
}

TEST_F(NullDeviceTest, ModesComeFromTheModeSourcePerFormat) {
    Open("modern");
    EXPECT_EQ(m_pkD3D->GetAdapterCount(), 1u);
    EXPECT_EQ(m_pkD3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 3u);
    // The source holds only X8R8G8B8 modes, so a 16-bit format has none: the count is per format,
    // not per adapter.
    EXPECT_EQ(m_pkD3D->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
    D3DDISPLAYMODE mode{};
    // Indices run from 0 to 2 for the three modes. The last is the 75 Hz one, and index 3 is
    // refused.
    ASSERT_EQ(m_pkD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &mode), D3D_OK);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(m_pkD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 3, &mode), D3DERR_INVALIDCALL);
    // This is the adapter's current mode, the first argument given to AddAdapter, not an entry
    // picked from the list.
    ASSERT_EQ(m_pkD3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    D3DADAPTER_IDENTIFIER9 identifier{};
    ASSERT_EQ(m_pkD3D->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "Null Device Modern Adapter");
}

TEST_F(NullDeviceTest, QueriesAreLoggedOnlyWhenAsked) {
    Open("modern");
    m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                               D3DFMT_DXT1);
    // Queries are left out by default, so logs compared line by line hold only the calls that
    // create or change something.
    EXPECT_TRUE(m_spLog->GetLines().empty());
    m_spLog->m_bRecordQueries = true;
    m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                               D3DFMT_DXT1);
    ASSERT_EQ(m_spLog->GetLines().size(), 1u);
    // The arguments are logged as numbers: type 3 is a texture, and 827611204 is 0x31545844, the
    // characters \"DXT1\" packed with the first one in the lowest byte.
    EXPECT_EQ(m_spLog->GetLines()[0], "CheckDeviceFormat(0, 1, 22, 0x0, 3, 827611204) -> D3D_OK");
}

TEST_F(NullDeviceTest, TexturesHoldLockableMemoryPerLevel) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 asks for the full chain, down to 1x1.
    ASSERT_EQ(m_pkDevice->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u); // 8x4, 4x2, 2x1, 1x1
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);

    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Eight pixels of four bytes make a row of 32 bytes; with four rows the fill below covers
    // exactly the 128 bytes of level 0.
    EXPECT_EQ(locked.Pitch, 32);
    std::memset(locked.pBits, 0xAB, 32 * 4);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL); // locked twice
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    // A rectangle past the level is refused.
    const RECT outside{4, 0, 9, 1};
    // The right edge 9 lies past the width of 8. The refused call leaves the level unlocked, as
    // the next lock succeeds.
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    const RECT inside{1, 1, 2, 2};
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, D3DLOCK_READONLY), D3D_OK);
    // The pointer starts at the rectangle's own corner, 1 * 32 + 1 * 4 = 36 bytes into the level.
    // Finding the fill value there shows that the memory keeps its contents from one lock to the
    // next.
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[0], 0xAB);
    texture->UnlockRect(0);
    // Levels are numbered 0 to 3, so 4 is the first one past the chain.
    EXPECT_EQ(texture->GetLevelDesc(4, &desc), D3DERR_INVALIDCALL);

    // Level surfaces count through their texture.
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(1, &level), D3D_OK);
    // The level surface still holds the texture, so one reference remains. Releasing the surface
    // then drops the last one, and the texture is not to be used after that.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(level->Release(), 0u);

    // Formats and sizes the card cannot take are refused.
    EXPECT_EQ(m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    // An 8x8 texture has four levels (8, 4, 2, 1), so a fifth is refused even though the level
    // count is the only thing wrong.
    EXPECT_EQ(m_pkDevice->CreateTexture(8, 8, 5, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, VolumeTexturesLockBoxesOfTheirLevels) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(4, 2, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              &volume),
              D3D_OK);
    EXPECT_EQ(volume->GetType(), D3DRTYPE_VOLUMETEXTURE);
    // The chain is 4x2x8, 2x1x4, 1x1x2, 1x1x1. Each size halves on its own and stops at 1.
    EXPECT_EQ(volume->GetLevelCount(), 4u); // the depth of 8 sets the chain
    D3DVOLUME_DESC desc{};
    ASSERT_EQ(volume->GetLevelDesc(1, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(desc.Depth, 4u);

    // A box starts at its own pixel; rows and slices keep the level's pitches.
    D3DLOCKED_BOX locked{};
    ASSERT_EQ(volume->LockBox(0, &locked, nullptr, 0), D3D_OK);
    // A row is 4 pixels of 4 bytes, 16 in all, and a slice is 2 such rows, 32 bytes.
    EXPECT_EQ(locked.RowPitch, 16);
    EXPECT_EQ(locked.SlicePitch, 32);
    auto* whole = static_cast<std::uint8_t*>(locked.pBits);
    // This is byte 64 + 16 + 12 = 92 of the level; the one-pixel box locked below must start at
    // that same byte.
    whole[2 * 32 + 1 * 16 + 3 * 4] = 0x5A; // slice 2, row 1, column 3
    EXPECT_EQ(volume->LockBox(0, &locked, nullptr, 0), D3DERR_INVALIDCALL); // locked twice
    EXPECT_EQ(volume->UnlockBox(0), D3D_OK);
    // An unlock needs a lock before it; a second one in a row is refused.
    EXPECT_EQ(volume->UnlockBox(0), D3DERR_INVALIDCALL);
    const D3DBOX box{3, 1, 4, 2, 2, 3};
    ASSERT_EQ(volume->LockBox(0, &locked, &box, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[0], 0x5A);
    volume->UnlockBox(0);

    const D3DBOX refused[] = {{0, 0, 5, 1, 0, 1},  // past the width
                              {0, 0, 1, 1, 0, 9},  // past the depth
                              {1, 0, 1, 1, 0, 1}}; // empty
    for (const D3DBOX& bad : refused) {
        EXPECT_EQ(volume->LockBox(0, &locked, &bad, 0), D3DERR_INVALIDCALL);
    }
    // The chain ends at level 3.
    EXPECT_EQ(volume->LockBox(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(volume->Release(), 0u);

    // Sizes, formats and uses a volume cannot take.
    const struct {
        std::uint32_t m_uiWidth, m_uiHeight, m_uiDepth, m_uiLevels, m_uiUsage;
        D3DFORMAT m_eFormat;
    } kRefusedVolumes[] = {
        {4, 4, 0, 1, 0, D3DFMT_A8R8G8B8},                      // no depth
        {1024, 4, 4, 1, 0, D3DFMT_A8R8G8B8},                   // past the volume extent
        {4, 4, 4, 4, 0, D3DFMT_A8R8G8B8},                      // more levels than the chain
        {4, 4, 4, 1, 0, D3DFMT_DXT1},                          // block-compressed
        {4, 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8},  // not a render target
        {4, 4, 4, 1, 0, D3DFMT_P8},                            // not a texture format
    };
    // The rows are checked against the \"modern\" profile. For the level count, a 4x4x4 volume has
    // three levels (4, 2, 1), so asking for four is one too many.
    for (const auto& c : kRefusedVolumes) {
        EXPECT_EQ(m_pkDevice->CreateVolumeTexture(c.m_uiWidth, c.m_uiHeight, c.m_uiDepth,
                                                  c.m_uiLevels, c.m_uiUsage, c.m_eFormat,
                                                  D3DPOOL_MANAGED, &volume),
                  D3DERR_INVALIDCALL)
            << c.m_uiWidth << "x" << c.m_uiHeight << "x" << c.m_uiDepth << " " << c.m_eFormat;
    }
}

TEST_F(NullDeviceTest, BuffersLockWithinTheirSize) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED,
                                             &vertices),
              D3D_OK);
    void* data = nullptr;
    // The range would end at 60 + 8 = 68, past the 64 bytes. The next lock ends at 16 + 48 = 64
    // exactly, which is allowed.
    EXPECT_EQ(vertices->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(vertices->Lock(16, 48, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memset(data, 1, 48);
    EXPECT_EQ(vertices->Unlock(), D3D_OK);
    EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL);

    // Binding holds a reference that the device gives back when it goes.
    EXPECT_EQ(m_pkDevice->SetStreamSource(0, vertices, 0, 12), D3D_OK);
    // The one reference left is the device's, so the buffer lives on until TearDown releases the
    // device. The object count there shows whether the device gave it back.
    EXPECT_EQ(vertices->Release(), 1u);
    // A null buffer is accepted and leaves the stream unbound.
    EXPECT_EQ(m_pkDevice->SetStreamSource(1, nullptr, 0, 0), D3D_OK);
}

TEST_F(NullDeviceTest, ShaderByteCodeMustEndWithinItsLength) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    // A version token followed by the end token, the shortest program there is.
    const std::uint32_t program[] = {0xFFFE0101, 0x0000FFFF};
    IDirect3DVertexShader9* shader = nullptr;
    // The length counts tokens, not bytes. With a length of 1 the end token lies outside the
    // program, so it is refused; with 2 it is found.
    EXPECT_EQ(m_pkDevice->CreateVertexShader(program, 1, &shader), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pkDevice->CreateVertexShader(program, 2, &shader), D3D_OK);
    std::uint32_t size = 0;
    // A null buffer asks only for the size, here in bytes: two tokens of four bytes are 8.
    ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 8u);
    shader->Release();

    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    std::uint32_t count = 0;
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
    // The declaration counts in elements rather than bytes, and the closing D3DDECL_END is one of
    // them.
    EXPECT_EQ(count, 2u);
    declaration->Release();
}

TEST_F(NullDeviceTest, BackBufferAndDepthSurfaceFollowTheParameters) {
    Open("modern");
    D3DPRESENT_PARAMETERS p = Windowed();
    // A size that is given is kept; only a zero size is replaced by the window's.
    p.BackBufferWidth = 320;
    p.BackBufferHeight = 200;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, p), D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(m_pkDevice->GetRenderTarget(0, &surface), D3D_OK);
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 320u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    // GetRenderTarget added a reference, which has to be given back before the pointer is used
    // again for the depth surface.
    surface->Release();
    ASSERT_EQ(m_pkDevice->GetDepthStencilSurface(&surface), D3D_OK);
    surface->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    // The surface outlives the device it came from.
    m_pkDevice->Release();
    // Cleared so that TearDown does not release the device a second time.
    m_pkDevice = nullptr;
    IDirect3DDevice9* owner = nullptr;
    // With the device gone the surface has no owner to hand out, so the call fails, but the
    // surface itself stays valid until the release below.
    EXPECT_EQ(surface->GetDevice(&owner), D3DERR_INVALIDCALL);
    surface->Release();
}

} // namespace

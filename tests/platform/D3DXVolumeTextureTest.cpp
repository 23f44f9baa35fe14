// Volume textures from DDS files in memory on the null device: what the file holds lands
// in the texture's box, and files that are not readable volumes are refused with a reason,
// never read past their end.
#include "platform/D3DXVolumeTexture.h"

#include "platform/D3D9NullDevice.h"
#include "tools/dds/DdsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Overwrites four bytes in place and checks no bounds, so offset + 4 must not pass the end. The
// offsets used below count from the start of the file, so the 4-byte magic is included: the field
// at 108 in the DDS header lies at 112 here.
void VolumeTestPut32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

class D3DXVolumeTextureTest : public ::testing::Test {
protected:
    // An ASSERT that fails here keeps the test body from running, so the tests may use m_pkDevice
    // without checking it.
    void SetUp() override {
        auto modes = std::make_shared<platform::FakeDisplayModeSource>();
        modes->AddAdapter(D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8},
                          {D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8}});
        const platform::D3D9NullSetup setup{*platform::FindD3D9NullProfile("modern"), modes,
                                            nullptr};
        m_pkD3D = platform::CreateNullDirect3D9(setup);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        // An invented non-zero handle: no window stands behind it, so it may be passed on and
        // compared but not used as a window.
        p.hDeviceWindow = reinterpret_cast<HWND>(0x1234);
        p.Windowed = 1;
        ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pkDevice),
                  D3D_OK);
    }
    // Runs even when SetUp stopped half way, hence the null checks. The device goes before the
    // object that created it.
    void TearDown() override {
        if (m_pkDevice) {
            m_pkDevice->Release();
        }
        if (m_pkD3D) {
            m_pkD3D->Release();
        }
    }

    // A 3 x 2 x 4 volume whose pixel (x, y, z) is RGBA (x, y, z, 200).
    static std::vector<std::uint8_t> MakeVolumeFile() {
        // x runs fastest, then y, then z. The three sides differ, so swapped axes cannot go
        // unnoticed. Pixel (2, 1, 3) starts at byte (3 * 6 + 1 * 3 + 2) * 4 = 92 of 96.
        std::vector<std::uint8_t> rgba;
        for (std::uint8_t z = 0; z < 4; ++z) {
            for (std::uint8_t y = 0; y < 2; ++y) {
                for (std::uint8_t x = 0; x < 3; ++x) {
                    rgba.insert(rgba.end(), {x, y, z, 200});
                }
            }
        }
        return WriteDdsVolume32(3, 2, 4, rgba);
    }

    // Asks for one level in the managed pool. On success the caller owns the volume and must
    // release it.
    HRESULT Create(const std::vector<std::uint8_t>& file, IDirect3DVolumeTexture9** volume,
                   std::string* error = nullptr) {
        return platform::D3DXCreateVolumeTextureFromFileInMemory(
            m_pkDevice, file.data(), file.size(), 1, D3DPOOL_MANAGED, volume, error);
    }

    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
};

TEST_F(D3DXVolumeTextureTest, TheFilesPixelsLandInTheVolumeSliceBySlice) {
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(Create(MakeVolumeFile(), &volume), D3D_OK);
    D3DVOLUME_DESC desc{};
    ASSERT_EQ(volume->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 2u);
    EXPECT_EQ(desc.Depth, 4u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(volume->GetLevelCount(), 1u);
    D3DLOCKED_BOX box{};
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(box.pBits);
    for (std::uint32_t z = 0; z < 4; ++z) {
        for (std::uint32_t y = 0; y < 2; ++y) {
            for (std::uint32_t x = 0; x < 3; ++x) {
                // Steps by the pitches the lock returned and not by 3 * 4 and 2 * 3 * 4, because
                // rows and slices may be padded.
                const std::uint8_t* pixel = bytes + z * box.SlicePitch + y * box.RowPitch + x * 4;
                // B, G, R, A in memory.
                EXPECT_EQ(pixel[0], z);
                EXPECT_EQ(pixel[1], y);
                EXPECT_EQ(pixel[2], x);
                EXPECT_EQ(pixel[3], 200);
            }
        }
    }
    volume->UnlockBox(0);
    // A count of 0 shows that the loader handed over exactly one reference and that the lock left
    // none behind.
    EXPECT_EQ(volume->Release(), 0u);
}

TEST_F(D3DXVolumeTextureTest, FilesThatAreNotReadableVolumesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = MakeVolumeFile();
    // Each case damages a fresh copy of the good file, so one fault cannot hide another. The
    // reasons are compared as whole strings, so rewording a loader message means changing it here
    // too.
    const struct {
        const char* m_pcCase;
        void (*m_pfnDamage)(std::vector<std::uint8_t>&);
        const char* m_pcReason;
    } kCases[] = {
        {"a flat texture", [](auto& f) { VolumeTestPut32(f, 112, 0); }, "not a volume texture"},
        {"no depth flag", [](auto& f) { VolumeTestPut32(f, 8, 0x100F); }, "not a volume texture"},
        {"depth 0", [](auto& f) { VolumeTestPut32(f, 24, 0); }, "a side of 0"},
        {"one slice short", [](auto& f) { f.resize(f.size() - 3 * 2 * 4); },
         "file shorter than its levels"},
        {"sides far past the bytes",
         [](auto& f) {
             // Each side is 2^18, so the volume has 2^54 pixels. In 32-bit arithmetic that product
             // wraps to 0 and would seem to fit the file, so the size has to be refused before it
             // can wrap.
             VolumeTestPut32(f, 12, 0x40000);
             VolumeTestPut32(f, 16, 0x40000);
             VolumeTestPut32(f, 24, 0x40000);
         },
         "level too large"},
        {"more levels than the sides",
         [](auto& f) {
             // Bit 0x20000 marks the level count as present. The longest side is 4, which allows
             // three levels (4, 2, 1), not 9.
             VolumeTestPut32(f, 8, 0x80100F | 0x20000);
             VolumeTestPut32(f, 28, 9);
         },
         "more levels than the sides allow"},
        {"DXT1", [](auto& f) {
             VolumeTestPut32(f, 80, 0x4);
             VolumeTestPut32(f, 84, 0x31545844);
         },
         "compressed or unknown FourCC layout"},
        {"24-bit colour", [](auto& f) { VolumeTestPut32(f, 88, 24); }, "unsupported pixel layout"},
        {"bad magic", [](auto& f) { f[0] = 'X'; }, "not a DDS file"},
        {"header cut", [](auto& f) { f.resize(100); }, "not a DDS file"},
    };
    for (const auto& c : kCases) {
        std::vector<std::uint8_t> file = good;
        c.m_pfnDamage(file);
        // Starts as a non-null dummy, so the nullptr check below proves that the loader clears the
        // output on failure.
        IDirect3DVolumeTexture9* volume = reinterpret_cast<IDirect3DVolumeTexture9*>(0x1);
        std::string error;
        EXPECT_EQ(Create(file, &volume, &error), D3DERR_INVALIDCALL) << c.m_pcCase;
        EXPECT_EQ(volume, nullptr) << c.m_pcCase;
        EXPECT_EQ(error, c.m_pcReason) << c.m_pcCase;
    }
}

TEST_F(D3DXVolumeTextureTest, TheFileDescribesItsFormatByMasksOrNumber) {
    // The masks stand in the order red, green, blue, alpha. In the last two rows the FourCC field
    // holds a D3DFORMAT number instead of four characters.
    const struct {
        std::uint32_t m_uiFlags, m_uiFourCC, m_uiBits;
        std::uint32_t m_auiMasks[4];
        D3DFORMAT m_eFormat;
    } kLayouts[] = {
        {0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, D3DFMT_X8R8G8B8}, // alpha not flagged
        {0x41, 0, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, D3DFMT_A8B8G8R8},
        {0x41, 0, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, D3DFMT_A4R4G4B4},
        {0x20000, 0, 8, {0xFF, 0, 0, 0}, D3DFMT_L8},
        {0x20001, 0, 16, {0xFF, 0, 0, 0xFF00}, D3DFMT_A8L8},
        {0x2, 0, 8, {0, 0, 0, 0xFF}, D3DFMT_A8},
        {0x4, 113, 0, {0, 0, 0, 0}, D3DFMT_A16B16G16R16F},
        {0x4, 116, 0, {0, 0, 0, 0}, D3DFMT_A32B32G32R32F},
    };
    for (const auto& c : kLayouts) {
        // Only the header is changed; the pixel data stays at 96 bytes. The 16-byte format would
        // need 24 * 16 = 384, so ReadDdsVolumeInfo is expected to name the format without holding
        // the data against it.
        std::vector<std::uint8_t> file = MakeVolumeFile();
        VolumeTestPut32(file, 80, c.m_uiFlags);
        VolumeTestPut32(file, 84, c.m_uiFourCC);
        VolumeTestPut32(file, 88, c.m_uiBits);
        for (int i = 0; i < 4; ++i) {
            VolumeTestPut32(file, 92 + 4 * static_cast<std::size_t>(i), c.m_auiMasks[i]);
        }
        const platform::DdsVolumeInfo info = platform::ReadDdsVolumeInfo(file.data(), file.size());
        EXPECT_EQ(info.m_kError, "") << c.m_eFormat;
        EXPECT_EQ(info.m_eFormat, c.m_eFormat);
    }
}

} // namespace

#pragma once
// The recording null device: a complete drawing-device back end that draws nothing. It
// answers from a capability profile (what a kind of graphics card can do) and a display
// mode source, keeps real memory behind every lock, and writes each call it receives to
// a call log, one line per call, so tests compare what the renderer asked for.
//
// Log lines read "Name(arg, arg, ...) -> RESULT" with numbers in decimal, flag words in
// hexadecimal and the result's Direct3D name. The factory's queries (Check..., modes,
// identifiers) are logged only when the log asks for them; device creation always is.

#include "platform/D3D9Module.h"
#include "platform/DisplayModeSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class D3D9CallLog {
public:
    void Add(std::string line) { m_kLines.push_back(std::move(line)); }
    const std::vector<std::string>& GetLines() const { return m_kLines; }
    // The lines that begin with the prefix, in order.
    std::vector<std::string> Matching(std::string_view prefix) const;
    void Clear() { m_kLines.clear(); }

    // Whether the factory's queries are logged too (off: enumeration asks thousands).
    bool m_bRecordQueries = false;

private:
    std::vector<std::string> m_kLines;
};

// What a kind of card can do. Copy a named profile and change fields for a case.
struct D3D9NullProfile {
    // CreateDevice's vertex-processing behaviours, as bits of m_uiVertexProcessing.
    enum : std::uint32_t {
        VP_PURE_HARDWARE = 0x1, // PUREDEVICE with HARDWARE_VERTEXPROCESSING
        VP_HARDWARE = 0x2,
        VP_MIXED = 0x4,
        VP_SOFTWARE = 0x8,
        VP_ALL = 0xF,
    };

    std::string m_kName;
    // The adapter's identifier text.
    std::string m_kDescription;
    // The hardware device's capabilities (DeviceType and AdapterOrdinal are filled in).
    D3DCAPS9 m_kCaps{};
    // The reference device's capabilities can be read (as the hardware's) / it can be made.
    bool m_bReferenceCaps = true;
    bool m_bReferenceCreates = false;
    // The device's own GetDeviceCaps fails.
    bool m_bDeviceCapsFail = false;
    std::uint32_t m_uiVertexProcessing = VP_ALL;
    // Formats usable as textures (also as cube textures when the caps allow cube maps).
    std::vector<D3DFORMAT> m_kTextureFormats;
    // Formats usable as render targets and back buffers.
    std::vector<D3DFORMAT> m_kRenderTargetFormats;
    std::vector<D3DFORMAT> m_kDepthFormats;
    // Depth buffers pair only with colour buffers of the same bit depth (older cards).
    bool m_bDepthMatchesColourBits = false;
    // Bit t - 1 set: multisample type t is supported (bit 0: non-maskable).
    std::uint32_t m_uiMultiSampleTypes = 0;
    std::uint32_t m_uiNonMaskableQualityLevels = 0;
    // More back buffers than this: CreateDevice lowers the count and fails.
    std::uint32_t m_uiMaxBackBuffers = 3;
    // What TestCooperativeLevel answers, in order (D3DERR_DEVICELOST, ...); D3D_OK once
    // they are used up.
    std::vector<HRESULT> m_kCooperativeLevels;
    // The client size of every window a device presents into.
    std::uint32_t m_uiWindowWidth = 800;
    std::uint32_t m_uiWindowHeight = 600;
};

// "modern", "old", "mixed-VP" or "minimal"; null for another name.
const D3D9NullProfile* FindD3D9NullProfile(std::string_view name);

struct D3D9NullSetup {
    D3D9NullProfile m_kProfile;
    std::shared_ptr<const DisplayModeSource> m_spModes;
    std::shared_ptr<D3D9CallLog> m_spLog;
};

// A new factory over the setup (one reference for the caller).
IDirect3D9* CreateNullDirect3D9(const D3D9NullSetup& setup);
// The back end to install with SetDirect3DBackEnd.
Direct3DCreate9Function MakeNullDirect3DCreate9(D3D9NullSetup setup);

// Null-device objects alive in the process (factories, devices, resources).
std::uint32_t GetNullD3D9ObjectCount();

} // namespace platform

/*
 * Translates between Direct3D formats, the engine's frame-buffer numbers and positions in the
 * depth/stencil table, and reports names and bit counts. Frame-buffer numbers convert by
 * arithmetic over two runs of consecutive values, while depth facts and names come from linear
 * searches of constant tables. GetDepthStencilBits finds its row through GetDepthStencilIndex,
 * which ties its bit table to the order of the format table. An unlisted input yields a fallback
 * value that callers must check for.
 */
#include "engine/renderer_dx9/NiDX9Formats.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9FormatInfo.h"

// Reordering these changes the automatic choices and also requires reordering kBits in
// GetDepthStencilBits.
const D3DFORMAT g_aeNiDX9DepthStencilFormats[NI_DX9_DEPTH_FORMAT_COUNT] = {
    D3DFMT_D16_LOCKABLE, D3DFMT_D32,           D3DFMT_D15S1,  D3DFMT_D24S8, D3DFMT_D24X8,
    D3DFMT_D24X4S4,      D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_D16,
};

D3DFORMAT GetD3DFormatFromFrameBufferFormat(std::uint32_t frameBufferFormat) {
    // Relies on D3DFMT_R8G8B8 to D3DFMT_X4R4G4B4 being the consecutive values 20 to 30: number 3
    // gives 20 + 2 = 22, D3DFMT_X8R8G8B8.
    if (frameBufferFormat >= 1 && frameBufferFormat <= 11) {
        return static_cast<D3DFORMAT>(D3DFMT_R8G8B8 + (frameBufferFormat - 1));
    }
    // The second run starts at D3DFMT_R16F, 111: number 17 gives 111 + 5 = 116,
    // D3DFMT_A32B32G32R32F.
    if (frameBufferFormat >= 12 && frameBufferFormat <= 17) {
        return static_cast<D3DFORMAT>(D3DFMT_R16F + (frameBufferFormat - 12));
    }
    return D3DFMT_UNKNOWN;
}

std::uint32_t GetFrameBufferFormatFromD3DFormat(D3DFORMAT format) {
    // Adding 1 keeps the numbers starting at 1, which leaves 0 free to mean no match: 22 - 20 + 1
    // = 3.
    if (format >= D3DFMT_R8G8B8 && format <= D3DFMT_X4R4G4B4) {
        return format - D3DFMT_R8G8B8 + 1;
    }
    if (format >= D3DFMT_R16F && format <= D3DFMT_A32B32G32R32F) {
        return format - D3DFMT_R16F + 12;
    }
    return 0;
}

void GetDepthStencilBits(D3DFORMAT format, std::uint32_t& depthBits, std::uint32_t& stencilBits) {
    struct Bits {
        std::uint32_t m_uiDepth;
        std::uint32_t m_uiStencil;
    };
    // Row i belongs to g_aeNiDX9DepthStencilFormats[i]. D3DFMT_D24X4S4 is at index 5 and reads
    // {24, 4}; the {0, 0} rows at 6 and 7 are the floating-point formats.
    static constexpr Bits kBits[NI_DX9_DEPTH_FORMAT_COUNT] = {
        {16, 0}, {32, 0}, {15, 1}, {24, 8}, {24, 0}, {24, 4}, {0, 0}, {0, 0}, {16, 0},
    };
    const std::uint32_t index = GetDepthStencilIndex(format);
    // A format that was not found has an index one past the last row, so the bound is checked
    // before each read. Both outputs are written in every case.
    depthBits = index < NI_DX9_DEPTH_FORMAT_COUNT ? kBits[index].m_uiDepth : 0;
    stencilBits = index < NI_DX9_DEPTH_FORMAT_COUNT ? kBits[index].m_uiStencil : 0;
}

std::uint32_t GetDepthStencilIndex(D3DFORMAT format) {
    for (std::uint32_t i = 0; i < NI_DX9_DEPTH_FORMAT_COUNT; ++i) {
        if (g_aeNiDX9DepthStencilFormats[i] == format) {
            return i;
        }
    }
    return NI_DX9_DEPTH_FORMAT_COUNT;
}

// Display modes carry no alpha, so a format with alpha maps to its X twin with the same colour
// bits: A1R5G5B5 gives X1R5G5B5. Numbers outside these cases, the float formats among them, give
// D3DFMT_UNKNOWN.
D3DFORMAT NiDX9Renderer::GetAdapterFormatFor(std::uint32_t frameBufferFormat) {
    switch (frameBufferFormat) {
    case FBFMT_R8G8B8:
        return D3DFMT_R8G8B8;
    case FBFMT_A8R8G8B8:
    case FBFMT_X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case FBFMT_R5G6B5:
        return D3DFMT_R5G6B5;
    case FBFMT_X1R5G5B5:
    case FBFMT_A1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case FBFMT_A4R4G4B4:
    case FBFMT_X4R4G4B4:
        return D3DFMT_X4R4G4B4;
    case FBFMT_R3G3B2:
        return D3DFMT_R3G3B2;
    default:
        return D3DFMT_UNKNOWN;
    }
}

namespace {

struct FormatName {
    D3DFORMAT m_eFormat;
    const char* m_pcName;
};

// Builds the value and its text from the same token, so the two cannot disagree.
#define NI_DX9_FORMAT_NAME(name)                                                                   \
    { name, #name }

constexpr FormatName kFormatNames[] = {
    NI_DX9_FORMAT_NAME(D3DFMT_UNKNOWN),
    NI_DX9_FORMAT_NAME(D3DFMT_R8G8B8),
    NI_DX9_FORMAT_NAME(D3DFMT_A8R8G8B8),
    NI_DX9_FORMAT_NAME(D3DFMT_X8R8G8B8),
    NI_DX9_FORMAT_NAME(D3DFMT_R5G6B5),
    NI_DX9_FORMAT_NAME(D3DFMT_X1R5G5B5),
    NI_DX9_FORMAT_NAME(D3DFMT_A1R5G5B5),
    NI_DX9_FORMAT_NAME(D3DFMT_A4R4G4B4),
    NI_DX9_FORMAT_NAME(D3DFMT_R3G3B2),
    NI_DX9_FORMAT_NAME(D3DFMT_A8),
    NI_DX9_FORMAT_NAME(D3DFMT_A8R3G3B2),
    NI_DX9_FORMAT_NAME(D3DFMT_X4R4G4B4),
    NI_DX9_FORMAT_NAME(D3DFMT_A2B10G10R10),
    NI_DX9_FORMAT_NAME(D3DFMT_A8B8G8R8),
    NI_DX9_FORMAT_NAME(D3DFMT_X8B8G8R8),
    NI_DX9_FORMAT_NAME(D3DFMT_G16R16),
    NI_DX9_FORMAT_NAME(D3DFMT_A2R10G10B10),
    NI_DX9_FORMAT_NAME(D3DFMT_A16B16G16R16),
    NI_DX9_FORMAT_NAME(D3DFMT_A8P8),
    NI_DX9_FORMAT_NAME(D3DFMT_P8),
    NI_DX9_FORMAT_NAME(D3DFMT_L8),
    NI_DX9_FORMAT_NAME(D3DFMT_A8L8),
    NI_DX9_FORMAT_NAME(D3DFMT_A4L4),
    NI_DX9_FORMAT_NAME(D3DFMT_V8U8),
    NI_DX9_FORMAT_NAME(D3DFMT_L6V5U5),
    NI_DX9_FORMAT_NAME(D3DFMT_X8L8V8U8),
    NI_DX9_FORMAT_NAME(D3DFMT_Q8W8V8U8),
    NI_DX9_FORMAT_NAME(D3DFMT_V16U16),
    NI_DX9_FORMAT_NAME(D3DFMT_A2W10V10U10),
    NI_DX9_FORMAT_NAME(D3DFMT_UYVY),
    NI_DX9_FORMAT_NAME(D3DFMT_R8G8_B8G8),
    NI_DX9_FORMAT_NAME(D3DFMT_YUY2),
    NI_DX9_FORMAT_NAME(D3DFMT_G8R8_G8B8),
    NI_DX9_FORMAT_NAME(D3DFMT_DXT1),
    NI_DX9_FORMAT_NAME(D3DFMT_DXT2),
    NI_DX9_FORMAT_NAME(D3DFMT_DXT3),
    NI_DX9_FORMAT_NAME(D3DFMT_DXT4),
    NI_DX9_FORMAT_NAME(D3DFMT_DXT5),
    NI_DX9_FORMAT_NAME(D3DFMT_D16_LOCKABLE),
    NI_DX9_FORMAT_NAME(D3DFMT_D32),
    NI_DX9_FORMAT_NAME(D3DFMT_D15S1),
    NI_DX9_FORMAT_NAME(D3DFMT_D24S8),
    NI_DX9_FORMAT_NAME(D3DFMT_D24X8),
    NI_DX9_FORMAT_NAME(D3DFMT_D24X4S4),
    NI_DX9_FORMAT_NAME(D3DFMT_D16),
    NI_DX9_FORMAT_NAME(D3DFMT_D32F_LOCKABLE),
    NI_DX9_FORMAT_NAME(D3DFMT_D24FS8),
    NI_DX9_FORMAT_NAME(D3DFMT_L16),
    NI_DX9_FORMAT_NAME(D3DFMT_VERTEXDATA),
    NI_DX9_FORMAT_NAME(D3DFMT_INDEX16),
    NI_DX9_FORMAT_NAME(D3DFMT_INDEX32),
    NI_DX9_FORMAT_NAME(D3DFMT_Q16W16V16U16),
    NI_DX9_FORMAT_NAME(D3DFMT_MULTI2_ARGB8),
    NI_DX9_FORMAT_NAME(D3DFMT_R16F),
    NI_DX9_FORMAT_NAME(D3DFMT_G16R16F),
    NI_DX9_FORMAT_NAME(D3DFMT_A16B16G16R16F),
    NI_DX9_FORMAT_NAME(D3DFMT_R32F),
    NI_DX9_FORMAT_NAME(D3DFMT_G32R32F),
    NI_DX9_FORMAT_NAME(D3DFMT_A32B32G32R32F),
    NI_DX9_FORMAT_NAME(D3DFMT_CxV8U8),
};

#undef NI_DX9_FORMAT_NAME

} // namespace

// Returns string literals, which the caller must not free. D3DFMT_UNKNOWN is itself listed and
// gives "D3DFMT_UNKNOWN"; plain "UNKNOWN" means that the value is not in the table.
const char* NiDX9Renderer::GetFormatName(D3DFORMAT format) {
    for (const FormatName& entry : kFormatNames) {
        if (entry.m_eFormat == format) {
            return entry.m_pcName;
        }
    }
    return "UNKNOWN";
}

std::int32_t NiDX9Renderer::GetFormatBitDepth(D3DFORMAT format) {
    // A non-zero size is final. Zero does not tell a format without a fixed size from an
    // unrecognised one, so the switch separates them as 0 and -1; callers must handle both before
    // using the result as a size.
    if (const std::uint32_t bits = platform::D3DFormatBits(format)) {
        return static_cast<std::int32_t>(bits);
    }
    switch (format) {
    // Known formats without a fixed pixel size.
    case D3DFMT_UNKNOWN:
    case D3DFMT_VERTEXDATA:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_YUY2:
    case D3DFMT_UYVY:
    case D3DFMT_R8G8_B8G8:
    case D3DFMT_G8R8_G8B8:
    case D3DFMT_MULTI2_ARGB8:
        return 0;
    default:
        return -1;
    }
}

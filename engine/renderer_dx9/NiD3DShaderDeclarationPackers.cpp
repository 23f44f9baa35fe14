// The conversion table of the shader declarations: one function per (output type,
// source data type) cell. A function converts every vertex of one entry; which cell
// applies is decided once per entry.
//
// Source components are read as follows wherever a float is needed: floats and blend
// data as they are, unsigned integers scaled to [0, 1] (UINT32 x 2^-32, UINT16 / 65535,
// UINT8 / 255), signed integers scaled to [-1, 1] and clamped at -1 (INT32 / (2^31 - 1),
// INT16 / 32767, INT8 / 127).

#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using Params = NiD3DShaderDeclaration::PackingParameters;

enum SourceGroup : std::uint32_t {
    GROUP_FLOAT = 0,
    GROUP_INT32,
    GROUP_UINT32,
    GROUP_INT16,
    GROUP_UINT16,
    GROUP_INT8,
    GROUP_UINT8,
    GROUP_BLEND,
};

constexpr std::uint32_t kTypeSizes[NiD3DShaderDeclaration::SPTYPE_COUNT] = {
    4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0};

// Components of each output type (bytes for the 4-byte colour and UBYTE4 kinds).
constexpr std::uint32_t kOutputComponents[NiD3DShaderDeclaration::SPTYPE_COUNT] = {
    1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4, 0};

std::uint32_t PackGroupOf(std::uint32_t source) {
    return (source - 1) / 4;
}

std::uint32_t ComponentsOf(std::uint32_t source) {
    return (source - 1) % 4 + 1;
}

// The source element of vertex i.
const std::uint8_t* SourceOf(const Params& p, std::uint32_t i) {
    const std::uint32_t index = p.m_pusVertexMap ? p.m_pusVertexMap[i] : i;
    return static_cast<const std::uint8_t*>(p.m_pvSource) +
           static_cast<std::size_t>(index) * p.m_uiSourceStride;
}

std::uint8_t* DestinationOf(const Params& p, std::uint32_t i) {
    return static_cast<std::uint8_t*>(p.m_pvDestination) +
           static_cast<std::size_t>(i) * p.m_uiOutputStride;
}

template <class T> T Load(const std::uint8_t* at, std::uint32_t component) {
    T value;
    std::memcpy(&value, at + component * sizeof(T), sizeof(T));
    return value;
}

template <class T> void PackStore(std::uint8_t* at, std::uint32_t component, T value) {
    std::memcpy(at + component * sizeof(T), &value, sizeof(T));
}

// One component as a float, by source group.
template <std::uint32_t Group> float ReadFloat(const std::uint8_t* at, std::uint32_t c) {
    if constexpr (Group == GROUP_FLOAT || Group == GROUP_BLEND) {
        return Load<float>(at, c);
    } else if constexpr (Group == GROUP_INT32) {
        return std::max(static_cast<float>(Load<std::int32_t>(at, c) / 2147483647.0), -1.0f);
    } else if constexpr (Group == GROUP_UINT32) {
        return static_cast<float>(Load<std::uint32_t>(at, c) * (1.0 / 4294967296.0));
    } else if constexpr (Group == GROUP_INT16) {
        return std::max(Load<std::int16_t>(at, c) / 32767.0f, -1.0f);
    } else if constexpr (Group == GROUP_UINT16) {
        return Load<std::uint16_t>(at, c) / 65535.0f;
    } else if constexpr (Group == GROUP_INT8) {
        return std::max(Load<std::int8_t>(at, c) / 127.0f, -1.0f);
    } else {
        return Load<std::uint8_t>(at, c) / 255.0f;
    }
}

// One integer component's raw value (for the low-bits conversions).
template <std::uint32_t Group> std::uint32_t ReadRaw(const std::uint8_t* at, std::uint32_t c) {
    if constexpr (Group == GROUP_INT32 || Group == GROUP_UINT32) {
        return Load<std::uint32_t>(at, c);
    } else if constexpr (Group == GROUP_INT16 || Group == GROUP_UINT16) {
        return Load<std::uint16_t>(at, c);
    } else {
        return Load<std::uint8_t>(at, c);
    }
}

// Truncated toward zero; values beyond the 32-bit range saturate first.
std::int32_t Truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

std::uint32_t Fill(Params& p, std::uint8_t byte) {
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        std::memset(DestinationOf(p, i), byte, p.m_uiOutputSize);
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

std::uint32_t PackNothing(Params&) {
    return 0;
}

// --- float outputs ----------------------------------------------------------------------------

// Every vertex gets the output's components: component c read from the source while the
// source has it, 0 for the rest.
template <class Out, class Read> std::uint32_t PackComponents(Params& p, Read read) {
    if (!p.m_pvSource) {
        return Fill(p, 0);
    }
    const std::uint32_t out = kOutputComponents[p.m_eOutputType];
    const std::uint32_t in = std::min(ComponentsOf(p.m_eSourceType), out);
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        const std::uint8_t* source = SourceOf(p, i);
        std::uint8_t* destination = DestinationOf(p, i);
        for (std::uint32_t c = 0; c < out; ++c) {
            PackStore<Out>(destination, c, c < in ? static_cast<Out>(read(source, c)) : Out{});
        }
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

template <std::uint32_t Group> std::uint32_t PackToFloat(Params& p) {
    return PackComponents<float>(
        p, [](const std::uint8_t* source, std::uint32_t c) { return ReadFloat<Group>(source, c); });
}

// --- D3DCOLOR ---------------------------------------------------------------------------------

std::uint32_t PackChannel(float value) {
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * 255.0f));
}

// Float or blend components r, g, b (a) as A R G B; what the source lacks is 0 (alpha
// 255).
template <std::uint32_t Group> std::uint32_t PackColorFromFloats(Params& p) {
    if (!p.m_pvSource) {
        return Fill(p, 0xFF);
    }
    const std::uint32_t in = ComponentsOf(p.m_eSourceType);
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        const std::uint8_t* source = SourceOf(p, i);
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::uint32_t k = 0; k < in; ++k) {
            c[k] = Load<float>(source, k);
        }
        const std::uint32_t value = PackChannel(c[3]) << 24 | PackChannel(c[0]) << 16 |
                                    PackChannel(c[1]) << 8 | PackChannel(c[2]);
        PackStore<std::uint32_t>(DestinationOf(p, i), 0, value);
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

std::uint32_t PackColor32Copy(Params& p) {
    if (!p.m_pvSource) {
        return Fill(p, 0xFF);
    }
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        PackStore<std::uint32_t>(DestinationOf(p, i), 0, Load<std::uint32_t>(SourceOf(p, i), 0));
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

std::uint32_t PackColorHighBytes(Params& p) {
    if (!p.m_pvSource) {
        return Fill(p, 0xFF);
    }
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        const std::uint8_t* source = SourceOf(p, i);
        auto high = [&](std::uint32_t c) {
            return std::uint32_t{Load<std::uint16_t>(source, c)} >> 8;
        };
        PackStore<std::uint32_t>(DestinationOf(p, i), 0,
                                 high(3) << 24 | high(0) << 16 | high(1) << 8 | high(2));
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

// Bytes in memory order, the rest zero. Also the UBYTE4 byte copy.
std::uint32_t PackByteCopy(Params& p) {
    if (!p.m_pvSource) {
        return Fill(p, p.m_eOutputType == NiD3DShaderDeclaration::SPTYPE_UBYTECOLOR ? 0xFF : 0);
    }
    const std::uint32_t in = std::min<std::uint32_t>(ComponentsOf(p.m_eSourceType), 4);
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        std::uint8_t bytes[4] = {};
        std::memcpy(bytes, SourceOf(p, i), in);
        std::memcpy(DestinationOf(p, i), bytes, 4);
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

// --- UBYTE4 and SHORT -------------------------------------------------------------------------

template <class Out, std::uint32_t Group> std::uint32_t PackFloatToInteger(Params& p) {
    return PackComponents<Out>(p, [](const std::uint8_t* source, std::uint32_t c) {
        return static_cast<std::uint32_t>(Truncate(Load<float>(source, c)));
    });
}

// Low bits of integer components; bytes of 8-bit sources widened as 0-255.
template <class Out, std::uint32_t Group> std::uint32_t PackIntegerToInteger(Params& p) {
    return PackComponents<Out>(
        p, [](const std::uint8_t* source, std::uint32_t c) { return ReadRaw<Group>(source, c); });
}

// --- normalized, packed and half-float outputs -------------------------------------------------

std::uint16_t ToHalf(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000;
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    std::uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent == 0xFF) {
        return static_cast<std::uint16_t>(sign | 0x7C00 | (mantissa ? 0x200 : 0));
    }
    const std::int32_t e = static_cast<std::int32_t>(exponent) - 127 + 15;
    if (e >= 31) {
        return static_cast<std::uint16_t>(sign | 0x7C00);
    }
    if (e <= 0) {
        if (e < -10) {
            return static_cast<std::uint16_t>(sign);
        }
        mantissa |= 0x800000;
        const std::uint32_t shift = static_cast<std::uint32_t>(14 - e);
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t middle = 1u << (shift - 1);
        if (rest > middle || (rest == middle && (half & 1))) {
            ++half;
        }
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1FFF;
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1))) {
        ++half; // may carry into the exponent, which rounds up correctly
    }
    return static_cast<std::uint16_t>(sign | half);
}

std::int32_t Scale(float value, float low, float scale) {
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, low, 1.0f);
    return static_cast<std::int32_t>(std::lround(clamped * scale));
}

template <std::uint32_t Group> std::uint32_t PackNormalized(Params& p) {
    if (!p.m_pvSource) {
        return Fill(p, 0);
    }
    const std::uint32_t type = p.m_eOutputType;
    const std::uint32_t out = kOutputComponents[type];
    const std::uint32_t in = std::min(ComponentsOf(p.m_eSourceType), out);
    for (std::uint32_t i = 0; i < p.m_usVertexCount; ++i) {
        const std::uint8_t* source = SourceOf(p, i);
        std::uint8_t* destination = DestinationOf(p, i);
        float c[4] = {};
        for (std::uint32_t k = 0; k < in; ++k) {
            c[k] = ReadFloat<Group>(source, k);
        }
        switch (type) {
        case NiD3DShaderDeclaration::SPTYPE_NORMUBYTE4:
            for (std::uint32_t k = 0; k < 4; ++k) {
                destination[k] = static_cast<std::uint8_t>(Scale(c[k], 0.0f, 255.0f));
            }
            break;
        case NiD3DShaderDeclaration::SPTYPE_NORMSHORT2:
        case NiD3DShaderDeclaration::SPTYPE_NORMSHORT4:
            for (std::uint32_t k = 0; k < out; ++k) {
                PackStore<std::int16_t>(destination, k,
                                        static_cast<std::int16_t>(Scale(c[k], -1.0f, 32767.0f)));
            }
            break;
        case NiD3DShaderDeclaration::SPTYPE_NORMUSHORT2:
        case NiD3DShaderDeclaration::SPTYPE_NORMUSHORT4:
            for (std::uint32_t k = 0; k < out; ++k) {
                PackStore<std::uint16_t>(destination, k,
                                         static_cast<std::uint16_t>(Scale(c[k], 0.0f, 65535.0f)));
            }
            break;
        case NiD3DShaderDeclaration::SPTYPE_UDEC3: {
            std::uint32_t packed = 0;
            for (std::uint32_t k = 0; k < 3; ++k) {
                packed |= static_cast<std::uint32_t>(Scale(c[k], 0.0f, 1023.0f)) << (10 * k);
            }
            PackStore<std::uint32_t>(destination, 0, packed);
            break;
        }
        case NiD3DShaderDeclaration::SPTYPE_NORMDEC3: {
            std::uint32_t packed = 0;
            for (std::uint32_t k = 0; k < 3; ++k) {
                packed |= (static_cast<std::uint32_t>(Scale(c[k], -1.0f, 511.0f)) & 0x3FF)
                          << (10 * k);
            }
            PackStore<std::uint32_t>(destination, 0, packed);
            break;
        }
        default: // FLOAT16_2, FLOAT16_4
            for (std::uint32_t k = 0; k < out; ++k) {
                PackStore<std::uint16_t>(destination, k, ToHalf(c[k]));
            }
            break;
        }
    }
    return p.m_usVertexCount * p.m_uiOutputSize;
}

template <template <std::uint32_t> class Pick>
NiD3DShaderDeclaration::PackFunction ByGroup(std::uint32_t group) {
    switch (group) {
    case GROUP_FLOAT:
        return Pick<GROUP_FLOAT>::Get();
    case GROUP_INT32:
        return Pick<GROUP_INT32>::Get();
    case GROUP_UINT32:
        return Pick<GROUP_UINT32>::Get();
    case GROUP_INT16:
        return Pick<GROUP_INT16>::Get();
    case GROUP_UINT16:
        return Pick<GROUP_UINT16>::Get();
    case GROUP_INT8:
        return Pick<GROUP_INT8>::Get();
    case GROUP_UINT8:
        return Pick<GROUP_UINT8>::Get();
    default:
        return Pick<GROUP_BLEND>::Get();
    }
}

template <std::uint32_t G> struct FloatPick {
    static NiD3DShaderDeclaration::PackFunction Get() { return &PackToFloat<G>; }
};
template <std::uint32_t G> struct NormalizedPick {
    static NiD3DShaderDeclaration::PackFunction Get() { return &PackNormalized<G>; }
};

// The function of a cell, or null for an empty cell.
NiD3DShaderDeclaration::PackFunction Choose(std::uint32_t output, std::uint32_t source) {
    using D = NiD3DShaderDeclaration;
    if (source == D::SDT_NONE) {
        return &PackNothing;
    }
    if (source >= D::SDT_COUNT || output >= D::SPTYPE_NONE) {
        return nullptr;
    }
    const std::uint32_t group = PackGroupOf(source);
    const std::uint32_t components = ComponentsOf(source);
    switch (output) {
    case D::SPTYPE_FLOAT1:
    case D::SPTYPE_FLOAT2:
    case D::SPTYPE_FLOAT3:
    case D::SPTYPE_FLOAT4:
        return ByGroup<FloatPick>(group);
    case D::SPTYPE_UBYTECOLOR:
        switch (group) {
        case GROUP_FLOAT:
            return components >= 3 ? &PackColorFromFloats<GROUP_FLOAT> : &PackNothing;
        case GROUP_INT32:
        case GROUP_UINT32:
            return components == 1 ? &PackColor32Copy : &PackNothing;
        case GROUP_INT16:
        case GROUP_UINT16:
            return components == 4 ? &PackColorHighBytes : &PackNothing;
        case GROUP_INT8:
        case GROUP_UINT8:
            return &PackByteCopy;
        default:
            return &PackColorFromFloats<GROUP_BLEND>;
        }
    case D::SPTYPE_UBYTE4:
        switch (group) {
        case GROUP_FLOAT:
            return &PackFloatToInteger<std::uint8_t, GROUP_FLOAT>;
        case GROUP_INT32:
        case GROUP_UINT32:
            return &PackIntegerToInteger<std::uint8_t, GROUP_INT32>;
        case GROUP_INT16:
        case GROUP_UINT16:
            return &PackIntegerToInteger<std::uint8_t, GROUP_INT16>;
        case GROUP_INT8:
        case GROUP_UINT8:
            return &PackByteCopy;
        default:
            return &PackNothing;
        }
    case D::SPTYPE_SHORT2:
    case D::SPTYPE_SHORT4:
        switch (group) {
        case GROUP_FLOAT:
            return &PackFloatToInteger<std::uint16_t, GROUP_FLOAT>;
        case GROUP_INT32:
        case GROUP_UINT32:
            return &PackIntegerToInteger<std::uint16_t, GROUP_INT32>;
        case GROUP_INT16:
        case GROUP_UINT16:
            return &PackIntegerToInteger<std::uint16_t, GROUP_INT16>;
        case GROUP_INT8:
        case GROUP_UINT8:
            return &PackIntegerToInteger<std::uint16_t, GROUP_UINT8>;
        default:
            return &PackNothing;
        }
    default: // the normalized, packed and half-float outputs
        return ByGroup<NormalizedPick>(group);
    }
}

// The entries live until the library shuts down, or at the latest until the process ends
// (programs that never shut the library down must not leave them behind).
struct PackerTable {
    NiTArray<NiD3DShaderDeclaration::NiPackerEntry*> m_kEntries{0, 1};
    ~PackerTable() {
        for (std::uint32_t i = 0; i < m_kEntries.GetSize(); ++i) {
            delete m_kEntries.GetAt(i);
        }
    }
};

NiTArray<NiD3DShaderDeclaration::NiPackerEntry*>& Table() {
    static PackerTable table;
    return table.m_kEntries;
}

} // namespace

void NiD3DShaderDeclaration::InitializePackers() {
    NiTArray<NiPackerEntry*>& table = Table();
    if (table.GetEffectiveSize() == SPTYPE_COUNT) {
        return;
    }
    ShutdownPackers();
    table.SetAllocatedSize(SPTYPE_COUNT);
    for (std::uint32_t output = 0; output < SPTYPE_COUNT; ++output) {
        auto* entry = new NiPackerEntry;
        entry->m_eOutputType = output;
        table.SetAt(output, entry);
        for (std::uint32_t source = 0; source < SDT_COUNT; ++source) {
            SetPacker(output, source);
        }
    }
}

void NiD3DShaderDeclaration::ShutdownPackers() {
    NiTArray<NiPackerEntry*>& table = Table();
    for (std::uint32_t i = 0; i < table.GetSize(); ++i) {
        if (NiPackerEntry* entry = table.GetAt(i)) {
            entry->m_kPackers.RemoveAll();
            delete entry;
        }
    }
    table.SetAllocatedSize(0);
}

void NiD3DShaderDeclaration::SetPacker(std::uint32_t outputType, std::uint32_t sourceType) {
    NiPackerEntry* entry = Table().GetAt(outputType);
    if (entry && sourceType < PACKER_SLOTS) {
        entry->m_kPackers.SetAt(sourceType, Choose(outputType, sourceType));
    }
}

NiD3DShaderDeclaration::PackFunction NiD3DShaderDeclaration::GetPacker(std::uint32_t outputType,
                                                                       std::uint32_t sourceType) {
    const NiPackerEntry* entry = Table().GetAt(outputType);
    return entry ? entry->m_kPackers.GetAt(sourceType) : nullptr;
}

std::uint32_t NiD3DShaderDeclaration::GetTypeSize(std::uint32_t type) {
    return type < SPTYPE_COUNT ? kTypeSizes[type] : 0;
}

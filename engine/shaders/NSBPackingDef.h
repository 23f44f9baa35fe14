#pragma once
// A named vertex layout of a binary shader: per entry the stream, the program register,
// the engine's vertex input, the engine's data type, the tessellator method and the
// Direct3D usage (14: none given, taken from the input). Building a shader turns it into
// the renderer's shader declaration.

#include "engine/core/NiHeapString.h"

#include <cstdint>
#include <vector>

class NiBinaryStream;
class NiD3DShaderDeclaration;
class NiDX9Renderer;

class NSBPackingDef {
public:
    struct NSBPDEntry {
        std::uint32_t m_uiStream = 0;
        std::uint32_t m_uiRegister = 0;
        std::uint32_t m_uiInput = 0xFFFFFFFF;
        std::uint32_t m_uiType = 0x7FFFFFFF;
        std::uint32_t m_uiTesselator = 0;
        std::uint32_t m_uiUsage = 0;
        std::uint32_t m_uiUsageIndex = 0;
    };

    // What a Direct3D 9 device offers a vertex layout: 16 streams, 16 program input
    // registers, and indexes 0 to 15 of a usage.
    static constexpr std::uint32_t kMaxStreams = 16;
    static constexpr std::uint32_t kMaxRegisters = 16;
    static constexpr std::uint32_t kMaxUsageIndex = 15;

    explicit NSBPackingDef(const char* name = nullptr) { SetName(name); }

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    bool GetFixedFunction() const { return m_bFixedFunction; }
    void SetFixedFunction(bool fixedFunction) { m_bFixedFunction = fixedFunction; }

    // An entry of the same stream and register is overwritten in place (reported);
    // otherwise one is appended. Always true.
    bool AddPackingEntry(std::uint32_t stream, std::uint32_t shaderRegister, std::uint32_t input,
                         std::uint32_t type, std::uint32_t tesselator, std::uint32_t usage,
                         std::uint32_t usageIndex);
    const NSBPDEntry* GetFirstEntry();
    const NSBPDEntry* GetNextEntry();
    std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }
    // The number of distinct streams and the most entries one stream has.
    void GetStreamCounts(std::uint32_t& streamCount, std::uint32_t& maxEntriesPerStream) const;

    // A new declaration, null when the renderer makes none.
    NiD3DShaderDeclaration* GetShaderDeclaration(NiDX9Renderer* renderer) const;

    bool SaveBinary(NiBinaryStream& stream) const;
    // False also for an entry whose stream, register or usage index the device does not
    // offer.
    bool LoadBinary(NiBinaryStream& stream);

private:
    NiHeapString m_kName;
    bool m_bFixedFunction = false;
    std::vector<NSBPDEntry> m_kEntries;
    std::size_t m_uiIterator = 0;
};

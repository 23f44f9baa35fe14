#pragma once
// The constants a binary shader's vertex or pixel programs read, as a shader file keeps
// them: a main list of entries and two platform lists ("DX9" entries apply on platform
// bit 2 only, "XENON" entries on bit 8). Building a shader turns a map into the
// renderer's constant map, with the "DX9" entries added after the main ones.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"

#include <cstdint>
#include <vector>

class NiBinaryStream;
class NiD3DSCM_Pixel;
class NiD3DSCM_Vertex;
class NiD3DShaderConstantMap;
class NiDX9Renderer;
class NiShaderDesc;

class NSBConstantMap : public NiRefObject {
public:
    // Program types.
    static constexpr std::uint32_t PROGRAM_NONE = 0;
    static constexpr std::uint32_t PROGRAM_PIXEL = 1;
    static constexpr std::uint32_t PROGRAM_VERTEX = 2;
    // Platform bits of the platform lists.
    static constexpr std::uint32_t PLATFORM_DX9 = 0x2;
    static constexpr std::uint32_t PLATFORM_XENON = 0x8;

    class NSBCM_Entry : public NiD3DShaderConstantMapEntry {
    public:
        using NiD3DShaderConstantMapEntry::NiD3DShaderConstantMapEntry;
        bool SaveBinary(NiBinaryStream& stream) const;
        bool LoadBinary(NiBinaryStream& stream);
    };
    using EntryList = std::vector<NiPointer<NSBCM_Entry>>;

    explicit NSBConstantMap(std::uint32_t programType = PROGRAM_NONE)
        : m_uiProgramType(programType) {}
    ~NSBConstantMap() override = default;

    std::uint32_t GetProgramType() const { return m_uiProgramType; }
    void SetProgramType(std::uint32_t type) { m_uiProgramType = type; }

    // False (reported) when the main list holds the key (letter case counts). With copy
    // the entry owns a copy of the data; without, it refers to the caller's block.
    virtual bool AddEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                          std::uint32_t shaderRegister, std::uint32_t registerCount,
                          const char* variableName, std::uint32_t dataSize,
                          std::uint32_t dataStride, const void* data, bool copy = true);
    // Bit 2 of the mask adds to the "DX9" list, bit 8 to the "XENON" list; a list that
    // holds the key refuses it silently. False when the "XENON" add fails, else the
    // "DX9" add's result (true when bit 2 is clear).
    virtual bool AddPlatformSpecificEntry(std::uint32_t platforms, const char* key,
                                          std::uint32_t flags, std::uint32_t extra,
                                          std::uint32_t shaderRegister,
                                          std::uint32_t registerCount, const char* variableName,
                                          std::uint32_t dataSize, std::uint32_t dataStride,
                                          const void* data, bool copy = true);

    NSBCM_Entry* GetEntryByKey(const char* key) const;
    // Platform 2 or 8; null for any other platform.
    NSBCM_Entry* GetPlatformSpecificEntry(std::uint32_t platform, const char* key) const;
    // The position in the main list, -1 when absent.
    std::int32_t GetEntryIndex(const char* key) const;
    std::uint32_t GetTotalEntryCount() const;
    const EntryList& GetEntries() const { return m_kEntries; }
    const EntryList& GetDX9Entries() const { return m_kDX9Entries; }
    const EntryList& GetXenonEntries() const { return m_kXenonEntries; }

    // A new renderer map of the main and "DX9" entries; null without a renderer, for a
    // map of another program type or one without entries. Entries that fail are
    // reported and left out.
    virtual NiD3DSCM_Pixel* GetD3DSCM_Pixel(NiDX9Renderer* renderer, NiShaderDesc* description);
    virtual NiD3DSCM_Vertex* GetD3DSCM_Vertex(NiDX9Renderer* renderer,
                                              NiShaderDesc* description);

    // The program type, then the entry lists.
    virtual bool SaveBinary(NiBinaryStream& stream);
    virtual bool LoadBinary(NiBinaryStream& stream);
    // The main, "DX9" and "XENON" lists, each counted; reading follows the file version.
    virtual bool SaveBinaryEntries(NiBinaryStream& stream);
    virtual bool LoadBinaryEntries(NiBinaryStream& stream);

protected:
    static NSBCM_Entry* Find(const EntryList& list, const char* key);
    static bool Append(EntryList& list, const char* key, std::uint32_t flags, std::uint32_t extra,
                       std::uint32_t shaderRegister, std::uint32_t registerCount,
                       const char* variableName, std::uint32_t dataSize,
                       std::uint32_t dataStride, const void* data, bool copy);
    static bool SaveList(NiBinaryStream& stream, const EntryList& list);
    static bool LoadList(NiBinaryStream& stream, EntryList& list);
    bool FillD3DMap(NiD3DShaderConstantMap& map, NiShaderDesc* description, bool vertex,
                    const char* failure);

    std::uint32_t m_uiProgramType;
    EntryList m_kEntries;
    EntryList m_kDX9Entries;
    EntryList m_kXenonEntries;
};

NiSmartPointer(NSBConstantMap);

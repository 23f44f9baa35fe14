#pragma once
// Free-form data a shader file attaches to a shader, an implementation or a pass: named
// blocks of keyed values (each block a constant map that serves no program). Sets are
// shared by reference with the binary shaders built from the file.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/shaders/NSBConstantMap.h"

#include <memory>
#include <vector>

class NSBUserDefinedDataBlock : public NSBConstantMap {
public:
    explicit NSBUserDefinedDataBlock(const char* name = nullptr);

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);

    // False (reported) when the main list holds the key; the entry has no register
    // (0xFFFFFFFF), one register and no variable name.
    virtual bool AddEntry(const char* key, std::uint32_t flags, std::uint32_t dataSize,
                          std::uint32_t dataStride, const void* data, bool copy = true);
    using NSBConstantMap::AddEntry;

    // Blocks feed no program.
    NiD3DSCM_Pixel* GetD3DSCM_Pixel(NiDX9Renderer*, NiShaderDesc*) override { return nullptr; }
    NiD3DSCM_Vertex* GetD3DSCM_Vertex(NiDX9Renderer*, NiShaderDesc*) override { return nullptr; }

    // The name, then the map.
    bool SaveBinary(NiBinaryStream& stream) override;
    bool LoadBinary(NiBinaryStream& stream) override;

private:
    NiHeapString m_kName;
};

class NSBUserDefinedDataSet : public NiRefObject {
public:
    NSBUserDefinedDataSet() = default;
    ~NSBUserDefinedDataSet() override = default;

    // The first block whose name matches in any letter case. Found while `create` is
    // true: a warning is reported and the block returned. Absent: null, or with `create`
    // a new empty block appended.
    NSBUserDefinedDataBlock* GetBlock(const char* name, bool create);
    std::uint32_t GetBlockCount() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }
    NSBUserDefinedDataBlock* GetBlockAt(std::uint32_t index) const {
        return index < m_kBlocks.size() ? m_kBlocks[index].Get() : nullptr;
    }

    virtual bool SaveBinary(NiBinaryStream& stream);
    virtual bool LoadBinary(NiBinaryStream& stream);

private:
    std::vector<NiPointer<NSBUserDefinedDataBlock>> m_kBlocks;
};

NiSmartPointer(NSBUserDefinedDataSet);

// A set in a shader file: presence, then the set. Reading an absent set releases the
// owner's; a present one replaces it.
bool NSBSaveUserData(NiBinaryStream& stream, NSBUserDefinedDataSet* set);
bool NSBLoadUserData(NiBinaryStream& stream, NSBUserDefinedDataSetPtr& set);

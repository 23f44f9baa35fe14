#pragma once
// A geometry's cache of attribute constants: for the vertex and the pixel side, records
// that pair a constant-map entry's key (its register, plus SHADER_WIDE_KEY for entries of
// a shader's own maps) with the extra data of the geometry that supplies the value. The
// shader fills the records when it is set up on the geometry; while drawing, each side's
// cursor is a read position that the shader sets back to 0 before every pass and the
// constant maps advance.
//
// The cache is rebuilt whenever the shader is set up again, so it is never saved with
// its geometry and never copied by cloning.

#include "engine/core/NiExtraData.h"

#include <cstdint>
#include <memory>

class NiSCMExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    // The name the shader gives its cache.
    static constexpr const char* CACHE_NAME = "__NDL_SCMData";
    // Added to the register of an entry of a shader-wide constant map.
    static constexpr std::uint32_t SHADER_WIDE_KEY = 0x00FF0000;

    struct Item {
        std::uint32_t m_uiKey = 0;
        // Holds a reference, so a record never outlives the value it points at even when
        // the geometry drops that extra data before the cache is rebuilt.
        NiExtraDataPtr m_spExtraData;
    };

    NiSCMExtraData(const char* name, std::uint32_t vertexCapacity, std::uint32_t pixelCapacity);
    ~NiSCMExtraData() override;

    bool IsStreamable() const override { return false; }
    bool IsCloneable() const override { return false; }

    std::uint32_t GetVertexCapacity() const { return m_uiVertexCapacity; }
    std::uint32_t GetPixelCapacity() const { return m_uiPixelCapacity; }

    // Filling: stores a record at the side's cursor and advances it; false (nothing
    // stored) when the side is full.
    bool AddVertexItem(std::uint32_t key, NiExtraData* extraData);
    bool AddPixelItem(std::uint32_t key, NiExtraData* extraData);

    // Reading: the cursors, their reset before a pass, and the record at a position (null
    // at or past the capacity).
    std::uint32_t GetVertexCursor() const { return m_uiVertexCursor; }
    std::uint32_t GetPixelCursor() const { return m_uiPixelCursor; }
    void SetVertexCursor(std::uint32_t cursor) { m_uiVertexCursor = cursor; }
    void SetPixelCursor(std::uint32_t cursor) { m_uiPixelCursor = cursor; }
    void ResetCursors() { m_uiVertexCursor = m_uiPixelCursor = 0; }
    const Item* GetVertexItem(std::uint32_t index) const {
        return index < m_uiVertexCapacity ? &m_pkVertexItems[index] : nullptr;
    }
    const Item* GetPixelItem(std::uint32_t index) const {
        return index < m_uiPixelCapacity ? &m_pkPixelItems[index] : nullptr;
    }

private:
    std::uint32_t m_uiVertexCapacity;
    std::uint32_t m_uiPixelCapacity;
    std::uint32_t m_uiVertexCursor = 0;
    std::uint32_t m_uiPixelCursor = 0;
    std::unique_ptr<Item[]> m_pkVertexItems;
    std::unique_ptr<Item[]> m_pkPixelItems;
};

NiSmartPointer(NiSCMExtraData);

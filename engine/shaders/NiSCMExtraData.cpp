/*
 * Allocates one fixed-size record array per side at construction and fills it in call order; both
 * sides use the same bounded append, each on its own array, capacity and cursor.
 */
#include "engine/shaders/NiSCMExtraData.h"

NiImplementRTTI(NiSCMExtraData, NiExtraData);

namespace {

// A capacity of 0 gives a null array, which the bounds check in AddItem keeps from being indexed.
std::unique_ptr<NiSCMExtraData::Item[]> MakeItems(std::uint32_t capacity) {
    return capacity ? std::make_unique<NiSCMExtraData::Item[]>(capacity) : nullptr;
}

bool AddItem(NiSCMExtraData::Item* items, std::uint32_t capacity, std::uint32_t& cursor,
             std::uint32_t key, NiExtraData* extraData) {
    // With capacity 2, the adds at cursors 0 and 1 succeed and a third returns false, leaving the
    // cursor at 2.
    if (cursor >= capacity) {
        return false;
    }
    items[cursor].m_uiKey = key;
    items[cursor].m_spExtraData = extraData;
    ++cursor;
    return true;
}

} // namespace

NiSCMExtraData::NiSCMExtraData(const char* name, std::uint32_t vertexCapacity,
                               std::uint32_t pixelCapacity)
    : m_uiVertexCapacity(vertexCapacity), m_uiPixelCapacity(pixelCapacity),
      m_pkVertexItems(MakeItems(vertexCapacity)), m_pkPixelItems(MakeItems(pixelCapacity)) {
    SetName(name);
}

NiSCMExtraData::~NiSCMExtraData() = default;

bool NiSCMExtraData::AddVertexItem(std::uint32_t key, NiExtraData* extraData) {
    return AddItem(m_pkVertexItems.get(), m_uiVertexCapacity, m_uiVertexCursor, key, extraData);
}

bool NiSCMExtraData::AddPixelItem(std::uint32_t key, NiExtraData* extraData) {
    return AddItem(m_pkPixelItems.get(), m_uiPixelCapacity, m_uiPixelCursor, key, extraData);
}

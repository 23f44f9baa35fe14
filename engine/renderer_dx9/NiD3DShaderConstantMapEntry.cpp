/*
 * Builds one constant map entry and holds its optional value, either in a private copy or by
 * pointing at the caller's block.
 */
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"

#include <cstring>

NiD3DShaderConstantMapEntry::NiD3DShaderConstantMapEntry(const char* key, std::uint32_t flags,
                                                         std::uint32_t extra,
                                                         std::uint32_t shaderRegister,
                                                         std::uint32_t registerCount,
                                                         const char* variableName)
    : m_kKey(key ? key : ""), m_uiFlags(flags), m_uiExtra(extra), m_uiRegister(shaderRegister),
      m_uiRegisterCount(registerCount), m_kVariableName(variableName ? variableName : "") {}

void NiD3DShaderConstantMapEntry::SetData(std::uint32_t size, std::uint32_t stride,
                                          const void* data, bool copy) {
    // Any earlier copy is freed before the new block is read, so data must not point into it.
    m_pkOwnedData.reset();
    m_bOwnsData = false;
    m_uiDataSize = data ? size : 0;
    m_uiDataStride = stride;
    m_pvData = nullptr;
    if (!data) {
        return;
    }
    if (copy) {
        // A size of 0 still allocates one byte, so an entry given a non-null block never ends up
        // with a null value pointer.
        m_pkOwnedData = std::make_unique<std::uint8_t[]>(size ? size : 1);
        std::memcpy(m_pkOwnedData.get(), data, size);
        m_pvData = m_pkOwnedData.get();
        m_bOwnsData = true;
    } else {
        m_pvData = data;
    }
}

// The global shader constants: named values shared by every shader, counted per
// registration.

#include "engine/renderer_dx9/NiD3DShaderFactory.h"

#include <cstring>

NiD3DGlobalConstantEntry::NiD3DGlobalConstantEntry(const char* name, std::uint32_t type,
                                                   std::uint32_t size, const void* data)
    : m_kName(name ? name : ""), m_uiAttributeType(type) {
    SetData(size, data);
}

// The size only grows. Writing 4 bytes to a 16-byte entry replaces the first 4, keeps the other 12
// and leaves the size at 16. Writing 32 bytes drops the old contents, zero-fills 32 bytes and
// copies over them. Null data with a larger size leaves zeros.
void NiD3DGlobalConstantEntry::SetData(std::uint32_t size, const void* data) {
    if (m_uiDataSize < size) {
        m_kData.clear();
        m_uiDataSize = size;
    }
    if (m_kData.size() != m_uiDataSize) {
        m_kData.assign(m_uiDataSize, 0);
    }
    if (data && size) {
        std::memcpy(m_kData.data(), data, size);
    }
}

NiD3DGlobalConstantEntry* FindGlobalShaderConstant(const char* name) {
    NiD3DShaderFactory* factory = GetD3DShaderFactory();
    NiD3DGlobalConstantEntry* entry = nullptr;
    if (factory && name) {
        factory->GetGlobalConstants().Lookup(name, entry);
    }
    return entry;
}

bool RegisterGlobalShaderConstant(const char* name, std::uint32_t type, std::uint32_t size,
                                  const void* data) {
    NiD3DShaderFactory* factory = GetD3DShaderFactory();
    if (!factory || !name) {
        return false;
    }
    // A name already registered with the same type gains one count and keeps its present value:
    // the size and data passed in are ignored. A different type is refused without changing the
    // count.
    if (NiD3DGlobalConstantEntry* entry = FindGlobalShaderConstant(name)) {
        if (entry->GetAttributeType() != type) {
            return false;
        }
        entry->IncRefCount();
        return true;
    }
    NiD3DGlobalConstantEntry* entry = new NiD3DGlobalConstantEntry(name, type, size, data);
    entry->IncRefCount();
    factory->GetGlobalConstants().SetAt(name, entry);
    return true;
}

bool ReleaseGlobalShaderConstant(const char* name) {
    NiD3DGlobalConstantEntry* entry = FindGlobalShaderConstant(name);
    if (!entry) {
        return false;
    }
    // On the last registration the name leaves the table before the count drops, so no lookup can
    // find an entry whose count has reached zero.
    if (entry->GetRefCount() == 1) {
        GetD3DShaderFactory()->GetGlobalConstants().RemoveAt(name);
    }
    entry->DecRefCount();
    return true;
}

// For an unknown name both outputs stay untouched. The size is that of the whole entry, which can
// exceed the size of the latest write.
bool GetGlobalShaderConstant(const char* name, std::uint32_t& size, const void*& data) {
    NiD3DGlobalConstantEntry* entry = FindGlobalShaderConstant(name);
    if (!entry) {
        return false;
    }
    size = entry->GetDataSize();
    data = entry->GetData();
    return true;
}

bool SetGlobalShaderConstant(const char* name, std::uint32_t size, const void* data) {
    NiD3DGlobalConstantEntry* entry = FindGlobalShaderConstant(name);
    if (!entry) {
        return false;
    }
    entry->SetData(size, data);
    return true;
}

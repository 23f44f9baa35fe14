#include "engine/core/NiStream.h"

NiObjectGroup::NiObjectGroup(std::uint32_t size)
    : m_uiSize(size), m_pvBuffer(size ? new unsigned char[size] : nullptr),
      m_pvFree(m_pvBuffer.get()) {}

NiStream::NiStream() : m_kGroups(0, 1), m_kObjects(0, 1024), m_kSaveMap(37) {}

NiStream::~NiStream() {
    for (unsigned int i = 0; i < m_kGroups.GetSize(); ++i) {
        delete m_kGroups.GetAt(i);
    }
}

NiObjectGroup* NiStream::GetObjectGroup(std::uint32_t index) const {
    return index < m_kGroups.GetSize() ? m_kGroups.GetAt(index) : nullptr;
}

bool NiStream::RegisterSaveObject(NiObject* object) {
    std::uint32_t linkId = 0;
    if (!object || m_kSaveMap.Lookup(object, linkId)) {
        return false;
    }
    m_kSaveMap.SetAt(object, m_kObjects.GetSize());
    m_kObjects.Add(object);
    return true;
}

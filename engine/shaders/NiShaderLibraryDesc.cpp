/*
 * Holds shader descriptions in slots whose indexes stay put: removing one leaves a gap, and the
 * next addition fills the first gap. Walkers must therefore expect null entries below the slot
 * count.
 */
#include "engine/shaders/NiShaderLibraryDesc.h"

#include <cstring>

NiShaderLibraryDesc::NiShaderLibraryDesc() : m_kShaderDescs(0, 1) {}

NiShaderLibraryDesc::~NiShaderLibraryDesc() {
    m_kShaderDescs.RemoveAll();
    m_kShaderDescs.SetAllocatedSize(0);
}

bool NiShaderLibraryDesc::AddShaderDesc(NiShaderDesc* shaderDesc) {
    if (!shaderDesc) {
        return false;
    }
    m_kShaderDescs.AddInFirstFreeSlot(shaderDesc);
    return true;
}

bool NiShaderLibraryDesc::RemoveShaderDesc(unsigned int index) {
    return m_kShaderDescs.RemoveAt(index) != nullptr;
}

NiShaderDesc* NiShaderLibraryDesc::FindShaderDesc(const char* name) const {
    if (!name) {
        return nullptr;
    }
    // Empty slots and unnamed descriptions are passed over, and with duplicate names the lowest
    // slot wins.
    for (unsigned int i = 0; i < m_kShaderDescs.GetSize(); ++i) {
        NiShaderDesc* shaderDesc = m_kShaderDescs.GetAt(i);
        if (shaderDesc && shaderDesc->GetName() && std::strcmp(shaderDesc->GetName(), name) == 0) {
            return shaderDesc;
        }
    }
    return nullptr;
}

/*
 * Keeps a shader's implementation table and its attribute list, and walks that list with one
 * position stored in the description. FindAttribute runs on the same position, so a search made
 * inside a caller's GetFirstAttribute loop moves that loop's place. Storing an implementation
 * description does not change the published implementation count, which is set separately.
 */
#include "engine/shaders/NiShaderDesc.h"

#include <cstring>

NiShaderDesc::NiShaderDesc() : m_kImplementations(0, 1) {}

// The walking position refers into the list, so it is dropped before the list's entries go.
NiShaderDesc::~NiShaderDesc() {
    m_kAttributePos = nullptr;
    m_kAttributes.RemoveAll();
}

void NiShaderDesc::SetImplementationDescription(unsigned int index,
                                                NiShaderRequirementDesc* requirements) {
    // With a grow step of 1, index 3 in an empty table makes room for 4 entries, just enough for
    // SetAt.
    if (index >= m_kImplementations.GetAllocatedSize()) {
        m_kImplementations.SetAllocatedSize(index + m_kImplementations.GetGrowBy());
    }
    m_kImplementations.SetAt(index, requirements);
}

void NiShaderDesc::AddAttribute(NiShaderAttributeDesc* attribute) {
    if (attribute) {
        m_kAttributes.AddTail(attribute);
    }
}

NiShaderAttributeDesc* NiShaderDesc::GetFirstAttribute() {
    m_kAttributePos = m_kAttributes.GetHeadPos();
    return GetNextAttribute();
}

NiShaderAttributeDesc* NiShaderDesc::GetNextAttribute() {
    return m_kAttributePos ? m_kAttributes.GetNext(m_kAttributePos).Get() : nullptr;
}

NiShaderAttributeDesc* NiShaderDesc::FindAttribute(const char* name) {
    if (!name) {
        return nullptr;
    }
    for (NiShaderAttributeDesc* attribute = GetFirstAttribute(); attribute;
         attribute = GetNextAttribute()) {
        const char* attributeName = attribute->GetName();
        if (attributeName && std::strcmp(attributeName, name) == 0) {
            return attribute;
        }
    }
    return nullptr;
}

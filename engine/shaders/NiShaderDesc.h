#pragma once
// What a library publishes about one shader: its own requirements (the union of its
// implementations' ranges and platforms), one requirement description per
// implementation, and the attributes the shader reads, in the order they were added.

#include "engine/core/NiTArray.h"
#include "engine/core/NiTPointerList.h"
#include "engine/shaders/NiShaderAttributeDesc.h"
#include "engine/shaders/NiShaderRequirementDesc.h"

class NiShaderDesc : public NiShaderRequirementDesc {
public:
    NiShaderDesc();
    ~NiShaderDesc() override;

    std::uint32_t GetNumberOfImplementations() const { return m_uiImplementations; }
    void SetNumberOfImplementations(std::uint32_t count) { m_uiImplementations = count; }

    // Stores the requirements of implementation `index`, growing the table when the index
    // lies beyond it. The description keeps a reference, so a description handed over
    // fresh is deleted with this one; a description already at the index is released.
    void SetImplementationDescription(unsigned int index, NiShaderRequirementDesc* requirements);
    // Null for an index that holds none.
    NiShaderRequirementDesc* GetImplementationDescription(unsigned int index) const {
        return m_kImplementations.GetAt(index);
    }

    // Appends the attribute (keeping a reference); null is ignored.
    void AddAttribute(NiShaderAttributeDesc* attribute);
    unsigned int GetAttributeCount() const { return m_kAttributes.GetSize(); }
    // Walk the attributes with the description's own position: the first, then each next
    // one; null past the last.
    NiShaderAttributeDesc* GetFirstAttribute();
    NiShaderAttributeDesc* GetNextAttribute();
    // The first attribute named exactly `name` (letter case counts), or null. Uses the
    // walking position, which ends after the attribute found.
    NiShaderAttributeDesc* FindAttribute(const char* name);

private:
    std::uint32_t m_uiImplementations = 0;
    NiTArray<NiShaderRequirementDescPtr> m_kImplementations;
    NiTPointerList<NiShaderAttributeDescPtr> m_kAttributes;
    NiTPointerList<NiShaderAttributeDescPtr>::Iterator m_kAttributePos = nullptr;
};

NiSmartPointer(NiShaderDesc);

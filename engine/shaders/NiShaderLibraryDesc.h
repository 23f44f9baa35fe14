#pragma once
// What a shader library publishes about itself: the descriptions of its shaders and, in
// the inherited requirement fields, ranges and platforms wide enough to cover them all.

#include "engine/core/NiTArray.h"
#include "engine/shaders/NiShaderDesc.h"

class NiShaderLibraryDesc : public NiShaderRequirementDesc {
public:
    NiShaderLibraryDesc();
    ~NiShaderLibraryDesc() override;

    // Puts the description (with one reference) into the first empty slot, or appends
    // it; false for null.
    bool AddShaderDesc(NiShaderDesc* shaderDesc);
    // Empties a slot (releasing its reference) for a later AddShaderDesc to fill; false
    // when the slot holds none.
    bool RemoveShaderDesc(unsigned int index);

    // Slots in use, empty ones included.
    unsigned int GetShaderDescSlotCount() const { return m_kShaderDescs.GetSize(); }
    // Null for an empty slot or an index past the slots.
    NiShaderDesc* GetShaderDescAt(unsigned int index) const { return m_kShaderDescs.GetAt(index); }
    // The first description named exactly `name`, or null.
    NiShaderDesc* FindShaderDesc(const char* name) const;

private:
    NiTArray<NiShaderDescPtr> m_kShaderDescs;
};

NiSmartPointer(NiShaderLibraryDesc);

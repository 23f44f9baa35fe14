#pragma once
// One attribute of a binary shader as its file keeps it: the attribute description's
// name, type, flags, value and range, written and read by type.

#include "engine/shaders/NiShaderAttributeDesc.h"

class NiBinaryStream;

class NSBAttributeDesc : public NiShaderAttributeDesc {
public:
    NSBAttributeDesc() = default;

    // A new description with the same name, description, flags, type and value (the
    // range only when the attribute is ranged); null for a type a description cannot
    // hold.
    NiShaderAttributeDesc* GetShaderAttributeDesc() const;

    // Name, description, flags, type, then the value by type (the range when ranged).
    // An array's element type must be 4 to 7; other unknown types carry nothing more.
    bool SaveBinary(NiBinaryStream& stream) const;
    bool LoadBinary(NiBinaryStream& stream);

private:
    bool SaveValue(NiBinaryStream& stream) const;
    bool LoadValue(NiBinaryStream& stream);
    bool SaveArray(NiBinaryStream& stream) const;
    bool LoadArray(NiBinaryStream& stream);
};

NiSmartPointer(NSBAttributeDesc);

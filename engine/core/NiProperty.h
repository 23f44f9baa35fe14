#pragma once
// A piece of render state (blending, depth test, material, textures ...) attached to a
// scene object and inherited down the tree. The type code selects the property's slot
// in the property state.
//
// Files before 10.0.1.2 keep one flags word in the property base; the stream holds it
// for the kind being read, which takes its own flags from it.

#include "engine/core/NiObjectNET.h"

#include <cstdint>
#include <string>

class NiProperty : public NiObjectNET {
    NiDeclareRTTI;

public:
    enum PropertyType : int {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        RENDERER_SPECIFIC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12,
    };

    NiProperty() = default;

    virtual int GetType() const { return ALPHA; }
    // Runs every controller of the property's chain, in chain order.
    virtual void Update(float time);

    bool LoadBinary(NiStream& stream) override;

protected:
    // The kind's flags word: read from the body of current files; taken from the base's
    // legacy word, masked, for files before 10.0.1.2.
    static bool LoadFlags(NiStream& stream, std::uint16_t& flags, std::uint16_t legacyMask);
    // Whether the file keeps its flags in the property base.
    static bool HasLegacyFlags(const NiStream& stream);
};

NiSmartPointer(NiProperty);

// "label = NAME" for a value of an enumeration whose names are listed in order; an empty
// line for a value outside the list.
std::string NiMakeDebugEnum(const char* label, std::uint32_t value, const char* const* names,
                            std::uint32_t count);

template <std::uint32_t N>
std::string NiMakeDebugEnum(const char* label, std::uint32_t value, const char* const (&names)[N]) {
    return NiMakeDebugEnum(label, value, names, N);
}

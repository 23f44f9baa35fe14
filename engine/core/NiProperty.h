#pragma once
// A piece of render state (blending, depth test, material, textures ...) attached to a
// scene object and inherited down the tree. The type code selects the property's slot
// in the property state.

#include "engine/core/NiObjectNET.h"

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
};

NiSmartPointer(NiProperty);

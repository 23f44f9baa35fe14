#pragma once
// The render state that reaches a geometry: one property per property type, inherited
// down the tree. Unchanged subtrees share one state object by reference.

#include "engine/core/NiProperty.h"
#include "engine/core/NiRefObject.h"

#include <cstddef>

class NiAlphaProperty;
class NiDitherProperty;
class NiFogProperty;
class NiMaterialProperty;
class NiRendererSpecificProperty;
class NiShadeProperty;
class NiSpecularProperty;
class NiStencilProperty;
class NiTexturingProperty;
class NiVertexColorProperty;
class NiWireframeProperty;
class NiZBufferProperty;

class NiPropertyState : public NiRefObject {
public:
    // Every slot holds the shared default property of its type (empty before the main
    // library has started).
    NiPropertyState();
    // Takes the other state's twelve references.
    NiPropertyState(const NiPropertyState& other);
    NiPropertyState& operator=(const NiPropertyState& other);
    ~NiPropertyState() override;

    // The property's type selects the slot; null (and a type outside the twelve) is ignored.
    void SetProperty(NiProperty* property);
    NiProperty* GetProperty(int type) const;

    // The slots as their kinds (null when a slot holds another class).
    NiAlphaProperty* GetAlpha() const;
    NiDitherProperty* GetDither() const;
    NiFogProperty* GetFog() const;
    NiMaterialProperty* GetMaterial() const;
    NiRendererSpecificProperty* GetRendererSpecific() const;
    NiShadeProperty* GetShade() const;
    NiSpecularProperty* GetSpecular() const;
    NiStencilProperty* GetStencil() const;
    NiTexturingProperty* GetTexturing() const;
    NiVertexColorProperty* GetVertexColor() const;
    NiWireframeProperty* GetWireframe() const;
    NiZBufferProperty* GetZBuffer() const;

    // The twelve shared default properties: made at the main library's start-up,
    // released at its shut-down.
    static void CreateDefaultProperties();
    static void ReleaseDefaultProperties();
    static NiProperty* GetDefaultProperty(int type);

    // States are made and dropped each time a subtree's properties are gathered again
    // (a rider boarding or leaving, a part attached): dropped blocks are kept for the next
    // state instead of going back to the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

private:
    NiPropertyPtr m_aspProps[NiProperty::MAX_TYPES];
};

using NiPropertyStatePtr = NiPointer<NiPropertyState>;

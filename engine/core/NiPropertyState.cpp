#include "engine/core/NiPropertyState.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiRendererSpecificProperty.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"

namespace {

NiPropertyPtr g_aspDefaults[NiProperty::MAX_TYPES];

bool IsSlot(int type) {
    return type >= 0 && type < NiProperty::MAX_TYPES;
}

} // namespace

NiPropertyState::NiPropertyState() {
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i) {
        m_aspProps[i] = g_aspDefaults[i];
    }
}

NiPropertyState::NiPropertyState(const NiPropertyState& other) : NiRefObject() {
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i) {
        m_aspProps[i] = other.m_aspProps[i];
    }
}

NiPropertyState& NiPropertyState::operator=(const NiPropertyState& other) {
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i) {
        m_aspProps[i] = other.m_aspProps[i];
    }
    return *this;
}

NiPropertyState::~NiPropertyState() {
    for (int i = NiProperty::MAX_TYPES - 1; i >= 0; --i) {
        m_aspProps[i] = nullptr;
    }
}

void NiPropertyState::SetProperty(NiProperty* property) {
    if (property && IsSlot(property->GetType())) {
        m_aspProps[property->GetType()] = property;
    }
}

NiProperty* NiPropertyState::GetProperty(int type) const {
    return IsSlot(type) ? m_aspProps[type].Get() : nullptr;
}

NiAlphaProperty* NiPropertyState::GetAlpha() const {
    return NiDynamicCast<NiAlphaProperty>(m_aspProps[NiProperty::ALPHA].Get());
}
NiDitherProperty* NiPropertyState::GetDither() const {
    return NiDynamicCast<NiDitherProperty>(m_aspProps[NiProperty::DITHER].Get());
}
NiFogProperty* NiPropertyState::GetFog() const {
    return NiDynamicCast<NiFogProperty>(m_aspProps[NiProperty::FOG].Get());
}
NiMaterialProperty* NiPropertyState::GetMaterial() const {
    return NiDynamicCast<NiMaterialProperty>(m_aspProps[NiProperty::MATERIAL].Get());
}
NiRendererSpecificProperty* NiPropertyState::GetRendererSpecific() const {
    return NiDynamicCast<NiRendererSpecificProperty>(
        m_aspProps[NiProperty::RENDERER_SPECIFIC].Get());
}
NiShadeProperty* NiPropertyState::GetShade() const {
    return NiDynamicCast<NiShadeProperty>(m_aspProps[NiProperty::SHADE].Get());
}
NiSpecularProperty* NiPropertyState::GetSpecular() const {
    return NiDynamicCast<NiSpecularProperty>(m_aspProps[NiProperty::SPECULAR].Get());
}
NiStencilProperty* NiPropertyState::GetStencil() const {
    return NiDynamicCast<NiStencilProperty>(m_aspProps[NiProperty::STENCIL].Get());
}
NiTexturingProperty* NiPropertyState::GetTexturing() const {
    return NiDynamicCast<NiTexturingProperty>(m_aspProps[NiProperty::TEXTURING].Get());
}
NiVertexColorProperty* NiPropertyState::GetVertexColor() const {
    return NiDynamicCast<NiVertexColorProperty>(m_aspProps[NiProperty::VERTEX_COLOR].Get());
}
NiWireframeProperty* NiPropertyState::GetWireframe() const {
    return NiDynamicCast<NiWireframeProperty>(m_aspProps[NiProperty::WIREFRAME].Get());
}
NiZBufferProperty* NiPropertyState::GetZBuffer() const {
    return NiDynamicCast<NiZBufferProperty>(m_aspProps[NiProperty::ZBUFFER].Get());
}

void NiPropertyState::CreateDefaultProperties() {
    g_aspDefaults[NiProperty::ALPHA] = new NiAlphaProperty;
    g_aspDefaults[NiProperty::DITHER] = new NiDitherProperty;
    g_aspDefaults[NiProperty::FOG] = new NiFogProperty;
    g_aspDefaults[NiProperty::MATERIAL] = new NiMaterialProperty;
    g_aspDefaults[NiProperty::RENDERER_SPECIFIC] = new NiRendererSpecificProperty;
    g_aspDefaults[NiProperty::SHADE] = new NiShadeProperty;
    g_aspDefaults[NiProperty::SPECULAR] = new NiSpecularProperty;
    g_aspDefaults[NiProperty::STENCIL] = new NiStencilProperty;
    g_aspDefaults[NiProperty::TEXTURING] = new NiTexturingProperty;
    g_aspDefaults[NiProperty::VERTEX_COLOR] = new NiVertexColorProperty;
    g_aspDefaults[NiProperty::WIREFRAME] = new NiWireframeProperty;
    g_aspDefaults[NiProperty::ZBUFFER] = new NiZBufferProperty;
}

void NiPropertyState::ReleaseDefaultProperties() {
    for (NiPropertyPtr& property : g_aspDefaults) {
        property = nullptr;
    }
}

NiProperty* NiPropertyState::GetDefaultProperty(int type) {
    return IsSlot(type) ? g_aspDefaults[type].Get() : nullptr;
}

/*
 * Keeps one property reference per type, starting from a shared table of defaults that SetProperty
 * then overrides slot by slot. The typed getters check the class of what a slot holds before
 * handing it out. Two things are shared by all states: the defaults and a store of freed memory
 * blocks. The store has a lock but the defaults have none, so they must be created before other
 * threads make states and released after those threads are done.
 */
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

#include <mutex>
#include <new>
#include <vector>

namespace {

// Indexed by property type. A state copies these references when it is constructed, so a later
// change here does not reach existing states.
NiPropertyPtr g_aspDefaults[NiProperty::MAX_TYPES];

// Under the address sanitizer blocks go back to the heap, so that a state used after its
// release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kMostKeptStates = 0;
#else
constexpr std::size_t kMostKeptStates = 1024;
#endif

struct KeptStateBlocks {
    std::mutex m_kLock; // states are also made by the loading threads
    std::vector<void*> m_kBlocks;
};

// Never destroyed: states may still be released after the static objects end.
KeptStateBlocks& KeptBlocks() {
    static KeptStateBlocks* blocks = new KeptStateBlocks;
    return *blocks;
}

// Types arrive as plain ints from a virtual call or a caller, so both ends are checked before one
// is used as an index.
bool IsSlot(int type) {
    return type >= 0 && type < NiProperty::MAX_TYPES;
}

} // namespace

void* NiPropertyState::operator new(std::size_t size) {
    // A derived class of another size goes to the heap, since a kept block would not fit it. The
    // same test in operator delete keeps odd sizes out of the store.
    if (kMostKeptStates != 0 && size == sizeof(NiPropertyState)) {
        KeptStateBlocks& kept = KeptBlocks();
        std::lock_guard<std::mutex> lock(kept.m_kLock);
        if (!kept.m_kBlocks.empty()) {
            // The block dropped last is reused first. It is raw memory by now, and the constructor
            // fills it again.
            void* block = kept.m_kBlocks.back();
            kept.m_kBlocks.pop_back();
            return block;
        }
    }
    return ::operator new(size);
}

void NiPropertyState::operator delete(void* block, std::size_t size) {
    if (!block) {
        return;
    }
    if (kMostKeptStates != 0 && size == sizeof(NiPropertyState)) {
        KeptStateBlocks& kept = KeptBlocks();
        std::lock_guard<std::mutex> lock(kept.m_kLock);
        // The cap bounds the memory held back: with 1024 blocks in the store, the next one dropped
        // goes to the heap.
        if (kept.m_kBlocks.size() < kMostKeptStates) {
            kept.m_kBlocks.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

NiPropertyState::NiPropertyState() {
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i) {
        m_aspProps[i] = g_aspDefaults[i];
    }
}

// The base is default-constructed rather than copied, so the new state does not take over the
// source's reference count. The properties themselves are shared, not cloned.
NiPropertyState::NiPropertyState(const NiPropertyState& other) : NiRefObject() {
    for (int i = 0; i < NiProperty::MAX_TYPES; ++i) {
        m_aspProps[i] = other.m_aspProps[i];
    }
}

// The base's assignment is not called: the holders of this state stay the same, so its own count
// must not change.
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
    // Passing null does not clear a slot; the property already there stays. To return to the
    // default, pass the one from GetDefaultProperty.
    if (property && IsSlot(property->GetType())) {
        m_aspProps[property->GetType()] = property;
    }
}

// Returns a plain pointer without a reference of its own, so it is good while the state or another
// holder keeps the property.
NiProperty* NiPropertyState::GetProperty(int type) const {
    return IsSlot(type) ? m_aspProps[type].Get() : nullptr;
}

// The cast matters because SetProperty goes by GetType, not by class. A property that does not
// override GetType reports ALPHA and lands in this slot; the result is then null, while
// GetProperty still returns it.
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

// States made before this call keep their empty slots, as the constructor copies the table once.
// Each entry must match its index, or the typed getter for that slot returns null on a default
// state.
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

// Drops the table's references; a default still held by a living state lasts until that state lets
// go.
void NiPropertyState::ReleaseDefaultProperties() {
    for (NiPropertyPtr& property : g_aspDefaults) {
        property = nullptr;
    }
}

NiProperty* NiPropertyState::GetDefaultProperty(int type) {
    return IsSlot(type) ? g_aspDefaults[type].Get() : nullptr;
}

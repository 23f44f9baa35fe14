#pragma once
// Reference counting shared by the objects of every back end of the Direct3D-shaped
// device. Objects that live inside a container (texture levels, cube faces) count
// through it instead. Each back end keeps its own count of live objects, so its tests can
// show that everything it made was released.

#include "platform/D3D9Interfaces.h"

#include <atomic>
#include <cstdint>

namespace platform::d3d9 {

template <class Interface, std::atomic<std::uint32_t>& (*LiveCount)()>
class RefCounted : public Interface {
public:
    std::uint32_t AddRef() override {
        if (m_pkContainer) {
            return m_pkContainer->AddRef();
        }
        return ++m_uiRefs;
    }
    std::uint32_t Release() override {
        if (m_pkContainer) {
            return m_pkContainer->Release();
        }
        const std::uint32_t refs = --m_uiRefs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }
    ~RefCounted() override { --LiveCount(); }

protected:
    explicit RefCounted(ID3D9Unknown* container = nullptr) : m_pkContainer(container) {
        ++LiveCount();
    }

private:
    ID3D9Unknown* m_pkContainer;
    std::atomic<std::uint32_t> m_uiRefs{1};
};

// Takes one reference to `object` for an out parameter.
template <class T> T* AddRefd(T* object) {
    if (object) {
        object->AddRef();
    }
    return object;
}

// Swaps a held reference: the new object is referenced, the old one released.
template <class T> void Hold(T*& slot, T* object) {
    if (object) {
        object->AddRef();
    }
    if (slot) {
        slot->Release();
    }
    slot = object;
}

} // namespace platform::d3d9

#pragma once
// Reference counting shared by the objects of every back end of the Direct3D-shaped
// device. Objects that live inside a container (texture levels, cube faces) count
// through it instead. Each back end keeps its own count of live objects, so its tests can
// show that everything it made was released.

#include "platform/D3D9Interfaces.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Hands a held reference out (a device getter): the caller gets one reference of its own.
template <class T> HRESULT HandOut(T* held, T** out) {
    if (!out) {
        return D3DERR_INVALIDCALL;
    }
    *out = held;
    if (held) {
        held->AddRef();
    }
    return D3D_OK;
}

// A vertex declaration: its elements kept as given, with the end marker.
template <std::atomic<std::uint32_t>& (*LiveCount)()>
class Declaration final : public RefCounted<IDirect3DVertexDeclaration9, LiveCount> {
public:
    explicit Declaration(std::vector<D3DVERTEXELEMENT9> elements)
        : m_kElements(std::move(elements)) {}
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, std::uint32_t* count) override {
        if (!count) {
            return D3DERR_INVALIDCALL;
        }
        if (elements) {
            std::copy(m_kElements.begin(), m_kElements.end(), elements);
        }
        *count = static_cast<std::uint32_t>(m_kElements.size());
        return D3D_OK;
    }
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_kElements; }

private:
    std::vector<D3DVERTEXELEMENT9> m_kElements;
};

// A vertex or pixel shader: its byte code kept as given.
template <class Interface, std::atomic<std::uint32_t>& (*LiveCount)()>
class Shader final : public RefCounted<Interface, LiveCount> {
public:
    explicit Shader(std::vector<std::uint32_t> tokens) : m_kTokens(std::move(tokens)) {}
    HRESULT GetFunction(void* data, std::uint32_t* size) override {
        if (!size) {
            return D3DERR_INVALIDCALL;
        }
        const auto bytes = static_cast<std::uint32_t>(m_kTokens.size() * sizeof(std::uint32_t));
        if (data) {
            if (*size < bytes) {
                return D3DERR_INVALIDCALL;
            }
            std::memcpy(data, m_kTokens.data(), bytes);
        }
        *size = bytes;
        return D3D_OK;
    }

private:
    std::vector<std::uint32_t> m_kTokens;
};

} // namespace platform::d3d9

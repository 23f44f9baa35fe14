#pragma once
// A smart pointer that holds one reference to a NiRefObject (or null).

#include <cstddef>
#include <utility>

template <class T> class NiPointer {
public:
    NiPointer(T* object = nullptr) : m_pObject(object) { AddRef(); }
    NiPointer(const NiPointer& other) : m_pObject(other.m_pObject) { AddRef(); }
    template <class U> NiPointer(const NiPointer<U>& other) : m_pObject(other.Get()) { AddRef(); }
    NiPointer(NiPointer&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ~NiPointer() { Release(); }

    // Assigning the object already held changes nothing, even when this pointer holds
    // the only reference; otherwise the new object is referenced before the old one is
    // released.
    NiPointer& operator=(T* object) {
        if (m_pObject != object) {
            if (object) {
                object->IncRefCount();
            }
            T* old = std::exchange(m_pObject, object);
            if (old) {
                old->DecRefCount();
            }
        }
        return *this;
    }
    NiPointer& operator=(const NiPointer& other) { return CopyAssign(other); }
    NiPointer& operator=(NiPointer&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_pObject, std::exchange(other.m_pObject, nullptr));
            if (old) {
                old->DecRefCount();
            }
        }
        return *this;
    }
    NiPointer& CopyAssign(const NiPointer& other) { return *this = other.m_pObject; }

    T* Get() const { return m_pObject; }
    operator T*() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* operator->() const { return m_pObject; }

    // Comparisons go through the conversion to T*, so pointers, smart pointers and
    // nullptr compare alike.

private:
    void AddRef() {
        if (m_pObject) {
            m_pObject->IncRefCount();
        }
    }
    void Release() {
        if (m_pObject) {
            m_pObject->DecRefCount();
        }
    }

    T* m_pObject;
};

// Declares NiXxxPtr for a class, as the engine names its smart pointers.
#define NiSmartPointer(Class)                                                                      \
    class Class;                                                                                   \
    using Class##Ptr = NiPointer<Class>

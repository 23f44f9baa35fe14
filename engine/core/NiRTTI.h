#pragma once
// Run-time type objects: one per class, holding the class name and the base class's
// type object (null at a root). Kind tests walk from an object's type to its bases and
// compare type objects by identity.

class NiRTTI {
public:
    // Stores both pointers and nothing else, so a type object may be built before its
    // base's; both are constant-initialised.
    constexpr NiRTTI(const char* name, const NiRTTI* baseRTTI) : m_pcName(name), m_pkBaseRTTI(baseRTTI) {}

    const char* GetName() const { return m_pcName; }
    const NiRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }

    // True when this type is `type` or derives from it.
    bool IsKindOf(const NiRTTI* type) const {
        for (const NiRTTI* walk = this; walk; walk = walk->m_pkBaseRTTI) {
            if (walk == type) {
                return true;
            }
        }
        return false;
    }

private:
    const char* m_pcName;
    const NiRTTI* m_pkBaseRTTI;
};

// In a class body: the class's type object and its GetTypeObject.
#define NiDeclareRTTI                                                                              \
public:                                                                                            \
    static const NiRTTI ms_RTTI;                                                                   \
    const NiRTTI* GetTypeObject() const override { return &ms_RTTI; }

// For the root of a type tree (no base, GetTypeObject not overriding anything).
#define NiDeclareRootRTTI                                                                          \
public:                                                                                            \
    static const NiRTTI ms_RTTI;                                                                   \
    virtual const NiRTTI* GetTypeObject() const { return &ms_RTTI; }

// In the class's source file.
#define NiImplementRTTI(Class, Base) constinit const NiRTTI Class::ms_RTTI(#Class, &Base::ms_RTTI)
#define NiImplementRootRTTI(Class) constinit const NiRTTI Class::ms_RTTI(#Class, nullptr)

#define NiGetRTTI(Class) (&Class::ms_RTTI)

// Kind tests over anything with GetTypeObject(); false for a null object.
template <class T> bool IsKindOf(const NiRTTI* type, const T* object) {
    return object && object->GetTypeObject()->IsKindOf(type);
}

template <class T> bool IsExactKindOf(const NiRTTI* type, const T* object) {
    return object && object->GetTypeObject() == type;
}

// The object itself when it is of the kind, else null.
template <class T> T* DynamicCastToType(const NiRTTI* type, T* object) {
    return IsKindOf(type, object) ? object : nullptr;
}

// Casts to a class when the object is of its kind, else null.
template <class To, class From> To* NiDynamicCast(From* object) {
    return IsKindOf(&To::ms_RTTI, object) ? static_cast<To*>(object) : nullptr;
}

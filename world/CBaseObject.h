#pragma once
// Reflected configuration objects: named objects whose typed properties are set by name,
// so that configuration files (".conf") can switch features on and tune them without
// code that knows the objects.
//
// Each reflected class has one class descriptor (CRTTIClassDesc): its class name, its
// base class's descriptor and its properties by name, each a getter and setter pair.
// A descriptor also holds every property of its base that it does not define itself (a
// namesake hides the base's). Descriptors are made by an explicit start-up call of each
// class's RegisterClassDesc, a base's before its derived classes', and live until the
// program ends; until then GetClassDesc answers null.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class CBaseObject;
class CRTTIClassDesc;

class CAbstractProperty {
public:
    CAbstractProperty(const char* name, const CRTTIClassDesc* owner)
        : m_pcName(name), m_pkOwnerDesc(owner) {}
    virtual ~CAbstractProperty() = default;
    CAbstractProperty(const CAbstractProperty&) = delete;
    CAbstractProperty& operator=(const CAbstractProperty&) = delete;

    // A constant per value type (bool 1, float 4, unsigned int 0, others -1).
    virtual int GetTypeCode() const = 0;
    // The value type: bool, int, unsigned int or float for the properties a file can set.
    virtual const std::type_info& GetValueType() const = 0;
    // No property has an info text.
    virtual const char* GetInfoText() const { return nullptr; }

    const char* GetName() const { return m_pcName; }
    // The descriptor of the class that registered the property.
    const CRTTIClassDesc* GetOwnerDesc() const { return m_pkOwnerDesc; }

private:
    const char* m_pcName;
    const CRTTIClassDesc* m_pkOwnerDesc;
};

template <class T> class CTypedProperty : public CAbstractProperty {
public:
    using CAbstractProperty::CAbstractProperty;

    int GetTypeCode() const override {
        if constexpr (std::is_same_v<T, bool>) {
            return 1;
        } else if constexpr (std::is_same_v<T, float>) {
            return 4;
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            return 0;
        } else {
            return -1;
        }
    }
    const std::type_info& GetValueType() const override { return typeid(T); }

    // Through the getter; T() for an object of another class.
    virtual T GetValue(const CBaseObject& object) const = 0;
    // Through the setter; nothing for an object of another class or without a setter.
    virtual void SetValue(CBaseObject& object, T value) const = 0;
};

template <class Class, class T> class CProperty : public CTypedProperty<T> {
public:
    using Getter = T (Class::*)() const;
    using Setter = void (Class::*)(T);

    CProperty(const char* name, const CRTTIClassDesc* owner, Getter getter, Setter setter)
        : CTypedProperty<T>(name, owner), m_pfnGet(getter), m_pfnSet(setter) {}

    T GetValue(const CBaseObject& object) const override {
        const Class* target = dynamic_cast<const Class*>(&object);
        return target && m_pfnGet ? (target->*m_pfnGet)() : T();
    }
    void SetValue(CBaseObject& object, T value) const override {
        Class* target = dynamic_cast<Class*>(&object);
        if (target && m_pfnSet) {
            (target->*m_pfnSet)(value);
        }
    }

private:
    Getter m_pfnGet;
    Setter m_pfnSet;
};

class CRTTIClassDesc {
public:
    using Registration = void (*)(CRTTIClassDesc& desc);

    // Makes a descriptor kept until the program ends. The class name is the part of
    // `typeName` after its first blank ("class CWorldConfig" names CWorldConfig), the
    // whole text when it has none. `registration` adds the class's own properties; then
    // every property of `base` whose name is not present yet is added (shared, not
    // copied).
    static const CRTTIClassDesc* Make(std::string_view typeName, const CRTTIClassDesc* base,
                                      Registration registration);

    CRTTIClassDesc(const CRTTIClassDesc&) = delete;
    CRTTIClassDesc& operator=(const CRTTIClassDesc&) = delete;

    // Adds a property of this class under its name. A name already present is a
    // programming error: throws std::logic_error "Property overlap Data".
    void AddProperty(std::unique_ptr<CAbstractProperty> property);
    // Makes and adds a property of this class.
    template <class Class, class T>
    void AddProperty(const char* name, T (Class::*getter)() const, void (Class::*setter)(T)) {
        AddProperty(std::make_unique<CProperty<Class, T>>(name, this, getter, setter));
    }
    // The property of exactly that name (letter case counts), or null.
    const CAbstractProperty* FindProperty(std::string_view name) const;

    const std::string& GetClassName() const { return m_kClassName; }
    const CRTTIClassDesc* GetBaseDesc() const { return m_pkBaseDesc; }
    // The properties in byte-wise order of their names.
    const std::map<std::string, const CAbstractProperty*, std::less<>>& GetProperties() const {
        return m_kProperties;
    }

private:
    CRTTIClassDesc(std::string_view typeName, const CRTTIClassDesc* base);

    std::string m_kClassName;
    const CRTTIClassDesc* m_pkBaseDesc;
    std::map<std::string, const CAbstractProperty*, std::less<>> m_kProperties;
    std::vector<std::unique_ptr<CAbstractProperty>> m_kOwnProperties;
};

// The root of the reflected classes.
class CNullClass {
public:
    virtual ~CNullClass() = default;
};

// Gives a reflected class T (derived from Base) the descriptor T::ms_pkClassDesc.
template <class T, class Base> class CRTTIClass : public Base {
public:
    using Base::Base;
    virtual const CRTTIClassDesc* GetClassDesc() const { return T::ms_pkClassDesc; }
};

class CBaseObject : public CRTTIClass<CBaseObject, CNullClass> {
public:
    // The descriptor, made by RegisterClassDesc (null before).
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once (no properties).
    static void RegisterClassDesc();

    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // The object's configuration name: its section in a configuration file.
    const std::string& GetName() const { return m_kName; }
    void SetName(std::string name) { m_kName = std::move(name); }

private:
    std::string m_kName;
};

// Sets a property of `object` by name, as the option pages do: only when the object's
// class has a property of that name whose value type is T. False when nothing was set.
template <class T> bool SetPropertyByName(CBaseObject& object, std::string_view name, T value) {
    const CRTTIClassDesc* desc = object.GetClassDesc();
    const CAbstractProperty* property = desc ? desc->FindProperty(name) : nullptr;
    const auto* typed = property && property->GetValueType() == typeid(T)
                            ? dynamic_cast<const CTypedProperty<T>*>(property)
                            : nullptr;
    if (!typed) {
        return false;
    }
    typed->SetValue(object, value);
    return true;
}

/*
 * Keeps the registry of live configuration objects and fills their properties from a profile file.
 * Load asks each object's class descriptor for its properties, reads the matching key through
 * ReadConfigValue and lets SetFromText convert the text by the property's type. The list stores
 * bare pointers, so an object must be removed before it is destroyed, or Find and Load would touch
 * freed memory.
 */
#include "world/WorldConfigList.h"

#include "world/CBaseObject.h"

#include "platform/ProfileFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The leading integer of a text, as atoi reads it: blanks, a sign, digits.
long LeadingInteger(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, the clamp keeps the later cast from wrapping: "99999999999"
    // becomes INT_MAX.
    return std::clamp<long>(value, INT_MIN, INT_MAX);
}

template <class T>
void SetTypedProperty(CBaseObject& object, const CAbstractProperty& property, T value) {
    // The cast succeeds only when T is exactly the property's value type, which is why SetFromText
    // casts each number first.
    if (const auto* typed = dynamic_cast<const CTypedProperty<T>*>(&property)) {
        typed->SetValue(object, value);
    }
}

// Converts the text by the property's type and sets it; false for a type a file cannot
// set.
bool SetFromText(CBaseObject& object, const CAbstractProperty& property, const std::string& text) {
    const std::type_info& type = property.GetValueType();
    if (type == typeid(bool)) {
        SetTypedProperty(object, property, text == "TRUE");
    } else if (type == typeid(int)) {
        SetTypedProperty(object, property, static_cast<int>(LeadingInteger(text)));
    } else if (type == typeid(unsigned int)) {
        // Passing through int makes "-1" the largest unsigned value, while "3000000000" stops at
        // INT_MAX.
        SetTypedProperty(object, property,
                         static_cast<unsigned int>(static_cast<int>(LeadingInteger(text))));
    } else if (type == typeid(float)) {
        SetTypedProperty(object, property, static_cast<float>(std::strtod(text.c_str(), nullptr)));
    } else {
        return false;
    }
    return true;
}

} // namespace

CBaseObject* WorldConfigList::Find(std::string_view name) const {
    for (CBaseObject* object : m_kObjects) {
        if (object->GetName() == name) {
            return object;
        }
    }
    return nullptr;
}

bool WorldConfigList::Add(CBaseObject* object) {
    // Null is ruled out first because the name test reads the object. Unique names keep two
    // objects from sharing one file section.
    if (!object || std::find(m_kObjects.begin(), m_kObjects.end(), object) != m_kObjects.end() ||
        Find(object->GetName())) {
        return false;
    }
    m_kObjects.push_back(object);
    return true;
}

bool WorldConfigList::Remove(CBaseObject* object) {
    // Compares addresses only and never reads the object.
    const auto found = std::find(m_kObjects.begin(), m_kObjects.end(), object);
    if (found == m_kObjects.end()) {
        return false;
    }
    m_kObjects.erase(found);
    return true;
}

bool WorldConfigList::Load(std::string_view path) {
    if (!ConfigFileExists(path)) {
        return false;
    }
    std::string text;
    for (CBaseObject* object : m_kObjects) {
        const CRTTIClassDesc* desc = object ? object->GetClassDesc() : nullptr;
        if (!desc) {
            return false;
        }
        for (const auto& [name, property] : desc->GetProperties()) {
            // The default goes in as a C string; data() is terminated here because the view covers
            // a whole literal.
            if (!ReadConfigValue(path, object->GetName(), name, text, kConfigValueLength,
                                 kConfigStringDefault.data())) {
                continue;
            }
            if (!SetFromText(*object, *property, text)) {
                return false;
            }
        }
    }
    return true;
}

WorldConfigList* GetWorldConfigList() {
    // Built on the first call, so it is ready even for objects that register during static
    // initialisation.
    static WorldConfigList list;
    return &list;
}

bool ConfigFileExists(std::string_view path) {
    return platform::ProfileFileExists(path);
}

bool ReadConfigValue(std::string_view path, std::string_view section, std::string_view key,
                     std::string& value, std::size_t maxLength, const char* defaultText) {
    if (!defaultText) {
        return false;
    }
    value = platform::GetPrivateProfileString(section, key, defaultText, path, maxLength);
    // The value is overwritten even when the answer is false. With a default other than the marker
    // text, a missing key counts as read and returns that default.
    return value != kConfigStringDefault;
}

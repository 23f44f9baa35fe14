/*
 * Keeps a list of named objects in the order added; adding goes through the same case-blind lookup
 * that callers use, so a name's first entry stays and later ones are refused.
 */
#include "engine/shaders/NSBObjectTable.h"

#include "engine/core/NiStringHelpers.h"

bool NSBObjectTable::AddObject(const char* name, std::uint32_t type, std::uint32_t index) {
    if (GetObjectByName(name)) {
        return false;
    }
    m_kObjects.push_back(std::make_unique<ObjectDesc>(name, type, index));
    return true;
}

NSBObjectTable::ObjectDesc* NSBObjectTable::GetObjectByName(const char* name) const {
    for (const auto& object : m_kObjects) {
        if (StringCompareNoCase(object->GetName(), name) == 0) {
            return object.get();
        }
    }
    return nullptr;
}

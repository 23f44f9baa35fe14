/*
 * Builds class descriptors and answers property lookups from them. Make fills a new descriptor
 * through the registration callback, merges in the base's properties and moves it into a list that
 * owns it, so the raw pointers held by ms_pkClassDesc and derived descriptors stay valid. The list
 * has no lock, so registration belongs on one thread.
 */
#include "world/CBaseObject.h"

#include <stdexcept>

namespace {

// Every descriptor made, kept until the program ends.
std::vector<std::unique_ptr<CRTTIClassDesc>>& ClassDescs() {
    static std::vector<std::unique_ptr<CRTTIClassDesc>> descs;
    return descs;
}

} // namespace

const CRTTIClassDesc* CBaseObject::ms_pkClassDesc = nullptr;

void CBaseObject::RegisterClassDesc() {
    if (!ms_pkClassDesc) {
        ms_pkClassDesc = CRTTIClassDesc::Make("class CBaseObject", nullptr, nullptr);
    }
}

CRTTIClassDesc::CRTTIClassDesc(std::string_view typeName, const CRTTIClassDesc* base)
    : m_pkBaseDesc(base) {
    const std::size_t blank = typeName.find(' ');
    m_kClassName = blank == std::string_view::npos ? typeName : typeName.substr(blank + 1);
}

const CRTTIClassDesc* CRTTIClassDesc::Make(std::string_view typeName, const CRTTIClassDesc* base,
                                           Registration registration) {
    std::unique_ptr<CRTTIClassDesc> desc(new CRTTIClassDesc(typeName, base));
    // Own properties go in first: emplace keeps an existing entry, so a base property of the same
    // name is then left out.
    if (registration) {
        registration(*desc);
    }
    if (base) {
        for (const auto& [name, property] : base->m_kProperties) {
            desc->m_kProperties.emplace(name, property);
        }
    }
    ClassDescs().push_back(std::move(desc));
    return ClassDescs().back().get();
}

void CRTTIClassDesc::AddProperty(std::unique_ptr<CAbstractProperty> property) {
    if (!property) {
        return;
    }
    // On a duplicate the map is unchanged and the rejected property is destroyed with the argument
    // as the exception leaves.
    if (!m_kProperties.emplace(property->GetName(), property.get()).second) {
        throw std::logic_error("Property overlap Data");
    }
    m_kOwnProperties.push_back(std::move(property));
}

const CAbstractProperty* CRTTIClassDesc::FindProperty(std::string_view name) const {
    const auto found = m_kProperties.find(name);
    return found == m_kProperties.end() ? nullptr : found->second;
}

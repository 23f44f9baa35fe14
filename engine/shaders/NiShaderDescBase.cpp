/*
 * Turns empty texts into null before storing them, so readers need only one test for absence.
 */
#include "engine/shaders/NiShaderDescBase.h"

namespace {
const char* PresentOrNull(const char* text) {
    return text && *text ? text : nullptr;
}
} // namespace

void NiShaderDescBase::SetName(const char* name) {
    m_kName.Set(PresentOrNull(name));
}

void NiShaderDescBase::SetDescription(const char* description) {
    m_kDescription.Set(PresentOrNull(description));
}

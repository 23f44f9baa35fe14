#include "actors/Char.h"

Char::Char() : m_kJump(this) {}

Char::~Char() = default;

NiControllerSequence* Char::FindActionSequence(std::uint32_t) {
    return nullptr;
}

/*
 * Null also empties the text, so two absent strings compare equal.
 */
#include "engine/core/NiHeapString.h"

void NiHeapString::Set(const char* text) {
    m_bPresent = text != nullptr;
    m_kText = text ? text : "";
}

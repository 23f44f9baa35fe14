/*
 * Tests a text for an exact match; a miss leaves the last matched text unchanged.
 */
#include "engine/animation/NiTextKeyMatch.h"

#include <cstring>

bool NiTextKeyMatch::IsKeyMatch(const char* text) {
    const char* match = m_kMatchText.Get();
    if (!text || !match || std::strcmp(text, match) != 0) {
        return false;
    }
    m_pcLastMatched = text;
    return true;
}

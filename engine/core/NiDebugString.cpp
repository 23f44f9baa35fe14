/*
 * Builds single "name = value" lines and class headers by passing fixed printf-style patterns to
 * NiFormatString, with one helper per value type so that pattern and argument type match. The
 * helpers return the text and keep no state.
 */
#include "engine/core/NiDebugString.h"

#include "engine/core/NiStringFormat.h"

std::string NiMakeDebugHeader(const char* className) {
    return NiFormatString("--- %s ---", className);
}

std::string NiMakeDebugBool(const char* name, bool value) {
    return NiFormatString("%s = %s", name, value ? "true" : "false");
}

std::string NiMakeDebugByte(const char* name, unsigned int value) {
    // Only the low byte is shown, so 300 prints as 44.
    return NiFormatString("%s = %u", name, value & 0xFFu);
}

std::string NiMakeDebugShort(const char* name, short value) {
    return NiFormatString("%s = %hd", name, value);
}

std::string NiMakeDebugUShort(const char* name, unsigned short value) {
    return NiFormatString("%s = %hu", name, value);
}

std::string NiMakeDebugInt(const char* name, int value) {
    return NiFormatString("%s = %d", name, value);
}

std::string NiMakeDebugUInt(const char* name, unsigned int value) {
    return NiFormatString("%s = %u", name, value);
}

std::string NiMakeDebugFloat(const char* name, float value) {
    return NiFormatString("%s = %g", name, static_cast<double>(value));
}

std::string NiMakeDebugPointer(const char* name, const void* value) {
    return NiFormatString("%s = %p", name, value);
}

std::string NiMakeDebugString(const char* name, const char* text) {
    // A null pointer given to %s is undefined behaviour in printf-style formatting, hence the
    // separate pattern.
    return text ? NiFormatString("%s = %s", name, text) : NiFormatString("%s = NULL", name);
}

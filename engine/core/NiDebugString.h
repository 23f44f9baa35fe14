#pragma once
// Human-readable lines describing an object's members, one per member, for debugging
// tools. Each class appends a header with its class name, then its own lines.

#include <string>
#include <vector>

using NiDebugStringArray = std::vector<std::string>;

std::string NiMakeDebugHeader(const char* className);               // "--- %s ---"
std::string NiMakeDebugBool(const char* name, bool value);          // "%s = true" / "false"
std::string NiMakeDebugByte(const char* name, unsigned int value);  // low 8 bits, "%s = %u"
std::string NiMakeDebugShort(const char* name, short value);        // "%s = %hd"
std::string NiMakeDebugUShort(const char* name, unsigned short value);
std::string NiMakeDebugInt(const char* name, int value);            // "%s = %d"
std::string NiMakeDebugUInt(const char* name, unsigned int value);  // "%s = %u"
std::string NiMakeDebugFloat(const char* name, float value);        // "%s = %g"
std::string NiMakeDebugPointer(const char* name, const void* value); // "%s = %p"
std::string NiMakeDebugString(const char* name, const char* text);  // "%s = %s" / "%s = NULL"

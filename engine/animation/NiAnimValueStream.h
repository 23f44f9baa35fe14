#pragma once
// The plain values that interpolators store in files (a float, a 3-vector, a colour with
// alpha, a quaternion, a 32-bit handle), read, written and printed the one way every
// class does it. A quaternion is written snapped (components of at most 1e-8 become 0);
// the value itself is not changed.

#include <string>

class NiColorA;
class NiPoint3;
class NiQuaternion;
class NiStream;

bool NiLoadAnimValue(NiStream& stream, float& value);
bool NiLoadAnimValue(NiStream& stream, NiPoint3& value);
bool NiLoadAnimValue(NiStream& stream, NiColorA& value);
bool NiLoadAnimValue(NiStream& stream, NiQuaternion& value);
bool NiLoadAnimValue(NiStream& stream, unsigned int& value);

bool NiSaveAnimValue(NiStream& stream, float value);
bool NiSaveAnimValue(NiStream& stream, const NiPoint3& value);
bool NiSaveAnimValue(NiStream& stream, const NiColorA& value);
bool NiSaveAnimValue(NiStream& stream, const NiQuaternion& value);
bool NiSaveAnimValue(NiStream& stream, unsigned int value);

// "name = value" in the form of each kind's debug line.
std::string NiAnimValueDebugString(const char* name, float value);
std::string NiAnimValueDebugString(const char* name, const NiPoint3& value);
std::string NiAnimValueDebugString(const char* name, const NiColorA& value);
std::string NiAnimValueDebugString(const char* name, const NiQuaternion& value);

#pragma once
// Helpers shared by the binary shader classes and the text-shader parser: the optional
// sub-objects of a ".nsb" file (a 4-byte presence flag, then the object), the version of
// the file being read, owned texts, the hook that names a shader class of a file, and the
// renderer handed to the library loader.

#include "engine/core/NiHeapString.h"

#include <cstdint>

class NiBinaryStream;
class NiBinaryShader;
class NiDX9Renderer;
class NSBConstantMap;
class NSBShader;
class NSBStateGroup;

// File versions and what each one adds.
namespace NSBVersion {
inline constexpr std::uint32_t kMagic = 0x0062736E; // "nsb" and a zero byte
inline constexpr std::uint32_t kFirst = 0x00010001;
inline constexpr std::uint32_t kPlatformLists = 0x00010004;
inline constexpr std::uint32_t kClassName = 0x00010005;
inline constexpr std::uint32_t kUserData = 0x00010006;
inline constexpr std::uint32_t kSoftwareVP = 0x00010007;
inline constexpr std::uint32_t kTwoPlatforms = 0x00010008;
inline constexpr std::uint32_t kDynamicEffect = 0x00010009;
inline constexpr std::uint32_t kByteOrder = 0x00010010;
inline constexpr std::uint32_t kCurrent = kByteOrder;
} // namespace NSBVersion

// The version of the file being read: set by every shader load, read by every nested
// reader of that file (files are read one at a time).
std::uint32_t NSBGetReadVersion();
void NSBSetReadVersion(std::uint32_t version);

// A null or empty text leaves none.
inline void NSBSetText(NiHeapString& owned, const char* text) {
    owned.Set(text && *text ? text : nullptr);
}
// Length (0 for none), then the characters; a length of 0 reads back as no text.
bool NSBWriteText(NiBinaryStream& stream, const NiHeapString& text);
bool NSBReadText(NiBinaryStream& stream, NiHeapString& text);
// A 32-bit truth value: written 1 or 0, any non-zero value reads as true.
bool NSBWriteBool(NiBinaryStream& stream, bool value);
bool NSBReadBool(NiBinaryStream& stream, bool& value);

// The presence flag, then the object's own save when there is one.
bool SaveOptionalStateGroup(NiBinaryStream& stream, NSBStateGroup* group);
bool SaveOptionalConstantMap(NiBinaryStream& stream, NSBConstantMap* map);
// A flag of 0 leaves `group` as it was (callers clear it first); any other value makes a
// new group that loads itself, destroyed (and `group` null) when that fails.
bool LoadOptionalStateGroup(NiBinaryStream& stream, NSBStateGroup*& group);
// As for state groups, except that a flag of 0 sets `map` to null.
bool LoadOptionalConstantMap(NiBinaryStream& stream, NSBConstantMap*& map);

// The hook that makes the binary shader class a file names (null: a plain NiBinaryShader).
using NSBCreateBinaryShaderFunction = NiBinaryShader* (*)(const char* className);
NiBinaryShader* DefaultCreateBinaryShader(const char* className);
NSBCreateBinaryShaderFunction GetCreateBinaryShaderFunction();

// The renderer handed to the library loader; kept, read by nothing.
void SetShaderLibraryRenderer(NiDX9Renderer* renderer);
NiDX9Renderer* GetShaderLibraryRenderer();

// Replaces the shader's description with a copy of the text (none for null or empty).
void SetShaderDescription(NSBShader* shader, const char* text);

/*
 * Supplies the small read and write steps from which the binary shader classes build their file
 * format, plus a few process-wide settings. Truth values and presence flags are full 32-bit words,
 * and an optional object follows its flag directly. The read version is shared state: it must be
 * set before nested readers run, because they choose their fields by it.
 */
#include "engine/shaders/NSBUtility.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/shaders/NSBConstantMap.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBStateGroup.h"

#include <string>

namespace {

// Starts at the current version, so a reader used before a version is set expects the newest
// layout.
std::uint32_t g_uiNSBReadVersion = NSBVersion::kCurrent;
NiDX9Renderer* g_pkNSBLibraryRenderer = nullptr;
// The hook has no setter: every shader a file names is a plain NiBinaryShader.
NSBCreateBinaryShaderFunction g_pfnNSBCreateBinaryShader = &DefaultCreateBinaryShader;

bool ReadNSBPresence(NiBinaryStream& stream, bool& present) {
    std::uint32_t flag = 0;
    if (!stream.ReadUInt32(flag)) {
        return false;
    }
    present = flag != 0;
    return true;
}

} // namespace

std::uint32_t NSBGetReadVersion() {
    return g_uiNSBReadVersion;
}

void NSBSetReadVersion(std::uint32_t version) {
    g_uiNSBReadVersion = version;
}

bool NSBWriteText(NiBinaryStream& stream, const NiHeapString& text) {
    // A missing text is written as an empty string, and NSBReadText turns that back into a missing
    // one.
    return stream.WriteString(text.IsPresent() ? text.GetString() : std::string());
}

bool NSBReadText(NiBinaryStream& stream, NiHeapString& text) {
    // Read into a local first, so a failed read leaves the caller's text unchanged. Passing it on
    // as a C string cuts it at the first zero byte.
    std::string read;
    if (!stream.ReadString(read)) {
        return false;
    }
    NSBSetText(text, read.c_str());
    return true;
}

bool NSBWriteBool(NiBinaryStream& stream, bool value) {
    return stream.WriteUInt32(value ? 1u : 0u);
}

bool NSBReadBool(NiBinaryStream& stream, bool& value) {
    std::uint32_t word = 0;
    if (!stream.ReadUInt32(word)) {
        return false;
    }
    value = word != 0;
    return true;
}

bool SaveOptionalStateGroup(NiBinaryStream& stream, NSBStateGroup* group) {
    if (!stream.WriteUInt32(group ? 1u : 0u)) {
        return false;
    }
    return group ? group->SaveBinary(stream) : true;
}

bool SaveOptionalConstantMap(NiBinaryStream& stream, NSBConstantMap* map) {
    if (!stream.WriteUInt32(map ? 1u : 0u)) {
        return false;
    }
    return map ? map->SaveBinary(stream) : true;
}

// With a flag of 0 the pointer is not touched, so a caller that passes an uninitialised or old
// pointer would mistake it for a loaded group.
bool LoadOptionalStateGroup(NiBinaryStream& stream, NSBStateGroup*& group) {
    bool present = false;
    if (!ReadNSBPresence(stream, present)) {
        return false;
    }
    if (!present) {
        return true;
    }
    // On success the caller owns the new group. An old pointer is overwritten without being
    // deleted, so the caller must release it beforehand.
    group = new NSBStateGroup;
    if (!group->LoadBinary(stream)) {
        delete group;
        group = nullptr;
        return false;
    }
    return true;
}

bool LoadOptionalConstantMap(NiBinaryStream& stream, NSBConstantMap*& map) {
    bool present = false;
    if (!ReadNSBPresence(stream, present)) {
        return false;
    }
    if (!present) {
        map = nullptr;
        return true;
    }
    map = new NSBConstantMap;
    if (!map->LoadBinary(stream)) {
        delete map;
        map = nullptr;
        return false;
    }
    return true;
}

// Null tells the caller to make a plain NiBinaryShader, whatever class name the file gives.
NiBinaryShader* DefaultCreateBinaryShader(const char*) {
    return nullptr;
}

NSBCreateBinaryShaderFunction GetCreateBinaryShaderFunction() {
    return g_pfnNSBCreateBinaryShader;
}

void SetShaderLibraryRenderer(NiDX9Renderer* renderer) {
    g_pkNSBLibraryRenderer = renderer;
}

NiDX9Renderer* GetShaderLibraryRenderer() {
    return g_pkNSBLibraryRenderer;
}

void SetShaderDescription(NSBShader* shader, const char* text) {
    if (shader) {
        shader->SetDescription(text);
    }
}

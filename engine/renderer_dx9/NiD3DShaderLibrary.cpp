/*
 * Supplies the helpers that shader libraries share: taking paths apart, managing owned strings,
 * reading length-prefixed blocks from a stream and formatting debug text. The path functions all
 * rest on Split, which only finds boundaries inside the caller's string; CopyPart then cuts a part
 * to fit, while CopyIfFits refuses one that does not. The block readers check the stored length
 * before they read any payload.
 */
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"

#include "engine/core/NiBinaryStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool g_bShaderDebug = false;

// The result is terminated even when cut: a 10-character part in an 8-byte buffer keeps 7
// characters and the terminator. A null or zero-sized buffer is skipped, so a caller of SplitPath
// can leave out parts it does not want.
void CopyPart(const char* begin, const char* end, char* out, std::size_t outSize) {
    if (!out || outSize == 0) {
        return;
    }
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length >= outSize) {
        length = outSize - 1;
    }
    std::memcpy(out, begin, length);
    out[length] = '\0';
}

// Boundaries of a path's parts: [path, folder) drive, [folder, file) folder,
// [file, dot) name, [dot, end) extension.
struct PathParts {
    const char* folder;
    const char* file;
    const char* dot;
    const char* end;
};

// The pointers refer to the caller's string and last only as long as it does. For "C:\fx/water.fx"
// the drive is "C:", the folder "\fx/", the name "water" and the extension ".fx".
PathParts Split(const char* path) {
    PathParts parts{path, path, nullptr, path + std::strlen(path)};
    if (path[0] && path[1] == ':') {
        parts.folder = path + 2;
    }
    parts.file = parts.folder;
    for (const char* c = parts.folder; *c; ++c) {
        if (*c == '\\' || *c == '/') {
            parts.file = c + 1;
        }
    }
    // The search starts at the file name, so the dot in "a.b/c" is not taken for an extension. The
    // last dot counts: "a.b.c" gives ".c". Without a dot the extension is empty and the name runs
    // to the end.
    parts.dot = std::strrchr(parts.file, '.');
    if (!parts.dot) {
        parts.dot = parts.end;
    }
    return parts;
}

bool CopyIfFits(const char* begin, const char* end, char* out, std::size_t outSize) {
    // The comparison is >= because the terminator needs a byte too: 4 characters need a buffer of
    // 5. On failure the buffer is left untouched.
    if (!out || static_cast<std::size_t>(end - begin) >= outSize) {
        return false;
    }
    CopyPart(begin, end, out, outSize);
    return true;
}

} // namespace

NiD3DShaderLibrary::~NiD3DShaderLibrary() {
    m_spDesc = nullptr;
    m_uiCount = 0;
}

bool SplitPath(const char* path, char* drive, std::size_t driveSize, char* directory,
               std::size_t directorySize, char* fileName, std::size_t fileNameSize, char* extension,
               std::size_t extensionSize) {
    const PathParts parts = Split(path ? path : "");
    const char* start = path ? path : "";
    CopyPart(start, parts.folder, drive, driveSize);
    CopyPart(parts.folder, parts.file, directory, directorySize);
    CopyPart(parts.file, parts.dot, fileName, fileNameSize);
    CopyPart(parts.dot, parts.end, extension, extensionSize);
    return true;
}

bool GetPathDirectory(const char* path, char* out, std::size_t outSize) {
    const char* start = path ? path : "";
    return CopyIfFits(start, Split(start).file, out, outSize);
}

bool GetPathFileName(const char* path, char* out, std::size_t outSize) {
    const PathParts parts = Split(path ? path : "");
    return CopyIfFits(parts.file, parts.dot, out, outSize);
}

bool GetPathExtension(const char* path, char* out, std::size_t outSize) {
    const PathParts parts = Split(path ? path : "");
    return CopyIfFits(parts.dot, parts.end, out, outSize);
}

// The result is the buffer's capacity, not the text's length, and the caller must pass it back
// next time. With a 16-byte buffer, "abc" is copied in place and 16 returned; a 20-character text
// gets a new buffer and returns 21. The text must not lie inside the buffer, which may be freed
// before the copy.
std::size_t AssignOwnedString(char*& buffer, std::size_t bufferSize, const char* text) {
    if (!text || !*text) {
        delete[] buffer;
        buffer = nullptr;
        return 0;
    }
    const std::size_t needed = std::strlen(text) + 1;
    if (!buffer || bufferSize < needed) {
        delete[] buffer;
        buffer = new char[needed];
        bufferSize = needed;
    }
    std::memcpy(buffer, text, needed);
    return bufferSize;
}

bool ReadFixedBlock(NiBinaryStream& stream, void* buffer, std::uint32_t bufferSize) {
    std::uint32_t length = 0;
    // A refused length has already been taken from the stream, but none of its bytes have. A zero
    // length succeeds even with a null buffer and leaves the buffer's contents as they were.
    if (!stream.ReadUInt32(length) || length > bufferSize || (length && !buffer)) {
        return false;
    }
    return length == 0 || stream.Read(buffer, length) == length;
}

bool ReadAllocatedBlock(NiBinaryStream& stream, std::uint8_t*& block, std::uint32_t& size) {
    // The old pointer is overwritten, not freed. On success the caller owns the new block and
    // frees it with delete[]; on failure it sees null and 0. Since an empty block also gives null,
    // only the return value tells the two apart.
    block = nullptr;
    size = 0;
    std::uint32_t length = 0;
    if (!stream.ReadUInt32(length) || length > kMaxShaderBlockSize) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    // The length is the file's word: the bytes are gathered as the stream hands them
    // over, so a length the stream cannot back costs no more memory than the bytes it
    // holds, and the block itself is made only once they are all there.
    std::vector<std::uint8_t> bytes;
    if (!stream.ReadArray(bytes, length)) {
        return false;
    }
    block = new std::uint8_t[length];
    std::memcpy(block, bytes.data(), length);
    size = length;
    return true;
}

void CopyMatrix4(const float* source, float* destination) {
    std::memcpy(destination, source, 16 * sizeof(float));
}

void SetShaderDebugMessages(bool on) {
    g_bShaderDebug = on;
}

void ShaderDebugMessage(const char* format, ...) {
    // With the switch off nothing is formatted, though the caller has already evaluated the
    // arguments.
    if (!g_bShaderDebug || !format) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
}

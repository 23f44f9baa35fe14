#pragma once
// The base of the renderer's shader libraries: a library is asked for a shader by name
// and implementation and answers with one it made, or null.

#include "engine/core/NiShader.h"
#include "engine/shaders/NiShaderLibraryDesc.h"

#include <cstddef>
#include <cstdint>

class NiBinaryStream;
class NiD3DShaderInterface;
class NiDX9Renderer;

class NiD3DShaderLibrary : public NiShaderLibrary {
public:
    NiD3DShaderLibrary(const char* name, NiDX9Renderer* renderer = nullptr)
        : NiShaderLibrary(name), m_pkD3DRenderer(renderer) {}
    ~NiD3DShaderLibrary() override;

    virtual NiD3DShaderInterface* RetrieveShader(NiDX9Renderer*, const char*, std::uint32_t) {
        return nullptr;
    }
    virtual NiShaderLibraryDesc* GetShaderLibraryDesc() { return m_spDesc; }
    virtual void SetShaderLibraryDesc(NiShaderLibraryDesc* desc) { m_spDesc = desc; }
    virtual void SetD3DRenderer(NiDX9Renderer* renderer) { m_pkD3DRenderer = renderer; }
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }

protected:
    NiDX9Renderer* m_pkD3DRenderer;
    std::uint32_t m_uiCount = 0;
    NiPointer<NiShaderLibraryDesc> m_spDesc;
};

// Helpers shared by the shader libraries.
// Drive, folder, file name and extension (with its dot) of a path; '\' and '/' both
// separate folders. Each part is cut to its buffer; true.
bool SplitPath(const char* path, char* drive, std::size_t driveSize, char* directory,
               std::size_t directorySize, char* fileName, std::size_t fileNameSize, char* extension,
               std::size_t extensionSize);
// Drive and folder joined; false when out is too small.
bool GetPathDirectory(const char* path, char* out, std::size_t outSize);
// The file name without extension; false when out is too small.
bool GetPathFileName(const char* path, char* out, std::size_t outSize);
// The extension with its dot; false when out is too small.
bool GetPathExtension(const char* path, char* out, std::size_t outSize);
// An empty or null string frees the buffer (0); a buffer larger than the string is
// reused; else a new one of exactly the string's length plus one is made. Returns the
// buffer's size.
std::size_t AssignOwnedString(char*& buffer, std::size_t bufferSize, const char* text);
// A uint32 length, then that many bytes into buffer. False when the length exceeds the
// buffer (nothing is read past it) or fewer bytes arrive.
bool ReadFixedBlock(NiBinaryStream& stream, void* buffer, std::uint32_t bufferSize);
// A uint32 size, then a new block of that size filled from the stream (null for 0).
// Sizes over kMaxShaderBlockSize are refused; false when the stream runs short, having
// taken no more memory than the bytes the stream held (and one 64 KiB step).
constexpr std::uint32_t kMaxShaderBlockSize = 64u * 1024u * 1024u;
bool ReadAllocatedBlock(NiBinaryStream& stream, std::uint8_t*& block, std::uint32_t& size);
void CopyMatrix4(const float* source, float* destination);
// Formats into 1024 characters only while the debug switch is on; the text goes nowhere.
void SetShaderDebugMessages(bool on);
void ShaderDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

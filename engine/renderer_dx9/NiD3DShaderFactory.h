#pragma once
// The renderer's shader factory: registered shader libraries, the shaders already made
// (by name and implementation), and the global shader constants shared by all shaders.
// Geometry gets its shader through it, by name or as an object.

#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTStringMap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NiD3DShaderInterface;
class NiDX9Renderer;

// One named global constant: its attribute type and the largest value ever stored.
class NiD3DGlobalConstantEntry : public NiRefObject {
public:
    NiD3DGlobalConstantEntry(const char* name, std::uint32_t type, std::uint32_t size,
                             const void* data);
    const char* GetName() const { return m_kName.c_str(); }
    std::uint32_t GetAttributeType() const { return m_uiAttributeType; }
    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    const void* GetData() const { return m_kData.empty() ? nullptr : m_kData.data(); }
    // A larger value grows the buffer; a smaller one is copied to its start and the
    // stored size stays the larger one.
    void SetData(std::uint32_t size, const void* data);

private:
    std::string m_kName;
    std::uint32_t m_uiAttributeType;
    std::uint32_t m_uiDataSize = 0;
    std::vector<std::uint8_t> m_kData;
};

class NiD3DShaderFactory : public NiShaderFactory {
public:
    static constexpr std::size_t kMaxKeyLength = 259;
    static constexpr std::uint32_t kErrorShaderNotFound = 256;

    NiD3DShaderFactory();
    ~NiD3DShaderFactory() override;

    NiShader* RetrieveShader(const char* name, std::uint32_t implementation,
                             bool reportMissing) override;
    NiShader* FindShader(const char* name, std::uint32_t implementation) override;
    bool DoApplyShader(NiGeometry* geometry, NiShader* shader) override;
    bool DoApplyShaderByName(NiGeometry* geometry, const char* name,
                             std::uint32_t implementation) override;
    bool RemoveShaderFromGeometry(NiGeometry* geometry) override;
    void InsertShader(NiShader* shader, std::uint32_t implementation) override;
    void RemoveShader(const char* name, std::uint32_t implementation) override;
    void RemoveAllShaders() override;
    // Removes every key under which this shader is listed (its destructor calls it).
    void ForgetShader(NiShader* shader);
    void InsertLibrary(NiShaderLibrary* library) override;
    NiShaderLibrary* FindLibrary(const char* name) override;
    // Removed only when nobody but the table holds it.
    void RemoveLibrary(const char* name) override;
    void RemoveAllLibraries() override;
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;

    static std::uint32_t GetPixelVersionMinor(std::uint32_t v) { return v & 0xFF; }
    static std::uint32_t GetPixelVersionMajor(std::uint32_t v) { return (v >> 8) & 0xFF; }
    static std::uint32_t MakePixelVersion(std::uint32_t major, std::uint32_t minor) {
        return 0xFFFF0000u | (major << 8) | minor;
    }
    static std::uint32_t GetVertexVersionMinor(std::uint32_t v) { return v & 0xFF; }
    static std::uint32_t GetVertexVersionMajor(std::uint32_t v) { return (v >> 8) & 0xFF; }
    static std::uint32_t MakeVertexVersion(std::uint32_t major, std::uint32_t minor) {
        return 0xFFFE0000u | (major << 8) | minor;
    }
    static const char* GetRendererString() { return "DX9"; }

    // Forwarded to the program factory; nothing (or null) without one.
    const char* GetFirstProgramDirectory(std::size_t& position);
    const char* GetNextProgramDirectory(std::size_t& position);
    void AddProgramDirectory(const char* folder);
    void RemoveProgramDirectory(const char* folder);
    void RemoveAllProgramDirectories();

    void SetD3DRenderer(NiDX9Renderer* renderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    void PurgeAllShaderRendererData();
    void RestoreAllShaderRendererData();

    // The global constant table (used by the free functions below).
    NiTStringMap<NiD3DGlobalConstantEntry*>& GetGlobalConstants() { return *m_pkGlobalConstants; }

private:
    static bool MakeKey(const char* name, std::uint32_t implementation, char* key);
    bool AttachShader(NiGeometry* geometry, NiD3DShaderInterface* shader);

    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiTStringPointerMap<NiShader*>* m_pkShaders;
    NiTStringPointerMap<NiShaderLibrary*>::Iterator m_kLibraryPos{};
    NiTStringPointerMap<NiShaderLibrary*>* m_pkLibraries;
    NiTStringMap<NiD3DGlobalConstantEntry*>* m_pkGlobalConstants;
};

// The one factory: made at renderer library start-up (null when one existed), destroyed
// at shut-down.
NiD3DShaderFactory* CreateShaderFactory();
void DestroyShaderFactory();
NiD3DShaderFactory* GetD3DShaderFactory();

// Global constants, counted per registration. A second registration under another
// attribute type fails and leaves the entry.
bool RegisterGlobalShaderConstant(const char* name, std::uint32_t type, std::uint32_t size,
                                  const void* data);
bool ReleaseGlobalShaderConstant(const char* name);
bool GetGlobalShaderConstant(const char* name, std::uint32_t& size, const void*& data);
bool SetGlobalShaderConstant(const char* name, std::uint32_t size, const void* data);
NiD3DGlobalConstantEntry* FindGlobalShaderConstant(const char* name);

#pragma once
// A binary shader as a ".nsb" file holds it: name, description, the version ranges and
// platforms its implementations need, global and local attributes, named packing
// definitions, optional user data and its implementations by index. It writes and reads
// the file and makes the renderable NiBinaryShader of an implementation the hardware
// can run.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTStringMap.h"
#include "engine/shaders/NSBAttributeList.h"
#include "engine/shaders/NSBImplementation.h"
#include "engine/shaders/NSBObjectTable.h"
#include "engine/shaders/NSBPackingDef.h"
#include "engine/shaders/NSBUserDefinedDataSet.h"
#include "engine/shaders/NiShaderDesc.h"

#include <cstdint>

class NiBinaryShader;
class NiBinaryStream;
class NiDX9Renderer;

// What the renderer's device offers binary shaders.
struct NSBShaderCaps {
    std::uint32_t m_uiMaxPSVersion = 0;
    std::uint32_t m_uiMinPSVersion = 0;
    std::uint32_t m_uiPSVersion = 0;
    std::uint32_t m_uiMaxVSVersion = 0;
    std::uint32_t m_uiMinVSVersion = 0;
    std::uint32_t m_uiVSVersion = 0;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0;
    std::uint32_t m_uiUserVersion = 0;
    std::uint32_t m_uiPlatform = 0;
    // The device processes vertices in software (or mixed).
    bool m_bSoftwareVP = false;
};

class NSBShader : public NiRefObject {
public:
    // Asks GetD3DShader for the best implementation.
    static constexpr std::uint32_t BEST_IMPLEMENTATION = 0xFFFFFFFF;
    static constexpr unsigned int PACKING_DEF_BUCKETS = 37;

    NSBShader();
    ~NSBShader() override;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    const char* GetDescription() const { return m_kDescription.Get(); }
    void SetDescription(const char* description);

    std::uint32_t GetMinPixelShaderVersion() const { return m_uiMinPSVersion; }
    std::uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPSVersion; }
    std::uint32_t GetMinVertexShaderVersion() const { return m_uiMinVSVersion; }
    std::uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVSVersion; }
    std::uint32_t GetMinUserVersion() const { return m_uiMinUserVersion; }
    std::uint32_t GetMaxUserVersion() const { return m_uiMaxUserVersion; }
    std::uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }
    // Widens the version ranges with the requirements and adds their platforms.
    void AddRequirements(const NSBHardwareRequirements& requirements);

    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserData = set; }
    NSBAttributeList* GetGlobalAttributeList() { return &m_kGlobalAttributes; }
    NSBAttributeList* GetAttributeList() { return &m_kAttributes; }
    NSBObjectTable* GetObjectTable() { return &m_kObjectTable; }

    // The first implementation of the name (letter case counts), in index order.
    NSBImplementation* GetImplementationByName(const char* name) const;
    // The implementation of the name; absent with `create`, a new one of the name and
    // index stored at slot `index` (overwriting what the slot held).
    NSBImplementation* GetImplementation(const char* name, bool create, std::uint32_t index);
    NSBImplementation* GetImplementationAt(std::uint32_t index) const {
        return m_kImplementations.GetAt(index);
    }
    std::uint32_t GetImplementationArraySize() const { return m_kImplementations.GetSize(); }
    std::uint32_t GetImplementationCount() const {
        return m_kImplementations.GetEffectiveSize();
    }

    NSBPackingDef* GetPackingDef(const char* name, bool create);
    std::uint32_t GetPackingDefCount() const { return m_kPackingDefs.GetCount(); }

    // Built on first request, then kept.
    NiShaderDesc* GetShaderDesc();

    // The file: header, then the body (swap writes the body byte-swapped).
    bool SaveBinary(NiBinaryStream& stream, bool swap = false);
    bool LoadBinary(NiBinaryStream& stream);
    bool Save(const char* fileName, bool swap = false);
    bool Load(const char* fileName);

    // --- building the renderable shader --------------------------------------------
    static void GetShaderCaps(NiDX9Renderer* renderer, NSBShaderCaps& caps);
    // 0 unusable, 1 usable, 2 usable at exactly the current versions. May mark the
    // implementation for software vertex processing.
    static std::uint32_t CheckImplementation(NSBImplementation* implementation,
                                             const NSBShaderCaps& caps);
    NSBImplementation* GetBestImplementation(NiDX9Renderer* renderer);
    // A new binary shader of the implementation (BEST_IMPLEMENTATION: the best one; one
    // the hardware cannot run falls back to the best one), or null.
    NiBinaryShader* GetD3DShader(NiDX9Renderer* renderer, std::uint32_t implementation);
    // Registers (and releases) the global constants the stages' transforms name; true
    // when every one was found.
    bool RegisterTextureStageGlobals(NiDX9Renderer* renderer, NSBImplementation* implementation);
    bool ReleaseTextureStageGlobals(NiDX9Renderer* renderer, NSBImplementation* implementation);

private:
    NSBImplementation* GetBestImplementation(const NSBShaderCaps& caps);
    bool SaveBody(NiBinaryStream& stream);
    bool LoadBody(NiBinaryStream& stream);
    bool SavePackingDefs(NiBinaryStream& stream);
    bool LoadPackingDefs(NiBinaryStream& stream);
    bool SaveImplementations(NiBinaryStream& stream);
    bool LoadImplementations(NiBinaryStream& stream);
    void DeleteContents();
    template <class F> bool ForEachGlobalStage(NSBImplementation* implementation, F&& function);

    NiHeapString m_kName;
    NiHeapString m_kDescription;
    std::uint32_t m_uiMinPSVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxPSVersion = 0;
    std::uint32_t m_uiMinVSVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxVSVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    NSBUserDefinedDataSetPtr m_spUserData;
    NSBAttributeList m_kGlobalAttributes;
    NSBAttributeList m_kAttributes;
    NSBObjectTable m_kObjectTable;
    NiTStringPointerMap<NSBPackingDef*> m_kPackingDefs{PACKING_DEF_BUCKETS};
    NiTArray<NSBImplementation*> m_kImplementations{0, 1};
    NiShaderDescPtr m_spShaderDesc;
};

NiSmartPointer(NSBShader);

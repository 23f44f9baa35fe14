#pragma once
// One pass of a binary shader implementation: its render states, the files, entry points
// and targets of its vertex and pixel programs (a "DX9" and a "XENON" file each; only the
// first is built), their constant maps and its texture stages.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiTArray.h"
#include "engine/shaders/NSBConstantMap.h"
#include "engine/shaders/NSBStateGroup.h"
#include "engine/shaders/NSBTextureStage.h"
#include "engine/shaders/NSBUserDefinedDataSet.h"

#include <cstdint>
#include <memory>

class NiBinaryStream;
class NiD3DPass;
class NiShaderDesc;

class NSBPass {
public:
    NSBPass();
    ~NSBPass();
    NSBPass(const NSBPass&) = delete;
    NSBPass& operator=(const NSBPass&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserData = set; }

    // Made on first request.
    NSBStateGroup* GetRenderStateGroup();
    NSBConstantMap* GetPixelConstantMap();
    NSBConstantMap* GetVertexConstantMap();
    NSBStateGroup* FindRenderStateGroup() const { return m_pkRenderStates.get(); }
    NSBConstantMap* FindPixelConstantMap() const { return m_spPixelMap; }
    NSBConstantMap* FindVertexConstantMap() const { return m_spVertexMap; }

    void SetPixelShaderProgramFile(const char* file);
    void SetPixelShaderProgramFileXenon(const char* file);
    void SetPixelShaderEntryPoint(const char* entry);
    void SetPixelShaderTarget(const char* target);
    void SetVertexShaderProgramFile(const char* file);
    void SetVertexShaderProgramFileXenon(const char* file);
    void SetVertexShaderEntryPoint(const char* entry);
    void SetVertexShaderTarget(const char* target);
    const char* GetPixelShaderProgramFile() const { return m_kPSFile.Get(); }
    const char* GetPixelShaderProgramFileXenon() const { return m_kPSFileXenon.Get(); }
    const char* GetPixelShaderEntryPoint() const { return m_kPSEntry.Get(); }
    const char* GetPixelShaderTarget() const { return m_kPSTarget.Get(); }
    const char* GetVertexShaderProgramFile() const { return m_kVSFile.Get(); }
    const char* GetVertexShaderProgramFileXenon() const { return m_kVSFileXenon.Get(); }
    const char* GetVertexShaderEntryPoint() const { return m_kVSEntry.Get(); }
    const char* GetVertexShaderTarget() const { return m_kVSTarget.Get(); }

    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool software) { m_bSoftwareVP = software; }

    // A Direct3D 9 device samples at most 16 textures in a pass (and blends in at most 8
    // texture stages): no pass has more stages, and no stage a higher number.
    static constexpr std::uint32_t kMaxStages = 16;

    // The stage at the index; with `create` every missing stage up to the index is made
    // (numbered by its index), so the stages below the count have no gap. Null for an
    // index of kMaxStages or more.
    NSBTextureStage* GetStage(std::uint32_t index, bool create);
    std::uint32_t GetStageCount() const { return m_kStages.GetSize(); }

    bool SaveBinary(NiBinaryStream& stream);
    bool LoadBinary(NiBinaryStream& stream);

    // Fills a Direct3D pass: render states, constant maps, program names, software vertex
    // processing and its stages. False when a part fails or there are more stages than
    // the device samples.
    bool SetupNiD3DPass(NiD3DPass& pass, NiShaderDesc* description);

private:
    bool SaveProgramBlock(NiBinaryStream& stream, const NiHeapString& file,
                          const NiHeapString& xenon, const NiHeapString& entry,
                          const NiHeapString& target) const;
    bool LoadProgramBlock(NiBinaryStream& stream, NiHeapString& file, NiHeapString& xenon,
                          NiHeapString& entry, NiHeapString& target, bool vertex);
    void DeleteStages();

    NiHeapString m_kName;
    NSBUserDefinedDataSetPtr m_spUserData;
    std::unique_ptr<NSBStateGroup> m_pkRenderStates;
    NSBConstantMapPtr m_spPixelMap;
    NSBConstantMapPtr m_spVertexMap;
    NiHeapString m_kPSFileXenon;
    NiHeapString m_kPSFile;
    NiHeapString m_kPSEntry;
    NiHeapString m_kPSTarget;
    NiHeapString m_kVSFileXenon;
    NiHeapString m_kVSFile;
    NiHeapString m_kVSEntry;
    NiHeapString m_kVSTarget;
    bool m_bSoftwareVP = false;
    NiTArray<NSBTextureStage*> m_kStages{0, 1};
};

#pragma once
// Serves mesh particle systems: every new particle gets an instance of the mesh of its
// generation (a pooled spare, else a clone), and every update places, turns, scales and
// tints the instances after their particles. Generations past the last mesh use the last.
// In a system whose data holds no mesh node the modifier does nothing.

#include "engine/core/NiAVObject.h"
#include "engine/particles/NiPSysModifier.h"

#include <vector>

class NiPSysMeshUpdateModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    // Whatever a file says, the meshes are placed after every other modifier has run.
    static constexpr std::uint32_t MESH_UPDATE_ORDER = 6500;

    NiPSysMeshUpdateModifier() = default;
    ~NiPSysMeshUpdateModifier() override;
    static NiObject* CreateObject();

    unsigned int GetMeshCount() const { return static_cast<unsigned int>(m_kMeshes.size()); }
    NiAVObject* GetMeshAt(unsigned int index) const {
        return index < m_kMeshes.size() ? m_kMeshes[index].Get() : nullptr;
    }
    // Sets entry `index`, growing the list as needed.
    void SetMeshAt(unsigned int index, NiAVObject* mesh);

    void Update(float time, NiPSysData* data) override;
    void PrepareNewParticle(NiPSysData* data, std::uint16_t slot) override;
    void ReleaseRendererData(NiRenderer* renderer) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    std::vector<NiAVObjectPtr> m_kMeshes;
};

NiSmartPointer(NiPSysMeshUpdateModifier);

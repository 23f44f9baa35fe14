#pragma once
// The material the device holds. Each material property gets a device material record
// (kept in the property's renderer-data slot, refilled when the property's revision
// changes); the cache remembers which record is current and sends it only when it
// changed. Records are tracked so that none outlives the cache.

#include "engine/core/NiTMap.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiMaterialProperty;

class NiDX9MaterialCache {
public:
    struct MaterialRecord {
        D3DMATERIAL9 m_kMaterial{};
        std::uint32_t m_uiRevision = 0;
    };

    NiDX9MaterialCache() = default;
    ~NiDX9MaterialCache();
    NiDX9MaterialCache(const NiDX9MaterialCache&) = delete;
    NiDX9MaterialCache& operator=(const NiDX9MaterialCache&) = delete;

    // Makes the property's record current (building or refilling it as needed).
    void SetMaterial(NiMaterialProperty* material);
    // The same with the engine's default material; always marks the cache changed.
    void SetDefaultMaterial();
    // Sends the current record when the cache changed since the last send.
    void SendToDevice(IDirect3DDevice9* device);
    // Deletes the property's record (the property is going away or is purged).
    void ReleaseMaterialData(NiMaterialProperty* material);
    void ReleaseDefaultMaterialData();
    // Deletes every record this cache made and clears the properties' slots.
    void ReleaseAll();

    const MaterialRecord* GetCurrent() const { return m_pkCurrent; }
    bool IsChanged() const { return m_bChanged; }
    std::uint32_t GetRecordCount() const { return m_kRecords.GetCount(); }

private:
    // The property's record, made when it has none; marks the cache changed when it had
    // to be made or refilled.
    MaterialRecord* Prepare(NiMaterialProperty* material);

    MaterialRecord* m_pkCurrent = nullptr;
    bool m_bChanged = false;
    NiTPointerMap<NiMaterialProperty*, MaterialRecord*> m_kRecords{37};
};

/*
 * Keeps Direct3D material records for material properties and sends the current one when something
 * has changed. SetMaterial finds or fills the record through Prepare and makes it current;
 * SendToDevice must follow for the device to see it. A record is reachable both from its
 * property's renderer-data slot and from the map, so releasing one has to clear both.
 */
#include "engine/renderer_dx9/NiDX9MaterialCache.h"

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPropertyState.h"

namespace {

D3DCOLORVALUE ColourValue(const NiColor& colour, float alpha) {
    return D3DCOLORVALUE{colour.r, colour.g, colour.b, alpha};
}

} // namespace

NiDX9MaterialCache::~NiDX9MaterialCache() {
    ReleaseAll();
}

NiDX9MaterialCache::MaterialRecord* NiDX9MaterialCache::Prepare(NiMaterialProperty* material) {
    // The cast is unchecked, so the slot must hold nothing but a MaterialRecord.
    auto* record = static_cast<MaterialRecord*>(material->GetRendererData());
    MaterialRecord* known = nullptr;
    if (record && !m_kRecords.Lookup(material, known)) {
        // A record this cache did not make (an earlier renderer's): it is ours now.
        m_kRecords.SetAt(material, record);
    }
    if (!record) {
        record = new MaterialRecord;
        material->SetRendererData(record);
        m_kRecords.SetAt(material, record);
        m_bChanged = true;
    }
    if (record->m_uiRevision != material->GetRevisionID()) {
        const float alpha = material->GetAlpha();
        D3DMATERIAL9& d3d = record->m_kMaterial;
        d3d.Diffuse = ColourValue(material->GetDiffuseColor(), alpha);
        d3d.Ambient = ColourValue(material->GetAmbientColor(), alpha);
        d3d.Specular = ColourValue(material->GetSpecularColor(), alpha);
        d3d.Emissive = ColourValue(material->GetEmittance(), alpha);
        d3d.Power = material->GetShineness();
        record->m_uiRevision = material->GetRevisionID();
        // The record is refilled in place, so its pointer stays the same; without this flag
        // SetMaterial would see no difference and the device would keep the old colours.
        m_bChanged = true;
    }
    return record;
}

void NiDX9MaterialCache::SetMaterial(NiMaterialProperty* material) {
    if (!material) {
        SetDefaultMaterial();
        return;
    }
    MaterialRecord* record = Prepare(material);
    if (record != m_pkCurrent) {
        m_pkCurrent = record;
        m_bChanged = true;
    }
}

void NiDX9MaterialCache::SetDefaultMaterial() {
    auto* material =
        static_cast<NiMaterialProperty*>(NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL));
    // Without a default material there is no current record, and the next send leaves the device's
    // material as it is.
    m_pkCurrent = material ? Prepare(material) : nullptr;
    m_bChanged = true;
}

void NiDX9MaterialCache::SendToDevice(IDirect3DDevice9* device) {
    if (!m_bChanged) {
        return;
    }
    m_bChanged = false;
    if (device && m_pkCurrent) {
        device->SetMaterial(&m_pkCurrent->m_kMaterial);
    }
}

void NiDX9MaterialCache::ReleaseMaterialData(NiMaterialProperty* material) {
    if (!material) {
        return;
    }
    auto* record = static_cast<MaterialRecord*>(material->GetRendererData());
    m_kRecords.RemoveAt(material);
    material->SetRendererData(nullptr);
    // The current pointer must not be left on a record about to be deleted.
    if (record == m_pkCurrent) {
        m_pkCurrent = nullptr;
    }
    delete record;
}

void NiDX9MaterialCache::ReleaseDefaultMaterialData() {
    ReleaseMaterialData(static_cast<NiMaterialProperty*>(
        NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL)));
}

void NiDX9MaterialCache::ReleaseAll() {
    for (auto pos = m_kRecords.GetFirstPos(); pos;) {
        NiMaterialProperty* material = nullptr;
        MaterialRecord* record = nullptr;
        m_kRecords.GetNext(pos, material, record);
        // Each material in the map is dereferenced here, so a property has to be released from the
        // cache before it is destroyed. A slot that now holds another record is left alone.
        if (material && material->GetRendererData() == record) {
            material->SetRendererData(nullptr);
        }
        delete record;
    }
    m_kRecords.RemoveAll();
    m_pkCurrent = nullptr;
    m_bChanged = false;
}

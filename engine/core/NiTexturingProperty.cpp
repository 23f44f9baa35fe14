/*
 * Keeps a property's texture maps in two arrays of owned pointers, and keeps a decal count and a
 * multi-texture flag in step with the first. Maps go in through StoreSlot or StoreShaderSlot,
 * which grow the array and hand back the pointer that was there. SetMap and SetDecalMap then
 * delete that old map and refresh the count and the flag. The base-texture setters and MakeClone
 * skip that refresh, because the first touch only slot 0, on which neither value depends, and the
 * second copies both values. DeleteMaps empties both arrays, for the destructor and before a load.
 */
#include "engine/core/NiTexturingProperty.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiSourceTexture.h"

#include <algorithm>

NiImplementRTTI(NiTexturingProperty, NiProperty);

// --- maps -----------------------------------------------------------------------------

NiTexturingProperty::Map::Map(NiTexture* texture, std::uint32_t textureCoordinateSet,
                              std::uint32_t clamp, std::uint32_t filter)
    : m_spTexture(texture), m_eClampMode(clamp), m_eFilterMode(filter),
      m_uiMapIndex(textureCoordinateSet) {}

NiTexturingProperty::Map::Map(const Map& other)
    : m_spTexture(other.m_spTexture), m_eClampMode(other.m_eClampMode),
      m_eFilterMode(other.m_eFilterMode), m_uiMapIndex(other.m_uiMapIndex) {
    // Each map owns its transform alone, so the copy gets a new one and later changes to either do
    // not reach the other.
    if (other.m_pkTextureTransform) {
        m_pkTextureTransform = std::make_unique<NiTextureTransform>(*other.m_pkTextureTransform);
    }
}

NiTexturingProperty::Map::~Map() = default;

bool NiTexturingProperty::Map::IsEqual(const Map& other) const {
    if (m_spTexture && !m_spTexture->EqualsObject(other.m_spTexture)) {
        return false;
    }
    // The test above is skipped when this map has no texture, so null against non-null needs its
    // own check.
    if (!m_spTexture && other.m_spTexture) {
        return false;
    }
    if (m_eClampMode != other.m_eClampMode || m_eFilterMode != other.m_eFilterMode ||
        m_uiMapIndex != other.m_uiMapIndex) {
        return false;
    }
    const NiTextureTransform* a = m_pkTextureTransform.get();
    const NiTextureTransform* b = other.m_pkTextureTransform.get();
    // The first half is false when just one transform is missing, so the values are compared only
    // when both exist.
    return (a == nullptr) == (b == nullptr) && (!a || *a == *b);
}

// Hides Map::IsEqual rather than overriding it, so a call through a Map pointer would leave out
// the six bump values.
bool NiTexturingProperty::BumpMap::IsEqual(const BumpMap& other) const {
    return Map::IsEqual(other) && m_fLumaScale == other.m_fLumaScale &&
           m_fLumaOffset == other.m_fLumaOffset && m_fBumpMat00 == other.m_fBumpMat00 &&
           m_fBumpMat01 == other.m_fBumpMat01 && m_fBumpMat10 == other.m_fBumpMat10 &&
           m_fBumpMat11 == other.m_fBumpMat11;
}

// --- the property ---------------------------------------------------------------------

NiTexturingProperty::NiTexturingProperty() : m_kMaps(7, 1) {
    // Seven empty slots, all counted.
    m_kMaps.SetAt(DECAL_BASE, nullptr);
}

NiTexturingProperty::NiTexturingProperty(const char* imageFileName) : NiTexturingProperty() {
    SetBaseTexture(
        NiSourceTexture::CreateFromFile(imageFileName, NiTexture::GetDefaultFormatPrefs(), false));
}

NiTexturingProperty::~NiTexturingProperty() {
    DeleteMaps();
}

NiObject* NiTexturingProperty::CreateObject() {
    return new NiTexturingProperty;
}

// Leaves the map array without its seven initial slots and the shader array null. The decal count
// and the flag are not touched; after a load they are computed anew.
void NiTexturingProperty::DeleteMaps() {
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        delete m_kMaps.RemoveAt(i);
    }
    m_kMaps.RemoveAll();
    if (m_pkShaderMaps) {
        for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
            delete m_pkShaderMaps->RemoveAt(i);
        }
        m_pkShaderMaps.reset();
    }
}

// Room at least doubles: with space for 7, storing in slot 7 asks for max(8, 14) = 14. The
// returned map belongs to the caller, who must delete it unless it is the one just stored.
NiTexturingProperty::Map* NiTexturingProperty::StoreSlot(NiMapArray& maps, unsigned int slot,
                                                         Map* map) {
    if (slot >= maps.GetAllocatedSize()) {
        // Grows in proportion, so a file with many slots costs linear time.
        maps.SetAllocatedSize(std::max(slot + 1, maps.GetAllocatedSize() * 2));
    }
    Map* old = slot < maps.GetSize() ? maps.GetAt(slot) : nullptr;
    maps.SetAt(slot, map);
    return old;
}

NiTexturingProperty::ShaderMap*
NiTexturingProperty::StoreShaderSlot(NiShaderMapArray& maps, unsigned int slot, ShaderMap* map) {
    if (slot >= maps.GetAllocatedSize()) {
        maps.SetAllocatedSize(std::max(slot + 1, maps.GetAllocatedSize() * 2));
    }
    ShaderMap* old = slot < maps.GetSize() ? maps.GetAt(slot) : nullptr;
    maps.SetAt(slot, map);
    return old;
}

void NiTexturingProperty::SetMap(unsigned int slot, Map* map) {
    Map* old = StoreSlot(m_kMaps, slot, map);
    // Storing the map that is already in the slot must not delete it.
    if (old != map) {
        delete old;
    }
    RecountDecals();
    // A base map does not make the property multi-textured, so it is passed as null and the other
    // slots are scanned.
    UpdateHasMapsFlag(slot >= DARK_INDEX ? map : nullptr);
}

NiTexture* NiTexturingProperty::GetBaseTexture() const {
    const Map* base = GetBaseMap();
    return base ? base->GetTexture() : nullptr;
}

void NiTexturingProperty::SetBaseTexture(NiTexture* texture) {
    if (!GetBaseMap()) {
        StoreSlot(m_kMaps, BASE_INDEX, new Map);
    }
    GetBaseMap()->SetTexture(texture);
}

void NiTexturingProperty::SetBaseFilterMode(std::uint32_t filter) {
    if (!GetBaseMap()) {
        StoreSlot(m_kMaps, BASE_INDEX, new Map);
    }
    GetBaseMap()->SetFilterMode(filter);
}

void NiTexturingProperty::SetBaseClampMode(std::uint32_t clamp) {
    if (!GetBaseMap()) {
        StoreSlot(m_kMaps, BASE_INDEX, new Map);
    }
    GetBaseMap()->SetClampMode(clamp);
}

void NiTexturingProperty::SetDecalMap(unsigned int index, Map* map) {
    const unsigned int slot = DECAL_BASE + index;
    Map* old = StoreSlot(m_kMaps, slot, map);
    // The count changes only when a slot goes from filled to empty or back; replacing one decal
    // with another leaves it alone.
    if (old && !map) {
        --m_uiDecalCount;
    } else if (!old && map) {
        ++m_uiDecalCount;
    }
    if (old != map) {
        delete old;
    }
    UpdateHasMapsFlag(map);
}

void NiTexturingProperty::UpdateHasMapsFlag(const Map* map) {
    if (map) {
        m_bMultiTexture = true;
        return;
    }
    // Clearing one slot says nothing about the rest, so the flag drops and is raised again by the
    // first map found from slot 1 on.
    m_bMultiTexture = false;
    for (unsigned int i = DARK_INDEX; i < m_kMaps.GetSize(); ++i) {
        if (m_kMaps.GetAt(i)) {
            m_bMultiTexture = true;
            return;
        }
    }
}

void NiTexturingProperty::RecountDecals() {
    m_uiDecalCount = 0;
    for (unsigned int i = DECAL_BASE; i < m_kMaps.GetSize(); ++i) {
        m_uiDecalCount += m_kMaps.GetAt(i) ? 1u : 0u;
    }
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::GetShaderMap(unsigned int index) const {
    return m_pkShaderMaps ? m_pkShaderMaps->GetAt(index) : nullptr;
}

void NiTexturingProperty::SetShaderMap(unsigned int index, ShaderMap* map) {
    if (!m_pkShaderMaps) {
        m_pkShaderMaps = std::make_unique<NiShaderMapArray>(0, 1);
    }
    // There is nothing to clear past the end, and storing null there would only lengthen the
    // array.
    if (index >= m_pkShaderMaps->GetSize() && !map) {
        return;
    }
    ShaderMap* old = StoreShaderSlot(*m_pkShaderMaps, index, map);
    if (old != map) {
        delete old;
    }
}

NiObject* NiTexturingProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTexturingProperty;
    CopyFieldsInto(clone, context);
    clone->m_eApplyMode = m_eApplyMode;
    clone->m_uiDecalCount = m_uiDecalCount;
    clone->m_bMultiTexture = m_bMultiTexture;
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        Map* map = m_kMaps.GetAt(i);
        Map* copy = nullptr;
        // Copying a bump map as a plain Map would lose its six values and the type that GetBumpMap
        // casts to.
        if (auto* bump = dynamic_cast<BumpMap*>(map)) {
            copy = new BumpMap(*bump);
        } else if (map) {
            copy = new Map(*map);
        }
        StoreSlot(clone->m_kMaps, i, copy);
    }
    if (m_pkShaderMaps) {
        clone->m_pkShaderMaps = std::make_unique<NiShaderMapArray>(0, 1);
        for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
            if (ShaderMap* map = m_pkShaderMaps->GetAt(i)) {
                StoreShaderSlot(*clone->m_pkShaderMaps, i, new ShaderMap(*map));
            }
        }
    }
    return clone;
}

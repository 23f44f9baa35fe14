// Stream, equality and debug strings of texturing properties and their maps.

#include "engine/core/NiTexturingProperty.h"

#include "engine/core/NiStream.h"

namespace {
using TexturingVersionWord = std::uint32_t;
// Gives the version limits below the same packed form as the stream's file version, so that both
// can be compared as plain numbers.
constexpr TexturingVersionWord TexturingVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                                std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}
// Older files have no bump slot: their maps 5 and later are decals.
constexpr TexturingVersionWord kBumpSlotVersion = TexturingVersion(3, 3, 0, 13);
// From this version on, the flag that says whether a slot holds a map is read with ReadBool;
// before it, the flag is a full 32-bit word, with non-zero meaning present.
constexpr TexturingVersionWord kBytePresenceVersion = TexturingVersion(4, 1, 0, 0);
// Files before this version end after the ordinary maps and have no shader-map count.
constexpr TexturingVersionWord kShaderMapVersion = TexturingVersion(5, 0, 0, 17);
// Files before this version carry two 16-bit words after a map's coordinate set. Those before the
// next limit carry a third.
constexpr TexturingVersionWord kTexturingTwoSkippedWordsVersion = TexturingVersion(10, 3, 0, 4);
constexpr TexturingVersionWord kTexturingOneSkippedWordVersion = TexturingVersion(4, 1, 0, 16);
constexpr TexturingVersionWord kTransformVersion = TexturingVersion(10, 0, 1, 10);

// Indexed by the stored mode value, so the order must follow ClampMode; the filter names below
// follow FilterMode in the same way.
const char* const kTexturingClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T",
                                            "WRAP_S_WRAP_T"};
const char* const kTexturingFilterNames[] = {
    "FILTER_NEAREST",         "FILTER_BILERP",
    "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST",
};
// Indexed by slot, except that entry 0 also labels the slots from 6 on. GetDebugStrings makes that
// choice, so the table needs no entry past the bump slot.
const char* const kSlotLabels[] = {
    "MultiTexture Decal Map", "MultiTexture Dark Map", "MultiTexture Detail Map",
    "MultiTexture Gloss Map", "MultiTexture Glow Map", "MultiTexture Bump Map",
};

// Shared by ordinary and shader maps; the caller first adds the heading line that tells which slot
// the lines belong to.
void AddMapLines(NiDebugStringArray& strings, const NiTexturingProperty::Map& map) {
    strings.push_back(NiMakeDebugPointer("m_spTexture ", map.GetTexture()));
    strings.push_back(NiMakeDebugEnum("m_eClamp ", map.GetClampMode(), kTexturingClampNames));
    strings.push_back(NiMakeDebugEnum("m_eFilter ", map.GetFilterMode(), kTexturingFilterNames));
    strings.push_back(NiMakeDebugUInt("m_uiTexCoord ", map.GetTextureIndex()));
}

// The texture of a map from its link.
void TakeTexture(NiStream& stream, NiTexturingProperty::Map& map) {
    // Takes one link from the stream's sequence, so it must run exactly once for each map that was
    // loaded, in load order. A skipped map would give its texture to the next one.
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* texture = NiDynamicCast<NiTexture>(linked);
    // A null link just means a map without a texture. Only a link to some other kind of object
    // marks the stream as damaged, and the map is then left with no texture.
    if (linked && !texture) {
        stream.MarkDamaged("texture-map link to another kind of object");
    }
    map.SetTexture(texture);
}
} // namespace

// --- maps -----------------------------------------------------------------------------

bool NiTexturingProperty::Map::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const TexturingVersionWord version = stream.GetFileVersion();
    // Only the link's id is read here, because the texture object may not be loaded yet;
    // ResolveLinks fetches it later through TakeTexture.
    if (!stream.ReadLinkId() || !in.ReadUInt32(m_eClampMode) || !in.ReadUInt32(m_eFilterMode) ||
        !in.ReadUInt32(m_uiMapIndex)) {
        return false;
    }
    std::uint16_t skipped[3] = {};
    const unsigned int skippedCount = (version < kTexturingTwoSkippedWordsVersion ? 2u : 0u) +
                                      (version < kTexturingOneSkippedWordVersion ? 1u : 0u);
    if (skippedCount != 0 && !in.ReadValues(skipped, skippedCount)) {
        return false;
    }
    if (version < kTransformVersion) {
        return true;
    }
    std::uint8_t hasTransform = 0;
    if (!in.ReadUInt8(hasTransform)) {
        return false;
    }
    // Drops an earlier transform first, so a map that is loaded again without one does not keep
    // the old one. Only the value 1 announces a transform; any other value is taken as none.
    m_pkTextureTransform.reset();
    if (hasTransform == 1) {
        m_pkTextureTransform = std::make_unique<NiTextureTransform>();
        return m_pkTextureTransform->LoadBinary(in);
    }
    return true;
}

bool NiTexturingProperty::Map::SaveBinary(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    const bool ok = stream.SaveLinkID(m_spTexture) && out.WriteUInt32(m_eClampMode) &&
                    out.WriteUInt32(m_eFilterMode) && out.WriteUInt32(m_uiMapIndex) &&
                    stream.WriteBool(m_pkTextureTransform != nullptr);
    return ok && (!m_pkTextureTransform || m_pkTextureTransform->SaveBinary(out));
}

// The common map fields come first and the six floats follow. The order must stay the same as in
// SaveBinary, since nothing in the data marks the single values.
bool NiTexturingProperty::BumpMap::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return Map::LoadBinary(stream) && in.ReadFloat(m_fLumaScale) && in.ReadFloat(m_fLumaOffset) &&
           in.ReadFloat(m_fBumpMat00) && in.ReadFloat(m_fBumpMat01) && in.ReadFloat(m_fBumpMat10) &&
           in.ReadFloat(m_fBumpMat11);
}

bool NiTexturingProperty::BumpMap::SaveBinary(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    return Map::SaveBinary(stream) && out.WriteFloat(m_fLumaScale) &&
           out.WriteFloat(m_fLumaOffset) && out.WriteFloat(m_fBumpMat00) &&
           out.WriteFloat(m_fBumpMat01) && out.WriteFloat(m_fBumpMat10) &&
           out.WriteFloat(m_fBumpMat11);
}

// The id follows the whole common part, including an optional transform, so the base load has to
// run first.
bool NiTexturingProperty::ShaderMap::LoadBinary(NiStream& stream) {
    return Map::LoadBinary(stream) && stream.GetInputStream()->ReadUInt32(m_uiID);
}

bool NiTexturingProperty::ShaderMap::SaveBinary(NiStream& stream) const {
    return Map::SaveBinary(stream) && stream.GetOutputStream()->WriteUInt32(m_uiID);
}

// --- the property ---------------------------------------------------------------------

bool NiTexturingProperty::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const TexturingVersionWord version = stream.GetFileVersion();
    std::uint32_t count = 0;
    if (!NiProperty::LoadBinary(stream) || !in.ReadUInt32(m_eApplyMode) || !in.ReadUInt32(count)) {
        return false;
    }
    // These two stored values are not in ApplyMode and are turned into modulate. Other unknown
    // values are kept as read.
    if (m_eApplyMode == 3 || m_eApplyMode == 4) {
        m_eApplyMode = APPLY_MODULATE;
    }
    // The constructor has already made seven empty slots. They are removed so that the array size
    // comes from the file alone, as EqualsObject and SaveBinary both use that size.
    DeleteMaps();
    m_kMaps.SetAllocatedSize(7);
    const bool hasBumpSlot = version >= kBumpSlotVersion;
    // One map at a time: a lying count ends at the end of the data.
    for (std::uint32_t i = 0; i < count; ++i) {
        bool present = false;
        if (version >= kBytePresenceVersion) {
            if (!stream.ReadBool(present)) {
                return false;
            }
        } else {
            std::uint32_t value = 0;
            if (!in.ReadUInt32(value)) {
                return false;
            }
            present = value != 0;
        }
        // Files without a bump slot shift up by one from index 5: entry 4 stays in slot 4, entry 5
        // goes to slot 6 and entry 6 to slot 7. Slot 5 is left empty, so old decals land where
        // GetDecalMap looks for them.
        const unsigned int slot = (!hasBumpSlot && i >= BUMP_INDEX) ? i + 1 : i;
        Map* map = nullptr;
        if (present) {
            // The type decides how many bytes are read. A plain Map in the bump slot would leave
            // six floats unread and shift all that follows.
            map = (hasBumpSlot && slot == BUMP_INDEX) ? new BumpMap : new Map;
        }
        // The map is stored before it is loaded, so that the property already owns it if the load
        // fails. Empty entries are stored as well, which keeps the array as long as the file's
        // count.
        StoreSlot(m_kMaps, slot, map);
        if (map && !map->LoadBinary(stream)) {
            return false;
        }
    }
    if (version >= kShaderMapVersion) {
        std::uint32_t shaderCount = 0;
        if (!in.ReadUInt32(shaderCount)) {
            return false;
        }
        // With a count of zero the array stays null, which is how a property without shader maps
        // looks. The loop below then does not run and never touches the null pointer.
        if (shaderCount > 0) {
            m_pkShaderMaps = std::make_unique<NiShaderMapArray>(0, 1);
        }
        for (std::uint32_t i = 0; i < shaderCount; ++i) {
            bool present = false;
            if (!stream.ReadBool(present)) {
                return false;
            }
            ShaderMap* map = present ? new ShaderMap : nullptr;
            StoreShaderSlot(*m_pkShaderMaps, i, map);
            if (map && !map->LoadBinary(stream)) {
                return false;
            }
        }
    }
    // Null forces a scan of the slots, since the flag is not stored in the file. The decal count
    // is left for ResolveLinks.
    UpdateHasMapsFlag(nullptr);
    return true;
}

void NiTexturingProperty::ResolveLinks(NiStream& stream) {
    // The base class read its links first in LoadBinary, so it must take them first here too.
    NiProperty::ResolveLinks(stream);
    // In the order the load read the links: the maps by slot, then the shader maps.
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        if (Map* map = m_kMaps.GetAt(i)) {
            TakeTexture(stream, *map);
        }
    }
    RecountDecals();
    if (m_pkShaderMaps) {
        for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
            if (ShaderMap* map = m_pkShaderMaps->GetAt(i)) {
                TakeTexture(stream, *map);
            }
        }
    }
}

bool NiTexturingProperty::RegisterForSaving(NiStream& stream) {
    // When the base class returns false, the textures are not visited and the false is passed on.
    if (!NiProperty::RegisterForSaving(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* map = m_kMaps.GetAt(i);
        if (map && map->GetTexture()) {
            map->GetTexture()->RegisterForSaving(stream);
        }
    }
    // The count is zero when there is no shader array, so the pointer is only followed when it is
    // set.
    for (unsigned int i = 0; i < GetShaderArrayCount(); ++i) {
        const ShaderMap* map = m_pkShaderMaps->GetAt(i);
        if (map && map->GetTexture()) {
            map->GetTexture()->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiTexturingProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiProperty::SaveBinary(stream) && out.WriteUInt32(m_eApplyMode) &&
              out.WriteUInt32(m_kMaps.GetSize());
    for (unsigned int i = 0; ok && i < m_kMaps.GetSize(); ++i) {
        const Map* map = m_kMaps.GetAt(i);
        ok = stream.WriteBool(map != nullptr) && (!map || map->SaveBinary(stream));
    }
    // Written as zero when there is no shader array, since a reader of this layout expects the
    // count in any case.
    ok = ok && out.WriteUInt32(GetShaderArrayCount());
    for (unsigned int i = 0; ok && i < GetShaderArrayCount(); ++i) {
        const ShaderMap* map = m_pkShaderMaps->GetAt(i);
        ok = stream.WriteBool(map != nullptr) && (!map || map->SaveBinary(stream));
    }
    return ok;
}

bool NiTexturingProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison above to have turned away objects of another class.
    const auto* property = static_cast<const NiTexturingProperty*>(other);
    if (m_eApplyMode != property->m_eApplyMode ||
        m_kMaps.GetSize() != property->m_kMaps.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* mine = m_kMaps.GetAt(i);
        const Map* theirs = property->m_kMaps.GetAt(i);
        if ((mine == nullptr) != (theirs == nullptr)) {
            return false;
        }
        if (!mine) {
            continue;
        }
        const auto* myBump = dynamic_cast<const BumpMap*>(mine);
        const auto* theirBump = dynamic_cast<const BumpMap*>(theirs);
        // Both maps must be bump maps or both plain. IsEqual is not virtual, so the bump version
        // has to be called through the cast pointers for its six values to count.
        if ((myBump == nullptr) != (theirBump == nullptr) ||
            (myBump ? !myBump->IsEqual(*theirBump) : !mine->IsEqual(*theirs))) {
            return false;
        }
    }
    if ((m_pkShaderMaps == nullptr) != (property->m_pkShaderMaps == nullptr)) {
        return false;
    }
    if (!m_pkShaderMaps) {
        return true;
    }
    if (m_pkShaderMaps->GetSize() != property->m_pkShaderMaps->GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
        const ShaderMap* mine = m_pkShaderMaps->GetAt(i);
        const ShaderMap* theirs = property->m_pkShaderMaps->GetAt(i);
        // ShaderMap has no IsEqual of its own and the inherited one does not know the id, so the
        // id is compared here.
        if ((mine == nullptr) != (theirs == nullptr) ||
            (mine && (!mine->IsEqual(*theirs) || mine->GetID() != theirs->GetID()))) {
            return false;
        }
    }
    return true;
}

void NiTexturingProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTexturingProperty"));
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* map = m_kMaps.GetAt(i);
        if (!map) {
            continue;
        }
        // The base slot shares the decal label.
        strings.push_back(NiMakeDebugUInt(i < DECAL_BASE ? kSlotLabels[i] : kSlotLabels[0], i));
        // The bump values come before the common lines of the same map, and empty slots leave no
        // lines at all.
        if (const auto* bump = dynamic_cast<const BumpMap*>(map)) {
            strings.push_back(NiMakeDebugFloat("m_fLumaScale", bump->m_fLumaScale));
            strings.push_back(NiMakeDebugFloat("m_fLumaOffset", bump->m_fLumaOffset));
            strings.push_back(NiMakeDebugFloat("m_fBumpMat00", bump->m_fBumpMat00));
            strings.push_back(NiMakeDebugFloat("m_fBumpMat01", bump->m_fBumpMat01));
            strings.push_back(NiMakeDebugFloat("m_fBumpMat10", bump->m_fBumpMat10));
            strings.push_back(NiMakeDebugFloat("m_fBumpMat11", bump->m_fBumpMat11));
        }
        AddMapLines(strings, *map);
    }
    for (unsigned int i = 0; i < GetShaderArrayCount(); ++i) {
        if (const ShaderMap* map = m_pkShaderMaps->GetAt(i)) {
            strings.push_back(NiMakeDebugUInt("Shader Map", i));
            strings.push_back(NiMakeDebugUInt("m_uiID", map->GetID()));
            AddMapLines(strings, *map);
        }
    }
}

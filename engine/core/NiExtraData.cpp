/*
 * Implements the named base value and its raw-byte kind: copying, comparing, loading, saving and
 * debug text. The load, save and debug overrides run their base class step first, so in a stream
 * the name comes ahead of a kind's own data. Loading depends on the file version: newer files give
 * a name, older ones a link to the next object and a byte count. For the older ones LoadBinary
 * must run before ResolveLinks, which takes the link that LoadBinary read.
 */
#include "engine/core/NiExtraData.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiExtraData, NiObject);
NiImplementRTTI(NiBinaryExtraData, NiExtraData);

namespace {
// LoadBinary and ResolveLinks must use the same limit: this class reads a link id, and later takes
// it, only for files below it.
constexpr std::uint32_t kNamedVersion = NiStream::GetVersion(5, 0, 0, 11);
}

NiObject* NiExtraData::CreateObject() { return new NiExtraData; }

void NiExtraData::SetName(const char* name) {
    m_kName.Set(name && *name ? name : nullptr);
}

void NiExtraData::CopyFieldsInto(NiExtraData* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    // The name as it is: SetName would turn a present empty name into none.
    clone->m_kName = m_kName;
}

NiObject* NiExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiExtraData;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiExtraData::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= kNamedVersion) {
        return stream.ReadCString(m_kName);
    }
    // A derived kind ignores the count and goes on to read its own fields. In a plain NiExtraData
    // a count of 12 means 12 bytes follow, and they must be consumed here or the next read would
    // start inside them; 0 leaves the object as it is.
    std::uint32_t byteCount = 0;
    if (!stream.ReadLinkId() || !stream.GetInputStream()->ReadUInt32(byteCount)) {
        return false;
    }
    if (byteCount != 0 && IsExactKindOf(NiGetRTTI(NiExtraData), this)) {
        // A base block with data of its own: the bytes become a binary extra data
        // that takes this object's place (and its chain link) in the file.
        std::vector<unsigned char> bytes;
        if (!stream.GetInputStream()->ReadArray(bytes, byteCount)) {
            return false;
        }
        stream.ChangeObject(new NiBinaryExtraData(std::move(bytes)));
    }
    return true;
}

void NiExtraData::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    if (stream.GetFileVersion() < kNamedVersion) {
        NiObject* next = stream.TakeNextLinkedObject();
        // A null link is the normal end of a chain; only an object that fails the cast marks the
        // file as damaged.
        m_pkChainNext = NiDynamicCast<NiExtraData>(next);
        if (next && !m_pkChainNext) {
            stream.MarkDamaged("extra-data chain links a different kind of object");
        }
    }
}

bool NiExtraData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && stream.WriteCString(m_kName);
}

bool NiExtraData::EqualsObject(const NiObject* other) const {
    return NiObject::EqualsObject(other) &&
           m_kName == static_cast<const NiExtraData*>(other)->m_kName;
}

void NiExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiExtraData"));
    strings.push_back(NiMakeDebugString("m_pcName", GetName()));
}

// --- NiBinaryExtraData ----------------------------------------------------------------

NiObject* NiBinaryExtraData::CreateObject() { return new NiBinaryExtraData; }

NiObject* NiBinaryExtraData::MakeClone(NiCloneContext& context) {
    // The bytes go in through the constructor and CopyFieldsInto adds the name; the chain link is
    // not copied.
    auto* clone = new NiBinaryExtraData(m_kBytes);
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiBinaryExtraData::LoadBinary(NiStream& stream) {
    std::uint32_t size = 0;
    return NiExtraData::LoadBinary(stream) && stream.GetInputStream()->ReadUInt32(size) &&
           stream.GetInputStream()->ReadArray(m_kBytes, size);
}

bool NiBinaryExtraData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // A short write fails the save, as the byte count returned must equal the size.
    return NiExtraData::SaveBinary(stream) && out.WriteUInt32(GetSize()) &&
           out.Write(m_kBytes.data(), GetSize()) == GetSize();
}

bool NiBinaryExtraData::EqualsObject(const NiObject* other) const {
    // The kinds compare their values only, not their names.
    return other && NiObject::EqualsObject(other) &&
           m_kBytes == static_cast<const NiBinaryExtraData*>(other)->m_kBytes;
}

void NiBinaryExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBinaryExtraData"));
    strings.push_back(NiMakeDebugUInt("m_uiSize", GetSize()));
}

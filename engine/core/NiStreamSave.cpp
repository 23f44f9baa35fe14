// Writing a graph: the objects in depth-first registration order from the top objects,
// the class names in order of first appearance, then groups, bodies and top objects.

#include "engine/core/NiStream.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiTStringMap.h"

#include <algorithm>

namespace {
constexpr const char* kHeaderLine = "Lodestar File Format, Version 20.0.0.4";
constexpr unsigned int kSaveFileBufferSize = 32768;
} // namespace

bool NiStream::Save(const char* fileName) {
    m_kFileName = fileName ? fileName : "";
    m_pkSearchPath->SetReferencePath(m_kFileName.c_str());
    // Built in memory first (where most values are plain copies) and written in one go:
    // a save that fails on the way never reaches the file, and the old one stays.
    NiMemStream memory;
    if (!SaveToOpenStream(&memory)) {
        return false;
    }
    std::unique_ptr<NiBinaryStream> file =
        NiFile::Open(m_kFileName.c_str(), NiFile::WRITE_ONLY, kSaveFileBufferSize);
    if (!file || !file->IsGood()) {
        return false;
    }
    const unsigned int size = memory.GetDataSize();
    bool saved = file->Write(memory.GetBuffer(), size) == size;
    // The file replaces the old one only when every byte reached it.
    if (auto* niFile = dynamic_cast<NiFile*>(file.get())) {
        saved = niFile->Flush() && saved;
    }
    return saved && file->IsGood();
}

bool NiStream::SaveToStream(NiBinaryStream* stream) { return SaveToOpenStream(stream); }

bool NiStream::SaveToMemory(std::unique_ptr<unsigned char[]>& block, unsigned int& size) {
    NiMemStream memory;
    if (!SaveToOpenStream(&memory)) {
        return false;
    }
    size = memory.GetDataSize();
    block = memory.DetachBuffer();
    return true;
}

bool NiStream::SaveToOpenStream(NiBinaryStream* stream) {
    if (!stream || !stream->IsGood()) {
        return false;
    }
    m_pkOstr = stream;
    const bool saved = SaveStream();
    m_pkOstr = nullptr;
    return saved;
}

std::size_t NiStream::SaveIndex::SlotOf(const NiObject* object) const {
    // Fibonacci hashing of the address (its low bits are alignment).
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object) >> 4);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_kSlots.size() - 1);
}

void NiStream::SaveIndex::Grow() {
    std::vector<Slot> old = std::move(m_kSlots);
    m_kSlots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.m_pkObject) {
            std::size_t at = SlotOf(slot.m_pkObject);
            while (m_kSlots[at].m_pkObject) {
                at = (at + 1) & (m_kSlots.size() - 1);
            }
            m_kSlots[at] = slot;
        }
    }
}

bool NiStream::SaveIndex::Insert(const NiObject* object, std::uint32_t linkId) {
    if ((m_uiCount + 1) * 2 > m_kSlots.size()) {
        Grow();
    }
    std::size_t at = SlotOf(object);
    while (m_kSlots[at].m_pkObject) {
        if (m_kSlots[at].m_pkObject == object) {
            return false;
        }
        at = (at + 1) & (m_kSlots.size() - 1);
    }
    m_kSlots[at] = Slot{object, linkId};
    ++m_uiCount;
    return true;
}

std::uint32_t NiStream::SaveIndex::Find(const NiObject* object) const {
    if (m_kSlots.empty()) {
        return NULL_LINKID;
    }
    for (std::size_t at = SlotOf(object); m_kSlots[at].m_pkObject;
         at = (at + 1) & (m_kSlots.size() - 1)) {
        if (m_kSlots[at].m_pkObject == object) {
            return m_kSlots[at].m_uiLinkId;
        }
    }
    return NULL_LINKID;
}

void NiStream::SaveIndex::Clear() {
    m_kSlots.clear();
    m_uiCount = 0;
}

bool NiStream::RegisterSaveObject(NiObject* object) {
    if (!object || !m_kSaveMap.Insert(object, m_kObjects.GetSize())) {
        return false;
    }
    // The array doubles as it fills.
    if (m_kObjects.GetSize() == m_kObjects.GetAllocatedSize()) {
        m_kObjects.SetGrowBy(std::max(m_kObjects.GetAllocatedSize(), 16u));
    }
    m_kObjects.Add(object);
    return true;
}

std::uint32_t NiStream::GetLinkIDFromObject(const NiObject* object) const {
    return object ? m_kSaveMap.Find(object) : NULL_LINKID;
}

bool NiStream::SaveLinkID(const NiObject* object) {
    return m_pkOstr->WriteUInt32(GetLinkIDFromObject(object));
}

void NiStream::RegisterSaveObjects() {
    for (unsigned int i = 0; i < m_kTopObjects.GetSize(); ++i) {
        if (NiObject* object = m_kTopObjects.GetAt(i)) {
            object->RegisterForSaving(*this);
        }
    }
}

bool NiStream::SaveHeader() {
    m_pkOstr->SetEndianSwap(false);
    const std::string line = std::string(kHeaderLine) + "\n";
    bool ok = m_pkOstr->WriteText(line.c_str()) == line.size();
    ok = ok && m_pkOstr->WriteUInt32(GetCurrentVersion());
    ok = ok && m_pkOstr->WriteUInt8(m_ucEndian);
    ok = ok && m_pkOstr->WriteUInt32(0);
    ok = ok && m_pkOstr->WriteUInt32(m_kObjects.GetSize());
    m_pkOstr->SetEndianSwap(m_ucEndian != LITTLE_ENDIAN_ORDER);
    return ok;
}

bool NiStream::WriteBlockTypeTable() {
    NiTStringMap<std::uint16_t> numbers(37, false);
    std::vector<const char*> names;
    std::vector<std::uint16_t> classOfObject;
    classOfObject.reserve(m_kObjects.GetSize());
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i) {
        const char* name = m_kObjects.GetAt(i)->GetTypeObject()->GetName();
        std::uint16_t number = 0;
        if (!numbers.Lookup(name, number)) {
            number = static_cast<std::uint16_t>(names.size());
            numbers.SetAt(name, number);
            names.push_back(name);
        }
        classOfObject.push_back(number);
    }
    bool ok = m_pkOstr->WriteUInt16(static_cast<std::uint16_t>(names.size()));
    for (const char* name : names) {
        ok = ok && m_pkOstr->WriteString(name);
    }
    for (std::uint16_t number : classOfObject) {
        ok = ok && m_pkOstr->WriteUInt16(number);
    }
    return ok;
}

void NiStream::PrepareObjectGroups(std::vector<NiObjectGroup*>& groups) const {
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i) {
        NiObjectGroup* group = m_kObjects.GetAt(i)->GetGroup();
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) {
            group->SetSize(0);
            groups.push_back(group);
        }
    }
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i) {
        const NiObject* object = m_kObjects.GetAt(i);
        if (NiObjectGroup* group = object->GetGroup()) {
            group->SetSize(group->GetSize() + object->GetGroupDataSize());
        }
    }
}

bool NiStream::WriteObjectGroups(const std::vector<NiObjectGroup*>& groups) {
    bool ok = m_pkOstr->WriteUInt32(static_cast<std::uint32_t>(groups.size()));
    for (const NiObjectGroup* group : groups) {
        ok = ok && m_pkOstr->WriteUInt32(group->GetSize());
    }
    return ok;
}

bool NiStream::SaveTopLevelObjects() {
    bool ok = m_pkOstr->WriteUInt32(m_kTopObjects.GetSize());
    for (unsigned int i = 0; i < m_kTopObjects.GetSize(); ++i) {
        ok = ok && SaveLinkID(m_kTopObjects.GetAt(i));
    }
    return ok;
}

bool NiStream::SaveStream() {
    {
        RecursiveLockGuard guard(NiStreamLock());
        m_kObjects.RemoveAll();
    }
    m_kSaveMap.Clear();
    RegisterSaveObjects();

    std::vector<NiObjectGroup*> groups;
    PrepareObjectGroups(groups);
    bool ok = SaveHeader() && WriteBlockTypeTable() && WriteObjectGroups(groups);
    for (unsigned int i = 0; ok && i < m_kObjects.GetSize(); ++i) {
        ok = m_kObjects.GetAt(i)->SaveBinary(*this);
    }
    ok = ok && SaveTopLevelObjects();

    RecursiveLockGuard guard(NiStreamLock());
    m_kObjects.RemoveAll();
    m_kSaveMap.Clear();
    return ok;
}

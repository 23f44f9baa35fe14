// Writing a graph: the objects in depth-first registration order from the top objects,
// the class names in order of first appearance, then groups, bodies and top objects.

#include "engine/core/NiStream.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiMemStream.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

void NiStream::SaveIndex::Grow(const Objects& objects) {
    // Rebuilt from the save order, which holds every object of the table in link-id order.
    // Starts small: most saves hold a few dozen objects, and doubling keeps large ones linear.
    m_kSlots.assign(m_kSlots.empty() ? 32 : m_kSlots.size() * 2, 0u);
    const std::size_t mask = m_kSlots.size() - 1;
    for (std::size_t linkId = 0; linkId < objects.size(); ++linkId) {
        std::size_t at = SlotOf(objects[linkId]);
        while (m_kSlots[at] != 0) {
            at = (at + 1) & mask;
        }
        m_kSlots[at] = static_cast<std::uint32_t>(linkId + 1);
    }
}

bool NiStream::SaveIndex::Insert(const NiObject* object, const Objects& objects) {
    const std::size_t linkId = objects.size();
    if ((linkId + 1) * 2 > m_kSlots.size()) {
        Grow(objects);
    }
    const std::size_t mask = m_kSlots.size() - 1;
    std::size_t at = SlotOf(object);
    while (const std::uint32_t held = m_kSlots[at]) {
        if (objects[held - 1] == object) {
            return false;
        }
        at = (at + 1) & mask;
    }
    m_kSlots[at] = static_cast<std::uint32_t>(linkId + 1);
    return true;
}

std::uint32_t NiStream::SaveIndex::Find(const NiObject* object, const Objects& objects) const {
    if (m_kSlots.empty()) {
        return NULL_LINKID;
    }
    const std::size_t mask = m_kSlots.size() - 1;
    for (std::size_t at = SlotOf(object); const std::uint32_t held = m_kSlots[at];
         at = (at + 1) & mask) {
        if (objects[held - 1] == object) {
            return held - 1;
        }
    }
    return NULL_LINKID;
}

void NiStream::SaveIndex::Clear() { m_kSlots.clear(); }

bool NiStream::RegisterSaveObject(NiObject* object) {
    if (!object || !m_kSaveMap.Insert(object, m_kSaveOrder)) {
        return false;
    }
    m_kSaveOrder.push_back(object);
    // Described while it is at hand: a later pass over every object of a large graph
    // would find few of them in the processor's cache.
    DescribeSaveObject(*object);
    return true;
}

std::uint32_t NiStream::GetLinkIDFromObject(const NiObject* object) const {
    return object ? m_kSaveMap.Find(object, m_kSaveOrder) : NULL_LINKID;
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
    ok = ok && m_pkOstr->WriteUInt32(static_cast<std::uint32_t>(m_kSaveOrder.size()));
    m_pkOstr->SetEndianSwap(m_ucEndian != LITTLE_ENDIAN_ORDER);
    return ok;
}

void NiStream::DescribeSaveObject(const NiObject& object) {
    SaveLayout& layout = m_kSaveLayout;
    // A file names few classes: the number of each type object met is looked up in a
    // short list; only a type met for the first time has its name compared with the
    // names so far (two type objects of one name share a number).
    const NiRTTI* type = object.GetTypeObject();
    auto known = std::find_if(layout.m_kTypeNumbers.begin(), layout.m_kTypeNumbers.end(),
                              [type](const auto& entry) { return entry.first == type; });
    if (known == layout.m_kTypeNumbers.end()) {
        const char* name = type->GetName();
        const auto named = std::find_if(
            layout.m_kClassNames.begin(), layout.m_kClassNames.end(),
            [name](const char* other) { return std::strcmp(name, other) == 0; });
        const auto number = static_cast<std::uint16_t>(named - layout.m_kClassNames.begin());
        if (named == layout.m_kClassNames.end()) {
            layout.m_kClassNames.push_back(name);
        }
        known = layout.m_kTypeNumbers.emplace(layout.m_kTypeNumbers.end(), type, number);
    }
    layout.m_kClassOfObject.push_back(known->second);

    // A group's size is counted afresh from its first object of this save.
    if (NiObjectGroup* group = object.GetGroup()) {
        if (std::find(layout.m_kGroups.begin(), layout.m_kGroups.end(), group) ==
            layout.m_kGroups.end()) {
            group->SetSize(0);
            layout.m_kGroups.push_back(group);
        }
        group->SetSize(group->GetSize() + object.GetGroupDataSize());
    }
}

bool NiStream::WriteBlockTypeTable() {
    const SaveLayout& layout = m_kSaveLayout;
    bool ok = m_pkOstr->WriteUInt16(static_cast<std::uint16_t>(layout.m_kClassNames.size()));
    for (const char* name : layout.m_kClassNames) {
        ok = ok && m_pkOstr->WriteString(name);
    }
    return ok && m_pkOstr->WriteValues(layout.m_kClassOfObject.data(),
                                       static_cast<unsigned int>(layout.m_kClassOfObject.size()));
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
    ClearSaveState();
    RegisterSaveObjects();

    bool ok = SaveHeader() && WriteBlockTypeTable() && WriteObjectGroups(m_kSaveLayout.m_kGroups);
    for (std::size_t i = 0; ok && i < m_kSaveOrder.size(); ++i) {
        ok = m_kSaveOrder[i]->SaveBinary(*this);
    }
    ok = ok && SaveTopLevelObjects();
    ClearSaveState();
    return ok;
}

void NiStream::ClearSaveState() {
    m_kSaveOrder.clear();
    m_kSaveMap.Clear();
    m_kSaveLayout = SaveLayout{};
}

/*
 * Holds named sequences for a controller and streams them in two layouts, split at file version
 * 4.1.0.3. LoadBinary loads external entries at once, but embedded ones refer to other objects by
 * link id and have to wait for ResolveLinks. The newer layout carries just a link count between
 * the two steps, while the older one parks its names and values in m_pkPending and builds the
 * sequences later. Both steps must go through the links in the same order. Saving writes the newer
 * entry form.
 */
#include "engine/animation/NiKeyframeManager.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"

#include <string>
#include <vector>

NiImplementRTTI(NiKeyframeManager, NiTimeController);

namespace {

constexpr std::uint32_t kKeyframeManagerLinkedVersion = NiStream::GetVersion(4, 1, 0, 3);

// A file entry may name a file whose own manager names another file: how deep such
// references are followed (a file that names itself would never finish).
constexpr int kKeyframeManagerMaxFileDepth = 4;
// Shared by all managers, since each nested file brings its own. Loads start at depths 0 to 3; at
// depth 4 the entry is skipped.
int g_iKeyframeManagerFileDepth = 0;

} // namespace

// An older-layout entry between LoadBinary and ResolveLinks. The order of m_kObjectNames is the
// order of the controllers' link ids.
struct NiKeyframeManager::PendingEntry {
    NiHeapString m_kName;
    std::uint32_t m_uiValue = 0;
    std::vector<NiHeapString> m_kObjectNames;
};

NiKeyframeManager::NiKeyframeManager() = default;

// Defined here because destroying m_pkPending needs the complete PendingEntry.
NiKeyframeManager::~NiKeyframeManager() = default;

bool NiKeyframeManager::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

// Null and unnamed sequences are dropped quietly, so callers can pass the result of a failed cast
// straight in.
void NiKeyframeManager::AddSequence(NiSequence* sequence) {
    if (sequence && sequence->GetName()) {
        m_kSequences.SetAt(sequence->GetName(), sequence);
    }
}

// The local reference ends on return, so the pointer handed back does not keep the sequence alive.
NiSequence* NiKeyframeManager::GetSequence(const char* name) const {
    NiSequencePtr sequence;
    return name && m_kSequences.Lookup(name, sequence) ? sequence.Get() : nullptr;
}

void NiKeyframeManager::LoadExternal(const char* name, const char* fileName, std::uint32_t index) {
    // Names from the data stay below the data folder: the system's own absolute paths
    // are not followed.
    if (!fileName || fileName[0] == '/' ||
        g_iKeyframeManagerFileDepth >= kKeyframeManagerMaxFileDepth) {
        return;
    }
    ++g_iKeyframeManagerFileDepth;
    NiSequencePtr sequence = NiSequence::LoadFromFile(fileName, index, name);
    --g_iKeyframeManagerFileDepth;
    AddSequence(sequence);
}

bool NiKeyframeManager::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    if (!NiTimeController::LoadBinary(stream) || !in.ReadUInt32(count)) {
        return false;
    }
    const bool linked = stream.GetFileVersion() >= kKeyframeManagerLinkedVersion;
    std::uint32_t embedded = 0;
    std::vector<PendingEntry> pending;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t external = 0;
        NiHeapString name;
        // The older layout puts a name after the flag of every entry; the newer one has a name
        // only for external entries, read below.
        if (!in.ReadUInt8(external) || (!linked && !stream.ReadCString(name))) {
            return false;
        }
        if (external != 0) {
            NiHeapString fileName;
            std::uint32_t index = 0;
            if ((linked && !stream.ReadCString(name)) || !stream.ReadCString(fileName) ||
                !in.ReadUInt32(index)) {
                return false;
            }
            LoadExternal(name.Get(), fileName.Get(), index);
            continue;
        }
        if (linked) {
            if (!stream.ReadLinkId()) {
                return false;
            }
            // External entries have no link id, so they are left out: three entries with one
            // external give a link count of 2.
            ++embedded;
            continue;
        }
        PendingEntry entry;
        entry.m_kName = name;
        std::uint32_t objects = 0;
        // The text keys' link id sits between the value and the object count, ahead of the
        // controllers' ids. An entry with two object names therefore reads three ids, and
        // ResolveLinks takes three objects for it.
        if (!in.ReadUInt32(entry.m_uiValue) || !stream.ReadLinkId() || !in.ReadUInt32(objects)) {
            return false;
        }
        for (std::uint32_t j = 0; j < objects; ++j) {
            NiHeapString objectName;
            if (!stream.ReadCString(objectName) || !stream.ReadLinkId()) {
                return false;
            }
            entry.m_kObjectNames.push_back(objectName);
        }
        pending.push_back(std::move(entry));
    }
    if (linked) {
        stream.PushLinkCount(embedded);
    } else {
        m_pkPending = std::make_unique<std::vector<PendingEntry>>(std::move(pending));
    }
    return true;
}

void NiKeyframeManager::ResolveLinks(NiStream& stream) {
    // The base class read its links first in LoadBinary, so it must take them first here.
    NiTimeController::ResolveLinks(stream);
    if (stream.GetFileVersion() >= kKeyframeManagerLinkedVersion) {
        const std::uint32_t embedded = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < embedded; ++i) {
            NiObject* linked = stream.TakeNextLinkedObject();
            auto* sequence = NiDynamicCast<NiSequence>(linked);
            // A null link is tolerated and adds nothing; only an object of another class marks the
            // stream as damaged.
            if (linked && !sequence) {
                stream.MarkDamaged("keyframe manager entry is not a sequence");
            }
            AddSequence(sequence);
        }
        return;
    }
    // Moving the list out leaves the member null and frees the entries when this call ends.
    std::unique_ptr<std::vector<PendingEntry>> pending = std::move(m_pkPending);
    if (!pending) {
        return;
    }
    for (const PendingEntry& entry : *pending) {
        NiSequencePtr sequence = new NiSequence(entry.m_kName.Get(), 12, 12);
        sequence->SetUnknownValue(entry.m_uiValue);
        NiObject* keys = stream.TakeNextLinkedObject();
        sequence->SetTextKeys(NiDynamicCast<NiTextKeyExtraData>(keys));
        // One linked object is taken for every name, even if the cast then gives null; skipping
        // one would shift all later links.
        for (const NiHeapString& objectName : entry.m_kObjectNames) {
            sequence->AddPair(objectName.Get(),
                              NiDynamicCast<NiTransformController>(stream.TakeNextLinkedObject()));
        }
        AddSequence(sequence);
    }
}

bool NiKeyframeManager::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    // Registers the sequences as well as the manager itself, since SaveBinary refers to them by
    // link id.
    for (auto pos = m_kSequences.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiSequencePtr sequence;
        m_kSequences.GetNext(pos, name, sequence);
        sequence->RegisterForSaving(stream);
    }
    return true;
}

bool NiKeyframeManager::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiTimeController::SaveBinary(stream) || !out.WriteUInt32(GetSequenceCount())) {
        return false;
    }
    for (auto pos = m_kSequences.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiSequencePtr sequence;
        m_kSequences.GetNext(pos, name, sequence);
        // The 0 flag marks each entry as embedded, so a sequence that came from an external file
        // is saved inside this one. No name is written here; on loading, AddSequence takes the key
        // from the sequence itself.
        if (!out.WriteUInt8(0) || !stream.SaveLinkID(sequence)) {
            return false;
        }
    }
    return true;
}

void NiKeyframeManager::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiKeyframeManager"));
    strings.push_back(NiMakeDebugUInt("m_uiSequenceCount", GetSequenceCount()));
}

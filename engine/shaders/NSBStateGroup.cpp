/*
 * Keeps a list of device states in engine numbers, reads and writes it as binary, and turns it
 * into Direct3D state groups. SetState and LoadBinary fill the list; the three Setup methods later
 * walk it, have NSBStateVocabulary convert the entries and pass the results to the given group. An
 * entry that is disabled or does not convert is left out without a report. GetFirstState and
 * GetNextState share one cursor stored in the group, so two walks over the same group disturb each
 * other.
 */
#include "engine/shaders/NSBStateGroup.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "engine/shaders/NSBUtility.h"

void NSBStateGroup::NSBSGEntry::SetAttributeName(const char* name) {
    NSBSetText(m_kAttribute, name);
}

// Writes flags, state, value and attribute text in that order; LoadBinary must read them in the
// same order. The chain stops at the first failed write, so a false return can leave part of an
// entry in the stream.
bool NSBStateGroup::NSBSGEntry::SaveBinary(NiBinaryStream& stream) const {
    return stream.WriteUInt32(m_uiFlags) && stream.WriteUInt32(m_uiState) &&
           stream.WriteUInt32(m_uiValue) && NSBWriteText(stream, m_kAttribute);
}

// Fields read before a failure keep their new values, so a failed entry is half filled; the
// group's LoadBinary drops it.
bool NSBStateGroup::NSBSGEntry::LoadBinary(NiBinaryStream& stream) {
    return stream.ReadUInt32(m_uiFlags) && stream.ReadUInt32(m_uiState) &&
           stream.ReadUInt32(m_uiValue) && NSBReadText(stream, m_kAttribute);
}

void NSBStateGroup::SetState(std::uint32_t state, std::uint32_t value, bool save,
                             bool useMapValue) {
    if (NSBSGEntry* entry = FindState(state)) {
        // Both reports run before SetValue, because they read the original value from the entry
        // itself.
        NiShaderFactory::ReportError(1, true,
                                     "* WARNING: NSBStateGroup::SetState\n"
                                     "    Overwriting State 0x%08x\n"
                                     "    Original Value = 0x%08x\n"
                                     "    New Value      = 0x%08x\n",
                                     state, entry->GetValue(), value);
        ShaderDebugMessage("Warning: NSBStateGroup::SetState> Overwriting  State 0x%08x - "
                           "original value 0x%08x - new value 0x%08x\n",
                           state, entry->GetValue(), value);
        entry->SetValue(value);
        // Clears the save and disabled bits and leaves the map-value bit. With flags 0x7 and
        // `save` false the result is 0x4; with `save` true it is 0x5. `useMapValue` has no effect
        // on this path.
        std::uint32_t flags = entry->GetFlags() & ~(NSBSGEntry::FLAG_SAVE | NSBSGEntry::FLAG_DISABLED);
        if (save) {
            flags |= NSBSGEntry::FLAG_SAVE;
        }
        entry->SetFlags(flags);
        return;
    }
    auto entry = std::make_unique<NSBSGEntry>();
    entry->SetState(state);
    entry->SetValue(value);
    entry->SetFlags((save ? NSBSGEntry::FLAG_SAVE : 0u) |
                    (useMapValue ? NSBSGEntry::FLAG_USEMAPVALUE : 0u));
    // The list holds pointers, so entries already handed out by FindState or the walk stay where
    // they are when the vector grows.
    m_kEntries.push_back(std::move(entry));
}

// Linear search returning the first match. If a loaded list holds a state twice, SetState
// therefore changes the earlier entry.
NSBStateGroup::NSBSGEntry* NSBStateGroup::FindState(std::uint32_t state) const {
    for (const auto& entry : m_kEntries) {
        if (entry->GetState() == state) {
            return entry.get();
        }
    }
    return nullptr;
}

NSBStateGroup::NSBSGEntry* NSBStateGroup::GetFirstState() {
    m_uiIterator = 0;
    return GetNextState();
}

// Advances by index and gives null at the end until GetFirstState rewinds the cursor; entries
// appended during a walk are still reached.
NSBStateGroup::NSBSGEntry* NSBStateGroup::GetNextState() {
    if (m_uiIterator >= m_kEntries.size()) {
        return nullptr;
    }
    return m_kEntries[m_uiIterator++].get();
}

bool NSBStateGroup::SaveBinary(NiBinaryStream& stream) const {
    if (!stream.WriteUInt32(GetStateCount())) {
        return false;
    }
    for (const auto& entry : m_kEntries) {
        if (!entry->SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

// Entries already in the group are kept, and a false return leaves those read before the failure
// in place. A count of zero succeeds and adds nothing.
bool NSBStateGroup::LoadBinary(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    // Entries are made as they are read: a count the data cannot back ends at the first
    // short read.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<NSBSGEntry>();
        if (!entry->LoadBinary(stream)) {
            return false;
        }
        m_kEntries.push_back(std::move(entry));
    }
    return true;
}

namespace {

// Hands every enabled entry whose state and value the device knows to `apply`; false for
// an empty group.
template <typename Entries, typename ConvertState, typename ConvertValue, typename Apply>
bool NSBApplyConvertedEntries(const Entries& entries,
                              ConvertState convertState, ConvertValue convertValue, Apply apply) {
    // The result tells whether there were entries, not whether any was applied: a group whose
    // entries are all disabled still gives true.
    if (entries.empty()) {
        return false;
    }
    for (const auto& entry : entries) {
        std::uint32_t state = 0;
        std::uint32_t value = 0;
        // The value is converted only after the state was accepted, and its conversion takes the
        // engine's state number, not the Direct3D one just produced.
        if (!entry->IsDisabled() && convertState(entry->GetState(), state) &&
            convertValue(entry->GetState(), entry->GetValue(), value)) {
            apply(state, value, entry->IsSaved());
        }
    }
    return true;
}

} // namespace

// For example, an entry with state 6 (SRCBLEND) and value 4 (SRCALPHA) reaches the group as
// Direct3D state 19 with value 5.
bool NSBStateGroup::SetupRenderStateGroup(NiD3DRenderStateGroup& group) const {
    return NSBApplyConvertedEntries(
        m_kEntries, NSBStateVocabulary::ToD3DRenderState,
        NSBStateVocabulary::ToD3DRenderStateValue,
        [&group](std::uint32_t state, std::uint32_t value, bool saved) {
            group.SetRenderState(state, value, saved);
        });
}

bool NSBStateGroup::SetupTextureStageGroup(NiD3DTextureStageGroup& group) const {
    return NSBApplyConvertedEntries(
        m_kEntries, NSBStateVocabulary::ToD3DTextureStageState,
        NSBStateVocabulary::ToD3DTextureStageValue,
        [&group](std::uint32_t state, std::uint32_t value, bool saved) {
            group.SetStageState(state, value, saved);
        });
}

// Has its own loop because sampler states go to the group under their engine numbers, with just
// the value converted, and because map-value entries skip conversion.
bool NSBStateGroup::SetupSamplerStageGroup(NiD3DTextureStageGroup& group) const {
    if (m_kEntries.empty()) {
        return false;
    }
    for (const auto& entry : m_kEntries) {
        if (entry->IsDisabled()) {
            continue;
        }
        // A map-value entry passes this INVALID on as a placeholder, whatever value the entry
        // itself holds.
        std::uint32_t value = NSBStateVocabulary::INVALID;
        if (!entry->UsesMapValue() &&
            !NSBStateVocabulary::ToD3DSamplerValue(entry->GetState(), entry->GetValue(), value)) {
            continue;
        }
        group.SetSamplerState(entry->GetState(), value, entry->IsSaved(), entry->UsesMapValue());
    }
    return true;
}

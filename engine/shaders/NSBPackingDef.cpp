/*
 * Collects the entries of a vertex layout, from AddPackingEntry or from a file, and turns them
 * into a renderer declaration on request. Both ways fill one vector, whose order carries over to
 * the saved file and the declaration. GetStreamCounts measures that vector so that
 * GetShaderDeclaration can size the declaration before filling it. GetFirstEntry and GetNextEntry
 * walk the entries through a cursor kept in the object.
 */
#include "engine/shaders/NSBPackingDef.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "engine/shaders/NSBUtility.h"

#include <algorithm>
#include <map>

void NSBPackingDef::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

bool NSBPackingDef::AddPackingEntry(std::uint32_t stream, std::uint32_t shaderRegister,
                                    std::uint32_t input, std::uint32_t type,
                                    std::uint32_t tesselator, std::uint32_t usage,
                                    std::uint32_t usageIndex) {
    const NSBPDEntry entry{stream, shaderRegister, input, type, tesselator, usage, usageIndex};
    // Stream and register together are the key of an entry: register 3 of stream 0 and register 3
    // of stream 1 stand side by side, while a second entry for stream 0, register 3 takes the
    // first one's place in the order.
    for (NSBPDEntry& held : m_kEntries) {
        if (held.m_uiStream == stream && held.m_uiRegister == shaderRegister) {
            const char* name = m_kName.Get() ? m_kName.Get() : "";
            NiShaderFactory::ReportError(1, true,
                                         "* WARNING: NSBPackingDef::AddPackingEntry\n"
                                         "    %s - overwriting stream %d, register %d\n",
                                         name, static_cast<int>(stream),
                                         static_cast<int>(shaderRegister));
            ShaderDebugMessage("WARNING> PackingDef %s - Entry stream %d register %d being "
                               "written over!\n",
                               name, static_cast<int>(stream), static_cast<int>(shaderRegister));
            held = entry;
            return true;
        }
    }
    m_kEntries.push_back(entry);
    return true;
}

// The cursor belongs to the definition, so two walks at once would disturb each other. The
// pointers lead into the vector and may dangle after an entry is added.
const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetFirstEntry() {
    m_uiIterator = 0;
    return GetNextEntry();
}

const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetNextEntry() {
    return m_uiIterator < m_kEntries.size() ? &m_kEntries[m_uiIterator++] : nullptr;
}

void NSBPackingDef::GetStreamCounts(std::uint32_t& streamCount,
                                    std::uint32_t& maxEntriesPerStream) const {
    // Counts entries by stream number wherever they stand: streams 0, 0 and 1 give two streams and
    // at most two entries. Without entries both results are 0.
    std::map<std::uint32_t, std::uint32_t> perStream;
    for (const NSBPDEntry& entry : m_kEntries) {
        ++perStream[entry.m_uiStream];
    }
    streamCount = static_cast<std::uint32_t>(perStream.size());
    maxEntriesPerStream = 0;
    for (const auto& [stream, count] : perStream) {
        maxEntriesPerStream = std::max(maxEntriesPerStream, count);
    }
}

NiD3DShaderDeclaration* NSBPackingDef::GetShaderDeclaration(NiDX9Renderer* renderer) const {
    std::uint32_t streams = 0;
    std::uint32_t perStream = 0;
    GetStreamCounts(streams, perStream);
    // Create takes the entries per stream before the number of streams, the reverse of
    // GetStreamCounts.
    NiDX9ShaderDeclaration* declaration = NiDX9ShaderDeclaration::Create(renderer, perStream,
                                                                         streams);
    if (!declaration) {
        return nullptr;
    }
    // Entries of streams 0, 0, 1 get the indexes 0, 1, 0.
    std::uint32_t index = 0;
    const NSBPDEntry* previous = nullptr;
    for (const NSBPDEntry& entry : m_kEntries) {
        // The entry index counts within a run of one stream.
        if (previous && previous->m_uiStream != entry.m_uiStream) {
            index = 0;
        }
        previous = &entry;
        const auto type = static_cast<std::uint32_t>(NSBStateVocabulary::ToD3DDeclType(entry.m_uiType));
        // An entry without a usage of its own goes through the shorter overload, which takes the
        // stream last and is given neither usage index nor tessellator method.
        if (entry.m_uiUsage == NSBStateVocabulary::USAGE_FROM_INPUT) {
            declaration->SetEntry(index, entry.m_uiRegister, entry.m_uiInput, type,
                                  entry.m_uiStream);
        } else {
            declaration->SetEntry(entry.m_uiStream, index, entry.m_uiRegister, entry.m_uiInput,
                                  type, entry.m_uiUsage, entry.m_uiUsageIndex,
                                  entry.m_uiTesselator);
        }
        ++index;
    }
    return declaration;
}

bool NSBPackingDef::SaveBinary(NiBinaryStream& stream) const {
    if (!NSBWriteText(stream, m_kName) || !NSBWriteBool(stream, m_bFixedFunction) ||
        !stream.WriteUInt32(GetEntryCount())) {
        return false;
    }
    for (const NSBPDEntry& entry : m_kEntries) {
        // The position in this array is the file format: LoadBinary checks and stores the words by
        // the same indexes.
        const std::uint32_t words[7] = {entry.m_uiStream,     entry.m_uiRegister,
                                        entry.m_uiInput,      entry.m_uiType,
                                        entry.m_uiTesselator, entry.m_uiUsage,
                                        entry.m_uiUsageIndex};
        if (!stream.WriteValues(words, 7)) {
            return false;
        }
    }
    return true;
}

bool NSBPackingDef::LoadBinary(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!NSBReadText(stream, m_kName) || !NSBReadBool(stream, m_bFixedFunction) ||
        !stream.ReadUInt32(count)) {
        return false;
    }
    // Entries are appended to those already held, so a load needs a fresh definition, as
    // NSBShader::LoadPackingDefs gives it.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t words[7] = {};
        // The first two limits are counts and the last is itself a valid index: register 16 is
        // refused, usage index 15 is accepted.
        if (!stream.ReadValues(words, 7) || words[0] >= kMaxStreams ||
            words[1] >= kMaxRegisters || words[6] > kMaxUsageIndex) {
            return false;
        }
        m_kEntries.push_back(
            NSBPDEntry{words[0], words[1], words[2], words[3], words[4], words[5], words[6]});
    }
    return true;
}

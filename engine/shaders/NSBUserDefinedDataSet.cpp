/*
 * Keeps named blocks of keyed values and stores them in binary shader files. A set is written as a
 * block count followed by the blocks, and a block as its name followed by its constant map. The
 * two free functions put a presence flag in front, so an owner without a set costs one word. The
 * set holds a counted reference to each block, and the plain pointers it hands out carry no
 * ownership.
 */
#include "engine/shaders/NSBUserDefinedDataSet.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiStringHelpers.h"
#include "engine/shaders/NSBUtility.h"

NSBUserDefinedDataBlock::NSBUserDefinedDataBlock(const char* name) {
    SetName(name);
}

void NSBUserDefinedDataBlock::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

bool NSBUserDefinedDataBlock::AddEntry(const char* key, std::uint32_t flags,
                                       std::uint32_t dataSize, std::uint32_t dataStride,
                                       const void* data, bool copy) {
    // Checked before appending so that this method adds no second entry under a key of the main
    // list.
    if (GetEntryByKey(key)) {
        NiShaderFactory::ReportError(1, false,
                                     "* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                     "    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     key ? key : "");
        return false;
    }
    return Append(m_kEntries, key, flags, 0, 0xFFFFFFFF, 1, nullptr, dataSize, dataStride, data,
                  copy);
}

bool NSBUserDefinedDataBlock::SaveBinary(NiBinaryStream& stream) {
    return NSBWriteText(stream, m_kName) && NSBConstantMap::SaveBinary(stream);
}

bool NSBUserDefinedDataBlock::LoadBinary(NiBinaryStream& stream) {
    return NSBReadText(stream, m_kName) && NSBConstantMap::LoadBinary(stream);
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* name, bool create) {
    // The search stops at the first match. LoadBinary does not check names, so of two blocks with
    // the same name only the earlier is found here, while GetBlockAt reaches both.
    for (const auto& block : m_kBlocks) {
        if (StringCompareNoCase(block->GetName(), name) == 0) {
            if (create) {
                NiShaderFactory::ReportError(1, true,
                                             "* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                             "    Block %s already in set\n"
                                             "    Create was true - POTENTIAL OVERWRITE ISSUE!\n",
                                             name ? name : "");
            }
            return block;
        }
    }
    if (!create) {
        return nullptr;
    }
    // The list element takes the reference to the new block, so the returned pointer stays valid
    // while the set keeps it.
    m_kBlocks.push_back(new NSBUserDefinedDataBlock(name));
    return m_kBlocks.back();
}

bool NSBUserDefinedDataSet::SaveBinary(NiBinaryStream& stream) {
    if (!stream.WriteUInt32(GetBlockCount())) {
        return false;
    }
    for (const auto& block : m_kBlocks) {
        // The count is already in the stream, so a failure here leaves an incomplete set behind.
        if (!block->SaveBinary(stream)) {
            NiShaderFactory::ReportError(1, false,
                                         "* ERROR: NSBUserDefinedDataSet::SaveBinary\n"
                                         "    Failed to write block %s!\n",
                                         block->GetName() ? block->GetName() : "");
            return false;
        }
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadBinary(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // The smart pointer releases a half-read block on the early return. The reported index
        // counts from 0: the last of 3 blocks shows as 2 of 3.
        NiPointer<NSBUserDefinedDataBlock> block = new NSBUserDefinedDataBlock;
        if (!block->LoadBinary(stream)) {
            NiShaderFactory::ReportError(1, false,
                                         "* ERROR: NSBUserDefinedDataSet::LoadBinary\n"
                                         "    Failed to read block %2d of %2d\n",
                                         static_cast<int>(i), static_cast<int>(count));
            return false;
        }
        // Blocks are added after those already held, and the ones read before a failure stay in
        // the set.
        m_kBlocks.push_back(block);
    }
    return true;
}

bool NSBSaveUserData(NiBinaryStream& stream, NSBUserDefinedDataSet* set) {
    if (!stream.WriteUInt32(set ? 1u : 0u)) {
        return false;
    }
    return !set || set->SaveBinary(stream);
}

bool NSBLoadUserData(NiBinaryStream& stream, NSBUserDefinedDataSetPtr& set) {
    std::uint32_t present = 0;
    if (!stream.ReadUInt32(present)) {
        return false;
    }
    // Cleared only once the flag has been read, so a failed flag read leaves the owner's set
    // alone.
    set = nullptr;
    if (present == 0) {
        return true;
    }
    // When loading fails, the owner is left with this new set and the blocks read so far, so
    // callers must go by the return value.
    set = new NSBUserDefinedDataSet;
    return set->LoadBinary(stream);
}

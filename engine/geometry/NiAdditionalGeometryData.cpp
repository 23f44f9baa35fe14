// Additional vertex streams: types, access, equality and debug strings.

#include "engine/geometry/NiAdditionalGeometryData.h"

#include <cstring>

NiImplementRTTI(NiAdditionalGeometryData, NiObject);

namespace {

// Indexed directly by type value, so the order must follow the enum. The final name belongs to
// AGD_NITYPE_COUNT itself, which is why GetTypeName accepts that value as well.
const char* const kTypeNames[] = {
    "AGD_NITYPE_INVALID", "AGD_NITYPE_FLOAT1",  "AGD_NITYPE_FLOAT2",  "AGD_NITYPE_FLOAT3",
    "AGD_NITYPE_FLOAT4",  "AGD_NITYPE_LONG1",   "AGD_NITYPE_LONG2",   "AGD_NITYPE_LONG3",
    "AGD_NITYPE_LONG4",   "AGD_NITYPE_ULONG1",  "AGD_NITYPE_ULONG2",  "AGD_NITYPE_ULONG3",
    "AGD_NITYPE_ULONG4",  "AGD_NITYPE_SHORT1",  "AGD_NITYPE_SHORT2",  "AGD_NITYPE_SHORT3",
    "AGD_NITYPE_SHORT4",  "AGD_NITYPE_USHORT1", "AGD_NITYPE_USHORT2", "AGD_NITYPE_USHORT3",
    "AGD_NITYPE_USHORT4", "AGD_NITYPE_BYTE1",   "AGD_NITYPE_BYTE2",   "AGD_NITYPE_BYTE3",
    "AGD_NITYPE_BYTE4",   "AGD_NITYPE_UBYTE1",  "AGD_NITYPE_UBYTE2",  "AGD_NITYPE_UBYTE3",
    "AGD_NITYPE_UBYTE4",  "AGD_NITYPE_BLEND1",  "AGD_NITYPE_BLEND2",  "AGD_NITYPE_BLEND3",
    "AGD_NITYPE_BLEND4",  "AGD_NITYPE_COUNT",
};

} // namespace

NiAdditionalGeometryData::~NiAdditionalGeometryData() = default;

NiObject* NiAdditionalGeometryData::CreateObject() {
    return new NiAdditionalGeometryData;
}

// Relies on the types from 1 upwards coming in groups of four, one group per element kind. SHORT2
// is 14: 13 / 4 gives family 3, so 2 bytes each, and 13 % 4 + 1 gives 2 components. BLEND3 is 31:
// family 7, so 3 components of 1 byte. A new kind must keep this grouping.
void NiAdditionalGeometryData::GetComponents(std::uint32_t type, std::uint32_t& count,
                                             std::uint32_t& size) {
    count = 0;
    size = 0;
    if (type < AGD_NITYPE_FLOAT1 || type >= AGD_NITYPE_COUNT) {
        return;
    }
    const std::uint32_t family = (type - 1) / 4; // float, long, ulong, short, ushort, ...
    count = (type - 1) % 4 + 1;
    size = family < 3 ? 4 : (family < 5 ? 2 : 1);
}

const char* NiAdditionalGeometryData::GetTypeName(std::uint32_t type) {
    return type <= AGD_NITYPE_COUNT ? kTypeNames[type] : "UNKNOWN!!!";
}

// Slots skipped by growth stay null: index 3 on an empty array leaves 0 to 2 without blocks.
// Replacing a block frees the old one, so pointers obtained from it dangle, whereas growing the
// array doesn't move the bytes of other blocks. Stream descriptions are not adjusted.
std::uint8_t* NiAdditionalGeometryData::SetBlock(std::uint32_t index, std::uint32_t size) {
    if (index >= m_kBlocks.size()) {
        m_kBlocks.resize(index + 1);
    }
    auto block = std::make_unique<NiAGDDataBlock>();
    block->m_uiDataBlockSize = size;
    // The trailing parentheses zero the bytes. A size of 0 still allocates one byte, so the block
    // has a valid pointer while its recorded size stays 0.
    block->m_pucDataBlock.reset(new std::uint8_t[size ? size : 1]());
    m_kBlocks[index] = std::move(block);
    return m_kBlocks[index]->m_pucDataBlock.get();
}

// The returned pointer refers into a block this object owns and lasts only until that block is
// replaced or the object is destroyed. On failure `data` is not written, so callers must test the
// result before using it.
bool NiAdditionalGeometryData::GetDataStream(std::uint32_t index, void*& data, std::uint32_t& type,
                                             std::uint16_t& vertexCount, std::uint32_t& totalSize,
                                             std::uint32_t& unitSize, std::uint32_t& stride) const {
    if (index >= m_kStreams.size()) {
        return false;
    }
    const NiAGDDataStream& stream = m_kStreams[index];
    type = stream.m_uiType;
    if (type == AGD_NITYPE_INVALID) {
        return false;
    }
    vertexCount = m_usVertexCount;
    totalSize = stream.m_uiTotalSize;
    unitSize = stream.m_uiUnitSize;
    stride = stream.m_uiStride;
    const NiAGDDataBlock* block = GetBlock(stream.m_uiBlockIndex);
    // The sum is taken in 64 bits because offset 100 plus size 0xFFFFFFF0 would wrap to 84 in 32
    // bits and seem to fit. A stream may end exactly at the block's end: offset 48 with size 16
    // fits a block of 64.
    if (!block || !block->m_pucDataBlock || stream.m_uiBlockOffset > block->m_uiDataBlockSize ||
        std::uint64_t{stream.m_uiBlockOffset} + stream.m_uiTotalSize > block->m_uiDataBlockSize) {
        return false;
    }
    data = block->m_pucDataBlock.get() + stream.m_uiBlockOffset;
    return true;
}

bool NiAdditionalGeometryData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The cast has no check of its own; it depends on the base comparison having accepted the
    // other object.
    const auto* data = static_cast<const NiAdditionalGeometryData*>(other);
    // Streams are compared field by field, flags included, and block arrays by length, so an extra
    // empty slot makes two objects unequal.
    if (m_usVertexCount != data->m_usVertexCount || m_kStreams != data->m_kStreams ||
        m_kBlocks.size() != data->m_kBlocks.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kBlocks.size(); ++i) {
        const NiAGDDataBlock* mine = m_kBlocks[i].get();
        const NiAGDDataBlock* theirs = data->m_kBlocks[i].get();
        if ((mine == nullptr) != (theirs == nullptr)) {
            return false;
        }
        // Sizes are compared first, so memcmp never runs past the shorter block. It covers the
        // whole block, including bytes that no stream describes.
        if (mine && (mine->m_uiDataBlockSize != theirs->m_uiDataBlockSize ||
                     std::memcmp(mine->m_pucDataBlock.get(), theirs->m_pucDataBlock.get(),
                                 mine->m_uiDataBlockSize) != 0)) {
            return false;
        }
    }
    return true;
}

void NiAdditionalGeometryData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAdditionalGeometryData"));
    strings.push_back(NiMakeDebugUShort("m_usVertexCount", m_usVertexCount));
    strings.push_back(NiMakeDebugUInt("m_uiDataStreamCount", GetDataStreamCount()));
    for (std::uint32_t i = 0; i < m_kStreams.size(); ++i) {
        const NiAGDDataStream& stream = m_kStreams[i];
        strings.push_back(NiMakeDebugUInt("    DataStream Index", i));
        strings.push_back(NiMakeDebugString("        m_uiType", GetTypeName(stream.m_uiType)));
        strings.push_back(NiMakeDebugUInt("        m_uiUnitSize", stream.m_uiUnitSize));
        strings.push_back(NiMakeDebugUInt("        m_uiTotalSize", stream.m_uiTotalSize));
        strings.push_back(NiMakeDebugUInt("        m_uiStride", stream.m_uiStride));
        strings.push_back(NiMakeDebugUInt("        m_uiBlockIndex", stream.m_uiBlockIndex));
        strings.push_back(NiMakeDebugUInt("        m_uiBlockOffset", stream.m_uiBlockOffset));
        strings.push_back(NiMakeDebugBool("        Keep", (stream.m_ucFlags & AGD_KEEP) != 0));
        // The keep bit is masked out before the comparison: flags 0x03 report Keep as true and
        // MUTABLE. STATIC stands for neither consistency bit, and is also printed if both are set.
        const std::uint8_t consistency = stream.m_ucFlags & AGD_CONSISTENCY_MASK;
        strings.push_back(
            NiMakeDebugString("        Consistency", consistency == AGD_MUTABLE    ? "MUTABLE"
                                                     : consistency == AGD_VOLATILE ? "VOLATILE"
                                                                                   : "STATIC"));
    }
    strings.push_back(NiMakeDebugUInt("m_aDataBlocks.GetSize()", GetBlockArraySize()));
    // Empty slots are listed too, with size 0 and a null data entry, so the printed indices match
    // the block indices held by the streams.
    for (std::uint32_t i = 0; i < m_kBlocks.size(); ++i) {
        const NiAGDDataBlock* block = m_kBlocks[i].get();
        strings.push_back(NiMakeDebugUInt("    DataBlock Index", i));
        strings.push_back(
            NiMakeDebugUInt("        m_uiDataBlockSize", block ? block->m_uiDataBlockSize : 0));
        if (block) {
            strings.push_back(
                NiMakeDebugPointer("        m_pucDataBlock", block->m_pucDataBlock.get()));
        } else {
            strings.push_back(NiMakeDebugString("        m_pucDataBlock", nullptr));
        }
    }
}

#pragma once
// Extra per-vertex data streams of a geometry (attributes a shader reads), described by
// element type, sizes and place, and the raw memory blocks they live in.

#include "engine/core/NiObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiAdditionalGeometryData : public NiObject {
    NiDeclareRTTI;

public:
    // Element types: FLOAT1..4, LONG1..4, ULONG1..4, SHORT1..4, USHORT1..4, BYTE1..4,
    // UBYTE1..4, BLEND1..4 (the digit is the component count).
    enum Types : std::uint32_t {
        AGD_NITYPE_INVALID = 0,
        AGD_NITYPE_FLOAT1 = 1,
        AGD_NITYPE_LONG1 = 5,
        AGD_NITYPE_ULONG1 = 9,
        AGD_NITYPE_SHORT1 = 13,
        AGD_NITYPE_USHORT1 = 17,
        AGD_NITYPE_BYTE1 = 21,
        AGD_NITYPE_UBYTE1 = 25,
        AGD_NITYPE_BLEND1 = 29,
        AGD_NITYPE_COUNT = 33,
    };
    // Consistency of a stream (flag bits 1-2).
    enum : std::uint8_t {
        AGD_KEEP = 0x01,
        AGD_MUTABLE = 0x02,
        AGD_VOLATILE = 0x04,
        AGD_CONSISTENCY_MASK = 0x06,
    };

    struct NiAGDDataStream {
        std::uint8_t m_ucFlags = AGD_MUTABLE;
        std::uint32_t m_uiType = AGD_NITYPE_INVALID;
        std::uint32_t m_uiUnitSize = 0;
        std::uint32_t m_uiTotalSize = 0;
        std::uint32_t m_uiStride = 0;
        std::uint32_t m_uiBlockIndex = 0;
        std::uint32_t m_uiBlockOffset = 0;
        bool operator==(const NiAGDDataStream&) const = default;
    };
    struct NiAGDDataBlock {
        std::uint32_t m_uiDataBlockSize = 0;
        std::unique_ptr<std::uint8_t[]> m_pucDataBlock;
    };

    NiAdditionalGeometryData() = default;
    explicit NiAdditionalGeometryData(std::uint16_t vertexCount) : m_usVertexCount(vertexCount) {}
    ~NiAdditionalGeometryData() override;

    static NiObject* CreateObject();

    // The components of an element type: how many and the bytes of each (0 for none).
    static void GetComponents(std::uint32_t type, std::uint32_t& count, std::uint32_t& size);
    // "AGD_NITYPE_FLOAT1" ..., "UNKNOWN!!!" for other values.
    static const char* GetTypeName(std::uint32_t type);

    std::uint16_t GetVertexCount() const { return m_usVertexCount; }
    std::uint32_t GetDataStreamCount() const {
        return static_cast<std::uint32_t>(m_kStreams.size());
    }
    const NiAGDDataStream& GetStream(std::uint32_t index) const { return m_kStreams[index]; }
    // Replaces the descriptions.
    void SetStreams(std::vector<NiAGDDataStream> streams) { m_kStreams = std::move(streams); }
    // A new zeroed block at the index (the array grows to index + 1).
    std::uint8_t* SetBlock(std::uint32_t index, std::uint32_t size);
    std::uint32_t GetBlockArraySize() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }
    const NiAGDDataBlock* GetBlock(std::uint32_t index) const {
        return index < m_kBlocks.size() ? m_kBlocks[index].get() : nullptr;
    }

    // The stream's data and layout for building vertex buffers. False for an index past
    // the streams, type 0 (type still written), a block that does not exist, or a stream
    // that does not fit in its block; the sizes are written before the block checks.
    bool GetDataStream(std::uint32_t index, void*& data, std::uint32_t& type,
                       std::uint16_t& vertexCount, std::uint32_t& totalSize,
                       std::uint32_t& unitSize, std::uint32_t& stride) const;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // The streams of a block, in offset order, grouped as they are saved: a run starts
    // at its first stream's offset and lists the components of all its streams.
    struct Run {
        std::uint32_t m_uiOffset;
        std::vector<std::uint32_t> m_kSizes;
    };
    std::vector<Run> GetRuns(std::uint32_t index) const;
    // Whether every run of the block lies inside it (false without the block).
    bool RunsFitBlock(std::uint32_t index) const;
    bool LoadBlock(NiStream& stream, NiAGDDataBlock& block);
    bool SaveBlock(NiStream& stream, std::uint32_t index);

    std::uint16_t m_usVertexCount = 0;
    std::vector<NiAGDDataStream> m_kStreams;
    std::vector<std::unique_ptr<NiAGDDataBlock>> m_kBlocks;
};

NiSmartPointer(NiAdditionalGeometryData);

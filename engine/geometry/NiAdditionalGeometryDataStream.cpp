// Additional vertex streams in NIF files. A block is written as runs: streams that lie
// together (interleaved per vertex) form one run, written as its components' sizes and
// vertex count x their sum bytes, so each component's byte order can be handled.

#include "engine/core/NiStream.h"
#include "engine/geometry/NiAdditionalGeometryData.h"

#include <algorithm>
#include <numeric>

namespace {

// A block may hold gaps between its runs, but not much more than the data read for it:
// a damaged size cannot reserve memory the file does not hold.
constexpr std::uint64_t kBlockSlack = 64 * 1024;
// Caps how far a run's buffer grows before the next read has to succeed; ReadRun rounds it down to
// whole records.
constexpr std::uint64_t kChunk = 64 * 1024;

// Reads `vertices` records of the given component sizes, swapping each component as the
// stream asks; the storage grows with the data actually read.
bool ReadRun(NiBinaryStream& in, const std::vector<std::uint32_t>& sizes, std::uint32_t vertices,
             std::vector<std::uint8_t>& bytes) {
    // Summed and multiplied in 64 bits, so a large size list times the vertex count does not wrap.
    const std::uint64_t record = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0});
    const std::uint64_t total = record * vertices;
    bytes.clear();
    // No components or no vertices means there is nothing to read; leaving here also keeps the
    // division by record below from dividing by zero.
    if (total == 0) {
        return true;
    }
    // Each read covers whole records, so the size pattern handed to Read starts at the first
    // component every time. With sizes 4, 4, 4 the record is 12 and the chunk 65536 / 12 * 12 =
    // 65532 bytes. A record longer than kChunk makes the quotient 0, and max then picks one
    // record.
    const std::uint64_t chunk = std::max<std::uint64_t>(record, kChunk / record * record);
    while (bytes.size() < total) {
        const std::uint64_t want = std::min<std::uint64_t>(chunk, total - bytes.size());
        const std::size_t old = bytes.size();
        bytes.resize(old + want);
        // Read takes a 32-bit length, so a longer piece is refused rather than cut short by the
        // cast. A short read fails the whole run.
        if (want > 0xFFFFFFFFu ||
            in.Read(bytes.data() + old, static_cast<unsigned int>(want), sizes.data(),
                    static_cast<unsigned int>(sizes.size())) != want) {
            return false;
        }
    }
    return true;
}

} // namespace

// Reads the stream descriptions, then the blocks, and checks one against the other only at the
// end, since the check needs the vertex count, the descriptions and the block sizes together.
bool NiAdditionalGeometryData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t streamCount = 0;
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt16(m_usVertexCount) ||
        !in.ReadUInt32(streamCount)) {
        return false;
    }
    m_kStreams.clear();
    // The count is not used to reserve storage: the list grows by one description actually read,
    // so a false count ends at the first failing read.
    for (std::uint32_t i = 0; i < streamCount; ++i) {
        NiAGDDataStream description;
        if (!in.ReadUInt32(description.m_uiType) || !in.ReadUInt32(description.m_uiUnitSize) ||
            !in.ReadUInt32(description.m_uiTotalSize) || !in.ReadUInt32(description.m_uiStride) ||
            !in.ReadUInt32(description.m_uiBlockIndex) ||
            !in.ReadUInt32(description.m_uiBlockOffset) || !in.ReadUInt8(description.m_ucFlags)) {
            return false;
        }
        m_kStreams.push_back(description);
    }
    std::uint32_t blockCount = 0;
    if (!in.ReadUInt32(blockCount)) {
        return false;
    }
    m_kBlocks.clear();
    for (std::uint32_t i = 0; i < blockCount; ++i) {
        bool present = false;
        if (!stream.ReadBool(present)) {
            return false;
        }
        // An absent block still takes a null entry, which keeps the positions in m_kBlocks equal
        // to the block indices the streams use.
        std::unique_ptr<NiAGDDataBlock> block;
        if (present) {
            block = std::make_unique<NiAGDDataBlock>();
            if (!LoadBlock(stream, *block)) {
                return false;
            }
        }
        m_kBlocks.push_back(std::move(block));
    }
    // Saving lays the streams out again as runs: they must lie inside their blocks.
    for (std::uint32_t i = 0; i < m_kBlocks.size(); ++i) {
        if (m_kBlocks[i] && !RunsFitBlock(i)) {
            stream.MarkDamaged("additional data streams outside their block");
            return false;
        }
    }
    return true;
}

// Keeps the runs aside while their sizes and offsets are checked, and allocates the block only
// once all have passed. The file holds the offsets of all runs first, then for each run its
// component sizes and its data.
bool NiAdditionalGeometryData::LoadBlock(NiStream& stream, NiAGDDataBlock& block) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t runCount = 0;
    std::vector<std::uint32_t> offsets;
    if (!in.ReadUInt32(block.m_uiDataBlockSize) || !in.ReadUInt32(runCount) ||
        !in.ReadArray(offsets, runCount)) {
        return false;
    }
    std::vector<std::vector<std::uint8_t>> runs(runCount);
    std::uint64_t covered = 0;
    for (std::uint32_t r = 0; r < runCount; ++r) {
        std::uint32_t componentCount = 0;
        std::vector<std::uint32_t> sizes;
        if (!in.ReadUInt32(componentCount) || !in.ReadArray(sizes, componentCount)) {
            return false;
        }
        // Element components are 1, 2 or 4 bytes; anything else is not a stream's.
        if (std::any_of(sizes.begin(), sizes.end(),
                        [](std::uint32_t size) { return size != 1 && size != 2 && size != 4; })) {
            stream.MarkDamaged("additional data component of an unknown size");
            return false;
        }
        if (!ReadRun(in, sizes, m_usVertexCount, runs[r])) {
            return false;
        }
        // Added in 64 bits: an offset of 0xFFFFFFF0 plus 32 bytes would wrap to 16 in 32 bits and
        // pass. The copy at the end relies on this check to stay inside the block.
        if (offsets[r] + std::uint64_t{runs[r].size()} > block.m_uiDataBlockSize) {
            stream.MarkDamaged("additional data run past its block");
            return false;
        }
        covered += runs[r].size();
    }
    // Limits the gaps: runs of 1000 bytes in all allow a block of up to 4 * 1000 + 65536 = 69536
    // bytes. Overlapping runs count in full each time, as covered adds up the bytes read.
    if (block.m_uiDataBlockSize > 4 * covered + kBlockSlack) {
        stream.MarkDamaged("additional data block larger than its data");
        return false;
    }
    // The trailing parentheses zero the array, so gaps between runs hold zeros. A block of size 0
    // still owns one byte.
    block.m_pucDataBlock.reset(
        new std::uint8_t[block.m_uiDataBlockSize ? block.m_uiDataBlockSize : 1]());
    for (std::uint32_t r = 0; r < runCount; ++r) {
        // Runs are copied in file order, so where two overlap the later one stays.
        std::copy(runs[r].begin(), runs[r].end(), block.m_pucDataBlock.get() + offsets[r]);
    }
    return true;
}

// Writes the fields in the order LoadBinary reads them. Once ok is false the remaining writes are
// skipped and the failure reaches the caller.
bool NiAdditionalGeometryData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && out.WriteUInt16(m_usVertexCount) &&
              out.WriteUInt32(GetDataStreamCount());
    for (const NiAGDDataStream& s : m_kStreams) {
        ok = ok && out.WriteUInt32(s.m_uiType) && out.WriteUInt32(s.m_uiUnitSize) &&
             out.WriteUInt32(s.m_uiTotalSize) && out.WriteUInt32(s.m_uiStride) &&
             out.WriteUInt32(s.m_uiBlockIndex) && out.WriteUInt32(s.m_uiBlockOffset) &&
             out.WriteUInt8(s.m_ucFlags);
    }
    ok = ok && out.WriteUInt32(GetBlockArraySize());
    for (std::uint32_t i = 0; ok && i < m_kBlocks.size(); ++i) {
        ok = stream.WriteBool(m_kBlocks[i] != nullptr) && (!m_kBlocks[i] || SaveBlock(stream, i));
    }
    return ok;
}

// Rebuilds a block's runs from the stream descriptions, as the run lists read by LoadBlock are not
// kept. Only the first stream of a run sets its end: with streams at offsets 0, 12 and 2000 and a
// first total size of 2000, the first two share a run and the third opens another.
std::vector<NiAdditionalGeometryData::Run>
NiAdditionalGeometryData::GetRuns(std::uint32_t index) const {
    std::vector<const NiAGDDataStream*> streams;
    for (const NiAGDDataStream& s : m_kStreams) {
        if (s.m_uiBlockIndex == index) {
            streams.push_back(&s);
        }
    }
    // Component sizes must follow the byte order inside a record, hence the sort by offset;
    // streams at equal offsets keep their order in m_kStreams.
    std::stable_sort(streams.begin(), streams.end(), [](const auto* a, const auto* b) {
        return a->m_uiBlockOffset < b->m_uiBlockOffset;
    });
    // A stream beyond the end of the run's first stream starts a new run.
    std::vector<Run> runs;
    std::uint64_t firstEnd = 0;
    for (const NiAGDDataStream* s : streams) {
        if (runs.empty() || s->m_uiBlockOffset >= firstEnd) {
            runs.push_back(Run{s->m_uiBlockOffset, {}});
            firstEnd = std::uint64_t{s->m_uiBlockOffset} + s->m_uiTotalSize;
        }
        std::uint32_t count = 0;
        std::uint32_t size = 0;
        // A type of three 4-byte components appends 4, 4, 4 to the run, which adds 12 bytes to its
        // record.
        GetComponents(s->m_uiType, count, size);
        runs.back().m_kSizes.insert(runs.back().m_kSizes.end(), count, size);
    }
    return runs;
}

// Measures each run by component sizes times vertices, the amount SaveBlock writes, and not by the
// streams' total size. A run at offset 100 with sizes 4, 4, 4 and 10 vertices ends at 220, so the
// block needs at least 220 bytes. Without streams for the index the answer is true, even for an
// absent block.
bool NiAdditionalGeometryData::RunsFitBlock(std::uint32_t index) const {
    const NiAGDDataBlock* block = GetBlock(index);
    for (const Run& run : GetRuns(index)) {
        const std::uint64_t bytes =
            std::accumulate(run.m_kSizes.begin(), run.m_kSizes.end(), std::uint64_t{0}) *
            m_usVertexCount;
        if (!block || run.m_uiOffset + bytes > block->m_uiDataBlockSize) {
            return false;
        }
    }
    return true;
}

// The entry at index must not be null; SaveBinary calls this only for blocks that are present.
bool NiAdditionalGeometryData::SaveBlock(NiStream& stream, std::uint32_t index) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const NiAGDDataBlock& block = *m_kBlocks[index];
    // Checked before the first write, so a refused block leaves none of its own bytes in the
    // output.
    if (!RunsFitBlock(index)) {
        return false; // the descriptions promise data the block does not hold
    }
    const std::vector<Run> runs = GetRuns(index);
    bool ok = out.WriteUInt32(block.m_uiDataBlockSize) &&
              out.WriteUInt32(static_cast<std::uint32_t>(runs.size()));
    for (const Run& run : runs) {
        ok = ok && out.WriteUInt32(run.m_uiOffset);
    }
    for (const Run& run : runs) {
        const std::vector<std::uint32_t>& sizes = run.m_kSizes;
        const std::uint64_t bytes =
            std::accumulate(sizes.begin(), sizes.end(), std::uint64_t{0}) * m_usVertexCount;
        ok = ok && out.WriteUInt32(static_cast<std::uint32_t>(sizes.size()));
        for (std::uint32_t size : sizes) {
            ok = ok && out.WriteUInt32(size);
        }
        // RunsFitBlock has bounded bytes by the 32-bit block size, so the cast loses nothing. An
        // empty run writes only its sizes, matching ReadRun, which reads no data for it.
        ok = ok && (bytes == 0 || out.Write(block.m_pucDataBlock.get() + run.m_uiOffset,
                                            static_cast<unsigned int>(bytes), sizes.data(),
                                            static_cast<unsigned int>(sizes.size())) == bytes);
    }
    return ok;
}

// Skin partitions: NIF layout, equality, checks.

#include "engine/geometry/NiSkinPartition.h"

#include "engine/core/NiArrayStream.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiRenderer.h"

#include <algorithm>

NiImplementRTTI(NiSkinPartition, NiObject);

namespace {

// Compares the contents of two owned arrays, for which both sides must have the same `count`.
template <class T>
bool SameArray(const std::unique_ptr<T[]>& a, const std::unique_ptr<T[]>& b, std::uint32_t count) {
    return NiArraysEqual(a.get(), b.get(), count);
}

// Reads an array of `count` entries into `out`, or sets `out` to null when the file marks it
// absent. C is passed on to NiReadArray along with the element type T.
template <class T, class C = T>
bool ReadOptional(NiStream& stream, bool present, std::uint32_t count, std::unique_ptr<T[]>& out) {
    T* array = nullptr;
    const bool ok = !present || NiReadArray<T, C>(*stream.GetInputStream(), count, array);
    // Ownership is taken before the result is looked at, so whatever the read left in `array` is
    // not leaked on failure.
    out.reset(array);
    if (present && count == 0) {
        // An empty array that the file says is present stays present.
        out.reset(new T[1]());
    }
    return ok;
}

} // namespace

// Without strips each triangle has three indices, so 10 triangles give 30. With strips the lengths
// are added up: strips of 4 and 5 give 9. If strips are counted but their lengths are missing, the
// result is 0.
std::uint32_t NiSkinPartition::Partition::GetIndexCount() const {
    if (m_usStrips == 0) {
        return 3u * m_usTriangles;
    }
    std::uint32_t sum = 0;
    for (std::uint16_t s = 0; m_pusStripLengths && s < m_usStrips; ++s) {
        sum += m_pusStripLengths[s];
    }
    return sum;
}

// The order matters: the counts are compared first, so each array is compared over a length that
// holds for both sides. Strip lengths come before the triangle list because GetIndexCount sums
// them.
bool NiSkinPartition::Partition::operator==(const Partition& other) const {
    return m_usVertices == other.m_usVertices && m_usTriangles == other.m_usTriangles &&
           m_usBones == other.m_usBones && m_usStrips == other.m_usStrips &&
           m_usBonesPerVertex == other.m_usBonesPerVertex &&
           SameArray(m_pusBones, other.m_pusBones, m_usBones) &&
           SameArray(m_pusVertexMap, other.m_pusVertexMap, m_usVertices) &&
           SameArray(m_pfWeights, other.m_pfWeights, GetWeightCount()) &&
           SameArray(m_pusStripLengths, other.m_pusStripLengths, m_usStrips) &&
           SameArray(m_pusTriList, other.m_pusTriList, GetIndexCount()) &&
           SameArray(m_pucBonePalette, other.m_pucBonePalette, GetWeightCount());
}

// Builds, for each bone of the partition, the box around the vertices it influences, in the space
// of `vertices`. The boxes follow the partition's own bone order, not that of the skin data. On
// false `boxes` is empty.
bool NiSkinPartition::Partition::ComputeBoneBoxes(const NiPoint3* vertices,
                                                  std::uint32_t vertexCount,
                                                  std::vector<BoneBox>& boxes) const {
    boxes.clear();
    const std::uint32_t perVertex = m_usBonesPerVertex;
    if (!vertices || !m_pusVertexMap || !m_pfWeights || m_usBones == 0 || perVertex == 0) {
        return false;
    }
    constexpr float kHuge = 3.0e38f;
    // Each box starts inside out, so the first vertex sets both corners. A bone without vertices
    // keeps low above high, which is how a caller can tell that its box is empty.
    boxes.assign(m_usBones, BoneBox{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}});
    for (std::uint32_t v = 0; v < m_usVertices; ++v) {
        // The map leads from the partition's vertex to the one in the full mesh. One entry out of
        // range discards all boxes, as a partial result would look complete.
        const std::uint32_t source = m_pusVertexMap[v];
        if (source >= vertexCount) {
            boxes.clear();
            return false;
        }
        const float position[3] = {vertices[source].x, vertices[source].y, vertices[source].z};
        // Weights short of one leave the rest to the last bone, where it is derived.
        float sum = 0.0f;
        for (std::uint32_t j = 0; j < perVertex; ++j) {
            sum += m_pfWeights[v * perVertex + j];
        }
        for (std::uint32_t j = 0; j < perVertex; ++j) {
            const std::uint32_t slot = v * perVertex + j;
            // With weights 0.6, 0.3, 0, 0 the sum is 0.9, so the last slot counts although it
            // stores 0. With 0.7, 0.3, 0, 0 the sum is about 1 and both zero slots are skipped.
            // The negated test also treats a sum that is not a number as short.
            const bool derived = j + 1 == perVertex && !(sum > 0.999f);
            if (m_pfWeights[slot] == 0.0f && !derived) {
                continue;
            }
            // Weights lie in runs of `perVertex`: with 4 per vertex, vertex 2 uses slots 8 to 11.
            // The palette has the same layout; without one, slot j belongs to bone j.
            const std::uint32_t bone = m_pucBonePalette ? m_pucBonePalette[slot] : j;
            // A palette entry past the bones is passed over, since it has no box.
            if (bone >= m_usBones) {
                continue;
            }
            BoneBox& box = boxes[bone];
            for (int k = 0; k < 3; ++k) {
                box.m_afLow[k] = std::min(box.m_afLow[k], position[k]);
                box.m_afHigh[k] = std::max(box.m_afHigh[k], position[k]);
            }
        }
    }
    return true;
}

// Lets the renderer give up its data for this partition while the object can still be read.
NiSkinPartition::~NiSkinPartition() {
    NiRenderer::ReleaseSkinPartitionData(this);
}

NiObject* NiSkinPartition::CreateObject() {
    return new NiSkinPartition;
}

// Checks the two arrays that point out of the partition: the vertex map into the mesh's vertices
// and the bone list into the skin's bones. Arrays that are absent pass. Indices within a partition
// are checked by LoadBinary instead.
bool NiSkinPartition::FitsModelData(std::uint32_t vertexCount, std::uint32_t boneCount) const {
    for (const Partition& partition : m_kPartitions) {
        for (std::uint16_t v = 0; partition.m_pusVertexMap && v < partition.m_usVertices; ++v) {
            if (partition.m_pusVertexMap[v] >= vertexCount) {
                return false;
            }
        }
        for (std::uint16_t b = 0; partition.m_pusBones && b < partition.m_usBones; ++b) {
            if (partition.m_pusBones[b] >= boneCount) {
                return false;
            }
        }
    }
    return true;
}

// Reads the partitions one by one. The five counts come first because they give the sizes of the
// arrays after them. On failure the partitions completed before it remain in the list, but the
// broken one is not added.
bool NiSkinPartition::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Older files have no presence byte for the vertex map, weights and triangle list, which are
    // then always read. The bone palette has its byte in both layouts.
    const bool presenceBytes = stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 18);
    std::uint32_t count = 0;
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt32(count)) {
        return false;
    }
    m_kPartitions.clear();
    for (std::uint32_t p = 0; p < count; ++p) {
        Partition partition;
        if (!in.ReadUInt16(partition.m_usVertices) || !in.ReadUInt16(partition.m_usTriangles) ||
            !in.ReadUInt16(partition.m_usBones) || !in.ReadUInt16(partition.m_usStrips) ||
            !in.ReadUInt16(partition.m_usBonesPerVertex) ||
            !ReadOptional(stream, true, partition.m_usBones, partition.m_pusBones)) {
            return false;
        }
        bool present = true;
        if ((presenceBytes && !stream.ReadBool(present)) ||
            !ReadOptional(stream, present, partition.m_usVertices, partition.m_pusVertexMap)) {
            return false;
        }
        present = true;
        if ((presenceBytes && !stream.ReadBool(present)) ||
            !ReadOptional(stream, present, partition.GetWeightCount(), partition.m_pfWeights)) {
            return false;
        }
        // Strip lengths have no presence byte; a strip count above zero means they follow. They
        // must be read before the triangle list, whose size GetIndexCount takes from them.
        if (partition.m_usStrips &&
            !ReadOptional(stream, true, partition.m_usStrips, partition.m_pusStripLengths)) {
            return false;
        }
        present = true;
        if ((presenceBytes && !stream.ReadBool(present)) ||
            !ReadOptional(stream, present, partition.GetIndexCount(), partition.m_pusTriList)) {
            return false;
        }
        // This flag is read whatever the version, unlike the three before it.
        if (!stream.ReadBool(present) || !ReadOptional(stream, present, partition.GetWeightCount(),
                                                       partition.m_pucBonePalette)) {
            return false;
        }
        // Triangles index the partition's vertices, palette positions its bones.
        for (std::uint32_t i = 0; partition.m_pusTriList && i < partition.GetIndexCount(); ++i) {
            if (partition.m_pusTriList[i] >= partition.m_usVertices) {
                stream.MarkDamaged("partition triangle past its vertices");
                return false;
            }
        }
        // Each palette entry must be below the bone count: with 4 bones, 0 to 3 are valid. Without
        // a palette there is nothing to check.
        for (std::uint32_t i = 0; partition.m_pucBonePalette && i < partition.GetWeightCount();
             ++i) {
            if (partition.m_pucBonePalette[i] >= partition.m_usBones) {
                stream.MarkDamaged("partition bone index past its palette");
                return false;
            }
        }
        m_kPartitions.push_back(std::move(partition));
    }
    return true;
}

// Writes the newer layout, with all presence bytes, in the order LoadBinary reads it. Once a write
// fails, `ok` keeps the later partitions from being written.
bool NiSkinPartition::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && out.WriteUInt32(GetPartitionCount());
    for (const Partition& p : m_kPartitions) {
        // An absent array is passed with a count of 0, so only its false presence byte goes out.
        // An array that is present but empty writes true, which ReadOptional turns back into a
        // non-null array.
        ok = ok && out.WriteUInt16(p.m_usVertices) && out.WriteUInt16(p.m_usTriangles) &&
             out.WriteUInt16(p.m_usBones) && out.WriteUInt16(p.m_usStrips) &&
             out.WriteUInt16(p.m_usBonesPerVertex) &&
             NiWriteArray<std::uint16_t, std::uint16_t>(out, p.m_pusBones.get(),
                                                        p.m_pusBones ? p.m_usBones : 0) &&
             stream.WriteBool(p.m_pusVertexMap != nullptr) &&
             NiWriteArray<std::uint16_t, std::uint16_t>(out, p.m_pusVertexMap.get(),
                                                        p.m_pusVertexMap ? p.m_usVertices : 0) &&
             stream.WriteBool(p.m_pfWeights != nullptr) &&
             NiWriteArray<float, float>(out, p.m_pfWeights.get(),
                                        p.m_pfWeights ? p.GetWeightCount() : 0) &&
             NiWriteArray<std::uint16_t, std::uint16_t>(out, p.m_pusStripLengths.get(),
                                                        p.m_pusStripLengths ? p.m_usStrips : 0) &&
             stream.WriteBool(p.m_pusTriList != nullptr) &&
             NiWriteArray<std::uint16_t, std::uint16_t>(out, p.m_pusTriList.get(),
                                                        p.m_pusTriList ? p.GetIndexCount() : 0) &&
             stream.WriteBool(p.m_pucBonePalette != nullptr) &&
             NiWriteArray<std::uint8_t, std::uint8_t>(out, p.m_pucBonePalette.get(),
                                                      p.m_pucBonePalette ? p.GetWeightCount() : 0);
    }
    return ok;
}

// The base comparison runs first; the cast relies on it having turned away null and objects of
// another type. Partitions must match in number and order.
bool NiSkinPartition::EqualsObject(const NiObject* other) const {
    return NiObject::EqualsObject(other) &&
           m_kPartitions == static_cast<const NiSkinPartition*>(other)->m_kPartitions;
}

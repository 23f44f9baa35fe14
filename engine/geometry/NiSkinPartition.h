#pragma once
// A skinned mesh split into partitions whose triangles use at most a fixed number of
// bones, so that each can be skinned on the graphics hardware with a small bone palette.

#include "engine/core/NiObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiPoint3;

class NiSkinData;
class NiTriBasedGeomData;

class NiSkinPartition : public NiObject {
    NiDeclareRTTI;

public:
    class Partition {
    public:
        Partition() = default;
        virtual ~Partition() = default;
        Partition(Partition&&) = default;
        Partition& operator=(Partition&&) = default;

        // Entries of the arrays the counts describe.
        std::uint32_t GetWeightCount() const {
            return std::uint32_t{m_usVertices} * m_usBonesPerVertex;
        }
        // The triangle indices: the sum of the strip lengths, or 3 x triangle count.
        std::uint32_t GetIndexCount() const;
        bool operator==(const Partition& other) const;

        // The skin-space box around the vertices one palette bone moves; empty (low above
        // high) when none follows it.
        struct BoneBox {
            float m_afLow[3];
            float m_afHigh[3];
            bool Empty() const { return m_afLow[0] > m_afHigh[0]; }
        };
        // One box per palette bone from the geometry's skin-space `vertices`. A vertex
        // counts for every bone it names with a weight, and for its last bone when its
        // weights fall short of one (the last weight is then derived). False, with `boxes`
        // empty, when the partition's arrays are missing or name a vertex past
        // `vertexCount`.
        bool ComputeBoneBoxes(const NiPoint3* vertices, std::uint32_t vertexCount,
                              std::vector<BoneBox>& boxes) const;

        std::uint16_t m_usVertices = 0;
        std::uint16_t m_usTriangles = 0;
        std::uint16_t m_usBones = 0;
        std::uint16_t m_usStrips = 0;
        std::uint16_t m_usBonesPerVertex = 0;
        std::unique_ptr<std::uint16_t[]> m_pusBones;      // the palette: skin bone indices
        std::unique_ptr<std::uint16_t[]> m_pusVertexMap;  // geometry vertex per vertex
        std::unique_ptr<float[]> m_pfWeights;             // vertices x bones per vertex
        std::unique_ptr<std::uint8_t[]> m_pucBonePalette; // palette positions, may be null
        std::unique_ptr<std::uint16_t[]> m_pusStripLengths;
        std::unique_ptr<std::uint16_t[]> m_pusTriList; // partition vertex indices
        void* m_pvRendererData = nullptr;
    };

    NiSkinPartition() = default;
    ~NiSkinPartition() override;

    static NiObject* CreateObject();

    std::uint32_t GetPartitionCount() const {
        return static_cast<std::uint32_t>(m_kPartitions.size());
    }
    Partition& GetPartition(std::uint32_t index) { return m_kPartitions[index]; }
    const Partition& GetPartition(std::uint32_t index) const { return m_kPartitions[index]; }
    void SetPartitions(std::vector<Partition> partitions) { m_kPartitions = std::move(partitions); }

    // Splits the triangles of `data` into partitions of at most `bonesPerPartition` bones
    // with at most `bonesPerVertex` influences per vertex (both 8-bit). False, changing
    // nothing, when the reduction would leave a vertex without influence.
    bool MakePartitions(const NiTriBasedGeomData& data, const NiSkinData& skin,
                        std::uint8_t bonesPerPartition, std::uint8_t bonesPerVertex,
                        bool forceBoneIndices);

    // Whether every vertex-map entry lies below `vertexCount` and every palette bone below
    // `boneCount`.
    bool FitsModelData(std::uint32_t vertexCount, std::uint32_t boneCount) const;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;

private:
    std::vector<Partition> m_kPartitions;
};

NiSmartPointer(NiSkinPartition);

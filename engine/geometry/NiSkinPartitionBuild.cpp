// Building skin partitions: bone influences are reduced until every triangle uses at
// most P bones and every vertex at most V, the triangles' bone sets are merged while they
// fit in P bones, and each set becomes one partition with its own bone palette.

#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeomData.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One bone's pull on one vertex. A vertex's list starts in ascending bone order, because the
// builder fills it bone by bone, and erasing keeps that order; only sorting by weight changes it.
struct Influence {
    std::uint16_t m_usBone;
    float m_fWeight;
};
using InfluenceList = std::vector<Influence>;
using BoneSet = std::vector<std::uint16_t>; // sorted, unique

// Scales the weights to sum to one, keeping their ratios: 0.5 and 0.3, left after a 0.2 was
// dropped, sum to 0.8, so the scale 1.25 gives 0.625 and 0.375. A list summing to zero stays as it
// is, which avoids dividing by zero.
void Renormalize(InfluenceList& list) {
    float sum = 0.0f;
    for (const Influence& influence : list) {
        sum += influence.m_fWeight;
    }
    if (sum != 0.0f) {
        const float scale = 1.0f / sum;
        for (Influence& influence : list) {
            influence.m_fWeight *= scale;
        }
    }
}

// Compares position by position and ignores weights, so the same bones in another order count as
// different. Lists are still in bone order while triangles are being reduced.
bool SameBones(const InfluenceList& a, const InfluenceList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].m_usBone != b[i].m_usBone) {
            return false;
        }
    }
    return true;
}

// Removes the bone's influence; false when it was the vertex's last one.
bool RemoveBone(InfluenceList& list, std::uint16_t bone) {
    auto it = std::find_if(list.begin(), list.end(), [bone](const Influence& influence) {
        return influence.m_usBone == bone;
    });
    // A bone the vertex does not have counts as success, so callers can ask for every corner of a
    // triangle, and a vertex already handled as a twin passes.
    if (it == list.end()) {
        return true;
    }
    if (list.size() == 1) {
        return false;
    }
    list.erase(it);
    Renormalize(list);
    return true;
}

// std::includes needs both ranges sorted, as a BoneSet is. The empty set is a subset of every set,
// so a triangle without influences fits anywhere.
bool IsSubset(const BoneSet& small, const BoneSet& large) {
    return std::includes(large.begin(), large.end(), small.begin(), small.end());
}

BoneSet Union(const BoneSet& a, const BoneSet& b) {
    BoneSet result;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
    return result;
}

// Walks both sorted sets at once, stepping the one with the smaller bone: {1,3,5} and {3,4,5} meet
// at 3 and 5, giving 2.
std::size_t CommonCount(const BoneSet& a, const BoneSet& b) {
    std::size_t count = 0;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++count, ++i, ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    return count;
}

struct Triangle {
    std::uint16_t m_ausIndex[3];
};

// Works on its own copy of the influences, so giving up halfway leaves the skin data untouched.
// The order of calls matters: the constructor gathers influences and triangles, ReducePerTriangle
// brings each triangle down to P bones, ReducePerVertex trims to V influences, and Build relies on
// both limits.
class PartitionBuilder {
public:
    PartitionBuilder(const NiTriBasedGeomData& data, const NiSkinData& skin, std::uint8_t p,
                     std::uint8_t v)
        : m_kData(data), m_uiP(p), m_uiV(v), m_kInfluences(data.GetVertexCount()) {
        // The skin data lists vertices per bone; this turns it round into bones per vertex.
        // Entries naming a vertex past the geometry are dropped, since the number is used directly
        // as an index.
        for (std::uint32_t b = 0; b < skin.GetBoneCount(); ++b) {
            const NiSkinData::BoneData& bone = skin.GetBone(b);
            for (std::uint16_t i = 0; bone.m_pkBoneVertData && i < bone.m_usVerts; ++i) {
                const NiSkinData::BoneVertData& weight = bone.m_pkBoneVertData[i];
                if (weight.m_usVert < m_kInfluences.size()) {
                    m_kInfluences[weight.m_usVert].push_back(
                        {static_cast<std::uint16_t>(b), weight.m_fWeight});
                }
            }
        }
        for (InfluenceList& list : m_kInfluences) {
            Renormalize(list);
        }
        for (std::uint16_t t = 0; t < data.GetTriangleCount(); ++t) {
            Triangle triangle{};
            std::uint16_t* index = triangle.m_ausIndex;
            if (!data.GetTriangleIndices(t, index[0], index[1], index[2])) {
                continue;
            }
            // Checked once here, because later steps use these indices unchecked. Skipped
            // triangles leave no gap, so a position in m_kTriangles may differ from the triangle's
            // number in the geometry.
            const std::uint16_t count = data.GetVertexCount();
            if (index[0] >= count || index[1] >= count || index[2] >= count ||
                index[0] == index[1] || index[1] == index[2] || index[0] == index[2]) {
                continue; // degenerate: belongs to no partition
            }
            m_kTriangles.push_back(triangle);
        }
    }

    bool ReducePerTriangle();
    void ReducePerVertex();
    std::vector<NiSkinPartition::Partition> Build(bool forceBoneIndices);

private:
    // Bones of the three vertices with the largest weight each has on any of them, in
    // order of first appearance.
    std::vector<Influence> TriangleBones(const Triangle& triangle) const;
    BoneSet TriangleSet(const Triangle& triangle) const;
    // Removes the bone from the vertex and from every vertex at its position whose
    // influences name the same bones in the same order.
    bool RemoveAtPosition(std::uint16_t vertex, std::uint16_t bone);
    NiSkinPartition::Partition MakePartition(const BoneSet& set,
                                             const std::vector<std::uint32_t>& triangles,
                                             bool forceBoneIndices) const;

    const NiTriBasedGeomData& m_kData;
    std::uint32_t m_uiP;
    std::uint32_t m_uiV;
    std::vector<InfluenceList> m_kInfluences;
    std::vector<Triangle> m_kTriangles;
    // Vertex numbers in sorted order, and below them each vertex's place in that order. Both stay
    // null until ReducePerTriangle.
    std::unique_ptr<std::uint16_t[]> m_pusOrder;
    std::unique_ptr<std::uint16_t[]> m_pusRank;
};

// A bone's weight here is its largest on any corner, so one that matters to a single vertex ranks
// high: 0.7 on one corner and 0.1 on another counts as 0.7.
std::vector<Influence> PartitionBuilder::TriangleBones(const Triangle& triangle) const {
    std::vector<Influence> bones;
    for (std::uint16_t vertex : triangle.m_ausIndex) {
        for (const Influence& influence : m_kInfluences[vertex]) {
            auto it = std::find_if(bones.begin(), bones.end(), [&](const Influence& known) {
                return known.m_usBone == influence.m_usBone;
            });
            if (it == bones.end()) {
                bones.push_back(influence);
            } else {
                it->m_fWeight = std::max(it->m_fWeight, influence.m_fWeight);
            }
        }
    }
    return bones;
}

BoneSet PartitionBuilder::TriangleSet(const Triangle& triangle) const {
    BoneSet set;
    for (std::uint16_t vertex : triangle.m_ausIndex) {
        for (const Influence& influence : m_kInfluences[vertex]) {
            set.push_back(influence.m_usBone);
        }
    }
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

bool PartitionBuilder::RemoveAtPosition(std::uint16_t vertex, std::uint16_t bone) {
    // A copy, because the vertex's own list changes before the twins are compared with it.
    const InfluenceList original = m_kInfluences[vertex];
    const NiPoint3* positions = m_kData.GetVertices();
    const std::uint16_t count = m_kData.GetVertexCount();
    std::vector<std::uint16_t> twins;
    if (positions && m_pusRank) {
        // The walks rely on vertices at one position being neighbours in the sorted order, and
        // stop where the position changes. The int lets the downward walk end at -1.
        const int rank = m_pusRank[vertex];
        for (int walk = rank - 1; walk >= 0 && positions[m_pusOrder[walk]] == positions[vertex];
             --walk) {
            twins.push_back(m_pusOrder[walk]);
        }
        for (int walk = rank + 1; walk < count && positions[m_pusOrder[walk]] == positions[vertex];
             ++walk) {
            twins.push_back(m_pusOrder[walk]);
        }
    }
    if (!RemoveBone(m_kInfluences[vertex], bone)) {
        return false;
    }
    // Twins lose the bone too, so that the reduction does not pull apart vertices duplicated at
    // one position. A twin with other bones is left alone.
    for (std::uint16_t twin : twins) {
        if (SameBones(m_kInfluences[twin], original) && !RemoveBone(m_kInfluences[twin], bone)) {
            return false;
        }
    }
    return true;
}

bool PartitionBuilder::ReducePerTriangle() {
    std::uint16_t* order = nullptr;
    std::uint16_t* rank = nullptr;
    // The two arrays become the builder's own. RemoveAtPosition reads them to find twins, so this
    // comes before the loop.
    m_kData.SortVertices(0x1, order, rank);
    m_pusOrder.reset(order);
    m_pusRank.reset(rank);
    // One pass is enough: later triangles only take bones away, so a triangle already within P
    // never grows again.
    for (const Triangle& triangle : m_kTriangles) {
        std::vector<Influence> bones = TriangleBones(triangle);
        while (bones.size() > m_uiP) {
            // The bone whose best weight is lowest goes first. With P = 2 and best weights 0.9,
            // 0.6 and 0.2, the bone at 0.2 is dropped; on a tie, the one met first.
            const auto weakest = std::min_element(
                bones.begin(), bones.end(),
                [](const Influence& a, const Influence& b) { return a.m_fWeight < b.m_fWeight; });
            const std::uint16_t bone = weakest->m_usBone;
            for (std::uint16_t vertex : triangle.m_ausIndex) {
                if (!RemoveAtPosition(vertex, bone)) {
                    return false;
                }
            }
            // Removal rescales the remaining weights, so the next weakest bone must be found from
            // fresh values.
            bones = TriangleBones(triangle);
        }
    }
    return true;
}

// Keeps the V strongest influences and rescales them: with V = 2, weights 0.5, 0.3 and 0.2 become
// 0.625 and 0.375. The stable sort lets the influence listed first win a tie.
void PartitionBuilder::ReducePerVertex() {
    for (InfluenceList& list : m_kInfluences) {
        if (list.size() > m_uiV) {
            std::stable_sort(list.begin(), list.end(), [](const Influence& a, const Influence& b) {
                return a.m_fWeight > b.m_fWeight;
            });
            list.resize(m_uiV);
            Renormalize(list);
        }
    }
}

NiSkinPartition::Partition
PartitionBuilder::MakePartition(const BoneSet& set, const std::vector<std::uint32_t>& triangles,
                                bool forceBoneIndices) const {
    NiSkinPartition::Partition partition;
    std::vector<std::uint16_t> palette(set.begin(), set.end());
    // Padded with bone 0 up to V entries. When P equals V the palette is then exactly V long,
    // since a set never holds more than P bones: {2,5} with P = V = 4 becomes {2,5,0,0}.
    while (palette.size() < m_uiV) {
        palette.push_back(0);
    }
    std::vector<std::uint16_t> vertexMap;
    // Partition index of each geometry vertex, -1 until first used, so a shared vertex is stored
    // once: triangles 7,8,9 and 9,8,4 give the map 7,8,9,4 and the indices 0,1,2,2,1,3.
    std::vector<int> local(m_kData.GetVertexCount(), -1);
    std::vector<std::uint16_t> list;
    for (std::uint32_t t : triangles) {
        for (std::uint16_t vertex : m_kTriangles[t].m_ausIndex) {
            if (local[vertex] < 0) {
                local[vertex] = static_cast<int>(vertexMap.size());
                vertexMap.push_back(vertex);
            }
            list.push_back(static_cast<std::uint16_t>(local[vertex]));
        }
    }
    // Takes the first match, so padding is never chosen over a real entry for bone 0. The bone is
    // found because the set covers all bones of its triangles, and the position fits eight bits
    // because P and V do.
    auto paletteIndex = [&](std::uint16_t bone) {
        return static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), bone) -
                                         palette.begin());
    };
    partition.m_usVertices = static_cast<std::uint16_t>(vertexMap.size());
    partition.m_usTriangles = static_cast<std::uint16_t>(triangles.size());
    partition.m_usBones = static_cast<std::uint16_t>(palette.size());
    partition.m_usStrips = 0;
    // With P equal to V there is one weight slot per palette entry, in palette order, so stored
    // indices are optional; otherwise each vertex has to name its own bones.
    partition.m_usBonesPerVertex =
        m_uiP != m_uiV ? static_cast<std::uint16_t>(m_uiV) : partition.m_usBones;
    const std::uint32_t perVertex = partition.m_usBonesPerVertex;
    partition.m_pusBones.reset(new std::uint16_t[std::max<std::size_t>(palette.size(), 1)]);
    std::copy(palette.begin(), palette.end(), partition.m_pusBones.get());
    partition.m_pusVertexMap.reset(new std::uint16_t[std::max<std::size_t>(vertexMap.size(), 1)]);
    std::copy(vertexMap.begin(), vertexMap.end(), partition.m_pusVertexMap.get());
    partition.m_pusTriList.reset(new std::uint16_t[std::max<std::size_t>(list.size(), 1)]);
    std::copy(list.begin(), list.end(), partition.m_pusTriList.get());
    const std::size_t weights = std::max<std::size_t>(std::size_t{perVertex} * vertexMap.size(), 1);
    // The parentheses zero the array, so slots beyond a vertex's influences carry no weight.
    partition.m_pfWeights.reset(new float[weights]());
    const bool storeIndices = m_uiP != m_uiV || forceBoneIndices;
    if (storeIndices) {
        partition.m_pucBonePalette.reset(new std::uint8_t[weights]());
    }
    for (std::size_t v = 0; v < vertexMap.size(); ++v) {
        float* weight = partition.m_pfWeights.get() + v * perVertex;
        std::uint8_t* index =
            storeIndices ? partition.m_pucBonePalette.get() + v * perVertex : nullptr;
        InfluenceList influences = m_kInfluences[vertexMap[v]];
        if (m_uiP != m_uiV) {
            // ReducePerVertex sorts only lists longer than V, so strongest-first order is set here
            // for the rest. The index pointer is not null in this branch, as P differing from V
            // turns storeIndices on.
            std::stable_sort(
                influences.begin(), influences.end(),
                [](const Influence& a, const Influence& b) { return a.m_fWeight > b.m_fWeight; });
            for (std::size_t i = 0; i < influences.size() && i < perVertex; ++i) {
                weight[i] = influences[i].m_fWeight;
                index[i] = paletteIndex(influences[i].m_usBone);
            }
        } else {
            for (std::size_t i = 0; i < perVertex; ++i) {
                // Padding repeats bone 0: only its first palette entry carries the weight.
                const bool repeated =
                    std::find(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(i),
                              palette[i]) != palette.begin() + static_cast<std::ptrdiff_t>(i);
                for (const Influence& influence : repeated ? InfluenceList{} : influences) {
                    if (influence.m_usBone == palette[i]) {
                        weight[i] = influence.m_fWeight;
                        break;
                    }
                }
                if (index) {
                    index[i] = static_cast<std::uint8_t>(i);
                }
            }
        }
    }
    return partition;
}

std::vector<NiSkinPartition::Partition> PartitionBuilder::Build(bool forceBoneIndices) {
    // Bone sets: each triangle's, unless a kept set holds it already.
    std::vector<BoneSet> sets;
    auto removeAt = [&sets](std::size_t index) {
        // Fills the gap with the last set, which changes the order; an index held to the last set
        // must be updated.
        sets[index] = std::move(sets.back());
        sets.pop_back();
    };
    for (const Triangle& triangle : m_kTriangles) {
        BoneSet set = TriangleSet(triangle);
        if (std::any_of(sets.begin(), sets.end(),
                        [&](const BoneSet& kept) { return IsSubset(set, kept); })) {
            continue;
        }
        // Going backwards keeps the indices still to be visited valid while erasing. Afterwards no
        // kept set lies within another.
        for (std::size_t k = sets.size(); k-- > 0;) {
            if (IsSubset(sets[k], set)) {
                sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        sets.push_back(std::move(set));
    }
    // Merging: the fitting pair with the most bones in common, until none fits.
    for (;;) {
        std::size_t bestI = 0;
        std::size_t bestJ = 0;
        std::size_t bestCommon = 0;
        bool found = false;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            for (std::size_t j = i + 1; j < sets.size(); ++j) {
                const std::size_t common = CommonCount(sets[i], sets[j]);
                // The size of the union without building it: {1,2,3} and {2,3,4} share 2, so 3 + 3
                // - 2 = 4 fits P = 4. Testing found admits a first pair with nothing in common,
                // and the strict comparison keeps the earliest pair on a tie.
                if (sets[i].size() + sets[j].size() - common <= m_uiP &&
                    (!found || common > bestCommon)) {
                    found = true;
                    bestI = i;
                    bestJ = j;
                    bestCommon = common;
                }
            }
        }
        if (!found) {
            break;
        }
        // bestI is below bestJ, so removing bestJ cannot move the merged set. Each round leaves at
        // least one set fewer, so the loop ends.
        sets[bestI] = Union(sets[bestI], sets[bestJ]);
        removeAt(bestJ);
        for (std::size_t k = 0; k < sets.size();) {
            if (k != bestI && IsSubset(sets[k], sets[bestI])) {
                // If the merged set is last, removeAt moves it to k, so bestI must follow. k does
                // not advance after a removal, because another set may now stand there.
                if (bestI == sets.size() - 1) {
                    bestI = k;
                }
                removeAt(k);
            } else {
                ++k;
            }
        }
    }
    // Assignment: the first set already used that holds the triangle's bones, else the
    // first empty one that does.
    std::vector<std::vector<std::uint32_t>> assigned(sets.size());
    // A set is dropped only when another holds all its bones, so each triangle still finds one
    // that covers it. Preferring sets already in use keeps the number of partitions down.
    for (std::uint32_t t = 0; t < m_kTriangles.size(); ++t) {
        const BoneSet bones = TriangleSet(m_kTriangles[t]);
        std::size_t chosen = sets.size();
        for (std::size_t s = 0; s < sets.size() && chosen == sets.size(); ++s) {
            if (!assigned[s].empty() && IsSubset(bones, sets[s])) {
                chosen = s;
            }
        }
        for (std::size_t s = 0; s < sets.size() && chosen == sets.size(); ++s) {
            if (IsSubset(bones, sets[s])) {
                chosen = s;
            }
        }
        if (chosen < sets.size()) {
            assigned[chosen].push_back(t);
        }
    }
    std::vector<NiSkinPartition::Partition> partitions;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (!assigned[s].empty()) {
            partitions.push_back(MakePartition(sets[s], assigned[s], forceBoneIndices));
        }
    }
    return partitions;
}

} // namespace

bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData& data, const NiSkinData& skin,
                                     std::uint8_t bonesPerPartition, std::uint8_t bonesPerVertex,
                                     bool forceBoneIndices) {
    PartitionBuilder builder(data, skin, bonesPerPartition, bonesPerVertex);
    if (!builder.ReducePerTriangle()) {
        return false;
    }
    // Trimming vertices only shrinks the triangles' bone sets, so the limit of P reached before
    // still holds. m_kPartitions is replaced only after the step that can fail.
    builder.ReducePerVertex();
    m_kPartitions = builder.Build(forceBoneIndices);
    return true;
}

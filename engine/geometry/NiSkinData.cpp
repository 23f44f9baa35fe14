/*
 * Holds the bind-pose data of a skin and moves it between memory and a stream. Loading runs in two
 * phases: LoadBinary reads the values and link ids, and ResolveLinks later turns the partition
 * link into a pointer, so both must agree on which file versions carry that link. Each bone owns
 * its weight array, which can be freed while its vertex count stays; code that reads weights
 * therefore has to test the array pointer, not the count. The skin partition is loaded here only
 * from older files, and a skin instance can then take it over.
 */
#include "engine/geometry/NiSkinData.h"

#include "engine/core/NiStream.h"
#include "engine/geometry/NiSkinPartition.h"

#include <algorithm>

NiImplementRTTI(NiSkinData, NiObject);

// Replaces the bone's weights and sets the count to match. The count is 16 bits wide, so a longer
// list is cut: of 70000 weights the first 65535 are kept. An empty list leaves a null array and a
// count of 0.
void NiSkinData::BoneData::SetWeights(const std::vector<BoneVertData>& weights) {
    m_usVerts = static_cast<std::uint16_t>(std::min<std::size_t>(weights.size(), 0xFFFF));
    m_pkBoneVertData.reset(m_usVerts ? new BoneVertData[m_usVerts] : nullptr);
    std::copy(weights.begin(), weights.begin() + m_usVerts, m_pkBoneVertData.get());
}

NiSkinData::NiSkinData(const NiTransform& skinTransform, std::vector<BoneData> bones)
    : m_kRootParentToSkin(skinTransform), m_kBones(std::move(bones)) {}

NiSkinData::~NiSkinData() = default;

NiObject* NiSkinData::CreateObject() {
    return new NiSkinData;
}

// Afterwards NiSkinInstance::Deform skips these bones, and EqualsObject tells them apart from
// bones that still hold weights.
void NiSkinData::FreeBoneVertexData() {
    for (BoneData& bone : m_kBones) {
        bone.m_pkBoneVertData.reset();
    }
}

NiSkinPartition* NiSkinData::GetSkinPartition() const {
    // The pointer is held as a plain NiObject, so this downcast relies on SetSkinPartition and
    // ResolveLinks storing nothing but partitions.
    return static_cast<NiSkinPartition*>(static_cast<NiObject*>(m_spSkinPartition));
}

void NiSkinData::SetSkinPartition(NiSkinPartition* partition) {
    m_spSkinPartition = partition;
}

bool NiSkinData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    std::uint32_t boneCount = 0;
    if (!NiObject::LoadBinary(stream) || !m_kRootParentToSkin.LoadBinary(in) ||
        !in.ReadUInt32(boneCount)) {
        return false;
    }
    // The partition link sits here in these versions. Its id must be consumed now, although the
    // object is fetched only in ResolveLinks, or the reads that follow would be out of step.
    if (version > NiStream::GetVersion(4, 0, 0, 0) &&
        version < NiStream::GetVersion(10, 1, 0, 101) && !stream.ReadLinkId()) {
        return false;
    }
    bool hasWeights = true;
    if (version >= NiStream::GetVersion(4, 1, 0, 13) && !stream.ReadBool(hasWeights)) {
        return false;
    }
    // Bones are added as they are read: the count cannot reserve more than the file holds.
    m_kBones.clear();
    for (std::uint32_t b = 0; b < boneCount; ++b) {
        BoneData bone;
        if (!bone.m_kSkinToBone.LoadBinary(in) || !bone.m_kBound.LoadBinary(in) ||
            !in.ReadUInt16(bone.m_usVerts)) {
            return false;
        }
        // Without weights the bone keeps the count just read and a null array.
        if (hasWeights) {
            std::vector<BoneVertData> weights;
            for (std::uint16_t i = 0; i < bone.m_usVerts; ++i) {
                BoneVertData weight;
                if (!in.ReadUInt16(weight.m_usVert) || !in.ReadFloat(weight.m_fWeight)) {
                    return false;
                }
                weights.push_back(weight);
            }
            bone.SetWeights(weights);
        }
        m_kBones.push_back(std::move(bone));
    }
    if (version == NiStream::GetVersion(4, 1, 0, 9)) {
        std::uint8_t ignored = 0;
        if (!in.ReadUInt8(ignored)) {
            return false;
        }
    }
    return true;
}

void NiSkinData::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    const std::uint32_t version = stream.GetFileVersion();
    // Must be the same version range as in LoadBinary, because links are taken in the order their
    // ids were read.
    if (version > NiStream::GetVersion(4, 0, 0, 0) &&
        version < NiStream::GetVersion(10, 1, 0, 101)) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* partition = NiDynamicCast<NiSkinPartition>(linked);
        // A null link is accepted; an object of another type marks the stream damaged and leaves
        // the partition null.
        if (linked && !partition) {
            stream.MarkDamaged("skin data links a non-partition object");
        }
        m_spSkinPartition = partition;
    }
}

bool NiSkinData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const bool hasWeights = !m_kBones.empty() && m_kBones[0].m_pkBoneVertData;
    bool ok = NiObject::SaveBinary(stream) && m_kRootParentToSkin.SaveBinary(out) &&
              out.WriteUInt32(GetBoneCount()) && stream.WriteBool(hasWeights);
    for (BoneData& bone : m_kBones) {
        // A bone whose weights were freed has none to write.
        const std::uint16_t written = (hasWeights && !bone.m_pkBoneVertData) ? 0 : bone.m_usVerts;
        // When no weights are saved the count is still written, so loading gives a bone with a
        // count and a null array.
        ok = ok && bone.m_kSkinToBone.SaveBinary(out) && bone.m_kBound.SaveBinary(out) &&
             out.WriteUInt16(written);
        for (std::uint16_t i = 0; ok && hasWeights && i < written; ++i) {
            ok = out.WriteUInt16(bone.m_pkBoneVertData[i].m_usVert) &&
                 out.WriteFloat(bone.m_pkBoneVertData[i].m_fWeight);
        }
    }
    return ok;
}

bool NiSkinData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiSkinData*>(other);
    if (m_kRootParentToSkin != data->m_kRootParentToSkin ||
        m_kBones.size() != data->m_kBones.size()) {
        return false;
    }
    for (std::size_t b = 0; b < m_kBones.size(); ++b) {
        const BoneData& mine = m_kBones[b];
        const BoneData& theirs = data->m_kBones[b];
        // Counts and null state are compared first, so the loop below can index both arrays.
        // Weights must match exactly and in the same order.
        if (mine.m_kSkinToBone != theirs.m_kSkinToBone || mine.m_kBound != theirs.m_kBound ||
            mine.m_usVerts != theirs.m_usVerts ||
            (mine.m_pkBoneVertData == nullptr) != (theirs.m_pkBoneVertData == nullptr)) {
            return false;
        }
        for (std::uint16_t i = 0; mine.m_pkBoneVertData && i < mine.m_usVerts; ++i) {
            if (!(mine.m_pkBoneVertData[i] == theirs.m_pkBoneVertData[i])) {
                return false;
            }
        }
    }
    return true;
}

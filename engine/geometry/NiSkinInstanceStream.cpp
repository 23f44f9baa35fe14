// Skin instance: NIF layout, cloning, equality and debug strings.

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiSkinInstance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Decides between sharing and copying by what the clone map holds. If neither the root nor a bone
// has a clone there, the instance itself is returned; otherwise a new instance is built that
// points to the clones.
NiObject* NiSkinInstance::MakeClone(NiCloneContext& context) {
    auto cloneOf = [&context](NiAVObject* object) -> NiAVObject* {
        NiObject* found = nullptr;
        return object && context.m_kCloneMap.Lookup(object, found) ? static_cast<NiAVObject*>(found)
                                                                   : nullptr;
    };
    // One cloned object, root or bone, is enough to need a separate instance.
    bool skeletonCloned = cloneOf(m_pkRootParent) != nullptr;
    for (NiAVObject* bone : m_kBones) {
        skeletonCloned = skeletonCloned || cloneOf(bone) != nullptr;
    }
    if (!skeletonCloned) {
        return this; // the skeleton stays where it is: the clone shares the instance
    }
    std::vector<NiAVObject*> bones;
    for (NiAVObject* bone : m_kBones) {
        NiAVObject* clone = cloneOf(bone);
        // A bone outside the cloned part keeps pointing to the original, and a null bone stays
        // null, so the bone order still matches the skin data.
        bones.push_back(clone ? clone : bone);
    }
    NiAVObject* root = cloneOf(m_pkRootParent);
    auto* clone = new NiSkinInstance(m_spSkinData, root ? root : m_pkRootParent, std::move(bones));
    // Skin data and partition are shared with the original, while the renderer state of the clone
    // starts at its defaults.
    clone->m_spSkinPartition = m_spSkinPartition;
    NiObject::CopyFieldsInto(clone, context);
    return clone;
}

// The ids come in the order skin data, partition, root parent, bone list. ResolveLinks takes the
// objects in this same order, so the two must be changed together.
bool NiSkinInstance::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream) || !stream.ReadLinkId()) {
        return false;
    }
    if (stream.GetFileVersion() > NiStream::GetVersion(10, 1, 0, 100) && !stream.ReadLinkId()) {
        return false;
    }
    return stream.ReadLinkId() && stream.ReadLinkIdList();
}

void NiSkinInstance::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spSkinData = NiDynamicCast<NiSkinData>(linked);
    // A link that names an object which fails the cast is damage, while a null link is not.
    // Reading goes on after damage so that the remaining links are still consumed.
    bool damaged = linked && !m_spSkinData;
    if (stream.GetFileVersion() > NiStream::GetVersion(10, 1, 0, 100)) {
        linked = stream.TakeNextLinkedObject();
        m_spSkinPartition = NiDynamicCast<NiSkinPartition>(linked);
        damaged = damaged || (linked && !m_spSkinPartition);
    }
    linked = stream.TakeNextLinkedObject();
    m_pkRootParent = NiDynamicCast<NiAVObject>(linked);
    damaged = damaged || (linked && !m_pkRootParent);
    const std::uint32_t boneCount = stream.ReadLinkCount();
    m_kBones.clear();
    for (std::uint32_t b = 0; b < boneCount; ++b) {
        linked = stream.TakeNextLinkedObject();
        auto* bone = NiDynamicCast<NiAVObject>(linked);
        damaged = damaged || (linked && !bone);
        // A null bone is added too, as dropping it would shift the later bones against the skin
        // data: with bones A, null, B, index 2 must stay B.
        m_kBones.push_back(bone);
    }
    // Bone b here is paired with bone b of the skin data, so the two counts have to agree.
    if (m_spSkinData && m_spSkinData->GetBoneCount() != boneCount) {
        damaged = true;
    }
    if (damaged) {
        stream.MarkDamaged("skin instance links of the wrong kind or count");
    }
}

// For older files the partition arrives through the skin data. It is fetched after ResolveLinks
// has run, when the skin data has its own link in place.
void NiSkinInstance::AfterResolveLinks(NiStream& stream) {
    NiSkinBinding::AfterResolveLinks(stream);
    if (stream.GetFileVersion() <= NiStream::GetVersion(10, 1, 0, 100) && m_spSkinData &&
        m_spSkinData->GetSkinPartition()) {
        // Taken over before the skin data lets go, so that a reference to the partition is held
        // throughout.
        m_spSkinPartition = m_spSkinData->GetSkinPartition();
        m_spSkinData->SetSkinPartition(nullptr);
    }
}

// Registers what SaveBinary will write as links. If the base refuses, nothing further is
// registered; the results of the nested calls do not affect the return value.
bool NiSkinInstance::RegisterForSaving(NiStream& stream) {
    if (!NiSkinBinding::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spSkinData) {
        m_spSkinData->RegisterForSaving(stream);
    }
    if (m_spSkinPartition) {
        m_spSkinPartition->RegisterForSaving(stream);
    }
    if (m_pkRootParent) {
        m_pkRootParent->RegisterForSaving(stream);
    }
    for (NiAVObject* bone : m_kBones) {
        if (bone) {
            bone->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiSkinInstance::SaveBinary(NiStream& stream) {
    const std::uint32_t boneCount =
        m_spSkinData ? m_spSkinData->GetBoneCount() : static_cast<std::uint32_t>(m_kBones.size());
    bool ok = NiSkinBinding::SaveBinary(stream) && stream.SaveLinkID(m_spSkinData) &&
              stream.SaveLinkID(m_spSkinPartition) && stream.SaveLinkID(m_pkRootParent) &&
              stream.GetOutputStream()->WriteUInt32(boneCount);
    for (std::uint32_t b = 0; ok && b < boneCount; ++b) {
        // The skin data sets the count, and the bone list is padded or cut to it: with 4 bones in
        // the data and 3 in the list, the fourth id written is that of a null object.
        ok = stream.SaveLinkID(b < m_kBones.size() ? m_kBones[b] : nullptr);
    }
    return ok;
}

// Compares skin data and partition by content, with null equal only to null. Root parent and bones
// are left out, so two instances on different skeletons can be equal.
bool NiSkinInstance::EqualsObject(const NiObject* other) const {
    if (!NiSkinBinding::EqualsObject(other)) {
        return false;
    }
    const auto* skin = static_cast<const NiSkinInstance*>(other);
    const NiObject* myData = m_spSkinData;
    const NiObject* theirData = skin->m_spSkinData;
    if ((myData == nullptr) != (theirData == nullptr) ||
        (myData && !myData->EqualsObject(theirData))) {
        return false;
    }
    const NiObject* mine = m_spSkinPartition;
    const NiObject* theirs = skin->m_spSkinPartition;
    return (mine == nullptr) == (theirs == nullptr) && (!mine || mine->EqualsObject(theirs));
}

void NiSkinInstance::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSkinBinding::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSkinInstance"));
    if (m_pkRootParent) {
        strings.push_back(NiMakeDebugString("Root Parent", m_pkRootParent->GetName()));
    }
    if (m_spSkinData) {
        strings.push_back(NiMakeDebugUInt(
            "Hardware partitions", m_spSkinPartition ? m_spSkinPartition->GetPartitionCount() : 0));
        strings.push_back(NiMakeDebugUInt("Bone Count", m_spSkinData->GetBoneCount()));
    }
    // Indices are sorted in place of the bones, so each line can show the bone's real index and
    // m_kBones is not changed. Names "b", none, "a" are listed as 2, 0, 1.
    std::vector<std::uint32_t> order(m_kBones.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    auto nameOf = [this](std::uint32_t i) -> const char* {
        return m_kBones[i] ? m_kBones[i]->GetName() : nullptr;
    };
    // Two nameless bones compare as equal, which keeps the ordering valid for the sort; being
    // stable, it leaves them in index order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const char* na = nameOf(a);
        const char* nb = nameOf(b);
        if (!na || !nb) {
            return na && !nb; // nameless bones last
        }
        return std::strcmp(na, nb) < 0;
    });
    for (std::uint32_t i : order) {
        char line[64];
        std::snprintf(line, sizeof(line), "  %3u", i);
        const char* name = nameOf(i);
        strings.push_back(std::string(line) + " " + (name ? name : "<noname>"));
    }
}

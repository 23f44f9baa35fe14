/*
 * Treats a group of bounding volumes as one, passing the work on to the children it owns. They sit
 * as raw pointers in a slot array where a slot may be empty, and the slot index pairs a child with
 * its counterpart in another union. CreateEmpty builds the same arrangement out of empty volumes,
 * Copy rebuilds the children from another union, and UpdateWorldData refreshes them from a model
 * union. A union inside a union recurses through the same calls.
 */
#include "engine/collision/NiUnionBV.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

NiUnionBV::NiUnionBV() : m_kBoundingVolume(2, 1) {}

NiUnionBV::~NiUnionBV() {
    DeleteChildren();
}

// Deleting a null slot does nothing. The array is emptied as well because Copy goes on using it,
// and pointers left behind would be deleted a second time.
void NiUnionBV::DeleteChildren() {
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        delete m_kBoundingVolume.GetAt(i);
    }
    m_kBoundingVolume.RemoveAll();
}

void NiUnionBV::AddBoundingVolume(std::unique_ptr<NiBoundingVolume> volume) {
    if (!volume) {
        return;
    }
    // The same pointer in two slots would be deleted twice by DeleteChildren, so the whole array
    // is searched before anything is added.
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        if (m_kBoundingVolume.GetAt(i) == volume.get()) {
            (void)volume.release(); // already ours: the union keeps its one ownership
            return;
        }
    }
    m_kBoundingVolume.AddInFirstFreeSlot(volume.release());
}

bool NiUnionBV::LoadBinary(NiStream& stream) {
    return LoadBinary(stream, 1);
}

// Adds to the children already held. When a read fails, the local vector frees what was read so
// far and the union stays as it was.
bool NiUnionBV::LoadBinary(NiStream& stream, int depth) {
    NiBinaryStream* in = stream.GetInputStream();
    std::uint32_t count = 0;
    if (!in || !in->ReadUInt32(count)) {
        return false;
    }
    // Each child is read before the next is attempted, so a count larger than the data
    // ends at the first short read instead of reserving memory; the children go into
    // the array in one step (a fresh child cannot be held already).
    std::vector<std::unique_ptr<NiBoundingVolume>> children;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<NiBoundingVolume> child;
        if (!ReadBoundingVolume(stream, depth, child)) {
            return false;
        }
        if (child) { // an unknown kind leaves none to add
            children.push_back(std::move(child));
        }
    }
    // With 2 slots in use and 3 children read, first is 2 and total is 5, so the new ones take
    // slots 2 to 4. The max leaves a larger allocation alone.
    const unsigned int first = m_kBoundingVolume.GetSize();
    const unsigned int total = first + static_cast<unsigned int>(children.size());
    m_kBoundingVolume.SetAllocatedSize(std::max(m_kBoundingVolume.GetAllocatedSize(), total));
    for (size_t i = 0; i < children.size(); ++i) {
        m_kBoundingVolume.SetAt(first + static_cast<unsigned int>(i), children[i].release());
    }
    return true;
}

// The count must equal the number of records the loop writes, so both leave out empty slots.
// Children in slots 0 and 2 give a count of 2, and an empty union that loads them holds them in
// slots 0 and 1.
bool NiUnionBV::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    if (!NiBoundingVolume::SaveBinary(stream) ||
        !out->WriteUInt32(m_kBoundingVolume.GetEffectiveSize())) {
        return false;
    }
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        const NiBoundingVolume* child = m_kBoundingVolume.GetAt(i);
        if (child && !child->SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

void NiUnionBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) {
    if (model.Type() != UNION_BV) {
        return;
    }
    const auto& other = static_cast<const NiUnionBV&>(model);
    // Pairing goes by slot index alone, which is why CreateEmpty and Copy keep gaps where they
    // are.
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        NiBoundingVolume* child = m_kBoundingVolume.GetAt(i);
        const NiBoundingVolume* modelChild = other.GetBoundingVolume(i);
        if (child && modelChild) {
            child->UpdateWorldData(*modelChild, world);
        }
    }
}

std::unique_ptr<NiBoundingVolume> NiUnionBV::CreateEmpty() const {
    auto empty = std::make_unique<NiUnionBV>();
    const unsigned int size = m_kBoundingVolume.GetSize();
    empty->m_kBoundingVolume.SetAllocatedSize(std::max(2u, size));
    for (unsigned int i = 0; i < size; ++i) {
        if (const NiBoundingVolume* child = m_kBoundingVolume.GetAt(i)) {
            empty->m_kBoundingVolume.SetAt(i, child->CreateEmpty().release());
        }
    }
    return empty;
}

std::unique_ptr<NiBoundingVolume> NiUnionBV::Clone() const {
    auto clone = std::make_unique<NiUnionBV>();
    clone->Copy(*this);
    return clone;
}

void NiUnionBV::Copy(const NiBoundingVolume& other) {
    if (other.Type() != UNION_BV || &other == this) {
        return; // copying into itself would delete the children it copies from
    }
    const auto& source = static_cast<const NiUnionBV&>(other);
    // The old children go first, since SetAt below overwrites slots without deleting what they
    // held. The hit child index is not copied.
    DeleteChildren();
    m_kBoundingVolume.SetAllocatedSize(
        std::max(m_kBoundingVolume.GetAllocatedSize(), source.m_kBoundingVolume.GetSize()));
    for (unsigned int i = 0; i < source.m_kBoundingVolume.GetSize(); ++i) {
        if (const NiBoundingVolume* child = source.m_kBoundingVolume.GetAt(i)) {
            // CreateEmpty supplies a volume of the child's own kind, which Copy then fills.
            std::unique_ptr<NiBoundingVolume> copy = child->CreateEmpty();
            copy->Copy(*child);
            m_kBoundingVolume.SetAt(i, copy.release());
        }
    }
}

bool NiUnionBV::IsEqual(const NiBoundingVolume& other) const {
    if (other.Type() != UNION_BV) {
        return false;
    }
    const auto& group = static_cast<const NiUnionBV&>(other);
    if (group.m_kBoundingVolume.GetSize() != m_kBoundingVolume.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        const NiBoundingVolume* a = m_kBoundingVolume.GetAt(i);
        const NiBoundingVolume* b = group.m_kBoundingVolume.GetAt(i);
        // Two empty slots match; the null test on a keeps them from being dereferenced. Equal
        // children in a different order do not match.
        if ((a == nullptr) != (b == nullptr) || (a && *a != *b)) {
            return false;
        }
    }
    return true;
}

void NiUnionBV::AddDebugStrings(const char* name, NiDebugStringArray& strings) const {
    strings.push_back(NiFormatString("%s = UNION_BV", name));
    for (unsigned int i = 0; i < m_kBoundingVolume.GetSize(); ++i) {
        if (const NiBoundingVolume* child = m_kBoundingVolume.GetAt(i)) {
            const std::string childName = NiFormatString("   child %i", static_cast<int>(i));
            child->AddDebugStrings(childName.c_str(), strings);
        }
    }
}

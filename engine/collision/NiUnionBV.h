#pragma once
// Union volume: owned child volumes, tested one after another; the first child that
// meets the other volume decides, and its index is kept as the hit child.
// File fields: child count (uint32), then each child as a whole volume record.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/NiTArray.h"

class NiUnionBV : public NiBoundingVolume {
public:
    NiUnionBV();
    ~NiUnionBV() override;
    NiUnionBV(const NiUnionBV&) = delete;
    NiUnionBV& operator=(const NiUnionBV&) = delete;

    // Takes ownership: into the first empty slot, else appended. Null is ignored; a
    // volume already held is not added again.
    void AddBoundingVolume(std::unique_ptr<NiBoundingVolume> volume);
    // Slots in use (some may be empty).
    unsigned int GetSize() const { return m_kBoundingVolume.GetSize(); }
    const NiBoundingVolume* GetBoundingVolume(unsigned int index) const {
        return m_kBoundingVolume.GetAt(index);
    }
    // Written by the union pair tests, which see the union as a const operand: the hit
    // child is a record of the last test, not part of the volume's shape.
    void SetHitChildIndex(unsigned int index) const { m_uiHitChild = index; }

    // A union nested `depth` levels deep in a file; deeper unions are refused.
    bool LoadBinary(NiStream& stream) override;
    bool LoadBinary(NiStream& stream, int depth);
    // Writes the number of children held, then each child.
    bool SaveBinary(NiStream& stream) const override;
    int Type() const override { return UNION_BV; }
    unsigned int GetHitChildIndex() const override { return m_uiHitChild; }
    // Child i from the model's child i, where both exist.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    // The empty volume of each child, at the same index.
    std::unique_ptr<NiBoundingVolume> CreateEmpty() const override;
    std::unique_ptr<NiBoundingVolume> Clone() const override;
    void Copy(const NiBoundingVolume& other) override;
    // Same slot count and equal children, slot by slot.
    bool IsEqual(const NiBoundingVolume& other) const override;
    // Each child's lines under the name "   child %i".
    void AddDebugStrings(const char* name, NiDebugStringArray& strings) const override;

private:
    void DeleteChildren();

    NiTArray<NiBoundingVolume*> m_kBoundingVolume; // owned
    mutable unsigned int m_uiHitChild = 0;
};

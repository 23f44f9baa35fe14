#pragma once
// The collision data a scene object can carry. The binding is two-way: the scene object
// holds its collision object by reference, the collision object points back.

#include "engine/core/NiObject.h"

#include <cstdint>

class NiAVObject;
class NiStream;

NiSmartPointer(NiCollisionObject);

class NiCollisionObject : public NiObject {
    NiDeclareRTTI;

public:
    // What an old file (before 5.0.0.19) tells a newly made collision object about the
    // scene object it belongs to; the object reads its old bounding data itself.
    struct Record {
        NiAVObject* m_pkSceneObject;
        std::uint32_t m_uiPropagation; // the 3-bit value of the old flags
        bool m_bHasBoundingVolume;
        NiStream* m_pkStream;
    };

    // Binds to `sceneObject` (when given) from both sides.
    explicit NiCollisionObject(NiAVObject* sceneObject = nullptr);

    NiAVObject* GetSceneObject() const { return m_pkSceneObject; }
    virtual void SetSceneObject(NiAVObject* sceneObject);
    // Run by the scene object after every change of its world transform.
    virtual void UpdateWorldData() = 0;
    virtual void RebuildWorldData() = 0;
    virtual bool InitializeFromRecord(const Record& record);
    virtual void ConvertOldData(std::uint32_t version, void* data);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void AddDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiCollisionObject* clone, NiCloneContext& context) const;

private:
    NiAVObject* m_pkSceneObject = nullptr; // not counted: the scene object holds us
};

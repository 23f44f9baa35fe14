#pragma once
// Emitters that place particles inside a simple volume attached to a scene object (the
// emitter object; without one, the system's own frame): a box, a sphere or a cylinder.
// Each draws a point of its volume in the object's frame; the frame is then taken into
// the system's simulation frame, so the same rule serves world-space and local systems.

#include "engine/particles/NiPSysEmitter.h"

class NiAVObject;
class NiTransform;

class NiPSysVolumeEmitter : public NiPSysEmitter {
    NiDeclareRTTI;

public:
    NiAVObject* GetEmitterObject() const { return m_pkEmitterObject; }
    // Not counted: the scene holds the object.
    void SetEmitterObject(NiAVObject* object) { m_pkEmitterObject = object; }

    void ComputeInitialPositionAndVelocity(NiPoint3& position, ParticleRecord& record) override;
    // Draws the point with `frame` (emitter object to system) and rotates the velocity.
    virtual void ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame,
                                                         NiPoint3& position,
                                                         ParticleRecord& record) = 0;

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiPSysVolumeEmitter() = default;
    void CopyFieldsInto(NiPSysVolumeEmitter* clone, NiCloneContext& context) const;
    // The point in the frame, into the system: position = T.s (T.R q) + T.t; the velocity
    // is rotated, not scaled.
    static void PlaceInFrame(const NiTransform& frame, const NiPoint3& point, NiPoint3& position,
                             ParticleRecord& record);

    NiAVObject* m_pkEmitterObject = nullptr;
};

NiSmartPointer(NiPSysVolumeEmitter);

class NiPSysBoxEmitter : public NiPSysVolumeEmitter {
    NiDeclareRTTI;

public:
    NiPSysBoxEmitter() = default;
    static NiObject* CreateObject();

    // Extents along x, y and z.
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float width) { m_fWidth = width; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float height) { m_fHeight = height; }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float depth) { m_fDepth = depth; }

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame, NiPoint3& position,
                                                 ParticleRecord& record) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fDepth = 0.0f;
};

NiSmartPointer(NiPSysBoxEmitter);

class NiPSysSphereEmitter : public NiPSysVolumeEmitter {
    NiDeclareRTTI;

public:
    NiPSysSphereEmitter() = default;
    static NiObject* CreateObject();

    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame, NiPoint3& position,
                                                 ParticleRecord& record) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fRadius = 0.0f;
};

NiSmartPointer(NiPSysSphereEmitter);

class NiPSysCylinderEmitter : public NiPSysVolumeEmitter {
    NiDeclareRTTI;

public:
    NiPSysCylinderEmitter() = default;
    static NiObject* CreateObject();

    // Radius in the xy plane, height along z.
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float height) { m_fHeight = height; }

    void ComputeVolumeInitialPositionAndVelocity(const NiTransform& frame, NiPoint3& position,
                                                 ParticleRecord& record) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fRadius = 0.0f;
    float m_fHeight = 0.0f;
};

NiSmartPointer(NiPSysCylinderEmitter);

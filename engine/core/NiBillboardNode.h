#pragma once
// A node that turns its subtree toward the camera of each culling pass. Its world bound
// is widened about its origin so that it contains the subtree in any orientation.

#include "engine/core/NiNode.h"

#include <cstdint>

class NiCamera;

class NiBillboardNode : public NiNode {
    NiDeclareRTTI;

public:
    enum FaceMode : std::uint16_t {
        ALWAYS_FACE_CAMERA = 0, // z toward the camera, x kept level
        ROTATE_ABOUT_UP = 1,    // a turn about the local y axis only
        RIGID_FACE_CAMERA = 2,  // the camera's own orientation
        ALWAYS_FACE_CENTER = 3, // as ALWAYS_FACE_CAMERA, toward the camera position
        RIGID_FACE_CENTER = 4,  // as RIGID_FACE_CAMERA, toward the camera position
    };
    static constexpr std::uint16_t FACE_MODE_MASK = 0x0007;

    NiBillboardNode() = default;
    static NiObject* CreateObject();

    // Values past RIGID_FACE_CENTER (from files) leave the subtree unturned.
    FaceMode GetMode() const { return static_cast<FaceMode>(m_usBillboardFlags & FACE_MODE_MASK); }
    void SetMode(FaceMode mode);
    std::uint16_t GetBillboardFlags() const { return m_usBillboardFlags; }
    static const char* GetModeName(FaceMode mode);

    // Turns the node for this camera and brings the subtree along.
    void RotateToCamera(const NiCamera& camera);

    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiBillboardNode* clone, NiCloneContext& context) const;

private:
    std::uint16_t m_usBillboardFlags = ROTATE_ABOUT_UP;
    float m_fSavedTime = 0.0f;
    std::uint8_t m_ucSavedFlags = 1; // whether the last update ran controllers
};

NiSmartPointer(NiBillboardNode);

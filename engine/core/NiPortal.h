#pragma once
// A window from one room into another: a polygon in the portal's model space and the
// object seen through it (its adjoiner, normally a room). Culling through an active
// portal that faces the camera narrows the culling frustum to the portal's outline on
// screen, culls the adjoiner, then restores the frustum.

#include "engine/core/NiAVObject.h"

#include <cstdint>
#include <vector>

class NiCullingProcess;

class NiPortal : public NiAVObject {
    NiDeclareRTTI;

public:
    static constexpr std::uint16_t ACTIVE_MASK = 0x0001;
    // Set while the portal is being culled through: a loop of portals stops here.
    static constexpr std::uint16_t IN_TRAVERSAL_MASK = 0x0002;
    static constexpr unsigned int MAX_VERTICES = 0xFFFF; // the file's count is 16 bits

    NiPortal();
    static NiObject* CreateObject();

    bool GetActive() const { return (m_usPortalFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool active);
    bool GetInTraversal() const { return (m_usPortalFlags & IN_TRAVERSAL_MASK) != 0; }

    // The outline, in order around it; the model bound follows. False (nothing changed)
    // for more than MAX_VERTICES.
    bool SetVertices(const std::vector<NiPoint3>& vertices);
    const std::vector<NiPoint3>& GetVertices() const { return m_kModelVertices; }
    const std::vector<NiPoint3>& GetWorldVertices() const { return m_kWorldVertices; }
    const NiBound& GetModelBound() const { return m_kModelBound; }

    // Not reference counted: whoever holds the rooms (the room group) keeps it alive.
    void SetAdjoiner(NiAVObject* adjoiner) { m_pkAdjoiner = adjoiner; }
    NiAVObject* GetAdjoiner() const { return m_pkAdjoiner; }

    // Narrows the process's frustum to the part of it seen through this portal. False,
    // leaving the frustum alone, when the portal faces away, has fewer than three
    // vertices or lies wholly outside the current frustum.
    bool ClipFrustum(NiCullingProcess& culler) const;

    void ComputeWorldTransform() override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                        bool applyHere) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    void CopyFieldsInto(NiPortal* clone, NiCloneContext& context) const;

private:
    std::uint16_t m_usPortalFlags = ACTIVE_MASK;
    std::vector<NiPoint3> m_kModelVertices;
    std::vector<NiPoint3> m_kWorldVertices;
    NiAVObject* m_pkAdjoiner = nullptr;
    NiBound m_kModelBound;
};

NiSmartPointer(NiPortal);

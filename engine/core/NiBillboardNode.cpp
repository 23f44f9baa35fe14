/*
 * Stores the facing mode in the low three bits of a flag word and turns the subtree just before it
 * is culled. Each update pass records its time, and the down pass also records whether controllers
 * ran, because RotateToCamera later updates the children again with those saved values. The passes
 * finish by widening the world bound, so that culling can test the node before its orientation for
 * the camera is known.
 */
#include "engine/core/NiBillboardNode.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiBillboardNode, NiNode);

namespace {
// Indexed by FaceMode, so the order must match the enumerators.
constexpr const char* kModeNames[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                      "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
} // namespace

NiObject* NiBillboardNode::CreateObject() {
    return new NiBillboardNode;
}

void NiBillboardNode::SetMode(FaceMode mode) {
    // Bits outside the mode survive: mode 1 set on 0x0042 gives 0x0041.
    m_usBillboardFlags = static_cast<std::uint16_t>((m_usBillboardFlags & ~FACE_MODE_MASK) |
                                                    (mode & FACE_MODE_MASK));
}

const char* NiBillboardNode::GetModeName(FaceMode mode) {
    // Three bits can hold 5 to 7, which a file may contain and the table does not cover.
    return mode < std::size(kModeNames) ? kModeNames[mode] : "UNKNOWN";
}

// --- update passes --------------------------------------------------------------------

void NiBillboardNode::UpdateDownPass(float time, bool runControllers) {
    m_fSavedTime = time;
    m_ucSavedFlags = runControllers ? 1 : 0;
    NiNode::UpdateDownPass(time, runControllers);
    ComputeWorldBound();
}

void NiBillboardNode::UpdateSelectedPass(float time) {
    // m_ucSavedFlags is left as the last down pass set it; only the time is refreshed here and in
    // the rigid pass.
    m_fSavedTime = time;
    NiNode::UpdateSelectedPass(time);
    ComputeWorldBound();
}

void NiBillboardNode::UpdateRigidPass(float time) {
    m_fSavedTime = time;
    NiNode::UpdateRigidPass(time);
    ComputeWorldBound();
}

void NiBillboardNode::ComputeWorldBound() {
    // With no children the bound is left as it was.
    if (GetChildCount() == 0) {
        return;
    }
    NiNode::ComputeWorldBound();
    // Any turn about the origin keeps the subtree inside this sphere.
    const NiPoint3& origin = m_kWorld.m_kTranslate;
    // A sphere of radius 2 whose centre lies 3 from the origin becomes one of radius 5 about the
    // origin, the farthest any of its points can swing.
    const float reach = (m_kWorldBound.GetCenter() - origin).Length();
    m_kWorldBound.SetCenterAndRadius(origin, m_kWorldBound.GetRadius() + reach);
}

void NiBillboardNode::OnVisible(NiCullingProcess& culler) {
    if (const NiCamera* camera = culler.GetCamera()) {
        // Turning comes before the base call so that the children are culled with the transforms
        // they get for this camera.
        RotateToCamera(*camera);
    }
    NiNode::OnVisible(culler);
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiBillboardNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBillboardNode;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiBillboardNode::CopyFieldsInto(NiBillboardNode* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
    // The saved time and controller flag are not copied; a clone keeps their defaults until its
    // first update.
    clone->m_usBillboardFlags = m_usBillboardFlags;
}

bool NiBillboardNode::LoadBinary(NiStream& stream) {
    if (!NiNode::LoadBinary(stream)) {
        return false;
    }
    const std::uint32_t version = stream.GetFileVersion();
    if (version >= NiStream::GetVersion(10, 0, 1, 2)) {
        return stream.GetInputStream()->ReadUInt16(m_usBillboardFlags);
    }
    // Older files keep the mode in the high byte of the object's flag word, whose top
    // three bits sat one place lower before 4.2.0.3.
    std::uint32_t flags = stream.GetLastObjectFlags();
    if (version < NiStream::GetVersion(4, 2, 0, 3)) {
        // Moves bits 13-15 up one place and leaves bit 13 clear; the bit pushed to position 16 is
        // masked off below. For example 0xA200 becomes 0x14200, then 0x42 after the mask and
        // shift, which is mode 2.
        flags = ((flags & 0xE000u) << 1) | (flags & 0x1FFFu);
    }
    m_usBillboardFlags = static_cast<std::uint16_t>((flags & 0xFFFFu) >> 8);
    return true;
}

bool NiBillboardNode::SaveBinary(NiStream& stream) {
    return NiNode::SaveBinary(stream) && stream.GetOutputStream()->WriteUInt16(m_usBillboardFlags);
}

bool NiBillboardNode::EqualsObject(const NiObject* other) const {
    // Only the mode is compared, so flag words 0x0042 and 0x0002 count as equal.
    return NiNode::EqualsObject(other) &&
           GetMode() == static_cast<const NiBillboardNode*>(other)->GetMode();
}

void NiBillboardNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBillboardNode"));
    strings.push_back(NiMakeDebugString("m_eMode", GetModeName(GetMode())));
}

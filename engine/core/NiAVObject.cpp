/*
 * Keeps an object's world transform in step with its local one and manages its controllers,
 * properties and collision object. An update runs downwards first, with controllers, then the
 * world transform, then the bound, and afterwards asks the parent to refresh its own bounds. The
 * selective pass does the same work in part, guided by flag bits that SetPartialUpdateFlags works
 * out beforehand. Links to the parent and from the collision object back to this object are plain
 * pointers, so attaching, replacing and destroying must keep both ends in agreement.
 */
#include "engine/core/NiAVObject.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"

#include <cstring>

NiImplementRTTI(NiAVObject, NiObjectNET);

NiAVObject::NiAVObject() = default;

NiAVObject::~NiAVObject() {
    m_kPropertyList.RemoveAll();
    // Others may still hold the collision object, and it would be left pointing at a destroyed
    // object. The test spares a link that already leads to another object.
    if (m_spCollisionObject && m_spCollisionObject->GetSceneObject() == this) {
        m_spCollisionObject->SetSceneObject(nullptr);
    }
    m_spCollisionObject = nullptr;
}

// --- update passes --------------------------------------------------------------------

void NiAVObject::RunObjectControllers(float time, bool withProperties) {
    if (withProperties) {
        for (const NiPropertyPtr& property : m_kPropertyList) {
            if (property && property->GetControllers()) {
                property->Update(time);
            }
        }
    }
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        controller->Update(time);
    }
}

void NiAVObject::UpdateAllControllers(float time) { RunObjectControllers(time, true); }

NiAVObject* NiAVObject::GetObjectByName(const char* name) {
    return name && GetName() && std::strcmp(name, GetName()) == 0 ? this : nullptr;
}

// Here transforms comes in true when something above moves this object. With just a property
// controller and transforms false, selective becomes true and the property bit is set, but the
// transform bit stays clear, so UpdateSelectedPass leaves the world data alone. Adding or removing
// properties does not refresh these bits.
void NiAVObject::SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) {
    const bool transformController = HasTransformController();
    rigid = !transformController;
    transforms = transforms || transformController;
    const bool propertyController = HasPropertyController();
    if (propertyController || transforms || GetControllers()) {
        selective = true;
        SetFlagBit(SELECTIVE_UPDATE_MASK, true);
        SetFlagBit(SELECTIVE_XFORMS_MASK, transforms);
    } else {
        selective = false;
        SetFlagBit(SELECTIVE_UPDATE_MASK, false);
        SetFlagBit(SELECTIVE_XFORMS_MASK, false);
    }
    SetFlagBit(SELECTIVE_PROP_CONTROLLER_MASK, propertyController);
    SetFlagBit(SELECTIVE_RIGID_MASK, true);
}

// Controllers run first because they may change the local transform that the next step reads.
void NiAVObject::UpdateDownPass(float time, bool runControllers) {
    if (runControllers) {
        RunObjectControllers(time, true);
    }
    ComputeWorldTransform();
    ComputeWorldBound();
}

void NiAVObject::UpdateSelectedPass(float time) {
    RunObjectControllers(time, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        ComputeWorldTransform();
        ComputeWorldBound();
    }
}

void NiAVObject::ComputeWorldTransform() {
    // Reads the parent's world transform as it stands, so parents must be updated before their
    // children. The collision object follows once m_kWorld holds the new value.
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    if (m_spCollisionObject) {
        m_spCollisionObject->UpdateWorldData();
    }
}

void NiAVObject::ReleaseRendererData(NiRenderer* renderer) {
    auto* material = NiDynamicCast<NiMaterialProperty>(GetProperty(NiProperty::MATERIAL));
    if (renderer && material) {
        renderer->PurgeMaterial(material);
    }
}

bool NiAVObject::LookAt(const NiPoint3& target, const NiPoint3& up) {
    // Points from the target back to the object, using the world position, which must be up to
    // date. With the object at the origin, the target at (0,0,-5) and up (0,1,0), d becomes
    // (0,0,1), side (1,0,0) and upAxis (0,1,0).
    NiPoint3 d = m_kWorld.m_kTranslate - target;
    if (d.SqrLength() < 1e-10f) {
        return false;
    }
    d.Normalize();
    NiPoint3 side = up.Cross(d);
    side.Normalize();
    // A normalized vector has squared length 1, so a value below 0.5 means there was no usable
    // direction, as when up is parallel to d.
    if (side.SqrLength() < 0.5f) {
        return false;
    }
    NiPoint3 upAxis = d.Cross(side);
    upAxis.Normalize();
    if (upAxis.SqrLength() < 0.5f) {
        return false;
    }
    const NiMatrix3 world(-d, upAxis, side);
    // The transpose of a rotation is its inverse, so the parent's rotation times this local one
    // gives world again.
    m_kLocal.m_kRotate = m_pkParent ? m_pkParent->GetWorldRotate().TransposeTimes(world) : world;
    ComputeWorldTransform();
    ComputeWorldBound();
    return true;
}

void NiAVObject::Update(float time, bool runControllers) {
    UpdateDownPass(time, runControllers);
    // Comes after the down pass because the parent's bound depends on the new bound of this
    // object.
    if (m_pkParent) {
        m_pkParent->UpdateUpPass();
    }
}

void NiAVObject::UpdateSelected(float time) {
    UpdateSelectedPass(time);
    if (m_pkParent) {
        m_pkParent->UpdateUpPass();
    }
}

void NiAVObject::Cull(NiCullingProcess& culler) {
    if (!GetAppCulled()) {
        culler.TestObject(this);
    }
}

// --- properties and collision ---------------------------------------------------------

void NiAVObject::AddProperty(NiProperty* property) {
    if (property) {
        // With two properties of one type, GetProperty finds the one added last, and
        // RemoveProperty uncovers the earlier one.
        m_kPropertyList.AddHead(property);
    }
}

NiProperty* NiAVObject::GetProperty(int type) const {
    for (const NiPropertyPtr& property : m_kPropertyList) {
        if (property && property->GetType() == type) {
            return property;
        }
    }
    return nullptr;
}

// Returns a counted pointer, so the property outlives its removal from the list for as long as the
// caller keeps the result.
NiPropertyPtr NiAVObject::RemoveProperty(int type) {
    for (auto pos = m_kPropertyList.GetHeadPos(); pos; pos = m_kPropertyList.GetNextPos(pos)) {
        const NiPropertyPtr& property = m_kPropertyList.GetAt(pos);
        if (property && property->GetType() == type) {
            return m_kPropertyList.RemovePos(pos);
        }
    }
    return nullptr;
}

void NiAVObject::DropProperty(NiProperty* property) {
    if (property) {
        m_kPropertyList.RemoveValue(NiPropertyPtr(property));
    }
}

bool NiAVObject::HasTransformController() const {
    for (NiTimeController* controller = GetControllers(); controller;
         controller = controller->GetNext()) {
        if (controller->IsTransformController()) {
            return true;
        }
    }
    return false;
}

bool NiAVObject::HasPropertyController() const {
    for (const NiPropertyPtr& property : m_kPropertyList) {
        if (property && property->GetControllers()) {
            return true;
        }
    }
    return false;
}

void NiAVObject::SetCollisionObject(NiCollisionObject* collisionObject) {
    if (collisionObject == m_spCollisionObject) {
        return;
    }
    // Keeps the old object alive after the member lets go of it. The member is changed before
    // either SetSceneObject call, so a call back into this method with the same object returns at
    // once.
    NiCollisionObjectPtr old = m_spCollisionObject;
    m_spCollisionObject = collisionObject;
    if (old && old->GetSceneObject() == this) {
        old->SetSceneObject(nullptr);
    }
    if (collisionObject && collisionObject->GetSceneObject() != this) {
        collisionObject->SetSceneObject(this);
    }
}

void NiAVObject::AttachParent(NiNode* parent) {
    // The caller holds a reference: the old parent may have held the only other one.
    if (m_pkParent) {
        m_pkParent->DetachChild(this);
    }
    // Set after the detach, which still needs the old link. The new parent's child list and the
    // world transform are not touched here.
    m_pkParent = parent;
}

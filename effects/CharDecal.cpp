/*
 * Gives a ground decal its size and look from a model and keeps it placed at a character or a
 * fixed point. SetupFromNif moves the look onto the decal's own node, and Update passes the
 * current point to the base class.
 */
#include "effects/CharDecal.h"

#include "actors/CharacterManager.h"
#include "data/DataServices.h"
#include "engine/core/NiGeometry.h"

namespace {

// The first geometry under the object, depth first.
NiGeometry* DecalFirstGeometry(NiAVObject* pkObject) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        return pkGeometry;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (!pkNode) {
        return nullptr;
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (NiGeometry* pkFound = DecalFirstGeometry(pkNode->GetAt(i))) {
            return pkFound;
        }
    }
    return nullptr;
}

} // namespace

bool CharDecal::SetupFromNif(NiAVObject* pkModel) {
    NiAVObject* pkDecal = pkModel ? pkModel->GetObjectByName(kDecalNodeName) : nullptr;
    if (!pkDecal) {
        return false;
    }
    // The world bound must be current before it is measured: a radius of 1.5 gives a side of 3.
    pkDecal->Update(0.0f, true);
    const float fSize = 2.0f * pkDecal->GetWorldBound().GetRadius();
    GetBuilder().SetSize(fSize, fSize);
    if (!m_spDecalNode) {
        m_spDecalNode = new NiNode();
    }
    // Clears the look of an earlier setup, so properties do not pile up.
    m_spDecalNode->RemoveAllProperties();
    NiNode* pkDecalNode = NiDynamicCast<NiNode>(pkDecal);
    if (!pkDecalNode) {
        return false;
    }
    if (NiGeometry* pkGeometry = DecalFirstGeometry(pkDecalNode)) {
        // Shared with the model: controllers on them animate the decal.
        const NiPropertyList& kProperties = pkGeometry->GetPropertyList();
        for (auto pos = kProperties.GetHeadPos(); pos;) {
            m_spDecalNode->AddProperty(kProperties.GetNext(pos));
        }
    }
    m_kElements.Attach(m_spDecalNode);
    if (NiNode* pkParent = pkDecal->GetParent()) {
        // Detached last, because this may release the final reference to the node.
        pkParent->DetachChild(pkDecal);
    }
    return true;
}

void CharDecal::SetSize(float fSize) {
    GetBuilder().SetSize(fSize, fSize);
}

void CharDecal::SetLife(float fSeconds) {
    // At time 100, a life of 5 gives 105; the decal expires only after that.
    m_fEndTime = GetApplicationTime() + fSeconds;
}

void CharDecal::SetCharFrom(const Char* pkChar) {
    if (pkChar) {
        m_usCharHandle = pkChar->GetHandle();
    }
}

void CharDecal::Update(float fTime) {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    // Looked up by handle on each update, so no pointer to a removed character is kept; without
    // one, the fixed point applies.
    const Char* pkChar = pkChars ? pkChars->FindByHandle(m_usCharHandle) : nullptr;
    PlaceAt(fTime, pkChar ? pkChar->GetNameBoardPosition() : m_kPosition);
}

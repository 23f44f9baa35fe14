// The points effects and name boards are placed at on a char.

#include "actors/Char.h"
#include "actors/CharShape.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kAnchorModeBoardHeight = 56.0f;

// The world position of the named object under the root; false without it.
bool AnchorObjectPoint(NiAVObject* root, const char* name, NiPoint3& out) {
    NiAVObject* object = root ? root->GetObjectByName(name) : nullptr;
    if (!object) {
        return false;
    }
    out = object->GetWorldTranslate();
    return true;
}

NiAVObject* AnchorModelRoot(const NiActorManager* actor) {
    return actor ? actor->GetNIFRoot() : nullptr;
}

// The object is the root or lies below it.
bool IsUnder(const NiAVObject* object, const NiAVObject* root) {
    for (; object; object = object->GetParent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

} // namespace

NiAVObject* Char::FindNameAnchor(NiAVObject* model, const char* name, std::uint32_t uiTreeChanges) const {
    NameAnchorCache& cache = m_kNameAnchor;
    const bool bSameLookup = cache.m_bValid && cache.m_spModel == model && cache.m_uiTreeChanges == uiTreeChanges &&
                             std::strncmp(cache.m_acName, name, sizeof(cache.m_acName)) == 0;
    // A found object taken out of the model (a part or a mode model exchanged) is looked
    // up again.
    if (bSameLookup && (!cache.m_spFound || IsUnder(cache.m_spFound, model))) {
        return cache.m_spFound;
    }
    // The model is held while it is the key, so that no other model can take its address.
    cache.m_spModel = model;
    std::snprintf(cache.m_acName, sizeof(cache.m_acName), "%s", name);
    cache.m_spFound = model ? model->GetObjectByName(name) : nullptr;
    cache.m_uiTreeChanges = uiTreeChanges;
    cache.m_bValid = true;
    return cache.m_spFound;
}

void Char::ForgetNameAnchor() {
    m_kNameAnchor = NameAnchorCache();
}

NiPoint3 Char::GetNameBoardPosition() const {
    const NiPoint3 position = *GetNodePosition();
    const float height = m_kShape.GetHeadHeight();
    NiPoint3 out = position;
    if (IsInMode45()) {
        const NiAVObject* name = FindNameAnchor(GetNodeC(), "Name", 0);
        out.z = name ? name->GetWorldTranslate().z : position.z + kAnchorModeBoardHeight;
        return out;
    }
    if (NiActorManager* ride = GetRideModel()) {
        const NiAVObject* name = FindNameAnchor(AnchorModelRoot(ride), "#Name", 0);
        out.z = name ? name->GetWorldTranslate().z : position.z + height * 0.5f + m_fNameBoardOffset;
        return out;
    }
    NiAVObject* model = AnchorModelRoot(GetActorManager());
    // Parts the shape puts into the model may bring the object or take it away.
    std::uint32_t uiTreeChanges = m_kShape.GetTreeChanges();
    char objectName[24] = "#Name";
    if (const Char* vehicle = GetVehicle()) {
        model = AnchorModelRoot(vehicle->GetActorManager());
        uiTreeChanges = vehicle->GetShape().GetTreeChanges();
        if (GetSeat() != 0) {
            std::snprintf(objectName, sizeof(objectName), "#Name%02d", GetSeat() + 1);
        }
    }
    if (const NiAVObject* name = FindNameAnchor(model, objectName, uiTreeChanges)) {
        out = name->GetWorldTranslate();
    } else {
        out = position;
        out.z += height + m_fNameBoardOffset;
    }
    return out;
}

namespace {

// The anchor of a link: the shape's cached link when it has one of that name, else the
// named node of the char's tree.
NiPoint3& AnchorLinkPoint(const Char& character, int shapeLink, const char* name, float fallback,
                          NiPoint3& out) {
    const NiNode* link = shapeLink >= 0 ? character.GetShape().GetLink(shapeLink) : nullptr;
    if (!link && character.GetRootNode()) {
        NiPoint3 found;
        if (AnchorObjectPoint(character.GetRootNode(), name, found)) {
            out = found;
            return out;
        }
    }
    if (link) {
        out = link->GetWorldTranslate();
        return out;
    }
    out = *character.GetNodePosition();
    out.z += fallback;
    return out;
}

} // namespace

NiPoint3& Char::GetHairLinkPoint(NiPoint3& out) const {
    return AnchorLinkPoint(*this, CharShape::LINK_HAIR, "HairLink", 53.0f, out);
}

NiPoint3& Char::GetLeftHandPoint(NiPoint3& out) const {
    return AnchorLinkPoint(*this, -1, "LeftHand", 25.0f, out);
}

NiPoint3& Char::GetLeftShoesAccPoint(NiPoint3& out) const {
    return AnchorLinkPoint(*this, CharShape::LINK_LEFT_SHOES, "LeftShoesAcc", 10.0f, out);
}

NiPoint3& Char::GetRightShoesAccPoint(NiPoint3& out) const {
    return AnchorLinkPoint(*this, CharShape::LINK_RIGHT_SHOES, "RightShoesAcc", 10.0f, out);
}

NiPoint3& Char::GetTopLinkPoint(NiPoint3& out) const {
    return AnchorLinkPoint(*this, CharShape::LINK_TOP, "TopLink", 53.0f, out);
}

// The points effects and name boards are placed at on a char.

#include "actors/Char.h"
#include "actors/CharShape.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"

#include <cstdio>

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

} // namespace

NiPoint3 Char::GetNameBoardPosition() const {
    const NiPoint3 position = *GetNodePosition();
    const float height = m_kShape.GetHeadHeight();
    NiPoint3 out = position;
    if (IsInMode45()) {
        NiPoint3 name;
        out.z = AnchorObjectPoint(GetNodeC(), "Name", name) ? name.z
                                                            : position.z + kAnchorModeBoardHeight;
        return out;
    }
    if (NiActorManager* ride = GetRideModel()) {
        NiPoint3 name;
        out.z = AnchorObjectPoint(AnchorModelRoot(ride), "#Name", name)
                    ? name.z
                    : position.z + height * 0.5f + m_fNameBoardOffset;
        return out;
    }
    NiAVObject* model = AnchorModelRoot(GetActorManager());
    char objectName[24] = "#Name";
    if (const Char* vehicle = GetVehicle()) {
        model = AnchorModelRoot(vehicle->GetActorManager());
        if (GetSeat() != 0) {
            std::snprintf(objectName, sizeof(objectName), "#Name%02d", GetSeat() + 1);
        }
    }
    if (!AnchorObjectPoint(model, objectName, out)) {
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

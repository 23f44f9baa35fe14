/*
 * Resolves a link kind to a point, an anchor character and a node to follow. A constant table says
 * what each kind needs and where its node is searched; the resolver checks the request against
 * that row, fills anchor and node from it, then computes the point in a switch. The switch relies
 * on the table: the kinds that read the target there are marked as needing one, so both must
 * change together.
 */
#include "effects/EffectLinkKinds.h"

#include "actors/Char.h"
#include "engine/animation/NiActorManager.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

namespace {

struct LinkKindRow {
    const char* m_pcNode;     // the followed node (null: none; "" the model root)
    bool m_bNeedsTarget;
    bool m_bTargetAnchor;     // anchored on T (else C)
};

// Kinds 0-16, in order.
constexpr LinkKindRow kLinkKindRows[17] = {
    {"HairLink", false, false},     {"Chest", false, false},
    {"LeftHand", false, false},     {"RightHand", false, false},
    {"LeftShoesAcc", false, false}, {"RightShoesAcc", false, false},
    {nullptr, true, false},         {nullptr, true, false},
    {"", false, false},             {"", true, true},
    {nullptr, true, true},          {"World", false, false},
    {"World", true, true},          {nullptr, false, false},
    {"HairLink", true, true},       {"TopLink", false, false},
    {"TopLink", true, true},
};

NiPoint3 LinkPosition(const Char& kChar) {
    NiPoint3 kOut;
    kChar.GetPosition(kOut);
    return kOut;
}

// The world position of the named node, else the char's position raised by `height`.
NiPoint3 LinkPointOr(const Char& kChar, const char* pcName, float fHeight) {
    if (NiAVObject* pkNode = FindCharLinkNode(&kChar, pcName)) {
        return pkNode->GetWorldTranslate();
    }
    NiPoint3 kOut = *kChar.GetNodePosition();
    kOut.z += fHeight;
    return kOut;
}

} // namespace

NiAVObject* FindCharLinkNode(const Char* pkChar, const char* pcName) {
    NiAVObject* pkRoot = pkChar ? pkChar->GetRootNode() : nullptr;
    return pkRoot && pcName ? pkRoot->GetObjectByName(pcName) : nullptr;
}

NiAVObject* GetCharModelRoot(const Char* pkChar) {
    const NiActorManager* pkActor = pkChar ? pkChar->GetActorManager() : nullptr;
    return pkActor ? pkActor->GetNIFRoot() : nullptr;
}

bool EffectLinkNeedsTarget(std::int32_t iKind) {
    // The range test comes first, so a kind such as -1 or 17 answers false without reading outside
    // the table.
    return iKind >= 0 && iKind < 17 && kLinkKindRows[iKind].m_bNeedsTarget;
}

bool ResolveEffectLinkPlace(std::int32_t iKind, Char* pkCaster, Char* pkTarget, bool bClearSpot,
                            EffectLinkPlace& kOut) {
    // Reset before any check, so a refused call leaves nothing of an earlier use in the result.
    kOut = EffectLinkPlace();
    if (!pkCaster) {
        return false;
    }
    if (iKind < 0 || iKind >= 17) {
        // Success does not promise an anchor: the caller gets true with the default place here.
        return true;
    }
    const LinkKindRow& row = kLinkKindRows[iKind];
    if (row.m_bNeedsTarget && !pkTarget) {
        return false;
    }
    Char& C = *pkCaster;
    kOut.m_pkAnchor = row.m_bTargetAnchor ? pkTarget : pkCaster;
    if (row.m_pcNode) {
        // The search runs on the anchor chosen just above, so kind 12 looks on the target and kind
        // 11 on the caster. A node that is not found stays null and does not fail the call.
        kOut.m_pkAttachNode = *row.m_pcNode ? FindCharLinkNode(kOut.m_pkAnchor, row.m_pcNode)
                                            : GetCharModelRoot(kOut.m_pkAnchor);
    }
    switch (iKind) {
    case 0:
        C.GetHairLinkPoint(kOut.m_kPoint);
        break;
    case 1:
        kOut.m_kPoint = C.GetHitPoint();
        break;
    case 2:
        C.GetLeftHandPoint(kOut.m_kPoint);
        break;
    case 3:
        kOut.m_kPoint = C.GetShotPoint();
        break;
    case 4:
        C.GetLeftShoesAccPoint(kOut.m_kPoint);
        break;
    case 5:
        C.GetRightShoesAccPoint(kOut.m_kPoint);
        break;
    case 6:
    case 7: {
        // Height comes from the caster, the rest from the target: a target hit point of (10, 20,
        // 5) and a caster one at height 8 give (10, 20, 8).
        const NiPoint3 kTargetChest = pkTarget->GetHitPoint();
        kOut.m_kPoint = NiPoint3(kTargetChest.x, kTargetChest.y, C.GetHitPoint().z);
        break;
    }
    case 8:
        kOut.m_kPoint = LinkPosition(C);
        break;
    case 9:
        kOut.m_kPoint = LinkPosition(*pkTarget);
        break;
    case 10:
        kOut.m_kPoint = pkTarget->GetHitPoint();
        break;
    case 11:
        kOut.m_kPoint = LinkPointOr(C, "World", 10.0f);
        break;
    case 12:
    case 14: {
        // Reuses the node found above; without it the point is the target's plain position, with
        // no height added as kind 11 does.
        NiAVObject* pkNode = kOut.m_pkAttachNode;
        kOut.m_kPoint = pkNode ? pkNode->GetWorldTranslate() : LinkPosition(*pkTarget);
        break;
    }
    case 13:
        kOut.m_pkAnchor = nullptr;
        // Without a stored spot the call still succeeds and the point stays at zero.
        if (C.HasGroundSpot()) {
            NiPoint3 kGround(static_cast<float>(C.GetGroundSpotX()),
                             static_cast<float>(C.GetGroundSpotY()), 0.0f);
            FieldScene::Instance().PickGroundBelow(kGround.x, kGround.y, kGround);
            kOut.m_kPoint = kGround;
            if (bClearSpot) {
                C.ClearGroundSpot();
            }
        }
        break;
    case 15:
        C.GetTopLinkPoint(kOut.m_kPoint);
        break;
    case 16:
        pkTarget->GetTopLinkPoint(kOut.m_kPoint);
        break;
    default:
        break;
    }
    return true;
}

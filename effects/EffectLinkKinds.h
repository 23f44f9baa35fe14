#pragma once
// Where an effect of a skill or an action is shown: the 17 link-point kinds ("HairLink" 0
// to "OP_TopLink" 16) give the point, the character the effect belongs to (its anchor)
// and, for attached effects, the character node it follows. C is the caster, T the
// target; kinds whose name starts with "Op"/"OP" or "BC" need T.

#include "engine/core/NiPoint3.h"

#include <cstdint>

class Char;
class NiAVObject;

struct EffectLinkPlace {
    NiPoint3 m_kPoint{0.0f, 0.0f, 0.0f};
    Char* m_pkAnchor = nullptr;
    NiAVObject* m_pkAttachNode = nullptr;
};

// The place of the kind for the caster and target; false when the kind needs a target and
// there is none (or there is no caster). Kind 13 takes the caster's stored ground spot
// and clears it when `clearSpot` is set; a kind outside 0 to 16 gives the zero point and
// no anchor.
bool ResolveEffectLinkPlace(std::int32_t iKind, Char* pkCaster, Char* pkTarget, bool bClearSpot,
                            EffectLinkPlace& kOut);
// Whether the kind needs a target.
bool EffectLinkNeedsTarget(std::int32_t iKind);
// The character's node of that name under its root (a link node), or null.
NiAVObject* FindCharLinkNode(const Char* pkChar, const char* pcName);
// The root of the character's model (its actor manager's scene), or null.
NiAVObject* GetCharModelRoot(const Char* pkChar);

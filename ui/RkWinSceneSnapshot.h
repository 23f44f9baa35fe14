#pragma once
// What a window's scene update read and wrote the last time it ran: for every object of
// the window's tree its kind, flags, local transform, children in order and, for a shape,
// its model bound (what the update reads), and its world transform and bound (what the
// update wrote); and the world transform of the window's parent. The update of a tree is
// a function of what it reads as long as the tree runs no controller and holds only
// objects whose update is the plain one (nodes, shapes, windows). When everything it
// reads is as captured and every object still holds the world data it wrote, the update
// would change nothing, so the window manager skips it. The check holds whatever object
// stands at an address now: the same kind with the same inputs and the same world data is
// exactly what the update would leave there.
//
// Trees that do run something at update time (controllers, a collision object, a
// skinned shape, a fading text while its life or fade runs, particles, any kind not known
// to be plain) take no snapshot: they are updated every frame.

#include "engine/core/NiBound.h"
#include "engine/core/NiTransform.h"

#include <cstdint>
#include <vector>

class NiAVObject;
class NiGeometryData;
class NiProperty;
class NiRTTI;

class RkWinSceneSnapshot {
public:
    // Takes the tree's state after its update; false (and no snapshot kept) when the
    // tree must be updated every frame.
    bool Capture(const NiAVObject& kRoot);
    // True when the tree is as captured, so its update would change nothing.
    bool Matches(const NiAVObject& kRoot) const;
    // Forgets the snapshot: the next Matches is false.
    void Clear();
    bool IsEmpty() const { return m_kEntries.empty(); }

private:
    enum Kind : std::uint8_t { kShape, kNode, kText, kWindow };

    struct Entry {
        const NiAVObject* m_pkObject = nullptr;
        const NiRTTI* m_pkType = nullptr;
        std::uint16_t m_usFlags = 0;
        Kind m_eKind = kShape;
        // Nodes: the children the update visits.
        std::uint32_t m_uiChildren = 0;
        NiTransform m_kLocal;
        NiTransform m_kWorld;
        NiBound m_kWorldBound;
        const NiGeometryData* m_pkModelData = nullptr;
        NiBound m_kModelBound;
        std::uint32_t m_uiFirstProperty = 0;
        std::uint32_t m_uiProperties = 0;
    };

    // False when the object's update is not known to be plain.
    bool CaptureObject(const NiAVObject& kObject);
    // With bControllers the controllers are looked for again (some were attached
    // somewhere since the last look).
    bool MatchObject(const NiAVObject& kObject, std::size_t& uiIndex, bool bControllers) const;

    std::vector<Entry> m_kEntries;
    // Each object's properties in list order (a property added later may bring a
    // controller along); the entries index into it.
    std::vector<const NiProperty*> m_kProperties;
    const NiAVObject* m_pkParent = nullptr;
    NiTransform m_kParentWorld;
    // The controller attach count when the tree was last known to run none.
    mutable std::uint32_t m_uiControllerCount = 0;
};

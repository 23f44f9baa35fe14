#pragma once
// The shell of a mini-house room map: of each of its floor, wall and roof the map object
// holds two variants ("T" and "R" groups of numbered nodes, "RootFloorT000", ...). The
// shell keeps one variant of each part, hides the other, and hands the collision volumes
// of the kept groups ("CollNode" + three digits) and of the block nodes ("RootBlock" +
// three digits) to the field scene's collision root, placed where they stood.

#include "engine/core/NiNode.h"

#include <string_view>

class MiniHouseRoomShell {
public:
    // Style 0 keeps the "T" variant of a part, 1 the "R" variant.
    void Apply(NiNode* pkMapObject, NiNode* pkCollisionRoot, int iFloor, int iWall, int iRoof);

    // How many numbered nodes "<prefix>000", "<prefix>001", ... the node holds, counted
    // up to the first missing number (at most 100).
    static int CountNumbered(NiAVObject* pkRoot, std::string_view prefix);

    int GetFloorStyle() const { return m_iFloor; }
    int GetWallStyle() const { return m_iWall; }
    int GetRoofStyle() const { return m_iRoof; }

private:
    int m_iFloor = 0;
    int m_iWall = 0;
    int m_iRoof = 0;
};

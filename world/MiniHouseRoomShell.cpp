/*
 * Fits a mini-house map object to a chosen floor, wall and roof style. For each part it culls
 * groups of the other style and moves the kept groups' collision volumes below a separate
 * collision root. Everything is found by name with three-digit numbers, so the numbering of the
 * model's nodes decides what is handled.
 */
#include "world/MiniHouseRoomShell.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kMostNumbered = 100;

// Pads to three digits: "CollNode" and 7 give "CollNode007".
std::string Numbered(std::string_view prefix, int iIndex) {
    char acNumber[16];
    std::snprintf(acNumber, sizeof(acNumber), "%03d", iIndex);
    return std::string(prefix) + acNumber;
}

NiAVObject* FindNamed(NiAVObject* pkRoot, const std::string& name) {
    return pkRoot ? pkRoot->GetObjectByName(name.c_str()) : nullptr;
}

// The volume keeps its place in the world once it hangs below the collision root.
void MoveToCollisionRoot(NiAVObject* pkVolume, NiNode* pkCollisionRoot) {
    // Held while it changes parents: its group may hold the only other reference.
    const NiAVObjectPtr keep = pkVolume;
    // The world transform becomes the local one, so it must be current before this call.
    pkVolume->SetTranslate(pkVolume->GetWorldTranslate());
    pkVolume->SetRotate(pkVolume->GetWorldRotate());
    pkVolume->SetScale(std::fabs(pkVolume->GetWorldScale()));
    pkVolume->SetAppCulled(false);
    if (NiNode* parent = pkVolume->GetParent()) {
        parent->DetachChild(pkVolume);
    }
    pkCollisionRoot->AttachChild(pkVolume);
}

} // namespace

// Numbers must run from 000 without a gap: 000, 001 and 003 count as 2. A null root gives 0, and
// the count stops at 100.
int MiniHouseRoomShell::CountNumbered(NiAVObject* pkRoot, std::string_view prefix) {
    int count = 0;
    while (count < kMostNumbered && FindNamed(pkRoot, Numbered(prefix, count))) {
        ++count;
    }
    return count;
}

// The styles are stored even when a node is null; only the scene work is skipped then.
void MiniHouseRoomShell::Apply(NiNode* pkMapObject, NiNode* pkCollisionRoot, int iFloor, int iWall, int iRoof) {
    m_iFloor = iFloor;
    m_iWall = iWall;
    m_iRoof = iRoof;
    if (!pkMapObject || !pkCollisionRoot) {
        return;
    }
    // Refreshes the world transforms that MoveToCollisionRoot copies.
    pkMapObject->Update(0.0f);
    const struct {
        const char* m_pcPart;
        int m_iStyle;
    } parts[] = {{"Floor", iFloor}, {"Wall", iWall}, {"Roof", iRoof}};
    for (const auto& part : parts) {
        // Only style 1 keeps "R"; any other value keeps "T". With wall style 1, "RootWallR000" is
        // kept and "RootWallT000" culled.
        const std::string kept = part.m_iStyle == 1 ? "R" : "T";
        const std::string hidden = part.m_iStyle == 1 ? "T" : "R";
        const std::string keptGroup = std::string("Root") + part.m_pcPart + kept;
        const std::string hiddenGroup = std::string("Root") + part.m_pcPart + hidden;
        const int groups = CountNumbered(pkMapObject, keptGroup);
        for (int i = 0; i < groups; ++i) {
            if (NiAVObject* other = FindNamed(pkMapObject, Numbered(hiddenGroup, i))) {
                other->SetAppCulled(true);
            }
            NiAVObject* group = FindNamed(pkMapObject, Numbered(keptGroup, i));
            if (!group) {
                continue;
            }
            const int volumes = CountNumbered(pkMapObject, "CollNode");
            for (int j = 0; j < volumes; ++j) {
                NiAVObject* volume = FindNamed(group, Numbered("CollNode", j));
                if (!volume) {
                    continue;
                }
                // The new name tells part and style, such as "WallRCollNode002", and no longer
                // matches a search for plain "CollNode" names.
                volume->SetName((part.m_pcPart + kept + Numbered("CollNode", j)).c_str());
                MoveToCollisionRoot(volume, pkCollisionRoot);
            }
        }
    }
    // The number of "RootBlock" nodes bounds this pass, whose volumes keep their names.
    const int blocks = CountNumbered(pkMapObject, "RootBlock");
    for (int j = 0; j < blocks; ++j) {
        if (NiAVObject* volume = FindNamed(pkMapObject, Numbered("CollNode", j))) {
            MoveToCollisionRoot(volume, pkCollisionRoot);
        }
    }
    // The volumes have a new parent, so inherited properties, effects and world transforms are
    // brought up to date.
    pkCollisionRoot->UpdateProperties();
    pkCollisionRoot->UpdateEffects();
    pkCollisionRoot->Update(0.0f);
}

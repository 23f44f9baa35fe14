// The field scene's ground height and picks: the ground under a point (terrain and the
// "#CD" collision parts), rays into the world, the camera's obstacle ray and the
// classification of a mouse click (character, dropped item, house object, ground).

#include "world/FieldScene.h"

#include "world/CRkTerrain.h"
#include "world/WdABVPicking.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// How far behind the nearest hit a target may lie and still be chosen by ChooseTarget.
constexpr float kFieldPickSlack = 40.0f;
constexpr int kFieldGridHitLimit = 10;

// Result of one pick. The distance starts at the miss value, so that a miss compares as farther
// than a hit in the code that only looks at distances.
struct FieldHit {
    bool m_bHit = false;
    NiPoint3 m_kPoint{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kNormal{0.0f, 0.0f, 0.0f};
    float m_fDistance = FieldScene::kMissDistance;
};

// The nearest result of a pick by bound (triangles) or by collision data.
FieldHit FieldPick(WdABVPicking& kPicker, NiAVObject* pkRoot, const NiPoint3& kOrigin,
                   const NiPoint3& kDirection, bool bCollisionData, bool bNormals = false) {
    FieldHit hit;
    if (!pkRoot) {
        return hit;
    }
    // The picker is shared, and each pick replaces its results. Callers that need the hit object,
    // such as PickTargets, must read it right after this call.
    kPicker.SetTarget(pkRoot);
    kPicker.m_bWantNormal = bNormals;
    const bool any = bCollisionData ? kPicker.PickByCollisionData(kOrigin, kDirection)
                                    : kPicker.PickByBound(kOrigin, kDirection);
    // Reset at once, so that direct users of the picker don't get normals they never asked for.
    kPicker.m_bWantNormal = false;
    if (any && kPicker.GetResultPoint(hit.m_kPoint, 0)) {
        hit.m_bHit = true;
        hit.m_fDistance = kPicker.GetResultDistance(0);
        kPicker.GetResultNormal(hit.m_kNormal, 0);
    }
    return hit;
}

// The terrain's height grid against the ray from `from` to `to`, in the cells around
// `from` (radius in cells): one-sided triangle tests, the nearest of at most ten hits.
FieldHit FieldGridRay(const RkWdTerrain::CRkTerrain& kTerrain, const NiPoint3& kFrom,
                      const NiPoint3& kTo, int iRadius) {
    FieldHit best;
    const std::int32_t w = kTerrain.GetWidth();
    const std::int32_t h = kTerrain.GetHeight();
    const float sx = kTerrain.GetCellWidth();
    const float sy = kTerrain.GetCellHeight();
    const std::vector<float>& heights = kTerrain.GetHeights();
    // The corner lambda indexes the heights unchecked, so the grid must really hold w * h values.
    // The negated comparisons also reject a cell size that is NaN.
    if (w < 2 || h < 2 || !(sx > 0.0f) || !(sy > 0.0f) ||
        heights.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        return best;
    }
    NiPoint3 dir = kTo - kFrom;
    const float length = dir.Length();
    if (!(length > 0.0f)) {
        return best;
    }
    // With a unit direction, hitT below is a distance in world units and can be compared with the
    // picker's distances. kTo gives only the direction; the ray is not cut off there.
    dir = dir / length;
    // Clamped before the conversion because turning a float outside the int range into an int is
    // undefined.
    const float fcx = std::clamp(kFrom.x / sx, -1.0e6f, 1.0e6f);
    const float fcy = std::clamp(kFrom.y / sy, -1.0e6f, 1.0e6f);
    const int c0x = static_cast<int>(fcx);
    const int c0y = static_cast<int>(fcy);
    // The upper ends are exclusive. With the centre cell at 10 and radius 3, x0 = 7 and x1 = 13,
    // so cells 7 to 12 are tested. A radius of 0 tests none.
    const int x0 = std::max(c0x - iRadius, 0);
    const int x1 = std::min(c0x + iRadius, w - 1);
    const int y0 = std::max(c0y - iRadius, 0);
    const int y1 = std::min(c0y + iRadius, h - 1);
    // Bit 0 of k steps one column and bit 1 one row, so corner 3 is diagonally opposite corner 0.
    // With w = 5, cell (2, 1) and k = 3 give column 3, row 2 and index 2 * 5 + 3 = 13.
    auto corner = [&](int cx, int cy, int k) {
        const int c = cx + (k & 1);
        const int r = cy + (k >> 1);
        return NiPoint3(static_cast<float>(c) * sx, static_cast<float>(r) * sy,
                        heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                                static_cast<std::size_t>(c)]);
    };
    // Rows 0 and 1 split the cell along the diagonal 0-3, rows 2 and 3 along 1-2. The corner order
    // gives every triangle an upward normal; changing it would flip the side on which it can be
    // hit.
    static constexpr int kTriangles[4][3] = {{2, 0, 3}, {1, 3, 0}, {0, 1, 2}, {3, 2, 1}};
    int hits = 0;
    float bestT = 100000000.0f;
    for (int cy = y0; cy < y1 && cy < h - 1; ++cy) {
        for (int cx = x0; cx < x1 && cx < w - 1; ++cx) {
            // The diagonal alternates like a chessboard: cell (2, 4) has an even sum and uses rows
            // 2 and 3, cell (2, 5) uses rows 0 and 1.
            const int first = (cx + cy) % 2 == 0 ? 2 : 0;
            for (int t = first; t < first + 2; ++t) {
                const NiPoint3 a = corner(cx, cy, kTriangles[t][0]);
                const NiPoint3 e1 = corner(cx, cy, kTriangles[t][1]) - a;
                const NiPoint3 e2 = corner(cx, cy, kTriangles[t][2]) - a;
                const NiPoint3 p = dir.Cross(e2);
                const float det = e1.Dot(p);
                // det is positive only when the ray runs against the triangle's normal, so the
                // ground is hit from above and not from below. Rays almost parallel to the
                // triangle are dropped here too, which keeps the division by det sound.
                if (det < 0.0000001f) {
                    continue;
                }
                const NiPoint3 s = kFrom - a;
                // u and v are left multiplied by det and compared with det, so the division
                // happens only for real hits. With det = 2, u = 1.5 and v = 0.6 the sum 2.1
                // exceeds 2 and the point lies outside.
                const float u = s.Dot(p);
                if (u < 0.0f || u > det) {
                    continue;
                }
                const NiPoint3 q = s.Cross(e1);
                const float v = dir.Dot(q);
                if (v < 0.0f || u + v > det) {
                    continue;
                }
                const float hitT = e2.Dot(q) / det;
                // Once ten hits are counted, later ones are ignored even if nearer; the result is
                // the nearest of the first ten in scan order.
                if (hitT < 0.0f || hits >= kFieldGridHitLimit) {
                    continue;
                }
                ++hits;
                if (hitT < bestT) {
                    bestT = hitT;
                    best.m_bHit = true;
                    best.m_kPoint = kFrom + dir * hitT;
                    // Not normalised: its length is twice the triangle's area.
                    best.m_kNormal = e1.Cross(e2);
                    best.m_fDistance = hitT;
                }
            }
        }
    }
    return best;
}

// The first node named so at or above the object.
NiAVObject* FieldAnchor(NiAVObject* pkObject, const char* pcName) {
    // The walk starts with the object itself. A pick returns some part deep inside a model, while
    // the services know only the named node above it. A null object gives null.
    for (NiAVObject* object = pkObject; object; object = object->GetParent()) {
        const char* name = object->GetName();
        if (name && std::strcmp(name, pcName) == 0) {
            return object;
        }
    }
    return nullptr;
}

} // namespace

// Gives the higher of the terrain and the collision parts at a point: terrain at 12 and a bridge
// at 15 give 15. z is written only on success. Without a loaded terrain the answer is false, even
// if there are collision parts.
bool FieldScene::GetGroundHeight(float x, float y, float& z) const {
    const RkWdTerrain::CRkTerrain* terrain = GetTerrain();
    if (!terrain || !terrain->IsLoaded()) {
        return false;
    }
    NiPoint3 ground(x, y, z);
    const bool onTerrain = terrain->GetGroundPoint(x, y, ground, nullptr);
    FieldHit roof;
    if (m_pkPicker && m_spCollisionRoot && m_spCollisionRoot->GetArrayCount() > 0) {
        // The ray starts at the ceiling height and runs straight down, so parts above that height
        // are not seen.
        roof = FieldPick(*m_pkPicker, m_spCollisionRoot, NiPoint3(x, y, m_fCeilingHeight),
                         NiPoint3(0.0f, 0.0f, -1.0f), false);
    }
    if (onTerrain && roof.m_bHit) {
        z = roof.m_kPoint.z < ground.z ? ground.z : roof.m_kPoint.z;
    } else if (onTerrain) {
        z = ground.z;
    } else if (roof.m_bHit) {
        z = roof.m_kPoint.z;
    } else {
        return false;
    }
    return true;
}

// Like GetGroundHeight, but both surfaces are found by picking triangles, and either may be absent
// because FieldPick treats a null root as a miss. The distance is measured down from the ceiling
// height.
bool FieldScene::PickGroundBelow(float x, float y, NiPoint3& kPoint, float* pfDistance) const {
    if (!m_pkPicker) {
        return false;
    }
    const NiPoint3 from(x, y, m_fCeilingHeight);
    const NiPoint3 down(0.0f, 0.0f, -1.0f);
    const FieldHit ground = FieldPick(*m_pkPicker, m_spTerrainRoot, from, down, false);
    const FieldHit roof = FieldPick(*m_pkPicker, m_spCollisionRoot, from, down, false);
    const FieldHit* best = nullptr;
    if (ground.m_bHit && roof.m_bHit) {
        // The higher surface wins; at equal height it is the collision part.
        best = roof.m_kPoint.z < ground.m_kPoint.z ? &ground : &roof;
    } else if (ground.m_bHit || roof.m_bHit) {
        best = ground.m_bHit ? &ground : &roof;
    }
    if (!best) {
        return false;
    }
    kPoint = best->m_kPoint;
    if (pfDistance) {
        *pfDistance = best->m_fDistance;
    }
    return true;
}

// Finds the point a ray meets in the world. In the mini house the named parts of the room are
// asked first, and the general choice between collision parts and terrain is used only when they
// give no answer. The outputs hold a valid result only when this returns true.
bool FieldScene::PickRay(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                         float* pfDistance) {
    if (!m_pkPicker) {
        return false;
    }
    FieldHit ground;
    const RkWdTerrain::CRkTerrain* terrain = GetTerrain();
    if (terrain && terrain->GetRoot()) {
        ground = FieldPick(*m_pkPicker, terrain->GetRoot(), kOrigin, kDirection, false);
    }
    const FieldHit roof = FieldPick(*m_pkPicker, m_spCollisionRoot, kOrigin, kDirection, false);
    if (m_kMiniHouse.GetMode() > 0 && m_spCollisionRoot) {
        m_kMiniHouse.LastPickName().clear();
        m_pkPicker->SetTarget(m_spCollisionRoot);
        if (m_pkPicker->PickByCollisionData(kOrigin, kDirection)) {
            // Result 0 is the default. Every "Wall" hit replaces the choice, and the first "Floo"
            // hit does so too while a piece of a kind other than 1 is in hand. The later of them
            // in the list wins: for Floor, Wall it is the wall, for Wall, Floor the floor, and for
            // a kind 1 piece the wall in both cases.
            unsigned int index = 0;
            bool floorTaken = false;
            for (unsigned int i = 0; i < m_pkPicker->GetResultCount(); ++i) {
                const NiAVObject* object = m_pkPicker->GetResultObject(i);
                const char* name = object ? object->GetName() : nullptr;
                if (!name) {
                    continue;
                }
                if (std::strncmp(name, "Wall", 4) == 0) {
                    index = i;
                } else if (!floorTaken && std::strncmp(name, "Floo", 4) == 0 &&
                           m_kMiniHouse.GetPlacing() && m_kMiniHouse.GetPlacingKind() != 1) {
                    index = i;
                    floorTaken = true;
                }
            }
            const NiAVObject* object = m_pkPicker->GetResultObject(index);
            if (!object) {
                return false;
            }
            const std::string name = object->GetName() ? object->GetName() : "";
            // The name is kept even when it is excluded below, so LastPickName tells what the ray
            // met and not what was accepted.
            m_kMiniHouse.LastPickName() = name;
            const auto& excluded = m_kMiniHouse.GetExcludedPickNames();
            // An excluded part gives no point of its own; the pick goes on to the general choice
            // below.
            if (std::find(excluded.begin(), excluded.end(), name) == excluded.end() &&
                m_pkPicker->GetResultPoint(kPoint, index)) {
                if (pfDistance) {
                    *pfDistance = m_pkPicker->GetResultDistance(index);
                }
                return true;
            }
        }
    }
    const FieldHit* best = nullptr;
    // The two hits are compared by height and not by distance along the ray: a part hit at z 5
    // beats terrain hit at z 3, whichever is nearer to the origin. Equal heights go to the part.
    if (roof.m_bHit && (!ground.m_bHit || !(roof.m_kPoint.z < ground.m_kPoint.z))) {
        best = &roof;
    } else if (ground.m_bHit) {
        best = &ground;
    }
    if (!best) {
        return false;
    }
    kPoint = best->m_kPoint;
    if (pfDistance) {
        *pfDistance = best->m_fDistance;
    }
    return true;
}

// Finds the nearest obstacle along the camera's line in three groups: ground objects with the
// nodes named by the service, collision parts with the terrain grid, and the pick meshes. kTo
// gives only the direction, so the caller gets the distance to compare with its own range.
bool FieldScene::PickCameraRay(const NiPoint3& kFrom, const NiPoint3& kTo, NiPoint3& kPoint,
                               NiPoint3& kNormal, float* pfDistance) const {
    if (!m_pkPicker) {
        return false;
    }
    NiPoint3 dir = kTo - kFrom;
    const float length = dir.Length();
    if (!(length > 0.0f)) {
        return false;
    }
    dir = dir / length;
    FieldHit a = FieldPick(*m_pkPicker, m_spGroundObjectRoot, kFrom, dir, true, true);
    if (const auto& blockers = GetWorldServices().m_kCameraBlockNodes) {
        std::vector<NiAVObject*> nodes;
        blockers(nodes);
        for (NiAVObject* node : nodes) {
            const FieldHit hit = FieldPick(*m_pkPicker, node, kFrom, dir, true, true);
            // Works without asking whether a has hit, because a miss carries the miss distance.
            if (hit.m_bHit && hit.m_fDistance < a.m_fDistance) {
                a = hit;
            }
        }
    }
    FieldHit b = FieldPick(*m_pkPicker, m_spCollisionRoot, kFrom, dir, false, true);
    const RkWdTerrain::CRkTerrain* terrain = GetTerrain();
    if (terrain && terrain->IsLoaded()) {
        // The zoom level serves as the search radius in cells, so the part of the grid that is
        // tested grows with it.
        const FieldHit grid = FieldGridRay(*terrain, kFrom, kTo, m_kCameraCtrl.m_iZoomLevel);
        if (grid.m_bHit && (!b.m_bHit || grid.m_fDistance < b.m_fDistance)) {
            b = grid;
        }
    }
    const FieldHit c = FieldPick(*m_pkPicker, m_spPickMeshRoot, kFrom, dir, true, true);
    const FieldHit* best = nullptr;
    for (const FieldHit* candidate : std::initializer_list<const FieldHit*>{&a, &b, &c}) {
        // Earlier candidates win ties.
        if (candidate->m_bHit && (!best || candidate->m_fDistance < best->m_fDistance)) {
            best = candidate;
        }
    }
    if (!best) {
        return false;
    }
    kPoint = best->m_kPoint;
    kNormal = best->m_kNormal;
    if (pfDistance) {
        *pfDistance = best->m_fDistance;
    }
    return true;
}

// Walks the hits in order and takes the first that belongs to a usable character. The main
// character is skipped, so it doesn't hide what stands behind it. The outputs are written only on
// success.
bool FieldScene::PickCharCandidate(NiNode* pkRoot, const NiPoint3& kOrigin,
                                   const NiPoint3& kDirection, bool bLivingOnly,
                                   FieldPickedChar& kChar, float& fDistance) const {
    const auto& charOf = GetWorldServices().m_kCharOfNode;
    if (!pkRoot || !m_pkPicker || !charOf) {
        return false;
    }
    m_pkPicker->SetTarget(pkRoot);
    if (!m_pkPicker->PickByCollisionData(kOrigin, kDirection)) {
        return false;
    }
    for (unsigned int i = 0; i < m_pkPicker->GetResultCount(); ++i) {
        NiAVObject* anchor = FieldAnchor(m_pkPicker->GetResultObject(i), "_CharZarun_");
        FieldPickedChar picked;
        if (!anchor || !charOf(anchor, picked) || !picked.m_pkChar || picked.m_bMainChar) {
            continue;
        }
        // Only monsters are judged by this; other characters pass whether alive or not.
        if (bLivingOnly && picked.m_bMonster && !picked.m_bAlive) {
            continue;
        }
        kChar = picked;
        fDistance = m_pkPicker->GetResultDistance(i);
        return true;
    }
    return false;
}

// Asks the normal and the light group separately and takes the nearer character. Dead monsters are
// left out of the normal group but can be picked in the light group. On false the outputs are
// untouched.
bool FieldScene::PickChar(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& pkChar,
                          float& fDistance) const {
    FieldPickedChar first;
    float firstDistance = kMissDistance;
    const bool hasFirst =
        PickCharCandidate(m_spCharRoot, kOrigin, kDirection, true, first, firstDistance);
    FieldPickedChar second;
    float secondDistance = kMissDistance;
    const bool hasSecond =
        PickCharCandidate(m_spCharLightRoot, kOrigin, kDirection, false, second, secondDistance);
    if (hasSecond) {
        // The light-group character wins a tie.
        const bool firstNearer = hasFirst && firstDistance < secondDistance;
        pkChar = firstNearer ? first.m_pkChar : second.m_pkChar;
        fDistance = firstNearer ? firstDistance : secondDistance;
        return true;
    }
    if (hasFirst) {
        pkChar = first.m_pkChar;
        fDistance = firstDistance;
        return true;
    }
    return false;
}

// Collects the nearest character, dropped item and house object on the ray without choosing
// between them. A kind that isn't found keeps its starting values, so it doesn't win the minimum
// taken by the callers.
FieldScene::PickedTargets FieldScene::PickTargets(const NiPoint3& kOrigin,
                                                  const NiPoint3& kDirection) const {
    PickedTargets targets;
    if (!PickChar(kOrigin, kDirection, targets.m_pkChar, targets.m_fChar)) {
        targets.m_pkChar = nullptr;
        targets.m_fChar = kMissDistance;
    }
    if (!m_pkPicker) {
        return targets;
    }
    const FieldHit item = FieldPick(*m_pkPicker, m_spDropItemRoot, kOrigin, kDirection, true);
    if (item.m_bHit) {
        const auto& itemOf = GetWorldServices().m_kDropItemOfNode;
        // Result 0 is still that of the item pick just made; another pick in between would replace
        // it.
        NiAVObject* anchor = FieldAnchor(m_pkPicker->GetResultObject(0), "_DropItem_");
        targets.m_pkItem = anchor && itemOf ? itemOf(anchor) : nullptr;
        // The distance is stored only if the node leads to a real item. Otherwise a hit that can't
        // be used would pull the minimum forward and push other targets out of the slack.
        if (targets.m_pkItem) {
            targets.m_fItem = item.m_fDistance;
        }
    }
    const FieldHit house = FieldPick(*m_pkPicker, m_spHouseObjectRoot, kOrigin, kDirection, true);
    if (house.m_bHit) {
        NiAVObject* anchor = FieldAnchor(m_pkPicker->GetResultObject(0), "_MiniHouse_Node_");
        const std::uint16_t id = anchor ? m_kMiniHouse.FindObjectByNode(anchor) : 0xFFFF;
        if (id != 0xFFFF) {
            targets.m_usHouse = id;
            targets.m_fHouse = house.m_fDistance;
        }
    }
    return targets;
}

// Chooses by kind first and distance second: item, then house object, then character. m is the
// nearest distance of all candidates. With a character at m = 100, an item at 130 still wins, as
// 30 is below 40, while one at 140 does not.
int FieldScene::ChooseTarget(const PickedTargets& kTargets, float m, bool bCharSlack,
                             Char*& pkChar, DropItem*& pkItem, std::uint16_t& usHouseObject) {
    if (kTargets.m_pkItem && kTargets.m_fItem - m < kFieldPickSlack) {
        pkItem = kTargets.m_pkItem;
        return PICK_DROP_ITEM;
    }
    if (kTargets.m_usHouse != 0xFFFF && kTargets.m_fHouse - m < kFieldPickSlack) {
        usHouseObject = kTargets.m_usHouse;
        return PICK_HOUSE_OBJECT;
    }
    // Without slack the character has to be the nearest hit itself. The exact float comparison
    // works because m is a copy of one of the compared distances.
    if (kTargets.m_pkChar &&
        (bCharSlack ? kTargets.m_fChar - m < kFieldPickSlack : kTargets.m_fChar == m)) {
        pkChar = kTargets.m_pkChar;
        return PICK_CHAR;
    }
    return PICK_NOTHING;
}

// The ground takes no part here, so a target behind a hill can be returned. Characters get no
// slack.
int FieldScene::PickObjectTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& pkChar,
                                 DropItem*& pkItem, std::uint16_t& usHouseObject) const {
    const PickedTargets targets = PickTargets(kOrigin, kDirection);
    const float m = std::min({targets.m_fChar, targets.m_fItem, targets.m_fHouse});
    return ChooseTarget(targets, m, false, pkChar, pkItem, usHouseObject);
}

// Classifies what lies under the mouse, with the ground as one more candidate. kGround is filled
// before anything is decided, so a caller moving a piece gets its point even though the answer is
// PICK_NOTHING.
int FieldScene::PickMouseTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                NiPoint3& kGround, Char*& pkChar, DropItem*& pkItem,
                                std::uint16_t& usHouseObject) {
    float fGround = kMissDistance;
    const bool ground = PickRay(kOrigin, kDirection, kGround, &fGround);
    if (!ground) {
        fGround = kMissDistance;
    }
    if (m_kMiniHouse.GetPlacing() || m_kMiniHouse.GetMode() == 3) {
        return PICK_NOTHING;
    }
    const PickedTargets targets = PickTargets(kOrigin, kDirection);
    const float m = std::min({targets.m_fChar, targets.m_fItem, targets.m_fHouse, fGround});
    // Characters get the slack here, so one standing up to 40 units behind the ground hit, for
    // example with its feet behind a small rise, can still be clicked.
    const int code = ChooseTarget(targets, m, true, pkChar, pkItem, usHouseObject);
    if (code != PICK_NOTHING) {
        return code;
    }
    // Reached only when no target was near enough. The room may still claim the click; its point
    // goes into a local variable, so kGround keeps the value from above.
    if (ground && fGround == m) {
        NiPoint3 point;
        const int house = PickMiniHouse(m_kMiniHouse.GetMouseMode(), kOrigin, kDirection, point, true);
        return house != PICK_NOTHING ? house : PICK_GROUND;
    }
    return PICK_NOTHING;
}

// Applies a click or hover to the pieces of the room according to the mouse mode. Mode 0 does
// nothing more than fill kPoint, mode 1 highlights, mode 2 selects, and other modes may pick up a
// piece. bHeld suppresses the highlight and the pick-up, but not the selection.
int FieldScene::PickMiniHouse(int iMode, const NiPoint3& kOrigin, const NiPoint3& kDirection,
                              NiPoint3& kPoint, bool bHeld) {
    // Has to come before the room is picked, since it uses the same picker and would overwrite the
    // results.
    PickRay(kOrigin, kDirection, kPoint);
    if (iMode == 0 || !m_pkPicker) {
        return PICK_NOTHING;
    }
    NiNode* room = m_kMiniHouse.GetRoomNode();
    NiAVObject* hit = nullptr;
    if (room) {
        m_pkPicker->SetTarget(room);
        if (m_pkPicker->PickByCollisionData(kOrigin, kDirection)) {
            hit = m_pkPicker->GetResultObject(0);
        }
    }
    if (!hit) {
        // In mode 2 a click beside all pieces deselects; in the other modes it has no effect.
        if (iMode == 2) {
            m_kMiniHouse.SelectObject(0xFFFF);
            return PICK_HOUSE_DROPPED;
        }
        return PICK_NOTHING;
    }
    const std::uint16_t id = m_kMiniHouse.FindObjectByNode(hit);
    if (iMode == 1) {
        if (bHeld) {
            return PICK_HOUSE_TAKEN;
        }
        // The id 60000 is reported with a code of its own and is never highlighted.
        if (id == 60000) {
            return PICK_HOUSE_FIXED;
        }
        m_kMiniHouse.HighlightObject(id);
        return PICK_HOUSE_TAKEN;
    }
    if (iMode == 2) {
        // While the window is busy the selection stays as it is, yet the click still counts as
        // handled.
        if (!m_kMiniHouse.IsWindowBusy()) {
            m_kMiniHouse.SelectObject(id);
        }
        return PICK_HOUSE_HANDLED;
    }
    if (!bHeld && m_kMiniHouse.GetEditState() == 2) {
        m_kMiniHouse.PickObject(id, 3);
    }
    return PICK_HOUSE_HANDLED;
}

// With a piece in hand the click is a drop: EndMiniHouseMove sends the request, and the code is
// PICK_HOUSE_CONFIRMED. If the contact state blocks it, the code is PICK_HOUSE_HANDLED and the
// piece stays in hand. kPoint isn't written in either case. Without a piece in hand the click goes
// to PickMiniHouse.
int FieldScene::PickMiniHouseClick(const NiPoint3& kOrigin, const NiPoint3& kDirection, int& iCode,
                                   NiPoint3& kPoint) {
    if (m_kMiniHouse.GetMouseMode() == 3 && m_kMiniHouse.GetPlacing()) {
        iCode = EndMiniHouseMove(false, false) == 1 ? PICK_HOUSE_CONFIRMED : PICK_HOUSE_HANDLED;
        return iCode;
    }
    PickRay(kOrigin, kDirection, kPoint);
    iCode = PickMiniHouse(m_kMiniHouse.GetMouseMode(), kOrigin, kDirection, kPoint, false);
    return iCode;
}

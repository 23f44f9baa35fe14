#pragma once
// A collision group: two lists of scene subtrees, colliders and collidees, and one query
// over a time step. FindCollisions tests every collider against every later collider and
// against every collidee (collidees never against each other), walks down the scene
// graph where the objects' collision data allows it, and reports each contact to the
// callbacks of the two objects concerned.
//
// How an object is tested is up to its collision data (NiCollisionData): by its
// oriented-box tree, triangle by triangle, by its own bounding volume or by its world
// bound, or not at all; whether its children are tested too is its propagation mode.
// Objects without collision data are not tested themselves; the walk goes on into their
// children (only the active child of a switch node).
//
// Callbacks must not add or remove records of the group while its query runs.

#include "engine/core/NiPoint3.h"

#include <memory>
#include <vector>

class NiAVObject;
class NiCollisionData;

class NiCollisionGroup {
public:
    // What a contact callback returns.
    enum : int {
        COLLIDE_CONTINUE = 0,  // go on
        COLLIDE_TERMINATE = 1, // end the search below this pair of group records
        COLLIDE_STOP_PAIR = 2, // stop the triangle loop of this pair; any other value too
    };

    // One added subtree (also made as a temporary while walking down one).
    struct Record {
        bool m_bLocked = false;                // the walk does not descend this side
        NiAVObject* m_pkGroupObject = nullptr; // the object as it was added
        NiAVObject* m_pkObject = nullptr;      // the object tested now
        int m_iMaxDepth = -1;                  // depth limit of box-tree tests (-1: none)
        int m_iMinSplit = 1;                   // split threshold of box trees built for it
    };

    // The contact record handed to the callbacks. The test that finds a contact fills
    // the time, point and normals (each normal unit length, pointing away from its own
    // object); triangle contacts also give each side's triangle as three pointers to its
    // world vertices (in the volume-against-triangles test followed by three pointers to
    // the same vertices in model space), null otherwise.
    struct Intersect {
        NiAVObject* pkGroupObject0 = nullptr;
        NiAVObject* pkGroupObject1 = nullptr;
        NiAVObject* pkObject0 = nullptr;
        NiAVObject* pkObject1 = nullptr;
        float fTime = 0.0f;
        NiPoint3 kPoint;
        NiPoint3 kNormal0;
        NiPoint3 kNormal1;
        const NiPoint3* const* pkTriangle0 = nullptr;
        const NiPoint3* const* pkTriangle1 = nullptr;
    };

    NiCollisionGroup() = default;
    NiCollisionGroup(const NiCollisionGroup&) = delete;
    NiCollisionGroup& operator=(const NiCollisionGroup&) = delete;

    // Adds a record for the subtree. With createCollisionData, first every triangle
    // geometry of the subtree without collision data gets data of its own (see
    // NiCollisionData::CreateCollisionDataForSubtree, mode USE_OBB). The same object may
    // be added more than once.
    void AddCollider(NiAVObject* object, bool createCollisionData, int maxDepth, int minSplit);
    void AddCollidee(NiAVObject* object, bool createCollisionData, int maxDepth, int minSplit);
    // The first record of that list for the object goes; the last record takes its place.
    void RemoveCollider(NiAVObject* object);
    void RemoveCollidee(NiAVObject* object);
    // From the colliders when they hold the object, else from the collidees.
    void Remove(NiAVObject* object);
    void RemoveAll();

    unsigned int GetColliderCount() const { return static_cast<unsigned int>(m_kColliders.size()); }
    unsigned int GetCollideeCount() const { return static_cast<unsigned int>(m_kCollidees.size()); }
    const Record& GetCollider(unsigned int index) const { return *m_kColliders[index]; }
    const Record& GetCollidee(unsigned int index) const { return *m_kCollidees[index]; }

    // The query over the step [0, deltaTime].
    void FindCollisions(float deltaTime);

private:
    using RecordList = std::vector<std::unique_ptr<Record>>;

    static void Add(RecordList& list, NiAVObject* object, bool createCollisionData, int maxDepth,
                    int minSplit);
    static bool RemoveFrom(RecordList& list, NiAVObject* object);
    static bool IsSkipped(const Record& record);

    // Each returns 1 when the search of this pair of group records must end.
    int TestRecords(float deltaTime, Record& a, Record& b);
    int DescendWithoutData(float deltaTime, Record& a, Record& b);
    int Propagate(float deltaTime, Record& a, Record& b, bool found);
    // Every child of `parent` paired with `other`, on the side the parent stands.
    int PairChildren(float deltaTime, Record& parent, Record& other, bool parentFirst,
                     bool activeOnly);
    // The two objects' own test, chosen by their collision modes; found is set on a
    // contact. Returns the callbacks' combined answer.
    static int TestObjects(float deltaTime, Record& a, Record& b, bool& found);

    RecordList m_kColliders;
    RecordList m_kCollidees;
};

#pragma once
// Scenes for the collision-data, group and display tests: a fixture that starts the
// engine libraries the streams need, objects with collision data, and a contact log that
// the callbacks write to.

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/engine/collision/CollisionMeshes.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What the contact callbacks heard: one entry per call, in the caller's view of the
// record. The callbacks answer with m_iAnswer.
struct CollisionContactLog {
    struct Entry {
        NiAVObject* m_pkGroupObject0;
        NiAVObject* m_pkGroupObject1;
        NiAVObject* m_pkObject0;
        NiAVObject* m_pkObject1;
        NiCollisionGroup::Intersect m_kIntersect; // its triangle pointers are not kept
        // The triangles' corner pointers, copied while the record's arrays lived.
        std::vector<const NiPoint3*> m_kTriangle0;
        std::vector<const NiPoint3*> m_kTriangle1;
    };
    int m_iAnswer = 0;
    std::vector<Entry> m_kEntries;

    // "object0-object1" by the objects' names, one per call.
    std::vector<std::string> Pairs() const {
        std::vector<std::string> pairs;
        for (const Entry& entry : m_kEntries) {
            pairs.push_back(std::string(entry.m_pkObject0->GetName()) + "-" +
                            entry.m_pkObject1->GetName());
        }
        return pairs;
    }
};

inline CollisionContactLog*& CollisionLogSlot() {
    static CollisionContactLog* log = nullptr;
    return log;
}

// Logs a contact with `corners` pointers of each triangle given.
inline int CollisionLogCorners(NiCollisionGroup::Intersect& intersect, int corners) {
    CollisionContactLog* log = CollisionLogSlot();
    CollisionContactLog::Entry entry{intersect.pkGroupObject0,
                                     intersect.pkGroupObject1,
                                     intersect.pkObject0,
                                     intersect.pkObject1,
                                     intersect,
                                     {},
                                     {}};
    entry.m_kIntersect.pkTriangle0 = nullptr;
    entry.m_kIntersect.pkTriangle1 = nullptr;
    if (intersect.pkTriangle0) {
        entry.m_kTriangle0.assign(intersect.pkTriangle0, intersect.pkTriangle0 + corners);
    }
    if (intersect.pkTriangle1) {
        entry.m_kTriangle1.assign(intersect.pkTriangle1, intersect.pkTriangle1 + corners);
    }
    log->m_kEntries.push_back(std::move(entry));
    return log->m_iAnswer;
}

// For contacts whose triangles are three world corners.
inline int CollisionLogContact(NiCollisionGroup::Intersect& intersect) {
    return CollisionLogCorners(intersect, 3);
}

// For volume-against-triangle contacts: three world corners, then three model corners.
inline int CollisionLogVolumeContact(NiCollisionGroup::Intersect& intersect) {
    return CollisionLogCorners(intersect, 6);
}

class CollisionSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NiGeometryInit();
        NiCollisionInit();
        CollisionLogSlot() = &m_kLog;
    }
    void TearDown() override {
        CollisionLogSlot() = nullptr;
        NiCollisionShutdown();
        NiGeometryShutdown();
        EngineTest::TearDown();
    }

    // Collision data for the object (held by it), with the log's callback when asked.
    static NiCollisionData* GiveData(NiAVObject* object, int mode, int propagation,
                                     bool callback = false) {
        auto* data = new NiCollisionData(object);
        data->SetCollisionMode(mode);
        data->SetPropagationMode(propagation);
        if (callback) {
            data->SetCollideCallback(&CollisionLogContact);
        }
        return data;
    }

    // A named node standing for a sphere of the radius at `center` (USE_ABV).
    static NiNode* MakeSphereObject(const char* name, const NiPoint3& center, float radius,
                                    int propagation, bool callback = false) {
        auto* node = new NiNode;
        node->SetName(name);
        node->SetTranslate(center);
        NiCollisionData* data = GiveData(node, NiCollisionData::USE_ABV, propagation, callback);
        data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3::ZERO, radius));
        return node;
    }

    CollisionContactLog m_kLog;
};

/*
 * Finds the part geometries of a body-set model by node name and keeps plain pointers to them,
 * while SetRoot's counted pointer to the root holds the tree they point into. The two binders
 * write into a table the caller passes, so the character shape can run the same rule without
 * creating a set. BindLevels has to run first: it clears the whole table, whereas BindWhole
 * overwrites only level 0.
 */
#include "actors/CharSet.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"

namespace {
const char* const kCharSetLevelNames[CharSet::kLevelCount] = {"LOD0", "LOD1", "LOD2"};
const char* const kCharSetPartNames[CharSet::PART_COUNT] = {"Body", "Leg", "Shoes"};
} // namespace

NiAVObject* CharSet::FindPartGeometry(NiAVObject* scope, const char* name) {
    NiAVObject* holder = scope ? scope->GetObjectByName(name) : nullptr;
    NiAVObject* geometry = nullptr;
    return holder && FindFirstGeometry(holder, geometry) ? geometry : nullptr;
}

int CharSet::BindLevels(NiAVObject* model, PartTable& parts) {
    for (auto& part : parts) {
        for (NiAVObject*& level : part) {
            level = nullptr;
        }
    }
    int bound = 0;
    for (int level = 0; model && level < kLevelCount; ++level) {
        NiNode* lod = NiDynamicCast<NiNode>(model->GetObjectByName(kCharSetLevelNames[level]));
        if (!lod) {
            break;
        }
        bool complete = true;
        for (int part = 0; part < PART_COUNT; ++part) {
            // A missing part does not end this loop, so a failed level can leave some pointers in
            // the table; only the returned count tells which levels are complete.
            parts[part][level] = FindPartGeometry(lod, kCharSetPartNames[part]);
            complete = complete && parts[part][level];
        }
        if (!complete) {
            break;
        }
        ++bound;
    }
    return bound;
}

bool CharSet::BindWhole(NiAVObject* model, PartTable& parts) {
    bool complete = true;
    for (int part = 0; part < PART_COUNT; ++part) {
        parts[part][0] = FindPartGeometry(model, kCharSetPartNames[part]);
        complete = complete && parts[part][0];
    }
    return complete;
}

bool CharSet::SetRoot(NiAVObject* model) {
    m_spRoot = model;
    m_iLevelCount = BindLevels(model, m_aapkParts);
    if (m_iLevelCount == kLevelCount) {
        return true;
    }
    if (!BindWhole(model, m_aapkParts)) {
        return false;
    }
    ++m_iLevelCount;
    return true;
}

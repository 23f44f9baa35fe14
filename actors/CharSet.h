#pragma once
// One body-set model split into its three exchangeable parts (body, legs, shoes) per level
// of detail, and the binding rule the character shape shares: in each of the nodes "LOD0",
// "LOD1" and "LOD2" the first geometry under "Body", "Leg" and "Shoes"; when not every
// level binds, level 0 is bound again from the whole model.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>

class CharSet : public NiRefObject {
public:
    enum Part : int { PART_BODY = 0, PART_LEG = 1, PART_SHOES = 2, PART_COUNT = 3 };
    static constexpr int kLevelCount = 3;
    // Part pointers by part and level: plain pointers into the model's subtree.
    using PartTable = NiAVObject* [PART_COUNT][kLevelCount];

    // Takes the model as root and binds its parts; true when every level bound or, failing
    // that, level 0 bound from the whole model. A set that binds nothing keeps level count 0.
    bool SetRoot(NiAVObject* model);

    std::int32_t GetLevelCount() const { return m_iLevelCount; }
    NiAVObject* GetRoot() const { return m_spRoot; }
    NiAVObject* GetPart(Part part, int level = 0) const {
        return part >= 0 && part < PART_COUNT && level >= 0 && level < kLevelCount
                   ? m_aapkParts[part][level]
                   : nullptr;
    }

    // The level binding: clears the table, fills it level by level (each part stored the
    // moment it is found) and returns the number of levels whose three parts were all found;
    // stops at the first level that fails.
    static int BindLevels(NiAVObject* model, PartTable& parts);
    // The first geometry under "Body", "Leg" and "Shoes" of the whole model into level 0;
    // true when all three are found.
    static bool BindWhole(NiAVObject* model, PartTable& parts);
    // The first geometry under the object of that name below `scope`; null when none.
    static NiAVObject* FindPartGeometry(NiAVObject* scope, const char* name);

private:
    std::int32_t m_iLevelCount = 0;
    NiAVObjectPtr m_spRoot;
    PartTable m_aapkParts{};
};

using CharSetPtr = NiPointer<CharSet>;

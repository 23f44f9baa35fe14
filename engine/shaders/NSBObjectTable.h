#pragma once
// The named lights and texture effects a text shader refers to, for the parser to
// resolve in texture stages and constant maps. Names compare in any letter case. The
// table is not written to shader files.

#include "engine/core/NiHeapString.h"

#include <cstdint>
#include <memory>
#include <vector>

class NSBObjectTable {
public:
    // Object kinds: 1 any light, 2 point, 3 directional, 4 spot, 5 environment map,
    // 6 projected shadow, 7 projected light, 8 fog map.
    class ObjectDesc {
    public:
        ObjectDesc(const char* name, std::uint32_t type, std::uint32_t index)
            : m_kName(name), m_uiType(type), m_uiIndex(index) {}
        const char* GetName() const { return m_kName.Get(); }
        std::uint32_t GetType() const { return m_uiType; }
        std::uint32_t GetIndex() const { return m_uiIndex; }

    private:
        NiHeapString m_kName;
        std::uint32_t m_uiType;
        std::uint32_t m_uiIndex;
    };

    // False when the name is listed.
    bool AddObject(const char* name, std::uint32_t type, std::uint32_t index);
    ObjectDesc* GetObjectByName(const char* name) const;
    std::uint32_t GetObjectCount() const { return static_cast<std::uint32_t>(m_kObjects.size()); }

private:
    std::vector<std::unique_ptr<ObjectDesc>> m_kObjects;
};

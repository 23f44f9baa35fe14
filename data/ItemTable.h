#pragma once
// The item data the whole client shares besides the item tables: two values the zone
// server sets with its answers to the item value requests (12/29 and 12/31).

#include <cstdint>

class ItemTable {
public:
    static ItemTable& Instance();

    void SetValues(std::uint32_t uiFirst, std::uint32_t uiSecond) {
        m_uiFirst = uiFirst;
        m_uiSecond = uiSecond;
    }
    std::uint32_t GetFirstValue() const { return m_uiFirst; }
    std::uint32_t GetSecondValue() const { return m_uiSecond; }

private:
    std::uint32_t m_uiFirst = 0;
    std::uint32_t m_uiSecond = 0;
};

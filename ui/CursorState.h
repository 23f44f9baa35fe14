#pragma once

#include <cstdint>

// Which interaction of the game's item use is on (0: none). The game's item-use code
// sets it and the game screen reads it to choose shapes.
class CursorState {
public:
    virtual ~CursorState() = default;
    static CursorState& Instance();

    void SetState(std::int32_t iState) { m_iState = iState; }
    std::int32_t GetState() const { return m_iState; }
    // The mode is not looked at: every mode ends.
    void Clear(std::int32_t iMode);

private:
    CursorState() = default;
    std::int32_t m_iState = 0;
};

#pragma once
// The game cursor's state: whether the hardware or the software cursor shows, the pointer
// position handed over every frame, the dragged-item cursor step and the re-apply of the
// hardware cursor after a device reset. The cursor pictures and the game cursor object
// come with the window framework's cursor class; until then the state is kept and the
// software cursor draws nothing.

#include <cstdint>

class NiRenderer;

class CursorState {
public:
    static CursorState& Instance();

    // Ready; true. The platform cursor is hidden by the caller.
    bool Init();
    // Back to the state before Init.
    void Clear();
    bool IsInitialized() const { return m_bInitialized; }

    bool IsHardwareCursor() const { return m_bHardwareCursor; }
    void SetPosition(std::int32_t x, std::int32_t y) {
        m_iX = x;
        m_iY = y;
    }
    std::int32_t GetX() const { return m_iX; }
    std::int32_t GetY() const { return m_iY; }
    // The dragged item's cursor follows the pointer (nothing is dragged yet).
    void UpdateDragItemCursor(float time) { m_fLastDragUpdate = time; }
    float GetLastDragUpdate() const { return m_fLastDragUpdate; }
    // Sets the current hardware cursor shape again (after a device reset).
    void ReapplyHardwareCursor() { ++m_uiReapplyCount; }
    std::uint32_t GetReapplyCount() const { return m_uiReapplyCount; }
    // Draws the software cursor (no cursor picture exists yet: nothing is drawn).
    void DrawSoftwareCursor(NiRenderer* renderer);

private:
    bool m_bInitialized = false;
    bool m_bHardwareCursor = false;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    float m_fLastDragUpdate = 0.0f;
    std::uint32_t m_uiReapplyCount = 0;
};

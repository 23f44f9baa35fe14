#pragma once
// The manager of the post-process screen effects (glow, haze, depth of field, after-image).
// So far its lifetime: made on first request at start-up, told the screen size after a
// display change, released at shut-down. It holds no effect yet.

#include <cstdint>

class ScreenEffectMgr {
public:
    // The one manager, made on the first call.
    static ScreenEffectMgr* GetInstance();
    // The manager when it exists, without making it.
    static ScreenEffectMgr* Peek() { return ms_pkInstance; }
    // Deletes the manager; a later GetInstance makes a new one.
    static void Release();

    void Resize(std::int32_t width, std::int32_t height);
    std::int32_t GetWidth() const { return m_iWidth; }
    std::int32_t GetHeight() const { return m_iHeight; }

private:
    ScreenEffectMgr() = default;
    ~ScreenEffectMgr() = default;

    static ScreenEffectMgr* ms_pkInstance;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
};

#pragma once
// The manager of the overhead name and speech boards.
// So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class ScreenBoardManager {
public:
    ScreenBoardManager();
    ~ScreenBoardManager();
    ScreenBoardManager(const ScreenBoardManager&) = delete;
    ScreenBoardManager& operator=(const ScreenBoardManager&) = delete;

    // The one living instance, or null.
    static ScreenBoardManager* GetInstance() { return ms_pkInstance; }

    // Ready for name and speech boards; true.
    bool Init();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    static ScreenBoardManager* ms_pkInstance;
    bool m_bInitialized = false;
};

#pragma once
// The window manager: registers every window, runs the per-frame mouse step, keeps the focus and
// the modal window. So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class RkWinMgr {
public:
    RkWinMgr();
    ~RkWinMgr();
    RkWinMgr(const RkWinMgr&) = delete;
    RkWinMgr& operator=(const RkWinMgr&) = delete;

    // The one living instance, or null.
    static RkWinMgr* GetInstance() { return ms_pkInstance; }

private:
    static RkWinMgr* ms_pkInstance;
};

#pragma once
// The shortcut model behind the quick-slot bars (100 shortcut slots).
// So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class ShortCutMgr {
public:
    ShortCutMgr();
    ~ShortCutMgr();
    ShortCutMgr(const ShortCutMgr&) = delete;
    ShortCutMgr& operator=(const ShortCutMgr&) = delete;

    // The one living instance, or null.
    static ShortCutMgr* GetInstance() { return ms_pkInstance; }

private:
    static ShortCutMgr* ms_pkInstance;
};

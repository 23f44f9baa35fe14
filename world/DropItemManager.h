#pragma once
// The list of items dropped on the ground of the current map.
// So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class DropItemManager {
public:
    DropItemManager();
    ~DropItemManager();
    DropItemManager(const DropItemManager&) = delete;
    DropItemManager& operator=(const DropItemManager&) = delete;

    // The one living instance, or null.
    static DropItemManager* GetInstance() { return ms_pkInstance; }

    // Ready to hold ground items; true.
    bool Initialize();
    // Drops every ground item.
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    static DropItemManager* ms_pkInstance;
    bool m_bInitialized = false;
};

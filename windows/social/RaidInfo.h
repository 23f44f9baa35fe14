#pragma once
// The expedition (raid) of the player: its parties and members.
// So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class RaidInfo {
public:
    RaidInfo();
    ~RaidInfo();
    RaidInfo(const RaidInfo&) = delete;
    RaidInfo& operator=(const RaidInfo&) = delete;

    // The one living instance, or null.
    static RaidInfo* GetInstance() { return ms_pkInstance; }

private:
    static RaidInfo* ms_pkInstance;
};

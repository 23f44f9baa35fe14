#pragma once
// The expedition (raid) of the player: its parties and members.
// So far its lifetime and the state the chat name menu reads: the start-up list makes it
// in its place of the start-up order and destroys it in reverse, and it is published
// while it lives. The expedition messages will fill it.

#include <cstdint>

class RaidInfo {
public:
    RaidInfo();
    ~RaidInfo();
    RaidInfo(const RaidInfo&) = delete;
    RaidInfo& operator=(const RaidInfo&) = delete;

    // The one living instance, or null.
    static RaidInfo* GetInstance() { return ms_pkInstance; }

    // Active while it has members.
    bool IsActive() const { return m_uiMemberCount != 0; }
    // The main character leads the expedition, or is one of its sub-leaders.
    bool IsMainCharLeader() const { return m_bIAmLeader; }
    bool IsMainCharSubLeader() const { return m_bIAmSubLeader; }

protected:
    std::uint32_t m_uiMemberCount = 0;
    bool m_bIAmLeader = false;
    bool m_bIAmSubLeader = false;

private:
    static RaidInfo* ms_pkInstance;
};

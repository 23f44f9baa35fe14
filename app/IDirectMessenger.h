#pragma once
// The message interface shared by windows, frameworks and tasks. A message (an id, a
// pointer to its data and the sender) is delivered at once: to a messenger's parent
// target and the messenger itself (Dispatch), down a window tree (BroadcastToChildren)
// or up a window's ancestors (ForwardToParents). The base behaviour suits a messenger
// without children: windows override the two tree walks.

#include <cstdint>

class IDirectMessenger {
public:
    IDirectMessenger() = default;
    IDirectMessenger(const IDirectMessenger&) = delete;
    IDirectMessenger& operator=(const IDirectMessenger&) = delete;
    virtual ~IDirectMessenger() = default;

    // The messenger that hears every message this one dispatches (not counted).
    virtual void SetParentTarget(IDirectMessenger* pkTarget) { m_pkParentTarget = pkTarget; }
    // The parent target's OnMessage first (when set), then the own OnMessage.
    virtual void Dispatch(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom);
    // An opaque owner pointer; the messenger itself never reads it.
    virtual void SetOwner(void* pvOwner) { m_pvOwner = pvOwner; }
    virtual void OnMessage(std::uint32_t, void*, IDirectMessenger*) {}
    virtual void BroadcastToChildren(std::uint32_t, void*, IDirectMessenger*) {}
    virtual void ForwardToParents(std::uint32_t, void*, IDirectMessenger*) {}

    // Route of `Send`: down the tree, up the ancestors.
    enum Route : int { ROUTE_DOWN = 0, ROUTE_UP = 1 };

    // Dispatches to the parent target (when set) as coming from this messenger, then
    // walks the route: for 0 the target's and the own children, for 1 the target's and
    // the own ancestors; any other route goes no further.
    void Send(std::uint32_t uiId, void* pvData, int iRoute);

    IDirectMessenger* GetParentTarget() const { return m_pkParentTarget; }
    void* GetOwner() const { return m_pvOwner; }

protected:
    IDirectMessenger* m_pkParentTarget = nullptr;
    void* m_pvOwner = nullptr;
};

#pragma once
// The task tree: every client-side controller of a server feature or of one request and
// its reply is a task hanging under the global root task. The framework ticks the tree
// once a frame and offers it every in-game message before the message table sees it.
//
// A task's parent holds the only counted reference to it (in its child list or its
// queue); the child keeps a raw link back. A task moves 0 (new) -> 1 (running) on its first
// tick and -> 2 (finished) when its own code says so or when every task is finished; it is
// unlinked and released on the first tick at which it is finished with no children and no
// queued tasks left, so a parent outlives all its children.
//
// The start-up list makes the root task (a plain ITask made while no root exists); it
// counts as a live engine object while it lives.

#include "app/IDirectMessenger.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>
#include <list>

class ITask : public NiRefObject, public IDirectMessenger {
public:
    enum State : std::int32_t { STATE_NEW = 0, STATE_RUNNING = 1, STATE_DONE = 2 };

    // Links the task under `pkParent`, or under the root task when it is null (a task made
    // while there is no root, such as the root itself, stays unlinked).
    explicit ITask(ITask* pkParent = nullptr);
    // Releases the queued tasks, then the children (their links back are cleared first).
    ~ITask() override;

    // Called once, on the first tick in state 0.
    virtual void OnStart() {}
    // Called when the finished task is unlinked.
    virtual void OnFinish() {}
    // Called on every tick.
    virtual void Update(float /*fTime*/) {}
    // Offered every in-game message; true when the task took it.
    virtual bool OnPacket(std::int32_t /*iDepartment*/, std::int32_t /*iCommand*/,
                          std::int32_t /*iLength*/, const void* /*pvPayload*/) {
        return false;
    }

    // Dispatch on every child in list order, each followed by its own subtree (depth first).
    void BroadcastToChildren(std::uint32_t uiKind, void* pvData, IDirectMessenger* pkFrom) override;
    // Dispatch on the parent, the parent's parent and so on up to the root.
    void ForwardToParents(std::uint32_t uiKind, void* pvData, IDirectMessenger* pkFrom) override;

    // Re-parents `pkChild` under this task and appends it to the child list.
    void AddChild(ITask* pkChild);
    // Removes `pkChild` from the child list and hands back the list's reference (null when
    // it is not a child); the child's parent link is cleared.
    NiPointer<ITask> RemoveChild(ITask* pkChild);
    // Unlinks the task from its parent (when it has one), then links it to `pkParent` (the
    // caller adds it to that parent's list; AddChild does both).
    void SetParent(ITask* pkParent);
    // Appends `pkTask` to the queue: queued tasks run one at a time, head first. They are
    // ticked but not offered messages. A task that is already linked is unlinked first.
    void Enqueue(ITask* pkTask);

    // Finished, with no children and nothing queued.
    bool IsDone() const;
    // State 2 for every descendant through the child lists (deepest first), then the task.
    // Queued tasks keep their state.
    static void FinishTree(ITask* pkTask);

    // The child list, depth first: each child's own children are ticked before it.
    void TickChildren(float fTime);
    // The head of the queue only (at most one queued task per tick).
    void TickQueueHead(float fTime);
    void Tick(float fTime);
    // Offers the message to every child and every descendant through the child lists;
    // true when any of them took it (all of them see it either way).
    bool DispatchPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                        const void* pvPayload);

    State GetState() const { return m_eState; }
    void SetState(State eState) { m_eState = eState; }
    ITask* GetParent() const { return m_pkParentTask; }
    std::size_t GetChildCount() const { return m_kChildren.size() + m_kQueue.size(); }
    std::size_t GetQueueCount() const { return m_kQueue.size(); }

    // The global root task (null outside the start-up list's lifetime).
    static ITask* GetRootTask() { return ms_pkRoot; }
    static void SetRootTask(ITask* root) { ms_pkRoot = root; }

protected:
    State m_eState = STATE_NEW;

private:
    // Links `pkTask` here and appends it to `kList` (the child list or the queue).
    void Adopt(ITask* pkTask, std::list<NiPointer<ITask>>& kList);

    static ITask* ms_pkRoot;

    std::int32_t m_iReserved = 0;
    ITask* m_pkParentTask = nullptr;
    std::list<NiPointer<ITask>> m_kChildren;
    std::list<NiPointer<ITask>> m_kQueue;
};
NiSmartPointer(ITask);

// A task type with at most one live instance. The instance pointer holds no reference:
// the tree owns the task, and the destructor clears the pointer.
template <class T> class ISingletonTask : public ITask {
public:
    // The pointer is kept as the base: the derived part does not exist yet here.
    explicit ISingletonTask(ITask* pkParent = nullptr) : ITask(pkParent) { ms_pkInstance = this; }
    ~ISingletonTask() override {
        if (ms_pkInstance == this) {
            ms_pkInstance = nullptr;
        }
    }

    // The live instance; a new one, linked under the root task, when there is none.
    static T* GetInstance() {
        if (!ms_pkInstance) {
            new T();
        }
        return FindInstance();
    }
    // The live instance or null; makes nothing.
    static T* FindInstance() { return static_cast<T*>(ms_pkInstance); }

private:
    static inline ISingletonTask* ms_pkInstance = nullptr;
};

// One tick of the whole tree: the root's children, then the head of its queue.
void TickTasks(float fTime);
// Finishes every task and unlinks them in one last tick with time 0 (each gets one more
// Update and its OnFinish, deepest first); the root stays, in state 2.
void FinishAllTasks();
// Offers an in-game message to the whole tree; true when a task took it.
bool DispatchPacketToTasks(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                           const void* pvPayload);
// Carries a game-wide message to the root's target (when set) and its children, then to
// every task of the tree, parents before their children.
void BroadcastMessage(std::int32_t iKind, void* pvParam);

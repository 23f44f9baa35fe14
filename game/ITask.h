#pragma once
// A node of the task tree through which requests, replies and long-lived feature models
// run. So far the root task's shape: a reference-counted node with a state (0 new,
// 1 running, 2 done), no parent and its children. The start-up list makes the global
// root task; it counts as a live engine object while it lives.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>
#include <vector>

class ITask : public NiRefObject {
public:
    enum State : std::int32_t { STATE_NEW = 0, STATE_RUNNING = 1, STATE_DONE = 2 };

    ITask() = default;
    ~ITask() override = default;

    State GetState() const { return m_eState; }
    ITask* GetParent() const { return m_pkParent; }
    std::size_t GetChildCount() const { return m_kChildren.size() + m_kSequence.size(); }

    // The global root task (null outside the start-up list's lifetime).
    static ITask* GetRootTask() { return ms_pkRoot; }
    static void SetRootTask(ITask* root) { ms_pkRoot = root; }

private:
    static ITask* ms_pkRoot;

    State m_eState = STATE_NEW;
    ITask* m_pkParent = nullptr;
    std::vector<NiPointer<ITask>> m_kChildren;
    std::vector<NiPointer<ITask>> m_kSequence;
};
NiSmartPointer(ITask);

// The frame's tick of the task tree with the application time, and the finish of every
// task when the player leaves the game. Minimal until the task tree's own work: nothing
// runs under the root yet.
void TickTasks(float fTime);
void FinishAllTasks();

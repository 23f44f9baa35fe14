#include "game/ITask.h"

ITask* ITask::ms_pkRoot = nullptr;

void TickTasks(float) {
    // The root holds no task of its own until the task tree's scheduling comes.
}

void FinishAllTasks() {
    // Nothing to finish while no task can be linked under the root.
}

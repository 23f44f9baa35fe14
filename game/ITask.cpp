#include "game/ITask.h"

ITask* ITask::ms_pkRoot = nullptr;

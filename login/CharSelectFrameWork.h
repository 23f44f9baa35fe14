#pragma once
// The character selection screen.
// So far the framework itself: made and registered at start-up, it starts, updates,
// draws nothing and stops as the framework base does; its screen comes with its module.

#include "app/RkFrameWork.h"

class CharSelectFrameWork : public RkFrameWork {
    RkDeclareFrameWork;
};

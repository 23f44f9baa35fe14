#pragma once
// The map-link screen shown while the player passes from one map to another.
// So far the framework itself: made and registered at start-up, it starts, updates,
// draws nothing and stops as the framework base does; its screen comes with its module.

#include "app/RkFrameWork.h"

class LinkFrameWork : public RkFrameWork {
    RkDeclareFrameWork;
};

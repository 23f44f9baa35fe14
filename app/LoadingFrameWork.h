#pragma once
// The loading screen shown while a map is entered.
// So far the framework itself: made and registered at start-up, it starts, updates,
// draws nothing and stops as the framework base does; its screen comes with its module.

#include "app/RkFrameWork.h"

class LoadingFrameWork : public RkFrameWork {
    RkDeclareFrameWork;
};

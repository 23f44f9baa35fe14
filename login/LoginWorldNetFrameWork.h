#pragma once
// The world-server login screen: the connection to the world manager and the choice of a world.
// So far the framework itself: made and registered at start-up, it starts, updates,
// draws nothing and stops as the framework base does; its screen comes with its module.

#include "app/RkFrameWork.h"

class LoginWorldNetFrameWork : public RkFrameWork {
    RkDeclareFrameWork;
};

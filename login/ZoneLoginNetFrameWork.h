#pragma once
// The zone-server login: the hand-over from the world manager to the zone server of the chosen
// character. So far the framework itself: made and registered at start-up, it starts, updates,
// draws nothing and stops as the framework base does; its screen comes with its module.

#include "app/RkFrameWork.h"

class ZoneLoginNetFrameWork : public RkFrameWork {
    RkDeclareFrameWork;
};

#pragma once
// The ids of the program's nine frameworks, kept by the game application when it makes
// them (gameapp/CreateFrameWorks.h), so that a framework can name another one that lives
// in a higher layer: the login screens switch to the loading screen by its id here.

#include "app/RkFrameWork.h"

struct FrameWorkIds {
    RkFrameWorkId pkAccount = nullptr;
    RkFrameWorkId pkLoginWorldNet = nullptr;
    RkFrameWorkId pkZoneLoginNet = nullptr;
    RkFrameWorkId pkCharSelect = nullptr;
    RkFrameWorkId pkCharCreate = nullptr;
    RkFrameWorkId pkLoading = nullptr;
    RkFrameWorkId pkGame = nullptr;
    RkFrameWorkId pkLink = nullptr;
    RkFrameWorkId pkHairShop = nullptr;
};

// The ids kept (all null before the frameworks are made).
const FrameWorkIds& GetFrameWorkIds();
void SetFrameWorkIds(const FrameWorkIds& kIds);

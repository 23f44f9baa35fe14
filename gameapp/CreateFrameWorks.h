#pragma once
// The nine frameworks of the program, made once at start-up and registered with the
// framework manager, which owns them from then on. Each id is kept for later posts.

#include "app/RkFrameWork.h"

// Makes and registers the frameworks in their order: AccountFrameWork,
// LoginWorldNetFrameWork, ZoneLoginNetFrameWork, CharSelectFrameWork,
// CharCreateFrameWork, LoadingFrameWork, GameFrameWork, LinkFrameWork,
// CHairShopFrameWork. A second call registers nothing new.
void CreateFrameWorks();

// The ids kept by CreateFrameWorks (null before it ran).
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
const FrameWorkIds& GetFrameWorkIds();

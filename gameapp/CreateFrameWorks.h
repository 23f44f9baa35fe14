#pragma once
// The nine frameworks of the program, made once at start-up and registered with the
// framework manager, which owns them from then on. Each id is kept for later posts
// (app/FrameWorkIds.h).

#include "app/FrameWorkIds.h"

// Makes and registers the frameworks in their order: AccountFrameWork,
// LoginWorldNetFrameWork, ZoneLoginNetFrameWork, CharSelectFrameWork,
// CharCreateFrameWork, LoadingFrameWork, GameFrameWork, LinkFrameWork,
// CHairShopFrameWork. A second call registers nothing new.
void CreateFrameWorks();

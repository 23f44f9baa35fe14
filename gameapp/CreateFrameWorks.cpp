// The frameworks are made here, in the game application above every screen's module.

#include "gameapp/CreateFrameWorks.h"

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "gameapp/LinkFrameWork.h"
#include "gameapp/LoadingFrameWork.h"
#include "login/AccountFrameWork.h"
#include "login/CHairShopFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"

namespace {

// Registers a new framework unless one of its kind is registered already (the manager
// would keep the first and the new one would leak).
template <class T> RkFrameWorkId Make() {
    RkFrameMgr& manager = RkFrameMgr::Instance();
    if (manager.GetFrameWork(&T::ms_RTTI)) {
        return &T::ms_RTTI;
    }
    return manager.Register(new T());
}

} // namespace

void CreateFrameWorks() {
    FrameWorkIds ids;
    ids.pkAccount = Make<AccountFrameWork>();
    ids.pkLoginWorldNet = Make<LoginWorldNetFrameWork>();
    ids.pkZoneLoginNet = Make<ZoneLoginNetFrameWork>();
    ids.pkCharSelect = Make<CharSelectFrameWork>();
    ids.pkCharCreate = Make<CharCreateFrameWork>();
    ids.pkLoading = Make<LoadingFrameWork>();
    ids.pkGame = Make<GameFrameWork>();
    ids.pkLink = Make<LinkFrameWork>();
    ids.pkHairShop = Make<CHairShopFrameWork>();
    SetFrameWorkIds(ids);
}

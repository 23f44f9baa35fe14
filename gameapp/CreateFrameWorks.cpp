// The frameworks are made here, above the application shell, because the screens belong
// to the login and game modules; the shell only calls CreateFrameWorks.

#include "app/CreateFrameWorks.h"

#include "app/LinkFrameWork.h"
#include "app/LoadingFrameWork.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "login/AccountFrameWork.h"
#include "login/CHairShopFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"

namespace {

FrameWorkIds g_kIds;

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
    g_kIds.pkAccount = Make<AccountFrameWork>();
    g_kIds.pkLoginWorldNet = Make<LoginWorldNetFrameWork>();
    g_kIds.pkZoneLoginNet = Make<ZoneLoginNetFrameWork>();
    g_kIds.pkCharSelect = Make<CharSelectFrameWork>();
    g_kIds.pkCharCreate = Make<CharCreateFrameWork>();
    g_kIds.pkLoading = Make<LoadingFrameWork>();
    g_kIds.pkGame = Make<GameFrameWork>();
    g_kIds.pkLink = Make<LinkFrameWork>();
    g_kIds.pkHairShop = Make<CHairShopFrameWork>();
}

const FrameWorkIds& GetFrameWorkIds() {
    return g_kIds;
}

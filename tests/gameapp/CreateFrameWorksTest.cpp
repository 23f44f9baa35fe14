// The nine frameworks of the program: registered once each, in their order, owned by the
// framework manager; a second call makes no duplicates.

#include "gameapp/CreateFrameWorks.h"
#include "app/RkFrameMgr.h"
#include "login/AccountFrameWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CreateFrameWorksTest, RegistersTheNineFrameworksOnceInOrder) {
    RkFrameMgr& global = RkFrameMgr::Instance(); // the one the frameworks register with
    CreateFrameWorks();
    const FrameWorkIds first = GetFrameWorkIds();
    const std::vector<RkFrameWorkId> ids = {
        first.pkAccount,    first.pkLoginWorldNet, first.pkZoneLoginNet,
        first.pkCharSelect, first.pkCharCreate,    first.pkLoading,
        first.pkGame,       first.pkLink,          first.pkHairShop};
    const std::vector<std::string> names = {
        "AccountFrameWork",    "LoginWorldNetFrameWork", "ZoneLoginNetFrameWork",
        "CharSelectFrameWork", "CharCreateFrameWork",    "LoadingFrameWork",
        "GameFrameWork",       "LinkFrameWork",          "CHairShopFrameWork"};
    ASSERT_EQ(ids.size(), names.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_NE(ids[i], nullptr) << names[i];
        EXPECT_EQ(ids[i]->GetName(), names[i]);
        RkFrameWork* framework = global.GetFrameWork(ids[i]);
        ASSERT_NE(framework, nullptr) << names[i];
        EXPECT_EQ(framework->GetId(), ids[i]);
    }
    RkFrameWork* account = global.GetFrameWork(&AccountFrameWork::ms_RTTI);
    CreateFrameWorks();
    EXPECT_EQ(global.GetFrameWork(&AccountFrameWork::ms_RTTI), account)
        << "the first registration stays; the second call made no new framework";
    // The manager deletes what it owns (a leak here shows under the sanitizer).
    global.Shutdown();
    EXPECT_EQ(global.GetFrameWork(&AccountFrameWork::ms_RTTI), nullptr);
}

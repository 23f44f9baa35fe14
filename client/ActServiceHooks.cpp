// The act, skill and map navigator services: action effects, informs, the navigator route,
// the casting bar, the quick-slot bars' skill marks and the production window.

#include "client/ServiceHookTables.h"

#include "actors/AttackSequenceManager.h"
#include "actors/MainChar.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "effects/EffectMgr.h"
#include "game/ActServices.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/MapNavigator.h"
#include "game/ProductTask.h"
#include "game/SkillServices.h"
#include "ui/RkWinMgr.h"
#include "windows/character/CastingProgressWin.h"
#include "windows/character/RidePetWin.h"
#include "windows/character/ShortCutWin.h"
#include "windows/guild/GTInformWin.h"
#include "windows/items/ProductionWin.h"
#include "windows/social/RollingDiceMsgWin.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- ActServices ---------------------------------------------------------------------------

void HookActionEffect(const DataRow& row, Char& actor) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        effects->PlaySkillEffect(row, actor.GetCurrentCode(), 0.0f, &actor, nullptr, 0xFFFF,
                                 nullptr);
    }
}

// The game screen's central information window, while it runs.
GTInformWin* HookInformWin() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? dynamic_cast<GTInformWin*>(game->GetWin(GameWinSlot::GTInformWin)) : nullptr;
}

void HookShowInform(const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, float seconds, bool clearFirst) {
    if (GTInformWin* inform = HookInformWin()) {
        inform->ShowInform(text, NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f),
                           clearFirst, seconds);
    }
}

void HookCentralInform(const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a, float seconds) {
    if (GTInformWin* inform = HookInformWin()) {
        inform->ClearInform();
        HookShowInform(text, r, g, b, a, seconds, false);
    }
}

bool HookStopNavigatorRoute() {
    const MapNavigatorPtr navigator = GetMapNavigator();
    return navigator && navigator->StopRoute();
}

// The game screen's casting bar, while it runs.
CastingProgressWin* HookCastingBar() {
    return GameSlotWin<CastingProgressWin>(GameWinSlot::CastingProgressWin);
}

// The ride sound waits for the riding work.
} // namespace

void InstallActServiceHooks() {
    ActServices& act = GetActServices();
    // The server's cast (8/71) stops by itself at its end.
    act.m_kStartProductBar = [](std::uint32_t ms) {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->Start(ms, true);
        }
    };
    act.m_kClearProductBar = [] {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->ClearTimer();
        }
    };
    // The riding-pet window opens with the pet mounted, closes with its dismount and
    // shows its hunger.
    act.m_kShowRidePetWin = [](std::uint16_t usRidingId) {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowRidePetWin(usRidingId);
        }
    };
    act.m_kHideRidePetWin = [] {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->HideRidePetWin();
        }
    };
    act.m_kRidePetFeed = [](std::uint16_t usValue) {
        if (RidePetWin* ride = GameSlotWin<RidePetWin>(GameWinSlot::RidePetWin)) {
            ride->SetHunger(usValue);
        }
    };
    act.m_kActionEffect = &HookActionEffect;
    act.m_kCentralInform = &HookCentralInform;
    AbStateInfectee::GetHooks().m_kStopRoute = &StopNavigatorRouteWithNotice;
    act.m_kStopNavigatorRoute = &HookStopNavigatorRoute;
    act.m_kRideItemId = [] { return ItemContainer::Instance().GetRideItemId(); };
    // The game clears the flag when the move it was set for ends (GameFrameWork::FollowsHeading).
    act.m_kCameraFollow = [] {
        FieldScene::Instance().GetCameraCtrl().SetFollowFlag(CameraCtrl::kFollowHeading);
    };
    act.m_kStopAutoMode = [] {
        GameFrameWork* game = GameFrameWork::Find();
        if (game && game->GetAutoMode().IsAutoRun()) {
            game->SetAutoRun(false);
        }
    };
}

namespace {

// The quick-slot bars of the game screen that runs (none without one).
std::array<RkWin*, 10> ShortCutBarsNow() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? game->GetShortCutBars() : std::array<RkWin*, 10>{};
}

template <class Op> void ForEachShortCutBar(Op op) {
    for (RkWin* win : ShortCutBarsNow()) {
        if (auto* bar = dynamic_cast<ShortCutWin*>(win)) {
            op(*bar);
        }
    }
}

// The quick-slot bars answer for the skills they show, the casting bar for the cast, the
// production window while the production task shows it.
} // namespace

void InstallSkillServiceHooks() {
    SkillServices& skill = GetSkillServices();
    skill.m_kLockSkill = [](std::uint16_t id) { ForEachShortCutBar([id](ShortCutWin& bar) { bar.SetSkillToggled(id); }); };
    skill.m_kUnlockSkill = [](std::uint16_t id) {
        ForEachShortCutBar([id](ShortCutWin& bar) { bar.ClearSkillToggled(id); });
    };
    skill.m_kIsSkillLocked = [](std::uint16_t id) {
        bool locked = false;
        ForEachShortCutBar([&](ShortCutWin& bar) { locked = locked || bar.IsSkillToggled(id); });
        return locked;
    };
    skill.m_kCountDownSkill = [](std::uint16_t id) {
        ForEachShortCutBar([id](ShortCutWin& bar) { bar.NotifySkillCoolTime(id); });
    };
    skill.m_kFinishCastingBar = [] {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->Finish();
        }
    };
    skill.m_kRefreshProduction = &HookRefreshProduction;
    skill.m_kCloseProduction = [] {
        auto* win = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin());
        if (RkWinMgr* manager = RkWinMgr::GetInstance(); win && manager && win->IsShown()) {
            manager->Close(win);
        }
    };
}

void InstallMapNavigatorHooks() {
    MapNavigator::Hooks& hooks = MapNavigator::GetHooks();
    hooks.m_kShowInform = [](const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                             std::uint8_t a, float seconds) {
        HookShowInform(text, r, g, b, a, seconds, false);
    };
    hooks.m_kClearInform = [] {
        if (GTInformWin* inform = HookInformWin()) {
            inform->ClearInform();
        }
    };
}

namespace {

// The game screen's camera effect, while it runs.

} // namespace

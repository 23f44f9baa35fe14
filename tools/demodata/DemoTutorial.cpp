// The demonstration's tutorial and newbie guide: the two Lua scripts below the script
// folder, the tutorial's ground mark and the script messages the tutorial shows.
//
// The tutorial plays with the development server's tutorial scenario
// (tools/devserver/scenarios/tutorial.txt): step 1 arrives a second after the map is
// ready; the script places a wolf ahead of the player (some five metres away, between the
// development server's NPC walkers' squares), lays the mark on the ground ahead and
// tells the player to walk there; standing on the mark acknowledges step 1, the server
// answers with step 2 and the script takes the mark and the box away, opens the bag with
// its recall scroll blinking, blinks a free quick slot and the free stat points' raise
// buttons, bursts a spark at the player, draws the camera back and acknowledges step 2;
// the server opens its shop and sends step 3, on which only the shop's weapon entry stays
// usable and blinks. The wolf's handle 5000 is clear of the server's own handles.

#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/demodata/DemoTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> ScriptBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

constexpr std::string_view kTutorialScript =
    R"LUA(-- The demo tutorial (DemoTutorial.cpp).
local kWolf, kWolfHandle = 2, 5000
local kWolfDX, kWolfDY = 150, 120
local kMarkDX, kMarkDY = -70, 90
local kMarkSize = 60
local kReach = 25
local kBagItem, kShopItem = "DemoRecallScroll", "DemoWeapon"
local kSpark = "DemoEffectObject"
local kCameraDistance, kCameraPitch, kCameraHeading = 420, 25, 200

local step = 0
local acked = 0
local markX, markY = 0, 0

local function MainPos()
    local found, x, y = cGetCharPos(cGetMainCharHandle())
    return found, x, y
end

function UpdateStep(kind, s)
    if s == step then
        return
    end
    step = s
    if s == 1 then
        local found, x, y = MainPos()
        if not found then
            step = 0
            return
        end
        cLoadChar(kWolf, kWolfHandle, x + kWolfDX, y + kWolfDY, 225)
        markX, markY = x + kMarkDX, y + kMarkDY
        cShowTutorialMark(true, markX, markY, kMarkSize)
        cOpenBoxAnnounceWin("TutorialWalk")
    elseif s == 2 then
        cShowTutorialMark(false, 0, 0, 0)
        cCloseBoxAnnounceWin()
        -- The bag, a quick slot and the character sheet's free stat points light up; a
        -- spark bursts where the player stands and the camera draws back.
        cShowInvenWin(true)
        cBlinkInven(kBagItem)
        cBlinkShortCut()
        cShowCharWin(true)
        cOpenFreeStat()
        cBlinkFreeStat()
        local found, x, y = MainPos()
        if found then
            cLoadEffect(kSpark, x, y, 0, 1)
        end
        cSetCameraCtrl(kCameraDistance, kCameraPitch, kCameraHeading)
        cAckMainStep(2)
    elseif s == 3 then
        -- The shop opened by the server: only its weapon entry stays usable, and blinks.
        cBlinkItemShop(kShopItem, 0, 0)
        cLockItemShopInv(kShopItem, 0, 0)
    end
end

function Main(kind)
    if step == 1 and acked < 1 then
        local found, x, y = MainPos()
        if found and math.abs(x - markX) <= kReach and math.abs(y - markY) <= kReach then
            acked = 1
            cAckMainStep(1)
        end
    end
end
)LUA";

constexpr std::string_view kNewbieScript =
    R"LUA(-- The demo newbie guide.
function Main(kind)
end

function OpenPlayGuide_BIL_QUEST_1(area, map)
    cOpenPlayGuide_BIL_QUEST_1()
end
)LUA";

} // namespace

void BuildDemoTutorial(DemoTables& tables) {
    tables.AddFile("LuaScript/Tutorial/Tutorial.script", ScriptBytes(kTutorialScript));
    tables.AddFile("LuaScript/NewbieImprove/NewbieImprove.script", ScriptBytes(kNewbieScript));

    // The mark: a golden ring whose "Plane01" gives the decal its look.
    DecalModelSpec spec;
    spec.m_kRootName = "TutorialMark";
    spec.m_kObjectName = "Plane01";
    // A small texture: the demo data stays within its size budget.
    spec.m_uiTextureSize = 16;
    const std::uint8_t inner[4] = {255, 210, 60, 40};
    const std::uint8_t outer[4] = {255, 210, 60, 255};
    std::copy(std::begin(inner), std::end(inner), spec.m_aucInner);
    std::copy(std::begin(outer), std::end(outer), spec.m_aucOuter);
    spec.m_bRing = true;
    spec.m_bAlphaBlend = true;
    spec.m_bTwoSided = true;
    spec.m_bSelfLit = true;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteDecalModelNif(spec, bytes, error)) {
        // The spec is part of the program: a bad one is a bug to fix at once.
        std::fprintf(stderr, "demodata: TutorialMark.nif: %s\n", error.c_str());
        std::abort();
    }
    tables.AddFile("ResSystem/Misc/TutorialMark.nif", std::move(bytes));
}

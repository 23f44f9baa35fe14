/*
 * Implements the functions that Lua scripts call to act on the game: characters, effects, camera,
 * windows, messages and the newbie guide. Each is a plain Lua C function that reads its arguments
 * by position through the LuaHost helpers, acts, pushes its results and returns how many it
 * pushed. Much of the work goes through the optional hooks of GetScriptServices(), and a hook that
 * is not set makes the call do nothing or give zeros. Two tables at the end pair the script-side
 * names with the functions, and the getters hand these tables out.
 */
#include "script/LuaHostFunctions.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NiApplication.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/FaceCutMsgTab.h"
#include "data/SkillTables.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/FontSlots.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "world/FieldScene.h"

#include <lua5.2/lua.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace LuaHost {

// Lua gives 0 for a missing argument or one that does not convert to a number, so callers cannot
// tell that from a real 0.
std::int64_t IntArg(lua_State* pkState, int iIndex) {
    return static_cast<std::int64_t>(lua_tointegerx(pkState, iIndex, nullptr));
}

float NumArg(lua_State* pkState, int iIndex) {
    return static_cast<float>(lua_tonumberx(pkState, iIndex, nullptr));
}

// Follows Lua's own truth rule: only nil, false and a missing argument are false. The number 0
// counts as true, so scripts must pass false to turn something off.
bool FlagArg(lua_State* pkState, int iIndex) {
    return lua_toboolean(pkState, iIndex) != 0;
}

// Never returns null. A number is turned into a string in its stack slot by lua_tolstring, and the
// pointer holds only while that value stays on the Lua stack.
const char* ToText(lua_State* pkState, int iIndex) {
    if (lua_type(pkState, iIndex) != LUA_TSTRING && lua_type(pkState, iIndex) != LUA_TNUMBER) {
        return "";
    }
    const char* pcText = lua_tolstring(pkState, iIndex, nullptr);
    return pcText ? pcText : "";
}

// Keeps the low 8 bits and counts in steps of 2 degrees from the +y axis toward +x: 0 gives (0, 1,
// 0) and 45 gives 90 degrees, about (1, 0, 0). 180 is a full turn, so larger values wrap round.
NiPoint3 DirectionOfByte(std::int64_t iByte) {
    const float fPi = 4.0f * std::atan(1.0f);
    const float fAngle = static_cast<float>(iByte & 0xFF) * 2.0f * fPi / 180.0f;
    return NiPoint3(std::sin(fAngle), std::cos(fAngle), 0.0f);
}

// Lifts a script's flat x and y onto the terrain, so that scripts need not know heights.
NiPoint3 GroundPoint(std::int64_t x, std::int64_t y) {
    const float fX = static_cast<float>(x);
    const float fY = static_cast<float>(y);
    float fZ = 0.0f;
    // Where no ground is found the point stays at height 0.
    if (!FieldScene::Instance().GetGroundHeight(fX, fY, fZ)) {
        fZ = 0.0f;
    }
    return NiPoint3(fX, fY, fZ);
}

// Classes 1 to 25 form lines of five, and integer division finds the start of the line: 7 gives (7
// - 1) / 5 * 5 + 1 = 6, and 25 gives 21.
int FirstClassOfLine(int iClass) {
    if (iClass >= 1 && iClass <= 25) {
        return (iClass - 1) / 5 * 5 + 1;
    }
    // These two are a short line of their own, which the rule of five does not cover. Anything
    // outside 1 to 27 gives 0.
    if (iClass == 26 || iClass == 27) {
        return 26;
    }
    return 0;
}

bool IsAttackActionCode(std::int32_t iCode) {
    // Drops the last four digits: 301234 becomes 300000 and counts as an attack, while 310000
    // stays 310000 and does not.
    const std::int32_t iGroup = iCode / 10000 * 10000;
    return iGroup == 300000 || iGroup == 600000 || iGroup == 700000;
}

// Searches the rows in order and returns the first whose index name matches exactly. No table, no
// name or no match gives an empty row, which tests as false.
ScriptMsg FindScriptMsgByName(const char* pcName) {
    const ScriptMsgTab* pkTable = ScriptMsgTab::GetInstance();
    if (!pkTable || !pcName) {
        return ScriptMsg(nullptr, 0);
    }
    // Made only after the null check above, since a string_view cannot be built from a null
    // pointer.
    const std::string_view kName(pcName);
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const ScriptMsg kRow = pkTable->GetRow(i);
        if (kRow && kRow.GetIndexName() == kName) {
            return kRow;
        }
    }
    return ScriptMsg(nullptr, 0);
}

float CurrentTime() {
    const NiApplication* pkApp = NiApplication::GetApplication();
    return pkApp ? pkApp->GetCurrentTime() : 0.0f;
}

} // namespace LuaHost

namespace {

using namespace LuaHost;

// Cuts the handle to 16 bits, so 65537 looks up handle 1. Null means no manager or no such
// character, and callers must check for it.
Char* CharAt(lua_State* L, int i) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager ? pkManager->FindByHandle(static_cast<std::uint16_t>(IntArg(L, i))) : nullptr;
}

void ShowWindow(ScriptWindow eWindow, bool bOpen) {
    if (GetScriptServices().m_kShowWindow) {
        GetScriptServices().m_kShowWindow(eWindow, bOpen);
    }
}

// False as well when no hook is set to look the window up.
bool HasWindow(ScriptWindow eWindow) {
    return GetScriptServices().m_kFindWindow && GetScriptServices().m_kFindWindow(eWindow);
}

void SetOption(ScriptOption eOption, bool bOn) {
    if (GetScriptServices().m_kSetOption) {
        GetScriptServices().m_kSetOption(eOption, bOn);
    }
}

// Needs both a running game and the hook; otherwise the request is dropped.
void StartCameraEffect(int iKind) {
    if (GameFrameWork::Find() && GetScriptServices().m_kStartCameraEffect) {
        GetScriptServices().m_kStartCameraEffect(iKind);
    }
}

// ---- player state ----

int cGetCurTime(lua_State* L) {
    lua_pushnumber(L, CurrentTime());
    return 1;
}

// Registered under two script names, cGetUser and cGetRemainStatPoint, so a change here reaches
// both.
int cGetRemainStatPoint(lua_State* L) {
    lua_pushinteger(
        L, GetScriptServices().m_kRemainStatPoints ? GetScriptServices().m_kRemainStatPoints() : 0);
    return 1;
}

int cGetHP(lua_State* L) {
    lua_pushinteger(L, AccountCharData::Instance().GetHP());
    return 1;
}

int cGetMaxHP(lua_State* L) {
    lua_pushinteger(L, AccountCharData::Instance().GetMaxHP());
    return 1;
}

int cGetMainCharHandle(lua_State* L) {
    // 0 stands for no main character.
    lua_pushinteger(L, g_pkMainChar ? g_pkMainChar->GetHandle() : 0);
    return 1;
}

// ---- characters ----

int cLoadChar(lua_State* L) {
    CharacterManager* pkManager = CharacterManager::GetInstance();
    if (pkManager) {
        // The second argument is narrowed to 16 bits, the same width CharAt uses to look
        // characters up. Nothing is returned to the script, not even when there is no manager.
        pkManager->CreateMob(
            static_cast<std::uint32_t>(IntArg(L, 1)), static_cast<std::uint16_t>(IntArg(L, 2)),
            GroundPoint(IntArg(L, 3), IntArg(L, 4)), DirectionOfByte(IntArg(L, 5)), false, false);
    }
    return 0;
}

int cDeleteChar(lua_State* L) {
    if (Char* pkChar = CharAt(L, 1)) {
        // A character was found, so the manager exists and needs no second check.
        CharacterManager::GetInstance()->RemoveChar(pkChar);
    }
    return 0;
}

int cMoveChar(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    if (!pkChar) {
        return 0;
    }
    const std::uint32_t uiMode = static_cast<std::uint32_t>(IntArg(L, 4));
    // Compared before SetMoveMode, because afterwards the old mode is no longer there to compare
    // with.
    const bool bChanged = pkChar->GetMoveMode() != uiMode;
    pkChar->SetMoveMode(uiMode);
    pkChar->MoveTo(GroundPoint(IntArg(L, 2), IntArg(L, 3)), bChanged,
                   NiPoint3(9999.9f, 9999.9f, 9999.9f), true);
    return 0;
}

// The number of results varies: false alone when the character is missing, otherwise true, x and
// y. The coordinates are cut toward zero, so -3.7 becomes -3, and the height is not reported.
int cGetCharPos(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    if (!pkChar) {
        lua_pushboolean(L, 0);
        return 1;
    }
    NiPoint3 kPosition;
    pkChar->GetPosition(kPosition);
    lua_pushboolean(L, 1);
    lua_pushinteger(L, static_cast<lua_Integer>(std::trunc(kPosition.x)));
    lua_pushinteger(L, static_cast<lua_Integer>(std::trunc(kPosition.y)));
    return 3;
}

int cActChar(lua_State* L) {
    if (Char* pkChar = CharAt(L, 1)) {
        pkChar->PlayAction(static_cast<std::int32_t>(IntArg(L, 2)), false, false);
    }
    return 0;
}

// The caster starts the skill on the target as the server's chase report would, and a
// skill sequence without damage is queued for it.
int cActSkill(lua_State* L) {
    Char* pkTarget = CharAt(L, 2);
    ActSkillInfoTab* pkSkills = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo kSkill = pkSkills ? pkSkills->FindByName(ToText(L, 3)) : ActiveSkillInfo();
    // The caster is looked up only once the target and the skill are known, so one null check
    // covers all three.
    Char* pkCaster = pkTarget && kSkill ? CharAt(L, 1) : nullptr;
    if (!pkCaster) {
        return 0;
    }
    pkCaster->OnChaseReport(pkTarget, true, kSkill.GetId());
    auto pkSequence = std::make_unique<SkillSequence>();
    pkSequence->m_usSkillId = kSkill.GetId();
    pkSequence->m_sSequenceId = 0;
    // Ownership of the sequence passes to the caster; pkSequence is empty after this line.
    pkCaster->QueueSkillSequence(std::move(pkSequence));
    return 0;
}

// A missing character gives nil, which a script can tell from the 0 of a class outside the known
// lines.
int cGetClass(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    if (!pkChar) {
        lua_pushnil(L);
    } else {
        lua_pushinteger(L, FirstClassOfLine(pkChar->GetClassId()));
    }
    return 1;
}

int cIsDuringMove(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    // A character that is not available counts as moving too, so a script waiting for false waits
    // for both. A missing character gives false at once, so such a wait ends.
    lua_pushboolean(L, pkChar && (pkChar->IsMovingNow() || !pkChar->IsAvailable()));
    return 1;
}

int cIsAttack(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    lua_pushboolean(L,
                    pkChar && IsAttackActionCode(pkChar->GetActionCode(false, nullptr, nullptr)));
    return 1;
}

int cGetCharMode(lua_State* L) {
    Char* pkChar = CharAt(L, 1);
    if (!pkChar) {
        lua_pushnil(L);
    } else {
        lua_pushinteger(L, pkChar->GetModeByte());
    }
    return 1;
}

// Returns false only when there is no game. With a game nothing is returned, whether or not there
// was a main character to move.
int cMoveMainChar(lua_State* L) {
    if (!GameFrameWork::Find()) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (MainChar* pkMain = g_pkMainChar) {
        // Mode, chase flag, auto-move kind and destination are set before StartPendingMove, so
        // that the move starts from this call's values.
        pkMain->SetMoveMode(static_cast<std::uint32_t>(IntArg(L, 3)));
        pkMain->SetChaseTarget(false);
        pkMain->SetAutoMoveKind(1);
        pkMain->SetMoveDestination(GroundPoint(IntArg(L, 1), IntArg(L, 2)));
        pkMain->StartPendingMove();
    }
    return 0;
}

int cGetQuestStatus(lua_State* L) {
    const int iQuest = static_cast<int>(IntArg(L, 1));
    lua_pushinteger(
        L, GetScriptServices().m_kQuestStatus ? GetScriptServices().m_kQuestStatus(iQuest) : 0);
    return 1;
}

// ---- effects, models, scene objects ----

int cLoadEffect(lua_State* L) {
    if (GetScriptServices().m_kPlayEffect) {
        // The sign of the fifth argument is dropped: -2 is passed on as 2.
        GetScriptServices().m_kPlayEffect(ToText(L, 1), GroundPoint(IntArg(L, 2), IntArg(L, 3)),
                                          DirectionOfByte(IntArg(L, 4)), std::fabs(NumArg(L, 5)));
    }
    return 0;
}

int cLoadKFM(lua_State* L) {
    const char* pcName = ToText(L, 1);
    // Folder and file share the name: "abc" gives abc\abc.kfm below the character folder.
    const std::string kPath =
        std::string(GetResourcePath(ResourceFolder::Char)) + pcName + "\\" + pcName + ".kfm";
    if (GetScriptServices().m_kPlaceModel) {
        GetScriptServices().m_kPlaceModel(kPath.c_str(), GroundPoint(IntArg(L, 2), IntArg(L, 3)),
                                          DirectionOfByte(IntArg(L, 4)));
    }
    return 0;
}

int cShowGroundObject(lua_State* L) {
    if (GetScriptServices().m_kShowGroundObject) {
        GetScriptServices().m_kShowGroundObject(ToText(L, 1), FlagArg(L, 2));
    }
    return 0;
}

// ---- camera ----

int cGetCameraCtrl(lua_State* L) {
    // The zeros are what a script gets when no camera hook is set, so it can rely on receiving
    // three numbers.
    float fDistance = 0.0f, fPitch = 0.0f, fHeading = 0.0f;
    if (GetScriptServices().m_kGetCamera) {
        GetScriptServices().m_kGetCamera(fDistance, fPitch, fHeading);
    }
    lua_pushnumber(L, fDistance);
    lua_pushnumber(L, fPitch);
    lua_pushnumber(L, fHeading);
    return 3;
}

int cSetCameraCtrl(lua_State* L) {
    if (GetScriptServices().m_kSetCamera) {
        GetScriptServices().m_kSetCamera(NumArg(L, 1), NumArg(L, 2), NumArg(L, 3));
    }
    return 0;
}

int cResetCamera(lua_State*) {
    // The same path as cCameraEffect, with the kind fixed at 4.
    StartCameraEffect(4);
    return 0;
}

int cCameraEffect(lua_State* L) {
    StartCameraEffect(static_cast<int>(IntArg(L, 1)));
    return 0;
}

int cMoveCamera(lua_State* L) {
    if (!GameFrameWork::Find() || !GetScriptServices().m_kMoveCamera) {
        return 0;
    }
    // Stays at the origin when there is no main character; the ground point then goes to the hook
    // unchanged.
    NiPoint3 kLookAt(0.0f, 0.0f, 0.0f);
    if (g_pkMainChar) {
        g_pkMainChar->GetLookAtPoint(kLookAt);
    }
    const NiPoint3 kGround = GroundPoint(IntArg(L, 1), IntArg(L, 2));
    // The hook gets an offset from the look-at point, not a position: ground (130, 180, 15) with
    // look-at (100, 200, 10) gives (30, -20, 5).
    GetScriptServices().m_kMoveCamera(
        NiPoint3(kGround.x - kLookAt.x, kGround.y - kLookAt.y, kGround.z - kLookAt.z), NumArg(L, 3),
        NumArg(L, 4), static_cast<float>(IntArg(L, 5)));
    return 0;
}

// ---- windows of the game framework ----

int cShowInterface(lua_State* L) {
    if (!GameFrameWork::Find()) {
        return 0;
    }
    const bool bShow = FlagArg(L, 1);
    // Hiding the interface also closes the open windows. Showing it again only sets the option and
    // does not bring them back.
    if (!bShow) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->CloseAll();
        }
    }
    SetOption(ScriptOption::ShowInterface, bShow);
    return 0;
}

// The option is a template argument, so each instance has the plain signature that Lua needs and
// can stand in kCommon without a function of its own.
template <ScriptOption eOption> int ShowOption(lua_State* L) {
    SetOption(eOption, FlagArg(L, 1));
    return 0;
}

// Works like ShowOption, but for windows that need nothing more than opening or closing.
template <ScriptWindow eWindow> int ShowGameWindow(lua_State* L) {
    ShowWindow(eWindow, FlagArg(L, 1));
    return 0;
}

int cShowCharWin(lua_State* L) {
    // Leaves before the tutorial flag can be set, so the flag is not raised for a window that does
    // not exist.
    if (!HasWindow(ScriptWindow::CharInfo)) {
        return 0;
    }
    const bool bOpen = FlagArg(L, 1);
    ShowWindow(ScriptWindow::CharInfo, bOpen);
    if (bOpen) {
        // Only opening sets this; closing the window does not take it back.
        Tutorial::GetInstance()->m_bCharWinOpened = true;
    }
    return 0;
}

int cShowInvenWin(lua_State* L) {
    const bool bOpen = FlagArg(L, 1);
    ShowWindow(ScriptWindow::Inventory, bOpen);
    // The request to show the window goes out in any case, but the tutorial notes it only while a
    // game exists.
    if (bOpen && GameFrameWork::Find()) {
        Tutorial::GetInstance()->m_bInvenWinOpened = true;
    }
    return 0;
}

// The second argument is the index name of a message row, not the text itself. An unknown name, or
// a missing game, window or hook, opens nothing and gives the script no sign of it.
int cOpenNPCDialog(lua_State* L) {
    const ScriptMsg kRow = FindScriptMsgByName(ToText(L, 2));
    if (!GameFrameWork::Find() || !kRow || !HasWindow(ScriptWindow::NpcDialog) ||
        !GetScriptServices().m_kOpenNpcDialog) {
        return 0;
    }
    // The copy gives the hook a null-terminated text that stays valid for the whole call.
    const std::string kText(kRow.GetText());
    GetScriptServices().m_kOpenNpcDialog(static_cast<int>(IntArg(L, 1)), kText.c_str(),
                                         FlagArg(L, 3));
    return 0;
}

int cCloseNPCDialog(lua_State*) {
    if (GetScriptServices().m_kCloseNpcDialog) {
        GetScriptServices().m_kCloseNpcDialog();
    }
    return 0;
}

int cOpenFreeStat(lua_State*) {
    if (GetScriptServices().m_kSendCommand) {
        GetScriptServices().m_kSendCommand(ScriptWindow::FreeStat, 21, 0);
    }
    return 0;
}

int cCloseShopWin(lua_State*) {
    if (GameFrameWork::Find() && GetScriptServices().m_kCloseShops) {
        GetScriptServices().m_kCloseShops();
    }
    return 0;
}

int cEnablePlayGuide(lua_State* L) {
    const bool bOn = FlagArg(L, 1);
    // Set before the game check, so the option changes even without a game; the hook and the
    // tutorial flag below need one.
    SetOption(ScriptOption::PlayGuide, bOn);
    if (!GameFrameWork::Find()) {
        return 0;
    }
    if (GetScriptServices().m_kEnablePlayGuide) {
        GetScriptServices().m_kEnablePlayGuide(bOn);
    }
    if (bOn) {
        // Switching the guide off leaves this flag as it is.
        Tutorial::GetInstance()->m_bFirstPlayGuidePending = true;
    }
    return 0;
}

// ---- windows made and found by scripts ----

int cGetWin(lua_State* L) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    RkWin* pkWin = pkManager ? pkManager->FindWindowByName(ToText(L, 1)) : nullptr;
    if (!pkWin) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushboolean(L, 1);
    // Light userdata is a bare pointer: Lua neither owns the window nor frees it.
    lua_pushlightuserdata(L, pkWin);
    return 2;
}

// The first result says whether the window was found, the second whether it is shown. A script
// must test the first, as the second is absent when it is false.
int cGetShowWin(lua_State* L) {
    RkWin* pkWin = LuaScript::ToWindow(L, 1);
    if (!pkWin) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushboolean(L, 1);
    lua_pushboolean(L, pkWin->IsShown());
    return 2;
}

// Hands a window the script made to the script: kept alive while the script lives.
int PushMadeWindow(lua_State* L, RkWin* pkWin) {
    if (!pkWin) {
        lua_pushnil(L);
        return 1;
    }
    // Without a script object for this state, the pointer is still handed over but nothing keeps
    // the window alive for it.
    if (LuaScript* pkScript = LuaScript::FromState(L)) {
        pkScript->KeepWindow(pkWin);
    }
    lua_pushlightuserdata(L, pkWin);
    return 1;
}

std::int32_t Coord(lua_State* L, int i) {
    return static_cast<std::int32_t>(IntArg(L, i));
}

std::uint32_t Size(lua_State* L, int i) {
    // Limits a size to 0 to 4096: -5 gives 0 and 5000 gives 4096. Negative values are caught
    // first, since as unsigned numbers they would become huge.
    const std::int64_t iSize = IntArg(L, i);
    return iSize < 0 ? 0u : static_cast<std::uint32_t>(std::min<std::int64_t>(iSize, 4096));
}

int cCreateSprite(lua_State* L) {
    RkWin* pkParent = LuaScript::ToWindow(L, 1);
    // Scripts name no image, so the sprite is made from a solid color texture and stretches over
    // the position and size they give. Without a texture no window is made and the script gets
    // nil.
    NiSourceTexturePtr spTexture = CreateSolidColorTexture(0, 0, 0, 255);
    RkWinSpr* pkWin = spTexture ? RkWinSpr::NewFromTexture(spTexture, Coord(L, 2), Coord(L, 3),
                                                           static_cast<std::int32_t>(Size(L, 4)),
                                                           static_cast<std::int32_t>(Size(L, 5)),
                                                           pkParent, nullptr, 0)
                                : nullptr;
    if (pkWin) {
        pkWin->Enable(FlagArg(L, 6));
        pkWin->SetAlpha(NumArg(L, 7));
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            // The sprite is handed to the window manager to open; texts and buttons are shown with
            // Show(true) instead.
            pkManager->Open(pkWin);
        }
    }
    return PushMadeWindow(L, pkWin);
}

// Shared by cCreateText and the label of cCreateButton. Returns null when the window could not be
// made, which PushMadeWindow turns into nil.
RkWinText* MakeText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::uint32_t w,
                    std::uint32_t h, bool bEnabled, const char* pcText) {
    RkWinText* pkText = RkWinText::New(x, y, w, h, GetFontByIndex(0), pkParent, nullptr, 0);
    if (pkText) {
        pkText->Enable(bEnabled);
        pkText->Show(true);
        pkText->SetText(pcText);
        pkText->SetAlign(5);
    }
    return pkText;
}

int cCreateText(lua_State* L) {
    return PushMadeWindow(L, MakeText(LuaScript::ToWindow(L, 1), Coord(L, 2), Coord(L, 3),
                                      Size(L, 4), Size(L, 5), FlagArg(L, 6), ToText(L, 7)));
}

int cCreateButton(lua_State* L) {
    RkWin* pkParent = LuaScript::ToWindow(L, 1);
    const std::uint32_t w = Size(L, 4), h = Size(L, 5);
    NiSourceTexturePtr spTexture = CreateSolidColorTexture(0, 0, 0, 255);
    // The texture is wrapped in sprite data first because RkWinBut::New takes its image in that
    // form. A failure at either step leads to a null button, and so to nil.
    RkSprDataPtr spData =
        spTexture
            ? CreateSprDataFromTexture(spTexture, false, Coord(L, 2), Coord(L, 3),
                                       static_cast<std::int32_t>(w), static_cast<std::int32_t>(h))
            : nullptr;
    RkWinBut* pkButton =
        spData ? RkWinBut::New(Coord(L, 2), Coord(L, 3), spData, pkParent, 1, nullptr, 0) : nullptr;
    if (pkButton) {
        pkButton->Enable(FlagArg(L, 6));
        pkButton->Show(true);
        // The label is a child of the button, at its corner and of its size, and is made disabled.
        // The script gets only the button, not the label.
        MakeText(pkButton, 0, 0, w, h, false, ToText(L, 7));
    }
    return PushMadeWindow(L, pkButton);
}

// ---- messages ----

int cAddSysMsg(lua_State* L) {
    // Without a game the message is dropped.
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowSystemMessage(ToText(L, 1));
    }
    return 0;
}

int cScriptMsg(lua_State* L) {
    // Scripts name the row, while the hook takes its id. A name that is not in the table shows
    // nothing.
    const ScriptMsg kRow = FindScriptMsgByName(ToText(L, 1));
    if (kRow && GetScriptServices().m_kShowScriptMsg) {
        GetScriptServices().m_kShowScriptMsg(kRow.GetId(),
                                             static_cast<std::uint16_t>(IntArg(L, 2)));
    }
    return 0;
}

int cSetEnableInput(lua_State* L) {
    if (GetScriptServices().m_kSetInputEnabled) {
        GetScriptServices().m_kSetInputEnabled(FlagArg(L, 1));
    }
    return 0;
}

// ---- newbie guide ----

void ShowPlayGuideEntry(int iEntry) {
    if (GameFrameWork::Find() && GetScriptServices().m_kShowPlayGuideEntry) {
        GetScriptServices().m_kShowPlayGuideEntry(iEntry);
    }
}

int cOpenPlayGuide(lua_State*) {
    // The entry number is fixed; arguments from the script are ignored.
    ShowPlayGuideEntry(11);
    return 0;
}

int cOpenPlayGuide_BIL_QUEST_1(lua_State*) {
    ShowPlayGuideEntry(69);
    return 0;
}

// The strings are the names scripts call, so changing one breaks the scripts that use it, while
// the C++ functions can be renamed freely. A new function can be called by scripts only once it
// has a row in a table.
constexpr LuaHostFunction kCommon[] = {
    {"cGetCurTime", &cGetCurTime},
    {"cGetUser", &cGetRemainStatPoint},
    {"cGetRemainStatPoint", &cGetRemainStatPoint},
    {"cGetHP", &cGetHP},
    {"cGetMaxHP", &cGetMaxHP},
    {"cGetMainCharHandle", &cGetMainCharHandle},
    {"cLoadChar", &cLoadChar},
    {"cDeleteChar", &cDeleteChar},
    {"cMoveChar", &cMoveChar},
    {"cGetCharPos", &cGetCharPos},
    {"cActChar", &cActChar},
    {"cActSkill", &cActSkill},
    {"cGetClass", &cGetClass},
    {"cIsDuringMove", &cIsDuringMove},
    {"cIsAttack", &cIsAttack},
    {"cGetCharMode", &cGetCharMode},
    {"cMoveMainChar", &cMoveMainChar},
    {"cGetQuestStatus", &cGetQuestStatus},
    {"cLoadEffect", &cLoadEffect},
    {"cLoadKFM", &cLoadKFM},
    {"cShowGroundObject", &cShowGroundObject},
    {"cGetCameraCtrl", &cGetCameraCtrl},
    {"cSetCameraCtrl", &cSetCameraCtrl},
    {"cResetCamera", &cResetCamera},
    {"cCameraEffect", &cCameraEffect},
    {"cMoveCamera", &cMoveCamera},
    {"cShowInterface", &cShowInterface},
    {"cShowBasicInfo", &ShowOption<ScriptOption::ShowBasicInfo>},
    {"cShowHPBar", &ShowOption<ScriptOption::ShowHPBar>},
    {"cShowSPBar", &ShowOption<ScriptOption::ShowSPBar>},
    {"cShowNPCName", &ShowOption<ScriptOption::ShowNPCName>},
    {"cShowHelpWin", &ShowGameWindow<ScriptWindow::Help>},
    {"cShowCharWin", &cShowCharWin},
    {"cShowInvenWin", &cShowInvenWin},
    {"cShowSkillWin", &ShowGameWindow<ScriptWindow::Skill>},
    {"cShowAnnounceWin", &ShowGameWindow<ScriptWindow::Announce>},
    {"cShowQuestNewsWin", &ShowGameWindow<ScriptWindow::QuestNews>},
    {"cShowMiniMapSideWin", &ShowGameWindow<ScriptWindow::MiniMapSide>},
    {"cOpenNPCDialog", &cOpenNPCDialog},
    {"cCloseNPCDialog", &cCloseNPCDialog},
    {"cOpenFreeStat", &cOpenFreeStat},
    {"cCloseShopWin", &cCloseShopWin},
    {"cEnablePlayGuide", &cEnablePlayGuide},
    {"cGetWin", &cGetWin},
    {"cGetShowWin", &cGetShowWin},
    {"cCreateSprite", &cCreateSprite},
    {"cCreateText", &cCreateText},
    {"cCreateButton", &cCreateButton},
    {"cAddSysMsg", &cAddSysMsg},
    {"cScriptMsg", &cScriptMsg},
    {"cSetEnableInput", &cSetEnableInput},
};

// Kept apart from kCommon, so a script given only the common table does not find these names.
constexpr LuaHostFunction kNewBie[] = {
    {"cOpenPlayGuide", &cOpenPlayGuide},
    {"cOpenPlayGuide_BIL_QUEST_1", &cOpenPlayGuide_BIL_QUEST_1},
};

} // namespace

// The span points into a table with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const LuaHostFunction> GetCommonHostFunctions() {
    return kCommon;
}

std::span<const LuaHostFunction> GetNewBieHostFunctions() {
    return kNewBie;
}

// The tutorial script's own host functions: the step acknowledgement, blinks, locks,
// progress flags, the screen text, the ground mark and the tutorial's windows.

#include "game/GameFrameWork.h"
#include "script/LuaHostFunctions.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/RkWinMgr.h"
#include "ui/TextScreenEffect.h"

#include <lua5.2/lua.hpp>

#include <string>

namespace {

using namespace LuaHost;

// cAckMainStep sends its one-byte body under this department and command pair.
constexpr std::uint32_t kTutorialDepartment = 4;
constexpr std::uint32_t kAckStepCommand = 279;
// A speech bubble that stays until it is closed.
constexpr float kLastingSpeechSeconds = 1000000.0f;

// GetInstance makes the object on its first call and returns the same pointer afterwards, so the
// dereference needs no null test.
Tutorial& State() {
    return *Tutorial::GetInstance();
}

// The returned 1 tells Lua how many values on its stack are results. A host function that returns
// 0 hands the script nothing.
int PushBool(lua_State* L, bool b) {
    lua_pushboolean(L, b);
    return 1;
}

// A blink's id goes to the script whether or not an entry was made (-1 then).
int PushId(lua_State* L, bool bMade, int iId) {
    // The id counts only when bMade is true. Otherwise iId is still the caller's initial 0, which
    // is also a real id (the first one after a Tutorial::Reset), so -1 has to stand for failure.
    lua_pushinteger(L, bMade ? iId : -1);
    return 1;
}

// Leaves two results, the first id and the count. With 3 as the next free id, five blinking
// buttons give 3 and 5, meaning ids 3 to 7. A made range can still have count 0; its first number
// is then an id not handed out yet, so a script must go by the count.
int PushRange(lua_State* L, bool bMade, int iFirst, int iCount) {
    lua_pushinteger(L, bMade ? iFirst : -1);
    lua_pushinteger(L, bMade ? iCount : 0);
    return 2;
}

// ---- steps and switches ----

int cAckMainStep(lua_State* L) {
    // Without a game object the acknowledgement is dropped, and the script is not told.
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        // Only the low eight bits travel: step 258 goes out as 2 and -1 as 255.
        const std::uint8_t ucStep = static_cast<std::uint8_t>(IntArg(L, 1) & 0xFF);
        pkGame->SendZoneMessage(kTutorialDepartment, kAckStepCommand, &ucStep, 1);
    }
    return 0;
}

// Tutorial::Update tests this switch before it lays the ground mark. Blinks, locks and progress
// flags work whether it is on or off, and switching it off does not hide a mark already shown.
int cTutorialEnable(lua_State* L) {
    State().m_bEnabled = FlagArg(L, 1);
    return 0;
}

// Does nothing, but it must stay in the table: a script calling a name that is not defined would
// stop with a Lua error.
int cHideNewbieToolTip(lua_State*) {
    return 0;
}

// ---- blinks ----

int cBlinkMainMenu(lua_State* L) {
    const std::int64_t iKind = IntArg(L, 1);
    // Kinds 1, 2 and 3 pick buttons 6, 5 and 1; any other number, 0 included, picks button 9.
    const int iButton = iKind == 1 ? 6 : iKind == 2 ? 5 : iKind == 3 ? 1 : 9;
    Tutorial::BlinkMainMenu(true, iButton);
    return 0;
}

// The main menu's blink has no id, so it is ended here and not through cRemoveBlinkEffect.
int cRemoveBlinkMainMenu(lua_State*) {
    Tutorial::BlinkMainMenu(false, 0);
    return 0;
}

// The stat buttons blink as one range of ids, but cRemoveBlinkEffect takes one id, so the script
// removes them one by one.
int cBlinkFreeStat(lua_State* L) {
    int iFirst = 0, iCount = 0;
    const bool bMade = State().BlinkFreeStat(iFirst, iCount);
    return PushRange(L, bMade, iFirst, iCount);
}

// Takes an item name, a list kind from 0 to 2 and a page counted from 0. On success the shop has
// also been sent the commands for that list and page.
int cBlinkItemShop(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkItemShopEntry(ToText(L, 1), static_cast<int>(IntArg(L, 2)),
                                                  static_cast<int>(IntArg(L, 3)), iId);
    return PushId(L, bMade, iId);
}

// Same arguments as cBlinkItemShop, except that the kind runs from 0 to 4.
int cBlinkSkillShop(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkSkillShopEntry(ToText(L, 1), static_cast<int>(IntArg(L, 2)),
                                                   static_cast<int>(IntArg(L, 3)), iId);
    return PushId(L, bMade, iId);
}

// Slots 0 and 1 are accepted; any other number answers -1.
int cBlinkStoneShop(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkStoneShopSlot(static_cast<int>(IntArg(L, 1)), iId);
    return PushId(L, bMade, iId);
}

int cBlinkInven(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkInventoryItem(ToText(L, 1), iId);
    return PushId(L, bMade, iId);
}

int cBlinkSkill(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkSkill(ToText(L, 1), iId);
    return PushId(L, bMade, iId);
}

int cBlinkShortCut(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkShortCut(iId);
    return PushId(L, bMade, iId);
}

// The type number is passed on unchecked. A type with no registered window still counts as made,
// so the script then gets a count of 0 and not the -1 of a failure.
int cBlinkEffect(lua_State* L) {
    const Tutorial::eBlinkEffectType aeTypes[] = {
        static_cast<Tutorial::eBlinkEffectType>(static_cast<int>(IntArg(L, 1)))};
    int iFirst = 0, iCount = 0;
    const bool bMade = State().BlinkTargets(aeTypes, iFirst, iCount);
    return PushRange(L, bMade, iFirst, iCount);
}

// An id without an entry is ignored, so a script may pass back the -1 of a failed blink.
int cRemoveBlinkEffect(lua_State* L) {
    State().RemoveBlink(static_cast<int>(IntArg(L, 1)));
    return 0;
}

// This entry stands for the quest window itself, not for an effect laid over it. End it with
// cRemoveQuestBlinkEffect, which also asks for the quest to come off the accept list;
// cRemoveBlinkEffect would drop the entry alone.
int cBlinkQuestAccept(lua_State* L) {
    int iId = 0;
    const bool bMade = State().BlinkQuestAccept(iId);
    return PushId(L, bMade, iId);
}

int cRemoveQuestBlinkEffect(lua_State* L) {
    State().RemoveQuestBlink(static_cast<int>(IntArg(L, 1)));
    return 0;
}

// ---- screen text, ground mark and the tutorial's windows ----

int cStartTextScreenEffect(lua_State* L) {
    // A name without a message row leaves the shared effect as it is.
    const ScriptMsg kRow = FindScriptMsgByName(ToText(L, 1));
    if (!kRow) {
        return 0;
    }
    const std::string kText(kRow.GetText());
    TextScreenEffect& kEffect = TextScreenEffect::Instance();
    // There is one effect for the whole process, and cStopTextScreenEffect and
    // cIsEndTextScreenEffect address the same one. The closing steps are not added here; they come
    // from cStopTextScreenEffect.
    kEffect.Start(kText.c_str(), CurrentTime(), 0.5f);
    kEffect.AddStep(TextScreenEffect::STEP_FADE_OUT);
    kEffect.AddStep(TextScreenEffect::STEP_SCROLL);
    return 0;
}

// Adds the closing steps and returns at once; the script polls cIsEndTextScreenEffect to learn
// when the effect is over.
int cStopTextScreenEffect(lua_State*) {
    TextScreenEffect& kEffect = TextScreenEffect::Instance();
    kEffect.AddStep(TextScreenEffect::STEP_FADE_IN);
    kEffect.AddStep(TextScreenEffect::STEP_FINISH);
    return 0;
}

int cIsEndTextScreenEffect(lua_State* L) {
    return PushBool(L, TextScreenEffect::Instance().IsFinished());
}

// Takes the show flag, two ground coordinates and a size. Hiding ignores the coordinates but still
// sets the size, so each call that shows the mark has to pass its own.
int cShowTutorialMark(lua_State* L) {
    const bool bShow = FlagArg(L, 1);
    // A hidden mark keeps its last position: no ground point is looked up.
    NiPoint3 kPoint = State().GetMarkPosition();
    if (bShow) {
        // The script gives two coordinates only; GroundPoint supplies the complete point, height
        // included.
        kPoint = GroundPoint(IntArg(L, 2), IntArg(L, 3));
    }
    State().ShowMark(bShow, kPoint.x, kPoint.y, kPoint.z, static_cast<float>(IntArg(L, 4)));
    return 0;
}

// The tutorial's own windows open and close through the window manager.
void ShowTutorialWindow(RkWin* pkWin, bool bOpen) {
    // A null window is an expected case: Tutorial::Setup makes neither window when the mark's
    // model cannot be loaded or the creating hook is empty.
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkWin || !pkManager) {
        return;
    }
    if (bOpen) {
        pkManager->Open(pkWin);
    } else {
        pkManager->Close(pkWin);
    }
}

int cOpenQuestConditionWin(lua_State* L) {
    // Starts the count at 0 and hands it to the window before the window opens, so it does not
    // come up with the numbers of an earlier task.
    State().OpenQuestCondition(static_cast<std::uint32_t>(IntArg(L, 1)),
                               static_cast<int>(IntArg(L, 2)));
    ShowTutorialWindow(State().GetQuestConditionWin(), true);
    return 0;
}

// Closing leaves the kill count alone, so cIsEndWar still gives the same answer afterwards.
int cCloseQuestConditionWin(lua_State*) {
    ShowTutorialWindow(State().GetQuestConditionWin(), false);
    return 0;
}

// True once the kill count equals the target, whether the window is open or closed; false when the
// window was not created.
int cIsEndWar(lua_State* L) {
    return PushBool(L, State().IsQuestConditionDone());
}

// An unknown row name returns before both steps: the text stays and the window is not opened.
int cOpenBoxAnnounceWin(lua_State* L) {
    const ScriptMsg kRow = FindScriptMsgByName(ToText(L, 1));
    if (!kRow) {
        return 0;
    }
    const std::string kText(kRow.GetText());
    State().SetBoxAnnounceText(kText.c_str());
    ShowTutorialWindow(State().GetBoxAnnounceWin(), true);
    return 0;
}

int cCloseBoxAnnounceWin(lua_State*) {
    ShowTutorialWindow(State().GetBoxAnnounceWin(), false);
    return 0;
}

// Argument 1 is the character's handle, cut to 16 bits, and argument 2 the row name. The bubble
// gets 1000000 seconds, about eleven and a half days, so in practice it stays until
// cCloseTextBoxMsgWin sets its duration to 0.
int cOpenTextBoxMsgWin(lua_State* L) {
    const ScriptMsg kRow = FindScriptMsgByName(ToText(L, 2));
    if (kRow && GetScriptServices().m_kShowSpeech) {
        const std::string kText(kRow.GetText());
        GetScriptServices().m_kShowSpeech(static_cast<std::uint16_t>(IntArg(L, 1)), kText.c_str(),
                                          kLastingSpeechSeconds);
    }
    return 0;
}

int cCloseTextBoxMsgWin(lua_State* L) {
    if (GetScriptServices().m_kSetSpeechDuration) {
        GetScriptServices().m_kSetSpeechDuration(static_cast<std::uint16_t>(IntArg(L, 1)), 0.0f);
    }
    return 0;
}

// ---- progress flags ----

template <bool Tutorial::*pFlag> int IsFlag(lua_State* L) {
    // The flag is a template argument, so each one gets its own function with the plain signature
    // the table needs, and a new flag takes only table rows.
    return PushBool(L, State().*pFlag);
}

// Writes the flag either way, so a script can clear one before it waits for it again.
template <bool Tutorial::*pFlag> int SetFlag(lua_State* L) {
    State().*pFlag = FlagArg(L, 1);
    return 0;
}

// ---- game queries ----

template <bool (*pfnQuery)()> int AskGame(lua_State* L) {
    return PushBool(L, pfnQuery());
}

// A null name answers false, as the queries in Tutorial test for it.
template <bool (*pfnQuery)(const char*)> int AskGameByName(lua_State* L) {
    return PushBool(L, pfnQuery(ToText(L, 1)));
}

// ---- locks ----

template <bool (Tutorial::*pfnSet)(bool)> int SetLock(lua_State* L) {
    (State().*pfnSet)(FlagArg(L, 1));
    // The setter's own result is dropped, so a script cannot tell whether the lock took effect.
    return 0;
}

// SetStoneShopLocked is static, so it does not fit SetLock, which takes a pointer to a non-static
// member.
int cSetLockStoneShop(lua_State* L) {
    Tutorial::SetStoneShopLocked(FlagArg(L, 1));
    return 0;
}

// The argument names the slot left usable, not the one to lock: 0 dims slot 1, and any other value
// dims slot 0.
int cLockStoneShopInv(lua_State* L) {
    Tutorial::LockStoneShopSlots(static_cast<int>(IntArg(L, 1)));
    return 0;
}

// The named item's button is the one left alone; the page's other buttons are dimmed. The
// arguments are those of cBlinkItemShop.
int cLockItemShopInv(lua_State* L) {
    Tutorial::LockItemShopEntries(ToText(L, 1), static_cast<int>(IntArg(L, 2)),
                                  static_cast<int>(IntArg(L, 3)));
    return 0;
}

int cLockSkillShopInv(lua_State* L) {
    Tutorial::LockSkillShopEntries(ToText(L, 1), static_cast<int>(IntArg(L, 2)),
                                   static_cast<int>(IntArg(L, 3)));
    return 0;
}

int cSetItemShopTab(lua_State* L) {
    Tutorial::SetItemShopTab(static_cast<int>(IntArg(L, 1)));
    return 0;
}

// The names on the left are what the script files call, so renaming one breaks the scripts that
// use it. A new host function can be reached only once it has a row here.
constexpr LuaHostFunction kTutorial[] = {
    {"cAckMainStep", &cAckMainStep},
    {"cTutorialEnable", &cTutorialEnable},
    {"cHideNewbieToolTip", &cHideNewbieToolTip},
    {"cBlinkMainMenu", &cBlinkMainMenu},
    {"cRemoveBlinkMainMenu", &cRemoveBlinkMainMenu},
    {"cBlinkFreeStat", &cBlinkFreeStat},
    {"cBlinkItemShop", &cBlinkItemShop},
    {"cBlinkSkillShop", &cBlinkSkillShop},
    {"cBlinkStoneShop", &cBlinkStoneShop},
    {"cBlinkInven", &cBlinkInven},
    {"cBlinkSkill", &cBlinkSkill},
    {"cBlinkShortCut", &cBlinkShortCut},
    {"cBlinkEffect", &cBlinkEffect},
    {"cRemoveBlinkEffect", &cRemoveBlinkEffect},
    {"cBlinkQuestAccept", &cBlinkQuestAccept},
    {"cRemoveQuestBlinkEffect", &cRemoveQuestBlinkEffect},
    {"cStartTextScreenEffect", &cStartTextScreenEffect},
    {"cStopTextScreenEffect", &cStopTextScreenEffect},
    {"cIsEndTextScreenEffect", &cIsEndTextScreenEffect},
    {"cShowTutorialMark", &cShowTutorialMark},
    {"cOpenQuestConditionWin", &cOpenQuestConditionWin},
    {"cCloseQuestConditionWin", &cCloseQuestConditionWin},
    {"cIsEndWar", &cIsEndWar},
    {"cOpenBoxAnnounceWin", &cOpenBoxAnnounceWin},
    {"cCloseBoxAnnounceWin", &cCloseBoxAnnounceWin},
    {"cOpenTextBoxMsgWin", &cOpenTextBoxMsgWin},
    {"cCloseTextBoxMsgWin", &cCloseTextBoxMsgWin},
    {"cIsOpenCharWin", &IsFlag<&Tutorial::m_bCharWinOpened>},
    {"cSetOpenCharWin", &SetFlag<&Tutorial::m_bCharWinOpened>},
    {"cIsOpenInvenWin", &IsFlag<&Tutorial::m_bInvenWinOpened>},
    {"cSetOpenInvenWin", &SetFlag<&Tutorial::m_bInvenWinOpened>},
    {"cIsOpenSkillWin", &IsFlag<&Tutorial::m_bSkillWinOpened>},
    {"cSetOpenSkillWin", &SetFlag<&Tutorial::m_bSkillWinOpened>},
    {"cIsBuyStone", &IsFlag<&Tutorial::m_bStoneBought>},
    {"cSetBuyStone", &SetFlag<&Tutorial::m_bStoneBought>},
    {"cIsUseStone", &IsFlag<&Tutorial::m_bStoneUsed>},
    {"cSetUseStone", &SetFlag<&Tutorial::m_bStoneUsed>},
    {"cIsRegistSkill", &IsFlag<&Tutorial::m_bSkillRegistered>},
    {"cSetRegistSkill", &SetFlag<&Tutorial::m_bSkillRegistered>},
    {"cIsOpenQuestWin", &IsFlag<&Tutorial::m_bQuestWinOpened>},
    {"cSetOpenQuestWin", &SetFlag<&Tutorial::m_bQuestWinOpened>},
    {"cIsOpenItemShop", &AskGame<&Tutorial::IsItemShopOpen>},
    {"cIsOpenSkillShop", &AskGame<&Tutorial::IsSkillShopOpen>},
    {"cIsOpenNPCDialog", &AskGame<&Tutorial::IsNpcDialogOpen>},
    {"cIsHaveItem", &AskGameByName<&Tutorial::HasItem>},
    {"cIsEquipItem", &AskGameByName<&Tutorial::IsEquipped>},
    {"cIsLearnSkill", &AskGameByName<&Tutorial::IsSkillLearned>},
    {"cIsSelectSkill", &AskGameByName<&Tutorial::IsSkillSelected>},
    {"cSetLockItemSell", &SetLock<&Tutorial::SetItemSellLocked>},
    {"cSetLockItemShop", &SetLock<&Tutorial::SetItemShopLocked>},
    {"cSetLockSkillShop", &SetLock<&Tutorial::SetSkillShopLocked>},
    {"cSetLockItemShopTab", &SetLock<&Tutorial::SetItemShopTabLocked>},
    {"cSetLockSkillShopTab", &SetLock<&Tutorial::SetSkillShopTabLocked>},
    {"cSetHideQuestGiveUp", &SetLock<&Tutorial::SetQuestGiveUpHidden>},
    {"cSetLockStoneShop", &cSetLockStoneShop},
    {"cLockStoneShopInv", &cLockStoneShopInv},
    {"cLockItemShopInv", &cLockItemShopInv},
    {"cLockSkillShopInv", &cLockSkillShopInv},
    {"cSetItemShopTab", &cSetItemShopTab},
};

} // namespace

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const LuaHostFunction> GetTutorialHostFunctions() {
    return kTutorial;
}

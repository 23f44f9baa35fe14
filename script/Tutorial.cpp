/*
 * Carries out what the tutorial script asks for: it makes buttons blink, dims shop buttons, keeps
 * a mark on the ground and counts kills toward a target. The game's windows are reached through
 * the hooks of ScriptServices, and a missing hook or window turns a request into a false answer or
 * no action. Blinks share one id counter and one map, from which RemoveBlink takes them again.
 * Setup has to run before the mark and the tutorial's own two windows can be used; Update then
 * lays the mark while the tutorial is enabled, and Reset drops mark, windows, blinks, flags and
 * counters.
 */
#include "script/Tutorial.h"

#include "app/ResourcePaths.h"
#include "data/ItemInfoTab.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "engine/core/NiColor.h"
#include "script/ScriptServices.h"
#include "ui/RkWinMgr.h"
#include "ui/TextScreenEffect.h"
#include "world/FieldScene.h"
#include "world/WdSceneSearch.h"

#include <algorithm>
#include <string>

namespace {

// The hook is tested first because calling an empty std::function throws.
RkWin* FindWindow(ScriptWindow eWindow) {
    const ScriptServices& kServices = GetScriptServices();
    return kServices.m_kFindWindow ? kServices.m_kFindWindow(eWindow) : nullptr;
}

RkWin* FindElement(TutorialElement eElement, int iIndex, const char* pcName) {
    const ScriptServices& kServices = GetScriptServices();
    return kServices.m_kFindElement ? kServices.m_kFindElement(eElement, iIndex, pcName) : nullptr;
}

// False means either that the hook is empty or that the window did not take the command.
bool SendCommand(ScriptWindow eWindow, std::int32_t iCommand, std::int32_t iData) {
    const ScriptServices& kServices = GetScriptServices();
    return kServices.m_kSendCommand && kServices.m_kSendCommand(eWindow, iCommand, iData);
}

// A null name is answered here and does not reach the hook.
bool Query(TutorialQuery eQuery, const char* pcName) {
    const ScriptServices& kServices = GetScriptServices();
    return pcName && kServices.m_kQuery && kServices.m_kQuery(eQuery, pcName);
}

bool IsShown(ScriptWindow eWindow) {
    RkWin* pkWin = FindWindow(eWindow);
    return pkWin && pkWin->IsShown();
}

// Transparency and the enabled state change together, so a dimmed button also stops taking input.
// Null is accepted, which lets callers pass the result of FindElement straight in.
void Dim(RkWin* pkButton, bool bDim) {
    if (pkButton) {
        pkButton->SetAlpha(bDim ? 0.5f : 1.0f);
        pkButton->Enable(!bDim);
    }
}

// The tab command of an item-shop list kind (2 for weapons and any unknown kind).
std::int32_t ItemShopTabCommand(int iKind) {
    return iKind == 1 ? 3 : iKind == 2 ? 4 : 2;
}

} // namespace

// The object is not deleted at process exit, so its destructor does not run then; Reset is what
// gives up the mark and the windows.
Tutorial* Tutorial::GetInstance() {
    static Tutorial* pkInstance = new Tutorial;
    return pkInstance;
}

Tutorial::Tutorial() = default;

Tutorial::~Tutorial() = default;

void Tutorial::Setup(GameFrameWork*) {
    const std::string kPath = std::string(GetSystemResourcePath()) + "Misc\\TutorialMark.nif";
    NiNodePtr spFile = LoadNifAsNode(kPath.c_str(), nullptr);
    // This plain pointer lives only as long as spFile holds the loaded file. Without the file or
    // its plane, Setup ends before it touches an earlier mark, and it creates no windows either.
    NiAVObject* pkPlane = spFile ? spFile->GetObjectByName("Plane01") : nullptr;
    if (!pkPlane) {
        return;
    }
    // On a repeated Setup the scene root still holds the old node, and replacing the pointer alone
    // would leave that node in the scene.
    DetachMark();
    m_spMarkNode = new NiNode;
    GroundDecalBuilder::TakeDecalProperties(*pkPlane, *m_spMarkNode);
    // The mark hangs below the field scene's root and lies on the map's objects and its
    // terrain, as the field scene's own ground marks do.
    FieldScene& kScene = FieldScene::Instance();
    if (NiNode* pkRoot = kScene.GetSceneRoot()) {
        pkRoot->AttachChild(m_spMarkNode);
    }
    // Comes after the attach so that the node's property state takes in what it inherits from the
    // scene root.
    m_spMarkNode->UpdateProperties();
    m_kMark.Init();
    m_kMark.SetTerrain(kScene.GetOwnTerrain());
    m_kMark.SetTargetScene(kScene.GetObjectRoot());
    const ScriptServices& kServices = GetScriptServices();
    if (kServices.m_kCreateTutorialWindows) {
        // The hook fills both members by reference. As long as they are null, the announcement and
        // kill-count methods do nothing.
        kServices.m_kCreateTutorialWindows(m_pkBoxAnnounceWin, m_pkQuestConditionWin);
    }
}

void Tutorial::Reset() {
    m_bEnabled = m_bCharWinOpened = m_bInvenWinOpened = m_bSkillWinOpened = false;
    m_bStoneBought = m_bStoneUsed = m_bSkillRegistered = false;
    m_bItemSellLocked = m_bItemShopLocked = m_bSkillShopLocked = false;
    m_bItemShopTabLocked = m_bSkillShopTabLocked = false;
    m_bQuestGiveUpHidden = m_bQuestWinOpened = false;
    // Has to come before the pointer is cleared, as DetachMark finds the parent through it.
    DetachMark();
    m_spMarkNode = nullptr;
    const ScriptServices& kServices = GetScriptServices();
    for (RkWin* pkWin : {m_pkBoxAnnounceWin, m_pkQuestConditionWin}) {
        if (pkWin && kServices.m_kDestroyWindow) {
            kServices.m_kDestroyWindow(pkWin);
        }
    }
    m_pkBoxAnnounceWin = nullptr;
    m_pkQuestConditionWin = nullptr;
    m_kBlinks.RemoveAll();
    m_kQuestBlinkIds.clear();
    // Ids start again at 0, so an id handed out before a reset must not be used after it: it may
    // name a new blink.
    m_iNextBlinkId = 0;
    m_kMark.Release();
    m_kMarkPosition = NiPoint3(0.0f, 0.0f, 0.0f);
    m_uiKillMobId = 0;
    m_iKillCount = 0;
    m_iKillTarget = 0;
}

// The node can exist without a parent, as when the field scene had no root during Setup.
void Tutorial::DetachMark() {
    if (m_spMarkNode && m_spMarkNode->GetParent()) {
        m_spMarkNode->GetParent()->DetachChild(m_spMarkNode);
    }
}

void Tutorial::Update(float fTime) {
    if (m_bEnabled && m_spMarkNode) {
        // A map change replaces the terrain and the objects under the game screen: the
        // mark lies on the current ones.
        FieldScene& kScene = FieldScene::Instance();
        // Terrain and objects are compared first, so the setters run only when the scene really
        // changed.
        if (m_kMark.GetTerrain() != kScene.GetOwnTerrain()) {
            m_kMark.SetTerrain(kScene.GetOwnTerrain());
        }
        if (m_kMark.GetTargetScene() != kScene.GetObjectRoot()) {
            m_kMark.SetTargetScene(kScene.GetObjectRoot());
        }
        // This is where a new position or size takes effect: ShowMark only stores them, so the
        // mark moves at the next Update with the tutorial enabled.
        m_kMark.PlaceAt(fTime, m_spMarkNode, m_kMarkPosition);
        // The pieces the build made or moved take their transforms and properties.
        m_spMarkNode->Update(fTime);
    }
}

void Tutorial::ShowMark(bool bShow, float x, float y, float z, float fSize) {
    // Before Setup has made the node the whole request is dropped; position and size are not kept
    // for later.
    if (!m_spMarkNode) {
        return;
    }
    m_spMarkNode->SetAppCulled(!bShow);
    m_kMarkPosition = NiPoint3(x, y, z);
    m_kMark.SetSize(fSize, fSize);
}

void Tutorial::SetBoxAnnounceText(const char* pcText) {
    const ScriptServices& kServices = GetScriptServices();
    if (m_pkBoxAnnounceWin && pcText && kServices.m_kSetBoxAnnounceText) {
        kServices.m_kSetBoxAnnounceText(m_pkBoxAnnounceWin, pcText);
    }
}

void Tutorial::ShowBoxAnnounceFor(float fSeconds) {
    const ScriptServices& kServices = GetScriptServices();
    if (m_pkBoxAnnounceWin && kServices.m_kShowBoxAnnounceFor) {
        kServices.m_kShowBoxAnnounceFor(m_pkBoxAnnounceWin, fSeconds);
    }
}

void Tutorial::OpenQuestCondition(std::uint32_t uiMobId, int iTarget) {
    if (!m_pkQuestConditionWin) {
        return;
    }
    // The counter is set even when the display hook is empty, so IsQuestConditionDone works
    // without it. With a target of 3, three calls of CountQuestCondition complete the task.
    m_uiKillMobId = uiMobId;
    m_iKillCount = 0;
    m_iKillTarget = iTarget;
    const ScriptServices& kServices = GetScriptServices();
    if (kServices.m_kShowKillCount) {
        kServices.m_kShowKillCount(m_pkQuestConditionWin, uiMobId, m_iKillCount, m_iKillTarget);
    }
}

void Tutorial::CountQuestCondition() {
    if (!m_pkQuestConditionWin) {
        return;
    }
    // The count stops at the target because IsQuestConditionDone tests for equality: with a target
    // of 3, a fourth kill leaves it at 3 and the task stays done.
    if (m_iKillCount < m_iKillTarget) {
        ++m_iKillCount;
    }
    const ScriptServices& kServices = GetScriptServices();
    if (kServices.m_kShowKillCount) {
        kServices.m_kShowKillCount(m_pkQuestConditionWin, m_uiKillMobId, m_iKillCount,
                                   m_iKillTarget);
    }
}

bool Tutorial::IsQuestConditionDone() const {
    // A target of 0 is met at once, without any kill.
    return m_pkQuestConditionWin && m_iKillCount == m_iKillTarget;
}

// ---- blinks ----

bool Tutorial::BlinkOver(RkWin* pkTarget, int& iId) {
    if (!pkTarget) {
        return false;
    }
    const NiColorA kColor(kBlinkColor[0], kBlinkColor[1], kBlinkColor[2], kBlinkColor[3]);
    RkWinPtr spBlink = UIBlinkEffect::New(pkTarget, kColor);
    if (!spBlink) {
        return false;
    }
    // The id is taken only once the effect exists, so failures leave no gaps. BlinkTargets and
    // BlinkFreeStat rely on this to describe their blinks as a first id and a count.
    iId = m_iNextBlinkId++;
    m_kBlinks.SetAt(iId, spBlink);
    return true;
}

bool Tutorial::BlinkStoneShopSlot(int iSlot, int& iId) {
    if (iSlot != 0 && iSlot != 1) {
        return false;
    }
    return BlinkOver(FindElement(TutorialElement::StoneShopSlot, iSlot, nullptr), iId);
}

bool Tutorial::BlinkInventoryItem(const char* pcItem, int& iId) {
    return pcItem && BlinkOver(FindElement(TutorialElement::InventoryItem, 0, pcItem), iId);
}

bool Tutorial::BlinkShortCut(int& iId) {
    return BlinkOver(FindElement(TutorialElement::ShortCutSlot, -1, nullptr), iId);
}

// True for any non-empty list, even when nothing blinked; iCount tells how many effects were made.
bool Tutorial::BlinkTargets(std::span<const eBlinkEffectType> kTypes, int& iFirstId, int& iCount) {
    if (kTypes.empty()) {
        return false;
    }
    iFirstId = m_iNextBlinkId;
    iCount = 0;
    for (eBlinkEffectType eType : kTypes) {
        RkWin* pkTarget = nullptr;
        int iId = 0;
        // A type without a registered window is skipped and uses up no id.
        if (m_kBlinkTargets.Lookup(eType, pkTarget) && BlinkOver(pkTarget, iId)) {
            ++iCount;
        }
    }
    return true;
}

bool Tutorial::BlinkQuestAccept(int& iId) {
    RkWin* pkQuestWin = FindWindow(ScriptWindow::Quest);
    const ScriptServices& kServices = GetScriptServices();
    // The hook call comes last because it already puts the quest on the blinking list; the window
    // must be known to exist by then. Its answer 0 means there is no current quest.
    if (!pkQuestWin || !kServices.m_kBlinkQuestAccept || kServices.m_kBlinkQuestAccept() == 0) {
        return false;
    }
    iId = m_iNextBlinkId++;
    // The map holds the quest window itself here, not an effect. The id is noted in
    // m_kQuestBlinkIds as well, so that RemoveBlink does not take the whole window off its parent.
    m_kBlinks.SetAt(iId, pkQuestWin);
    m_kQuestBlinkIds.push_back(iId);
    return true;
}

bool Tutorial::BlinkFreeStat(int& iFirstId, int& iCount) {
    if (!FindWindow(ScriptWindow::FreeStat)) {
        return false;
    }
    iFirstId = m_iNextBlinkId;
    iCount = 0;
    // Missing buttons are passed over. With 3 as the next free id and one of the five buttons
    // missing, the ids are 3 to 6 and iCount is 4.
    for (int i = 0; i < 5; ++i) {
        int iId = 0;
        if (BlinkOver(FindElement(TutorialElement::FreeStatButton, i, nullptr), iId)) {
            ++iCount;
        }
    }
    return true;
}

// Gives the item's position within one page, not within the list. With 36 entries a page, page 1
// covers entries 36 to 71, so an item at entry 40 gives 4. An item that stands only on another
// page gives -1, as does a page past the end.
int Tutorial::FindPagePosition(std::span<const std::uint16_t> kList, std::uint16_t usItemId,
                               int iPage, int iPageSize) {
    // Negative pages must go before the casts below, which would turn them into huge unsigned
    // numbers.
    if (iPage < 0 || iPageSize <= 0) {
        return -1;
    }
    const std::size_t uiFirst =
        static_cast<std::size_t>(iPage) * static_cast<std::size_t>(iPageSize);
    for (std::size_t i = uiFirst;
         i < kList.size() && i < uiFirst + static_cast<std::size_t>(iPageSize); ++i) {
        if (kList[i] == usItemId) {
            return static_cast<int>(i - uiFirst);
        }
    }
    return -1;
}

bool Tutorial::BlinkShopEntry(bool bSkillShop, const char* pcItem, int iKind, int iPage, int& iId) {
    const ItemInfo kRow = GetItemInfoByName(pcItem ? pcItem : "");
    if (!kRow || iKind < 0 || iKind > (bSkillShop ? 4 : 2)) {
        return false;
    }
    const ScriptWindow eShop = bSkillShop ? ScriptWindow::SkillShop : ScriptWindow::ItemShop;
    const ScriptServices& kServices = GetScriptServices();
    const std::vector<std::uint16_t> kList =
        kServices.m_kShopList ? kServices.m_kShopList(eShop, iKind) : std::vector<std::uint16_t>{};
    const int iPageSize = bSkillShop ? kSkillShopPageSize : kItemShopPageSize;
    // An item not on the page, or an empty list, gives -1, which becomes 0 here: the page's first
    // button blinks then.
    const int iPosition = std::max(0, FindPagePosition(kList, kRow.GetId(), iPage, iPageSize));
    RkWin* pkButton =
        FindElement(bSkillShop ? TutorialElement::SkillShopEntry : TutorialElement::ItemShopEntry,
                    iPosition, nullptr);
    if (!pkButton) {
        return false;
    }
    // LockShopEntries may have dimmed this button, so it is made usable again before it blinks.
    Dim(pkButton, false);
    if (!BlinkOver(pkButton, iId)) {
        return false;
    }
    // The shop is switched only after the blink was made, so a failed call leaves its tab and page
    // alone. The list is chosen before the page because iPage counts within that list.
    if (bSkillShop) {
        SendCommand(eShop, 2, 0);
        SendCommand(eShop, 8, iKind);
    } else {
        SendCommand(eShop, ItemShopTabCommand(iKind), 0);
    }
    SendCommand(eShop, 12, iPage);
    return true;
}

bool Tutorial::BlinkItemShopEntry(const char* pcItem, int iKind, int iPage, int& iId) {
    return BlinkShopEntry(false, pcItem, iKind, iPage, iId);
}

bool Tutorial::BlinkSkillShopEntry(const char* pcItem, int iKind, int iPage, int& iId) {
    return BlinkShopEntry(true, pcItem, iKind, iPage, iId);
}

bool Tutorial::BlinkSkill(const char* pcSkill, int& iId) {
    ActSkillInfoTab* pkTable = ActSkillInfoTab::GetInstance();
    // Unknown names are stopped here because the hook answers with the eighth row when no row
    // shows the skill.
    if (!pcSkill || !pkTable || !pkTable->FindByName(pcSkill)) {
        return false;
    }
    return BlinkOver(FindElement(TutorialElement::SkillRow, 0, pcSkill), iId);
}

// The result is a plain pointer; a caller that needs the window after its entry is removed must
// take its own reference.
RkWin* Tutorial::GetBlink(int iId) const {
    RkWinPtr spWin;
    return m_kBlinks.Lookup(iId, spWin) ? spWin.Get() : nullptr;
}

// The returned smart pointer keeps the child alive after its parent let go of it. It is null when
// the child is not an RkWin.
RkWinPtr Tutorial::DetachChildWin(NiNode* pkNode, NiAVObject* pkChild) {
    if (!pkNode || !pkChild) {
        return nullptr;
    }
    NiAVObjectPtr spChild = pkNode->DetachChild(pkChild);
    return NiDynamicCast<RkWin>(spChild.Get());
}

void Tutorial::RemoveBlink(int iId) {
    // This reference keeps the window alive while its parent, the manager and the map each give it
    // up.
    RkWinPtr spWin;
    if (!m_kBlinks.Lookup(iId, spWin)) {
        return;
    }
    const bool bQuestWin =
        std::find(m_kQuestBlinkIds.begin(), m_kQuestBlinkIds.end(), iId) != m_kQuestBlinkIds.end();
    // The quest window of a quest-accept entry stays where it is: only the entry goes.
    if (!bQuestWin) {
        if (RkWin* pkParent = spWin->GetParentWin()) {
            DetachChildWin(pkParent, spWin);
        }
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            RkWinPtr spManagerRef = spWin;
            pkManager->Unregister(spManagerRef, spWin);
        }
    }
    std::erase(m_kQuestBlinkIds, iId);
    m_kBlinks.RemoveAt(iId);
}

bool Tutorial::RemoveQuestBlink(int iId) {
    if (std::find(m_kQuestBlinkIds.begin(), m_kQuestBlinkIds.end(), iId) ==
        m_kQuestBlinkIds.end()) {
        return false;
    }
    RkWin* pkQuestWin = GetBlink(iId);
    const ScriptServices& kServices = GetScriptServices();
    // The entry goes only after the hook confirms that the quest was taken off its list; otherwise
    // it stays and the call can be repeated.
    if (!pkQuestWin || !kServices.m_kRemoveQuestBlink ||
        !kServices.m_kRemoveQuestBlink(pkQuestWin)) {
        return false;
    }
    RemoveBlink(iId);
    return true;
}

// Keeps a plain pointer without owning the window, so the window must outlive its registration.
// Registering the same type again replaces the earlier window.
void Tutorial::RegisterBlinkTarget(eBlinkEffectType eType, RkWin* pkWin) {
    m_kBlinkTargets.SetAt(eType, pkWin);
}

// ---- helpers on the game's windows ----

bool Tutorial::BlinkMainMenu(bool bOn, int iButton) {
    const ScriptServices& kServices = GetScriptServices();
    if (!FindWindow(ScriptWindow::MainMenu) || !kServices.m_kBlinkMainMenu) {
        return false;
    }
    kServices.m_kBlinkMainMenu(bOn, iButton);
    return true;
}

bool Tutorial::SetItemShopTab(int iKind) {
    return SendCommand(ScriptWindow::ItemShop, ItemShopTabCommand(iKind), 0);
}

bool Tutorial::LockShopEntries(bool bSkillShop, const char* pcItem, int iKind, int iPage) {
    const ScriptWindow eShop = bSkillShop ? ScriptWindow::SkillShop : ScriptWindow::ItemShop;
    if (!FindWindow(eShop) || iKind < 0 || iKind > (bSkillShop ? 4 : 2)) {
        return false;
    }
    const int iPageSize = bSkillShop ? kSkillShopPageSize : kItemShopPageSize;
    // -1 matches no button, so the whole page is dimmed when the item is unknown or not on that
    // page.
    int iKeep = -1;
    const ItemInfo kRow = GetItemInfoByName(pcItem ? pcItem : "");
    const ScriptServices& kServices = GetScriptServices();
    if (kRow && kServices.m_kShopList) {
        // The list is a temporary that lives until this statement ends, which is long enough for
        // the span made from it.
        iKeep =
            FindPagePosition(kServices.m_kShopList(eShop, iKind), kRow.GetId(), iPage, iPageSize);
    }
    const TutorialElement eElement =
        bSkillShop ? TutorialElement::SkillShopEntry : TutorialElement::ItemShopEntry;
    for (int i = 0; i < iPageSize; ++i) {
        // The kept button is skipped, not restored: if it was dimmed before, it stays dimmed.
        if (i != iKeep) {
            Dim(FindElement(eElement, i, nullptr), true);
        }
    }
    return true;
}

bool Tutorial::LockItemShopEntries(const char* pcItem, int iKind, int iPage) {
    return LockShopEntries(false, pcItem, iKind, iPage);
}

bool Tutorial::LockSkillShopEntries(const char* pcItem, int iKind, int iPage) {
    return LockShopEntries(true, pcItem, iKind, iPage);
}

bool Tutorial::LockStoneShopSlots(int iKeep) {
    if (!FindWindow(ScriptWindow::SoulShop)) {
        return false;
    }
    // Only the other slot is dimmed; the kept one is not touched.
    Dim(FindElement(TutorialElement::StoneShopSlot, iKeep == 0 ? 1 : 0, nullptr), true);
    return true;
}

// Works on both slots and, unlike LockStoneShopSlots, can also release them when bLocked is false.
bool Tutorial::SetStoneShopLocked(bool bLocked) {
    if (!FindWindow(ScriptWindow::SoulShop)) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        Dim(FindElement(TutorialElement::StoneShopSlot, i, nullptr), bLocked);
    }
    return true;
}

bool Tutorial::IsItemShopOpen() {
    return IsShown(ScriptWindow::ItemShop);
}

bool Tutorial::IsSkillShopOpen() {
    return IsShown(ScriptWindow::SkillShop);
}

bool Tutorial::IsNpcDialogOpen() {
    return IsShown(ScriptWindow::NpcDialog);
}

bool Tutorial::HasItem(const char* pcItem) {
    return Query(TutorialQuery::HasItem, pcItem);
}

bool Tutorial::IsEquipped(const char* pcItem) {
    return Query(TutorialQuery::IsEquipped, pcItem);
}

// Answered from the skill table and the learned skills, without a hook: the name leads to a row,
// and the row's id is looked up among the player's skills.
bool Tutorial::IsSkillLearned(const char* pcSkill) {
    ActSkillInfoTab* pkTable = ActSkillInfoTab::GetInstance();
    if (!pcSkill || !pkTable) {
        return false;
    }
    const ActiveSkillInfo kRow = pkTable->FindByName(pcSkill);
    return kRow && HasActiveSkill(kRow.GetId());
}

bool Tutorial::IsSkillSelected(const char* pcSkill) {
    return Query(TutorialQuery::IsSkillSelected, pcSkill);
}

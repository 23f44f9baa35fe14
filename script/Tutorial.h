#pragma once
// The game-side state of the tutorial, shared by the tutorial script and the game: flags
// the game sets when the player did what the tutorial waits for, lock flags the shops and
// the inventory obey, blinking highlights over window elements (kept by id so that the
// script can remove them), the ground mark and the tutorial's two windows (an announcement
// box and the quest condition counter). Made on first use, never destroyed.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiTMap.h"
#include "ui/RkWin.h"
#include "world/GroundDecalBuilder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class GameFrameWork;

class Tutorial {
public:
    // Any number a script passes is a type (one with no target adds nothing).
    enum eBlinkEffectType : int { BLINK_MINIHOUSE_REST = 0 };
    // The blink colour (RGBA, 0-255).
    static constexpr float kBlinkColor[4] = {255.0f, 250.0f, 205.0f, 255.0f};
    static constexpr int kItemShopPageSize = 42;
    static constexpr int kSkillShopPageSize = 36;
    static constexpr int kShortCutSlots = 18;

    static Tutorial* GetInstance();

    virtual ~Tutorial();

    // The game screen starts: the mark from "Misc\TutorialMark.nif" and the two windows.
    void Setup(GameFrameWork* pkFrameWork);
    // The game screen stops: the first fourteen flags cleared (the first-play-guide flag
    // kept), the mark and the windows gone, every blink entry dropped.
    void Reset();
    // While enabled, the mark is placed again at its position.
    void Update(float fTime);

    void ShowMark(bool bShow, float x, float y, float z, float fSize);
    NiNode* GetMarkNode() const { return m_spMarkNode; }
    const NiPoint3& GetMarkPosition() const { return m_kMarkPosition; }
    GroundDecalBuilder& GetMarkBuilder() { return m_kMark; }

    void SetBoxAnnounceText(const char* pcText);
    // The box closes by itself once the seconds have passed from now.
    void ShowBoxAnnounceFor(float fSeconds);
    void OpenQuestCondition(std::uint32_t uiMobId, int iTarget);
    void CountQuestCondition();
    bool IsQuestConditionDone() const;
    int GetQuestConditionCount() const { return m_iKillCount; }
    RkWin* GetBoxAnnounceWin() const { return m_pkBoxAnnounceWin; }
    RkWin* GetQuestConditionWin() const { return m_pkQuestConditionWin; }

    bool SetItemSellLocked(bool b) { return (m_bItemSellLocked = b), true; }
    bool SetItemShopLocked(bool b) { return (m_bItemShopLocked = b), true; }
    bool SetSkillShopLocked(bool b) { return (m_bSkillShopLocked = b), true; }
    bool SetItemShopTabLocked(bool b) { return (m_bItemShopTabLocked = b), true; }
    bool SetSkillShopTabLocked(bool b) { return (m_bSkillShopTabLocked = b), true; }
    bool SetQuestGiveUpHidden(bool b) { return (m_bQuestGiveUpHidden = b), true; }

    // ---- blinks: true when an entry was made, its id in iId ----
    // A blink over the window under a new id (the shared step of every blink).
    bool BlinkOver(RkWin* pkTarget, int& iId);
    bool BlinkStoneShopSlot(int iSlot, int& iId);
    bool BlinkInventoryItem(const char* pcItem, int& iId);
    bool BlinkShortCut(int& iId);
    bool BlinkTargets(std::span<const eBlinkEffectType> kTypes, int& iFirstId, int& iCount);
    bool BlinkQuestAccept(int& iId);
    bool BlinkFreeStat(int& iFirstId, int& iCount);
    bool BlinkItemShopEntry(const char* pcItem, int iKind, int iPage, int& iId);
    bool BlinkSkillShopEntry(const char* pcItem, int iKind, int iPage, int& iId);
    bool BlinkSkill(const char* pcSkill, int& iId);
    void RemoveBlink(int iId);
    bool RemoveQuestBlink(int iId);
    RkWin* GetBlink(int iId) const;
    std::uint32_t GetBlinkCount() const { return m_kBlinks.GetCount(); }
    // Windows other parts of the game offer as blink targets (not owned).
    void RegisterBlinkTarget(eBlinkEffectType eType, RkWin* pkWin);

    // ---- the static helpers on the game framework's windows ----
    static bool BlinkMainMenu(bool bOn, int iButton);
    static bool SetItemShopTab(int iKind);
    static bool LockItemShopEntries(const char* pcItem, int iKind, int iPage);
    static bool LockSkillShopEntries(const char* pcItem, int iKind, int iPage);
    static bool LockStoneShopSlots(int iKeep);
    static bool SetStoneShopLocked(bool bLocked);
    static bool IsItemShopOpen();
    static bool IsSkillShopOpen();
    static bool IsNpcDialogOpen();
    static bool HasItem(const char* pcItem);
    static bool IsEquipped(const char* pcItem);
    static bool IsSkillLearned(const char* pcSkill);
    static bool IsSkillSelected(const char* pcSkill);

    // The position on a shop page of the first entry of the item id: its index minus the
    // page's first index, scanning at most a page from there and not past the list; -1
    // when the page does not hold it.
    static int FindPagePosition(std::span<const std::uint16_t> kList, std::uint16_t usItemId,
                                int iPage, int iPageSize);
    // Detaches the child from the node; the child with a reference when it is a window,
    // else null (the detached child released).
    static RkWinPtr DetachChildWin(NiNode* pkNode, NiAVObject* pkChild);

    // Flags (0 or 1).
    bool m_bEnabled = false;
    bool m_bCharWinOpened = false;
    bool m_bInvenWinOpened = false;
    bool m_bSkillWinOpened = false;
    bool m_bStoneBought = false;
    bool m_bStoneUsed = false;
    bool m_bSkillRegistered = false;
    bool m_bItemSellLocked = false;
    bool m_bItemShopLocked = false;
    bool m_bSkillShopLocked = false;
    bool m_bItemShopTabLocked = false;
    bool m_bSkillShopTabLocked = false;
    bool m_bQuestGiveUpHidden = false;
    bool m_bQuestWinOpened = false;
    bool m_bFirstPlayGuidePending = false;

private:
    Tutorial();
    // Takes the mark node out of the scene it hangs in.
    void DetachMark();
    bool BlinkShopEntry(bool bSkillShop, const char* pcItem, int iKind, int iPage, int& iId);
    static bool LockShopEntries(bool bSkillShop, const char* pcItem, int iKind, int iPage);

    NiTMap<int, RkWinPtr> m_kBlinks{37};
    // The id the next blink entry gets: ids are never reused while entries live, so a new
    // blink can never replace (and orphan) one the script still holds.
    int m_iNextBlinkId = 0;
    GroundDecalBuilder m_kMark;
    NiPoint3 m_kMarkPosition{0.0f, 0.0f, 0.0f};
    NiNodePtr m_spMarkNode;
    RkWin* m_pkBoxAnnounceWin = nullptr;
    RkWin* m_pkQuestConditionWin = nullptr;
    std::uint32_t m_uiKillMobId = 0;
    int m_iKillCount = 0;
    int m_iKillTarget = 0;
    NiTMap<int, RkWin*> m_kBlinkTargets{37};
    // Entries made by BlinkQuestAccept hold the quest window itself.
    std::vector<int> m_kQuestBlinkIds;
};

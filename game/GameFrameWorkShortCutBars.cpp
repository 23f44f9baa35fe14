// The quick-slot bars' framework messages: the quick-slot keys (44-91) and the bars' slot
// use (92) use a slot of the shortcut model; 133 steps through the extra bars, 134-137
// turn a bar to its other form, 138 refreshes every open bar, 261 redraws the key labels
// after the key bindings changed.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "game/CharacterWinViews.h"
#include "game/GameServices.h"
#include "login/CharOptionStore.h"
#include "ui/RkWinMgr.h"

namespace {

// Decodes numbered messages into uses of shortcut slots and changes to the bar windows. The
// handler only works out slot or bar indices and reports whether the message was its own. A slot
// use ends either as a pending skill on the main character or in the service callback for
// everything else. Turning a bar runs through SwapShortCutForm, which records the new form in the
// stored bar layout, then closes one window and opens the other on the same page.
constexpr std::int32_t kQuickSlotFirstKeyMessage = 44;
constexpr std::int32_t kQuickSlotLastKeyMessage = 91;
constexpr std::int32_t kQuickSlotKeysPerSet = 12;
// A page has six more slots than a set has keys, so slots such as 12 to 17 are reached by no key
// message.
constexpr std::uint32_t kQuickSlotSlotsPerPage = 18;
constexpr std::int32_t kQuickSlotUseSlotMessage = 92;
constexpr std::int32_t kQuickSlotSubBarMessage = 133;
constexpr std::int32_t kQuickSlotTurnMainHorizontal = 134;
constexpr std::int32_t kQuickSlotTurnMainVertical = 135;
constexpr std::int32_t kQuickSlotTurnExtraHorizontal = 136;
constexpr std::int32_t kQuickSlotTurnExtraVertical = 137;
constexpr std::int32_t kQuickSlotRefreshMessage = 138;
constexpr std::int32_t kQuickSlotKeyLabelsMessage = 261;
constexpr std::uint32_t kQuickSlotSlotCount = 100;
constexpr std::int32_t kQuickSlotSkillInteraction = 4;
// Each bar has a three-byte entry from here on, entry 0 for the main bar and 1 to 4 for the extra
// bars. The third byte holds the form, so the form bytes lie at 10, 13, 16, 19 and 22.
constexpr std::size_t kQuickSlotBarEntriesOffset = 8;
constexpr std::size_t kQuickSlotExtraBars = 4;

} // namespace

// True means the message belongs to the bars, even when its argument was rejected; false leaves it
// to the caller.
bool GameFrameWork::HandleShortCutBarMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) {
    using enum GameWinSlot;
    if (iKind >= kQuickSlotFirstKeyMessage && iKind <= kQuickSlotLastKeyMessage) {
        // Key k of set s uses slot 18 s + k, whatever page a bar shows.
        const auto set = static_cast<std::uint32_t>((iKind - kQuickSlotFirstKeyMessage) / kQuickSlotKeysPerSet);
        // Message 70 is 26 past the first, which gives set 2, key 2 and so slot 38.
        const auto key = static_cast<std::uint32_t>((iKind - kQuickSlotFirstKeyMessage) % kQuickSlotKeysPerSet);
        UseShortcutSlot(kQuickSlotSlotsPerPage * set + key, true);
        return true;
    }
    switch (iKind) {
    case kQuickSlotUseSlotMessage:
        if (a >= 0) {
            UseShortcutSlot(static_cast<std::uint32_t>(a), b != 0);
        }
        return true;
    case kQuickSlotSubBarMessage:
        CycleShortCutSubWins();
        RefreshShortCutWins();
        return true;
    case kQuickSlotTurnMainHorizontal:
        // The constant names the form being closed: 134 opens entry 1, the vertical window, and
        // 135 returns to entry 0.
        SwapMainShortCutWin(GetWin(ShortCutWin, 1), GetWin(ShortCutWin, 0));
        return true;
    case kQuickSlotTurnMainVertical:
        SwapMainShortCutWin(GetWin(ShortCutWin, 0), GetWin(ShortCutWin, 1));
        return true;
    case kQuickSlotTurnExtraHorizontal:
    case kQuickSlotTurnExtraVertical:
        if (a >= 0 && static_cast<std::size_t>(a) < kQuickSlotExtraBars) {
            const auto i = static_cast<std::size_t>(a);
            if (iKind == kQuickSlotTurnExtraHorizontal) {
                SwapShortCutSubWin(GetWin(ShortCutSubWinV, i), GetWin(ShortCutSubWin, i), i);
            } else {
                SwapShortCutSubWin(GetWin(ShortCutSubWin, i), GetWin(ShortCutSubWinV, i), i);
            }
        }
        return true;
    case kQuickSlotRefreshMessage:
        RefreshShortCutWins();
        return true;
    case kQuickSlotKeyLabelsMessage:
        RefreshShortCutLabels();
        return true;
    default:
        return false;
    }
}

void GameFrameWork::UseShortcutSlot(std::uint32_t uiSlot, bool bFlag) {
    if (uiSlot >= kQuickSlotSlotCount) {
        return;
    }
    const GameServices& services = GetGameServices();
    // Without a lookup callback the slot counts as holding no skill and goes to the general use
    // below.
    const std::int32_t skill = services.m_kShortCutSkillAt ? services.m_kShortCutSkillAt(uiSlot) : -1;
    if (skill < 0) {
        if (services.m_kUseShortCutSlot) {
            services.m_kUseShortCutSlot(uiSlot, bFlag);
        }
        return;
    }
    // A skill waits for the main character's next interaction step, which sends its use.
    MainChar* main = g_pkMainChar;
    // These cases drop the use entirely; a skill slot never falls back to the general callback.
    if (skill == 0xFFFF || !main || GetSkillCastState() != 0) {
        return;
    }
    main->SetPendingSkill(static_cast<std::uint16_t>(skill));
    main->RequestInteraction(kQuickSlotSkillInteraction);
}

void GameFrameWork::SwapMainShortCutWin(RkWin* pkNew, RkWin* pkOld) {
    SwapShortCutForm(pkNew, pkOld, 0);
}

void GameFrameWork::SwapShortCutSubWin(RkWin* pkNew, RkWin* pkOld, std::size_t uiIndex) {
    using enum GameWinSlot;
    SwapShortCutForm(pkNew, pkOld, uiIndex + 1);
    // The flag follows from which window was opened, so a null new window records false.
    m_abShortCutSubVertical[uiIndex % kQuickSlotExtraBars] = pkNew && pkNew == GetWin(ShortCutSubWinV, uiIndex);
}

void GameFrameWork::SwapShortCutForm(RkWin* pkNew, RkWin* pkOld, std::size_t uiEntry) {
    // Both forms must exist, otherwise layout and windows stay as they are.
    if (!pkNew || !pkOld) {
        return;
    }
    using enum GameWinSlot;
    // Entry 0 has no extra-bar window; the test on uiEntry keeps the subtraction from wrapping.
    const bool vertical = pkNew == GetWin(ShortCutWin, 1) || (uiEntry > 0 && pkNew == GetWin(ShortCutSubWinV, uiEntry - 1));
    std::span<std::uint8_t> block = CharOptionStore::Instance().GetBarLayout();
    block[kQuickSlotBarEntriesOffset + 3 * uiEntry + 2] = vertical ? 1 : 0;
    // The opened form takes over the page of the closed one.
    const IShortCutBarView* pkOldBar = ViewOf<IShortCutBarView>(pkOld);
    const std::uint32_t uiPage = pkOldBar ? pkOldBar->GetPageShown() : 0;
    OpenOrCloseWindow(pkOld, false);
    OpenOrCloseWindow(pkNew, true);
    if (IShortCutBarView* pkBar = ViewOf<IShortCutBarView>(pkNew)) {
        // The page is set before the refresh, so the slots are refreshed for the page taken over.
        pkBar->SetPage(uiPage);
        pkBar->PlaceHandle();
        pkBar->Refresh();
        pkBar->RefreshKeyLabels();
    }
}

void GameFrameWork::RefreshShortCutWins() {
    for (RkWin* bar : GetShortCutBars()) {
        // Closed bars are skipped; SwapShortCutForm refreshes a bar when it opens it.
        if (IShortCutBarView* pkBar = ViewOf<IShortCutBarView>(bar); pkBar && IsWindowOpen(bar)) {
            pkBar->PlaceHandle();
            pkBar->Refresh();
        }
    }
}

void GameFrameWork::RefreshShortCutLabels() {
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RefreshKeyLabels(); });
}

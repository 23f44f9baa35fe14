// The player's interface layout: where the 28 main windows stand (as fractions of the
// screen), the chat boards' sizes, the shape of the five shortcut bars; applied when the
// game is entered and sent to the world manager to be kept with the character.

#include "game/GameFrameWork.h"

#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/WindowPositions.h"
#include "data/DataRow.h"
#include "game/CharacterWinViews.h"
#include "game/SocialWinViews.h"
#include "login/CharOptionStore.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Carries the interface layout between live windows and two byte blocks in CharOptionStore, one
// for window positions and chat board sizes, one for shortcut bars. The Send methods bring a block
// up to date and pass a copy to the world connection; the Apply methods read the same block back
// and move, resize, open or close windows. ApplyWindowLayout chooses between the saved positions
// and the built-in ones of ResetWindowLayout. RelayoutWindows and SaveWindowPositions work apart
// from the blocks, with positions kept by window name. How many extra bars are out is shared
// through m_iShortCutSubShown, which applying and cycling set and sending writes out.
constexpr std::uint32_t kCharOptionDepartment = 28;
constexpr std::uint32_t kBarLayoutCommand = 17;
constexpr std::uint32_t kWindowLayoutCommand = 21;
constexpr std::uint32_t kGameOptionsCommand = 22;
// The bar entries start at byte 8 and take 3 bytes each, so five of them end at byte 23 and fit in
// these 24.
constexpr std::size_t kBarLayoutMessageSize = 24;
constexpr std::size_t kWindowLayoutMessageSize = 392;
constexpr std::size_t kGameOptionsMessageSize = 308;

// The window layout block.
constexpr std::size_t kLayoutCountOffset = 6;
// Each entry is two floats, x then y, 8 bytes in all. The 28 entries fill bytes 10 to 233, which
// is why the board sizes begin at 234; another window would shift every later offset.
constexpr std::size_t kLayoutEntriesOffset = 10;
constexpr std::size_t kChatBoardWidthOffset = 234;
constexpr std::size_t kSysBoardWidthOffset = 238;
constexpr std::size_t kChatBoardHeightOffset = 242;
constexpr std::size_t kSysBoardHeightOffset = 246;
constexpr std::size_t kScreenWidthOffset = 250;
constexpr std::size_t kScreenHeightOffset = 254;
// A stored fraction outside this range (or not a number) does not move its window.
constexpr float kLowestFraction = -1.0f;
constexpr float kHighestFraction = 2.0f;

// The shortcut-bar layout block.
constexpr std::size_t kBarCountOffset = 6;
constexpr std::size_t kBarShownOffset = 7;
// One entry is three bytes: slot count, page, and orientation, where any non-zero value means
// vertical.
constexpr std::size_t kBarEntriesOffset = 8;
// Entry 0 is the main bar and entries 1 to 4 are the extra bars, so this must stay one more than
// kExtraBarCount.
constexpr std::size_t kBarCount = 5;
constexpr std::uint8_t kBarSlots = 12;
constexpr std::size_t kExtraBarCount = 4;

// The chat windows stand this far above the bottom edge.
constexpr std::int32_t kChatBottomMargin = 100;

std::uint32_t GetU32(std::span<const std::uint8_t> block, std::size_t offset) {
    return DataRow(block.data(), static_cast<std::uint32_t>(block.size())).U32(offset);
}

float GetF32(std::span<const std::uint8_t> block, std::size_t offset) {
    return DataRow(block.data(), static_cast<std::uint32_t>(block.size())).F32(offset);
}

// Copies in the machine's own byte order. memcpy is used because offsets such as 10 and 234 are
// not multiples of four. Nothing is checked here, so the caller must make sure that offset + 4
// lies within the block.
void PutU32(std::span<std::uint8_t> block, std::size_t offset, std::uint32_t value) {
    std::memcpy(block.data() + offset, &value, sizeof(value));
}

void PutF32(std::span<std::uint8_t> block, std::size_t offset, float value) {
    std::memcpy(block.data() + offset, &value, sizeof(value));
}

std::int32_t ScreenWidth() {
    return static_cast<std::int32_t>(RkWin::ms_uiScreenWidth);
}

std::int32_t ScreenHeight() {
    return static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
}

// Both limits are themselves accepted, and a slightly off-screen window passes: -0.1 is usable,
// 2.5 is not. The finite test turns away NaN and infinities before the value is converted to an
// integer pixel, where they would be undefined behaviour.
bool UsableFraction(float value) {
    return std::isfinite(value) && value >= kLowestFraction && value <= kHighestFraction;
}

void Align(RkWin* pkWin, float fx, float fy) {
    if (pkWin) {
        pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, fx, fy);
    }
}

// The window at (fx x width, fy x height).
void PlaceAtFractions(RkWin* pkWin, float fx, float fy) {
    if (pkWin) {
        // This undoes the division in SendWindowLayout: 0.25 on a 1920 wide screen gives x = 480.
        // The cast drops the fraction, so a window can come back one pixel off after rounding.
        pkWin->SetPos(static_cast<std::int32_t>(fx * static_cast<float>(ScreenWidth())),
                      static_cast<std::int32_t>(fy * static_cast<float>(ScreenHeight())));
    }
}

void SetBoardSize(RkWin* pkWin, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (auto* pkBoard = ViewOf<IChatBoardSizeView>(pkWin)) {
        pkBoard->SetBoardSize(uiWidth, uiHeight);
    }
}

} // namespace

// Index of the extra bar that the next CycleShortCutSubWins call toggles, from 0 to 3; the value 4
// means the next call closes them all. Being static, it is shared by every GameFrameWork object.
std::int32_t GameFrameWork::ms_iShortCutSubCycle = 0;

// Maps a position in the layout block to a window, for both saving and restoring. The numbers are
// part of the stored format: reordering them would give saved positions to the wrong windows. An
// unknown index yields null, and both callers cope with a null window.
RkWin* GameFrameWork::GetLayoutWin(std::size_t uiIndex) const {
    using enum GameWinSlot;
    // Indexes 4 to 7 are the four horizontal extra bars and 8 to 11 their vertical twins, so index
    // 9 is vertical extra bar 1.
    if (uiIndex >= 4 && uiIndex < 8) {
        return GetWin(ShortCutSubWin, uiIndex - 4);
    }
    if (uiIndex >= 8 && uiIndex < 12) {
        return GetWin(ShortCutSubWinV, uiIndex - 8);
    }
    switch (uiIndex) {
    case 0:
        return GetWin(StatusWin);
    case 1:
        return GetWin(TargetWin);
    case 2:
        return GetWin(ShortCutWin, 0);
    case 3:
        return GetWin(ShortCutWin, 1);
    case 12:
        return GetWin(ItemUpgradeWin);
    case 13:
        return GetWin(MoverUpgradeWin);
    case 14:
        return GetWin(FriendWin);
    case 15:
        return GetWin(FriendAddWin);
    case 16:
        return GetWin(ActionWin);
    case 17:
        return GetWin(KingdomQuestWin);
    case 18:
        return GetWin(OptionBaseWin);
    case 19:
        return GetWin(CharInfoWin);
    case 20:
        return GetWin(InventoryWin);
    case 21:
        return GetWin(SkillWin);
    case 22:
        return GetWin(MiniMapWin);
    case 23:
        return GetWin(ChatDisplayWin2);
    case 24:
        return GetWin(SysMsgDisplayWin);
    case 25:
        return GetWin(ServerTimeWin);
    case 26:
        return GetWin(TargetOfTheTargetWin);
    case 27:
        return GetWin(ItemMixWin);
    default:
        return nullptr;
    }
}

void GameFrameWork::SendWindowLayout() {
    // This is a view of the stored block itself, so saving also updates what ApplySavedLayout will
    // read later, not just the message.
    std::span<std::uint8_t> block = CharOptionStore::Instance().GetWindowLayout();
    PutU32(block, kLayoutCountOffset, kLayoutWinCount);
    // At least 1, so that a screen size of zero cannot cause a division by zero below.
    const float width = static_cast<float>(std::max(ScreenWidth(), 1));
    const float height = static_cast<float>(std::max(ScreenHeight(), 1));
    for (std::size_t i = 0; i < kLayoutWinCount; ++i) {
        RkWin* window = GetLayoutWin(i);
        // A window that does not exist leaves its entry untouched, so the position stored earlier
        // is sent again.
        if (!window) {
            continue;
        }
        PutF32(block, kLayoutEntriesOffset + i * 8, static_cast<float>(window->GetX()) / width);
        PutF32(block, kLayoutEntriesOffset + i * 8 + 4,
               static_cast<float>(window->GetY()) / height);
        if (i == kChatLayoutIndex || i == kSysMsgLayoutIndex) {
            // Both sizes stay 0 if the window offers no board size view. ApplySavedLayout takes a
            // pair of zeros to mean that no size was stored.
            std::uint32_t uiBoardWidth = 0;
            std::uint32_t uiBoardHeight = 0;
            if (const auto* pkBoard = ViewOf<IChatBoardSizeView>(window)) {
                pkBoard->GetBoardSize(uiBoardWidth, uiBoardHeight);
            }
            const bool chat = i == kChatLayoutIndex;
            PutU32(block, chat ? kChatBoardWidthOffset : kSysBoardWidthOffset, uiBoardWidth);
            PutU32(block, chat ? kChatBoardHeightOffset : kSysBoardHeightOffset, uiBoardHeight);
        }
    }
    // The screen size goes along with the fractions because ApplyWindowLayout compares it with the
    // current screen before using them.
    PutU32(block, kScreenWidthOffset, static_cast<std::uint32_t>(ScreenWidth()));
    PutU32(block, kScreenHeightOffset, static_cast<std::uint32_t>(ScreenHeight()));
    // The message has a fixed length; bytes beyond the block stay zero. The block must not be
    // longer than kWindowLayoutMessageSize, or the copy would run past the end of the body.
    std::vector<std::uint8_t> body(kWindowLayoutMessageSize, 0);
    std::copy(block.begin(), block.end(), body.begin());
    NetMgr::Instance().SendToWorld(kCharOptionDepartment, kWindowLayoutCommand, body.data(),
                                   static_cast<std::uint32_t>(body.size()));
    if (Net* world = GetWorldNet()) {
        world->Flush();
    }
}

void GameFrameWork::ApplySavedLayout() {
    // The cast to const picks the read-only access to the block, as nothing is written here.
    const std::span<const std::uint8_t> block =
        static_cast<const CharOptionStore&>(CharOptionStore::Instance()).GetWindowLayout();
    // The count comes from the server: never more entries than the block holds.
    const std::size_t count =
        std::min<std::size_t>(GetU32(block, kLayoutCountOffset), kLayoutWinCount);
    for (std::size_t i = 0; i < count; ++i) {
        RkWin* window = GetLayoutWin(i);
        if (i == kChatLayoutIndex || i == kSysMsgLayoutIndex) {
            const bool chat = i == kChatLayoutIndex;
            const std::uint32_t width =
                GetU32(block, chat ? kChatBoardWidthOffset : kSysBoardWidthOffset);
            const std::uint32_t height =
                GetU32(block, chat ? kChatBoardHeightOffset : kSysBoardHeightOffset);
            // An unset board size ends the whole pass, not just this window: lower indexes have
            // already been moved, while this one and all higher ones stay where they are. A single
            // zero dimension does not stop it.
            if (width == 0 && height == 0) {
                return;
            }
            // The board is sized before its window is placed.
            SetBoardSize(window, width, height);
        }
        const float fx = GetF32(block, kLayoutEntriesOffset + i * 8);
        const float fy = GetF32(block, kLayoutEntriesOffset + i * 8 + 4);
        if (window && UsableFraction(fx) && UsableFraction(fy)) {
            PlaceAtFractions(window, fx, fy);
        }
    }
}

// Puts windows at built-in places and ignores the stored fractions. Only the chat board sizes are
// still taken from the block, so a player's board size survives a change of screen.
void GameFrameWork::ResetWindowLayout() {
    using enum GameWinSlot;
    Align(GetWin(CharInfoWin), 0.0f, 0.5f);
    Align(GetWin(MiniHouseMenuWin), 0.5f, 0.5f);
    Align(GetWin(PrivateStoreWin), 0.5f, 0.5f);
    PlaceAtFractions(GetWin(StatusWin), 0.0f, 0.0f);
    Align(GetWin(MiniMapWin), 1.0f, 0.0f);
    RkWin* horizontal = GetWin(ShortCutWin, 0);
    RkWin* vertical = GetWin(ShortCutWin, 1);
    // The main bars must be placed before the loop below, which reads their coordinates to stack
    // the extra bars.
    Align(horizontal, 0.0f, 1.0f);
    Align(vertical, 1.0f, 0.0f);
    // The extra bars stack above the horizontal main bar and left of the vertical one.
    for (std::size_t i = 0; i < kExtraBarCount; ++i) {
        const auto step = static_cast<std::int32_t>(i + 1);
        if (RkWin* bar = GetWin(ShortCutSubWin, i); bar && horizontal) {
            // With the main bar at y = 700 and extra bars 40 high, the four land at 660, 620, 580
            // and 540.
            bar->SetPos(horizontal->GetX(), horizontal->GetY() - step * bar->GetHeight());
        }
        if (RkWin* bar = GetWin(ShortCutSubWinV, i); bar && vertical) {
            bar->SetPos(vertical->GetX() - step * bar->GetWidth(), vertical->GetY());
        }
    }
    const std::span<const std::uint8_t> block =
        static_cast<const CharOptionStore&>(CharOptionStore::Instance()).GetWindowLayout();
    if (RkWin* chat = GetWin(ChatDisplayWin2)) {
        const std::uint32_t width = GetU32(block, kChatBoardWidthOffset);
        const std::uint32_t height = GetU32(block, kChatBoardHeightOffset);
        // When both are zero the window keeps its present size. Resizing has to come before
        // SetPos, which reads the window's height.
        if (width != 0 || height != 0) {
            SetBoardSize(chat, width, height);
        }
        // On a screen 1080 high, a chat window 200 high gets y = 1080 - 200 - 100 = 780.
        chat->SetPos(0, ScreenHeight() - chat->GetHeight() - kChatBottomMargin);
    }
    if (RkWin* system = GetWin(SysMsgDisplayWin)) {
        const std::uint32_t width = GetU32(block, kSysBoardWidthOffset);
        const std::uint32_t height = GetU32(block, kSysBoardHeightOffset);
        if (width != 0 || height != 0) {
            SetBoardSize(system, width, height);
        }
        system->SetPos(ScreenWidth() - system->GetWidth(),
                       ScreenHeight() - system->GetHeight() - kChatBottomMargin);
    }
    Align(GetWin(TargetOfTheTargetWin), 0.57f, 0.2f);
    Align(GetWin(TargetWin), 0.53f, 0.0f);
    for (GameWinSlot slot : {InventoryWin, ActionWin, SkillWin, CQuestWin2}) {
        Align(GetWin(slot), 0.75f, 0.5f);
    }
    Align(GetWin(MHMinimizeWin), 0.9f, 0.3f);
    Align(GetWin(ServerTimeWin), 0.0f, 0.65f);
    Align(GetWin(CastingProgressWin), 0.5f, 0.8f);
    Align(GetWin(MarketSearchWin), 0.5f, 0.5f);
    for (GameWinSlot slot :
         {MoverUpgradeWin, RandomOptionWin, TermExtendWin, MinimonAutoItemUseWin, ItemMixWin}) {
        Align(GetWin(slot), 0.3f, 0.5f);
    }
}

void GameFrameWork::ApplyWindowLayout() {
    const std::span<const std::uint8_t> block =
        static_cast<const CharOptionStore&>(CharOptionStore::Instance()).GetWindowLayout();
    const bool sameWidth =
        GetU32(block, kScreenWidthOffset) == static_cast<std::uint32_t>(ScreenWidth());
    const bool sameHeight =
        GetU32(block, kScreenHeightOffset) == static_cast<std::uint32_t>(ScreenHeight());
    // One matching dimension is enough: a layout saved at 1920x1080 is still used at 1920x1200,
    // scaled by its fractions, but at 1280x720 the built-in places apply. Without the accepted
    // flag the stored block is not used for positions at all.
    if (g_bWindowLayoutAccepted && (sameWidth || sameHeight)) {
        ApplySavedLayout();
    } else {
        ResetWindowLayout();
    }
}

// Places windows again for the current screen size. Positions remembered by name come first, then
// the windows with fixed places are set, so for those the fixed place wins; StatusWin, for one, is
// saved by name yet ends at the top left corner.
void GameFrameWork::RelayoutWindows() {
    for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
        RkWin* window = m_apWins[i];
        const char* name = window ? window->GetName() : nullptr;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The window moves only if a position was found for its name; otherwise it stays where it
        // is.
        if (name && *name && RestoreWindowPosition(name, ScreenWidth(), ScreenHeight(), x, y)) {
            window->SetPos(x, y);
        }
    }
    using enum GameWinSlot;
    PlaceAtFractions(GetWin(StatusWin), 0.0f, 0.0f);
    if (RkWin* attend = GetWin(AttendIconWin)) {
        attend->AlignInParentOffset(ScreenWidth(), ScreenHeight(), 0.52f, 0.9f);
    }
    if (RkWin* chat = GetWin(ChatDisplayWin2)) {
        chat->SetPos(0, ScreenHeight() - chat->GetHeight() - kChatBottomMargin);
    }
    if (RkWin* system = GetWin(SysMsgDisplayWin)) {
        system->SetPos(ScreenWidth() - system->GetWidth(),
                       ScreenHeight() - system->GetHeight() - kChatBottomMargin);
    }
    Align(GetWin(ShortCutWin, 0), 0.0f, 1.0f);
    Align(GetWin(ShortCutWin, 1), 1.0f, 0.0f);
    // The announcement lines keep their places on the new screen.
    Align(GetWin(AnnounceWin), 0.5f, 0.2f);
    Align(GetWin(AnnounceWin2), 0.5f, 0.13f);
    Align(GetWin(MHAnnounceWin), 0.5f, 0.8f);
    Align(GetWin(WelcomeMsgWin), 0.5f, 0.3f);
    // The tournament's capture flags stand side by side at the top, as when they were made.
    Align(GetTaskWin(TaskWin::TournamentBlueFlag), 0.58f, 0.15f);
    Align(GetTaskWin(TaskWin::TournamentRedFlag), 0.7f, 0.15f);
}

// Stores positions under each window's name, together with the screen size they belong to, for
// RelayoutWindows to restore. The two chat windows are left out because RelayoutWindows gives them
// fixed places.
void GameFrameWork::SaveWindowPositions() {
    using enum GameWinSlot;
    const GameWinSlot saved[] = {StatusWin,        ItemUpgradeWin,
                                 MoverUpgradeWin,  TargetWin,
                                 ItemMixWin,       TargetOfTheTargetWin,
                                 ServerTimeWin,    CharInfoWin,
                                 InventoryWin,     MiniHouseInventoryWin,
                                 SkillWin,         SystemWin,
                                 MiniHouseMenuWin, KingdomQuestWin,
                                 ActionWin,        CQuestWin2,
                                 FriendWin,        GuildWin,
                                 CPartyMatchWin,   WeddingInfoWin,
                                 HolyPromiseWin,   HolyPromiseAddWin,
                                 GuildAcademyWin,  FriendAddWin,
                                 OptionBaseWin,    RidePetWin,
                                 TermExtendWin,    MinimonAutoItemUseWin};
    auto save = [](RkWin* window) {
        const char* name = window ? window->GetName() : nullptr;
        // The name is the key, so a missing window or an empty name is skipped.
        if (name && *name) {
            SaveWindowPosition(name, window->GetX(), window->GetY(), ScreenWidth(), ScreenHeight());
        }
    };
    for (GameWinSlot slot : saved) {
        save(GetWin(slot));
    }
    for (RkWin* bar : GetShortCutBars()) {
        save(bar);
    }
}

// Fills only the stored block: five horizontal bars of 12 slots, showing pages 0 to 4. The shown
// count is left as it was, and nothing changes on screen until ApplyShortcutBarLayout runs.
void GameFrameWork::SetDefaultShortcutBarLayout() {
    std::span<std::uint8_t> block = CharOptionStore::Instance().GetBarLayout();
    block[kBarCountOffset] = kBarCount;
    for (std::size_t i = 0; i < kBarCount; ++i) {
        block[kBarEntriesOffset + i * 3] = kBarSlots;
        block[kBarEntriesOffset + i * 3 + 1] = static_cast<std::uint8_t>(i);
        block[kBarEntriesOffset + i * 3 + 2] = 0;
    }
}

void GameFrameWork::ApplyShortcutBarLayout() {
    using enum GameWinSlot;
    const std::span<const std::uint8_t> block =
        static_cast<const CharOptionStore&>(CharOptionStore::Instance()).GetBarLayout();
    // Both counts come from the server: never more bars than there are.
    m_iShortCutSubShown = std::min<std::int32_t>(block[kBarShownOffset], kExtraBarCount);
    const std::size_t count = std::min<std::size_t>(block[kBarCountOffset], kBarCount);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t page = block[kBarEntriesOffset + i * 3 + 1];
        const bool vertical = block[kBarEntriesOffset + i * 3 + 2] != 0;
        // Entry 0 is the main bar, so entry i stands for extra bar i - 1. Each bar has a
        // horizontal and a vertical window, and only the one matching the stored orientation is
        // opened.
        RkWin* horizontalBar = i == 0 ? GetWin(ShortCutWin, 0) : GetWin(ShortCutSubWin, i - 1);
        RkWin* verticalBar = i == 0 ? GetWin(ShortCutWin, 1) : GetWin(ShortCutSubWinV, i - 1);
        RkWin* shown = vertical ? verticalBar : horizontalBar;
        OpenOrCloseWindow(vertical ? horizontalBar : verticalBar, false);
        OpenOrCloseWindow(shown, true);
        if (IShortCutBarView* pkBar = ViewOf<IShortCutBarView>(shown)) {
            pkBar->SetPage(static_cast<std::uint32_t>(page));
            pkBar->PlaceHandle();
            pkBar->Refresh();
        }
        if (i > 0) {
            // Remembered even for bars that are closed again below, so that CycleShortCutSubWins
            // later opens the right one of the two windows.
            m_abShortCutSubVertical[i - 1] = vertical;
        }
    }
    // The loop above opened a window for each entry; this closes the extra bars beyond the shown
    // count. With 2 shown, extra bars 0 and 1 stay and 2 and 3 are closed in both orientations.
    for (std::size_t i = static_cast<std::size_t>(m_iShortCutSubShown); i < kExtraBarCount; ++i) {
        OpenOrCloseWindow(GetWin(ShortCutSubWin, i), false);
        OpenOrCloseWindow(GetWin(ShortCutSubWinV, i), false);
    }
    RefreshShortcutBars();
    ForEachShortCutBar([](IShortCutBarView& kBar) {
        kBar.PlaceHandle();
        kBar.Refresh();
    });
}

void GameFrameWork::RefreshShortcutBars() {
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.RefreshKeyLabels(); });
}

// Gives the bars in pairs, horizontal then vertical: the main pair at 0 and 1, extra bar i at 2 +
// 2i and 3 + 2i, so the last pair is at 8 and 9. Entries may be null, so callers must check them.
std::array<RkWin*, 10> GameFrameWork::GetShortCutBars() const {
    using enum GameWinSlot;
    std::array<RkWin*, 10> bars{GetWin(ShortCutWin, 0), GetWin(ShortCutWin, 1)};
    for (std::size_t i = 0; i < kExtraBarCount; ++i) {
        bars[2 + 2 * i] = GetWin(ShortCutSubWin, i);
        bars[3 + 2 * i] = GetWin(ShortCutSubWinV, i);
    }
    return bars;
}

void GameFrameWork::SendShortcutBarLayout() {
    std::span<std::uint8_t> block = CharOptionStore::Instance().GetBarLayout();
    // Only the two counts are refreshed here; pages and orientations go out as they stand in the
    // stored block.
    block[kBarCountOffset] = kBarCount;
    block[kBarShownOffset] = static_cast<std::uint8_t>(m_iShortCutSubShown);
    std::uint8_t body[kBarLayoutMessageSize] = {};
    // The block must fit in the 24 bytes of the body; any bytes it does not fill stay zero.
    std::copy(block.begin(), block.end(), body);
    NetMgr::Instance().SendToWorld(kCharOptionDepartment, kBarLayoutCommand, body, sizeof(body));
}

void GameFrameWork::SendGameOptions() {
    std::uint8_t keys[KeyMappingRecord::kSize];
    GetKeyMappingRecord().ToBytes(keys);
    std::uint8_t body[kGameOptionsMessageSize] = {};
    // The key mapping record takes the front of the message and the rest is sent as zeros, so the
    // record must not grow beyond kGameOptionsMessageSize.
    std::memcpy(body, keys, sizeof(keys));
    NetMgr::Instance().SendToWorld(kCharOptionDepartment, kGameOptionsCommand, body, sizeof(body));
}

// Each call toggles one more extra bar. Starting with all closed, four calls open bars 0 to 3 one
// after another, and the fifth closes them all and starts over.
void GameFrameWork::CycleShortCutSubWins() {
    using enum GameWinSlot;
    // This test also guards the index below: m_abShortCutSubVertical is read only with 0 to 3.
    if (ms_iShortCutSubCycle >= static_cast<std::int32_t>(kExtraBarCount)) {
        for (std::size_t i = 0; i < kExtraBarCount; ++i) {
            OpenOrCloseWindow(GetWin(ShortCutSubWin, i), false);
            OpenOrCloseWindow(GetWin(ShortCutSubWinV, i), false);
        }
        ms_iShortCutSubCycle = 0;
        m_iShortCutSubShown = 0;
        return;
    }
    const auto i = static_cast<std::size_t>(ms_iShortCutSubCycle);
    RkWin* bar =
        m_abShortCutSubVertical[i] ? GetWin(ShortCutSubWinV, i) : GetWin(ShortCutSubWin, i);
    // A toggle, not a plain open: a bar that is already open is closed, yet the cycle still moves
    // on and the shown count still rises.
    OpenOrCloseWindow(bar, !IsWindowOpen(bar));
    ++ms_iShortCutSubCycle;
    m_iShortCutSubShown = ms_iShortCutSubCycle;
}

/*
 * Names the store window operations and forwards each call to its window as a single game window
 * step.
 */
#include "game/StoreWinCall.h"

#include "game/GameWindowSet.h"

#include <iterator>

namespace {

constexpr const char* kStoreWinOpNames[] = {
    "ApplyOpenState", "RedrawStore", "RedrawResults", "ShowNotice", "CloseLocateBox",
    "OpenForNpc", "OpenWithFace", "ShowInform", "StartCountDown", "TakeMapMarks", "AddRank",
    "StartEventTimer", "StartEventCountDown", "ApplyKeyTable", "ApplyGameOptions",
    "ShowReportNumber", "ResetReport", "ShowReportRegistered", "ShowReportWriting",
    "RedrawGuildStorage"};
// Names are looked up by enum value, so a new operation needs its name at the same position.
static_assert(std::size(kStoreWinOpNames) == static_cast<std::size_t>(StoreWinOp::Count));

} // namespace

const char* StoreWinOpName(StoreWinOp eOp) {
    const auto i = static_cast<std::size_t>(eOp);
    return i < std::size(kStoreWinOpNames) ? kStoreWinOpNames[i] : "";
}

std::int64_t CallStoreWin(RkWin* pkWin, const StoreWinCall& kCall) {
    if (!pkWin) {
        return 0;
    }
    // The step carries only the address of kCall, which the caller owns.
    return RunGameWinStep(GameWinStep::StoreWinCall, pkWin, nullptr,
                          reinterpret_cast<std::intptr_t>(&kCall));
}

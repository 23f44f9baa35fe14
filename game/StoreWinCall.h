#pragma once
// The operations the store, market, scenario, option, prison and report messages ask of
// their windows. The windows sit above the game, so each call travels as one window step
// (GameWinStep::StoreWinCall) to the window of the framework's member; the client's window
// factory hands it to the window's class. A missing window skips the call; the message is
// still taken.

#include <cstddef>
#include <cstdint>

class RkWin;

enum class StoreWinOp : std::uint16_t {
    // PrivateStoreWin: value 0 the open state (1 open); redraw from the framework's store.
    ApplyOpenState,
    RedrawStore,
    // MarketSearchWin: redraw its rows; its notice line shows the text `data`; its locate
    // box closes.
    RedrawResults,
    ShowNotice,
    CloseLocateBox,
    // NpcDialogWin: values NPC id and flag, `data` the text; `data` the face picture name
    // and value 0 points at the text.
    OpenForNpc,
    OpenWithFace,
    // GuildWarInformWin: shows the text `data`.
    ShowInform,
    // IDTimeWin, PuzzleTimeWin: count down value 0 seconds on a 1-second timer.
    StartCountDown,
    // MiniMapWin (and its full map): `data` the mark entries, value 0 their count.
    TakeMapMarks,
    // EventRankWin: value 0 the list (0, 1), value 1 the rank, value 2 the score; `data`
    // the 20-byte name.
    AddRank,
    // EventTimeWin: a running timer from now (value 0 ms of game time); the count-down of
    // value 1 seconds.
    StartEventTimer,
    StartEventCountDown,
    // KeyRemappingWin: the server's default bindings, `data` its list (16-bit count, then
    // the entries), value 0 the count.
    ApplyKeyTable,
    // OptionSystemWin: the game options came from the server.
    ApplyGameOptions,
    // ReportWin: value 0 the report number; reset; the registered mode (value 0 the state,
    // `data` the 128-byte report text); the writing mode.
    ShowReportNumber,
    ResetReport,
    ShowReportRegistered,
    ShowReportWriting,
    // The guild storage window shows the storage.
    RedrawGuildStorage,
    Count
};

struct StoreWinCall {
    StoreWinOp m_eOp = StoreWinOp::Count;
    std::int64_t m_aiValues[3] = {};
    const void* m_pvData = nullptr;
    std::size_t m_uiSize = 0;
};

// The name of an operation (for logs and tests).
const char* StoreWinOpName(StoreWinOp eOp);

// One operation on a window (skipped without it).
std::int64_t CallStoreWin(RkWin* pkWin, const StoreWinCall& kCall);

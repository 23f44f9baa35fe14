#pragma once
// The fixed table through which the game screen routes every server message, department
// first and command second, to one operation of GameFrameWork or to an inline case. The
// rows are game/GameMessageRows.inc; every pair not listed there is left to the task tree.

#include <cstdint>
#include <span>

class GameFrameWork;

enum class GameMessageKind : std::uint8_t {
    Handler, // an operation whose result is the message's result
    Action,  // a short action; the result is the length
    None,    // taken, nothing happens
    Text,    // a fixed system text; the payload is not read
};

enum class GameTextTable : std::uint8_t { None, TextData, TextData2, TextData3 };

struct GameMessageRow {
    using Operation = std::int32_t (GameFrameWork::*)(std::int32_t, const std::uint8_t*);

    std::uint16_t usDepartment = 0;
    std::uint16_t usCommand = 0;
    GameMessageKind eKind = GameMessageKind::None;
    const char* pcOperation = nullptr; // handler and action rows
    Operation pfnOperation = nullptr;  // handler and action rows
    GameTextTable eTable = GameTextTable::None; // text rows
    std::uint32_t uiTextId = 0;                 // text rows
};

class GameMessageTable {
public:
    static constexpr std::size_t kRowCount = 614;

    // The row of a department/command pair, null when the table does not route it.
    static const GameMessageRow* Find(std::uint32_t uiDepartment, std::uint32_t uiCommand);
    // Every row, in department and command order.
    static std::span<const GameMessageRow> Rows();
    // Runs the row of the pair on `kGame`: a handler's result, the length for the inline
    // cases, `iDefault` when no row routes the pair.
    static std::int32_t Route(GameFrameWork& kGame, std::uint32_t uiDepartment,
                              std::uint32_t uiCommand, std::int32_t iLength,
                              const std::uint8_t* pucPayload, std::int32_t iDefault);
};

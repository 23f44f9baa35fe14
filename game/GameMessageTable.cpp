/*
 * Routes each incoming message, named by a department and a command, to what the game does with
 * it. The rows are built at compile time from an include list, together with an index that turns
 * the pair into a row without searching. OnPacket offers a message to the running tasks first and
 * then passes it to Route, which calls a member function of GameFrameWork, shows a text or does
 * nothing, depending on the row's kind. The result is a byte count that tells the caller whether
 * the message was taken.
 */
#include "game/GameMessageTable.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "platform/Log.h"

#include <array>
#include <iterator>

namespace {

// The include file is expanded once with these four macros, so adding a row there is enough to
// route a message. The operation's name is also kept as a string, made from the same token as the
// function pointer, so the two cannot drift apart.
constexpr GameMessageRow kGameMessageRows[] = {
#define GAME_HANDLER(department, command, operation)                                               \
    {department, command, GameMessageKind::Handler, #operation, &GameFrameWork::operation,       \
     GameTextTable::None, 0},
#define GAME_ACTION(department, command, operation)                                                \
    {department, command, GameMessageKind::Action, #operation, &GameFrameWork::operation,        \
     GameTextTable::None, 0},
#define GAME_NONE(department, command)                                                             \
    {department, command, GameMessageKind::None, nullptr, nullptr, GameTextTable::None, 0},
#define GAME_TEXT(department, command, table, id)                                                  \
    {department, command, GameMessageKind::Text, nullptr, nullptr, GameTextTable::table, id},
#include "game/GameMessageRows.inc"
#undef GAME_HANDLER
#undef GAME_ACTION
#undef GAME_NONE
#undef GAME_TEXT
};
// Stops the build when the list and the row count declared in the header disagree, so one cannot
// be changed without the other.
static_assert(std::size(kGameMessageRows) == GameMessageTable::kRowCount);

// Row number + 1 for every opcode (department << 10 | command); 0 for a pair not routed.
constexpr std::size_t kGameMessageOpcodes = 1u << 16;
// For 53/8 the slot is 53 * 1024 + 8 = 54280. Storing the row number plus 1 keeps 0 free for "no
// row", which is what the zeroed array starts with. If a pair were listed twice, the later row
// would win.
constexpr auto kGameMessageIndex = [] {
    std::array<std::uint16_t, kGameMessageOpcodes> aIndex{};
    for (std::size_t i = 0; i < std::size(kGameMessageRows); ++i) {
        const GameMessageRow& kRow = kGameMessageRows[i];
        aIndex[static_cast<std::size_t>(kRow.usDepartment) << 10 | kRow.usCommand] =
            static_cast<std::uint16_t>(i + 1);
    }
    return aIndex;
}();

const char* GameMessageText(GameTextTable eTable, std::uint32_t uiTextId) {
    switch (eTable) {
    case GameTextTable::TextData:
        return TextData::GetText(uiTextId);
    case GameTextTable::TextData2:
        return TextData2::GetText(uiTextId);
    case GameTextTable::TextData3:
        return TextData3::GetText(uiTextId);
    case GameTextTable::None:
        break;
    }
    return "";
}

} // namespace

const GameMessageRow* GameMessageTable::Find(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    // These limits keep the index in range: 63 and 1023 give 65535, the last slot. A command of
    // 1024 would otherwise spill into the department bits and find another department's row.
    if (uiDepartment > 63 || uiCommand > 0x3FF) {
        return nullptr;
    }
    const std::uint16_t usRow = kGameMessageIndex[uiDepartment << 10 | uiCommand];
    return usRow ? &kGameMessageRows[usRow - 1] : nullptr;
}

std::span<const GameMessageRow> GameMessageTable::Rows() {
    return kGameMessageRows;
}

// iDefault is returned just for a pair without a row. A row of kind None is a known message that
// needs no action, so it counts as taken and returns the length.
std::int32_t GameMessageTable::Route(GameFrameWork& kGame, std::uint32_t uiDepartment,
                                     std::uint32_t uiCommand, std::int32_t iLength,
                                     const std::uint8_t* pucPayload, std::int32_t iDefault) {
    const GameMessageRow* pkRow = Find(uiDepartment, uiCommand);
    if (!pkRow) {
        return iDefault;
    }
    switch (pkRow->eKind) {
    case GameMessageKind::Handler:
        return (kGame.*pkRow->pfnOperation)(iLength, pucPayload);
    // Differs from Handler in the result alone: what the operation returns is dropped and the full
    // length is reported.
    case GameMessageKind::Action:
        (kGame.*pkRow->pfnOperation)(iLength, pucPayload);
        return iLength;
    case GameMessageKind::Text:
        kGame.ShowSystemMessage(GameMessageText(pkRow->eTable, pkRow->uiTextId));
        return iLength;
    case GameMessageKind::None:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The connection never hands on less than its opcode; a caller that does gets an
    // empty payload rather than a negative length.
    if (iLength < 0 || !pucPayload) {
        iLength = 0;
    }
    // A task taking the message does not end it: its row still runs.
    const bool bTaken = DispatchPacketToTasks(static_cast<std::int32_t>(uiDepartment),
                                              static_cast<std::int32_t>(uiCommand), iLength,
                                              pucPayload);
    // With no row, the tasks decide the result: the length if one took the message, otherwise 0.
    // With a row, bTaken has no influence.
    return GameMessageTable::Route(*this, uiDepartment, uiCommand, iLength, pucPayload,
                                   bTaken ? iLength : 0);
}

// The operations not built yet: each logs the message and leaves everything as it was.
#define GAME_PENDING(operation)                                                                   \
    std::int32_t GameFrameWork::operation(std::int32_t iLength, const std::uint8_t*) {             \
        platform::Log(platform::LogLevel::Debug, "%s: %d bytes, not handled yet", #operation,     \
                      iLength);                                                                    \
        return iLength;                                                                            \
    }
#include "game/GameMessagePending.inc"
#undef GAME_PENDING

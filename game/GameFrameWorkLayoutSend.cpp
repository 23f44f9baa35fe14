// The character's interface blocks that go to the world manager when the game screen is
// left. The shortcut-bar layout (28/17), the window layout (28/21, 28/22) and the game
// option block are written by the interface-layout code of the window set; until it
// lands, these say so in the log and send nothing (the world manager keeps the blocks it
// has). The option values (28/59) are sent by SendOptionsReq.

#include "game/GameFrameWork.h"

#include "platform/Log.h"

void GameFrameWork::SendShortcutBarLayout() {
    platform::Log(platform::LogLevel::Debug, "game: shortcut-bar layout not sent yet");
}

void GameFrameWork::SendWindowLayout() {
    platform::Log(platform::LogLevel::Debug, "game: window layout not sent yet");
}

void GameFrameWork::SendGameOptions() {
    platform::Log(platform::LogLevel::Debug, "game: game options not sent yet");
}

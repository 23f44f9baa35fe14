// What the game-screen targets share: one game framework for the process, whose files (the
// friend and party list a return to select saves) stay in the target's private folder, and
// the end of an input, which drops the screen switches the input's messages asked for.

#pragma once

#include "actors/CharacterManager.h"
#include "app/RkFrameMgr.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzzing {

inline GameFrameWork& MakeFuzzGame() {
    setenv("XDG_DATA_HOME", PrivateFolder().c_str(), 1);
    return *new GameFrameWork;
}

// A root task, a character manager with its main character and the game framework, made
// once for the process.
struct GameFuzzActors {
    CharacterManager* m_pkManager = nullptr;
    GameFrameWork* m_pkGame = nullptr;
};

inline GameFuzzActors& MakeFuzzActors() {
    static GameFuzzActors s_kActors = [] {
        ITask* pkRoot = new ITask;
        pkRoot->IncRefCount(); // lives for the process
        ITask::SetRootTask(pkRoot);
        GameFuzzActors kActors;
        kActors.m_pkManager = new CharacterManager;
        kActors.m_pkManager->CreateMainChar();
        // A map change saves the friend list: into the process's own folder.
        kActors.m_pkGame = &MakeFuzzGame();
        return kActors;
    }();
    return s_kActors;
}

// Hands the bytes to the game as one message, in a buffer of their own size so that a read
// past them is caught; the whole body must be taken.
inline void HandMessage(GameFrameWork& kGame, std::uint32_t uiDepartment, std::uint32_t uiCommand,
                        const std::uint8_t* pucBytes, std::size_t uiSize) {
    const std::vector<std::uint8_t> kBody(pucBytes, pucBytes + uiSize);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    Check(kGame.OnPacket(uiDepartment, uiCommand, iLength, kBody.empty() ? nullptr : kBody.data()) ==
          iLength);
}

inline void EndGameInput(GameFrameWork& kGame) {
    RkFrameMgr::Instance().Shutdown();
    kGame.SetLeaving(false);
}

} // namespace fuzzing

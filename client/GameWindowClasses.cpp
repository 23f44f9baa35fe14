// What the client knows of each window class of the game screen's set: whether its factory
// makes a window, and whether it speaks a view of the game's (game/*WinViews.h), read from
// the class itself.

#include "client/GameWindowFactory.h"

#include "client/GameWindowClassIncludes.h"
#include "game/GameWinView.h"

#include <type_traits>

// Every class of the set is built now: a window of any of them that cannot be made (its
// layout or pictures missing) is reported.
bool IsGameWindowClassBuilt(GameWinClass eClass) {
    return eClass < GameWinClass::Count;
}

namespace {

// The window class behind a name of the set. The participant list's name is also the
// game's quest record list (data/KingdomQuestPlayerList.h): its window class is named here.
template <class C> struct WindowClassOf {
    using Type = C;
};
template <> struct WindowClassOf<KingdomQuestPlayerList> {
    using Type = KingdomQuestPlayerListWin;
};

} // namespace

bool GameWinClassSpeaksView(GameWinClass eClass) {
    switch (eClass) {
#define GAME_WIN_CLASS(cls)                                                                        \
    case GameWinClass::cls:                                                                        \
        return std::is_base_of_v<IGameWinView, WindowClassOf<cls>::Type>;
#include "game/GameWindowClasses.inc"
#undef GAME_WIN_CLASS
    case GameWinClass::Count:
        break;
    }
    return false;
}

#pragma once
// The way from the game to its windows. The window classes sit above the game, so the game
// declares, per window or window family, a small interface of what it tells that window and
// asks of it (game/*WinViews.h); the window implements it. The game asks the window set for
// the view of a slot (GameFrameWork::GetView) and goes on without the call while that window
// is not made: a window class not built yet makes no window, so its slot has no view.

class RkWin;
template <class T> class NiPointer;

// The common base of every view interface (virtual, so a window may speak several).
class IGameWinView {
public:
    virtual ~IGameWinView() = default;

protected:
    IGameWinView() = default;
    IGameWinView(const IGameWinView&) = default;
    IGameWinView& operator=(const IGameWinView&) = default;
};

// The view V of a window; null without the window or when the window does not speak V.
// (The window type is a parameter so that this header needs no window class.)
template <class V, class W> V* ViewOf(W* pkWin) {
    return dynamic_cast<V*>(pkWin);
}
template <class V, class W> V* ViewOf(const NiPointer<W>& spWin) {
    return dynamic_cast<V*>(spWin.Get());
}

#pragma once
// Whether the shared tooltip window shows a tooltip of a window (or of one of its
// children), and hiding it then: a window that closes takes its tooltip with it.

class RkWin;

// The shared tooltip is shown and its last owner, or the window the manager found under
// the mouse in this frame's input pass (which shows its tooltip), lies in the window's tree.
bool IsSharedTooltipOf(const RkWin* pkWin);
// Hides the shared tooltip when it is the window's.
void HideSharedTooltipOf(const RkWin* pkWin);

#pragma once
// The pieces the dialogs (message boxes, input boxes, the number pad) build from their
// layout scenes in the same way: the theme picture, buttons with a centred caption over
// them, and the place in the middle of the screen.

#include "engine/core/NiColor.h"
#include "engine/core/NiPointer.h"

#include <cstdint>

class EditWin;
class IDirectMessenger;
class NiAVObject;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinSpr;
class RkWinText;

// The captions of the answer buttons (main text table).
inline constexpr std::uint32_t kDialogOkTextId = 0x4F5F499F;
inline constexpr std::uint32_t kDialogCancelTextId = 0x88A297E1;
// The messenger message of a dialog's answer: the data points to an int, 0 confirm, 1 any
// other answer.
inline constexpr std::uint32_t kDialogAnswerMessage = 27;

// The picture of the node "Theme" at the node's place under the parent, disabled for
// input, with the skin texture (interface texture 19) when it exists, else the node's own
// picture; null when the node is missing.
RkWinSpr* AddDialogTheme(NiAVObject* pkLayout, RkWin* pkParent);

// A button from the node `pcNormal` with the frames of `pcPressed` and `pcOver` added in
// that order (a missing frame node leaves the button with fewer frames), at the node's
// place under the parent with the command. With a label, a disabled text window of the
// button's size in the font slot shows it centred both ways in the colour. Null (nothing
// made) when the first node is missing.
RkWinBut* AddDialogButton(NiAVObject* pkLayout, RkWin* pkParent, const char* pcNormal,
                          const char* pcPressed, const char* pcOver, std::int32_t iCommand,
                          const char* pcLabel, int iFontSlot = 0,
                          const NiColorA& kLabelColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f));

// The text lines of a message: line i at (8, (L + 1) x i + 8), 16 pixels narrower than the
// parent and L high (L the line height of font 0), disabled for input, into `pkLines`.
void AddDialogLines(RkWin* pkParent, NiPointer<RkWinText>* pkLines, int iCount);

// The entry frame of "Game\MessageWin.nif" that the text dialog and the quantity dialog
// share: the frame from "Panel01" with interface texture 4, registered as "CalculatorWin"
// (the number pad's name, so all three keep one saved place); its theme; when the node
// "LotInput" exists, its picture and the field 2 pixels right of and 4 below it, of its
// size, with the style, length and submit keys (font 0, no clearing, a click focuses it);
// OK ("BtnNor02", command 0) and Cancel ("BtnNor04", command 1) with their labels; the two
// lines, the first centred both ways showing the main table's text 0xEAF9353B; the frame
// in the middle of the screen. False without the texture, the layout or "Panel01".
// A window of its own on that layout passes its name and the two labels.
struct EntryDialogNames {
    const char* m_pcWindowName = "CalculatorWin";
    const char* m_pcOkLabel = nullptr;     // null: the main table's OK
    const char* m_pcCancelLabel = nullptr; // null: the main table's Cancel
};
bool BuildEntryDialog(RkWinFrame& kWin, IDirectMessenger* pkOwner, std::uint32_t uiStyle,
                      std::int32_t iMaxLength, int iSubmitKeys, NiPointer<EditWin>& spEdit,
                      NiPointer<RkWinText>* pkLines, const EntryDialogNames& kNames = {});

// The window's bounds in the middle of the screen; stepped aside as below.
void CenterOnScreen(RkWin* pkWin);
// How far a dialog steps right and down, each time, off another shown dialog.
inline constexpr std::int32_t kDialogCascadeStep = 24;
// A window about to show where another open, shown window stands moves so that neither
// hides the other's buttons: over one of its own size and place (two prompts of one layout,
// a friend request and a trade request at once) it steps right and down, never off the
// screen; centred on the centre of one of another size (an NPC shop and the storage, both
// kept in the middle) it moves beside it, to its left when it fits on the screen, else to
// its right, else it stays. Other windows keep the place their layout or the player gave.
void StepAsideFromOpenDialogs(RkWin* pkWin);
// The window's centre at the mouse cursor (its halves rounded down).
void CenterOnMouse(RkWin* pkWin);

// True when Escape went down in this frame (the window manager's keyboard); the game's
// Escape flag is then cleared, so that this press does nothing else.
bool TakeEscapePress();

// A press of Return (or the keypad's Enter) that ends in this frame: true when the key was
// released now and `bDown` says it went down earlier while the caller watched; `bDown`
// keeps that between frames.
bool TakeReturnPress(bool& bDown);

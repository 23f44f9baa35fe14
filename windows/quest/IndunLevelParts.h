#pragma once
// What the instance dungeon's two level windows share: the frame from "Panel01" with its
// theme, the buttons with a caption over them, and the line naming the dungeon's map.

#include "data/DataRow.h"

#include <cstdint>
#include <string>

class GameFrameWork;
class IDirectMessenger;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class UIUtil;

// The layout read, the frame made from its "Panel01" under the name, the builder set on the
// window at the frame's corner and the theme added; false when the file or a node is missing.
bool OpenIndunLevelFrame(RkWinFrame& kWin, const char* pcLayoutFile, const char* pcName, IDirectMessenger* pkOwner,
                         UIUtil& kBuilder);
// A button from the prefix's normal, pressed and over nodes with a caption of its size
// (font slot 0, centred, disabled) showing the text; null when a node is missing.
RkWinBut* MakeIndunLevelButton(UIUtil& kBuilder, const char* pcPrefix, std::int32_t iCommand, const char* pcLabel,
                               RkWinText** ppkCaption = nullptr);
// The map's shown name (its map table row's text).
std::string IndunMapDisplayName(const DataRow& kMap);
// The question naming the dungeon's map.
std::string IndunDungeonLine(const DataRow& kMap);
// The map table row of the 12-byte map name; empty when the table has none.
DataRow FindIndunMap(const char* pcMap);
// The game screen that owns the window; null outside one.
GameFrameWork* IndunLevelGame(const RkWinFrame& kWin);

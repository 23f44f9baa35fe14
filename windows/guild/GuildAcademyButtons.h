#pragma once
// The buttons of the academy windows: "<prefix>Nor/Click/Over" where the layout has the
// first, else "<prefix>" with "<prefix>Click" and "<prefix>Over"; each with a centred white
// caption (none for a null text). Null when the nodes are missing.

#include <cstdint>

class RkWinBut;
class UIUtil;

RkWinBut* MakeAcademyButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption);

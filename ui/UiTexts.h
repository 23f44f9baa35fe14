#pragma once
// Texts of the interface that the program itself holds rather than the text tables. Game
// text is code page 949: the Korean ones are written as byte escapes, their reading beside
// them.

// "-G1선택취소" ("-G1" and "cancel selection"): the mini-house entry that drops the selection.
inline constexpr const char kUiTextClearSelection[] = "-G1\xBC\xB1\xC5\xC3\xC3\xEB\xBC\xD2";

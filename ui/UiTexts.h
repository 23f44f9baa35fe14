#pragma once
// Texts of the interface that the program itself holds rather than the text tables. Game
// text is code page 949: the Korean ones are written as byte escapes, their reading beside
// them.

// "-G1선택취소" ("-G1" and "cancel selection"): the mini-house entry that drops the selection.
inline constexpr const char kUiTextClearSelection[] = "-G1\xBC\xB1\xC5\xC3\xC3\xEB\xBC\xD2";

// The game master's command panel: "GM명령어" (GM commands) its title, "추적" (track),
// "따라다니기" (follow) and "대화저장" (save the conversation) its buttons.
inline constexpr const char kUiTextGMCommandTitle[] = "GM\xB8\xED\xB7\xC9\xBE\xEE";
inline constexpr const char kUiTextGMTrack[] = "\xC3\xDF\xC0\xFB";
inline constexpr const char kUiTextGMFollow[] = "\xB5\xFB\xB6\xF3\xB4\xD9\xB4\xCF\xB1\xE2";
inline constexpr const char kUiTextGMSaveTalk[] = "\xB4\xEB\xC8\xAD\xC0\xFA\xC0\xE5";

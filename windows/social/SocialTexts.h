#pragma once
// Texts of the social windows that the program itself holds rather than the text tables.
// Game text is code page 949: the Korean ones are written as byte escapes, their reading
// beside them.

// The friend call window: "친구 소환" (call a friend) its title, "친구 소환하기에 대한 안내"
// (about calling a friend) its guide line, "친구 부르기" (call the friend) its OK button.
inline constexpr const char kSocialTextCallTitle[] = "\xC4\xA3\xB1\xB8 \xBC\xD2\xC8\xAF";
inline constexpr const char kSocialTextCallGuide[] =
    "\xC4\xA3\xB1\xB8 \xBC\xD2\xC8\xAF\xC7\xCF\xB1\xE2\xBF\xA1 \xB4\xEB\xC7\xD1 \xBE\xC8\xB3\xBB";
inline constexpr const char kSocialTextCallOk[] = "\xC4\xA3\xB1\xB8 \xBA\xCE\xB8\xA3\xB1\xE2";

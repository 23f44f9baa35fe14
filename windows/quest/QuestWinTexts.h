#pragma once
// Texts of the quest, event and card windows that the program itself holds rather than the
// text tables. Game text is code page 949: the Korean ones are written as byte escapes,
// their reading beside them.

// The monster card inventory's caption after the item's name: " : 몬스터" (monster).
inline constexpr const char kQuestTextMonsterSuffix[] = " : \xB8\xF3\xBD\xBA\xC5\xCD";

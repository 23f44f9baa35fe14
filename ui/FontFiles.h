#pragma once
// The game's font files. At start-up they are registered with the font layer: the face in
// "Skin\", the ".ttf" files of "ResSystem\" and, when "font.ini" asks for them, the
// enciphered fonts "npctext.dat" and "npctextbox.dat", deciphered in memory (nothing is
// written to or deleted from the data folder). The game face is picked on the way, and
// the slot descriptions are set (ui/FontSlots.h).

#include <string>
#include <string_view>

// Registers the first ".ttf" of "Skin\" (its file name is the game face) and tells
// whether a font family of that name is now known, which turns the font-file switch off.
bool FindSkinFont();
// Reads the game face and the font-file switch from the first line of
// "ResSystem\font.ini"; false when it is missing or has no face.
bool ReadFontIni();
// The first line of a "font.ini": "<face> <number>", '#' in the face standing for a
// blank; a line without a number leaves `number` as it was. False when the line has no
// face.
bool ParseFontIni(std::string_view text, std::string& face, int& number);

// The whole start-up set-up; false only when the game face is neither found in "Skin\"
// nor named in a readable "font.ini".
bool InitFonts();
// Releases the slot fonts and every font file registered by InitFonts.
void ShutdownFonts();
bool AreFontsReady();

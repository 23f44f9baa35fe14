#pragma once
// The twelve font slots the windows draw their texts with: their descriptions come from
// built-in values and "FontSet.zrn", and each slot's font is made on first use. The game
// face and the font files are set up by ui/FontFiles.h.
//
// Face names are code page 949 text. An empty face in a description means the game face.

#include "data/ITableBase.h"
#include "ui/RkFont.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kFontSlotCount = 12;
inline constexpr int kFontPageSize = 512;
inline constexpr int kFontPageLimit = 5;

struct FontDesc {
    std::int32_t m_iHeight = 12;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iWeight = 400;
    std::int32_t m_iItalic = 0;
    std::int32_t m_iCharSet = 1; // the system's default character set
    std::int32_t m_iOutPrecision = 0;
    std::int32_t m_iQuality = 0;
    std::int32_t m_iPitchAndFamily = 0;
    std::string m_kFaceName; // empty: the game face
    std::int32_t m_iOutlineWidth = 0;
    std::int32_t m_aiStyle[3] = {}; // from "FontSet.zrn"
};

// "FontSet.zrn": {char key[32]; char face[32]; u8 height; u8 bold; u8 italic; u8 outline;
// u8 style[3]}.
class FontSetTab : public ITableBase<DataRow, FontSetTab> {
public:
    static constexpr std::uint32_t kTableId = 156;
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kFaceOffset = 32;
    static constexpr std::size_t kFaceSize = 32;
    static constexpr std::size_t kHeightOffset = 64;
    static constexpr std::size_t kBoldOffset = 65;
    static constexpr std::size_t kItalicOffset = 66;
    static constexpr std::size_t kOutlineOffset = 67;
    static constexpr std::size_t kStyleOffset = 68;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The first "FontSet.zrn" row whose key is a prefix of the name (compared over the key's
// length); empty when none or the table is not loaded.
DataRow FindFontSet(std::string_view name);
// A slot description made from a "FontSet.zrn" row.
FontDesc MakeFontDesc(const DataRow& row);

// Loads "FontSet.zrn" and sets the slot descriptions. When the table cannot be loaded
// the player is told ("FontSet.zrn InitError!!") and the slots keep their values.
bool InitFontSlots();

// The slot's description as fonts are made from it: the game face for an empty face;
// with the font-file switch on, slot 1 becomes 14 pixels, weight 400, "verdanab" (for
// good); after a font could not be made, every face is "verdanab".
FontDesc GetFontDesc(int slot);
// The slot's font, made on first use; null for a slot outside 0-11. A font that cannot
// be made is retried once with "verdanab", and every later slot uses "verdanab" too.
RkFont* GetFontByIndex(int slot);
// Makes a new font for the slot from its description (null outside 0-11); the font is
// returned even when it could not be initialised (IsReady tells).
RkFontPtr CreateSlotFont(int slot);
// A new font made from a description, its glyph pages as the slots' (the same result
// rule as CreateSlotFont).
RkFontPtr CreateFontFromDesc(const FontDesc& desc);

// The game face (set by the font-file set-up) and the font-file switch: while it is on
// (the initial state, or as "font.ini" says), the enciphered fonts are in use.
const std::string& GetGameFace();
void SetGameFace(std::string_view face);
bool IsFontFileSwitchOn();
void SetFontFileSwitch(bool on);

// Drops the slot fonts; they are made again on next use.
void ReleaseSlotFonts();
// Every slot, font, flag and font registration back to the state before start-up.
void ResetFontSlots();

// Longest face name, in bytes, as the system's font descriptions hold them.
inline constexpr std::size_t kMaxFaceNameLength = 31;
// The longest prefix of whole characters of a face name that fits.
std::string CutFaceName(std::string_view face);

#pragma once
// One face of a font file: held in memory (the file's bytes, shared by every face of the
// file and every font made from it), so that a font deciphered in memory never touches
// the disk, or, for the system's installed fonts, read by FreeType from the file itself
// (collections run to tens of megabytes, of which a few glyphs are used); the face's
// index in the file and the names and style it declares.
//
// The font layer runs on the main thread; the few calls into FreeType that other threads
// could make are serialised by one lock all the same.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// FreeType's handle types, declared the way FreeType declares them, so that no FreeType
// header is needed outside the font layer's own sources.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace platform {

using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class FontFace {
public:
    // Every face of the font file in `bytes`, or none when FreeType does not take the
    // bytes as a font. `source` names the file for messages and registrations.
    static std::vector<std::shared_ptr<const FontFace>> LoadAll(const FontBytes& bytes,
                                                                std::string_view source);
    // One face of a font file; null when it cannot be opened.
    static std::shared_ptr<const FontFace> Load(const FontBytes& bytes, int index,
                                                std::string_view source);
    // One face of a font file on the disk (a path of this system), which also names it;
    // null when it cannot be opened.
    static std::shared_ptr<const FontFace> LoadFile(const std::string& path, int index);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Names as FreeType reads them (UTF-8).
    const std::string& GetFamily() const { return m_kFamily; }
    const std::string& GetStyle() const { return m_kStyle; }
    const std::string& GetSource() const { return m_kSource; }
    bool IsBold() const { return m_bBold; }
    bool IsItalic() const { return m_bItalic; }
    int GetIndex() const { return m_iIndex; }
    // The font file's bytes; a face opened from a file reads them on the first request
    // (null when the file cannot be read any more).
    const FontBytes& GetBytes() const;

    // True when the face has a glyph for the Unicode code point.
    bool HasChar(char32_t codePoint) const;

    // A new FreeType face over the same bytes, for a font of its own size; the caller
    // closes it with CloseFace. Null on failure.
    FT_Face OpenFace() const;
    static void CloseFace(FT_Face face);

private:
    FontFace() = default;
    // Opens the face kept for queries and reads its names and style; false on failure.
    bool Open();

    mutable FontBytes m_kBytes;
    std::string m_kPath;        // empty for a face held in memory
    FT_Face m_pkFace = nullptr; // kept open for character queries
    int m_iIndex = 0;
    std::string m_kFamily;
    std::string m_kStyle;
    std::string m_kSource;
    bool m_bBold = false;
    bool m_bItalic = false;
};

// The process's FreeType library (created on first use, never released: faces may live
// in objects destroyed at exit) and the lock every FreeType call of the font layer holds.
FT_Library GetFontLibrary();
std::recursive_mutex& GetFontLibraryLock();

} // namespace platform

#pragma once
// The fonts the process can use, standing in for the system's font resources: font files
// the game registers from memory (its own faces, deciphered fonts), then the system's
// installed fonts through fontconfig, which also names substitutes for faces this system
// does not have (DejaVu for the Latin system faces, a Hangul-capable face such as
// WenQuanYi Micro Hei for Korean text).
//
// Face names are code page 949 text, as the game writes them; family names are given
// back in code page 949 as well (families whose names cannot be written in it are left
// out of the enumeration).

#include "platform/FontFace.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontRegistry {
public:
    static FontRegistry& Instance();

    // Registers every face of a font file held in memory under `source` (the name the
    // game uses for the file). The number of faces added; 0 (nothing registered) when the
    // bytes are not a font. Registering a source again replaces its faces.
    int AddFontMemory(std::string_view source, std::vector<std::uint8_t> bytes);
    // Drops the faces of `source`; false when it was not registered. Fonts already made
    // from them keep working.
    bool RemoveFont(std::string_view source);
    bool IsRegistered(std::string_view source) const;
    // The faces registered under `source`, in the file's order; none when it is not
    // registered.
    std::vector<std::shared_ptr<const FontFace>> GetRegisteredFaces(std::string_view source) const;
    // Drops every registration.
    void Clear();

    // Starts reading the system's font configuration on a helper thread, so that the first
    // font that needs the system's fonts does not wait for it.
    static void PrepareSystemFonts();

    // Family names: the registered faces' first, in registration order, then the system's
    // in fontconfig's order; each name once.
    std::vector<std::string> EnumerateFamilies() const;

    // The face a font of this name and style uses: a registered face whose family equals
    // the name (ASCII letters in any case), preferring the requested style; else the same
    // for the family a system file name stands for ("verdanab" is Verdana Bold); else
    // the system's best match for the name (fontconfig, which substitutes). Null only when
    // the system has no font at all.
    std::shared_ptr<const FontFace> Resolve(std::string_view faceName, bool bold, bool italic);

    // A registered face of the family; null when none.
    std::shared_ptr<const FontFace> FindRegistered(std::string_view family, bool bold,
                                                   bool italic) const;
    // The system's best match (fontconfig): the installed family, or its substitute.
    std::shared_ptr<const FontFace> MatchSystem(std::string_view family, bool bold, bool italic);
    // An installed face that covers Korean text; null when the system has none.
    std::shared_ptr<const FontFace> HangulFace();

private:
    struct Registration {
        std::string m_kSource;
        std::vector<std::shared_ptr<const FontFace>> m_kFaces;
    };

    // A system font file's face, loaded once.
    std::shared_ptr<const FontFace> LoadSystemFace(const std::string& path, int index);
    // fontconfig's Korean-writing face, checked to hold Hangul.
    std::shared_ptr<const FontFace> LookUpHangulFace();

    mutable std::mutex m_kMutex;
    std::vector<Registration> m_kRegistrations;
    std::map<std::string, std::shared_ptr<const FontFace>> m_kSystemFaces;
    // The Hangul face is asked for with every font made: fontconfig answers once.
    bool m_bHangulLooked = false;
    std::shared_ptr<const FontFace> m_spHangulFace;
};

// The family and style a Windows font file name stands for ("verdanab" → "Verdana",
// bold). False for names that are not such file names.
bool MapSystemFontFileName(std::string_view name, std::string& family, bool& bold, bool& italic);

} // namespace platform

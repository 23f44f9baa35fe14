/*
 * Checks that a face loaded from a path equals the one built from the same bytes, and that a path
 * or index naming no face gives null. FontRegistry::MatchSystem supplies the path and index of an
 * installed face, LoadFile opens it, and the bytes it hands out go through LoadAll for the
 * comparison. Families that are not installed are passed over, so the first test can pass without
 * comparing anything.
 */
#include "platform/FontFace.h"
#include "platform/FontRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using platform::FontFace;

// The file of an installed face (the one fontconfig picks for the family); empty when
// the system has none.
std::string InstalledFontPath(const std::string& family) {
    auto face = platform::FontRegistry::Instance().MatchSystem(family, false, false);
    return face ? face->GetSource() : std::string();
}

// A face opened from its file is the face opened from the file's bytes: same names,
// style, glyphs and face count, and it hands out the file's bytes when asked.
TEST(FontFace, FromAFileAsFromItsBytes) {
    for (const char* family : {"DejaVu Sans", "DejaVu Sans:bold", "WenQuanYi Micro Hei"}) {
        std::string name(family);
        const bool bold = name.ends_with(":bold");
        if (bold) {
            // Cuts the five characters of ":bold", a mark used only in this list; MatchSystem
            // takes the weight as a separate flag.
            name.resize(name.size() - 5);
        }
        auto matched = platform::FontRegistry::Instance().MatchSystem(name, bold, false);
        if (!matched) {
            continue; // not installed here
        }
        const std::string path = matched->GetSource();
        auto fromFile = FontFace::LoadFile(path, matched->GetIndex());
        ASSERT_TRUE(fromFile) << path;
        ASSERT_TRUE(fromFile->GetBytes()) << path;
        std::ifstream in(path, std::ios::binary);
        // Read without FontFace, so its bytes are held against an independent copy. The extra
        // parentheses keep the line from being parsed as a function declaration.
        const std::vector<std::uint8_t> disk((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        EXPECT_EQ(*fromFile->GetBytes(), disk) << path;

        const std::vector<std::shared_ptr<const FontFace>> fromBytes =
            FontFace::LoadAll(fromFile->GetBytes(), "copy");
        // A collection file holds several faces, and LoadAll's result is indexed by face number.
        // This check must come before the subscript below.
        ASSERT_GT(fromBytes.size(), static_cast<std::size_t>(fromFile->GetIndex()));
        const FontFace& same = *fromBytes[fromFile->GetIndex()];
        EXPECT_EQ(fromFile->GetFamily(), same.GetFamily()) << path;
        EXPECT_EQ(fromFile->GetStyle(), same.GetStyle()) << path;
        EXPECT_EQ(fromFile->IsBold(), same.IsBold()) << path;
        EXPECT_EQ(fromFile->IsItalic(), same.IsItalic()) << path;
        EXPECT_EQ(fromFile->GetSource(), path);
        // Only agreement between the two faces is tested, as a font may lack some of these
        // characters. The last one lies above U+FFFF, out of reach of 16-bit character codes.
        for (char32_t c : {U'A', U'\u00E9', U'\uD55C', U'\u4E2D', U'\U0001F600'}) {
            EXPECT_EQ(fromFile->HasChar(c), same.HasChar(c))
                << path << " " << std::hex << static_cast<std::uint32_t>(c);
        }
        FT_Face opened = fromFile->OpenFace();
        EXPECT_TRUE(opened) << path;
        FontFace::CloseFace(opened);
    }
}

TEST(FontFace, FilesThatAreNoFace) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "font_face_test";
    std::filesystem::create_directories(folder);
    const std::string notAFont = (folder / "not_a_font.ttf").string();
    std::ofstream(notAFont, std::ios::binary) << "this is no font file at all";
    // Empty when the font is not installed. The last two cases then repeat the empty path, which
    // must be refused as well.
    const std::string installed = InstalledFontPath("DejaVu Sans");

    struct Case {
        std::string m_kPath;
        int m_iIndex;
    };
    const Case cases[] = {
        {"", 0},         {(folder / "missing.ttf").string(), 0},
        {notAFont, 0},   {folder.string(), 0}, // a folder
        {installed, -1}, {installed, 1000},    // past the faces of the file
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FontFace::LoadFile(c.m_kPath, c.m_iIndex)) << c.m_kPath << " " << c.m_iIndex;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

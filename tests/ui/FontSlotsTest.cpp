/*
 * Exercises font start-up from files on disk to fonts that draw. Tests write a font set table,
 * font files and an ini file into a data folder, then call InitFontSlots for the slot descriptions
 * alone or InitFonts for the whole start, which also picks the game face and registers fonts. The
 * files must be in place before that call, because start-up reads them then. Results are read back
 * through GetFontDesc, GetFontByIndex and the font registry. Slots, registry and file check list
 * are process-wide, so the fixture clears them around its tests.
 */
#include "ui/FontSlots.h"
#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "data/DataFileCheckList.h"
#include "platform/FontRegistry.h"
#include "platform/MessageBox.h"
#include "tests/app/OptionTestSupport.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/FontFiles.h"

#include <gtest/gtest.h>

namespace {

// "한글" (Hangul) in code page 949.
constexpr const char* kHangul = "\xC7\xD1\xB1\xDB";

// Copies the bytes of the regular, upright system face that matches the family, so tests can plant
// a real font under any file name. Without a match the result is an empty vector, and the file
// written from it holds no font.
std::vector<std::uint8_t> InstalledFont(const std::string& family) {
    auto face = platform::FontRegistry::Instance().MatchSystem(family, false, false);
    return face ? *face->GetBytes() : std::vector<std::uint8_t>();
}

// Builds one 71-byte table row: the key in bytes 0 to 31, the face in 32 to 63, then seven single
// bytes from 64 to 70. The three style bytes count up from the argument, so style 2 is stored as
// 2, 3, 4 and a reader that mixes up their order is noticed.
std::vector<std::uint8_t> FontSetRow(const std::string& key, const std::string& face,
                                     std::uint8_t height, std::uint8_t bold, std::uint8_t italic,
                                     std::uint8_t outline, std::uint8_t style) {
    ZrnRowBuilder row(71);
    row.Text(0, 32, key).Text(32, 32, face).U8(64, height).U8(65, bold).U8(66, italic);
    row.U8(67, outline).U8(68, style).U8(69, style + 1).U8(70, style + 2);
    return row.Bytes();
}

// Each test gets a new fixture and with it a new data root, but the singletons outlive the fixture
// and have to be reset by hand.
class FontSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFontSlots();
        platform::FontRegistry::Instance().Clear();
        DataFileCheckList::Instance().Reset();
    }
    // Runs before m_kData is destroyed, so fonts registered from its files are dropped while the
    // data root still exists.
    void TearDown() override {
        ResetFontSlots();
        platform::FontRegistry::Instance().Clear();
    }

    // Without the extra rows the table is still valid but holds just FS_Chat, so the lookups
    // behind slots 10 and 11 find nothing.
    void WriteFontSet(bool withRows = true) {
        ZrnWriter writer(FontSetTab::kTableId);
        writer.AddRow(FontSetRow("FS_Chat", "", 11, 0, 0, 0, 0));
        if (withRows) {
            writer.AddRow(FontSetRow("FS_NamePanel", "", 13, 1, 0, 1, 2));
            writer.AddRow(FontSetRow("FS_GM", "verdana", 18, 0, 1, 0, 7));
        }
        m_kData.WriteBytes("ResSystem/FontSet.zrn", writer.Build());
    }

    // Enciphers with the same key setting the application exposes for font files, so start-up can
    // decipher the result. A failed ASSERT here leaves this helper, not the calling test, which
    // would then run on without the file.
    void WriteEnciphered(const std::string& relative, const std::vector<std::uint8_t>& font) {
        const Encrypt::EncryptMethodXor cipher(AppSettings::FontFileKey());
        Encrypt::Stream encoded;
        ASSERT_TRUE(cipher.Encode(Encrypt::Stream(font), encoded));
        m_kData.WriteBytes(relative, encoded.GetBytes());
    }

    OptionDataRoot m_kData;
};

TEST_F(FontSlotsTest, SlotDefaultsAndFontSetRows) {
    WriteFontSet();
    ASSERT_TRUE(InitFontSlots());
    struct Expected {
        int m_iHeight;
        int m_iWeight;
        const char* m_pcFace;
        int m_iOutline;
    };
    // Slot 1 is looked at below: the font-file switch (on until a game face is found)
    // changes it.
    const Expected expected[10] = {{14, 400, "verdana", 0}, {0, 0, "", 0},    {14, 400, "", 0},
                                   {15, 700, "", 0},        {15, 400, "", 0}, {24, 400, "", 0},
                                   {24, 700, "", 1},        {14, 400, "", 0}, {16, 700, "", 1},
                                   {13, 700, "", 1}};
    for (int slot = 0; slot < 10; ++slot) {
        if (slot == 1) {
            continue;
        }
        // These ten slots have built-in descriptions; the table row FS_Chat, with height 11, must
        // not leak into them.
        const FontDesc desc = GetFontDesc(slot);
        EXPECT_EQ(desc.m_iHeight, expected[slot].m_iHeight) << slot;
        EXPECT_EQ(desc.m_iWeight, expected[slot].m_iWeight) << slot;
        EXPECT_EQ(desc.m_kFaceName, expected[slot].m_pcFace) << slot;
        EXPECT_EQ(desc.m_iOutlineWidth, expected[slot].m_iOutline) << slot;
        EXPECT_EQ(desc.m_iWidth, 0);
        EXPECT_EQ(desc.m_iCharSet, 1);
    }
    // Slot 10 takes its values from the FS_NamePanel row: the bold byte 1 becomes weight 700, and
    // the styles 2 and 4 show that the bytes at 68 and 70 land in order.
    const FontDesc namePanel = GetFontDesc(10);
    EXPECT_EQ(namePanel.m_iHeight, 13);
    EXPECT_EQ(namePanel.m_iWeight, 700);
    EXPECT_EQ(namePanel.m_iOutlineWidth, 1);
    EXPECT_EQ(namePanel.m_aiStyle[0], 2);
    EXPECT_EQ(namePanel.m_aiStyle[2], 4);
    // Slot 11 comes from FS_GM, where a bold byte of 0 gives weight 400 and a face named in the
    // row is kept.
    const FontDesc gameMaster = GetFontDesc(11);
    EXPECT_EQ(gameMaster.m_iHeight, 18);
    EXPECT_EQ(gameMaster.m_iWeight, 400);
    EXPECT_EQ(gameMaster.m_iItalic, 1);
    EXPECT_EQ(gameMaster.m_kFaceName, "verdana");

    // With the switch on, slot 1 becomes verdanab at 14 pixels, for good.
    ASSERT_TRUE(IsFontFileSwitchOn());
    const FontDesc slot1 = GetFontDesc(1);
    EXPECT_EQ(slot1.m_iHeight, 14);
    EXPECT_EQ(slot1.m_iWeight, 400);
    EXPECT_EQ(slot1.m_kFaceName, "verdanab");
}

// The comparison runs over the length of the row's key, not of the name asked for. "FS_GM_Notice"
// begins with "FS_GM" and matches, while "FS_G" is shorter than the key and gives a row that tests
// false.
TEST_F(FontSlotsTest, FindFontSetMatchesKeysThatPrefixTheName) {
    WriteFontSet();
    ASSERT_TRUE(InitFontSlots());
    EXPECT_EQ(FindFontSet("FS_GM").Text(0, 32), "FS_GM");
    EXPECT_EQ(FindFontSet("FS_GM_Notice").Text(0, 32), "FS_GM");
    EXPECT_EQ(FindFontSet("FS_Chat2").U8(64), 11);
    EXPECT_FALSE(FindFontSet("FS_G"));
    EXPECT_FALSE(FindFontSet("Other"));
}

// A missing row is no start-up error: slots 10 and 11 keep height 12 and weight 400.
TEST_F(FontSlotsTest, TableWithoutTheNamedRowsKeepsTheSlotDefaults) {
    WriteFontSet(false);
    ASSERT_TRUE(InitFontSlots());
    EXPECT_EQ(GetFontDesc(10).m_iHeight, 12);
    EXPECT_EQ(GetFontDesc(11).m_iWeight, 400);
}

TEST_F(FontSlotsTest, MissingFontSetTellsThePlayerAndKeepsTheSlots) {
    std::vector<std::string> boxes;
    platform::MessageBoxPresenter saved =
        platform::SetMessageBoxPresenter([&boxes](std::string_view text, std::string_view caption) {
            boxes.push_back(std::string(caption) + ": " + std::string(text));
        });
    EXPECT_FALSE(InitFontSlots());
    // The presenter holds a reference to the local vector, so it has to be replaced before the
    // test returns, and it is put back ahead of the checks.
    platform::SetMessageBoxPresenter(saved);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Application Initialize Error!: FontSet.zrn InitError!!"}));
    // The slots as they were before start-up.
    EXPECT_EQ(GetFontDesc(0).m_iHeight, 12);
    EXPECT_EQ(GetFontDesc(0).m_kFaceName, "");
}

// A font under Skin becomes the game face when its file name without the extension is the family
// name. No font.ini is written here, and finding the face turns the font-file switch off.
TEST_F(FontSlotsTest, GameFaceFoundUnderSkin) {
    WriteFontSet();
    m_kData.WriteBytes("Skin/DejaVu Serif.ttf", InstalledFont("DejaVu Serif"));
    m_kData.WriteBytes("Skin/readme.txt", {'x'});
    ASSERT_TRUE(InitFonts());
    EXPECT_TRUE(AreFontsReady());
    EXPECT_EQ(GetGameFace(), "DejaVu Serif");
    EXPECT_FALSE(IsFontFileSwitchOn());
    // The face is the one registered from the "Skin\" file.
    auto face = platform::FontRegistry::Instance().FindRegistered("DejaVu Serif", false, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetSource(), "Skin\\DejaVu Serif.ttf");

    // Slot 1 keeps its own description; empty faces are the game face.
    EXPECT_EQ(GetFontDesc(1).m_iHeight, 12);
    // With the switch off, slot 1 is not turned into verdanab at 14 pixels and weight 400; it
    // shows 12 and 700 instead.
    EXPECT_EQ(GetFontDesc(1).m_iWeight, 700);
    EXPECT_EQ(GetFontDesc(1).m_kFaceName, "DejaVu Serif");
    RkFont* font = GetFontByIndex(2);
    ASSERT_TRUE(font && font->IsReady());
    // Slot 2 has an empty face of its own, so this proves that the game face reaches the font
    // actually made and not just its description.
    EXPECT_EQ(font->GetPlatformFont()->GetFamily(), "DejaVu Serif");

    ShutdownFonts();
    EXPECT_FALSE(AreFontsReady());
    EXPECT_FALSE(platform::FontRegistry::Instance().IsRegistered("Skin\\DejaVu Serif.ttf"));
}

// When no Skin file yields a face, the first line of font.ini names it: "#" stands for a space and
// the number sets the switch, here 0 for off. Fonts in ResSystem are registered whatever the
// letter case of their extension.
TEST_F(FontSlotsTest, GameFaceReadFromFontIni) {
    WriteFontSet();
    // A "Skin\" font whose file name is not its family: not installed under that name.
    m_kData.WriteBytes("Skin/GameFace.TTF", InstalledFont("DejaVu Sans"));
    m_kData.WriteText("ResSystem/font.ini", "Nanum#Gothic 0\r\nignored line\r\n");
    m_kData.WriteBytes("ResSystem/Extra.Ttf", InstalledFont("DejaVu Serif"));
    WriteEnciphered("ResSystem/npctext.dat", InstalledFont("DejaVu Serif"));
    ASSERT_TRUE(InitFonts());
    EXPECT_EQ(GetGameFace(), "Nanum Gothic");
    EXPECT_FALSE(IsFontFileSwitchOn());
    platform::FontRegistry& registry = platform::FontRegistry::Instance();
    EXPECT_FALSE(registry.IsRegistered("Skin\\GameFace.TTF"));
    EXPECT_TRUE(registry.IsRegistered("ResSystem\\Extra.Ttf"));
    // npctext.dat is registered under the name npcdlg.dat once deciphered, so that is the name to
    // look for.
    EXPECT_FALSE(registry.IsRegistered("ResSystem\\npcdlg.dat")); // the switch is off

    // The face is not installed: the system's substitute draws it.
    RkFont* font = GetFontByIndex(4);
    ASSERT_TRUE(font && font->IsReady());
    EXPECT_EQ(font->GetNominalHeight(), 15);
    EXPECT_EQ(font->GetTextHeight(), 15);
    // Asking again returns the same object, so a slot's font is made once and then shared.
    EXPECT_EQ(GetFontByIndex(4), font);
}

// The 1 in font.ini keeps the switch on, which lets the enciphered files load: npctext.dat as
// npcdlg.dat and npctextbox.dat as npcdlgbox.dat. A file that fails to decipher is left out
// without failing the start.
TEST_F(FontSlotsTest, EncipheredFontsAreDecipheredInMemory) {
    WriteFontSet();
    m_kData.WriteText("ResSystem/font.ini", "Game 1");
    WriteEnciphered("ResSystem/npctext.dat", InstalledFont("DejaVu Serif"));
    // Still a whole font at this point; the damage is done to the enciphered file below, since
    // changing the plain bytes would give a file that deciphers correctly.
    std::vector<std::uint8_t> damaged = InstalledFont("DejaVu Sans");
    WriteEnciphered("ResSystem/npctextbox.dat", damaged);
    {
        // One enciphered byte changed: its check byte no longer matches.
        const std::string path = (m_kData.Root() / "ResSystem/npctextbox.dat").string();
        std::vector<std::uint8_t> bytes = ReadBytes(path);
        bytes[100] ^= 1;
        WriteBytes(path, bytes);
    }
    // Listed after the test's own writes, so any later difference comes from start-up or shutdown.
    const std::vector<std::string> before = m_kData.List("ResSystem");
    ASSERT_TRUE(InitFonts());
    EXPECT_TRUE(IsFontFileSwitchOn());
    platform::FontRegistry& registry = platform::FontRegistry::Instance();
    EXPECT_TRUE(registry.IsRegistered("ResSystem\\npcdlg.dat"));
    EXPECT_FALSE(registry.IsRegistered("ResSystem\\npcdlgbox.dat"));
    // Nothing was written into or deleted from the data folder.
    EXPECT_EQ(m_kData.List("ResSystem"), before);

    ShutdownFonts();
    EXPECT_FALSE(registry.IsRegistered("ResSystem\\npcdlg.dat"));
    EXPECT_EQ(m_kData.List("ResSystem"), before);
}

// The first attempt has neither a Skin font nor a font.ini. The second has an ini whose first line
// is empty, and the face on its second line is not used.
TEST_F(FontSlotsTest, NoGameFaceFailsTheStart) {
    WriteFontSet();
    EXPECT_FALSE(InitFonts());
    m_kData.WriteText("ResSystem/font.ini", "\r\nFace 0\r\n");
    EXPECT_FALSE(InitFonts());
    EXPECT_FALSE(AreFontsReady());
}

TEST(FontIni, FirstLineParsing) {
    struct Case {
        const char* m_pcText;
        bool m_bParsed;
        const char* m_pcFace;
        int m_iNumber;
    };
    const Case cases[] = {
        {"Nanum#Gothic 0", true, "Nanum Gothic", 0},
        {"  Face\t1\r\n", true, "Face", 1},
        {"Face", true, "Face", -7}, // no number: the switch stays as it was
        {"Face x", true, "Face", -7},
        {"Face 12 34", true, "Face", 12},
        {"\xB1\xBC#\xB8\xB2 1", true, "\xB1\xBC \xB8\xB2", 1}, // "굴 림"
        {"", false, "", -7},
        {"\r\nFace 1", false, "", -7},
        {"   \n", false, "", -7},
    };
    for (const Case& c : cases) {
        std::string face;
        // No case contains -7, so finding it afterwards proves that the parser left the number
        // alone.
        int number = -7;
        EXPECT_EQ(ParseFontIni(c.m_pcText, face, number), c.m_bParsed) << c.m_pcText;
        EXPECT_EQ(face, c.m_pcFace) << c.m_pcText;
        EXPECT_EQ(number, c.m_iNumber) << c.m_pcText;
    }
    // Faces are cut to 31 bytes, never inside a double-byte character.
    std::string face;
    int number = 0;
    // The face is 30 letters plus a two-byte character, 32 bytes in all. A plain cut at 31 would
    // keep a lone lead byte, so the whole character goes and 30 bytes remain.
    ASSERT_TRUE(ParseFontIni(std::string(30, 'a') + "\xB1\xBC 1", face, number));
    EXPECT_EQ(face, std::string(30, 'a'));
}

TEST_F(FontSlotsTest, SlotFontsMeasureAndDrawHangul) {
    WriteFontSet();
    m_kData.WriteBytes("Skin/DejaVu Sans.ttf", InstalledFont("DejaVu Sans"));
    ASSERT_TRUE(InitFonts());
    // Valid slots run from 0 to kFontSlotCount - 1; an index just outside either end gives null.
    EXPECT_EQ(GetFontByIndex(-1), nullptr);
    EXPECT_EQ(GetFontByIndex(kFontSlotCount), nullptr);

    RkFont* font = GetFontByIndex(5); // 24 pixels, the game face
    ASSERT_TRUE(font && font->IsReady());
    // The game face has no Hangul, so the platform font picks another family for this text while
    // its own family stays the same.
    EXPECT_EQ(font->GetPlatformFont()->GetFamilyFor(kHangul), "WenQuanYi Micro Hei");
    platform::FontDC* dc = font->GetDC();
    ASSERT_TRUE(dc);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(dc->GetTextExtent(kHangul, width, height));
    EXPECT_EQ(height, 24);
    // Two syllables, each expected to advance at least 18 of the 24 pixels, which rules out narrow
    // placeholder glyphs.
    EXPECT_GE(width, 2 * 18);

    // Drawn into the font's own glyph bitmap, white on black.
    platform::TextBitmap* bitmap = font->GetBitmap();
    ASSERT_TRUE(bitmap);
    ASSERT_GE(bitmap->GetWidth(), 24 + 16);
    bitmap->Fill(0);
    ASSERT_TRUE(dc->TextOut(0, 0, "\xC7\xD1")); // one syllable fits the square
    int inked = 0;
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        for (int x = 0; x < bitmap->GetWidth(); ++x) {
            // Counts pixels whose low byte is above half brightness, so faint smoothing at the
            // edges does not pass for a drawn glyph.
            inked += (bitmap->GetPixel(x, y) & 0xFF) > 0x80;
        }
    }
    EXPECT_GT(inked, 30);

    // Outlined slots have taller lines.
    RkFont* outlined = GetFontByIndex(6);
    ASSERT_TRUE(outlined && outlined->IsReady());
    // Slot 6 has the height of slot 5 plus an outline of 1, which adds twice its width to the
    // line: 24 + 2 = 26.
    EXPECT_EQ(outlined->GetLineHeight(), 24 + 2);
}

// A bitmap font: the font layer registers it but cannot scale it to a slot's size.
constexpr const char* kBitmapFont =
    "STARTFONT 2.1\n"
    "FONT -misc-TinyBitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\n"
    "STARTPROPERTIES 3\n"
    "FAMILY_NAME \"TinyBitmap\"\n"
    "FONT_ASCENT 8\n"
    "FONT_DESCENT 0\n"
    "ENDPROPERTIES\n"
    "CHARS 1\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 500 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 8 0 0\n"
    "BITMAP\n"
    "18\n24\n42\n42\n7E\n42\n42\n00\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// Slot 11 names a face that is registered but cannot be made at 16 pixels. The fallback changes
// the shared slot state, not just the slot that failed.
TEST_F(FontSlotsTest, AFontThatCannotBeMadeFallsBackToVerdanaBold) {
    ZrnWriter writer(FontSetTab::kTableId);
    writer.AddRow(FontSetRow("FS_GM", "TinyBitmap", 16, 0, 0, 0, 0));
    m_kData.WriteBytes("ResSystem/FontSet.zrn", writer.Build());
    m_kData.WriteBytes("Skin/DejaVu Sans.ttf", InstalledFont("DejaVu Sans"));
    const std::string bdf = kBitmapFont;
    // The bitmap font is stored with a .ttf extension because start-up chooses files by extension;
    // the font layer then recognises the format from the content.
    m_kData.WriteBytes("ResSystem/tiny.ttf", std::vector<std::uint8_t>(bdf.begin(), bdf.end()));
    ASSERT_TRUE(InitFonts());
    // Shows that the face was found, so the fallback below comes from the failure to make the font
    // and not from an unknown name.
    ASSERT_TRUE(platform::FontRegistry::Instance().FindRegistered("TinyBitmap", false, false));

    RkFont* font = GetFontByIndex(11);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->IsReady());
    EXPECT_EQ(font->GetPlatformFont()->GetFamily(), "DejaVu Sans");
    // "verdanab" resolves to the bold style of the substitute family, which tells the fallback
    // apart from the regular game face of the same family.
    EXPECT_EQ(font->GetPlatformFont()->GetStyle(), "Bold");
    // Every later slot uses the fallback face too.
    EXPECT_EQ(GetFontDesc(0).m_kFaceName, "verdanab");
    EXPECT_EQ(GetFontDesc(2).m_kFaceName, "verdanab");
}

} // namespace

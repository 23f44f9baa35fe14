/*
 * Pins down the byte layout of the four option records, the rules for loading and saving them, and
 * the setters that change them while the program runs. A record is turned into bytes and written
 * to the user's folder; loading compares the file's header with the live record's before its
 * contents are taken. The live records and the service table are shared state, so tests reset
 * records with InitOptionRecords before reloading and restore the services they replace. Layout
 * tests work on local records and touch no files.
 */
#include "app/OptionFiles.h"
#include "app/OptionSettings.h"
#include "tests/app/OptionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The record type supplies kSize and a ToBytes that fills exactly that many bytes; the copy lets
// tests compare and alter them freely.
template <class Record> std::vector<std::uint8_t> OptionFilesBytes(const Record& record) {
    std::uint8_t bytes[Record::kSize];
    record.ToBytes(bytes);
    return {bytes, bytes + Record::kSize};
}

// Reads low byte first. The top byte is widened before its shift because a byte promotes to int,
// and 0xFF shifted by 24 would not fit there. The caller keeps offset + 3 inside the vector.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The bits are copied rather than read through a float pointer, since fields sit at offsets such
// as 6 that are not aligned for a float.
float F32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const std::uint32_t bits = U32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// --- Records and their layouts ---

TEST(OptionRecords, SystemRecordLayoutAndDefaults) {
    SystemOptionRecord record;
    // A temporary record: header cleared, the graphic page's defaults.
    const std::vector<std::uint8_t> bytes = OptionFilesBytes(record);
    // The fields are packed without padding: a 6-byte header, six floats from 6, an integer at 30,
    // single bytes from 34, integers at 39 and 43, and so on up to the float at 57, which ends at
    // 61. Inserting or widening a field moves everything behind it and breaks stored files.
    ASSERT_EQ(bytes.size(), 61u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5),
              std::vector<std::uint8_t>(5, 0));
    EXPECT_EQ(F32At(bytes, 6), 1.0f);     // gamma
    EXPECT_EQ(F32At(bytes, 10), 5000.0f); // ground view distance
    EXPECT_EQ(F32At(bytes, 14), 5000.0f);
    EXPECT_EQ(F32At(bytes, 18), 200.0f);
    EXPECT_EQ(F32At(bytes, 22), 500.0f);
    EXPECT_EQ(F32At(bytes, 26), 1.0f);
    EXPECT_EQ(U32At(bytes, 30), 0u); // shadow mode
    EXPECT_EQ(bytes[34], 1);         // toon outline
    EXPECT_EQ(U32At(bytes, 39), 1024u);
    EXPECT_EQ(U32At(bytes, 43), 768u);
    EXPECT_EQ(bytes[47], 1);         // full screen
    EXPECT_EQ(U32At(bytes, 48), 0u); // multisampling
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 52, bytes.begin() + 57)),
              (std::vector<std::uint8_t>{0, 0, 1, 1, 1}));
    EXPECT_EQ(F32At(bytes, 57), 1.0f);

    record.m_fGroundViewDistance = 4000.0f;
    record.m_fGroundViewFactor = 0.6f;
    // The distance in use is the product of the two fields, 4000 * 0.6 = 2400.
    EXPECT_FLOAT_EQ(record.GetGroundViewDistance(), 2400.0f);
}

TEST(OptionRecords, SoundGameAndKeyMappingLayouts) {
    const std::vector<std::uint8_t> sound = OptionFilesBytes(SoundOptionRecord());
    ASSERT_EQ(sound.size(), 24u);
    // The four volumes start at 8, two bytes after the 6-byte header, and end at 24.
    for (std::size_t offset : {8u, 12u, 16u, 20u}) {
        EXPECT_EQ(U32At(sound, offset), 50u);
    }

    const std::vector<std::uint8_t> game = OptionFilesBytes(GameOptionRecord());
    ASSERT_EQ(game.size(), 55u);
    // Sixteen flags fill 6 to 21, six 4-byte masks fill 22 to 45, and nine more flags fill 46 to
    // 54, which makes 55 bytes.
    const std::vector<std::uint8_t> flags(game.begin() + 6, game.begin() + 22);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    const std::uint32_t masks[6] = {0xFFFFFEFB, 8, 0x2010, 0x20, 0x1000, 0x104};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(U32At(game, 22 + 4 * i), masks[i]) << i;
    }
    const std::vector<std::uint8_t> more(game.begin() + 46, game.end());
    EXPECT_EQ(more, (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 0, 1, 1, 1}));

    KeyMappingRecord keys;
    // The last of 117 slots. Slots are two bytes wide and start at 10, after the header and the
    // count, so this one lies at 10 + 2 * 116 = 242 and the record ends at 244.
    keys.m_ausSlots[116] = 0x1234;
    const std::vector<std::uint8_t> mapping = OptionFilesBytes(keys);
    ASSERT_EQ(mapping.size(), 244u);
    EXPECT_EQ(U32At(mapping, 6), 117u);
    EXPECT_EQ(mapping[242], 0x34);
    EXPECT_EQ(mapping[243], 0x12);
    keys.Reset();
    EXPECT_EQ(keys.m_ausSlots[116], 0);
}

TEST(OptionRecords, FlagOffsetsCoverOnlyTheFlagBytes) {
    GameOptionRecord record;
    // Running on to 59 also covers offsets past the record's end, which must give null just like
    // those of the header and the masks.
    for (std::size_t offset = 0; offset < 60; ++offset) {
        const bool flag = (offset >= 6 && offset <= 21) || (offset >= 46 && offset <= 54);
        EXPECT_EQ(record.FlagAt(offset) != nullptr, flag) << offset;
    }
    *record.FlagAt(54) = 7;
    // The pointer leads into the record itself, and a flag keeps whatever byte is stored instead
    // of being reduced to 0 or 1.
    EXPECT_EQ(OptionFilesBytes(record)[54], 7);
}

TEST(OptionRecords, EveryRecordRoundTripsItsBytes) {
    // Any bytes with the record's header come back unchanged, byte 5 included.
    auto check = [](auto record) {
        using Record = decltype(record);
        std::vector<std::uint8_t> bytes(Record::kSize);
        // The pattern starts 11, 48, 85 and puts odd values into flags, counts and floats alike,
        // so a parser that corrected a field would fail the comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        // Parsing compares the file with the header the record already holds, so the record must
        // carry the pattern's first bytes beforehand.
        std::memcpy(record.m_kHeader.m_aucBytes, bytes.data(), 6);
        // A failed assertion leaves only this lambda, so the remaining record types are still
        // checked.
        ASSERT_EQ(ParseOptionRecord(bytes, record), OptionLoadResult::Loaded);
        EXPECT_EQ(OptionFilesBytes(record), bytes);
    };
    check(SystemOptionRecord());
    check(SoundOptionRecord());
    check(GameOptionRecord());
    check(KeyMappingRecord());
}

TEST(OptionRecords, HeaderCheckComparesBytesZeroToFour) {
    SystemOptionRecord live;
    live.m_kHeader.SetTag(SystemOptionRecord::kTag);
    std::vector<std::uint8_t> file = OptionFilesBytes(live);
    struct Case {
        std::size_t m_uiByte;
        OptionLoadResult m_eResult;
    };
    for (const Case& c : {Case{0, OptionLoadResult::Foreign}, Case{3, OptionLoadResult::Foreign},
                          Case{4, OptionLoadResult::Foreign}, Case{5, OptionLoadResult::Loaded},
                          Case{6, OptionLoadResult::Loaded}}) {
        std::vector<std::uint8_t> changed = file;
        // The XOR with a nonzero value is certain to change the byte. Byte 6 belongs to the gamma
        // field, whose value is not judged when loading.
        changed[c.m_uiByte] ^= 0x5A;
        // Each case starts from a fresh copy, because a successful parse overwrites the record,
        // header byte 5 included.
        SystemOptionRecord record = live;
        EXPECT_EQ(ParseOptionRecord(changed, record), c.m_eResult) << "byte " << c.m_uiByte;
    }
    SystemOptionRecord record = live;
    // With a matching header, one byte too few or too many is enough for a refusal.
    std::vector<std::uint8_t> shorter(file.begin(), file.end() - 1);
    EXPECT_EQ(ParseOptionRecord(shorter, record), OptionLoadResult::WrongSize);
    file.push_back(0);
    EXPECT_EQ(ParseOptionRecord(file, record), OptionLoadResult::WrongSize);
    // Three bytes cannot hold the five that are compared, so the answer is Foreign and not
    // WrongSize.
    EXPECT_EQ(ParseOptionRecord(std::vector<std::uint8_t>{5, 0, 3}, record),
              OptionLoadResult::Foreign);
}

// --- Live records and files ---

TEST_F(OptionFileTest, LiveRecordsStartWithTagsAndDefaults) {
    EXPECT_EQ(OptionFilesBytes(GetSystemOptions())[0], 0x05);
    EXPECT_EQ(GetSystemOptions().m_fGamma, 1.0f);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1024u);
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 1);
    EXPECT_EQ(GetSoundOptions().m_uiMasterVolume, 50u);
    EXPECT_EQ(GetSoundOptions().m_uiAmbientVolume, 50u);
    EXPECT_EQ(OptionFilesBytes(GetGameOptions())[0], 0xD6);
    EXPECT_EQ(OptionFilesBytes(GetKeyMappingRecord())[0], 0xDD);
    EXPECT_EQ(GetKeyMappingRecord().m_uiSlotCount, 117u);

    // Without files everything stays as it is.
    EXPECT_EQ(LoadSystemOptions(), OptionLoadResult::Missing);
    EXPECT_EQ(LoadSoundOptions(), OptionLoadResult::Missing);
    EXPECT_EQ(GetSystemOptions().m_uiScreenHeight, 768u);
    EXPECT_EQ(GetSoundOptions().m_uiMusicVolume, 50u);
}

TEST_F(OptionFileTest, SaveAndLoadRoundTrip) {
    GetSystemOptions().m_uiScreenWidth = 1280;
    GetSystemOptions().m_uiScreenHeight = 720;
    GetSystemOptions().m_ucFullScreen = 0;
    GetSystemOptions().m_fGamma = 1.4f;
    GetSoundOptions().m_uiEffectVolume = 13;
    GetGameOptions().m_auiChatFilterMasks[3] = 0xABCD;
    GetKeyMappingRecord().m_ausSlots[5] = 44;
    // This writes the system and sound files; the game options and the key mapping have their own
    // calls, which makes four files in all.
    ASSERT_TRUE(SaveOptions());
    ASSERT_TRUE(SaveGameOptions());
    ASSERT_TRUE(SaveKeyMappingRecord());
    EXPECT_EQ(ReadBytes(UserFile(kSystemOptionFile)), OptionFilesBytes(GetSystemOptions()));
    EXPECT_EQ(ReadBytes(UserFile(kSoundOptionFile)).size(), 24u);

    // Back to the defaults, so that the values checked below can only have come from the files.
    InitOptionRecords();
    LoadOptions();
    EXPECT_EQ(LoadGameOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(LoadKeyMappingRecord(), OptionLoadResult::Loaded);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1280u);
    EXPECT_EQ(GetSystemOptions().m_uiScreenHeight, 720u);
    EXPECT_EQ(GetSystemOptions().m_ucFullScreen, 0);
    EXPECT_FLOAT_EQ(GetSystemOptions().m_fGamma, 1.4f);
    EXPECT_EQ(GetSoundOptions().m_uiEffectVolume, 13u);
    EXPECT_EQ(GetGameOptions().m_auiChatFilterMasks[3], 0xABCDu);
    EXPECT_EQ(GetKeyMappingRecord().m_ausSlots[5], 44);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::UserDataFolder()),
                            std::filesystem::directory_iterator()),
              4);
}

// Loading succeeds but puts 200 and 500 back over the stored 300 and 9000, so editing the file
// cannot change these two distances.
TEST_F(OptionFileTest, CharacterDistancesAreNotThePlayersToChoose) {
    SystemOptionRecord stored = GetSystemOptions();
    stored.m_fCharacterNearDistance = 300.0f;
    stored.m_fCharacterFarDistance = 9000.0f;
    WriteBytes(UserFile(kSystemOptionFile), OptionFilesBytes(stored));
    ASSERT_EQ(LoadSystemOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(GetSystemOptions().m_fCharacterNearDistance, 200.0f);
    EXPECT_EQ(GetSystemOptions().m_fCharacterFarDistance, 500.0f);
}

TEST_F(OptionFileTest, ForeignOrDamagedFilesKeepTheRecordAndStayOnDisk) {
    SystemOptionRecord stored = GetSystemOptions();
    stored.m_uiScreenWidth = 640;
    std::vector<std::uint8_t> foreign = OptionFilesBytes(stored);
    // Byte 4 is the last one compared, so this file has the right size and still counts as
    // foreign.
    foreign[4] = 1; // another revision
    WriteBytes(UserFile(kSystemOptionFile), foreign);
    EXPECT_EQ(LoadSystemOptions(), OptionLoadResult::Foreign);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1024u);
    EXPECT_EQ(ReadBytes(UserFile(kSystemOptionFile)), foreign);

    std::vector<std::uint8_t> truncated = OptionFilesBytes(stored);
    // The header is intact and only the length is wrong, which gives the other refusal. In both
    // cases the file stays as it was.
    truncated.resize(50);
    WriteBytes(UserFile(kSystemOptionFile), truncated);
    EXPECT_EQ(LoadSystemOptions(), OptionLoadResult::WrongSize);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1024u);
    EXPECT_EQ(ReadBytes(UserFile(kSystemOptionFile)), truncated);

    // Byte 5 is free: such a file is taken, and saved back as it came.
    std::vector<std::uint8_t> spare = OptionFilesBytes(stored);
    spare[5] = 0x77;
    WriteBytes(UserFile(kSystemOptionFile), spare);
    EXPECT_EQ(LoadSystemOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 640u);
    ASSERT_TRUE(SaveSystemOptions());
    EXPECT_EQ(ReadBytes(UserFile(kSystemOptionFile))[5], 0x77);
}

// Unlike the system options, which keep their current values, the sound options return to 50 when
// the file is foreign.
TEST_F(OptionFileTest, SoundOptionsFallBackToFiftyOnAForeignFile) {
    GetSoundOptions().m_uiMasterVolume = 7;
    EXPECT_EQ(LoadSoundOptions(), OptionLoadResult::Missing);
    EXPECT_EQ(GetSoundOptions().m_uiMasterVolume, 7u); // a missing file changes nothing

    SoundOptionRecord foreign = GetSoundOptions();
    // A sound record under the system tag has the right size, so only the header can cause the
    // refusal.
    foreign.m_kHeader.SetTag(SystemOptionRecord::kTag);
    WriteBytes(UserFile(kSoundOptionFile), OptionFilesBytes(foreign));
    EXPECT_EQ(LoadSoundOptions(), OptionLoadResult::Foreign);
    EXPECT_EQ(GetSoundOptions().m_uiMasterVolume, 50u);
    EXPECT_EQ(OptionFilesBytes(GetSoundOptions())[0], 0x06); // the live header stays
}

TEST_F(OptionFileTest, InstalledCopyIsReadUntilThePlayerSaves) {
    SystemOptionRecord installed = GetSystemOptions();
    installed.m_uiScreenWidth = 1600;
    // The installed copy lies under the data root and is used only while the user's folder has no
    // file of its own.
    m_kData.WriteBytes("ResSystem/option.MCO", OptionFilesBytes(installed)); // any letter case
    ASSERT_EQ(LoadSystemOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 1600u);

    GetSystemOptions().m_uiScreenWidth = 800;
    ASSERT_TRUE(SaveSystemOptions());
    // The installed file is never written; the player's copy wins from now on.
    EXPECT_EQ(ReadBytes((m_kData.Root() / "ResSystem/option.MCO").string()),
              OptionFilesBytes(installed));
    // Without this reset the 800 could simply be left over in memory. Loading it again, and not
    // 1600, shows that the user's file comes first.
    InitOptionRecords();
    ASSERT_EQ(LoadSystemOptions(), OptionLoadResult::Loaded);
    EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, 800u);
}

TEST_F(OptionFileTest, SavesThatCannotBeWrittenReportFailure) {
    // A folder where the file should be: the write fails and nothing is replaced.
    std::filesystem::create_directory(UserFile(kSoundOptionFile));
    EXPECT_FALSE(SaveSoundOptions());
    // The combined save reports failure when its sound part fails.
    EXPECT_FALSE(SaveOptions());
    EXPECT_TRUE(std::filesystem::is_directory(UserFile(kSoundOptionFile)));
}

// --- Changing live options ---

TEST(GammaRamp, EntriesFollowTheCurve) {
    GammaRamp ramp;
    ASSERT_TRUE(BuildGammaRamp(1.0f, 1.0f, 0.0f, ramp));
    EXPECT_EQ(ramp.m_ausRed[0], 0);
    EXPECT_EQ(ramp.m_ausGreen[255], 65535);
    // With gamma 1 the curve is a straight line: 128 / 255 * 65535 = 32896.
    EXPECT_EQ(ramp.m_ausBlue[128], static_cast<std::uint16_t>(128.0 / 255.0 * 65535.0));
    ASSERT_TRUE(BuildGammaRamp(2.0f, 1.0f, 0.0f, ramp));
    // The exponent is 1 / gamma, so gamma 2 takes the square root: entry 64 is about 0.501 of the
    // range, cut to 32831.
    EXPECT_EQ(ramp.m_ausRed[64], static_cast<std::uint16_t>(std::sqrt(64.0 / 255.0) * 65535.0));
    // Scale and offset are clamped to the ramp's range.
    ASSERT_TRUE(BuildGammaRamp(1.0f, 2.0f, 0.5f, ramp));
    // The scale is applied before the offset: entry 200 gives 0.784 * 2 + 0.5, above 1 and so
    // clamped, while entry 0 gives 0.5, cut to 32767.
    EXPECT_EQ(ramp.m_ausRed[200], 65535);
    EXPECT_EQ(ramp.m_ausRed[0], 32767);
    // A gamma that is not above 0 has no curve.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_FALSE(BuildGammaRamp(bad, 1.0f, 0.0f, ramp)) << bad;
    }
}

TEST_F(OptionFileTest, SettersStoreAndReachTheirServices) {
    // The services below capture local variables by reference, so the saved table must be back in
    // place before this test returns.
    AppServices saved = GetAppServices();
    int ramps = 0;
    std::vector<std::string> switches;
    GetAppServices().m_kSetGammaRamp = [&ramps](const GammaRamp&) { return ++ramps > 0; };
    GetAppServices().m_kSetWorldConfigBool = [&switches](std::string_view object,
                                                         std::string_view property, bool value) {
        switches.push_back(std::string(object) + "." + std::string(property) + "=" +
                           (value ? "1" : "0"));
        return true;
    };
    bool outline = true;
    GetAppServices().m_kSetToonOutline = [&outline](bool on) { outline = on; };

    EXPECT_TRUE(SetScreenGamma(1.8f));
    EXPECT_FLOAT_EQ(GetScreenGamma(), 1.8f);
    // A gamma without a curve is refused before anything is stored, and the ramp service is not
    // called a second time.
    EXPECT_FALSE(SetScreenGamma(0.0f));
    EXPECT_FLOAT_EQ(GetScreenGamma(), 1.8f);
    EXPECT_EQ(ramps, 1);

    SetGlowScreenEffectEnabled(true);
    SetGroundDetailEnabled(false);
    EXPECT_TRUE(IsGlowScreenEffectEnabled());
    EXPECT_FALSE(IsGroundDetailEnabled());
    EXPECT_EQ(switches, (std::vector<std::string>{"GlowScreenEffect.Enable=1",
                                                  "WorldSetting.Ground_DL_Enable=0"}));
    SetToonOutlineEnabled(false);
    EXPECT_FALSE(outline);
    EXPECT_EQ(GetSystemOptions().m_ucToonOutline, 0);

    SetChatFilterMask(2, 0x11);
    // Valid indexes are 0 to 5; this call is ignored and must not write past the array.
    SetChatFilterMask(6, 0x22); // no such mask
    SetLastChatFilterMask(0x33);
    EXPECT_EQ(GetGameOptions().m_auiChatFilterMasks[2], 0x11u);
    EXPECT_EQ(GetGameOptions().m_auiChatFilterMasks[5], 0x33u);

    SoundOptionRecord page; // a page's record: header cleared
    page.m_uiMusicVolume = 3;
    // The values are taken over but the live header stays. With the page's cleared header, the
    // next saved file would be refused as foreign when loaded.
    SetSoundOptions(page);
    EXPECT_EQ(GetSoundOptions().m_uiMusicVolume, 3u);
    EXPECT_EQ(OptionFilesBytes(GetSoundOptions())[0], 0x06);
    ResetSoundOptions();
    EXPECT_EQ(GetSoundOptions().m_uiMusicVolume, 50u);

    GetAppServices() = saved;
    // Without services the setters still store.
    GetAppServices() = AppServices();
    // False here means that no service took the ramp, yet 1.2 is stored. A refused gamma also
    // returns false but leaves the old value, so the result alone does not tell the two apart.
    EXPECT_FALSE(SetScreenGamma(1.2f));
    EXPECT_FLOAT_EQ(GetScreenGamma(), 1.2f);
    GetAppServices() = saved;
}

} // namespace

// The demo sounds: the account screen's music and the button click, the field's map
// track, its ambience loops and their table, and a merchant's voice set. The account
// music is a few seconds of silent MP3 frames (we have no encoder of our own), enough to
// drive the stream path; the map track is an audible tune in a WAV file, the loops and
// voices are tones.

#include "tools/demodata/DemoTables.h"
#include "tools/wav/WavWriter.h"
#include "tools/zrn/AmbienceTableWriter.h"

#include <string>

namespace {
constexpr std::uint32_t kDemoMusicFrames = 80; // about 2 s at 44100 Hz
constexpr std::uint32_t kDemoClickRate = 22050;
constexpr std::uint32_t kDemoToneRate = 11025;
// Where the demo character stands when it enters "Rou".
constexpr float kDemoStartX = 3550.0f;
constexpr float kDemoStartY = 3634.0f;

void BuildDemoMapTrack(DemoTables& tables) {
    // C major up and down, a note every quarter second.
    const std::vector<float> tune = {262, 330, 392, 523, 392, 330, 262, 0,
                                     294, 349, 440, 587, 440, 349, 294, 0};
    tables.AddFile("ResSound/" + std::string(kDemoMapTrack),
                   wav::WritePcmWav(1, kDemoToneRate, wav::MakeMelody(kDemoToneRate, tune, kDemoToneRate / 4)));
}

void BuildDemoAmbience(DemoTables& tables) {
    tables.AddFile("ResSound/Ambience/Wind.wav",
                   wav::WritePcmWav(1, kDemoToneRate, wav::MakeTone(kDemoToneRate, kDemoToneRate, 110.0f, 0.15f)));
    tables.AddFile("ResSound/Ambience/Water.wav",
                   wav::WritePcmWav(1, kDemoToneRate, wav::MakeTone(kDemoToneRate, kDemoToneRate, 660.0f, 0.15f)));
    // The wind round the start (a 2D loop, heard at once); the water a walk to the east
    // (a positional loop at its centre).
    const std::vector<AmbienceAreaSpec> areas = {
        {"Ambience\\Wind.wav", kDemoStartX, kDemoStartY, 400.0f, 0.0f, 60, 0},
        {"Ambience\\Water.wav", kDemoStartX + 700.0f, kDemoStartY, 500.0f, 0.0f, 100, 1},
    };
    tables.AddFile("ResSystem/AmbienceSound/Rou.zrn", WriteAmbienceTable(areas));
}

void BuildDemoVoices(DemoTables& tables) {
    const float pitches[] = {300.0f, 360.0f, 420.0f};
    for (int i = 0; i < 3; ++i) {
        tables.AddFile("ResSound/resvoice/MerchantRou/MerchantRou0" + std::to_string(i + 1) + ".wav",
                       wav::WritePcmWav(1, kDemoToneRate,
                                        wav::MakeMelody(kDemoToneRate, {pitches[i], pitches[i] * 1.25f},
                                                        kDemoToneRate / 6)));
    }
}
} // namespace

void BuildDemoSounds(DemoTables& tables) {
    tables.AddFile("ResSound/X_Rou.mp3", wav::WriteSilentMp3(kDemoMusicFrames));
    tables.AddFile("ResSound/interface/SFX_CLICK.wav",
                   wav::WritePcmWav(1, kDemoClickRate,
                                    wav::MakeTone(kDemoClickRate, kDemoClickRate / 25, 1200.0f, 0.3f)));
    BuildDemoMapTrack(tables);
    BuildDemoAmbience(tables);
    BuildDemoVoices(tables);
}

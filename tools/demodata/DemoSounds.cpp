// The demo sounds: the account screen's music and the button click. The music is a few
// seconds of silent MP3 frames (we have no encoder of our own), enough to drive the
// stream path; the click is a short tone.

#include "tools/demodata/DemoTables.h"
#include "tools/wav/WavWriter.h"

namespace {
constexpr std::uint32_t kDemoMusicFrames = 80; // about 2 s at 44100 Hz
constexpr std::uint32_t kDemoClickRate = 22050;
} // namespace

void BuildDemoSounds(DemoTables& tables) {
    tables.AddFile("ResSound/X_Rou.mp3", wav::WriteSilentMp3(kDemoMusicFrames));
    tables.AddFile("ResSound/interface/SFX_CLICK.wav",
                   wav::WritePcmWav(1, kDemoClickRate,
                                    wav::MakeTone(kDemoClickRate, kDemoClickRate / 25, 1200.0f, 0.3f)));
}

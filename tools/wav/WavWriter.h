#pragma once
// Writers of small sound files for tests and demo data: 16-bit PCM WAV, IMA ADPCM WAV,
// tones, and silent MPEG-1 layer III frames (built from the frame rules alone).

#include <cstdint>
#include <vector>

namespace wav {

// Interleaved 16-bit samples.
std::vector<std::uint8_t> WritePcmWav(std::uint32_t channels, std::uint32_t rate,
                                      const std::vector<std::int16_t>& samples);
// IMA ADPCM with the given block size (bytes); the last block is padded with silence.
std::vector<std::uint8_t> WriteImaAdpcmWav(std::uint32_t channels, std::uint32_t rate,
                                           const std::vector<std::int16_t>& samples,
                                           std::uint32_t blockAlign = 256);
// A sine tone, mono.
std::vector<std::int16_t> MakeTone(std::uint32_t rate, std::uint32_t frames, float hertz,
                                   float level = 0.5f);
// A tune, mono: one note per frequency (0 rests), each `framesPerNote` long and shaped
// by a short rise and a decay so that notes do not click.
std::vector<std::int16_t> MakeMelody(std::uint32_t rate, const std::vector<float>& hertz,
                                     std::uint32_t framesPerNote, float level = 0.4f);
// `frames` silent mono frames at 44100 Hz, 128 kbit/s (1152 samples each).
std::vector<std::uint8_t> WriteSilentMp3(std::uint32_t frames);

} // namespace wav

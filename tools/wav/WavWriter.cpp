/*
 * Builds small sound files in memory as byte vectors and makes the signals to put in them. The two
 * WAV writers turn interleaved samples into a data chunk, either raw or as 4-bit codes, and hand
 * it to one shared routine that adds the RIFF headers. The tone and melody makers return mono
 * samples that either writer can take, while the MP3 writer stands apart and emits its own frames.
 * Nothing is kept between calls.
 */
#include "tools/wav/WavWriter.h"

#include "platform/AudioDecode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wav {

namespace {

// Low byte first on any host: 0x1234 goes out as 34 12. Bits above the low 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

std::vector<std::uint8_t> WavFile(std::uint16_t format, std::uint32_t channels, std::uint32_t rate,
                                  std::uint32_t bytesPerSecond, std::uint32_t blockAlign,
                                  std::uint32_t bits, const std::vector<std::uint8_t>& extra,
                                  const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // `extra` is what follows the 16 fixed bytes of the fmt chunk: nothing for PCM, four bytes for
    // ADPCM, so the chunk is 16 or 20 bytes long.
    const std::uint32_t fmtSize = 16 + static_cast<std::uint32_t>(extra.size());
    out.reserve(28 + fmtSize + data.size());
    PutTag(out, "RIFF");
    PutU32(out, 4 + 8 + fmtSize + 8 + static_cast<std::uint32_t>(data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, fmtSize);
    PutU16(out, format);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, bytesPerSecond);
    PutU16(out, blockAlign);
    PutU16(out, bits);
    out.insert(out.end(), extra.begin(), extra.end());
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1u) {
        out.push_back(0);
    }
    return out;
}

// The running state of one channel. `predictor` follows the value a decoder rebuilds from the
// codes so far, not the true sample, so later codes correct rounding errors instead of letting
// them add up.
struct WavImaEncoder {
    int predictor = 0;
    int index = 0;

    unsigned Encode(int sample) {
        const int step = platform::ImaStepSize(index);
        int diff = sample - predictor;
        unsigned nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        // The sum mirrors the decoder's: an eighth of the step, plus the step, its half and its
        // quarter for bits 4, 2 and 1. With step 16 and a difference of 20 the code is 5 and the
        // predictor moves by 2 + 16 + 4 = 22.
        int delta = step >> 3;
        if (diff >= step) {
            nibble |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            nibble |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            nibble |= 1;
            delta += step >> 2;
        }
        predictor += (nibble & 8) ? -delta : delta;
        predictor = std::clamp(predictor, -32768, 32767);
        // The IMA step table has 89 entries, so the index must stay within 0 to 88 for the next
        // lookup.
        index = std::clamp(index + platform::ImaIndexAdjust(nibble), 0, 88);
        return nibble;
    }
};

} // namespace

std::vector<std::uint8_t> WritePcmWav(std::uint32_t channels, std::uint32_t rate,
                                      const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> data;
    data.reserve(samples.size() * 2);
    for (std::int16_t s : samples) {
        PutU16(data, static_cast<std::uint16_t>(s));
    }
    return WavFile(1, channels, rate, rate * channels * 2, channels * 2, 16, {}, data);
}

// `channels` must be 1 or 2, as there are two encoders, and the bytes after the block header must
// be a positive multiple of 4 * channels so that whole groups fill the block.
std::vector<std::uint8_t> WriteImaAdpcmWav(std::uint32_t channels, std::uint32_t rate,
                                           const std::vector<std::int16_t>& samples,
                                           std::uint32_t blockAlign) {
    const std::uint32_t header = 4 * channels;
    // The header carries one sample per channel and each later byte two: 256 bytes hold 505 frames
    // in mono and 249 in stereo.
    const std::uint32_t perBlock = (blockAlign - header) * 2 / channels + 1;
    const std::size_t frames = samples.size() / channels;
    std::vector<std::uint8_t> data;
    std::array<WavImaEncoder, 2> encoders{};
    const auto sampleAt = [&](std::size_t frame, std::uint32_t c) -> int {
        return frame < frames ? samples[frame * channels + c] : 0;
    };
    for (std::size_t first = 0; first < frames; first += perBlock) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            // The first frame is stored exactly, which restarts the predictor. The step index
            // carries over from the previous block and is stored beside it, so a block can be
            // decoded on its own.
            encoders[c].predictor = sampleAt(first, c);
            PutU16(data, static_cast<std::uint16_t>(encoders[c].predictor));
            data.push_back(static_cast<std::uint8_t>(encoders[c].index));
            data.push_back(0);
        }
        for (std::size_t group = 1; group < perBlock; group += 8) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                // Channels alternate in runs of eight codes, four bytes each, with the earlier
                // sample in the low half of a byte.
                for (std::size_t i = 0; i < 8; i += 2) {
                    const unsigned low = encoders[c].Encode(sampleAt(first + group + i, c));
                    const unsigned high = encoders[c].Encode(sampleAt(first + group + i + 1, c));
                    data.push_back(static_cast<std::uint8_t>(low | (high << 4)));
                }
            }
        }
    }
    std::vector<std::uint8_t> extra;
    PutU16(extra, 2);
    PutU16(extra, perBlock);
    return WavFile(0x11, channels, rate, rate * blockAlign / perBlock, blockAlign, 4, extra, data);
}

std::vector<std::int16_t> MakeTone(std::uint32_t rate, std::uint32_t frames, float hertz,
                                   float level) {
    std::vector<std::int16_t> out(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979 * hertz * i / rate;
        // A level of at most 1 keeps the result within 16 bits.
        out[i] = static_cast<std::int16_t>(std::lround(32767.0 * level * std::sin(phase)));
    }
    return out;
}

std::vector<std::int16_t> MakeMelody(std::uint32_t rate, const std::vector<float>& hertz,
                                     std::uint32_t framesPerNote, float level) {
    std::vector<std::int16_t> out;
    out.reserve(hertz.size() * framesPerNote);
    // The rise takes 10 ms, 441 frames at 44100 Hz, while the decay runs over the whole note.
    const double rise = rate * 0.01;
    for (float note : hertz) {
        for (std::uint32_t i = 0; i < framesPerNote; ++i) {
            const double shape = std::min(1.0, i / rise) *
                                 (1.0 - static_cast<double>(i) / framesPerNote);
            const double phase = 2.0 * 3.14159265358979 * note * i / rate;
            out.push_back(static_cast<std::int16_t>(
                std::lround(32767.0 * level * shape * std::sin(phase))));
        }
    }
    return out;
}

std::vector<std::uint8_t> WriteSilentMp3(std::uint32_t frames) {
    // Header: sync, MPEG-1, layer III, no CRC; 128 kbit/s, 44100 Hz, no padding; mono.
    // A zero side information block and zero main data decode to silence.
    constexpr std::size_t kFrameBytes = 144 * 128000 / 44100;
    std::vector<std::uint8_t> out;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const std::size_t start = out.size();
        out.insert(out.end(), {0xFF, 0xFB, 0x90, 0xC0});
        // The size counts from `start`, so a 417-byte frame is the four header bytes and 413
        // zeros.
        out.resize(start + kFrameBytes, 0);
    }
    return out;
}

} // namespace wav

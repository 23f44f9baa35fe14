// MP3 sound through the feed decoder, as streams give it: the bytes arrive in pieces of a
// size the input chooses; decoding either fails with a reason or gives whole frames of
// one or two channels. The whole image decoded at once ends the same way. Both run through
// one decoder, restarted for each input and each pass.
// Input: one byte (piece size in units of 64 bytes, 0 = 1 byte), then the file.

#include "fuzz/FuzzTarget.h"
#include "platform/AudioDecode.h"

#include <algorithm>
#include <cstdlib>

namespace audio_mp3_target {

// Longest input: a few dozen frames.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t piece = data[0] == 0 ? 1 : std::size_t(data[0]) * 64;
    const std::span<const std::uint8_t> image(data + 1, size - 1);
    // One decoder for the whole run, restarted per input: making one costs more than
    // decoding a short input.
    static platform::Mp3FeedDecoder decoder;
    std::vector<std::int16_t> samples;
    bool ok = decoder.Restart();
    for (std::size_t at = 0; ok && at < image.size(); at += piece) {
        ok = decoder.Feed(image.subspan(at, std::min(piece, image.size() - at))) &&
             decoder.Drain(samples);
    }
    if (!ok && decoder.GetError().empty()) {
        std::abort();
    }
    if (ok && !samples.empty() &&
        (decoder.GetChannels() < 1 || decoder.GetChannels() > 2 ||
         samples.size() % decoder.GetChannels() != 0)) {
        std::abort();
    }
    platform::AudioPcm pcm;
    std::string error;
    if (!platform::DecodeMp3(image, pcm, error, decoder) && error.empty()) {
        std::abort();
    }
    return 0;
}

} // namespace audio_mp3_target

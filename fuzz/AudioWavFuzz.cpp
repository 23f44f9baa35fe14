// WAV sound files (PCM and IMA ADPCM): the reader either refuses the file with a reason
// or gives whole frames of one or two channels, as many as the header promised. A header
// the header reader accepts is decoded unless the data is ADPCM with a block whose step
// index is out of range, which only the decoder sees.
// Input: the file.

#include "fuzz/FuzzTarget.h"
#include "platform/AudioDecode.h"

#include <cstdlib>

namespace audio_wav_target {

// Longest input: a short interface sound.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    platform::WavInfo info;
    std::string error;
    const bool headerRead = platform::ReadWavInfo(image, info, error);
    platform::AudioPcm pcm;
    const bool decoded = platform::DecodeWav(image, pcm, error);
    if (decoded && !headerRead) {
        std::abort();
    }
    if (!decoded) {
        if (error.empty() || (headerRead && info.format != 0x11)) {
            std::abort();
        }
        return 0;
    }
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.samples.size() % pcm.channels != 0 ||
        pcm.FrameCount() > info.frames) {
        std::abort();
    }
    return 0;
}

} // namespace audio_wav_target

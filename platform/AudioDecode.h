#pragma once
// Sound file images turned into 16-bit PCM: WAV (PCM 8/16-bit, IMA ADPCM) by our own
// reader, MP3 through libmpg123's feed interface. Every reader checks the image's sizes
// and answers an error text for bad input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The kinds of sound file the audio classes tell apart (their codes are kept).
enum class AudioFileType : std::uint32_t { Unknown = 0, PcmWav = 1, AdpcmWav = 2, Mp3 = 13 };

AudioFileType DetectAudioFileType(std::span<const std::uint8_t> image);

struct AudioPcm {
    std::uint32_t channels = 1;
    std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples; // interleaved

    std::size_t FrameCount() const { return channels ? samples.size() / channels : 0; }
};

// What a WAV header says, before decoding.
struct WavInfo {
    std::uint16_t format = 0; // 1 PCM, 0x11 IMA ADPCM
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0; // bits per sample as stored (4 for ADPCM)
    std::uint32_t blockAlign = 0;
    std::uint32_t samplesPerBlock = 0;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    std::uint64_t frames = 0; // sample frames of the data
};

bool ReadWavInfo(std::span<const std::uint8_t> image, WavInfo& info, std::string& error);
bool DecodeWav(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error);
// A whole MP3 image.
bool DecodeMp3(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error);
class Mp3FeedDecoder;
// The same through a decoder of the caller's, restarted first: a caller that decodes many
// images keeps one decoder and its memory instead of making one per image.
bool DecodeMp3(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error,
               Mp3FeedDecoder& decoder);
// Any supported image.
bool DecodeAudio(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error);

// The largest sound file read (a long piece of music kept as WAV is some tens of MB).
inline constexpr std::size_t kSoundFileMaxSize = std::size_t{256} << 20;

// The whole image of a sound file of the data (a path as the data names it, through the
// path resolver). False with the reason, never an exception, for a file that is missing,
// a folder, unreadable or too large; the caller skips the sound.
bool ReadSoundFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& error);

// The IMA ADPCM step size of a step index (0..88) and the index change of a 4-bit code.
int ImaStepSize(int index);
int ImaIndexAdjust(unsigned nibble);

// An MP3 decoder fed piece by piece (streams decode while they play).
class Mp3FeedDecoder {
public:
    Mp3FeedDecoder();
    ~Mp3FeedDecoder();
    Mp3FeedDecoder(const Mp3FeedDecoder&) = delete;
    Mp3FeedDecoder& operator=(const Mp3FeedDecoder&) = delete;

    bool IsValid() const { return m_pHandle != nullptr; }
    // Forgets the stream fed so far (its bytes, format and error) and waits for a new one,
    // as a new decoder would; false when the decoder cannot start again.
    bool Restart();
    bool Feed(std::span<const std::uint8_t> bytes);
    // Appends decoded samples (interleaved 16-bit) until the fed bytes run out; false on
    // a decoding error. The format is known once the first frame is decoded.
    bool Drain(std::vector<std::int16_t>& out);
    std::uint32_t GetChannels() const { return m_uiChannels; }
    std::uint32_t GetRate() const { return m_uiRate; }
    const std::string& GetError() const { return m_kError; }

private:
    void ReadFormat();

    void* m_pHandle = nullptr;
    std::uint32_t m_uiChannels = 0;
    std::uint32_t m_uiRate = 0;
    std::string m_kError;
};

} // namespace platform

/*
 * Turns the bytes of a WAV or MP3 file into interleaved 16-bit samples. Detection looks at the
 * leading bytes and, for RIFF images, runs the full header reader, whose WavInfo then also steers
 * the WAV decoder: PCM samples are converted directly, IMA ADPCM goes block by block through
 * per-channel predictor state. MP3 data passes through an mpg123 feed handle that must be
 * restarted, fed and drained in that order. Failures come back as false with an error text, and
 * output gathered before the failure may remain in the sample vector.
 */
#include "platform/AudioDecode.h"

#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Builds the value byte by byte, lowest first, so the result does not depend on the host's byte
// order or on alignment. The casts come before the shifts to keep the top byte out of an int's
// sign bit.
std::uint32_t AudioReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t AudioReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::array<int, 89> kImaStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 16> kImaIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                -1, -1, -1, -1, 2, 4, 6, 8};

// Running decoder state of one channel. The index must lie in 0..88 before Step is called, since
// it is used on the table unchecked; Step keeps it there afterwards.
struct ImaChannelState {
    int predictor = 0;
    int index = 0;

    // Decodes one 4-bit code: bit 3 is the sign, bits 2 to 0 add the step, its half and its
    // quarter to a base of one eighth. With index 0 (step 7) and code 7, diff is 0 + 7 + 3 + 1 =
    // 11, so the predictor rises by 11 and the index moves to 8. Each shift drops its own
    // fraction, so folding them into one multiplication would change the output.
    std::int16_t Step(unsigned nibble) {
        const int step = kImaStepTable[static_cast<std::size_t>(index)];
        int diff = step >> 3;
        if (nibble & 4) {
            diff += step;
        }
        if (nibble & 2) {
            diff += step >> 1;
        }
        if (nibble & 1) {
            diff += step >> 2;
        }
        predictor += (nibble & 8) ? -diff : diff;
        // The clamp holds the predictor in 16 bits; without it a loud passage would wrap to the
        // opposite sign and the error would carry into the samples that follow.
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kImaIndexTable[nibble & 15], 0, 88);
        return static_cast<std::int16_t>(predictor);
    }
};

// One block of IMA ADPCM: a 4-byte header per channel, then groups of 4 bytes (8
// samples) per channel in turn.
bool DecodeImaBlock(const std::uint8_t* block, std::size_t size, const WavInfo& info,
                    std::vector<std::int16_t>& out) {
    const std::uint32_t channels = info.channels;
    // This check and the index check below run before the output is resized, so a refused block
    // adds nothing to it.
    if (size < 4u * channels) {
        return false;
    }
    // Room for two channels, which relies on ReadWavInfo having refused more.
    std::array<ImaChannelState, 2> state{};
    for (std::uint32_t c = 0; c < channels; ++c) {
        // The header holds a signed 16-bit starting predictor and then the step index; its fourth
        // byte is not read. The cast restores the sign, so 0xFFFF becomes -1.
        state[c].predictor = static_cast<std::int16_t>(AudioReadU16(block + 4 * c));
        state[c].index = block[4 * c + 2];
        if (state[c].index > 88) {
            return false;
        }
    }
    // Blocks are appended, so positions count from the old end of the vector. It is sized for a
    // full block first and cut at the end to the frames really decoded.
    const std::size_t first = out.size();
    const std::size_t frames = info.samplesPerBlock;
    out.resize(first + frames * channels);
    // The header's predictor is itself the first output sample, which is why the frame count below
    // starts at 1.
    for (std::uint32_t c = 0; c < channels; ++c) {
        out[first + c] = static_cast<std::int16_t>(state[c].predictor);
    }
    std::size_t offset = 4u * channels;
    std::size_t frame = 1;
    // A round takes 4 bytes per channel and gives 8 frames; a round that does not fit whole in the
    // block is not started.
    while (frame < frames && offset + 4u * channels <= size) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const std::uint8_t* group = block + offset + 4u * c;
            for (std::size_t i = 0; i < 8 && frame + i < frames; ++i) {
                // The low half of each byte comes first: samples 0 and 1 are the low and high
                // halves of byte 0, samples 2 and 3 those of byte 1.
                const unsigned nibble = (group[i / 2] >> ((i & 1) * 4)) & 15u;
                out[first + (frame + i) * channels + c] = state[c].Step(nibble);
            }
        }
        offset += 4u * channels;
        frame += 8;
    }
    // The frame counter moves in eights and can pass the limit. With 500 samples per block the
    // last round starts at frame 497, writes three frames and leaves the counter at 505, so the
    // smaller number counts.
    out.resize(first + std::min(frame, frames) * channels);
    return true;
}

// Each decoder's constructor calls this; the once flag lets mpg123_init run a single time even
// when several threads make decoders together.
void AudioMpg123InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

// Out-of-range indexes are clamped rather than refused: -5 gives 7 and 100 gives 32767.
int ImaStepSize(int index) {
    return kImaStepTable[static_cast<std::size_t>(std::clamp(index, 0, 88))];
}

// The sign bit makes no difference to the result: codes 7 and 15 both give 8.
int ImaIndexAdjust(unsigned nibble) {
    return kImaIndexTable[nibble & 15u];
}

AudioFileType DetectAudioFileType(std::span<const std::uint8_t> image) {
    WavInfo info;
    std::string error;
    if (image.size() >= 12 && std::memcmp(image.data(), "RIFF", 4) == 0 &&
        std::memcmp(image.data() + 8, "WAVE", 4) == 0) {
        // A RIFF file counts as a WAV only if its whole header is accepted, so a damaged or
        // unsupported one is Unknown. The reader passes just formats 1 and 0x11, hence the two-way
        // choice below.
        if (!ReadWavInfo(image, info, error)) {
            return AudioFileType::Unknown;
        }
        return info.format == 1 ? AudioFileType::PcmWav : AudioFileType::AdpcmWav;
    }
    if (image.size() >= 3 && std::memcmp(image.data(), "ID3", 3) == 0) {
        return AudioFileType::Mp3;
    }
    // An MPEG audio frame header: 11 sync bits, layer III.
    if (image.size() >= 4 && image[0] == 0xFF && (image[1] & 0xE0) == 0xE0 &&
        ((image[1] >> 1) & 3) == 1) {
        return AudioFileType::Mp3;
    }
    return AudioFileType::Unknown;
}

// Walks the chunks from byte 12 until the data chunk, then checks the format fields and derives
// the frame count. The info is reset first and may be partly filled when false is returned. The
// decoders index the image by these values without checking again, so every limit they need has to
// be enforced here.
bool ReadWavInfo(std::span<const std::uint8_t> image, WavInfo& info, std::string& error) {
    info = WavInfo{};
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(image.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= image.size()) {
        const std::uint8_t* chunk = image.data() + pos;
        const std::uint32_t size = AudioReadU32(chunk + 4);
        const std::size_t body = pos + 8;
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes. Sizes
        // are compared with this remainder instead of being added to a position that could
        // overflow.
        const std::size_t available = image.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the body; samplesPerBlock lies at bytes 18
            // and 19, hence its own test for 20.
            if (size < 16 || size > available) {
                error = "short format chunk";
                return false;
            }
            info.format = AudioReadU16(chunk + 8);
            info.channels = AudioReadU16(chunk + 10);
            info.rate = AudioReadU32(chunk + 12);
            info.blockAlign = AudioReadU16(chunk + 20);
            info.bits = AudioReadU16(chunk + 22);
            if (info.format == 0x11 && size >= 20) {
                info.samplesPerBlock = AudioReadU16(chunk + 26);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before format";
                return false;
            }
            info.dataOffset = body;
            // A data size past the end is cut to what the file holds.
            info.dataSize = std::min<std::size_t>(size, available);
            break;
        }
        if (size > available) {
            error = "chunk runs past the end";
            return false;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body
        // moves the position on by 8 + 5 + 1.
        pos = body + size + (size & 1u);
    }
    // Zero can stand for "no data chunk" because a real body starts at byte 20 or later.
    if (!haveFormat || info.dataOffset == 0) {
        error = "no format or data chunk";
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.rate < 1000 || info.rate > 192000) {
        error = "unsupported channel count or rate";
        return false;
    }
    if (info.format == 1) {
        // Matching blockAlign to channels and bits (2 channels of 16 bits give 4) also rules out
        // zero, so the division below is defined. A partial frame at the end is not counted.
        if ((info.bits != 8 && info.bits != 16) || info.blockAlign != info.channels * info.bits / 8) {
            error = "unsupported PCM layout";
            return false;
        }
        info.frames = info.dataSize / info.blockAlign;
        return true;
    }
    if (info.format == 0x11) {
        const std::uint32_t header = 4 * info.channels;
        // After the headers the block must hold at least one whole round of 4 bytes per channel,
        // the unit DecodeImaBlock works in.
        if (info.bits != 4 || info.blockAlign <= header || info.blockAlign > 0x10000 ||
            (info.blockAlign - header) % header != 0) {
            error = "unsupported ADPCM layout";
            return false;
        }
        // Two samples per byte shared among the channels, plus the one in the header: a mono block
        // of 256 bytes gives (256 - 4) * 2 + 1 = 505. A stored count may be lower, but a missing
        // or larger one is replaced, so a block can always supply it.
        const std::uint32_t expected = (info.blockAlign - header) * 2 / info.channels + 1;
        if (info.samplesPerBlock == 0 || info.samplesPerBlock > expected) {
            info.samplesPerBlock = expected;
        }
        const std::size_t blocks = info.dataSize / info.blockAlign;
        info.frames = static_cast<std::uint64_t>(blocks) * info.samplesPerBlock;
        return true;
    }
    error = "unsupported WAV format";
    return false;
}

bool DecodeWav(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error) {
    WavInfo info;
    if (!ReadWavInfo(image, info, error)) {
        return false;
    }
    pcm.channels = info.channels;
    pcm.rate = info.rate;
    pcm.samples.clear();
    const std::uint8_t* data = image.data() + info.dataOffset;
    if (info.format == 1) {
        const std::size_t count = info.frames * info.channels;
        pcm.samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512. 16-bit ones only need their sign back.
            pcm.samples[i] = info.bits == 8
                                 ? static_cast<std::int16_t>((data[i] - 128) << 8)
                                 : static_cast<std::int16_t>(AudioReadU16(data + 2 * i));
        }
        return true;
    }
    pcm.samples.reserve(info.frames * info.channels);
    // Only whole blocks are decoded, matching the frame count from ReadWavInfo; a cut-off last
    // block is dropped.
    for (std::size_t offset = 0; offset + info.blockAlign <= info.dataSize;
         offset += info.blockAlign) {
        if (!DecodeImaBlock(data + offset, info.blockAlign, info, pcm.samples)) {
            error = "bad ADPCM block";
            return false;
        }
    }
    return true;
}

bool DecodeMp3(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error) {
    Mp3FeedDecoder decoder;
    return DecodeMp3(image, pcm, error, decoder);
}

bool DecodeMp3(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error,
               Mp3FeedDecoder& decoder) {
    pcm.samples.clear();
    // Stops at the first step that fails. A decoder without a handle fails in Restart, which
    // leaves the constructor's error text in place to be reported here.
    if (!decoder.Restart() || !decoder.Feed(image) || !decoder.Drain(pcm.samples)) {
        error = decoder.GetError().empty() ? "MP3 decoder failed" : decoder.GetError();
        return false;
    }
    // Restart zeroed the channel count, so zero here means no samples arrived and no format was
    // announced, as with input that ends before a complete frame.
    if (decoder.GetChannels() == 0 || pcm.samples.empty()) {
        error = "no MP3 frame";
        return false;
    }
    pcm.channels = decoder.GetChannels();
    pcm.rate = decoder.GetRate();
    return true;
}

bool DecodeAudio(std::span<const std::uint8_t> image, AudioPcm& pcm, std::string& error) {
    switch (DetectAudioFileType(image)) {
    case AudioFileType::PcmWav:
    case AudioFileType::AdpcmWav:
        return DecodeWav(image, pcm, error);
    case AudioFileType::Mp3:
        return DecodeMp3(image, pcm, error);
    case AudioFileType::Unknown:
        break;
    }
    error = "unknown sound file type";
    return false;
}

// On failure the handle stays null and the error is set; the other methods then return false
// instead of throwing.
Mp3FeedDecoder::Mp3FeedDecoder() {
    AudioMpg123InitOnce();
    int result = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &result);
    if (!handle) {
        m_kError = "mpg123_new failed";
        return;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the allowed output formats, then permits signed 16-bit alone at each rate the library
    // lists, in mono and stereo. Drain depends on this, since it copies the output bytes straight
    // into 16-bit samples.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle) != MPG123_OK) {
        mpg123_delete(handle);
        m_kError = "mpg123_open_feed failed";
        return;
    }
    // Stored only once the feed is open, so a non-null handle means a usable decoder.
    m_pHandle = handle;
}

Mp3FeedDecoder::~Mp3FeedDecoder() {
    if (m_pHandle) {
        mpg123_handle* handle = static_cast<mpg123_handle*>(m_pHandle);
        mpg123_close(handle);
        mpg123_delete(handle);
    }
}

void Mp3FeedDecoder::ReadFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(static_cast<mpg123_handle*>(m_pHandle), &rate, &channels, &encoding);
    m_uiRate = static_cast<std::uint32_t>(rate);
    m_uiChannels = static_cast<std::uint32_t>(channels);
}

bool Mp3FeedDecoder::Restart() {
    if (!m_pHandle) {
        return false;
    }
    m_uiChannels = 0;
    m_uiRate = 0;
    m_kError.clear();
    // Opening closes the stream before and resets the decoder; the formats stay allowed.
    if (mpg123_open_feed(static_cast<mpg123_handle*>(m_pHandle)) != MPG123_OK) {
        m_kError = "mpg123_open_feed failed";
        return false;
    }
    return true;
}

bool Mp3FeedDecoder::Feed(std::span<const std::uint8_t> bytes) {
    if (!m_pHandle) {
        return false;
    }
    // An empty piece is a success and never reaches the library.
    if (bytes.empty()) {
        return true;
    }
    if (mpg123_feed(static_cast<mpg123_handle*>(m_pHandle), bytes.data(), bytes.size()) !=
        MPG123_OK) {
        m_kError = "mpg123_feed failed";
        return false;
    }
    return true;
}

bool Mp3FeedDecoder::Drain(std::vector<std::int16_t>& out) {
    if (!m_pHandle) {
        return false;
    }
    mpg123_handle* handle = static_cast<mpg123_handle*>(m_pHandle);
    // Left uninitialised: only the bytes the decoder reports are read, and a stream fed in
    // small pieces drains once per piece.
    std::array<unsigned char, 16384> buffer;
    // Reads up to 8192 samples a turn until the library wants more input. Samples are stored
    // before the result is examined, because the call that reports the end of input can also
    // deliver data.
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        // A restarted decoder whose new stream keeps the last one's format says nothing new.
        if (done > 0 && m_uiChannels == 0) {
            ReadFormat();
        }
        if (done > 0) {
            const std::size_t first = out.size();
            out.resize(first + done / 2);
            std::memcpy(out.data() + first, buffer.data(), (done / 2) * 2);
        }
        if (result == MPG123_NEW_FORMAT) {
            ReadFormat();
            continue;
        }
        if (result == MPG123_OK) {
            continue;
        }
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            return true;
        }
        m_kError = mpg123_strerror(handle);
        return false;
    }
}

bool ReadSoundFile(const std::string& path, std::vector<std::uint8_t>& image, std::string& error) {
    image.clear();
    const ResolvedPath resolved = PathResolver::Instance().Resolve(path);
    if (!resolved) {
        error = "no sound file " + path;
        return false;
    }
    switch (ReadWholeFile(resolved.path, image, kSoundFileMaxSize)) {
    case FileReadResult::Read:
        return true;
    case FileReadResult::Missing:
        error = "no sound file " + path;
        break;
    case FileReadResult::TooLarge:
        error = "sound file " + path + " is too large";
        break;
    case FileReadResult::Failed:
        error = "sound file " + path + " cannot be read (a folder, a device or a read error)";
        break;
    }
    // Whatever a failed read left in the buffer is dropped, so false always comes with an empty
    // image.
    image.clear();
    return false;
}

} // namespace platform

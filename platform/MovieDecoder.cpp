// Movie pictures through libavformat, libavcodec and libswscale.

#include "platform/MovieDecoder.h"

#include "platform/SharedLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Counts the calls of MovieDecoder::Open, failed ones too: Open adds one before it checks
// anything.
std::atomic<std::uint64_t> g_uiOpenedDecoders{0};

// The libraries' functions, bound when the first movie is opened or written: most
// starts of the program show no movie, and the libraries are large.
#define PLATFORM_MOVIE_AVUTIL(X) X(av_log_set_level) X(av_strerror) X(av_dict_set) X(av_dict_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_frame_get_buffer) X(av_frame_make_writable) X(av_image_check_size)
// Each list is expanded twice, once to declare the members of MovieLibraries and once to bind
// them. A function called through Av() has to stand in the list of the library that exports it.
#define PLATFORM_MOVIE_AVFORMAT(X) X(avformat_open_input) X(avformat_close_input) X(avformat_find_stream_info) X(av_find_best_stream) X(av_read_frame) X(av_guess_frame_rate) X(avformat_alloc_output_context2) X(avformat_new_stream) X(avformat_free_context) X(avio_open) X(avio_closep) X(avformat_write_header) X(av_interleaved_write_frame) X(av_write_trailer)
#define PLATFORM_MOVIE_AVCODEC(X) X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context) X(avcodec_parameters_from_context) X(avcodec_open2) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_find_encoder) X(avcodec_send_frame) X(avcodec_receive_packet) X(av_packet_rescale_ts)
#define PLATFORM_MOVIE_SWSCALE(X) X(sws_getCachedContext) X(sws_getContext) X(sws_freeContext) X(sws_scale)

struct MovieLibraries {
    std::string m_kError; // empty once every function is bound
    PLATFORM_MOVIE_AVUTIL(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_MOVIE_AVFORMAT(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_MOVIE_AVCODEC(PLATFORM_LIBRARY_MEMBER)
    PLATFORM_MOVIE_SWSCALE(PLATFORM_LIBRARY_MEMBER)
};

// The static is built by the first caller while other threads wait. A failure is kept like a
// success, so a library that could not be loaded is not tried again.
const MovieLibraries& MovieLibrariesLoaded() {
    static const MovieLibraries libraries = [] {
        MovieLibraries api;
        {
            SharedLibrary library(CLIENT_AVUTIL_LIBRARY);
            PLATFORM_MOVIE_AVUTIL(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_AVFORMAT_LIBRARY);
            PLATFORM_MOVIE_AVFORMAT(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_AVCODEC_LIBRARY);
            PLATFORM_MOVIE_AVCODEC(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        {
            SharedLibrary library(CLIENT_SWSCALE_LIBRARY);
            PLATFORM_MOVIE_SWSCALE(PLATFORM_LIBRARY_BIND)
            library.KeepFirstError(api.m_kError);
        }
        if (api.m_kError.empty()) {
            // The libraries speak on the standard error output unless told not to; our
            // callers get the reasons as values.
            api.av_log_set_level(AV_LOG_QUIET);
        }
        return api;
    }();
    return libraries;
}

// Only called once MovieLibrariesLoaded() reported no error.
const MovieLibraries* Av() {
    return &MovieLibrariesLoaded();
}

// Needs the libraries bound, so it cannot serve for the loading error itself. The buffer starts
// zeroed and is therefore a valid string whatever av_strerror does.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av()->av_strerror(code, text, sizeof(text));
    return text;
}

// The libraries' free functions take the address of a pointer in order to null it. Here that is
// the parameter's copy, as the unique_ptr lets go of its own.
struct FormatCloser {
    void operator()(AVFormatContext* p) const { Av()->avformat_close_input(&p); }
};
struct CodecCloser {
    void operator()(AVCodecContext* p) const { Av()->avcodec_free_context(&p); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { Av()->av_packet_free(&p); }
};
struct FrameCloser {
    void operator()(AVFrame* p) const { Av()->av_frame_free(&p); }
};
struct ScaleCloser {
    void operator()(SwsContext* p) const { Av()->sws_freeContext(p); }
};

} // namespace

// Holds one open movie. The destructor body frees the scaler, then the members go in reverse
// order: frame, packet, codec, and the container last. Since destruction calls into the libraries,
// an Impl may be created only after they were bound without error.
struct MovieDecoder::Impl {
    std::unique_ptr<AVFormatContext, FormatCloser> m_pkFormat;
    std::unique_ptr<AVCodecContext, CodecCloser> m_pkCodec;
    std::unique_ptr<AVPacket, PacketCloser> m_pkPacket;
    std::unique_ptr<AVFrame, FrameCloser> m_pkFrame;
    // A plain pointer, because sws_getCachedContext may free the context it is given and return
    // another; an owning pointer would free it a second time.
    SwsContext* m_pkScale = nullptr;
    int m_iStream = -1;
    // This and the next value are the fallback of 25 pictures a second, replaced by what the movie
    // states.
    AVRational m_kTimeBase{1, 25};
    double m_dFrameSeconds = 1.0 / 25.0;
    // Draining means the file is read to its end while the decoder may still hold pictures; ended
    // means that Next has nothing more to give.
    bool m_bDraining = false;
    bool m_bEnded = false;
    // Where the last shown picture ends, in seconds: the time of a following picture that carries
    // no usable timestamp.
    double m_dNextTime = 0.0;

    ~Impl() { Av()->sws_freeContext(m_pkScale); }
};

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : m_pkImpl(std::move(impl)) {}
MovieDecoder::~MovieDecoder() = default;

std::uint64_t MovieDecoder::OpenedCount() {
    return g_uiOpenedDecoders.load();
}

// Goes from the container to its picture stream, then to the decoder and the output buffer. Each
// failure fills error and returns null, and impl releases whatever was set up by then.
std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, std::string& error) {
    g_uiOpenedDecoders.fetch_add(1);
    if (!MovieLibrariesLoaded().m_kError.empty()) {
        error = "movies cannot be read: " + MovieLibrariesLoaded().m_kError;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    AVDictionary* options = nullptr;
    // A movie is a local file: no network, and no playlist reaching for other protocols.
    Av()->av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* format = nullptr;
    const int opened = Av()->avformat_open_input(&format, path.c_str(), nullptr, &options);
    // After the call the dictionary holds the options that were not used, so it is freed on
    // success and failure alike. A failed open leaves format null, with nothing to close.
    Av()->av_dict_free(&options);
    if (opened < 0) {
        error = "cannot open \"" + path + "\": " + ErrorText(opened);
        return nullptr;
    }
    impl->m_pkFormat.reset(format);
    // Some containers do not describe their streams in a header; this reads ahead in the packets
    // to learn the missing parameters.
    const int found = Av()->avformat_find_stream_info(format, nullptr);
    if (found < 0) {
        error = "\"" + path + "\" is not a movie: " + ErrorText(found);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    const int stream = Av()->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        error = "\"" + path + "\" holds no picture stream it can decode";
        return nullptr;
    }
    const AVStream* video = format->streams[stream];
    impl->m_iStream = stream;
    impl->m_pkCodec.reset(Av()->avcodec_alloc_context3(codec));
    if (!impl->m_pkCodec ||
        Av()->avcodec_parameters_to_context(impl->m_pkCodec.get(), video->codecpar) < 0) {
        error = "cannot set up the decoder of \"" + path + "\"";
        return nullptr;
    }
    // One thread: the pictures are decoded in the caller's frame.
    impl->m_pkCodec->thread_count = 1;
    const int codecOpened = Av()->avcodec_open2(impl->m_pkCodec.get(), codec, nullptr);
    if (codecOpened < 0) {
        error = "cannot open the decoder of \"" + path + "\": " + ErrorText(codecOpened);
        return nullptr;
    }
    if (impl->m_pkCodec->width <= 0 || impl->m_pkCodec->height <= 0) {
        error = "\"" + path + "\" gives its pictures no size";
        return nullptr;
    }
    impl->m_kTimeBase = video->time_base;
    // The rate is inverted into seconds per picture: 30000/1001 gives about 0.0334. A missing
    // rate, or one slower than a picture every ten seconds, leaves the default of 0.04.
    const AVRational rate = Av()->av_guess_frame_rate(format, const_cast<AVStream*>(video), nullptr);
    if (rate.num > 0 && rate.den > 0) {
        const double seconds = av_q2d(av_inv_q(rate));
        if (std::isfinite(seconds) && seconds > 0.0 && seconds <= 10.0) {
            impl->m_dFrameSeconds = seconds;
        }
    }
    impl->m_pkPacket.reset(Av()->av_packet_alloc());
    impl->m_pkFrame.reset(Av()->av_frame_alloc());
    if (!impl->m_pkPacket || !impl->m_pkFrame) {
        error = "out of memory opening \"" + path + "\"";
        return nullptr;
    }
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder(std::move(impl)));
    // Each side is at least 1 by the check above and is cut to kMaxOutputSide here, so
    // SetOutputSize accepts the pair and Convert has a buffer from the start.
    const int w = std::min(decoder->GetSourceWidth(), kMaxOutputSide);
    const int h = std::min(decoder->GetSourceHeight(), kMaxOutputSide);
    decoder->SetOutputSize(w, h);
    return decoder;
}

int MovieDecoder::GetSourceWidth() const {
    return m_pkImpl->m_pkCodec->width;
}

int MovieDecoder::GetSourceHeight() const {
    return m_pkImpl->m_pkCodec->height;
}

// A refused size leaves the old size and buffer in place. The same size keeps the current picture,
// while a new one starts with a zeroed buffer that stays blank until Next converts a picture.
bool MovieDecoder::SetOutputSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxOutputSide || height > kMaxOutputSide) {
        return false;
    }
    if (width == m_iWidth && height == m_iHeight) {
        return true;
    }
    // Allocated before the sizes change, so that size and buffer still agree if new throws. Four
    // bytes a pixel: 640 x 480 takes 1228800.
    m_pkPixels.reset(new std::uint8_t[static_cast<std::size_t>(width) * height * 4]());
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

// Scales the decoded frame to the output size as BGRA. It goes by the frame's own size and format
// and not by the codec's, since both may change in the middle of a stream.
bool MovieDecoder::Convert() {
    Impl& impl = *m_pkImpl;
    const AVFrame& frame = *impl.m_pkFrame;
    const auto format = static_cast<AVPixelFormat>(frame.format);
    if (frame.width <= 0 || frame.height <= 0 || format == AV_PIX_FMT_NONE ||
        Av()->av_image_check_size(static_cast<unsigned>(frame.width),
                            static_cast<unsigned>(frame.height), 0, nullptr) < 0) {
        return false;
    }
    // Returns the same context while all parameters are equal and otherwise replaces it, so a
    // change of output size takes effect with the next picture.
    impl.m_pkScale = Av()->sws_getCachedContext(impl.m_pkScale, frame.width, frame.height, format,
                                          m_iWidth, m_iHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                          nullptr, nullptr, nullptr);
    if (!impl.m_pkScale) {
        return false;
    }
    // BGRA is packed into one plane; the library's arrays have room for four, so the rest are
    // null.
    std::uint8_t* planes[4] = {m_pkPixels.get(), nullptr, nullptr, nullptr};
    const int strides[4] = {GetStride(), 0, 0, 0};
    // sws_scale returns the number of rows it wrote; fewer than the output height counts as a
    // failure.
    return Av()->sws_scale(impl.m_pkScale, frame.data, frame.linesize, 0, frame.height, planes,
                     strides) == m_iHeight;
}

// Asks the decoder for a picture first and feeds it a packet only when it wants more, because one
// packet may yield no picture or several. The result is in the pixel buffer, m_dTime and
// m_dDuration when Picture is returned.
MovieDecoder::Step MovieDecoder::Next() {
    Impl& impl = *m_pkImpl;
    if (impl.m_bEnded) {
        return Step::End;
    }
    int reads = 0;
    // Bounds the work of one call. Packets of other streams count too, and a call that uses up its
    // reads without a picture ends the movie.
    while (reads <= kMaxReadsPerPicture) {
        const int received = Av()->avcodec_receive_frame(impl.m_pkCodec.get(), impl.m_pkFrame.get());
        if (received == 0) {
            const AVFrame& frame = *impl.m_pkFrame;
            double time = impl.m_dNextTime;
            // Timestamps count in units of the stream's time base: 1200 at 1/600 is 2.0 seconds.
            // Without a usable one the picture follows directly on the one before.
            if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
                const double stamped = static_cast<double>(frame.best_effort_timestamp) *
                                       av_q2d(impl.m_kTimeBase);
                if (std::isfinite(stamped) && stamped >= 0.0) {
                    time = stamped;
                }
            }
            double duration = impl.m_dFrameSeconds;
            if (frame.pkt_duration > 0) {
                const double given =
                    static_cast<double>(frame.pkt_duration) * av_q2d(impl.m_kTimeBase);
                if (std::isfinite(given) && given > 0.0 && given <= 10.0) {
                    duration = given;
                }
            }
            // Convert reads the frame's data, so the frame is released only afterwards. Time and
            // duration wait in locals: a picture that is passed over changes neither the members
            // nor m_dNextTime.
            const bool converted = Convert();
            Av()->av_frame_unref(impl.m_pkFrame.get());
            if (!converted) {
                continue; // a picture that cannot be shown is passed over
            }
            m_dTime = time;
            m_dDuration = duration;
            impl.m_dNextTime = time + duration;
            ++m_uiPictures;
            return Step::Picture;
        }
        // EAGAIN asks for more input, which no longer exists once draining has begun.
        if (received != AVERROR(EAGAIN) || impl.m_bDraining) {
            break; // the end, or a decoder that cannot go on
        }
        ++reads;
        const int read = Av()->av_read_frame(impl.m_pkFormat.get(), impl.m_pkPacket.get());
        if (read < 0) {
            // End of the file (or a file that cannot be read further): the decoder gives
            // what it still holds.
            impl.m_bDraining = true;
            // The null packet tells the decoder that no input follows. It then hands out the
            // pictures it held back for reordering and finally reports the end, which leaves the
            // loop.
            Av()->avcodec_send_packet(impl.m_pkCodec.get(), nullptr);
            continue;
        }
        if (impl.m_pkPacket->stream_index == impl.m_iStream) {
            // A packet the decoder refuses is passed over.
            Av()->avcodec_send_packet(impl.m_pkCodec.get(), impl.m_pkPacket.get());
        }
        // av_read_frame hands over a reference with each packet, so it is released for skipped
        // streams as well; the decoder keeps its own reference to what it took.
        Av()->av_packet_unref(impl.m_pkPacket.get());
    }
    impl.m_bEnded = true;
    return Step::End;
}

// --- writing ------------------------------------------------------------------------------

bool WriteMovieFile(const std::string& path, int width, int height, int fps, int frames,
                    MoviePainter paint, void* context, std::string& error) {
    if (!MovieLibrariesLoaded().m_kError.empty()) {
        error = "movies cannot be written: " + MovieLibrariesLoaded().m_kError;
        return false;
    }
    // The encoder's YUV 4:2:0 format stores colour at half the width and height, hence the even
    // sides. Zero frames are allowed and give a file without pictures.
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 || fps < 1 || frames < 0) {
        error = "a movie needs an even size, a rate and a frame count";
        return false;
    }
    AVFormatContext* raw = nullptr;
    // With no format named, the container is chosen by the extension of the path.
    if (Av()->avformat_alloc_output_context2(&raw, nullptr, nullptr, path.c_str()) < 0 || !raw) {
        error = "no container for \"" + path + "\"";
        return false;
    }
    struct OutputCloser {
        void operator()(AVFormatContext* p) const {
            // The file is closed before the context that holds its handle is freed. Containers
            // flagged AVFMT_NOFILE do their own input and output, and avio_closep accepts the null
            // handle of a return before avio_open.
            if (!(p->oformat->flags & AVFMT_NOFILE)) {
                Av()->avio_closep(&p->pb);
            }
            Av()->avformat_free_context(p);
        }
    };
    std::unique_ptr<AVFormatContext, OutputCloser> output(raw);
    const AVCodec* codec = Av()->avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? Av()->avformat_new_stream(raw, nullptr) : nullptr;
    std::unique_ptr<AVCodecContext, CodecCloser> encoder(codec ? Av()->avcodec_alloc_context3(codec)
                                                               : nullptr);
    if (!stream || !encoder) {
        error = "no MPEG-4 encoder";
        return false;
    }
    AVCodecContext& c = *encoder;
    c.width = width;
    c.height = height;
    // One tick is one picture, so the picture's index serves as its timestamp: at 25 fps, picture
    // 50 stands at 2.0 seconds.
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.gop_size = 12;
    c.thread_count = 1;
    // Fixed quality instead of a bit rate: the quantiser is 2, converted to the library's lambda
    // units.
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * 2;
    // Such containers keep the codec's headers in the file header and not in the packets. The
    // encoder must know this before avcodec_open2.
    if (raw->oformat->flags & AVFMT_GLOBALHEADER) {
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (Av()->avcodec_open2(&c, codec, nullptr) < 0 ||
        Av()->avcodec_parameters_from_context(stream->codecpar, &c) < 0) {
        error = "cannot open the MPEG-4 encoder";
        return false;
    }
    // This is a request: avformat_write_header may choose another time base, which is why drain
    // rescales every packet.
    stream->time_base = c.time_base;
    if (!(raw->oformat->flags & AVFMT_NOFILE) &&
        Av()->avio_open(&raw->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    if (Av()->avformat_write_header(raw, nullptr) < 0) {
        error = "cannot write the header of \"" + path + "\"";
        return false;
    }
    std::unique_ptr<AVFrame, FrameCloser> frame(Av()->av_frame_alloc());
    std::unique_ptr<AVPacket, PacketCloser> packet(Av()->av_packet_alloc());
    std::unique_ptr<SwsContext, ScaleCloser> scale(
        Av()->sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!frame || !packet || !scale) {
        error = "out of memory writing \"" + path + "\"";
        return false;
    }
    frame->format = c.pix_fmt;
    frame->width = width;
    frame->height = height;
    // The format and size set above determine how much is allocated; 0 leaves the alignment to the
    // library.
    if (Av()->av_frame_get_buffer(frame.get(), 0) < 0) {
        error = "out of memory writing \"" + path + "\"";
        return false;
    }
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    // Writes out the packets that are ready and returns false only when a write fails; an encoder
    // that wants another frame first simply ends the loop. With 25 fps and a stream time base of
    // 1/12800, timestamp 3 becomes 1536. The write takes over the packet's reference, so the same
    // packet can be filled again.
    auto drain = [&]() {
        while (Av()->avcodec_receive_packet(&c, packet.get()) == 0) {
            Av()->av_packet_rescale_ts(packet.get(), c.time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (Av()->av_interleaved_write_frame(raw, packet.get()) < 0) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < frames; ++i) {
        // The painter starts each picture from zeroed pixels and does not see the previous one.
        std::fill(bgra.begin(), bgra.end(), 0);
        paint(i, bgra.data(), width, height, context);
        // The encoder may still hold a reference to the previous picture's data; in that case the
        // frame gets buffers of its own before it is overwritten.
        if (Av()->av_frame_make_writable(frame.get()) < 0) {
            error = "cannot write frame " + std::to_string(i);
            return false;
        }
        const std::uint8_t* source[1] = {bgra.data()};
        const int sourceStride[1] = {width * 4};
        Av()->sws_scale(scale.get(), source, sourceStride, 0, height, frame->data, frame->linesize);
        frame->pts = i;
        if (Av()->avcodec_send_frame(&c, frame.get()) < 0 || !drain()) {
            error = "cannot encode frame " + std::to_string(i);
            return false;
        }
    }
    // The null frame makes the encoder give up what it still holds. Those packets must be written
    // before the trailer, and the short-circuit keeps that order and stops at the first failure.
    if (Av()->avcodec_send_frame(&c, nullptr) < 0 || !drain() || Av()->av_write_trailer(raw) < 0) {
        error = "cannot finish \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace platform

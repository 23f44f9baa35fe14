#pragma once
// Reading a movie file's pictures: the first video stream of the file, decoded one
// picture at a time and converted to 32-bit BGRA at the size it is shown at. Sound is not
// decoded. Only local files are read (no network or other protocols), and a file that
// stops making sense ends the movie rather than failing it: a player sees the pictures
// that could be read, then the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MovieDecoder {
public:
    // The largest picture shown (either side), and the most packets read while looking for
    // one picture before the movie is taken as ended.
    static constexpr int kMaxOutputSide = 4096;
    static constexpr int kMaxReadsPerPicture = 512;

    enum class Step { Picture, End };

    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens a file of this system (a UTF-8 path); null with the reason in `error`.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path, std::string& error);
    // Decoders opened in this process so far (tests check that none was made).
    static std::uint64_t OpenedCount();

    // The stream's picture size.
    int GetSourceWidth() const;
    int GetSourceHeight() const;
    // Pictures are converted to this size; false (nothing changed) outside 1..kMaxOutputSide.
    bool SetOutputSize(int width, int height);
    int GetOutputWidth() const { return m_iWidth; }
    int GetOutputHeight() const { return m_iHeight; }

    // Decodes the next picture: Picture (its pixels and times below) or End.
    Step Next();
    // The picture's rows, top first, BGRA; GetStride bytes apart.
    const std::uint8_t* GetPixels() const { return m_pkPixels.get(); }
    int GetStride() const { return m_iWidth * 4; }
    // When the picture starts and how long it stays, in seconds from the movie's start.
    double GetTime() const { return m_dTime; }
    double GetDuration() const { return m_dDuration; }
    // Pictures decoded since opening.
    std::uint64_t GetPictureCount() const { return m_uiPictures; }

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);
    bool Convert();

    std::unique_ptr<Impl> m_pkImpl;
    std::unique_ptr<std::uint8_t[]> m_pkPixels;
    int m_iWidth = 0;
    int m_iHeight = 0;
    double m_dTime = 0.0;
    double m_dDuration = 0.0;
    std::uint64_t m_uiPictures = 0;
};

// Writes a movie file for tests, benchmarks and fuzz seeds: `frames` pictures of
// width x height at `fps` a second, each painted by `paint` (frame index, BGRA rows top
// first, stride width * 4), encoded as MPEG-4 in the container the file's extension names
// (".avi", ".mkv", ...). False with the reason in `error`.
using MoviePainter = void (*)(int frame, std::uint8_t* bgra, int width, int height,
                              void* context);
bool WriteMovieFile(const std::string& path, int width, int height, int fps, int frames,
                    MoviePainter paint, void* context, std::string& error);

} // namespace platform

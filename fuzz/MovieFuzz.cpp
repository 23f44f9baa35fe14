// Movie files through the decoder as playback uses it: opened from a file, the pictures
// converted to a small size one after another until the end. Every input either fails to
// open with a reason or plays to its end within the reads a picture may take; nothing
// crashes, and every picture fills the size asked for.
// Input: the file.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/MovieDecoder.h"

#include <cstdlib>

namespace movie_file_target {

// Longest input: a few pictures of a small movie.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 32768);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::filesystem::path path = fuzzing::PrivateFolder() / "movie.bin";
    fuzzing::WriteFile(path, data, size);
    std::string error;
    std::unique_ptr<platform::MovieDecoder> movie = platform::MovieDecoder::Open(path.string(), error);
    if (!movie) {
        fuzzing::Check(!error.empty());
        return 0;
    }
    fuzzing::Check(movie->SetOutputSize(32, 24));
    // A picture cannot take more than its reads; 4096 pictures bound a run.
    int pictures = 0;
    while (movie->Next() == platform::MovieDecoder::Step::Picture && pictures < 4096) {
        ++pictures;
        fuzzing::Check(movie->GetPixels() != nullptr && movie->GetStride() == 32 * 4);
        fuzzing::Check(movie->GetDuration() > 0.0);
    }
    fuzzing::Check(pictures < 4096);
    fuzzing::Check(movie->Next() == platform::MovieDecoder::Step::End);
    return 0;
}

} // namespace movie_file_target

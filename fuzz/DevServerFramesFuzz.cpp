// The development server reads what clients send, in pieces of any size: whatever the
// bytes, its frame reader hands out bodies that are exactly what their length prefix
// announced (never longer than the largest body), waits for more when a frame is cut,
// stops a stream whose length cannot be a frame, and the bodies it hands out frame and
// read back unchanged; unscrambling a body moves the running index on by its length.
//
// Input: the scramble seed (16 bits, little-endian), then the pieces one receive call
// returns, each a length byte (0-255) followed by that many bytes.

#include "app/AppSettings.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/devserver/DevFraming.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace devserver_frames_target {

namespace {

using fuzzing::Check;

// A body framed again reads back as itself.
void CheckReframed(const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> framed;
    Check(devserver::AppendFrame(framed, body));
    devserver::FrameReader again;
    again.Feed(framed.data(), framed.size());
    std::vector<std::uint8_t> read;
    Check(again.Next(read) == devserver::FrameReader::Status::Body && read == body);
    Check(again.Buffered() == 0 && again.Next(read) == devserver::FrameReader::Status::NeedMore);
}

void CheckUnscramble(devserver::Unscrambler& unscrambler, std::vector<std::uint8_t>& body) {
    const std::uint32_t start = unscrambler.GetIndex();
    const std::vector<std::uint8_t> original = body;
    unscrambler.Apply(body);
    Check(unscrambler.GetIndex() == (start + body.size()) % AppSettings::kPacketScrambleSize);
    devserver::Unscrambler back;
    back.SetIndex(start);
    back.Apply(body);
    Check(body == original);
}

} // namespace

// Longest input: pieces carrying a few of the largest bodies (32765 bytes).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    devserver::FrameReader reader;
    devserver::Unscrambler unscrambler;
    unscrambler.SetSeed(static_cast<std::uint16_t>(data[0] | data[1] << 8));
    std::size_t at = 2;
    while (at < size) {
        const std::size_t piece = std::min<std::size_t>(data[at], size - at - 1);
        reader.Feed(data + at + 1, piece);
        at += 1 + piece;
        std::vector<std::uint8_t> body;
        for (;;) {
            const std::size_t before = reader.Buffered();
            const devserver::FrameReader::Status status = reader.Next(body);
            if (status == devserver::FrameReader::Status::NeedMore) {
                Check(reader.Buffered() == before);
                break;
            }
            if (status == devserver::FrameReader::Status::TooLong) {
                return 0; // the server closes the connection
            }
            const std::size_t taken = before - reader.Buffered();
            if (status == devserver::FrameReader::Status::Empty) {
                Check(body.empty() && taken == 3);
                continue;
            }
            Check(!body.empty() && body.size() <= devserver::kMaxBody);
            Check(taken == body.size() + 3 || (body.size() < 256 && taken == body.size() + 1));
            CheckReframed(body);
            CheckUnscramble(unscrambler, body);
        }
    }
    return 0;
}

} // namespace devserver_frames_target

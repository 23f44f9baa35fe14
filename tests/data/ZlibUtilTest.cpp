/*
 * Checks packing and unpacking with zlib in two classes. ZlibUtil reads files and writes to
 * another file or to a memory buffer of limited size, reports its outcome through OnStatus and can
 * be aborted. zlibUtil2 works from buffer to buffer and grows its own storage. The tests pack a
 * known pattern, unpack it and compare, then feed missing, cut or random input and expect an error
 * code and no leftover output.
 */
#include "data/ZlibUtil.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>


namespace {

class RecordingZlib : public ZlibUtil {
public:
    // The text is copied, so it need not outlive the call.
    void OnStatus(const char* text) override { m_kStatuses.emplace_back(text); }
    std::vector<std::string> m_kStatuses;
};

std::vector<std::uint8_t> Pattern(std::size_t size, bool random) {
    std::vector<std::uint8_t> bytes(size);
    // The fixed seed gives the same bytes on every run, which keeps the expected error codes
    // stable. Random bytes hardly shrink, while the repeated nine-character word packs very small.
    std::mt19937 generator(7);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = random ? static_cast<std::uint8_t>(generator())
                          : static_cast<std::uint8_t>("lodestar "[i % 9]);
    }
    return bytes;
}

class ZlibUtilTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (m_kDir / name).string(); }
    std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }
    std::vector<std::uint8_t> Read(const char* name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TestTempFolder m_kFolder{"zlib"};
    // Bound to the folder above, which must therefore stay declared first.
    const std::filesystem::path& m_kDir = m_kFolder.Path();
};

TEST_F(ZlibUtilTest, FilesRoundTrip) {
    for (bool random : {false, true}) {
        const std::vector<std::uint8_t> data = Pattern(50000, random);
        RecordingZlib zlib;
        ASSERT_EQ(zlib.CompressFile(Write("in", data), PathOf("packed"), 6), 0);
        ASSERT_EQ(zlib.DecompressFile(PathOf("packed"), PathOf("out")), 0);
        EXPECT_EQ(Read("out"), data);
        EXPECT_EQ(zlib.m_kStatuses, (std::vector<std::string>{"Success", "Success"}));
        EXPECT_FALSE(std::filesystem::exists(PathOf("out.tmp")));
    }
}

TEST_F(ZlibUtilTest, EmptyInputWritesTheEmptyStream) {
    RecordingZlib zlib;
    ASSERT_EQ(zlib.CompressFile(Write("empty", {}), PathOf("packed"), 9), 0);
    EXPECT_EQ(zlib.m_kStatuses.back(), "Success");
    std::vector<std::uint8_t> expected(64);
    // size goes into compress2 as the room available and comes back as the number of bytes
    // written.
    uLongf size = expected.size();
    ASSERT_EQ(compress2(expected.data(), &size, nullptr, 0, 9), Z_OK);
    expected.resize(size);
    EXPECT_EQ(Read("packed"), expected);
}

TEST_F(ZlibUtilTest, AbortStopsOneOperation) {
    RecordingZlib zlib;
    const std::string input = Write("in", Pattern(10000, false));
    // The request is made before the call, ends that one operation and is cleared by it, so the
    // second CompressFile succeeds without any reset.
    zlib.Abort();
    EXPECT_EQ(zlib.CompressFile(input, PathOf("packed"), 6), ZlibUtil::kAborted);
    EXPECT_EQ(zlib.m_kStatuses.back(), "User Abort");
    EXPECT_FALSE(std::filesystem::exists(PathOf("packed")));
    EXPECT_FALSE(zlib.IsAbortRequested());
    EXPECT_EQ(zlib.CompressFile(input, PathOf("packed"), 6), 0);
}

TEST_F(ZlibUtilTest, BadInputIsAnErrorAndLeavesNoOutput) {
    RecordingZlib zlib;
    // A missing input file gives -1 and not a zlib code, but the same status text as a zlib
    // failure.
    EXPECT_EQ(zlib.CompressFile(PathOf("missing"), PathOf("packed"), 6), -1);
    EXPECT_EQ(zlib.m_kStatuses.back(), "Zlib Error");
    EXPECT_EQ(zlib.DecompressFile(Write("garbage", Pattern(3000, true)), PathOf("out")),
              Z_DATA_ERROR);
    EXPECT_EQ(zlib.m_kStatuses.back(), "Zlib Error");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out")));

    const std::vector<std::uint8_t> data = Pattern(20000, true);
    ASSERT_EQ(zlib.CompressFile(Write("in", data), PathOf("packed"), 6), 0);
    std::vector<std::uint8_t> packed = Read("packed");
    // The remaining half is intact, so no byte is wrong; the input merely ends before the stream
    // does, which gives Z_BUF_ERROR and not Z_DATA_ERROR.
    packed.resize(packed.size() / 2);
    EXPECT_EQ(zlib.DecompressFile(Write("cut", packed), PathOf("out")), Z_BUF_ERROR)
        << "a truncated stream";
    EXPECT_FALSE(std::filesystem::exists(PathOf("out")));
    EXPECT_EQ(zlib.CompressFile(Write("in", data), PathOf("no/such/folder/packed"), 6), -1);
    EXPECT_EQ(zlib.CompressFile(Write("in", data), PathOf("in2"), 42), Z_STREAM_ERROR)
        << "a bad level";
}

TEST_F(ZlibUtilTest, MemoryOperationsKeepTheWholeOutputOrFail) {
    RecordingZlib zlib;
    const std::vector<std::uint8_t> text = Pattern(30000, false);
    ASSERT_EQ(zlib.CompressFileToMemory(Write("text", text), 9), 0);
    // Copied out before the next call on the same object produces a new result.
    const std::vector<std::uint8_t> packed(zlib.GetResult(),
                                           zlib.GetResult() + zlib.GetOutputCount());
    ASSERT_GT(packed.size(), 0u);
    ASSERT_EQ(zlib.DecompressFileToMemory(Write("packed", packed)), Z_BUF_ERROR)
        << "30000 bytes do not fit";
    EXPECT_EQ(zlib.GetOutputCount(), 0u);
    EXPECT_EQ(zlib.m_kStatuses.back(), "Zlib Error");

    // 4096 bytes fit the buffer when unpacked. The 8000 random bytes at the end do not fit even
    // packed, because they stay about as large.
    const std::vector<std::uint8_t> small = Pattern(4096, false);
    ASSERT_EQ(zlib.CompressFileToMemory(Write("small", small), 6), 0);
    const std::vector<std::uint8_t> smallPacked(zlib.GetResult(),
                                                zlib.GetResult() + zlib.GetOutputCount());
    ASSERT_EQ(zlib.DecompressFileToMemory(Write("smallPacked", smallPacked)), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(zlib.GetResult(), zlib.GetResult() + zlib.GetOutputCount()),
              small);

    EXPECT_EQ(zlib.CompressFileToMemory(Write("random", Pattern(8000, true)), 6), Z_BUF_ERROR);
}

TEST(zlibUtil2, BuffersRoundTripAndGrowByChunks) {
    zlibUtil2 zlib;
    const std::uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::uint8_t* out = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(zlib.Compress(ten, sizeof(ten), out, length, 6), 0);
    // Ten bytes of input already take a whole chunk of 4096.
    EXPECT_EQ(zlib.GetCapacity(), 4096u);
    // Copied because out and length are reused for the result of the next call.
    std::vector<std::uint8_t> packed(out, out + length);
    zlibUtil2 other;
    ASSERT_EQ(
        other.Decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), out, length), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + length),
              std::vector<std::uint8_t>(ten, ten + 10));

    // Both objects are used again with a larger input. Random data stays near 100000 bytes, so the
    // storage must reach at least 25 chunks, 25 * 4096 = 102400.
    for (bool random : {false, true}) {
        const std::vector<std::uint8_t> data = Pattern(100000, random);
        ASSERT_EQ(
            zlib.Compress(data.data(), static_cast<std::uint32_t>(data.size()), out, length, 6), 0);
        EXPECT_EQ(zlib.GetCapacity() % 4096, 0u);
        packed.assign(out, out + length);
        ASSERT_EQ(
            other.Decompress(packed.data(), static_cast<std::uint32_t>(packed.size()), out, length),
            0);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + length), data);
    }
}

TEST(zlibUtil2, BadStreamsAreErrors) {
    zlibUtil2 zlib;
    const std::vector<std::uint8_t> garbage = Pattern(500, true);
    const std::uint8_t* out = nullptr;
    // Starts at 7 so the check below shows that a failure sets it to 0.
    std::uint32_t length = 7;
    EXPECT_EQ(zlib.Decompress(garbage.data(), 500, out, length), Z_DATA_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);
    const std::vector<std::uint8_t> data = Pattern(50000, true);
    ASSERT_EQ(zlib.Compress(data.data(), 50000, out, length, 6), 0);
    // The first half of the packed bytes is taken now, since the next call sets out and length
    // anew.
    std::vector<std::uint8_t> cut(out, out + length / 2);
    zlibUtil2 other;
    EXPECT_EQ(other.Decompress(cut.data(), static_cast<std::uint32_t>(cut.size()), out, length),
              Z_BUF_ERROR);
    EXPECT_EQ(zlib.Compress(data.data(), 10, out, length, 42), Z_STREAM_ERROR);
}

} // namespace

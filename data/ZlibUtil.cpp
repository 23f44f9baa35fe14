/*
 * Runs zlib over whole files (ZlibUtil) or whole memory buffers (zlibUtil2), with one Run method
 * in each class serving both directions. Each Run steps the stream without flushing until the
 * input is used up, then steps it with Z_FINISH until nothing more comes out. After every step the
 * output window is emptied into the target and reset, so the bytes produced are the window size
 * less avail_out. The stream state lives in the object, so one object can do only one operation at
 * a time.
 */
#include "data/ZlibUtil.h"

#include "platform/PathResolver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kFileError = -1;

// The init calls read these fields, so they must be set beforehand; null allocator functions make
// zlib use its own defaults.
void UseDefaultAllocator(z_stream_s& stream) {
    stream.zalloc = Z_NULL;
    stream.zfree = Z_NULL;
    stream.opaque = Z_NULL;
    stream.next_in = Z_NULL;
    stream.avail_in = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// ZlibUtil

ZlibUtil::ZlibUtil() : z_stream_s() {
    UseDefaultAllocator(*this);
}

ZlibUtil::~ZlibUtil() {
    // Run closes and nulls both files on each of its return paths, so one is open here only if an
    // exception left Run midway.
    if (m_pkInput) {
        std::fclose(m_pkInput);
    }
    if (m_pkOutput) {
        std::fclose(m_pkOutput);
    }
}

void ZlibUtil::OnStatus(const char*) {}

bool ZlibUtil::FillInput() {
    const std::size_t read = std::fread(m_aucInput, 1, kChunkSize, m_pkInput);
    next_in = m_aucInput;
    avail_in = static_cast<uInt>(read);
    return read > 0;
}

bool ZlibUtil::FlushToFile() {
    const std::size_t produced = Produced();
    // A step that produced nothing counts as success without touching the file.
    if (produced > 0 && std::fwrite(m_aucOutput, 1, produced, m_pkOutput) != produced) {
        m_iLastResult = kFileError;
        return false;
    }
    return true;
}

void ZlibUtil::ResetOutput() {
    next_out = m_aucOutput;
    avail_out = static_cast<uInt>(kChunkSize);
}

bool ZlibUtil::TakeOutput(Target target) {
    const std::size_t produced = Produced();
    if (target == Target::File) {
        if (!FlushToFile()) {
            return false;
        }
    } else if (produced > 0) {
        // Written as a subtraction from the space left: with 4000 bytes stored 96 remain, so a
        // step that produced 97 is refused whole and nothing is copied.
        if (produced > kChunkSize - m_uiOutputCount) {
            m_iLastResult = Z_BUF_ERROR;
            return false;
        }
        std::memcpy(m_aucResult + m_uiOutputCount, m_aucOutput, produced);
        m_uiOutputCount += static_cast<std::uint32_t>(produced);
    }
    // Not reached after a failure; a caller that gets false must stop stepping the stream.
    ResetOutput();
    return true;
}

// Shared body of the four public operations. Whatever m_iLastResult holds when the loops end
// decides the status text, the fate of the temporary file and the return value.
int ZlibUtil::Run(bool compress, const std::string& input, const std::string& output, int level,
                  Target target) {
    std::memset(m_aucResult, 0, sizeof(m_aucResult));
    m_uiOutputCount = 0;
    m_iLastResult = 0;
    // Zero available input makes the main loop read its first chunk before the first step.
    avail_in = 0;
    next_in = m_aucInput;
    ResetOutput();

    const platform::ResolvedPath source = platform::PathResolver::Instance().Resolve(input);
    m_pkInput = source ? std::fopen(source.path.c_str(), "rb") : nullptr;
    std::string temporary;
    std::string destination;
    if (target == Target::File && m_pkInput) {
        const platform::ResolvedPath resolved =
            platform::PathResolver::Instance().ResolveForWrite(output);
        if (resolved) {
            destination = resolved.path;
            temporary = destination + ".tmp";
            m_pkOutput = std::fopen(temporary.c_str(), "wb");
        }
    }
    // The output is opened only once the input is, so the input is the only file that can need
    // closing here.
    if (!m_pkInput || (target == Target::File && !m_pkOutput)) {
        if (m_pkInput) {
            std::fclose(m_pkInput);
            m_pkInput = nullptr;
        }
        m_iLastResult = kFileError;
        OnStatus("Zlib Error");
        return m_iLastResult;
    }

    const int init = compress ? deflateInit(this, level) : inflateInit(this);
    bool failed = init != Z_OK;
    if (failed) {
        m_iLastResult = init;
    } else {
        // Main loop: feed the input a chunk at a time.
        while (!m_iAbort) {
            // New input is read only when the last chunk is fully consumed. One chunk can fill the
            // output window several times, and refilling early would overwrite bytes zlib has not
            // read yet.
            if (avail_in == 0 && !FillInput()) {
                break;
            }
            const int result = compress ? deflate(this, Z_NO_FLUSH) : inflate(this, Z_NO_FLUSH);
            m_iLastResult = result;
            // Output is taken before the result is examined, because the step that reports the
            // stream end can also deliver the last bytes.
            if (!TakeOutput(target)) {
                failed = true;
                break;
            }
            if (result != Z_OK) {
                // A stalled step is settled by the finishing steps; other errors end here.
                failed = result != Z_STREAM_END && result != Z_BUF_ERROR;
                break;
            }
        }
        // Finishing loop: drain what the stream still holds.
        while (!failed && !m_iAbort) {
            // No input is added any more. While compressing, Z_OK means the window filled up and
            // more is pending, so the loop goes round again until Z_STREAM_END. A truncated
            // compressed file ends here with Z_BUF_ERROR and is reported as an error.
            const int result = compress ? deflate(this, Z_FINISH) : inflate(this, Z_FINISH);
            m_iLastResult = result;
            // Must be read before TakeOutput, which resets the window and with it this count.
            const std::size_t produced = Produced();
            if (!TakeOutput(target)) {
                break;
            }
            if (produced == 0 || result != Z_OK) {
                break;
            }
        }
        if (compress) {
            deflateEnd(this);
        } else {
            inflateEnd(this);
        }
    }

    // Abort may be called from another thread, so the flag is read once here; status, file
    // handling and return value then agree. A request arriving after this on a run that was not
    // aborted stays set for the next operation.
    const bool aborted = m_iAbort != 0;
    const char* status = "Success";
    if (aborted) {
        status = "User Abort";
    } else if (m_iLastResult != Z_OK && m_iLastResult != Z_STREAM_END) {
        status = "Zlib Error";
    } else {
        m_iLastResult = Z_OK;
    }
    std::fclose(m_pkInput);
    m_pkInput = nullptr;
    if (m_pkOutput) {
        // Closing writes out buffered data and can fail even when every fwrite succeeded, so its
        // result counts towards success.
        const bool closed = std::fclose(m_pkOutput) == 0;
        m_pkOutput = nullptr;
        std::error_code error;
        // The rename comes after the close and only on success; in every other case a file already
        // at the destination stays as it was.
        if (!aborted && m_iLastResult == Z_OK && closed) {
            std::filesystem::rename(temporary, destination, error);
        }
        if (aborted || m_iLastResult != Z_OK || !closed || error) {
            std::filesystem::remove(temporary, error);
            // Reached with a zlib success only when the close or the rename failed, which turns
            // the result into -1.
            if (!aborted && m_iLastResult == Z_OK) {
                m_iLastResult = kFileError;
                status = "Zlib Error";
            }
        }
    }
    // Bytes from earlier steps may already be in the result area, so the count is zeroed to keep a
    // partial result from being used.
    if (target == Target::Memory && m_iLastResult != Z_OK) {
        m_uiOutputCount = 0;
    }
    OnStatus(status);
    if (aborted) {
        m_iAbort = 0;
        return kAborted;
    }
    return m_iLastResult;
}

int ZlibUtil::CompressFile(const std::string& input, const std::string& output, int level) {
    return Run(true, input, output, level, Target::File);
}

int ZlibUtil::DecompressFile(const std::string& input, const std::string& output) {
    return Run(false, input, output, 0, Target::File);
}

int ZlibUtil::CompressFileToMemory(const std::string& input, int level) {
    return Run(true, input, std::string(), level, Target::Memory);
}

int ZlibUtil::DecompressFileToMemory(const std::string& input) {
    return Run(false, input, std::string(), 0, Target::Memory);
}

// ---------------------------------------------------------------------------------------
// zlibUtil2

zlibUtil2::zlibUtil2() : z_stream_s() {
    UseDefaultAllocator(*this);
}

zlibUtil2::~zlibUtil2() {
    std::free(m_pucHeap);
}

void zlibUtil2::ResetChunk() {
    next_out = m_aucChunk;
    avail_out = static_cast<uInt>(kChunkSize);
}

std::uint32_t zlibUtil2::AppendOutput() {
    const auto produced = static_cast<std::uint32_t>(kChunkSize - avail_out);
    if (produced == 0) {
        return 0;
    }
    // One growth step is enough, since a chunk never holds more than kChunkSize bytes: with 4000
    // of 4096 used and 200 produced, the capacity becomes 8192.
    if (m_uiUsed + produced > m_uiCapacity) {
        void* grown = std::realloc(m_pucHeap, m_uiCapacity + kChunkSize);
        // A failed realloc leaves the old block valid and still owned by m_pucHeap. Returning
        // before ResetChunk leaves avail_out below kChunkSize, which is how Run tells this failure
        // from a step without output.
        if (!grown) {
            m_iResult = -1;
            return 0;
        }
        m_pucHeap = static_cast<std::uint8_t*>(grown);
        m_uiCapacity += static_cast<std::uint32_t>(kChunkSize);
    }
    std::memcpy(m_pucHeap + m_uiUsed, m_aucChunk, produced);
    m_uiUsed += produced;
    ResetChunk();
    return produced;
}

int zlibUtil2::Run(bool compress, const void* data, std::uint32_t length, const std::uint8_t*& out,
                   std::uint32_t& outLength, int level) {
    next_in = static_cast<Bytef*>(const_cast<void*>(data));
    // A null buffer is treated as empty input, whatever the length says.
    avail_in = data ? length : 0;
    // Ends the life of the buffer handed out by the previous call, so that buffer must not be
    // passed in as the new input.
    std::free(m_pucHeap);
    m_pucHeap = nullptr;
    m_uiUsed = 0;
    m_uiCapacity = 0;
    out = nullptr;
    outLength = 0;
    ResetChunk();

    m_iResult = compress ? deflateInit(this, level) : inflateInit(this);
    if (m_iResult != Z_OK) {
        return m_iResult;
    }
    // A step's output that AppendOutput could not take (a failed allocation) ends the
    // run with -1; it is never reported as success.
    bool failed = false;
    // All input is available from the start, so nothing is refilled. Once it is used up, a further
    // step can make no progress and returns Z_BUF_ERROR, which leads on to the finishing loop.
    for (;;) {
        const int result = compress ? deflate(this, Z_NO_FLUSH) : inflate(this, Z_NO_FLUSH);
        m_iResult = result;
        AppendOutput();
        if (avail_out != kChunkSize) {
            m_iResult = -1;
            failed = true;
            break;
        }
        if (result != Z_OK) {
            failed = result != Z_STREAM_END && result != Z_BUF_ERROR;
            break;
        }
    }
    while (!failed) {
        const int result = compress ? deflate(this, Z_FINISH) : inflate(this, Z_FINISH);
        m_iResult = result;
        const std::uint32_t added = AppendOutput();
        if (avail_out != kChunkSize) {
            m_iResult = -1;
            break;
        }
        if (added == 0 || result != Z_OK) {
            break;
        }
    }
    if (compress) {
        deflateEnd(this);
    } else {
        inflateEnd(this);
    }
    if (m_iResult == Z_STREAM_END) {
        m_iResult = Z_OK;
    }
    if (m_iResult == Z_OK) {
        // Output is handed out only on success. It may be null with length 0, since no heap is
        // allocated when a stream decompresses to nothing.
        out = m_pucHeap;
        outLength = m_uiUsed;
    }
    return m_iResult;
}

int zlibUtil2::Compress(const void* data, std::uint32_t length, const std::uint8_t*& out,
                        std::uint32_t& outLength, int level) {
    return Run(true, data, length, out, outLength, level);
}

int zlibUtil2::Decompress(const void* data, std::uint32_t length, const std::uint8_t*& out,
                          std::uint32_t& outLength) {
    return Run(false, data, length, out, outLength, 0);
}

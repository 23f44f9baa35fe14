#pragma once
// Whole-file and whole-buffer compression over zlib (deflate and inflate). Each object is
// itself the zlib stream. ZlibUtil works from a file to a file or to a 4096-byte result
// area inside the object; zlibUtil2 works from a memory buffer to a growing heap buffer.
//
// Results: 0 on success (zlib's stream end counts as success), -7 when the abort flag
// stopped a ZlibUtil operation, otherwise the zlib error code, or -1 for a file that
// cannot be opened, a failed write or a failed allocation.

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class ZlibUtil : public z_stream_s {
public:
    static constexpr std::size_t kChunkSize = 4096;
    static constexpr int kAborted = -7;

    ZlibUtil();
    virtual ~ZlibUtil();
    ZlibUtil(const ZlibUtil&) = delete;
    ZlibUtil& operator=(const ZlibUtil&) = delete;

    // Told "Success", "Zlib Error" or "User Abort" at the end of every operation.
    virtual void OnStatus(const char* text);

    // The output file is written through "<output>.tmp" and renamed only on success.
    int CompressFile(const std::string& input, const std::string& output, int level);
    int DecompressFile(const std::string& input, const std::string& output);
    // The output goes to the result area (GetResult, GetOutputCount); an output larger
    // than the area fails with Z_BUF_ERROR and leaves the count 0.
    int CompressFileToMemory(const std::string& input, int level);
    int DecompressFileToMemory(const std::string& input);

    // Stops the running operation, or the next one when none runs. An operation that
    // stops for it clears the flag.
    void Abort() { m_iAbort = 1; }
    bool IsAbortRequested() const { return m_iAbort != 0; }

    int GetLastResult() const { return m_iLastResult; }
    const std::uint8_t* GetResult() const { return m_aucResult; }
    std::uint32_t GetOutputCount() const { return m_uiOutputCount; }

protected:
    // Reads up to kChunkSize bytes into the input chunk; false when nothing was read.
    bool FillInput();
    // Writes the bytes produced in the output window; false (last result -1) when the
    // write was short.
    bool FlushToFile();
    // Empties the output window.
    void ResetOutput();

private:
    enum class Target { File, Memory };
    int Run(bool compress, const std::string& input, const std::string& output, int level,
            Target target);
    // Takes the bytes produced in the output window: into the file or the result area.
    bool TakeOutput(Target target);
    std::size_t Produced() const { return kChunkSize - avail_out; }

    std::atomic<int> m_iAbort{0};
    std::FILE* m_pkInput = nullptr;
    std::FILE* m_pkOutput = nullptr;
    int m_iLastResult = 0;
    std::uint8_t m_aucInput[kChunkSize];
    std::uint8_t m_aucOutput[kChunkSize];
    std::uint8_t m_aucResult[kChunkSize];
    std::uint32_t m_uiOutputCount = 0;
};

class zlibUtil2 : public z_stream_s {
public:
    static constexpr std::size_t kChunkSize = 4096;

    zlibUtil2();
    virtual ~zlibUtil2();
    zlibUtil2(const zlibUtil2&) = delete;
    zlibUtil2& operator=(const zlibUtil2&) = delete;

    // The output is handed out in `out` and `outLength`; the object keeps owning it until
    // its next call or its destruction.
    int Compress(const void* data, std::uint32_t length, const std::uint8_t*& out,
                 std::uint32_t& outLength, int level);
    int Decompress(const void* data, std::uint32_t length, const std::uint8_t*& out,
                   std::uint32_t& outLength);

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    int GetResultCode() const { return m_iResult; }

protected:
    // Moves the bytes produced in the output chunk behind the heap buffer's used length,
    // growing it by kChunkSize when needed. Returns the bytes moved (0 on failure, with
    // the result -1).
    std::uint32_t AppendOutput();

private:
    int Run(bool compress, const void* data, std::uint32_t length, const std::uint8_t*& out,
            std::uint32_t& outLength, int level);
    void ResetChunk();

    int m_iResult = 0;
    std::uint8_t m_aucChunk[kChunkSize];
    std::uint8_t* m_pucHeap = nullptr;
    std::uint32_t m_uiUsed = 0;
    std::uint32_t m_uiCapacity = 0;
};

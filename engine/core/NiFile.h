#pragma once
// A buffered binary file. The name is a data path ("ResSystem\ItemInfo.zrn"): it is found
// through the platform path resolver in any letter case below the data root; names
// beginning with '/' are this system's absolute paths. A file that cannot be opened is
// still an object: it is not good, and every operation on it is harmless (reads and
// writes transfer 0 bytes, Seek does nothing).
//
// Reads and writes go through one buffer of the size chosen at construction (0 means
// unbuffered); requests at least as large as the buffer bypass it with one system call.
// Write mode replaces the file as a whole: the bytes go to a temporary file beside it,
// renamed over the old one when the NiFile is destroyed in good state, so a crash or a
// failed write never leaves half a file (the old one stays). Append mode writes in place.

#include "engine/core/NiBinaryStream.h"

#include <cstdint>
#include <memory>
#include <string>

class NiFile : public NiBinaryStream {
public:
    enum OpenMode : unsigned int { READ_ONLY = 0, WRITE_ONLY = 1, APPEND_ONLY = 2 };

    // Any mode other than READ_ONLY and WRITE_ONLY appends.
    NiFile(const char* name, unsigned int mode, unsigned int bufferSize = 32768);
    // Flushes and closes (committing a written file) when good.
    ~NiFile() override;

    bool IsGood() const override { return m_bGood; }

    // origin 0 start, 1 current logical position, 2 end (any other origin does
    // nothing). Does nothing when not good;
    // otherwise good becomes whether the seek succeeded. Pending writes are written
    // first (a failed write leaves the file not good and does not seek).
    virtual void Seek(std::int64_t offset, int origin);
    // The size of the file on disk: bytes still in the write buffer are not counted.
    // 0 when the file is not open; sizes past 4 GB report 0xFFFFFFFF.
    virtual unsigned int GetFileSize() const;

    // Write modes: writes the buffered bytes (a short write clears good and answers
    // false). Read mode: drops the buffer and moves the file back to the logical
    // position, so no unread byte is skipped.
    bool Flush();

    unsigned int GetMode() const { return m_uiMode; }
    unsigned int GetBufferSize() const { return m_uiBufferSize; }
    // The file on disk that was opened (empty when the name could not be resolved).
    const std::string& GetPath() const { return m_kPath; }

    // The process-wide open hooks. Setting null restores the default; each setter
    // returns the hook it replaced.
    using OpenFunction = std::unique_ptr<NiBinaryStream> (*)(const char* name, unsigned int mode,
                                                             unsigned int bufferSize);
    using CanOpenFunction = bool (*)(const char* name, unsigned int mode);
    static OpenFunction SetOpenFunction(OpenFunction function);
    static CanOpenFunction SetCanOpenFunction(CanOpenFunction function);

    // Opens through the installed hook. The caller owns the stream and tests IsGood.
    static std::unique_ptr<NiBinaryStream> Open(const char* name, unsigned int mode,
                                                unsigned int bufferSize = 32768);
    static bool CanOpen(const char* name, unsigned int mode);

    // A new NiFile, returned even when it did not open.
    static std::unique_ptr<NiBinaryStream> DefaultOpen(const char* name, unsigned int mode,
                                                       unsigned int bufferSize);
    // Reading: whether the file opens. Writing and appending: whether it could be
    // opened, checked without creating or truncating anything.
    static bool DefaultCanOpen(const char* name, unsigned int mode);

protected:
    unsigned int RawRead(void* destination, unsigned int bytes) override;
    unsigned int RawWrite(const void* source, unsigned int bytes) override;

private:
    unsigned int ReadBuffered(void* destination, unsigned int bytes);
    // The rest of a read the buffer cannot serve: refills it or reads straight through.
    __attribute__((noinline)) unsigned int ReadPastBuffer(void* destination, unsigned int bytes);
    unsigned int WriteBuffered(const void* source, unsigned int bytes);
    bool OpenFile(const char* name);
    void CloseFile();

    unsigned int m_uiBufferSize = 0;
    unsigned int m_uiValidBytes = 0; // read mode: bytes of the buffer holding file data
    unsigned int m_uiPosition = 0;   // next byte to hand out, or next free byte
    std::unique_ptr<unsigned char[]> m_pucBuffer;
    int m_iDescriptor = -1;
    unsigned int m_uiMode = READ_ONLY;
    bool m_bGood = false;
    std::string m_kPath;     // the file on disk
    std::string m_kTempPath; // write mode: the temporary file renamed over m_kPath
};

/*
 * Reads and writes files through one buffer whose meaning depends on the mode. When reading,
 * m_uiPosition walks towards m_uiValidBytes and the system file stands at the end of the buffered
 * bytes; when writing, m_uiPosition counts the pending bytes and m_uiValidBytes stays 0. Requests
 * that fit are plain copies; larger ones empty the buffer and then refill it or go straight to the
 * system. m_bGood ties the steps together: a failed write clears it, later transfers then move
 * nothing, and CloseFile discards the temporary file instead of renaming it over the target.
 */
#include "engine/core/NiFile.h"

#include "platform/Log.h"
#include "platform/PathResolver.h"
#include "platform/SystemFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Neither hook is ever null, since the setters put the default in place of null; Open and CanOpen
// call them unchecked.
NiFile::OpenFunction g_openFunction = &NiFile::DefaultOpen;
NiFile::CanOpenFunction g_canOpenFunction = &NiFile::DefaultCanOpen;

} // namespace

NiFile::NiFile(const char* name, unsigned int mode, unsigned int bufferSize)
    : m_uiBufferSize(bufferSize),
      m_uiMode(mode == READ_ONLY || mode == WRITE_ONLY ? mode : APPEND_ONLY) {
    m_bGood = OpenFile(name);
    if (m_bGood && m_uiBufferSize != 0) {
        // The non-throwing new turns a failed allocation into a file that is not good instead of
        // an exception out of the constructor.
        m_pucBuffer.reset(new (std::nothrow) unsigned char[m_uiBufferSize]);
        if (!m_pucBuffer) {
            platform::Log(platform::LogLevel::Error, "NiFile: no memory for a %u-byte buffer",
                          m_uiBufferSize);
            m_bGood = false; // before closing, so a write-mode file is not committed
            CloseFile();
        }
    }
}

NiFile::~NiFile() {
    if (m_bGood) {
        // Must come before CloseFile: a failed flush clears m_bGood, and CloseFile reads that flag
        // to decide whether the temporary file may replace the target.
        Flush();
    }
    CloseFile();
}

bool NiFile::OpenFile(const char* name) {
    if (!name || !*name) {
        return false;
    }
    platform::PathResolver& resolver = platform::PathResolver::Instance();
    const platform::ResolvedPath resolved =
        m_uiMode == READ_ONLY ? resolver.Resolve(name) : resolver.ResolveForWrite(name);
    if (!resolved) {
        // A name that is simply not found fails without a log line, so probing for absent files
        // through DefaultCanOpen stays quiet.
        if (resolved.error != platform::PathError::NotFound) {
            platform::Log(platform::LogLevel::Warning, "NiFile: %s: %s", name,
                          platform::PathErrorText(resolved.error));
        }
        return false;
    }
    m_kPath = resolved.path;

    if (m_uiMode == READ_ONLY) {
        m_iDescriptor = platform::OpenSystemFile(m_kPath, platform::SystemFileMode::Read);
    } else if (m_uiMode == WRITE_ONLY && !platform::IsSpecialFile(m_kPath)) {
        // A filled m_kTempPath is what later tells CloseFile that there is a file to rename or
        // remove.
        m_iDescriptor = platform::CreateFileBeside(m_kPath, m_kTempPath);
    } else if (m_uiMode == WRITE_ONLY) {
        // An existing entry that is not a plain file (a device, a pipe) is written in place.
        m_iDescriptor = platform::OpenSystemFile(m_kPath, platform::SystemFileMode::Truncate);
    } else {
        m_iDescriptor = platform::OpenSystemFile(m_kPath, platform::SystemFileMode::Append);
    }
    if (m_iDescriptor < 0) {
        platform::Log(platform::LogLevel::Warning, "NiFile: cannot open %s: %s", m_kPath.c_str(),
                      std::strerror(errno));
        m_kTempPath.clear();
        return false;
    }
    // POSIX lets a folder be opened for reading, though its bytes cannot be read, so it is
    // rejected after the open.
    if (m_uiMode == READ_ONLY && platform::IsFolderFile(m_iDescriptor)) {
        CloseFile();
        return false;
    }
    return true;
}

void NiFile::CloseFile() {
    if (m_iDescriptor < 0) {
        return;
    }
    // The close result counts too: some file systems report a failed write only at close.
    const bool closed = platform::CloseSystemFile(m_iDescriptor);
    m_iDescriptor = -1;
    if (m_kTempPath.empty()) {
        return;
    }
    // The new file replaces the old one only when every byte of it was written.
    if (m_bGood && closed && std::rename(m_kTempPath.c_str(), m_kPath.c_str()) == 0) {
        m_kTempPath.clear();
        return;
    }
    platform::Log(platform::LogLevel::Error, "NiFile: %s was not written; the old file stays",
                  m_kPath.c_str());
    std::remove(m_kTempPath.c_str());
    m_kTempPath.clear();
    m_bGood = false;
}

unsigned int NiFile::RawRead(void* destination, unsigned int bytes) {
    return ReadBuffered(destination, bytes);
}

unsigned int NiFile::RawWrite(const void* source, unsigned int bytes) {
    return WriteBuffered(source, bytes);
}

// With 100 valid bytes and position 90, a request for 10 is copied here and one for 11 goes to
// ReadPastBuffer.
unsigned int NiFile::ReadBuffered(void* destination, unsigned int bytes) {
    // The common case stays small: the request is already in the buffer. (In read mode
    // the position never passes the valid bytes, which stay 0 until the file is good.)
    if (m_uiMode == READ_ONLY && bytes <= m_uiValidBytes - m_uiPosition) {
        std::memcpy(destination, m_pucBuffer.get() + m_uiPosition, bytes);
        m_uiPosition += bytes;
        return bytes;
    }
    return ReadPastBuffer(destination, bytes);
}

unsigned int NiFile::ReadPastBuffer(void* destination, unsigned int bytes) {
    // A file opened for writing has no data to read (and its buffer holds pending bytes).
    if (!m_bGood || m_uiMode != READ_ONLY) {
        return 0;
    }
    auto* out = static_cast<unsigned char*>(destination);
    const unsigned int available = m_uiValidBytes - m_uiPosition;
    unsigned int copied = 0;
    if (available > 0) {
        std::memcpy(out, m_pucBuffer.get() + m_uiPosition, available);
        copied = available;
        m_uiPosition += available;
    }
    // The buffer is used up by now, so this moves no file position; it only sets both counters to
    // 0.
    Flush();
    const unsigned int wanted = bytes - copied;
    // With a 32768-byte buffer and 100 bytes left, a request for 500 copies 100, refills and takes
    // 400; one for 40000 copies 100 and reads 39900 directly. At the end of the file the result is
    // shorter than the request.
    if (m_uiBufferSize < wanted) {
        return copied + static_cast<unsigned int>(
                            platform::ReadSystemFile(m_iDescriptor, out + copied, wanted));
    }
    m_uiValidBytes = static_cast<unsigned int>(
        platform::ReadSystemFile(m_iDescriptor, m_pucBuffer.get(), m_uiBufferSize));
    const unsigned int take = wanted < m_uiValidBytes ? wanted : m_uiValidBytes;
    std::memcpy(out + copied, m_pucBuffer.get(), take);
    m_uiPosition = take;
    return copied + take;
}

unsigned int NiFile::WriteBuffered(const void* source, unsigned int bytes) {
    // Bytes written into a read buffer would be lost: read mode refuses writes.
    if (!m_bGood || m_uiMode == READ_ONLY) {
        return 0;
    }
    const auto* in = static_cast<const unsigned char*>(source);
    const unsigned int room = m_uiBufferSize - m_uiPosition;
    if (bytes <= room) {
        std::memcpy(m_pucBuffer.get() + m_uiPosition, in, bytes);
        m_uiPosition += bytes;
        return bytes;
    }
    if (room > 0) {
        std::memcpy(m_pucBuffer.get() + m_uiPosition, in, room);
    }
    // Flush writes m_uiPosition bytes, so the filled buffer has to be counted as full first.
    m_uiPosition = m_uiBufferSize;
    if (!Flush()) {
        return 0;
    }
    const unsigned int left = bytes - room;
    // With 32768 bytes of buffer and position 32000, writing 1000 fills 768, flushes and keeps
    // 232; writing 100000 sends the remaining 99232 straight out. Without a buffer, room is 0 and
    // the whole request goes this way.
    if (left >= m_uiBufferSize) {
        const auto written =
            static_cast<unsigned int>(platform::WriteSystemFile(m_iDescriptor, in + room, left));
        if (written != left) {
            platform::Log(platform::LogLevel::Error, "NiFile: writing %s failed: %s",
                          m_kPath.c_str(), std::strerror(errno));
            m_bGood = false;
        }
        return room + written;
    }
    std::memcpy(m_pucBuffer.get(), in + room, left);
    m_uiPosition = left;
    return bytes;
}

bool NiFile::Flush() {
    if (m_iDescriptor < 0) {
        return false;
    }
    if (m_uiMode == READ_ONLY) {
        const unsigned int unread = m_uiValidBytes - m_uiPosition;
        // With 100 valid bytes and position 30 the file is 70 bytes ahead of the caller, so it
        // moves back by 70.
        if (unread > 0) {
            platform::SeekSystemFile(m_iDescriptor, -static_cast<std::int64_t>(unread), SEEK_CUR);
        }
        m_uiValidBytes = 0;
    } else if (m_uiPosition != 0) {
        if (platform::WriteSystemFile(m_iDescriptor, m_pucBuffer.get(), m_uiPosition) !=
            m_uiPosition) {
            platform::Log(platform::LogLevel::Error, "NiFile: writing %s failed: %s",
                          m_kPath.c_str(), std::strerror(errno));
            // The pending bytes are dropped; the cleared flag keeps the destructor from flushing
            // again.
            m_bGood = false;
            m_uiPosition = 0;
            return false;
        }
    }
    m_uiPosition = 0;
    return true;
}

void NiFile::Seek(std::int64_t offset, int origin) {
    if (!m_bGood || origin < SEEK_SET || origin > SEEK_END) {
        return;
    }
    if (origin == SEEK_CUR) {
        // Moves inside the read buffer need no system call. In the write modes m_uiValidBytes is
        // 0, so this never applies and the pending bytes get flushed below.
        const std::int64_t inBuffer = static_cast<std::int64_t>(m_uiPosition) + offset;
        if (inBuffer >= 0 && inBuffer < static_cast<std::int64_t>(m_uiValidBytes)) {
            m_uiPosition = static_cast<unsigned int>(inBuffer);
            return;
        }
    }
    if (m_uiMode == READ_ONLY) {
        // The file stands at the end of the buffered bytes: make a relative offset count
        // from the logical position, then drop the buffer.
        if (origin == SEEK_CUR) {
            // With 100 valid bytes and position 30, an offset of 70 becomes 0: the file already
            // stands at the wanted byte.
            offset +=
                static_cast<std::int64_t>(m_uiPosition) - static_cast<std::int64_t>(m_uiValidBytes);
        }
        m_uiValidBytes = 0;
        m_uiPosition = 0;
    } else if (!Flush()) {
        return;
    }
    m_bGood = platform::SeekSystemFile(m_iDescriptor, offset, origin);
}

unsigned int NiFile::GetFileSize() const {
    const std::uint64_t size = platform::SystemFileSize(m_iDescriptor);
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(size);
}

NiFile::OpenFunction NiFile::SetOpenFunction(OpenFunction function) {
    const OpenFunction previous = g_openFunction;
    g_openFunction = function ? function : &DefaultOpen;
    return previous;
}

NiFile::CanOpenFunction NiFile::SetCanOpenFunction(CanOpenFunction function) {
    const CanOpenFunction previous = g_canOpenFunction;
    g_canOpenFunction = function ? function : &DefaultCanOpen;
    return previous;
}

std::unique_ptr<NiBinaryStream> NiFile::Open(const char* name, unsigned int mode,
                                             unsigned int bufferSize) {
    return g_openFunction(name, mode, bufferSize);
}

bool NiFile::CanOpen(const char* name, unsigned int mode) {
    return g_canOpenFunction(name, mode);
}

std::unique_ptr<NiBinaryStream> NiFile::DefaultOpen(const char* name, unsigned int mode,
                                                    unsigned int bufferSize) {
    return std::make_unique<NiFile>(name, mode, bufferSize);
}

bool NiFile::DefaultCanOpen(const char* name, unsigned int mode) {
    if (mode == READ_ONLY) {
        // Buffer size 0 avoids allocating for a file that is closed again at once.
        const NiFile file(name, READ_ONLY, 0);
        return file.IsGood();
    }
    // Opening for writing would truncate or create the file; ask the system instead.
    if (!name || !*name) {
        return false;
    }
    const platform::ResolvedPath resolved =
        platform::PathResolver::Instance().ResolveForWrite(name);
    if (!resolved) {
        return false;
    }
    return platform::MayWriteFile(resolved.path);
}

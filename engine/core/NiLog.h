#pragma once
// Engine log files: up to 16 open at once in numbered slots, each opened and closed
// with a banner, and 32 channels that route messages to a slot. A log behaviour decides
// at engine start-up which logs to open; the installed one opens none.
// Relative log names are placed in the user's log folder, never in the game data.

#include <cstdio>
#include <string>

class NiLogFile {
public:
    enum Mode : unsigned int { APPEND = 0, OVERWRITE = 1 };

    // Opens at once; IsOpen tells whether it worked. `flush` flushes after every
    // write; `commit` also forces each flush to the disk.
    NiLogFile(const char* name, unsigned int mode, bool flush, bool commit);
    ~NiLogFile();
    NiLogFile(const NiLogFile&) = delete;
    NiLogFile& operator=(const NiLogFile&) = delete;

    bool IsOpen() const { return m_pkFile != nullptr; }
    // Writes the text (nothing when the file is not open).
    void Write(const char* text);
    // Writes the closing banner and closes; harmless when closed.
    void Close();

    const std::string& GetFileName() const { return m_kFileName; }
    // The file on disk.
    const std::string& GetPath() const { return m_kPath; }

private:
    bool Open(unsigned int mode);
    void WriteBanner(const char* event);
    void FlushToDisk();

    std::string m_kFileName;
    std::string m_kPath;
    std::FILE* m_pkFile = nullptr;
    bool m_bFlush = false;
    bool m_bCommit = false;
};

constexpr int NI_LOG_MAX_FILES = 16;
constexpr unsigned int NI_LOG_MAX_CHANNELS = 32;

// Opens a log in the lowest empty slot: the slot index, or -1 when all 16 are taken or
// the file does not open.
int NiLogOpen(const char* name, unsigned int mode, bool flush, bool commit);
// Closes every log (each writes its closing banner) and unbinds every channel.
void NiLogCloseAll();
// Empties the slots without writing banners (start-up).
void NiLogResetSlots();
int NiLogGetOpenCount();
// Writes to the log of a slot; false when the slot holds no open log.
bool NiLogWrite(int slot, const char* text);

struct NiLogChannel {
    bool m_bEnabled = false;     // messages on the channel are written
    int m_iLogSlot = -1;         // the log they go to
    bool m_bEchoToDebug = false; // they also go to the program's log, at debug level
};

// The channel of an index below NI_LOG_MAX_CHANNELS, else null.
NiLogChannel* NiLogGetChannel(unsigned int channel);
// Routes a message by its channel; false when the channel is disabled or unbound.
bool NiLogChannelWrite(unsigned int channel, const char* text);

// Chooses at start-up which logs the engine keeps. The installed one opens none.
class NiLogBehavior {
public:
    virtual ~NiLogBehavior() = default;
    virtual void Initialize() {}

    // The installed behaviour (the plain one until another is set). The caller keeps
    // ownership of what it installs; null restores the plain one.
    static NiLogBehavior* Get();
    static void Set(NiLogBehavior* behavior);
};

// "NiMemory.log" (overwritten, flushed) on channels 6 to 9; channel 9 also echoes.
class NiMemoryLogBehavior : public NiLogBehavior {
public:
    void Initialize() override;
};

// "NiProfile.log" (overwritten, flushed) on channels 3 to 5.
class NiProfileLogBehavior : public NiLogBehavior {
public:
    void Initialize() override;
};

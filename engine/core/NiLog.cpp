/*
 * Keeps log files in a fixed table of slots and routes channel messages to them. A behaviour's
 * Initialize opens a log through NiLogOpen and binds channels to the slot it gets;
 * NiLogChannelWrite then looks up the channel and passes the text to NiLogWrite, which writes to
 * the file in that slot. One mutex guards the slot table and its count, and it is not recursive,
 * so code that holds it must not call the slot functions. Destroying a log file closes it, closing
 * banner included.
 */
#include "engine/core/NiLog.h"

#include "engine/core/NiStringFormat.h"
#include "platform/Log.h"
#include "platform/SystemFile.h"
#include "platform/UserFolders.h"

#include <array>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

// Where a log of this name is written: absolute names stay; relative ones go below
// the log folder and may not climb out of it. Empty when refused.
std::string LogPathFor(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    std::string relative = name;
    // Backslashes become slashes first, so that the tests below see both kinds of separator:
    // "logs\..\x" is split and refused like "logs/../x".
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (relative[0] == '/') {
        return relative;
    }
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused at its second part
    // (start 2, end 4). For the last part end is the string's size, and start = end + 1 then ends
    // the loop.
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        if (relative.compare(start, end - start, "..") == 0) {
            return {};
        }
        start = end + 1;
    }
    return platform::LogFolder() + relative;
}

// count equals the number of filled entries in files; both change together under mutex.
struct LogSlots {
    std::mutex mutex;
    std::array<std::unique_ptr<NiLogFile>, NI_LOG_MAX_FILES> files;
    int count = 0;
};

// A function-local static is built on first use, so a log can be opened even from another file's
// static initializer.
LogSlots& Slots() {
    static LogSlots slots;
    return slots;
}

// Constant-initialised: every channel starts disabled and unbound.
std::array<NiLogChannel, NI_LOG_MAX_CHANNELS> g_channels{};

NiLogBehavior& PlainBehavior() {
    static NiLogBehavior behavior;
    return behavior;
}

NiLogBehavior* g_behavior = nullptr; // null: the plain behaviour

void BindChannels(int slot, std::initializer_list<unsigned int> channels) {
    for (const unsigned int channel : channels) {
        g_channels[channel].m_bEnabled = true;
        g_channels[channel].m_iLogSlot = slot;
    }
}

} // namespace

NiLogFile::NiLogFile(const char* name, unsigned int mode, bool flush, bool commit)
    : m_kFileName(name ? name : ""), m_bFlush(flush), m_bCommit(commit) {
    Open(mode);
}

NiLogFile::~NiLogFile() {
    Close();
}

bool NiLogFile::Open(unsigned int mode) {
    if (mode != APPEND && mode != OVERWRITE) {
        return false;
    }
    m_kPath = LogPathFor(m_kFileName);
    if (m_kPath.empty()) {
        platform::Log(platform::LogLevel::Warning, "log name refused: '%s'", m_kFileName.c_str());
        return false;
    }
    // The "e" in the mode sets close-on-exec, so programs started from this one do not inherit the
    // log.
    m_pkFile = std::fopen(m_kPath.c_str(), mode == APPEND ? "a+e" : "we");
    if (!m_pkFile) {
        platform::Log(platform::LogLevel::Warning, "cannot open log %s", m_kPath.c_str());
        return false;
    }
    WriteBanner("Opened");
    return true;
}

// Goes through Write, so each of its four lines is flushed when m_bFlush is set. tm_mon counts
// from 0 and tm_year from 1900: 0 and 100 print as 01 and 2000.
void NiLogFile::WriteBanner(const char* event) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    std::tm local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    Write("/******************************************************\n");
    Write(NiFormatString("* %s - Log File %s\n", m_kFileName.c_str(), event).c_str());
    Write(NiFormatString("*     %02d/%02d/%04d - %2d:%02d:%02d UTC (%2d:%02d:%02d local)\n",
                         utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                         utc.tm_sec, local.tm_hour, local.tm_min, local.tm_sec)
              .c_str());
    Write("******************************************************/\n");
}

void NiLogFile::FlushToDisk() {
    if (m_bCommit) {
        platform::SyncToDisk(m_pkFile);
    } else {
        std::fflush(m_pkFile);
    }
}

void NiLogFile::Write(const char* text) {
    if (!m_pkFile || !text) {
        return;
    }
    std::fputs(text, m_pkFile);
    if (m_bFlush) {
        FlushToDisk();
    }
}

// The final flush runs even without m_bFlush, so a commit log is synced before fclose. Clearing
// m_pkFile makes the destructor's later call return at once.
void NiLogFile::Close() {
    if (!m_pkFile) {
        return;
    }
    WriteBanner("Closed");
    FlushToDisk();
    std::fclose(m_pkFile);
    m_pkFile = nullptr;
}

int NiLogOpen(const char* name, unsigned int mode, bool flush, bool commit) {
    LogSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    if (slots.count >= NI_LOG_MAX_FILES) {
        return -1;
    }
    for (int slot = 0; slot < NI_LOG_MAX_FILES; ++slot) {
        if (!slots.files[slot]) {
            // The slot is filled only after the file has opened; on failure the temporary object
            // is destroyed and table and count stay as they were. With slots 0 and 1 taken, the
            // new log gets 2.
            auto file = std::make_unique<NiLogFile>(name, mode, flush, commit);
            if (!file->IsOpen()) {
                return -1;
            }
            slots.files[slot] = std::move(file);
            ++slots.count;
            return slot;
        }
    }
    return -1;
}

void NiLogCloseAll() {
    LogSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    for (std::unique_ptr<NiLogFile>& file : slots.files) {
        file.reset();
    }
    slots.count = 0;
    // A channel bound to a closed slot would write into whatever log opens there next.
    g_channels.fill(NiLogChannel{});
}

// An open file is still closed by its destructor, banner included. Channel bindings are left as
// they are, unlike in NiLogCloseAll.
void NiLogResetSlots() {
    LogSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    for (std::unique_ptr<NiLogFile>& file : slots.files) {
        file.reset();
    }
    slots.count = 0;
}

int NiLogGetOpenCount() {
    LogSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    return slots.count;
}

// True means that the slot holds a log, not that text was written: a null text also gives true.
bool NiLogWrite(int slot, const char* text) {
    LogSlots& slots = Slots();
    std::lock_guard lock(slots.mutex);
    if (slot < 0 || slot >= NI_LOG_MAX_FILES || !slots.files[slot]) {
        return false;
    }
    slots.files[slot]->Write(text);
    return true;
}

NiLogChannel* NiLogGetChannel(unsigned int channel) {
    return channel < NI_LOG_MAX_CHANNELS ? &g_channels[channel] : nullptr;
}

bool NiLogChannelWrite(unsigned int channel, const char* text) {
    const NiLogChannel* entry = NiLogGetChannel(channel);
    if (!entry || !entry->m_bEnabled || !text) {
        return false;
    }
    // The echo comes before the slot is checked, so an enabled channel without a log still echoes
    // and then returns false.
    if (entry->m_bEchoToDebug) {
        platform::LogText(platform::LogLevel::Debug, text);
    }
    return NiLogWrite(entry->m_iLogSlot, text);
}

NiLogBehavior* NiLogBehavior::Get() {
    return g_behavior ? g_behavior : &PlainBehavior();
}

void NiLogBehavior::Set(NiLogBehavior* behavior) {
    g_behavior = behavior;
}

// If the log does not open, the channels keep their earlier state. The file is flushed after every
// write but not forced to the disk.
void NiMemoryLogBehavior::Initialize() {
    const int slot = NiLogOpen("NiMemory.log", NiLogFile::OVERWRITE, true, false);
    if (slot < 0) {
        return;
    }
    BindChannels(slot, {6, 7, 8, 9});
    g_channels[9].m_bEchoToDebug = true;
}

void NiProfileLogBehavior::Initialize() {
    const int slot = NiLogOpen("NiProfile.log", NiLogFile::OVERWRITE, true, false);
    if (slot >= 0) {
        BindChannels(slot, {3, 4, 5});
    }
}

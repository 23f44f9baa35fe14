/*
 * Writes a diagnostic log and a text dump of a profile tree. The only state is the path of the
 * current log: OpenLogFile sets it, LogMessage appends to the file it names, and CloseLogFile
 * clears it. No file handle stays open between messages. The profile functions work without an
 * open log, turning the tree into one string and writing that in a single call.
 */
#include "app/StartupLog.h"

#include "platform/AtomicFile.h"
#include "platform/SystemFile.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

std::string& LogPath() {
    static std::string path;
    return path;
}

// Folder names come from callers; one level below the log folder, no climbing out.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

// Opening and closing the file for each message hands the text to the system before the call
// returns, so lines already logged survive a later crash of the program.
void AppendLine(const char* text, std::size_t length) {
    std::FILE* file = std::fopen(LogPath().c_str(), "ab");
    if (file) {
        std::fwrite(text, 1, length, file);
        std::fclose(file);
    }
}

void AppendRecord(const ProfileRecord& record, std::string& text) {
    char line[512];
    const int length =
        std::snprintf(line, sizeof(line), "%s: calls(%u) time(%f) \n", record.m_kName.c_str(),
                      record.m_uiCalls, static_cast<double>(record.m_fTime));
    // snprintf returns the length the full line would have had, or a negative value on error. A
    // 600-character line therefore adds the 511 characters that fit, and an error adds nothing for
    // this record.
    if (length > 0) {
        text.append(line, std::min(static_cast<std::size_t>(length), sizeof(line) - 1));
    }
    // The recursion goes depth first, so a record's whole subtree precedes its next sibling. The
    // child pointers are dereferenced unchecked and must not be null.
    for (const auto& child : record.m_kChildren) {
        AppendRecord(*child, text);
    }
}

} // namespace

bool OpenLogFile(std::string_view kFolder, std::string_view kFile, std::string_view kDescriptor) {
    if (!IsPlainName(kFolder) || !IsPlainName(kFile)) {
        return false;
    }
    // Nothing is inserted between the two parts, so the log folder's path has to end with its
    // separator.
    const std::string folder = platform::LogFolder() + std::string(kFolder);
    if (!platform::MakePrivateFolder(folder)) {
        return false;
    }
    const std::string path = folder + "/" + std::string(kFile);
    // Opening for writing creates the file or empties an old one, and proves it can be written. It
    // is closed at once because AppendLine opens it again by path.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    // Set only after the file was created, so a failed call leaves an earlier log in use, and
    // before the banner, because LogMessage drops text while the path is empty.
    LogPath() = path;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    char time[32];
    std::strftime(date, sizeof(date), "%Y/%m/%d", &local);
    std::strftime(time, sizeof(time), "%I:%M:%S %p", &local);
    // A string_view need not end with a terminator, which %s relies on, hence the copy.
    const std::string descriptor(kDescriptor);
    LogMessage("=============================Starting Log==============================\n");
    LogMessage("Descriptor: %s\n", descriptor.c_str());
    LogMessage("Date: %s\n", date);
    LogMessage("Time: %s\n", time);
    LogMessage("=======================================================================\n");
    return true;
}

int LogMessage(const char* pcFormat, ...) {
    if (LogPath().empty() || !pcFormat) {
        return 0;
    }
    char buffer[1024];
    va_list arguments;
    va_start(arguments, pcFormat);
    const int length = std::vsnprintf(buffer, sizeof(buffer), pcFormat, arguments);
    va_end(arguments);
    if (length <= 0) {
        return 0;
    }
    // vsnprintf also reports the untruncated length: a 1500-character message gives 1023, the most
    // the buffer holds beside its terminator.
    const std::size_t written = std::min(static_cast<std::size_t>(length), sizeof(buffer) - 1);
    AppendLine(buffer, written);
    return static_cast<int>(written);
}

void CloseLogFile() {
    LogPath().clear();
}

// This refers to the live path, so a kept reference changes with the next OpenLogFile or
// CloseLogFile.
const std::string& GetLogFilePath() {
    return LogPath();
}

std::string FormatProfile(const ProfileRecord& kRoot) {
    std::string text;
    AppendRecord(kRoot, text);
    return text;
}

bool DumpProfile(const ProfileRecord& kRoot) {
    const std::string text = FormatProfile(kRoot);
    return platform::WriteFileAtomically(platform::LogFolder() + "profile.txt", text.data(),
                                         text.size());
}

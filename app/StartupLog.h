#pragma once
// A start-up log file and a profile dump. Both write to the player's log folder, never
// beside the program. Nothing in the game calls them; they are kept for diagnosis.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Creates the folder (under the log folder) and creates or empties the file in it, then
// writes the banner: "Starting Log", the descriptor, the local date ("%Y/%m/%d") and
// time ("%I:%M:%S %p"). False when the file cannot be created.
bool OpenLogFile(std::string_view kFolder, std::string_view kFile, std::string_view kDescriptor);
// Appends a formatted line to the open log file; the bytes written, 0 when no log file is
// open.
int LogMessage(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
// Closes the log (later messages are dropped).
void CloseLogFile();
// The path of the open log file; empty when none.
const std::string& GetLogFilePath();

// One record of the profile tree.
struct ProfileRecord {
    std::string m_kName;
    std::uint32_t m_uiCalls = 0;
    float m_fTime = 0.0f;
    std::vector<std::unique_ptr<ProfileRecord>> m_kChildren;
};

// The dump's text: one line "%s: calls(%u) time(%f) \n" per record, each record before
// its children.
std::string FormatProfile(const ProfileRecord& kRoot);
// Writes the dump to "profile.txt" in the log folder; false when it cannot be written.
bool DumpProfile(const ProfileRecord& kRoot);

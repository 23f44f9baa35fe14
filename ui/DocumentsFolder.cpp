/*
 * Copies the platform's documents folder path into the caller's buffer, whole or not at all; 260
 * bytes hold at most 259 characters.
 */
#include "ui/DocumentsFolder.h"

#include "platform/UserFolders.h"

#include <cstring>
#include <string>

bool GetDocumentsFolder(char* pcPath, std::size_t uiSize) {
    if (!pcPath || uiSize == 0) {
        return false;
    }
    pcPath[0] = '\0';
    const std::string kFolder = platform::DocumentsFolder();
    if (kFolder.empty() || kFolder.size() >= uiSize) {
        return false;
    }
    std::memcpy(pcPath, kFolder.c_str(), kFolder.size() + 1);
    return true;
}

/*
 * Builds up to four candidate paths, one per call, from the file name and the stored reference
 * folder. Setting a new file name does not restart the sequence; only Reset does.
 */
#include "engine/core/NiSearchPath.h"

#include "engine/core/NiPath.h"

void NiSearchPath::SetFilePath(const char* path) {
    m_kFilePath = path ? path : "";
}

void NiSearchPath::SetReferencePath(const char* path) {
    if (!path || !*path) {
        m_kReferencePath.clear();
        return;
    }
    NiPath parts;
    parts.Split(path);
    parts.m_kFileName.clear();
    parts.m_kExtension.clear();
    m_kReferencePath = parts.Merge();
}

bool NiSearchPath::GetNextSearchPath(std::string& out) {
    NiPath parts;
    parts.Split(m_kFilePath);
    switch (m_uiNextPath) {
    case 0:
        break;
    case 1:
        parts.m_kDrive.clear();
        parts.m_kDirectory.clear();
        break;
    case 2:
        parts.m_kDrive.clear();
        // The file's own folder must move to the subfolder before the reference folder, which
        // already includes its drive, takes its place.
        parts.m_kSubFolder = parts.m_kDirectory;
        parts.m_kDirectory = m_kReferencePath;
        break;
    case 3:
        parts.m_kDrive.clear();
        parts.m_kDirectory = m_kReferencePath;
        break;
    default:
        return false;
    }
    out = parts.Merge();
    ++m_uiNextPath;
    return true;
}

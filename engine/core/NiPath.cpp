/*
 * Cuts a Windows-style path into drive, directory, name and extension, and joins such parts again.
 * Split removes pieces from the view as it finds them, so each search sees just what is left;
 * Merge supplies a missing colon, separator or dot, so parts filled in by hand work as well.
 */
#include "engine/core/NiPath.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

void NiPath::Split(std::string_view path) {
    m_kDrive.clear();
    m_kDirectory.clear();
    m_kFileName.clear();
    m_kExtension.clear();
    m_kSubFolder.clear();

    if (path.size() >= 2 && path[1] == ':') {
        m_kDrive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    // Taking the directory off first keeps a dot in a folder name from starting the extension:
    // "c:/a.b/file" gives "c:", "/a.b/", "file" and no extension.
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        m_kDirectory = path.substr(0, slash + 1);
        path.remove_prefix(slash + 1);
    }
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) {
        m_kExtension = path.substr(dot);
        path = path.substr(0, dot);
    }
    m_kFileName = path;
}

std::string NiPath::Merge() const {
    std::string directory = m_kDirectory;
    if (!m_kSubFolder.empty()) {
        if (!directory.empty() && !IsSeparator(directory.back())) {
            directory += '\\';
        }
        directory += m_kSubFolder;
    }

    std::string out;
    // The 3 spare characters cover a colon, a closing separator and a dot.
    out.reserve(m_kDrive.size() + directory.size() + m_kFileName.size() + m_kExtension.size() + 3);
    if (!m_kDrive.empty()) {
        out += m_kDrive[0];
        out += ':';
    }
    if (!directory.empty()) {
        out += directory;
        if (!IsSeparator(directory.back())) {
            out += '\\';
        }
    }
    out += m_kFileName;
    if (!m_kExtension.empty()) {
        if (m_kExtension[0] != '.') {
            out += '.';
        }
        out += m_kExtension;
    }
    return out;
}

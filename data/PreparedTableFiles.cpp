/*
 * Fills a path-keyed map with prepared files and hands each one over once. The map has no lock, so
 * Prepare and Take must not overlap.
 */
#include "data/PreparedTableFiles.h"

#include "data/CDataReader.h"

void PreparedTableFiles::Prepare(std::span<const std::string> paths) {
    for (const std::string& path : paths) {
        if (m_kFiles.find(path) != m_kFiles.end()) {
            continue;
        }
        if (std::unique_ptr<PreparedTableFile> file = CDataReader::PrepareFile(path)) {
            m_kFiles.emplace(path, std::move(file));
        }
    }
}

std::unique_ptr<PreparedTableFile> PreparedTableFiles::Take(std::string_view path) {
    const auto found = m_kFiles.find(path);
    if (found == m_kFiles.end()) {
        return nullptr;
    }
    // Ownership must move out before erase, which destroys the map's entry.
    std::unique_ptr<PreparedTableFile> file = std::move(found->second);
    m_kFiles.erase(found);
    return file;
}

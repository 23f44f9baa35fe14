/*
 * Opens font faces through FreeType, from bytes in memory or from a file, and records their names
 * and style. Load and LoadFile set the source and the index, then share Open, so a face that fails
 * to open is never handed out. The faces share one library, and the work on them runs under one
 * lock.
 */
#include "platform/FontFace.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>

namespace platform {
namespace {

// Larger files are not read into memory as fonts.
constexpr std::size_t kMaxFontFileSize = std::size_t{1} << 30;

} // namespace

FT_Library GetFontLibrary() {
    // Runs once, even with several threads calling. A failed start is kept as well: later calls
    // return null without trying again.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            Log(LogLevel::Error, "FreeType cannot start: no fonts");
            return static_cast<FT_Library>(nullptr);
        }
        return created;
    }();
    return library;
}

std::recursive_mutex& GetFontLibraryLock() {
    // Recursive because Open holds it while calling OpenFace, which locks again; a plain mutex
    // would deadlock there.
    static std::recursive_mutex lock;
    return lock;
}

std::shared_ptr<const FontFace> FontFace::Load(const FontBytes& bytes, int index,
                                               std::string_view source) {
    // The size is later cast to FT_Long, so it must fit that type, which is 32 bits wide on some
    // platforms.
    if (!bytes || bytes->empty() || index < 0 ||
        bytes->size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max())) {
        return nullptr;
    }
    std::shared_ptr<FontFace> result(new FontFace());
    // FreeType reads from this buffer without copying it, so the face must share ownership for as
    // long as it is open.
    result->m_kBytes = bytes;
    result->m_iIndex = index;
    result->m_kSource.assign(source);
    if (!result->Open()) {
        return nullptr;
    }
    return result;
}

std::shared_ptr<const FontFace> FontFace::LoadFile(const std::string& path, int index) {
    if (path.empty() || index < 0) {
        return nullptr;
    }
    std::shared_ptr<FontFace> result(new FontFace());
    result->m_kPath = path;
    result->m_iIndex = index;
    result->m_kSource = path;
    if (!result->Open()) {
        return nullptr;
    }
    return result;
}

bool FontFace::Open() {
    std::lock_guard lock(GetFontLibraryLock());
    if (!GetFontLibrary()) {
        return false;
    }
    m_pkFace = OpenFace();
    if (!m_pkFace) {
        return false;
    }
    // FreeType can leave either name null, which is stored as an empty name.
    m_kFamily = m_pkFace->family_name ? m_pkFace->family_name : "";
    m_kStyle = m_pkFace->style_name ? m_pkFace->style_name : "";
    m_bBold = (m_pkFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    m_bItalic = (m_pkFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return true;
}

std::vector<std::shared_ptr<const FontFace>> FontFace::LoadAll(const FontBytes& bytes,
                                                               std::string_view source) {
    std::vector<std::shared_ptr<const FontFace>> faces;
    std::shared_ptr<const FontFace> first = Load(bytes, 0, source);
    if (!first) {
        return faces;
    }
    // Read before the move below, which leaves first null.
    const FT_Long count = first->m_pkFace->num_faces;
    faces.push_back(std::move(first));
    // A collection names its face count in its header; a lying count only costs failed
    // opens, which stop the walk.
    for (FT_Long i = 1; i < count && i < 256; ++i) {
        // Index 0 is already in the list, and the cap limits the result to 256 faces, all sharing
        // the same bytes.
        std::shared_ptr<const FontFace> face = Load(bytes, static_cast<int>(i), source);
        if (!face) {
            break;
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

FontFace::~FontFace() {
    // The body runs before the members are destroyed, so the face is closed while its bytes still
    // exist. The pointer is null when Open failed.
    CloseFace(m_pkFace);
}

bool FontFace::HasChar(char32_t codePoint) const {
    std::lock_guard lock(GetFontLibraryLock());
    // Index 0 is the missing glyph, so it means the font lacks the character.
    return FT_Get_Char_Index(m_pkFace, codePoint) != 0;
}

const FontBytes& FontFace::GetBytes() const {
    std::lock_guard lock(GetFontLibraryLock());
    // A face loaded from a file reads its bytes on first request and keeps them. A failed read
    // leaves null, and the next call tries again.
    if (!m_kBytes && !m_kPath.empty()) {
        std::vector<std::uint8_t> read;
        if (ReadWholeFile(m_kPath, read, kMaxFontFileSize) == FileReadResult::Read) {
            m_kBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(read));
        }
    }
    return m_kBytes;
}

FT_Face FontFace::OpenFace() const {
    // Each call opens a separate FT_Face, which must be given to CloseFace. A path takes
    // precedence even after GetBytes has loaded the file.
    std::lock_guard lock(GetFontLibraryLock());
    FT_Face face = nullptr;
    const FT_Error error =
        m_kPath.empty()
            ? FT_New_Memory_Face(GetFontLibrary(), m_kBytes->data(),
                                 static_cast<FT_Long>(m_kBytes->size()), m_iIndex, &face)
            : FT_New_Face(GetFontLibrary(), m_kPath.c_str(), m_iIndex, &face);
    return error == 0 ? face : nullptr;
}

void FontFace::CloseFace(FT_Face face) {
    if (face) {
        // Closing a face changes the library's own list of faces, so it needs the lock too.
        std::lock_guard lock(GetFontLibraryLock());
        FT_Done_Face(face);
    }
}

} // namespace platform

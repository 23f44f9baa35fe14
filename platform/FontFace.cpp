#include "platform/FontFace.h"

#include "platform/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>

namespace platform {

FT_Library GetFontLibrary() {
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
    static std::recursive_mutex lock;
    return lock;
}

std::shared_ptr<const FontFace> FontFace::Load(const FontBytes& bytes, int index,
                                               std::string_view source) {
    if (!bytes || bytes->empty() || index < 0 ||
        bytes->size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max())) {
        return nullptr;
    }
    std::lock_guard lock(GetFontLibraryLock());
    FT_Library library = GetFontLibrary();
    if (!library) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), index,
                           &face) != 0) {
        return nullptr;
    }
    std::shared_ptr<FontFace> result(new FontFace());
    result->m_kBytes = bytes;
    result->m_pkFace = face;
    result->m_iIndex = index;
    result->m_kFamily = face->family_name ? face->family_name : "";
    result->m_kStyle = face->style_name ? face->style_name : "";
    result->m_kSource.assign(source);
    result->m_bBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    result->m_bItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return result;
}

std::vector<std::shared_ptr<const FontFace>> FontFace::LoadAll(const FontBytes& bytes,
                                                               std::string_view source) {
    std::vector<std::shared_ptr<const FontFace>> faces;
    std::shared_ptr<const FontFace> first = Load(bytes, 0, source);
    if (!first) {
        return faces;
    }
    const FT_Long count = first->m_pkFace->num_faces;
    faces.push_back(std::move(first));
    // A collection names its face count in its header; a lying count only costs failed
    // opens, which stop the walk.
    for (FT_Long i = 1; i < count && i < 256; ++i) {
        std::shared_ptr<const FontFace> face = Load(bytes, static_cast<int>(i), source);
        if (!face) {
            break;
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

FontFace::~FontFace() {
    CloseFace(m_pkFace);
}

bool FontFace::HasChar(char32_t codePoint) const {
    std::lock_guard lock(GetFontLibraryLock());
    return FT_Get_Char_Index(m_pkFace, codePoint) != 0;
}

FT_Face FontFace::OpenFace() const {
    std::lock_guard lock(GetFontLibraryLock());
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(GetFontLibrary(), m_kBytes->data(),
                           static_cast<FT_Long>(m_kBytes->size()), m_iIndex, &face) != 0) {
        return nullptr;
    }
    return face;
}

void FontFace::CloseFace(FT_Face face) {
    if (face) {
        std::lock_guard lock(GetFontLibraryLock());
        FT_Done_Face(face);
    }
}

} // namespace platform

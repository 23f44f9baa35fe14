/*
 * Picks a texture's storage format by walking short preference lists and returning the first table
 * entry that qualifies. For a source image, ChooseSourceFormat builds one SourceSearch and passes
 * it to the Try helpers, where an entry qualifies if it is present and the source converts into
 * it. For a texture without an image, ChooseRenderFormat settles the default preferences and goes
 * through First, where being present is enough. Results point at the table's own entries, and null
 * means that the lists ran out or the case has none.
 */
#include "engine/renderer_dx9/NiDX9FormatChoice.h"

#include "engine/core/NiImageConverter.h"

#include <initializer_list>

namespace {

using NiDX9FormatCodes::FORMAT_FOUR_CHANNELS;
using NiDX9FormatCodes::FORMAT_ONE_CHANNEL;
using NiDX9FormatCodes::FORMAT_THREE_CHANNELS;
using NiDX9FormatCodes::FORMAT_TWO_CHANNELS;
using NiDX9FormatCodes::REP_FLOAT;
using NiDX9FormatCodes::REP_HALF;

// The entries of a source search, tried in order.
class SourceSearch {
public:
    // The converter is fetched once and serves every Try of this search. The source is held by
    // reference and the table by pointer, so both must outlive the search.
    SourceSearch(const NiPixelFormat& source, NiDX9FormatTable table)
        : m_kSource(source), m_pkTable(table),
          m_pkConverter(NiImageConverter::GetImageConverter()) {}

    // The first listed entry present that the source converts into; null when none.
    const NiPixelFormat* Try(std::initializer_list<std::uint32_t> indexes) const {
        for (const std::uint32_t index : indexes) {
            // An index of TEX_NUM or more counts as an absent entry instead of reading past the
            // table.
            const NiPixelFormat* entry = index < TEX_NUM ? m_pkTable[index] : nullptr;
            // Without a converter only the source's own format serves.
            if (entry && (m_pkConverter ? m_pkConverter->CanConvertPixelData(m_kSource, *entry)
                                        : m_kSource == *entry)) {
                return entry;
            }
        }
        return nullptr;
    }

private:
    const NiPixelFormat& m_kSource;
    NiDX9FormatTable m_pkTable;
    NiImageConverter* m_pkConverter;
};

// Float sources first look for float entries with room for their channels.
const NiPixelFormat* TryFloatEntries(const NiPixelFormat& source, const SourceSearch& search) {
    // The first component alone decides whether the source counts as float; otherwise null sends
    // TryGeneral on to its other lists.
    const NiPixelFormat::NiComponentSpec& first = source.GetComponent(0);
    if (first.m_eComponent == NiPixelFormat::COMP_EMPTY ||
        (first.m_eRepresentation != REP_HALF && first.m_eRepresentation != REP_FLOAT)) {
        return nullptr;
    }
    // Counts the components before the first empty one. The count is at least 1 here and sets
    // where the lists start, so that no entry tried has fewer channels than the source.
    unsigned int channels = 0;
    while (channels < NiPixelFormat::NUM_COMPS &&
           source.GetComponent(channels).m_eComponent != NiPixelFormat::COMP_EMPTY) {
        ++channels;
    }
    const NiPixelFormat* found = nullptr;
    // One channel tries R16F, R32F, RG32F, RG64F, RGBA64F, RGBA128F in that order; three channels
    // try only the last two.
    if (first.m_ucBPC == 16) {
        if (channels < 2 && (found = search.Try({TEX_R16F, TEX_R32F}))) {
            return found;
        }
        if (channels < 3 && (found = search.Try({TEX_RG32F, TEX_RG64F}))) {
            return found;
        }
        return search.Try({TEX_RGBA64F, TEX_RGBA128F});
    }
    // Full-width entries come first, even ones with spare channels, before any half-width entry.
    // Two channels give RG64F, RGBA128F, RG32F, RGBA64F.
    if (first.m_ucBPC == 32) {
        if (channels < 2 && (found = search.Try({TEX_R32F}))) {
            return found;
        }
        if (channels < 3 && (found = search.Try({TEX_RG64F}))) {
            return found;
        }
        if ((found = search.Try({TEX_RGBA128F}))) {
            return found;
        }
        if (channels < 2 && (found = search.Try({TEX_R16F}))) {
            return found;
        }
        if (channels < 3 && (found = search.Try({TEX_RG32F}))) {
            return found;
        }
        return search.Try({TEX_RGBA64F});
    }
    return nullptr;
}

// Float entries are tried first whatever the layout preference says. A compressed request whose
// three DXT entries all fail falls through to the RGBA8888 order, since its layout is not
// LAYOUT_HIGH_COLOR_16.
const NiPixelFormat* TryGeneral(const NiPixelFormat& source, const NiTexture::FormatPrefs& prefs,
                                const SourceSearch& search) {
    if (const NiPixelFormat* found = TryFloatEntries(source, search)) {
        return found;
    }
    const bool binary = prefs.m_eAlphaFmt == ALPHA_BINARY;
    const NiPixelFormat* found = nullptr;
    if (prefs.m_ePixelLayout == LAYOUT_COMPRESSED) {
        // DXT1 holds at most one bit of alpha, so it leads for binary alpha and is the last resort
        // otherwise.
        found = binary ? search.Try({TEX_DXT1, TEX_DXT3, TEX_DXT5})
                       : search.Try({TEX_DXT3, TEX_DXT5, TEX_DXT1});
        if (found) {
            return found;
        }
    }
    if (prefs.m_ePixelLayout != LAYOUT_HIGH_COLOR_16) {
        if ((found = search.Try({TEX_RGBA8888}))) {
            return found;
        }
        return binary ? search.Try({TEX_RGBA5551, TEX_RGBA4444})
                      : search.Try({TEX_RGBA4444, TEX_RGBA5551});
    }
    // Without binary alpha, RGBA8888 goes ahead of RGBA5551: keeping graded alpha outranks staying
    // at 16 bits.
    return binary ? search.Try({TEX_RGBA5551, TEX_RGBA4444, TEX_RGBA8888})
                  : search.Try({TEX_RGBA4444, TEX_RGBA8888, TEX_RGBA5551});
}

// Serves RGB and palette sources without alpha, so the alpha preference is not consulted and no
// float entry is tried.
const NiPixelFormat* TryOpaque(const NiTexture::FormatPrefs& prefs, const SourceSearch& search) {
    const NiPixelFormat* found = nullptr;
    if (prefs.m_ePixelLayout == LAYOUT_COMPRESSED &&
        (found = search.Try({TEX_DXT1, TEX_DXT3, TEX_DXT5}))) {
        return found;
    }
    // Both orders hold the same four entries; the layout only decides whether the 16-bit ones
    // lead.
    found = prefs.m_ePixelLayout == LAYOUT_HIGH_COLOR_16
                ? search.Try({TEX_RGB565, TEX_RGB555, TEX_RGB888, TEX_RGBA8888})
                : search.Try({TEX_RGB888, TEX_RGBA8888, TEX_RGB565, TEX_RGB555});
    return found ? found : search.Try({TEX_RGBA5551, TEX_RGBA4444});
}

} // namespace

const NiPixelFormat* ChooseSourceFormat(const NiPixelFormat& source,
                                        const NiTexture::FormatPrefs& prefs,
                                        NiDX9FormatTable table) {
    if (!table || source.GetTiling() != 0) {
        return nullptr;
    }
    const SourceSearch search(source, table);
    const std::uint32_t code = source.GetFormat();
    // A bump-map request is final: if no bump entry accepts the source, the result is null and no
    // colour entry is tried.
    if (prefs.m_ePixelLayout == LAYOUT_BUMPMAP) {
        if (code == NiPixelFormat::FORMAT_BUMPLUMA || code == NiPixelFormat::FORMAT_RGBA) {
            return search.Try({TEX_BUMPLUMA888, TEX_BUMPLUMA556, TEX_BUMP88});
        }
        return search.Try({TEX_BUMP88, TEX_BUMPLUMA888, TEX_BUMPLUMA556});
    }
    switch (code) {
    case NiPixelFormat::FORMAT_RGB:
    case NiPixelFormat::FORMAT_PAL:
        return TryOpaque(prefs, search);
    case NiPixelFormat::FORMAT_DXT1:
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        // A compressed source keeps its own compression unless 16-bit or 32-bit colour is asked
        // for. With LAYOUT_DEFAULT, a DXT5 source tries TEX_DXT5 and reaches the general lists
        // only if that fails.
        if (prefs.m_ePixelLayout != LAYOUT_HIGH_COLOR_16 &&
            prefs.m_ePixelLayout != LAYOUT_TRUE_COLOR_32) {
            const std::uint32_t same = code == NiPixelFormat::FORMAT_DXT1   ? TEX_DXT1
                                       : code == NiPixelFormat::FORMAT_DXT3 ? TEX_DXT3
                                                                            : TEX_DXT5;
            if (const NiPixelFormat* found = search.Try({same})) {
                return found;
            }
        }
        return TryGeneral(source, prefs, search);
    case FORMAT_ONE_CHANNEL:
        // Just one of the two entries is tried, and before the float lists in TryGeneral. A
        // one-channel float source that converts into it therefore does not get R16F or R32F.
        if (const NiPixelFormat* found =
                search.Try({prefs.m_eAlphaFmt == ALPHA_SMOOTH ? TEX_A8 : TEX_L8})) {
            return found;
        }
        return TryGeneral(source, prefs, search);
    case NiPixelFormat::FORMAT_RGBA:
    case NiPixelFormat::FORMAT_PALALPHA:
    case FORMAT_TWO_CHANNELS:
    case FORMAT_THREE_CHANNELS:
    case FORMAT_FOUR_CHANNELS:
        return TryGeneral(source, prefs, search);
    case NiPixelFormat::FORMAT_BUMP:
        return search.Try({TEX_BUMP88, TEX_BUMPLUMA888, TEX_BUMPLUMA556});
    case NiPixelFormat::FORMAT_BUMPLUMA:
        // BUMPLUMA556 leads here, whereas a LAYOUT_BUMPMAP request puts BUMPLUMA888 ahead of it.
        return search.Try({TEX_BUMPLUMA556, TEX_BUMPLUMA888, TEX_BUMP88});
    default:
        return nullptr;
    }
}

namespace {

// The first listed entry present; null when none is.
const NiPixelFormat* First(NiDX9FormatTable table, std::initializer_list<std::uint32_t> indexes) {
    // Indexes are used unchecked, so callers must pass TEX_ constants and a non-null table;
    // ChooseRenderFormat rejects a null one first.
    for (const std::uint32_t index : indexes) {
        if (table[index]) {
            return table[index];
        }
    }
    return nullptr;
}

// Order for opaque 16-bit colour, with the alpha entries last. LAYOUT_SINGLE_COLOR_8 also ends
// here when L8 is absent.
const NiPixelFormat* SequenceA(NiDX9FormatTable table) {
    return First(table,
                 {TEX_RGB565, TEX_RGB555, TEX_RGB888, TEX_RGBA8888, TEX_RGBA5551, TEX_RGBA4444});
}

// Last resort when alpha is wanted. It lists no opaque entry, so the result is null rather than a
// format that drops the alpha.
const NiPixelFormat* EndRule(NiDX9FormatTable table) {
    return First(table, {TEX_RGBA4444, TEX_RGBA8888});
}

const NiPixelFormat* HighColour(NiDX9FormatTable table, std::uint32_t alpha) {
    switch (alpha) {
    case ALPHA_NONE:
        return SequenceA(table);
    case ALPHA_BINARY:
        return table[TEX_RGBA5551] ? table[TEX_RGBA5551] : EndRule(table);
    case ALPHA_SMOOTH:
        return EndRule(table);
    default:
        return nullptr;
    }
}

// Smooth alpha leaves out RGBA5551, whose single alpha bit cannot hold gradations; binary alpha
// accepts it.
const NiPixelFormat* TrueColour(NiDX9FormatTable table, std::uint32_t alpha) {
    switch (alpha) {
    case ALPHA_NONE:
        return First(
            table, {TEX_RGB888, TEX_RGBA8888, TEX_RGB565, TEX_RGB555, TEX_RGBA5551, TEX_RGBA4444});
    case ALPHA_BINARY:
        return First(table, {TEX_RGBA8888, TEX_RGBA5551, TEX_RGBA4444});
    case ALPHA_SMOOTH:
        return First(table, {TEX_RGBA8888, TEX_RGBA4444});
    default:
        return nullptr;
    }
}

} // namespace

const NiPixelFormat* ChooseRenderFormat(const NiTexture::FormatPrefs& prefs,
                                        NiDX9FormatTable table) {
    if (!table) {
        return nullptr;
    }
    // Defaults are settled in local copies before any test. A texture with both preferences at
    // default gets true colour without alpha: RGB888 if present, then RGBA8888 and so on.
    std::uint32_t layout = prefs.m_ePixelLayout;
    std::uint32_t alpha = prefs.m_eAlphaFmt;
    if (layout == LAYOUT_DEFAULT) {
        layout = LAYOUT_TRUE_COLOR_32;
    }
    if (alpha == NiTexture::ALPHA_DEFAULT) {
        alpha = ALPHA_NONE;
    }
    // Both palette layouts look for the same 8-bit entries. When the one matching the alpha is
    // absent, they carry on as if compression had been asked for.
    if (layout == LAYOUT_PALETTIZED_8 || layout == LAYOUT_PALETTIZED_4) {
        if (alpha == ALPHA_NONE && table[TEX_PAL8]) {
            return table[TEX_PAL8];
        }
        if ((alpha == ALPHA_BINARY || alpha == ALPHA_SMOOTH) && table[TEX_PALA8]) {
            return table[TEX_PALA8];
        }
    }
    switch (layout) {
    case LAYOUT_PALETTIZED_8:
    case LAYOUT_COMPRESSED:
    case LAYOUT_PALETTIZED_4:
        // One DXT entry is tried per alpha setting, then the 16-bit lists. Smooth alpha without
        // DXT3 gives RGBA4444, or RGBA8888 if that is absent too.
        if ((alpha == ALPHA_NONE || alpha == ALPHA_BINARY) && table[TEX_DXT1]) {
            return table[TEX_DXT1];
        }
        if (alpha == ALPHA_SMOOTH && table[TEX_DXT3]) {
            return table[TEX_DXT3];
        }
        return HighColour(table, alpha);
    case LAYOUT_HIGH_COLOR_16:
        return HighColour(table, alpha);
    case LAYOUT_TRUE_COLOR_32:
        return TrueColour(table, alpha);
    case LAYOUT_BUMPMAP:
        // Alpha only changes which entry comes second. Unlike the source search, a device without
        // bump entries falls back to colour.
        if (const NiPixelFormat* found =
                alpha != ALPHA_NONE
                    ? First(table, {TEX_BUMPLUMA888, TEX_BUMPLUMA556, TEX_BUMP88})
                    : First(table, {TEX_BUMPLUMA888, TEX_BUMP88, TEX_BUMPLUMA556})) {
            return found;
        }
        return TrueColour(table, alpha);
    case LAYOUT_SINGLE_COLOR_8:
        if (alpha != ALPHA_NONE) {
            if (const NiPixelFormat* found = First(table, {TEX_A8, TEX_RGBA5551})) {
                return found;
            }
            return EndRule(table);
        }
        return table[TEX_L8] ? table[TEX_L8] : SequenceA(table);
    // The float layouts ignore alpha and repeat the orders TryFloatEntries uses for a source of
    // the same width and channel count.
    case LAYOUT_SINGLE_COLOR_16:
        return First(table, {TEX_R16F, TEX_R32F, TEX_RG32F, TEX_RG64F, TEX_RGBA64F, TEX_RGBA128F});
    case LAYOUT_DOUBLE_COLOR_32:
        return First(table, {TEX_RG32F, TEX_RG64F, TEX_RGBA64F, TEX_RGBA128F});
    case LAYOUT_FLOAT_COLOR_64:
        return First(table, {TEX_RGBA64F, TEX_RGBA128F});
    case LAYOUT_SINGLE_COLOR_32:
        return First(table, {TEX_R32F, TEX_RG64F, TEX_RGBA128F, TEX_R16F, TEX_RG32F, TEX_RGBA64F});
    case LAYOUT_DOUBLE_COLOR_64:
        return First(table, {TEX_RG64F, TEX_RGBA128F, TEX_RG32F, TEX_RGBA64F});
    case LAYOUT_FLOAT_COLOR_128:
        return First(table, {TEX_RGBA128F, TEX_RGBA64F});
    default:
        return nullptr;
    }
}

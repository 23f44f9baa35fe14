// Reading the terrain description and the files it names.

#include "world/CRkTerrain.h"

#include "engine/core/NiImageConverter.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "world/WdAseHeightGrid.h"
#include "world/WdFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace RkWdTerrain {

namespace {

using platform::EqualsIgnoringAsciiCase;
using platform::LogLevel;

// More layers than this are counted but not kept: every layer costs two textures and a
// mesh in each block it reaches.
constexpr std::size_t kMaxLayers = 64;

// Order matters here: IsLayerKey treats Diffuse and everything after it as belonging to a layer,
// so a new terrain-wide key goes before Diffuse and a new layer key after it.
enum class Key {
    None, Kind, Version, HeightFile, VertexColors, Width, Height, CellWidth, CellHeight,
    QuadsWide, QuadsHigh, Layer, Diffuse, Blend, StartX, StartY, LayerWidth, LayerHeight,
    UVDiffuse, UVBlend
};

struct KeyName {
    const char* name;
    Key key;
};

// "Width" and "Height" are the extent of a layer, while the grid size comes from HEIGHTMAP_WIDTH
// and HEIGHTMAP_HEIGHT. The whole text must match, ignoring case, so the short names do not catch
// the long ones.
constexpr KeyName kKeys[] = {
    {"RKFILE", Key::Kind},
    {"FILE_VER", Key::Version},
    {"HeightFileName", Key::HeightFile},
    {"VerTexColorTexture", Key::VertexColors},
    {"HEIGHTMAP_WIDTH", Key::Width},
    {"HEIGHTMAP_HEIGHT", Key::Height},
    {"OneBlockWidth", Key::CellWidth},
    {"OneBlockHeight", Key::CellHeight},
    {"QuadsWide", Key::QuadsWide},
    {"QuadsHigh", Key::QuadsHigh},
    {"Layer", Key::Layer},
    {"DiffuseFileName", Key::Diffuse},
    {"BlendFileName", Key::Blend},
    {"StartPos_X", Key::StartX},
    {"StartPos_Y", Key::StartY},
    {"Width", Key::LayerWidth},
    {"Height", Key::LayerHeight},
    {"UVScaleDiffuse", Key::UVDiffuse},
    {"UVScaleBlend", Key::UVBlend},
};

// A linear search over the table; text that matches no entry gives Key::None, which ReadKey passes
// over in silence.
Key FindKey(std::string_view text) {
    for (const KeyName& k : kKeys) {
        if (EqualsIgnoringAsciiCase(text, k.name)) {
            return k.key;
        }
    }
    return Key::None;
}

bool IsLayerKey(Key key) {
    return key >= Key::Diffuse;
}

// A layer's numbers must place it on some grid this terrain can hold.
bool LayerFits(const LayerInfo& layer) {
    // Starts may be negative, down to minus this limit, so a layer can begin outside the grid.
    const float limit = 2.0f * static_cast<float>(CRkTerrain::kMaxGridSide);
    for (float v : {layer.m_fStartX, layer.m_fStartY}) {
        // Written as a negated comparison so that NaN, for which every ordered comparison is
        // false, is turned down too. The extent test below uses the same form.
        if (!(std::fabs(v) <= limit)) {
            return false;
        }
    }
    for (float v : {layer.m_fWidth, layer.m_fHeight}) {
        if (!(v > 1.0f && v <= limit)) {
            return false; // a width of 1 would divide by 0 in the blend coordinates
        }
    }
    return true;
}

// A blend texture over RGBA pixel data of one level.
NiSourceTexture* MakeBlendTexture(NiPixelData* pixels) {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 2;
    prefs.m_eAlphaFmt = 3;
    prefs.m_eMipMapped = 1;
    return NiSourceTexture::CreateFromPixelData(pixels, prefs);
}

// Gives null when there is no image converter, so callers have one null test for that and for a
// failed read.
NiPixelDataPtr ReadImage(const std::string& path) {
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    return converter ? converter->ReadImageFile(path.c_str(), nullptr) : nullptr;
}

// Reads `count` little-endian float32 values after an int32 count that must equal it.
// `missing` tells a file that is not there from one that is wrong.
bool ReadHeightFile(const std::string& path, std::size_t count, std::vector<float>& values,
                    bool& missing) {
    missing = false;
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    std::vector<std::uint8_t> bytes;
    // Four bytes of count, then four for each height: a 2 x 2 grid needs 4 + 4 * 4 = 20 bytes.
    const std::size_t wanted = 4 + 4 * count;
    const platform::FileReadResult read =
        resolved ? platform::ReadWholeFile(resolved.path, bytes, SIZE_MAX)
                 : platform::FileReadResult::Missing;
    // A path that does not resolve counts as missing as well. Nothing is logged here; the caller
    // decides whether absence matters, and for the extra heights it does not.
    if (read == platform::FileReadResult::Missing) {
        missing = true;
        return false;
    }
    // The size test guards the copy of the count just below, which needs four bytes.
    if (read != platform::FileReadResult::Read || bytes.size() < 4) {
        platform::Log(LogLevel::Warning, "height file %s cannot be read", path.c_str());
        return false;
    }
    std::int32_t stored = 0;
    std::memcpy(&stored, bytes.data(), 4);
    // The sign is tested before the cast, since -1 would turn into a huge unsigned number. The
    // count must match exactly: a file for a larger grid is refused, not cut down.
    if (stored < 0 || static_cast<std::size_t>(stored) != count) {
        platform::Log(LogLevel::Warning, "height file %s holds %d heights, the grid %zu",
                      path.c_str(), stored, count);
        return false;
    }
    // Bytes after the last height are tolerated; only a short file is refused.
    if (bytes.size() < wanted) {
        platform::Log(LogLevel::Warning, "height file %s ends before its last height",
                      path.c_str());
        return false;
    }
    // `values` is first touched here, after all the checks, so a failed read leaves the caller's
    // vector as it was.
    values.resize(count);
    std::memcpy(values.data(), bytes.data() + 4, 4 * count);
    return true;
}

} // namespace

// A name with a drive letter is used as it stands. Otherwise leading dots and backslashes are
// stripped and the rest is appended to the base path, so ".\map\a.htd" becomes the base path plus
// "map\a.htd", and "..\" does not climb. No separator is inserted, so the base path must bring its
// own. An empty name gives the base path alone.
std::string CRkTerrain::ResolvePath(std::string_view name) const {
    if (name.size() >= 2 && name[1] == ':') {
        return std::string(name);
    }
    const std::size_t start = name.find_first_not_of(".\\");
    std::string path = m_kBasePath;
    if (start != std::string_view::npos) {
        path.append(name.substr(start));
    }
    return path;
}

// The zeros double as "not given": a description that lacks a size, cell size or quad count keeps
// 0 and is refused by the checks in LoadDescription. Resetting the logged flag lets each load
// report a stray layer key once.
void CRkTerrain::ResetDescription() {
    m_kHeightFileName.clear();
    m_kFileKind.clear();
    m_kFileVersion.clear();
    m_kVertexColorName.clear();
    m_spVertexColors = nullptr;
    m_kLayers.clear();
    m_uiLayerCount = 0;
    m_uiQuadsWide = 0;
    m_uiQuadsHigh = 0;
    m_uiBlocksAcross = 0;
    m_uiBlocksDown = 0;
    m_iDescWidth = 0;
    m_iDescHeight = 0;
    m_fDescCellWidth = 0.0f;
    m_fDescCellHeight = 0.0f;
    m_bLayerKeyLogged = false;
}

// The callback handed to WalkWdFile; `context` must be the terrain that LoadDescription passes. It
// returns true for skipped and faulty nodes too, so a bad key is not reported to the walk as a
// failure.
bool CRkTerrain::ReadKey(IWdFile& node, void* context) {
    static_cast<CRkTerrain*>(context)->ReadKey(node);
    return true;
}

// Keys depend on their order in the file: a Layer key opens a new layer, and the layer keys after
// it fill in that layer until the next one opens.
void CRkTerrain::ReadKey(IWdFile& node) {
    // Only key nodes are keys: a value that happens to spell a key is a value.
    if (node.GetKind() != "#") {
        return;
    }
    const Key key = FindKey(node.GetText());
    if (key == Key::None) {
        return;
    }
    // The count goes up even when the layer is not kept. The difference between it and the
    // vector's size is what later marks layers as lost.
    if (key == Key::Layer) {
        ++m_uiLayerCount;
        if (m_kLayers.size() < kMaxLayers) {
            // True only for the first layer past the limit, so the warning appears once: at the
            // 65th layer the sizes are 64 and 65 - 1, at the 66th 64 and 65.
            m_kLayers.emplace_back();
        } else if (m_kLayers.size() == m_uiLayerCount - 1) {
            platform::Log(LogLevel::Warning, "terrain: layers past the %zu-th are not kept",
                          kMaxLayers);
        }
        return;
    }
    if (node.GetChildren().empty()) {
        platform::Log(LogLevel::Warning, "terrain: key %s has no value, skipped",
                      node.GetText().c_str());
        return;
    }
    // Only the first child is taken as the value; further children are ignored here.
    const std::string& value = node.GetChildren().front()->GetText();
    if (IsLayerKey(key)) {
        // Once a layer has been dropped the two counts differ, and its keys are skipped. Without
        // this test they would overwrite the last layer kept.
        if (m_kLayers.size() != m_uiLayerCount || m_kLayers.empty()) {
            // Before the first layer, or past the layers kept.
            if (!m_bLayerKeyLogged) {
                platform::Log(LogLevel::Warning, "terrain: layer key %s outside a layer, skipped",
                              node.GetText().c_str());
                m_bLayerKeyLogged = true;
            }
            return;
        }
        LayerInfo& layer = m_kLayers.back();
        // Converted ahead of the switch for all layer keys, though the two file names do not use
        // it. Text that is not a number gives 0, and a layer with a width or height of 0 is later
        // dropped by LayerFits.
        const auto real = static_cast<float>(std::atof(value.c_str()));
        switch (key) {
        case Key::Diffuse: layer.m_kDiffuseFileName = value; break;
        case Key::Blend: layer.m_kBlendFileName = value; break;
        case Key::StartX: layer.m_fStartX = real; break;
        case Key::StartY: layer.m_fStartY = real; break;
        case Key::LayerWidth: layer.m_fWidth = real; break;
        case Key::LayerHeight: layer.m_fHeight = real; break;
        case Key::UVDiffuse: layer.m_fUVScaleDiffuse = real; break;
        case Key::UVBlend: layer.m_fUVScaleBlend = real; break;
        default: break;
        }
        return;
    }
    switch (key) {
    case Key::Kind: m_kFileKind = value; break;
    case Key::Version: m_kFileVersion = value; break;
    case Key::HeightFile: m_kHeightFileName = value; break;
    case Key::VertexColors: m_kVertexColorName = value; break;
    case Key::Width: m_iDescWidth = std::atoi(value.c_str()); break;
    case Key::Height: m_iDescHeight = std::atoi(value.c_str()); break;
    case Key::CellWidth: m_fDescCellWidth = static_cast<float>(std::atof(value.c_str())); break;
    case Key::CellHeight: m_fDescCellHeight = static_cast<float>(std::atof(value.c_str())); break;
    // Negative numbers are raised to 0 before the cast, because -3 would otherwise become
    // 4294967293. The 0 is then refused in LoadDescription. The line below does the same.
    case Key::QuadsWide: m_uiQuadsWide = static_cast<std::uint32_t>(std::max(std::atoi(value.c_str()), 0)); break;
    case Key::QuadsHigh: m_uiQuadsHigh = static_cast<std::uint32_t>(std::max(std::atoi(value.c_str()), 0)); break;
    default: break;
    }
}

// Works in three stages: read the keys into the description fields, check them and read the
// heights, then fill the live grid and the layers. False means no terrain was loaded. Missing or
// rejected images and layers do not fail the load; they are replaced or left out.
bool CRkTerrain::LoadDescription(std::string_view path) {
    {
        // The file is opened once as a test before anything is cleared, so a wrong path leaves the
        // current terrain in place. After Clear and ResetDescription a failure no longer brings
        // the old description back.
        const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
        std::FILE* probe = resolved ? std::fopen(resolved.path.c_str(), "rb") : nullptr;
        if (!probe) {
            return false;
        }
        std::fclose(probe);
    }
    Clear();
    ResetDescription();
    WdFileReader reader;
    IWdFile* root = reader.Read(path);
    if (!root) {
        return false;
    }
    WalkWdFile(*root, &CRkTerrain::ReadKey, this);
    const std::string where(path);
    // Logs the reason and returns false, so that each check below can end in a single return.
    auto refuse = [&where](const char* why) {
        platform::Log(LogLevel::Warning, "terrain %s refused: %s", where.c_str(), why);
        return false;
    };
    // The version is compared as text, not as a number, so "0.010" does not pass.
    if (!EqualsIgnoringAsciiCase(m_kFileKind, "HeightMap") ||
        !EqualsIgnoringAsciiCase(m_kFileVersion, "0.01")) {
        return refuse("not a height map of version 0.01");
    }
    // Everything that sizes an allocation or divides is checked first.
    if (m_iDescWidth < 2 || m_iDescHeight < 2 || m_iDescWidth > kMaxGridSide ||
        m_iDescHeight > kMaxGridSide) {
        return refuse("grid size out of bounds");
    }
    // NaN fails the first comparison and infinity the second.
    if (!(m_fDescCellWidth > 0.0f && std::isfinite(m_fDescCellWidth)) ||
        !(m_fDescCellHeight > 0.0f && std::isfinite(m_fDescCellHeight))) {
        return refuse("cell size not positive");
    }
    // Zero must be ruled out before the block count below divides by these values.
    if (m_uiQuadsWide == 0 || m_uiQuadsHigh == 0 ||
        m_uiQuadsWide > static_cast<std::uint32_t>(kMaxGridSide) ||
        m_uiQuadsHigh > static_cast<std::uint32_t>(kMaxGridSide)) {
        return refuse("quads per block out of bounds");
    }
    // The product is formed in 64 bits so it cannot wrap around and slip under the limit. A width
    // of 257 with 16 quads per block gives 256 / 16 = 16 blocks across.
    if (static_cast<std::uint64_t>((m_iDescWidth - 1) / m_uiQuadsWide) *
            ((m_iDescHeight - 1) / m_uiQuadsHigh) > kMaxBlocks) {
        return refuse("too many blocks");
    }
    // A name without a dot leaves the extension empty and is refused below. `ext` is a view into
    // m_kHeightFileName, so that string must not change while the view is in use.
    const std::size_t extStart = m_kHeightFileName.rfind('.');
    const std::string_view ext = extStart == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(m_kHeightFileName).substr(extStart);
    const bool htd = EqualsIgnoringAsciiCase(ext, ".HTD");
    if (!htd && !EqualsIgnoringAsciiCase(ext, ".ASE")) {
        return refuse("height file is neither .HTD nor .ASE");
    }
    const std::size_t count =
        static_cast<std::size_t>(m_iDescWidth) * static_cast<std::size_t>(m_iDescHeight);
    const std::string heightPath = ResolvePath(m_kHeightFileName);
    std::vector<float> heights;
    if (htd) {
        bool missing = false;
        if (!ReadHeightFile(heightPath, count, heights, missing)) {
            // Only a missing file gets a message box; ReadHeightFile has already logged the other
            // failures.
            if (missing) {
                platform::ShowMessageBox(heightPath, "FileOpenError");
            }
            return false;
        }
    } else {
        WdAseHeightGrid grid;
        // Unlike an .HTD file, this grid may hold more heights than the terrain; the first `count`
        // are taken and the rest dropped, so both branches end with exactly `count` heights.
        if (!grid.Read(heightPath) || grid.GetHeights().size() < count) {
            return refuse("height grid holds fewer cells than the terrain");
        }
        heights.assign(grid.GetHeights().begin(),
                       grid.GetHeights().begin() + static_cast<std::ptrdiff_t>(count));
    }
    // From here on nothing returns false. The live size and cell fields are set only now, once the
    // heights that match them are in hand.
    m_iWidth = m_iDescWidth;
    m_iHeight = m_iDescHeight;
    m_fCellWidth = m_fDescCellWidth;
    m_fCellHeight = m_fDescCellHeight;
    // The copy has to come before the move, which empties `heights`.
    m_kBaseHeights = heights;
    m_kHeights = std::move(heights);
    // The zeros stay for .ASE terrains, which have no file of extra heights.
    m_kExtraHeights.assign(count, 0.0f);
    m_fHeightScale = 1.0f;
    m_fHeightOffset = 0.0f;
    // The name gains one letter, "map.HTD" giving "map.HTDG". The result is ignored because the
    // file is optional.
    if (htd) {
        ReadExtraHeights(ResolvePath(m_kHeightFileName + "G"));
    }
    if (!m_kVertexColorName.empty()) {
        m_spVertexColors = ReadImage(ResolvePath(m_kVertexColorName));
        // The image must have one pixel for each grid vertex and at least three bytes a pixel;
        // otherwise the terrain goes on without vertex colours.
        if (m_spVertexColors &&
            (m_spVertexColors->GetWidth() != static_cast<std::uint32_t>(m_iWidth) ||
             m_spVertexColors->GetHeight() != static_cast<std::uint32_t>(m_iHeight) ||
             m_spVertexColors->GetPixelStride() < 3)) {
            platform::Log(LogLevel::Warning,
                          "terrain: vertex-colour image %s is not %d x %d colours, skipped",
                          m_kVertexColorName.c_str(), m_iWidth, m_iHeight);
            m_spVertexColors = nullptr;
        }
    }
    // Layers that could not be placed go before the count is compared.
    const std::size_t before = m_kLayers.size();
    std::erase_if(m_kLayers, [](const LayerInfo& layer) { return !LayerFits(layer); });
    if (m_kLayers.size() != before) {
        platform::Log(LogLevel::Warning, "terrain: %zu layers of no usable extent skipped",
                      before - m_kLayers.size());
        // The count drops by the same number, so layers removed here do not set off the message
        // below. With 3 layers and 1 unusable, both sides become 2.
        m_uiLayerCount -= static_cast<std::uint32_t>(before - m_kLayers.size());
    }
    // After that correction the two differ only when the file had more layers than the limit. The
    // user is told, and loading carries on with the layers kept.
    if (m_kLayers.size() != m_uiLayerCount) {
        platform::ShowMessageBox("LayerCount Error", "TerrainLoding Error");
    }
    // Must run before RemoveHiddenBlend, which reads the blend values and pixel sizes set here.
    LoadLayerTextures();
    // Whole blocks only: a width of 260 has 259 quads, and at 16 per block that makes 16 blocks
    // with 3 quads left over.
    m_uiBlocksAcross = static_cast<std::uint32_t>(m_iWidth - 1) / m_uiQuadsWide;
    m_uiBlocksDown = static_cast<std::uint32_t>(m_iHeight - 1) / m_uiQuadsHigh;
    RemoveHiddenBlend();
    return true;
}

// Takes the expected count from m_kHeights, so the base heights must be in place first. The zeros
// are written before the read, so a missing or wrong file leaves no extra height anywhere, and
// false is returned.
bool CRkTerrain::ReadExtraHeights(const std::string& path) {
    const std::size_t count = m_kHeights.size();
    m_kExtraHeights.assign(count, 0.0f);
    std::vector<float> extra;
    bool missing = false;
    if (!ReadHeightFile(path, count, extra, missing)) {
        return false;
    }
    m_kExtraHeights = std::move(extra);
    return true;
}

// Gives each layer its textures and a grid of blend values. Afterwards the grid is at least 1 x 1
// and holds exactly width * height values, which LayerCoversRect and RemoveHiddenBlend rely on
// when indexing.
void CRkTerrain::LoadLayerTextures() {
    for (std::size_t k = 0; k < m_kLayers.size(); ++k) {
        LayerInfo& layer = m_kLayers[k];
        const std::string blendPath = ResolvePath(layer.m_kBlendFileName);
        // The first layer is the ground under the others, so it is opaque throughout; its blend
        // image supplies only the dimensions.
        if (k == 0) {
            layer.m_spBlend = MakeSolidBlendMap(blendPath, layer.m_kBlendValues, 255.0f);
        } else {
            layer.m_spBlend = LoadBlendMap(blendPath, layer.m_kBlendValues);
            if (!layer.m_spBlend) {
                // A blend that cannot be read shows nothing of its layer.
                platform::ShowMessageBox(blendPath, "LayerImageNotFound");
                // Passing no path makes a 1 x 1 map and avoids a second message box for the same
                // file.
                layer.m_spBlend = MakeSolidBlendMap(std::string_view(), layer.m_kBlendValues, 0.0f);
            }
        }
        layer.m_spDiffuse = NiSourceTexture::CreateFromFile(
            ResolvePath(layer.m_kDiffuseFileName).c_str(), NiTexture::GetDefaultFormatPrefs(), false);
        layer.m_uiBlendWidth = layer.m_spBlend ? layer.m_spBlend->GetWidth() : 0;
        layer.m_uiBlendHeight = layer.m_spBlend ? layer.m_spBlend->GetHeight() : 0;
        // Catches a texture that was not created or whose size disagrees with the values; a zero
        // size would also divide by zero below.
        if (layer.m_uiBlendWidth == 0 || layer.m_uiBlendHeight == 0 ||
            layer.m_kBlendValues.size() !=
                static_cast<std::size_t>(layer.m_uiBlendWidth) * layer.m_uiBlendHeight) {
            // No texture to size the values by: the layer keeps one value for all of it.
            layer.m_uiBlendWidth = 1;
            layer.m_uiBlendHeight = 1;
            layer.m_kBlendValues.assign(1, k == 0 ? 255.0f : 0.0f);
        }
        // A layer of width w spans w - 1 units, as it counts vertices at both ends. With a width
        // of 65 and a blend 128 pixels wide, each pixel covers 64 / 128 = 0.5.
        layer.m_fBlendPixelWidth = (layer.m_fWidth - 1.0f) / static_cast<float>(layer.m_uiBlendWidth);
        layer.m_fBlendPixelHeight = (layer.m_fHeight - 1.0f) / static_cast<float>(layer.m_uiBlendHeight);
    }
}

// Fills both the texture and `values` with one number. The file at `path` is opened only for its
// size; if it cannot be read, the user is told and the map is 1 x 1.
NiSourceTexture* CRkTerrain::MakeSolidBlendMap(std::string_view path, std::vector<float>& values,
                                               float value) {
    std::uint32_t w = 1;
    std::uint32_t h = 1;
    if (!path.empty()) {
        const NiPixelDataPtr image = ReadImage(std::string(path));
        if (image) {
            w = image->GetWidth();
            h = image->GetHeight();
        } else {
            platform::ShowMessageBox(path, "LayerImageNotFound");
        }
    }
    NiPixelDataPtr pixels = new NiPixelData(w, h, NiPixelFormat::RGBA32, 1, 1);
    // Only the texture byte is clamped; `values` receives the number as passed.
    const auto byte = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    std::memset(pixels->GetPixels(), byte, pixels->GetSizeInBytes());
    values.assign(static_cast<std::size_t>(w) * h, value);
    return MakeBlendTexture(pixels);
}

// Splits the image in two: the first byte of each pixel goes to `values`, which the hiding test
// reads, and the second to all four channels of the texture. On failure it returns null with
// `values` empty.
NiSourceTexture* CRkTerrain::LoadBlendMap(std::string_view path, std::vector<float>& values) {
    values.clear();
    const NiPixelDataPtr image = ReadImage(std::string(path));
    if (!image) {
        return nullptr;
    }
    const std::uint32_t stride = image->GetPixelStride();
    // Pixels of fewer than three bytes are turned down, which also keeps the read of s[1] inside
    // the pixel.
    if (stride < 3) {
        platform::Log(LogLevel::Warning, "terrain: blend image %.*s has %u bytes a pixel",
                      static_cast<int>(path.size()), path.data(), stride);
        return nullptr;
    }
    const std::uint32_t w = image->GetWidth();
    const std::uint32_t h = image->GetHeight();
    NiPixelDataPtr pixels = new NiPixelData(w, h, NiPixelFormat::RGBA32, 1, 1);
    values.assign(static_cast<std::size_t>(w) * h, 0.0f);
    const std::uint8_t* source = image->GetPixels();
    std::uint8_t* target = pixels->GetPixels();
    for (std::uint32_t r = 0; r < h; ++r) {
        for (std::uint32_t c = 0; c < w; ++c) {
            const std::uint8_t* s = source + stride * (static_cast<std::size_t>(r) * w + c);
            // Rows are flipped top to bottom: in an image 4 rows high, row 0 lands in row 3.
            // Values and texture share this index, so they stay aligned.
            const std::size_t d = static_cast<std::size_t>(h - 1 - r) * w + c;
            values[d] = s[0];
            std::memset(target + 4 * d, s[1], 4);
        }
    }
    return MakeBlendTexture(pixels);
}

// Tells whether the blend values of layer `k` around the rectangle all reach `threshold`. False
// also covers the cases where there is nothing to examine, so callers may act only on true.
bool CRkTerrain::LayerCoversRect(std::size_t k, float x0, float y0, float x1, float y1,
                                 float threshold) const {
    const LayerInfo& layer = m_kLayers[k];
    const float sx = layer.m_fStartX;
    const float sy = layer.m_fStartY;
    // The far edges use the same width - 1 span from which LoadLayerTextures derived the pixel
    // sizes.
    const float ex = sx + layer.m_fWidth - 1.0f;
    const float ey = sy + layer.m_fHeight - 1.0f;
    if (ex < x0 || sx > x1 || ey < y0 || sy > y1) {
        return false;
    }
    x0 = std::max(x0, sx);
    x1 = std::min(x1, ex);
    y0 = std::max(y0, sy);
    y1 = std::min(y1, ey);
    const float pw = layer.m_fBlendPixelWidth;
    const float ph = layer.m_fBlendPixelHeight;
    // Turns a span into pixel indices, rounding the start down and the end up. An excess of up to
    // 0.01 pixel is taken as rounding error: an end at 4.005 stays 4, while 4.3 becomes 5.
    auto range = [](float from, float to, float size, std::int64_t& lo, std::int64_t& hi) {
        lo = static_cast<std::int64_t>(from / size);
        const float f = to / size;
        hi = static_cast<std::int64_t>(f);
        if (f - static_cast<float>(hi) > 0.01f) {
            ++hi;
        }
    };
    std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    range(x0 - sx, x1 - sx, pw, c0, c1);
    range(y0 - sy, y1 - sy, ph, r0, r1);
    // The range is widened by a pixel on each side, so the neighbours must reach the threshold
    // too. From 2 and 4 it becomes 1 and 5, and the loops examine columns 1 to 4.
    c0 = std::max<std::int64_t>(c0 - 1, 0);
    r0 = std::max<std::int64_t>(r0 - 1, 0);
    // The blend size is at least 1 after LoadLayerTextures, so the unsigned subtraction cannot
    // wrap.
    c1 = std::min<std::int64_t>(c1 + 1, layer.m_uiBlendWidth - 1);
    r1 = std::min<std::int64_t>(r1 + 1, layer.m_uiBlendHeight - 1);
    if (c0 >= c1 || r0 >= r1) {
        return false; // no blend value examined proves nothing is seen through
    }
    for (std::int64_t r = r0; r < r1; ++r) {
        for (std::int64_t c = c0; c < c1; ++c) {
            if (layer.m_kBlendValues[static_cast<std::size_t>(r * layer.m_uiBlendWidth + c)] <
                threshold) {
                return false;
            }
        }
    }
    return true;
}

// Sets a blend value to 0 where a later layer is found opaque over that pixel. Only m_kBlendValues
// changes; the blend textures stay as loaded.
void CRkTerrain::RemoveHiddenBlend() {
    // Writing a + 1 < size keeps an empty list from wrapping around. Going upwards means each test
    // reads later layers whose values have not been altered yet.
    for (std::size_t a = 0; a + 1 < m_kLayers.size(); ++a) {
        LayerInfo& layer = m_kLayers[a];
        for (std::uint32_t i = 0; i < layer.m_uiBlendHeight; ++i) {
            for (std::uint32_t j = 0; j < layer.m_uiBlendWidth; ++j) {
                // The pixel's rectangle in terrain units: with a start of 10 and a pixel width of
                // 0.5, column 3 runs from 11.5 to 12.
                const float x0 = layer.m_fStartX + layer.m_fBlendPixelWidth * static_cast<float>(j);
                const float y0 = layer.m_fStartY + layer.m_fBlendPixelHeight * static_cast<float>(i);
                const float x1 = x0 + layer.m_fBlendPixelWidth;
                const float y1 = y0 + layer.m_fBlendPixelHeight;
                for (std::size_t k = a + 1; k < m_kLayers.size(); ++k) {
                    // Blend values come from bytes, so 255 demands full opacity; one such layer is
                    // enough.
                    if (LayerCoversRect(k, x0, y0, x1, y1, 255.0f)) {
                        layer.m_kBlendValues[static_cast<std::size_t>(i) * layer.m_uiBlendWidth + j] = 0.0f;
                        break;
                    }
                }
            }
        }
    }
}

} // namespace RkWdTerrain

#pragma once
// The map's terrain: a height grid of W x H vertices spaced by the cell sizes, vertex
// (c, r) at world (c x cell width, r x cell height, heights[r x W + c]). Each grid quad
// is split in two triangles along the diagonal its corner parity chooses.
//
// The map's terrain description (a node file) names the height file (".HTD" bytes or an
// ".ASE" text grid), an optional vertex-colour image and the texture layers, each a
// diffuse texture blended over the layers before it through a blend image.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiSourceTexture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class IWdFile;
class NiGeometry;
class NiNode;
class NiPoint3;
class NiTriShape;

namespace RkWdTerrain {

// One texture layer of the terrain, in grid units.
struct LayerInfo {
    std::string m_kDiffuseFileName;
    std::string m_kBlendFileName;
    float m_fBlendPixelWidth = 0.0f;  // grid columns covered by one blend pixel
    float m_fBlendPixelHeight = 0.0f; // grid rows covered by one blend pixel
    float m_fStartX = 0.0f;           // grid column of the layer's first vertex
    float m_fStartY = 0.0f;
    float m_fWidth = 0.0f; // grid vertices the layer spans in x
    float m_fHeight = 0.0f;
    float m_fUVScaleDiffuse = 1.0f; // grid cells per repeat of the diffuse texture
    float m_fUVScaleBlend = 1.0f;   // blend coordinate reached at the layer's far edge
    NiSourceTexturePtr m_spDiffuse;
    NiSourceTexturePtr m_spBlend;
    // Per blend pixel 0..255, the image's rows bottom first (row 0 = last image row).
    std::vector<float> m_kBlendValues;
    std::uint32_t m_uiBlendWidth = 0;
    std::uint32_t m_uiBlendHeight = 0;

    // Blend values above the threshold in the blend coordinate rectangle [uA, uB) x
    // [vA, vB) (pixel = coordinate x blend size, wrapping around the image); a range wider
    // than the image counts each pixel once.
    std::uint32_t CountCoveredPixels(float uA, float vA, float uB, float vB, float threshold) const;
};

// The part of one layer in one block: the grid vertices x0..x1, y0..y1 and the mesh of
// the quads there that the layer shows (none when it shows none).
struct CRkBlockObject {
    const LayerInfo* m_pkLayer = nullptr;
    NiPointer<NiTriShape> m_spMesh;
    std::uint32_t m_uiX0 = 0;
    std::uint32_t m_uiY0 = 0;
    std::uint32_t m_uiX1 = 0;
    std::uint32_t m_uiY1 = 0;
};

// One square block of the grid: its first vertex, its size and the layers reaching it.
struct BlockInfo {
    std::uint32_t m_uiX0 = 0;
    std::uint32_t m_uiY0 = 0;
    std::uint32_t m_uiVerticesAcross = 0;
    std::uint32_t m_uiVerticesDown = 0;
    std::uint32_t m_uiQuadsAcross = 0;
    std::uint32_t m_uiQuadsDown = 0;
    std::set<std::uint32_t> m_kLayers;
    std::map<std::uint32_t, std::shared_ptr<CRkBlockObject>> m_kObjects;
};

class CRkTerrain {
public:
    CRkTerrain();
    ~CRkTerrain();
    CRkTerrain(const CRkTerrain&) = delete;
    CRkTerrain& operator=(const CRkTerrain&) = delete;

    // Largest height grid side and block count a description may ask for.
    static constexpr std::int32_t kMaxGridSide = 8193;
    static constexpr std::uint32_t kMaxBlocks = 65536;

    // Folder prefixed to the relative names of the description ("" is the data root).
    void SetBasePath(std::string_view basePath) { m_kBasePath = basePath; }
    const std::string& GetBasePath() const { return m_kBasePath; }
    // A name of the description as a data path: an empty name gives the base path, a
    // drive path ("C:\x") is kept as written, otherwise the leading dots and backslashes
    // go and the rest follows the base path.
    std::string ResolvePath(std::string_view name) const;

    // Reads the description (a data path), its height files, vertex-colour image and
    // layer textures. False, with the terrain's earlier grid dropped, for a missing or
    // unreadable description, another file kind or version, sizes that cannot make a
    // grid, or height data that cannot be read.
    bool LoadDescription(std::string_view path);

    // Loads the description and builds the block meshes under a new root (whose alpha
    // property blends the layers): one mesh per layer and block where the layer shows.
    // False, with nothing built, when the description cannot be loaded.
    bool Load(std::string_view path);
    const std::vector<BlockInfo>& GetBlocks() const { return m_kBlocks; }

    // Unloaded: no root, no heights.
    void Clear();
    bool IsLoaded() const;

    std::int32_t GetWidth() const { return m_iWidth; }
    std::int32_t GetHeight() const { return m_iHeight; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellHeight() const { return m_fCellHeight; }
    NiNode* GetRoot() const;
    const std::vector<float>& GetHeights() const { return m_kHeights; }
    const std::vector<float>& GetBaseHeights() const { return m_kBaseHeights; }
    const std::vector<float>& GetExtraHeights() const { return m_kExtraHeights; }
    const std::string& GetHeightFileName() const { return m_kHeightFileName; }
    NiPixelData* GetVertexColorImage() const { return m_spVertexColors; }
    const std::vector<LayerInfo>& GetLayers() const { return m_kLayers; }
    std::uint32_t GetLayerCount() const { return m_uiLayerCount; }
    std::uint32_t GetQuadsWide() const { return m_uiQuadsWide; }
    std::uint32_t GetQuadsHigh() const { return m_uiQuadsHigh; }
    std::uint32_t GetBlocksAcross() const { return m_uiBlocksAcross; }
    std::uint32_t GetBlocksDown() const { return m_uiBlocksDown; }

    // A blend texture of the image's size whose every value is `value`, the image only
    // giving the size (1 x 1 when it cannot be read, after a message box).
    NiSourceTexture* MakeSolidBlendMap(std::string_view path, std::vector<float>& values,
                                       float value);
    // A blend texture from the image: values from each pixel's first byte, the texture's
    // four channels from its second, rows turned bottom first. Null (and no values) when
    // the image cannot be read or has fewer than 3 bytes a pixel.
    NiSourceTexture* LoadBlendMap(std::string_view path, std::vector<float>& values);
    // Whether every blend value of layer k under the grid rectangle (widened by a pixel)
    // reaches the threshold; false for a rectangle off the layer.
    bool LayerCoversRect(std::size_t k, float x0, float y0, float x1, float y1,
                         float threshold) const;
    // Zeroes the blend values of every layer where a later layer is fully opaque.
    void RemoveHiddenBlend();

    // The ground height under (x, y) and, when asked, the upward normal of the grid
    // triangle there; false outside the grid or when unloaded.
    bool GetHeight(float x, float y, float& z, NiPoint3* normal) const;
    // (x, y, height) into the point; false as GetHeight.
    bool GetGroundPoint(float x, float y, NiPoint3& point, NiPoint3* normal) const;
    // Fills the triangle geometry (its data must be NiTriShapeDynamicData) with the grid
    // quads under the rectangle of the given width and depth around (cx, cy), clamped to
    // the grid. The texture coordinates put the rectangle's centre at (0.5, 0.5) with u
    // growing towards -x and v towards -y. The data is replaced by a larger one when too
    // small. False when unloaded, for a geometry without such data, or a rectangle wholly
    // off the grid.
    bool BuildDecalMesh(float cx, float cy, float width, float depth, NiGeometry* geometry) const;

private:
    void BuildBlocks();
    void BuildBlockMeshes();
    void BuildBlockMesh(CRkBlockObject& object);
    static bool ReadKey(IWdFile& node, void* context);
    void ReadKey(IWdFile& node);
    bool ReadHtd(const std::string& path);
    bool ReadAse(const std::string& path);
    // Zeroes the extra heights, then fills them from the file when its count fits.
    bool ReadExtraHeights(const std::string& path);
    void LoadLayerTextures();
    // Description values back to their state before a load.
    void ResetDescription();

    std::string m_kBasePath;
    std::string m_kHeightFileName;
    std::string m_kFileKind;
    std::string m_kFileVersion;
    std::string m_kVertexColorName;
    NiPixelDataPtr m_spVertexColors;
    std::vector<float> m_kBaseHeights;
    std::vector<float> m_kExtraHeights;
    std::vector<LayerInfo> m_kLayers;
    std::vector<BlockInfo> m_kBlocks;
    std::uint32_t m_uiLayerCount = 0;
    std::uint32_t m_uiQuadsWide = 0;
    std::uint32_t m_uiQuadsHigh = 0;
    std::uint32_t m_uiBlocksAcross = 0;
    std::uint32_t m_uiBlocksDown = 0;
    float m_fHeightScale = 1.0f;
    float m_fHeightOffset = 0.0f;
    float m_fCoverageThreshold = 1.0f;
    // Read from the description, checked before they become the grid's.
    std::int32_t m_iDescWidth = 0;
    std::int32_t m_iDescHeight = 0;
    float m_fDescCellWidth = 0.0f;
    float m_fDescCellHeight = 0.0f;
    bool m_bLayerKeyLogged = false;

    NiPointer<NiNode> m_spRoot;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    float m_fCellWidth = 0.0f;
    float m_fCellHeight = 0.0f;
    std::vector<float> m_kHeights;
};

} // namespace RkWdTerrain

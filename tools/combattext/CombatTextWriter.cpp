/*
 * Builds small scene files and one texture in memory: damage digits and words, the motion of a
 * hit, banner and quiz overlays, and a round fade. Text goes from the glyph table through
 * TextTexture, which paints white texels, to TextShape, which puts them on a quad and tints them
 * by its material. The builders hang such shapes and named nodes under a root, attach key-frame
 * controllers and pass the tree to Save, which returns the bytes or an empty vector on failure.
 * Sizes are worked out before painting, and TextCells and TextTexture must advance by the same
 * widths or words would be cut off.
 */
#include "tools/combattext/CombatTextWriter.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/dds/DdsWriter.h"
#include "tools/layout/LayoutWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace combattext {

namespace {

// Rows of cells, top first; a glyph is 3 cells wide (bit 2 is the left cell) unless it
// says otherwise: M, N and W take 5 (bit 4 left); in 3, M and W read as H and N as a gate.
struct Glyph {
    char m_cChar;
    // One number a row, one bit a cell: 6 in a narrow glyph is 110, the left and middle cells lit.
    std::uint8_t m_aucRows[5];
    // The default lets narrow glyphs leave it out of the table. A wide glyph must give 5, or its
    // upper two bits are never drawn.
    int m_iWidth = 3;
};

// Capitals only, as FindGlyph raises the letter first. There is no Q, X, Z or space, so these
// leave a gap. 0 and O share their rows, and so do 5 and S.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'M', {17, 27, 21, 17, 17}, 5}, {'I', {7, 2, 2, 2, 7}},
    {'S', {7, 4, 7, 1, 7}}, {'B', {6, 5, 6, 5, 6}}, {'L', {4, 4, 4, 4, 7}},
    {'O', {7, 5, 5, 5, 7}}, {'C', {7, 4, 4, 4, 7}}, {'K', {5, 6, 4, 6, 5}},
    {'R', {6, 5, 6, 5, 5}}, {'E', {7, 4, 6, 4, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'N', {17, 25, 21, 19, 17}, 5}, {'W', {17, 17, 21, 27, 17}, 5},
    {'A', {7, 5, 7, 5, 5}}, {'D', {6, 5, 5, 5, 6}}, {'G', {7, 4, 5, 5, 7}},
    {'P', {7, 5, 7, 4, 4}}, {'F', {7, 4, 6, 4, 4}}, {'!', {2, 2, 2, 0, 2}},
    {'V', {5, 5, 5, 5, 2}}, {'Y', {5, 5, 2, 2, 2}}, {'J', {1, 1, 1, 5, 7}},
    {'H', {5, 5, 7, 5, 5}},
};

// Gives null for a character that is not in the table, which callers turn into a gap. The cast to
// unsigned char is needed because toupper is undefined for negative values.
const Glyph* FindGlyph(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.m_cChar == upper) {
            return &glyph;
        }
    }
    return nullptr;
}

// The cells a text takes: each glyph its width and one cell of space after it (a
// character without a glyph the space of a narrow one).
std::uint32_t TextCells(const char* text) {
    // "Miss" takes 6 + 4 + 4 + 4 = 18 cells. The space after the last glyph is counted too, so a
    // text has one empty column of cells at its right.
    std::uint32_t cells = 0;
    for (const char* c = text; *c; ++c) {
        const Glyph* glyph = FindGlyph(*c);
        cells += static_cast<std::uint32_t>(glyph ? glyph->m_iWidth : 3) + 1;
    }
    return cells;
}

// The look of one set of ten digits: the pattern of the shape names (digit 7 of the first set is
// "W20p07"), the side of a glyph cell in texels and the colour given to the material.
struct DigitSet {
    const char* m_pcFormat;
    int m_iCell;
    std::uint8_t m_aucColor[3];
};

// Criticals on monsters white and large, hits on monsters red, on others yellow, the
// special set green and sky blue, healing bright green.
constexpr DigitSet kSets[6] = {{"W20p%02d", 6, {255, 255, 255}}, {"R20p%02d", 5, {255, 70, 50}},
                               {"Y20p%02d", 5, {255, 220, 40}},  {"G20p%02d", 5, {90, 240, 90}},
                               {"S%02d", 4, {110, 200, 255}},    {"H%02d", 4, {60, 255, 140}}};
// Texels to a cell side for words, so a word is 20 texels high.
constexpr int kWordCell = 4;
constexpr std::uint8_t kWordColor[3] = {235, 235, 235};
// Each entry is both the text drawn and the name of its shape. The glyphs are capitals, but the
// name keeps this spelling.
const char* const kWords[4] = {"Miss", "Block", "Resist", "Immune"};

// The text drawn in white with full alpha on clear pixels; each glyph takes 3 cells and a
// cell of space after it.
NiSourceTexturePtr TextTexture(const char* text, int cell, std::uint32_t width,
                               std::uint32_t height, std::uint32_t left = 0,
                               std::uint32_t top = 0, bool opaqueGround = false) {
    // One mipmap level and one face, so GetPixels(0, 0) is the whole picture, with four bytes to a
    // texel.
    NiPixelDataPtr pixels = new NiPixelData(width, height, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texels = pixels->GetPixels(0, 0);
    std::memset(texels, 0, static_cast<std::size_t>(width) * height * 4);
    // Sets only the alpha, which leaves the ground black. Black stays black under any material
    // colour, so only the glyphs take the tint.
    if (opaqueGround) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
            texels[i * 4 + 3] = 255;
        }
    }
    std::uint32_t x0 = left;
    for (const char* c = text; *c; ++c) {
        const Glyph* glyph = FindGlyph(*c);
        // The start is kept before x0 moves on, so a character without a glyph still takes up its
        // four cells when the loop skips it.
        const std::uint32_t x = x0;
        x0 += static_cast<std::uint32_t>((glyph ? glyph->m_iWidth : 3) + 1) * static_cast<std::uint32_t>(cell);
        if (!glyph) {
            continue;
        }
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < glyph->m_iWidth; ++col) {
                // The mask starts at the leftmost bit, 4 for a narrow glyph and 16 for a wide one,
                // and moves right with the column. Row 27 of M is 11011: every column but the
                // middle one is lit.
                if (!(glyph->m_aucRows[row] & ((1 << (glyph->m_iWidth - 1)) >> col))) {
                    continue;
                }
                for (int y = 0; y < cell; ++y) {
                    for (int xx = 0; xx < cell; ++xx) {
                        const std::uint32_t px = x + static_cast<std::uint32_t>(col * cell + xx);
                        const std::uint32_t py = top + static_cast<std::uint32_t>(row * cell + y);
                        // Texels outside the picture are dropped, so a text too long for its width
                        // is cut and does not write past the buffer.
                        if (px < width && py < height) {
                            std::uint8_t* texel = texels + (static_cast<std::size_t>(py) * width + px) * 4;
                            // White in all channels: the colour comes from the material later, and
                            // full alpha makes the texel show.
                            texel[0] = texel[1] = texel[2] = texel[3] = 255;
                        }
                    }
                }
            }
        }
    }
    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetSourcePixelData(pixels);
    return texture;
}

// A named quad at the origin of the size with the picture, lit by its material's colour
// (the engine's default lighting: no lights on a screen layer leave the emissive colour).
NiPointer<NiTriShape> TextShape(const char* name, NiSourceTexture* texture, std::uint32_t width,
                                std::uint32_t height, const std::uint8_t (&color)[3]) {
    LayoutQuadSpec quad;
    // The quad is as large as the picture, one unit to a texel.
    quad.m_kRect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    NiPointer<NiTriShape> shape = MakeLayoutQuads({quad});
    shape->SetName(name);
    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(texture);
    // Clamping keeps the opposite edge from bleeding in at the border, and nearest filtering keeps
    // the cells sharp.
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    texturing->SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST);
    shape->AddProperty(texturing);
    // The builders fetch this property again by its type to animate its alpha, so each shape must
    // carry one. The white texels times this colour give the final tint.
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f));
    material->SetAlpha(1.0f);
    shape->AddProperty(material);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    // Clear texels leave the background as it is, and lowering the material's alpha fades the
    // whole shape.
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    shape->AddProperty(alpha);
    return shape;
}

// Takes everything reachable from the root. The stream's block is freed on return, so the bytes
// are copied out; a failed save gives an empty vector.
std::vector<std::uint8_t> Save(NiNode* root) {
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

// The result is a plain pointer that the parent keeps alive once the local reference is gone. Use
// it only while the parent exists.
NiNode* NamedNode(const char* name, NiNode* parent) {
    NiNodePtr node = new NiNode;
    node->SetName(name);
    parent->AttachChild(node);
    return node;
}

// A position at a time in seconds; MoveController takes a list of these in rising time.
struct PosKey {
    float m_fTime;
    NiPoint3 m_kValue;
};

// Moves the node in straight lines from key to key. There must be at least one key and the times
// must rise, since the first and last set the playing range. The key array passes to the transform
// data, which is why it is not deleted here.
NiTransformController* MoveController(NiNode* target, const std::vector<PosKey>& keys) {
    auto* animKeys = new NiPosKeyLin[keys.size()];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        animKeys[i].SetTime(keys[i].m_fTime);
        animKeys[i].SetValue(keys[i].m_kValue);
    }
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(animKeys, static_cast<unsigned int>(keys.size()), LINKEY);
    auto* controller = new NiTransformController(new NiTransformInterpolator(data));
    // Clamping holds the last position after the final key instead of starting over.
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetBeginKeyTime(keys.front().m_fTime);
    controller->SetEndKeyTime(keys.back().m_fTime);
    // Hooks the controller into the node's own list, which keeps it alive; until then nothing owns
    // it.
    controller->SetTarget(target);
    return controller;
}

// Works like MoveController, under the same rules for the keys, but fills the scale channel with
// one factor for all axes.
NiTransformController* ScaleController(NiNode* target,
                                       const std::vector<std::pair<float, float>>& keys) {
    auto* animKeys = new NiFloatKeyLin[keys.size()];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        animKeys[i].m_fTime = keys[i].first;
        animKeys[i].m_fValue = keys[i].second;
    }
    NiTransformDataPtr data = new NiTransformData;
    data->ReplaceScaleKeys(animKeys, static_cast<unsigned int>(keys.size()), LINKEY);
    auto* controller = new NiTransformController(new NiTransformInterpolator(data));
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetBeginKeyTime(keys.front().first);
    controller->SetEndKeyTime(keys.back().first);
    controller->SetTarget(target);
    return controller;
}

// Animates the alpha of a material, so a whole shape fades at once. It needs at least one key, in
// rising time; only the pulsing overlay asks for a cycle other than clamping.
void AlphaController(NiMaterialProperty* material, const std::vector<std::pair<float, float>>& keys,
                     NiTimeController::CycleType cycle = NiTimeController::CLAMP) {
    auto* animKeys = new NiFloatKeyLin[keys.size()];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        animKeys[i].m_fTime = keys[i].first;
        animKeys[i].m_fValue = keys[i].second;
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(animKeys, static_cast<unsigned int>(keys.size()), LINKEY);
    // The local reference ends with the function. The controller lives on because SetTarget has
    // tied it to the material.
    NiPointer<NiAlphaController> controller = new NiAlphaController;
    controller->SetInterpolator(new NiFloatInterpolator(data));
    controller->SetCycleType(cycle);
    controller->SetBeginKeyTime(keys.front().first);
    controller->SetEndKeyTime(keys.back().first);
    controller->SetTarget(material);
}

} // namespace

// Four cells wide, three of glyph and one of space, and five high: 24 by 30 for set 0, 16 by 20
// for set 4. A set outside 0 to 5 takes the nearest one.
void DigitSize(int set, std::uint32_t& width, std::uint32_t& height) {
    const int cell = kSets[std::clamp(set, 0, 5)].m_iCell;
    width = static_cast<std::uint32_t>(4 * cell);
    height = static_cast<std::uint32_t>(5 * cell);
}

// "Miss" has 18 cells and so measures 72 by 20.
void WordSize(const char* word, std::uint32_t& width, std::uint32_t& height) {
    width = TextCells(word) * static_cast<std::uint32_t>(kWordCell);
    height = static_cast<std::uint32_t>(5 * kWordCell);
}

// Puts one named shape for each digit of the six sets and each word directly under the root. A
// name listed in `omit` is left out, and the others keep their names and order.
std::vector<std::uint8_t> BuildNumberNif(const std::vector<std::string>& omit) {
    NiNodePtr root = new NiNode;
    root->SetName("Number");
    // An exact comparison in which case counts: "Miss" leaves out the word, "miss" does nothing.
    auto omitted = [&omit](const char* name) {
        return std::find(omit.begin(), omit.end(), name) != omit.end();
    };
    // Long enough for the patterns of kSets, whose longest result has six characters and the
    // closing zero.
    char name[16];
    for (int set = 0; set < 6; ++set) {
        std::uint32_t width = 0, height = 0;
        DigitSize(set, width, height);
        for (int digit = 0; digit < 10; ++digit) {
            std::snprintf(name, sizeof(name), kSets[set].m_pcFormat, digit);
            if (omitted(name)) {
                continue;
            }
            const char text[2] = {static_cast<char>('0' + digit), '\0'};
            NiSourceTexturePtr texture = TextTexture(text, kSets[set].m_iCell, width, height);
            root->AttachChild(TextShape(name, texture, width, height, kSets[set].m_aucColor));
        }
    }
    for (const char* word : kWords) {
        if (omitted(word)) {
            continue;
        }
        std::uint32_t width = 0, height = 0;
        WordSize(word, width, height);
        NiSourceTexturePtr texture = TextTexture(word, kWordCell, width, height);
        root->AttachChild(TextShape(word, texture, width, height, kWordColor));
    }
    return Save(root);
}

// Makes the motion of a hit without any digits in it: a rise, for criticals also a shake and a
// shrink, and a plane that carries the fade. `omit` names one of these parts to leave out; "noise"
// and "size" matter only for a critical.
std::vector<std::uint8_t> BuildHitCtrlNif(bool critical, const HitTiming& timing,
                                          const std::string& omit) {
    NiNodePtr root = new NiNode;
    root->SetName(critical ? "CriticalHitCtrl" : "NormalHitCtrl");
    const float rise = -timing.m_fRise; // screen y runs downwards
    if (omit != "Move") {
        // Four fifths of the way are done by the rise time and the rest more slowly until the end.
        // A rise of 40 gives -32, then -40. The keys stay in order only while the rise time is not
        // past the life.
        MoveController(NamedNode("Move", root),
                       {{0.0f, NiPoint3(0, 0, 0)},
                        {timing.m_fRiseTime, NiPoint3(0, rise * 0.8f, 0)},
                        {timing.m_fLife, NiPoint3(0, rise, 0)}});
    }
    if (critical) {
        if (omit != "noise") {
            // A short shake of two units to either side, over after 0.15 seconds. The last key is
            // back at zero, so clamping leaves the node at rest.
            MoveController(NamedNode("noise", root),
                           {{0.0f, NiPoint3(0, 0, 0)},
                            {0.05f, NiPoint3(2, 0, 0)},
                            {0.1f, NiPoint3(-2, 0, 0)},
                            {0.15f, NiPoint3(0, 0, 0)}});
        }
        if (omit != "size") {
            // Larger at first, settling to its own size as it rises.
            ScaleController(NamedNode("size", root),
                            {{0.0f, 1.8f}, {timing.m_fRiseTime * 0.5f, 1.0f}, {timing.m_fLife, 1.0f}});
        }
    }
    if (omit != "Plane01") {
        const std::uint8_t white[3] = {255, 255, 255};
        NiSourceTexturePtr texture = TextTexture("", 1, 4, 4, 0, 0, true);
        NiPointer<NiTriShape> plane = TextShape("Plane01", texture, 4, 4, white);
        root->AttachChild(plane);
        // Full alpha until the fade starts, then down to nothing at the end of the life. The cast
        // holds because TextShape gives each shape a material.
        AlphaController(static_cast<NiMaterialProperty*>(plane->GetProperty(NiProperty::MATERIAL)),
                        {{0.0f, 1.0f}, {timing.m_fFadeStart, 1.0f}, {timing.m_fLife, 0.0f}});
    }
    return Save(root);
}

namespace {

// An overlay picture: a named root with the picture's plate centred on it (it stands where
// it is placed), lit in the colour, its alpha fading in, holding and fading out over
// `seconds`. The overlay is drawn as it stands, not as a window: its camera looks along
// +z with y down, so the plate is seen from behind (both sides drawn).
std::vector<std::uint8_t> SaveOverlayPlate(const char* rootName, const char* plateName, NiSourceTexture* texture,
                                           std::uint32_t width, std::uint32_t height,
                                           const std::uint8_t (&color)[3], float seconds,
                                           const OverlayLook& look) {
    NiNodePtr root = new NiNode;
    root->SetName(rootName);
    NiNode* panel = NamedNode("Panel", root);
    // Nine numbers, row by row. The turn is expected to be applied when the overlay is played, so
    // place and corners are laid out under its inverse and come out straight: the turn times its
    // inverse leaves them as they were.
    const float* t = look.m_afPlayedTurn;
    const NiMatrix3 turn(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
    const NiMatrix3 undo = turn.InverseOrZero();
    // The quad starts at its corner, so half its size is taken off to bring its middle to the
    // wanted centre. With a width of 200 and a centre at 400 it starts at 300. The halves are
    // whole numbers, so an odd size loses half a unit.
    panel->SetTranslate(undo * NiPoint3(look.m_fCentreX - static_cast<float>(width / 2),
                                        look.m_fCentreY - static_cast<float>(height / 2), 0));
    NiPointer<NiTriShape> plate = TextShape(plateName, texture, width, height, color);
    // The plate's corners laid out under the inverse turn (as they stand: no turn).
    NiGeometryData* data = plate->GetModelData();
    if (data) {
        for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
            data->GetVertices()[i] = undo * data->GetVertices()[i];
        }
        // The bound still fits the corners before they were turned. Left so, culling could drop a
        // plate that is in view.
        NiBound bound;
        bound.ComputeFromData(data->GetVertexCount(), data->GetVertices());
        data->SetBound(bound);
    }
    NiStencilPropertyPtr sides = new NiStencilProperty;
    sides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    plate->AddProperty(sides);
    panel->AttachChild(plate);
    auto* material = static_cast<NiMaterialProperty*>(plate->GetProperty(NiProperty::MATERIAL));
    // The pulse starts and ends at the same alpha, 0.35, so the loop has no jump.
    if (look.m_bPulse) {
        AlphaController(material, {{0.0f, 0.35f}, {seconds * 0.5f, 1.0f}, {seconds, 0.35f}}, NiTimeController::LOOP);
    } else {
        // With 4 seconds the plate is fully there at 0.6, holds until 3 and is gone at 4.
        AlphaController(material,
                        {{0.0f, 0.0f}, {seconds * 0.15f, 1.0f}, {seconds * 0.75f, 1.0f}, {seconds, 0.0f}});
    }
    return Save(root);
}

} // namespace

// Sizes the plate from its word, paints the word inside a border and leaves placing and fading to
// SaveOverlayPlate. "Miss" gives 18 * 8 + 24 = 168 by 40 + 24 = 64.
std::vector<std::uint8_t> BuildBannerNif(const char* word, std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue, float seconds, const OverlayLook& look) {
    constexpr int cell = 8;
    constexpr std::uint32_t border = 12;
    const std::uint32_t width = TextCells(word) * static_cast<std::uint32_t>(cell) + 2 * border;
    const std::uint32_t height = 5 * cell + 2 * border;
    const std::uint8_t color[3] = {red, green, blue};
    // A dark plate with the word in the banner's colour on it.
    NiSourceTexturePtr texture = TextTexture(word, cell, width, height, border, border, !look.m_bClearGround);
    return SaveOverlayPlate("Banner", "Plate", texture, width, height, color, seconds, look);
}

// Draws a ring when `right` is set and a cross otherwise, testing each pixel against the shape.
// There is no smoothing, so edges are hard. The picture is white and takes its colour from the
// material, as text does.
std::vector<std::uint8_t> BuildQuizMarkNif(bool right, std::uint8_t red, std::uint8_t green,
                                           std::uint8_t blue, float seconds, std::uint32_t size,
                                           const OverlayLook& look) {
    NiPixelDataPtr pixels = new NiPixelData(size, size, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texels = pixels->GetPixels(0, 0);
    std::memset(texels, 0, static_cast<std::size_t>(size) * size * 4);
    // All measures follow from the half size, so the mark keeps its proportions. A size of 64
    // gives a half of 32 and a stroke of 7.04.
    const float half = static_cast<float>(size) / 2.0f;
    const float stroke = half * 0.22f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Measured from the middle, in pixels.
            const float dx = static_cast<float>(x) + 0.5f - half;
            // The added half measures from the pixel's middle, which keeps the mark symmetrical.
            const float dy = static_cast<float>(y) + 0.5f - half;
            bool inside = false;
            if (right) {
                // The ring lies between two radii, its outer edge a little inside the picture. At
                // size 64 these are 22.4 and 29.44.
                const float reach = std::sqrt(dx * dx + dy * dy);
                inside = reach <= half * 0.92f && reach >= half * 0.92f - stroke;
            } else {
                // Within the stroke's half width of either diagonal, short of the corners.
                const float along = std::max(std::fabs(dx), std::fabs(dy));
                // The difference and the sum of the offsets, divided by the root of two, are the
                // distances to the two diagonals. At size 64 the offsets 10.5 and 6.5 give 2.83,
                // within half the stroke of 3.52, so the pixel is painted.
                const float off = std::min(std::fabs(dx - dy), std::fabs(dx + dy)) / std::sqrt(2.0f);
                inside = along <= half * 0.8f && off <= stroke / 2.0f;
            }
            if (inside) {
                std::uint8_t* texel = texels + (static_cast<std::size_t>(y) * size + x) * 4;
                texel[0] = texel[1] = texel[2] = texel[3] = 255;
            }
        }
    }
    NiSourceTexturePtr texture = new NiSourceTexture;
    texture->SetSourcePixelData(pixels);
    const std::uint8_t color[3] = {red, green, blue};
    return SaveOverlayPlate(right ? "QuizO" : "QuizX", "Mark", texture, size, size, color, seconds, look);
}

// White everywhere, with only the alpha changing: full in the middle and falling to nothing at the
// circle that touches the edges. The result is a DDS picture, not a scene file.
std::vector<std::uint8_t> BuildBlindTexture(std::uint32_t size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    // Measured between the first and last pixel index, so the offsets below run from exactly -1 to
    // 1.
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            // One in the middle and zero on the circle; the corners lie beyond it and would be
            // negative without the clamp.
            const float reach = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The factor 1.5, cut at 1, keeps the inner third of the radius at full alpha. Halfway
            // out, 0.5 becomes 0.75 and the byte is 191.
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, reach * 1.5f)));
        }
    }
    return WriteDds32(size, size, rgba);
}

} // namespace combattext

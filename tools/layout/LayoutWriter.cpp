/*
 * Turns a text description of a window layout into a scene of nodes, textured quads and cameras,
 * and that scene into NIF bytes or a file. Textures are made first, one per entry of the
 * description, so that elements can refer to them by index. The elements are then walked once in
 * order, with a stack of parent nodes giving the nesting, and each picture is reduced to quad
 * specs that become one triangle shape. Parsing, building, streaming and writing follow one
 * another, and a stage that fails ends the chain with false and an error text. Listing names is a
 * separate walk over a finished scene.
 */
#include "tools/layout/LayoutWriter.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <memory>

namespace {

// A texture with a file name keeps only that reference and gets no pixels here, whatever colour or
// paints it also has. Otherwise the base colour fills the whole picture and the paints go over it
// in list order, so a later one covers an earlier one where they overlap.
NiSourceTexturePtr MakeLayoutTexture(const LayoutTexture& texture) {
    NiSourceTexturePtr result = new NiSourceTexture;
    if (!texture.m_kFile.empty()) {
        result->SetFilename(texture.m_kFile.c_str());
        return result;
    }
    NiPixelDataPtr pixels =
        new NiPixelData(texture.m_uiWidth, texture.m_uiHeight, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texels = pixels->GetPixels(0, 0);
    const auto fill = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
                          const std::uint8_t (&rgba)[4]) {
        for (std::uint32_t y = y0; y < y0 + h; ++y) {
            for (std::uint32_t x = x0; x < x0 + w; ++x) {
                // Texels lie row after row, four bytes each: in a picture 64 wide, texel (3, 2)
                // starts at byte (2 * 64 + 3) * 4 = 524. The copy replaces all four bytes, alpha
                // included, without blending.
                std::copy(rgba, rgba + 4, texels + (static_cast<std::size_t>(y) * texture.m_uiWidth + x) * 4);
            }
        }
    };
    fill(0, 0, texture.m_uiWidth, texture.m_uiHeight, texture.m_aucRGBA);
    for (const LayoutPaint& paint : texture.m_kPaints) {
        fill(paint.m_uiX, paint.m_uiY, paint.m_uiW, paint.m_uiH, paint.m_aucRGBA);
    }
    result->SetSourcePixelData(pixels);
    return result;
}

class LayoutSceneBuilder {
public:
    // The textures keep the description's order, so an element's texture index fits both the
    // description's list and this one. Shapes with the same index share one texture object.
    explicit LayoutSceneBuilder(const LayoutDescription& description)
        : m_kDescription(description) {
        for (const LayoutTexture& texture : description.m_kTextures) {
            m_kTextures.push_back(MakeLayoutTexture(texture));
        }
    }

    // The last entry of the parent stack receives the next object: a NODE pushes itself, an END
    // pops it, the other kinds only attach. NODE a, QUAD q, END, QUAD r gives a root holding a and
    // r, with q inside a.
    NiNodePtr Build() {
        NiNodePtr root = new NiNode;
        root->SetName(m_kDescription.m_kRootName.c_str());
        // Plain pointers are enough, since the root is held by `root` and every other node by the
        // parent it was attached to.
        std::vector<NiNode*> parents = {root};
        for (const LayoutElement& element : m_kDescription.m_kElements) {
            switch (element.m_eKind) {
            case LayoutElement::NODE: {
                NiNodePtr node = new NiNode;
                node->SetName(element.m_kName.c_str());
                if (element.m_fTurn != 0.0f) {
                    NiMatrix3 turn;
                    // Turns are given in degrees and the matrix takes radians: 90 becomes about
                    // 1.5708. A turn of zero leaves the node's own rotation alone.
                    turn.MakeZRotation(element.m_fTurn * 0.017453292f);
                    node->SetRotate(turn);
                }
                // Attaching comes before pushing; the other way round the node would become its
                // own child.
                parents.back()->AttachChild(node);
                parents.push_back(node);
                break;
            }
            case LayoutElement::END:
                parents.pop_back();
                break;
            case LayoutElement::QUAD:
                parents.back()->AttachChild(MakePicture(element.m_kName, element, {Quad(element, 0)}));
                break;
            case LayoutElement::BUTTON:
                // Each state is a shape of its own, named with the element's name plus the state's
                // text: "Ok" with the states "A" and "B" gives "OkA" and "OkB". The state's index
                // also picks its texels, so the order of the states must match the pictures from
                // left to right. No states, no shapes.
                for (std::size_t state = 0; state < element.m_kStates.size(); ++state) {
                    parents.back()->AttachChild(MakePicture(element.m_kName + element.m_kStates[state],
                                                            element, {Quad(element, state)}));
                }
                break;
            case LayoutElement::FRAME:
                parents.back()->AttachChild(MakePicture(element.m_kName, element, FrameQuads(element)));
                break;
            case LayoutElement::CAMERA:
                parents.back()->AttachChild(MakeCamera(element));
                break;
            }
        }
        return root;
    }

private:
    // A negative index means that the element has no texture.
    const LayoutTexture* TextureOf(const LayoutElement& element) const {
        return element.m_iTexture < 0 ? nullptr
                                      : &m_kDescription.m_kTextures[static_cast<std::size_t>(element.m_iTexture)];
    }

    // The texel rectangle an element shows: its "uv" rectangle moved `shift` widths to
    // the right, or the whole texture; false when neither is known.
    bool Texels(const LayoutElement& element, std::size_t shift, LayoutRect& texels) const {
        const LayoutTexture* texture = TextureOf(element);
        if (element.m_bTexels) {
            texels = element.m_kTexels;
            // A rectangle at x 10 with width 40 starts at 10 + 2 * 40 = 90 for the state with
            // index 2.
            texels.m_fX += static_cast<float>(shift) * texels.m_fW;
            return true;
        }
        if (!texture || texture->m_uiWidth == 0) {
            return false;
        }
        // The whole texture is taken without the shift, so without a rectangle of its own every
        // button state shows the same picture.
        texels = {0.0f, 0.0f, static_cast<float>(texture->m_uiWidth),
                  static_cast<float>(texture->m_uiHeight)};
        return true;
    }

    // The quad of a picture over a part of its texel rectangle (given in pixels of the
    // rectangle), at `place`.
    LayoutQuadSpec QuadOver(const LayoutElement& element, const LayoutRect& place,
                            const LayoutRect& texels, const LayoutRect& part) const {
        LayoutQuadSpec quad;
        quad.m_kRect = place;
        const LayoutTexture* texture = TextureOf(element);
        if (texture && texture->m_uiWidth != 0) {
            const float w = static_cast<float>(texture->m_uiWidth);
            const float h = static_cast<float>(texture->m_uiHeight);
            // In a texture 256 wide, a rectangle at 64 with a part at 8 that is 16 wide runs from
            // 72 / 256 = 0.28125 to 88 / 256 = 0.34375.
            quad.m_fU0 = (texels.m_fX + part.m_fX) / w;
            quad.m_fV0 = (texels.m_fY + part.m_fY) / h;
            quad.m_fU1 = (texels.m_fX + part.m_fX + part.m_fW) / w;
            quad.m_fV1 = (texels.m_fY + part.m_fY + part.m_fH) / h;
        } else {
            // A file of unknown size shown whole: the part's share of the rectangle.
            quad.m_fU0 = part.m_fX / texels.m_fW;
            // In a rectangle 64 high, a part at 8 that is 16 high runs from 0.125 to 0.375.
            quad.m_fV0 = part.m_fY / texels.m_fH;
            quad.m_fU1 = (part.m_fX + part.m_fW) / texels.m_fW;
            quad.m_fV1 = (part.m_fY + part.m_fH) / texels.m_fH;
        }
        return quad;
    }

    LayoutQuadSpec Quad(const LayoutElement& element, std::size_t state) const {
        LayoutRect texels;
        if (!Texels(element, state, texels)) {
            // The coordinates keep their defaults of 0 to 1, which show the whole picture without
            // its size being known.
            LayoutQuadSpec quad;
            quad.m_kRect = element.m_kRect;
            return quad;
        }
        return QuadOver(element, element.m_kRect, texels, {0.0f, 0.0f, texels.m_fW, texels.m_fH});
    }

    // Nine quads: corners of border x border, edges stretched along, the centre both ways.
    std::vector<LayoutQuadSpec> FrameQuads(const LayoutElement& element) const {
        const LayoutRect& r = element.m_kRect;
        const float b = element.m_fBorder;
        LayoutRect texels;
        if (!Texels(element, 0, texels)) {
            // Without a picture the frame is its own texel rectangle.
            texels = {0.0f, 0.0f, r.m_fW, r.m_fH};
        }
        // A frame at x 10, 100 wide with a border of 8, has columns at 10, 18 and 102 with widths
        // 8, 84 and 8. Rows follow the same pattern.
        const float placeX[3] = {r.m_fX, r.m_fX + b, r.m_fX + r.m_fW - b};
        const float placeW[3] = {b, r.m_fW - 2.0f * b, b};
        const float placeY[3] = {r.m_fY, r.m_fY + b, r.m_fY + r.m_fH - b};
        const float placeH[3] = {b, r.m_fH - 2.0f * b, b};
        // The same border is cut from the texels, so corners keep their size while the middle
        // stretches: 32 texels with a border of 8 split into 8, 16 and 8, and the 16 are drawn
        // over the 84 above.
        const float partX[3] = {0.0f, b, texels.m_fW - b};
        const float partW[3] = {b, texels.m_fW - 2.0f * b, b};
        const float partY[3] = {0.0f, b, texels.m_fH - b};
        const float partH[3] = {b, texels.m_fH - 2.0f * b, b};
        std::vector<LayoutQuadSpec> quads;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // A border of half the size leaves no middle to draw.
                if (placeW[column] <= 0.0f || placeH[row] <= 0.0f) {
                    // A border of zero likewise drops the corners and edges and leaves the centre
                    // alone.
                    continue;
                }
                quads.push_back(QuadOver(element, {placeX[column], placeY[row], placeW[column], placeH[row]},
                                         texels,
                                         {partX[column], partY[row], partW[column], partH[row]}));
            }
        }
        return quads;
    }

    // All quads go into one shape with one name and one set of properties. An element without a
    // texture gets no texturing property, and one without alpha gets no blending property.
    NiAVObjectPtr MakePicture(const std::string& name, const LayoutElement& element,
                              const std::vector<LayoutQuadSpec>& quads) const {
        NiPointer<NiTriShape> shape = MakeLayoutQuads(quads);
        shape->SetName(name.c_str());
        if (element.m_iTexture >= 0) {
            NiTexturingPropertyPtr texturing = new NiTexturingProperty;
            texturing->SetBaseTexture(m_kTextures[static_cast<std::size_t>(element.m_iTexture)]);
            // Clamping keeps filtering at the picture's border from mixing in texels of the
            // opposite edge.
            texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
            shape->AddProperty(texturing);
        }
        if (element.m_bAlpha) {
            NiAlphaPropertyPtr alpha = new NiAlphaProperty;
            alpha->SetAlphaBlending(true);
            // The usual blend: the picture weighted by its alpha plus what lies behind weighted by
            // one minus that alpha.
            alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
            alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
            shape->AddProperty(alpha);
        }
        return NiAVObjectPtr(shape.Get());
    }

    static NiAVObjectPtr MakeCamera(const LayoutElement& element) {
        NiPointer<NiCamera> camera = new NiCamera;
        camera->SetName(element.m_kName.c_str());
        const float* f = element.m_afFrustum;
        camera->SetViewFrustum(NiFrustum(f[0], f[1], f[2], f[3], f[4], f[5], element.m_bOrtho));
        camera->SetTranslate(NiPoint3(element.m_afAt[0], element.m_afAt[1], element.m_afAt[2]));
        // Brings the translation just set into the world transform before the camera is turned.
        // The camera has no parent yet, so place and target are both in the space of the node it
        // is attached to afterwards.
        camera->Update(0.0f, false);
        // A target at the camera's own place or an up vector along the view keeps the
        // camera's default turn.
        camera->LookAt(NiPoint3(element.m_afLook[0], element.m_afLook[1], element.m_afLook[2]),
                       NiPoint3(element.m_afUp[0], element.m_afUp[1], element.m_afUp[2]));
        return NiAVObjectPtr(camera.Get());
    }

    // Held by reference, so the description must outlive the builder.
    const LayoutDescription& m_kDescription;
    std::vector<NiSourceTexturePtr> m_kTextures;
};

// Adds an object's name before those of its children. Null is accepted because a node's child
// array may have empty slots; names that occur twice are listed twice.
void CollectLayoutNames(NiAVObject* object, std::vector<std::string>& names) {
    if (!object) {
        return;
    }
    if (const char* name = object->GetName(); name && *name) {
        names.emplace_back(name);
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            CollectLayoutNames(node->GetAt(i), names);
        }
    }
}

} // namespace

// Every quad gets four vertices of its own, even where quads touch, because neighbours may need
// different texture coordinates at the same place.
NiPointer<NiTriShape> MakeLayoutQuads(const std::vector<LayoutQuadSpec>& quads) {
    const auto count = static_cast<std::uint16_t>(quads.size());
    // The three arrays are handed to the shape below and are not freed here.
    auto* positions = new NiPoint3[count * 4u];
    auto* uvs = new NiPoint2[count * 4u];
    auto* triangles = new std::uint16_t[count * 6u];
    for (std::uint16_t q = 0; q < count; ++q) {
        const LayoutQuadSpec& quad = quads[q];
        const LayoutRect& r = quad.m_kRect;
        // Quad 2 starts at vertex 8, so its triangles are 8, 10, 9 and 10, 11, 9.
        const auto base = static_cast<std::uint16_t>(q * 4);
        positions[base + 0] = NiPoint3(r.m_fX, r.m_fY, 0.0f);
        positions[base + 1] = NiPoint3(r.m_fX + r.m_fW, r.m_fY, 0.0f);
        positions[base + 2] = NiPoint3(r.m_fX, r.m_fY + r.m_fH, 0.0f);
        positions[base + 3] = NiPoint3(r.m_fX + r.m_fW, r.m_fY + r.m_fH, 0.0f);
        uvs[base + 0] = NiPoint2(quad.m_fU0, quad.m_fV0);
        uvs[base + 1] = NiPoint2(quad.m_fU1, quad.m_fV0);
        uvs[base + 2] = NiPoint2(quad.m_fU0, quad.m_fV1);
        uvs[base + 3] = NiPoint2(quad.m_fU1, quad.m_fV1);
        const std::uint16_t corners[6] = {0, 2, 1, 2, 3, 1};
        for (int i = 0; i < 6; ++i) {
            triangles[q * 6 + i] = static_cast<std::uint16_t>(base + corners[i]);
        }
    }
    // The two null arrays are normals and vertex colours, which these shapes do without; there is
    // one set of texture coordinates.
    return new NiTriShape(static_cast<std::uint16_t>(count * 4u), positions, nullptr, nullptr,
                          uvs, 1, 0, static_cast<std::uint16_t>(count * 2u), triangles);
}

// The builder lives only for this call. The returned pointer keeps the nodes and shapes alive, and
// the shapes keep their textures.
NiNodePtr BuildLayoutScene(const LayoutDescription& description) {
    return LayoutSceneBuilder(description).Build();
}

bool SaveLayoutScene(NiNode* root, std::vector<std::uint8_t>& bytes, std::string& error) {
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        error = std::string("the NIF stream refused the scene: ") + stream.GetLastErrorMessage();
        return false;
    }
    // Copies the data out, as the stream's block is freed on return. Earlier contents of `bytes`
    // are replaced, but only on success.
    bytes.assign(block.get(), block.get() + size);
    return true;
}

bool WriteLayoutNif(std::string_view description, std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    LayoutDescription parsed;
    if (!ParseLayoutDescription(description, parsed, error)) {
        return false;
    }
    NiNodePtr root = BuildLayoutScene(parsed);
    return SaveLayoutScene(root, bytes, error);
}

// The whole NIF is made in memory before the path is touched, so a bad description leaves an
// existing file as it was.
bool WriteLayoutFile(std::string_view description, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!WriteLayoutNif(description, bytes, error)) {
        return false;
    }
    if (!platform::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// A null root gives an empty list.
std::vector<std::string> ListLayoutNames(NiAVObject* root) {
    std::vector<std::string> names;
    CollectLayoutNames(root, names);
    return names;
}

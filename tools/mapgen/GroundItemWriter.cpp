/*
 * Builds small flat models in memory and turns them into NIF bytes paired with file paths. Both
 * builders start from the same square helper and differ in height and in the property they attach.
 * The saving step takes any list of named models, so other map writers use it too, and it yields
 * either every file or none.
 */
#include "tools/mapgen/GroundItemWriter.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/layout/LayoutWriter.h"

#include <string>

namespace mapgen {

namespace {

NiPointer<NiTriShape> FlatSquare(float side, float height, const char* name) {
    const float h = side * 0.5f;
    auto* positions = new NiPoint3[4]{NiPoint3(-h, -h, height), NiPoint3(h, -h, height),
                                      NiPoint3(-h, h, height), NiPoint3(h, h, height)};
    // V falls from 1 to 0 as y grows, so a picture's top edge lies toward positive y.
    auto* uvs = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f), NiPoint2(0.0f, 0.0f),
                                NiPoint2(1.0f, 0.0f)};
    // Both triangles run counter-clockwise seen from above, so they face up.
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    NiPointer<NiTriShape> square =
        new NiTriShape(4, positions, nullptr, nullptr, uvs, 1, 0, 2, triangles);
    square->SetName(name);
    return square;
}

} // namespace

NiNodePtr BuildGroundItemModel(float side) {
    NiNodePtr root = new NiNode;
    root->SetName("GroundItem");
    NiPointer<NiTriShape> square = FlatSquare(side, 1.0f, "Icon");
    square->AddProperty(new NiTexturingProperty);
    root->AttachChild(square);
    root->Update(0.0f);
    return root;
}

NiNodePtr BuildGroundItemGlow(float side) {
    NiNodePtr root = new NiNode;
    root->SetName("GroundItemGlow");
    // Height 2 keeps the glow one unit above the icon square, out of its plane.
    NiPointer<NiTriShape> square = FlatSquare(side, 2.0f, "Glow");
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    // The source is scaled by its alpha and added to what is behind it, so zero alpha leaves the
    // background unchanged.
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    square->AddProperty(alpha);
    root->AttachChild(square);
    root->Update(0.0f);
    return root;
}

std::vector<MapFile> GroundItemFiles() {
    return WriteModelFiles("ResItem\\GroundItem\\",
                           {{"GrdNIFLarge", BuildGroundItemModel(24.0f)},
                            {"GrdNIFLargeEffect_Loop", BuildGroundItemGlow(40.0f)},
                            {"GrdNIFLargeEffect_Noloop", BuildGroundItemGlow(56.0f)}});
}

std::vector<MapFile> WriteModelFiles(const std::string& folder,
                                     const std::vector<std::pair<std::string, NiNodePtr>>& models) {
    std::vector<MapFile> files;
    for (const auto& [name, model] : models) {
        MapFile file{folder + name + ".nif", {}};
        std::string error;
        // One failed save drops the files already built. An empty list of models gives the same
        // empty result.
        if (!SaveLayoutScene(model, file.m_kBytes, error)) {
            return {};
        }
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace mapgen

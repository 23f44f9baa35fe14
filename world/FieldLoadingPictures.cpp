#include "world/FieldLoadingPictures.h"

#include "engine/core/NiSourceTexture.h"

#include <utility>
#include <vector>

namespace {

using KeptPictureList = std::vector<std::pair<std::string, NiPointer<NiSourceTexture>>>;

// Never destroyed: the scene's release empties it while the renderer is there, and no
// texture may be released after the engine at the program's exit.
KeptPictureList& KeptPictures() {
    static KeptPictureList* kept = new KeptPictureList;
    return *kept;
}

} // namespace

NiSourceTexture* FieldLoadingPicture(const std::string& path) {
    auto& kept = KeptPictures();
    for (const auto& [file, texture] : kept) {
        if (file == path) {
            return texture;
        }
    }
    NiPointer<NiSourceTexture> texture =
        NiSourceTexture::CreateFromFile(path.c_str(), NiTexture::GetDefaultFormatPrefs(), false);
    if (texture) {
        kept.emplace_back(path, texture);
    }
    return texture;
}

void ReleaseFieldLoadingPictures() {
    KeptPictures().clear();
}

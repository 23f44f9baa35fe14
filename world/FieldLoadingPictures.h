#pragma once
// The loading screen's textures while a map loads. Each progress step of a load draws the
// map's loading picture and the strip again, and reading a full-screen picture costs far
// more than drawing it: the textures are read once per load and kept until the load is
// over (ReleaseFieldLoadingPictures), never past the scene's release.

#include <string>

class NiSourceTexture;

// The texture of the picture file, read on first use; null when it cannot be read.
NiSourceTexture* FieldLoadingPicture(const std::string& path);
// Lets the kept textures go (the end of a load, the scene's release).
void ReleaseFieldLoadingPictures();

// Font files, enciphered fonts and "font.ini" come from the data folder: the cipher
// checks its sum, the ini parser stays inside its text, and a font file is either taken
// by the font layer (and then measured and drawn) or refused.

#include "app/Encrypt.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FontDC.h"
#include "platform/FontRegistry.h"
#include "platform/PlatformFont.h"
#include "ui/FontFiles.h"
#include "ui/FontSlots.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace font_files_target {

// Longest input: a small font file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);

    const Encrypt::EncryptMethodXor cipher("qmtxdrwhkvplzefjucbn");
    Encrypt::Stream decoded;
    if (cipher.Decode(Encrypt::Stream(bytes), decoded)) {
        Encrypt::Stream again;
        if (!cipher.Encode(decoded, again) && decoded.GetSize() != 0) {
            std::abort();
        }
        if (decoded.GetSize() != 0 && again.GetBytes() != bytes) {
            std::abort(); // deciphering then enciphering gives the file back
        }
    }

    std::string face;
    int number = 0;
    if (ParseFontIni(std::string(bytes.begin(), bytes.end()), face, number) && face.size() > 31) {
        std::abort();
    }

    platform::FontRegistry& registry = platform::FontRegistry::Instance();
    const int registered = registry.AddFontMemory("fuzz.ttf", bytes);
    if (registered > 0) {
        // The faces FreeType read when the file was registered (opening them once more
        // would only repeat that reading).
        const auto faces = registry.GetRegisteredFaces("fuzz.ttf");
        if (faces.empty() || faces.size() != static_cast<std::size_t>(registered)) {
            std::abort(); // registered, so FreeType took it
        }
        platform::FontRequest request;
        request.m_kFaceName = faces.front()->GetFamily();
        request.m_iHeight = 16;
        if (auto font = platform::PlatformFont::Create(request)) {
            int width = 0;
            int height = 0;
            font->MeasureText("Ag\xC7\xD1", width, height);
            platform::TextBitmap bitmap(32, 32);
            font->DrawText(bitmap, 0, 0, "Ag\xC7\xD1", 0xFFFFFF, true, 0);
        }
        registry.RemoveFont("fuzz.ttf");
    } else if (registry.IsRegistered("fuzz.ttf")) {
        std::abort(); // a refused file leaves nothing registered
    }
    return 0;
}

} // namespace font_files_target

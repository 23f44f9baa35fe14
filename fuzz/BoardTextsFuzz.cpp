// Board texts come from other players and the server: names, titles, guild names, store
// titles and chat lines. Whatever bytes they hold, the name cache measures and cuts them
// at whole characters and draws them into its cell, and the store sign and the speech
// bubble lay them out over at most four lines inside their cells and compose them.
//
// Input: texts separated by zero bytes (the game's texts end at one); the first byte of
// each picks where it goes (name cache in either style, store sign, speech bubble) and
// its colour numbers, the rest is the text. The seeds are hand-written: names, Korean
// text, a store title with line feeds, a long chat line, a cut lead byte.

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FontDC.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/PrivateStoreBD.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "windows/social/boards/ScreenBoardTexture.h"
#include "windows/social/boards/SpeechBD.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace board_texts_target {

namespace {

using fuzzing::Check;

struct BoardTextsState {
    ScreenBoardManager m_kOwner;
    std::shared_ptr<const BoardFont> m_spFont = std::make_shared<BoardFont>(0);
    std::shared_ptr<const BoardFont> m_spBoxFont =
        std::make_shared<BoardFont>(0, BoardFont::Style{true, true});
    ScreenBoardTexture m_kSmall;
    ScreenBoardTexture m_kLarge;
    BoardPage m_kSpeechPage{SpeechBD::kPageWidth, SpeechBD::kPageHeight};
    BoardPage m_kStorePage{PrivateStoreBD::kPageWidth, PrivateStoreBD::kPageHeight};
    platform::TextBitmap m_kSpeechStaging{SpeechBD::kStagingWidth, SpeechBD::kStagingHeight};
    platform::TextBitmap m_kStoreStaging{PrivateStoreBD::kStagingSide,
                                         PrivateStoreBD::kStagingSide};
};

void CheckLayout(const BoardBox::Layout& kLayout, std::size_t uiSize, int iCellWidth) {
    Check(kLayout.m_iLineCount >= 0 && kLayout.m_iLineCount <= BoardBox::kMaxLines);
    for (int i = 0; i < kLayout.m_iLineCount; ++i) {
        Check(kLayout.m_auiLineStart[i] + kLayout.m_auiLineLength[i] <= uiSize);
    }
    if (kLayout.m_iLineCount > 0) {
        Check(kLayout.m_iFrameTop - 3 >= 0 && kLayout.m_iFrameBottom + 3 < 81);
        // A line is at most its limit wide, unless one character alone is wider.
        Check(kLayout.m_iFrameLeft - 3 >= -iCellWidth && kLayout.m_iFrameRight <= 2 * iCellWidth);
    }
}

} // namespace

// Longest input: a few screenfuls of names and lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static BoardTextsState* state = [] {
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        auto* made = new BoardTextsState;
        Check(made->m_kSmall.Setup(510, 14, made->m_spFont, 8));
        made->m_kSmall.SetBacking(0x7B000000);
        Check(made->m_kLarge.Setup(1020, 42, made->m_spFont, 4));
        made->m_kLarge.SetShadow(true);
        return made;
    }();
    SpeechBD speech(state->m_kOwner, 7, &state->m_kSpeechPage, &state->m_kSpeechStaging);
    PrivateStoreBD sign(state->m_kOwner, 39, &state->m_kStorePage, &state->m_kStoreStaging);
    std::size_t start = 0;
    while (start < size) {
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(data + start, 0, size - start));
        const std::size_t stop = end ? static_cast<std::size_t>(end - data) : size;
        if (stop > start) {
            const std::uint8_t selector = data[start];
            const std::string text(reinterpret_cast<const char*>(data) + start + 1, stop - start - 1);
            switch (selector & 3) {
            case 0:
            case 1: {
                ScreenBoardTexture& cache = (selector & 3) == 0 ? state->m_kSmall : state->m_kLarge;
                const ScreenBoardTexture::TextSize extent = cache.GetTextSize(text);
                Check(extent.m_iWidth >= 0 && extent.m_iWidth <= cache.GetCellWidth() + 2);
                Check(extent.m_iHeight >= 0 && extent.m_iHeight <= cache.GetCellHeight() + 2);
                const ScreenBoardTexture::DescPtr cell = cache.GetDesc(text, selector >> 2);
                // The cache is never held here: a cell is always free or recyclable.
                Check(cell != nullptr && cell->GetText() == text);
                break;
            }
            case 2:
                sign.SetText(text, *state->m_spBoxFont);
                CheckLayout(sign.GetLayout(), text.size(), PrivateStoreBD::kCellWidth);
                break;
            default:
                speech.SetTextColor(selector >> 2);
                speech.SetFrameColor(static_cast<std::uint8_t>(selector >> 5));
                speech.SetText(text, *state->m_spBoxFont);
                CheckLayout(speech.GetLayout(), speech.GetText().size(), SpeechBD::kCellWidth);
                break;
            }
        }
        start = stop + 1;
    }
    return 0;
}

} // namespace board_texts_target

// Message-box texts come from the text tables, and so do the values a box's format is
// filled with: any bytes, conversions without their values, cut double-byte characters.
// The checked formatter prints what it cannot match literally, the shown text stays
// within the box's 511 bytes without a lone lead byte where it was cut, and spreading it
// over the six lines moves on, keeps each line within its buffer and shows nothing that
// is not the text.
//
// Input: one byte of switches (bits 0-1 the number of values, bits 2-7 two bits per
// value: 0 a text, 1 a signed number, 2 an unsigned number, 3 a fraction), one byte of
// line width, then the format and the values' texts, each ended by a zero byte.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Cp949.h"
#include "ui/MsgBox.h"
#include "ui/RkFont.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace msgbox_text_target {

namespace {

RkFont& MsgBoxFuzzFont() {
    // Made once and kept for the life of the process.
    static RkFont* font = [] {
        auto* made = new RkFont();
        made->IncRefCount();
        made->Init("verdana", 12, 0, 400, 0, 1, 0, 0, 0, 0, 256, 2);
        return made;
    }();
    return *font;
}

// The text ends on a character boundary: walking it character by character lands on its
// end exactly.
bool MsgBoxFuzzWhole(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        at += platform::IsCp949Lead(text[at]) ? 2 : 1;
    }
    return at == text.size();
}

FormatArg MsgBoxFuzzArg(int kind, const std::string& text) {
    switch (kind) {
    case 1:
        return FormatArg(std::strtoll(text.c_str(), nullptr, 10));
    case 2:
        return FormatArg(static_cast<unsigned long long>(text.size()) << 30);
    case 3:
        return FormatArg(std::strtod(text.c_str(), nullptr));
    default:
        return FormatArg(std::string_view(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int count = data[0] & 3;
    const std::uint32_t width = data[1];
    std::vector<std::string> pieces(1);
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    pieces.resize(static_cast<std::size_t>(count) + 1);
    std::vector<FormatArg> args;
    for (int i = 0; i < count; ++i) {
        args.push_back(MsgBoxFuzzArg((data[0] >> (2 + 2 * i)) & 3, pieces[static_cast<std::size_t>(i) + 1]));
    }
    std::string text;
    switch (count) {
    case 0:
        text = FormatMsgBoxText(pieces[0], {});
        break;
    case 1:
        text = FormatMsgBoxText(pieces[0], {args[0]});
        break;
    case 2:
        text = FormatMsgBoxText(pieces[0], {args[0], args[1]});
        break;
    default:
        text = FormatMsgBoxText(pieces[0], {args[0], args[1], args[2]});
        break;
    }
    fuzzing::Check(text.size() < MsgBox::kTextBufferSize);
    // A text that fits the box keeps its last byte; only a cut text must end whole.
    const std::string full = FormatChecked(pieces[0], args.data(), args.size());
    fuzzing::Check(full.compare(0, text.size(), text) == 0);
    fuzzing::Check(text.size() == full.size() || MsgBoxFuzzWhole(text));

    RkFont& font = MsgBoxFuzzFont();
    const platform::FontDC* dc = font.GetDC();
    if (!dc) {
        return 0;
    }
    std::string lines[MsgBox::kLineCount];
    const int used = SpreadTextOverLines(text.c_str(), *dc, width, lines, MsgBox::kLineCount);
    fuzzing::Check(used >= 0 && used <= MsgBox::kLineCount);
    std::string shown;
    for (int i = 0; i < used; ++i) {
        const std::string& line = lines[i];
        fuzzing::Check(!line.empty() && line.size() < 256);
        shown += line;
    }
    fuzzing::Check(std::string_view(text.c_str()).substr(0, shown.size()) == shown);
    return 0;
}

} // namespace msgbox_text_target

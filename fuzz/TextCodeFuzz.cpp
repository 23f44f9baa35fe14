// Map-object and terrain description files, and NPC dialogue scripts, come from the data
// folder: whatever their text, cutting a description into tokens always moves on and ends
// (every token is inside the text, comments and separators are skipped, symbols stand
// alone), and a script's quoted value is read into its buffer without passing it or the
// end of the document.
//
// Input: one byte of switches, then
//   bit 0 clear: a description. Bit 1 turns character classes on. The separators, a zero
//     byte, the symbols, a zero byte, then the file (read from the private data folder).
//   bit 0 set: a script. A 16-bit little-endian value position, the buffer size (one
//     byte), then the document.

#include "data/ScriptDocument.h"
#include "data/WdTextCodeV0_3.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace text_code_target {

namespace {

using fuzzing::Check;

const char* const kTextCodeFile = "object.txt";

// The part of `rest` before its first zero byte (all of it without one); `rest` moves past.
std::string_view TakeUntilZero(std::string_view& rest) {
    const std::size_t zero = rest.find('\0');
    const std::string_view part = rest.substr(0, zero);
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    return part;
}

void CutDescription(std::uint8_t switches, std::string_view rest) {
    const std::string_view separators = TakeUntilZero(rest);
    const std::string_view symbols = TakeUntilZero(rest);
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / kTextCodeFile,
                       reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    WdTextCodeV0_3 code;
    code.SetClassesEnabled((switches & 2) != 0);
    code.SetSeparators(separators);
    code.SetSymbols(symbols);
    Check(code.LoadFile(kTextCodeFile));
    Check(code.GetLength() <= rest.size() && std::strlen(code.GetText()) <= code.GetLength());

    std::size_t position = 0;
    std::string token;
    std::size_t tokens = 0;
    while (code.NextToken(position, token)) {
        Check(!token.empty() && position <= code.GetLength());
        Check(++tokens <= code.GetLength());
        if ((switches & 2) && token.size() > 1) {
            for (const char c : token) {
                Check(code.IsWordChar(c)); // only a symbol stands alone
            }
        }
    }
    Check(token.empty());
}

void ReadScriptValue(std::string_view rest) {
    if (rest.size() < 3) {
        return;
    }
    const std::size_t position = static_cast<std::uint8_t>(rest[0]) |
                                 static_cast<std::size_t>(static_cast<std::uint8_t>(rest[1])) << 8;
    const std::size_t bufferSize = static_cast<std::uint8_t>(rest[2]);
    const std::string_view text = rest.substr(3);
    ScriptDocument document(text);
    ScriptNode node(0, "node", 0);
    const ScriptNode* attribute = node.AddChild(ScriptNode::kAttribute, "text", position);
    Check(node.FindAttribute("text") == attribute);
    // A buffer of exactly the size asked for, so that a write past it is caught.
    std::vector<char> buffer(bufferSize);
    document.ReadQuotedValue(*attribute, buffer);
    if (!buffer.empty()) {
        Check(std::memchr(buffer.data(), 0, buffer.size()) != nullptr);
    }
    Check(document.GetPosition() <= text.size());
}

} // namespace

// Longest input: a description or script of a few hundred lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        ReadScriptValue(rest);
    } else {
        CutDescription(data[0], rest);
    }
    return 0;
}

} // namespace text_code_target

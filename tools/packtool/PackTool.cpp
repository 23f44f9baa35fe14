// packtool: the data writers for scrambled list files and enciphered fonts.
//
//   packtool hb-build <list.txt> <file.hb>     one entry per line: "<key> <value> <text>"
//   packtool hb-dump <file.hb>                 the entries in the same form
//   packtool font-encode <font.ttf> <file.dat> enciphers a font file
//   packtool font-decode <file.dat> <font.ttf> deciphers one (checks its sum)
//
// In list texts "\\" and "\xNN" (any byte, e.g. a code page 949 character) are escapes;
// lines that are empty or start with '#' are skipped. The keys come from the settings
// module; "--settings <file>" reads overrides first.

#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "app/ScrambledListFile.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Prints the four command forms to stderr and returns 2, so a script can tell a wrong command line
// from a command that ran and failed, which returns 1.
int Usage() {
    std::fprintf(stderr, "usage: packtool [--settings <file>] hb-build <list.txt> <file.hb>\n"
                         "       packtool [--settings <file>] hb-dump <file.hb>\n"
                         "       packtool [--settings <file>] font-encode <font.ttf> <file.dat>\n"
                         "       packtool [--settings <file>] font-decode <file.dat> <font.ttf>\n");
    return 2;
}

// Gives 0 to 15 for a hex digit of either case and -1 for any other character. Unescape tests for
// the negative value before it uses the digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Turns the escapes into raw bytes, the reverse of Escape. A backslash that starts neither form,
// such as a lone one at the end or \x4 with one digit, gives false and leaves in out what was
// converted so far. out is cleared before text is read, so the two must be different strings.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
                   HexValue(text[i + 3]) >= 0) {
            // \x41 gives 4 * 16 + 1 = 65, the letter A. Exactly two digits are taken, so in \x411
            // the last 1 is plain text.
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// The result holds printable ASCII only, so an entry stays on one line even if its text has a line
// break: byte 10 comes out as \x0A.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and print with more than two
        // hex digits. The unsigned copy keeps it within 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The target is written only after every line has been accepted, so a bad line ends the run with
// an existing target file unchanged.
int BuildList(const std::string& source, const std::string& target) {
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "packtool: cannot read %s\n", source.c_str());
        return 1;
    }
    ScrambledListFile list;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in a message matches the one an editor shows.
        ++number;
        // Lists with CRLF line ends can leave the CR on the line. It would become part of the
        // text, and an empty line would no longer look empty.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        long key = 0;
        long value = 0;
        if (!(fields >> key >> value)) {
            std::fprintf(stderr, "packtool: line %d: expected <key> <value> <text>\n", number);
            return 1;
        }
        std::string rest;
        std::getline(fields, rest);
        // Only the one separating space goes. With two spaces after the value, the second belongs
        // to the text.
        if (!rest.empty() && rest[0] == ' ') {
            rest.erase(0, 1);
        }
        std::string text;
        // The list gets the text after unescaping, so \xNN reaches it as one byte and not as four
        // characters.
        if (!Unescape(rest, text) ||
            !list.Insert(static_cast<std::int32_t>(key), static_cast<std::int32_t>(value), text)) {
            std::fprintf(stderr,
                         "packtool: line %d: bad entry (64 entries, texts below 128 "
                         "bytes)\n",
                         number);
            return 1;
        }
    }
    if (!list.Save(target)) {
        std::fprintf(stderr, "packtool: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}

// Prints the entries in the form BuildList reads, with the same single space before the text, so a
// dump can be edited and built again.
int DumpList(const std::string& path) {
    ScrambledListFile list;
    if (!list.Load(path)) {
        std::fprintf(stderr, "packtool: %s is not a list file of this key\n", path.c_str());
        return 1;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        const ScrambledListFile::Entry& entry = list.GetEntry(i);
        std::printf("%d %d %s\n", entry.m_iKey, entry.m_iValue, Escape(entry.GetText()).c_str());
    }
    return 0;
}

// Serves both directions. The target is opened only after the cipher call has succeeded, so a
// failed run leaves an old target file as it was.
int Font(bool encode, const std::string& source, const std::string& target) {
    const Encrypt::EncryptMethodXor cipher(AppSettings::FontFileKey());
    Encrypt::FileStream input;
    if (!input.ReadFile(source)) {
        std::fprintf(stderr, "packtool: cannot read %s\n", source.c_str());
        return 1;
    }
    Encrypt::Stream output;
    if (!(encode ? cipher.Encode(input, output) : cipher.Decode(input, output))) {
        std::fprintf(stderr, "packtool: %s does not decipher (wrong key or damaged)\n",
                     source.c_str());
        return 1;
    }
    if (!output.WriteFile(target)) {
        std::fprintf(stderr, "packtool: cannot write %s\n", target.c_str());
        return 1;
    }
    return 0;
}

// Puts the current folder before a relative path: run in /work, data/a.hb becomes /work/data/a.hb.
// The parts are only joined, so the file need not exist. If the folder cannot be resolved, the
// path comes back unchanged.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    // With a null buffer realpath allocates the result, which is why it is freed below; free
    // accepts null.
    char* cwd = ::realpath(".", nullptr);
    std::string result = cwd ? std::string(cwd) + "/" + path : path;
    std::free(cwd);
    return result;
}

} // namespace

// The overrides have to be loaded before a command runs, because Font asks for its key only when
// it starts.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--settings") {
        if (!platform::Settings::Instance().LoadFile(args[1])) {
            std::fprintf(stderr, "packtool: cannot read settings %s\n", args[1].c_str());
            return 1;
        }
        // With the option removed the command is at index 0 in both cases, and the counts below
        // cover only the command and its files.
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 3 && args[0] == "hb-build") {
        return BuildList(args[1], args[2]);
    }
    if (args.size() == 2 && args[0] == "hb-dump") {
        return DumpList(Absolute(args[1]));
    }
    if (args.size() == 3 && (args[0] == "font-encode" || args[0] == "font-decode")) {
        return Font(args[0] == "font-encode", Absolute(args[1]), args[2]);
    }
    return Usage();
}

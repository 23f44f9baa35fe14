// The effect text's preprocessor: comments, line continuations, #include, #define (with
// and without arguments, "##" pasting), #undef, #if / #ifdef / #ifndef / #elif / #else /
// #endif, #error; #pragma lines pass on. Both the front end and the HLSL compiler then see
// the expanded text, so a macro may spell effect syntax (a technique, a compile
// statement) as well as HLSL.
#include "platform/D3DXEffectText.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace platform::fx {
namespace {

// Counted in characters: 4u << 20 is 4194304. RunFile compares it, between logical lines, with the
// finished text plus the text still waiting for expansion.
constexpr std::size_t kFxPpMaxOutput = 4u << 20;
// Bounds one token list that Expand is filling, 131072 entries. An argument expanded by Substitute
// fills its own list, so it is measured separately from the text around it.
constexpr std::size_t kFxPpMaxTokens = 1u << 17;
// The outermost text has depth 0, and Include refuses depth + 1 >= 16, so the deepest accepted
// file has depth 15. This also ends a file that keeps including itself.
constexpr std::size_t kFxPpMaxIncludeDepth = 16;
// Counts distinct names. Redefining a name that is already known still works when the table is
// full.
constexpr std::size_t kFxPpMaxMacros = 4096;
// Bounds two recursions: the level in Expand and the nesting of an #if expression. Both compare
// with ">", so 64 is accepted and 65 fails.
constexpr std::size_t kFxPpMaxExpansionDepth = 64;

enum class PpKind : std::uint8_t { IDENT, NUMBER, STRING, SPACE, OTHER };

// A token keeps its exact spelling, so joining the texts of a token list gives source text again.
// Flush builds its output that way.
struct PpToken {
    PpKind m_eKind = PpKind::OTHER;
    std::string m_kText;
};
using PpTokens = std::vector<PpToken>;

// m_bFunction tells "#define F() x" from "#define F x": both have an empty parameter list, but the
// first is replaced just where a "(" follows the name.
struct PpMacro {
    bool m_bFunction = false;
    std::vector<std::string> m_kParameters;
    PpTokens m_kBody;
};

// The cast matters here and in the other character tests: passing a negative char to the <cctype>
// functions is undefined, and bytes above 127 can be negative.
bool PpIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool PpIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits text without losing a character: every branch moves i forward by at least one, and the
// token takes everything from start to i. Line breaks are part of SPACE tokens, so an invocation
// can run over several lines. Punctuation comes out one character at a time, so "##" and "&&" are
// two tokens that later code must recognise as pairs.
PpTokens PpLex(std::string_view text) {
    PpTokens tokens;
    tokens.reserve(text.size() / 3 + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        PpToken token;
        const std::size_t start = i;
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            token.m_eKind = PpKind::SPACE;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
        } else if (PpIdentStart(c)) {
            token.m_eKind = PpKind::IDENT;
            while (i < text.size() && PpIdent(text[i])) {
                ++i;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < text.size() &&
                    std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            token.m_eKind = PpKind::NUMBER;
            // A sign belongs to the number just after e or E, so "1e-5" is one token while "1-5"
            // is three. Looking at text[i - 1] stays in range because the first character is a
            // digit or a dot, which the earlier tests accept.
            while (i < text.size() &&
                   (PpIdent(text[i]) || text[i] == '.' ||
                    ((text[i] == '-' || text[i] == '+') && (text[i - 1] == 'e' || text[i - 1] == 'E')))) {
                ++i;
            }
        } else if (c == '"') {
            token.m_eKind = PpKind::STRING;
            ++i;
            // A backslash has no special meaning inside a string. An unclosed string stops before
            // the line break, so it cannot swallow the following lines.
            while (i < text.size() && text[i] != '"' && text[i] != '\n') {
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                ++i;
            }
        } else {
            ++i;
        }
        token.m_kText.assign(text.substr(start, i - start));
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::size_t PpSkipSpace(const PpTokens& tokens, std::size_t at) {
    while (at < tokens.size() && tokens[at].m_eKind == PpKind::SPACE) {
        ++at;
    }
    return at;
}

// A list of nothing but spaces becomes empty. Expand relies on this to recognise "F( )" as a call
// without arguments.
void PpTrim(PpTokens& tokens) {
    while (!tokens.empty() && tokens.back().m_eKind == PpKind::SPACE) {
        tokens.pop_back();
    }
    std::size_t first = PpSkipSpace(tokens, 0);
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(first));
}

// Comments become a space (block comments keep their line breaks); strings are kept.
bool PpStripComments(std::string_view text, std::string& out, std::string& errors) {
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i++;
            while (i < text.size() && text[i] != '"' && text[i] != '\n') {
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                ++i;
            }
            out.append(text.substr(start, i - start));
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            out += ' ';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos) {
                // Line breaks inside comments are kept in out, so counting those written so far
                // gives the line on which the open comment starts, within this text.
                std::size_t line = 1;
                for (const char k : out) {
                    line += k == '\n';
                }
                errors = "line " + std::to_string(line) + ": unterminated comment";
                return false;
            }
            out += ' ';
            for (std::size_t k = i; k < close; ++k) {
                if (text[k] == '\n') {
                    out += '\n';
                }
            }
            i = close + 2;
        } else {
            out += c;
            ++i;
        }
    }
    return true;
}

// Holds the state of one run. RunFile gathers ordinary lines in m_kPending, and each directive
// line first makes Flush expand them into m_kOut, so text sees the macros as they stood at that
// point in the source. Directive then changes the macros or conditions, or enters an included file
// through RunFile again. Macros, conditions, output and the first error are shared by all nested
// files.
class EffectPreprocessor {
public:
    explicit EffectPreprocessor(const EffectIncludeReader& reader) : m_kReader(reader) {}

    bool Run(std::string_view text, std::string& out, std::string& errors) {
        const bool ok = RunFile(text, 0);
        // Text after the last directive is still pending here. This expansion can fail too, and
        // Flush returns nothing, so m_kErrors has to be tested after it as well as ok.
        Flush();
        if (!ok || !m_kErrors.empty()) {
            errors = m_kErrors.empty() ? "preprocessing failed" : m_kErrors;
            return false;
        }
        // Reached on success alone; after a failure the caller's out is left as it was.
        out = std::move(m_kOut);
        return true;
    }

private:
    // One entry for each open #if group, innermost last. m_bParentActive is fixed when the group
    // opens, so an #else inside a skipped region cannot switch lines back on. m_bElse makes a
    // later #elif or second #else an error.
    struct Condition {
        bool m_bActive = true;      // this branch's lines are kept
        bool m_bTaken = false;      // some branch of the group was taken
        bool m_bParentActive = true;
        bool m_bElse = false;
    };

    // The first error wins, so messages from callers unwinding afterwards do not hide the cause.
    // It returns false so that callers can write "return Fail(...)". The line is that of the
    // outermost text: inside an included file it names the #include line, and for an error found
    // in Flush it names the point where the flush happened.
    bool Fail(const std::string& message) {
        if (m_kErrors.empty()) {
            m_kErrors = "line " + std::to_string(m_uiLine) + ": " + message;
        }
        return false;
    }

    bool Active() const { return m_kConditions.empty() || m_kConditions.back().m_bActive; }

    bool RunFile(std::string_view raw, std::size_t depth) {
        std::string text;
        // Runs over the whole text before any directive is seen, so an unterminated comment fails
        // even inside a branch that would be skipped.
        if (!PpStripComments(raw, text, m_kErrors)) {
            return false;
        }
        // The count must be the same at the end of this text, so a group cannot be left open for
        // the including file to close.
        const std::size_t conditions = m_kConditions.size();
        std::size_t at = 0;
        // "<=" lets an empty text, or the empty piece after a final line break, go through once. A
        // piece without a line break sets at to text.size() + 1, which ends the loop.
        while (at <= text.size()) {
            // One logical line: backslash-newline joins physical lines.
            std::string line;
            std::size_t breaks = 0;
            for (;;) {
                const std::size_t end = text.find('\n', at);
                const std::size_t stop = end == std::string::npos ? text.size() : end;
                std::string_view piece(text.data() + at, stop - at);
                at = stop + 1;
                // Counts the physical line breaks in the logical line. A #define spread over three
                // lines has breaks == 3, and both the line counter and the output advance by
                // three.
                breaks += end != std::string::npos;
                std::size_t trimmed = piece.size();
                // Blanks and a carriage return after the backslash are ignored when looking for a
                // continuation, so files with "\r\n" endings work. A backslash at the very end of
                // the text, with no line break after it, stays as ordinary text.
                while (trimmed > 0 && (piece[trimmed - 1] == '\r' || piece[trimmed - 1] == ' ' ||
                                       piece[trimmed - 1] == '\t')) {
                    --trimmed;
                }
                if (trimmed > 0 && piece[trimmed - 1] == '\\' && end != std::string::npos) {
                    line.append(piece.substr(0, trimmed - 1));
                    line += ' ';
                    continue;
                }
                line.append(piece);
                break;
            }
            const std::size_t first = line.find_first_not_of(" \t\r\f\v");
            if (first != std::string::npos && line[first] == '#') {
                // Must come before Directive: the gathered lines have to be expanded before a
                // #define or #undef changes the table. It also means that the arguments of an
                // invocation cannot continue past a directive line.
                Flush();
                if (!Directive(std::string_view(line).substr(first + 1), depth)) {
                    return false;
                }
                m_kOut.append(breaks, '\n');
            } else if (Active()) {
                m_kPending += line;
                m_kPending.append(breaks, '\n');
            } else {
                // Writing straight to m_kOut keeps the order, since a branch becomes inactive
                // through a directive and that directive has already emptied m_kPending.
                m_kOut.append(breaks, '\n');
            }
            if (depth == 0) {
                // Advances after the line is handled, so errors name the first physical line of a
                // continued directive. Included files leave the counter alone.
                m_uiLine += breaks;
            }
            if (at > text.size()) {
                break;
            }
            if (m_kOut.size() + m_kPending.size() > kFxPpMaxOutput) {
                return Fail("the expanded effect is too long");
            }
        }
        if (m_kConditions.size() != conditions) {
            return Fail("#endif missing");
        }
        return m_kErrors.empty();
    }

    // Expands the lines gathered since the last directive (an invocation may span lines).
    void Flush() {
        if (m_kPending.empty()) {
            return;
        }
        // With no macros there is nothing to replace, so the text goes through without being split
        // into tokens.
        if (m_kMacros.empty()) {
            m_kOut += m_kPending;
            m_kPending.clear();
            return;
        }
        PpTokens expanded;
        std::set<std::string> disabled;
        // A failure is left in m_kErrors for RunFile and Run to find; the pending text is dropped
        // either way.
        if (Expand(PpLex(m_kPending), disabled, 0, expanded)) {
            for (const PpToken& token : expanded) {
                m_kOut += token.m_kText;
            }
        }
        m_kPending.clear();
    }

    // Takes the text after "#". The conditionals are handled before the Active() test because
    // groups must be tracked inside skipped regions too; the other directives have no effect
    // there, and even an unknown one is accepted.
    bool Directive(std::string_view line, std::size_t depth) {
        PpTokens tokens = PpLex(line);
        std::size_t at = PpSkipSpace(tokens, 0);
        const std::string name = at < tokens.size() ? tokens[at].m_kText : "";
        ++at;
        // at was stepped past the name and can lie beyond the end when the line is a bare "#", so
        // the start is clamped to the list's size.
        PpTokens rest(tokens.begin() + static_cast<std::ptrdiff_t>(std::min(at, tokens.size())),
                      tokens.end());
        PpTrim(rest);
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            Condition condition;
            condition.m_bParentActive = Active();
            bool value = false;
            // In a skipped region the condition is not evaluated, so a bad expression there is no
            // error. The entry is still pushed so that the matching #endif removes the right one.
            if (condition.m_bParentActive) {
                if (name == "if") {
                    if (!Evaluate(rest, value)) {
                        return false;
                    }
                } else {
                    if (rest.empty() || rest[0].m_eKind != PpKind::IDENT) {
                        return Fail("#" + name + " needs a name");
                    }
                    value = m_kMacros.count(rest[0].m_kText) != 0;
                    value = name == "ifdef" ? value : !value;
                }
            }
            condition.m_bActive = condition.m_bParentActive && value;
            condition.m_bTaken = condition.m_bActive;
            m_kConditions.push_back(condition);
            return true;
        }
        if (name == "elif" || name == "else") {
            if (m_kConditions.empty() || m_kConditions.back().m_bElse) {
                return Fail("#" + name + " without #if");
            }
            Condition& condition = m_kConditions.back();
            bool value = name == "else";
            // Evaluates the expression just when its result can matter. For "#if 0", "#elif 1",
            // "#else": the #elif finds m_bTaken false, evaluates to true and sets it; the #else
            // then finds it set and stays inactive.
            if (name == "elif" && condition.m_bParentActive && !condition.m_bTaken &&
                !Evaluate(rest, value)) {
                return false;
            }
            condition.m_bElse = name == "else";
            condition.m_bActive = condition.m_bParentActive && !condition.m_bTaken && value;
            condition.m_bTaken |= condition.m_bActive;
            return true;
        }
        if (name == "endif") {
            if (m_kConditions.empty()) {
                return Fail("#endif without #if");
            }
            m_kConditions.pop_back();
            return true;
        }
        if (!Active()) {
            return true;
        }
        if (name == "define") {
            return Define(rest);
        }
        if (name == "undef") {
            if (rest.empty() || rest[0].m_eKind != PpKind::IDENT) {
                return Fail("#undef needs a name");
            }
            m_kMacros.erase(rest[0].m_kText);
            return true;
        }
        if (name == "include") {
            return Include(rest, depth);
        }
        if (name == "error") {
            std::string message;
            for (const PpToken& token : rest) {
                message += token.m_kText;
            }
            return Fail("#error " + message);
        }
        if (name == "pragma") {
            // Copied without macro expansion. Going directly to m_kOut keeps its place, because
            // the lines before it have already been flushed.
            m_kOut += "#" + std::string(line);
            return true;
        }
        if (name == "line" || name.empty()) {
            return true;
        }
        return Fail("unknown directive #" + name);
    }

    // Stores a macro, silently replacing an earlier one of the same name. The body is kept
    // unexpanded, so macros it mentions are looked up at the time of use and may be defined later.
    bool Define(const PpTokens& rest) {
        if (rest.empty() || rest[0].m_eKind != PpKind::IDENT) {
            return Fail("#define needs a name");
        }
        if (m_kMacros.size() >= kFxPpMaxMacros && !m_kMacros.count(rest[0].m_kText)) {
            return Fail("too many macros");
        }
        PpMacro macro;
        std::size_t at = 1;
        // Spaces are tokens, so "#define F(x) x" has "(" at index 1, while "#define F (x)" has a
        // space there and becomes a plain macro with the body "(x)".
        if (at < rest.size() && rest[at].m_kText == "(") {
            // No space between the name and "(": a macro with arguments.
            macro.m_bFunction = true;
            ++at;
            for (;;) {
                at = PpSkipSpace(rest, at);
                // ")" is accepted here for an empty list alone. After a comma a name must follow,
                // so "(a,)" fails.
                if (at < rest.size() && rest[at].m_kText == ")" && macro.m_kParameters.empty()) {
                    ++at;
                    break;
                }
                if (at >= rest.size() || rest[at].m_eKind != PpKind::IDENT) {
                    return Fail("macro parameter expected");
                }
                macro.m_kParameters.push_back(rest[at++].m_kText);
                at = PpSkipSpace(rest, at);
                if (at < rest.size() && rest[at].m_kText == ",") {
                    ++at;
                    continue;
                }
                if (at < rest.size() && rest[at].m_kText == ")") {
                    ++at;
                    break;
                }
                return Fail("')' missing in the macro's parameters");
            }
        }
        macro.m_kBody.assign(rest.begin() + static_cast<std::ptrdiff_t>(at), rest.end());
        PpTrim(macro.m_kBody);
        m_kMacros[rest[0].m_kText] = std::move(macro);
        return true;
    }

    // Takes the name between quotes or angle brackets as written, without macro expansion, and
    // hands it to the reader in the same way for both forms. The included text shares the macro
    // table, so its definitions remain in force afterwards.
    bool Include(const PpTokens& rest, std::size_t depth) {
        std::string name;
        if (!rest.empty() && rest[0].m_eKind == PpKind::STRING && rest[0].m_kText.size() >= 2) {
            name = rest[0].m_kText.substr(1, rest[0].m_kText.size() - 2);
        } else if (!rest.empty() && rest[0].m_kText == "<") {
            for (std::size_t k = 1; k < rest.size() && rest[k].m_kText != ">"; ++k) {
                name += rest[k].m_kText;
            }
        }
        if (name.empty()) {
            return Fail("#include needs a file name");
        }
        if (!m_kReader) {
            return Fail("#include \"" + name + "\": no folder to include from");
        }
        if (depth + 1 >= kFxPpMaxIncludeDepth) {
            return Fail("#include nested too deeply");
        }
        std::string text;
        if (!m_kReader(name, text)) {
            return Fail("cannot include \"" + name + "\"");
        }
        return RunFile(text, depth + 1);
    }

    // Splits the arguments of an invocation whose "(" is at `at`; `at` ends after ")".
    static bool Arguments(const PpTokens& tokens, std::size_t& at, std::vector<PpTokens>& args) {
        int nesting = 0;
        args.assign(1, {});
        // Commas inside inner parentheses do not split: "F((a, b), c)" gives the two arguments
        // "(a, b)" and "c". Running out of tokens before the closing ")" returns false.
        for (++at; at < tokens.size(); ++at) {
            const std::string& text = tokens[at].m_kText;
            if (text == "(") {
                ++nesting;
            } else if (text == ")") {
                if (nesting-- == 0) {
                    ++at;
                    for (PpTokens& arg : args) {
                        PpTrim(arg);
                    }
                    return true;
                }
            } else if (text == "," && nesting == 0) {
                args.emplace_back();
                continue;
            }
            args.back().push_back(tokens[at]);
        }
        return false;
    }

    // Appends the expansion of tokens to out. disabled holds the names whose bodies are being
    // expanded at the moment; such a name is output unchanged, so "#define A A + 1" turns A into
    // "A + 1" and stops. The level limit catches long chains of different macros.
    bool Expand(const PpTokens& tokens, std::set<std::string>& disabled, std::size_t level,
                PpTokens& out) {
        if (level > kFxPpMaxExpansionDepth) {
            return Fail("macros nested too deeply");
        }
        for (std::size_t at = 0; at < tokens.size(); ++at) {
            if (out.size() > kFxPpMaxTokens) {
                return Fail("the expanded effect is too long");
            }
            const PpToken& token = tokens[at];
            const auto found = token.m_eKind == PpKind::IDENT ? m_kMacros.find(token.m_kText)
                                                              : m_kMacros.end();
            if (found == m_kMacros.end() || disabled.count(token.m_kText)) {
                out.push_back(token);
                continue;
            }
            const PpMacro& macro = found->second;
            PpTokens body;
            if (macro.m_bFunction) {
                // The "(" may come after spaces or line breaks. Without one the name is plain
                // text, and since at has not moved, the skipped space is still output.
                std::size_t open = PpSkipSpace(tokens, at + 1);
                if (open >= tokens.size() || tokens[open].m_kText != "(") {
                    out.push_back(token);
                    continue;
                }
                std::vector<PpTokens> args;
                if (!Arguments(tokens, open, args)) {
                    return Fail("')' missing in the use of " + token.m_kText);
                }
                // Arguments always yields at least one entry, so "F()" gives one empty argument.
                // That is right for a macro with one parameter but has to be dropped for a macro
                // with none before the counts are compared.
                if (macro.m_kParameters.empty() && args.size() == 1 && args[0].empty()) {
                    args.clear();
                }
                if (args.size() != macro.m_kParameters.size()) {
                    return Fail("wrong number of arguments for " + token.m_kText);
                }
                if (!Substitute(macro, args, disabled, level, body)) {
                    return false;
                }
                // open is just past the ")", and the loop's ++at then lands on that token.
                at = open - 1;
            } else {
                body = macro.m_kBody;
            }
            // Added after Substitute, so the arguments are expanded while this name is still
            // usable: with "#define F(x) x+1", "F(F(2))" becomes "2+1+1". The name was not in the
            // set before, so the erase restores the set exactly.
            disabled.insert(token.m_kText);
            const bool ok = Expand(body, disabled, level + 1, out);
            disabled.erase(token.m_kText);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Builds a macro's body with the arguments put in; Expand then scans the result again. Expand
    // has already matched the number of arguments to the parameters, so a parameter's index is
    // valid in args.
    bool Substitute(const PpMacro& macro, const std::vector<PpTokens>& args,
                    std::set<std::string>& disabled, std::size_t level, PpTokens& body) {
        auto parameterOf = [&](const PpToken& token) -> int {
            if (token.m_eKind != PpKind::IDENT) {
                return -1;
            }
            for (std::size_t p = 0; p < macro.m_kParameters.size(); ++p) {
                if (macro.m_kParameters[p] == token.m_kText) {
                    return static_cast<int>(p);
                }
            }
            return -1;
        };
        const PpTokens& source = macro.m_kBody;
        for (std::size_t k = 0; k < source.size(); ++k) {
            // True when the next tokens after any spaces are "##". An argument beside "##" goes in
            // unexpanded, so the paste joins the names as written in the call.
            const bool pasteAfter =
                PpSkipSpace(source, k + 1) + 1 < source.size() &&
                source[PpSkipSpace(source, k + 1)].m_kText == "#" &&
                source[PpSkipSpace(source, k + 1) + 1].m_kText == "#";
            const int parameter = parameterOf(source[k]);
            if (source[k].m_kText == "#" && k + 1 < source.size() && source[k + 1].m_kText == "#") {
                // "a ## b": drop the operator and the spaces around it, join the sides.
                while (!body.empty() && body.back().m_eKind == PpKind::SPACE) {
                    body.pop_back();
                }
                // Lands on the right operand, which this pass consumes. In "a ## b ## c" the next
                // "##" then joins c to the token just made.
                k = PpSkipSpace(source, k + 2);
                if (k >= source.size()) {
                    return Fail("'##' at the end of a macro");
                }
                const int next = parameterOf(source[k]);
                const PpTokens right = next >= 0 ? args[static_cast<std::size_t>(next)]
                                                 : PpTokens{source[k]};
                if (!right.empty() && !body.empty()) {
                    body.back().m_kText += right.front().m_kText;
                    // Marked as a name so that the second scan looks it up: with "#define CAT(a,
                    // b) a##b", "CAT(x, 1)" gives "x1", which is replaced if x1 is a macro.
                    body.back().m_eKind = PpKind::IDENT;
                    body.insert(body.end(), right.begin() + 1, right.end());
                } else {
                    body.insert(body.end(), right.begin(), right.end());
                }
                continue;
            }
            if (parameter < 0) {
                body.push_back(source[k]);
            } else if (pasteAfter) {
                const PpTokens& arg = args[static_cast<std::size_t>(parameter)];
                body.insert(body.end(), arg.begin(), arg.end());
            } else {
                PpTokens expanded;
                if (!Expand(args[static_cast<std::size_t>(parameter)], disabled, level + 1,
                            expanded)) {
                    return false;
                }
                body.insert(body.end(), expanded.begin(), expanded.end());
            }
        }
        return true;
    }

    // #if expressions: integers, defined(NAME) / defined NAME, macros, ! - + * / % + - < >
    // <= >= == != && || and parentheses; unknown names read as 0.
    bool Evaluate(const PpTokens& raw, bool& value) {
        PpTokens withDefined;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // defined is resolved before expansion; otherwise, with "#define A 2", "defined(A)"
            // would turn into "defined(2)" and the name would be lost.
            if (raw[k].m_kText != "defined") {
                withDefined.push_back(raw[k]);
                continue;
            }
            std::size_t at = PpSkipSpace(raw, k + 1);
            const bool paren = at < raw.size() && raw[at].m_kText == "(";
            if (paren) {
                at = PpSkipSpace(raw, at + 1);
            }
            if (at >= raw.size() || raw[at].m_eKind != PpKind::IDENT) {
                return Fail("defined needs a name");
            }
            const bool known = m_kMacros.count(raw[at].m_kText) != 0;
            if (paren) {
                at = PpSkipSpace(raw, at + 1);
                if (at >= raw.size() || raw[at].m_kText != ")") {
                    return Fail("')' missing after defined");
                }
            }
            withDefined.push_back({PpKind::NUMBER, known ? "1" : "0"});
            // at is on the last token used, the name or the ")", and the loop steps past it.
            k = at;
        }
        PpTokens expanded;
        std::set<std::string> disabled;
        if (!Expand(withDefined, disabled, 0, expanded)) {
            return false;
        }
        m_kExpression.clear();
        for (std::size_t k = 0; k < expanded.size(); ++k) {
            if (expanded[k].m_eKind == PpKind::SPACE) {
                continue;
            }
            // Two-character operators arrive as two tokens.
            if (!m_kExpression.empty() && expanded[k].m_eKind == PpKind::OTHER &&
                m_kExpression.back().m_eKind == PpKind::OTHER && k > 0 &&
                expanded[k - 1].m_eKind == PpKind::OTHER) {
                const std::string pair = m_kExpression.back().m_kText + expanded[k].m_kText;
                if (pair == "&&" || pair == "||" || pair == "==" || pair == "!=" ||
                    pair == "<=" || pair == ">=") {
                    m_kExpression.back().m_kText = pair;
                    continue;
                }
            }
            m_kExpression.push_back(expanded[k]);
        }
        m_uiExpression = 0;
        long long result = 0;
        if (m_kExpression.empty() || !Binary(0, result, 0)) {
            return m_kErrors.empty() ? Fail("bad #if expression") : false;
        }
        // Tokens left over, as in "1 2", mean that parsing stopped early and the line is not a
        // valid expression.
        if (m_uiExpression != m_kExpression.size()) {
            return Fail("bad #if expression");
        }
        value = result != 0;
        return true;
    }

    // A higher number binds tighter. 0 means that the token is not a binary operator, which is how
    // Binary stops at a ")".
    static int Precedence(const std::string& op) {
        static const std::map<std::string, int> kPrecedence = {
            {"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3}, {"<", 4}, {">", 4}, {"<=", 4},
            {">=", 4}, {"+", 5},  {"-", 5},  {"*", 6},  {"/", 6}, {"%", 6}};
        const auto found = kPrecedence.find(op);
        return found == kPrecedence.end() ? 0 : found->second;
    }

    bool Unary(long long& out, std::size_t nesting) {
        if (nesting > kFxPpMaxExpansionDepth || m_uiExpression >= m_kExpression.size()) {
            return false;
        }
        const PpToken& token = m_kExpression[m_uiExpression++];
        if (token.m_kText == "!" || token.m_kText == "-" || token.m_kText == "+") {
            if (!Unary(out, nesting + 1)) {
                return false;
            }
            // Negation goes through unsigned arithmetic because negating the smallest long long
            // directly would overflow, which is undefined.
            out = token.m_kText == "!"   ? !out
                  : token.m_kText == "-" ? static_cast<long long>(0ull - static_cast<unsigned long long>(out))
                                         : out;
            return true;
        }
        if (token.m_kText == "(") {
            if (!Binary(0, out, nesting + 1) || m_uiExpression >= m_kExpression.size() ||
                m_kExpression[m_uiExpression].m_kText != ")") {
                return false;
            }
            ++m_uiExpression;
            return true;
        }
        if (token.m_eKind == PpKind::NUMBER) {
            // Base 0 reads "0x10" as 16 and "010" as 8. Reading stops at the first character that
            // does not fit, so a suffix as in "1u" is ignored.
            out = std::strtoll(token.m_kText.c_str(), nullptr, 0);
            return true;
        }
        if (token.m_eKind == PpKind::IDENT) {
            out = token.m_kText == "true" ? 1 : 0;
            return true;
        }
        return false;
    }

    // Parses by precedence and takes operators that bind tighter than minimum. In "1 + 2 * 3" the
    // right side of "+" is parsed with minimum 5, so it takes "* 3" and gives 6, then 7. In "8 - 3
    // - 2" the second "-" is not above 5, so the inner call returns 3 and the result is (8 - 3) -
    // 2 = 3.
    bool Binary(int minimum, long long& out, std::size_t nesting) {
        if (!Unary(out, nesting)) {
            return false;
        }
        while (m_uiExpression < m_kExpression.size()) {
            const std::string op = m_kExpression[m_uiExpression].m_kText;
            const int precedence = Precedence(op);
            if (precedence == 0 || precedence <= minimum) {
                return true;
            }
            ++m_uiExpression;
            long long right = 0;
            if (!Binary(precedence, right, nesting + 1)) {
                return false;
            }
            if ((op == "/" || op == "%") && right == 0) {
                return Fail("division by zero in #if");
            }
            // Sums, differences and products are computed unsigned so that overflow wraps instead
            // of being undefined. A divisor of -1 is handled apart because the smallest long long
            // divided by -1 does not fit; the remainder is then 0.
            out = op == "||"   ? (out || right)
                  : op == "&&" ? (out && right)
                  : op == "==" ? out == right
                  : op == "!=" ? out != right
                  : op == "<"  ? out < right
                  : op == ">"  ? out > right
                  : op == "<=" ? out <= right
                  : op == ">=" ? out >= right
                  : op == "+"  ? static_cast<long long>(static_cast<unsigned long long>(out) +
                                                       static_cast<unsigned long long>(right))
                  : op == "-"  ? static_cast<long long>(static_cast<unsigned long long>(out) -
                                                       static_cast<unsigned long long>(right))
                  : op == "*"  ? static_cast<long long>(static_cast<unsigned long long>(out) *
                                                       static_cast<unsigned long long>(right))
                  : right == -1 ? (op == "/" ? static_cast<long long>(
                                                    0ull - static_cast<unsigned long long>(out))
                                              : 0)
                  : op == "/"  ? out / right
                               : out % right;
        }
        return true;
    }

    // A reference, so the reader must outlive this object; PreprocessEffect uses the object within
    // a single call.
    const EffectIncludeReader& m_kReader;
    std::map<std::string, PpMacro> m_kMacros;
    std::vector<Condition> m_kConditions;
    std::string m_kOut;
    std::string m_kPending;
    std::string m_kErrors;
    std::size_t m_uiLine = 1;
    PpTokens m_kExpression;
    // Index of the next unread token in m_kExpression. Unary and Binary advance it together, and
    // Evaluate resets it for each expression.
    std::size_t m_uiExpression = 0;
};

} // namespace

bool PreprocessEffect(std::string_view text, const EffectIncludeReader& reader, std::string& out,
                      std::string& errors) {
    // A new object for each call, so macros from one effect do not reach the next.
    EffectPreprocessor preprocessor(reader);
    return preprocessor.Run(text, out, errors);
}

} // namespace platform::fx

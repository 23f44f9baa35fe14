#include "platform/ShaderSourceLimits.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Nested macro uses and arguments deeper than this are refused (the estimate recurses).
constexpr std::size_t kShaderLimitMaxNesting = 256;
// Tokens the estimate may visit; every visit stands for at least one step of the
// preprocessor.
constexpr std::size_t kShaderLimitMaxWork = 4 * kMaxShaderExpandedTokens;

bool ShaderLimitIsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool ShaderLimitIsNameChar(char c) {
    return ShaderLimitIsNameStart(c) || (c >= '0' && c <= '9');
}

struct ShaderLimitMacro {
    bool m_bFunction = false;
    std::vector<std::string_view> m_kParams;
    std::vector<std::string_view> m_kBody;
};

using ShaderLimitMacros = std::map<std::string_view, std::vector<ShaderLimitMacro>>;

// The text without comments ("//", ";" and "/* */") and with continued lines joined, as logical
// lines. A string or character literal ends at its quote or at the line's end.
std::vector<std::string> ShaderLimitLogicalLines(std::string_view source) {
    std::vector<std::string> lines(1);
    bool inBlockComment = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        if (inBlockComment) {
            if (c == '*' && next == '/') {
                inBlockComment = false;
                lines.back() += ' ';
                ++i;
            } else if (c == '\n') {
                lines.emplace_back();
            }
            continue;
        }
        if (c == '\\' && next == '\n') {
            ++i; // the line goes on
            continue;
        }
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '/' && next == '*') {
            inBlockComment = true;
            ++i;
        } else if ((c == '/' && next == '/') || c == ';') {
            while (i + 1 < source.size() && source[i + 1] != '\n') {
                ++i;
            }
        } else if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            while (end < source.size() && source[end] != c && source[end] != '\n') {
                end += source[end] == '\\' && end + 1 < source.size() && source[end + 1] != '\n'
                           ? 2
                           : 1;
            }
            end = std::min(end, source.size());
            // A literal is one token: keep its quote and drop what it holds.
            lines.back() += c;
            lines.back() += c;
            i = end < source.size() && source[end] == c ? end : end - 1;
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Names, and every other character that is not white space, one token each.
void ShaderLimitTokens(std::string_view line, std::vector<std::string_view>& tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
        } else if (ShaderLimitIsNameStart(c)) {
            std::size_t end = i + 1;
            while (end < line.size() && ShaderLimitIsNameChar(line[end])) {
                ++end;
            }
            tokens.push_back(line.substr(i, end - i));
            i = end;
        } else {
            tokens.push_back(line.substr(i, 1));
            ++i;
        }
    }
}

// Outside comments program text is printable ASCII without quotes (assembly has no
// literals) and without pasted names: the assembler's lexer takes the rest in ways this
// estimate cannot follow.
bool ShaderLimitPlainText(const std::string& line, std::string& error) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7F ||
            (byte < ' ' && byte != '\t' && byte != '\r' && byte != '\v' && byte != '\f')) {
            error = "the shader has a byte that is not printable text outside its comments";
            return false;
        }
        if (c == '"' || c == '\'') {
            error = "the shader has a quote outside its comments";
            return false;
        }
    }
    if (line.find("##") != std::string::npos) {
        error = "the shader pastes names together";
        return false;
    }
    return true;
}

// Whether a macro names itself, directly or through others (in any of its definitions).
bool ShaderLimitHasCycle(const ShaderLimitMacros& macros) {
    enum class Mark { Unseen, Open, Done };
    std::map<std::string_view, Mark> marks;
    // Depth-first over the names the bodies use, with an explicit stack.
    struct Frame {
        std::string_view m_kName;
        std::vector<std::string_view> m_kUses;
        std::size_t m_uiNext = 0;
    };
    for (const auto& entry : macros) {
        if (marks[entry.first] != Mark::Unseen) {
            continue;
        }
        std::vector<Frame> stack;
        auto open = [&](std::string_view name) {
            marks[name] = Mark::Open;
            Frame frame{name, {}, 0};
            for (const ShaderLimitMacro& macro : macros.at(name)) {
                for (const std::string_view token : macro.m_kBody) {
                    if (macros.count(token) &&
                        std::find(macro.m_kParams.begin(), macro.m_kParams.end(), token) ==
                            macro.m_kParams.end()) {
                        frame.m_kUses.push_back(token);
                    }
                }
            }
            stack.push_back(std::move(frame));
        };
        open(entry.first);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.m_uiNext == top.m_kUses.size()) {
                marks[top.m_kName] = Mark::Done;
                stack.pop_back();
                continue;
            }
            const std::string_view use = top.m_kUses[top.m_uiNext++];
            const Mark mark = marks[use];
            if (mark == Mark::Open) {
                return true;
            }
            if (mark == Mark::Unseen) {
                open(use);
            }
        }
    }
    return false;
}

class ShaderLimitEstimate {
public:
    ShaderLimitEstimate(const ShaderLimitMacros& kMacros, std::string& kError)
        : m_kMacros(kMacros), m_kError(kError) {}

    // Tokens that `tokens` gives once expanded, with `params` the arguments' sizes of the
    // macro whose body they are; stops (false) at the first bound broken.
    bool Cost(const std::vector<std::string_view>& tokens, std::size_t begin, std::size_t end,
              const ShaderLimitMacro* pkOwner, const std::vector<std::size_t>* pkArgs,
              std::size_t& total) {
        total = 0;
        const std::size_t depth = m_kActive.size() + m_uiArgDepth;
        if (depth > kShaderLimitMaxNesting) {
            return Fail("the shader's macros nest too deep");
        }
        m_uiDeepest = std::max(m_uiDeepest, depth);
        for (std::size_t i = begin; i < end; ++i) {
            if (++m_uiWork > kShaderLimitMaxWork) {
                return Fail("the shader's macros expand beyond the limit");
            }
            const std::string_view token = tokens[i];
            if (pkOwner && pkArgs) {
                const auto param =
                    std::find(pkOwner->m_kParams.begin(), pkOwner->m_kParams.end(), token);
                if (param != pkOwner->m_kParams.end()) {
                    const auto index = static_cast<std::size_t>(param - pkOwner->m_kParams.begin());
                    total += index < pkArgs->size() ? (*pkArgs)[index] : 0;
                    if (total > kMaxShaderExpandedTokens) {
                        return Fail("the shader expands beyond the limit");
                    }
                    continue;
                }
            }
            const auto found = m_kMacros.find(token);
            if (found == m_kMacros.end()) {
                ++total;
            } else if (std::find(m_kActive.begin(), m_kActive.end(), token) != m_kActive.end()) {
                // The assembler's preprocessor expands such a name again, not once as C
                // does, so its cost cannot be told here: real programs never do it.
                return Fail("a shader macro names itself");
            } else {
                std::size_t used = i;
                std::size_t largest = 0;
                for (const ShaderLimitMacro& kMacro : found->second) {
                    std::size_t cost = 0;
                    if (!Use(tokens, i, end, kMacro, pkOwner, pkArgs, cost, used)) {
                        return false;
                    }
                    largest = std::max(largest, cost);
                }
                total += largest;
                i = used;
            }
            if (total > kMaxShaderExpandedTokens) {
                return Fail("the shader expands beyond the limit");
            }
        }
        return true;
    }

private:
    // One use of a macro at tokens[at]; `used` becomes the last token the use takes.
    bool Use(const std::vector<std::string_view>& tokens, std::size_t at, std::size_t end,
             const ShaderLimitMacro& kMacro, const ShaderLimitMacro* pkOwner,
             const std::vector<std::size_t>* pkArgs, std::size_t& cost, std::size_t& used) {
        std::vector<std::size_t> kArgs;
        if (kMacro.m_bFunction) {
            // Named without arguments it could take them from the text that follows an
            // expansion, which this estimate cannot follow: real programs never do it.
            if (at + 1 >= end || tokens[at + 1] != "(") {
                return Fail("a function-like shader macro is named without its arguments");
            }
            std::size_t depth = 0;
            std::size_t argBegin = at + 2;
            std::size_t i = at + 1;
            for (; i < end; ++i) {
                const std::string_view token = tokens[i];
                if (token == "(") {
                    ++depth;
                } else if (token == ")" || (token == "," && depth == 1)) {
                    if (token == ")" && --depth > 0) {
                        continue;
                    }
                    std::size_t argCost = 0;
                    ++m_uiArgDepth;
                    const bool ok = Cost(tokens, argBegin, i, pkOwner, pkArgs, argCost);
                    --m_uiArgDepth;
                    if (!ok) {
                        return false;
                    }
                    kArgs.push_back(argCost);
                    argBegin = i + 1;
                    if (depth == 0) {
                        break;
                    }
                }
            }
            if (i >= end) {
                return Fail("a shader macro's arguments are not closed");
            }
            used = std::max(used, i);
        }
        // A macro without parameters gives the same tokens wherever it is used, and names
        // the same macros: its size, and how deep its uses nest below it, are found once.
        // (Macros that double each other's uses would otherwise be walked use by use.)
        const std::size_t depth = m_kActive.size() + 1 + m_uiArgDepth;
        if (!kMacro.m_bFunction) {
            const auto known = m_kObjectCosts.find(&kMacro);
            if (known != m_kObjectCosts.end()) {
                if (depth + known->second.second > kShaderLimitMaxNesting) {
                    return Fail("the shader's macros nest too deep");
                }
                m_uiDeepest = std::max(m_uiDeepest, depth + known->second.second);
                cost = known->second.first;
                return true;
            }
        }
        const std::size_t outerDeepest = std::exchange(m_uiDeepest, depth);
        m_kActive.push_back(tokens[at]);
        const bool ok = Cost(kMacro.m_kBody, 0, kMacro.m_kBody.size(), &kMacro,
                             kMacro.m_bFunction ? &kArgs : nullptr, cost);
        m_kActive.pop_back();
        if (ok && !kMacro.m_bFunction) {
            m_kObjectCosts.emplace(&kMacro, std::make_pair(cost, m_uiDeepest - depth));
        }
        m_uiDeepest = std::max(outerDeepest, m_uiDeepest);
        return ok;
    }

    bool Fail(const char* pcReason) {
        if (m_kError.empty()) {
            m_kError = pcReason;
        }
        return false;
    }

    const ShaderLimitMacros& m_kMacros;
    std::string& m_kError;
    std::vector<std::string_view> m_kActive;
    std::size_t m_uiArgDepth = 0;
    std::size_t m_uiWork = 0;
    // The deepest nesting met so far, and for each macro without parameters already
    // walked: its size and the nesting its uses reach below it.
    std::size_t m_uiDeepest = 0;
    std::map<const ShaderLimitMacro*, std::pair<std::size_t, std::size_t>> m_kObjectCosts;
};

} // namespace

bool CheckShaderSourceLimits(std::string_view source, std::string& error) {
    error.clear();
    if (static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) >=
        kMaxShaderSourceLines) {
        error = "the shader has more than " + std::to_string(kMaxShaderSourceLines) + " lines";
        return false;
    }
    const std::vector<std::string> lines = ShaderLimitLogicalLines(source);
    ShaderLimitMacros macros;
    std::vector<std::string_view> text;
    std::vector<std::string_view> tokens;
    for (const std::string& line : lines) {
        tokens.clear();
        ShaderLimitTokens(line, tokens);
        const bool isDirective = !tokens.empty() && tokens[0] == "#";
        const std::string_view directive =
            isDirective && tokens.size() > 1 ? tokens[1] : std::string_view();
        if (directive == "include") {
            error = "shader programs cannot include files";
            return false;
        }
        if (!ShaderLimitPlainText(line, error)) {
            return false;
        }
        if (!isDirective) {
            text.insert(text.end(), tokens.begin(), tokens.end());
            continue;
        }
        // The preprocessor takes a word that merely starts with a directive's name as that
        // directive ("#definethe" defines "the"); only the directives themselves pass.
        static constexpr std::string_view kDirectives[] = {"",       "define", "undef",  "ifdef",
                                                           "ifndef", "if",     "elif",   "else",
                                                           "endif",  "error",  "pragma", "line"};
        if (std::find(std::begin(kDirectives), std::end(kDirectives), directive) ==
            std::end(kDirectives)) {
            error = "the shader has an unknown preprocessor directive";
            return false;
        }
        if (directive == "ifdef" || directive == "ifndef" || directive == "undef") {
            continue; // names a macro without expanding it
        }
        if (directive != "define") {
            // Conditions expand their macros, except the operand of "defined".
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (tokens[i] == "defined") {
                    i += i + 1 < tokens.size() && tokens[i + 1] == "(" ? 2 : 1;
                } else {
                    text.push_back(tokens[i]);
                }
            }
            continue;
        }
        if (tokens.size() < 3 || !ShaderLimitIsNameStart(tokens[2][0])) {
            // The preprocessor reports the bad name and may go on with what follows it.
            text.insert(text.end(), tokens.begin() + std::min<std::size_t>(2, tokens.size()),
                        tokens.end());
            continue;
        }
        ShaderLimitMacro macro;
        std::size_t bodyAt = 3;
        // A function-like macro has its "(" right after the name.
        const char* afterName = tokens[2].data() + tokens[2].size();
        if (tokens.size() > 3 && tokens[3] == "(" && tokens[3].data() == afterName) {
            macro.m_bFunction = true;
            bodyAt = 4;
            // Names separated by commas up to ")"; anything else is reported by the
            // preprocessor, which may go on with the rest of the line as text.
            bool wellFormed = false;
            for (bool wantName = true; bodyAt < tokens.size(); ++bodyAt, wantName = !wantName) {
                const std::string_view token = tokens[bodyAt];
                if (token == ")" && (!wantName || macro.m_kParams.empty())) {
                    wellFormed = true;
                    break;
                }
                if (wantName ? !ShaderLimitIsNameStart(token[0]) : token != ",") {
                    break;
                }
                if (wantName) {
                    macro.m_kParams.push_back(token);
                }
            }
            if (!wellFormed) {
                text.insert(text.end(), tokens.begin() + 2, tokens.end());
                continue;
            }
            ++bodyAt;
        }
        for (std::size_t i = bodyAt; i < tokens.size(); ++i) {
            macro.m_kBody.push_back(tokens[i]);
        }
        macros[tokens[2]].push_back(std::move(macro));
    }
    if (ShaderLimitHasCycle(macros)) {
        error = "a shader macro names itself";
        return false;
    }
    ShaderLimitEstimate estimate(macros, error);
    std::size_t total = 0;
    return estimate.Cost(text, 0, text.size(), nullptr, nullptr, total);
}

} // namespace platform

/*
 * Reads text made of '#' directives and builds tables in memory from it. Load and LoadText both
 * give a LineSource to Run, which loops: ReadDirective finds the next line that holds a directive,
 * and Dispatch then changes the syntax or hands the arguments to a table. The syntax and the
 * current table are members, so the order of directives matters and both carry over into a later
 * load. The first error ends the run through Fail, and tables taken before it stay in the list.
 */
#include "data/ORDatabase.h"

#include "platform/PathResolver.h"

#include <cstdio>
#include <cstring>

namespace {

// Error codes are the positions of the texts here.
constexpr const char* kErrorTexts[] = {
    "Undefined Error",
    "File not found",
    "Unexpected EOF",
    "# comment expected",
    "Undefined command",
    "Invalid character",
    "Too many delimiters",
    "Too many exchange",
    "Too many tables",
    "ColumnHeader without table",
    "ColumnName without table",
    "Column type-name mismatch",
    "Record without table",
    "#recordin has no table name",
    "Unknown table name",
    "Extra data exist",
    "Undefined column type",
    "Too many columns or memory leak",
    "String need length",
    "Error in string length",
    "String length must be bigger then 0",
    "Brace must be closed in same line",
    "At least one column needed",
    "Too many records",
    "Record alloc error after list enlargement",
    "Cannot alloc field memory",
    "Cannot read index data",
    "Cannot read string data",
    "Cannot read byte data",
    "Cannot read word data",
    "Cannot read dwrd data",
};

// Changes only A-Z, whatever the locale, so directive names match in any case: "ColumnType"
// becomes "columntype".
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

// Lines of a text in memory, cut into pieces of at most kMaxLine characters.
class ORDatabase::LineSource {
public:
    // Keeps only a view, so the text must outlive the source.
    explicit LineSource(std::string_view text) : m_kText(text) {}

    // A piece ends at a newline, which is dropped, at kMaxLine characters or at the end of the
    // text. A longer line goes on in the next piece: 3000 characters give 2047 and then 953. An
    // empty line still returns true; false means the text is used up.
    bool Next(std::string& line) {
        line.clear();
        if (m_uiPos >= m_kText.size()) {
            return false;
        }
        while (line.size() < kMaxLine && m_uiPos < m_kText.size()) {
            const char c = m_kText[m_uiPos++];
            if (c == '\n') {
                return true;
            }
            line.push_back(c);
        }
        return true;
    }

private:
    std::string_view m_kText;
    std::size_t m_uiPos = 0;
};

ORDatabase::ORDatabase() : m_kTables(kTableSlots) {}

ORDatabase::~ORDatabase() {
    // The destructor body runs before m_kTables is destroyed, so the eraser still has a whole list
    // to walk.
    ListEraser<ORTable> eraser(m_kTables);
    m_kTables.ForEach(eraser);
}

// Returns false in every case, so callers can set the error and leave in one statement.
bool ORDatabase::Fail(const char* message) {
    m_kMessage = message;
    m_iErrorCode = 0;
    // The code is the text's index plus one: "File not found" at index 1 gives 2. A text not in
    // the list leaves 0, which is also the code after a finished run, so m_bError is what marks a
    // failure.
    for (std::size_t i = 0; i < std::size(kErrorTexts); ++i) {
        if (std::strcmp(kErrorTexts[i], message) == 0) {
            m_iErrorCode = static_cast<int>(i) + 1;
        }
    }
    m_bError = true;
    return false;
}

bool ORDatabase::Load(std::string_view path) {
    m_kMessage = "Undefined Error";
    m_bError = false;
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    // Binary mode leaves the bytes as they are, so the carriage return of a CRLF line end stays in
    // the line.
    std::FILE* file = resolved ? std::fopen(resolved.path.c_str(), "rb") : nullptr;
    if (!file) {
        return Fail("File not found");
    }
    // The whole file is read at once and its lines taken from memory, as LoadText takes
    // them: a character at a time from the file cost far more than the parsing.
    std::string text;
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        text.append(chunk, read);
    }
    std::fclose(file);
    LineSource source(text);
    return Run(source);
}

bool ORDatabase::LoadText(std::string_view text) {
    m_kMessage = "Undefined Error";
    m_bError = false;
    LineSource source(text);
    return Run(source);
}

// Success needs an "end" directive: running out of lines first makes ReadDirective fail. Text
// after "end" is not read.
bool ORDatabase::Run(LineSource& source) {
    std::string line;
    std::string directive;
    for (;;) {
        std::size_t argumentPos = 0;
        if (!ReadDirective(source, line, argumentPos, directive)) {
            return false;
        }
        // Each line gets a new reader built from m_kSyntax, so a syntax directive applies from the
        // next line on. The reader looks into `line`, which must not change until Dispatch is
        // done.
        ORTextReader reader(m_kSyntax, std::string_view(line).substr(argumentPos));
        bool ended = false;
        if (!Dispatch(directive, reader, ended)) {
            return false;
        }
        if (ended) {
            m_kMessage = "Noerr";
            m_iErrorCode = 0;
            return true;
        }
    }
}

bool ORDatabase::ReadDirective(LineSource& source, std::string& line, std::size_t& namePos,
                               std::string& name) {
    while (source.Next(line)) {
        // Counts the pieces LineSource gives, skipped ones included, and runs on from one load to
        // the next.
        ++m_iLineCount;
        ORTextReader reader(m_kSyntax, line);
        if (reader.AtEnd()) {
            continue;
        }
        char hash = 0;
        reader.ReadChar(hash);
        if (hash != '#') {
            return Fail("# comment expected");
        }
        const ORTextReader::Token token = reader.ReadToken(name);
        if (token == ORTextReader::Token::Invalid) {
            return Fail("Invalid character");
        }
        // Dispatch compares with lower-case names only.
        name = Lower(name);
        // What follows the name is the directive's arguments.
        namePos = reader.Position();
        return true;
    }
    return Fail("Unexpected EOF");
}

// Gives true when the directive was carried out, or false with the error already set by Fail. Only
// "end" sets `ended`.
bool ORDatabase::Dispatch(const std::string& directive, ORTextReader& reader, bool& ended) {
    char a = 0;
    char b = 0;
    std::string token;
    if (directive == "comment") {
        if (!reader.ReadChar(a)) {
            return Fail("Undefined Error");
        }
        m_kSyntax.m_cComment = a;
        return true;
    }
    if (directive == "brace") {
        if (!reader.ReadChar(a) || !reader.ReadChar(b)) {
            return Fail("Undefined Error");
        }
        m_kSyntax.m_acBrace[0] = a;
        m_kSyntax.m_acBrace[1] = b;
        return true;
    }
    if (directive == "ignore" || directive == "delimiter") {
        if (!reader.ReadChar(a)) {
            return Fail("Undefined Error");
        }
        const bool ignore = directive == "ignore";
        // Both directives add one character to a set of their own. The reference picks the count
        // and the choice below picks the matching array; the limit is tested before the write, so
        // the last index used is kSetSize - 1.
        int& count = ignore ? m_kSyntax.m_iIgnoreCount : m_kSyntax.m_iDelimiterCount;
        if (count >= ORSyntax::kSetSize) {
            return Fail("Too many delimiters");
        }
        (ignore ? m_kSyntax.m_acIgnore : m_kSyntax.m_acDelimiters)[count++] = a;
        return true;
    }
    if (directive == "exchange") {
        if (!reader.ReadChar(a) || !reader.ReadChar(b)) {
            return Fail("Undefined Error");
        }
        if (m_kSyntax.m_iExchangeCount >= ORSyntax::kSetSize) {
            return Fail("Too many exchange");
        }
        m_kSyntax.m_aacExchange[m_kSyntax.m_iExchangeCount][0] = a;
        m_kSyntax.m_aacExchange[m_kSyntax.m_iExchangeCount][1] = b;
        ++m_kSyntax.m_iExchangeCount;
        return true;
    }
    if (directive == "table") {
        const ORTextReader::Token read = reader.ReadToken(token);
        if (read == ORTextReader::Token::Invalid) {
            return Fail("Invalid character");
        }
        ORTable* table = m_kTables.Take();
        if (!table) {
            return Fail("Too many tables");
        }
        table->Reset(token);
        // Set only after a slot was taken, so a failed "table" leaves the earlier table current.
        // The column and record directives that follow go to this table.
        m_pkCurrent = table;
        return true;
    }
    if (directive == "columntype") {
        if (!m_pkCurrent) {
            return Fail("ColumnHeader without table");
        }
        // The table's parse methods return null on success or an error text, which Fail turns into
        // a code.
        const char* error = m_pkCurrent->ParseColumnTypes(reader);
        return error ? Fail(error) : true;
    }
    if (directive == "columnname") {
        if (!m_pkCurrent) {
            return Fail("ColumnName without table");
        }
        const char* error = m_pkCurrent->ParseColumnNames(reader);
        return error ? Fail(error) : true;
    }
    if (directive == "record") {
        if (!m_pkCurrent) {
            return Fail("Record without table");
        }
        const char* error = m_pkCurrent->ParseRecord(reader);
        return error ? Fail(error) : true;
    }
    if (directive == "recordin") {
        const ORTextReader::Token read = reader.ReadToken(token);
        if (read == ORTextReader::Token::Invalid) {
            return Fail("Invalid character");
        }
        if (read == ORTextReader::Token::None) {
            return Fail("#recordin has no table name");
        }
        // The named table takes this one record and m_pkCurrent is left alone, so a later "record"
        // still goes to the table of the last "table" directive.
        ORTable* table = FindTableMutable(token);
        if (!table) {
            return Fail("Unknown table name");
        }
        const char* error = table->ParseRecord(reader);
        return error ? Fail(error) : true;
    }
    if (directive == "end") {
        ended = true;
        return true;
    }
    return Fail("Undefined command");
}

/*
 * Turns node text into a tree by handing each token found in the symbol map to its creator. Read
 * and ReadText prepare the tokenizer, then ReadLoaded runs the top loop with the root as parent.
 * Creators take further tokens from that same tokenizer through the shared context, and a block
 * creator runs its own loop, so nesting in the text becomes recursion here. A false result from a
 * creator ends that block loop; the top loop ignores it.
 */
#include "world/WdFileReader.h"

#include "data/WdTextCodeV0_2.h"
#include "platform/Log.h"

namespace {

// The creators' symbols are the text's delimiters.
const char* const kNodeFileSymbols = "#{}:\"";

// The node's text from the token after a key or a colon: a quoted string when the token
// is the double quote.
void SetNodeText(IWdFile* node, const std::string& token, WdFileReadContext& context) {
    if (token == "\"") {
        if (IWdFile_NodeCreater* quote = context.Find(token)) {
            quote->Create(node, context);
        }
    } else {
        node->SetText(token);
    }
}

} // namespace

void IWdFile::AddChild(IWdFile* node) {
    m_kChildren.emplace_back(node);
    m_pkLastChild = node;
}

IWdFile_NodeCreater* WdFileReadContext::Find(const std::string& symbol) const {
    const auto found = m_kCreators.find(symbol);
    return found == m_kCreators.end() ? nullptr : found->second.Get();
}

bool IWdFile_NodeCreater::Create(IWdFile*, WdFileReadContext&) {
    return false;
}

bool WdFNC_35::Create(IWdFile* node, WdFileReadContext& context) {
    std::string token;
    if (!context.m_kCode.NextToken(token)) {
        return true;
    }
    IWdFilePtr key = new IWdFile("#", std::string());
    SetNodeText(key, token, context);
    node->AddChild(key);
    // PeekIs answers 0 for a match. At most one follower is taken: in "#A : 1 : 2" the 1 hangs
    // below A, while the second colon goes to the enclosing loop and the 2 lands beside A.
    if (context.m_kCode.PeekIs("{") == 0 || context.m_kCode.PeekIs(":") == 0) {
        context.m_kCode.NextToken(token);
        if (IWdFile_NodeCreater* creator = context.Find(token)) {
            creator->Create(key, context);
        }
    }
    return true;
}

bool WdFNC_123::Create(IWdFile* node, WdFileReadContext& context) {
    // Each open block is another level of native recursion, hence the cap. The flag lives in the
    // context, which gives one warning per read.
    if (context.m_iBlockDepth >= WdFileReadContext::kMaxBlockDepth) {
        if (!context.m_bTooDeepLogged) {
            context.m_bTooDeepLogged = true;
            platform::Log(platform::LogLevel::Warning,
                          "node file: blocks nested deeper than %d are read into their parent",
                          WdFileReadContext::kMaxBlockDepth);
        }
        return true;
    }
    IWdFilePtr block = new IWdFile("{", std::string());
    // Linked in before its content is read, so a block cut short by the end of the text stays in
    // the tree.
    node->AddChild(block);
    ++context.m_iBlockDepth;
    std::string token;
    bool closed = false;
    while (!closed && context.m_kCode.NextToken(token)) {
        if (IWdFile_NodeCreater* creator = context.Find(token)) {
            closed = !creator->Create(block, context);
        }
    }
    --context.m_iBlockDepth;
    if (closed) {
        block->SetText("}");
    }
    return true;
}

bool WdFNC_125::Create(IWdFile*, WdFileReadContext&) {
    return false;
}

bool WdFNC_58::Create(IWdFile* node, WdFileReadContext& context) {
    std::string token;
    if (!context.m_kCode.NextToken(token)) {
        return true;
    }
    IWdFilePtr value = new IWdFile(":", std::string());
    SetNodeText(value, token, context);
    node->AddChild(value);
    return true;
}

bool WdFNC_34::Create(IWdFile* node, WdFileReadContext& context) {
    WdTextCodeV0_2& code = context.m_kCode;
    // Scans raw characters, not tokens, which keeps blanks and delimiters. With a b" starting at
    // 10 the scan stops at 13 and the position moves to 14, so the closing quote cannot open
    // another string.
    const std::size_t start = code.GetPosition();
    std::size_t end = start;
    while (code.At(end) != '\0' && code.At(end) != '"') {
        ++end;
    }
    node->SetText(std::string(code.GetText() + start, end - start));
    code.SetPosition(code.At(end) == '"' ? end + 1 : end);
    return true;
}

void WdFileReader::AddCreator(const std::string& symbol, IWdFile_NodeCreater* creator) {
    // Held here, so a creator that is not kept is released.
    const NiPointer<IWdFile_NodeCreater> held = creator;
    // An existing symbol wins, so a creator added before the first read takes precedence over the
    // standard one.
    m_kCreators.try_emplace(symbol, held);
}

void WdFileReader::AddStandardCreators(WdTextCodeV0_2& code) {
    AddCreator("#", new WdFNC_35);
    AddCreator("{", new WdFNC_123);
    AddCreator("}", new WdFNC_125);
    AddCreator(":", new WdFNC_58);
    AddCreator("\"", new WdFNC_34);
    code.SetDelimiters(kNodeFileSymbols);
}

IWdFile* WdFileReader::Read(std::string_view path) {
    WdTextCodeV0_2 code;
    AddStandardCreators(code);
    if (!code.LoadFile(path)) {
        return m_spRoot;
    }
    return ReadLoaded(code);
}

IWdFile* WdFileReader::ReadText(std::string_view text) {
    WdTextCodeV0_2 code;
    AddStandardCreators(code);
    code.SetText(text);
    return ReadLoaded(code);
}

IWdFile* WdFileReader::ReadLoaded(WdTextCodeV0_2& code) {
    // Drops the reader's reference to the previous tree; its nodes last only while something else
    // holds them.
    m_spRoot = new IWdFile;
    WdFileReadContext context{code, m_kCreators};
    std::string token;
    while (code.NextToken(token)) {
        if (IWdFile_NodeCreater* creator = context.Find(token)) {
            creator->Create(m_spRoot, context);
        }
    }
    return m_spRoot;
}

void WalkWdFile(IWdFile& node, WdFileVisitor visitor, void* context) {
    if (!visitor(node, context)) {
        return;
    }
    // The visitor must not add children to a node whose loop is running, as growing the vector
    // invalidates the iteration.
    for (const IWdFilePtr& child : node.GetChildren()) {
        WalkWdFile(*child, visitor, context);
    }
}

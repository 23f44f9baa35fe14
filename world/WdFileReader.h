#pragma once
// Node files (terrain descriptions): a text of "#" keys, ":" values, brace blocks and
// quoted strings read into a tree of IWdFile nodes.
//
//   #OneBlockWidth : 4.0        a "#" node "OneBlockWidth" with one ":" child "4.0"
//   #Layer { #Name:"a b" }      a "#" node "Layer" whose child is the "{" node of the block
//
// An unquoted value is one word of the tokenizer (WdTextCodeV0_2); a quoted string may
// hold blanks, colons and braces and runs to the next double quote (no escapes, lines
// may break inside). Tokens that are not one of the five symbols are dropped. A block
// that is not closed ends with the text; a block closed by "}" keeps the text "}".

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class WdTextCodeV0_2;
class IWdFile_NodeCreater;

class IWdFile : public NiRefObject {
public:
    IWdFile() = default;
    IWdFile(std::string kind, std::string text)
        : m_kKind(std::move(kind)), m_kText(std::move(text)) {}

    // Appends a reference to `node` and makes it the last child.
    void AddChild(IWdFile* node);

    // The symbol of the creator that made the node ("#", "{", ":"; empty for the root).
    const std::string& GetKind() const { return m_kKind; }
    // The node's word or quoted string ("}" for a closed block).
    const std::string& GetText() const { return m_kText; }
    void SetText(std::string text) { m_kText = std::move(text); }
    IWdFile* GetLastChild() const { return m_pkLastChild; }
    const std::vector<NiPointer<IWdFile>>& GetChildren() const { return m_kChildren; }

private:
    IWdFile* m_pkLastChild = nullptr; // one of the children, not counted again
    std::string m_kKind;
    std::string m_kText;
    std::vector<NiPointer<IWdFile>> m_kChildren;
};

using IWdFilePtr = NiPointer<IWdFile>;

// What the creators of one read share: the text, the creators by symbol and how deep
// the blocks being read are nested.
struct WdFileReadContext {
    // Blocks nested deeper are not opened: their "{" is dropped like any other token,
    // and their content is read at the level of the enclosing block.
    static constexpr int kMaxBlockDepth = 128;

    WdTextCodeV0_2& m_kCode;
    const std::map<std::string, NiPointer<IWdFile_NodeCreater>>& m_kCreators;
    int m_iBlockDepth = 0;
    bool m_bTooDeepLogged = false;

    // The creator of a symbol, or null.
    IWdFile_NodeCreater* Find(const std::string& symbol) const;
};

// Makes the nodes of one symbol below a node.
class IWdFile_NodeCreater : public NiRefObject {
public:
    explicit IWdFile_NodeCreater(std::string symbol) : m_kSymbol(std::move(symbol)) {}
    const std::string& GetSymbol() const { return m_kSymbol; }
    // False ends the enclosing block; the base makes nothing.
    virtual bool Create(IWdFile* node, WdFileReadContext& context);

private:
    std::string m_kSymbol;
};

// "#": a key node, with its value or block when one follows.
class WdFNC_35 : public IWdFile_NodeCreater {
public:
    WdFNC_35() : IWdFile_NodeCreater("#") {}
    bool Create(IWdFile* node, WdFileReadContext& context) override;
};

// "{": a block node holding the nodes up to its "}".
class WdFNC_123 : public IWdFile_NodeCreater {
public:
    WdFNC_123() : IWdFile_NodeCreater("{") {}
    bool Create(IWdFile* node, WdFileReadContext& context) override;
};

// "}": ends the block being read.
class WdFNC_125 : public IWdFile_NodeCreater {
public:
    WdFNC_125() : IWdFile_NodeCreater("}") {}
    bool Create(IWdFile* node, WdFileReadContext& context) override;
};

// ":": a value node.
class WdFNC_58 : public IWdFile_NodeCreater {
public:
    WdFNC_58() : IWdFile_NodeCreater(":") {}
    bool Create(IWdFile* node, WdFileReadContext& context) override;
};

// The double quote: the string up to the next double quote becomes the node's text.
class WdFNC_34 : public IWdFile_NodeCreater {
public:
    WdFNC_34() : IWdFile_NodeCreater("\"") {}
    bool Create(IWdFile* node, WdFileReadContext& context) override;
};

class WdFileReader {
public:
    WdFileReader() = default;
    virtual ~WdFileReader() = default;
    WdFileReader(const WdFileReader&) = delete;
    WdFileReader& operator=(const WdFileReader&) = delete;

    // Reads the node file (a data path) into a new tree and returns its root. When the
    // file cannot be loaded (a message box says so), the tree of the last read stays and
    // is returned (null for a new reader).
    virtual IWdFile* Read(std::string_view path);
    // The same for text in memory.
    IWdFile* ReadText(std::string_view text);

    // Adds a creator under its symbol; a symbol already present keeps its creator.
    void AddCreator(const std::string& symbol, IWdFile_NodeCreater* creator);
    IWdFile* GetRoot() const { return m_spRoot; }

private:
    void AddStandardCreators(WdTextCodeV0_2& code);
    IWdFile* ReadLoaded(WdTextCodeV0_2& code);

    std::map<std::string, NiPointer<IWdFile_NodeCreater>> m_kCreators;
    IWdFilePtr m_spRoot;
};

// Calls `visitor` (node, context) on `node` and, when it answers true, walks each child
// in order the same way; false passes over the node's children only.
using WdFileVisitor = bool (*)(IWdFile& node, void* context);
void WalkWdFile(IWdFile& node, WdFileVisitor visitor, void* context);

// Node files (terrain descriptions) come from the data folder: whatever their text, the
// reader ends, every node is one the five symbols make, blocks stay within their nesting
// limit, a block left open is one the text ended in, and the tokenizer under it moves on
// with every token and never delivers more than 255 characters.
//
// Input: the text of a node file.

#include "data/WdTextCodeV0_2.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/WdFileReader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace node_file_target {

namespace {

using fuzzing::Check;

struct NodeFileCount {
    std::size_t m_uiNodes = 0;
    int m_iDepth = 0;
    int m_iDeepest = 0;
};

// `lastRead`: the node and every node above it are their parents' last children, so the
// text may have ended inside it.
void CountNodes(const IWdFile& node, NodeFileCount& count, int depth, bool lastRead) {
    ++count.m_uiNodes;
    Check(node.GetKind().empty() || node.GetKind() == "#" || node.GetKind() == "{" ||
          node.GetKind() == ":");
    // A closed block reads "}"; one without (empty, or a stray quoted string in it) was
    // still open when the text ended.
    Check(node.GetKind() != "{" || node.GetText() == "}" || lastRead);
    count.m_iDeepest = depth > count.m_iDeepest ? depth : count.m_iDeepest;
    Check(node.GetChildren().empty() || node.GetLastChild() == node.GetChildren().back().Get());
    for (const IWdFilePtr& child : node.GetChildren()) {
        CountNodes(*child, count, depth + 1,
                   lastRead && child.Get() == node.GetChildren().back().Get());
    }
}

} // namespace

// Longest input: a terrain description of a few hundred lines.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    WdTextCodeV0_2 code;
    code.SetDelimiters("#{}:\"*");
    code.SetText(text);
    std::string token;
    std::size_t tokens = 0;
    while (code.NextToken(token)) {
        Check(!token.empty() && token.size() <= WdTextCode::kTokenCapacity);
        Check(++tokens <= size);
        const std::size_t position = code.GetPosition();
        code.PeekIs("{");
        Check(code.GetPosition() == position);
    }

    WdFileReader reader;
    IWdFile* root = reader.ReadText(text);
    Check(root != nullptr && root->GetKind().empty());
    NodeFileCount count;
    CountNodes(*root, count, 0, true);
    Check(count.m_uiNodes <= size + 1);
    Check(count.m_iDeepest <= 2 * WdFileReadContext::kMaxBlockDepth + 2);
    std::size_t walked = 0;
    WalkWdFile(
        *root,
        [](IWdFile&, void* context) {
            ++*static_cast<std::size_t*>(context);
            return true;
        },
        &walked);
    Check(walked == count.m_uiNodes);
    return 0;
}

} // namespace node_file_target

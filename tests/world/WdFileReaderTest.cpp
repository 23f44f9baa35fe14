/*
 * Parses short texts and files into node trees and compares each tree with a one-line picture of
 * it. Read uses a fresh reader for one text and Dump writes the tree recursively, so a whole parse
 * is checked with one string comparison. The other tests keep the reader and look at what it holds
 * between calls: the current root, the tree after a failed load and the registered creators. Root
 * pointers come straight from the reader, so they are used here only while it is alive.
 */
#include "world/WdFileReader.h"

#include "platform/MessageBox.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree in one line: kind and text of each node, children in brackets.
std::string Dump(const IWdFile& node) {
    // The root has neither kind nor text, so it prints as a bare pair of quotes, and a tree
    // without children is just that.
    std::string text = node.GetKind() + "'" + node.GetText() + "'";
    if (!node.GetChildren().empty()) {
        text += "[";
        for (std::size_t i = 0; i < node.GetChildren().size(); ++i) {
            text += (i ? " " : "") + Dump(*node.GetChildren()[i]);
        }
        text += "]";
    }
    return text;
}

std::string Read(std::string_view text) {
    WdFileReader reader;
    IWdFile* root = reader.ReadText(text);
    return root ? Dump(*root) : "null";
}

TEST(WdFileReaderTest, KeysValuesBlocksAndQuotedStrings) {
    struct Case {
        const char* text;
        const char* tree;
    };
    // A '#' opens a key and a ':' hangs its value below it. A '{' becomes a child of the key, and
    // its text turns into '}' when the block is closed. That makes an unfinished block visible:
    // closed it prints {'}', still open it prints {'' or keeps a stray string as its text, which
    // the closing brace would overwrite.
    const Case cases[] = {
        {"#OneBlockWidth : 4.0\n", "''[#'OneBlockWidth'[:'4.0']]"},
        {"#OneBlockWidth:4.0", "''[#'OneBlockWidth'[:'4.0']]"},
        {"#Layer { #Name:\"a b: {c}\" #Size:2 }",
         "''[#'Layer'[{'}'[#'Name'[:'a b: {c}'] #'Size'[:'2']]]]"},
        // An unquoted drive colon splits: the second colon is read at the key's level.
        {"#Path:C:\\x\n", "''[#'Path'[:'C'] :'\\x']"},
        {"#Path:\"C:\\x\"\n", "''[#'Path'[:'C:\\x']]"},
        {"{ #Path:C:\\x }", "''[{'}'[#'Path'[:'C'] :'\\x']]"},
        {"#\"Quoted key\":v", "''[#'Quoted key'[:'v']]"},
        {"#Text:\"runs\nover lines", "''[#'Text'[:'runs\nover lines']]"},
        // Words that are not symbols are dropped; a stray brace ends nothing.
        {"loose words } #A:1 }", "''[#'A'[:'1']]"},
        {"#Open { #A:1", "''[#'Open'[{''[#'A'[:'1']]]]"},
        // A stray quoted string names the node it stands in: a block keeps it while open.
        {"#Open { #A:1 \"stray\"", "''[#'Open'[{'stray'[#'A'[:'1']]]]"},
        {"#Shut { \"stray\" }", "''[#'Shut'[{'}']]"},
        {"#Key", "''[#'Key']"},
        {"#Key:", "''[#'Key']"},
        {"#", "''"},
        {"#A #B:2", "''[#'A' #'B'[:'2']]"},
        {"// comment #No:1\n#Yes:1", "''[#'Yes'[:'1']]"},
        {"", "''"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text), c.tree) << c.text;
    }
}

TEST(WdFileReaderTest, TheLastChildIsTheOneAddedLast) {
    WdFileReader reader;
    IWdFile* root = reader.ReadText("#A:1 #B { #C:3 }");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    // Last means last among the root's own children. The nodes inside the block of B were made
    // later but do not count.
    EXPECT_EQ(root->GetLastChild(), root->GetChildren()[1].Get());
    EXPECT_EQ(root->GetLastChild()->GetText(), "B");
    EXPECT_EQ(reader.GetRoot(), root);
}

TEST(WdFileReaderTest, WalksInPreOrderAndSkipsChildrenOnFalse) {
    WdFileReader reader;
    IWdFile* root = reader.ReadText("#Skip { #Hidden:1 } #Keep { #Seen:2 }");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> visited;
    WalkWdFile(
        *root,
        [](IWdFile& node, void* context) {
            auto& names = *static_cast<std::vector<std::string>*>(context);
            names.push_back(node.GetKind() + node.GetText());
            // False keeps the walk out of this node's children but does not end it: the block and
            // value below Skip are missing from the list, while its sibling Keep is still visited.
            return node.GetText() != "Skip";
        },
        &visited);
    // Kind and text are joined without quotes, so "{}" is one closed block and the empty first
    // entry is the root.
    EXPECT_EQ(visited, (std::vector<std::string>{"", "#Skip", "#Keep", "{}", "#Seen", ":2"}));
}

TEST(WdFileReaderTest, FilesOfTheDataFolderAndFilesThatDoNotLoad) {
    TestDataRoot root("node_file");
    // The carriage return must not end up in the value: the dump below expects exactly 4.0.
    root.WriteText("ResMap/Terrain.ini", "#OneBlockWidth:4.0\r\n#Name:\"Field\"");
    WdFileReader reader;
    std::vector<std::string> boxes;
    // Failed loads report through a message box. The presenter is replaced so that the test
    // records them instead of waiting for a user, and the old one goes back because the lambda
    // refers to the local list.
    const platform::MessageBoxPresenter previous =
        platform::SetMessageBoxPresenter([&](std::string_view text, std::string_view caption) {
            boxes.push_back(std::string(caption) + "|" + std::string(text));
        });
    EXPECT_EQ(reader.Read("ResMap\\missing.ini"), nullptr) << "a new reader has no tree";
    // The path differs from the written one in case and slash direction, and must still find the
    // file.
    IWdFile* tree = reader.Read("resmap\\terrain.INI");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Dump(*tree), "''[#'OneBlockWidth'[:'4.0'] #'Name'[:'Field']]");
    // A failed read returns the earlier tree, so a result that is not null does not prove that
    // this file was loaded. Code that must know needs a fresh reader or another check.
    EXPECT_EQ(reader.Read("ResMap\\missing.ini"), tree) << "the last tree stays";
    platform::SetMessageBoxPresenter(previous);
    EXPECT_EQ(boxes, (std::vector<std::string>{"FileOpenError|ResMap\\missing.ini",
                                               "FileOpenError|ResMap\\missing.ini"}));
}

TEST(WdFileReaderTest, CreatorsKeepTheirFirstSymbolAndDeepBlocksStayBounded) {
    WdFileReader reader;
    // A new reader already understands ':', as the cases above show, so both registrations name a
    // symbol in use. Neither may break the parsing of values.
    NiPointer<IWdFile_NodeCreater> mine = new WdFNC_58;
    reader.AddCreator(":", mine);
    NiPointer<IWdFile_NodeCreater> other = new WdFNC_58;
    reader.AddCreator(":", other);
    EXPECT_EQ(Dump(*reader.ReadText("#A:1")), "''[#'A'[:'1']]");

    // Blocks nested past the limit are read into the deepest open block.
    std::string deep;
    for (int i = 0; i < 5000; ++i) {
        deep += "#K{";
    }
    IWdFile* root = reader.ReadText(deep);
    ASSERT_NE(root, nullptr);
    int depth = 0;
    for (const IWdFile* node = root; !node->GetChildren().empty();
         node = node->GetChildren().front().Get()) {
        ++depth;
    }
    // A level adds two nodes, the key and its block. The keys that follow at the limit become
    // siblings in the deepest block, and the first of them adds the final 1. The loop follows
    // first children instead of recursing, so the test itself needs no deep stack.
    EXPECT_EQ(depth, 2 * WdFileReadContext::kMaxBlockDepth + 1);
}

} // namespace

// The animation-set tool: its edits and their codes, chain checks and fix-ups, path
// composition, and reading KFM files of every form and version written by our writer.

#include "engine/animation/NiKFMTool.h"
#include "tests/support/TestDataRoot.h"
#include "tools/kfm/KfmWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Tool = NiKFMTool;

// A set with two sequences joined both ways, one chain through a third, a group.
KfmWriter KFMToolSampleSet() {
    // The third argument of AddTransition is the file's type code: in the loads below 0 comes back
    // as a blend, 1 as a morph and 3 as a chain. ExpectSampleSet checks these values one by one,
    // so a change here needs the same change there.
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Bip01";
    set.AddSequence(1, "idle.kf", 0);
    set.AddSequence(2, "run.kf", 1);
    set.AddSequence(3, "turn.kf", 0);
    // The returned reference is filled in before the next AddTransition, so nothing here depends
    // on it staying valid once another transition is added.
    KfmWriter::Transition& blend = set.AddTransition(1, 2, 0, 0.5f);
    // A pair may leave out one of its two keys. The missing key has to come back as a null
    // pointer, not as an empty or "NULL" string.
    blend.m_kPairs = {{"step", "start"}, {nullptr, "land"}};
    KfmWriter::Transition& chain = set.AddTransition(2, 1, 3, 0.25f);
    // The chain runs 2 -> 3 -> 1. Its last step, 3 -> 1, is the morph added next and not a blend,
    // so the load's fix-up of chain durations leaves this -1 alone.
    chain.m_kChain = {{3, -1.0f}};
    set.AddTransition(3, 1, 1, 0.75f);
    KfmWriter::Group group;
    group.m_uiGroupID = 9;
    group.m_kName = "upper";
    // Text group lines give an ID and a priority per member, and the reader fills in weight 1 and
    // NO_SEQUENCE_ID. The member uses those same values, so text and binary files can be held to
    // one expectation.
    group.m_kMembers = {{3, 5, 1.0f, 0.0f, 0.0f, 0xFFFFFFFEu}};
    set.m_kGroups.push_back(group);
    return set;
}

// --- edits ----------------------------------------------------------------------------------

TEST(NiKFMToolTest, EditsReturnTheirCodes) {
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->AddSequence(1, "a.kf", 0), Tool::RESULT_OK);
    ASSERT_EQ(tool->AddSequence(2, "b.kf", 0), Tool::RESULT_OK);
    // 1 -> 2 is the morph that refuses key pairs below; 2 -> 1 is the blend that takes pairs but
    // refuses chain elements.
    ASSERT_EQ(tool->SetTransition(1, 2, Tool::TRANS_MORPH, 0.5f), Tool::RESULT_OK);
    ASSERT_EQ(tool->SetTransition(2, 1, Tool::TRANS_BLEND, 0.5f), Tool::RESULT_OK);

    struct Case {
        const char* what;
        Tool::ResultCode code;
        Tool::ResultCode expected;
    };
    // The calls run while this table is being built, from top to bottom as braced lists guarantee,
    // so a row sees the edits of the rows above it. The loop afterwards merely compares the stored
    // codes. An unknown source sequence is reported before a missing transition, and a missing
    // transition before a wrong type.
    const Case cases[] = {
        {"transition from nothing", tool->SetTransition(7, 1, Tool::TRANS_BLEND, 1.0f),
         Tool::RESULT_NO_SEQUENCE},
        {"pair from nothing", tool->AddBlendPair(7, 1, "a", "b"), Tool::RESULT_NO_SEQUENCE},
        {"pair without transition", tool->AddBlendPair(1, 7, "a", "b"), Tool::RESULT_NO_TRANSITION},
        {"pair on a morph", tool->AddBlendPair(1, 2, "a", "b"), Tool::RESULT_WRONG_TRANSITION_TYPE},
        {"pair of two nulls", tool->AddBlendPair(2, 1, nullptr, nullptr), Tool::RESULT_BAD_BLEND_PAIR},
        {"pair at once", tool->AddBlendPair(2, 1, nullptr, "start"), Tool::RESULT_OK},
        {"chain from nothing", tool->AddChainElement(7, 1, 2, -1.0f), Tool::RESULT_NO_SEQUENCE},
        {"chain without transition", tool->AddChainElement(1, 7, 2, -1.0f), Tool::RESULT_NO_TRANSITION},
        {"chain on a blend", tool->AddChainElement(2, 1, 2, -1.0f), Tool::RESULT_WRONG_TRANSITION_TYPE},
        {"member of no group", tool->AddSequenceToGroup(4, 1, 0, 1.0f, 0.0f, 0.0f, 0xFFFFFFFEu),
         Tool::RESULT_NO_GROUP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.expected) << c.what;
    }
    // One pair out of the attempts above: the pair of two nulls was refused without leaving an
    // element behind, and the half-empty one was kept.
    EXPECT_EQ(tool->GetTransition(2, 1)->m_aBlendPairs.size(), 1u);
    EXPECT_EQ(tool->GetTransition(2, 1)->m_aBlendPairs[0].GetStartKey(), nullptr);
    EXPECT_STREQ(tool->GetTransition(2, 1)->m_aBlendPairs[0].GetTargetKey(), "start");

    // Starts as true so that a write by the failing call would show: with an unknown source the
    // method returns its code and leaves the output argument alone.
    bool valid = true;
    EXPECT_EQ(tool->IsValidTransition(7, 1, valid), Tool::RESULT_NO_SEQUENCE);
    EXPECT_TRUE(valid) << "untouched";
    // Sequence 1 exists but has no transition to 3. That is an answer, not an error, so the code
    // is OK and the verdict goes into the flag.
    EXPECT_EQ(tool->IsValidTransition(1, 3, valid), Tool::RESULT_OK);
    EXPECT_FALSE(valid);
    EXPECT_EQ(tool->GetTransition(1, 3), nullptr) << "the source exists, the transition not";
}

// AddChainElement appends the element, checks the whole chain and removes the element again if a
// step of the chain would lead back into the chain itself.
TEST(NiKFMToolTest, AChainThatReachesItselfIsRefused) {
    NiKFMToolPtr tool = new Tool;
    tool->AddSequence(1, "a.kf", 0); // A
    tool->AddSequence(2, "b.kf", 0); // B
    tool->AddSequence(3, "c.kf", 0); // C
    ASSERT_EQ(tool->SetTransition(1, 3, Tool::TRANS_CHAIN, 0.0f), Tool::RESULT_OK);
    EXPECT_EQ(tool->AddChainElement(1, 3, 2, 1.5f), Tool::RESULT_OK);
    // From B the step to C is plain, so A -> B -> C stays short; adding C itself makes the
    // step A -> C the very chain again.
    tool->SetTransition(1, 2, Tool::TRANS_CHAIN, 0.0f);
    tool->AddChainElement(1, 2, 3, -1.0f);
    // The chain 1 -> 3 already holds 2, so its steps are now 1 -> 2, 2 -> 3 and on to the target.
    // Sequence 3 is reached from 2, and the step 1 -> 3, which would be this chain again, does not
    // occur.
    EXPECT_EQ(tool->AddChainElement(1, 3, 3, -1.0f), Tool::RESULT_OK)
        << "B -> C is not a chain, so C after B is fine";
    NiKFMToolPtr loop = new Tool;
    loop->AddSequence(1, "a.kf", 0);
    loop->AddSequence(3, "c.kf", 0);
    loop->SetTransition(1, 3, Tool::TRANS_CHAIN, 0.0f);
    // With nothing before it, element 3 makes the first step 1 -> 3, which is the transition being
    // edited, so following it would not end.
    EXPECT_EQ(loop->AddChainElement(1, 3, 3, -1.0f), Tool::RESULT_BAD_CHAIN);
    EXPECT_TRUE(loop->GetTransition(1, 3)->m_aChainInfo.empty()) << "the element is taken back";
    // A chain with no elements counts as valid, so a refused edit leaves the transition in a state
    // that passes the same check.
    EXPECT_TRUE(loop->IsValidChain(1, 3, loop->GetTransition(1, 3)));
}

// A default transition is one object per tool that many sequence records may point to. Records
// must therefore not free it, and its pointer stays good when a record is replaced.
TEST(NiKFMToolTest, DefaultsAreSharedAndOutliveTheirSequences) {
    NiKFMToolPtr tool = new Tool;
    tool->AddSequence(1, "a.kf", 0);
    // The duration 9 is ignored for the default types; the shared object keeps its own 0.25.
    // Sequence 2 was not added either: a transition needs its source to exist, not its target.
    ASSERT_EQ(tool->SetTransition(1, 2, Tool::TRANS_DEFAULT_SYNC, 9.0f), Tool::RESULT_OK);
    ASSERT_EQ(tool->SetTransition(1, 3, Tool::TRANS_DEFAULT_NONSYNC, 9.0f), Tool::RESULT_OK);
    Tool::Transition* sync = tool->GetTransition(1, 2);
    EXPECT_EQ(sync, tool->GetDefaultSyncTransition());
    EXPECT_EQ(sync->m_eType, Tool::TRANS_MORPH);
    EXPECT_FLOAT_EQ(sync->m_fDuration, 0.25f);
    EXPECT_EQ(tool->GetTransition(1, 3)->m_eType, Tool::TRANS_CROSSFADE);
    // Replacing the record (and overwriting a default with a plain one) frees only what
    // the record owns; the sanitizer build sees any double free.
    tool->SetTransition(1, 2, Tool::TRANS_BLEND, 1.0f);
    // Adding an ID that exists replaces the whole record, and the transitions leaving the old
    // sequence go with it. That is why 1 -> 3 is gone afterwards.
    tool->AddSequence(1, "again.kf", 0);
    EXPECT_EQ(tool->GetTransition(1, 3), nullptr);
    // Setting 1 -> 2 to a blend replaced the entry in the record and did not write through the
    // pointer, or the shared default would be a blend now.
    EXPECT_EQ(tool->GetDefaultSyncTransition()->m_eType, Tool::TRANS_MORPH);
}

// Loading ends with a pass over the chains. Where the step from one element to the next is a blend
// with a single pair that starts at "end", the blend already waits for the sequence to finish, so
// the element's duration becomes 0.
TEST(NiKFMToolTest, ChainsToTheEndOfABlendWaitingForEndTakeNoTime) {
    TestDataRoot root("kfm_fix");
    KfmWriter set;
    set.m_kModelPath = "m.nif";
    set.m_kModelRoot = "Bip01";
    set.AddSequence(1, "a.kf");
    set.AddSequence(2, "b.kf");
    set.AddSequence(10, "x.kf");
    set.AddSequence(11, "y.kf");
    // Written with type 0, like the blends below, yet expected back as a chain: in the text form
    // it is the list of intermediate sequences that makes a chain. The steps are 1 -> 10, 10 -> 11
    // and 11 -> 2, and an element's duration belongs to the step that leaves it.
    set.AddTransition(1, 2, 0, 0.3f).m_kChain = {{10, -1.0f}, {11, -1.0f}};
    set.AddTransition(10, 11, 0, 0.2f).m_kPairs = {{"end", "start"}}; // waits for "end"
    // The second pair gives this blend another key to start from, so it need not wait for "end"
    // and the fix-up must pass it over.
    set.AddTransition(11, 2, 0, 0.2f).m_kPairs = {{"end", "start"}, {"hit", "start"}};
    root.WriteText("fix.kfm", set.SaveText());

    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("fix.kfm"), Tool::RESULT_OK);
    const Tool::Transition* chain = tool->GetTransition(1, 2);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_eType, Tool::TRANS_CHAIN);
    ASSERT_EQ(chain->m_aChainInfo.size(), 2u);
    // Exact comparison is fine here, as 0 and -1 are stored values and not the result of
    // arithmetic.
    EXPECT_EQ(chain->m_aChainInfo[0].m_fDuration, 0.0f) << "X -> Y blends at X's end";
    EXPECT_EQ(chain->m_aChainInfo[1].m_fDuration, -1.0f) << "Y -> B has two pairs";
}

// --- paths ----------------------------------------------------------------------------------

TEST(NiKFMToolTest, PathsAreComposedAgainstTheBase) {
    struct Case {
        const char* base; // null: none
        const char* model;
        const char* expected; // null: no path
    };
    const Case cases[] = {
        {"C:\\a\\b\\c\\", "..\\..\\m.nif", "C:\\a\\m.nif"},
        {"C:\\a\\b\\c\\", "m.nif", "C:\\a\\b\\c\\m.nif"},
        {"C:\\a\\b\\c\\", "D:\\m.nif", "D:\\m.nif"},
        {"C:\\a\\", "\\\\server\\m.nif", "\\\\server\\m.nif"},
        {"C:\\a\\", "/abs/m.nif", "/abs/m.nif"},
        {nullptr, "m.nif", nullptr},
        {"C:\\a\\", nullptr, nullptr},
        // A drive root has nothing above it.
        {"C:\\", "..\\m.nif", "C:\\m.nif"},
        // Relative bases (as data paths are) climb to the top, then keep the steps.
        {"Char\\Sub\\", "..\\m.nif", "Char\\m.nif"},
        {"Char\\", "..\\m.nif", "m.nif"},
        {"Char\\", "..\\..\\m.nif", "..\\m.nif"},
        {"Char/Sub/", "..\\m.nif", "Char/m.nif"},
    };
    for (const Case& c : cases) {
        // The base goes in through the constructor here; LoadFile sets it from the folder of the
        // file instead.
        NiKFMToolPtr tool = new Tool(c.base);
        tool->SetModelPath(c.model);
        const char* full = tool->GetFullModelPath();
        if (c.expected) {
            ASSERT_NE(full, nullptr) << c.model;
            EXPECT_STREQ(full, c.expected) << c.base << " + " << c.model;
        } else {
            EXPECT_EQ(full, nullptr) << (c.model ? c.model : "(null)");
        }
    }
    NiKFMToolPtr tool = new Tool("Char\\");
    // Sequence files are composed by the same rules as the model: the step up removes Char and
    // leaves a path relative to the top.
    tool->AddSequence(4, "..\\kf\\walk.kf", 0);
    // A sequence without a file name is accepted. Its full name is null, just as for the unknown
    // ID 6, so a caller needs GetSequence to tell the two cases apart.
    tool->AddSequence(5, nullptr, 0);
    EXPECT_STREQ(tool->GetFullKFFilename(4), "kf\\walk.kf");
    EXPECT_EQ(tool->GetFullKFFilename(5), nullptr);
    EXPECT_EQ(tool->GetFullKFFilename(6), nullptr);
}

// --- files ----------------------------------------------------------------------------------

void ExpectSampleSet(Tool& tool, const std::string& what) {
    // The trace adds the file or case name to failures in here, which would otherwise look alike
    // for all callers. A failed ASSERT leaves just this helper; the calling test carries on.
    SCOPED_TRACE(what);
    EXPECT_STREQ(tool.GetModelPath(), "model.nif");
    EXPECT_STREQ(tool.GetModelRoot(), "Bip01");
    EXPECT_EQ(tool.GetSequenceCount(), 3u);
    ASSERT_NE(tool.GetSequence(2), nullptr);
    EXPECT_STREQ(tool.GetSequence(2)->GetFilename(), "run.kf");
    EXPECT_EQ(tool.GetSequence(2)->m_iAnimIndex, 1);
    const Tool::Transition* blend = tool.GetTransition(1, 2);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->m_eType, Tool::TRANS_BLEND);
    EXPECT_FLOAT_EQ(blend->m_fDuration, 0.5f);
    ASSERT_EQ(blend->m_aBlendPairs.size(), 2u);
    EXPECT_STREQ(blend->m_aBlendPairs[0].GetStartKey(), "step");
    EXPECT_STREQ(blend->m_aBlendPairs[0].GetTargetKey(), "start");
    // Text files spell a missing key as the word NULL, so this also catches a reader that keeps
    // the word as a key name.
    EXPECT_EQ(blend->m_aBlendPairs[1].GetStartKey(), nullptr);
    EXPECT_STREQ(blend->m_aBlendPairs[1].GetTargetKey(), "land");
    const Tool::Transition* chain = tool.GetTransition(2, 1);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_eType, Tool::TRANS_CHAIN);
    ASSERT_EQ(chain->m_aChainInfo.size(), 1u);
    EXPECT_EQ(chain->m_aChainInfo[0].m_uiSequenceID, 3u);
    // Still -1 after the fix-up pass, because the step 3 -> 1 is a morph.
    EXPECT_EQ(chain->m_aChainInfo[0].m_fDuration, -1.0f);
    ASSERT_NE(tool.GetTransition(3, 1), nullptr);
    EXPECT_EQ(tool.GetTransition(3, 1)->m_eType, Tool::TRANS_MORPH);
    const Tool::SequenceGroup* group = tool.GetSequenceGroup(9);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName(), "upper");
    ASSERT_EQ(group->m_aSequenceInfo.size(), 1u);
    EXPECT_EQ(group->m_aSequenceInfo[0].m_uiSequenceID, 3u);
    EXPECT_EQ(group->m_aSequenceInfo[0].m_iPriority, 5);
    // Text files have no field for this value, so for them it checks what the reader fills in.
    EXPECT_EQ(group->m_aSequenceInfo[0].m_uiSynchronizeSequenceID, 0xFFFFFFFEu);
}

TEST(NiKFMToolTest, EveryFormAndVersionReadsTheSameSet) {
    TestDataRoot root("kfm_forms");
    const KfmWriter set = KFMToolSampleSet();
    root.WriteText("Char/text.kfm", set.SaveText("1.1.0.0"));
    root.WriteText("Char/anim.kfm", set.SaveText("2.1", true));
    const char* binaryVersions[] = {"1.2.0.0", "1.2.1.0", "1.2.2.0", "1.2.3.0", "1.2.3.9",
                                    "1.2.4.0", "1.2.5.0", "1.2.6.0", "2.0.0.0"};
    for (const char* version : binaryVersions) {
        root.WriteBytes(std::string("Char/") + version + ".kfm", set.SaveBinary(version));
    }
    // The second argument picks the byte order, and 0 writes big-endian numbers. This is the
    // newest version in the order that needs converting.
    root.WriteBytes("Char/big.kfm", set.SaveBinary("2.0.0.0", 0));

    std::vector<std::string> files = {"Char\\text.kfm", "Char\\anim.kfm", "Char\\big.kfm"};
    for (const char* version : binaryVersions) {
        files.push_back(std::string("Char\\") + version + ".kfm");
    }
    for (const std::string& file : files) {
        // A new tool for each file: loading adds to what a tool already holds, so a reused one
        // would hide sequences that a later file failed to deliver.
        NiKFMToolPtr tool = new Tool;
        ASSERT_EQ(tool->LoadFile(file.c_str()), Tool::RESULT_OK) << file;
        ExpectSampleSet(*tool, file);
        // The base is the folder part of the loaded path with its trailing separator, which lets
        // the model name be appended directly.
        EXPECT_STREQ(tool->GetBasePath(), "Char\\") << file;
        EXPECT_STREQ(tool->GetFullModelPath(), "Char\\model.nif") << file;
    }
}

TEST(NiKFMToolTest, TheHeaderPicksFormAndVersion) {
    TestDataRoot root("kfm_headers");
    const KfmWriter set = KFMToolSampleSet();
    const std::vector<std::uint8_t> v1260 = set.SaveBinary("1.2.6.0");
    const std::string text = set.SaveText("1.1.0.0");
    // The text after its first line, so that the rows below can put other headers in front of the
    // same content.
    const std::string body = text.substr(text.find('\n') + 1);
    // Swaps the first line of a binary file. The header is plain text up to the first newline, so
    // all bytes after that one are kept as they are. The input must contain a newline. The string
    // also carries zero bytes, because append copies an iterator range and not a C string.
    auto withHeader = [](const std::string& header, const std::vector<std::uint8_t>& bytes) {
        std::string out = header + "\n";
        out.append(bytes.begin() + static_cast<long>(std::find(bytes.begin(), bytes.end(), '\n') -
                                                     bytes.begin() + 1),
                   bytes.end());
        return out;
    };
    struct Case {
        const char* what;
        std::string contents;
        Tool::ResultCode expected;
    };
    const Case cases[] = {
        {"1.2.6.0 binary reads its byte-order byte", withHeader(";Lodestar KFM File Version 1.2.6.0b", v1260),
         Tool::RESULT_OK},
        {"any product word", withHeader(";Other Thing KFM File Version 1.2.6.0b", v1260), Tool::RESULT_OK},
        {"2.0.0.1 binary is too new", withHeader(";Lodestar KFM File Version 2.0.0.1b", v1260),
         Tool::RESULT_BAD_VERSION},
        {"1.1.9.9 with b is text", ";Lodestar KFM File Version 1.1.9.9b\n" + body, Tool::RESULT_OK},
        {"1.2.0.0 without b", ";Lodestar KFM File Version 1.2.0.0\n" + body, Tool::RESULT_BAD_FORMAT},
        {"AnImmerse 1.0 is too old", ";AnImmerse Version 1.0\n" + body, Tool::RESULT_BAD_VERSION},
        {"AnImmerse 5.0 is accepted", ";AnImmerse Version 5.0\n" + body, Tool::RESULT_OK},
        {"AnImmerse 5.1 is too new", ";AnImmerse Version 5.1\n" + body, Tool::RESULT_BAD_VERSION},
        {"no header", "MODEL#m.nif#Bip01\n", Tool::RESULT_BAD_VERSION},
        {"a NIF header", ";Lodestar File Format, Version 20.0.0.4\n", Tool::RESULT_BAD_VERSION},
        {"empty file", "", Tool::RESULT_BAD_VERSION},
    };
    for (const Case& c : cases) {
        root.WriteText("h.kfm", c.contents);
        NiKFMToolPtr tool = new Tool;
        EXPECT_EQ(tool->LoadFile("h.kfm"), c.expected) << c.what;
        // Accepted headers must also lead to the right reader, so the content is checked as well
        // as the code.
        if (c.expected == Tool::RESULT_OK) {
            ExpectSampleSet(*tool, c.what);
        }
    }
    NiKFMToolPtr tool = new Tool;
    EXPECT_EQ(tool->LoadFile("missing.kfm"), Tool::RESULT_CANNOT_OPEN);
    // A null name gives the same code as a file that does not exist.
    EXPECT_EQ(tool->LoadFile(nullptr), Tool::RESULT_CANNOT_OPEN);
}

TEST(NiKFMToolTest, TheOtherByteOrderIsConvertedUnlessRefused) {
    TestDataRoot root("kfm_order");
    // The file is big-endian, so it is the foreign order on a little-endian host, and the refusal
    // below counts on running on one.
    root.WriteBytes("big.kfm", KFMToolSampleSet().SaveBinary("1.2.6.0", 0));
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("big.kfm"), Tool::RESULT_OK);
    ExpectSampleSet(*tool, "big-endian");

    // The switch is static and so applies to all tools in the process. It has to be set back
    // before other tests load big-endian files.
    Tool::SetRefuseByteOrderConversion(true);
    NiKFMToolPtr refused = new Tool;
    // EXPECT and not ASSERT: a failure here must not leave the test before the next line restores
    // the switch.
    EXPECT_EQ(refused->LoadFile("big.kfm"), Tool::RESULT_BYTE_ORDER);
    Tool::SetRefuseByteOrderConversion(false);
    // The byte order is checked before the content is read, so a refused file adds nothing.
    EXPECT_EQ(refused->GetSequenceCount(), 0u);
}

TEST(NiKFMToolTest, TextTokenRules) {
    TestDataRoot root("kfm_tokens");
    const std::string header = ";Lodestar KFM File Version 1.1.0.0\n";
    const std::string model = "MODEL#m.nif#Bip01\n";
    const std::string anim1 = "ANIMATION#EVENTCODE 1#idle#idle.kf#INDEX 0\n";
    struct Case {
        const char* what;
        std::string contents;
        Tool::ResultCode expected;
        // How many sequences the tool holds afterwards, also for files that fail. Lines are
        // applied as they are read, so an error keeps what came before it.
        unsigned int sequences;
    };
    // Fields are split at #, and inside a field a space parts the keyword from its value, so
    // neither can stand in for the other. A transition line starts with a tab and belongs to the
    // sequence read last, hence the error when there is none. A pair count of 2 needs four tokens.
    // After DEFAULTPATHS#1 the next two lines must be the two paths, so a comment that is harmless
    // elsewhere breaks them; with DEFAULTPATHS#0 no such lines are expected.
    const Case cases[] = {
        {"a space for the first #", header + "ANIMATION EVENTCODE 1#idle#idle.kf#INDEX 0\n",
         Tool::RESULT_BAD_FORMAT, 0},
        {"no end line", header + model + anim1, Tool::RESULT_OK, 1},
        {"comments, empty lines and lone #", header + "; note\n\n###\r\n" + model + anim1 + "END_KFM_FILE\n",
         Tool::RESULT_OK, 1},
        {"nothing read after the end line", header + anim1 + "END_KFM_FILE\nrubbish\n", Tool::RESULT_OK, 1},
        {"an unknown line", header + anim1 + "SOMETHING#1\n", Tool::RESULT_BAD_FORMAT, 1},
        {"a missing index", header + "ANIMATION#EVENTCODE 1#idle#idle.kf#INDEX\n", Tool::RESULT_BAD_FORMAT, 0},
        {"a wrong keyword", header + "ANIMATION#EVENT 1#idle#idle.kf#INDEX 0\n", Tool::RESULT_BAD_FORMAT, 0},
        {"transition without tab", header + anim1 +
                                       "TRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
         Tool::RESULT_BAD_FORMAT, 1},
        {"transition before any sequence",
         header + "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
         Tool::RESULT_BAD_FORMAT, 0},
        {"an unknown transition type",
         header + anim1 + "\tTRANSITION#EVENTCODE 2#TYPE FADE#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 0\n",
         Tool::RESULT_BAD_FORMAT, 1},
        {"pairs short of their count",
         header + anim1 + "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 0#TEXTKEYPAIRS 2#a#b\n",
         Tool::RESULT_BAD_FORMAT, 1},
        {"default paths broken by a comment", header + "DEFAULTPATHS#1\n; x\nDEFAULTNIFPATH#n\\\nDEFAULTKFPATH#k\\\n",
         Tool::RESULT_BAD_FORMAT, 0},
        {"default paths of another value are ignored", header + "DEFAULTPATHS#0\n" + anim1, Tool::RESULT_OK, 1},
    };
    for (const Case& c : cases) {
        root.WriteText("t.kfm", c.contents);
        NiKFMToolPtr tool = new Tool;
        EXPECT_EQ(tool->LoadFile("t.kfm"), c.expected) << c.what;
        EXPECT_EQ(tool->GetSequenceCount(), c.sequences) << c.what;
    }
}

TEST(NiKFMToolTest, TextLinesFillTheTool) {
    TestDataRoot root("kfm_text");
    root.WriteText("t.kfm", ";Lodestar KFM File Version 1.1.0.0\n"
                            "DEFAULTPATHS#1\n"
                            "DEFAULTNIFPATH#models\\\n"
                            "DEFAULTKFPATH#NULL\n"
                            "MODEL#hero.nif#NULL\n"
                            "ANIMATION#EVENTCODE -3#x#kf\\a.kf#INDEX 2\n"
                            "\tTRANSITION#EVENTCODE 7#TYPE MORPH#DURATION 0.125#INTERMEDIATEANIMS 0"
                            "#TEXTKEYPAIRS 2#a#b#NULL#NULL\n"
                            "\tTRANSITION#EVENTCODE 8#TYPE BLEND#DURATION 1.5#INTERMEDIATEANIMS 0"
                            "#TEXTKEYPAIRS 2#NULL#land#NULL#NULL\n"
                            "LAYERGROUP#GROUPID 4#NULL#LAYERS 2#7#3#8#-1\n");
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("t.kfm"), Tool::RESULT_OK);
    EXPECT_STREQ(tool->GetModelPath(), "models\\hero.nif");
    EXPECT_EQ(tool->GetModelRoot(), nullptr);
    // Event codes are written as signed numbers but stored unsigned, so -3 becomes 4294967293 and
    // has to be looked up by that value.
    const std::uint32_t code = static_cast<std::uint32_t>(-3);
    ASSERT_NE(tool->GetSequence(code), nullptr);
    EXPECT_STREQ(tool->GetSequence(code)->GetFilename(), "kf\\a.kf");
    EXPECT_EQ(tool->GetSequence(code)->m_iAnimIndex, 2);
    const Tool::Transition* morph = tool->GetTransition(code, 7);
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->m_eType, Tool::TRANS_MORPH);
    EXPECT_FLOAT_EQ(morph->m_fDuration, 0.125f);
    EXPECT_TRUE(morph->m_aBlendPairs.empty()) << "only blends take pairs";
    const Tool::Transition* blend = tool->GetTransition(code, 8);
    ASSERT_EQ(blend->m_aBlendPairs.size(), 1u) << "a pair of two NULLs is dropped";
    EXPECT_EQ(blend->m_aBlendPairs[0].GetStartKey(), nullptr);
    const Tool::SequenceGroup* group = tool->GetSequenceGroup(4);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), nullptr);
    ASSERT_EQ(group->m_aSequenceInfo.size(), 2u);
    EXPECT_EQ(group->m_aSequenceInfo[1].m_iPriority, -1);
    // The line has no weight field; 1 is the reader's default.
    EXPECT_EQ(group->m_aSequenceInfo[1].m_fWeight, 1.0f);
    EXPECT_EQ(group->m_aSequenceInfo[1].m_uiSynchronizeSequenceID, Tool::NO_SEQUENCE_ID);
}

TEST(NiKFMToolTest, OldAnImmerseFilesTakeOnePairAndNoDefaultPaths) {
    TestDataRoot root("kfm_anim");
    root.WriteText("a.kfm", ";AnImmerse Version 1.5\n"
                            "DEFAULTPATHS#1\n"
                            "MODEL#m.nif#Bip01\n"
                            "ANIMATION#EVENTCODE 1#idle#idle.kf#INDEX 0\n"
                            "\tTRANSITION#EVENTCODE 2#TYPE BLEND#DURATION 0.5#step#start\n"
                            "END_KFM_FILE\n");
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("a.kfm"), Tool::RESULT_OK);
    EXPECT_STREQ(tool->GetModelPath(), "m.nif") << "the DEFAULTPATHS line is ignored";
    const Tool::Transition* blend = tool->GetTransition(1, 2);
    ASSERT_NE(blend, nullptr);
    ASSERT_EQ(blend->m_aBlendPairs.size(), 1u);
    EXPECT_STREQ(blend->m_aBlendPairs[0].GetStartKey(), "step");
    EXPECT_STREQ(blend->m_aBlendPairs[0].GetTargetKey(), "start");
}

TEST(NiKFMToolTest, BinaryQuirksOfOldVersionsAndDefaults) {
    TestDataRoot root("kfm_quirks");
    KfmWriter set;
    set.m_kModelPath = "m.nif";
    set.m_kModelRoot = "Bip01";
    // The file carries the tool's defaults too. These differ from the built-in morph of 0.25, so
    // the checks below can tell that they were read.
    set.m_uiDefaultSyncType = Tool::TRANS_BLEND;
    set.m_fDefaultSyncDuration = 2.0f;
    set.AddSequence(1, "a.kf");
    // The two durations differ, so keeping the wrong two of the three stored elements would show.
    set.AddTransition(1, 2, 3, 0.0f).m_kChain = {{5, 1.5f}, {6, -1.0f}};
    set.AddTransition(1, 3, 5, 99.0f); // the shared non-synchronised default
    set.AddTransition(1, 4, 2, 0.75f);
    // The 99 must not reach the shared default, which is expected to end with the duration 2 set
    // above.
    set.AddTransition(1, 5, 4, 99.0f);
    // 1.2.3.9 carries a chain count of 3: one skipped element, then the two kept.
    const std::vector<std::uint8_t> bytes = set.SaveBinary("1.2.3.9");
    root.WriteBytes("q.kfm", bytes);
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("q.kfm"), Tool::RESULT_OK);
    const Tool::Transition* chain = tool->GetTransition(1, 2);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->m_aChainInfo.size(), 2u);
    EXPECT_EQ(chain->m_aChainInfo[0].m_uiSequenceID, 5u);
    EXPECT_EQ(chain->m_aChainInfo[0].m_fDuration, 1.5f);
    EXPECT_EQ(chain->m_aChainInfo[1].m_uiSequenceID, 6u);
    // Compares pointers: the record must refer to the tool's shared object, not to a copy with
    // equal values.
    EXPECT_EQ(tool->GetTransition(1, 3), tool->GetDefaultNonSyncTransition());
    EXPECT_EQ(tool->GetTransition(1, 5), tool->GetDefaultSyncTransition());
    EXPECT_EQ(tool->GetDefaultSyncTransition()->m_eType, Tool::TRANS_BLEND);
    EXPECT_EQ(tool->GetDefaultSyncTransition()->m_fDuration, 2.0f);
    ASSERT_NE(tool->GetTransition(1, 4), nullptr) << "records after a type-5 transition line up";
    EXPECT_EQ(tool->GetTransition(1, 4)->m_eType, Tool::TRANS_CROSSFADE);
    EXPECT_EQ(tool->GetTransition(1, 4)->m_fDuration, 0.75f);

    // Cut short anywhere, a binary file is a format error; what was read stays.
    for (size_t keep = 40; keep < bytes.size(); keep += 7) {
        root.WriteBytes("cut.kfm", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
        NiKFMToolPtr cut = new Tool;
        EXPECT_EQ(cut->LoadFile("cut.kfm"), Tool::RESULT_BAD_FORMAT) << keep;
    }
}

TEST(NiKFMToolTest, LoadingAddsToWhatTheToolHolds) {
    TestDataRoot root("kfm_merge");
    KfmWriter first;
    first.m_kModelPath = "m.nif";
    first.m_kModelRoot = "Bip01";
    first.AddSequence(1, "one.kf");
    first.AddSequence(2, "two.kf");
    // Copies the model path and root, then swaps the sequences, so that ID 2 is in both files and
    // IDs 1 and 3 in one each.
    KfmWriter second = first;
    second.m_kSequences.clear();
    second.AddSequence(2, "other.kf");
    second.AddSequence(3, "three.kf");
    root.WriteText("first.kfm", first.SaveText());
    root.WriteBytes("second.kfm", second.SaveBinary());
    NiKFMToolPtr tool = new Tool;
    ASSERT_EQ(tool->LoadFile("first.kfm"), Tool::RESULT_OK);
    ASSERT_EQ(tool->LoadFile("second.kfm"), Tool::RESULT_OK);
    // IDs 1, 2 and 3: the second file replaces 2 and leaves 1 untouched. The files also differ in
    // form, so text and binary loads mix in one tool.
    EXPECT_EQ(tool->GetSequenceCount(), 3u);
    EXPECT_STREQ(tool->GetSequence(1)->GetFilename(), "one.kf");
    EXPECT_STREQ(tool->GetSequence(2)->GetFilename(), "other.kf");
    // While the base is null the full paths are null too, as the path test shows.
    EXPECT_EQ(tool->GetBasePath(), nullptr) << "a path without folder clears the base";
}

TEST(NiKFMToolTest, VersionStrings) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"1.2.0.0", 0x01020000}, {"2.0.0.0", 0x02000000}, {"2.1", 0x02010000},
        {"1.2.6.0", 0x01020600}, {"20.0.0.4", 0x14000004}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::GetVersionFromString(c.text), c.expected) << c.text;
    }
}

} // namespace

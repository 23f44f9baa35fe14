/*
 * Exercises the text store of accounts, worlds and characters, first alone and then under the
 * world-manager role that edits it. The parsing tests feed lines in and compare the fields, or the
 * store's own formatted text, that come out. The later tests log the demo account in with 3/15,
 * send numbered requests as raw bytes, and judge the effect by reading the file again or by asking
 * for the layouts. Those requests depend on that login coming first, and the file follows the
 * changes only after KeepStoreIn has named it.
 */
#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevWorldMgr.h"

#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using devserver::DevChar;
using devserver::DevLogin;
using devserver::DevReply;
using devserver::DevWorldMgr;

constexpr const char* kDigest = "fe01ce2a7fbac8fafaed7c982a04e229";

std::string Accounts(const std::string& chars) {
    return std::string("account demo ") + kDigest + "\nworld 1 Lodestar 6\n" + chars;
}

// A character line may stop after the map, after the class, after the flag or after all three
// further looks, with "rename" as an optional last word. The first looks byte packs the class
// shifted left by two with 0x80 for the flag: "27 1" gives 108 + 128 = 236, while "3 0" gives just
// 12. A class without a flag counts as flag 1, and a line with neither gives 0x85.
TEST(DevLoginTest, CharacterLinesGiveTheirLooksAndMarksOrAreRefused) {
    struct Case {
        const char* line;
        bool good;
        std::uint8_t shape[4];
        bool rename;
    };
    // The bad rows sit just past a limit: class 28 after 27, flag 2 after 1, a look of 256 or -1
    // outside a byte, one value too many, a number with a letter behind it, and the mark given
    // twice. Their looks column is never compared.
    const Case cases[] = {
        {"char demo 0 Demo 1 Rou", true, {0x85, 0, 0, 0}, false},
        {"char demo 0 Demo 1 Rou 3", true, {3 << 2 | 0x80, 0, 0, 0}, false},
        {"char demo 0 Demo 1 Rou 3 0", true, {3 << 2, 0, 0, 0}, false},
        {"char demo 0 Demo 1 Rou 3 0 rename", true, {3 << 2, 0, 0, 0}, true},
        {"char demo 0 Demo 1 Rou 27 1 4 5 6", true, {27 << 2 | 0x80, 4, 5, 6}, false},
        {"char demo 0 Demo 1 Rou 2 0 255 0 1 rename", true, {2 << 2, 255, 0, 1}, true},
        {"char demo 0 Demo 1 Rou rename", true, {0x85, 0, 0, 0}, true},
        {"char demo 0 Demo 1 Rou 28", false, {}, false},
        {"char demo 0 Demo 1 Rou 3 2", false, {}, false},
        {"char demo 0 Demo 1 Rou 3 1 4", false, {}, false},      // half the looks
        {"char demo 0 Demo 1 Rou 3 1 4 5", false, {}, false},    // half the looks
        {"char demo 0 Demo 1 Rou 3 1 4 5 256", false, {}, false},
        {"char demo 0 Demo 1 Rou 3 1 4 5 -1", false, {}, false},
        {"char demo 0 Demo 1 Rou 3 1 4 5 6 7", false, {}, false},
        {"char demo 0 Demo 1 Rou 3x", false, {}, false},
        {"char demo 0 Demo 1 Rou 3 1 rename rename", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DevLogin login;
        std::string error;
        ASSERT_EQ(login.ParseAccounts(Accounts(c.line), error), c.good) << error;
        if (!c.good) {
            // The error has to name the line at fault; nothing else is checked for a refused
            // store, so the loop moves on.
            EXPECT_NE(error.find("line 3"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(login.Chars().size(), 1u);
        const DevChar& character = login.Chars()[0];
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(character.shape[i], c.shape[i]) << "looks byte " << i;
        }
        EXPECT_EQ(character.mustRename, c.rename);
    }
}

// Comparing the two formatted texts alone would miss a field dropped by the writing, since both
// texts would lack it. The fields are therefore also checked one by one after the second reading.
TEST(DevLoginTest, TheWrittenFileReadsBackAsTheSameStore) {
    DevLogin login;
    std::string error;
    // The second character takes the edges: the highest 16-bit level, a slot that leaves a gap,
    // flag 0 so that 0x80 stays clear (9 << 2 = 36), and the rename mark. A second account and
    // world follow the characters, so the kinds of line may be mixed.
    ASSERT_TRUE(login.ParseAccounts(Accounts("char demo 0 Demo 7 Rou\n"
                                             "char demo 3 Second 65535 RouN 9 0 2 3 4 rename\n"
                                             "account other " +
                                             std::string(kDigest) + "\nworld 4 Far 0\n"),
                                    error))
        << error;
    DevLogin again;
    ASSERT_TRUE(again.ParseAccounts(login.FormatAccounts(), error)) << error;
    EXPECT_EQ(again.FormatAccounts(), login.FormatAccounts());
    EXPECT_TRUE(again.HasAccount("demo"));
    EXPECT_TRUE(again.HasAccount("other"));
    ASSERT_EQ(again.Worlds().size(), 2u);
    EXPECT_EQ(again.Worlds()[1].name, "Far");
    ASSERT_EQ(again.Chars().size(), 2u);
    const DevChar& second = again.Chars()[1];
    EXPECT_EQ(second.slot, 3);
    EXPECT_EQ(second.name, "Second");
    EXPECT_EQ(second.level, 65535);
    EXPECT_EQ(second.map, "RouN");
    EXPECT_EQ(second.shape, (std::array<std::uint8_t, 4>{9 << 2, 2, 3, 4}));
    EXPECT_TRUE(second.mustRename);
}

// Binary mode keeps line endings as they are on disk, so two readings can be compared byte for
// byte.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo account's world-manager login (3/15) with the key of world 1.
std::vector<std::uint8_t> DemoWorldLogin() {
    // The account name stands at the start, ended by the zero fill, and the key at byte 256. The
    // copy does not grow the body, so the key has to fit the 64 bytes left.
    std::vector<std::uint8_t> hello(320, 0);
    std::copy_n("demo", 4, hello.begin());
    const std::vector<std::uint8_t> key = DevLogin::WorldKey(1);
    std::copy(key.begin(), key.end(), hello.begin() + 256);
    return hello;
}

// The world-manager role's changes reach the kept file at once: a server started again on
// it knows the character created, renamed or deleted before.
TEST(DevLoginTest, AKeptStoreOutlivesTheServer) {
    TestTempFolder folder("devlogin");
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder / "accounts.txt";
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // LoadAccounts reads it.
    std::ofstream(path) << Accounts("char demo 0 Demo 1 Rou\n");

    DevLogin login;
    std::string error;
    ASSERT_TRUE(login.LoadAccounts(path, error)) << error;
    // Has to come before the requests below, as the last part of this test shows: without it,
    // changes stay in memory.
    login.KeepStoreIn(path);
    DevWorldMgr world(login);
    std::string note;
    world.Handle(3, 15, DemoWorldLogin(), note);
    ASSERT_EQ(note.find("refused"), std::string::npos) << note;

    // Slot, then a zero-filled name of up to 20 bytes from byte 1, then the four looks bytes from
    // byte 21.
    std::vector<std::uint8_t> create(25, 0);
    create[0] = 2;
    std::copy_n("Made", 4, create.begin() + 1);
    create[21] = 5 << 2; // class 5, female
    create[22] = 7;
    create[23] = 8;
    create[24] = 9;
    const std::vector<DevReply> made = world.Handle(5, 1, create, note);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].command, 6u) << note;

    // Reads the file through a fresh store each time, so the checks see what a restarted server
    // would, not what login holds in memory.
    auto storedChars = [&path] {
        DevLogin reread;
        std::string readError;
        EXPECT_TRUE(reread.LoadAccounts(path, readError)) << readError;
        return reread.Chars();
    };
    // Its first start carries the new-character guide ahead of the zone address; the
    // next start does not.
    for (const std::vector<unsigned>& commands :
         {std::vector<unsigned>{285, 3}, std::vector<unsigned>{3}}) {
        std::vector<unsigned> sent;
        for (const DevReply& reply : world.Handle(4, 1, {2}, note)) {
            EXPECT_EQ(reply.department, 4u);
            sent.push_back(reply.command);
        }
        EXPECT_EQ(sent, commands) << note;
    }

    std::vector<DevChar> stored = storedChars();
    ASSERT_EQ(stored.size(), 2u) << ReadText(path);
    EXPECT_EQ(stored[1].name, "Made");
    EXPECT_EQ(stored[1].slot, 2);
    EXPECT_EQ(stored[1].shape, (std::array<std::uint8_t, 4>{5 << 2, 7, 8, 9}));

    std::vector<std::uint8_t> rename(21, 0);
    rename[0] = 2;
    std::copy_n("Renamed", 7, rename.begin() + 1);
    world.Handle(5, 15, rename, note);
    ASSERT_NE(note.find("done"), std::string::npos) << note;
    stored = storedChars();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].name, "Renamed");

    // Deleting slot 0 leaves the renamed character as the first entry, though its slot is still 2.
    world.Handle(5, 7, {0}, note);
    stored = storedChars();
    ASSERT_EQ(stored.size(), 1u) << note;
    EXPECT_EQ(stored[0].name, "Renamed");

    // A name the file cannot hold leaves the file as it was, readable.
    const std::string kept = ReadText(path);
    // Fields in the file are parted by spaces, so this name would read back as two. AddChar puts
    // it in the memory store, and the save has to refuse before touching the file.
    DevChar spaced;
    spaced.account = "demo";
    spaced.slot = 4;
    spaced.name = "Two Words";
    spaced.map = "Rou";
    login.AddChar(spaced);
    EXPECT_FALSE(login.SaveStore(error));
    EXPECT_NE(error.find("kept"), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), kept);

    // Without KeepStoreIn the file stays as it was.
    const std::string before = ReadText(path);
    DevLogin unkept;
    ASSERT_TRUE(unkept.LoadAccounts(path, error));
    DevWorldMgr unkeptWorld(unkept);
    unkeptWorld.Handle(3, 15, DemoWorldLogin(), note);
    // Slot 2 does exist in the file at this point, so the deletion would show there if it were
    // written.
    unkeptWorld.Handle(5, 7, {2}, note);
    EXPECT_EQ(ReadText(path), before);
}

// Where the player left its windows and how it shaped its bars come back at the next
// start: the layouts the game sends when it leaves (28/17, 28/21) answer the next zone
// login's request (28/12) in place of a new player's.
TEST(DevLoginTest, TheLayoutsTheGameLeftWithComeBackAtTheNextStart) {
    TestTempFolder folder("devlayout");
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder / "accounts.txt";
    std::ofstream(path) << Accounts("char demo 0 Demo 1 Rou\n");
    DevLogin login;
    std::string error;
    ASSERT_TRUE(login.LoadAccounts(path, error)) << error;
    DevWorldMgr world(login);
    std::string note;
    world.Handle(3, 15, DemoWorldLogin(), note);
    world.Handle(4, 1, {0}, note);
    // Sends the layout request and files each answer under its command, without the payload's
    // first byte, so the rest compares directly with an OptionBlock.
    const auto blocks = [&] {
        std::map<unsigned, std::vector<std::uint8_t>> kept;
        for (const DevReply& reply : world.Handle(28, 12, {}, note)) {
            kept[reply.command] = std::vector<std::uint8_t>(reply.payload.begin() + 1, reply.payload.end());
        }
        return kept;
    };
    EXPECT_EQ(blocks()[13], DevWorldMgr::OptionBlock(13)) << "a new player's";

    // Starts from the new player's block and changes it, so getting the default back cannot pass
    // for getting the kept one.
    std::vector<std::uint8_t> windows = DevWorldMgr::OptionBlock(13);
    windows[6] = 28;    // the window count
    windows[10] = 0x42; // the first window's x fraction
    windows.resize(392, 0);
    world.Handle(28, 21, windows, note);
    std::vector<std::uint8_t> bars = DevWorldMgr::OptionBlock(5);
    bars[7] = 2; // two extra bars shown
    // Makes the body one byte longer than the block; only the first kBarLayoutSize bytes are
    // expected back.
    bars.push_back(0);
    world.Handle(28, 17, bars, note);
    world.Handle(4, 1, {0}, note);
    const auto kept = blocks();
    EXPECT_EQ(kept.at(13), std::vector<std::uint8_t>(windows.begin(), windows.begin() + DevWorldMgr::kWindowLayoutSize));
    EXPECT_EQ(kept.at(5), std::vector<std::uint8_t>(bars.begin(), bars.begin() + DevWorldMgr::kBarLayoutSize));
    // No layout was sent for 15, so it still answers with the new player's block.
    EXPECT_EQ(kept.at(15), DevWorldMgr::OptionBlock(15));
}

} // namespace
